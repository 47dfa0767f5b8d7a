#!/usr/bin/env bash
# Times `tinkerly find` against ripgrep on one synthetic project (about
# 2,000 CR LF files, 200 MB, written into the build tree and removed after):
#   tinkerly --threads 1  vs  rg -j1 -n -F -i   (one thread each)
#   tinkerly              vs  rg -n -F -i       (default threads each)
# and tinkerly's definitions and assignments against All Instances. Each time
# is the median of RUNS runs (default 7), the commands in turn, with the output
# written to a file;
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

# shellcheck source=../timing.sh
. "$root/bench/timing.sh"

"$bin" find "$text" Synthetic.vbp --format '{file}:{line}\n' | sort >"$work/ours" || true
rg -n -F -i --no-heading -- "$text" "${files[@]}" | cut -d: -f1,2 | sort >"$work/theirs" || true
if ! cmp -s "$work/ours" "$work/theirs"; then
  echo "compare_rg: the matches differ:" >&2
  diff "$work/ours" "$work/theirs" | head -20 >&2
  exit 1
fi
echo "text \"$text\": $(wc -l <"$work/ours") matching lines, same (file, line) pairs as rg"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

list=$(printf "'%s' " "${files[@]}")
mapfile -t times < <(time_alternating "$runs" \
  "'$bin' find '$text' Synthetic.vbp --threads 1 >'$out'" \
  "rg -j1 -n -F -i -- '$text' $list >'$out'" \
  "'$bin' find '$text' Synthetic.vbp >'$out'" \
  "rg -n -F -i -- '$text' $list >'$out'" \
  "'$bin' find '$text' Synthetic.vbp --threads 1 --definitions >'$out'" \
  "'$bin' find '$text' Synthetic.vbp --threads 1 --assignments >'$out'")
t1=${times[0]%% *} r1=${times[1]%% *} tn=${times[2]%% *} rn=${times[3]%% *}
td=${times[4]%% *} ta=${times[5]%% *}
echo "one thread:   tinkerly ${t1} ms, rg -j1 ${r1} ms: $(ratio "$t1" "$r1")x (goal <= 1.0)"
echo "all threads:  tinkerly ${tn} ms, rg ${rn} ms: $(ratio "$tn" "$rn")x (goal <= 1.0)"
echo "definitions:  ${td} ms: $(ratio "$td" "$t1")x All Instances (goal <= 1.1)"
echo "assignments:  ${ta} ms: $(ratio "$ta" "$t1")x All Instances (goal <= 1.1)"
if [ -x "$bench" ]; then
  TK_FINDER_PROJECT=$work/p TK_FINDER_TEXT=$text "$bench" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median" >"$work/bench" || true
  cat "$work/bench"
fi
