// problib_lifetime.cpp: the lifetime and hazard families of the probability
// library: exponential and shifted exponential, the Gompertz, Makeham, Siler
// and mixed Makeham mortality laws, the two-point exponential mixture, the
// extreme-value laws of types 1 and 2, Pareto, Weibull and shifted Weibull,
// the exponential with gamma frailty, Rayleigh, the two-stage
// hypoexponential, the linear hazard, and the laws of the atresia and
// depletion models. Called per data row through STD_SDF / STD_PDF, by the
// QUANTILE part, and (ATRESIA, FDEPLETE) by their own likelihood terms.
// Laws given by a hazard h have S = exp(-int h) and f = h S.
//
// Each law is computed from the logarithm of its survival where that is the
// natural form (ln S = -int h), so the upper tail holds its digits down to
// the smallest double and the _LNSDF / _LNPDF forms go on past it; products,
// quotients and exponentials that could leave the double range (e^(BT) of a
// steep Gompertz, B A^B / T^(B+1), T^2 of a Rayleigh at 1e200) are formed
// in logarithms or held at an infinity that a later step turns into the
// law's limit, so the floating-point traps never fire on a finite value.
#include <cmath>
#include <cstdint>

#include "numeric/problib_dist_local.h"
#include "numeric/problib_weibull.h"

using problib_dist::capped_exp;
using problib_dist::dpow;
using problib_dist::haz_density;

using problib_dist::ln_haz_density;
using problib_dist::ln_sdf;

namespace {

constexpr double kInf = __builtin_inf();
constexpr double kBig = 1.7976931348623157e308;
constexpr double kLnBig = 709.782712893384;  // ln of the largest double
constexpr double kLn2 = 0.6931471805599453;

// a b, or an infinity of the product's sign where it leaves the double
// range; 0 when a factor is 0 (a rate of 0 over an infinite time).
inline double mulx(double a, double b) {
  if (a == 0.0 || b == 0.0) return 0.0;
  const double fa = std::fabs(a), fb = std::fabs(b);
  if (fa > 1.0 && fb > kBig / fa) return ((a < 0.0) != (b < 0.0)) ? -kInf : kInf;
  return a * b;
}
// a / b, b != 0, or an infinity where the quotient leaves the range.
inline double divx(double a, double b) {
  const double fa = std::fabs(a), fb = std::fabs(b);
  if (fb < 1.0 && fa > kBig * fb) return ((a < 0.0) != (b < 0.0)) ? -kInf : kInf;
  return a / b;
}
// a - b and a + b, or an infinity where the result leaves the range (the
// log-survivals of two hazards at a time of 1e308 each near -1e308).
inline double subx(double a, double b) {
  const double h = 0.5 * a - 0.5 * b;
  if (std::fabs(h) > 0.5 * kBig) return h > 0.0 ? kInf : -kInf;
  return a - b;
}
inline double addx(double a, double b) {
  if (a == -kInf || b == -kInf) return -kInf;  // a survival of 0 stays 0
  const double h = 0.5 * a + 0.5 * b;
  if (std::fabs(h) > 0.5 * kBig) return h > 0.0 ? kInf : -kInf;
  return a + b;
}
// e^x, or +oo past the top of the range (only compared or negated after).
inline double exp_or_inf(double x) { return x < kLnBig ? TRUNCEXP(x) : kInf; }
// A density from its logarithm: the sentinel where it would overflow (the
// limit at a pole), 0 for minus infinity, and 0 for the NaN of a hazard
// that parameters outside the law's range make negative.
inline double exp_of_log(double l) {
  if (__builtin_isless(l, kLnBig)) return TRUNCEXP(l);
  return __builtin_isnan(l) ? 0.0 : INFPATTERN;
}
// A closed-form quantile held at the sentinels: an end of the support at
// +-oo is the sentinel, and A + B v past it (a scale of 2^1023) is too.
inline double q_held(double q) {
  return q >= INFPATTERN ? INFPATTERN : q <= NEGINFPATTERN ? NEGINFPATTERN : q;
}
// ln x of a parameter: minus infinity for 0, NaN for a negative one.
inline double ln(double x) { return masked_ln(x); }

// 1 - e^(-w) and ln(1 - e^(-w)) from ln w (w > 0, either side of the double
// range): the upper tails of the extreme-value laws, whose lower tails are
// e^(-w). Small w: 1 - e^(-w) is -expm1(-w), near w itself; large w: the
// log is log1p(-e^(-w)), near -e^(-w).
inline double one_m_exp_neg(double lnw) {
  if (lnw >= kLnBig) return 1.0;
  return -std::expm1(-TRUNCEXP(lnw));
}
inline double ln_one_m_exp_neg(double lnw) {
  if (lnw >= kLnBig) return 0.0;
  if (lnw < -700.0) return lnw;  // 1 - e^(-w) = w (1 - w/2 ...), w below 1e-304
  const double w = TRUNCEXP(lnw);
  if (w > kLn2) return std::log1p(-TRUNCEXP(-w));
  return LOG(-std::expm1(-w));
}
// ln(e^a + e^b) for the two-part mixtures; minus infinity when both are.
inline double ln_add(double a, double b) {
  const double hi = a > b ? a : b, lo = a > b ? b : a;
  if (hi == -kInf) return -kInf;
  return hi + std::log1p(TRUNCEXP(lo - hi));
}
// ln z of z = (T - A)/B, with the rounding of the difference and of the
// quotient put back in first order: the laws with a shape C raise z to C,
// and C = 1e4 makes one rounding of z an error of 1e-12 in z^C. z comes
// back for the caller's tests (0 at the origin).
inline double ln_z(double T, double A, double B, double& z) {
  const double d = subx(T, A);
  if (d == 0.0) {  // the origin, whatever the scale (0 included)
    z = 0.0;
    return -kInf;
  }
  z = divx(d, B);
  if (!(std::fabs(d) < kInf)) {  // T - A past the range: halve it first
    z = d;
    return ln(std::fabs(0.5 * T - 0.5 * A)) + kLn2 - ln(B);
  }
  if (!(std::fabs(z) < kInf)) return ln(std::fabs(d)) - ln(B);  // z past the range
  if (z == 0.0) return ln(z);
  const double bb = d - T;  // TwoSum of T and -A: d + e is T - A exactly
  const double e = (T - (d - bb)) + (-A - bb);
  const double r = std::fma(-z, B, d) + e;  // z B + r = T - A
  return ln(z) + r / d;
}

// ln of the Gompertz survival exp(-(A/B)(e^(BT) - 1)) at T > 0 without the
// conditioning of B < 0: e^(BT) - 1 as expm1, so a gentle slope does not
// lose the product to rounding, and past the double range in logarithms.
double gomp_ln_sdf(double T, double A, double B) {
  if (B == 0.0 || A == 0.0) return -mulx(A, T);
  const double bt = mulx(B, T);
  if (bt < kLnBig) {
    const double r = divx(A, B);
    if (std::fabs(r) < kInf) return -mulx(r, std::expm1(bt));
    // a slope near 0: A T (e^(BT) - 1)/(BT), whose ratio is 1 where BT underflows to 0
    return -mulx(mulx(A, T), bt == 0.0 ? 1.0 : std::expm1(bt) / bt);
  }
  const double l = ln(A) - ln(B) + bt;  // B > 0 here
  return l < kLnBig ? -TRUNCEXP(l) : -kInf;
}
// ln(A + B e^(CT)), the Makeham hazard, without forming e^(CT) past the range.
inline double ln_makeham_hazard(double T, double A, double B, double C) {
  if (B == 0.0) return ln(A);
  const double ct = mulx(C, T);
  // rates past 1e300: the sum of the logarithms, where the terms' sum would
  // overflow
  if (A > 1e300 || B > 1e300) return ln_add(ln(A), ln(B) + ct);
  if (ct < 700.0) return ln(A + B * TRUNCEXP(ct));
  return ct + ln(B + A * TRUNCEXP(-ct));
}

// A (ln(1/(1 - p)))^(1/B), ln(1/(1 - p)) as -log1p(-p) so that a p below
// 1e-16 keeps its digits, the power from its logarithm where it would leave
// the range (the sentinel there).
double weibull_type_q(double P, double A, double B) {
  const double L = -std::log1p(-P);
  if (L == 0.0) return 0.0;
  const double e = LOG(L) / B;
  if (!(e + ln(A) < kLnBig - 1e-9)) return INFPATTERN;
  return A * TRUNCEXP(e);
}

}  // namespace

