#!/usr/bin/env bash
# Frames per second of the modern view in a window, present included: starts
# its own Xvfb and runs `bench_performance window`, which pans and zooms
# 2,000 elements in view, each frame painted by the editor's modern view,
# uploaded to the window's texture and presented by SDL. Goal: 60 frames/s.
#   BUILD_DIR (default build)  SCREEN (Xvfb screen, default 2560x1440: the
#   window opens at 4:3, three quarters of the screen high, so 1440x1080)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bench="$(pwd)/$build/bin/bench_performance"
screen=${SCREEN:-2560x1440}

[ -x "$bench" ] || { echo "window_frames: $bench is not built (run make build first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window_frames: Xvfb is not installed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source bench/lib/xvfb.bash
start_xvfb "${screen}x24" "$work" window_frames

env -u ZEB_HEADLESS DISPLAY="$display" "$bench" window
