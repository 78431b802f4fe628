// problib_dist_local.h: small helpers shared by the distribution-family files
// of problib (problib_discrete.cpp ... problib_lifetime.cpp) and the
// incomplete gamma and beta routines (problib_gamma.cpp), and by nothing
// else.
#pragma once
#include <cmath>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_dist.h"

namespace problib_dist {

// The power of the density formulas. A density at the end of its support
// meets 0^0 (gamma shape 1 at t = 0, Weibull shape 1, chi-squared with 2
// degrees of freedom, ...), which PWR refuses; there it is the density's
// limit, 1. So are 1^y for an exponent at the infinity sentinel (a shape of
// 2^1023 is a number, and 1 to any power is 1) and x^0 for x at the
// sentinel, which PWR refuses as the language's undefined forms.
inline double dpow(double x, double y) { return (x == 1.0 || y == 0.0) ? 1.0 : PWR(x, y); }

// k ln p (numeric/mathlib.h), under the name the family files use.
using ::klog;

// e^x for the tails of the extreme-value and hyperbolic-secant laws, held at
// the largest double where it would overflow: exp(-e^x), e^x exp(-e^x) and
// arctan(e^x) built on it then take their limits (0, 0, pi/2), as they do a
// little below the overflow, instead of ending the run.
inline double capped_exp(double x) { return x < 709.78 ? TRUNCEXP(x) : 1.7976931348623157e308; }

// The density under the hazard multiplier H from the density f of the law
// itself: H f S^(H-1), the survival raised to H - 1 taken from the family's
// own survival function (s_pow(h) = S^h), which is called only when H is
// not 1. Every family's density ends here.
// A density at the sentinel (the limit at a pole, where S is 1) under a
// multiplier above 1 stays there instead of being multiplied past the top
// of the range.
// A law whose scale is 0: its limit, a point mass at m. The survival is 1
// below m and 0 above it, at m the law's own value there at any scale (1
// where the support starts at m, 1/2 for a law symmetric about it); the
// density 0 off m and the infinity sentinel at m. A scale below 0 leaves
// the law undefined: a run-time error naming the law's parameter.
inline double point_mass_sdf(double T, double m, double s_at) { return T < m ? 1.0 : T > m ? 0.0 : s_at; }
inline double point_mass_pdf(double T, double m) { return T == m ? INFPATTERN : 0.0; }
inline void scale_not_negative(double B, const char* name) {
  if (B < 0.0) CHECKGT0(B, name);
}

template <class SURV>
inline double haz_density(double f, double H, SURV s_pow) {
  if (H == 1.0) return f;
  if (H > 1.0 && f >= INFPATTERN) return INFPATTERN;
  return s_pow(H - 1.0) * (f * H);
}


// The two endings in logarithms, for the families' _LNSDF and _LNPDF: the
// survival step SDF(S, H) on ln S (H = 1 and H = 0 exact, S = 0 and S = 1
// kept as they are, else H ln S), and the density's ln H + ln f + (H-1) ln S
// with ln_s_pow(h) = ln_sdf(ln S, h) from the family, called only when H is
// not 1. A product or sum that would leave the double range (H ln S for a
// log-survival of -1e308, two such logs added) is minus infinity: the value
// it stands for is 0.
inline double ln_sdf(double lnS, double H) {
  if (H == 1.0) return lnS;
  if (H == 0.0) return 0.0;
  if (lnS == -__builtin_inf() || lnS == 0.0) return lnS;
  if (H > 1.0 && lnS < -1.7976931348623157e308 / H) return -__builtin_inf();
  return H * lnS;
}
template <class LN_SURV>
inline double ln_haz_density(double lnf, double H, LN_SURV ln_s_pow) {
  if (H == 1.0) return lnf;
  const double a = ln_s_pow(H - 1.0), b = lnf + masked_ln(H);
  if (a == -__builtin_inf() || b == -__builtin_inf()) return -__builtin_inf();
  if (0.5 * a + 0.5 * b < -0.5 * 1.7976931348623157e308) return -__builtin_inf();
  return a + b;
}


// The lower tail F = 1 - S^H from ln S^H, for a law whose ln S keeps its
// digits where S is next to 1 (a cumulative hazard formed on its own, or a
// log1p of a small lower tail): -expm1 of it, and its logarithm. At the
// support's lower end (ln S = 0) F is 0, not -0.
// (A log-survival above 0, a guard value, is a survival of 1 too.)
inline double cdf_of_ln_s(double lnS) { return lnS >= 0.0 ? 0.0 : -std::expm1(lnS); }
inline double ln_cdf_of_ln_s(double lnS) { return ln1mexp(lnS); }

// F^(H) = 1 - (1 - F)^H from a lower tail F of the law itself (H = 1) formed
// on its own side, with ln_s1() = ln S of the law, called only where F is
// above 1/2 (there ln(1 - F) would lose what ln S keeps). The logarithm
// likewise from ln F.
template <class LN_S1>
inline double cdf_haz(double F, double H, LN_S1 ln_s1) {
  if (H == 1.0 || F == 0.0) return F;
  const double ls = F < 0.5 ? std::log1p(-F) : ln_s1();
  return cdf_of_ln_s(ln_sdf(ls, H));
}
template <class LN_S1>
inline double ln_cdf_haz(double lnF, double H, LN_S1 ln_s1) {
  if (H == 1.0 || lnF == -__builtin_inf()) return lnF;
  const double ls = lnF < -0.693 ? std::log1p(-std::exp(lnF)) : ln_s1();
  return ln1mexp(ln_sdf(ls, H));
}

// F^(H) of a family with a lower tail formed on its own side (f1() = F of
// the law itself, ln_f1() its logarithm), which is taken only in the lower
// tail of the law, S above 0.9, where 1 - S has lost F's digits; elsewhere
// F is the complement of the survival's value (sdf_h(H) = S^H) and ln F
// that of its logarithm (ln_sdf_h(h) = ln S^h), which keep their digits
// there and add to 1 with S. So the own-side forms never meet the far
// upper tail and its ends, which the survival already takes; where the two
// sides disagree about the tail (F above 0.1 where S is above 0.9: a
// parameter at the end of the range) the survival's answer stands.
constexpr double LN_09 = -0.10536051565782628;  // ln 0.9
constexpr double LN_01 = -2.3025850929940457;   // ln 0.1
template <class SDF_H, class LN_SDF_H, class F1>
inline double lower_cdf(double H, SDF_H sdf_h, LN_SDF_H ln_sdf_h, F1 f1) {
  const double S = sdf_h(1.0);
  if (!(S > 0.9)) return 1.0 - (H == 1.0 ? S : sdf_h(H));
  const double F = f1();
  if (F > 0.1) return 1.0 - (H == 1.0 ? S : sdf_h(H));
  return cdf_haz(F, H, [&] { return ln_sdf_h(1.0); });
}
template <class LN_SDF_H, class LN_F1>
inline double lower_lncdf(double H, LN_SDF_H ln_sdf_h, LN_F1 ln_f1) {
  const double ls = ln_sdf_h(1.0);
  if (!(ls > LN_09)) return ln1mexp(H == 1.0 ? ls : ln_sdf_h(H));
  const double lf = ln_f1();
  if (lf > LN_01) return ln1mexp(H == 1.0 ? ls : ln_sdf_h(H));
  return ln_cdf_haz(lf, H, [&] { return ls; });
}
// The two lower tails of family FAM with the argument list PARAMS (its
// last the multiplier H) and the names ... of its own arguments, from F1
// (F of the law itself) and LN_F1 (its logarithm), each written in
// parentheses.
#define ZAV_LOWER_TAILS(FAM, PARAMS, F1, LN_F1, ...)                                        \
  double FAM##_CDF PARAMS {                                                                \
    return problib_dist::lower_cdf(                                                        \
        H, [&](double h) { return FAM##_SDF(__VA_ARGS__, h); },                            \
        [&](double h) { return FAM##_LNSDF(__VA_ARGS__, h); }, [&] { return F1; });        \
  }                                                                                        \
  double FAM##_LNCDF PARAMS {                                                              \
    return problib_dist::lower_lncdf(                                                      \
        H, [&](double h) { return FAM##_LNSDF(__VA_ARGS__, h); }, [&] { return LN_F1; }); \
  }

// The same for a family whose ln S keeps F's digits itself (its cumulative
// hazard formed on its own): F = -expm1(ln S) in the lower tail, the
// complement of the survival's value S elsewhere.
template <class LN_S>
inline double cdf_of_s(double S, LN_S ln_s) {
  return S > 0.9 ? cdf_of_ln_s(ln_s()) : 1.0 - S;
}
// Its two lower tails for family FAM with the argument list PARAMS and the
// names ... of its arguments, the multiplier H last.
#define ZAV_LOWER_TAILS_OF_LN_S(FAM, PARAMS, ...)                                            \
  double FAM##_CDF PARAMS {                                                                 \
    return problib_dist::cdf_of_s(FAM##_SDF(__VA_ARGS__),                                  \
                                  [&] { return FAM##_LNSDF(__VA_ARGS__); });               \
  }                                                                                         \
  double FAM##_LNCDF PARAMS { return problib_dist::ln_cdf_of_ln_s(FAM##_LNSDF(__VA_ARGS__)); }

// ln(1 + e^v) without overflow.
inline double log1pexp(double v) {
  if (v > 35) return v + std::log1p(TRUNCEXP(-v));
  return std::log1p(TRUNCEXP(v));
}

// ln y and ln(1 - y) for y = 1/(1 + r), r = e^lr >= 0 (the t law's T^2/A,
// the F law's A T/B) given as r itself where it is an ordinary double (r_ok)
// and as its logarithm lr otherwise.
inline void ratio_logs(double r, bool r_ok, double lr, double& ly, double& l1y) {
  if (r_ok) {
    ly = -std::log1p(r);
    l1y = masked_ln(r) + ly;
  } else {
    ly = -log1pexp(lr);
    l1y = lr + ly;
  }
}

// A + B x, the quantile of a location-scale law, held at the sentinels
// where it would leave them (a scale at the sentinel, or A and B x at the
// top of the range); the test is made on the halves, which stay doubles.
inline double loc_scale(double A, double B, double x) {
  const double ax = std::fabs(x);
  if (ax > 1.0 && 0.5 * B > 8.9e307 / ax) return x > 0 ? INFPATTERN : NEGINFPATTERN;
  const double r = 0.5 * A + (0.5 * B) * x;
  if (r > 0.5 * INFPATTERN) return INFPATTERN;
  if (r < -0.5 * INFPATTERN) return NEGINFPATTERN;
  return A + B * x;
}

// The continued fraction of the incomplete beta (modified Lentz): I_x(a, b)
// is x^a (1 - x)^b / (a B(a, b)) times its value, for x below the mean. d0
// is its first denominator 1 - (a + b) x / (a + 1), formed by the caller
// (from 1 - x where x is near 1); each term's floor is 1e-300; it stops
// where a step changes it by less than eps relative, or after rounds steps
// (converged false), calling poll(m) at step m. Past shapes of 1e150 the
// terms are quotients of like sizes: the products of two shapes would
// overflow. REAL long double runs the recurrences in extended precision (the
// t law's upper tail at 10^6 degrees of freedom, where each odd step cancels
// five digits): the type is that of x and d0.
template <class REAL = double, class INT, class POLL>
REAL beta_fraction(double a, double b, REAL x, REAL d0, INT rounds, double eps, POLL poll,
                   bool& converged) {
  constexpr REAL tiny = 1e-300;
  const REAL qab = REAL(a) + b, qap = REAL(a) + 1.0, qam = REAL(a) - 1.0;
  REAL c = 1.0, d = d0;
  if (std::fabs(d) < tiny) d = tiny;
  d = 1.0 / d;
  REAL h = d;
  const bool huge = a > 1e150 || b > 1e150;
  converged = false;
  for (INT m = 1; m <= rounds; m++) {
    poll(m);
    const REAL dm = static_cast<REAL>(m), m2 = 2.0 * dm;
    REAL aa = huge ? (dm * x / (qam + m2)) * ((b - dm) / (a + m2))
                     : dm * (b - dm) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    h *= d * c;
    aa = huge ? -((a + dm) / (a + m2)) * ((qab + dm) * x / (qap + m2))
              : -(a + dm) * (qab + dm) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const REAL del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < eps) {
      converged = true;
      break;
    }
  }
  return h;
}

}  // namespace problib_dist