// ---- Exponential: rate A ----
// A rate of 0 never fails (S = 1, f = 0, also at an infinite time).
double EXPONENTIAL_SDF(double T, double A, double H) {
  double S = (T <= 0.0) ? 1.0 : TRUNCEXP(-mulx(A, T));
  return SDF(S, H);
}

double EXPONENTIAL_PDF(double T, double A, double H) {
  double f = (T < 0.0) ? 0.0 : A * TRUNCEXP(-mulx(A, T));
  return haz_density(f, H, [&](double h) { return EXPONENTIAL_SDF(T, A, h); });
}

double EXPONENTIAL_LNSDF(double T, double A, double H) {
  return ln_sdf((T <= 0.0) ? 0.0 : -mulx(A, T), H);
}

double EXPONENTIAL_LNPDF(double T, double A, double H) {
  const double lf = (T < 0.0) ? -kInf : ln(A) - mulx(A, T);
  return ln_haz_density(lf, H, [&](double h) { return EXPONENTIAL_LNSDF(T, A, h); });
}

// -ln(1 - p) as log1p, so a p of 1e-300 keeps its digits.
double EXPONENTIAL_Q(double P, double A) {
  if (P == 0.0) return 0.0;
  if (P == 1.0 || A == 0.0) return INFPATTERN;
  return divx(-std::log1p(-P), A);
}

// The exponential pieces of the mixtures and mortality laws: 1 for T <= 0,
// else e^(-rate T) for any rate (the Siler law's constant term may be
// negative while its whole hazard is not), held below the top of the range.
static inline double expo(double T, double rate) {
  if (T <= 0.0) return 1.0;
  const double x = -mulx(rate, T);
  return TRUNCEXP(x < kLnBig - 1.0 ? x : kLnBig - 1.0);
}

// ---- Shifted exponential: origin A, scale B ----
double SHIFTEXP_LNSDF(double T, double A, double B, double H) {
  return ln_sdf((T <= A) ? 0.0 : -divx(subx(T, A), B), H);
}

double SHIFTEXP_SDF(double T, double A, double B, double H) {
  double S = (T <= A) ? 1.0 : TRUNCEXP(-divx(subx(T, A), B));
  return SDF(S, H);
}

double SHIFTEXP_PDF(double T, double A, double B, double H) {
  double f = (T < A) ? 0.0 : TRUNCEXP(-divx(subx(T, A), B)) / B;
  return haz_density(f, H, [&](double h) { return SHIFTEXP_SDF(T, A, B, h); });
}

double SHIFTEXP_LNPDF(double T, double A, double B, double H) {
  const double lf = (T < A) ? -kInf : -divx(subx(T, A), B) - ln(B);
  return ln_haz_density(lf, H, [&](double h) { return SHIFTEXP_LNSDF(T, A, B, h); });
}

double SHIFTEXP_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  return q_held(subx(A, mulx(B, std::log1p(-P))));
}

// ---- Gompertz: hazard A e^(BT) ----
// The plain Gompertz survival, used inside the Makeham, Siler and mixed
// Makeham laws; no multiplier.
double GOMP_SDF(double T, double A, double B) {
  if (T <= 0.0) return 1.0;
  return TRUNCEXP(gomp_ln_sdf(T, A, B));
}

// With B < 0 a fraction e^(A/B) never fails; the family is the law
// conditional on failing. With c = -A/B and u = e^(BT) its survival
// (G - e^(-c)) / (1 - e^(-c)) is e^(-c(1-u)) (1 - e^(-cu)) / (1 - e^(-c)):
// the plain survival times a ratio formed from expm1, with no difference of
// two numbers near each other, so the upper tail keeps its digits.
static double gompertz_cond(double lnc, double bt) {
  return ln_one_m_exp_neg(lnc + bt) - ln_one_m_exp_neg(lnc);
}

double GOMPERTZ_LNSDF(double T, double A, double B, double H) {
  double l = 0.0;
  if (T > 0.0) {
    l = gomp_ln_sdf(T, A, B);
    if (B < 0.0 && A > 0.0) l = addx(l, gompertz_cond(ln(A) - ln(-B), mulx(B, T)));
  }
  return ln_sdf(l, H);
}

double GOMPERTZ_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) S = TRUNCEXP(GOMPERTZ_LNSDF(T, A, B, 1.0));
  return SDF(S, H);
}

// ln f = ln A + BT + ln S (plain), less ln(1 - e^(A/B)) when B < 0. At T = 0
// the density is the hazard there, A (over 1 - e^(A/B) when B < 0).
double GOMPERTZ_LNPDF(double T, double A, double B, double H) {
  double lf = -kInf;
  if (!(T < 0.0) && A > 0.0) {  // an initial hazard of 0 never fails
    const double ls = gomp_ln_sdf(T, A, B);
    if (ls != -kInf) {
      lf = addx(addx(ln(A), mulx(B, T)), ls);  // BT and ls each near -2^1023 at the sentinels
      if (B < 0.0 && A > 0.0) lf -= ln_one_m_exp_neg(ln(A) - ln(-B));
    }
  }
  return ln_haz_density(lf, H, [&](double h) { return GOMPERTZ_LNSDF(T, A, B, h); });
}

