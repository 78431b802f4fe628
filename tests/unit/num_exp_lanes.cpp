// The exponential of exp_lanes.h: within 1 ulp of e^x (taken in long
// double) over a large random sample of the whole range, near 0, at the
// ends of the double range (the last finite value, the underflow to 0, the
// subnormal results); the two-lane form the same bits as the scalar one;
// and no trapped floating-point exception anywhere on the line (the tests
// run with the program's traps on).
#include <cfenv>
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/exp_lanes.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/ulps.h"

namespace {

using exp_lanes::exp_own;
using exp_lanes::v2d;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The distance of y from e^x in units of the last place of the double
// nearest e^x.
double ulps(double x, double y) { return zav_test::ulps(y, expl((long double)x)); }

uint64_t state = 88172645463325252ull;
double uniform01() {  // xorshift64*: the same draws on every run
  state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
  return double((state * 2685821657736338717ull) >> 11) * 0x1p-53;
}

// Checks a set of arguments: each within 1 ulp, the lanes equal to the
// scalar form two by two.
void check(const std::vector<double>& xs, double& worst) {
  for (size_t i = 0; i < xs.size(); i++) {
    const double x = xs[i], y = exp_own(x);
    const double u = ulps(x, y);
    worst = std::max(worst, u);
    ASSERT_LT(u, 1.0) << "x = " << x;
  }
  for (size_t i = 0; i + 1 < xs.size(); i += 2) {
    if (!(xs[i] <= exp_lanes::EXP_HIGH && xs[i + 1] <= exp_lanes::EXP_HIGH)) continue;
    const v2d v = exp_lanes::exp_low_held(v2d{xs[i], xs[i + 1]});
    ASSERT_TRUE(same_bits(v[0], exp_own(xs[i]))) << "x = " << xs[i];
    ASSERT_TRUE(same_bits(v[1], exp_own(xs[i + 1]))) << "x = " << xs[i + 1];
  }
}

TEST(ExpLanes, WithinOneUlpOverTheRange) {
  std::vector<double> xs;
  // The whole range, uniformly.
  for (int i = 0; i < 2000000; i++) xs.push_back(-746.0 + 1455.79 * uniform01());
  // The arguments a likelihood meets most, and near 0 on a log scale.
  for (int i = 0; i < 500000; i++) xs.push_back(-40.0 + 45.0 * uniform01());
  for (int i = 0; i < 200000; i++) {
    const double m = std::exp2(-60.0 * uniform01());
    xs.push_back(i % 2 ? m : -m);
  }
  // Where the reduction's k changes: near multiples of ln 2 / 2.
  for (int k = -2150; k <= 2048; k++) {
    const double c = k * 0.34657359027997264;
    for (int j = -3; j <= 3; j++) xs.push_back(c + j * 1e-15 * std::max(1.0, std::fabs(c)));
  }
  xs.erase(std::remove_if(xs.begin(), xs.end(), [](double x) { return x > exp_lanes::EXP_HIGH; }),
           xs.end());
  double worst = 0.0;
  std::feclearexcept(FE_ALL_EXCEPT);
  check(xs, worst);
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
  EXPECT_LT(worst, 1.0);
  RecordProperty("worst_ulps", std::to_string(worst));
}

TEST(ExpLanes, EndsOfTheRange) {
  const double top = exp_lanes::EXP_HIGH;
  // The last finite result, the subnormal range, the underflow to 0 and
  // the least subnormal.
  std::vector<double> xs = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-300, -1e-300, 4.9e-324, 709.0, 709.78,
                            top, std::nextafter(top, 0.0), -708.3964185322641,
                            -708.39641853226425, -708.4, -720.0, -740.0, -744.44007192138126,
                            -745.0, -745.1332191019411, -745.13321910194122, -745.2, -746.0};
  for (int i = 0; i < 100000; i++) xs.push_back(-746.0 + 37.6 * uniform01());  // subnormals
  double worst = 0.0;
  check(xs, worst);
  EXPECT_EQ(exp_own(0.0), 1.0);
  EXPECT_EQ(exp_own(-0.0), 1.0);
  EXPECT_LE(exp_own(top), DBL_MAX);
  EXPECT_GT(exp_own(top), 1.79e308);
  EXPECT_EQ(exp_own(-746.0), 0.0);
  EXPECT_EQ(exp_own(-745.2), 0.0);
  EXPECT_EQ(exp_own(-745.13), 4.9406564584124654e-324);  // the least subnormal
  EXPECT_GT(exp_own(-708.0), 0.0);
  EXPECT_LT(exp_own(-708.4), DBL_MIN);  // subnormal
  // Past the ends: the C library's values, without a trap.
  EXPECT_EQ(exp_own(std::nextafter(top, 1e300)), INFINITY);
  EXPECT_EQ(exp_own(1e300), INFINITY);
  EXPECT_EQ(exp_own(INFINITY), INFINITY);
  EXPECT_EQ(exp_own(-1e300), 0.0);
  EXPECT_EQ(exp_own(-INFINITY), 0.0);
  EXPECT_TRUE(std::isnan(exp_own(NAN)));
  const v2d v = exp_lanes::exp_low_held(v2d{-INFINITY, -1e300});
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[1], 0.0);
}

}  // namespace
