// stdout_line: a line written straight to standard output, past the OUTPUT
// text file. The numeric routines (which know nothing of the interpreter's
// files) and the matrix code give their warnings this way.
#pragma once
#include <cstdio>
#include <string_view>

inline void stdout_line(std::string_view s) {
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fputc('\n', stdout);
}
