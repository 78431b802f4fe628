// The elementary real functions against R's values (tests/reference/
// mathlib_elem.csv, made by mathlib_ref.R) and closed forms; PWR against its
// rule table; the rounding, remainder and integer helpers at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/mathlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"

namespace {
// Checks the real functions and integer helpers against a reference table, tabulated rules and
// values worked by hand. The fixture runs INIT_MATH before each test, and the bodies then read the
// library's sentinels and constants, which are variables in at least the case of INFPATTERN. Exact
// comparisons mark results that must follow a given path or limit; expect_close and the near
// comparisons cover results that gather rounding error. The last test changes INFPATTERN and puts
// it back before it ends.
class MathElem : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MATH(); }
};

using num_test::read_csv;

// The tolerance is relative on both sides of 1: with rel = 1e-13, want = 50 allows 5e-12 and want
// = 0.01 allows 1e-15. Below 1e-300 it becomes an absolute 1e-300, because a relative one would
// vanish at 0 and underflow for tiny values.
void expect_close(double got, double want, double rel, const std::string& what) {
  double tol = rel * std::max(1.0, std::fabs(want));
  if (std::fabs(want) < 1e-300) tol = 1e-300;
  else if (std::fabs(want) < 1) tol = rel * std::fabs(want);
  EXPECT_NEAR(got, want, tol) << what;
}

TEST_F(MathElem, AgreesWithR) {
  // Every entry takes two arguments so that one map can hold them all; only logbase and pwr use
  // the second.
  const std::map<std::string, std::function<double(double, double)>> fn = {
      {"log", [](double x, double) { return LOG(x); }},
      {"log10", [](double x, double) { return LOG10(x); }},
      {"logbase", [](double x, double b) { return LOGBASE(x, b); }},
      {"logit", [](double x, double) { return LOGIT(x); }},
      {"logistic_true", [](double x, double) { return LOGISTIC(x, true); }},
      {"logistic_false", [](double x, double) { return LOGISTIC(x, false); }},
      {"tanh", [](double x, double) { return TANH(x); }},
      {"sinh", [](double x, double) { return SINH(x); }},
      {"cosh", [](double x, double) { return COSH(x); }},
      {"asinh", [](double x, double) { return ARCSINH(x); }},
      {"coth", [](double x, double) { return COTH(x); }},
      {"sech", [](double x, double) { return SECH(x); }},
      {"csch", [](double x, double) { return CSCH(x); }},
      {"acosh", [](double x, double) { return ARCCOSH(x); }},
      {"atanh", [](double x, double) { return ARCTANH(x); }},
      {"asin", [](double x, double) { return ARCSIN(x); }},
      {"acos", [](double x, double) { return ARCCOS(x); }},
      {"atan", [](double x, double) { return masked_arctan(x); }},
      {"acot", [](double x, double) { return ARCCOT(x); }},
      {"asec", [](double x, double) { return ARCSEC(x); }},
      {"acsc", [](double x, double) { return ARCCSC(x); }},
      {"tan", [](double x, double) { return TAN(x); }},
      {"sec", [](double x, double) { return SEC(x); }},
      {"csc", [](double x, double) { return CSC(x); }},
      {"cot", [](double x, double) { return COT(x); }},
      {"pwr", [](double x, double y) { return PWR(x, y); }},
      {"sqrt", [](double x, double) { return ESQRT(x); }},
  };
  auto rows = read_csv("mathlib_elem.csv");
  // Stops before the loop, which would pass without comparing anything if the table were missing
  // or empty.
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 4u);
    auto f = fn.find(r[0]);
    ASSERT_NE(f, fn.end()) << r[0];
    // All three cells are parsed whatever the function, so the unused y of a one-argument row must
    // still be a number.
    double x = std::stod(r[1]), y = std::stod(r[2]), want = std::stod(r[3]);
    // Large powers by repeated squaring collect a few ulps per step.
    double rel = r[0] == "pwr" ? 1e-11 : 1e-13;
    std::string what = r[0] + "(" + r[1] + ", " + r[2] + ")";
    // SINH and ARCSINH follow their formulas, e^x - e^-x and ln(x + sqrt(x^2 + 1)),
    // which cancel near 0: there the error is absolute.
    if ((r[0] == "sinh" || r[0] == "asinh") && std::fabs(x) < 1e-3)
      EXPECT_NEAR(f->second(x, y), want, 1e-16) << what;
    else
      expect_close(f->second(x, y), want, rel, what);
  }
}

