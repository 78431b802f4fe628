#!/usr/bin/env bash
# Installs what building and testing zav needs and this machine lacks:
# a C++20 compiler, cmake, GoogleTest, and gnuplot (gnuplot-nox), which the
# end-to-end plot cases run for real. Quiet when everything is there.
#   tools/deps.sh --bench   also R with the survival and data.table
#                           packages, the anchors the benchmarks print
#                           their figures beside
#   tools/deps.sh --coverage  also gcov, which reads the coverage build's
#                           counters (it comes with g++; installed with it
#                           where missing)
set -eu
bench=false
coverage=false
for a in "$@"; do
  case "$a" in
    --bench) bench=true ;;
    --coverage) coverage=true ;;
    *) echo "usage: tools/deps.sh [--bench] [--coverage]" >&2; exit 2 ;;
  esac
done
need=()
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
if [ ! -e /usr/lib/x86_64-linux-gnu/cmake/GTest ] && [ ! -e /usr/lib/cmake/GTest ] \
   && ! ls /usr/lib/*/libgtest.a >/dev/null 2>&1; then
  need+=(libgtest-dev)
fi
if ! command -v gnuplot >/dev/null 2>&1; then
  need+=(gnuplot-nox)
fi
if $coverage && ! command -v gcov >/dev/null 2>&1; then
  need+=(g++)
fi
if $bench; then
  command -v Rscript >/dev/null 2>&1 || need+=(r-base-core)
  for pkg in survival data.table; do
    if ! command -v Rscript >/dev/null 2>&1 ||
       ! Rscript -e "quit(status = !requireNamespace('$pkg', quietly = TRUE))" >/dev/null 2>&1; then
      need+=("r-cran-$pkg")
    fi
  done
fi
[ ${#need[@]} -eq 0 ] && exit 0
echo "installing: ${need[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${need[@]}"
