# The timing the bench scripts share; source it from bash.
#   time_once CMD [PREPARE]  one run of CMD (a shell command line) after an
#                            untimed PREPARE: "milliseconds peak_kilobytes"
#   median                   the median of the numbers on standard input
#   time_alternating RUNS CMD...
#                            RUNS rounds, each command once per round in
#                            turn, so a drift of the machine's speed falls on
#                            all of them alike; prints one line per command:
#                            "median_ms median_peak_kb". PREPARE, when set in
#                            the environment, runs untimed before each run.
# A command's own output goes to /dev/null unless it redirects it.

time_once() {
  local cmd=$1 prepare=${2:-} start end rss
  rss=$(mktemp)
  [ -n "$prepare" ] && bash -c "$prepare"
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$rss" bash -c "$cmd" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(tail -1 "$rss")"
  rm -f "$rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

time_alternating() {
  local runs=$1 i k ms kb
  shift
  local -a t m
  for ((i = 0; i < runs; i++)); do
    k=0
    for cmd in "$@"; do
      read -r ms kb < <(time_once "$cmd" "${PREPARE:-}")
      t[k]+="$ms "
      m[k]+="$kb "
      k=$((k + 1))
    done
  done
  for ((k = 0; k < $#; k++)); do
    echo "$(printf '%s\n' ${t[k]} | median) $(printf '%s\n' ${m[k]} | median)"
  done
}
