#!/usr/bin/env bash
# Times `tinkerly comment` against sed "s/^/'/" on the same generated module
# in turn and prints how many times as long tinkerly takes (below 1: faster),
# medians of RUNS runs (default 20).
# Usage: bench/codewin/compare_sed.sh [TINKERLY_BINARY] [LINES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-${TINKERLY_BIN:-$root/build/apps/tinkerly/tinkerly}}
lines=${2:-400000}
if [ ! -x "$bin" ]; then
  echo "compare_sed: no tinkerly binary at $bin (pass its path as the first argument)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
module=$work/module.bas

# A module made of one procedure repeated, LF line ends as most files on disk.
cat >"$work/procedure.bas" <<'BAS'
Private Sub Command1_Click()
    ' Recalculate the totals
    Dim i As Integer, total As Long
    On Error GoTo ErrHandler
    For i = 1 To 10
        If values(i) > 0 Then
            total = total + values(i)
        Else
            total = total - 1
        End If
    Next i
    Select Case total
    Case 0
        lblTotal.Caption = "none"
    Case Else
        lblTotal.Caption = Format$(total) ' shown as is
    End Select

ErrHandler:
    MsgBox "Error: " & Err.Description, 16
End Sub

BAS
awk -v n="$lines" '{ block[NR] = $0 } END { for (i = 0; i < n; i++) print block[i % NR + 1] }' \
  "$work/procedure.bas" >"$module"
echo "module: $lines lines, $(wc -c <"$module") bytes"

# Both must have turned every line into one output line.
got=$("$bin" comment "$module" | wc -l)
if [ "$got" -ne "$lines" ]; then
  echo "compare_sed: tinkerly comment wrote $got lines, expected $lines" >&2
  exit 1
fi

tinkerly_cmd="'$bin' comment '$module' >/dev/null"
sed_cmd="sed \"s/^/'/\" '$module' >/dev/null"

# shellcheck source=../timing.sh
. "$root/bench/timing.sh"
bash -c "$tinkerly_cmd"; bash -c "$sed_cmd" # warm the cache
mapfile -t times < <(time_alternating "${RUNS:-20}" "$tinkerly_cmd" "$sed_cmd")
t_mean=$(awk -v ms="${times[0]%% *}" 'BEGIN { print ms / 1000 }')
s_mean=$(awk -v ms="${times[1]%% *}" 'BEGIN { print ms / 1000 }')

awk -v t="$t_mean" -v s="$s_mean" 'BEGIN {
  printf "tinkerly comment: %.2f ms\nsed s/^/'"'"'/:     %.2f ms\nratio tinkerly/sed: %.2f\n", t * 1000, s * 1000, t / s
}'
