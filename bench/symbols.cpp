// Symbol-table benchmarks: declaring N distinct names in one table and
// looking each up ten times (for 100,000 and 10,000 names, and the ratio of
// the two, which stays near 10 while lookup does not walk chains), and the
// cost of one GET_R_VALUE / PUT_R_VALUE on a static scalar, a local scalar,
// an array element and a data variable.
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Declares n names in a fresh table and finds each ten times; seconds in
// all, and in declare_s the part spent declaring.
double declare_and_find(int n, double& declare_s) {
  std::vector<std::string> names;
  names.reserve(size_t(n));
  for (int i = 0; i < n; ++i) names.push_back("name_" + std::to_string(i * 7919));
  TABLE_PTR saved = TABLE;
  TABLE = PUSH_T(nullptr);
  auto t0 = clock_type::now();
  for (int i = 0; i < n; ++i) DIMENSIONP(names[size_t(i)], S_REAL_, nullptr, SP_NONE);
  declare_s = seconds_since(t0);
  size_t found = 0;
  for (int k = 0; k < 10; ++k)
    for (int i = 0; i < n; ++i) found += FIND_SYM_P(names[size_t(i)]) != nullptr;
  double s = seconds_since(t0);
  TABLE = saved;
  if (found != size_t(n) * 10) std::printf("symbols_lookup_error %zu missing\n", size_t(n) * 10 - found);
  return s;
}

// The same work on the standard library's hash map, as the machine's own
// baseline: past the caches a 100,000-name working set costs more per
// lookup than a 10,000-name one in any hash table, so the ratio of the
// symbol table reads against this one.
double baseline_declare_and_find(int n) {
  std::vector<std::string> names;
  names.reserve(size_t(n));
  for (int i = 0; i < n; ++i) names.push_back("name_" + std::to_string(i * 7919));
  auto t0 = clock_type::now();
  auto* map = new std::unordered_map<std::string, double*>();  // kept, as tables are
  for (int i = 0; i < n; ++i) (*map)[names[size_t(i)]] = new double(0);
  size_t found = 0;
  for (int k = 0; k < 10; ++k)
    for (int i = 0; i < n; ++i) found += map->count(names[size_t(i)]);
  double s = seconds_since(t0);
  if (found != size_t(n) * 10) std::printf("symbols_baseline_error\n");
  return s;
}

volatile double sink;

// ns per read and per write of element i of the symbol behind *sp; the
// elements 1..elems are visited in turn (elems a power of two).
void time_access(const char* label, SYM_PTR const volatile* sp, POSINT elems) {
  const int64_t mask = elems - 1;
  constexpr int64_t rounds = 20000000;
  auto t0 = clock_type::now();
  double acc = 0;
  for (int64_t k = 0; k < rounds; ++k) acc += GET_R_VALUE(*sp, POSINT(k & mask) + 1);
  double get_ns = seconds_since(t0) * 1e9 / double(rounds);
  sink = acc;
  t0 = clock_type::now();
  for (int64_t k = 0; k < rounds; ++k) PUT_R_VALUE(*sp, POSINT(k & mask) + 1, double(k));
  double put_ns = seconds_since(t0) * 1e9 / double(rounds);
  std::printf("symbols_get_r_%s %.2f ns\n", label, get_ns);
  std::printf("symbols_put_r_%s %.2f ns\n", label, put_ns);
}

}  // namespace

int main() {
  INIT_MATH();
  INIT_HARDWARE();
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();

  // The best of three runs each: the machine is shared.
  double bd, sd;
  declare_and_find(1000, bd);  // warm up the allocator
  double big = 1e30, small = 1e30, big_declare = 0, small_declare = 0;
  for (int k = 0; k < 3; ++k) {
    double b = declare_and_find(100000, bd), s = declare_and_find(10000, sd);
    if (b < big) big = b, big_declare = bd;
    if (s < small) small = s, small_declare = sd;
  }
  std::printf("symbols_declare_find10_100000 %.2f ms\n", big * 1e3);
  std::printf("symbols_declare_find10_10000 %.2f ms\n", small * 1e3);
  std::printf("symbols_declare_find10_ratio %.2f x\n", big / small);
  // The declaring part of the two best runs above (the rest is lookups).
  std::printf("symbols_declare_part_100000 %.2f ms\n", big_declare * 1e3);
  std::printf("symbols_declare_part_10000 %.2f ms\n", small_declare * 1e3);
  double ubig = 1e30, usmall = 1e30;
  baseline_declare_and_find(1000);
  for (int k = 0; k < 3; ++k) {
    double b = baseline_declare_and_find(100000), s = baseline_declare_and_find(10000);
    if (b < ubig) ubig = b;
    if (s < usmall) usmall = s;
  }
  std::printf("symbols_baseline_unordered_map_100000 %.2f ms\n", ubig * 1e3);
  std::printf("symbols_baseline_unordered_map_10000 %.2f ms\n", usmall * 1e3);
  std::printf("symbols_baseline_unordered_map_ratio %.2f x\n", ubig / usmall);

  TABLE = PUSH_T(GLOBAL_TABLE);
  SYM_PTR stat = DIMENSIONP("s", S_REAL_, nullptr, SP_NONE);
  SYM_PTR local = DIMENSIONP_VAR("l", S_REAL_, nullptr, SP_NONE, false);
  SYM_PTR arr = MAKE_R_ARRAY("a", 1024, 0);
  SYM_PTR data = DIMENSIONP("d", S_REAL_, nullptr, SPSET(SP_ISDATA));
  STATIC_ALLOCATE_MEM(data, S_REAL_, 1024, SPSET(SP_ISDATA));
  ACTIVATE(TABLE);
  DATA_IDX = 500;
  SYM_PTR volatile handle = stat;
  time_access("static_scalar", &handle, 1);
  handle = local;
  time_access("local_scalar", &handle, 1);
  handle = arr;
  time_access("array_element", &handle, 1024);
  handle = data;
  time_access("data_variable", &handle, 1024);
  DEACTIVATE(TABLE);
  return 0;
}
