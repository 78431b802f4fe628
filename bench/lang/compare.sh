#!/usr/bin/env bash
# Runs one language benchmark: bench/lang/NAME.zav with the release binary
# and, when they are installed, the same program in python3 (NAME.py) and
# lua5.4 (NAME.lua), so the figures read side by side. Prints one line per
# interpreter: name, time per unit of work, unit.
#   compare.sh NAME COUNT UNIT   (COUNT units of work in one run)
set -eu
cd "$(dirname "$0")/../.."
name=$1 count=$2 unit=$3
run() {  # label, command...
  local label=$1; shift
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  awk -v l="$label" -v ns=$((t1 - t0)) -v n="$count" -v u="$unit" \
    'BEGIN { printf "%-28s %10.1f ns/%s\n", l, ns / n, u }'
}
run "lang_$name zav" build/zav -q "bench/lang/$name.zav"
if command -v python3 >/dev/null; then run "lang_$name python3" python3 "bench/lang/$name.py"; fi
if command -v lua5.4 >/dev/null; then run "lang_$name lua5.4" lua5.4 "bench/lang/$name.lua"; fi
