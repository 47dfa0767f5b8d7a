#!/usr/bin/env bash
# Times quitting the workbench on the sample project as a person quits it:
# under a real X server (Xvfb, with openbox as the window manager when it is
# installed), the program started on a fresh copy of the sample, its Hot
# Buttons toolbar and a code window open, then File > Exit from the keyboard.
# The time runs from the key that chooses Exit to the end of the process.
# With two workbenches the runs alternate between them. Prints each run and
# the medians. Goal: at most 300 ms.
#
# Usage: bench/quit.sh WORKBENCH [OTHER_WORKBENCH]
# Environment: RUNS=5
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { sed -n '9,10p' "$0" | sed 's/^# //' >&2; exit 2; }
for tool in xvfb-run Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "quit: $tool is not installed (scripts/setup installs it)" >&2; exit 2; }
done
if [ "${QUIT_INSIDE_X:-}" != 1 ]; then
  QUIT_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  trap 'kill $wm 2>/dev/null' EXIT
  sleep 0.5
fi
runs=${RUNS:-5}
benches=("$@")

window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Gives a window the focus: through the window manager when one runs.
activate() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool mousemove --window "$1" 800 60 click 1
  sleep 0.2
}

# Prints the milliseconds one quit took, or fails.
quit_once() {
  local wb=$1 w main project pid t0 t1
  w=$(mktemp -d)
  cp -r "$root/samples/Sample" "$w/Sample"
  "$wb" "$w/Sample/Sample.vbp" --app-dir "$w/app" --windows-dir "$w/windows" >"$w/log" 2>&1 &
  pid=$!
  main=$(window "^Sample - Microsoft Visual Basic \[design\]$") || { echo "quit: no main window" >&2; kill $pid; return 1; }
  project=$(window "^Project - Sample$") || { echo "quit: no Project window" >&2; kill $pid; return 1; }
  sleep 1
  # The workbench shows the Hot Buttons toolbar at start; Helpers' code
  # window is opened from the Project window.
  xdotool search --name "^Tinkerly$" >/dev/null 2>&1 || echo "quit: no Hot Buttons toolbar" >&2
  activate "$project"
  xdotool mousemove --window "$project" 40 6 click 1
  sleep 0.2
  xdotool key Home Down Down Down Down Return
  window "^Helpers - Code$" >/dev/null || echo "quit: the code window did not open" >&2
  sleep 0.5
  activate "$main"
  xdotool key alt+f
  sleep 0.4
  [ -n "${QUIT_SHOT:-}" ] && import -window root "$QUIT_SHOT"
  t0=$(date +%s%N)
  xdotool key x
  for _ in $(seq 5000); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.001
  done
  t1=$(date +%s%N)
  if kill -0 $pid 2>/dev/null; then
    echo "quit: still running 5 s after File > Exit" >&2
    kill $pid
    rm -rf "$w"
    return 1
  fi
  wait $pid
  local status=$?
  [ -f "$w/app/tinkerly.ini" ] || echo "quit: the add-in wrote no settings file" >&2
  rm -rf "$w"
  [ $status -eq 0 ] || { echo "quit: the workbench ended with status $status" >&2; return 1; }
  echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A times
for r in $(seq "$runs"); do
  for i in "${!benches[@]}"; do
    ms=$(quit_once "${benches[$i]}") || exit 1
    echo "run $r, ${benches[$i]}: $ms ms"
    times[$i]+="$ms "
  done
done
for i in "${!benches[@]}"; do
  echo "median quit ${benches[$i]}: $(echo "${times[$i]}" | tr ' ' '\n' | grep . | median) ms (goal <= 300)"
done
