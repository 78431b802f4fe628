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

// ---- Gamma: rate A, shape B ----
double GAMMA_SDF(double T, double A, double B, double H) {
  if (T <= 0.0) return SDF(1.0, H);
  return SDF(IGAMMAC(B, A * T), H);
}

double GAMMA_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T == 0.0 && B < 1.0)
    f = INFPATTERN;  // the density's limit at the origin
  else if (T > 0.0) {
    double lg = LNGAMMA(B), la = B * LOG(A), lt = (B - 1.0) * LOG(T);
    if (big(A * T + lg) || big(la) || big(lt))
      f = TRUNCEXP(la + lt - A * T - lg);
    else
      f = PWR(A, B) * dpow(T, B - 1.0) / TRUNCEXP(A * T + lg);
  } else if (T == 0.0)
    f = big(LNGAMMA(B)) ? 0.0 : PWR(A, B) * dpow(T, B - 1.0) / TRUNCEXP(A * T + LNGAMMA(B));
  return haz_density(f, H, [&](double h) { return GAMMA_SDF(T, A, B, h); });
}

double GAMMA_Q(double P, double A, double B) { return INVCHISQ(P, 2.0 * B) / (2.0 * A); }

// ---- Shifted gamma: origin A, scale B, shape C ----
double SHIFTGAMMA_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= A) ? 1.0 : IGAMMAC(C, (T - A) / B);
  return SDF(S, H);
}

double SHIFTGAMMA_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    double lg = LNGAMMA(C);
    if (z > 0.0 && (big(lg) || big((C - 1.0) * LOG(z))))
      f = TRUNCEXP((C - 1.0) * LOG(z) - z - LOG(B) - lg);
    else if (z == 0.0 && big(lg))
      f = 0.0;  // a large shape: the density vanishes at the origin
    else
      f = dpow(z, C - 1.0) * TRUNCEXP(-z) / (B * TRUNCEXP(lg));
  }
  return haz_density(f, H, [&](double h) { return SHIFTGAMMA_SDF(T, A, B, C, h); });
}

double SHIFTGAMMA_Q(double P, double A, double B, double C) {
  return A + B * INVCHISQ(P, 2.0 * C) / 2.0;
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
  if (big(lg) || big((C - 1.0) * LOG(w)) || big(C * LOG(B)))
    f = TRUNCEXP((C - 1.0) * LOG(w) - w / B - lg - C * LOG(B) - LOG(T));
  else
    f = dpow(w, C - 1.0) * TRUNCEXP(-w / B) / (GAMMA(C) * PWR(B, C) * T);
  return haz_density(f, H, [&](double h) { return LNGAMMA_SDF(T, A, B, C, h); });
}

// ---- Generalised gamma: shape A, scale B, power C ----
double GENGAMMA_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= 0.0) ? 1.0 : IGAMMAC(A, PWR(T / B, C));
  return SDF(S, H);
}

double GENGAMMA_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > 0.0 && (big(LNGAMMA(A)) || big((A * C - 1.0) * LOG(T)) || big(A * C * LOG(B))))
    f = TRUNCEXP(LOG(C) + (A * C - 1.0) * LOG(T) - PWR(T / B, C) - LNGAMMA(A) - A * C * LOG(B));
  else if (T == 0.0 && big(LNGAMMA(A)))
    f = 0.0;
  else if (!(T < 0.0))
    f = C * dpow(T, A * C - 1.0) * TRUNCEXP(-PWR(T / B, C)) / (GAMMA(A) * PWR(B, A * C));
  return haz_density(f, H, [&](double h) { return GENGAMMA_SDF(T, A, B, C, h); });
}

double GENGAMMA_Q(double P, double A, double B, double C) {
  if (P == 0.0) return NEGINFPATTERN;
  return B * PWR(INVCHISQ(P, 2.0 * A) / 2.0, 1.0 / C);
}

// ---- Inverted gamma: shape A, scale B ----
double INVGAMMA_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : IGAMMA(A, B / T);
  return SDF(S, H);
}

double INVGAMMA_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double w = B / T;
    double lg = LNGAMMA(A), lw = (A + 1.0) * LOG(w);
    if (big(lg) || big(lw))
      f = TRUNCEXP(lw - w - lg - LOG(B));
    else
      f = PWR(w, A + 1.0) * TRUNCEXP(-w) / (TRUNCEXP(lg) * B);
  }
  return haz_density(f, H, [&](double h) { return INVGAMMA_SDF(T, A, B, h); });
}

double INVGAMMA_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  return 2.0 * B / INVCHISQ(1.0 - P, 2.0 * A);
}

// ---- Chi-squared: A degrees of freedom, scale B ----
double CHISQUARED_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : 1.0 - IGAMMA(A / 2.0, T / (2.0 * B));
  return SDF(S, H);
}

