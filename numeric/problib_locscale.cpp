// problib_locscale.cpp: continuous families of the probability library that
// are symmetric location-scale laws (Laplace, logistic, hyperbolic secant,
// Cauchy, raised cosine, horseshoe), laws on a bounded interval (uniform,
// power function and its reverse, arcsine, disk), the von Mises angle, and a
// group of one-sided laws (ringing exponentials, Daniels, low-max,
// log-logistic, asymptotic range). Called per data row through STD_SDF /
// STD_PDF (and their logarithms STD_LNSDF / STD_LNPDF) and, for the
// quantiles, by the QUANTILE part. z is (t - A)/B.
//
// Each tail is computed on its own side: an upper tail that is a small
// number is never 1 minus a number near 1 (arctan(1/z) for the Cauchy,
// e^-z/(1 + e^-z) for the logistic, a distance to the end of the support
// formed from T - A and B where the bounded laws end), powers that leave the
// double range are formed in logarithms, and the _LN forms give ln S and ln f
// where the values underflow.
#include <cmath>

#include "numeric/problib_dist_local.h"

using problib_dist::capped_exp;
using problib_dist::loc_scale;
using problib_dist::dpow;
using problib_dist::haz_density;
using problib_dist::ln_haz_density;
using problib_dist::ln_sdf;

namespace {

constexpr double NEG_INF = -__builtin_inf();
constexpr double LN_2 = 0.693147180559945309417232121458;
constexpr double LN_PI = 1.14472988584940017414342735135;
// pi as a double and the remainder of the true value.
constexpr double PI_HI = 3.141592653589793116, PI_LO = 1.2246467991473532e-16;
// Past this ln f the density is no double: it is held at the sentinel.
constexpr double LN_MAX = 709.78;
constexpr double MAX_DOUBLE = 1.7976931348623157e308;

// (T - A)/B, held at +-1e300 where it would leave the double range (a
// point that far out is beyond every tail of these laws).
// T - A, held at the sentinels where T and A at opposite ends of the range
// are more than the largest double apart.
inline double tdiff(double T, double A) {
  const double h = 0.5 * T - 0.5 * A;
  if (std::fabs(h) > 8e307) return h > 0 ? INFPATTERN : NEGINFPATTERN;
  return T - A;
}

// The difference is formed in halves first: T and A at opposite sentinels
// are 2^1024 apart, which is no double.
inline double zscore(double T, double A, double B) {
  const double h = 0.5 * T - 0.5 * A;
  if (std::fabs(h) * 2e-300 > B) return h > 0 ? 1e300 : -1e300;
  if (std::fabs(h) > 8e307) return 2.0 * (h / B);
  return (T - A) / B;
}

// A + s, held at the top of the double range (of the sum's sign) where the
// sum would leave it: a location and a scale both at the sentinel, the end
// of a support or a quantile that is then the support's end. Only a term at
// or past the sentinel can carry the sum out of the range.
inline double sum_held(double A, double s) {
  if (std::fabs(A) >= INFPATTERN || std::fabs(s) >= INFPATTERN) {
    const double h = 0.5 * A + 0.5 * s;
    if (h > 0.5 * MAX_DOUBLE) return MAX_DOUBLE;
    if (h < -0.5 * MAX_DOUBLE) return -MAX_DOUBLE;
  }
  return A + s;
}

inline double exp_density(double lnf) { return lnf > LN_MAX ? INFPATTERN : std::exp(lnf); }

// ln(1 + e^x) without overflow.
inline double softplus(double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// ln(d/B) for d, B > 0, by the logarithms where d/B would leave the range.
inline double ln_ratio(double d, double B) {
  if (d * 1e-300 > B || B * 1e-300 > d) return masked_ln(d) - masked_ln(B);
  return masked_ln(d / B);
}

// The distance from T to the upper end A + B of a support of width B, over
// B: (B - (T - A))/B. Near the end T - A and B - (T - A) are exact, where
// 1 - z would keep only the digits of z; held in [0, 1].
inline double dist_to_end(double T, double A, double B) {
  double w = (B - (T - A)) / B;
  return w < 0.0 ? 0.0 : (w > 1.0 ? 1.0 : w);
}

// 1 - (1 - w)^c for 0 <= w <= 1, without cancelling where w is small.
// (c ln(1 - w) is -oo where the product is no double, a shape at the
// sentinel)
inline double one_minus_pow(double w, double c) {
  const double l = std::log1p(-w);
  return -std::expm1((c > 1.0 && -l > 1.7e308 / c) ? -__builtin_inf() : c * l);
}


}  // namespace

// ---- Laplace ----
double LAPLACE_SDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double S = (T >= A) ? TRUNCEXP(-z) / 2.0 : 1.0 - TRUNCEXP(z) / 2.0;
  return SDF(S, H);
}

double LAPLACE_PDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double f = TRUNCEXP(-std::fabs(z)) * 0.5 / B;  // 2 B overflows for B at the sentinel
  return haz_density(f, H, [&](double h) { return LAPLACE_SDF(T, A, B, h); });
}

double LAPLACE_LNSDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double lnS = (T >= A) ? -z - LN_2 : std::log1p(-TRUNCEXP(z) / 2.0);
  return ln_sdf(lnS, H);
}

double LAPLACE_LNPDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double lnf = -std::fabs(z) - (B < 1e300 ? masked_ln(2.0 * B) : LN_2 + masked_ln(B));
  return ln_haz_density(lnf, H, [&](double h) { return LAPLACE_LNSDF(T, A, B, h); });
}

double LAPLACE_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  if (P == 0.0) return NEGINFPATTERN;
  if (P >= 0.5) return loc_scale(A, B, -LOG(2.0 * (1.0 - P)));
  return loc_scale(A, B, LOG(2.0 * P));
}

// ---- Horseshoe on [A - B, A + B] ----
// Below a scale of 1e300 the support's ends are A - B and A + B; past it
// their sums leave the range and the ends are |z| = 1.
inline bool below_horseshoe(double T, double A, double B, double z) { return B < 1e300 ? T < A - B : z < -1.0; }
inline bool above_horseshoe(double T, double A, double B, double z) { return B < 1e300 ? T > A + B : z > 1.0; }

// n/d for n, d >= 0, the sentinel where the quotient is past the double range
// (a density of (C + 1)/(2B) for a shape of 1e10 on a scale of 1e-300).
inline double quot_capped(double n, double d) { return (d < 1.0 && n > 1e300 * d) ? INFPATTERN : n / d; }

