// The interpreter's error routines, in one place: each ends the program
// through FATALERROR with its kind's heading ("run time", "data", "funct"),
// the current line, and status 1. Cold and out of line, so the evaluators and
// statements that raise them keep their hot paths small; a message is built
// only on the way out.
#pragma once
#include <string_view>

[[noreturn]] [[gnu::cold]] void run_error(std::string_view message);
[[noreturn]] [[gnu::cold]] void data_error(std::string_view message);
[[noreturn]] [[gnu::cold]] void funct_error(std::string_view message);