double CHISQUARED_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    double k = A / 2.0, s = 2.0 * B;
    if (T == 0.0 && k < 1.0)
      f = INFPATTERN;  // the density's limit at the origin
    else if (T > 0.0 && (big(LNGAMMA(k)) || big((k - 1.0) * LOG(T)) || big(k * LOG(s))))
      f = TRUNCEXP((k - 1.0) * LOG(T) - T / s - k * LOG(s) - LNGAMMA(k));
    else if (T == 0.0 && big(LNGAMMA(k)))
      f = 0.0;
    else
      f = dpow(T, k - 1.0) * TRUNCEXP(-T / s) / (PWR(s, k) * TRUNCEXP(LNGAMMA(k)));
  }
  return haz_density(f, H, [&](double h) { return CHISQUARED_SDF(T, A, B, h); });
}

double CHISQUARED_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  return B * INVCHISQ(P, A);
}

// ---- Chi: origin A, scale B, C degrees of freedom ----
double CHI_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    S = IGAMMAC(C / 2.0, z * z / 2.0);
  }
  return SDF(S, H);
}

double CHI_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    double lg = LNGAMMA(C / 2.0);
    if (z > 0.0 && (big(lg) || big((C - 1.0) * LOG(z)) || big((1.0 - C / 2.0) * LOG(2.0))))
      f = TRUNCEXP((C - 1.0) * LOG(z) - z * z / 2.0 + (1.0 - C / 2.0) * LOG(2.0) - LOG(B) - lg);
    else if (z == 0.0 && big(lg))
      f = 0.0;
    else
      f = dpow(z, C - 1.0) * TRUNCEXP(-z * z / 2.0) * PWR(2.0, 1.0 - C / 2.0) / (B * TRUNCEXP(lg));
  }
  return haz_density(f, H, [&](double h) { return CHI_SDF(T, A, B, C, h); });
}

double CHI_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  return A + B * ESQRT(INVCHISQ(P, C));
}

// ---- Inverse chi: A degrees of freedom, scale B ----
double INVCHI_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) {
    double w = B / T;
    S = IGAMMA(A / 2.0, w * w / 2.0);
  }
  return SDF(S, H);
}

double INVCHI_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double k = A / 2.0;
    double lg = LNGAMMA(k), lw = (A + 1.0) * LOG(B / T);
    if (big(lg) || big(lw) || big((1.0 - k) * LOG(2.0)))
      f = TRUNCEXP(lw - (B * B) / (2.0 * T * T) + (1.0 - k) * LOG(2.0) - LOG(B) - lg);
    else
      f = PWR(B / T, A + 1.0) * TRUNCEXP(-(B * B) / (2.0 * T * T)) * PWR(2.0, 1.0 - k) /
          (B * TRUNCEXP(lg));
  }
  return haz_density(f, H, [&](double h) { return INVCHI_SDF(T, A, B, h); });
}

double INVCHI_Q(double P, double A, double B) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  return B * PWR(INVCHISQ(1.0 - P, A), -0.5);
}

// ---- Maxwell: origin A, scale B ----
double MAXWELL_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    S = 1.0 - (ERF(z) - TWODIVSQRT_PI * z * TRUNCEXP(-z * z));
  }
  return SDF(S, H);
}

double MAXWELL_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    f = FOURDIVSQRT_PI * (z * z) * TRUNCEXP(-z * z) / B;
  }
  return haz_density(f, H, [&](double h) { return MAXWELL_SDF(T, A, B, h); });
}

double MAXWELL_Q(double P, double A, double B) {
  if (P == 0.0) return A;
  return A + B * ESQRT(INVCHISQ(P, 3.0) / 2.0);
}

// ---- Student's t: A degrees of freedom ----
double STUDENTT_SDF(double T, double A, double H) { return SDF(STUDENTT(T, A), H); }

// Through logarithms: Gamma((A + 1)/2) and the power of the kernel leave the
// double range for A above about 340 although the density is ordinary there.
double STUDENTT_PDF(double T, double A, double H) {
  double lg = LNGAMMA((A + 1.0) / 2.0) - LNGAMMA(A / 2.0) -
              ((A + 1.0) / 2.0) * LOG(1.0 + T * T / A);
  double f = TRUNCEXP(lg) / std::sqrt(PI * A);
  return haz_density(f, H, [&](double h) { return STUDENTT_SDF(T, A, h); });
}

// STUDENTTINV takes an upper-tail probability; the quantile is lower-tail.
double STUDENTT_Q(double P, double A) { return STUDENTTINV(1.0 - P, A); }

// ---- F: A numerator, B denominator degrees of freedom ----
double F_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : 1.0 - IBETA(1.0 / (1.0 + B / (A * T)), A / 2.0, B / 2.0);
  return SDF(S, H);
}

// Through logarithms for the same reason as the t density.
double F_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    double lg = LNGAMMA((A + B) / 2.0) - LNGAMMA(A / 2.0) - LNGAMMA(B / 2.0) +
                (A / 2.0) * LOG(A / B) - ((A + B) / 2.0) * LOG(1.0 + A * T / B);
    if (T > 0.0)
      f = TRUNCEXP(lg + ((A - 2.0) / 2.0) * LOG(T));
    else if (A < 2.0)
      f = INFPATTERN;  // the density's limit at the origin
    else
      f = TRUNCEXP(lg) * dpow(0.0, (A - 2.0) / 2.0);
  }
  return haz_density(f, H, [&](double h) { return F_SDF(T, A, B, h); });
}

