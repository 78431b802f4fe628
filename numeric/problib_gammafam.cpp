// problib_gammafam.cpp: continuous families of the probability library whose
// values come from the incomplete gamma and beta functions: gamma, shifted
// gamma, log-gamma, generalised gamma, inverted gamma, chi-squared, chi,
// inverse chi, Maxwell, Student's t, F, beta and the two inverted beta laws,
// Subbotin's exponential power law, the generalised Gumbel law and the
// compound extreme-value law. Called per data row through STD_SDF / STD_PDF
// and, for the quantiles, by the QUANTILE part. P(a, x) is IGAMMA, Q(a, x)
// IGAMMAC, I_x(a, b) IBETA(x, a, b); chi2^-1 is INVCHISQ.
#include <cmath>

#include "numeric/problib_dist_local.h"

using problib_dist::dpow;
using problib_dist::haz_density;

// The densities of this file are products of powers, exponentials and
// Gamma(shape). With a large shape (Gamma above 171.6, e^lnGamma above 709)
// or far in a tail, one factor leaves the double range while the density
// itself is an ordinary number (or underflows to 0), and the overflow would
// end the run. Where a factor's logarithm exceeds this bound the density is
// formed from the sum of the logarithms; below it the plain formula is used,
// so ordinary values are unchanged.
static constexpr double LOGBIG = 700.0;
static inline bool big(double lnfactor) { return std::fabs(lnfactor) > LOGBIG; }
// big(c l) for c > 0, without forming the product (a shape at the infinity
// sentinel times a logarithm is no double).
static inline bool big_times(double c, double l) {
  const double ac = std::fabs(c);
  return ac > 1e-300 && std::fabs(l) > LOGBIG / ac;  // (below 1e-300 c l is no bigger than 1e-297)
}

using problib_dist::ln_haz_density;
using problib_dist::ln_sdf;
using problib_dist::log1pexp;
using problib_dist::ratio_logs;

namespace {

constexpr double NEG_INF = -__builtin_inf();
constexpr double LN2 = 0.69314718055994530942;

// n/d for d > 0 where the quotient may leave the double range (a time of
// 1e300 on a scale of 1e-10): held at the infinity sentinel, which the
// incomplete gamma functions take as infinite.
inline double quot(double n, double d) {
  if (d < 1 && std::fabs(n) > 1e300 * d) return n > 0 ? INFPATTERN : NEGINFPATTERN;
  return n / d;
}

// big((a + b) l) for a, b > 0, without forming a + b (two shapes at the
// sentinel).
static inline bool big_times2(double a, double b, double l) {
  const double h = 0.5 * a + 0.5 * b;
  return h > 1e-300 && std::fabs(l) > (0.5 * LOGBIG) / h;
}

// T - A, held at the infinity sentinels where T and A at opposite ends of
// the range are more than the largest double apart.
inline double tdiff(double T, double A) {
  const double h = 0.5 * T - 0.5 * A;
  if (std::fabs(h) > 8e307) return h > 0 ? INFPATTERN : NEGINFPATTERN;
  return T - A;
}

// a b for a, b >= 0 without overflow (the sentinel beyond 1e300).
inline double mul(double a, double b) {
  if (a > 1 && b > 1e300 / a) return INFPATTERN;
  return a * b;
}

// A T for the gamma law, held at the sentinel only past the double range:
// with a shape near the top of the range (2^1023) the law's mass lies at
// products of 1e305 and more, which mul's cap would move to infinity.
inline double rate_times(double a, double b) {
  if (a > 1 && b > 1.7e308 / a) return INFPATTERN;
  return a * b;
}

// x^2 without overflow (the sentinel beyond 1e150).
inline double sq(double x) { return std::fabs(x) < 1e150 ? x * x : INFPATTERN; }

// e^l, or the infinity sentinel where it is not a double.
inline double exp_cap(double l) { return l < 709.0 ? TRUNCEXP(l) : INFPATTERN; }

// c l for c > 0, held at the infinities where the product passes the double
// range (a shape of 1e300 times a logarithm).
inline double ctimes(double c, double l) {
  if (c > 1.0 && std::fabs(l) > 1e300 / c) return l < 0.0 ? NEG_INF : -NEG_INF;
  return c * l;
}

// The gamma law's lower side at a point u below the normal range, from
// ln u: P(a, u) = u^a / Gamma(a + 1) (1 - a u / (a + 1) + ...), the series'
// first term to the double; and ln of the density front, a ln u - ln Gamma(a)
// (e^-u is 1). For the laws whose gamma variable underflows before the
// incomplete gamma takes it.
constexpr double LN_TINY = -708.0;  // below it e^l is not a normal double
inline double ln_gamma_low_small(double a, double lu) { return ctimes(a, lu) - LNGAMMA(a + 1.0); }
inline double ln_gamma_front_small(double a, double lu) { return ctimes(a, lu) - LNGAMMA(a); }

// The logarithm of a density's value at the end of its support where the
// value is the sentinel, as the logarithm of the value would give it.
inline double ln_inf_density() { return masked_ln(INFPATTERN); }

// The shape checks of IBETA, for the beta-based survivals that call the
// pair form directly.
inline void beta_shapes(double a, double b) {
  if (!(a > 0)) CHECKGT0(a, "IBETA arg a");
  if (!(b > 0)) CHECKGT0(b, "IBETA arg b");
}

// ln u of the standard gamma law's quantile, P(a, u) = p, Q(a, u) = q, for
// shapes up to the infinity sentinel (2a, the chi-squared degrees of freedom,
// would overflow there, and u itself may lie outside the double range). From
// a = 1e40 on the law is normal with mean a and spread sqrt(a) to the
// double's rounding; below the smallest double u comes from the lower tail's
// leading term u^a / Gamma(a + 1).
double ln_gamma_quantile(double p, double q, double a) {
  if (!(p > 0.0)) return NEG_INF;
  if (!(q > 0.0)) return -NEG_INF;
  if (a > 1e40) {
    const double z = p <= q ? INV_NORMAL(p) : -INV_NORMAL(q);
    return std::log(a) + z / std::sqrt(a);
  }
  const double chi = invchisq_pq(p, q, 2.0 * a);
  if (chi > 0.0 && chi < INFPATTERN) return std::log(chi) - LN2;
  if (chi > 0.0) return -NEG_INF;
  const double l = std::log(p) + LNGAMMA(a + 1.0);  // <= 0
  if (a < 1.0 && l < -1e300 * a) return NEG_INF;     // (a shape of 1e-300: no double)
  return l / a;
}

// A + e^l, with e^l held at the sentinel past the double range.
inline double shift_exp(double A, double l) {
  if (l >= 709.0) return INFPATTERN;
  const double r = A + TRUNCEXP(l);
  return r < INFPATTERN ? r : INFPATTERN;
}

}  // namespace

// ---- Gamma: rate A, shape B ----
double GAMMA_SDF(double T, double A, double B, double H) {
  if (T <= 0.0) return SDF(1.0, H);
  return SDF(IGAMMAC(B, rate_times(A, T)), H);
}

double GAMMA_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T == 0.0 && B < 1.0)
    f = INFPATTERN;  // the density's limit at the origin
  else if (T > 0.0) {
    double lg = LNGAMMA(B), at = rate_times(A, T), la = LOG(A), lt = LOG(T);
    // (each factor's logarithm first: at + lg and their sum may overflow, and
    // A^B T^(B - 1) leaves the range for T of 1e-323 and a rate of 1e300)
    if (at > 1e300 || big(lg) || big(at + lg) || big_times(B, la) || big_times(B - 1.0, lt) ||
        big(B * la + (B - 1.0) * lt))
      f = exp_cap(ln_gamma_density_front(B, at) - LOG(T));
    else
      f = dpow(A, B) * dpow(T, B - 1.0) / TRUNCEXP(at + lg);
  } else if (T == 0.0)
    f = B > 1.0 || big(LNGAMMA(B)) ? 0.0 : dpow(A, B) * dpow(T, B - 1.0) / TRUNCEXP(LNGAMMA(B));
  return haz_density(f, H, [&](double h) { return GAMMA_SDF(T, A, B, h); });
}

double GAMMA_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  return ln_sdf(ln_igamma(B, rate_times(A, T), true), H);
}

double GAMMA_LNPDF(double T, double A, double B, double H) {
  double lf = NEG_INF;
  if (T == 0.0 && B < 1.0)
    lf = ln_inf_density();
  else if (T > 0.0)
    lf = ln_gamma_density_front(B, rate_times(A, T)) - LOG(T);
  else if (T == 0.0 && B == 1.0)
    lf = LOG(A);
  return ln_haz_density(lf, H, [&](double h) { return GAMMA_LNSDF(T, A, B, h); });
}

// At P = 1 the sentinel itself (INVCHISQ's sentinel over 2A would overflow
// for a small rate), at P = 0 the support's end 0 (INVCHISQ's -oo over 2A is
// no point of the law).
double GAMMA_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  if (P == 0.0) return 0.0;
  CHECKPROB(P, "INVCHISQ argument");
  if (B <= 1e40) {
    const double u = INVCHISQ(P, 2.0 * B) / 2.0;
    // (u = 0: the point lies below the smallest double, its logarithm below)
    if (u > 0.0 && (A >= 1.0 || u < INFPATTERN * A)) return u / A;
  }
  return shift_exp(0.0, ln_gamma_quantile(P, 1.0 - P, B) - LOG(A));
}

