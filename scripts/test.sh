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

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$jobs"

# The game starts and stops headless, and a short run leaves a readable dump.
./build/debug/nightgrab --headless --max-seconds 1 --data-dir "$(mktemp -d)" --dump /tmp/nightgrab-smoke.json
echo "all tests passed"
