// Bessel functions of problib (see problib.h): I, K, J and Y of orders 0 and 1
// by the polynomial fits of Abramowitz and Stegun (I, K) and the rational fits
// of Numerical Recipes (J, Y), and of integer order n by recurrences: downward
// with renormalisation for I and for J below its order, upward for J above
// it, K and Y. Called by the Bessel intrinsics and the von Mises and
// asymptotic-range distributions.
//
// Beyond the formulas: K and Y of a negative argument have no real value and
// stop the run with a check message; at 0, K is +infinity and Y -infinity
// (IEEE values, which ISINF and ISNEGINF recognise); values that leave the
// double range (I of a large argument, K and Y of a high order near 0) are
// the infinity sentinels instead of an overflow.
#include <cmath>
#include <limits>

#include "numeric/problib.h"

namespace {

constexpr double POS_INF = std::numeric_limits<double>::infinity();

// e^ax / sqrt(ax) times a factor, formed as one exponential where e^ax alone
// would overflow; INFPATTERN beyond the double range.
inline double grow(double ax, double factor) {
  if (ax < 700) return (TRUNCEXP(ax) / ESQRT(ax)) * factor;
  double e = ax - 0.5 * std::log(ax) + std::log(factor);
  if (e >= 709.78) return INFPATTERN;
  return TRUNCEXP(e);
}

// (x/2)^n / n!, the leading term of I_n and J_n: their value where x is so
// small that the downward recurrence would overflow.
inline double leading_term(int n, double ax) {
  return std::exp(n * std::log(ax / 2) - LNGAMMA(n + 1.0));
}

// Where m steps of size 2/ax would outgrow the rescaling (m 2/ax > 1e9).
inline bool too_small_for_recurrence(int m, double ax) { return ax < m * 2e-9; }

// The growing upward recurrences of K and Y stop at the sentinel before a
// step j (2/x) |value| could leave the double range.
constexpr double GROWTH_LIMIT = 1e300;
inline bool outgrows(double value, double step) {
  return std::fabs(value) > (step > 1 ? GROWTH_LIMIT / step : GROWTH_LIMIT);
}

}  // namespace

double BESSI0(double x) {
  double ax = std::fabs(x);
  if (ax < 3.75) {
    double y = (x / 3.75) * (x / 3.75);
    return 1 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 + y * (0.2659732 +
           y * (0.0360768 + y * 0.0045813)))));
  }
  double y = 3.75 / ax;
  return grow(ax, 0.39894228 + y * (0.01328592 + y * (0.00225319 + y * (-0.00157565 +
              y * (0.00916281 + y * (-0.02057706 + y * (0.02635537 + y * (-0.01647633 +
              y * 0.00392377))))))));
}

double BESSI1(double x) {
  double ax = std::fabs(x), ans;
  if (ax < 3.75) {
    double y = (x / 3.75) * (x / 3.75);
    ans = ax * (0.5 + y * (0.87890594 + y * (0.51498869 + y * (0.15084934 + y * (0.02658733 +
          y * (0.00301532 + y * 0.00032411))))));
  } else {
    double y = 3.75 / ax;
    double t = 0.02282967 + y * (-0.02895312 + y * (0.01787654 - y * 0.00420059));
    ans = grow(ax, 0.39894228 + y * (-0.03988024 + y * (-0.00362018 + y * (0.00163801 +
               y * (-0.01031555 + y * t)))));
  }
  return x < 0 ? -ans : ans;
}

double BESSK0(double x) {
  if (x < 0) CHECKGE0(x, "BESSELK arg x");
  if (x <= 2) {
    double y = x * x / 4;
    return (-LOG(x / 2) * BESSI0(x)) + (-0.57721566 + y * (0.4227842 + y * (0.23069756 +
           y * (0.0348859 + y * (0.00262698 + y * (0.0001075 + y * 7.4e-6))))));
  }
  double y = 2 / x;
  return (TRUNCEXP(-x) / ESQRT(x)) * (1.25331414 + y * (-0.07832358 + y * (0.02189568 +
         y * (-0.01062446 + y * (0.00587872 + y * (-0.0025154 + y * 0.00053208))))));
}

