#!/bin/sh
# Past a file-size limit (ulimit -f) every rewrite ends with exit 2 and a
# message naming the file, leaves the file and its old backup as they were
# and no temporary behind. $1 is tinkerly.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
i=0
{
    printf 'Sub A ()\r\n'
    while [ $i -lt 6000 ]; do printf 'If x Then\r\ny = 1\r\nEnd If\r\n'; i=$((i + 1)); done
    printf 'End Sub\r\n'
} >m.bas
{
    printf 'VERSION 4.00\r\nBegin VB.Form F\r\n   Caption = "F"\r\nEnd\r\nAttribute VB_Name = "F"\r\n'
    cat m.bas
} >F.frm
printf 'old backup\r\n' >m.bas.b
printf 'old backup\r\n' >m.BAK
cksum * >"$work.sums"
status=0
expect_limit() {
    file=$1; shift
    (ulimit -f 40; printf 'Sub A ()\r\nEnd Sub\r\n' | "$bin" "$@" >/dev/null 2>err)
    rc=$?
    if [ $rc -ne 2 ] || ! grep -q "^tinkerly: $file: .*File too large" err; then
        echo "$*: exit $rc, stderr: $(cat err)"
        status=1
    fi
    rm -f err
    if ! cksum * | cmp -s - "$work.sums"; then
        echo "$*: files changed or left behind:"; ls -la
        status=1
    fi
}
expect_limit m.bas indent -i m.bas
expect_limit m.bas indent -i --backup .b m.bas
expect_limit F.frm comment -i F.frm
expect_limit m.bas save-section m.bas A
expect_limit Clone.frm clone-form F.frm Clone.frm --name C
rm -f "$work.sums"
exit $status
