// Gamma, beta, factorial and zeta functions of problib (see problib.h): lnGamma
// by the rational Chebyshev fits of Cody and Hillstrom (1967) and Stirling's
// series, the regularised incomplete gamma function by its series and
// continued fraction, the regularised incomplete beta function by its
// continued fraction (the forms of Numerical Recipes), the beta inverse by
// bisection, and zeta by Borwein's alternating-series algorithm with n = 30.
// Called by the distribution functions, the core probability routines and the
// intrinsic functions; ZETAINIT by INIT_MATH.
#include <cmath>

#include "numeric/problib.h"
#include "platform/console.h"
#include "numeric/problib_dist_local.h"

double ZC[ZETAN + 1];

namespace {

constexpr double EPS = 1e-14;  // relative tolerance of every iteration here

// Above this (ln DBL_MAX, less a little) e^x is not a double: the callers that
// exponentiate a logarithm return the infinity sentinel instead.
constexpr double LN_DBL_MAX = 709.78;

// Stirling's series is continued past LNINFIN up to where (x - 0.5) ln x
// itself would leave the double range.
constexpr double STIRLING_TOP = 2.5e305;

// Rational Chebyshev approximations of Cody and Hillstrom: numerator and
// denominator of degree 7, highest power first.
constexpr double R1_P[8] = {4.1208431858477,   85.6898206283132,  243.175243524421,
                            -261.721858385614, -922.261372880152, -517.638349802321,
                            -77.4106407133295, -2.20884399721618};
constexpr double R1_Q[8] = {1.0,              45.6467718758591, 377.837248482394,
                            951.323597679706, 846.075536202078, 262.308347026946,
                            24.4351966250631, 0.409779292109262};
constexpr double R2_P[8] = {5.15505761764082,  377.510679797217,  5268.98325591498,
                            19553.6055406304,  12043.1738098716,  -20648.2942053253,
                            -15086.3022876672, -1513.83183411507};
constexpr double R2_Q[8] = {1.0,              128.909318901296, 3039.90304143943,
                            22029.5621441566, 57120.255396025,  52622.8638384119,
                            14402.0903717009, 698.327414057351};
constexpr double R3_P[8] = {-10377.0165173298, -982710.228142049, -19718301.1586092,
                            -87316754.3823839, 111938535.429986,  481807710.277363,
                            -244832176.903288, -240798698.017337};
constexpr double R3_Q[8] = {1.0,               -2015.27519550048, -311406.284734067,
                            -10485775.8304994, -111925411.626332, -404435928.291436,
                            -435370714.804374, -79026111.1418763};
// Stirling coefficients P25 .. P29.
constexpr double S_P[5] = {0.000806588089900001, -0.0005949973108889, 0.00079365006754279,
                           -0.00277777777688189, 0.083333333333333};

// One of the ratios R1, R2, R3 by Horner's rule.
inline double rational(const double (&p)[8], const double (&q)[8], double x) {
  double n = p[0], d = q[0];
  for (int i = 1; i < 8; ++i) {
    n = n * x + p[i];
    d = d * x + q[i];
  }
  return n / d;
}

// lnGamma for x > 0 (steps 2 to 8 of LNGAMMA).
double lngamma_pos(double x) {
  if (x == 0) return INFPATTERN;
  if (x <= 0.5) {
    if (x < MACHINEEPSILON) return -std::log(x);
    return x * rational(R1_P, R1_Q, x + 1) - std::log(x);
  }
  if (x <= 1.5) return (x - 1) * rational(R1_P, R1_Q, x);
  if (x <= 4) return (x - 2) * rational(R2_P, R2_Q, x);
  if (x <= 12) return rational(R3_P, R3_Q, x);
  // Stirling's series, also above LNINFIN (where the value is still a
  // double), so lnGamma(1000) and the gamma functions of large shapes work.
  if (x > STIRLING_TOP) return INFPATTERN;
  double y = x < 1e150 ? 1 / (x * x) : 0;  // x * x would overflow; the term is nil there
  double s = (((S_P[0] * y + S_P[1]) * y + S_P[2]) * y + S_P[3]) * y + S_P[4];
  return (x - 0.5) * std::log(x) - x + 0.918938533204673 + (1 / x) * s;
}

// e^lg, or the infinity sentinel where that is not a double.
inline double exp_or_inf(double lg) {
  if (lg >= LN_DBL_MAX) return INFPATTERN;
  return TRUNCEXP(lg);
}

constexpr const char* GAMMA_WARNING = "gamma SDF didn't completely converge";
constexpr const char* BETA_WARNING = "beta CDF did not converge";

// Series for P(a, x), a > 0.
double GSER(double a, double x) {
  double g = LNGAMMA(a);
  if (x <= 0) return 0;
  double ap = a, del = 1 / a, sum = del;
  for (int n = 1; n <= ITMAX; ++n) {
    ap = ap + 1;
    del = del * x / ap;
    sum = sum + del;
    if (std::fabs(del) < std::fabs(sum) * EPS) return sum * TRUNCEXP(-x + a * std::log(x) - g);
  }
  warning_line(GAMMA_WARNING, CONSOLE_PAST_OUTPUT);
  return sum * TRUNCEXP(-x + a * std::log(x) - g);
}

// Continued fraction for Q(a, x), x >= a + 1. Where the prefactor
// e^(-x + a ln x - lnGamma(a)) is 0 in double the result is 0 without the
// fraction, whose terms would overflow for x near the top of the range.
double GAMCF(double a, double x) {
  double g = LNGAMMA(a);
  if (-x + a * std::log(x) - g < -746) return 0;
  double gold = 0, G = 0;
  double a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
  for (int n = 1; n <= ITMAX; ++n) {
    double ana = n - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0) {
      fac = 1 / a1;
      G = b1 * fac;
      if (std::fabs((G - gold) / G) < EPS) return TRUNCEXP(-x + a * std::log(x) - g) * G;
      gold = G;
    }
  }
  warning_line(GAMMA_WARNING, CONSOLE_PAST_OUTPUT);
  return TRUNCEXP(-x + a * std::log(x) - g) * G;
}

