#!/usr/bin/env bash
# Times two builds of tinkerly side by side on the same inputs built from the
# corpus and against the I/O floor (cat, or cp followed by sync), and checks
# that both builds give the same bytes on those inputs and on the corpus.
# Then the shapes: find against ripgrep (few huge files, 20,000 tiny files in
# one folder, a deep tree, an ordinary tree; a rare, a common and an absent
# word, the (file, line) matches checked against rg's first), a run in place
# over many files in one folder, the workbench on a big form and quitting it
# (bench/quit.sh); the growth of each command from one size to four times it.
# Every timing runs the commands in turn, RUNS rounds, and prints medians.
#
# Usage: bench/compare.sh OLD_TINKERLY NEW_TINKERLY
#   The workbenches are taken from ../workbench/tinkerly-workbench beside
#   each tinkerly binary (that row is skipped when either is missing).
# Environment:
#   RUNS=5         timed runs of each command (medians are printed)
#   TEXT_MB=64     size of the generated module and xBase program
#   FORM_MB=200    size of the generated form
#   FORMS=2000     forms in the generated project
#   WORK=DIR       where the inputs go (default: a fresh folder under /tmp,
#                  removed at the end; a given WORK is kept and reused)
#   ONLY=REGEX     time only the rows whose name matches
#   SHAPES=0       skip the find, in-place, workbench and growth shapes
#   CORPUS=DIR     the corpus for the output check (default ../shared/corpus)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ]; then
  sed -n '5,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
for b in "$old" "$new"; do
  [ -x "$b" ] || { echo "compare: no tinkerly binary at $b" >&2; exit 2; }
done
old_wb=$(dirname "$old")/../workbench/tinkerly-workbench
new_wb=$(dirname "$new")/../workbench/tinkerly-workbench
runs=${RUNS:-5}
text_mb=${TEXT_MB:-64}
form_mb=${FORM_MB:-200}
forms=${FORMS:-2000}
only=${ONLY:-.}
corpus=${CORPUS:-$root/../shared/corpus}
[ -d "$corpus" ] || corpus=/work/shared/corpus

if [ -n "${WORK:-}" ]; then
  work=$WORK
  mkdir -p "$work"
