// The elementary functions of lanes_math.h: each within its bound in ulps
// of the exactly rounded value (long double's logl, log1pl, expm1l, erfcl
// where it is exact enough; mpmath's values of the normal tail, in
// tests/reference/normal_tail.csv, over its whole range) on large samples
// of the whole line, subnormals and the ends included; the special values
// (+-0, +-infinity, NaN, the ends of the domains); the two-lane and
// four-lane forms (the four lanes both as SSE2 pairs and in AVX2 code) the
// same bits as the scalar one; and no trapped floating-point exception
// anywhere (the tests run with the program's traps on).
#include <cfenv>
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/lanes_math.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/ulps.h"

namespace {

using exp_lanes::v2d;
using exp_lanes::v4d;
using zav_test::ulps;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

uint64_t state = 88172645463325252ull;
double uniform01() {  // xorshift64*: the same draws on every run
  state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
  return double((state * 2685821657736338717ull) >> 11) * 0x1p-53;
}
double uniform(double a, double b) { return a + (b - a) * uniform01(); }
// A magnitude 2^e, e uniform in [lo, hi], with a random sign if signed.
double log_uniform(double lo, double hi, bool sign) {
  const double m = std::exp2(uniform(lo, hi));
  return sign && uniform01() < 0.5 ? -m : m;
}

// The routines under test, each callable on a double, a v2d and a v4d.
#define LANES_FN(NAME, FN) \
  struct NAME {            \
    template <class D>     \
    [[gnu::always_inline]] D operator()(D x) const { return exp_lanes::FN<D>(x); } \
  };
LANES_FN(Ln, ln_lanes)
LANES_FN(Log1p, log1p_lanes)
LANES_FN(Expm1, expm1_lanes)
LANES_FN(Log1pexp, log1pexp_lanes)
LANES_FN(Upper, normal_upper_lanes)
LANES_FN(LnUpper, ln_normal_upper_lanes)
#undef LANES_FN

template <class F>
[[gnu::target("avx2")]] [[gnu::noinline]] void run_avx2(const double* x, double* y) {
  v4d v;
  std::memcpy(&v, x, sizeof v);
  v = F()(v);
  std::memcpy(y, &v, sizeof v);
}
const bool has_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// The lanes against the scalar form, bit for bit: pairs, fours (SSE2
// pairs in this file's default build), fours in AVX2 code. The arguments
// are taken in a shuffled order as well, so lanes of different ranges meet.
template <class F>
void check_lanes(const std::vector<double>& xs) {
  std::vector<double> order(xs);
  for (size_t i = order.size(); i > 1; i--) std::swap(order[i - 1], order[size_t(uniform01() * i) % i]);
  for (const std::vector<double>* set : {&xs, (const std::vector<double>*)&order}) {
    const std::vector<double>& a = *set;
    for (size_t i = 0; i + 4 <= a.size(); i += 4) {
      double y1[4], y2[4], y4[4], yx[4];
      for (int j = 0; j < 4; j++) y1[j] = F()(a[i + j]);
      for (int j = 0; j < 4; j += 2) {
        const v2d v = F()(v2d{a[i + j], a[i + j + 1]});
        y2[j] = v[0], y2[j + 1] = v[1];
      }
      const v4d v = F()(v4d{a[i], a[i + 1], a[i + 2], a[i + 3]});
      for (int j = 0; j < 4; j++) y4[j] = v[j];
      if (has_avx2) {
        run_avx2<F>(&a[i], yx);
      }
      for (int j = 0; j < 4; j++) {
        ASSERT_TRUE(same_bits(y2[j], y1[j])) << "two lanes, x = " << a[i + j];
        ASSERT_TRUE(same_bits(y4[j], y1[j])) << "four lanes, x = " << a[i + j];
        if (has_avx2) {
          ASSERT_TRUE(same_bits(yx[j], y1[j])) << "AVX2, x = " << a[i + j];
        }
      }
    }
  }
}

// Each argument within bound ulps of ref(x); the lanes the scalar's bits;
// no invalid, division by zero or overflow raised (a trap would end the
// test first). Returns the worst error.
template <class F, class R>
double check(const std::vector<double>& xs, R ref, double bound) {
  double worst = 0.0, at = 0.0;
  std::feclearexcept(FE_ALL_EXCEPT);
  for (double x : xs) {
    const double u = ulps(F()(x), ref(x));
    if (u > worst) worst = u, at = x;
  }
  check_lanes<F>(xs);
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
  EXPECT_LT(worst, bound) << "worst at x = " << at << " (" << F()(at) << ")";
  return worst;
}

// The special values of a routine: x and the expected result (NaN: any NaN).
struct Case {
  double x, want;
};
template <class F>
void check_cases(const std::vector<Case>& cases) {
  std::vector<double> xs;
  for (const Case& c : cases) {
    const double y = F()(c.x);
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(y)) << "x = " << c.x << " gives " << y;
    } else {
      EXPECT_TRUE(same_bits(y, c.want)) << "x = " << c.x << " gives " << y << ", not " << c.want;
    }
    xs.push_back(c.x);
  }
  while (xs.size() % 4) xs.push_back(xs[0]);
  check_lanes<F>(xs);
}