// ---- Shifted gamma: origin A, scale B, shape C ----
double SHIFTGAMMA_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= A) ? 1.0 : IGAMMAC(C, quot(tdiff(T, A), B));
  return SDF(S, H);
}

double SHIFTGAMMA_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    double lg = LNGAMMA(C);
    // (z past 700: e^-z and z^(C - 1) e^-z underflow while the density over a
    // small scale may be an ordinary number)
    if (z > 0.0 && (big(lg) || big(lg + LOG(B)) || big_times(C - 1.0, LOG(z)) || B < 1e-290 ||
                    z > 700.0 || big((C - 1.0) * LOG(z) - z)))
      f = exp_cap(ln_gamma_density_front(C, z) - LOG(z) - LOG(B));
    else if (z == 0.0 && C < 1.0)
      f = INFPATTERN;  // the density's limit at the origin
    else if (z == 0.0 && (C > 1.0 || big(lg)))
      f = 0.0;  // a large shape: the density vanishes at the origin
    else
      f = dpow(z, C - 1.0) * TRUNCEXP(-z) / (B * TRUNCEXP(lg));
  }
  return haz_density(f, H, [&](double h) { return SHIFTGAMMA_SDF(T, A, B, C, h); });
}

double SHIFTGAMMA_LNSDF(double T, double A, double B, double C, double H) {
  if (T <= A) return ln_sdf(0.0, H);
  return ln_sdf(ln_igamma(C, quot(tdiff(T, A), B), true), H);
}

double SHIFTGAMMA_LNPDF(double T, double A, double B, double C, double H) {
  double lf = NEG_INF;
  if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    if (z > 0.0)
      lf = ln_gamma_density_front(C, z) - LOG(z) - LOG(B);
    else if (C < 1.0)
      lf = ln_inf_density();
    else if (C == 1.0)
      lf = -LOG(B);
  }
  return ln_haz_density(lf, H, [&](double h) { return SHIFTGAMMA_LNSDF(T, A, B, C, h); });
}

// The ends as GAMMA_Q's: the origin A at P = 0 (B times -oo would overflow).
double SHIFTGAMMA_Q(double P, double A, double B, double C) {
  if (P == 1.0) return INFPATTERN;
  if (P == 0.0) return A;
  CHECKPROB(P, "INVCHISQ argument");
  if (C <= 1e40) {
    const double u = INVCHISQ(P, 2.0 * C) / 2.0;
    if (u > 0.0 && u < 1e300 && (B <= 1.0 || u < 1e300 / B)) {
      const double r = A + B * u;  // an origin at the sentinel: held there
      return r < INFPATTERN ? r : INFPATTERN;
    }
  }
  return shift_exp(A, LOG(B) + ln_gamma_quantile(P, 1.0 - P, C));
}

// ---- Log-gamma: ln T - A gamma with scale B, shape C ----
// The guard values are returned without the multiplier step.
double LNGAMMA_SDF(double T, double A, double B, double C, double H) {
  if (T <= 0.0) return 1.0;
  double w = LOG(T) - A;
  if (w <= 0.0) return 1.0;
  return SDF(IGAMMAC(C, w / B), H);
}

double LNGAMMA_PDF(double T, double A, double B, double C, double H) {
  if (T <= 0.0) return 0.0;
  double w = LOG(T) - A;
  if (w <= 0.0) return 0.0;
  double lg = LNGAMMA(C);
  double f;
  if (big(lg) || big_times(C - 1.0, LOG(w)) || big_times(C, LOG(B)) || T > 1e300 || B > 1e300 ||
      big(lg + C * LOG(B) + LOG(T)) ||  // the divisor Gamma(C) B^C T itself
      // e^(-w/B) and the numerator w^(C - 1) e^(-w/B), which may underflow
      // where the quotient does not
      w > 700.0 * B || big((C - 1.0) * LOG(w) - w / B))
    f = exp_cap(ln_gamma_density_front(C, quot(w, B)) - LOG(quot(w, B)) - LOG(B) - LOG(T));
  else
    f = dpow(w, C - 1.0) * TRUNCEXP(-w / B) / (GAMMA(C) * dpow(B, C) * T);
  return haz_density(f, H, [&](double h) { return LNGAMMA_SDF(T, A, B, C, h); });
}

// e^(A + B u) of the gamma quantile u, from ln u: a root search of the
// survival over T loses the law's mass, a sliver just above e^A when A is
// large. The level 0 gives the table's end A, as the search did.
double LNGAMMA_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  const double lw = LOG(B) + ln_gamma_quantile(P, 1.0 - P, C);  // ln(B u)
  if (A > 709.0 || lw > 709.0) return INFPATTERN;
  return exp_cap(A + (lw < -745.0 ? 0.0 : TRUNCEXP(lw)));
}

// ---- Generalised gamma: shape A, scale B, power C ----
double LNGAMMA_LNSDF(double T, double A, double B, double C, double H) {
  if (T <= 0.0) return 0.0;
  double w = LOG(T) - A;
  if (w <= 0.0) return 0.0;
  return ln_sdf(ln_igamma(C, quot(w, B), true), H);
}

double LNGAMMA_LNPDF(double T, double A, double B, double C, double H) {
  if (T <= 0.0) return NEG_INF;
  double w = LOG(T) - A;
  if (w <= 0.0) return NEG_INF;
  double u = quot(w, B);
  double lf = ln_gamma_density_front(C, u) - LOG(u) - LOG(B) - LOG(T);
  return ln_haz_density(lf, H, [&](double h) { return LNGAMMA_LNSDF(T, A, B, C, h); });
}

// u = (T/B)^C, formed from logarithms where T/B or the power would leave the
// double range.
// A shape past 1e300 times a logarithm is no double: u is then 0 or the
// sentinel, as e^(C ln r) would be.
static double gengamma_u(double T, double B, double C) {
  double r = quot(T, B);
  const double lr = (r < 1e300 && r > 1e-300) ? LOG(r) : LOG(T) - LOG(B);
  if (C > 1.0 && std::fabs(lr) > 1e300 / C) return lr < 0.0 ? 0.0 : INFPATTERN;
  if (r < 1e300 && r > 1e-300) {
    double lu = C * lr;
    if (std::fabs(lu) < 700.0) return dpow(r, C);
    return exp_cap(lu);
  }
  return exp_cap(C * lr);
}

// ln u = C ln(T/B) where u = (T/B)^C lies below the normal range, for T > 0:
// there the law's lower side comes from ln u (ln_gamma_low_small).
static bool gengamma_small(double T, double B, double C, double& lu) {
  const double lr = LOG(T) - LOG(B);
  if (!(lr < 0.0)) return false;
  lu = ctimes(C, lr);
  return lu < LN_TINY;
}

double GENGAMMA_SDF(double T, double A, double B, double C, double H) {
  double lu;
  if (T > 0.0 && gengamma_small(T, B, C, lu))
    return SDF(-std::expm1(ln_gamma_low_small(A, lu)), H);  // (a shape of 1e-300: P near 1)
  double S = (T <= 0.0) ? 1.0 : IGAMMAC(A, gengamma_u(T, B, C));
  return SDF(S, H);
}

double GENGAMMA_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0, lu;
  const double u = T > 0.0 ? gengamma_u(T, B, C) : 0.0;
  if (T > 0.0 && gengamma_small(T, B, C, lu))
    f = exp_cap(LOG(C) + ln_gamma_front_small(A, lu) - LOG(T));
  else if (T > 0.0 && (big(LNGAMMA(A)) || (mul(A, C) < 1e300 ? big_times(A * C - 1.0, LOG(T)) : T != 1.0) ||
                   (mul(A, C) < 1e300 ? big_times(A * C, LOG(B)) : B != 1.0) ||
                   big_times(C, LOG(T) - LOG(B)) || big(LOG(C)) ||
                   // Gamma(A) B^(A C) and C T^(A C - 1), each factor inside the range
                   big(LNGAMMA(A) + A * C * LOG(B)) || big(LOG(C) + (A * C - 1.0) * LOG(T)) ||
                   // the quotient of the two, and T or B at the sentinel, which
                   // PWR takes as infinite
                   big(LOG(C) + (A * C - 1.0) * LOG(T) - LNGAMMA(A) - A * C * LOG(B)) ||
                   T > 1e300 || B > 1e300 ||
                   // e^-u and the numerator C T^(A C - 1) e^-u, which may underflow
                   // where the density over B^(A C) of 1e-300 does not
                   u > 700.0 || big(LOG(C) + (A * C - 1.0) * LOG(T) - u)))
    f = exp_cap(LOG(C) + ln_gamma_density_front(A, u) - LOG(T));
  else if (T == 0.0 && mul(A, C) < 1.0)
    f = INFPATTERN;  // the density's limit at the origin
  else if (T == 0.0 && (mul(A, C) > 1.0 || big(LNGAMMA(A))))
    f = 0.0;
  else if (T == 0.0)
    f = exp_cap(LOG(C) - LNGAMMA(A) - LOG(B));  // A C = 1: C / (Gamma(A) B)
  else if (!(T < 0.0))
    f = C * dpow(T, A * C - 1.0) * TRUNCEXP(-u) / (GAMMA(A) * dpow(B, A * C));
  return haz_density(f, H, [&](double h) { return GENGAMMA_SDF(T, A, B, C, h); });
}

double GENGAMMA_LNSDF(double T, double A, double B, double C, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  double lu;
  if (gengamma_small(T, B, C, lu)) return ln_sdf(masked_ln(-std::expm1(ln_gamma_low_small(A, lu))), H);
  return ln_sdf(ln_igamma(A, gengamma_u(T, B, C), true), H);
}