// The rows are compared exactly, including the subnormal 2^-1074, so a rule that fell through to
// e^(y ln x) could fail by its rounding alone. The rule text serves as the failure message.
TEST_F(MathElem, PwrRules) {
  const double oo = INFPATTERN, noo = NEGINFPATTERN;
  struct { double x, y, want; const char* rule; } rows[] = {
      {0.5, oo, 0, "1: |x| < 1 to oo"},
      {-3, oo, oo, "1: |x| > 1 to oo"},
      {oo, noo, 0, "2: oo^-oo"},
      {noo, noo, 0, "2: -oo^-oo"},
      {oo, -2, 0, "3: oo to a negative power"},
      {oo, 0.5, oo, "3: oo to a positive power"},
      {7, 0, 1, "4: y = 0"},
      {0, -1, oo, "5: 0 to a negative power"},
      {0, 2.5, 0, "5: 0 to a positive power"},
      {-2.5, 1, -2.5, "6: y = 1"},
      {noo, -1, 0, "7: sentinel to -1"},
      {4, -1, 0.25, "7: 1/x"},
      {2, 10, 1024, "8: by squaring"},
      {-2, -3, -0.125, "8: negative integral power"},
      {2, -1074, 4.9406564584124654e-324, "8: down to the smallest subnormal"},
      {-1, 40000, 1, "10: even exponent above 32766"},
      {-1, 40001, -1, "10: odd exponent above 32766"},
      {-1, -2147483648.0, 1, "8: the 32-bit limit negates"},
      {2, -1e19, 0, "8: beyond 64 bits, through 1/x"},
  };
  for (const auto& r : rows) EXPECT_EQ(PWR(r.x, r.y), r.want) << r.rule;
  EXPECT_DOUBLE_EQ(PWR(9, 0.5), 3.0);  // 9: e^(y ln x)
  EXPECT_EQ(IRPWR(0, 0), 1.0);
  EXPECT_EQ(IRPWR(3, 5), 243.0);
  // Exact because both sides take the same power with the same rounded 1.0 / 3; it does not claim
  // that the result is exactly 3.
  EXPECT_EQ(ROOT(27, 3), PWR(27, 1.0 / 3));
}

// e^|x| overflows past 709.78 although these functions stay finite there.
TEST_F(MathElem, LargeArgumentsDoNotOverflow) {
  // The plain e^x / (1 + e^x) would overflow here. The flag chooses between that value and its
  // complement, so the pairs below add up to 1.
  EXPECT_EQ(LOGISTIC(1000, true), 1.0);
  EXPECT_EQ(LOGISTIC(1000, false), 0.0);
  EXPECT_EQ(LOGISTIC(-1000, true), 0.0);
  EXPECT_EQ(LOGISTIC(-1000, false), 1.0);
  EXPECT_EQ(LOGISTIC(0, true), 0.5);
  EXPECT_EQ(LOGISTIC(0, false), 0.5);
  EXPECT_EQ(TANH(1e6), 1.0);
  EXPECT_EQ(TANH(-800), -1.0);
  EXPECT_EQ(FISHERINV(2000), 1.0);
  EXPECT_EQ(TANH(INFPATTERN), 1.0);
  EXPECT_EQ(TANH(NEGINFPATTERN), -1.0);
  EXPECT_EQ(COTH(-900), -1.0);
  EXPECT_EQ(SECH(900), 0.0);
  // 0 and -0.0 compare equal, so this checks the vanishing value but not its sign.
  EXPECT_EQ(CSCH(-900), -0.0);
  EXPECT_EQ(CSCH(INFPATTERN), 0.0);
  EXPECT_EQ(CSCH(0), INFPATTERN);
  // sinh and cosh are finite up to ~710.48 although e^|x| is not past 709.78.
  const double half = std::exp(355.0) * (std::exp(355.0) / 2);  // e^710 / 2
  // e^710 is about 2.2e308, too large for a double, while half of it fits. The tolerance scales
  // with the value, as an absolute one would be meaningless at this size.
  EXPECT_NEAR(SINH(710), half, 1e-14 * half);
  EXPECT_EQ(SINH(-710), -SINH(710));
  // At 710 the e^-x term is far below the last bit of e^x, so both functions round to the same
  // double.
  EXPECT_EQ(COSH(-710), SINH(710));
  EXPECT_NEAR(COSH(709.9) / SINH(709.9), 1.0, 1e-15);
  // ln(|x| + sqrt(x^2 + 1)) where x^2 overflows: ln 2|x|.
  EXPECT_NEAR(ARCSINH(1e200), std::log(2.0) + 200 * std::log(10.0), 1e-12);
  // For a large negative x, x + sqrt(x^2 + 1) would cancel; the result has to be the negated value
  // for |x|.
  EXPECT_NEAR(ARCSINH(-1e300), -(std::log(2.0) + 300 * std::log(10.0)), 1e-12);
  EXPECT_NEAR(ARCCOSH(1e200), std::log(2.0) + 200 * std::log(10.0), 1e-12);
  // Doubling INFPATTERN would reach the very top of the double range, so the expected value adds
  // two logarithms instead.
  EXPECT_NEAR(ARCSINH(INFPATTERN), std::log(2.0) + std::log(INFPATTERN), 1e-12);
  EXPECT_NEAR(ARCSINH(1e149), std::log(2e149), 1e-12);  // still the plain formula
  // Below the switch the plain formula runs, unchanged.
  EXPECT_EQ(TANH(0.5), SINH(0.5) / COSH(0.5));
  double e = TRUNCEXP(3);
  EXPECT_EQ(LOGISTIC(3, true), e / (1 + e));
}

