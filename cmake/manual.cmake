# Writes the manual pages and the bash completion from the help texts the
# built tinkerly prints, so help, manual and completion never differ.
#   cmake -DTINKERLY=path -DHELP2MAN=path -DOUT=dir -DSOURCE=dir -P manual.cmake
# Makes OUT/man/tinkerly.1, OUT/man/tinkerly-SUB.1 for every subcommand
# `tinkerly --help` lists, and OUT/completion/tinkerly.
execute_process(COMMAND ${TINKERLY} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tinkerly --help failed: ${rc}")
endif()

# "  NAME USAGE" then "      SUMMARY": one pair per row of the table.
string(REPLACE "\n" ";" lines "${help}")
set(subs "")
set(name "")
foreach(line IN LISTS lines)
  if(name AND line MATCHES "^      (.*)$")
    set(summary_${name} "${CMAKE_MATCH_1}")
    list(APPEND subs ${name})
    set(name "")
  elseif(line MATCHES "^  ([a-z0-9][a-z0-9-]*)( |$)")
    set(name ${CMAKE_MATCH_1})
  else()
    set(name "")
  endif()
endforeach()
if(NOT subs)
  message(FATAL_ERROR "no subcommands in tinkerly --help")
endif()

file(REMOVE_RECURSE ${OUT}/man ${OUT}/completion)
file(MAKE_DIRECTORY ${OUT}/man ${OUT}/completion)
set(see_also "tinkerly(1)")
foreach(sub IN LISTS subs)
  string(APPEND see_also ", tinkerly-${sub}(1)")
endforeach()
file(WRITE ${OUT}/man/see-also.h2m "[SEE ALSO]\n${see_also}\n")

execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr
    --name "the file engines of Tinkerly from the command line"
    --include ${OUT}/man/see-also.h2m --output ${OUT}/man/tinkerly.1 ${TINKERLY}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed for tinkerly")
endif()

set(cases "")
foreach(sub IN LISTS subs)
  set(page ${OUT}/man/tinkerly-${sub}.1)
  execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr
      --name "${summary_${sub}}" --help-option "${sub} --help" --version-option --version
      --include ${OUT}/man/see-also.h2m --output ${page} ${TINKERLY}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help2man failed for tinkerly ${sub}")
  endif()
  # The page is the subcommand's: its title and name say so.
  file(READ ${page} text)
  string(TOUPPER "${sub}" upper)
  string(REGEX REPLACE "\\.TH TINKERLY " ".TH TINKERLY-${upper} " text "${text}")
  string(REGEX REPLACE "\n\\.SH NAME\ntinkerly " "\n.SH NAME\ntinkerly-${sub} " text "${text}")
  file(WRITE ${page} "${text}")

  # Its options, as its --help lists them: "  -i, --in-place ...".
  execute_process(COMMAND ${TINKERLY} ${sub} --help OUTPUT_VARIABLE subhelp)
  string(REPLACE "\n" ";" sublines "${subhelp}")
  set(options "--help")
  foreach(line IN LISTS sublines)
    if(line MATCHES "^  (-[A-Za-z0-9])?(, )?(--[a-z0-9-]+)?")
      if(CMAKE_MATCH_1)
        list(APPEND options ${CMAKE_MATCH_1})
      endif()
      if(CMAKE_MATCH_3)
        list(APPEND options ${CMAKE_MATCH_3})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES options)
  list(JOIN options " " options)
  string(APPEND cases "        ${sub}) options=\"${options}\" ;;\n")
endforeach()
file(REMOVE ${OUT}/man/see-also.h2m)

list(JOIN subs " " subwords)
file(WRITE ${OUT}/completion/tinkerly "# bash completion for tinkerly, made from its --help texts.
_tinkerly() {
    local cur=\${COMP_WORDS[COMP_CWORD]}
    if [ \"\$COMP_CWORD\" -eq 1 ]; then
        COMPREPLY=(\$(compgen -W \"${subwords} --help --version\" -- \"\$cur\"))
        return
    fi
    local options=\"\"
    case \${COMP_WORDS[1]} in
${cases}    esac
    if [[ \$cur == -* ]]; then
        COMPREPLY=(\$(compgen -W \"\$options\" -- \"\$cur\"))
    else
        COMPREPLY=(\$(compgen -f -- \"\$cur\"))
    fi
}
complete -o filenames -F _tinkerly tinkerly
")
