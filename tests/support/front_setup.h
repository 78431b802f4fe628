// Set-up shared by the unit tests and the benchmarks that parse program text:
// the start-up the driver does before it reads a program (without a command
// line), and pointing the scanner at a text. Needs no test framework, so the
// benchmark programs use it too.
#pragma once
#include <cstdio>
#include <string>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"

namespace zav_test {

// The platform values, the numeric constants, the global table with every
// predefined symbol, and the parser's tables.
inline void start_front_end() {
  INIT_HARDWARE();
  INIT_MATH();
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
  INITPARSER();
  FHEAD = nullptr;
  INIT_SPECIAL_SYMBOL_TABLES();
}

// Writes the text to the file at path and makes it the only source the
// scanner reads.
inline void scan_text(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  CLOSEPARSEFILES();
  RESET_READER();
  PUSHPARSEFILE(MSTRING(path.c_str()));
}

}  // namespace zav_test
