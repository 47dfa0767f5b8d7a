#!/usr/bin/env bash
# The growth of every text and form command from one size to four times it
# on the shapes real files rarely have but a tool must still take in linear
# time: one huge line, a file of empty lines, bare LF or bare CR ends, deep
# nesting, thousands of tiny procedures, one statement continued over
# thousands of lines, a line of colons; forms with deeply nested frames, a
# large control array, a huge code part, one long property, one huge
# procedure. Rows above 4.5 are marked "<-". Medians of alternating runs.
#
# Usage: bench/edge-growth.sh TINKERLY
# Environment: RUNS=3 (timed runs of each size), WORK=DIR (inputs kept)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] && [ -x "$1" ] || { sed -n '10,11p' "$0" | sed 's/^# //' >&2; exit 2; }
bin=$(realpath "$1")
runs=${RUNS:-3}
if [ -n "${WORK:-}" ]; then
  work=$WORK
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/tinkerly-edge.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
# shellcheck source=timing.sh
. "$root/bench/timing.sh"

# Writes every shape at scale K (1 or 4) into DIR.
make_shapes() {
  [ -e "$1/.done" ] && return 0
  python3 - "$1" "$2" <<'EOF'
import os, sys
d, k = sys.argv[1], int(sys.argv[2])
os.makedirs(d, exist_ok=True)
def w(name, data):
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data)
M = 1 << 20
n = 20000 * k
w('longline.bas', b'Sub A()\r\nx = "' + b'a' * (4 * M * k) + b'"\r\nEnd Sub\r\n')
w('longcode.bas', b'Sub A()\r\nx = ' + b'y + ' * (M * k) + b'1\r\nEnd Sub\r\n')
w('empty.bas', b'\r\n' * (8 * M * k))
w('lf.bas', b'Sub A()\nx = 1\nEnd Sub\n' * (M * k // 3))
w('cr.bas', b'Sub A()\rx = 1\rEnd Sub\r' * (M * k // 3))
w('deep.bas', b'Sub A()\r\n' + b'If x Then\r\n' * n + b'y = 1\r\n' + b'End If\r\n' * n + b'End Sub\r\n')
w('procs.bas', b''.join(b'Sub P%d()\r\nEnd Sub\r\n' % i for i in range(100000 * k)))
w('cont.bas', b'Sub A()\r\nx = 1 _\r\n' + b'  + 1 _\r\n' * (200000 * k) + b'  + 1\r\nEnd Sub\r\n')
w('colons.bas', b'Sub A()\r\n' + b'x = 1: ' * (500000 * k) + b'x = 1\r\nEnd Sub\r\n')
w('long.prg', b'x = "' + b'a' * (4 * M * k) + b'"\r\n')
w('deep.prg', b'PROCEDURE A\r\n' + b'IF x\r\n' * n + b'y = 1\r\n' + b'ENDIF\r\n' * n + b'RETURN\r\n')
w('cont.prg', b'x = 1 + ;\r\n' * (200000 * k) + b'1\r\n')
w('case.prg', b'PROCEDURE A\r\nDO CASE\r\n' + b'CASE x = 1\r\ny = 2\r\n' * (200000 * k) + b'ENDCASE\r\nRETURN\r\n')
w('comment.prg', b'/*\r\n' + b'text\r\n' * (1000000 * k) + b'*/\r\n')
head = b'VERSION 4.00\r\nBegin VB.Form Form1\r\n   Caption = "F"\r\n'
tail = b'End\r\nAttribute VB_Name = "Form1"\r\n'
button = b'   Begin VB.CommandButton cmdT\r\n   End\r\n'
frames = 5000 * k
w('deep.frm', head + b''.join(b'   Begin VB.Frame fr%d\r\n      Caption = "x"\r\n' % i for i in range(frames))
  + button + b'   End\r\n' * frames + tail + b'Private Sub cmdT_Click()\r\nEnd Sub\r\n')
w('array.frm', head + b''.join(b'   Begin VB.CommandButton cmdA\r\n      Index = %d\r\n   End\r\n' % i
                               for i in range(50000 * k)) + button + tail
  + b'Private Sub cmdA_Click(Index As Integer)\r\nEnd Sub\r\n')
w('code.frm', head + button + tail
  + b''.join(b'Private Sub cmdT_Click%d()\r\n   x = 1\r\nEnd Sub\r\n' % i for i in range(100000 * k)))
w('longprop.frm', head + b'   Begin VB.CommandButton cmdT\r\n      Caption = "' + b'a' * (4 * M * k)
  + b'"\r\n   End\r\n' + tail)
w('bigproc.frm', head + button + tail + b'Private Sub cmdT_Click()\r\n' + b'   x = 1\r\n' * (M * k)
  + b'End Sub\r\n')
w('src.frm', head + b'   Begin VB.CommandButton cmdX\r\n   End\r\n' + tail + b'Private Sub cmdX_Click()\r\nEnd Sub\r\n')
open(os.path.join(d, '.done'), 'w').close()
EOF
}
make_shapes "$work/x1" 1
make_shapes "$work/x4" 4

printf '%-14s %-50s %8s %8s %7s\n' shape command 1x_ms 4x_ms growth
# grow SHAPE COMMAND [FORM]: COMMAND runs in each folder; with FORM, on a
# fresh copy w.frm of it.
grow() {
  local shape=$1 cmd=$2 form=${3:-} k
  local prepare=""
  [ -n "$form" ] && prepare="rm -f w.frm w.frx c.frm c.frx w.BAK; cp $form w.frm"
  local -a med
  for k in 1 4; do
    local -a t=()
    local i
    for ((i = 0; i < runs; i++)); do
      read -r ms _ < <(time_once "cd '$work/x$k' && $cmd" "${prepare:+cd '$work/x$k' && $prepare}")
      t+=("$ms")
    done
    med+=("$(printf '%s\n' "${t[@]}" | median)")
  done
  local label=${cmd//"'$bin'"/tk}
  awk -v s="$shape" -v c="${label% >/dev/null}" -v a="${med[0]}" -v b="${med[1]}" 'BEGIN {
    g = a > 0 ? b / a : 0
    printf "%-14s %-50s %8d %8d %7.2f%s\n", s, substr(c, 1, 50), a, b, g, (g > 4.5 && b >= 20 ? " <-" : "")
  }'
}

for f in longline longcode empty lf cr deep procs cont colons; do
  for c in comment uncomment indent format sections xbase2vb; do
    # Indenting deep nesting writes an output that grows with the square
    # of the depth, so its time does too.
    [ "$f.$c" = deep.indent ] && continue
    grow "$f.bas" "'$bin' $c $f.bas >/dev/null"
  done
  grow "$f.bas" "'$bin' section $f.bas A >/dev/null"
done
grow "every shape" "'$bin' find zzqq --dir . >/dev/null"
for f in long deep cont case comment; do
  grow "$f.prg" "'$bin' xbase2vb $f.prg >/dev/null"
done
for f in deep array code longprop bigproc; do
  grow "$f.frm" "'$bin' delete-controls w.frm --control cmdT" "$f.frm"
  grow "$f.frm" "'$bin' delete-controls w.frm --control cmdT --code-only" "$f.frm"
  grow "$f.frm" "'$bin' delete-controls w.frm --control cmdA --all-elements" "$f.frm"
  grow "$f.frm" "'$bin' copy-controls src.frm w.frm --control cmdX" "$f.frm"
  grow "$f.frm" "'$bin' clone-form w.frm c.frm --name frmC" "$f.frm"
  grow "$f.frm" "'$bin' check w.frm" "$f.frm"
done