TEST_F(MathElem, LogarithmsOfZero) {
  EXPECT_TRUE(ISNEGINF(LOG(0)));
  // ISINF answers for the positive side only; the negative sentinel has its own test.
  EXPECT_FALSE(ISINF(LOG(0)));
  EXPECT_TRUE(ISNEGINF(LOGIT(0)));
  EXPECT_EQ(LOGIT(1), INFPATTERN);
  // The logarithm of the sentinel is the stored constant, about 709.09, exactly.
  EXPECT_EQ(LOG(INFPATTERN), LNINFIN);
  EXPECT_EQ(TRUNCEXP(-1000), 0.0);
}

TEST_F(MathElem, RoundingAndRemainders) {
  EXPECT_EQ(FLOOR(-2.5), -3);
  EXPECT_EQ(CEIL(-2.5), -2);
  EXPECT_EQ(CEIL(2.0), 2);
  EXPECT_EQ(FLOOR(3.0), 3);
  EXPECT_EQ(R_INT(-2.7), -2);
  EXPECT_EQ(IMOD(-7, 3), 2);
  EXPECT_EQ(IMOD(7, -3), -2);
  EXPECT_EQ(IMOD(5, 0), 5);
  // The smallest int divided by -1 overflows, and in C++ its % is undefined too, so this pair
  // needs its own answer. The value is spelled as a difference because 2147483648 does not fit an
  // int literal.
  EXPECT_EQ(IMOD(-2147483647 - 1, -1), 0);
  // Adding 7 * 300000000 = 2100000000 keeps the residue and brings the dividend well away from the
  // limit.
  EXPECT_EQ(IMOD(-2147483647 - 1, 7), IMOD(-2147483647 - 1 + 7 * 300000000, 7));
  // Here the sign follows the dividend: -7 - 3 * -2 = -1, where MODULO gives 2.
  EXPECT_EQ(REMAINDER(-7, 3), -1);
  // A zero divisor gives 0 here, but IMOD and MODULO hand back the dividend.
  EXPECT_EQ(REMAINDER(5, 0), 0);
  EXPECT_EQ(MODULO(-7, 3), 2);
  EXPECT_EQ(MODULO(7.5, -2), -0.5);
  EXPECT_EQ(MODULO(4, 0), 4);
}