double GENGAMMA_LNPDF(double T, double A, double B, double C, double H) {
  double lf = NEG_INF, lu;
  if (T > 0.0 && gengamma_small(T, B, C, lu))
    lf = LOG(C) + ln_gamma_front_small(A, lu) - LOG(T);
  else if (T > 0.0)
    lf = LOG(C) + ln_gamma_density_front(A, gengamma_u(T, B, C)) - LOG(T);
  else if (T == 0.0 && mul(A, C) < 1.0)
    lf = ln_inf_density();
  else if (T == 0.0 && mul(A, C) == 1.0)
    lf = LOG(C) - LNGAMMA(A) - LOG(B);
  return ln_haz_density(lf, H, [&](double h) { return GENGAMMA_LNSDF(T, A, B, C, h); });
}

double GENGAMMA_Q(double P, double A, double B, double C) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  if (A <= 1e40) {
    double u = INVCHISQ(P, 2.0 * A) / 2.0;
    if (u > 0.0 && u < INFPATTERN) {  // (u = 0: below the smallest double, as ln u below)
      double lq = LOG(B) + LOG(u) / C;  // B u^(1/C) and u^(1/C) may leave the double range
      if (std::fabs(lq) > 700.0 || std::fabs(LOG(u) / C) > 700.0)
        return lq < 0.0 ? (lq < -745.0 ? 0.0 : TRUNCEXP(lq)) : exp_cap(lq);
      return B * dpow(u, 1.0 / C);
    }
  }
  // (ln u / C past the double range for shapes and powers of 1e-300: u^(1/C)
  // is then 0 or the sentinel)
  const double lu = ln_gamma_quantile(P, 1.0 - P, A);
  const bool past = C < 1.0 && std::fabs(lu) > 1e300 * C;
  const double lq = LOG(B) + (past ? (lu < 0.0 ? NEG_INF : -NEG_INF) : lu / C);
  return lq < -745.0 ? 0.0 : exp_cap(lq);
}

// ---- Inverted gamma: shape A, scale B ----
double INVGAMMA_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : IGAMMA(A, quot(B, T));
  return SDF(S, H);
}

double INVGAMMA_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double w = quot(B, T);
    double lg = LNGAMMA(A);
    // (w past 700: e^-w and the numerator underflow while the density over a
    // small scale may be an ordinary number; (A + 1) ln w is formed only
    // once it is known to lie inside the range)
    if (big(lg) || big(lg + LOG(B)) || big_times(A + 1.0, LOG(w)) || w > 1e300 || w > 700.0 ||
        big((A + 1.0) * LOG(w) - w))
      f = exp_cap(ln_gamma_density_front(A, w) - LOG(T));
    else
      f = dpow(w, A + 1.0) * TRUNCEXP(-w) / (TRUNCEXP(lg) * B);
  }
  return haz_density(f, H, [&](double h) { return INVGAMMA_SDF(T, A, B, h); });
}

double INVGAMMA_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  return ln_sdf(ln_igamma(A, quot(B, T), false), H);
}

// f = front(A, B/T) / T with front = e^-w w^A / Gamma(A), w = B/T.
double INVGAMMA_LNPDF(double T, double A, double B, double H) {
  double lf = NEG_INF;
  if (T > 0.0) lf = ln_gamma_density_front(A, quot(B, T)) - LOG(T);
  return ln_haz_density(lf, H, [&](double h) { return INVGAMMA_LNSDF(T, A, B, h); });
}

// The upper chi-squared quantile from P itself, not from 1 - P.
double INVGAMMA_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  if (A <= 1e40 && B < 1e300) {
    const double chi = invchisq_pq(1.0 - P, P, 2.0 * A);
    // 2B / chi up to the sentinel (quot's cap at 1e300 would send a finite
    // quantile of 2e303 there)
    if (chi < INFPATTERN) return chi < 1.0 && 2.0 * B >= chi * INFPATTERN ? INFPATTERN : 2.0 * B / chi;
  }
  // B / u from logarithms: 2B, 2A or the gamma point leave the double range
  const double l = LOG(B) - ln_gamma_quantile(1.0 - P, P, A);
  return l < -745.0 ? 0.0 : exp_cap(l);
}

// ---- Chi-squared: A degrees of freedom, scale B ----
double CHISQUARED_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : IGAMMAC(A / 2.0, quot(0.5 * T, B));
  return SDF(S, H);
}

double CHISQUARED_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    double k = A / 2.0, s = B < 1e300 ? 2.0 * B : INFPATTERN;
    if (T == 0.0 && k < 1.0)
      f = INFPATTERN;  // the density's limit at the origin
    else if (T > 0.0 && (B >= 1e300 || big(LNGAMMA(k)) || big_times(k - 1.0, LOG(T)) ||
                         big_times(k, LOG(s)) || quot(0.5 * T, B) > 1e300 ||
                         // T^(k - 1) / (s^k Gamma(k)) itself (a scale of 1e-300)
                         big((k - 1.0) * LOG(T) - k * LOG(s) - LNGAMMA(k)) ||
                         // e^(-T/s) and the numerator T^(k - 1) e^(-T/s)
                         T > 700.0 * s || big((k - 1.0) * LOG(T) - T / s)))
      f = exp_cap(ln_gamma_density_front(k, quot(0.5 * T, B)) - LOG(T));
    else if (T == 0.0 && (k > 1.0 || B >= 1e300 || big(LNGAMMA(k))))
      f = 0.0;  // (0/0 for a scale of 1e-300, where s^k underflows)
    else
      f = dpow(T, k - 1.0) * TRUNCEXP(-T / s) / (dpow(s, k) * TRUNCEXP(LNGAMMA(k)));
  }
  return haz_density(f, H, [&](double h) { return CHISQUARED_SDF(T, A, B, h); });
}

double CHISQUARED_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  return ln_sdf(ln_igamma(A / 2.0, quot(0.5 * T, B), true), H);
}

double CHISQUARED_LNPDF(double T, double A, double B, double H) {
  double lf = NEG_INF, k = A / 2.0;
  if (T > 0.0)
    lf = ln_gamma_density_front(k, quot(0.5 * T, B)) - LOG(T);
  else if (T == 0.0 && k < 1.0)
    lf = ln_inf_density();
  else if (T == 0.0 && k == 1.0)
    lf = -LOG(2.0 * B);
  return ln_haz_density(lf, H, [&](double h) { return CHISQUARED_LNSDF(T, A, B, h); });
}

// B u from logarithms where the product leaves the double range (a scale or
// degrees of freedom at 1e300 and the sentinel) or u itself lies outside it.
double CHISQUARED_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  if (A <= 1e40) {
    const double u = INVCHISQ(P, A);
    if (u > 0.0 && u < INFPATTERN && (B <= 1.0 || u < 1e300 / B)) return B * u;
  }
  return shift_exp(0.0, LOG(B) + LN2 + ln_gamma_quantile(P, 1.0 - P, 0.5 * A));
}

// ---- Chi: origin A, scale B, C degrees of freedom ----
// A scale of 0 is the point mass at the origin A.
static bool chi_mass(double B) {
  problib_dist::scale_not_negative(B, "CHI scale (2nd) parameter");
  return B == 0.0;
}

double CHI_SDF(double T, double A, double B, double C, double H) {
  if (!(B > 0.0) && chi_mass(B)) return SDF(problib_dist::point_mass_sdf(T, A, 1.0), H);
  double S = 1.0;
  if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    S = IGAMMAC(C / 2.0, sq(z) / 2.0);
  }
  return SDF(S, H);
}

double CHI_PDF(double T, double A, double B, double C, double H) {
  if (!(B > 0.0) && chi_mass(B))
    return haz_density(problib_dist::point_mass_pdf(T, A), H, [&](double h) { return CHI_SDF(T, A, B, C, h); });
  double f = 0.0;
  if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    double lg = LNGAMMA(C / 2.0);
    if (z > 0.0 && (big(lg) || big(lg + LOG(B)) || big_times(C - 1.0, LOG(z)) ||
                    big_times(1.0 - C / 2.0, LOG(2.0)) ||
                    z > 1e150 || B < 1e-290 ||  // (a scale below 1e-290 can push f past the range)
                    // e^(-z^2/2) and the numerator, which underflow where f may not
                    z > 37.0 || big((C - 1.0) * LOG(z) - 0.5 * (z * z))))
      f = exp_cap(ln_gamma_density_front(C / 2.0, sq(z) / 2.0) + LN2 - LOG(z) - LOG(B));
    else if (z == 0.0 && C < 1.0)
      f = INFPATTERN;  // the density's limit at the origin
    else if (z == 0.0 && (C > 1.0 || big(lg)))
      f = 0.0;
    else
      f = dpow(z, C - 1.0) * TRUNCEXP(-z * z / 2.0) * dpow(2.0, 1.0 - C / 2.0) / (B * TRUNCEXP(lg));
  }
  return haz_density(f, H, [&](double h) { return CHI_SDF(T, A, B, C, h); });
}

double CHI_LNSDF(double T, double A, double B, double C, double H) {
  if (T < A) return ln_sdf(0.0, H);
  if (!(B > 0.0) && chi_mass(B)) return ln_sdf(masked_ln(problib_dist::point_mass_sdf(T, A, 1.0)), H);
  return ln_sdf(ln_igamma(C / 2.0, sq(quot(tdiff(T, A), B)) / 2.0, true), H);
}

