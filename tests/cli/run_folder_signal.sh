#!/bin/sh
# A scenario run ended by a signal leaves no run folder behind. $1 is
# tinkerly, $2 the sample project.
set -u
bin=$1 project=$2
TMPDIR=$(mktemp -d) || exit 1
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
script=$TMPDIR/long.scn
echo "project $project" > "$script"
i=0
while [ $i -lt 50000 ]; do echo 'write f.txt "x"'; i=$((i + 1)); done >> "$script"
status=0
for sig in TERM HUP SEGV ABRT; do
    "$bin" script "$script" >/dev/null 2>&1 &
    pid=$!
    # Wait for the run folder to appear, then end the run.
    n=0
    while [ -z "$(ls -d "$TMPDIR"/tinkerly-scenario-* 2>/dev/null)" ] && [ $n -lt 100 ]; do
        sleep 0.05; n=$((n + 1))
    done
    sleep 0.2
    kill -s "$sig" $pid
    wait $pid
    left=$(ls -d "$TMPDIR"/tinkerly-scenario-* 2>/dev/null)
    if [ -n "$left" ]; then
        echo "$sig left $left"
        status=1
        rm -rf "$TMPDIR"/tinkerly-scenario-*
    fi
done
exit $status
