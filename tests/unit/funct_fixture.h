// The evaluator tests' fixture: the program's start-up (numeric library,
// global table, predefined symbols, parser tables, one activation of the
// global table), and a parser of one expression from a text, so each test
// evaluates trees exactly as the parser builds them.
#pragma once
#include <unistd.h>
#include "front/init_zav.h"  // before gtest.h: see front/init_zav.h on X_OK

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/hardware.h"
#include "front/parse.h"
#include "interp/files.h"
#include "front/symbolt.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace funct_test {

inline void start_up() {
  static bool done = false;
  if (done) return;
  done = true;
  zav_test::start_front_end();
  ACTIVATE(GLOBAL_TABLE);
}

// start_up, with the output file on /dev/null and the reader's reports
// (counts, basic lines, data statistics) off: for tests that read data
// sets without looking at what reading writes.
inline void quiet_start_up() {
  start_up();
  FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  for (const char* s : {"PRINT_COUNTS", "PRINT_BASIC", "PRINT_DATA_STATS"})
    SET_INTERNAL_B(s, false, SPSET(SP_STATIC));
}

// Points the scanner at a fresh source file holding the text. The name
// carries the process id: test programs run in parallel share the folder.
inline void source(const std::string& text) {
  std::string name = ::testing::TempDir() + "funct_input_" + std::to_string(getpid()) + ".zav";
  zav_test::scan_text(name, text);
}

// The tree of one expression.
inline FUNC_PTR parse(const std::string& text) {
  source(text);
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  return f;
}

// A static variable of the global table (so it keeps its value between
// tests), declared once.
inline SYM_PTR var(const char* name, SYM_TYPE t, SUBDEF_PTR sub = nullptr) {
  if (SYM_PTR s = FIND_SYM_P(name)) return s;
  return DIMENSIONP(name, t, sub, SPSET(SP_STATIC));
}

}  // namespace funct_test