double CHI_LNPDF(double T, double A, double B, double C, double H) {
  double lf = NEG_INF;
  if (!(B > 0.0) && chi_mass(B)) {
    lf = masked_ln(problib_dist::point_mass_pdf(T, A));
  } else if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    if (z > 0.0)
      lf = ln_gamma_density_front(C / 2.0, sq(z) / 2.0) + LN2 - LOG(z) - LOG(B);
    else if (C < 1.0)
      lf = ln_inf_density();
    else if (C == 1.0)
      lf = 0.5 * LN2 - 0.5 * LOG(PI) - LOG(B);
  }
  return ln_haz_density(lf, H, [&](double h) { return CHI_LNSDF(T, A, B, C, h); });
}

double CHI_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  if (C <= 1e40) {
    const double u = INVCHISQ(P, C);
    // (u = 0: the point lies below the smallest double, but its root may not)
    if (u > 0.0 && u < INFPATTERN && (B <= 1.0 || u < 1e300 / B / B)) return A + B * ESQRT(u);
  }
  return shift_exp(A, LOG(B) + 0.5 * (LN2 + ln_gamma_quantile(P, 1.0 - P, 0.5 * C)));
}

// ---- Inverse chi: A degrees of freedom, scale B ----
double INVCHI_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) {
    double w = quot(B, T);
    S = IGAMMA(A / 2.0, sq(w) / 2.0);
  }
  return SDF(S, H);
}

double INVCHI_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double k = A / 2.0;
    double w = quot(B, T);
    double lg = LNGAMMA(k);
    // (w^2/2 past 700: e^(-w^2/2) and the numerator underflow while the
    // density over a small scale may be an ordinary number; (A + 1) ln w is
    // formed only once it is known to lie inside the range)
    if (big(lg) || big(lg + LOG(B)) || big_times(A + 1.0, LOG(w)) || big_times(1.0 - k, LOG(2.0)) ||
        w > 1e150 || w < 1e-150 || w * w > 1400.0 || big((A + 1.0) * LOG(w) - 0.5 * (w * w)))
      f = exp_cap(ln_gamma_density_front(k, sq(w) / 2.0) + LN2 + LOG(w) - LOG(B));
    else
      // (B/T)^2 from w itself: B B / (2 T T) is 0/0 for B and T of 1e-300
      f = dpow(w, A + 1.0) * TRUNCEXP(-(w * w) / 2.0) * dpow(2.0, 1.0 - k) / (B * TRUNCEXP(lg));
  }
  return haz_density(f, H, [&](double h) { return INVCHI_SDF(T, A, B, h); });
}

double INVCHI_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  return ln_sdf(ln_igamma(A / 2.0, sq(quot(B, T)) / 2.0, false), H);
}

double INVCHI_LNPDF(double T, double A, double B, double H) {
  double lf = NEG_INF;
  if (T > 0.0) {
    double w = quot(B, T);
    lf = ln_gamma_density_front(A / 2.0, sq(w) / 2.0) + LN2 + LOG(w) - LOG(B);
  }
  return ln_haz_density(lf, H, [&](double h) { return INVCHI_LNSDF(T, A, B, h); });
}

// The upper chi-squared quantile from P itself, not from 1 - P.
double INVCHI_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  double chi = invchisq_pq(1.0 - P, P, A);
  if (!(chi > 0.0)) {
    // chi below the smallest double: its lower tail is (chi/2)^k / Gamma(k + 1)
    // there (k = A/2), so ln(chi/2) = (ln(1 - P) + ln Gamma(k + 1)) / k
    const double k = A / 2.0;
    if (!(k > 0.0)) return INFPATTERN;  // no degrees of freedom
    const double lq = masked_ln(B) - 0.5 * (LN2 + (std::log1p(-P) + LNGAMMA(k + 1.0)) / k);
    return exp_cap(lq);
  }
  const double r = dpow(chi, -0.5);
  if (B > 1.0 && r > 1e300 / B) return exp_cap(LOG(B) + LOG(r));  // B r past the range
  return B * r;
}

// ---- Maxwell: origin A, scale B ----
double MAXWELL_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (!(T < A)) {
    // 2 z^2 is chi-squared with 3 degrees of freedom: S = Q(3/2, z^2), taken
    // directly beyond z = 1, where 1 - (erf(z) - ...) would cancel.
    double z = quot(tdiff(T, A), B);
    S = z > 1.0 ? IGAMMAC(1.5, sq(z)) : 1.0 - (ERF(z) - TWODIVSQRT_PI * z * TRUNCEXP(-z * z));
  }
  return SDF(S, H);
}

double MAXWELL_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    // past z = 26, e^(-z^2) leaves the normal range while f over a small
    // scale may not: from the logarithm
    if (z > 26.0)
      f = z < 1e150 ? exp_cap(LOG(FOURDIVSQRT_PI) + 2.0 * LOG(z) - z * z - LOG(B)) : 0.0;
    else
      f = FOURDIVSQRT_PI * (z * z) * TRUNCEXP(-z * z) / B;
  }
  return haz_density(f, H, [&](double h) { return MAXWELL_SDF(T, A, B, h); });
}

double MAXWELL_LNSDF(double T, double A, double B, double H) {
  if (T < A) return ln_sdf(0.0, H);
  return ln_sdf(ln_igamma(1.5, sq(quot(tdiff(T, A), B)), true), H);
}

double MAXWELL_LNPDF(double T, double A, double B, double H) {
  double lf = NEG_INF;
  if (!(T < A)) {
    double z = quot(tdiff(T, A), B);
    if (z > 0.0) lf = LOG(FOURDIVSQRT_PI) + 2.0 * LOG(z) - sq(z) - LOG(B);
  }
  return ln_haz_density(lf, H, [&](double h) { return MAXWELL_LNSDF(T, A, B, h); });
}

double MAXWELL_Q(double P, double A, double B) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;  // B times the sentinel would overflow
  const double s = ESQRT(INVCHISQ(P, 3.0) / 2.0);
  // B s from logarithms past the range, and A + B s held at the sentinel
  if (B > 1.0 && s > 1e300 / B) return shift_exp(A, LOG(B) + LOG(s));
  const double r = A + B * s;
  return r < INFPATTERN ? r : INFPATTERN;
}

// ---- Student's t: A degrees of freedom ----


// The t law's beta variable y = A/(A + T^2) as its two logarithms.
static void studentt_logs(double T, double A, double& ly, double& l1y) {
  double at = std::fabs(T), tt = at < 1e150 ? T * T : 1e300;
  bool ok = tt < 1e300 && (A >= 1.0 || tt < A * 1e300) && A > 0.0;
  ratio_logs(ok ? tt / A : 0.0, ok, 2.0 * LOG(at) - LOG(A), ly, l1y);
}

// ln f = ((A + 1)/2) ln y - ln(A)/2 - ln B(1/2, A/2) with y = A/(A + T^2):
// through logarithms, as Gamma((A + 1)/2) and the power of the kernel leave
// the double range for A above about 340 although the density is ordinary
// there; ln y = -log1p(T^2/A) keeps the digits of the body.
static double studentt_lnf(double T, double A) {
  double lny, l1y;
  studentt_logs(T, A, lny, l1y);
  const double c = 0.5 * (A + 1.0);
  // (degrees of freedom at the sentinel and T = 1e300: c ln y is below the range)
  const double k = (c > 1.0 && lny < -1e300 / c) ? NEG_INF : c * lny;
  return k - 0.5 * LOG(A) - ln_beta(0.5, A / 2.0);
}

double STUDENTT_PDF(double T, double A, double H) {
  if (!(A > 0.0)) CHECKGT0(A, "STUDENTT degrees of freedom (1st) parameter");
  double f = exp_cap(studentt_lnf(T, A));
  return haz_density(f, H, [&](double h) { return STUDENTT_SDF(T, A, h); });
}

// ln S(|T|) past 2000 degrees of freedom, where S = I_y(A/2, 1/2)/2 comes
// from the fraction at y = A/(A + T^2) next to 1: its odd steps 1 + aa d
// cancel there (aa is near -y), five digits at A = 10^6, and in double ln S
// kept only 1e-13 relative at A = 10^4 and 3e-13 at 10^6 (1.5e-15 so). The
// fraction runs in long double, from y and 1 - y formed from their
// logarithms in long double; the front y^a (1 - y)^b / B(a, b) is the double
// one, accurate from the logarithms. NaN where the fraction is not the side
// that converges (T^2 below about 1.5), which the caller leaves to the
// incomplete beta.
static double studentt_far_lns(double ly, double l1y, double A) {
  const double a = 0.5 * A, b = 0.5;
  const long double y = std::exp((long double)ly), y1 = std::exp((long double)l1y);
  if (!(y1 > (0.5 * b + 0.5) / (0.5 * a + 0.5 * b + 1.0))) return __builtin_nan("");
  const long double d0 = y > 0.5L ? (1 - b + (a + b) * y1) / (a + 1) : 1 - (a + b) * y / (a + 1);
  bool converged;
  const long double h =
      problib_dist::beta_fraction(a, b, y, d0, 20000, 1e-17, [](int) {}, converged);
  if (!converged || !(h > 0)) return __builtin_nan("");
  return ln_beta_density_front(TRUNCEXP(ly), TRUNCEXP(l1y), ly, l1y, a, b) +
         double(std::log(h)) - LOG(a) - LN2;
}