TEST_F(MathElem, SignsAndIntegers) {
  EXPECT_EQ(SGN(-0.1), -1);
  EXPECT_EQ(SGN(0), 0);
  EXPECT_EQ(ISGN(5), 1);
  // A zero second argument counts as positive, so the magnitude 3 comes back unsigned.
  EXPECT_EQ(RSIGN(-3, 0), 3);
  EXPECT_EQ(RSIGN(3, -1e-9), -3);
  EXPECT_EQ(ISIGN(-2147483647 - 1, 1), -2147483647 - 1);  // wraps, as integers do
  // Two negative arguments give a negative divisor; one negative argument, as on the next line,
  // does not.
  EXPECT_EQ(GCD(-4, -6), -2);
  EXPECT_EQ(GCD(-4, 6), 2);
  EXPECT_EQ(GCD(12, 18), 6);
  EXPECT_EQ(GCD(5, 0), 5);
  EXPECT_EQ(GCD(0, 0), 0);
  EXPECT_EQ(GCD(-2147483647 - 1, -1), -1);
  EXPECT_EQ(LCM(4, 6), 12);
  EXPECT_EQ(LCM(0, 6), 0);
  // The product is 2^32 + 65536, so 65536 remains. The expected value is formed in unsigned
  // arithmetic, where wrapping is defined.
  EXPECT_EQ(LCM(65536, 65537), int32_t(uint32_t(65536u * 65537u)));  // kept to 32 bits
  EXPECT_EQ(MIN(1, 2), 1);
  EXPECT_EQ(IMAX(-1, -2), -1);
  EXPECT_EQ(wrap_add(2147483647, 1), -2147483647 - 1);
  EXPECT_EQ(wrap_mul(65536, 65536), 0);
  EXPECT_EQ(wrap_neg(-2147483647 - 1), -2147483647 - 1);
  // The shift count is taken modulo 32: 33 acts as 1. A plain C++ shift by 33 would be undefined.
  EXPECT_EQ(wrap_shl(1, 33), 2);
  // The shift fills with zeros, not the sign: the top four of 32 set bits remain, which is 15.
  EXPECT_EQ(wrap_shr(-1, 28), 15);
  double a = 1, b = 2;
  SWAPR(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST_F(MathElem, Primes) {
  const int primes[] = {2, 3, 5, 7, 11, 13, 97, 7919, 104729};
  const int composites[] = {-7, 0, 1, 4, 9, 25, 35, 49, 91, 7917, 104730, 169, 7921};  // 169 = 13^2, 7921 = 89^2 at the loop's limit
  for (int p : primes) EXPECT_TRUE(ISPRIME(p)) << p;
  for (int c : composites) EXPECT_FALSE(ISPRIME(c)) << c;
  // 2^31 - 1 is given as a double; trial divisors run to about 46341 before it can be called
  // prime.
  EXPECT_TRUE(ISPRIME(2147483647.0));
}

TEST_F(MathElem, TrigonometricEdges) {
  EXPECT_EQ(TAN(0), 0);
  EXPECT_EQ(ARCCOS(-1), PI);
  EXPECT_EQ(ARCCOS(0), PIDIV2);
  EXPECT_EQ(ARCSIN(1), PIDIV2);
  EXPECT_EQ(ARCSIN(-1), -PIDIV2);
  // The branch is odd around 0: -1 gives -PI / 4, not 3 * PI / 4.
  EXPECT_DOUBLE_EQ(ARCCOT(-1), -PI / 4);
  // No double's cosine rounds to exactly 0, so near pi/2 TAN is s / c.
  EXPECT_EQ(TAN(PIDIV2), masked_sin(PIDIV2) / masked_cos(PIDIV2));
  EXPECT_EQ(TAN(1e-300), 1e-300);  // cos = 1: the sine itself
  EXPECT_DOUBLE_EQ(FISHER(0.5), 0.5 * std::log(3.0));
  EXPECT_EQ(STANDARDIZE(7, 3, 2), 2);
}

TEST_F(MathElem, AnglesAndCoordinates) {
  EXPECT_EQ(NORMALIZEDEGREES(540), 180);
  EXPECT_EQ(NORMALIZEDEGREES(-180), 180);
  // Angles land in (-180, 180]: 181 - 360 = -179, while -180 itself moves to 180.
  EXPECT_EQ(NORMALIZEDEGREES(181), -179);
  // The angle is normalized before conversion: 270 degrees becomes -90, hence -PI / 2.
  EXPECT_DOUBLE_EQ(DEGTORAD(270), -PI / 2);
  EXPECT_DOUBLE_EQ(RADTODEG(PI / 3), 60);
  EXPECT_DOUBLE_EQ(NORMALIZERADIANS(3 * PI), PI);
  // One degree along a meridian. This also fixes the argument order: were 20 the latitude, the
  // distance would shrink by cos 20 degrees. The next line takes one degree along the equator.
  EXPECT_DOUBLE_EQ(EARTHDIST(10, 20, 11, 20), 111.19);
  EXPECT_DOUBLE_EQ(EARTHDIST(0, 0, 0, 1), 111.19);
  EXPECT_DOUBLE_EQ(RECTTOPOLARR(3, 4), 5);
  EXPECT_DOUBLE_EQ(RECTTOPOLARA(1, 1), PI / 4);
  // The plain arctangent of y / x is PI / 4 for this point as for (1, 1); the signs of both
  // coordinates are needed to reach the third quadrant.
  EXPECT_DOUBLE_EQ(RECTTOPOLARA(-1, -1), -PI / 4 + PI / 2 - PI);  // -3pi/4
  EXPECT_EQ(RECTTOPOLARA(-2, 0), PI);
  EXPECT_EQ(RECTTOPOLARA(2, 0), 0);
  // Polar and spherical round trips.
  double r = 2.5, a = 0.7, b = 1.1;
  // Round trips return the starting angles only because 0.7 and 1.1 lie inside the ranges of the
  // inverse functions.
  EXPECT_DOUBLE_EQ(RECTTOPOLARA(POLARTORECTX(r, a), POLARTORECTY(r, a)), a);
  double sx = SPHERETORECTX(r, a, b), sy = SPHERETORECTY(r, a, b), sz = SPHERETORECTZ(r, a, b);
  EXPECT_DOUBLE_EQ(RECTTOSPHERER(sx, sy, sz), r);
  EXPECT_DOUBLE_EQ(RECTTOSPHEREA1(sx, sy, sz), a);
  EXPECT_DOUBLE_EQ(RECTTOSPHEREA2(sx, sy, sz), b);
  // The origin has no direction, so the angle is a fixed convention rather than 0 / 0.
  EXPECT_DOUBLE_EQ(RECTTOSPHEREA2(0, 0, 0), PIDIV2);
}

TEST_F(MathElem, MachineParametersAndSentinels) {
  EXPECT_EQ(FBASE, 2);
  EXPECT_FALSE(F_ROUNDS);
  EXPECT_EQ(EXPOSIZE, 1075);
  EXPECT_EQ(EXPBITS, 10);
  EXPECT_EQ(LARGESTEXP, 1023);
  EXPECT_EQ(MANBITS, 52);
  EXPECT_NEAR(MACHINEEPSILON, 2.2204460492503e-16, 1e-28);
  EXPECT_NEAR(LNINFIN, 709.0895657128, 1e-9);
  // The sentinel is a finite double near 2^1023, about half the largest one, so ordinary values
  // above it also count as infinite.
  EXPECT_NEAR(INFPATTERN / std::ldexp(1.0, 1023), 1.0, 1e-12);
  EXPECT_EQ(NEGINFPATTERN, -INFPATTERN);
  EXPECT_NEAR(ABSZERO, 2.2250738750852e-308, 1e-320);
  EXPECT_EQ(NANPATTERN, -2.0);
  EXPECT_EQ(FACT_TABLE[0], 1);
  EXPECT_EQ(FACT_TABLE[10], 3628800);
  // ln 120! equals lgamma(121), which checks an entry far down the table.
  EXPECT_NEAR(LOG_FACT_TABLE[120], std::lgamma(121.0), 1e-10);
  EXPECT_TRUE(ISINF(NUMERICINFIN));
  EXPECT_TRUE(ISINF(HUGE_VAL));
  EXPECT_TRUE(ISNEGINF(-HUGE_VAL));
  EXPECT_FALSE(ISANINF(1e300));
  double nan = masked_ln(-1);
  EXPECT_TRUE(ISNAN(nan));
  // Ordered comparisons with a NaN are false, so it is not classed as infinite.
  EXPECT_FALSE(ISANINF(nan));  // quiet comparisons: no fault
  EXPECT_FALSE(ISNAN(HUGE_VAL));
  // A program that assigns INFINITY moves every test with it.
  double keep = INFPATTERN;
  // The tests compare against the variable's current value as a threshold, so 2e10 now counts as
  // infinite. The check between is non-fatal, so the saved value is restored even if it fails.
  INFPATTERN = 1e10;
  EXPECT_TRUE(ISINF(2e10));
  INFPATTERN = keep;
}
}  // namespace
