// Number text: VALNUM fields read per second over a million mixed numeric
// fields (the data reader's load), and REALSTRING numbers formatted per
// second at the program's default width and decimals. Both must run without
// a heap allocation per call: operator new is counted during the timed loops
// and the counts are printed as figures too.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "numeric/mathlib.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main() {
  INIT_MATH();
  constexpr int FIELDS = 1000000;
  // Mixed fields as data files hold them: integers, decimals, exponents,
  // negatives, suffixes, times, dates.
  const char* shapes[] = {"%d", "%d.%d", "-%d.%de-3", "%d.%dE5", "%dk", "%d:%d", "%djan2001", "-%d", "%d.%d%%"};
  std::mt19937 rng(7);
  std::vector<MSTRING> fields;
  fields.reserve(FIELDS);
  for (int i = 0; i < FIELDS; ++i) {
    char buf[64];
    const char* shape = shapes[i % 9];
    int a = int(rng() % 100000), b = int(rng() % 60);
    if (i % 9 == 5) a %= 24;
    if (i % 9 == 6) a = 1 + a % 28;
    std::snprintf(buf, sizeof buf, shape, a, b);
    fields.emplace_back(buf);
  }

  long before = allocations.load();
  auto t0 = std::chrono::steady_clock::now();
  double sum = 0;
  int bad = 0;
  for (const MSTRING& f : fields) {
    int32_t n;
    double x;
    SCOMPLEX c;
    NUM_TYPE kind;
    bool ok;
    VALNUM(f, n, x, c, kind, ok);
    if (ok) sum += x; else ++bad;
  }
  auto t1 = std::chrono::steady_clock::now();
  long valnum_allocs = allocations.load() - before;
  double secs = std::chrono::duration<double>(t1 - t0).count();
  std::printf("valnum_fields_per_second %.0f fields/s\n", FIELDS / secs);
  std::printf("valnum_allocations_per_field %.3f allocations\n", double(valnum_allocs) / FIELDS);

  std::vector<double> values(FIELDS);
  std::uniform_real_distribution<double> expo(-12, 12);
  for (int i = 0; i < FIELDS; ++i) values[size_t(i)] = (i % 2 ? -1 : 1) * std::pow(10.0, expo(rng)) * (1 + (rng() % 1000) / 1000.0);
  before = allocations.load();
  t0 = std::chrono::steady_clock::now();
  long chars = 0;
  for (double v : values) chars += REALSTRING(v, 12, 5).length();
  t1 = std::chrono::steady_clock::now();
  long rs_allocs = allocations.load() - before;
  secs = std::chrono::duration<double>(t1 - t0).count();
  std::printf("realstring_numbers_per_second %.0f numbers/s\n", FIELDS / secs);
  std::printf("realstring_allocations_per_number %.3f allocations\n", double(rs_allocs) / FIELDS);
  // Keep the results alive.
  if (sum == 0.123456 && chars == 0 && bad < 0) std::printf("\n");
  return 0;
}