// Past 2000 degrees of freedom S comes from the same extended fraction as
// ln S, so the two agree (the plain incomplete beta loses five digits there).
double STUDENTT_SDF(double T, double A, double H) {
  if (!(A > 0.0)) CHECKGT0(A, "STUDENTT degrees of freedom (1st) parameter");
  if (A > 2e3 && A < 1e300 && T != 0.0) {
    double ly, l1y;
    studentt_logs(T, A, ly, l1y);
    const double l = studentt_far_lns(ly, l1y, A);
    if (!std::isnan(l)) return SDF(l >= 0.0 ? (T > 0.0 ? 1.0 : 0.0) : T > 0.0 ? TRUNCEXP(l) : -std::expm1(l), H);
  }
  return SDF(STUDENTT(T, A), H);
}

double STUDENTT_LNSDF(double T, double A, double H) {
  CHECKGE0(A, "df (arg2) in STUDENTT");
  if (T == 0.0) return ln_sdf(-LN2, H);
  double ly, l1y;
  studentt_logs(T, A, ly, l1y);
  if (A > 2e3 && A < 1e300) {
    // (below the origin S = 1 - S(|T|), whose logarithm log1p(-S(|T|)) keeps
    // S(|T|)'s digits)
    const double l = studentt_far_lns(ly, l1y, A);
    if (!std::isnan(l)) return ln_sdf(T > 0.0 ? (l > 0.0 ? 0.0 : l) : std::log1p(-TRUNCEXP(l)), H);
  }
  double lnS = T > 0.0 ? ibeta_logs(ly, l1y, A / 2.0, 0.5, false, true) - LN2
                       : std::log1p(-0.5 * ibeta_logs(ly, l1y, A / 2.0, 0.5, false, false));
  return ln_sdf(lnS, H);
}

double STUDENTT_LNPDF(double T, double A, double H) {
  if (!(A > 0.0)) CHECKGT0(A, "STUDENTT degrees of freedom (1st) parameter");
  return ln_haz_density(studentt_lnf(T, A), H, [&](double h) { return STUDENTT_LNSDF(T, A, h); });
}

// STUDENTTINV takes an upper-tail probability; the quantile is lower-tail.
// Below 1/2 by symmetry from P itself, not from 1 - P (P = 1e-10 keeps its
// digits).
double STUDENTT_Q(double P, double A) {
  if (P < 0.5) return -STUDENTTINV(P, A);
  return STUDENTTINV(1.0 - P, A);
}

// ---- F: A numerator, B denominator degrees of freedom ----
// The beta variable x = A T/(B + A T) and its complement y = B/(B + A T),
// formed side by side (y is not 1 - x, which would lose the upper tail).
// Also as logarithms lx, ly, which keep y = 1e-400 at T = 1e200.
static void f_beta_pair(double T, double A, double B, double& x, double& y, double& lx,
                        double& ly) {
  double w = T < 1e300 / (A > 1.0 ? A : 1.0) ? quot(A * T, B) : INFPATTERN;
  bool ok = w < 1e300 && w > 1e-300;
  const double lw = LOG(A) + LOG(T) - LOG(B);
  ratio_logs(w, ok, lw, ly, lx);
  // Above w = 1, ln x = ln w - ln(1 + w) cancels, and A/2 times its rounding
  // is the density's error (1e-12 relative at A = 10^4): -ln(1 + 1/w) there.
  if (ok ? w > 1.0 : lw > 0.0) lx = ok ? -std::log1p(1.0 / w) : -log1pexp(-lw);
  x = TRUNCEXP(lx);
  y = TRUNCEXP(ly);
}

double F_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) {
    double x, y, lx, ly;
    f_beta_pair(T, A, B, x, y, lx, ly);
    beta_shapes(A / 2.0, B / 2.0);
    S = ibeta_logs(ly, lx, B / 2.0, A / 2.0, false, false);
  }
  return SDF(S, H);
}

// f = x^(A/2) y^(B/2) / (T B(A/2, B/2)), in logarithms (the gammas leave the
// double range for large degrees of freedom, the powers for large T).
static double f_lnf(double T, double A, double B) {
  if (T > 0.0) {
    double x, y, lx, ly;
    f_beta_pair(T, A, B, x, y, lx, ly);
    return ln_beta_density_front(x, y, lx, ly, A / 2.0, B / 2.0) - LOG(T);
  }
  if (A < 2.0) return ln_inf_density();  // the density's limit at the origin
  if (A == 2.0) return 0.0;               // f(0) = 1 for 2 numerator degrees
  return NEG_INF;
}

double F_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    if (T == 0.0 && A < 2.0)
      f = INFPATTERN;
    else
      f = exp_cap(f_lnf(T, A, B));
  }
  return haz_density(f, H, [&](double h) { return F_SDF(T, A, B, h); });
}

double F_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  double x, y, lx, ly;
  f_beta_pair(T, A, B, x, y, lx, ly);
  beta_shapes(A / 2.0, B / 2.0);
  return ln_sdf(ibeta_logs(ly, lx, B / 2.0, A / 2.0, false, true), H);
}

double F_LNPDF(double T, double A, double B, double H) {
  double lf = T < 0.0 ? NEG_INF : f_lnf(T, A, B);
  return ln_haz_density(lf, H, [&](double h) { return F_LNSDF(T, A, B, h); });
}

// x and 1 - x from the root search side by side: B x / (A (1 - x)) keeps its
// digits at both ends.
double F_Q(double P, double A, double B) {
  CHECKGT0(A / 2.0, "INVBETA df1 (2nd) parameter");
  CHECKGT0(B / 2.0, "INVBETA df2 (3rd) parameter");
  CHECKPROB(P, "INVBETA p (1st) parameter");
  // Both degrees of freedom past 1e40: the law's spread sqrt(2/A + 2/B) is
  // below 1e-20, so every quantile down to p = 1e-300 (37 spreads out)
  // rounds to 1 (the beta root's shapes of the sentinel would overflow).
  if (A > 1e40 && B > 1e40) return 1.0;
  double lx, ly;
  betainv_pq(P, 1.0 - P, A / 2.0, B / 2.0, nullptr, &lx, &ly);
  if (!(ly > NEG_INF)) return INFPATTERN;
  double lf = LOG(B) - LOG(A) + lx - ly;
  return lf < -745.0 ? 0.0 : exp_cap(lf);
}

// ---- Beta on [0, 1] ----
// The survival is the upper incomplete beta directly, not 1 - I.
double BETA_SDF(double T, double A, double B, double H) {
  double S;
  if (T < 0.0)
    S = 1.0;
  else if (T > 1.0)
    S = 0.0;
  else
    S = IBETAC(T, A, B);
  return SDF(S, H);
}

// ln f = ln(T^A (1 - T)^B / B(A, B)) - ln T - ln(1 - T).
static double beta_lnf(double T, double A, double B) {
  if (T < 0.0 || T > 1.0) return NEG_INF;
  if (T == 0.0) return A < 1.0 ? ln_inf_density() : (A == 1.0 ? -ln_beta(A, B) : NEG_INF);
  if (T == 1.0) return B < 1.0 ? ln_inf_density() : (B == 1.0 ? -ln_beta(A, B) : NEG_INF);
  return ln_beta_density_front(T, 1.0 - T, A, B) - LOG(T) - std::log1p(-T);
}

// With large shapes B(A, B) underflows (0/0 at shapes of 600) and the powers
// with it: there the density comes from its logarithm (the test on the
// halves: A + B is no double for two shapes at the sentinel).
double BETA_PDF(double T, double A, double B, double H) {
  double f;
  if (T < 0.0 || T > 1.0)
    f = 0.0;
  else if (T == 0.0 && A < 1.0)
    f = INFPATTERN;
  else if (T == 1.0 && B < 1.0)
    f = INFPATTERN;
  else if (0.5 * A + 0.5 * B > 50.0 || (T > 0.0 && T < 1.0 && (big_times(A - 1.0, LOG(T)) ||
                                                               big_times(B - 1.0, std::log1p(-T)))))
    f = exp_cap(beta_lnf(T, A, B));
  else
    f = dpow(T, A - 1.0) * dpow(1.0 - T, B - 1.0) / BETA(A, B);
  return haz_density(f, H, [&](double h) { return BETA_SDF(T, A, B, h); });
}

double BETA_LNSDF(double T, double A, double B, double H) {
  if (T < 0.0) return ln_sdf(0.0, H);
  if (T > 1.0) return ln_sdf(NEG_INF, H);
  if (T == 0.0) return ln_sdf(0.0, H);
  if (T == 1.0) return ln_sdf(NEG_INF, H);
  beta_shapes(A, B);
  return ln_sdf(ln_ibeta(T, 1.0 - T, A, B, true), H);
}

double BETA_LNPDF(double T, double A, double B, double H) {
  return ln_haz_density(beta_lnf(T, A, B), H, [&](double h) { return BETA_LNSDF(T, A, B, h); });
}

// ---- Inverted beta with lower bound C: C/T is beta (A, B) ----
// u = C/T and its complement (T - C)/T side by side.
// Where u falls below 1e-290 (T past 1e290 C) it comes as its logarithm ln C -
// ln T beside ln(1 - u): u itself is subnormal or 0 there, and I_u and the
// density with it would lose their digits.
static inline bool invbeta1_far(double T, double C) { return C < 1e-290 * T; }
static inline void invbeta1_logs(double T, double C, double& lu, double& ly) {
  lu = LOG(C) - LOG(T);
  ly = std::log1p(-TRUNCEXP(lu));
}