double HORSESHOE_SDF(double T, double A, double B, double C, double H) {
  if (!(B > 0.0)) {
    problib_dist::scale_not_negative(B, "HORSESHOE scale (2nd) parameter");
    return SDF(problib_dist::point_mass_sdf(T, A, 0.5), H);
  }
  double z = zscore(T, A, B);
  double S;
  if (below_horseshoe(T, A, B, z))
    S = 1.0;
  else if (above_horseshoe(T, A, B, z))
    S = 0.0;
  else if (z > 0.5)  // near the upper end, from the distance to it
    S = one_minus_pow(dist_to_end(T, A, B), C + 1.0) / 2.0;
  else if (z < -0.5)  // near the lower end, likewise (S never above 1)
    S = 1.0 - one_minus_pow(dist_to_end(A - T, 0.0, B), C + 1.0) / 2.0;
  else if (T >= A)
    S = 1.0 - (1.0 + dpow(z, C + 1.0)) / 2.0;
  else
    S = 1.0 - (1.0 - dpow(-z, C + 1.0)) / 2.0;
  return SDF(S, H);
}

double HORSESHOE_PDF(double T, double A, double B, double C, double H) {
  if (!(B > 0.0)) {
    problib_dist::scale_not_negative(B, "HORSESHOE scale (2nd) parameter");
    return haz_density(problib_dist::point_mass_pdf(T, A), H, [&](double h) { return HORSESHOE_SDF(T, A, B, C, h); });
  }
  double z = zscore(T, A, B);
  double f = 0.0;
  // |z| held at 1: at the ends z rounds past it, and 1.0000001^C overflows
  // for a large shape
  if (!(below_horseshoe(T, A, B, z) || above_horseshoe(T, A, B, z)))
    f = quot_capped(0.5 * ((C + 1.0) * dpow(std::fmin(std::fabs(z), 1.0), C)), B);
  return haz_density(f, H, [&](double h) { return HORSESHOE_SDF(T, A, B, C, h); });
}

// A +- B x with 0 <= x <= 1: held at the top of the range where a location
// and a scale at the sentinel carry it out.
double HORSESHOE_Q(double P, double A, double B, double C) {
  if (P >= 0.5) return sum_held(A, B * dpow(2.0 * P - 1.0, 1.0 / (C + 1.0)));
  return sum_held(A, -(B * dpow(1.0 - 2.0 * P, 1.0 / (C + 1.0))));
}

// ---- Uniform on [A, B] (the bounds of the variable) ----
// Bounds that are not in order, or both at the infinity sentinels (whose
// difference overflows), stand for [0, 1].
static inline void uniform_bounds(double& A, double& B) {
  if (!(B > A) || (ISINF(B) && ISNEGINF(A))) {
    A = 0.0;
    B = 1.0;
  }
}

double UNIFORM_SDF(double T, double A, double B, double H) {
  uniform_bounds(A, B);
  double S;
  if (T < A)
    S = 1.0;
  else if (T > B)
    S = 0.0;
  else if (T - A <= B - T)
    S = 1.0 - (T - A) / (B - A);
  else  // the upper half from the distance to B, which is exact near it
    S = (B - T) / (B - A);
  return SDF(S < 0.0 ? 0.0 : (S > 1.0 ? 1.0 : S), H);
}

double UNIFORM_PDF(double T, double A, double B, double H) {
  uniform_bounds(A, B);
  double f = 0.0;
  if (!(T < A || T > B)) f = 1.0 / (B - A);
  return haz_density(f, H, [&](double h) { return UNIFORM_SDF(T, A, B, h); });
}

// ---- Ringing exponentials (origin A, scale B, ringing C) ----
// S = e^-z g(z) with g from the sine and cosine of r z, r = sqrt(C/2). g is
// written as a sum of squares, (s + r c)^2/C + (1 + s^2)/2 for the 180 law
// and ((c - r s)^2 + r^2 (1 + c^2))/(1 + C) for the 0 law (the same numbers
// as the closed forms, since C = 2 r^2), so that no term cancels where C is
// small. Past z = 700 e^-z leaves the double range while g (up to 1/C) may
// not: S and f are then formed from their logarithms. A ringing C that is
// not positive takes the law's limit at C -> 0 (e^-z (1 + z + z^2/2) and
// e^-z), where the closed forms would divide by zero.
namespace {
constexpr double RING_Z_LOG = 700.0;

struct ringing {
  double z, s, c, r;
};

inline ringing ringing_at(double T, double A, double B, double C) {
  ringing g;
  g.z = zscore(T, A, B);
  g.r = C > 0.0 ? ESQRT(C / 2.0) : 0.0;
  if (g.r > 1.0 && std::fabs(g.z) > 1e300 / g.r) {
    // r z is no double: z is past 1e158, where e^-z is 0 and only ln S and
    // ln f (near -z) remain; the oscillation is held at a middle phase
    g.s = g.c = 0.70710678118654752440;
    return g;
  }
  g.s = std::sin(g.r * g.z);
  g.c = std::cos(g.r * g.z);
  return g;
}

// ln S where T >= A.
inline double ring180_ln_s(const ringing& g, double C) {
  if (!(C > 0.0)) return -g.z + std::log1p(g.z + g.z * g.z / 2.0);
  double u = g.s + g.r * g.c;
  return -g.z + masked_ln(u * u / C + (1.0 + g.s * g.s) / 2.0);
}

inline double ring0_ln_s(const ringing& g, double C) {
  if (!(C > 0.0)) return -g.z;
  double u = g.c - g.r * g.s;
  return -g.z + masked_ln((u * u + g.r * g.r * (1.0 + g.c * g.c)) / (1.0 + C));
}

// (1 + 2C)/(1 + C) of the 0 law's density, as 2 - 1/(1 + C) past 1e300
// where 2C overflows.
inline double ring0_gain(double C) { return C < 1e300 ? (1.0 + 2.0 * C) / (1.0 + C) : 2.0 - 1.0 / (1.0 + C); }

// ln f where T >= A (T > A for the 0 law).
inline double ring180_ln_f(const ringing& g, double B, double C) {
  if (!(C > 0.0)) return -g.z + 2.0 * masked_ln(g.z) - LN_2 - masked_ln(B);
  return -g.z + std::log1p(0.5 / C) + 2.0 * masked_ln(std::fabs(g.s)) + LN_2 - masked_ln(B);
}

inline double ring0_ln_f(const ringing& g, double B, double C) {
  if (!(C > 0.0)) return -g.z - masked_ln(B);
  return -g.z + masked_ln(ring0_gain(C)) + 2.0 * masked_ln(std::fabs(g.c)) - masked_ln(B);
}
}  // namespace

double RINGINGEXP180_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < A)) {
    ringing g = ringing_at(T, A, B, C);
    if (g.z > RING_Z_LOG || !(C > 0.0)) {
      S = std::exp(ring180_ln_s(g, C));
    } else {
      double u = g.s + g.r * g.c;
      S = TRUNCEXP(-g.z) * (u * u / C + (1.0 + g.s * g.s) / 2.0);
    }
  }
  return SDF(S > 1.0 ? 1.0 : S, H);
}