double GOMPERTZ_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    if (B == 0.0)
      f = A * TRUNCEXP(-mulx(A, T));
    else
      f = exp_of_log(GOMPERTZ_LNPDF(T, A, B, 1.0));
  }
  return haz_density(f, H, [&](double h) { return GOMPERTZ_SDF(T, A, B, h); });
}

// ln(1 - (B/A) ln(1 - p))/B with log1p throughout; for B < 0 with
// c = -A/B: ln(1 + ln(1 - p(1 - e^(-c)))/c)/B for p below 1/2, and the same
// number as ln(ln(1 + (1 - p)(e^c - 1))/c)/B above it, where 1 - p is exact.
double GOMPERTZ_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0 || !(A > 0.0)) return INFPATTERN;  // an initial hazard of 0 never fails
  const double L = std::log1p(-P);  // ln(1 - p)
  if (B == 0.0) return divx(-L, A);
  if (B > 0.0) {
    const double lx = ln(B) - ln(A) + ln(-L);  // ln of -(B/A) ln(1 - p)
    if (lx > 700.0) return lx / B;
    return std::log1p(TRUNCEXP(lx)) / B;
  }
  const double lnc = ln(A) - ln(-B);
  if (lnc > 700.0) return GOMPERTZ_Q(P, A, 0.0);  // e^(-c) is 0: the fraction that never fails
  const double c = TRUNCEXP(lnc);
  if (c == 0.0) return INFPATTERN;  // a hazard gone at once (B of -oo): none fails
  if (P < 0.5) return q_held(std::log1p(std::log1p(P * std::expm1(-c)) / c) / B);
  const double y = LOG(1.0 - P) + (c > 700.0 ? c : LOG(std::expm1(c)));
  const double l1 = y > 0.0 ? y + std::log1p(TRUNCEXP(-y)) : std::log1p(TRUNCEXP(y));
  return q_held(LOG(l1 / c) / B);
}

// ---- Makeham: hazard A + B e^(CT) ----
double MAKEHAM_LNSDF(double T, double A, double B, double C, double H) {
  return ln_sdf((T <= 0.0) ? 0.0 : addx(-mulx(A, T), gomp_ln_sdf(T, B, C)), H);
}

double MAKEHAM_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= 0.0) ? 1.0 : expo(T, A) * GOMP_SDF(T, B, C);
  return SDF(S, H);
}

double MAKEHAM_LNPDF(double T, double A, double B, double C, double H) {
  double lf = -kInf;
  if (!(T < 0.0)) {
    const double ls = MAKEHAM_LNSDF(T, A, B, C, 1.0);
    if (ls != -kInf) lf = ln_makeham_hazard(T, A, B, C) + ls;
  }
  return ln_haz_density(lf, H, [&](double h) { return MAKEHAM_LNSDF(T, A, B, C, h); });
}

double MAKEHAM_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    const double ct = mulx(C, T);
    const double S = MAKEHAM_SDF(T, A, B, C, 1.0);
    if (ct < 700.0 && S > 1e-290 && A < 1e300 && B < 1e300)
      f = (A + B * TRUNCEXP(ct)) * S;
    else
      f = exp_of_log(MAKEHAM_LNPDF(T, A, B, C, 1.0));
  }
  return haz_density(f, H, [&](double h) { return MAKEHAM_SDF(T, A, B, C, h); });
}

// ---- Siler: hazard A e^(-BT) + C + D e^(ET) ----
double SILER_LNSDF(double T, double A, double B, double C, double D, double E, double H) {
  double l = 0.0;
  if (T > 0.0) l = addx(addx(gomp_ln_sdf(T, A, -B), -mulx(C, T)), gomp_ln_sdf(T, D, E));
  return ln_sdf(l, H);
}

double SILER_SDF(double T, double A, double B, double C, double D, double E, double H) {
  double S = (T <= 0.0) ? 1.0 : GOMP_SDF(T, A, -B) * expo(T, C) * GOMP_SDF(T, D, E);
  return SDF(S, H);
}

// ln h, the hazard A e^(-BT) + C + D e^(ET), with e^(ET) taken out where it
// would leave the range.
// The infant term A e^(-BT), held below the top of the range where a
// negative B makes it grow.
static double siler_infant(double T, double A, double B) {
  if (A == 0.0) return 0.0;
  const double x = -mulx(B, T);
  return mulx(A, TRUNCEXP(x < kLnBig - 1.0 ? x : kLnBig - 1.0));
}

static double ln_siler_hazard(double T, double A, double B, double C, double D, double E) {
  const double et = mulx(E, T);
  const double a = siler_infant(T, A, B);
  if (et < 700.0) return ln(addx(addx(a, C), mulx(D, TRUNCEXP(et))));
  return et + ln(addx(D, mulx(addx(a, C), TRUNCEXP(-et))));
}

double SILER_LNPDF(double T, double A, double B, double C, double D, double E, double H) {
  double lf = -kInf;
  if (!(T < 0.0)) {
    const double ls = SILER_LNSDF(T, A, B, C, D, E, 1.0);
    if (ls != -kInf) lf = ln_siler_hazard(T, A, B, C, D, E) + ls;
  }
  return ln_haz_density(lf, H, [&](double h) { return SILER_LNSDF(T, A, B, C, D, E, h); });
}

double SILER_PDF(double T, double A, double B, double C, double D, double E, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    const double S = SILER_SDF(T, A, B, C, D, E, 1.0);
    if (mulx(E, T) < 700.0 && S > 1e-290) {
      // (the three terms added without overflow: rates at the sentinel)
      double h = addx(addx(siler_infant(T, A, B), C), mulx(D, TRUNCEXP(mulx(E, T))));
      f = h < kBig ? mulx(h, S) : exp_of_log(SILER_LNPDF(T, A, B, C, D, E, 1.0));
      if (!(f < kBig)) f = INFPATTERN;
    } else {
      f = exp_of_log(SILER_LNPDF(T, A, B, C, D, E, 1.0));
    }
  }
  return haz_density(f, H, [&](double h) { return SILER_SDF(T, A, B, C, D, E, h); });
}

// ---- Mixed Makeham: share P with constant hazard A1, 1 - P with A2 ----
double MIXMAKEHAM_LNSDF(double T, double P, double A1, double A2, double B, double C, double H) {
  double l = 0.0;
  if (T > 0.0)
    l = std::fmin(0.0, addx(gomp_ln_sdf(T, B, C), ln_add(ln(P) - mulx(A1, T), ln(1.0 - P) - mulx(A2, T))));
  return ln_sdf(l, H);  // (held at 0: the two weights' logarithms add to a rounding above it)
}

double MIXMAKEHAM_SDF(double T, double P, double A1, double A2, double B, double C, double H) {
  double S = 1.0;
  if (T > 0.0) {
    if (mulx(A1, T) < 700.0 && mulx(A2, T) < 700.0) {
      double G = GOMP_SDF(T, B, C);
      S = ((P > 0.0) ? P * expo(T, A1) * G : 0.0) + ((P < 1.0) ? (1.0 - P) * expo(T, A2) * G : 0.0);
    } else {
      S = TRUNCEXP(MIXMAKEHAM_LNSDF(T, P, A1, A2, B, C, 1.0));
    }
  }
  return SDF(S, H);
}

