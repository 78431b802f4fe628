#!/usr/bin/env bash
# Language benchmark: WHILE loop building and comparing strings (1000000 iterations). Runs
# bench/lang/strings.zav with the release binary and, when they are installed,
# the same program in python3 and lua5.4, so the figures read side by side.
# Prints one line per interpreter: name, time per unit of work, unit.
set -eu
cd "$(dirname "$0")/.."
count=1000000
run() {  # label, command...
  local label=$1; shift
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  awk -v l="$label" -v ns=$((t1 - t0)) -v n=$count 'BEGIN { printf "%-28s %10.1f ns/iteration\n", l, ns / n }'
}
run "lang_strings zav" build/zav -q bench/lang/strings.zav
if command -v python3 >/dev/null; then run "lang_strings python3" python3 bench/lang/strings.py; fi
if command -v lua5.4 >/dev/null; then run "lang_strings lua5.4" lua5.4 bench/lang/strings.lua; fi
