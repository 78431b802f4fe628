#!/usr/bin/env bash
# Language benchmark: WHILE loop building and comparing strings (1000000 iterations).
exec bash "$(dirname "$0")/lang/compare.sh" strings 1000000 iteration
