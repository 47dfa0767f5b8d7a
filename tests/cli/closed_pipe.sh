#!/bin/sh
# Output into a pipe whose reader has gone (`| head -c 1`): exit 2 and say
# so on standard error, not a death by signal. $1 is tinkerly.
set -u
bin=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# Far more than a pipe holds, even for the shortest output (the list of
# sections, some 16 bytes a procedure), so the reader is gone before the
# last write however the run is timed.
i=0
{
    printf 'Attribute VB_Name = "Big"\r\n'
    while [ $i -lt 20000 ]; do
        printf 'Sub S%d()\r\nDim x As Integer\r\nx = %d\r\nEnd Sub\r\n' $i $i
        i=$((i + 1))
    done
} > "$work/big.bas"
status=0
expect_closed() {
    name=$1; shift
    { "$bin" "$@" 2>"$work/err"; echo $? > "$work/rc"; } | head -c 1 >/dev/null
    rc=$(cat "$work/rc")
    if [ "$rc" -ne 2 ] || ! grep -q "standard output" "$work/err"; then
        echo "$name: exit $rc, stderr: $(cat "$work/err")"
        status=1
    fi
}
expect_closed comment comment "$work/big.bas"
expect_closed indent indent "$work/big.bas"
expect_closed format format "$work/big.bas"
expect_closed sections sections "$work/big.bas"
expect_closed find find Dim --dir "$work"
exit $status