// The value passes once more through SDF after the hazard step, so with a
// multiplier H the result is (H f S^(H-1))^H: the law is used this way on
// purpose.
double MIXMAKEHAM_LNPDF(double T, double P, double A1, double A2, double B, double C, double H) {
  double lf = -kInf;
  if (!(T < 0.0)) {
    const double lg = gomp_ln_sdf(T, B, C);
    if (lg != -kInf)
      lf = addx(lg, ln_add(ln(P) + ln_makeham_hazard(T, A1, B, C) - mulx(A1, T),
                           ln(1.0 - P) + ln_makeham_hazard(T, A2, B, C) - mulx(A2, T)));
  }
  double lv = lf;
  if (H != 1.0) lv = addx(MIXMAKEHAM_LNSDF(T, P, A1, A2, B, C, H - 1.0), addx(lf, ln(H)));
  return ln_sdf(lv, H);
}

double MIXMAKEHAM_PDF(double T, double P, double A1, double A2, double B, double C, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    if (mulx(C, T) < 700.0 && A1 < 1e300 && A2 < 1e300 && B < 1e300 &&
        MIXMAKEHAM_SDF(T, P, A1, A2, B, C, 1.0) > 1e-290) {
      double g = B * TRUNCEXP(C * T);
      f = ((P > 0.0) ? P * (A1 + g) * MAKEHAM_SDF(T, A1, B, C, 1.0) : 0.0) +
          ((P < 1.0) ? (1.0 - P) * (A2 + g) * MAKEHAM_SDF(T, A2, B, C, 1.0) : 0.0);
    } else {
      f = exp_of_log(MIXMAKEHAM_LNPDF(T, P, A1, A2, B, C, 1.0));
    }
  }
  double v = f;
  if (H != 1.0) v = MIXMAKEHAM_SDF(T, P, A1, A2, B, C, H - 1.0) * (f * H);
  return SDF(v, H);
}

// ---- Two-point exponential mixture: share A with rate B, 1 - A with C ----
// Summed as values in the body; in logarithms once a part would underflow.
double FL2PT_LNSDF(double T, double A, double B, double C, double H) {
  double l = 0.0;
  // held at 0: the two weights' logarithms add to a rounding above it
  if (T > 0.0) l = std::fmin(0.0, ln_add(ln(A) - mulx(B, T), ln(1.0 - A) - mulx(C, T)));
  return ln_sdf(l, H);
}

double FL2PT_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (T > 0.0) {
    if (mulx(B, T) < 700.0 && mulx(C, T) < 700.0)
      S = A * expo(T, B) + (1.0 - A) * expo(T, C);
    else
      S = TRUNCEXP(FL2PT_LNSDF(T, A, B, C, 1.0));
  }
  return SDF(S, H);
}

double FL2PT_LNPDF(double T, double A, double B, double C, double H) {
  const double lf =
      (T < 0.0) ? -kInf : ln_add(ln(A) + ln(B) - mulx(B, T), ln(1.0 - A) + ln(C) - mulx(C, T));
  return ln_haz_density(lf, H, [&](double h) { return FL2PT_LNSDF(T, A, B, C, h); });
}

double FL2PT_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    if (mulx(B, T) < 700.0 && mulx(C, T) < 700.0)
      f = A * B * expo(T, B) + (1.0 - A) * C * expo(T, C);
    else
      f = exp_of_log(FL2PT_LNPDF(T, A, B, C, 1.0));
  }
  return haz_density(f, H, [&](double h) { return FL2PT_SDF(T, A, B, C, h); });
}

// ---- Extreme value type 1, largest (Gumbel) and smallest ----
// Largest: S = 1 - exp(-e^(-z)) is -expm1(-e^(-z)), which keeps the upper
// tail (e^(-z) small) to the last digit instead of rounding it to 0.
double LARGEEXTREME1_SDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  return SDF(one_m_exp_neg(-z), H);
}

double LARGEEXTREME1_LNSDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  return ln_sdf(ln_one_m_exp_neg(-z), H);
}

double LARGEEXTREME1_LNPDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  const double e = exp_or_inf(-z);
  const double lf = (e == kInf) ? -kInf : -z - e - ln(B);
  return ln_haz_density(lf, H, [&](double h) { return LARGEEXTREME1_LNSDF(T, A, B, h); });
}

double LARGEEXTREME1_PDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  double f;
  if (z < 700.0) {
    double e = capped_exp(-z);
    f = e * TRUNCEXP(-e) / B;
  } else {
    f = exp_of_log(-z - ln(B));  // e^(-z) no longer changes exp(-e^(-z)) = 1
  }
  return haz_density(f, H, [&](double h) { return LARGEEXTREME1_SDF(T, A, B, h); });
}

// ln(1/p) as -log1p(p - 1) above 1/2, where p - 1 is exact.
static inline double neg_ln_p(double P) { return P > 0.5 ? -std::log1p(P - 1.0) : -LOG(P); }

double LARGEEXTREME1_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return q_held(subx(A, mulx(B, LOG(neg_ln_p(P)))));
}

// Smallest: S = exp(-e^z) directly (the upper tail is its natural side).
double SMALLEXTREME1_SDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  return SDF(TRUNCEXP(-capped_exp(z)), H);
}

double SMALLEXTREME1_LNSDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  return ln_sdf(-exp_or_inf(z), H);
}

double SMALLEXTREME1_LNPDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  const double e = exp_or_inf(z);
  const double lf = (e == kInf || z == -kInf) ? -kInf : z - e - ln(B);
  return ln_haz_density(lf, H, [&](double h) { return SMALLEXTREME1_LNSDF(T, A, B, h); });
}

double SMALLEXTREME1_PDF(double T, double A, double B, double H) {
  const double z = divx(subx(T, A), B);
  double f;
  if (z > -700.0) {
    double e = capped_exp(z);
    f = e * TRUNCEXP(-e) / B;
  } else {
    f = exp_of_log(z - ln(B));
  }
  return haz_density(f, H, [&](double h) { return SMALLEXTREME1_SDF(T, A, B, h); });
}

double SMALLEXTREME1_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return q_held(addx(A, mulx(B, LOG(-std::log1p(-P)))));
}

// ---- Extreme value type 2 ----
// Both are laws of e^(-u) with u = w^(-C) = exp(-C ln w): u is formed from
// its logarithm, so a w near 0 (u past the double range) gives the limits
// instead of an overflow, and the density C w^(-C-1) exp(-u) / B is taken
// from ln C - (C+1) ln w - u - ln B.
static double ev2_ln_density(double lnw, double B, double C) {
  const double lnu = -mulx(C, lnw);
  const double u = exp_or_inf(lnu);
  if (u == kInf || lnw == kInf) return -kInf;
  return ln(C) - ln(B) - mulx(C + 1.0, lnw) - u;
}