// Shape check of the incomplete gamma functions. A shape of 0 is the limit of
// the law at 0 (chi-squared with 0 degrees of freedom, which CHISQ accepts):
// P(0, x) is 1 for x > 0 and 0 otherwise, without dividing by the shape.
// Below 1e-300 (where 1/a would overflow) P(a, x) is that limit in double.
inline void check_shape(double a, const char* name) {
  if (!(a >= 0)) CHECKGE0(a, name);
}
constexpr double NIL_SHAPE = 1e-300;

// ---- Large shapes ----
// From a = LARGE_SHAPE on, the series and the fraction need about 10 sqrt(a)
// rounds where x is near a (past ITMAX from a ~ 500), and their prefactor
// e^(-x + a ln x - lnGamma(a)) loses digits to cancellation (a ln x is
// 1.6e8 at a = 1e7). There the prefactor is formed from a log1p(t) - a t
// with t = (x - a)/a and Stirling's series for lnGamma, and the rounds may
// run to 20 sqrt(a). From a = TEMME_SHAPE on, Temme's uniform asymptotic
// expansion to its first term (error of order a^-3/2 times the leading
// correction, below 1e-13 there) replaces the rounds entirely.
constexpr double LARGE_SHAPE = 500;
constexpr double TEMME_SHAPE = 1e9;
constexpr double LN_SQRT_2PI = 0.91893853320467274178;
constexpr double LN2_G = 0.69314718055994530942;

// log(1 + t) - t, without the cancellation of the two for small t.
double log1pmx(double t) {
  if (std::fabs(t) > 0.1) return std::log1p(t) - t;
  double term = t, sum = 0;
  for (int k = 2; k < 60; ++k) {
    term *= -t;
    double add = term / k;
    sum += add;
    if (std::fabs(add) < 1e-17 * std::fabs(sum)) break;
  }
  return sum;
}

// ln(x/a) - (x - a)/a for x > 0: log1pmx of t = (x - a)/a, except far below
// the shape, where t rounds to -1 and log1p(t) would be ln 0: there the
// logarithm of the ratio is the difference of the logarithms.
double log1pmx_ratio(double x, double a) {
  double t = (x - a) / a;
  if (t < -0.5) return (masked_ln(x) - masked_ln(a)) - t;
  return log1pmx(t);
}

// a l for a > 0 where the product may leave the double range (a shape at
// the infinity sentinel): minus infinity (l < 0 always here) beyond it.
inline double times(double a, double l) {
  if (a > 1 && std::fabs(l) > 1e300 / a) return l < 0 ? -__builtin_inf() : __builtin_inf();
  return a * l;
}

// The logarithm of e^-x x^a / Gamma(a) for a >= LARGE_SHAPE.
double large_log_prefactor(double a, double x) {
  double a2 = a < 1e17 ? a * a : 1e34;  // past 1e17 the remainder is 1/(12 a)
  double stirling = (1.0 / 12 - (1.0 / 360 - 1.0 / (1260 * a2)) / a2) / a;  // lnGamma's remainder
  return times(a, log1pmx_ratio(x, a)) + 0.5 * std::log(a) - LN_SQRT_2PI - stirling;
}

int large_rounds(double a) { return ITMAX + int(20 * std::sqrt(a)); }

// The series of P(a, x) without its prefactor, x < a + 1. In long double:
// the thousands of products of the terms would otherwise carry their
// rounding (n units of 1e-16) into the sum.
double gser_sum(double a, double x) {
  long double ap = a, del = 1 / (long double)a, sum = del, lx = x;
  const int rounds = large_rounds(a);
  for (int n = 1; n <= rounds; ++n) {
    ap = ap + 1;
    del = del * lx / ap;
    sum = sum + del;
    if (del < sum * 1e-18L) break;
  }
  return double(sum);
}

// P(a, x) by the series, x < a + 1, a >= LARGE_SHAPE.
double large_gser(double a, double x) {
  if (x <= 0) return 0;
  double lp = large_log_prefactor(a, x);
  if (lp < -746) return 0;
  return gser_sum(a, x) * TRUNCEXP(lp);
}

// Q(a, x) by the continued fraction, x >= a + 1, a >= LARGE_SHAPE.
double large_gamcf(double a, double x) {
  double lp = large_log_prefactor(a, x);
  if (lp < -746) return 0;
  // In long double, as the series.
  long double gold = 0, G = 0, lx = x;
  long double a0 = 1, a1 = lx, b0 = 0, b1 = 1, fac = 1;
  const int rounds = large_rounds(a);
  for (int n = 1; n <= rounds; ++n) {
    long double ana = n - (long double)a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    long double anf = n * fac;
    a1 = lx * a0 + anf * a1;
    b1 = lx * b0 + anf * b1;
    if (a1 != 0) {
      fac = 1 / a1;
      G = b1 * fac;
      long double change = (G - gold) / G;
      if (change < 0) change = -change;
      if (change < 1e-18L) break;
      gold = G;
    }
  }
  return TRUNCEXP(lp) * double(G);
}