double RINGINGEXP180_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < A)) {
    ringing g = ringing_at(T, A, B, C);
    if (g.z > RING_Z_LOG || !(C > 0.0) || B < 1e-290)
      f = exp_density(ring180_ln_f(g, B, C));
    else
      f = TRUNCEXP(-g.z) * (1.0 + 0.5 / C) * (g.s * g.s) * 2.0 / B;
  }
  return haz_density(f, H, [&](double h) { return RINGINGEXP180_SDF(T, A, B, C, h); });
}

double RINGINGEXP180_LNSDF(double T, double A, double B, double C, double H) {
  if (T < A) return 0.0;
  double lnS = ring180_ln_s(ringing_at(T, A, B, C), C);
  return ln_sdf(lnS > 0.0 ? 0.0 : lnS, H);
}

double RINGINGEXP180_LNPDF(double T, double A, double B, double C, double H) {
  double lnf = T < A ? NEG_INF : ring180_ln_f(ringing_at(T, A, B, C), B, C);
  return ln_haz_density(lnf, H, [&](double h) { return RINGINGEXP180_LNSDF(T, A, B, C, h); });
}

double RINGINGEXP0_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < A)) {
    ringing g = ringing_at(T, A, B, C);
    if (g.z > RING_Z_LOG || !(C > 0.0)) {
      S = std::exp(ring0_ln_s(g, C));
    } else {
      double u = g.c - g.r * g.s;
      S = TRUNCEXP(-g.z) * (u * u + g.r * g.r * (1.0 + g.c * g.c)) / (1.0 + C);
    }
  }
  return SDF(S > 1.0 ? 1.0 : S, H);
}

double RINGINGEXP0_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > A) {
    ringing g = ringing_at(T, A, B, C);
    if (g.z > RING_Z_LOG || !(C > 0.0) || B < 1e-290)
      f = exp_density(ring0_ln_f(g, B, C));
    else
      f = TRUNCEXP(-g.z) * (ring0_gain(C)) * (g.c * g.c) / B;
  }
  return haz_density(f, H, [&](double h) { return RINGINGEXP0_SDF(T, A, B, C, h); });
}

double RINGINGEXP0_LNSDF(double T, double A, double B, double C, double H) {
  if (T < A) return 0.0;
  double lnS = ring0_ln_s(ringing_at(T, A, B, C), C);
  return ln_sdf(lnS > 0.0 ? 0.0 : lnS, H);
}

double RINGINGEXP0_LNPDF(double T, double A, double B, double C, double H) {
  double lnf = T > A ? ring0_ln_f(ringing_at(T, A, B, C), B, C) : NEG_INF;
  return ln_haz_density(lnf, H, [&](double h) { return RINGINGEXP0_LNSDF(T, A, B, C, h); });
}

// ---- Hyperbolic secant ----
// S = (2/pi) arctan(e^-z): the upper tail is arctan of a small number.
double HYPERBOLICSECANT_SDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  return SDF(2.0 * std::atan(capped_exp(-z)) / PI, H);
}

// sech z = 2 e^-|z| / (1 + e^-2|z|).
double HYPERBOLICSECANT_PDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double e = TRUNCEXP(-std::fabs(z));
  double f = B < 1e300 ? 2.0 * e / ((1.0 + e * e) * (PI * B)) : (2.0 * e / ((1.0 + e * e) * PI)) / B;
  return haz_density(f, H, [&](double h) { return HYPERBOLICSECANT_SDF(T, A, B, h); });
}

double HYPERBOLICSECANT_LNSDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  // beyond z = 30 arctan(e^-z) is e^-z to the last digit
  double lnS = z > 30.0 ? LN_2 - LN_PI - z : masked_ln(2.0 * std::atan(capped_exp(-z)) / PI);
  return ln_sdf(lnS, H);
}

double HYPERBOLICSECANT_LNPDF(double T, double A, double B, double H) {
  double z = std::fabs(zscore(T, A, B));
  double lnf = LN_2 - LN_PI - masked_ln(B) - z - std::log1p(TRUNCEXP(-2.0 * z));
  return ln_haz_density(lnf, H, [&](double h) { return HYPERBOLICSECANT_LNSDF(T, A, B, h); });
}

// ln tan(pi p/2) on the side of the smaller tail, and about the median as
// 2 atanh(tan(pi (2p - 1)/4)), which is small there without cancelling.
double HYPERBOLICSECANT_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  double c = 2.0 * P - 1.0;
  if (std::fabs(c) <= 0.5) return loc_scale(A, B, 2.0 * std::atanh(std::tan(PI * c / 4.0)));
  if (P < 0.5) return loc_scale(A, B, masked_ln(std::tan(PI * P / 2.0)));
  return loc_scale(A, B, -masked_ln(std::tan(PI * (1.0 - P) / 2.0)));
}

// ---- Raised cosine on [A - pi B, A + pi B] ----
// Near the ends the distance u = pi - |z| is formed from T - A and pi B with
// a fused product, and S and f from u: S = (u - sin u)/(2 pi) above the
// centre, f = sin^2(u/2)/(pi B); u - sin u by its series where u is small.
namespace {
double raised_gap(double T, double A, double B) {
  // past a scale or span of 1e300 pi B and T - A leave the range: pi - |z|
  if (!(B < 1e300 && std::fabs(0.5 * T - 0.5 * A) < 1e300)) {
    double u = PI - std::fabs(zscore(T, A, B));
    return u < 0.0 ? 0.0 : u;
  }
  double d = std::fabs(T - A);
  double u = (std::fma(PI_HI, B, -d) + PI_LO * B) / B;
  return u < 0.0 ? 0.0 : u;
}
double u_minus_sin(double u) {
  if (u >= 0.5) return u - std::sin(u);
  double u2 = u * u;
  // u^3/3! - u^5/5! + ... to u^15
  double sum = 0.0, term = u * u2 / 6.0;
  for (int k = 1; k <= 7; ++k) {
    sum += term;
    term *= -u2 / ((2.0 * k + 2.0) * (2.0 * k + 3.0));
  }
  return sum;
}
}  // namespace

double RAISEDCOSINE_SDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double S;
  if (z <= -PI)
    S = 1.0;
  else if (z >= PI)
    S = 0.0;
  else if (std::fabs(z) <= PIDIV2)
    S = 1.0 - (1.0 + z / PI + std::sin(z) / PI) / 2.0;
  else {
    double F = u_minus_sin(raised_gap(T, A, B)) / TWOPI;  // the tail beyond |z|
    S = z > 0.0 ? F : 1.0 - F;
  }
  return SDF(S, H);
}

