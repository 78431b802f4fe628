// Gamma, beta, factorial and zeta: special values, the argument checks and
// their messages, the iteration warnings, and the values beyond the old
// infinity cut-off of lnGamma (above 709) and beyond the double range.
#include <limits>

#include "tests/unit/num_problib_util.h"

using problib_test::stdout_of;

namespace {

const double SQRTPI = 1.7724538509055160273;

TEST(ProblibGamma, LnGammaSpecialValues) {
  EXPECT_NEAR(LNGAMMA(1), 0, 1e-15);
  EXPECT_NEAR(LNGAMMA(2), 0, 1e-15);
  EXPECT_NEAR(LNGAMMA(0.5), std::log(SQRTPI), 1e-15);
  EXPECT_NEAR(LNGAMMA(-0.5), std::log(2 * SQRTPI), 1e-15);  // 1.2655...
  EXPECT_EQ(LNGAMMA(0), INFPATTERN);
  EXPECT_EQ(LNGAMMA(-3), INFPATTERN);
  EXPECT_EQ(LNGAMMA(-1e20), INFPATTERN);  // every double this large is an integer
  EXPECT_EQ(LNGAMMA(1e-320), -std::log(1e-320));  // below MACHINEEPSILON: -ln x
}

double ln_factorial(int n) {  // sum of ln k, in long double
  long double s = 0;
  for (int k = 2; k <= n; ++k) s += std::log((long double)k);
  return double(s);
}

// lnGamma goes on past LNINFIN (709.09): no jump there, lnGamma(1000) is
// ln 999!, and the routines resting on it work for large shapes (the
// reference tables hold IGAMMA of shape 1000 and t with 2000 degrees of
// freedom).
TEST(ProblibGamma, LnGammaAboveTheOldCutOff) {
  double below = LNGAMMA(LNINFIN), above = LNGAMMA(std::nextafter(LNINFIN, 1e9));
  EXPECT_GT(above, below);
  EXPECT_NEAR(above, below, 1e-11);
  EXPECT_NEAR(LNGAMMA(1000), ln_factorial(999), 1e-10);
  EXPECT_NEAR(LNFACT(500), ln_factorial(500), 1e-10);
  EXPECT_EQ(COMB(1000, 2), 499500);
  EXPECT_GT(IGAMMA(1000, 1100), 0.99);
  EXPECT_EQ(LNGAMMA(1e306), INFPATTERN);  // (x - 0.5) ln x is beyond the double range
}

TEST(ProblibGamma, GammaFunction) {
  EXPECT_EQ(GAMMA(5), 24);  // from the table
  EXPECT_EQ(GAMMA(121), FACT_TABLE[120]);
  EXPECT_NEAR(GAMMA(0.5), SQRTPI, 1e-15);
  // The sign is restored for negative arguments: Gamma(-0.5) = -2 sqrt(pi).
  EXPECT_NEAR(GAMMA(-0.5), -2 * SQRTPI, 1e-14);
  EXPECT_NEAR(GAMMA(-1.5), 4 * SQRTPI / 3, 1e-14);
  EXPECT_NEAR(GAMMA(-2.5), -8 * SQRTPI / 15, 1e-14);
  // BETA carries the same signs: B(-0.5, 2) = G(-0.5) G(2) / G(1.5) = -4; and
  // B(-1.5, 0.5) has the pole G(-1) below the line, so it is 0.
  EXPECT_NEAR(BETA(-0.5, 2), -4, 1e-13);
  EXPECT_NEAR(BETA(-1.5, 0.5), GAMMA(-1.5) * SQRTPI / GAMMA(-1), 1e-13);
  EXPECT_NEAR(BETA(2, 3), 1.0 / 12, 1e-15);
  // Poles and values beyond the double range are the sentinel, not a trap.
  EXPECT_EQ(GAMMA(0), INFPATTERN);
  EXPECT_EQ(GAMMA(-2), INFPATTERN);
  EXPECT_EQ(GAMMA(200), INFPATTERN);
  EXPECT_EQ(GAMMA(172.5), INFPATTERN);
  EXPECT_NEAR(GAMMA(171.5) / std::exp(LNGAMMA(171.5)), 1, 1e-15);  // 9.5e307: still a double
}

TEST(ProblibGamma, FactorialsBinomialsPermutations) {
  EXPECT_EQ(FACT(0), 1);
  EXPECT_EQ(FACT(10), 3628800);
  EXPECT_NEAR(FACT(170) / std::exp(ln_factorial(170)), 1, 1e-12);
  EXPECT_EQ(FACT(171), INFPATTERN);
  EXPECT_EQ(LNFACT(1), 0);
  struct Row { int32_t n, k; double comb, permute; };
  const Row rows[] = {
      {5, 2, 10, 20}, {5, -1, 0, 0}, {3, 5, 0, 0}, {5, 0, 1, 1}, {5, 1, 5, 5},
      {5, 5, 1, 120}, {52, 5, 2598960, 311875200}, {30, 15, 155117520, 202843204931727360000.0}};
  for (auto& r : rows) {
    EXPECT_EQ(COMB(r.n, r.k), r.comb) << r.n << " " << r.k;
    EXPECT_NEAR(PERMUTE(r.n, r.k), r.permute, r.permute * 1e-13) << r.n << " " << r.k;
  }
  EXPECT_NEAR(LNBINOMIAL(10, 3), std::log(120.0), 1e-14);
  EXPECT_EQ(LNBINOMIAL(7, 7), 0);
  // Beyond the double range: the sentinel, not a trap.
  EXPECT_EQ(COMB(2000, 1000), INFPATTERN);
  EXPECT_EQ(PERMUTE(500, 400), INFPATTERN);
}

TEST(ProblibGamma, FactorialChecks) {
  EXPECT_MATH_ERROR(LNFACT(0), "Bad LNFACTORIAL arg n should be > 0 but =  0");
  EXPECT_MATH_ERROR(FACT(-1), "Bad FACTORIAL arg n should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(PERMUTE(-1, -1), "Bad LNFACTORIAL arg n should be > 0 but = -1.0E+000");
}

TEST(ProblibGamma, IncompleteGammaSpecialValues) {
  for (double a : {0.5, 1.0, 3.0, 40.0}) {
    EXPECT_EQ(IGAMMA(a, INFPATTERN), 1);
    EXPECT_EQ(IGAMMAC(a, INFPATTERN), 0);
    EXPECT_EQ(IGAMMA(a, 0), 0);
  }
  for (double x : {0.1, 1.0, 2.5, 30.0}) {
    EXPECT_NEAR(IGAMMA(1, x), 1 - std::exp(-x), 1e-15);
    EXPECT_NEAR(IGAMMAC(1, x), std::exp(-x), 1e-15);
  }
  EXPECT_NEAR(IGAMMAE(2, 3), IGAMMA(2, 3) / 9, 1e-16);
  EXPECT_EQ(IGAMMAE(2, 0), 0);
  // x^-a alone would overflow; the product is 1/Gamma(a + 1) to first order.
  EXPECT_NEAR(IGAMMAE(0.5, 1e-320) * std::tgamma(1.5), 1, 1e-6);
  // Shape 0 is the limit of the law at 0 (CHISQ with 0 degrees of freedom).
  EXPECT_EQ(IGAMMA(0, 2), 1);
  EXPECT_EQ(IGAMMA(1e-310, 2), 1);  // 1/a would overflow
  EXPECT_EQ(IGAMMAC(0, 2), 0);
  EXPECT_EQ(CHISQ(1, 0), 0);
  EXPECT_MATH_ERROR(IGAMMA(-1, 2), "Bad IGAMMA arg a should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(IGAMMAC(-2, 2), "Bad IGAMMAC arg a should be >= 0 but = -2.0E+000");
}

// After their rounds the continued fractions warn with a whole line on
// standard output and the run goes on with the last estimate. The incomplete
// gamma and beta functions of large shapes, which ran out of rounds, are now
// right without a warning (R: pgamma(1e5, 1e5) and the upper tail at 1e5 + 1;
// the beta fraction's rounds grow with the square root of the shapes, so
// I_0.5(1e6, 1e6) is 1/2, where it warned after 200 rounds).
TEST(ProblibGamma, IterationLimitWarnings) {
  double v = 0;
  EXPECT_EQ(stdout_of([&] { v = IGAMMA(1e5, 1e5); }), "");  // series
  EXPECT_NEAR(v, 0.50042052211036514, 1e-13);
  EXPECT_EQ(stdout_of([&] { v = IGAMMAC(1e5, 1e5 + 1); }), "");  // continued fraction
  EXPECT_NEAR(v, 0.49831792109029277, 1e-13);
  EXPECT_EQ(stdout_of([&] { v = IBETA(0.5, 1e6, 1e6); }), "");
  EXPECT_NEAR(v, 0.5, 1e-12);
  // Converging cases write nothing.
  EXPECT_EQ(stdout_of([&] { v = IGAMMA(300, 310) + IBETA(0.3, 400, 200); }), "");
  // BETAINV stops after 200 rounds without a warning.
  EXPECT_EQ(stdout_of([&] { v = BETAINV(0.999, 400, 0.5); }), "");
}

TEST(ProblibGamma, IncompleteBeta) {
  for (double a : {0.5, 2.0, 30.0}) {
    EXPECT_EQ(IBETA(0, a, 3), 0);
    EXPECT_EQ(IBETA(1, a, 3), 1);
    EXPECT_EQ(IBETAC(1, a, 3), 0);
  }
  EXPECT_NEAR(IBETA(0.3, 1, 1), 0.3, 1e-15);
  EXPECT_NEAR(IBETA(0.3, 2, 1), 0.09, 1e-15);
  EXPECT_NEAR(IBETAC(0.3, 1, 2), 0.49, 1e-15);
  // A zero shape at the ends does not divide 0 by 0.
  EXPECT_EQ(IBETA(1, 0.5, 0), 1);
  EXPECT_EQ(IBETA(0, 0, 2), 0);
  EXPECT_MATH_ERROR(IBETA(1.5, 2, 3), "Bad IBETA should be > 0 and < 1 but =  2");
  EXPECT_MATH_ERROR(IBETA(-0.5, 2, 3), "Bad IBETA should be > 0 and < 1 but = -5.0E-001");
  EXPECT_MATH_ERROR(IBETA(0.5, 0, 3), "Bad IBETA arg a should be > 0 but =  0");
  EXPECT_MATH_ERROR(IBETA(0.5, 2, -3), "Bad IBETA arg b should be > 0 but = -3.0E+000");
}

// Shapes past 1e11, where the fraction needs more rounds than it has within
// a standard deviation of the mean, and shapes at the infinity sentinel,
// where a + b is no double: the value without a warning and without a
// fault (the traps are on). The references are R's pbeta/qbeta and, at the
// mean of a + b = 4e12, the high-precision integral of the density.
TEST(ProblibGamma, IncompleteBetaAtHugeShapes) {
  const double I = INFPATTERN;
  double v = 0;
  EXPECT_EQ(stdout_of([&] { v = IBETA(0.5, 1e300, 1e300); }), "");
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(stdout_of([&] { v = IBETAC(0.5, 1e20, 1e20); }), "");
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(stdout_of([&] { v = IBETAC(0.25, 1e12, 3e12); }), "");
  EXPECT_NEAR(v, 0.49999992322352234, 1e-15);
  EXPECT_NEAR(IBETAC(0.2500001, 1e12, 3e12), 0.32208355705030874, 2e-16);
  EXPECT_NEAR(BETAINV(0.3, 1e12, 3e12), 0.24999988646392837, 1e-15);
  // Two shapes at the sentinel: a step at 1/2.
  EXPECT_EQ(IBETA(0.5, I, I), 0.5);
  EXPECT_EQ(IBETAC(0.5, I, I), 0.5);
  EXPECT_EQ(IBETA(0.4999, I, I), 0);
  EXPECT_EQ(IBETAC(0.5001, I, I), 0);
  EXPECT_EQ(IBETAC(1e-10, I, I), 1);
  EXPECT_NEAR(BETAINV(1e-300, I, I), 0.5, 1e-14);
  EXPECT_NEAR(BETAINV(0.5, I, I), 0.5, 1e-14);
  EXPECT_NEAR(FINV(0.5, I, I), 1, 1e-14);
  // Far from the mean the logarithm is the front's, a ln(x/p) + b ln(y/q).
  EXPECT_NEAR(ln_ibeta(0.4, 0.6, 1e300, 1e300, false) / (1e300 * std::log(0.96)), 1, 1e-14);
  // ln B(a, b) for two shapes at the sentinel: -(a + b) ln 2 + ln sqrt(2 pi (a + b)/(a b)).
  EXPECT_NEAR(ln_beta(I, I) / (I * (-2 * std::log(2.0))), 1, 1e-15);
}

TEST(ProblibGamma, BetaFunction) {
  EXPECT_NEAR(BETA(2, 3), 1.0 / 12, 1e-15);
  EXPECT_NEAR(BETA(0.5, 0.5), 3.141592653589793, 1e-14);
  EXPECT_EQ(BETA(0, 2), INFPATTERN);
  EXPECT_EQ(BETA(-1, 2), INFPATTERN);  // a pole of Gamma(a)
  EXPECT_EQ(BETA(-1, -1), INFPATTERN);
  EXPECT_EQ(BETA(1.5, -2.5), 0);  // a pole of Gamma(a + b) alone
  EXPECT_EQ(BETA(1e-320, 1), INFPATTERN);
}

TEST(ProblibGamma, BetaInverseAndTheTAndFPoints) {
  EXPECT_NEAR(IBETA(BETAINV(0.3, 2, 5), 2, 5), 0.3, 1e-14);
  // The upper 5 % point of F(1, 1000) and the 2.5 % points of t(10); the
  // tables hold these against R.
  EXPECT_NEAR(FINV(0.05, 1, 1000), 3.85, 0.001);
  EXPECT_NEAR(STUDENTTINV(0.025, 10), 2.228, 0.001);
  EXPECT_NEAR(STUDENTTINV(0.975, 10), -2.228, 0.001);
  // The end points: the bisection stops within 1e-14 of I = 1, far out in
  // the tail, without dividing by 1 - y = 0.
  EXPECT_GT(FINV(0, 2, 3), 1e9);
  EXPECT_NEAR(FINV(1, 2, 3), 0, 1e-13);
  EXPECT_GT(STUDENTTINV(0, 5), 1000);
  EXPECT_LT(STUDENTTINV(1, 5), -1000);
}

TEST(ProblibGamma, BetaInverseChecksInTheirOrder) {
  EXPECT_MATH_ERROR(BETAINV(2, 0, 0), "Bad INVBETA df1 (2nd) parameter should be > 0 but =  0");
  EXPECT_MATH_ERROR(BETAINV(2, 1, 0), "Bad INVBETA df2 (3rd) parameter should be > 0 but =  0");
  EXPECT_MATH_ERROR(BETAINV(2, 1, 1), "Bad INVBETA p (1st) parameter should be > 0 and < 1 but =  2");
  EXPECT_MATH_ERROR(FINV(2, -1, -1), "Bad FINV df1 (2nd) parameter should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(FINV(2, 1, -1), "Bad FINV df2 (3rd) parameter should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(FINV(2, 1, 1), "Bad FINV p (1st) parameter should be > 0 and < 1 but =  2");
  // A zero degree of freedom passes FINV's check and stops in BETAINV's.
  EXPECT_MATH_ERROR(FINV(0.5, 0, 5), "Bad INVBETA df1 (2nd) parameter should be > 0 but =  0");
  EXPECT_MATH_ERROR(STUDENTTINV(0.5, -1), "Bad FINV df1 (2nd) parameter should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(STUDENTTINV(1.5, 1), "Bad FINV p (1st) parameter should be > 0 and < 1 but =  2");
  EXPECT_MATH_ERROR(STUDENTTINV(0.3, 0), "Bad INVBETA df2 (3rd) parameter should be > 0 but =  0");
}

TEST(ProblibGamma, Zeta) {
  const double pi = 3.141592653589793;
  EXPECT_NEAR(ZETA(2), pi * pi / 6, 1e-15);
  EXPECT_EQ(ZETA(0), -0.5);
  EXPECT_EQ(ZETA(1), INFPATTERN);
  EXPECT_EQ(ZETA(300), 1);  // (k+1)^300 would overflow; zeta is 1 to double precision
  EXPECT_NEAR(ZETA(150), 1, 1e-16);
  // Borwein's coefficients: ZC[k] sums 30 (30 + i - 1)! 4^i / ((30 - i)! (2i)!).
  EXPECT_EQ(ZC[0], 1);
  EXPECT_EQ(ZC[1], 1 + 4.0 * 30 * 30 / 2);
}

TEST(ProblibGamma, ComplexZeta) {
  const double pi = 3.141592653589793;
  SCOMPLEX z = CXZETA(CDEF(2, 0));
  EXPECT_NEAR(z.R, pi * pi / 6, 1e-14);
  EXPECT_NEAR(z.I, 0, 1e-15);
  z = CXZETA(C_0);
  EXPECT_EQ(z.R, -0.5);
  EXPECT_EQ(z.I, 0);
  z = CXZETA(CDEF(1, 0));
  EXPECT_EQ(z.R, INFPATTERN);
  EXPECT_EQ(z.I, 0);
  // The first zero on the critical line.
  z = CXZETA(CDEF(0.5, 14.134725141734693));
  EXPECT_NEAR(z.R, 0, 1e-9);
  EXPECT_NEAR(z.I, 0, 1e-9);
  // On the real axis it is ZETA.
  z = CXZETA(CDEF(3.5, 0));
  EXPECT_NEAR(z.R, ZETA(3.5), 1e-14);
  EXPECT_NEAR(z.I, 0, 1e-15);
}

}  // namespace
