#!/usr/bin/env bash
# Plays N unattended nights headless under the sanitizer build, over every night (1-3), both roles
# and a spread of seeds (the seed also draws the level and, for the monster role, the monster).
# Fails on a crash, a sanitizer report, a night with no result after 120 s of game time, or a log
# line of the kinds that mean a fault (errors, failed routines).
#   bash scripts/soak.sh 12            # twelve nights with the asan build (built when missing)
#   NG_SOAK_BIN=build/debug/nightgrab bash scripts/soak.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
nights=${1:-12}
bin=${NG_SOAK_BIN:-build/asan/nightgrab}
if [[ ! -x "$bin" ]]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$(nproc)" --target nightgrab
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

play() {  # index
  local i=$1 night=$(( $1 % 3 + 1 )) role seed=$(( 7000 + $1 * 13 ))
  if (( ($1 / 3) % 2 == 0 )); then role=survivor; else role=monster; fi
  local dir="$out/$i"
  mkdir -p "$dir/data"
  local rc=0
  # 120 s of a night's game time, plus the role choice and the booster shop.
  timeout 600 "$bin" --headless --autoplay "$role" --scene GamePlayMenu --night "$night" --seed "$seed" \
    --data-dir "$dir/data" --dump "$dir/dump.json" --max-seconds 125 --log-level warning \
    >"$dir/out.log" 2>"$dir/err.log" || rc=$?
  local verdict
  verdict=$(python3 - "$dir" "$rc" <<'PY'
import json, re, sys
d, rc = sys.argv[1], int(sys.argv[2])
log = open(d + "/err.log", errors="replace").read() + open(d + "/out.log", errors="replace").read()
if re.search(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:", log):
    print("sanitizer report"); sys.exit()
if rc != 0:
    print("exit code %d" % rc); sys.exit()
faults = [l for l in log.splitlines() if l.startswith("[error]") or re.search(r"Routine '.*' failed", l)]
if faults:
    print("fault in the log: " + faults[0]); sys.exit()
try:
    dump = json.load(open(d + "/dump.json"))
except Exception as e:
    print("no readable dump (%s)" % e); sys.exit()
popups = dump.get("ui", {}).get("Popup", [])
if not any(p in ("Popup/WinPopup", "Popup/LosePopup") for p in popups):
    print("stuck: no result after 120 s (popups %s)" % popups); sys.exit()
print("ok " + ("Win" if "Popup/WinPopup" in popups else "Lose"))
PY
)
  echo "night $night $role seed $seed: $verdict"
  [[ $verdict == ok* ]] || { sed -n '1,40p' "$dir/err.log" >&2; return 1; }
}
export -f play
export out bin
seq 0 $(( nights - 1 )) | xargs -P "$(nproc)" -I{} bash -c 'play {}' && { echo "soak: $nights nights, no fault"; exit 0; }
echo "soak: a night failed" >&2
exit 1