// Temme: Q(a, x) = erfc(eta sqrt(a/2))/2 + R with R = e^(-a eta^2/2) /
// sqrt(2 pi a) C0(eta), lambda = x/a, eta = sign(lambda - 1) sqrt(2 (lambda
// - 1 - ln lambda)), C0 = 1/(lambda - 1) - 1/eta (its series near eta = 0).
// upper: Q; otherwise P = 1 - Q, formed without the subtraction.
double temme(double a, double x, bool upper) {
  double t = (x - a) / a;
  double d = -log1pmx_ratio(x, a);  // lambda - 1 - ln lambda >= 0
  double eta = std::sqrt(2 * (d > 0 ? d : 0));
  if (t < 0) eta = -eta;
  double c0;
  if (std::fabs(eta) < 1e-3)
    c0 = -1.0 / 3 + eta * (1.0 / 12 + eta * (-2.0 / 135 + eta * (1.0 / 864)));
  else
    c0 = 1 / t - 1 / eta;
  // a d beyond 800 (a shape at the infinity sentinel) leaves e^(-a d) at 0
  // without forming the product.
  double r = d > 800 / a ? 0 : TRUNCEXP(-a * d) / (std::sqrt(2 * PI) * std::sqrt(a)) * c0;
  double z = eta * std::sqrt(a / 2);
  double q = upper ? 0.5 * std::erfc(z) + r : 0.5 * std::erfc(-z) - r;
  if (q < 0) return 0;
  if (q > 1) return 1;
  return q;
}

// P(a, x) (upper false) or Q(a, x) (upper true) for a >= LARGE_SHAPE.
double large_shape(double a, double x, bool upper) {
  if (!(x > 0)) return upper ? 1 : 0;
  if (a >= TEMME_SHAPE) return temme(a, x, upper);
  if (x < a + 1) {
    double p = large_gser(a, x);
    return upper ? 1 - p : p;
  }
  double q = large_gamcf(a, x);
  return upper ? q : 1 - q;
}

// Floor of the modified Lentz recurrences below: a partial denominator that
// comes out as 0 is moved to it instead of being divided by.
constexpr double FPMIN = 1e-300;

// Rounds of the beta fraction: about sqrt(max(a, b)) are needed near the
// mean, so large shapes get more than ITMAX.
// Capped at 10^5 (shapes to 10^8 converge; a shape at the infinity sentinel
// would ask for 10^154).
int beta_rounds(double a, double b) {
  double r = 10 * std::sqrt(a > b ? a : b);
  return ITMAX + (r < 1e5 ? int(r) : 100000);
}

// Continued fraction for the incomplete beta function (modified Lentz):
// I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) times its value, for x below the
// mean; no term overflows for any shape. y = 1 - x: with x near 1 (a large
// shape) the first denominator 1 - (a + b) x/(a + 1) is formed from it, as
// (1 - b + (a + b) y)/(a + 1), which does not cancel.
double BETACF(double a, double b, double x, double y) {
  const double d0 = x > 0.5 ? (1 - b + (a + b) * y) / (a + 1) : 1 - (a + b) * x / (a + 1);
  bool converged;
  const double h = problib_dist::beta_fraction(a, b, x, d0, beta_rounds(a, b), EPS, [](int) {}, converged);
  if (converged) return h;
  warning_line(BETA_WARNING, CONSOLE_PAST_OUTPUT);
  return h;
}

// Stirling's remainder lnGamma(x) - ((x - 0.5) ln x - x + ln sqrt(2 pi)) for
// x >= 10, to double precision.
double stirling_rest(double x) {
  if (x > 1e17) return (1.0 / 12) / x;
  double y = 1 / (x * x);
  return (1.0 / 12 +
          y * (-1.0 / 360 +
               y * (1.0 / 1260 +
                    y * (-1.0 / 1680 + y * (1.0 / 1188 + y * (-691.0 / 360360 + y * (1.0 / 156))))))) /
         x;
}

// ln B(a, b) for a, b > 0. With both shapes from 10 on, from Stirling's
// series with the large terms of the three lnGammas cancelled by hand (they
// are 10^4 times the result at shapes of 10^4, and their rounding would be
// the result's error).
double lnbeta(double a, double b) {
  double p = a < b ? a : b, q = a < b ? b : a;
  if (p < 10 && q >= 10) {
    // lnGamma(q) - lnGamma(p + q) by Stirling's series with its large terms
    // cancelled by hand (the t density's B(1/2, df/2) at df = 10^6).
    double corr = stirling_rest(q) - stirling_rest(p + q);
    return LNGAMMA(p) + corr + p - p * std::log(p + q) + (q - 0.5) * std::log1p(-p / (p + q));
  }
  if (p >= 10) {
    // (two shapes at the sentinel: p + q is no double, its half is)
    const bool top = q > 1e300;
    double corr = stirling_rest(p) + stirling_rest(q) -
                  (top ? (1.0 / 24) / (0.5 * p + 0.5 * q) : stirling_rest(p + q));
    double r = top ? (0.5 * p) / (0.5 * p + 0.5 * q) : p / (p + q);
    return -0.5 * std::log(q) + LN_SQRT_2PI + corr + (p - 0.5) * std::log(r) + q * std::log1p(-r);
  }
  double la = LNGAMMA(a), lb = LNGAMMA(b), lab = LNGAMMA(a + b);
  if (std::fabs(la) < 1e307 && std::fabs(lb) < 1e307) return la + lb - lab;
  return (la - lab) + lb;
}

