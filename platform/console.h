// console: the lines zav writes to standard output and its one way to warn,
// callable from every layer, the numerical library included. Two routes reach
// standard output, and a caller names the one its line takes:
// - through the OUTPUT text file (console_write, console_line): the progress
//   lines, the traces, the dialogue and the warnings of a run; nothing is
//   written while the program has OUTPUT closed (CLOSE(FOUTPUT)).
// - past OUTPUT, straight to standard output (stdout_write, stdout_line): the
//   help texts, the expression printer, the parser's messages, the symbol
//   trace and the warnings of the numeric routines and the matrix code.
// Both write the one C stream, so their lines keep their order.
//
// warning_line writes "Warning: ", the text and a line end by either route,
// cut at 255 characters as every text is.
//
// Every write is tested. A failed one is not an error of its own: the system's
// reason is kept and the shut-down's flush (TF_FLUSH_ALL) ends the program
// naming standard output, as for every console write. This module knows
// nothing of the text files: platform/textfile installs the writer of both
// routes when the program starts; until then, and in the numeric library's own
// tests, both write straight to standard output.
#pragma once
#include <cstdint>
#include <string_view>

enum console_route : uint8_t {
  CONSOLE_VIA_OUTPUT = 0,   // through the OUTPUT text file
  CONSOLE_PAST_OUTPUT = 1,  // straight to standard output
  CONSOLE_FLUSH = 2,        // no text: standard output is flushed
};

// Writes s (and a line end when line_end is set) by the route; the I/O code
// of the write (0 = done, 101 a failed write, 103 OUTPUT closed).
using console_writer_fn = int (*)(console_route to, std::string_view s, bool line_end);
void set_console_writer(console_writer_fn writer);
int console_put(console_route to, std::string_view s, bool line_end);

inline void console_write(std::string_view s) { console_put(CONSOLE_VIA_OUTPUT, s, false); }
inline void console_line(std::string_view s = {}) { console_put(CONSOLE_VIA_OUTPUT, s, true); }
inline void stdout_write(std::string_view s) { console_put(CONSOLE_PAST_OUTPUT, s, false); }
inline void stdout_line(std::string_view s = {}) { console_put(CONSOLE_PAST_OUTPUT, s, true); }
// Flushes standard output; a failure's reason is kept as a failed write's,
// so the shut-down names the real cause (a full disk, a closed pipe).
inline void stdout_flush() { console_put(CONSOLE_FLUSH, {}, false); }

// The prefix of every warning; the report file's warnings, written in pieces
// to the output file, begin with it too.
constexpr const char* WARNING_PREFIX = "Warning: ";

// One warning line: the prefix, the text, a line end. A run's warnings go
// through OUTPUT; the numeric routines' and the matrix code's pass it.
int warning_line(std::string_view text, console_route to = CONSOLE_VIA_OUTPUT);