double RAISEDCOSINE_PDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double f = 0.0;
  if (std::fabs(z) < PI) {
    if (std::fabs(z) <= PIDIV2) {
      f = B < 1e300 ? (1.0 + std::cos(z)) / (2.0 * PI * B) : (1.0 + std::cos(z)) / (2.0 * PI) / B;
    } else {
      double s = std::sin(raised_gap(T, A, B) / 2.0);
      f = B < 1e300 ? s * s / (PI * B) : s * s / PI / B;  // (PI B overflows past 1e300)
    }
  }
  return haz_density(f, H, [&](double h) { return RAISEDCOSINE_SDF(T, A, B, h); });
}

// ---- Von Mises angle on [0, 2 pi], mean direction pi; A is not used ----
// The law is symmetric about pi: above it the survival is the distribution
// function at 2 pi - T, a lower tail of its own, not 1 minus a number near 1.
double VONMISES_SDF(double T, double A, double B, double H) {
  double S;
  if (T <= 0.0)
    S = 1.0;
  else if (T >= TWOPI)
    S = 0.0;
  else if (T > PI)
    S = VONMISESCDF(TWOPI - T, B);
  else
    S = 1.0 - VONMISESCDF(T, B);
  return SDF(S, H);
}

// The density of the survival above: its mean direction is pi, so the
// exponent is -B cos T; e^(-B cos T) / I0(B) is formed as e^(-B (1 + cos T))
// over the scaled I0, which overflows for no B.
// Past a concentration of 1e100 the scaled I0 is 1/sqrt(2 pi B) to double
// precision and the density is formed in logarithms (its own series would
// leave the range near the sentinel, and B (1 + cos T) can overflow).
double VONMISES_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T <= 0.0 || T >= TWOPI)) {
    const double c = 1.0 + std::cos(T);
    if (B > 1e100) {
      const double ex = (c > 1.0 && B > 8e307) ? -INFPATTERN : -B * c;
      f = exp_density(ex + 0.5 * (masked_ln(B) - masked_ln(TWOPI)));
    } else {
      f = TRUNCEXP(-B * c) / (TWOPI * problib_dist::bessel_i0_scaled(B));
    }
  }
  return haz_density(f, H, [&](double h) { return VONMISES_SDF(T, A, B, h); });
}

// ---- Disk on [A, A + 4B] ----
// With w = 4 - z and phi = 2 arctan(sqrt(w)/sqrt(z)), the density is (phi -
// sin phi)/(pi B) and the survival (2/pi)(sin phi - phi cos phi - phi/2 +
// sin(2 phi)/4); near the upper end (phi small) both are their series in
// phi, whose leading terms phi^3/6 and phi^5/(15 pi) the closed forms would
// cancel down to.
namespace {
double disk_phi(double T, double A, double B) {
  double z = zscore(T, A, B);
  // 4B - (T - A) keeps the digits next to the upper end; past a scale or
  // span of 1e300 it would overflow and 4 - z is taken
  double w = (B < 1e300 && std::fabs(0.5 * T - 0.5 * A) < 1e300) ? (4.0 * B - (T - A)) / B : 4.0 - z;
  if (w < 0.0) w = 0.0;
  return 2.0 * std::atan2(std::sqrt(w), std::sqrt(z));
}
// sin p - p cos p - p/2 + sin(2p)/4 = sum over k >= 2 of
// (-1)^k (2^(2k-1) - 2k) p^(2k+1) / (2k+1)!.
double disk_s_sum(double p) {
  if (p >= 1.0) return std::sin(p) - p * std::cos(p) - p / 2.0 + std::sin(2.0 * p) / 4.0;
  double p2 = p * p;
  double pw = p * p2 * p2 / 120.0;  // p^5 / 5!
  double two = 8.0;                 // 2^(2k-1) for k = 2
  double sum = 0.0;
  for (int k = 2; k <= 14; ++k) {
    double term = (two - 2.0 * k) * pw;
    sum += (k % 2 == 0) ? term : -term;
    pw *= p2 / ((2.0 * k + 2.0) * (2.0 * k + 3.0));
    two *= 4.0;
  }
  return sum;
}
}  // namespace

double DISK_SDF(double T, double A, double B, double H) {
  if (!(B > 0.0)) {
    problib_dist::scale_not_negative(B, "DISK scale (2nd) parameter");
    return SDF(problib_dist::point_mass_sdf(T, A, 1.0), H);
  }
  double S;
  // the support's end A + 4B and T - A are taken through the standard
  // score, which holds a scale or span at the sentinel inside the range
  double z = zscore(T, A, B);
  if (T <= A)
    S = 1.0;
  else if (z >= 4.0)
    S = 0.0;
  else {
    if (z < 1e-4) {
      // Next to A the closed form's terms cancel (z/2 - 1 rounds to -1):
      // its series in s = sqrt z, z - (4/(3 pi)) s^3 + s^5/(30 pi) +
      // s^7/(1120 pi) + s^9/(16128 pi) + ..., the rest below 1e-18 of z.
      const double sz = ESQRT(z);
      const double F = z - sz * z / PI * (4.0 / 3.0 - z * (1.0 / 30.0 + z * (1.0 / 1120.0 + z / 16128.0)));
      S = 1.0 - F;
    } else if (z <= 2.0) {
      double F = z - 0.5 - (z + 2.0) * ESQRT(4.0 * z - z * z) / (4.0 * PI) -
                 ARCSIN(z / 2.0 - 1.0) / PI - (2.0 / PI) * (z - 2.0) * ARCSIN(ESQRT(z) / 2.0);
      S = F > 0.0 ? 1.0 - F : 1.0;  // next to A the terms cancel to a rounding below 0
    } else {
      S = (2.0 / PI) * disk_s_sum(disk_phi(T, A, B));
    }
  }
  return SDF(S, H);
}

double DISK_PDF(double T, double A, double B, double H) {
  if (!(B > 0.0)) {
    problib_dist::scale_not_negative(B, "DISK scale (2nd) parameter");
    return haz_density(problib_dist::point_mass_pdf(T, A), H, [&](double h) { return DISK_SDF(T, A, B, h); });
  }
  double f = 0.0;
  double z = zscore(T, A, B);
  if (!(T < A || z > 4.0)) {
    if (z <= 2.0)
      f = (1.0 - ESQRT(z * (1.0 - z / 4.0)) / PI - (2.0 / PI) * ARCSIN(ESQRT(z) / 2.0)) / B;
    else
      f = u_minus_sin(disk_phi(T, A, B)) / (PI * B);
  }
  return haz_density(f, H, [&](double h) { return DISK_SDF(T, A, B, h); });
}