// ln of x^a y^b / B(a, b), y = 1 - x, from lx = ln x and ly = ln y. With
// both shapes from 10 on, a ln x and b ln y are 10^6 times ln 0.5 at shapes of 10^6 and their rounding
// alone would be 1e-10 of the value: there the front is formed around the
// mean x0 = a/(a + b), where the large terms cancel by hand, from
// a (ln(x/x0) - (x - x0)/x0) + b (ln(y/y0) - (y - y0)/y0) (the first-order
// terms are equal and opposite) and Stirling's series.
inline double ln_beta_front(double x, double y, double lx, double ly, double a, double b) {
  if (a >= 10 && b >= 10 && x > 0 && y > 0) {
    // Through h = (a + b)/2, which stays a double for two shapes at the
    // sentinel; the shapes' products with the logarithms held at -oo past
    // the range.
    const double h = 0.5 * a + 0.5 * b;
    double x0 = (0.5 * a) / h, y0 = (0.5 * b) / h;
    double rest = stirling_rest(a) + stirling_rest(b) - (h > 5e16 ? (1.0 / 24) / h : stirling_rest(a + b));
    return 0.5 * (std::log(a) + std::log(b) - std::log(h) - LN2_G) - LN_SQRT_2PI - rest +
           times(a, log1pmx_ratio(x, x0)) + times(b, log1pmx_ratio(y, y0));
  }
  // (a shape at the infinity sentinel times a logarithm leaves the range: -oo)
  return -lnbeta(a, b) + times(a, lx) + times(b, ly);
}
inline double ln_beta_front(double x, double y, double a, double b) {
  return ln_beta_front(x, y, masked_ln(x), masked_ln(y), a, b);
}

// ln(1 - e^l) for l < 0, without the cancellation near l = 0.
inline double ln1m_exp(double l) {
  if (l > -0.693) return masked_ln(-std::expm1(l));
  return std::log1p(-std::exp(l));
}

// Past this size of both shapes the fraction needs more than its rounds
// within a standard deviation of the mean (about sqrt(a + b) / 4 of them at
// the mean itself; 45000 at shapes of 1e12, 1e7 at 1e20), and at two
// shapes at the sentinel a + b is no double. There the law is normal to
// the leading correction of the uniform expansion, exact to the double.
constexpr double HUGE_BETA_SHAPE = 1e11;

// I_x(a, b) (upper false) or 1 - I_x(a, b) for a, b > HUGE_BETA_SHAPE within
// a standard deviation of the mean p = a/(a + b), q = 1 - p: with n = a + b,
// d = x - p, u = d/sqrt(p q) (|u| < 1/sqrt(n)), n eta^2/2 = E =
// -(a ln(1 + d/p) + b ln(1 - d/q)) with eta of the sign of d,
// I = erfc(-eta sqrt(n/2))/2 + e^-E / sqrt(2 pi n) C0, C0 = 1/eta - 1/u.
// C0 by its series in u: alpha/3 - (alpha^2/12 + 1/4) u with alpha = (q -
// p)/sqrt(p q); the next term is (alpha u)^2 ~ 1/min(a, b) of it, and the
// expansion's next term 1/min(a, b) of the correction, itself of the order
// 1/sqrt(min(a, b)) of I. Both logarithms take the one d (formed by the
// caller beside the mean in long double): their first-order terms cancel
// only for the same d, and with x and 1 - x rounded apart, or p rounded,
// E would carry an error of 1e-16 over the standard deviation (1e-10 of I
// at shapes of 1e12). rn is sqrt(n), formed from the halves.
double ibeta_huge_center(double a, double b, double p, double q, double d, double u, double rn,
                         bool upper, bool log) {
  const double e = -(times(a, log1pmx(d / p)) + times(b, log1pmx(-d / q)));
  const double E = e > 0 ? e : 0;
  const double w = d < 0 ? -std::sqrt(E) : std::sqrt(E);
  const double alpha = (q - p) / (std::sqrt(p) * std::sqrt(q));
  const double c0 = alpha / 3 - (alpha * alpha / 12 + 0.25) * u;
  const double r = TRUNCEXP(-E) / (std::sqrt(2 * PI) * rn) * c0;
  double v = upper ? 0.5 * std::erfc(w) - r : 0.5 * std::erfc(-w) + r;
  if (v < 0) v = 0;
  if (v > 1) v = 1;
  return log ? masked_ln(v) : v;
}

// The incomplete beta function on the side where its fraction converges:
// upper false gives I_x(a, b), upper true 1 - I_x(a, b); y = 1 - x as the
// caller formed it. Below the mean the fraction gives I, else it gives the
// complement from the mirrored law (I_x(a, b) = 1 - I_y(b, a)), so the small
// side is never 1 minus a number near 1. log: the logarithm of the value.
// lx and ly are ln x and ln y, which may lie below the double range (x or y
// itself 0 then): a t with 1e200 for its T has y = 1e-400.
double ibeta_side_l(double x, double y, double lx, double ly, double a, double b, bool upper,
                    bool log) {
  if (!(lx > -__builtin_inf())) return log ? (upper ? 0.0 : -__builtin_inf()) : (upper ? 1.0 : 0.0);
  if (!(ly > -__builtin_inf())) return log ? (upper ? -__builtin_inf() : 0.0) : (upper ? 0.0 : 1.0);
  if (a > HUGE_BETA_SHAPE && b > HUGE_BETA_SHAPE) {
    // (halves: a + b may be no double; d from the smaller of x and y, which
    // holds more of its digits)
    const double h = 0.5 * a + 0.5 * b;
    const double p = (0.5 * a) / h, q = (0.5 * b) / h;
    const long double n = (long double)a + b;
    const double d = x <= 0.5 ? double(x - a / n) : double(b / n - y);
    const double u = d / (std::sqrt(p) * std::sqrt(q));
    const double rn = std::sqrt(2.0) * std::sqrt(h);
    if (std::fabs(u) < 1 / rn) return ibeta_huge_center(a, b, p, q, d, u, rn, upper, log);
  }
  double lf = ln_beta_front(x, y, lx, ly, a, b);
  // The fraction in x gives I below the mean. Above x = 1/2 the test is made
  // on y, which keeps the digits x loses next to 1 (a mean of 1 - 1e-300);
  // halves keep the sum of two shapes at the sentinel a double.
  const double hs = 0.5 * a + 0.5 * b + 1;
  bool direct = x > 0.5 ? y > (0.5 * b + 0.5) / hs : x < (0.5 * a + 0.5) / hs;
  double l;
  if (lf < -1e19)
    // The fraction's factor lies within e^+-2000 of 1, below half an ulp of
    // this logarithm (and its terms may overflow with the shapes that make
    // it: a + b at the sentinel).
    l = lf;
  else
    l = direct ? lf + masked_ln(BETACF(a, b, x, y)) - masked_ln(a)
               : lf + masked_ln(BETACF(b, a, y, x)) - masked_ln(b);
  if (l > 0) l = 0;
  bool same = direct != upper;  // the fraction gives the side asked for
  if (log) return same ? l : ln1m_exp(l);
  if (same) return TRUNCEXP(l);
  return -std::expm1(l);
}

