// What the benchmark programs share: a count of every heap allocation of the
// process (malloc, calloc and realloc pass through here, so a benchmark can
// show that its timed loop allocates nothing), pointing the parser at a
// program text, reading a data file made in memory, and the time of a loop
// per row. Included by one file per benchmark program.
#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "front/parse.h"
#include "front/parse_data.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "platform/mstring.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
static long allocations = 0;
extern "C" void* malloc(size_t n) { allocations++; return __libc_malloc(n); }
extern "C" void* calloc(size_t n, size_t m) { allocations++; return __libc_calloc(n, m); }
extern "C" void* realloc(void* p, size_t n) { allocations++; return __libc_realloc(p, n); }

// Writes text to the scratch file name and makes it the parser's input.
inline void bench_source(const char* name, const std::string& text) {
  FILE* f = std::fopen(name, "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  CLOSEPARSEFILES();
  RESET_READER();
  PUSHPARSEFILE(MSTRING(name));
}

// The expression of text, parsed from the scratch program prog.
inline FUNC_PTR bench_parse(const char* prog, const std::string& text) {
  bench_source(prog, text);
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  return f;
}

// A static real symbol of that name holding v.
inline SYM_PTR bench_real(const char* name, double v) {
  SYM_PTR s = DIMENSIONP(name, S_REAL_, nullptr, SPSET(SP_STATIC));
  PUT_R_VALUE(s, 1, v);
  return s;
}

// Writes text to the data file name and reads it into a data set with the
// DATA statement stmt, parsed from the scratch program prog.
inline void bench_read_data(const char* prog, const char* name, const std::string& text,
                            const std::string& stmt) {
  FILE* f = std::fopen(name, "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  bench_source(prog, stmt);
  STATEMENT_PTR head = nullptr, tail = nullptr;
  DATA_STATEMENT(head, tail);
  SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
  READDATA(head->D);
}

// The time of f per row in nanoseconds, over reps calls after one to warm
// up, and the heap allocations those calls made.
template <typename F>
double time_per_row(int reps, int rows, long& allocs, F&& f) {
  f();  // warm up
  long a0 = allocations;
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; r++) f();
  auto stop = std::chrono::steady_clock::now();
  allocs = allocations - a0;
  return std::chrono::duration<double, std::nano>(stop - start).count() / double(reps) / rows;
}