double BESSK1(double x) {
  if (x < 0) CHECKGE0(x, "BESSELK arg x");
  if (x < 1e-300) return POS_INF;  // 1/x leaves the double range
  if (x <= 2) {
    double y = x * x / 4;
    return (LOG(x / 2) * BESSI1(x)) + (1 / x) * (1 + y * (0.15443144 + y * (-0.67278579 +
           y * (-0.18156897 + y * (-0.01919402 + y * (-0.00110404 + y * (-4.686e-5)))))));
  }
  double y = 2 / x;
  return (TRUNCEXP(-x) / ESQRT(x)) * (1.25331414 + y * (0.23498619 + y * (-0.0365562 +
         y * (0.01504268 + y * (-0.00780353 + y * (0.00325614 + y * (-0.00068245)))))));
}

double BESSJ0(double x) {
  double ax = std::fabs(x);
  if (ax < 8) {
    double y = x * x;
    double n = 57568490574.0 + y * (-13362590354.0 + y * (651619640.7 + y * (-11214424.18 +
               y * (77392.33017 + y * (-184.9052456)))));
    double d = 57568490411.0 + y * (1029532985.0 + y * (9494680.718 + y * (59272.64853 +
               y * (267.8532712 + y * 1.0))));
    return n / d;
  }
  double z = 8 / ax, y = z * z, xx = ax - 0.785398164;
  double a = 1 + y * (-0.001098628627 + y * (2.734510407e-5 + y * (-2.073370639e-6 +
             y * 2.093887211e-7)));
  double b = -0.01562499995 + y * (0.0001430488765 + y * (-6.911147651e-6 +
             y * (7.621095161e-7 - y * 9.34945152e-8)));
  return ESQRT(0.636619772 / ax) * (std::cos(xx) * a - z * std::sin(xx) * b);
}

double BESSJ1(double x) {
  double ax = std::fabs(x), ans;
  if (ax < 8) {
    double y = x * x;
    double n = x * (72362614232.0 + y * (-7895059235.0 + y * (242396853.1 + y * (-2972611.439 +
               y * (15704.4826 + y * (-30.16036606))))));
    double d = 144725228442.0 + y * (2300535178.0 + y * (18583304.74 + y * (99447.43394 +
               y * (376.9991397 + y * 1.0))));
    return n / d;
  }
  double z = 8 / ax, y = z * z, xx = ax - 2.356194491;
  double a = 1 + y * (0.00183105 + y * (-3.516396496e-5 + y * (2.457520174e-6 +
             y * (-2.40337019e-7))));
  double b = 0.04687499995 + y * (-0.0002002690873 + y * (8.449199096e-6 +
             y * (-8.8228987e-7 + y * 1.05787412e-7)));
  ans = ESQRT(0.636619772 / ax) * (std::cos(xx) * a - z * std::sin(xx) * b);
  return x < 0 ? -ans : ans;
}

double BESSY0(double x) {
  if (x < 0) CHECKGE0(x, "BESSELY arg x");
  if (x < 8) {
    double y = x * x;
    double n = -2957821389.0 + y * (7062834065.0 + y * (-512359803.6 + y * (10879881.29 +
               y * (-86327.92757 + y * 228.4622733))));
    double d = 40076544269.0 + y * (745249964.8 + y * (7189466.438 + y * (47447.2647 +
               y * (226.1030244 + y * 1.0))));
    return (n / d) + 0.636619772 * BESSJ0(x) * LOG(x);
  }
  double z = 8 / x, y = z * z, xx = x - 0.785398164;
  double a = 1 + y * (-0.001098628627 + y * (2.734510407e-5 + y * (-2.073370639e-6 +
             y * 2.093887211e-7)));
  double b = -0.01562499995 + y * (0.0001430488765 + y * (-6.911147651e-6 +
             y * (7.621095161e-7 + y * (-9.34945152e-8))));
  return ESQRT(0.636619772 / x) * (std::sin(xx) * a + z * std::cos(xx) * b);
}

double BESSY1(double x) {
  if (x < 0) CHECKGE0(x, "BESSELY arg x");
  if (x < 1e-300) return -POS_INF;  // 1/x leaves the double range
  if (x < 8) {
    double y = x * x;
    double n = x * (-4900604943000.0 + y * (1275274390000.0 + y * (-51534381390.0 +
               y * (734926455.1 + y * (-4237922.726 + y * 8511.937935)))));
    double d = 24995805700000.0 + y * (424441966400.0 + y * (3733650367.0 + y * (22459040.02 +
               y * (102042.605 + y * (354.9632885 + y)))));
    return (n / d) + 0.636619772 * (BESSJ1(x) * LOG(x) - 1 / x);
  }
  double z = 8 / x, y = z * z, xx = x - 2.356194491;
  double a = 1 + y * (0.00183105 + y * (-3.516396496e-5 + y * (2.457520174e-6 +
             y * (-2.40337019e-7))));
  double b = 0.04687499995 + y * (-0.0002002690873 + y * (8.449199096e-6 +
             y * (-8.8228987e-7 + y * 1.05787412e-7)));
  return ESQRT(0.636619772 / x) * (std::sin(xx) * a + z * std::cos(xx) * b);
}

