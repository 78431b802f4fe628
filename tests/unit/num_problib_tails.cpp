// The special functions under the gamma-, beta-, t- and F-based laws in their
// far tails, where the intrinsics used to give 1 minus a number near 1, stop
// a bisection at an absolute 1e-14, or divide by zero: the upper incomplete
// gamma and beta taken directly, the inverses to a relative 1e-12, and the
// large-shape branch far below the shape. Reference values from R (the
// expression beside each); tests/reference/tails_gammafam.csv holds the
// families themselves. The floating-point traps are on.
#include <cmath>

#include <gtest/gtest.h>

#include "numeric/problib.h"
#include "numeric/problib_dist.h"
#include "tests/unit/fpe_env.h"

namespace {

struct Case {
  const char* what;
  double got, want, rtol;
};

void expect_all(const std::initializer_list<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_NEAR(c.got, c.want, c.rtol * std::fabs(c.want)) << c.what;
}

// Small upper tails that 1 - P rounds to 0 or to its first digits.
TEST(ProblibTails, UpperTailsDirectly) {
  expect_all({
      {"Q(1e-10, 0.5): pgamma(0.5, 1e-10, lower = F)", IGAMMAC(1e-10, 0.5),
       5.5977359480549883e-11, 1e-12},
      {"Q(0.001, 0.001)", IGAMMAC(0.001, 0.001), 0.0063123532911397093, 1e-13},
      {"CHISQ(1000, 10): pchisq(1000, 10, lower = F)", CHISQ(1000, 10), 1.8702907209159495e-208,
       1e-12},
      {"1 - I_0.999(2, 3): pbeta(0.999, 2, 3, lower = F)", IBETAC(0.999, 2, 3),
       3.9970000000000225e-09, 1e-12},
      {"STUDENTT(40, 5): pt(40, 5, lower = F)", STUDENTT(40, 5), 9.2059810858864758e-08, 1e-12},
      {"FDIST(1e5, 3, 7): pf(1e5, 3, 7, lower = F)", FDIST(1e5, 3, 7), 1.4285695505804328e-16,
       1e-12},
  });
  // Their sums with the lower sides are still 1.
  EXPECT_NEAR(IGAMMA(0.3, 0.7) + IGAMMAC(0.3, 0.7), 1.0, 1e-15);
  EXPECT_NEAR(IBETA(0.4, 3, 0.5) + IBETAC(0.4, 3, 0.5), 1.0, 1e-15);
}

// The large-shape branch formed t = (x - a)/a, which rounds to -1 far below
// the shape, and took log1p(-1): a division by zero that ended the run.
TEST(ProblibTails, LargeShapesFarBelowTheShape) {
  for (double a : {500.0, 2000.0, 1e6, 1e10}) {
    EXPECT_EQ(IGAMMAC(a, 1e-100), 1.0) << a;
    EXPECT_EQ(IGAMMA(a, 1e-100), 0.0) << a;
  }
  EXPECT_EQ(CHISQ(2e-100, 1000), 1.0);  // pchisq(2e-100, 1000, lower = F)
}

// BETAINV stopped where |I - p| <= 1e-14, an absolute stop in p: a tail
// quantile came out as 0, 1 or a point decades off. The t point of p = 1e-10
// at 1 degree of freedom was infinite (true 1/tan(pi 1e-10) = 3.18e9), the F
// point of 1e-15 at (3, 7) 3.3e-10 (true 7.55e-11).
TEST(ProblibTails, InversesToARelativeTolerance) {
  expect_all({
      {"STUDENTTINV(1e-10, 1)", STUDENTTINV(1e-10, 1), 3183098861.8379173, 1e-12},
      {"STUDENTTINV(1 - 1e-10, 1)", STUDENTTINV(1 - 1e-10, 1), -3183098861.8379173, 1e-5},
      {"FINV(1 - 1e-15, 3, 7): lower point 1e-15", FINV(1 - 1e-15, 3, 7), 7.5505321817615354e-11,
       2e-3},  // 1 - (1 - 1e-15) is 9.992e-16
      {"BETAINV(1e-300, 2, 3): qbeta(1e-300, 2, 3)", BETAINV(1e-300, 2, 3),
       4.0824829046387433e-151, 1e-12},
      {"INVCHISQ(1 - 1e-15, 3): qchisq(1e-15, 3, lower = F)", INVCHISQ(1 - 1e-15, 3),
       72.942517841442836, 1e-3},
      {"INVCHISQ(1e-300, 4): qchisq(1e-300, 4)", INVCHISQ(1e-300, 4), 2.8284271247461513e-150,
       1e-12},
  });
  // From the small side itself the upper tails keep every digit.
  EXPECT_NEAR(invchisq_pq(1 - 1e-300, 1e-300, 1000), 3672.3665445566476, 1e-12 * 3672.4);
  EXPECT_NEAR(invchisq_pq(1 - 1e-15, 1e-15, 3), 72.942517841442836, 1e-12 * 72.9);
  double y = 0;
  double x = betainv_pq(1 - 1e-300, 1e-300, 3, 2, &y);  // the mirror of qbeta(1e-300, 2, 3)
  EXPECT_EQ(x, 1.0);
  EXPECT_NEAR(y, 4.0824829046387433e-151, 1e-12 * 4.08e-151);
  // Round trips through the forward functions, at both ends.
  for (double p : {1e-100, 1e-15, 0.3, 0.5, 0.7}) {
    for (double a : {0.5, 2.0, 40.0}) {
      double q = 1 - p, yy = 0;
      double xx = betainv_pq(p, q, a, 3.0, &yy);
      EXPECT_NEAR(ibeta_xy(xx, yy, a, 3.0, false), p, 1e-12 * p) << p << " " << a;
      double c = invchisq_pq(p, q, 2 * a);
      EXPECT_NEAR(IGAMMA(a, c / 2), p, 1e-12 * p) << p << " " << a;
    }
  }
}

// The logarithms are finite where the values underflow, and agree with them
// where they do not.
TEST(ProblibTails, LogarithmsBeyondTheValues) {
  EXPECT_NEAR(ln_igamma(2, 1e4, true), -1e4 + std::log(1e4 + 1), 1e-12 * 1e4);  // Q(2, x) = (1 + x) e^-x
  EXPECT_NEAR(ln_igamma(3, 0.5, false), std::log(IGAMMA(3, 0.5)), 1e-14);
  EXPECT_NEAR(ln_ibeta(0.2, 0.8, 2, 5, true), std::log(IBETAC(0.2, 2, 5)), 1e-14);
  // I_x(1, b) = 1 - (1 - x)^b: far in the upper tail ln(1 - I) = b ln(1 - x).
  EXPECT_NEAR(ibeta_logs(std::log1p(-1e-300), -690.0, 1, 2, true, true), -1380.0, 1e-12 * 1380);
}

// The gamma quantiles' ends are the support's, not INVCHISQ's sentinels
// scaled (B times -2^1023 overflowed in SHIFTGAMMA_Q(0)); huge degrees of
// freedom start the chi-squared quantile without AS 91, whose step overflows.
TEST(ProblibTails, QuantileEnds) {
  EXPECT_EQ(GAMMA_Q(0, 1, 2), 0.0);
  EXPECT_EQ(GAMMA_Q(1, 1e-300, 2), INFPATTERN);
  EXPECT_EQ(SHIFTGAMMA_Q(0, 1, 2, 0.5), 1.0);
  EXPECT_EQ(GENGAMMA_Q(1, 1, 2, 0.5), INFPATTERN);
  // qchisq(0.5, 1e8) = 99999999.333333328
  EXPECT_NEAR(INVCHISQ(0.5, 1e8), 99999999.333333328, 1e-12 * 1e8);
}

}  // namespace