double INVBETA1_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < C)) {
    beta_shapes(A, B);
    if (invbeta1_far(T, C)) {
      double lu, ly;
      invbeta1_logs(T, C, lu, ly);
      S = ibeta_logs(lu, ly, A, B, false, false);
    } else
      S = ibeta_xy(C / T, (T - C) / T, A, B, false);
  }
  return SDF(S, H);
}

// f = (C/T)^A ((T - C)/T)^(B - 1) / (B(A, B) T).
static double invbeta1_lnf(double T, double A, double B, double C) {
  if (T < C) return NEG_INF;
  if (T == C) return B < 1.0 ? ln_inf_density() : (B == 1.0 ? -ln_beta(A, B) - LOG(C) : NEG_INF);
  if (invbeta1_far(T, C)) {
    double lu, ly;
    invbeta1_logs(T, C, lu, ly);
    return ln_beta_density_front(0.0, TRUNCEXP(ly), lu, ly, A, B) - ly - LOG(T);
  }
  double u = C / T, y = (T - C) / T;
  return ln_beta_density_front(u, y, A, B) - LOG(y) - LOG(T);
}

double INVBETA1_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < C)) {
    // (the shapes' products with the logarithms tested without forming them;
    // times past 1e250 in logarithms, where the factors' product leaves the range)
    if (T == C || T > 1e250 || big_times(A, LOG(C)) || big_times2(A, B, LOG(T)) || big(ln_beta(A, B)) ||
        big_times(B - 1.0, LOG(T - C)) ||
        big(ln_beta(A, B) + (0.5 * A + 0.5 * B) * (2.0 * LOG(T))))  // B(A, B) T^(A + B)
      f = T == C && B < 1.0 ? INFPATTERN : exp_cap(invbeta1_lnf(T, A, B, C));
    else
      f = dpow(C, A) * dpow(T - C, B - 1.0) / (BETA(A, B) * dpow(T, A + B));
  }
  return haz_density(f, H, [&](double h) { return INVBETA1_SDF(T, A, B, C, h); });
}

double INVBETA1_LNSDF(double T, double A, double B, double C, double H) {
  if (T < C) return ln_sdf(0.0, H);
  beta_shapes(A, B);
  if (invbeta1_far(T, C)) {
    double lu, ly;
    invbeta1_logs(T, C, lu, ly);
    return ln_sdf(ibeta_logs(lu, ly, A, B, false, true), H);
  }
  return ln_sdf(ln_ibeta(C / T, (T - C) / T, A, B, false), H);
}

double INVBETA1_LNPDF(double T, double A, double B, double C, double H) {
  return ln_haz_density(invbeta1_lnf(T, A, B, C), H,
                        [&](double h) { return INVBETA1_LNSDF(T, A, B, C, h); });
}

// ---- Inverted beta with scale C: T/(T + C) is beta (A, B) ----
// x = T/(T + C) and y = C/(T + C) side by side; S = I_y(B, A).
static void invbeta2_pair(double T, double C, double& x, double& y) {
  if (T < 1e300 && C < 1e300) {
    x = T / (T + C);
    y = C / (T + C);
  } else if (T >= C) {
    x = 1.0 / (1.0 + C / T);
    y = (C / T) / (1.0 + C / T);
  } else {
    x = (T / C) / (1.0 + T / C);
    y = 1.0 / (1.0 + T / C);
  }
}

// Where x or y falls below 1e-290 (T and C more than 1e290 apart) the pair
// comes as logarithms, ln y = -ln(1 + T/C) and ln x = ln(T/C) + ln y: the
// small one is subnormal or 0 there, and I and the density would lose their
// digits with it.
static inline bool invbeta2_far(double T, double C) { return T < 1e-290 * C || C < 1e-290 * T; }
static inline void invbeta2_logs(double T, double C, double& lx, double& ly) {
  ratio_logs(0.0, false, LOG(T) - LOG(C), ly, lx);
}

double INVBETA2_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (T > 0.0) {
    beta_shapes(A, B);
    if (invbeta2_far(T, C)) {
      double lx, ly;
      invbeta2_logs(T, C, lx, ly);
      S = ibeta_logs(ly, lx, B, A, false, false);
    } else {
      double x, y;
      invbeta2_pair(T, C, x, y);
      S = ibeta_xy(y, x, B, A, false);
    }
  }
  return SDF(S, H);
}

// f = x^A y^B / (B(A, B) T).
static double invbeta2_lnf(double T, double A, double B, double C) {
  if (T < 0.0) return NEG_INF;
  if (T == 0.0) return A < 1.0 ? ln_inf_density() : (A == 1.0 ? -ln_beta(A, B) - LOG(C) : NEG_INF);
  if (invbeta2_far(T, C)) {
    // (the small one as 0: the front then works from its logarithm)
    double lx, ly;
    invbeta2_logs(T, C, lx, ly);
    const bool xs = lx < ly;
    return ln_beta_density_front(xs ? 0.0 : TRUNCEXP(lx), xs ? TRUNCEXP(ly) : 0.0, lx, ly, A, B) -
           LOG(T);
  }
  double x, y;
  invbeta2_pair(T, C, x, y);
  return ln_beta_density_front(x, y, A, B) - LOG(T);
}

double INVBETA2_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    // (times below 1e-250 in logarithms too: T^(A - 1) over (T + C)^(A + B)
    // with a scale of 1e-300 passes the top of the range before the density
    // does)
    if (T == 0.0 && A < 1.0)
      f = INFPATTERN;
    else if (T > 1e250 || C > 1e250 || T < 1e-250 || big_times(B, LOG(C)) ||
             big_times2(A, B, LOG(T + C)) || big(ln_beta(A, B)) || (T > 0.0 && big_times(A - 1.0, LOG(T))) ||
             big(ln_beta(A, B) + (0.5 * A + 0.5 * B) * (2.0 * LOG(T + C))) ||  // B(A, B) (T + C)^(A + B)
             (T > 0.0 && big(B * LOG(C) + (A - 1.0) * LOG(T))))  // C^B T^(A-1) itself
      f = exp_cap(invbeta2_lnf(T, A, B, C));
    else
      f = dpow(C, B) * dpow(T, A - 1.0) / (BETA(A, B) * dpow(T + C, A + B));
  }
  return haz_density(f, H, [&](double h) { return INVBETA2_SDF(T, A, B, C, h); });
}

double INVBETA2_LNSDF(double T, double A, double B, double C, double H) {
  if (T <= 0.0) return ln_sdf(0.0, H);
  beta_shapes(A, B);
  if (invbeta2_far(T, C)) {
    double lx, ly;
    invbeta2_logs(T, C, lx, ly);
    return ln_sdf(ibeta_logs(ly, lx, B, A, false, true), H);
  }
  double x, y;
  invbeta2_pair(T, C, x, y);
  return ln_sdf(ln_ibeta(y, x, B, A, false), H);
}

double INVBETA2_LNPDF(double T, double A, double B, double C, double H) {
  return ln_haz_density(invbeta2_lnf(T, A, B, C), H,
                        [&](double h) { return INVBETA2_LNSDF(T, A, B, C, h); });
}

// ---- Subbotin's exponential power law: location A, scale B, power C ----
// u = |z|^C / 2, from logarithms where the power leaves the double range.
static double subbotin_u(double z, double C) {
  double az = std::fabs(z);
  if (az == 0.0) return 0.0;
  const double l = LOG(az);
  if (C > 1.0 && std::fabs(l) > 1e300 / C) return l < 0.0 ? 0.0 : INFPATTERN;  // C ln|z| is no double
  double lu = C * l;
  if (std::fabs(lu) < 700.0) return dpow(az, C) / 2.0;
  return exp_cap(lu - LN2);
}

// Beyond the location the upper half is Q(1/C, u)/2 directly; below it the
// survival is 1 - Q/2, which does not cancel.
// A time at the infinity sentinels is past both tails (a small power C
// would take (2^1023/B)^C for an ordinary number).
// ln u = C ln|z| - ln 2 where u lies below the normal range (a power of
// 1000 at |z| = 0.4): the gamma law's lower side P(1/C, u) is then its
// series' first term, about |z| / Gamma(1 + 1/C) for a large power, not 0.
static bool subbotin_small(double z, double C, double& lu) {
  const double az = std::fabs(z);
  if (!(az > 0.0 && az < 1.0)) return false;
  lu = ctimes(C, LOG(az)) - LN2;
  return lu < LN_TINY;
}

double SUBBOTIN_SDF(double T, double A, double B, double C, double H) {
  if (ISINF(T) || ISNEGINF(T)) return SDF(ISINF(T) ? 0.0 : 1.0, H);
  double z = quot(tdiff(T, A), B);
  double S, lu;
  if (subbotin_small(z, C, lu)) {
    const double lp = ln_gamma_low_small(1.0 / C, lu);  // ln P(1/C, u); S = (1 -+ P) / 2
    S = z > 0.0 ? -0.5 * std::expm1(lp) : 0.5 + 0.5 * TRUNCEXP(lp);
  } else if (z > 0.0)
    S = IGAMMAC(1.0 / C, subbotin_u(z, C)) / 2.0;
  else if (z < 0.0)
    S = 1.0 - IGAMMAC(1.0 / C, subbotin_u(z, C)) / 2.0;
  else
    S = 0.5;
  return SDF(S, H);
}