double LARGEEXTREME2_LNSDF(double T, double A, double B, double C, double H) {
  double l = 0.0;
  if (!(T < A)) {
    double z;
    const double lnz = ln_z(T, A, B, z);
    l = ln_one_m_exp_neg(-mulx(C, lnz));
  }
  return ln_sdf(l, H);
}

double LARGEEXTREME2_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < A)) {
    double z;
    const double lnz = ln_z(T, A, B, z);
    S = one_m_exp_neg(-mulx(C, lnz));
  }
  return SDF(S, H);
}

double LARGEEXTREME2_LNPDF(double T, double A, double B, double C, double H) {
  double lf = -kInf;
  if (!(T < A)) {
    double z;
    const double lnz = ln_z(T, A, B, z);
    if (z > 0.0) lf = ev2_ln_density(lnz, B, C);
  }
  return ln_haz_density(lf, H, [&](double h) { return LARGEEXTREME2_LNSDF(T, A, B, C, h); });
}

double LARGEEXTREME2_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A) ? 0.0 : exp_of_log(LARGEEXTREME2_LNPDF(T, A, B, C, 1.0));
  return haz_density(f, H, [&](double h) { return LARGEEXTREME2_SDF(T, A, B, C, h); });
}

// A + B (ln(1/p))^(-1/C), the power from its logarithm; the sentinel where
// it leaves the range.
static double ev2_offset(double L, double B, double C) {
  const double e = -ln(L) / C;
  if (!(e + ln(B) < kLnBig - 1e-9)) return INFPATTERN;
  if (e > kLnBig - 1e-9) return TRUNCEXP(e + ln(B));  // a tiny scale under a huge power
  return B * TRUNCEXP(e);
}

double LARGEEXTREME2_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  const double v = ev2_offset(neg_ln_p(P), B, C);
  return v == INFPATTERN ? INFPATTERN : q_held(addx(A, v));
}

double SMALLEXTREME2_LNSDF(double T, double A, double B, double C, double H) {
  double l = -kInf;
  if (!(T > A)) {
    double w;
    const double lnw = ln_z(A, T, B, w);
    l = (w > 0.0) ? -exp_or_inf(-mulx(C, lnw)) : -kInf;
  }
  return ln_sdf(l, H);
}

double SMALLEXTREME2_SDF(double T, double A, double B, double C, double H) {
  double S = 0.0;
  if (!(T > A)) S = TRUNCEXP(SMALLEXTREME2_LNSDF(T, A, B, C, 1.0));
  return SDF(S, H);
}

double SMALLEXTREME2_LNPDF(double T, double A, double B, double C, double H) {
  double lf = -kInf;
  if (!(T > A)) {
    double w;
    const double lnw = ln_z(A, T, B, w);
    if (w > 0.0) lf = ev2_ln_density(lnw, B, C);
  }
  return ln_haz_density(lf, H, [&](double h) { return SMALLEXTREME2_LNSDF(T, A, B, C, h); });
}

double SMALLEXTREME2_PDF(double T, double A, double B, double C, double H) {
  double f = (T > A) ? 0.0 : exp_of_log(SMALLEXTREME2_LNPDF(T, A, B, C, 1.0));
  return haz_density(f, H, [&](double h) { return SMALLEXTREME2_SDF(T, A, B, C, h); });
}

double SMALLEXTREME2_Q(double P, double A, double B, double C) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return A;
  const double v = ev2_offset(-std::log1p(-P), B, C);
  return v == INFPATTERN ? NEGINFPATTERN : q_held(subx(A, v));
}

// ---- Pareto: minimum A, shape B ----
// ln S = -B ln(T/A), the logarithm as log1p near the minimum and from the
// two logarithms where T/A leaves the range; f = (B/T) S.
double PARETO_LNSDF(double T, double A, double B, double H) {
  double l = 0.0;
  if (T > A) {
    double lr;
    if (T <= 2.0 * A)
      lr = std::log1p((T - A) / A);
    else if (A >= 1.0 || T * (1.0 / kBig) <= A)
      lr = LOG(T / A);
    else
      lr = LOG(T) - ln(A);
    l = -mulx(B, lr);
  }
  return ln_sdf(l, H);
}

double PARETO_SDF(double T, double A, double B, double H) {
  double S = (T <= A) ? 1.0 : TRUNCEXP(PARETO_LNSDF(T, A, B, 1.0));
  return SDF(S, H);
}

double PARETO_LNPDF(double T, double A, double B, double H) {
  double lf = -kInf;
  if (!(T < A || T <= 0.0)) {
    const double ls = PARETO_LNSDF(T, A, B, 1.0);
    if (ls != -kInf) lf = ln(B) - LOG(T) + ls;
  }
  return ln_haz_density(lf, H, [&](double h) { return PARETO_LNSDF(T, A, B, h); });
}

double PARETO_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < A || T <= 0.0)) {
    const double ls = PARETO_LNSDF(T, A, B, 1.0);
    f = (ls > -700.0) ? divx(B, T) * TRUNCEXP(ls) : exp_of_log(ln(B) - LOG(T) + ls);
  }
  return haz_density(f, H, [&](double h) { return PARETO_SDF(T, A, B, h); });
}

// A (1 - p)^(-1/B) = A exp(-ln(1 - p)/B), ln(1 - p) as log1p.
double PARETO_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  const double e = -std::log1p(-P) / B;
  if (!(e + ln(A) < kLnBig - 1e-9)) return INFPATTERN;
  return q_held(A * TRUNCEXP(e));
}

// ---- Weibull: scale A, shape B ----
// The steps are problib_weibull.h's, shared with the likelihood's row
// kernel; here each call makes the tests on B where it meets them.
// A scale of 0 is the point mass at 0; a negative scale is no law (its
// density is negative). Shapes keep the plain formulas, negative ones too.
static bool weibull_mass(double A) {
  problib_dist::scale_not_negative(A, "WEIBULL scale (1st) parameter");
  return A == 0.0;
}

double WEIBULL_SDF(double T, double A, double B, double H) {
  if (!(A > 0.0) && weibull_mass(A)) return SDF(problib_dist::point_mass_sdf(T, 0.0, 1.0), H);
  const double S = problib_weibull::survival(T, A, B, [B] { return problib_weibull::by_log(B); });
  return H == 1.0 ? S : SDF(S, H);
}

double WEIBULL_PDF(double T, double A, double B, double H) {
  if (!(A > 0.0) && weibull_mass(A))
    return haz_density(problib_dist::point_mass_pdf(T, 0.0), H, [&](double h) { return WEIBULL_SDF(T, A, B, h); });
  using problib_weibull::by_log;
  const double B1 = B - 1.0;
  const double f = problib_weibull::density(
      T, A, B, B1, [B] { return B < 1.0; }, [B, B1] { return by_log(B) && by_log(B1); },
      [B1] { return B1 == 0.0; });
  return haz_density(f, H, [&](double h) { return WEIBULL_SDF(T, A, B, h); });
}