const double NaN = std::nan(""), Inf = INFINITY;
const double MIN_SUB = 4.9406564584124654e-324;

TEST(LanesMath, LnWithinOneUlp) {
  std::vector<double> xs;
  for (int i = 0; i < 1000000; i++) xs.push_back(log_uniform(-1074, 1024, false));
  for (int i = 0; i < 300000; i++) xs.push_back(uniform(0.5, 2.0));
  for (int i = 0; i < 100000; i++) xs.push_back(1.0 + log_uniform(-52, -1, true));
  xs.insert(xs.end(), {MIN_SUB, DBL_MIN, std::nextafter(DBL_MIN, 0.0), DBL_MAX, 1.0,
                       std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), M_SQRT2, M_SQRT1_2, 2.0});
  const double w = check<Ln>(xs, [](double x) { return logl((long double)x); }, 1.0);
  RecordProperty("worst_ulps", std::to_string(w));
  check_cases<Ln>({{1.0, 0.0}, {0.0, -Inf}, {-0.0, -Inf}, {Inf, Inf}, {-Inf, NaN}, {-1.0, NaN},
                   {-MIN_SUB, NaN}, {NaN, NaN}, {-NaN, NaN}});
}

TEST(LanesMath, Log1pWithinOneUlpAndExactNear0) {
  std::vector<double> xs;
  for (int i = 0; i < 600000; i++) xs.push_back(log_uniform(-1074, 1024, false));
  for (int i = 0; i < 400000; i++) xs.push_back(-log_uniform(-60, 0, false));  // (-1, 0)
  for (int i = 0; i < 300000; i++) xs.push_back(uniform(-0.5, 1.5));
  for (int i = 0; i < 50000; i++) xs.push_back(-1.0 + log_uniform(-53, -1, false));  // near -1
  // The edges of the range where f = x, and where the correction stops.
  for (double b : {0x1.a827ap-2, -0x1.2bec5p-2, 0x1p54, 0x1p53, 3.0, 1.0, -0.5})
    for (int k = -20; k <= 20; k++) xs.push_back(b + k * std::ldexp(std::fabs(b), -50));
  xs.insert(xs.end(), {MIN_SUB, -MIN_SUB, DBL_MIN, DBL_MAX, 0x1p-54, -0x1p-54, 0x1p-53,
                       std::nextafter(-1.0, 0.0)});
  const double w = check<Log1p>(xs, [](double x) { return log1pl((long double)x); }, 1.0);
  RecordProperty("worst_ulps", std::to_string(w));
  check_cases<Log1p>({{0.0, 0.0}, {-0.0, -0.0}, {MIN_SUB, MIN_SUB}, {-MIN_SUB, -MIN_SUB},
                      {1e-300, 1e-300}, {-1.0, -Inf}, {-1.5, NaN}, {-Inf, NaN}, {Inf, Inf},
                      {NaN, NaN}});
}

