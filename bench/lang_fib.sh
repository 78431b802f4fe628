#!/usr/bin/env bash
# Language benchmark: recursive fib(30) (2692537 calls).
exec bash "$(dirname "$0")/lang/compare.sh" fib 2692537 call
