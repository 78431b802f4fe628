#!/usr/bin/env bash
# Installs what building and testing zav needs and this machine lacks:
# a C++20 compiler, cmake, GoogleTest, and gnuplot (gnuplot-nox), which the
# end-to-end plot cases run for real. Quiet when everything is there.
set -eu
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
[ ${#need[@]} -eq 0 ] && exit 0
echo "installing: ${need[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${need[@]}"
