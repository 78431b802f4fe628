// Bessel functions: special values, both branches of each fit, the
// recurrences' symmetries, the order checks and their messages, and the
// guarded ends (argument 0, negative arguments of K and Y, values beyond the
// double range). Accuracy over orders 0 to 5 is in num_problib_reference.
#include "tests/unit/num_problib_util.h"

namespace {

TEST(ProblibBessel, ValuesAtZero) {
  EXPECT_EQ(BESSI0(0), 1);
  EXPECT_EQ(BESSI1(0), 0);
  EXPECT_NEAR(BESSJ0(0), 1, 1e-8);  // N/D of the rational fit
  EXPECT_EQ(BESSJ1(0), 0);
  EXPECT_EQ(BESSI(5, 0), 0);
  EXPECT_EQ(BESSI(-1, 0), 0);  // 0 at x = 0 comes before the order check
  EXPECT_EQ(BESSJ(4, 0), 0);
  EXPECT_TRUE(ISNEGINF(BESSY0(0)));  // ln 0
  // K is +infinity and Y -infinity at 0, for every order.
  EXPECT_TRUE(ISINF(BESSK0(0)));
  EXPECT_TRUE(ISINF(BESSK1(0)));
  EXPECT_TRUE(ISINF(BESSK(3, 0)));
  EXPECT_TRUE(ISNEGINF(BESSY1(0)));
  EXPECT_TRUE(ISNEGINF(BESSY(2, 0)));
}

TEST(ProblibBessel, BranchesAndRecurrences) {
  EXPECT_NEAR(BESSJ0(2.404825557695773), 0, 1e-7);  // the first zero
  EXPECT_NEAR(BESSJ(2, 1), 0.1149, 1e-4);  // downward (1 <= 2)
  EXPECT_NEAR(BESSJ(2, 5), 0.0466, 1e-4);  // upward (5 > 2)
  // K0 on both sides of its branch point at 2.
  EXPECT_NEAR(BESSK0(2), 0.11389, 1e-5);
  EXPECT_NEAR(BESSK0(2.0000001), 0.11389, 1e-5);
  EXPECT_NEAR(BESSK0(2), BESSK0(2.0000001), 1e-7);
  // Odd orders are odd functions, even orders even.
  for (double x : {0.5, 2.0, 9.0}) {
    EXPECT_EQ(BESSJ(3, -x), -BESSJ(3, x));
    EXPECT_EQ(BESSJ(2, -x), BESSJ(2, x));
    EXPECT_EQ(BESSI(3, -x), -BESSI(3, x));
    EXPECT_EQ(BESSI(4, -x), BESSI(4, x));
    EXPECT_EQ(BESSI1(-x), -BESSI1(x));
    EXPECT_EQ(BESSJ1(-x), -BESSJ1(x));
  }
  // Orders 0 and 1 of the integer-order functions are the fixed fits.
  EXPECT_EQ(BESSI(1, 0.7), BESSI1(0.7));
  EXPECT_EQ(BESSK(0, 0.7), BESSK0(0.7));
  EXPECT_EQ(BESSY(1, 0.7), BESSY1(0.7));
}

TEST(ProblibBessel, OrderChecks) {
  EXPECT_MATH_ERROR(BESSJ(-1, 1), "Bad BESSELJ arg n should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(BESSI(-2, 1), "Bad BESSELI arg n should be >= 0 but = -2.0E+000");
  EXPECT_MATH_ERROR(BESSK(-1, 1), "Bad BESSELK arg n should be > 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(BESSY(-3, 1), "Bad BESSELY arg n should be > 0 but = -3.0E+000");
}

// K and Y have no real value for x < 0: a math error instead of the square
// root or logarithm of a negative number.
TEST(ProblibBessel, NegativeArgumentsOfKAndY) {
  EXPECT_MATH_ERROR(BESSK0(-1), "Bad BESSELK arg x should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(BESSK1(-3), "Bad BESSELK arg x should be >= 0 but = -3.0E+000");
  EXPECT_MATH_ERROR(BESSK(2, -1), "Bad BESSELK arg x should be >= 0 but = -1.0E+000");
  EXPECT_MATH_ERROR(BESSY0(-9), "Bad BESSELY arg x should be >= 0 but = -9.0E+000");
  EXPECT_MATH_ERROR(BESSY(4, -1), "Bad BESSELY arg x should be >= 0 but = -1.0E+000");
}

// Values beyond the double range are the sentinels; values still inside it
// are computed although e^x alone would overflow.
TEST(ProblibBessel, ExtremeArguments) {
  // I0(710) = e^710 / sqrt(2 pi 710) (1 + 1/(8 710) + ...), about 3.3e306.
  double i0 = BESSI0(710);
  EXPECT_NEAR(i0 / std::exp(710 - 0.5 * std::log(2 * 3.141592653589793 * 710)), 1, 1e-3);
  EXPECT_EQ(BESSI0(800), INFPATTERN);
  EXPECT_EQ(BESSI1(-800), -INFPATTERN);
  EXPECT_EQ(BESSI(3, 800), INFPATTERN);
  // So small an argument that the downward recurrence would overflow: the
  // leading term (x/2)^n / n!.
  EXPECT_NEAR(BESSI(2, 1e-100) / 1.25e-201, 1, 1e-12);
  EXPECT_NEAR(BESSJ(3, -2e-50) / (-1e-150 / 6), 1, 1e-12);
  // K and Y of a high order near 0 grow beyond the double range.
  EXPECT_EQ(BESSK(100, 0.001), INFPATTERN);
  EXPECT_EQ(BESSY(100, 0.001), NEGINFPATTERN);
  EXPECT_TRUE(ISINF(BESSK1(1e-310)));
  EXPECT_TRUE(ISNEGINF(BESSY1(1e-310)));
  EXPECT_TRUE(ISINF(BESSK(2, 1e-310)));
  EXPECT_TRUE(ISNEGINF(BESSY(3, 1e-310)));
  EXPECT_EQ(BESSI(2, 1e-310), 0);  // (x/2)^2 / 2 underflows
  EXPECT_EQ(BESSK(4, 1e300), 0);
  // Large arguments of J and Y stay small.
  EXPECT_LT(std::fabs(BESSJ(5, 1e6)), 1e-3);
  EXPECT_LT(std::fabs(BESSY(5, 1e6)), 1e-3);
}

}  // namespace
