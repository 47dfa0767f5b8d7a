#!/usr/bin/env bash
# Runs one feature script in headless Neovim against a fresh copy of the
# fixture project: run.sh TINKERLY FIXTURE SCRIPT. Exit 77 (skipped) when
# Neovim is not installed.
set -euo pipefail
tinkerly=$1 fixture=$2 script=$3
if ! command -v nvim >/dev/null; then
  echo "SKIP: nvim is not installed (scripts/setup installs it)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tk-nvim-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -R "$fixture" "$work/project"
export TINKERLY="$tinkerly" TK_FIXTURE="$work/project" XDG_STATE_HOME="$work/state" \
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
# An error anywhere in the script ends Neovim with status 1 and the message.
timeout 120 nvim --headless -u NONE -i NONE -n \
  --cmd "lua package.path = '$here/?.lua;' .. package.path" \
  -c "lua local ok, e = pcall(dofile, '$script'); if not ok then io.stderr:write('FAIL: ' .. tostring(e) .. '\n'); vim.cmd('cquit 1') end" \
  </dev/null