// ---- Asymptotic range; u = 2 e^(-z/2) ----
// S = 1 - u K1(u) and f = (2/B) e^-z K0(u). For z >= 0 (u <= 2) both come
// from the series in x = e^-z = u^2/4 (ln(u/2) = -z/2 exactly):
//   S = x sum_k x^k (psi(k+1) + psi(k+2) + z) / (k! (k+1)!),
//   K0(u) = (z/2 - gamma) I0(u) + sum_k H_k x^k / k!^2,
// so the upper tail is a sum of its own, not 1 - u K1(u). For u > 2 the
// Bessel functions come scaled, K(u) e^u = int_0^oo e^(-u (cosh t - 1))
// cosh(nu t) dt, by the trapezoidal rule, exact to rounding for this
// integrand at a step of 1/2 its width 1/sqrt(u) (at most 1/4); nothing
// there overflows or underflows before the end.
namespace {
constexpr double EULER_GAMMA = 0.577215664901532860606512090082;
struct asym_parts {
  double lnS, S, lnK0;  // ln K0(u) (for u > 2 including the -u)
};
double bessel_k_scaled(double u, double nu) {
  const double h = u > 2.0 ? 0.35 / std::sqrt(u) : 0.25;
  double sum = 0.5;
  for (int j = 1; j < 400; ++j) {
    double t = j * h;
    double term = std::exp(-u * (std::cosh(t) - 1.0)) * std::cosh(nu * t);
    sum += term;
    if (term <= 1e-18 * sum) break;
  }
  return h * sum;
}
asym_parts asym_range(double z) {
  if (z >= 0.0) {
    double x = std::exp(-z);
    double hk = 0.0, hk1 = 1.0;  // H_k, H_(k+1)
    double ck = 1.0;             // x^k / (k! (k+1)!)
    double c0 = 1.0;             // x^k / k!^2
    double s = 0.0, i0 = 0.0, k0 = 0.0;
    for (int k = 0; k < 60; ++k) {
      double ts = ck * (hk + hk1 - 2.0 * EULER_GAMMA + z);
      s += ts;
      i0 += c0;
      k0 += hk * c0;
      if (k > 1 && ck <= 1e-18 * std::fabs(s) && c0 <= 1e-18 * i0) break;
      ck *= x / ((k + 1.0) * (k + 2.0));
      c0 *= x / ((k + 1.0) * (k + 1.0));
      hk = hk1;
      hk1 += 1.0 / (k + 2.0);
    }
    double K0 = (z / 2.0 - EULER_GAMMA) * i0 + k0;
    return {masked_ln(s) - z, x * s, masked_ln(K0)};
  }
  double u = 2.0 * std::exp(-z / 2.0);
  double uk1 = u * std::exp(-u) * bessel_k_scaled(u, 1.0);
  return {std::log1p(-uk1), 1.0 - uk1, masked_ln(bessel_k_scaled(u, 0.0)) - u};
}
// Below this u = 2 e^(-z/2) leaves the double range (from z = -1418.18
// on): S is 1, f is 0.
constexpr double ASYM_Z_MIN = -1418.0;
}  // namespace

double ASYMPTOTICRANGE_SDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  if (z < ASYM_Z_MIN) return SDF(1.0, H);
  return SDF(asym_range(z).S, H);
}

double ASYMPTOTICRANGE_PDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double f = 0.0;
  if (z >= ASYM_Z_MIN) f = exp_density(masked_ln(2.0 / B) - z + asym_range(z).lnK0);
  return haz_density(f, H, [&](double h) { return ASYMPTOTICRANGE_SDF(T, A, B, h); });
}

double ASYMPTOTICRANGE_LNSDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  if (z < ASYM_Z_MIN) return 0.0;
  return ln_sdf(asym_range(z).lnS, H);
}

double ASYMPTOTICRANGE_LNPDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double lnf = NEG_INF;
  if (z >= ASYM_Z_MIN) lnf = masked_ln(2.0 / B) - z + asym_range(z).lnK0;
  return ln_haz_density(lnf, H, [&](double h) { return ASYMPTOTICRANGE_LNSDF(T, A, B, h); });
}

// ---- Cauchy ----
// Beyond one scale from the centre the tail is arctan(B/(T - A))/pi and the
// density (B/d^2)/(pi (1 + (B/d)^2)), d = T - A: neither z nor z^2 is
// formed, so no argument overflows.
double CAUCHY_SDF(double T, double A, double B, double H) {
  double d = tdiff(T, A);
  double S;
  if (d > B)
    S = std::atan(B / d) / PI;
  else if (d < -B)
    S = 1.0 - std::atan(-B / d) / PI;
  else
    S = 0.5 - std::atan(d / B) / PI;
  return SDF(S, H);
}

double CAUCHY_PDF(double T, double A, double B, double H) {
  double d = tdiff(T, A);
  double f;
  if (std::fabs(d) > B) {
    double w = B / d;
    f = (w / d) / (PI * (1.0 + w * w));
  } else {
    double z = d / B;
    f = B < 1e300 ? 1.0 / (PI * B * (1.0 + z * z)) : (1.0 / (PI * (1.0 + z * z))) / B;
  }
  return haz_density(f, H, [&](double h) { return CAUCHY_SDF(T, A, B, h); });
}

namespace {
// ln S of the Cauchy law at d = T - A; its lower tail is the same at -d.
double cauchy_ln_s(double d, double B) {
  double lnS;
  if (d > B) {
    double w = B / d;
    lnS = w < 1e-300 ? masked_ln(B) - masked_ln(d) - LN_PI : masked_ln(std::atan(w)) - LN_PI;
  } else if (d < -B) {
    lnS = std::log1p(-std::atan(-B / d) / PI);
  } else {
    lnS = masked_ln(0.5 - std::atan(d / B) / PI);
  }
  return lnS;
}
}  // namespace

double CAUCHY_LNSDF(double T, double A, double B, double H) {
  return ln_sdf(cauchy_ln_s(tdiff(T, A), B), H);
}

double CAUCHY_LNPDF(double T, double A, double B, double H) {
  double d = tdiff(T, A);
  double lnf;
  if (std::fabs(d) > B) {
    double w = B / d;
    lnf = masked_ln(B) - 2.0 * masked_ln(std::fabs(d)) - LN_PI - std::log1p(w * w);
  } else {
    double z = d / B;
    lnf = -LN_PI - masked_ln(B) - std::log1p(z * z);
  }
  return ln_haz_density(lnf, H, [&](double h) { return CAUCHY_LNSDF(T, A, B, h); });
}

// A + B tan(pi (p - 1/2)), with the tangent near pi/2 taken as 1/tan of the
// smaller tail's angle; the ends are the sentinels (p = 0 is minus
// infinity), and a quantile beyond the double range is the sentinel too.
double CAUCHY_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  if (P < 0.25 || P > 0.75) {
    double t = std::tan(PI * (P < 0.5 ? P : 1.0 - P));
    // B / t up to the sentinel: a finite quantile of 1e303 stays one
    if (B / INFPATTERN >= t) return P < 0.5 ? NEGINFPATTERN : INFPATTERN;
    return loc_scale(A, 1.0, P < 0.5 ? -B / t : B / t);
  }
  return loc_scale(A, B, std::tan(PI * (P - 0.5)));
}

