// Core probability routines: the special values and branch points of the
// normal integral, AS 241, AS 91 and Hill's von Mises algorithm, the tails of
// t, F and chi-squared at their ends, and every argument check with its
// message. Accuracy against R is in num_problib_reference.
#include "tests/unit/num_problib_util.h"

using problib_test::stdout_of;

namespace {

const double pi = 3.141592653589793;

TEST(ProblibCore, NormalDistributionFunction) {
  EXPECT_EQ(NORMAL_CDF(0), 0.5);
  EXPECT_NEAR(NORMAL_CDF(1), 0.841344746068543, 1e-15);
  EXPECT_EQ(NORMAL_CDF(37.5), 1);
  // the lower tail is summed on its own side: pnorm(-37.5) of R
  EXPECT_NEAR(NORMAL_CDF(-37.5) / 4.6053530095819552e-308, 1, 1e-14);
  EXPECT_EQ(NORMAL_CDF(-40), 0);
  EXPECT_NEAR(NORMAL_CDF(8), 0.9999999999999993, 1e-16);
  // The branch points of the approximation (0.67448975 and sqrt 32): no jump.
  for (double b : {0.67448975, 5.656854249492380}) {
    EXPECT_NEAR(NORMAL_CDF(-b * (1 - 1e-12)) / NORMAL_CDF(-b * (1 + 1e-12)), 1, 1e-10) << b;
    EXPECT_NEAR(NORMAL_CDF(b * (1 - 1e-12)) / NORMAL_CDF(b * (1 + 1e-12)), 1, 1e-12) << b;
  }
  for (double x : {0.3, 1.7, 4.0}) EXPECT_NEAR(NORMAL_CDF(x) + NORMAL_CDF(-x), 1, 1e-15);
}

TEST(ProblibCore, ErrorFunction) {
  EXPECT_NEAR(ERF(1), 0.8427007929497148, 1e-15);
  EXPECT_EQ(ERF(0), 0);
  EXPECT_EQ(ERFC(0), 1);
  EXPECT_NEAR(ERFC(1), 1 - 0.8427007929497148, 1e-15);
  EXPECT_NEAR(ERF(-2), -ERF(2), 4e-16);
  // erfc far out is its own tail, not 1 - erf (R: 2 pnorm(-x sqrt 2))
  EXPECT_NEAR(ERFC(10) / 2.0884875837625449e-45, 1, 1e-14);
  EXPECT_NEAR(ERFC(26) / 5.6631924088561432e-296, 1, 1e-13);
  EXPECT_EQ(ERFC(28), 0);
  EXPECT_EQ(ERFC(-28), 2);
  EXPECT_NEAR(ERF(1e-20) / 1.1283791670955125e-20, 1, 1e-15);
}

TEST(ProblibCore, NormalQuantile) {
  // qnorm of R
  EXPECT_NEAR(INV_NORMAL(0.975), 1.9599639845400536, 1e-15);
  EXPECT_EQ(INV_NORMAL(0.5), 0);
  EXPECT_EQ(INV_NORMAL(0), NEGINFPATTERN);
  EXPECT_EQ(INV_NORMAL(1), INFPATTERN);
  EXPECT_NEAR(INV_NORMAL(1e-19), -9.0132711531266754, 1e-14);
  EXPECT_NEAR(INV_NORMAL(1e-300), -37.047096299361201, 1e-13);
  EXPECT_EQ(INV_NORMAL(0.3), -INV_NORMAL(0.7));
  EXPECT_MATH_ERROR(INV_NORMAL(1.5), "Bad INVNORMAL parameter should be > 0 and < 1 but =  2");
  EXPECT_MATH_ERROR(INV_NORMAL(-0.5), "Bad INVNORMAL parameter should be > 0 and < 1 but = -5.0E-001");
}

TEST(ProblibCore, ChiSquaredQuantile) {
  EXPECT_NEAR(INVCHISQ(0.95, 1), 3.8414588207, 1e-9);
  EXPECT_NEAR(INVCHISQ(0.5, 2), 1.3862943611, 1e-9);
  EXPECT_EQ(INVCHISQ(0, 4), NEGINFPATTERN);
  EXPECT_EQ(INVCHISQ(1, 4), INFPATTERN);
  // Each start of AS 91, checked by its round trip through CHISQ: small
  // chi-squared, the iteration for V <= 0.32, Wilson and Hilferty, and its
  // correction for P near 1.
  struct Row { double p, v; };
  for (Row r : {Row{1e-5, 3}, Row{0.99, 0.2}, Row{0.999999, 0.05}, Row{0.3, 7}, Row{0.9999999, 2}}) {
    double x = INVCHISQ(r.p, r.v);
    EXPECT_NEAR(1 - CHISQ(x, r.v), r.p, 1e-6 * r.p) << r.p << " " << r.v;
  }
  // A tiny P with many degrees of freedom: the small-value start is far off
  // and the iteration moves by bisection first, without overflow.
  double x = INVCHISQ(1e-100, 200);
  EXPECT_NEAR(IGAMMA(100, x / 2) / 1e-100, 1, 1e-8);
  // The starting iteration for small V converges quickly: no warning.
  EXPECT_EQ(stdout_of([&] { x = INVCHISQ(1 - 1e-15, 0.01); }), "");
  EXPECT_MATH_ERROR(INVCHISQ(1.5, 3), "Bad INVCHISQ argument should be > 0 and < 1 but =  2");
  EXPECT_MATH_ERROR(INVCHISQ(-0.1, 3), "Bad INVCHISQ argument should be > 0 and < 1 but = -1.0E-001");
}

TEST(ProblibCore, VonMisesDistributionFunction) {
  for (double k : {0.0, 0.5, 1.0, 10.0, 50.0, 60.0, 1000.0}) EXPECT_NEAR(VONMISESCDF(pi, k), 0.5, 1e-15) << k;
  EXPECT_NEAR(VONMISESCDF(pi / 2, 1), 0.1097539, 1e-7);
  EXPECT_EQ(VONMISESCDF(1, 0), 1 / (2 * pi));
  EXPECT_EQ(VONMISESCDF(1, -3), 1 / (2 * pi));
  EXPECT_EQ(VONMISESCDF(1, 1e-310), 1 / (2 * pi));  // 2/K would overflow
  // A concentration beyond 1e100 is a point mass at pi.
  EXPECT_EQ(VONMISESCDF(3.14159, 1e200), 0);
  EXPECT_EQ(VONMISESCDF(3.1416, 1e200), 1);
  EXPECT_EQ(VONMISESCDF(pi, 1e200), 0.5);
  // Just below, the normal approximation gives the same step.
  EXPECT_EQ(VONMISESCDF(3.14159, 1e99), 0);
  EXPECT_EQ(VONMISESCDF(3.1416, 1e99), 1);
  // The two methods meet at K = 50: the series at 50, the normal
  // approximation just above.
  for (double t : {1.0, 2.5, 3.0})
    EXPECT_NEAR(VONMISESCDF(t, 50), VONMISESCDF(t, 50 + 1e-9), 1e-11) << t;
  // Clamped to [0, 1] at the ends of the circle.
  for (double k : {0.5, 5.0, 60.0, 1e4}) {
    double lo = VONMISESCDF(0, k), hi = VONMISESCDF(2 * pi, k);
    EXPECT_GE(lo, 0);
    EXPECT_LE(lo, 1e-12);
    EXPECT_LE(hi, 1);
    EXPECT_GE(hi, 1 - 1e-12);
  }
}

TEST(ProblibCore, TailAreas) {
  for (double df : {0.5, 1.0, 7.0, 1e4}) EXPECT_EQ(STUDENTT(0, df), 0.5);
  for (double df : {0.0, 1.0, 30.0}) EXPECT_EQ(CHISQ(0, df), 1);
  EXPECT_NEAR(STUDENTT(-2, 5), 1 - STUDENTT(2, 5), 1e-15);
  EXPECT_NEAR(CHISQ(3, 2), std::exp(-1.5), 1e-15);
  EXPECT_EQ(FDIST(0, 3, 4), 1);
  // The infinity sentinels as arguments: the limits, without overflow.
  EXPECT_EQ(STUDENTT(INFPATTERN, 5), 0);
  EXPECT_EQ(STUDENTT(NEGINFPATTERN, 5), 1);
  EXPECT_EQ(FDIST(INFPATTERN, 3, 4), 0);
  EXPECT_EQ(CHISQ(INFPATTERN, 3), 0);
  EXPECT_EQ(NORMAL_CDF(INFPATTERN), 1);
  // F(1, n) is t(n) squared.
  EXPECT_NEAR(FDIST(4, 1, 6), 2 * STUDENTT(2, 6), 1e-14);
}

TEST(ProblibCore, TailAreaChecks) {
  EXPECT_MATH_ERROR(STUDENTT(1, -1), "Bad df (arg2) in STUDENTT should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(FDIST(-1, 2, 3), "Bad f-value (arg1) of FDIST should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(FDIST(1, -2, 3), "Bad df1 (arg2) in FDIST should be >= 0 but = -2.0E+000");
  EXPECT_MATH_ERROR(FDIST(1, 2, -3), "Bad df2 (arg3) in FDIST should be >= 0 but = -3.0E+000");
  EXPECT_MATH_ERROR(CHISQ(-1, 2), "Bad X^2 (arg 1) of CHISQ should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(CHISQ(1, -2), "Bad df (arg2) in CHISQ should be >= 0 but = -2.0E+000");
}

}  // namespace