double ibeta_side(double x, double y, double a, double b, bool upper, bool log) {
  if (!(x > 0)) return log ? (upper ? 0.0 : -__builtin_inf()) : (upper ? 1.0 : 0.0);
  if (!(y > 0)) return log ? (upper ? -__builtin_inf() : 0.0) : (upper ? 0.0 : 1.0);
  return ibeta_side_l(x, y, masked_ln(x), masked_ln(y), a, b, upper, log);
}

// ---- lnGamma(1 + a) for small a ----
// zeta(k) - 1 for k = 2 .. 41.
constexpr double ZETA_M1[40] = {
    0.64493406684822643647, 0.20205690315959428540, 0.082323233711138191516,
    0.036927755143369926331, 0.017343061984449139715, 0.0083492773819228268398,
    0.0040773561979443393787, 0.0020083928260822144179, 0.00099457512781808533715,
    0.00049418860411946455870, 0.00024608655330804829864, 0.00012271334757848914675,
    6.1248135058704829259e-5, 3.0588236307020493552e-5, 1.5282259408651871733e-5,
    7.6371976378997622736e-6, 3.8172932649998398565e-6, 1.9082127165539389257e-6,
    9.5396203387279611315e-7, 4.7693298678780646312e-7, 2.3845050272773299000e-7,
    1.1921992596531107307e-7, 5.9608189051259479612e-8, 2.9803503514652280186e-8,
    1.4901554828365041235e-8, 7.4507117898354294920e-9, 3.7253340247884570548e-9,
    1.8626597235130490064e-9, 9.3132743241966818287e-10, 4.6566290650337840730e-10,
    2.3283118336765054920e-10, 1.1641550172700519776e-10, 5.8207720879027008892e-11,
    2.9103850444970996869e-11, 1.4551921891041984236e-11, 7.2759598350574810145e-12,
    3.6379795473786511902e-12, 1.8189896503070659476e-12, 9.0949478402638892825e-13,
    4.5474737830421540268e-13};
constexpr double EULER_GAMMA = 0.57721566490153286061;

// lnGamma(1 + a) for 0 <= a < 1 without forming 1 + a, whose rounding is a
// relative error of 1e-16/a in the result: -ln(1 + a) + (1 - gamma) a +
// sum (-1)^k (zeta(k) - 1) a^k / k.
double lngamma1p(double a) {
  double sum = 0, pk = -a;  // (-a)^(k-1)
  for (int k = 2; k <= 41; ++k) {
    pk *= -a;
    double term = ZETA_M1[k - 2] * pk / k;
    sum += term;
    if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
  }
  return -std::log1p(a) + (1 - EULER_GAMMA) * a + sum;
}

// Q(a, x) for a < 1 and x < a + 1 directly: with x^a/Gamma(1 + a) = e^t,
// Q = (1 - e^t) - e^t a sum_{n>=1} (-x)^n / (n! (a + n)). For a small Q is
// of the size of a and 1 - P would keep only its first digits.
double small_shape_q(double a, double x) {
  double t = a * masked_ln(x) - lngamma1p(a);
  double term = 1, sum = 0;
  for (int n = 1; n <= ITMAX; ++n) {
    term *= -x / n;
    double add = term / (a + n);
    sum += add;
    if (std::fabs(add) < 1e-17 * std::fabs(sum)) break;
  }
  double q = -std::expm1(t) - TRUNCEXP(t) * a * sum;
  return q < 0 ? 0 : (q > 1 ? 1 : q);
}

// The continued fraction of Q(a, x) without its prefactor, x >= a + 1
// (modified Lentz: no term overflows, even for x near the top of the range).
double gcf_value(double a, double x) {
  double b = x + 1 - a, c = 1 / FPMIN, d = 1 / b, h = d;
  const int rounds = large_rounds(a);
  for (int i = 1; i <= rounds; ++i) {
    double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < FPMIN) d = FPMIN;
    c = b + an / c;
    if (std::fabs(c) < FPMIN) c = FPMIN;
    d = 1 / d;
    double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < EPS) break;
  }
  return h;
}