double BESSI(int16_t n, double x) {
  if (n == 0) return BESSI0(x);
  if (n == 1) return BESSI1(x);
  if (x == 0) return 0;
  CHECKGE0(n, "BESSELI arg n");
  double ax = std::fabs(x);
  int m = 2 * (n + int(std::sqrt(double(n) * IACC)));
  double ans;
  if (too_small_for_recurrence(m, ax)) {
    ans = leading_term(n, ax);
  } else {
    double tox = 2 / ax, bip = 0, bi = 1;
    ans = 0;
    for (int j = m; j >= 1; --j) {
      double bim = j * tox * bi + bip;
      bip = bi;
      bi = bim;
      if (std::fabs(bi) > BIGNO) {
        ans *= BIGNI;
        bi *= BIGNI;
        bip *= BIGNI;
      }
      if (j == n) ans = bip;
    }
    double i0 = BESSI0(x);
    if (ISINF(i0)) return (x < 0 && (n & 1)) ? NEGINFPATTERN : INFPATTERN;
    ans = ans * i0 / bi;
  }
  return (x < 0 && (n & 1)) ? -ans : ans;
}

double BESSJ(int16_t n, double x) {
  if (n == 0) return BESSJ0(x);
  if (n == 1) return BESSJ1(x);
  if (x == 0) return 0;
  CHECKGE0(n, "BESSELJ arg n");
  double ax = std::fabs(x), ans;
  if (ax > n) {
    double tox = 2 / ax;
    double bjm = BESSJ0(ax), bj = BESSJ1(ax);
    for (int j = 1; j <= n - 1; ++j) {
      double bjp = j * tox * bj - bjm;
      bjm = bj;
      bj = bjp;
    }
    ans = bj;
  } else {
    int m = 2 * ((n + int(std::sqrt(double(n) * IACC))) / 2);
    if (too_small_for_recurrence(m, ax)) {
      ans = leading_term(n, ax);
    } else {
      double tox = 2 / ax, sum = 0, bjp = 0, bj = 1;
      bool jsum = false;
      ans = 0;
      for (int j = m; j >= 1; --j) {
        double bjm = j * tox * bj - bjp;
        bjp = bj;
        bj = bjm;
        if (std::fabs(bj) > BIGNO) {
          bj *= BIGNI;
          bjp *= BIGNI;
          ans *= BIGNI;
          sum *= BIGNI;
        }
        if (jsum) sum += bj;
        jsum = !jsum;
        if (j == n) ans = bjp;
      }
      sum = 2 * sum - bj;
      ans /= sum;
    }
  }
  return (x < 0 && (n & 1)) ? -ans : ans;
}

double BESSK(int16_t n, double x) {
  if (n == 0) return BESSK0(x);
  if (n == 1) return BESSK1(x);
  CHECKGT0(n, "BESSELK arg n");
  if (x < 0) CHECKGE0(x, "BESSELK arg x");
  if (x < 1e-300) return POS_INF;  // as K1 there
  double tox = 2 / x, bkm = BESSK0(x), bk = BESSK1(x);
  for (int j = 1; j <= n - 1; ++j) {
    if (outgrows(bk, j * tox)) return INFPATTERN;
    double bkp = bkm + j * tox * bk;
    bkm = bk;
    bk = bkp;
  }
  return bk;
}

double BESSY(int16_t n, double x) {
  if (n == 0) return BESSY0(x);
  if (n == 1) return BESSY1(x);
  CHECKGT0(n, "BESSELY arg n");
  if (x < 0) CHECKGE0(x, "BESSELY arg x");
  if (x < 1e-300) return -POS_INF;  // as Y1 there
  double tox = 2 / x, bym = BESSY0(x), by = BESSY1(x);
  for (int j = 1; j <= n - 1; ++j) {
    if (outgrows(by, j * tox)) return by > 0 ? INFPATTERN : NEGINFPATTERN;
    double byp = j * tox * by - bym;
    bym = by;
    by = byp;
  }
  return by;
}
