#!/usr/bin/env bash
# The line coverage of the four row evaluators, side by side, from the
# counters a coverage build's test run left (make coverage). One line each:
#   tree walk      estimate/likelihood.cpp and interp's evaluators (funct*.cpp),
#                  without RFUNC's shape cache
#   cached shapes  the shape cache of interp/funct.cpp (RFUNC's section)
#   compiled rows  estimate/likelihood_flat.cpp without its row kernels
#   kernels        the row kernels of estimate/likelihood_flat.cpp (from
#                  "the row kernels of plain terms" to the end of that
#                  anonymous namespace)
# A line counts when gcov calls it executable; a template's line once,
# whichever instance ran it.
#   tools/coverage.sh [BUILD_DIR]      (default build-coverage)
set -eu
dir=$(realpath -m "${1:-build-coverage}")
cd "$(dirname "$0")/.."
obj="$dir/CMakeFiles/zavcore.dir"
[ -d "$obj" ] || { echo "no coverage build in $dir (make coverage makes one)" >&2; exit 2; }

# Executed and executable lines of FILE (a source path under the tree), all
# of it (MODE all), only between the line matching FROM and the next line
# matching TO (MODE in), or all but that range (MODE out). Prints "n m".
count() {
  local file=$1 mode=$2 from=${3:-} to=${4:-}
  local gcda="$obj/$file.gcda"
  if [ ! -e "$gcda" ]; then echo "0 0"; return; fi
  gcov -t "$gcda" 2>/dev/null | awk -v want="/$file" -v mode="$mode" -v from="$from" -v to="$to" '
    # gcov -t writes the translation unit and its headers, each after a
    # "-: 0:Source:" line; a template instance repeats its lines after a
    # "------------------" rule, so each line number counts once.
    /^ *-: *0:Source:/ { path = substr($0, index($0, "Source:") + 7)
                         mine = (substr(path, length(path) - length(want) + 1) == want); next }
    !mine { next }
    {
      c = index($0, ":"); if (c == 0) next
      rest = substr($0, c + 1); d = index(rest, ":"); if (d == 0) next
      n = substr(rest, 1, d - 1) + 0; text = substr(rest, d + 1)
      count = substr($0, 1, c - 1); gsub(/[ *]/, "", count)
      if (n == 0 || (n in seen)) next
      seen[n] = 1
      if (mode != "all") {
        if (!inside && !done && text ~ from) { inside = 1; found = 1 }
        else if (inside && text ~ to) { inside = 0; done = 1 }
        if ((mode == "in") != (inside == 1)) next
      }
      if (count == "-" || count == "") next
      total++
      if (count != "#####" && count != "=====" && count !~ /^%/) hit++
    }
    END {
      if (mode != "all" && !found) { print "marker not found in " want ": " from > "/dev/stderr"; exit 1 }
      printf "%d %d\n", hit, total
    }'
}

# Sums the "n m" pairs on standard input.
add() { awk '{ h += $1; t += $2 } END { printf "%d %d\n", h, t }'; }

report() {  # NAME "n m" WHERE
  local name=$1 where=$3
  set -- $2
  awk -v name="$name" -v h="$1" -v t="$2" -v where="$where" 'BEGIN {
    printf "%-14s %6.1f%%  %5d of %5d lines  %s\n", name, t ? 100 * h / t : 0, h, t, where }'
}

cache_from="RFUNC's shape cache"
cache_to='^// -+ [A-Z]'
kernel_from='^// ---- the row kernels of plain terms'
kernel_to='^}  // namespace'

walk=$({
  count estimate/likelihood.cpp all
  count interp/funct.cpp out "$cache_from" "$cache_to"
  for f in interp/funct_*.cpp; do count "$f" all; done
} | add)
report "tree walk" "$walk" "estimate/likelihood.cpp, interp/funct*.cpp"
report "cached shapes" "$(count interp/funct.cpp in "$cache_from" "$cache_to")" \
  "interp/funct.cpp: RFUNC's shape cache"
report "compiled rows" "$(count estimate/likelihood_flat.cpp out "$kernel_from" "$kernel_to")" \
  "estimate/likelihood_flat.cpp without the row kernels"
report "kernels" "$(count estimate/likelihood_flat.cpp in "$kernel_from" "$kernel_to")" \
  "estimate/likelihood_flat.cpp: the row kernels"