// ln S^H and ln(H f S^(H-1)) in logarithms (problib_weibull.h's log forms).
// At T = 0 and below they are the logarithms of the values there (S = 1;
// f = 0, or the density's limit B / A at shape 1, or the infinity
// sentinel below shape 1); an infinite T (the sentinel too) has S = 0.
double WEIBULL_LNSDF(double T, double A, double B, double H) {
  if (!(A > 0.0) && weibull_mass(A)) return problib_dist::ln_sdf(masked_ln(problib_dist::point_mass_sdf(T, 0.0, 1.0)), H);
  double lnS;
  if (!(T > 0.0)) lnS = 0.0;
  else if (T >= INFPATTERN) lnS = -__builtin_inf();
  else lnS = problib_weibull::ln_survival_u(B, problib_weibull::ln_ratio(T, A));
  return problib_dist::ln_sdf(lnS, H);
}

double WEIBULL_LNPDF(double T, double A, double B, double H) {
  if (!(A > 0.0) && weibull_mass(A))
    return problib_dist::ln_haz_density(masked_ln(problib_dist::point_mass_pdf(T, 0.0)), H,
                                        [&](double h) { return WEIBULL_LNSDF(T, A, B, h); });
  double lnf;
  if (T < 0.0 || T >= INFPATTERN) lnf = -__builtin_inf();
  else if (T == 0.0) lnf = B < 1.0 ? masked_ln(INFPATTERN) : B == 1.0 ? -masked_ln(A) : -__builtin_inf();
  else lnf = problib_weibull::ln_density_u(masked_ln(A), B, masked_ln(B), problib_weibull::ln_ratio(T, A));
  return problib_dist::ln_haz_density(lnf, H, [&](double h) { return WEIBULL_LNSDF(T, A, B, h); });
}

double WEIBULL_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  // A scale at the sentinel leaves quantiles near 1 past it: held there.
  const double q = weibull_type_q(P, A, B);
  return q > INFPATTERN ? INFPATTERN : q;
}

// ---- Shifted Weibull: origin A, scale B, shape C ----
// ln S = -z^C = -exp(C ln z), ln z with the roundings of z put back (a
// shape of 1e4 magnifies them ten thousand times).
double SHIFTWEIBULL_LNSDF(double T, double A, double B, double C, double H) {
  double l = 0.0;
  if (!(T < A)) {
    double z;
    const double lnz = ln_z(T, A, B, z);
    l = (z > 0.0) ? -exp_or_inf(mulx(C, lnz)) : 0.0;
  }
  return ln_sdf(l, H);
}

double SHIFTWEIBULL_SDF(double T, double A, double B, double C, double H) {
  double S = (T < A) ? 1.0 : TRUNCEXP(SHIFTWEIBULL_LNSDF(T, A, B, C, 1.0));
  return SDF(S, H);
}

// At the origin the density is its limit: +oo (the sentinel) for C < 1,
// 1/B for C = 1, 0 above.
double SHIFTWEIBULL_LNPDF(double T, double A, double B, double C, double H) {
  double lf = -kInf;
  if (!(T < A)) {
    double z;
    const double lnz = ln_z(T, A, B, z);
    if (z == 0.0) {
      lf = (C < 1.0) ? ln(INFPATTERN) : (C == 1.0) ? -ln(B) : -kInf;
    } else {
      const double u = exp_or_inf(mulx(C, lnz));
      if (u != kInf) lf = ln(C) - ln(B) + mulx(C - 1.0, lnz) - u;
    }
  }
  return ln_haz_density(lf, H, [&](double h) { return SHIFTWEIBULL_LNSDF(T, A, B, C, h); });
}

double SHIFTWEIBULL_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T == A && C < 1.0)
    f = INFPATTERN;  // the density's limit at the origin
  else if (!(T < A))
    f = exp_of_log(SHIFTWEIBULL_LNPDF(T, A, B, C, 1.0));
  return haz_density(f, H, [&](double h) { return SHIFTWEIBULL_SDF(T, A, B, C, h); });
}

double SHIFTWEIBULL_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  const double v = weibull_type_q(P, B, C);
  return v == INFPATTERN ? INFPATTERN : q_held(addx(A, v));
}

// ---- Exponential with gamma frailty: rate A, frailty shape B ----
// S = (1 + AT/B)^(-B) and f = A (1 + AT/B)^(-(B+1)), both from
// ln(1 + AT/B) as log1p: B^(B+1) of the written form leaves the double
// range from a shape of about 141, where the law nears the exponential.
static double gammafrail_ln1p(double T, double A, double B) {
  const double x = divx(mulx(A, T), B);
  if (x < 1e300) return std::log1p(x);
  return ln(A) + LOG(T) - ln(B);
}

double GAMMAFRAIL_LNSDF(double T, double A, double B, double H) {
  return ln_sdf((T <= 0.0) ? 0.0 : -mulx(B, gammafrail_ln1p(T, A, B)), H);
}

double GAMMAFRAIL_SDF(double T, double A, double B, double H) {
  double S = (T < 0.0) ? 1.0 : TRUNCEXP(GAMMAFRAIL_LNSDF(T, A, B, 1.0));
  return SDF(S, H);
}

double GAMMAFRAIL_LNPDF(double T, double A, double B, double H) {
  const double lf = (T < 0.0) ? -kInf : ln(A) - mulx(B + 1.0, gammafrail_ln1p(T, A, B));
  return ln_haz_density(lf, H, [&](double h) { return GAMMAFRAIL_LNSDF(T, A, B, h); });
}

double GAMMAFRAIL_PDF(double T, double A, double B, double H) {
  double f = (T < 0.0) ? 0.0 : exp_of_log(GAMMAFRAIL_LNPDF(T, A, B, 1.0));
  return haz_density(f, H, [&](double h) { return GAMMAFRAIL_SDF(T, A, B, h); });
}

// ---- Rayleigh: scale A ----
// ln S = -(T/A)^2 / 2, with T/A formed first so T^2 cannot overflow.
static double rayleigh_ln_sdf(double T, double A) {
  const double r = divx(T, A);
  return (r > 1.8e154) ? -kInf : -(0.5 * r) * r;
}

double RAYLEIGH_SDF(double T, double A, double H) {
  double S = (T < 0.0) ? 1.0 : TRUNCEXP(rayleigh_ln_sdf(T, A));
  return SDF(S, H);
}

double RAYLEIGH_LNSDF(double T, double A, double H) {
  return ln_sdf((T < 0.0) ? 0.0 : rayleigh_ln_sdf(T, A), H);
}

// In place of the hazard step the density is raised to the power H (f^H):
// the law is used this way on purpose.
double RAYLEIGH_LNPDF(double T, double A, double H) {
  double lf = -kInf;
  if (T > 0.0) {
    const double ls = rayleigh_ln_sdf(T, A);
    if (ls != -kInf) lf = LOG(divx(T, A)) - ln(A) + ls;
  }
  return ln_sdf(lf, H);
}