double F_Q(double P, double A, double B) {
  double x = BETAINV(P, A / 2.0, B / 2.0);
  return B * x / (A * (1.0 - x));
}

// ---- Beta on [0, 1] ----
double BETA_SDF(double T, double A, double B, double H) {
  double S;
  if (T < 0.0)
    S = 1.0;
  else if (T > 1.0)
    S = 0.0;
  else
    S = 1.0 - IBETA(T, A, B);
  return SDF(S, H);
}

double BETA_PDF(double T, double A, double B, double H) {
  double f;
  if (T < 0.0 || T > 1.0)
    f = 0.0;
  else if (T == 0.0 && A < 1.0)
    f = INFPATTERN;
  else if (T == 1.0 && B < 1.0)
    f = INFPATTERN;
  else
    f = dpow(T, A - 1.0) * dpow(1.0 - T, B - 1.0) / BETA(A, B);
  return haz_density(f, H, [&](double h) { return BETA_SDF(T, A, B, h); });
}

// ---- Inverted beta with lower bound C: C/T is beta (A, B) ----
double INVBETA1_SDF(double T, double A, double B, double C, double H) {
  double S = (T < C) ? 1.0 : IBETA(C / T, A, B);
  return SDF(S, H);
}

double INVBETA1_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < C))
    f = PWR(C, A) * dpow(T - C, B - 1.0) / (BETA(A, B) * PWR(T, A + B));
  return haz_density(f, H, [&](double h) { return INVBETA1_SDF(T, A, B, C, h); });
}

// ---- Inverted beta with scale C: T/(T + C) is beta (A, B) ----
double INVBETA2_SDF(double T, double A, double B, double C, double H) {
  double S = (T < 0.0) ? 1.0 : 1.0 - IBETA(T / (T + C), A, B);
  return SDF(S, H);
}

double INVBETA2_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < 0.0))
    f = PWR(C, B) * dpow(T, A - 1.0) / (BETA(A, B) * PWR(T + C, A + B));
  return haz_density(f, H, [&](double h) { return INVBETA2_SDF(T, A, B, C, h); });
}

// ---- Subbotin's exponential power law: location A, scale B, power C ----
double SUBBOTIN_SDF(double T, double A, double B, double C, double H) {
  double z = (T - A) / B;
  double S = (1.0 - SGN(T - A) * IGAMMA(1.0 / C, PWR(std::fabs(z), C) / 2.0)) / 2.0;
  return SDF(S, H);
}

double SUBBOTIN_PDF(double T, double A, double B, double C, double H) {
  double z = (T - A) / B;
  double f = TRUNCEXP(-PWR(std::fabs(z), C) / 2.0) /
             (B * PWR(2.0, 1.0 + 1.0 / C) * TRUNCEXP(LNGAMMA(1.0 + 1.0 / C)));
  return haz_density(f, H, [&](double h) { return SUBBOTIN_SDF(T, A, B, C, h); });
}

double SUBBOTIN_Q(double P, double A, double B, double C) {
  if (P == 0.5) return A;
  return A + SGN(P - 0.5) * B * PWR(INVCHISQ(std::fabs(2.0 * P - 1.0), 2.0 / C), 1.0 / C);
}

// ---- Generalised Gumbel: A e^(-T/B) is gamma with shape C ----
double GENGUMBEL_SDF(double T, double A, double B, double C, double H) {
  double w = -T / B;
  return SDF(IGAMMA(C, A * TRUNCEXP(w)), H);
}

double GENGUMBEL_PDF(double T, double A, double B, double C, double H) {
  double w = -T / B;
  double lg = LNGAMMA(C);
  double f;
  if (big(lg) || big(C * LOG(A)) || big(C * w))
    f = TRUNCEXP(C * LOG(A) + C * w - A * TRUNCEXP(w) - lg - LOG(B));
  else
    f = PWR(A, C) * TRUNCEXP(C * w) * TRUNCEXP(-A * TRUNCEXP(w)) / (GAMMA(C) * B);
  return haz_density(f, H, [&](double h) { return GENGUMBEL_SDF(T, A, B, C, h); });
}

double GENGUMBEL_Q(double P, double A, double B, double C) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return -B * LOG(INVCHISQ(1.0 - P, 2.0 * C) / (2.0 * A));
}

// ---- Compound extreme value; e = e^(T/B) ----
double COMPOUNDEXTREME_SDF(double T, double A, double B, double C, double H) {
  double e = TRUNCEXP(T / B);
  return SDF(PWR(A / (A + B * e), C), H);
}

double COMPOUNDEXTREME_PDF(double T, double A, double B, double C, double H) {
  double e = TRUNCEXP(T / B);
  double f = C * PWR(A, C) * e * PWR(A + B * e, -C - 1.0);
  return haz_density(f, H, [&](double h) { return COMPOUNDEXTREME_SDF(T, A, B, C, h); });
}
