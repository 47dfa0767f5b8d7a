#!/usr/bin/env bash
# The bash completion made from the help texts: subcommands, then each
# subcommand's own options, and a man page for every subcommand.
# Usage: completion.sh COMPLETION_FILE MAN_DIR TINKERLY
set -u
source "$1"
fail=0
complete_words() { # WORDS...: what completing the last word offers
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _tinkerly
  echo "${COMPREPLY[*]}"
}
expect() { # GOT WANT WHAT
  if [ "$1" != "$2" ]; then echo "completion: $3: got '$1', want '$2'"; fail=1; fi
}
expect "$(complete_words tinkerly ind)" "indent" "subcommand"
expect "$(complete_words tinkerly indent --w)" "--width" "indent's option"
expect "$(complete_words tinkerly comment --w)" "" "an option comment has not"
expect "$(complete_words tinkerly check --warn)" "--warnings-as-errors" "check's option"
# One page per row of --help ("  NAME USAGE", then its summary further in),
# and every subcommand offered.
subs=$("$3" --help | awk '/^      / && name { print name } { name = "" }
                          /^  [a-z0-9][a-z0-9-]*( |$)/ { name = $1 }')
[ -n "$subs" ] || { echo "no subcommands in --help"; fail=1; }
for sub in $subs; do
  [ -s "$2/tinkerly-$sub.1" ] || { echo "no manual page for $sub"; fail=1; }
  case " $(complete_words tinkerly "$sub") " in
    *" $sub "*) ;;
    *) echo "completion: $sub not offered"; fail=1 ;;
  esac
done
exit $fail