double RAYLEIGH_PDF(double T, double A, double H) {
  double f = 0.0;
  if (T > 0.0) {
    const double ls = rayleigh_ln_sdf(T, A);
    const double r = divx(T, A);
    f = (ls > -700.0 && r < 1e300) ? TRUNCEXP(ls) * divx(r, A) : exp_of_log(RAYLEIGH_LNPDF(T, A, 1.0));
  }
  return SDF(f, H);
}

double RAYLEIGH_Q(double P, double A) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  return q_held(mulx(A, ESQRT(-2.0 * std::log1p(-P))));
}

// ---- Two-stage hypoexponential: rates A and B ----
// With m the smaller rate and d the difference, S = e^(-mT) (1 + m g) and
// f = m (m + d) g e^(-mT), g = (1 - e^(-dT))/d (T when d = 0): the same law
// as (B e^(-AT) - A e^(-BT))/(B - A) with no difference of near numbers, so
// rates that nearly agree lose nothing, and equal rates give the two-stage
// Erlang law (1 + AT) e^(-AT) with density A^2 T e^(-AT).
static double hypo2_g(double T, double m, double d) {
  if (d == 0.0) return T;
  const double dt = mulx(d, T);
  return -std::expm1(-dt) / d;
}

double HYPO2EXP_LNSDF(double T, double A, double B, double H) {
  double l = 0.0;
  if (T > 0.0) {
    const double m = A < B ? A : B, d = std::fabs(B - A);
    const double mt = mulx(m, T);
    l = (mt == kInf) ? -kInf : -mt + std::log1p(m * hypo2_g(T, m, d));
  }
  return ln_sdf(l, H);
}

double HYPO2EXP_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) {
    const double m = A < B ? A : B, d = std::fabs(B - A);
    const double mt = mulx(m, T);
    S = (mt < 700.0) ? TRUNCEXP(-mt) * (1.0 + m * hypo2_g(T, m, d)) : TRUNCEXP(HYPO2EXP_LNSDF(T, A, B, 1.0));
  }
  return SDF(S, H);
}

double HYPO2EXP_LNPDF(double T, double A, double B, double H) {
  double lf = -kInf;
  if (T > 0.0) {
    const double m = A < B ? A : B, M = A < B ? B : A, d = M - m;
    const double mt = mulx(m, T);
    if (mt != kInf) lf = ln(m) + ln(M) + ln(hypo2_g(T, m, d)) - mt;
  }
  return ln_haz_density(lf, H, [&](double h) { return HYPO2EXP_LNSDF(T, A, B, h); });
}

double HYPO2EXP_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    const double m = A < B ? A : B, M = A < B ? B : A;
    const double mt = mulx(m, T), mm = mulx(m, M);
    if (mt < 700.0 && mm < 1e300)
      f = mm * hypo2_g(T, m, M - m) * TRUNCEXP(-mt);
    else
      f = exp_of_log(HYPO2EXP_LNPDF(T, A, B, 1.0));
  }
  return haz_density(f, H, [&](double h) { return HYPO2EXP_SDF(T, A, B, h); });
}

// ---- Linear hazard A + BT ----
// The density at T = 0 is the hazard there, A.
static double linearhaz_ln_sdf(double T, double A, double B) {
  const double tt = mulx(T, T);
  const double q = (B == 0.0) ? 0.0 : mulx(B, tt) / 2.0;
  return -mulx(A, T) - q;
}

double LINEARHAZ_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : TRUNCEXP(linearhaz_ln_sdf(T, A, B));
  return SDF(S, H);
}

double LINEARHAZ_LNSDF(double T, double A, double B, double H) {
  return ln_sdf((T <= 0.0) ? 0.0 : linearhaz_ln_sdf(T, A, B), H);
}

double LINEARHAZ_LNPDF(double T, double A, double B, double H) {
  double lf = -kInf;
  if (!(T < 0.0)) {
    const double ls = (T == 0.0) ? 0.0 : linearhaz_ln_sdf(T, A, B);
    if (ls != -kInf) {
      // the hazard A + BT from the logarithms where the sum leaves the range
      const double h = addx(A, mulx(B, T));
      lf = (h < kInf ? ln(h) : ln_add(ln(A), ln(B) + LOG(T))) + ls;
    }
  }
  return ln_haz_density(lf, H, [&](double h) { return LINEARHAZ_LNSDF(T, A, B, h); });
}

double LINEARHAZ_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    const double S = LINEARHAZ_SDF(T, A, B, 1.0);
    f = (S > 1e-290) ? (A + B * T) * S : exp_of_log(LINEARHAZ_LNPDF(T, A, B, 1.0));
  }
  return haz_density(f, H, [&](double h) { return LINEARHAZ_SDF(T, A, B, h); });
}

// ---- Atresia: constant hazard B C e^(-AB), every T ----
// The rate from its logarithm and the products guarded, so extreme
// parameters give the limits 0 or the sentinel instead of an overflow.
static double atresia_rate(double A, double B, double C) {
  const double ab = mulx(A, B), bc = mulx(B, C);
  if (-ab < 700.0) return mulx(bc, TRUNCEXP(-ab));
  if (bc == 0.0) return 0.0;
  const double l = ln(std::fabs(bc)) - ab;
  const double v = l < kLnBig ? TRUNCEXP(l) : kBig;
  return bc < 0.0 ? -v : v;
}

double ATRESIA_SDF(double T, double A, double B, double C, double H) {
  const double e = -mulx(atresia_rate(A, B, C), T);
  return SDF(e < kLnBig ? TRUNCEXP(e) : INFPATTERN, H);
}

double ATRESIA_PDF(double T, double A, double B, double C, double H) {
  double lambda = atresia_rate(A, B, C);
  double f = mulx(ATRESIA_SDF(T, A, B, C, 1.0), lambda);
  return haz_density(f, H, [&](double h) { return ATRESIA_SDF(T, A, B, C, h); });
}

// ---- Depletion: e^(-AT) for every T, no multiplier ----
double FDEPLETE_SDF(double T, double A) {
  const double e = -mulx(A, T);
  return e < kLnBig ? TRUNCEXP(e) : INFPATTERN;
}

using problib_dist::cdf_of_ln_s;
using problib_dist::ln_cdf_of_ln_s;

