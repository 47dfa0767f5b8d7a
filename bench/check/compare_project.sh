#!/bin/sh
# `tinkerly check` against `tinkerly project` on the synthetic 2,000-form
# project: best of five wall times, peak memory, and the input's size.
# Usage: compare_project.sh TINKERLY [FORMS]
set -eu
bin=$1 forms=${2:-2000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$(dirname "$0")/make_project.py" "$dir" "$forms"
input=$(du -sk --apparent-size "$dir" | cut -f1)
best() {
    b=
    for i in 1 2 3 4 5; do
        /usr/bin/time -f "%e %M" -o "$dir/t" "$bin" "$@" >/dev/null 2>&1 || true
        t=$(cut -d' ' -f1 "$dir/t") m=$(cut -d' ' -f2 "$dir/t")
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; mem=$m; fi
    done
    echo "$b $mem"
}
set -- $(best project "$dir/Synthetic.vbp"); pt=$1 pm=$2
set -- $(best check "$dir/Synthetic.vbp"); ct=$1 cm=$2
"$bin" check "$dir/Synthetic.vbp" >/dev/null 2>"$dir/summary" || true
echo "forms: $forms, input: ${input} KB"
echo "project: ${pt} s, ${pm} KB peak"
echo "check:   ${ct} s, ${cm} KB peak ($(cat "$dir/summary"))"
echo "time ratio check/project: $(echo "scale=2; $ct / $pt" | bc)"
echo "memory ratio check/input: $(echo "scale=2; $cm / $input" | bc)"
