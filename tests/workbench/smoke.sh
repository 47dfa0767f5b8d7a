#!/usr/bin/env bash
# smoke.sh WORKBENCH SAMPLE_DIR
# Starts Xvfb, runs the workbench on a copy of the sample project there and
# drives it as a person would, with real pointer and key events (xdotool):
# each Tinkerly submenu, Comment on a code window saved with Save Project,
# the MsgBox designer, Align Left undone in a designer and Align Top kept, a
# module changed by another program while edited here (kept, then refused
# at the save and read again), and File > Exit answering the questions.
# Passes when the program ends with status 0, the files hold what those
# answers say and the add-in wrote its settings line on the way out. Exit 77
# (skipped) when no X server starts.
set -uo pipefail

workbench=$1
sample=$2

skip() {
    echo "SKIPPED: workbench smoke test: $*"
    exit 77
}

for tool in xvfb-run Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done

if [ "${SMOKE_INSIDE_X:-}" != 1 ]; then
    # Try the X server alone first, so a machine that cannot run one skips
    # instead of failing.
    if ! xvfb-run -a -s "-screen 0 1600x1000x24" true >/dev/null 2>&1; then
        skip "no X server could be started (xvfb-run failed)"
    fi
    SMOKE_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$sample" "$work/Sample"
app="$work/app"
log="$work/workbench.log"