// ---- Arcsine on [0, 1] ----
// Above 1/2 the survival is (2/pi) arcsin(sqrt(1 - T)), 1 - T exact there;
// the density is infinite at both ends (the sentinel).
double ARCSINE_SDF(double T, double H) {
  double S;
  if (T <= 0.0)
    S = 1.0;
  else if (T >= 1.0)
    S = 0.0;
  else if (T < 0.5)
    S = 1.0 - (2.0 / PI) * ARCSIN(ESQRT(T));
  else
    S = (2.0 / PI) * std::asin(std::sqrt(1.0 - T));
  return SDF(S, H);
}

double ARCSINE_PDF(double T, double H) {
  if (T == 0.0 || T == 1.0) return INFPATTERN;  // under any multiplier
  double f = (T < 0.0 || T > 1.0) ? 0.0 : 1.0 / (PI * ESQRT(T * (1.0 - T)));
  return haz_density(f, H, [&](double h) { return ARCSINE_SDF(T, h); });
}

double ARCSINE_Q(double P) {
  double s = std::sin(P * PI / 2.0);
  return s * s;
}

// ---- Power function on [A, A + B] and its reverse ----
// Near the upper end both use the distance w = (A + B - T)/B formed from T -
// A and B (dist_to_end), so the support test on T and the formula agree and
// S is never below 0; the densities are formed in logarithms, where
// (C/B) z^(C-1) leaves the double range in either direction. The upper end
// A + B is held at the top of the range where a location and a scale at the
// sentinel carry it out (no time lies past it then).
double POWERFUNCTION_SDF(double T, double A, double B, double C, double H) {
  double S;
  if (T < A)
    S = 1.0;
  else if (T > sum_held(A, B))
    S = 0.0;
  else {
    double z = (T - A) / B;
    S = (z <= 0.5) ? 1.0 - dpow(z, C) : one_minus_pow(dist_to_end(T, A, B), C);
  }
  return SDF(S, H);
}

namespace {
// c l, +-oo where the product is no double (a shape at the sentinel times a
// logarithm).
inline double times_log(double c, double l) {
  const double ac = std::fabs(c);
  if (ac > 1.0 && std::fabs(l) > 1.7e308 / ac) return (c < 0.0) != (l < 0.0) ? NEG_INF : -NEG_INF;
  return c * l;
}
// ln((C/B) x^(C-1)) for the density of a power law at x in [0, 1].
double ln_power_density(double x, double B, double C) {
  if (x == 0.0) return C == 1.0 ? masked_ln(C / B) : (C > 1.0 ? NEG_INF : -NEG_INF);
  return masked_ln(C) - masked_ln(B) + times_log(C - 1.0, masked_ln(x));
}
inline double power_density(double x, double B, double C) {
  double l = ln_power_density(x, B, C);
  return l > LN_MAX ? INFPATTERN : std::exp(l);
}
}  // namespace

double POWERFUNCTION_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A || T > sum_held(A, B)) ? 0.0 : power_density((T - A) / B, B, C);
  return haz_density(f, H, [&](double h) { return POWERFUNCTION_SDF(T, A, B, C, h); });
}

double POWERFUNCTION_LNSDF(double T, double A, double B, double C, double H) {
  if (T < A) return 0.0;
  if (T > sum_held(A, B)) return NEG_INF;
  double z = (T - A) / B;
  // (z^C rounds to 1 for a tiny shape: its complement is then 0)
  const double zc = (z <= 0.5) ? dpow(z, C) : 0.0;
  double lnS = (z <= 0.5) ? (zc < 1.0 ? std::log1p(-zc) : NEG_INF)
                          : masked_ln(one_minus_pow(dist_to_end(T, A, B), C));
  return ln_sdf(lnS, H);
}

double POWERFUNCTION_LNPDF(double T, double A, double B, double C, double H) {
  double lnf = (T < A || T > sum_held(A, B)) ? NEG_INF : ln_power_density((T - A) / B, B, C);
  return ln_haz_density(lnf, H, [&](double h) { return POWERFUNCTION_LNSDF(T, A, B, C, h); });
}

double POWERFUNCTION_Q(double P, double A, double B, double C) { return sum_held(A, B * dpow(P, 1.0 / C)); }

double REVPOWERFUNCTION_SDF(double T, double A, double B, double C, double H) {
  double S;
  if (T < A)
    S = 1.0;
  else if (T > sum_held(A, B))
    S = 0.0;
  else
    S = dpow(dist_to_end(T, A, B), C);
  return SDF(S, H);
}

double REVPOWERFUNCTION_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A || T > sum_held(A, B)) ? 0.0 : power_density(dist_to_end(T, A, B), B, C);
  return haz_density(f, H, [&](double h) { return REVPOWERFUNCTION_SDF(T, A, B, C, h); });
}

double REVPOWERFUNCTION_LNSDF(double T, double A, double B, double C, double H) {
  if (T < A) return 0.0;
  if (T > sum_held(A, B)) return NEG_INF;
  double w = dist_to_end(T, A, B);
  return ln_sdf(w == 0.0 ? NEG_INF : times_log(C, masked_ln(w)), H);
}

double REVPOWERFUNCTION_LNPDF(double T, double A, double B, double C, double H) {
  double lnf = (T < A || T > sum_held(A, B)) ? NEG_INF : ln_power_density(dist_to_end(T, A, B), B, C);
  return ln_haz_density(lnf, H, [&](double h) { return REVPOWERFUNCTION_LNSDF(T, A, B, C, h); });
}

// 1 - (1 - p)^(1/C) as -expm1(ln(1 - p)/C): a small p keeps its digits.
double REVPOWERFUNCTION_Q(double P, double A, double B, double C) {
  if (P == 1.0) return sum_held(A, B);
  return sum_held(A, B * -std::expm1(std::log1p(-P) / C));
}

// ---- Daniels: S = 1/(1 + T), f = S^2 ----
double DANIELS_SDF(double T, double H) {
  double S = (T <= 0.0) ? 1.0 : 1.0 / (1.0 + T);
  return SDF(S, H);
}

double DANIELS_PDF(double T, double H) {
  double f = 0.0;
  if (T >= 0.0) {
    double s = 1.0 / (1.0 + T);  // not formed below 0, where T = -1 divides by 0
    f = s * s;
  }
  return haz_density(f, H, [&](double h) { return DANIELS_SDF(T, h); });
}

double DANIELS_LNSDF(double T, double H) { return ln_sdf(T <= 0.0 ? 0.0 : -std::log1p(T), H); }