// ln f = -u - ln B - (1 + 1/C) ln 2 - lnGamma(1 + 1/C): a small power C makes
// 2^(1 + 1/C) and Gamma(1 + 1/C) leave the double range.
static double subbotin_lnf(double T, double A, double B, double C) {
  double z = quot(tdiff(T, A), B);
  return -subbotin_u(z, C) - LOG(B) - (1.0 + 1.0 / C) * LN2 - LNGAMMA(1.0 + 1.0 / C);
}

double SUBBOTIN_PDF(double T, double A, double B, double C, double H) {
  double f = (ISINF(T) || ISNEGINF(T)) ? 0.0 : exp_cap(subbotin_lnf(T, A, B, C));
  return haz_density(f, H, [&](double h) { return SUBBOTIN_SDF(T, A, B, C, h); });
}

double SUBBOTIN_LNSDF(double T, double A, double B, double C, double H) {
  if (ISINF(T) || ISNEGINF(T)) return ln_sdf(ISINF(T) ? NEG_INF : 0.0, H);
  double z = quot(tdiff(T, A), B);
  double lnS, lu;
  if (subbotin_small(z, C, lu)) {
    const double lp = ln_gamma_low_small(1.0 / C, lu);
    lnS = (z > 0.0 ? masked_ln(-std::expm1(lp)) : std::log1p(TRUNCEXP(lp))) - LN2;
  } else if (z > 0.0)
    lnS = ln_igamma(1.0 / C, subbotin_u(z, C), true) - LN2;
  else if (z < 0.0)
    lnS = std::log1p(-0.5 * IGAMMAC(1.0 / C, subbotin_u(z, C)));
  else
    lnS = -LN2;
  return ln_sdf(lnS, H);
}

double SUBBOTIN_LNPDF(double T, double A, double B, double C, double H) {
  return ln_haz_density((ISINF(T) || ISNEGINF(T)) ? NEG_INF : subbotin_lnf(T, A, B, C), H,
                        [&](double h) { return SUBBOTIN_LNSDF(T, A, B, C, h); });
}

// A location at a sentinel plus the spread: held at the sentinels.
static inline double subbotin_hold(double q) {
  return q > INFPATTERN ? INFPATTERN : (q < NEGINFPATTERN ? NEGINFPATTERN : q);
}

// |2P - 1| is taken as 1 - 2P or 2P - 1 exactly where it is large, and the
// quantile from its small complement 2 min(P, 1 - P) where it is near 1.
double SUBBOTIN_Q(double P, double A, double B, double C) {
  if (P == 0.5) return A;
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  double r = P < 0.5 ? 2.0 * P : 2.0 * (1.0 - P);  // exact
  double chi = invchisq_pq(1.0 - r, r, 2.0 / C);
  // B chi^(1/C) from logarithms where the power leaves the range (C = 1e-10);
  // chi below the normal range (a power of 1000) from ln u of the gamma
  // quantile, chi = 2u
  const double lp = chi > 2.2250738585072014e-308 ? LOG(chi) / C
                                                  : (LN2 + ln_gamma_quantile(1.0 - r, r, 1.0 / C)) / C;
  if (std::fabs(lp) > 700.0 || B > 1e300) {
    const double lq = lp + LOG(B);
    const double q = lq > 709.0 ? INFPATTERN : TRUNCEXP(lq);
    if (q >= INFPATTERN) return P < 0.5 ? NEGINFPATTERN : INFPATTERN;
    return subbotin_hold(A + SGN(P - 0.5) * q);
  }
  const double w = chi > 2.2250738585072014e-308 ? dpow(chi, 1.0 / C) : TRUNCEXP(lp);
  return subbotin_hold(A + SGN(P - 0.5) * B * w);
}

// ---- Generalised Gumbel: A e^(-T/B) is gamma with shape C ----
// u = A e^(-T/B), held at the infinity sentinel where it leaves the range.
static double gengumbel_u(double T, double A, double B) {
  double w = -quot(T, B);
  if (w < 700.0 && (A <= 1.0 || w < 700.0 - LOG(A))) return A * TRUNCEXP(w);
  return exp_cap(LOG(A) + w);
}

// ln u = ln A - T/B where u lies below the normal range: the survival is
// the gamma law's lower side there (ln_gamma_low_small).
static bool gengumbel_small(double T, double A, double B, double& lu) {
  lu = LOG(A) - quot(T, B);
  return lu < LN_TINY;
}

double GENGUMBEL_SDF(double T, double A, double B, double C, double H) {
  double lu;
  if (gengumbel_small(T, A, B, lu)) return SDF(TRUNCEXP(ln_gamma_low_small(C, lu)), H);
  return SDF(IGAMMA(C, gengumbel_u(T, A, B)), H);
}

double GENGUMBEL_PDF(double T, double A, double B, double C, double H) {
  double w = -quot(T, B);
  double lg = LNGAMMA(C);
  double f, lu;
  if (gengumbel_small(T, A, B, lu))
    f = exp_cap(ln_gamma_front_small(C, lu) - LOG(B));
  else if (big(lg) || big(lg + LOG(B)) || big_times(C, LOG(A)) || big_times(C, w) || w > 700.0 ||
      big(LOG(A) + w) ||
      // e^-u, u = A e^w, and the numerator A^C e^(C w) e^-u, which underflow
      // where the density over a small scale may not
      A * TRUNCEXP(w) > 700.0 || big(C * (LOG(A) + w) - A * TRUNCEXP(w)))
    f = exp_cap(ln_gamma_density_front(C, gengumbel_u(T, A, B)) - LOG(B));
  else
    f = dpow(A, C) * TRUNCEXP(C * w) * TRUNCEXP(-A * TRUNCEXP(w)) / (GAMMA(C) * B);
  return haz_density(f, H, [&](double h) { return GENGUMBEL_SDF(T, A, B, C, h); });
}

double GENGUMBEL_LNSDF(double T, double A, double B, double C, double H) {
  double lu;
  if (gengumbel_small(T, A, B, lu)) return ln_sdf(ln_gamma_low_small(C, lu), H);
  return ln_sdf(ln_igamma(C, gengumbel_u(T, A, B), false), H);
}

double GENGUMBEL_LNPDF(double T, double A, double B, double C, double H) {
  double lu;
  const double lf = gengumbel_small(T, A, B, lu) ? ln_gamma_front_small(C, lu) - LOG(B)
                                                 : ln_gamma_density_front(C, gengumbel_u(T, A, B)) - LOG(B);
  return ln_haz_density(lf, H, [&](double h) { return GENGUMBEL_LNSDF(T, A, B, C, h); });
}

// The upper chi-squared quantile from P itself, not from 1 - P.
double GENGUMBEL_Q(double P, double A, double B, double C) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  // ln u may lie far below the double range (a shape of 1e-10 has its median
  // at e^(-6.9e9)); B times the logarithm is held at the sentinels.
  const double l = ln_gamma_quantile(1.0 - P, P, C) - LOG(A);
  if (std::fabs(l) > 1.0 && B > 8e307 / std::fabs(l)) return l > 0.0 ? NEGINFPATTERN : INFPATTERN;
  return -B * l;
}

// ---- Compound extreme value; e = e^(T/B) ----
// With v = ln(B e / A): S = (1 + e^v)^-C and f = (C/B) e^v (1 + e^v)^(-C-1),
// in logarithms where e or A^C would leave the double range.
static double compoundextreme_v(double T, double A, double B) {
  return LOG(B) + quot(T, B) - LOG(A);
}

// c l for c, l >= 0 (a shape times ln(1 + e^v)), +oo where the product is no
// double: e^-(c l) is then 0 and its logarithm minus infinity, as a little
// below the overflow.
static inline double shape_times_log(double c, double l) {
  return (c > 1.0 && l > 1.7e308 / c) ? __builtin_inf() : c * l;
}

// A = 0 (which the constraint allows) puts the law's mass at -oo: S is 0
// at every time, and so is the density (ln A + ln(1 + e^v) would be
// -oo + oo).
double COMPOUNDEXTREME_SDF(double T, double A, double B, double C, double H) {
  if (A == 0.0) return SDF(0.0, H);
  double tb = quot(T, B), v = compoundextreme_v(T, A, B);
  double S;
  if (std::fabs(tb) < 700.0 && LOG(A) + log1pexp(v) < 700.0)
    S = dpow(A / (A + B * TRUNCEXP(tb)), C);
  else
    S = TRUNCEXP(-shape_times_log(C, log1pexp(v)));
  return SDF(S, H);
}

static double compoundextreme_lnf(double T, double A, double B, double C) {
  double v = compoundextreme_v(T, A, B);
  return LOG(C) - LOG(B) + v - shape_times_log(C + 1.0, log1pexp(v));
}

double COMPOUNDEXTREME_PDF(double T, double A, double B, double C, double H) {
  if (A == 0.0) return haz_density(0.0, H, [&](double h) { return COMPOUNDEXTREME_SDF(T, A, B, C, h); });
  double tb = quot(T, B), v = compoundextreme_v(T, A, B);
  double f;
  if (std::fabs(tb) < 700.0 && !big_times(C, LOG(A)) && !big_times(C + 1.0, LOG(A) + log1pexp(v))) {
    double e = TRUNCEXP(tb);
    if (std::fabs(C * LOG(A)) < 600.0)
      f = C * dpow(A, C) * e * dpow(A + B * e, -C - 1.0);
    else  // A^C near an end of the range (9e-302 against 2^1001): as S e C / (A + B e)
      f = C * e * (dpow(A / (A + B * e), C) / (A + B * e));
  } else {
    f = exp_cap(compoundextreme_lnf(T, A, B, C));
  }
  return haz_density(f, H, [&](double h) { return COMPOUNDEXTREME_SDF(T, A, B, C, h); });
}

