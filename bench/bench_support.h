// What the benchmark programs share: a count of every heap allocation of the
// process (malloc, calloc and realloc pass through here, so a benchmark can
// show that its timed loop allocates nothing), and pointing the parser at a
// program text. Included by one file per benchmark program.
#pragma once
#include <cstdio>
#include <string>

#include "front/parse.h"
#include "numeric/mstring.h"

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