TEST(LanesMath, Expm1WithinOneUlp) {
  std::vector<double> xs;
  for (int i = 0; i < 1000000; i++) xs.push_back(uniform(-60.0, exp_lanes::EXP_HIGH));
  for (int i = 0; i < 500000; i++) xs.push_back(uniform(-3.0, 3.0));
  for (int i = 0; i < 300000; i++) xs.push_back(log_uniform(-1074, 0, true));
  // Where k changes: near multiples of ln 2 / 2.
  for (int k = -180; k <= 2048; k++) {
    const double c = k * 0.34657359027997264;
    for (int j = -3; j <= 3; j++) xs.push_back(c + j * 1e-15 * std::max(1.0, std::fabs(c)));
  }
  xs.erase(std::remove_if(xs.begin(), xs.end(), [](double x) { return x > exp_lanes::EXP_HIGH; }),
           xs.end());
  xs.insert(xs.end(), {exp_lanes::EXP_HIGH, -37.0, -38.0, -40.0, -59.9, -60.0, 0x1p-54, 0x1p-53});
  const double w = check<Expm1>(xs, [](double x) { return expm1l((long double)x); }, 1.0);
  RecordProperty("worst_ulps", std::to_string(w));
  check_cases<Expm1>({{0.0, 0.0}, {-0.0, -0.0}, {MIN_SUB, MIN_SUB}, {-1e-300, -1e-300},
                      {-60.0, -1.0}, {-1e300, -1.0}, {-Inf, -1.0}, {709.79, Inf}, {1e300, Inf},
                      {Inf, Inf}, {NaN, NaN}});
  EXPECT_LE(exp_lanes::expm1_lanes(exp_lanes::EXP_HIGH), DBL_MAX);
}

TEST(LanesMath, Log1pexpWithinTwoUlp) {
  std::vector<double> xs;
  for (int i = 0; i < 600000; i++) xs.push_back(uniform(-750.0, 750.0));
  for (int i = 0; i < 600000; i++) xs.push_back(uniform(-40.0, 40.0));
  for (int i = 0; i < 200000; i++) xs.push_back(log_uniform(-1074, 1023, true));
  const auto ref = [](double x) {
    const long double v = x;
    return v > 0 ? v + log1pl(expl(-v)) : log1pl(expl(v));
  };
  const double w = check<Log1pexp>(xs, ref, 2.0);
  RecordProperty("worst_ulps", std::to_string(w));
  check_cases<Log1pexp>({{0.0, M_LN2}, {-0.0, M_LN2}, {-746.0, 0.0}, {-Inf, 0.0}, {800.0, 800.0},
                         {DBL_MAX, DBL_MAX}, {Inf, Inf}, {NaN, NaN}});
}

// The pair at x and -x is log1pexp's bits at each, in one lane and in the
// vector lanes (a NaN stays a NaN).
TEST(LanesMath, Log1pexpBothIsLog1pexpAtXAndMinusX) {
  std::vector<double> xs = {0.0, -0.0, 1e-300, -1e-300, 745.0, -746.0, 800.0, -800.0, DBL_MAX, -DBL_MAX, Inf, -Inf};
  for (int i = 0; i < 20000; i++) xs.push_back(uniform(-750.0, 750.0));
  for (int i = 0; i < 20000; i++) xs.push_back(uniform(-40.0, 40.0));
  while (xs.size() % 4) xs.push_back(uniform(-40.0, 40.0));
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (double x : xs) {
    double up, down;
    exp_lanes::log1pexp_both(x, up, down);
    ASSERT_TRUE(same(up, exp_lanes::log1pexp_lanes(x)) && same(down, exp_lanes::log1pexp_lanes(-x))) << x;
  }
  for (size_t i = 0; i < xs.size(); i += 2) {
    const v2d x = {xs[i], xs[i + 1]};
    v2d up, down;
    exp_lanes::log1pexp_both(x, up, down);
    for (size_t q = 0; q < 2; q++)
      ASSERT_TRUE(same(up[q], exp_lanes::log1pexp_lanes(xs[i + q])) && same(down[q], exp_lanes::log1pexp_lanes(-xs[i + q])))
          << xs[i + q];
  }
  double up, down;
  exp_lanes::log1pexp_both(NaN, up, down);
  EXPECT_TRUE(std::isnan(up) && std::isnan(down));
}

// The reference table: z, Q(z), ln Q(z) from mpmath.
struct TailRow {
  double z;
  long double q, lnq;
};
std::vector<TailRow> tail_table() {
  std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/normal_tail.csv");
  std::vector<TailRow> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) f.push_back(cell);
    if (f.size() != 3) continue;
    rows.push_back({std::strtod(f[0].c_str(), nullptr), std::strtold(f[1].c_str(), nullptr),
                    std::strtold(f[2].c_str(), nullptr)});
  }
  return rows;
}