double DANIELS_LNPDF(double T, double H) {
  double lnf = (T < 0.0) ? NEG_INF : -2.0 * std::log1p(T);
  return ln_haz_density(lnf, H, [&](double h) { return DANIELS_LNSDF(T, h); });
}

// P = 1 is the top of the support, as in the other quantile rows, not 1/0.
double DANIELS_Q(double P) { return P == 1.0 ? INFPATTERN : P / (1.0 - P); }

// ---- Low-max, support T >= A + B: S = z^-C, f = (C/(T - A)) z^-C ----
// In logarithms: B^C and (T - A)^(C+1) each leave the double range long
// before their ratio does.
// The support test is made on T - A against B (A + B rounds to A for a B
// of 1e-300, and ln((T - A)/B) is then -oo at T = A), and C ln z is +oo
// where the product is no double.
struct lowmax_arg {
  bool inside;
  double d, cl;  // T - A, and C ln((T - A)/B) >= 0
};
inline lowmax_arg lowmax_of(double T, double A, double B, double C) {
  const double h = 0.5 * T - 0.5 * A;
  if (std::fabs(h) > 8e307) return {true, INFPATTERN, __builtin_inf()};
  const double d = T - A;
  if (!(d >= B)) return {false, d, 0.0};
  const double lr = std::fmax(0.0, ln_ratio(d, B));
  return {true, d, (C > 1.0 && lr > 1.7e308 / C) ? __builtin_inf() : C * lr};
}

double LOWMAX_LNSDF(double T, double A, double B, double C, double H) {
  const lowmax_arg g = lowmax_of(T, A, B, C);
  if (!g.inside) return 0.0;
  return ln_sdf(-g.cl, H);
}

double LOWMAX_SDF(double T, double A, double B, double C, double H) {
  const lowmax_arg g = lowmax_of(T, A, B, C);
  double S = !g.inside ? 1.0 : std::exp(-g.cl);
  return SDF(S, H);
}

double LOWMAX_LNPDF(double T, double A, double B, double C, double H) {
  const lowmax_arg g = lowmax_of(T, A, B, C);
  double lnf = NEG_INF;
  if (g.inside) lnf = masked_ln(C) - masked_ln(g.d) - g.cl;
  return ln_haz_density(lnf, H, [&](double h) { return LOWMAX_LNSDF(T, A, B, C, h); });
}

double LOWMAX_PDF(double T, double A, double B, double C, double H) {
  const lowmax_arg g = lowmax_of(T, A, B, C);
  double f = 0.0;
  if (g.inside) f = exp_density(masked_ln(C) - masked_ln(g.d) - g.cl);
  return haz_density(f, H, [&](double h) { return LOWMAX_SDF(T, A, B, C, h); });
}

// A + B (1 - p)^(-1/C), the power as exp(-ln(1 - p)/C); at and beyond the
// sentinel the sentinel, the top of the support (which is the whole support
// where A + B reaches it).
double LOWMAX_Q(double P, double A, double B, double C) {
  if (P == 1.0) return INFPATTERN;
  double e = masked_ln(B) - std::log1p(-P) / C;
  if (e > LN_MAX) return INFPATTERN;
  const double x = std::exp(e);
  if (0.5 * A + 0.5 * x >= 0.5 * INFPATTERN) return INFPATTERN;
  // never below the support's end A + B, where e^(ln B) rounds under B
  const double q = A + x, lo = 0.5 * A + 0.5 * B;
  if (std::fabs(lo) < 8e307 && q < A + B) return std::fmin(A + B, INFPATTERN);
  return q;
}

// ---- Log-logistic with origin A: S = 1/(1 + z^C) ----
// With L = C ln z the survival is the logistic 1/(1 + e^L), taken as e^-L/(1
// + e^-L) above the median, and ln f = ln(C/(T - A)) + L - 2 ln(1 + e^L).
// L = C ln((T - A)/B) for T > A, +-oo where the product is no double (a
// shape at the sentinel), T - A held at the sentinel where T and A are at
// opposite ends of the range.
inline double lnlogistic_L(double T, double A, double B, double C) {
  const double h = 0.5 * T - 0.5 * A;
  const double lr = std::fabs(h) > 8e307 ? masked_ln(h) + LN_2 - masked_ln(B) : ln_ratio(T - A, B);
  if (C > 1.0 && std::fabs(lr) > 1.7e308 / C) return lr > 0 ? __builtin_inf() : NEG_INF;
  return C * lr;
}

// ln f from its first terms k = ln(C/(T - A)): k + L - 2 ln(1 + e^L); past
// L = 1e300, where 2 L would overflow, k - L (ln(1 + e^-L) is 0 there).
inline double lnlogistic_lnf(double k, double L) { return L > 1e300 ? k - L : k + L - 2.0 * softplus(L); }

double LNLOGISTIC_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (T > A) {
    double L = lnlogistic_L(T, A, B, C);
    if (L > 0.0) {
      double e = std::exp(-L);
      S = e / (1.0 + e);
    } else {
      S = 1.0 / (1.0 + std::exp(L));
    }
  }
  return SDF(S, H);
}

double LNLOGISTIC_LNSDF(double T, double A, double B, double C, double H) {
  if (T <= A) return 0.0;
  return ln_sdf(-softplus(lnlogistic_L(T, A, B, C)), H);
}

double LNLOGISTIC_LNPDF(double T, double A, double B, double C, double H) {
  double lnf = NEG_INF;
  if (T > A) {
    double L = lnlogistic_L(T, A, B, C);
    // L - 2 ln(1 + e^L) is -oo at both infinite ends
    if (std::isfinite(L)) lnf = lnlogistic_lnf(masked_ln(C) - masked_ln(tdiff(T, A)), L);
  }
  return ln_haz_density(lnf, H, [&](double h) { return LNLOGISTIC_LNSDF(T, A, B, C, h); });
}

double LNLOGISTIC_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > A) {
    double L = lnlogistic_L(T, A, B, C);
    if (std::isfinite(L)) f = exp_density(lnlogistic_lnf(masked_ln(C) - masked_ln(tdiff(T, A)), L));
  }
  return haz_density(f, H, [&](double h) { return LNLOGISTIC_SDF(T, A, B, C, h); });
}

// A + B (p/(1 - p))^(1/C) through the logarithms (ln(1 - p) by log1p); at
// and beyond the sentinel the sentinel, the top of the support.
double LNLOGISTIC_Q(double P, double A, double B, double C) {
  if (P == 1.0) return INFPATTERN;
  if (P == 0.0) return A;
  double e = masked_ln(B) + (masked_ln(P) - std::log1p(-P)) / C;
  if (e > LN_MAX) return INFPATTERN;
  const double x = std::exp(e);
  return 0.5 * A + 0.5 * x >= 0.5 * INFPATTERN ? INFPATTERN : A + x;
}