// The logarithm of e^-x x^a / Gamma(a), the density of the gamma law times x.
// From a shape of 10 on, around the shape, where -x and a ln x cancel, with
// Stirling's series for lnGamma(a) (the densities' logarithms at shapes of
// 100 to 10^4 keep their digits).
inline double ln_gamma_front(double a, double x) {
  if (a >= LARGE_SHAPE) return large_log_prefactor(a, x);
  if (a >= 10 && x > 0)
    return times(a, log1pmx_ratio(x, a)) + 0.5 * std::log(a) - LN_SQRT_2PI - stirling_rest(a);
  return -x + a * masked_ln(x) - LNGAMMA(a);
}

}  // namespace

// ---- Logarithms of the incomplete gamma function --------------------------

double ln_igamma(double a, double x, bool upper, double* ln_front) {
  check_shape(a, upper ? "IGAMMAC arg a" : "IGAMMA arg a");
  if (ln_front) *ln_front = -__builtin_inf();
  if (std::isnan(x)) return x;
  if (!(x > 0)) return upper ? 0.0 : -__builtin_inf();
  if (ISINF(x) || a < NIL_SHAPE) return upper ? -__builtin_inf() : 0.0;
  double lp = ln_gamma_front(a, x);
  if (a >= TEMME_SHAPE) {
    if (ln_front) *ln_front = lp;
    return masked_ln(temme(a, x, upper));
  }
  if (ln_front) *ln_front = lp;
  if (x < a + 1) {
    if (upper && a < 1) return masked_ln(small_shape_q(a, x));
    double l = lp + masked_ln(gser_sum(a, x));
    if (l > 0) l = 0;
    return upper ? ln1m_exp(l) : l;
  }
  double l = lp + masked_ln(gcf_value(a, x));
  if (l > 0) l = 0;
  return upper ? l : ln1m_exp(l);
}

// ---- Incomplete beta on a given pair x, 1 - x --------------------------------

double ibeta_xy(double x, double y, double a, double b, bool upper) {
  return ibeta_side(x, y, a, b, upper, false);
}

double ln_ibeta(double x, double y, double a, double b, bool upper) {
  return ibeta_side(x, y, a, b, upper, true);
}

double ibeta_logs(double lx, double ly, double a, double b, bool upper, bool log) {
  return ibeta_side_l(TRUNCEXP(lx), TRUNCEXP(ly), lx, ly, a, b, upper, log);
}

double ln_beta(double a, double b) { return lnbeta(a, b); }

double ln_gamma_density_front(double a, double x) { return ln_gamma_front(a, x); }

double ln_beta_density_front(double x, double y, double a, double b) {
  return ln_beta_front(x, y, a, b);
}

double ln_beta_density_front(double x, double y, double lx, double ly, double a, double b) {
  return ln_beta_front(x, y, lx, ly, a, b);
}

// ---- lnGamma and Gamma ----------------------------------------------------

double LNGAMMA(double x) {
  if (x < 0) {
    if (x == std::floor(x)) return INFPATTERN;  // a pole
    double y = -x;
    double f = y - std::floor(y);
    double refl = std::log(std::fabs(PI / std::sin(PI * f)));
    return refl - lngamma_pos(y + 1);
  }
  return lngamma_pos(x);
}

// The sign of Gamma is restored for negative x (it is negative on (-1, 0),
// (-3, -2), ...). Poles and values beyond the double range give INFPATTERN.
// The sign of Gamma(x): LNGAMMA is the logarithm of its magnitude, and Gamma
// is negative between the poles -1 and 0, -3 and -2, and so on.
static double gamma_sign(double x) {
  return (x < 0 && std::fmod(std::floor(x), 2.0) != 0) ? -1.0 : 1.0;
}

double GAMMA(double x) {
  if (x >= 1 && x <= MAX_FACT + 1 && x == std::floor(x)) return FACT_TABLE[int(x) - 1];
  double lg = LNGAMMA(x);
  if (ISINF(lg)) return INFPATTERN;
  return gamma_sign(x) * exp_or_inf(lg);
}

// ---- Incomplete gamma -----------------------------------------------------

// A probability: the rounding of the prefactor (at a shape of 1e-300 it is
// e^-690.8 times 1e300) is not let past 1.
inline double unit(double p) { return p > 1 ? 1 : (p < 0 ? 0 : p); }

double IGAMMA(double a, double x) {
  check_shape(a, "IGAMMA arg a");
  if (ISINF(x)) return 1;
  if (a < NIL_SHAPE) return x > 0 ? 1 : 0;
  if (a >= LARGE_SHAPE) return large_shape(a, x, false);
  if (x < a + 1) return unit(GSER(a, x));
  return unit(1 - GAMCF(a, x));
}

double IGAMMAC(double a, double x) {
  check_shape(a, "IGAMMAC arg a");
  if (ISINF(x)) return 0;
  if (a < NIL_SHAPE) return x > 0 ? 0 : 1;
  if (a >= LARGE_SHAPE) return large_shape(a, x, true);
  if (x < a + 1) return a < 1 ? small_shape_q(a, x) : unit(1 - GSER(a, x));
  return unit(GAMCF(a, x));
}

// x^-a P(a, x). Where x^-a alone would leave the double range the product is
// formed from logarithms.
double IGAMMAE(double a, double x) {
  check_shape(a, "IGAMMAE arg a");
  double p = IGAMMA(a, x);
  if (x > 0 && !ISINF(x) && -a * std::log(x) >= LN_DBL_MAX) {
    if (p == 0) return 0;
    return exp_or_inf(std::log(p) - a * std::log(x));
  }
  return PWR(x, -a) * p;
}

// ---- Factorials, binomials, permutations ----------------------------------

