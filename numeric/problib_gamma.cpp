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
#include "numeric/stdout_line.h"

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

constexpr const char* GAMMA_WARNING = "Warning: gamma SDF didn't completely converge";
constexpr const char* BETA_WARNING = "Warning: beta CDF did not converge";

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
  stdout_line(GAMMA_WARNING);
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
  stdout_line(GAMMA_WARNING);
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

// The logarithm of e^-x x^a / Gamma(a) for a >= LARGE_SHAPE.
double large_log_prefactor(double a, double x) {
  double a2 = a * a;
  double stirling = (1.0 / 12 - (1.0 / 360 - 1.0 / (1260 * a2)) / a2) / a;  // lnGamma's remainder
  return a * log1pmx((x - a) / a) + 0.5 * std::log(a) - LN_SQRT_2PI - stirling;
}

int large_rounds(double a) { return ITMAX + int(20 * std::sqrt(a)); }

// P(a, x) by the series, x < a + 1, a >= LARGE_SHAPE.
double large_gser(double a, double x) {
  if (x <= 0) return 0;
  double lp = large_log_prefactor(a, x);
  if (lp < -746) return 0;
  // In long double: the thousands of products of the terms would otherwise
  // carry their rounding (n units of 1e-16) into the sum.
  long double ap = a, del = 1 / (long double)a, sum = del, lx = x;
  const int rounds = large_rounds(a);
  for (int n = 1; n <= rounds; ++n) {
    ap = ap + 1;
    del = del * lx / ap;
    sum = sum + del;
    if (del < sum * 1e-18L) break;
  }
  return double(sum) * TRUNCEXP(lp);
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
  double d = -log1pmx(t);  // lambda - 1 - ln lambda >= 0
  double eta = std::sqrt(2 * (d > 0 ? d : 0));
  if (t < 0) eta = -eta;
  double c0;
  if (std::fabs(eta) < 1e-3)
    c0 = -1.0 / 3 + eta * (1.0 / 12 + eta * (-2.0 / 135 + eta * (1.0 / 864)));
  else
    c0 = 1 / t - 1 / eta;
  double r = TRUNCEXP(-a * d) / std::sqrt(2 * PI * a) * c0;
  double z = eta * std::sqrt(a / 2);
  double q = upper ? 0.5 * std::erfc(z) + r : 0.5 * std::erfc(-z) - r;
  if (q < 0) return 0;
  if (q > 1) return 1;
  return q;
}

// P(a, x) (upper false) or Q(a, x) (upper true) for a >= LARGE_SHAPE.
double large_shape(double a, double x, bool upper) {
  if (a >= TEMME_SHAPE) return temme(a, x, upper);
  if (x < a + 1) {
    double p = large_gser(a, x);
    return upper ? 1 - p : p;
  }
  double q = large_gamcf(a, x);
  return upper ? q : 1 - q;
}

// Continued fraction for the incomplete beta function.
double BETACF(double a, double b, double x) {
  double am = 1, bm = 1, az = 1;
  double bz = 1 - (a + b) * x / (a + 1);
  for (int m = 1; m <= ITMAX; ++m) {
    double d = m * (b - m) * x / ((a - 1 + 2 * m) * (a + 2 * m));
    double ap = az + d * am;
    double bp = bz + d * bm;
    d = -(a + m) * (a + b + m) * x / ((a + 1 + 2 * m) * (a + 2 * m));
    double app = ap + d * az;
    double bpp = bp + d * bz;
    double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    if (std::fabs(az - aold) < EPS * std::fabs(az)) return az;
  }
  stdout_line(BETA_WARNING);
  return az;
}

// lnGamma(a + b) - lnGamma(a) - lnGamma(b) for a, b > 0, subtracted in the
// written order where that cannot overflow.
inline double lnbeta_inv(double a, double b) {
  double la = LNGAMMA(a), lb = LNGAMMA(b), lab = LNGAMMA(a + b);
  if (std::fabs(la) < 1e307 && std::fabs(lb) < 1e307) return lab - la - lb;
  return (lab - la) - lb;
}

}  // namespace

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

double IGAMMA(double a, double x) {
  check_shape(a, "IGAMMA arg a");
  if (ISINF(x)) return 1;
  if (a < NIL_SHAPE) return x > 0 ? 1 : 0;
  if (a >= LARGE_SHAPE) return large_shape(a, x, false);
  if (x < a + 1) return GSER(a, x);
  return 1 - GAMCF(a, x);
}

double IGAMMAC(double a, double x) {
  check_shape(a, "IGAMMAC arg a");
  if (ISINF(x)) return 0;
  if (a < NIL_SHAPE) return x > 0 ? 0 : 1;
  if (a >= LARGE_SHAPE) return large_shape(a, x, true);
  if (x < a + 1) return 1 - GSER(a, x);
  return GAMCF(a, x);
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
  double bt = TRUNCEXP(lnbeta_inv(a, b) + a * std::log(x) + b * std::log(1 - x));
  if (x < (a + 1) / (a + b + 2)) return bt * BETACF(a, b, x) / a;
  return 1 - bt * BETACF(b, a, 1 - x) / b;
}

double IBETAC(double x, double a, double b) { return 1 - IBETA(x, a, b); }

double BETAINV(double p, double a, double b) {
  CHECKGT0(a, "INVBETA df1 (2nd) parameter");
  CHECKGT0(b, "INVBETA df2 (3rd) parameter");
  CHECKPROB(p, "INVBETA p (1st) parameter");
  double x = a / (a + b), lo = 0, hi = 1;
  for (int i = 1; i <= ITMAX; ++i) {
    double d = IBETA(x, a, b) - p;
    if (std::fabs(d) <= EPS * MAX(x, 1)) break;
    if (d > 0) {
      hi = x;
      x = (lo + x) / 2;
    } else if (d < 0) {
      lo = x;
      x = (hi + x) / 2;
    }
  }
  return x;
}

// The upper-tail point of F(df1, df2); at p = 0 it is INFPATTERN.
double FINV(double p, double df1, double df2) {
  CHECKGE0(df1, "FINV df1 (2nd) parameter");
  CHECKGE0(df2, "FINV df2 (3rd) parameter");
  CHECKPROB(p, "FINV p (1st) parameter");
  if (p == 0) return INFPATTERN;  // BETAINV(1, ...) stops short of 1
  double y = BETAINV(1 - p, df1 / 2, df2 / 2);
  if (y >= 1) return INFPATTERN;
  return df2 * y / (df1 * (1 - y));
}

// The upper-tail point of t(df): positive for p below 0.5. At p = 0 and p = 1
// the sentinels.
double STUDENTTINV(double p, double df) {
  CHECKGE0(df, "FINV df1 (2nd) parameter");
  CHECKPROB(p, "FINV p (1st) parameter");
  // The ends exactly: BETAINV(1, ...) stops short of 1 and would give a
  // large finite point.
  if (p == 0) return INFPATTERN;
  if (p == 1) return NEGINFPATTERN;
  bool below = p < 0.5;
  if (below) p = 1 - p;
  double y = BETAINV(2 * p - 1, 0.5, df / 2);
  double t = (y >= 1) ? INFPATTERN : ESQRT(y * df / (1 - y));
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
