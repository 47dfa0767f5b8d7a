#!/usr/bin/env bash
# Times `tinkerly find` against ripgrep on one synthetic project (about
# 2,000 CR LF files, 200 MB, written into the build tree and removed after):
#   tinkerly --threads 1  vs  rg -j1 -n -F -i   (one thread each)
#   tinkerly              vs  rg -n -F -i       (default threads each)
# and tinkerly's definitions and assignments against All Instances. Each time
# is the median of RUNS runs (default 7) with the output written to a file;
# before timing, both tools' (file, line) matches are checked to be the same.
# The engine alone, files in memory, is timed by bench_finder.
# Usage: bench/finder/compare_rg.sh [BUILD_DIR] [TEXT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-${TINKERLY_BUILD:-$root/build}}" && pwd)
text=${2:-RecordCount}
runs=${RUNS:-7}
bin=$build/apps/tinkerly/tinkerly
make=$build/bench/finder/finder_make_project
bench=$build/bench/finder/bench_finder
for tool in "$bin" "$make"; do
  [ -x "$tool" ] || { echo "compare_rg: no $tool (build first)" >&2; exit 2; }
done
command -v rg >/dev/null || { echo "compare_rg: rg not found (scripts/setup installs ripgrep)" >&2; exit 2; }

work=$(mktemp -d "$build/finder-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$make" "$work/p" "${FILES:-2000}" "${MEGABYTES:-200}"
cd "$work/p"
# rg reads the same files as the project lists, by the same relative paths.
grep -a -o -E '[a-z]+\\[^\\]+\.(frm|bas|cls)' Synthetic.vbp | tr '\\' '/' >"$work/files"
mapfile -t files <"$work/files"
out=$work/out

# Median wall time in milliseconds of running "$@" RUNS times.
median() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >"$out" 2>/dev/null || [ $? -eq 1 ]
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

"$bin" find "$text" Synthetic.vbp --format '{file}:{line}\n' | sort >"$work/ours" || true
rg -n -F -i --no-heading -- "$text" "${files[@]}" | cut -d: -f1,2 | sort >"$work/theirs" || true
if ! cmp -s "$work/ours" "$work/theirs"; then
  echo "compare_rg: the matches differ:" >&2
  diff "$work/ours" "$work/theirs" | head -20 >&2
  exit 1
fi
echo "text \"$text\": $(wc -l <"$work/ours") matching lines, same (file, line) pairs as rg"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

t1=$(median "$bin" find "$text" Synthetic.vbp --threads 1)
r1=$(median rg -j1 -n -F -i -- "$text" "${files[@]}")
tn=$(median "$bin" find "$text" Synthetic.vbp)
rn=$(median rg -n -F -i -- "$text" "${files[@]}")
td=$(median "$bin" find "$text" Synthetic.vbp --threads 1 --definitions)
ta=$(median "$bin" find "$text" Synthetic.vbp --threads 1 --assignments)
echo "one thread:   tinkerly ${t1} ms, rg -j1 ${r1} ms: $(ratio "$t1" "$r1")x (goal <= 1.5)"
echo "all threads:  tinkerly ${tn} ms, rg ${rn} ms: $(ratio "$tn" "$rn")x (goal <= 1.5)"
echo "definitions:  ${td} ms: $(ratio "$td" "$t1")x All Instances (goal <= 1.5)"
echo "assignments:  ${ta} ms: $(ratio "$ta" "$t1")x All Instances (goal <= 1.5)"
if [ -x "$bench" ]; then
  TK_FINDER_PROJECT=$work/p TK_FINDER_TEXT=$text "$bench" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median" >"$work/bench" || true
  cat "$work/bench"
fi
