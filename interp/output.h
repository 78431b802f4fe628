// output: the lines zav writes, named by where they go. A module writes
// through these instead of a helper of its own, so a reader sees at each
// call which stream a line reaches.
//
// - report_write, report_line: the output file (FOUT), where the reports of
//   a fit, the selection tables and the likelihood tables go; each write is
//   I/O-tested (WRITE_FILE).
// - console_write, console_line: standard output through OUTPUT, where the
//   progress lines, warnings of a run and the inspector's dialogue go.
// - warning_line: a warning of a run, on the console through OUTPUT.
// - stdout_line (numeric/stdout_line.h): straight to standard output, past
//   OUTPUT; the warnings of the numeric routines and the matrix code.
//
// The parser's trace has its own routine, parse_trace (front/parse.h).
#pragma once
#include <string_view>

#include "front/textfile.h"
#include "interp/files.h"
#include "numeric/stdout_line.h"

inline void report_write(std::string_view s) { WRITE_FILE(FOUT, s); }
inline void report_line(std::string_view s = std::string_view()) { WRITELN_FILE(FOUT, s); }

inline void console_write(std::string_view s) { TF_WRITE(OUTPUT, s); }
inline void console_line(std::string_view s = std::string_view()) { TF_WRITELN(OUTPUT, s); }

inline void warning_line(std::string_view s) { TF_WRITELN(OUTPUT, s); }
