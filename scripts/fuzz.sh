#!/usr/bin/env bash
# Fuzzes one parser for a while:   scripts/fuzz.sh TARGET SECONDS
# or every target side by side:    scripts/fuzz.sh all SECONDS
# Targets: save_decoder progress_record remote_records content_tables level_reader script_reader art_loader.
# Builds the fuzz preset (clang, libFuzzer, ASan, UBSan). Each target starts from its seed corpus (the
# real content, and tests/fuzz/seeds) plus what earlier runs found (build/fuzz/corpus/TARGET). A crash
# is kept in build/fuzz/crashes/ and fails the run; turn it into a unit test case.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { sed -n 2,7p "$0"; exit 64; }
target=$1
seconds=${2:-60}
ALL=(save_decoder progress_record remote_records content_tables level_reader script_reader art_loader)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

seeds_of() {
  case $1 in
    save_decoder) echo tests/fuzz/seeds/save_decoder ;;
    progress_record) echo tests/fuzz/seeds/progress_record ;;
    remote_records) echo content/config ;;
    content_tables) echo content/tables ;;
    level_reader) echo content/levels ;;
    script_reader) echo tests/fuzz/seeds/script_reader ;;
    art_loader) echo content/art ;;
    *) return 1 ;;
  esac
}

run_one() {
  local t=$1 log=build/fuzz/logs/$1.log
  local seeds
  seeds=$(seeds_of "$t") || { echo "unknown fuzz target $t" >&2; return 64; }
  mkdir -p "build/fuzz/corpus/$t" build/fuzz/crashes build/fuzz/logs
  [ "$t" != script_reader ] || cp tools/*.script "build/fuzz/corpus/$t/"
  # shellcheck disable=SC2086
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 SDL_VIDEODRIVER=offscreen \
    "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$t-" "build/fuzz/corpus/$t" $seeds >"$log" 2>&1; then
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: ${seconds} s, $runs executions, no crash"
  else
    echo "fuzz $t: FAILED (see $log)"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -5
    return 1
  fi
}

if [ "$target" = all ]; then
  pids=()
  for t in "${ALL[@]}"; do run_one "$t" & pids+=($!); done
  failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  exit $failed
fi
run_one "$target"