fail() {
    echo "FAILED: $*"
    echo "--- workbench output"
    cat "$log"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits up to ten seconds for a visible window whose title matches.
window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Clicks a point of a window's client area.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# The number of mapped windows the program has (menus included).
mapped() {
    xdotool search --onlyvisible --pid "$pid" "" 2>/dev/null | wc -l
}

"$workbench" "$work/Sample/Sample.vbp" --app-dir "$app" --windows-dir "$work/windows" >"$log" 2>&1 &
pid=$!

main=$(window "^Sample - Microsoft Visual Basic \[design\]$") || fail "the main window did not appear"
project=$(window "^Project - Sample$") || fail "the Project window did not appear"
sleep 1
[ -f "$app/tinkerly.ini" ] || fail "the add-in did not make its settings file"
# A line the add-in's own would never be: rewritten at exit it differs.
settings=$(cat "$app/tinkerly.ini")
printf '3E0000100001%s\n' "${settings:12}" >"$app/tinkerly.ini"
marker=$(cat "$app/tinkerly.ini")

# Each Tinkerly submenu of the Add-Ins menu opens (it maps a window of its
# own), then Esc closes it and the menu.
for letter in d c u p; do
    xdotool windowactivate --sync "$main" 2>/dev/null || click "$main" 800 60
    before=$(mapped)
    xdotool key alt+a
    sleep 0.4
    xdotool key "$letter"
    for _ in $(seq 50); do
        now=$(mapped)
        [ "$now" -ge $((before + 2)) ] && break
        sleep 0.1
    done
    [ "$now" -ge $((before + 2)) ] || fail "Add-Ins submenu '$letter' did not open ($before windows before, $now after)"
    xdotool key Escape Escape
    sleep 0.3
done

# The designer: Save and Clear selected (Clear with Ctrl), Align Left from
# the menu, Ctrl+Z in the designer; then Clear and the status label, Align
# Top. Twips over 15 give pixels; the designed menu bar is about 20 high.
form=$(window "^Sample Notes$") || fail "the Main form's designer is not shown"
click "$form" 40 250
xdotool keydown ctrl
click "$form" 140 250
xdotool keyup ctrl
click "$main" 800 60
xdotool key alt+a
sleep 0.3
xdotool key p
sleep 0.3
xdotool key l
sleep 0.5
click "$form" 440 285
xdotool key ctrl+z
sleep 0.3
click "$form" 140 250
xdotool keydown ctrl
click "$form" 300 252
xdotool keyup ctrl
click "$main" 800 60
xdotool key alt+a
sleep 0.3
xdotool key p
sleep 0.3
xdotool key t
sleep 0.5

# Helpers' code window from the Project window (its first line clicked,
# then Down to the fifth, Helpers.bas, and Enter), its first line selected
# with the keyboard, then Comment from the menu.
click "$project" 40 6
xdotool key Home Down Down Down Down Return
code=$(window "^Helpers - Code$") || fail "the code window did not open"
xdotool mousemove --window "$code" 200 100 click 1
xdotool key ctrl+Home shift+Down
sleep 0.3
click "$main" 800 60
xdotool key alt+a
sleep 0.3
xdotool key d
sleep 0.3
xdotool key c
# The command copies, comments and pastes on its timer; a loaded machine
# may take a while over it.
sleep 4

# The MsgBox designer opens, and its Exit button closes it.
click "$main" 800 60
xdotool key alt+a
sleep 0.3
xdotool key c
sleep 0.3
xdotool key m
designer=$(window "^Tinkerly MsgBox Designer$") || fail "the MsgBox designer did not open"
sleep 0.5
# Exit: 4440, 4200 twips, 1335 x 375, at 15 twips a pixel.
click "$designer" $(((4440 + 667) / 15)) $(((4200 + 187) / 15))
gone "^Tinkerly MsgBox Designer$" || fail "the MsgBox designer's Exit did not close it"

# Save Project writes the commented module.
click "$main" 800 60
xdotool key alt+f
sleep 0.3
xdotool key v
for _ in $(seq 50); do
    grep -q "^'Option Explicit" "$work/Sample/Helpers.bas" && break
    sleep 0.1
done
grep -q "^'Option Explicit" "$work/Sample/Helpers.bas" \
    || fail "Save Project did not write Helpers.bas with its first line commented"

# A change in the code window, then another program rewrites the module:
# asked whether to reload, No keeps ours.
xdotool mousemove --window "$code" 200 100 click 1
xdotool key ctrl+End
xdotool type --delay 50 "' ours"
sleep 0.3
elsewhere="$work/Sample/Helpers.bas"
printf 'Attribute VB_Name = "Helpers"\r\n'"' from another program"'\r\n' >"$elsewhere.new"
mv "$elsewhere.new" "$elsewhere"
box=$(window "^Microsoft Visual Basic$") || fail "the change made elsewhere was not noticed"
sleep 0.3
xdotool key alt+n
gone "^Microsoft Visual Basic$" || fail "the reload question stayed"

answer() { # waits for the IDE's box, answers it with the keys given
    local id
    id=$(window "^Microsoft Visual Basic$") || fail "$1"
    sleep 0.4
    xdotool key "$2"
    # The next box may have the same title: this one must go.
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^Microsoft Visual Basic$" 2>/dev/null \
            | grep -qx "$id" || return 0
        sleep 0.1
    done
    fail "the box stayed after $2 ($1)"
}

# File > Exit (Main.frm went with Save Project): Yes to saving Helpers.bas,
# then Cancel at the question about writing over the change made
# elsewhere: nothing ends.
click "$main" 800 60
xdotool key alt+f
sleep 0.3
xdotool key x
answer "Exit did not ask to save Helpers.bas" Return
answer "the save did not ask before writing over the change made elsewhere" Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Cancel at the overwrite question still ended the program"
grep -q "from another program" "$work/Sample/Helpers.bas" \
    || fail "Helpers.bas was written over although the user cancelled"

# Exit again: Yes to saving Helpers.bas, No at the overwrite question
# (read it again): the program ends and the other program's text stays.
click "$main" 800 60
xdotool key alt+f
sleep 0.3
xdotool key x
answer "the second Exit did not ask to save Helpers.bas" Return
answer "the second save did not ask before writing over" alt+n

status=
for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || fail "the workbench was still running ten seconds after File > Exit"
[ "$status" -eq 0 ] || fail "the workbench ended with status $status"
grep -q "from another program" "$work/Sample/Helpers.bas" \
    || fail "Helpers.bas lost the change made by the other program"
grep -q "ours" "$work/Sample/Helpers.bas" && fail "Helpers.bas was written over"
main_frm=$(tr -d '\r' <"$work/Sample/Main.frm")
clear_left=$(printf '%s\n' "$main_frm" | sed -n '/Begin VB.CommandButton cmdClear/,/End/s/^ *Left *= *//p')
status_top=$(printf '%s\n' "$main_frm" | sed -n '/Begin VB.Label lblStatus/,/End/s/^ *Top *= *//p')
[ "$clear_left" = 1560 ] || fail "Align Left was not undone (cmdClear Left = $clear_left)"
[ "$status_top" = 3240 ] || fail "Align Top was not saved (lblStatus Top = $status_top)"
now=$(cat "$app/tinkerly.ini")
[ "$now" != "$marker" ] || fail "the add-in did not write its settings line at exit"
echo "workbench smoke test passed: submenus, Comment and Save Project, MsgBox designer, designer undo, a change elsewhere kept and refused, File > Exit (status 0, settings line \"${now%$'\r'}\")"
