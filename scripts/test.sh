#!/usr/bin/env bash
# Builds everything and passes every test: unit tests with g++ and clang, the changed lines' format and
# clang-tidy, the sanitizer build (leak checks on, undefined behaviour fails the run), a fuzz smoke of
# every parser, content validation, layers, and scripted end-to-end sessions with the kill trials.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
began=$(date +%s)
step() { echo "== $1 (at $(($(date +%s) - began)) s)"; }

step "g++ debug build and unit tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
./build/debug/validate_content content
python3 tools/check_layers.py .

step "clang build and unit tests"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"

step "format and clang-tidy on the changed lines"
python3 tools/check_changes.py --build build/clang --jobs "$jobs"

step "sanitizer build and unit tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The preset turns leak checks on and makes undefined behaviour fail the run.
ctest --preset asan -j "$jobs"
step "soak: a dozen unattended nights under the sanitizer build"
# Every night, both roles.
bash scripts/soak.sh 12

if command -v clang++ >/dev/null; then
  step "fuzz smoke: every parser for 20 s"
  bash scripts/fuzz.sh all 20
else
  step "fuzz smoke skipped: no clang"
fi

step "end-to-end sessions"
# The game starts and stops headless, and a short run leaves a readable dump.
smoke=$(mktemp -d)
./build/debug/nightgrab --headless --max-seconds 1 --data-dir "$smoke" --dump "$smoke/dump.json" --log-level warning
# A window on the offscreen video driver starts and stops too, under the sanitizer build: the engine's
# textures are freed before SDL stops. Leak checks are off for it: the GL driver keeps its own.
ASAN_OPTIONS=detect_leaks=0 ./build/asan/nightgrab --max-seconds 2 --data-dir "$smoke/window" --log-level warning
# Scripted end-to-end sessions against the real binary (the kill trials among them).
for t in tests/e2e/*.py; do
  [ "$(basename "$t")" = harness.py ] && continue  # the scripts' shared helpers
  python3 "$t" ./build/debug/nightgrab
done
if command -v emcmake >/dev/null && command -v chromium >/dev/null; then
  step "browser build (libraries cached after the first run) and the page in headless Chromium"
  NG_WEB_JOBS=$jobs bash scripts/web.sh
  python3 tests/web/browser.py ./build/debug/nightgrab
else
  step "browser test skipped: no emscripten or Chromium (bash scripts/install-deps.sh installs them)"
fi
step "all tests passed"