// Q(z) in long double where erfcl's argument z / sqrt 2 is close enough
// (its rounding costs z^2 2^-64, below 1/30 ulp of a double for |z| <= 6).
long double upper_ld(double z) { return 0.5L * erfcl((long double)z / sqrtl(2.0L)); }

// The table's z against its column want, within bound; the lanes the
// scalar's bits on the same z. Returns the worst error.
template <class F>
double check_table(long double TailRow::*want, double bound) {
  const std::vector<TailRow> rows = tail_table();
  EXPECT_GT(rows.size(), 8000u);
  double worst = 0.0, at = 0.0;
  std::vector<double> zs;
  for (const TailRow& r : rows) {
    const double u = ulps(F()(r.z), r.*want);
    if (u > worst) worst = u, at = r.z;
    zs.push_back(r.z);
  }
  EXPECT_LT(worst, bound) << "worst at z = " << at;
  while (zs.size() % 4) zs.push_back(0.0);
  check_lanes<F>(zs);
  return worst;
}

// Where the rows' z fall, densely.
std::vector<double> dense_z() {
  std::vector<double> zs;
  for (int i = 0; i < 1000000; i++) zs.push_back(uniform(-6.0, 6.0));
  return zs;
}

TEST(LanesMath, NormalUpperAgainstMpmathAndLongDouble) {
  RecordProperty("worst_ulps_mpmath", std::to_string(check_table<Upper>(&TailRow::q, 2.0)));
  const double w = check<Upper>(dense_z(), upper_ld, 2.0);
  RecordProperty("worst_ulps_long_double", std::to_string(w));
  check_cases<Upper>({{0.0, 0.5}, {-0.0, 0.5}, {-40.0, 1.0}, {-1e300, 1.0}, {-Inf, 1.0},
                      {38.5, 0.0}, {40.0, 0.0}, {1e300, 0.0}, {Inf, 0.0}, {NaN, NaN}});
  EXPECT_GT(exp_lanes::normal_upper_lanes(38.4), 0.0);  // subnormal
  EXPECT_LT(exp_lanes::normal_upper_lanes(38.4), DBL_MIN);
}

TEST(LanesMath, LnNormalUpperAgainstMpmath) {
  RecordProperty("worst_ulps_mpmath", std::to_string(check_table<LnUpper>(&TailRow::lnq, 2.0)));
  const auto ref = [](double z) { return z < 0 ? log1pl(-upper_ld(-z)) : logl(upper_ld(z)); };
  const double w = check<LnUpper>(dense_z(), ref, 2.0);
  RecordProperty("worst_ulps_long_double", std::to_string(w));
  std::vector<double> far;
  for (int i = 0; i < 100000; i++) far.push_back(log_uniform(0, 1024, true));
  check_lanes<LnUpper>(far);
  check_cases<LnUpper>({{-0.0, -M_LN2}, {-40.0, -0.0}, {-1e300, -0.0}, {-Inf, -0.0},
                        {1.8961503816218355e154, -Inf}, {1e200, -Inf}, {DBL_MAX, -Inf},
                        {Inf, -Inf}, {NaN, NaN}});
  // The last z whose -z^2/2 is a double: ln Q still finite there.
  const double last = exp_lanes::ln_normal_upper_lanes(1.8961503816218352e154);
  EXPECT_TRUE(std::isfinite(last));
  EXPECT_LT(last, -1.7976e308);
}