else
  work=$(mktemp -d /tmp/tinkerly-compare.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
mismatches=0

# ---------------------------------------------------------------- inputs

# Concatenates FILES with CR LF line ends until the output reaches MB.
concat_crlf() {
  local out=$1 mb=$2
  shift 2
  [ -s "$out" ] && return 0
  cat "$@" | sed 's/\r$//; s/$/\r/' >"$out.unit"
  local bytes=$((mb * 1024 * 1024))
  : >"$out"
  while [ "$(stat -c %s "$out")" -lt "$bytes" ]; do cat "$out.unit" >>"$out"; done
  rm -f "$out.unit"
}

mapfile -t basic_files < <(find "$corpus/vb" -type f \( -iname '*.bas' -o -iname '*.cls' -o -iname '*.frm' \) | sort)
mapfile -t xbase_files < <(find "$corpus/xbase" -type f -iname '*.prg' | sort)
[ ${#basic_files[@]} -gt 0 ] && [ ${#xbase_files[@]} -gt 0 ] ||
  { echo "compare: no corpus at $corpus (set CORPUS)" >&2; exit 2; }

module=$work/module.bas
program=$work/program.prg
concat_crlf "$module" "$text_mb" "${basic_files[@]}"
concat_crlf "$program" "$text_mb" "${xbase_files[@]}"

# A form of buttons, every tenth with a frame of two option buttons and one
# Click procedure each; cmdTarget stands in the middle.
make_form() {
  local out=$1 bytes=$2
  [ -s "$out" ] && return 0
  awk -v bytes="$bytes" -v code="$out.code" 'BEGIN {
    ORS = "\r\n"
    print "VERSION 5.00"; print "Begin VB.Form frmBig "; print "   Caption         =   \"Synthetic\""
    print "Attribute VB_Name = \"frmBig\"" > code; print "Option Explicit" > code
    for (i = 0; total < bytes; i++) {
      name = "cmd" i
      if (!placed && total > bytes / 2) { name = "cmdTarget"; placed = 1 }
      d = ""
      if (i % 10 == 0) {
        d = "   Begin VB.Frame fra" i " " ORS "      Caption         =   \"Group\"" ORS \
            "      BeginProperty Font " ORS "         Name            =   \"Arial\"" ORS "      EndProperty" ORS
        for (k = 0; k < 2; k++)
          d = d "      Begin VB.OptionButton opt" i "_" k " " ORS "         Caption         =   \"Choice\"" ORS \
                "         TabIndex        =   " k ORS "      End" ORS
        d = d "   End" ORS
      }
      d = d "   Begin VB.CommandButton " name " " ORS "      Caption         =   \"Button " i "\"" ORS \
            "      Height          =   375" ORS "      TabIndex        =   " i ORS "   End"
      c = ORS "Private Sub " name "_Click ()" ORS "   If total > 0 Then" ORS "      total = total - 1" ORS \
          "   End If" ORS "End Sub"
      print d; print c > code
      total += length(d) + length(c) + 4
    }
    print "End"
  }' >"$out"
  cat "$out.code" >>"$out"
  rm -f "$out.code"
}

form=$work/big.frm
make_form "$form" $((form_mb * 1024 * 1024))
# The same form as a checkout that keeps LF line ends has it.
form_lf=$work/big-lf.frm
[ -s "$form_lf" ] || sed 's/\r$//' "$form" >"$form_lf"
# check reads a project: one of the big form alone, and one of a form a
# quarter its size for the growth.
make_check_project() {
  local dir=$1 source=$2
  [ -s "$dir/Big.vbp" ] && return 0
  mkdir -p "$dir"
  ln -f "$source" "$dir/big.frm" 2>/dev/null || cp "$source" "$dir/big.frm"
  printf 'Form=big.frm\r\nName="Big"\r\n' >"$dir/Big.vbp"
}
make_check_project "$work/checkform" "$form"
small=$work/small.frm
cat >"$small" <<'FRM'
VERSION 5.00
Begin VB.Form frmSmall 
   Caption         =   "Small"
   Begin VB.CommandButton cmdExtra 
      Caption         =   "Extra"
      TabIndex        =   0
   End
End
Attribute VB_Name = "frmSmall"
Option Explicit

Private Sub cmdExtra_Click ()
   MsgBox "extra"
End Sub
FRM
sed -i 's/$/\r/' "$small"

# A project of FORMS forms of about 12 KB each.
project=$work/project/Big.vbp
if [ ! -s "$project" ]; then
  mkdir -p "$work/project"
  awk -v n="$forms" -v dir="$work/project" 'BEGIN {
    ORS = "\r\n"
    vbp = dir "/Big.vbp"
    for (f = 0; f < n; f++) {
      out = dir "/frm" f ".frm"
      print "Form=frm" f ".frm" > vbp
      print "VERSION 5.00" > out; print "Begin VB.Form frm" f " " > out
      print "   Caption         =   \"Form " f "\"" > out
      for (i = 0; i < 40; i++) {
        print "   Begin VB.TextBox txt" i " " > out; print "      Height          =   285" > out
        print "      Left            =   " i * 120 > out; print "      TabIndex        =   " i > out
        print "      Text            =   \"Text " i "\"" > out; print "   End" > out
      }
      print "End" > out; print "Attribute VB_Name = \"frm" f "\"" > out
      for (i = 0; i < 40; i++) {
        print "Private Sub txt" i "_Change ()" > out; print "   If Len(txt" i ".Text) > 10 Then" > out
        print "      Beep" > out; print "   End If" > out; print "End Sub" > out
      }
      close(out)
    }
    print "Name=\"Big\"" > vbp
  }'
fi

# ---------------------------------------------------------------- checks

# Runs CMD (a shell command reading $bin) with bin=OLD and bin=NEW and
# compares what each wrote to standard output and its exit status.
check_stdout() {
  local label=$1 cmd=$2 a b
  a=$(bin=$old bash -c "$cmd; echo \"exit \$?\"" 2>&1 | md5sum)
  b=$(bin=$new bash -c "$cmd; echo \"exit \$?\"" 2>&1 | md5sum)
  if [ "$a" != "$b" ]; then
    echo "MISMATCH: $label" >&2
    mismatches=$((mismatches + 1))
  fi
}

# Runs a rewriting CMD on a fresh copy of each INPUT (copied to $file, and
# $target beside it) with both builds, then compares the files it left.
check_rewrite() {
  local label=$1 input=$2 cmd=$3 which
  local dir=$work/check
  for which in old new; do
    rm -rf "$dir/$which"
    mkdir -p "$dir/$which"
    cp "$input" "$dir/$which/form.frm"
    # The pictures go with the form, under the name the form now has.
    local frx
    frx=$(find "$(dirname "$input")" -maxdepth 1 -iname "$(basename "${input%.*}").frx" | head -1)
    [ -z "$frx" ] || cp "$frx" "$dir/$which/form.frx"
    cp "$small" "$dir/$which/target.frm"
    chmod u+w "$dir/$which"/* # the corpus is read-only; a read-only form is refused
    local rc=0
    (cd "$dir/$which" && bin=${!which} file=form.frm target=target.frm bash -c "$cmd" >stdout 2>&1) || rc=$?
    echo "exit $rc" >>"$dir/$which/stdout"
  done
  if ! diff -r "$dir/old" "$dir/new" >/dev/null; then
    echo "MISMATCH: $label" >&2
    mismatches=$((mismatches + 1))
  fi
  rm -rf "$dir"
}

echo "checking outputs on the corpus and the generated inputs ..."
for f in "${basic_files[@]}" "$module"; do
  check_stdout "comment $f" "\"\$bin\" comment '$f'"
  check_stdout "uncomment $f" "\"\$bin\" uncomment '$f'"
  check_stdout "indent $f" "\"\$bin\" indent '$f'"
  check_stdout "indent --width 4 $f" "\"\$bin\" indent --width 4 '$f'"
  for w in 2 3 4; do
    check_stdout "format --width $w $f" "\"\$bin\" format --width $w '$f'"
  done
  check_stdout "format - <$f" "\"\$bin\" format - <'$f'"
done
# A procedure from the middle of the module, for section and save-section.
name=$("$new" sections "$module" | awk '{ l[NR] = $0 } END { print l[int(NR / 2)] }' | cut -d'|' -f1)
for f in "$module" "${basic_files[@]:0:5}"; do
  check_stdout "sections $f" "\"\$bin\" sections '$f'"
  check_stdout "section $f" "\"\$bin\" section '$f' '$name'"
done
for f in "${xbase_files[@]}" "$program"; do
  check_stdout "xbase2vb $f" "\"\$bin\" xbase2vb '$f'"
done
mapfile -t forms_in_corpus < <(find "$corpus/vb" -type f -iname '*.frm' | sort)
for f in "${forms_in_corpus[@]}" "$form" "$form_lf"; do
  # The first two controls of the form, whatever they are.
  mapfile -t names < <(tr -d '\r' <"$f" | awk '/^ +Begin / { print ($2 ~ /\./ ? $3 : $2) }' | head -2)
  args=""
  for n in "${names[@]}"; do args="$args --control $n"; done
  [ -n "$args" ] || args="--control NoSuch"
  check_rewrite "delete-controls$args $f" "$f" "\"\$bin\" delete-controls \"\$file\" $args"
  check_rewrite "delete-controls --code-only$args $f" "$f" "\"\$bin\" delete-controls \"\$file\" --code-only $args"
  check_rewrite "clone-form $f" "$f" "\"\$bin\" clone-form \"\$file\" clone.frm --name frmClone"
  check_rewrite "copy-controls$args $f" "$f" "\"\$bin\" copy-controls \"\$file\" \"\$target\" $args"
  check_rewrite "copy-controls --menus $f" "$f" "\"\$bin\" copy-controls \"\$file\" \"\$target\" --menus"
  check_rewrite "copy-controls --with-pictures$args $f" "$f" "\"\$bin\" copy-controls \"\$file\" \"\$target\" --with-pictures $args"
  check_rewrite "copy-controls into $f" "$f" "\"\$bin\" copy-controls \"\$target\" \"\$file\" --control cmdExtra"
done
while IFS= read -r -d '' p; do
  check_stdout "project $p" "cd '$(dirname "$p")' && \"\$bin\" project '$(basename "$p")'"
done < <(find "$corpus/vb" -type f \( -iname '*.vbp' -o -iname '*.mak' \) -print0 | sort -z)
check_stdout "project $project" "cd '$work/project' && \"\$bin\" project Big.vbp"
check_stdout "check ${form_mb}MB form" "\"\$bin\" check '$work/checkform/Big.vbp'"
if [ -x "$old_wb" ] && [ -x "$new_wb" ]; then
  for which in old new; do
    wb=${which}_wb
    QT_QPA_PLATFORM=offscreen "${!wb}" --screenshot "$work/shot-$which.png" "$root/samples/Sample/Sample.vbp" 2>/dev/null
  done
  cmp -s "$work/shot-old.png" "$work/shot-new.png" || { echo "MISMATCH: workbench screenshot" >&2; mismatches=$((mismatches + 1)); }
fi
echo "output check: $mismatches mismatch(es)"

# ---------------------------------------------------------------- timing

# shellcheck source=timing.sh
. "$root/bench/timing.sh"

printf '\n%-26s %9s %9s %9s %8s %8s %8s %9s %9s\n' command old_ms new_ms floor_ms old/flr new/flr new/old old_MB new_MB
# row NAME FLOOR_CMD PREPARE CMD_WITH_$bin: times old, new and floor in turn.
row() {
  local name=$1 floor=$2 prepare=$3 cmd=$4 i which
  [[ $name =~ $only ]] || return 0
  local -a t_old t_new t_floor m_old m_new
  for i in $(seq "$runs"); do
    for which in old new floor; do
      local c
      case $which in
        floor) c=$floor ;;
        *) c=${cmd//\$bin/${!which}}; c=${c//\$wb/$([ $which = old ] && echo "$old_wb" || echo "$new_wb")} ;;
      esac
      [ -n "$c" ] || continue
      read -r ms kb < <(time_once "$c" "$prepare")
      case $which in
        old) t_old+=("$ms"); m_old+=("$kb") ;;
        new) t_new+=("$ms"); m_new+=("$kb") ;;
        floor) t_floor+=("$ms") ;;
      esac
    done
  done
  local to tn tf mo mn
  to=$(printf '%s\n' "${t_old[@]}" | median)
  tn=$(printf '%s\n' "${t_new[@]}" | median)
  mo=$(printf '%s\n' "${m_old[@]}" | median)
  mn=$(printf '%s\n' "${m_new[@]}" | median)
  if [ -n "$floor" ]; then tf=$(printf '%s\n' "${t_floor[@]}" | median); else tf=-; fi
  awk -v n="$name" -v o="$to" -v w="$tn" -v f="$tf" -v mo="$mo" -v mn="$mn" 'BEGIN {
    if (f == "-") { fo = "-"; fw = "-" } else { fo = sprintf("%.2f", o / f); fw = sprintf("%.2f", w / f) }
    printf "%-26s %9d %9d %9s %8s %8s %8.2f %9.1f %9.1f\n", n, o, w, f, fo, fw, w / o, mo / 1024, mn / 1024
  }'
}

# The text commands write to a file, as does the floor: cat to the same disk.
out=$work/out.txt
cat_floor="cat '$module' >'$out'"
# save-section writes a backup and the module, each flushed.
cp_floor_text="cp '$module' '$work/floor.bas' && cp '$module' '$work/floor.bak' && sync '$work/floor.bas' '$work/floor.bak'"
row "comment ${text_mb}MB" "$cat_floor" "" "'\$bin' comment '$module' >'$out'"
row "uncomment ${text_mb}MB" "$cat_floor" "" "'\$bin' uncomment '$module' >'$out'"
row "indent ${text_mb}MB" "$cat_floor" "" "'\$bin' indent '$module' >'$out'"
row "format ${text_mb}MB" "$cat_floor" "" "'\$bin' format '$module' >'$out'"
row "xbase2vb ${text_mb}MB" "cat '$program' >'$out'" "" "'\$bin' xbase2vb '$program' >'$out'"
row "sections ${text_mb}MB" "$cat_floor" "" "'\$bin' sections '$module' >'$out'"
row "section ${text_mb}MB" "$cat_floor" "" "'\$bin' section '$module' '$name' >'$out'"
row "save-section ${text_mb}MB" "$cp_floor_text" "cp '$module' '$work/save.bas'; rm -f '$work/save.BAK'" \
  "'\$bin' section '$module' '$name' | '\$bin' save-section '$work/save.bas' '$name'"

# The form tools rewrite through a temporary file, flushed before the
# rename, so the floor is a copy flushed to disk.
copy=$work/copy.frm
fresh="cp '$form' '$work/run.frm'; rm -f '$work/clone.frm' '$work/clone.frx' '$copy'"
cp_floor="cp '$form' '$copy' && sync '$copy'"
row "delete-controls ${form_mb}MB" "$cp_floor" "$fresh" \
  "'\$bin' delete-controls '$work/run.frm' --control cmdTarget"
row "delete-controls --code-only ${form_mb}MB" "$cp_floor" "$fresh" \
  "'\$bin' delete-controls '$work/run.frm' --control cmdTarget --code-only"
row "clone-form ${form_mb}MB" "$cp_floor" "$fresh" \
  "'\$bin' clone-form '$work/run.frm' '$work/clone.frm' --name frmClone"
row "copy-controls ${form_mb}MB" "$cp_floor" "$fresh" \
  "'\$bin' copy-controls '$small' '$work/run.frm' --control cmdExtra"
row "copy-controls NoSuch ${form_mb}MB" "$cp_floor" "$fresh" \
  "'\$bin' copy-controls '$small' '$work/run.frm' --control NoSuch"
row "delete-controls NoSuch ${form_mb}MB" "$cp_floor" "$fresh" \
  "'\$bin' delete-controls '$work/run.frm' --control NoSuch"
# The LF form: its lines keep their LF through every rewrite.
fresh_lf="cp '$form_lf' '$work/run.frm'; rm -f '$work/clone.frm' '$work/clone.frx' '$copy'"
cp_floor_lf="cp '$form_lf' '$copy' && sync '$copy'"
row "delete-controls LF ${form_mb}MB" "$cp_floor_lf" "$fresh_lf" \
  "'\$bin' delete-controls '$work/run.frm' --control cmdTarget"
row "clone-form LF ${form_mb}MB" "$cp_floor_lf" "$fresh_lf" \
  "'\$bin' clone-form '$work/run.frm' '$work/clone.frm' --name frmClone"
row "copy-controls LF ${form_mb}MB" "$cp_floor_lf" "$fresh_lf" \
  "'\$bin' copy-controls '$small' '$work/run.frm' --control cmdExtra"
# A corpus form's PictureBox array and its pictures (read where they lie)
# copied into the big form, whose own pictures file the copy makes.
pictures_form=$(find "$corpus/vb" -type f -iname 'frmMain.frm' -path '*NetCaravel3*' | head -1)
if [ -n "$pictures_form" ]; then
  row "copy-controls pictures ${form_mb}MB" "$cp_floor" "$fresh; rm -f '$work/run.frx'" \
    "'\$bin' copy-controls '$pictures_form' '$work/run.frm' --control PicBox --with-pictures"
fi
row "project ${forms} forms" "cat '$work'/project/*.frm >/dev/null" "" \
  "cd '$work/project' && '\$bin' project Big.vbp >/dev/null"
# format over the project's forms: in place (each run on a fresh copy) and
# as a check.
formatted=$work/formatted
row "format -i ${forms} forms" "cat '$work'/project/*.frm >/dev/null" \
  "rm -rf '$formatted'; cp -r '$work/project' '$formatted'; sync" "cd '$formatted' && '\$bin' format -i Big.vbp >/dev/null"
row "format --check ${forms} forms" "cat '$work'/project/*.frm >/dev/null" "" \
  "cd '$work/project' && '\$bin' format --check Big.vbp >/dev/null"
row "check ${form_mb}MB form" "cat '$form' >/dev/null" "" "'\$bin' check '$work/checkform/Big.vbp' >'$out'"
if [ -x "$old_wb" ] && [ -x "$new_wb" ]; then
  row "workbench --screenshot" "" "" \
    "QT_QPA_PLATFORM=offscreen '\$wb' --screenshot '$work/shot.png' '$root/samples/Sample/Sample.vbp'"
fi

# ---------------------------------------------------------------- shapes
[ "${SHAPES:-1}" = 0 ] && { [ "$mismatches" -eq 0 ] || exit 1; exit 0; }

# Lines of the corpus's Basic files, CR LF, to cut the trees from.
unit=$work/unit.bas
[ -s "$unit" ] || cat "${basic_files[@]}" | sed 's/\r$//; s/$/\r/' >"$unit"

# make_tree DIR VBP FILES LINES PER_FOLDER: FILES modules of LINES lines
# each, cut from the corpus in turn, PER_FOLDER to a folder, each folder
# inside the one before (PER_FOLDER 0: all in DIR), and a project listing them.
make_tree() {
  local dir=$1 vbp=$2 files=$3 lines=$4 per=$5
  [ -s "$dir/$vbp" ] && return 0
  mkdir -p "$dir"
  awk -v dir="$dir" -v vbp="$vbp" -v n="$files" -v lines="$lines" -v per="$per" '
    { l[NR] = $0 }
    END {
      k = 1; path = ""
      for (f = 0; f < n; f++) {
        if (per > 0 && f % per == 0) {
          path = path (path == "" ? "" : "/") "d" int(f / per)
          system("mkdir -p \"" dir "/" path "\"")
        }
        rel = (path == "" ? "" : path "/") "m" f ".bas"
        out = dir "/" rel
        win = rel; gsub("/", "\\", win)
        printf "Module=M%d; %s\r\n", f, win > (dir "/" vbp)
        for (i = 0; i < lines; i++) { print l[k] > out; if (++k > NR) k = 1 }
        close(out)
      }
    }' "$unit"
}

# make_huge DIR COUNT MB: COUNT modules of MB megabytes each.
make_huge() {
  local dir=$1 count=$2 mb=$3 i
  [ -s "$dir/Huge.vbp" ] && return 0
  mkdir -p "$dir"
  for ((i = 1; i <= count; i++)); do
    : >"$dir/big$i.bas"
    while [ "$(stat -c %s "$dir/big$i.bas")" -lt $((mb * 1024 * 1024)) ]; do cat "$unit" >>"$dir/big$i.bas"; done
    printf 'Module=Big%d; big%d.bas\r\n' "$i" "$i" >>"$dir/Huge.vbp"
  done
}

make_huge "$work/huge" 4 48
make_tree "$work/tiny" Tiny.vbp 20000 30 0
make_tree "$work/deep" Deep.vbp 2000 300 50
make_tree "$work/tree500" Tree.vbp 500 2950 0
make_tree "$work/tree" Tree.vbp 2000 2950 0

# The words: the corpus's rarest identifier of some use, a common keyword,
# and one that never occurs.
rare=$(grep -o -w -E '[A-Za-z][A-Za-z0-9_]{5,}' "$unit" | sort | uniq -c | awk '!w && $1 >= 20 && $1 <= 40 { w = $2 } END { print w }')
common=Dim
never=Qzxqjv

# vs NAME CMD_A CMD_B: the two in turn; their medians, ratio and peaks.
vs() {
  local name=$1 a b
  [[ $name =~ $only ]] || return 0
  mapfile -t got < <(time_alternating "$runs" "$2" "$3")
  read -r a ma <<<"${got[0]}"
  read -r b mb <<<"${got[1]}"
  awk -v n="$name" -v a="$a" -v b="$b" -v ma="$ma" -v mb="$mb" 'BEGIN {
    printf "%-40s %9d %9d %8.2f %9.1f %9.1f\n", n, a, b, (b > 0 ? a / b : 0), ma / 1024, mb / 1024
  }'
}

echo
echo "find against ripgrep (rare word: $rare; common: $common; absent: $never)"
printf '%-40s %9s %9s %8s %9s %9s\n' shape tk_ms rg_ms tk/rg tk_MB rg_MB
for shape in huge:Huge.vbp tiny:Tiny.vbp deep:Deep.vbp tree:Tree.vbp; do
  dir=$work/${shape%%:*} vbp=${shape##*:}
  tr -d '\r' <"$dir/$vbp" | sed 's/^[^;]*; //' | tr '\\' '/' >"$work/list"
  for word in "$rare" "$common" "$never"; do
    (cd "$dir" && "$new" find "$word" "$vbp" --format '{file}:{line}\n' | sort) >"$work/ours" || true
    (cd "$dir" && xargs -a "$work/list" -d '\n' rg -n -F -i --no-heading -- "$word" | cut -d: -f1,2 | sort) >"$work/theirs" || true
    if ! cmp -s "$work/ours" "$work/theirs"; then
      echo "MISMATCH: find $word in ${shape%%:*}: not rg's (file, line) matches" >&2
      mismatches=$((mismatches + 1))
    fi
    rgcmd="xargs -a '$work/list' -d '\\n' rg"
    vs "find ${shape%%:*} $word -j1" "cd '$dir' && '$new' find '$word' $vbp --threads 1 >'$out'" \
      "cd '$dir' && $rgcmd -j1 -n -F -i -- '$word' >'$out'"
    vs "find ${shape%%:*} $word" "cd '$dir' && '$new' find '$word' $vbp >'$out'" \
      "cd '$dir' && $rgcmd -n -F -i -- '$word' >'$out'"
  done
done
vs "find tree $rare --definitions/plain" \
  "cd '$work/tree' && '$new' find '$rare' Tree.vbp --threads 1 --definitions >'$out'" \
  "cd '$work/tree' && '$new' find '$rare' Tree.vbp --threads 1 >'$out'"
vs "find tree $rare --assignments/plain" \
  "cd '$work/tree' && '$new' find '$rare' Tree.vbp --threads 1 --assignments >'$out'" \
  "cd '$work/tree' && '$new' find '$rare' Tree.vbp --threads 1 >'$out'"

echo
echo "a run in place over the $forms forms of one folder"
printf '%-40s %9s %9s %8s %9s %9s\n' run tk_ms floor_ms tk/floor tk_MB floor_MB
inplace=$work/inplace
PREPARE="rm -rf '$inplace' '$work/cploop'; cp -r '$work/project' '$inplace'; mkdir '$work/cploop'; sync" \
  vs "indent -i --width 4 (all change) / cp loop" "cd '$inplace' && '$new' indent -i --width 4 Big.vbp" \
  "for f in '$work'/project/*.frm; do cp \"\$f\" '$work/cploop/'; done"
# The project's code is indented already: a run in place changes nothing.
rm -rf "$inplace" && cp -r "$work/project" "$inplace"
vs "indent -i (nothing to change) / --check" "cd '$inplace' && '$new' indent -i Big.vbp" \
  "cd '$inplace' && '$new' indent --check Big.vbp"

if [ -x "$new_wb" ]; then
  for mb in 5 10; do
    mkdir -p "$work/wb$mb"
    make_form "$work/wb$mb/big.frm" $((mb * 1024 * 1024))
    printf 'Form=big.frm\r\nName="Big"\r\n' >"$work/wb$mb/Big.vbp"
  done
fi

# grow NAME SMALL_CMD BIG_CMD: the new build on an input and on four times it.
grow() {
  local name=$1 a b
  [[ $name =~ $only ]] || return 0
  mapfile -t got < <(time_alternating "$runs" "$2" "$3")
  read -r a _ <<<"${got[0]}"
  read -r b _ <<<"${got[1]}"
  awk -v n="$name" -v a="$a" -v b="$b" 'BEGIN {
    printf "%-40s %9d %9d %8.2f%s\n", n, a, b, (a > 0 ? b / a : 0), (a > 0 && b / a > 4.5 ? "  OVER 4.5" : "")
  }'
}

echo
echo "growth of the new build from one input to four times it (goal <= 4.5)"
printf '%-40s %9s %9s %8s\n' command x1_ms x4_ms growth
quarter=$work/quarter.bas
quarter_prg=$work/quarter.prg
head -c $((text_mb * 1024 * 1024 / 4)) "$module" | sed '$d' >"$quarter"
head -c $((text_mb * 1024 * 1024 / 4)) "$program" | sed '$d' >"$quarter_prg"
for c in comment uncomment indent format sections; do
  grow "$c" "'$new' $c '$quarter' >'$out'" "'$new' $c '$module' >'$out'"
done
grow "xbase2vb" "'$new' xbase2vb '$quarter_prg' >'$out'" "'$new' xbase2vb '$program' >'$out'"
# A run of signs is rewritten a pair at a time: long runs, in a string and
# after a name, show whether that stays linear.
make_sign_runs() {
  local out=$1 bytes=$2
  [ -s "$out" ] && return 0
  { printf 'x = "'; head -c "$bytes" /dev/zero | tr '\0' -; printf '"\r\ny = a'
    head -c "$bytes" /dev/zero | tr '\0' +; printf '\r\n'; } >"$out"
}
signs_growth="xbase2vb sign runs (1 -> 4 MB)"
if [[ $signs_growth =~ $only ]]; then
  make_sign_runs "$work/signs1.prg" $((512 * 1024))
  make_sign_runs "$work/signs4.prg" $((2048 * 1024))
fi
grow "$signs_growth" "'$new' xbase2vb '$work/signs1.prg' >'$out'" \
  "'$new' xbase2vb '$work/signs4.prg' >'$out'"
grow "find tree $rare (500 -> 2000 files)" "cd '$work/tree500' && '$new' find '$rare' Tree.vbp >'$out'" \
  "cd '$work/tree' && '$new' find '$rare' Tree.vbp >'$out'"
check_growth="check ($((form_mb / 4)) -> $form_mb MB form)"
if [[ $check_growth =~ $only ]]; then
  make_form "$work/quarter.frm" $((form_mb * 1024 * 1024 / 4))
  make_check_project "$work/checkquarter" "$work/quarter.frm"
fi
grow "$check_growth" "'$new' check '$work/checkquarter/Big.vbp' >'$out'" \
  "'$new' check '$work/checkform/Big.vbp' >'$out'"
mkdir -p "$work/q"
[ -s "$work/q/Big.vbp" ] || (cd "$work/project" && cp Big.vbp ../q/ && for ((f = 0; f < forms / 4; f++)); do cp "frm$f.frm" ../q/; done &&
  awk -v n=$((forms / 4)) 'NR <= n || !/^Form=/' Big.vbp >../q/Big.vbp)
PREPARE="rm -rf '$work/q1' '$inplace'; cp -r '$work/q' '$work/q1'; cp -r '$work/project' '$inplace'; sync" \
  grow "indent -i --width 4 ($((forms / 4)) -> $forms forms)" \
  "cd '$work/q1' && '$new' indent -i --width 4 Big.vbp" "cd '$inplace' && '$new' indent -i --width 4 Big.vbp"
# The kernel's own growth for the same work, in one process as a run in
# place is: each form read, written to a temporary, flushed, renamed over
# itself, and the folder flushed. Its cost per file grows with the folder.
if command -v python3 >/dev/null; then
  flush_loop="python3 -c 'import os
d = os.open(\".\", os.O_RDONLY)
for f in sorted(os.listdir(\".\")):
    if f.endswith(\".frm\"):
        b = open(f, \"rb\").read()
        t = os.open(f + \".t\", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.write(t, b); os.fsync(t); os.close(t); os.rename(f + \".t\", f); os.fsync(d)'"
  PREPARE="rm -rf '$work/q1' '$inplace'; cp -r '$work/q' '$work/q1'; cp -r '$work/project' '$inplace'; sync" \
    grow "floor: flushed rewrite loop ($((forms / 4)) -> $forms)" \
    "cd '$work/q1' && $flush_loop" "cd '$inplace' && $flush_loop"
fi
if [ -x "$new_wb" ]; then
  grow "workbench open (5 -> 10 MB form; goal <= 2.2)" \
    "QT_QPA_PLATFORM=offscreen '$new_wb' --screenshot '$work/shot.png' '$work/wb5/Big.vbp'" \
    "QT_QPA_PLATFORM=offscreen '$new_wb' --screenshot '$work/shot.png' '$work/wb10/Big.vbp'"
fi

# Quitting the workbench under a real X server, both builds in turn.
if [[ "workbench quit" =~ $only ]] && [ -x "$old_wb" ] && [ -x "$new_wb" ] && command -v xvfb-run >/dev/null &&
  command -v xdotool >/dev/null; then
  echo
  echo "workbench quit on the sample, File > Exit to the end of the process (goal <= 300 ms)"
  RUNS=$runs "$root/bench/quit.sh" "$old_wb" "$new_wb" | grep '^median' || echo "compare: the quit timing failed" >&2
fi

[ "$mismatches" -eq 0 ] || { echo "compare: $mismatches output mismatch(es)" >&2; exit 1; }
