#!/usr/bin/env bash
# Times `tinkerly delete-controls` deleting one control from a generated
# form file against `cp` of the same file followed by `sync`, in turn, and
# prints how many times as long tinkerly takes (medians of RUNS runs).
# tinkerly reads, rewrites, flushes to disk and renames.
# Usage: bench/formfile/compare_cp.sh [TINKERLY_BINARY] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-${TINKERLY_BIN:-$root/build/apps/tinkerly/tinkerly}}
mb=${2:-20}
runs=${RUNS:-10}
if [ ! -x "$bin" ]; then
  echo "compare_cp: no tinkerly binary at $bin (pass its path as the first argument)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pristine=$work/pristine.frm
form=$work/big.frm

# Buttons, every tenth with a frame of two option buttons, one Click
# procedure each; the control to delete, cmdTarget, stands in the middle.
awk -v bytes=$((mb * 1024 * 1024)) -v code="$work/code.part" 'BEGIN {
  ORS = "\r\n"
  print "VERSION 5.00"; print "Begin VB.Form frmBig "; print "   Caption         =   \"Synthetic\""
  print "Attribute VB_Name = \"frmBig\"" > code; print "Option Explicit" > code
  for (i = 0; total < bytes; i++) {
    name = "cmd" i
    if (!placed && total > bytes / 2) { name = "cmdTarget"; placed = 1 }
    d = ""
    if (i % 10 == 0) {
      d = "   Begin VB.Frame fra" i " " ORS "      Caption         =   \"Group\"" ORS \
          "      BeginProperty Font " ORS "         Name            =   \"Arial\"" ORS "      EndProperty" ORS
      for (k = 0; k < 2; k++)
        d = d "      Begin VB.OptionButton opt" i "_" k " " ORS "         Caption         =   \"Choice\"" ORS \
              "         TabIndex        =   " k ORS "      End" ORS
      d = d "   End" ORS
    }
    d = d "   Begin VB.CommandButton " name " " ORS "      Caption         =   \"Button " i "\"" ORS \
          "      Height          =   375" ORS "      TabIndex        =   " i ORS "   End"
    c = ORS "Private Sub " name "_Click ()" ORS "   If total > 0 Then" ORS "      total = total - 1" ORS \
        "   End If" ORS "End Sub"
    print d; print c > code
    total += length(d) + length(c) + 4
  }
  print "End"
}' >"$pristine"
cat "$work/code.part" >>"$pristine"
size=$(wc -c <"$pristine")
echo "form: $size bytes"

# Check once that the control and its code went, and nothing else.
cp "$pristine" "$form"
"$bin" delete-controls "$form" --control cmdTarget >/dev/null
if grep -q cmdTarget "$form" || [ "$(wc -l <"$form")" -ne $(($(wc -l <"$pristine") - 10)) ]; then
  echo "compare_cp: tinkerly did not delete exactly cmdTarget and its procedure" >&2
  exit 1
fi

# shellcheck source=../timing.sh
. "$root/bench/timing.sh"
mapfile -t times < <(PREPARE="cp '$pristine' '$form'; rm -f '$work/copy.frm'" time_alternating "$runs" \
  "'$bin' delete-controls '$form' --control cmdTarget" \
  "cp '$pristine' '$work/copy.frm' && sync '$work/copy.frm'")
awk -v t="${times[0]%% *}" -v c="${times[1]%% *}" 'BEGIN {
  printf "tinkerly delete-controls: %d ms\ncp + sync:                %d ms\nratio tinkerly/cp+sync:   %.2f\n", t, c, t / c
}'
