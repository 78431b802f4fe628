// The special functions and core probability routines against tables
// computed with R (tests/reference/problib_ref.R). Each tolerance states what the
// algorithm can reach, not what this build happens to reach.
#include "tests/unit/num_problib_util.h"

using problib_test::near;
using problib_test::read_table;

namespace {

// Cody and Hillstrom's fits and Stirling's series: near double precision
// (relative), absolute near the zeros of lnGamma at 1 and 2.
TEST(ProblibReference, LnGammaAndGamma) {
  auto t = read_table("problib_gamma.csv");
  int cx = t.col("x"), cl = t.col("lgamma"), cg = t.col("gamma");
  for (auto& r : t.rows) {
    double x = r[cx];
    EXPECT_TRUE(near(LNGAMMA(x), r[cl], 2e-14, 1e-15)) << "lgamma(" << x << ")";
    if (!std::isnan(r[cg])) {
      EXPECT_TRUE(near(GAMMA(x), r[cg], 2e-13, 0)) << "gamma(" << x << ")";
    }
  }
}

// The series and the continued fraction stop at a relative change of 1e-14;
// the prefactor e^(-x + a ln x - lnGamma(a)) loses digits as the shape grows
// (its exponent is of the order a ln a), so about 1e-14 a relative.
TEST(ProblibReference, IncompleteGamma) {
  auto t = read_table("problib_pgamma.csv");
  int ca = t.col("a"), cx = t.col("x"), cp = t.col("p"), cq = t.col("q");
  for (auto& r : t.rows) {
    double a = r[ca], x = r[cx];
    double tol = 1e-14 * (10 + a);
    EXPECT_TRUE(near(IGAMMA(a, x), r[cp], tol, 1e-15)) << "P(" << a << ", " << x << ")";
    EXPECT_TRUE(near(IGAMMAC(a, x), r[cq], tol, 1e-15)) << "Q(" << a << ", " << x << ")";
  }
}

// Continued fraction to 1e-14; the prefactor carries lnGamma sums of the
// order (a + b) ln(a + b).
TEST(ProblibReference, IncompleteBeta) {
  auto t = read_table("problib_pbeta.csv");
  int cx = t.col("x"), ca = t.col("a"), cb = t.col("b"), cp = t.col("p");
  for (auto& r : t.rows) {
    double x = r[cx], a = r[ca], b = r[cb];
    double tol = 1e-14 * (10 + a + b);
    EXPECT_TRUE(near(IBETA(x, a, b), r[cp], tol, 1e-15)) << "I(" << x << "; " << a << ", " << b << ")";
    EXPECT_TRUE(near(IBETAC(x, a, b), 1 - r[cp], tol, 1e-15));
  }
}

// Bisection stops when |I_x - p| <= 1e-14: x is right to 1e-14 over the
// density at the quantile, and the round trip holds to that same 1e-14, or to
// the step of I_x between neighbouring doubles where the density is steep
// (x next to 1 with b = 0.5).
TEST(ProblibReference, BetaInverseAndRoundTrip) {
  auto t = read_table("problib_qbeta.csv");
  int cp = t.col("p"), ca = t.col("a"), cb = t.col("b"), cq = t.col("q"), cd = t.col("dens");
  for (auto& r : t.rows) {
    double p = r[cp], a = r[ca], b = r[cb];
    double x = BETAINV(p, a, b);
    double tol = 2e-14 * (10 + a + b) / r[cd];
    EXPECT_TRUE(near(x, r[cq], 1e-12, tol)) << "qbeta(" << p << ", " << a << ", " << b << ")";
    double ulp_step = r[cd] * 1e-15;
    EXPECT_TRUE(near(IBETA(x, a, b), p, 0, 2e-14 * (10 + a + b) + ulp_step)) << "round trip " << p;
  }
}

// Through IBETA with the shapes 1/2 and df/2.
TEST(ProblibReference, StudentTUpperTail) {
  auto t = read_table("problib_pt.csv");
  int ct = t.col("t"), cd = t.col("df"), cu = t.col("upper");
  for (auto& r : t.rows) {
    EXPECT_TRUE(near(STUDENTT(r[ct], r[cd]), r[cu], 1e-14 * (10 + r[cd] / 2), 1e-15))
        << "pt(" << r[ct] << ", " << r[cd] << ")";
  }
}

TEST(ProblibReference, FUpperTail) {
  auto t = read_table("problib_pf.csv");
  int cf = t.col("f"), c1 = t.col("df1"), c2 = t.col("df2"), cu = t.col("upper");
  for (auto& r : t.rows) {
    double tol = 1e-14 * (10 + r[c1] + r[c2]);
    EXPECT_TRUE(near(FDIST(r[cf], r[c1], r[c2]), r[cu], tol, 1e-15))
        << "pf(" << r[cf] << ", " << r[c1] << ", " << r[c2] << ")";
  }
}

// The upper-tail points go through BETAINV: right to about 1e-14 over the
// density, and the tail area of the point given back.
TEST(ProblibReference, StudentTAndFPointsRoundTrip) {
  auto t = read_table("problib_qt.csv");
  int cp = t.col("p"), cd = t.col("df"), ct = t.col("t"), cf = t.col("dens");
  for (auto& r : t.rows) {
    double p = r[cp], df = r[cd];
    double x = STUDENTTINV(p, df);
    EXPECT_TRUE(near(x, r[ct], 1e-12, 1e-13 / r[cf])) << "qt(" << p << ", " << df << ")";
    EXPECT_TRUE(near(STUDENTT(x, df), p, 0, 1e-13)) << "round trip " << p << ", " << df;
  }
  auto f = read_table("problib_qf.csv");
  int fp = f.col("p"), f1 = f.col("df1"), f2 = f.col("df2"), ff = f.col("f"), fd = f.col("dens");
  for (auto& r : f.rows) {
    double p = r[fp], d1 = r[f1], d2 = r[f2];
    double x = FINV(p, d1, d2);
    double tol = 1e-14 * (10 + d1 + d2);
    EXPECT_TRUE(near(x, r[ff], 1e-12, tol / r[fd])) << "qf(" << p << ", " << d1 << ", " << d2 << ")";
    EXPECT_TRUE(near(FDIST(x, d1, d2), p, 0, tol)) << "round trip " << p;
  }
}

// Borwein's sum with n = 30 is good to double precision for s >= -1. Below,
// its terms (k+1)^-s grow and it loses about a digit per unit of s: 4e-12 at
// s = -4, 1e-8 at s = -7 (and from about s = -9 on it is no longer close).
TEST(ProblibReference, Zeta) {
  auto t = read_table("problib_zeta.csv");
  int cs = t.col("s"), cz = t.col("zeta");
  for (auto& r : t.rows) {
    double s = r[cs];
    double tol = s >= -1 ? 1e-14 : 1e-14 * std::pow(10.0, -s);
    EXPECT_TRUE(near(ZETA(s), r[cz], tol, tol)) << "zeta(" << s << ")";
  }
}

// Polynomial fits of orders 0 and 1 are good to about 2e-7 relative (I, K)
// and 1e-8 absolute (J, Y); the recurrences carry that error to order 5.
// The downward recurrence of I starts at m = 2 (n + trunc(sqrt(40 n))): for x
// well above m it has not settled, and I2(50) is off by about 1.4e-5.
TEST(ProblibReference, Bessel) {
  auto t = read_table("problib_bessel.csv");
  int cn = t.col("n"), cx = t.col("x"), ci = t.col("I"), cj = t.col("J"), ck = t.col("K"),
      cy = t.col("Y");
  for (auto& r : t.rows) {
    int16_t n = int16_t(r[cn]);
    double x = r[cx];
    int m = 2 * (n + int(std::sqrt(n * 40.0)));
    double itol = (n >= 2 && x > m) ? 3e-5 : 1e-6;
    EXPECT_TRUE(near(BESSI(n, x), r[ci], itol, 1e-12)) << "I" << n << "(" << x << ")";
    EXPECT_TRUE(near(BESSK(n, x), r[ck], 1e-6, 1e-12)) << "K" << n << "(" << x << ")";
    EXPECT_TRUE(near(BESSJ(n, x), r[cj], 1e-6, 1e-7)) << "J" << n << "(" << x << ")";
    EXPECT_TRUE(near(BESSY(n, x), r[cy], 1e-6, 1e-7)) << "Y" << n << "(" << x << ")";
  }
}

// Hart 5666 reaches double precision in absolute terms. Relative to the
// smaller tail it is good to 1e-13 up to |z| = 3; beyond, the fit (to
// |z| = 7.071) and the five-term continued fraction lose relative accuracy:
// 5e-11 at 5, 3e-9 at 7, 1e-8 at 7.5.
TEST(ProblibReference, NormalDistributionFunction) {
  auto t = read_table("problib_pnorm.csv");
  int cz = t.col("z"), cp = t.col("p"), cu = t.col("upper");
  for (auto& r : t.rows) {
    double z = r[cz];
    double got = NORMAL_CDF(z);
    double rel = std::fabs(z) <= 3 ? 1e-13 : (std::fabs(z) <= 5 ? 1e-10 : 2e-8);
    if (z <= 0)
      EXPECT_TRUE(near(got, r[cp], rel, 0)) << "pnorm(" << z << ")";
    else
      EXPECT_TRUE(near(1 - got, r[cu], rel, 2e-16)) << "upper pnorm(" << z << ")";
    EXPECT_TRUE(near(ERF(z / SQRT_2), 2 * r[cp] - 1, 0, 4e-16)) << "erf";
  }
}

// AS 70 is accurate to about 1.5e-8 absolute.
TEST(ProblibReference, NormalQuantile) {
  auto t = read_table("problib_qnorm.csv");
  int cp = t.col("p"), cq = t.col("q");
  for (auto& r : t.rows) EXPECT_TRUE(near(INV_NORMAL(r[cp]), r[cq], 0, 1.5e-8)) << "qnorm(" << r[cp] << ")";
}

TEST(ProblibReference, ChiSquaredUpperTail) {
  auto t = read_table("problib_pchisq.csv");
  int cx = t.col("x"), cd = t.col("df"), cu = t.col("upper");
  for (auto& r : t.rows)
    EXPECT_TRUE(near(CHISQ(r[cx], r[cd]), r[cu], 1e-14 * (10 + r[cd]), 1e-15))
        << "pchisq(" << r[cx] << ", " << r[cd] << ")";
}

// AS 91 stops when a Taylor step changes the value by less than 5e-7
// relative; the seven-term step leaves an error well below that.
TEST(ProblibReference, ChiSquaredQuantile) {
  auto t = read_table("problib_qchisq.csv");
  int cp = t.col("p"), cd = t.col("df"), cq = t.col("q");
  for (auto& r : t.rows)
    EXPECT_TRUE(near(INVCHISQ(r[cp], r[cd]), r[cq], 1e-7, 1e-300))
        << "qchisq(" << r[cp] << ", " << r[cd] << ")";
}

// Hill's algorithm 518 is designed for 12 digits, by the backward series up
// to K = 50 and by its corrected normal approximation above.
TEST(ProblibReference, VonMisesDistributionFunction) {
  auto t = read_table("problib_vonmises.csv");
  int ct = t.col("t"), ck = t.col("k"), cc = t.col("cdf");
  for (auto& r : t.rows) {
    double k = r[ck];
    EXPECT_TRUE(near(VONMISESCDF(r[ct], k), r[cc], 0, 1e-12)) << "vm(" << r[ct] << ", " << k << ")";
  }
}

}  // namespace
