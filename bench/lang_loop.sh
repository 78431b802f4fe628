#!/usr/bin/env bash
# Language benchmark: FOR loop of s = s + i * 0.5 (10000000 iterations).
exec bash "$(dirname "$0")/lang/compare.sh" loop 10000000 iteration