// ---- Lower tails from ln S^H, where ln S keeps F's digits next to 0 (a
// cumulative hazard formed on its own, or a log1p): F = -expm1(ln S).
ZAV_LOWER_TAILS_OF_LN_S(EXPONENTIAL, (double T, double A, double H), T, A, H)
ZAV_LOWER_TAILS_OF_LN_S(SHIFTEXP, (double T, double A, double B, double H), T, A, B, H)
ZAV_LOWER_TAILS_OF_LN_S(GOMPERTZ, (double T, double A, double B, double H), T, A, B, H)
ZAV_LOWER_TAILS_OF_LN_S(MAKEHAM, (double T, double A, double B, double C, double H), T, A, B, C, H)
ZAV_LOWER_TAILS_OF_LN_S(SILER, (double T, double A, double B, double C, double D, double E, double H), T, A, B, C, D, E, H)
ZAV_LOWER_TAILS_OF_LN_S(SMALLEXTREME1, (double T, double A, double B, double H), T, A, B, H)
ZAV_LOWER_TAILS_OF_LN_S(SMALLEXTREME2, (double T, double A, double B, double C, double H), T, A, B, C, H)
ZAV_LOWER_TAILS_OF_LN_S(PARETO, (double T, double A, double B, double H), T, A, B, H)
ZAV_LOWER_TAILS_OF_LN_S(WEIBULL, (double T, double A, double B, double H), T, A, B, H)
ZAV_LOWER_TAILS_OF_LN_S(SHIFTWEIBULL, (double T, double A, double B, double C, double H), T, A, B, C, H)
ZAV_LOWER_TAILS_OF_LN_S(GAMMAFRAIL, (double T, double A, double B, double H), T, A, B, H)
ZAV_LOWER_TAILS_OF_LN_S(LINEARHAZ, (double T, double A, double B, double H), T, A, B, H)

// ---- Lower tails formed on their own side ----
// ln F of the law itself (H = 1): the largest-value laws' F = e^(-u) is
// -u in logarithms; the exponential mixtures' F = -(P expm1(-aT) + (1 - P)
// expm1(-bT)) (times the Makeham factor), which below the normal range is
// its first-order term h(0) T.
using problib_dist::lower_cdf;
using problib_dist::lower_lncdf;
namespace {
double largeextreme1_ln_f1(double T, double A, double B) {
  const double e = exp_or_inf(-divx(subx(T, A), B));
  return e == kInf ? -kInf : -e;
}
double largeextreme2_ln_f1(double T, double A, double B, double C) {
  if (!(T > A)) return -kInf;
  double z;
  const double u = exp_or_inf(-mulx(C, ln_z(T, A, B, z)));
  return u == kInf ? -kInf : -u;
}
// F and h(0) T of a mixture with rates a, b (share P) and the Makeham
// factor's ln G (0 for none) with hazard g0 at 0.
double mixture_ln_f1(double T, double P, double a, double b, double lnG, double g0) {
  if (!(T > 0.0)) return -kInf;
  const double m = P * std::expm1(-mulx(a, T)) + (1.0 - P) * std::expm1(-mulx(b, T));
  const double F = -std::expm1(std::log1p(m) + lnG);
  if (F > 1e-290 || !(mulx(std::fmax(a, b), T) < 1e-10)) return ln(F);
  return ln(P * a + (1.0 - P) * b + g0) + ln(T);
}
double fl2pt_ln_f1(double T, double A, double B, double C) { return mixture_ln_f1(T, A, B, C, 0.0, 0.0); }
double mixmakeham_ln_f1(double T, double P, double A1, double A2, double B, double C) {
  return mixture_ln_f1(T, P, A1, A2, T > 0.0 ? gomp_ln_sdf(T, B, C) : 0.0, B);
}
}  // namespace

ZAV_LOWER_TAILS(LARGEEXTREME1, (double T, double A, double B, double H), (exp_of_log(largeextreme1_ln_f1(T, A, B))), (largeextreme1_ln_f1(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(LARGEEXTREME2, (double T, double A, double B, double C, double H), (exp_of_log(largeextreme2_ln_f1(T, A, B, C))), (largeextreme2_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(FL2PT, (double T, double A, double B, double C, double H), (exp_of_log(fl2pt_ln_f1(T, A, B, C))), (fl2pt_ln_f1(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(MIXMAKEHAM, (double T, double P, double A1, double A2, double B, double C, double H), (exp_of_log(mixmakeham_ln_f1(T, P, A1, A2, B, C))), (mixmakeham_ln_f1(T, P, A1, A2, B, C)), T, P, A1, A2, B, C)
// Rayleigh: F = 1 - e^(-w), w = T^2 / (2 A^2), from ln w, so a w below the
// double range (T of 1e-300) keeps ln F = ln w.
namespace {
double rayleigh_ln_f1(double T, double A) {
  if (!(T > 0.0)) return -kInf;
  const double lw = 2.0 * (ln(T) - ln(A)) - 0.69314718055994531;
  if (lw < -30.0) return lw - 0.5 * std::exp(lw);
  return lw > 709.0 ? 0.0 : ln1mexp(-std::exp(lw));
}
// The sum of two exponential stages (rates A, B) next to 0: F = (A B T^2 / 2)
// s, s = sum over k >= 0 of (-1)^k h_k(a, b) 2 / (k + 2)! for a = A T, b =
// B T, h_k = (b^(k+1) - a^(k+1)) / (b - a) by h_k = b h_(k-1) + a^k; where
// the larger of a and b passes 0.1, the complement of the survival.
double hypo2exp_ln_f1(double T, double A, double B) {
  if (!(T > 0.0)) return -kInf;
  const double a = mulx(A, T), b = mulx(B, T);
  if (!(std::fmax(a, b) < 0.1)) return std::nan("");
  double sum = 1.0, h = 1.0, ak = 1.0, scale = 1.0;  // h_0 = 1; scale = (-1)^k 2 / (k + 2)!
  for (int k = 1; k < 40; k++) {
    ak *= a;
    h = b * h + ak;
    scale *= -1.0 / double(k + 2);
    const double term = scale * h;
    sum += term;
    if (std::fabs(term) < 1e-17 * sum) break;
  }
  return ln(A) + ln(B) - 0.69314718055994531 + 2.0 * ln(T) + ln(sum);
}
}  // namespace
ZAV_LOWER_TAILS(RAYLEIGH, (double T, double A, double H), (exp_of_log(rayleigh_ln_f1(T, A))), (rayleigh_ln_f1(T, A)), T, A)
double HYPO2EXP_CDF(double T, double A, double B, double H) {
  const double l = hypo2exp_ln_f1(T, A, B);
  if (std::isnan(l)) return cdf_of_ln_s(HYPO2EXP_LNSDF(T, A, B, H));
  return lower_cdf(
      H, [&](double h) { return HYPO2EXP_SDF(T, A, B, h); },
      [&](double h) { return HYPO2EXP_LNSDF(T, A, B, h); }, [&] { return exp_of_log(l); });
}
double HYPO2EXP_LNCDF(double T, double A, double B, double H) {
  const double l = hypo2exp_ln_f1(T, A, B);
  if (std::isnan(l)) return ln_cdf_of_ln_s(HYPO2EXP_LNSDF(T, A, B, H));
  return lower_lncdf(
      H, [&](double h) { return HYPO2EXP_LNSDF(T, A, B, h); }, [&] { return l; });
}
