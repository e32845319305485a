#!/usr/bin/env bash
# Idle cost of the editor in a window: starts its own Xvfb, opens
# examples/loop.zem in zebedit, lets it settle, then measures the share of one
# core it uses over a stretch with no input (the cursor blinking, nothing to
# present). Goal: at most 2%.
#   BUILD_DIR (default build)  SETTLE (s, default 3)  MEASURE (s, default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
zebedit="$root/$build/bin/zebedit"
[ -x "$zebedit" ] || zebedit="$build/bin/zebedit"
settle=${SETTLE:-3}
measure=${MEASURE:-10}
goal=2

if [ ! -x "$zebedit" ]; then
  echo "idle_cpu: $zebedit is not built (run make build first)" >&2
  exit 1
fi
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed (package xvfb)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  if [ -n "$editor_pid" ]; then
    { kill -KILL "$editor_pid" && wait "$editor_pid"; } 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source bench/lib/xvfb.bash
start_xvfb 1280x1024x24 "$work" idle_cpu

cp "$root/examples/loop.zem" "$work/"
(cd "$work" && exec env -u ZEB_HEADLESS DISPLAY="$display" "$zebedit" loop.zem -cg </dev/null >"$work/editor.log" 2>&1) &
editor_pid=$!
sleep "$settle"
if ! kill -0 "$editor_pid" 2>/dev/null; then
  echo "idle_cpu: zebedit ended early:" >&2
  cat "$work/editor.log" >&2
  exit 1
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$editor_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N); c0=$(ticks)
sleep "$measure"
t1=$(date +%s.%N); c1=$(ticks)

share=$(awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
  'BEGIN { printf "%.2f", (c1 - c0) / hz / (t1 - t0) * 100 }')
verdict=$(awk -v s="$share" -v g="$goal" 'BEGIN { print (s <= g) ? "within" : "ABOVE" }')
echo "idle zebedit in a window under Xvfb: $share% of one core over ${measure} s ($verdict the goal of $goal%)"
[ "$verdict" = within ]
