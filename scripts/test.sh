#!/usr/bin/env bash
# Builds everything and passes every test: unit tests, the sanitizer build, content validation.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
./build/debug/validate_content content
python3 tools/check_layers.py .

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$jobs"
# A dozen unattended nights under the sanitizer build: every night, both roles.
bash scripts/soak.sh 12

# The game starts and stops headless, and a short run leaves a readable dump.
smoke=$(mktemp -d)
./build/debug/nightgrab --headless --max-seconds 1 --data-dir "$smoke" --dump "$smoke/dump.json" --log-level warning
# Scripted end-to-end sessions against the real binary.
for t in tests/e2e/*.py; do
  python3 "$t" ./build/debug/nightgrab
done
echo "all tests passed"