double LNFACT(int32_t n) {
  CHECKGT0(n, "LNFACTORIAL arg n");
  if (n <= MAX_FACT) return LOG_FACT_TABLE[n];
  return LNGAMMA(double(n) + 1);
}

// n! of 171 and above is not a double: INFPATTERN.
double FACT(int32_t n) {
  CHECKGE0(n, "FACTORIAL arg n");
  if (n <= MAX_FACT) return FACT_TABLE[n];
  return exp_or_inf(LNFACT(n));
}

double LNBINOMIAL(int32_t n, int32_t k) {
  if (k == 0 || k == n) return 0;
  return LNFACT(n) - LNFACT(k) - LNFACT(int32_t(int64_t(n) - k));
}

// Coefficients beyond the double range give INFPATTERN.
double COMB(int32_t n, int32_t k) {
  if (k == 0) return 1;
  if (k < 0) return 0;
  if (k == 1) return n;
  if (k > n) return 0;
  if (k == n) return 1;
  double e = LNFACT(n) - LNFACT(k) - LNFACT(n - k);
  if (e >= LN_DBL_MAX) return INFPATTERN;
  return std::round(TRUNCEXP(e));
}

double PERMUTE(int32_t n, int32_t k) {
  if (k == 0) return 1;
  if (k == 1) return n;
  if (k > n) return 0;
  double e = (k == n) ? LNFACT(n) : LNFACT(n) - LNFACT(int32_t(int64_t(n) - k));
  if (e >= LN_DBL_MAX) return INFPATTERN;
  return std::nearbyint(TRUNCEXP(e));  // halves to even
}

// ---- Beta -----------------------------------------------------------------

// At a pole of Gamma(a) or Gamma(b) the value is INFPATTERN; at a pole of
// Gamma(a + b) alone it is 0.
double BETA(double a, double b) {
  if (a == 0 || b == 0) return INFPATTERN;
  double la = LNGAMMA(a), lb = LNGAMMA(b);
  if (ISINF(la) || ISINF(lb)) return INFPATTERN;
  double lab = LNGAMMA(a + b);
  if (ISINF(lab)) return 0;
  double e = (std::fabs(la) < 1e307 && std::fabs(lb) < 1e307) ? la + lb - lab : (la - lab) + lb;
  // The signs of the three gammas, as GAMMA keeps its sign for negative x.
  return gamma_sign(a) * gamma_sign(b) * gamma_sign(a + b) * exp_or_inf(e);
}

// x = 0 and x = 1 are answered before the shapes are used (the formula gives
// 0 and 1 there, and would divide 0 by 0 for a zero shape).
double IBETA(double x, double a, double b) {
  CHECKPROB(x, "IBETA");
  if (x == 0) return 0;
  if (x == 1) return 1;
  if (!(a > 0)) CHECKGT0(a, "IBETA arg a");
  if (!(b > 0)) CHECKGT0(b, "IBETA arg b");
  return ibeta_side(x, 1 - x, a, b, false, false);
}

// The complement from the side where it is small, not as 1 - I.
double IBETAC(double x, double a, double b) {
  CHECKPROB(x, "IBETA");
  if (x == 0) return 1;
  if (x == 1) return 0;
  if (!(a > 0)) CHECKGT0(a, "IBETA arg a");
  if (!(b > 0)) CHECKGT0(b, "IBETA arg b");
  return ibeta_side(x, 1 - x, a, b, true, false);
}

namespace {

// The root u in [0, 1/2] of I_u(a, b) = r (1 - r = rc, both given exactly by
// the caller) by Newton's method on the logarithm of the smaller of the two
// probabilities as a function of ln u, kept inside a bracket (bisection in
// ln u where a step leaves it). In ln u the tails are nearly straight lines
// (I ~ u^a), so the steps converge in a few rounds even at r = 1e-300, and
// the root comes to a relative 1e-14 in u, not to an absolute tolerance.
// The value is ln u, which may lie below the double range.
double beta_root(double r, double rc, double a, double b) {
  const bool lower = r <= rc;
  const double target = lower ? masked_ln(r) : masked_ln(rc);
  const double lnb = lnbeta(a, b);
  // g(s) increases with s = ln u.
  auto g = [&](double s, double& slope) {
    double u = TRUNCEXP(s), l1u = std::log1p(-u);
    double l = ibeta_side_l(u, 1 - u, s, l1u, a, b, !lower, true);
    // ln(u f(u)); the shapes' products held at -oo past the range (shapes at
    // the sentinel), where the slope is 0 and the step a bisection
    double luf = times(a, s) + times(b - 1, l1u) - lnb;
    // (the difference only where both are finite: -oo - -oo is invalid)
    slope = 0.0;
    if (l > -__builtin_inf() && luf > -__builtin_inf()) {
      const double ls = luf - l;
      slope = TRUNCEXP(ls < 700 ? ls : 700);
    }
    return lower ? l - target : target - l;
  };
  double lo = -1e5, hi = -0.6931471805599453;
  double slope;
  if (g(lo, slope) >= 0) return -__builtin_inf();  // below e^-100000: 0
  // Start from the lower tail's leading term I ~ u^a / (a B(a, b)).
  double s = (masked_ln(r) + masked_ln(a) + lnb) / a;
  if (!(s > lo && s < hi)) s = hi - 0.1;
  for (int i = 0; i < 200; ++i) {
    double v = g(s, slope);
    if (v == 0) break;
    if (v < 0) lo = s; else hi = s;
    double next = (slope > 0 && std::fabs(v) < 1e3 * slope) ? s - v / slope : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    double step = next - s;
    s = next;
    if (std::fabs(step) <= 1e-15 * (std::fabs(s) > 1 ? std::fabs(s) : 1.0) || hi - lo < 1e-15)
      break;
  }
  return s;
}

}  // namespace

