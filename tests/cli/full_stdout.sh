#!/bin/sh
# Every subcommand with its standard output on a full device: exit 2 and
# say so on standard error, findings or not. $1 is tinkerly, $2 the sample project's folder,
# $3 a scenario that prints.
set -u
bin=$1 sample=$2 scenario=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp "$sample"/* "$work"/
printf 'Sub A()\r\nx = 1\r\nEnd Sub\r\n' > "$work/code.bas"
printf 'USE x\r\nSTORE 1 TO y\r\n' > "$work/prog.prg"
form=$(ls "$work"/*.frm | head -1)
vbp=$(ls "$work"/*.vbp | head -1)
status=0
expect_full() {
    name=$1; shift
    "$bin" "$@" >/dev/full 2>"$work/err"
    rc=$?
    if [ $rc -ne 2 ] || ! grep -q "standard output" "$work/err"; then
        echo "$name: exit $rc, stderr: $(cat "$work/err")"
        status=1
    fi
}
expect_full comment comment "$work/code.bas"
expect_full uncomment uncomment "$work/code.bas"
expect_full indent indent "$work/code.bas"
expect_full xbase2vb xbase2vb "$work/prog.prg"
expect_full project project "$vbp"
expect_full codegen codegen msgbox
expect_full sections sections "$work/Helpers.bas"
expect_full section section "$work/Helpers.bas" CenterOnScreen
expect_full find find Sub "$vbp"
expect_full check check "$vbp" --format json
printf 'Type=Exe\r\nModule=Gone; Gone.bas\r\n' > "$work/Broken.vbp"
expect_full check-with-errors check "$work/Broken.vbp"
expect_full help --help
expect_full script script "$scenario"
expect_full clone-form clone-form "$form" "$work/Clone.frm" --name frmClone
expect_full copy-controls copy-controls "$form" "$work/Clone.frm" --menus
expect_full delete-controls delete-controls "$work/Clone.frm" --control txtDisplay
exit $status