double COMPOUNDEXTREME_LNSDF(double T, double A, double B, double C, double H) {
  if (A == 0.0) return ln_sdf(NEG_INF, H);
  return ln_sdf(-shape_times_log(C, log1pexp(compoundextreme_v(T, A, B))), H);
}

double COMPOUNDEXTREME_LNPDF(double T, double A, double B, double C, double H) {
  return ln_haz_density(A == 0.0 ? NEG_INF : compoundextreme_lnf(T, A, B, C), H,
                        [&](double h) { return COMPOUNDEXTREME_LNSDF(T, A, B, C, h); });
}

using problib_dist::lower_cdf;
using problib_dist::lower_lncdf;

// ---- Lower tails formed on their own side ----
// ln F of the law itself (H = 1), the other side of each incomplete gamma
// or beta that its survival takes, so F keeps its digits where it is below
// 1e-16; the multiplier's 1 - (1 - F)^H from it (cdf_haz).
namespace {
double gamma_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  return ln_igamma(B, rate_times(A, T), false);
}
double shiftgamma_ln_f1(double T, double A, double B, double C) {
  if (T <= A) return NEG_INF;
  return ln_igamma(C, quot(tdiff(T, A), B), false);
}
double lngamma_ln_f1(double T, double A, double B, double C) {
  if (T <= 0.0) return NEG_INF;
  const double w = LOG(T) - A;
  if (w <= 0.0) return NEG_INF;
  return ln_igamma(C, quot(w, B), false);
}
// ln P(a, x) from ln x: below e^-700 (x past the double range, or near
// it) the series' leading term a ln x - ln Gamma(a + 1), whose next term is
// x a/(a + 1) relative; ln Q(a, x) of an x at the top of the range is -oo.
double ln_p_of_ln(double a, double lx) {
  if (lx < -700.0) return a > 1.0 && lx < -1.7e308 / a ? NEG_INF : a * lx - LNGAMMA(a + 1.0);
  return ln_igamma(a, std::exp(lx), false);
}
double ln_q_at(double a, double x) { return x >= INFPATTERN ? NEG_INF : ln_igamma(a, x, true); }
// ln((T - A)/B) for T above A.
double ln_scaled(double T, double A, double B) { return LOG(tdiff(T, A)) - LOG(B); }

double gengamma_ln_f1(double T, double A, double B, double C) {
  if (T <= 0.0) return NEG_INF;
  const double lr = LOG(T) - LOG(B);
  if (C > 1.0 && std::fabs(lr) > 1e300 / C) return lr < 0.0 ? NEG_INF : 0.0;
  const double lu = C * lr;
  if (lu < -700.0) return ln_p_of_ln(A, lu);
  return ln_igamma(A, gengamma_u(T, B, C), false);
}
double invgamma_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  return ln_q_at(A, quot(B, T));
}
double chisquared_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  return ln_igamma(A / 2.0, quot(0.5 * T, B), false);
}
double chi_ln_f1(double T, double A, double B, double C) {
  if (T <= A) return NEG_INF;
  const double lx = 2.0 * ln_scaled(T, A, B) - LN2;
  if (lx < -700.0) return ln_p_of_ln(C / 2.0, lx);
  return ln_igamma(C / 2.0, sq(quot(tdiff(T, A), B)) / 2.0, false);
}
double invchi_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  const double x = sq(quot(B, T));
  return x >= INFPATTERN ? NEG_INF : ln_igamma(A / 2.0, x / 2.0, true);
}
double maxwell_ln_f1(double T, double A, double B) {
  if (T <= A) return NEG_INF;
  const double lx = 2.0 * ln_scaled(T, A, B);
  if (lx < -700.0) return ln_p_of_ln(1.5, lx);
  return ln_igamma(1.5, sq(quot(tdiff(T, A), B)), false);
}
double f_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  double x, y, lx, ly;
  f_beta_pair(T, A, B, x, y, lx, ly);
  beta_shapes(A / 2.0, B / 2.0);
  return ibeta_logs(ly, lx, B / 2.0, A / 2.0, true, true);
}
double beta_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  if (T >= 1.0) return 0.0;
  beta_shapes(A, B);
  return ln_ibeta(T, 1.0 - T, A, B, false);
}
double invbeta1_ln_f1(double T, double A, double B, double C) {
  if (T <= C) return NEG_INF;
  beta_shapes(A, B);
  if (invbeta1_far(T, C)) {
    double lu, ly;
    invbeta1_logs(T, C, lu, ly);
    return ibeta_logs(lu, ly, A, B, true, true);
  }
  return ln_ibeta(C / T, (T - C) / T, A, B, true);
}
double invbeta2_ln_f1(double T, double A, double B, double C) {
  if (T <= 0.0) return NEG_INF;
  beta_shapes(A, B);
  if (invbeta2_far(T, C)) {
    double lx, ly;
    invbeta2_logs(T, C, lx, ly);
    return ibeta_logs(ly, lx, B, A, true, true);
  }
  double x, y;
  invbeta2_pair(T, C, x, y);
  return ln_ibeta(y, x, B, A, true);
}
// (the lower side's incomplete gamma only in the lower tail, F below 0.1:
// above it the survival's complement, which adds to 1 with S at shapes of
// 1e4 too; where u lies below the normal range S is small and F its
// complement)
double gengumbel_ln_f1(double T, double A, double B, double C) {
  const double ls = GENGUMBEL_LNSDF(T, A, B, C, 1.0);
  double lu;
  if (ls > -0.10536051565782628 && !gengumbel_small(T, A, B, lu))
    return ln_igamma(C, gengumbel_u(T, A, B), true);
  return ln1mexp(ls);
}
}  // namespace

ZAV_LOWER_TAILS(GAMMA, (double T, double A, double B, double H), (std::exp(gamma_ln_f1(T, A, B))), (gamma_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(SHIFTGAMMA, (double T, double A, double B, double C, double H), (std::exp(shiftgamma_ln_f1(T, A, B, C))), (shiftgamma_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(LNGAMMA, (double T, double A, double B, double C, double H), (std::exp(lngamma_ln_f1(T, A, B, C))), (lngamma_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(GENGAMMA, (double T, double A, double B, double C, double H), (std::exp(gengamma_ln_f1(T, A, B, C))), (gengamma_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(INVGAMMA, (double T, double A, double B, double H), (std::exp(invgamma_ln_f1(T, A, B))), (invgamma_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(CHISQUARED, (double T, double A, double B, double H), (std::exp(chisquared_ln_f1(T, A, B))), (chisquared_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(CHI, (double T, double A, double B, double C, double H), (std::exp(chi_ln_f1(T, A, B, C))), (chi_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(INVCHI, (double T, double A, double B, double H), (std::exp(invchi_ln_f1(T, A, B))), (invchi_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(MAXWELL, (double T, double A, double B, double H), (std::exp(maxwell_ln_f1(T, A, B))), (maxwell_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(F, (double T, double A, double B, double H), (std::exp(f_ln_f1(T, A, B))), (f_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(BETA, (double T, double A, double B, double H), (std::exp(beta_ln_f1(T, A, B))), (beta_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(INVBETA1, (double T, double A, double B, double C, double H), (std::exp(invbeta1_ln_f1(T, A, B, C))), (invbeta1_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(INVBETA2, (double T, double A, double B, double C, double H), (std::exp(invbeta2_ln_f1(T, A, B, C))), (invbeta2_ln_f1(T, A, B, C)), T, A, B, C)
// Student's t is symmetric: F(T) = S(-T).
ZAV_LOWER_TAILS(STUDENTT, (double T, double A, double H), (std::exp(STUDENTT_LNSDF(-T, A, 1.0))), (STUDENTT_LNSDF(-T, A, 1.0)), T, A)
ZAV_LOWER_TAILS(GENGUMBEL, (double T, double A, double B, double C, double H), (std::exp(gengumbel_ln_f1(T, A, B, C))), (gengumbel_ln_f1(T, A, B, C)), T, A, B, C)

// ---- Lower tails from ln S^H, where ln S keeps F's digits next to 0 (a
// cumulative hazard formed on its own, or a log1p): F = -expm1(ln S).
ZAV_LOWER_TAILS_OF_LN_S(SUBBOTIN, (double T, double A, double B, double C, double H), T, A, B, C, H)
// The compound extreme law keeps the complement of its survival value: its
// log survival is not yet right at every point where S is 1.
double COMPOUNDEXTREME_CDF(double T, double A, double B, double C, double H) {
  return 1.0 - COMPOUNDEXTREME_SDF(T, A, B, C, H);
}
double COMPOUNDEXTREME_LNCDF(double T, double A, double B, double C, double H) {
  return masked_ln(COMPOUNDEXTREME_CDF(T, A, B, C, H));
}

// The closed form: e^v = (1 - P)^(-1/C) - 1, T = B (v + ln A - ln B), v
// from ln(e^l - 1), l = -ln(1 - P) / C, so both tails keep their digits.
double COMPOUNDEXTREME_Q(double P, double A, double B, double C) {
  if (P == 0.0 || A == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  const double l = -std::log1p(-P) / C;
  const double v = l > 30.0 ? l + std::log1p(-TRUNCEXP(-l)) : masked_ln(std::expm1(l));
  return problib_dist::loc_scale(0.0, B, v + LOG(A) - LOG(B));
}
