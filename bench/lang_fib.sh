#!/usr/bin/env bash
# Language benchmark: recursive fib(30) (2692537 calls). Runs
# bench/lang/fib.zav with the release binary and, when they are installed,
# the same program in python3 and lua5.4, so the figures read side by side.
# Prints one line per interpreter: name, time per unit of work, unit.
set -eu
cd "$(dirname "$0")/.."
count=2692537
run() {  # label, command...
  local label=$1; shift
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  awk -v l="$label" -v ns=$((t1 - t0)) -v n=$count 'BEGIN { printf "%-28s %10.1f ns/call\n", l, ns / n }'
}
run "lang_fib zav" build/zav -q bench/lang/fib.zav
if command -v python3 >/dev/null; then run "lang_fib python3" python3 bench/lang/fib.py; fi
if command -v lua5.4 >/dev/null; then run "lang_fib lua5.4" lua5.4 bench/lang/fib.lua; fi