// The ranges the row kernels sort censored rows by: in lanes each lane's
// own, and each range's filling inside it. ln Q of many values of one
// range at once in stages, by that range's pieces alone: each value the
// bits of ln_normal_upper_lanes, in two lanes and four (AVX2 code too).
template <class D>
[[gnu::target("avx2")]] [[gnu::noinline]] void range_many_avx2(int c, double* x, size_t n) {
  exp_lanes::ln_normal_upper_range_many<D, true>(c, x, n);
}
TEST(LanesMath, LnNormalUpperRangesAndEachRangesValuesAtOnce) {
  using exp_lanes::ln_normal_upper_range;
  std::vector<double> zs;
  for (int i = 0; i < 200000; i++) zs.push_back(uniform(-6.0, 6.0));
  for (int i = 0; i < 20000; i++) zs.push_back(log_uniform(-1074, 1024, true));
  for (double e : {exp_lanes::detail::NORMAL_CENTRE, exp_lanes::detail::NORMAL_MIDDLE,
                   exp_lanes::detail::NORMAL_NEAR, 40.0, 1.8961503816218352e154})
    for (double z : {e, -e, std::nextafter(e, 0.0), -std::nextafter(e, 0.0), std::nextafter(e, Inf),
                     -std::nextafter(e, Inf)})
      zs.push_back(z);
  for (double z : {0.0, -0.0, Inf, -Inf, DBL_MAX, -DBL_MAX, 4.9e-324}) zs.push_back(z);
  while (zs.size() % 4) zs.push_back(0.5);  // (a range is asked of numbers only)
  for (int c = 0; c < exp_lanes::LN_NORMAL_UPPER_RANGES; c++)
    EXPECT_EQ(ln_normal_upper_range(exp_lanes::LN_NORMAL_UPPER_FILL[c]), c);
  for (size_t i = 0; i < zs.size(); i += 4) {
    const v4d v = {zs[i], zs[i + 1], zs[i + 2], zs[i + 3]};
    const auto r4 = exp_lanes::ln_normal_upper_range_lanes(v);
    const auto r2 = exp_lanes::ln_normal_upper_range_lanes(v2d{zs[i + 2], zs[i + 3]});
    for (int q = 0; q < 4; q++) ASSERT_EQ(r4[q], ln_normal_upper_range(zs[i + q])) << zs[i + q];
    for (int q = 0; q < 2; q++) ASSERT_EQ(r2[q], ln_normal_upper_range(zs[i + 2 + q])) << zs[i + 2 + q];
  }
  // Each range's values alone, its last vector filled out with its filling.
  for (int c = 0; c < exp_lanes::LN_NORMAL_UPPER_RANGES; c++) {
    std::vector<double> in;
    for (double z : zs)
      if (ln_normal_upper_range(z) == c) in.push_back(z);
    while (in.size() % 4) in.push_back(exp_lanes::LN_NORMAL_UPPER_FILL[c]);
    ASSERT_GT(in.size(), 100u) << c;
    std::vector<double> a(in), b(in), x(in);
    exp_lanes::ln_normal_upper_range_many<v2d>(c, a.data(), a.size());
    exp_lanes::ln_normal_upper_range_many<v4d>(c, b.data(), b.size());
    if (has_avx2) range_many_avx2<v4d>(c, x.data(), x.size());
    for (size_t i = 0; i < in.size(); i++) {
      const double want = exp_lanes::ln_normal_upper_lanes(in[i]);
      ASSERT_TRUE(same_bits(a[i], want)) << "range " << c << ", two lanes, z = " << in[i];
      ASSERT_TRUE(same_bits(b[i], want)) << "range " << c << ", four lanes, z = " << in[i];
      if (has_avx2) {
        ASSERT_TRUE(same_bits(x[i], want)) << "range " << c << ", AVX2, z = " << in[i];
      }
    }
    // Short runs, 1 to 19 vectors: the fit's passes of eight vectors side
    // by side and the vectors left over after them, in one run and apart.
    for (size_t n = 4; n <= 76 && n <= in.size(); n += 4) {
      std::vector<double> s2(in.begin(), in.begin() + long(n)), s4(s2), sx(s2);
      exp_lanes::ln_normal_upper_range_many<v2d>(c, s2.data(), n);
      exp_lanes::ln_normal_upper_range_many<v4d>(c, s4.data(), n);
      if (has_avx2) range_many_avx2<v4d>(c, sx.data(), n);
      for (size_t i = 0; i < n; i++) {
        const double want = exp_lanes::ln_normal_upper_lanes(in[i]);
        ASSERT_TRUE(same_bits(s2[i], want)) << "range " << c << ", " << n << " values, two lanes";
        ASSERT_TRUE(same_bits(s4[i], want)) << "range " << c << ", " << n << " values, four lanes";
        if (has_avx2) {
          ASSERT_TRUE(same_bits(sx[i], want)) << "range " << c << ", " << n << " values, AVX2";
        }
      }
    }
  }
}

}  // namespace
