#!/usr/bin/env bash
# Kills the game's save path at random moments, many times:   scripts/kill_trials.sh [TRIALS] [WORKERS]
# (default 5000 trials on every core). Every start after a kill must read progress no older than the
# last completed save. The test command runs 200 of these.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-5000}
workers=${2:-$(nproc)}
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target nightgrab save_churn
python3 tests/e2e/kill_trials.py ./build/debug/nightgrab "$trials" "$workers"
