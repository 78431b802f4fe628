// output: the lines of the output file (FOUT), where the reports of a fit,
// the selection tables and the likelihood tables go: report_write and
// report_line, each write I/O-tested (WRITE_FILE). The console's lines and
// the warnings (console_write, console_line, stdout_line, warning_line) are
// in platform/console.h, which this includes, so a module that writes both
// includes this one.
//
// The parser's trace has its own routine, parse_trace (front/parse.h).
#pragma once
#include <string_view>

#include "platform/textfile.h"
#include "interp/files.h"
#include "platform/console.h"

inline void report_write(std::string_view s) { WRITE_FILE(FOUT, s); }
inline void report_line(std::string_view s = std::string_view()) { WRITELN_FILE(FOUT, s); }
