#!/bin/sh
# Opening a project of many lines that name no file: a .mak of N such
# lines (each one an entry of that format) and a .vbp of N key lines.
# Prints the wall time and peak memory of project, check and indent
# --check, and the cost per line.
# Usage: project_lines.sh TINKERLY [N]
set -eu
bin=$1 n=${2:-40000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'Sub A ()\r\nEnd Sub\r\n' >"$dir/ok.bas"
python3 - "$dir" "$n" <<'PY'
import sys
d, n = sys.argv[1], int(sys.argv[2])
with open(d + "/Lines.mak", "w", newline="") as f:
    f.write("ok.bas\r\n" + "".join("this names no file %d\r\n" % i for i in range(n)))
with open(d + "/Lines.vbp", "w", newline="") as f:
    f.write("Type=Exe\r\nModule=Ok; ok.bas\r\n" + "".join("Key%d=\"value %d\"\r\n" % (i, i) for i in range(n)))
PY
for project in Lines.mak Lines.vbp; do
    for c in project check "indent --check"; do
        # shellcheck disable=SC2086
        /usr/bin/time -f "%e %M" -o "$dir/t" "$bin" $c "$dir/$project" >/dev/null 2>&1 || true
        set -- $(cat "$dir/t")
        echo "$project $c: $1 s, $2 KB peak, $(echo "scale=1; $1 * 1000000 / $n" | bc) us/line"
    done
done
