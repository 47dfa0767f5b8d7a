#!/usr/bin/env bash
# `tinkerly check` against `tinkerly project` on the synthetic 2,000-form
# project: median wall times of RUNS runs (default 5) in turn, peak memory,
# and the input's size.
# Usage: compare_project.sh TINKERLY [FORMS]
set -eu
bin=$1 forms=${2:-2000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$(dirname "$0")/make_project.py" "$dir" "$forms"
input=$(du -sk --apparent-size "$dir" | cut -f1)
# shellcheck source=../timing.sh
. "$(dirname "$0")/../timing.sh"
mapfile -t times < <(time_alternating "${RUNS:-5}" "'$bin' project '$dir/Synthetic.vbp'" \
  "'$bin' check '$dir/Synthetic.vbp'")
read -r pt pm <<<"${times[0]}"
read -r ct cm <<<"${times[1]}"
"$bin" check "$dir/Synthetic.vbp" >/dev/null 2>"$dir/summary" || true
echo "forms: $forms, input: ${input} KB"
echo "project: ${pt} ms, ${pm} KB peak"
echo "check:   ${ct} ms, ${cm} KB peak ($(cat "$dir/summary"))"
echo "time ratio check/project: $(echo "scale=2; $ct / $pt" | bc)"
echo "memory ratio check/input: $(echo "scale=2; $cm / $input" | bc)"
