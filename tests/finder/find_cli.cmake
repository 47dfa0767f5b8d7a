# tinkerly find on a small project written here (CR LF lines, a subfolder,
# a missing module) and on the corpus projects when the corpus is present.
file(REMOVE_RECURSE ${WORK})
set(p ${WORK}/App)
file(WRITE ${p}/App.vbp "Type=Exe\r\nForm=forms\\Main.frm\r\nModule=Calc; CALC.BAS\r\nModule=Gone; Gone.bas\r\n"
  "Object={F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX\r\n")
file(WRITE ${p}/forms/Main.frm "Dim Total As Integer\r\nPrivate Sub cmdAdd_Click ()\r\n    Total = Total + 1\r\nEnd Sub\r\n")
file(WRITE ${p}/Calc.bas "Function TotalOf (a)\r\n    x = total\r\nEnd Function")
file(WRITE ${p}/Extra.cls "Dim Total As Long\r\n")

function(run_find expected_rc)
  execute_process(COMMAND ${EMULATOR} ${TINKERLY} find ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "find ${ARGN}: exit ${rc}, expected ${expected_rc}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n--- got\n${actual}\n--- expected\n${expected}")
  endif()
endfunction()

# Every match in file order; the missing module is reported on stderr and
# makes the exit code 2 although there were matches. CALC.BAS is found as
# Calc.bas and shown as the disk spells it.
run_find(2 total ${p}/App.vbp)
expect_equal("all instances" "${out}"
  "forms/Main.frm\t1\tdeclarations\tDim Total As Integer\nforms/Main.frm\t3\tPrivate Sub cmdAdd_Click \t    Total = Total + 1\nCalc.bas\t1\tFunction TotalOf \tFunction TotalOf (a)\nCalc.bas\t2\tFunction TotalOf \t    x = total\n")
if(NOT err MATCHES "^tinkerly: Gone.bas: File not found\n$")
  message(FATAL_ERROR "stderr: ${err}")
endif()

file(REMOVE ${p}/App.vbp)
file(WRITE ${p}/App.vbp "Form=forms\\Main.frm\r\nModule=Calc; Calc.bas\r\n")
run_find(0 Total ${p}/App.vbp --definitions --format "{line}:{entry}\\n")
expect_equal("definitions" "${out}" "1:Main.frm\n1:Calc.bas\n")
run_find(0 total ${p}/App.vbp --assignments --threads 1 --format "{file}:{line}\\n")
expect_equal("assignments" "${out}" "forms/Main.frm:3\n")
# A directory search reads no class files.
run_find(1 "Dim Total" --dir ${p})
expect_equal("directory" "${out}" "")
run_find(2 x ${WORK}/Nowhere.vbp)
if(NOT err MATCHES "tinkerly: .*Nowhere.vbp: File not found")
  message(FATAL_ERROR "stderr: ${err}")
endif()
run_find(2 x ${p}/App.vbp --definitions --assignments)
run_find(2 x --format "{nope}" ${p}/App.vbp)

# Output of many blocks a file, from files searched side by side: the
# same bytes and order as one thread gives, every line there.
set(b ${WORK}/Big)
string(REPEAT "    x = 1\r\n" 50000 half)
foreach(i 1 2 3 4)
  file(WRITE ${b}/M${i}.bas "${half}Sub Half ()\r\n${half}")
  file(APPEND ${b}/Big.vbp "Module=M${i}; M${i}.bas\r\n")
endforeach()
run_find(0 "x = 1" ${b}/Big.vbp --threads 1)
set(one "${out}")
run_find(0 "x = 1" ${b}/Big.vbp --threads 4)
expect_equal("big outputs side by side" "${out}" "${one}")
string(REGEX MATCHALL "\n" lines "${one}")
list(LENGTH lines count)
expect_equal("big output lines" "${count}" "400000")
foreach(i 2 3 4)
  math(EXPR before "${i} - 1")
  if(NOT one MATCHES "\nM${before}.bas\t100001\tSub Half \t    x = 1\nM${i}.bas\t1\tdeclarations\t")
    message(FATAL_ERROR "M${i}.bas does not follow all of M${before}.bas")
  endif()
endforeach()

# A file big enough to be cut among threads gives what one thread gives:
# titles and line numbers carried from piece to piece, a line longer than
# a piece, a last line without its end.
set(h ${WORK}/Huge)
string(REPEAT "    total = total + 1\r\n" 20 adds)
string(REPEAT "    x = 2\n" 25 others)
string(REPEAT "Sub Part ()\r\n${adds}${others}" 1200 part)
string(REPEAT "y" 600000 long)
file(WRITE ${h}/Huge.bas "${part}Private Sub Long ()\r\n${long} total ${long}\r\n${part}${part}")
file(APPEND ${h}/Huge.bas "${part}${part}${part}${part}${part}${part}${part}${part}    Function Last () total")
file(WRITE ${h}/Huge.vbp "Module=Huge; Huge.bas\r\nModule=M1; ../Big/M1.bas\r\n")
# A piece keeps its matches while the pieces before it are searched, up to
# a few thousand: "part (" has a few hundred a piece, "total" more than that.
foreach(word "part (" total)
  run_find(0 "${word}" ${h}/Huge.vbp --threads 1)
  set(one "${out}")
  run_find(0 "${word}" ${h}/Huge.vbp --threads 6)
  if(NOT out STREQUAL one)
    message(FATAL_ERROR "a file cut among threads: not what one thread finds for ${word}")
  endif()
endforeach()
if(NOT one MATCHES "\nHuge.bas\t[0-9]+\tPrivate Sub Long \ty+ total y+\n"
   OR NOT one MATCHES "\t    Function Last \t    Function Last \\(\\) total\n$")
  message(FATAL_ERROR "a file cut among threads: the long line or the last line is missing")
endif()

if(NOT IS_DIRECTORY ${CORPUS}/vb)
  message(STATUS "no corpus at ${CORPUS}: corpus projects skipped")
  return()
endif()
# Files listed in subfolders ("Form=forms\frmMain.frm").
run_find(0 ebMoving ${CORPUS}/vb/vimac-NetCaravel3/NetCaravel3.vbp --definitions)
expect_equal("subfolders" "${out}" "forms/frmMain.frm\t1182\tdeclarations\tDim ebMoving As Boolean\n")
# A file name with a blank ("Form=Main Editor.frm"), and a class file.
run_find(0 Sub "${CORPUS}/vb/tannerhelland-Map-editor-2D/Map Editor.vbp" --format "{file}\\n")
foreach(f "Main Editor.frm" "pdOpenSaveDialog.cls" "Declarations.bas" "FrmResize.frm")
  if(NOT out MATCHES "(^|\n)${f}\n")
    message(FATAL_ERROR "no match in ${f}:\n${out}")
  endif()
endforeach()
# A .MAK project: the same lines as a directory search of its forms and modules.
run_find(0 Sub ${CORPUS}/vb/jalbam-vb3-tablaboom/JAM.MAK --format "{line}\\n")
if(NOT out MATCHES "^[0-9]+\n")
  message(FATAL_ERROR "JAM.MAK: ${out}")
endif()
