# Sourced by the window benchmarks: start_xvfb SCREEN FOLDER starts an Xvfb
# of that screen (WxHxD) on a free display number, which it reports through
# fd 3, and sets `display` and `xvfb_pid`. The caller kills `xvfb_pid`.
start_xvfb() {
  local screen=$1 folder=$2 name=$3
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  display=""
  for _ in $(seq 1 200); do
    if [ -s "$folder/display" ]; then display=":$(tr -d ' \n' <"$folder/display")"; break; fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$display" ] || { echo "$name: could not start Xvfb" >&2; return 1; }
}