// x with I_x(a, b) = p, and *y = 1 - x formed beside it, q = 1 - p. The root
// is found for whichever of x and 1 - x lies below 1/2 (I_x(a, b) = p is
// I_(1-x)(b, a) = q), so both come to a relative 1e-14.
double betainv_pq(double p, double q, double a, double b, double* y, double* lnx, double* lny) {
  double x, z, lx, lz;
  if (!(p > 0)) {
    x = 0, z = 1, lx = -__builtin_inf(), lz = 0;
  } else if (!(q > 0)) {
    x = 1, z = 0, lx = 0, lz = -__builtin_inf();
  } else if (p <= ibeta_side(0.5, 0.5, a, b, false, false)) {
    lx = beta_root(p, q, a, b);
    x = TRUNCEXP(lx);
    z = 1 - x;
    lz = std::log1p(-x);
  } else {
    lz = beta_root(q, p, b, a);
    z = TRUNCEXP(lz);
    x = 1 - z;
    lx = std::log1p(-z);
  }
  if (y) *y = z;
  if (lnx) *lnx = lx;
  if (lny) *lny = lz;
  return x;
}

double BETAINV(double p, double a, double b) {
  CHECKGT0(a, "INVBETA df1 (2nd) parameter");
  CHECKGT0(b, "INVBETA df2 (3rd) parameter");
  CHECKPROB(p, "INVBETA p (1st) parameter");
  return betainv_pq(p, 1 - p, a, b, nullptr);
}

// The upper-tail point of F(df1, df2); at p = 0 it is INFPATTERN. The beta
// variable x and its complement y come from the root search side by side, so
// F = df2 x / (df1 y) keeps its digits at both ends.
double FINV(double p, double df1, double df2) {
  CHECKGE0(df1, "FINV df1 (2nd) parameter");
  CHECKGE0(df2, "FINV df2 (3rd) parameter");
  CHECKPROB(p, "FINV p (1st) parameter");
  if (p == 0) return INFPATTERN;
  CHECKGT0(df1 / 2, "INVBETA df1 (2nd) parameter");
  CHECKGT0(df2 / 2, "INVBETA df2 (3rd) parameter");
  double lx, ly;
  betainv_pq(1 - p, p, df1 / 2, df2 / 2, nullptr, &lx, &ly);
  if (!(ly > -__builtin_inf())) return INFPATTERN;
  double lf = masked_ln(df2) - masked_ln(df1) + lx - ly;
  if (lf < -745) return 0;
  if (lf >= LN_DBL_MAX) return INFPATTERN;
  return TRUNCEXP(lf);
}

// The upper-tail point of t(df): positive for p below 0.5. At p = 0 and p = 1
// the sentinels. For t > 0, P(T > t) = I_y(df/2, 1/2) / 2 with y = df/(df + t^2):
// the root search gives y and x = 1 - y, and t = sqrt(df x / y).
double STUDENTTINV(double p, double df) {
  CHECKGE0(df, "FINV df1 (2nd) parameter");
  CHECKPROB(p, "FINV p (1st) parameter");
  if (p == 0) return INFPATTERN;
  if (p == 1) return NEGINFPATTERN;
  CHECKGT0(df / 2, "INVBETA df2 (3rd) parameter");
  if (p == 0.5) return 0;
  bool below = p < 0.5;
  double r = below ? p : 1 - p;  // exact for p >= 1/2
  double lx, ly;
  betainv_pq(2 * r, 1 - 2 * r, df / 2, 0.5, nullptr, &ly, &lx);
  double t;
  if (!(ly > -__builtin_inf()))
    t = INFPATTERN;
  else {
    double lt = 0.5 * (masked_ln(df) + lx - ly);
    t = lt >= LN_DBL_MAX ? INFPATTERN : TRUNCEXP(lt);
  }
  return below ? t : -t;
}

// ---- Zeta -------------------------------------------------------------------

void ZETAINIT() {
  double t = 1, den = 1, sum = 1;
  for (int i = 0; i <= ZETAN; ++i) {
    ZC[i] = sum;
    t = t * 4 * (ZETAN - i) * (ZETAN + i);
    den = den * (2 * i + 1) * (2 * i + 2);
    sum = sum + t / den;
  }
}

// Above s = 200 the terms k^-s are below 2^-200 and zeta(s) is 1 to double
// precision; there the powers (k+1)^s would leave the double range.
double ZETA(double s) {
  if (s == 0) return -0.5;
  if (s == 1) return INFPATTERN;
  if (s > 200) return 1;
  double S = 0;
  for (int k = ZETAN - 1; k >= 0; --k) S = (ZC[ZETAN] - ZC[k]) / PWR(k + 1, s) - S;
  return S / ZC[ZETAN] / (1 - 2 / PWR(2, s));
}

SCOMPLEX CXZETA(SCOMPLEX s) {
  if (s.R == 0 && s.I == 0) return C_NHALF;
  if (s.R == 1 && s.I == 0) return CDEF(INFPATTERN, 0);
  if (s.R > 200) return C_1;
  SCOMPLEX S = C_0;
  for (int k = ZETAN - 1; k >= 0; --k)
    S = CSUB(CDIV(CDEF(ZC[ZETAN] - ZC[k], 0), CPWR(CDEF(k + 1, 0), s)), S);
  S = CDIV(S, CDEF(ZC[ZETAN], 0));
  return CDIV(S, CSUB(C_1, CDIV(C_2, CPWR(C_2, s))));
}