// ---- Logistic ----
// The upper tail as e^-z/(1 + e^-z); the density through e^-|z|, which
// neither overflows nor cuts the tails to 0.
double LOGISTIC_SDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double S;
  if (z > 0.0) {
    double e = std::exp(-z);
    S = e / (1.0 + e);
  } else {
    S = (z < -400.0) ? 1.0 : 1.0 / (1.0 + std::exp(z));
  }
  return SDF(S, H);
}

double LOGISTIC_PDF(double T, double A, double B, double H) {
  double z = zscore(T, A, B);
  double e = std::exp(-std::fabs(z));
  double f = B < 1e300 ? e / (B * ((1.0 + e) * (1.0 + e))) : (e / ((1.0 + e) * (1.0 + e))) / B;
  return haz_density(f, H, [&](double h) { return LOGISTIC_SDF(T, A, B, h); });
}

double LOGISTIC_LNSDF(double T, double A, double B, double H) {
  return ln_sdf(-softplus(zscore(T, A, B)), H);
}

double LOGISTIC_LNPDF(double T, double A, double B, double H) {
  double z = std::fabs(zscore(T, A, B));
  double lnf = -z - masked_ln(B) - 2.0 * std::log1p(std::exp(-z));
  return ln_haz_density(lnf, H, [&](double h) { return LOGISTIC_LNSDF(T, A, B, h); });
}

// A + B ln(p/(1 - p)); about the median as 2 atanh(2p - 1), small there
// without cancelling, and on the tails with 1 - p exact or by log1p.
double LOGISTIC_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  if (P >= 0.25 && P <= 0.75) return loc_scale(A, B, 2.0 * std::atanh(2.0 * P - 1.0));
  if (P < 0.5) return loc_scale(A, B, masked_ln(P) - std::log1p(-P));
  return loc_scale(A, B, masked_ln(P) - masked_ln(1.0 - P));
}

using problib_dist::ln_cdf_of_ln_s;

// ---- Lower tails formed on their own side ----
// ln F of the law itself (H = 1): the survival's formula at the mirrored
// argument for the symmetric laws (-z, -d), z^C for the power function,
// T/(1 + T) for Daniels'; the multiplier's 1 - (1 - F)^H from it.
namespace {
double laplace_ln_f1(double T, double A, double B) {
  const double z = zscore(T, A, B);
  return (T <= A) ? z - LN_2 : std::log1p(-TRUNCEXP(-z) / 2.0);
}
double hyperbolicsecant_ln_f1(double T, double A, double B) {
  const double z = zscore(T, A, B);
  return z < -30.0 ? LN_2 - LN_PI + z : masked_ln(2.0 * std::atan(capped_exp(z)) / PI);
}
double cauchy_ln_f1(double T, double A, double B) {
  return cauchy_ln_s(-tdiff(T, A), B);
}
double logistic_ln_f1(double T, double A, double B) {
  return -softplus(-zscore(T, A, B));
}
double lnlogistic_ln_f1(double T, double A, double B, double C) {
  if (T <= A) return NEG_INF;
  return -softplus(-lnlogistic_L(T, A, B, C));
}
double daniels_ln_f1(double T) {
  if (T <= 0.0) return NEG_INF;
  return masked_ln(T) - std::log1p(T);
}
double powerfunction_ln_f1(double T, double A, double B, double C) {
  if (T <= A) return NEG_INF;
  if (T >= sum_held(A, B)) return 0.0;
  return times_log(C, masked_ln((T - A) / B));
}
}  // namespace

ZAV_LOWER_TAILS(LAPLACE, (double T, double A, double B, double H), (std::exp(laplace_ln_f1(T, A, B))), (laplace_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(HYPERBOLICSECANT, (double T, double A, double B, double H), (std::exp(hyperbolicsecant_ln_f1(T, A, B))), (hyperbolicsecant_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(CAUCHY, (double T, double A, double B, double H), (std::exp(cauchy_ln_f1(T, A, B))), (cauchy_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(LOGISTIC, (double T, double A, double B, double H), (std::exp(logistic_ln_f1(T, A, B))), (logistic_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(LNLOGISTIC, (double T, double A, double B, double C, double H), (std::exp(lnlogistic_ln_f1(T, A, B, C))), (lnlogistic_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(DANIELS, (double T, double H), (std::exp(daniels_ln_f1(T))), (daniels_ln_f1(T)), T)
ZAV_LOWER_TAILS(POWERFUNCTION, (double T, double A, double B, double C, double H), (std::exp(powerfunction_ln_f1(T, A, B, C))), (powerfunction_ln_f1(T, A, B, C)), T, A, B, C)

// ---- Lower tails from ln S^H, where ln S keeps F's digits next to 0 (a
// cumulative hazard formed on its own, or a log1p): F = -expm1(ln S).
ZAV_LOWER_TAILS_OF_LN_S(RINGINGEXP180, (double T, double A, double B, double C, double H), T, A, B, C, H)
ZAV_LOWER_TAILS_OF_LN_S(RINGINGEXP0, (double T, double A, double B, double C, double H), T, A, B, C, H)
ZAV_LOWER_TAILS_OF_LN_S(ASYMPTOTICRANGE, (double T, double A, double B, double H), T, A, B, H)

// The low-max law's F = 1 - ((T - A)/B)^-C next to its end A + B: C ln of
// the ratio from log1p of (T - A - B)/B, the difference kept to the last
// bit of T - A (its rounding error added back); the reverse power
// function's F = 1 - (1 - z)^C from log1p(-z), z = (T - A)/B, below the
// middle. Elsewhere the survival's complement, which keeps its digits.
namespace {
double lowmax_ln_f1(double T, double A, double B, double C) {
  const lowmax_arg g = lowmax_of(T, A, B, C);
  if (!g.inside) return NEG_INF;
  if (0.5 * g.d < B) {
    const double d = T - A, bt = d - T, err = (T - (d - bt)) + (-A - bt);
    return ln1mexp(-C * std::log1p(((d - B) + err) / B));
  }
  return ln1mexp(-g.cl);
}
double revpowerfunction_ln_f1(double T, double A, double B, double C) {
  if (T <= A) return NEG_INF;
  const double z = (T - A) / B;
  if (z < 0.5) return ln1mexp(times_log(C, std::log1p(-z)));
  return ln_cdf_of_ln_s(REVPOWERFUNCTION_LNSDF(T, A, B, C, 1.0));
}
}  // namespace
ZAV_LOWER_TAILS(LOWMAX, (double T, double A, double B, double C, double H), (std::exp(lowmax_ln_f1(T, A, B, C))), (lowmax_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(REVPOWERFUNCTION, (double T, double A, double B, double C, double H), (std::exp(revpowerfunction_ln_f1(T, A, B, C))), (revpowerfunction_ln_f1(T, A, B, C)), T, A, B, C)
