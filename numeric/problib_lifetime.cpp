// problib_lifetime.cpp: the lifetime and hazard families of the probability
// library: exponential and shifted exponential, the Gompertz, Makeham, Siler
// and mixed Makeham mortality laws, the two-point exponential mixture, the
// extreme-value laws of types 1 and 2, Pareto, Weibull and shifted Weibull,
// the exponential with gamma frailty, Rayleigh, the two-stage
// hypoexponential, the linear hazard, and the laws of the atresia and
// depletion models. Called per data row through STD_SDF / STD_PDF, by the
// QUANTILE part, and (ATRESIA, FDEPLETE) by their own likelihood terms.
// Laws given by a hazard h have S = exp(-int h) and f = h S.
#include <cmath>
#include <cstdint>

#include "numeric/problib_dist_local.h"
#include "numeric/problib_weibull.h"

using problib_dist::capped_exp;
using problib_dist::dpow;
using problib_dist::haz_density;

// ---- Exponential: rate A ----
double EXPONENTIAL_SDF(double T, double A, double H) {
  double S = (T <= 0.0) ? 1.0 : TRUNCEXP(-A * T);
  return SDF(S, H);
}

double EXPONENTIAL_PDF(double T, double A, double H) {
  double f = (T < 0.0) ? 0.0 : A * TRUNCEXP(-A * T);
  return haz_density(f, H, [&](double h) { return EXPONENTIAL_SDF(T, A, h); });
}

double EXPONENTIAL_Q(double P, double A) { return -LOG(1.0 - P) / A; }

// The exponential pieces of the mixtures and mortality laws: 1 for T <= 0.
static inline double expo(double T, double rate) { return EXPONENTIAL_SDF(T, rate, 1.0); }

// ---- Shifted exponential: origin A, scale B ----
double SHIFTEXP_SDF(double T, double A, double B, double H) {
  double S = (T <= A) ? 1.0 : TRUNCEXP(-(T - A) / B);
  return SDF(S, H);
}

double SHIFTEXP_PDF(double T, double A, double B, double H) {
  double f = (T < A) ? 0.0 : TRUNCEXP(-(T - A) / B) / B;
  return haz_density(f, H, [&](double h) { return SHIFTEXP_SDF(T, A, B, h); });
}

double SHIFTEXP_Q(double P, double A, double B) { return A - B * LOG(1.0 - P); }

// ---- Gompertz: hazard A e^(BT) ----
// The plain Gompertz survival, used inside the Makeham, Siler and mixed
// Makeham laws; no multiplier.
double GOMP_SDF(double T, double A, double B) {
  if (T <= 0.0) return 1.0;
  if (B == 0.0) return TRUNCEXP(-A * T);
  return TRUNCEXP((A / B) * (1.0 - TRUNCEXP(B * T)));
}

// With B < 0 a fraction e^(A/B) never fails; the family is the law
// conditional on failing.
double GOMPERTZ_SDF(double T, double A, double B, double H) {
  double S;
  if (T <= 0.0)
    S = 1.0;
  else if (B == 0.0)
    S = TRUNCEXP(-A * T);
  else {
    double F = 1.0 - TRUNCEXP((A / B) * (1.0 - TRUNCEXP(B * T)));
    if (B < 0.0) F = F / (1.0 - TRUNCEXP(A / B));
    S = 1.0 - F;
  }
  return SDF(S, H);
}

double GOMPERTZ_PDF(double T, double A, double B, double H) {
  double f;
  if (T <= 0.0)
    f = 0.0;
  else if (B == 0.0)
    f = A * TRUNCEXP(-A * T);
  else {
    f = A * TRUNCEXP(B * T - (A * TRUNCEXP(B * T) - A) / B);
    if (B < 0.0) f = f / (1.0 - TRUNCEXP(A / B));
  }
  return haz_density(f, H, [&](double h) { return GOMPERTZ_SDF(T, A, B, h); });
}

double GOMPERTZ_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  if (B == 0.0) return -LOG(1.0 - P) / A;
  if (B > 0.0) return LOG(1.0 - (B / A) * LOG(1.0 - P)) / B;
  return LOG(1.0 - (B / A) * LOG(1.0 - P * (1.0 - TRUNCEXP(A / B)))) / B;
}

// ---- Makeham: hazard A + B e^(CT) ----
double MAKEHAM_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= 0.0) ? 1.0 : expo(T, A) * GOMP_SDF(T, B, C);
  return SDF(S, H);
}

double MAKEHAM_PDF(double T, double A, double B, double C, double H) {
  double f = (T < 0.0) ? 0.0 : (A + B * TRUNCEXP(C * T)) * MAKEHAM_SDF(T, A, B, C, 1.0);
  return haz_density(f, H, [&](double h) { return MAKEHAM_SDF(T, A, B, C, h); });
}

// ---- Siler: hazard A e^(-BT) + C + D e^(ET) ----
double SILER_SDF(double T, double A, double B, double C, double D, double E, double H) {
  double S = (T <= 0.0) ? 1.0 : GOMP_SDF(T, A, -B) * expo(T, C) * GOMP_SDF(T, D, E);
  return SDF(S, H);
}

double SILER_PDF(double T, double A, double B, double C, double D, double E, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    double h = A * TRUNCEXP(-B * T) + C + D * TRUNCEXP(E * T);
    f = h * SILER_SDF(T, A, B, C, D, E, 1.0);
  }
  return haz_density(f, H, [&](double h) { return SILER_SDF(T, A, B, C, D, E, h); });
}

// ---- Mixed Makeham: share P with constant hazard A1, 1 - P with A2 ----
double MIXMAKEHAM_SDF(double T, double P, double A1, double A2, double B, double C, double H) {
  double S = 1.0;
  if (T > 0.0) {
    double G = GOMP_SDF(T, B, C);
    S = ((P > 0.0) ? P * expo(T, A1) * G : 0.0) + ((P < 1.0) ? (1.0 - P) * expo(T, A2) * G : 0.0);
  }
  return SDF(S, H);
}

// The value passes once more through SDF after the hazard step, so with a
// multiplier H the result is (H f S^(H-1))^H: the law is used this way on
// purpose.
double MIXMAKEHAM_PDF(double T, double P, double A1, double A2, double B, double C, double H) {
  double f = 0.0;
  if (!(T < 0.0)) {
    double g = B * TRUNCEXP(C * T);
    f = ((P > 0.0) ? P * (A1 + g) * MAKEHAM_SDF(T, A1, B, C, 1.0) : 0.0) +
        ((P < 1.0) ? (1.0 - P) * (A2 + g) * MAKEHAM_SDF(T, A2, B, C, 1.0) : 0.0);
  }
  double v = f;
  if (H != 1.0) v = MIXMAKEHAM_SDF(T, P, A1, A2, B, C, H - 1.0) * (f * H);
  return SDF(v, H);
}

// ---- Two-point exponential mixture: share A with rate B, 1 - A with C ----
double FL2PT_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= 0.0) ? 1.0 : A * expo(T, B) + (1.0 - A) * expo(T, C);
  return SDF(S, H);
}

double FL2PT_PDF(double T, double A, double B, double C, double H) {
  double f = (T < 0.0) ? 0.0 : A * B * expo(T, B) + (1.0 - A) * C * expo(T, C);
  return haz_density(f, H, [&](double h) { return FL2PT_SDF(T, A, B, C, h); });
}

// ---- Extreme value type 1, largest (Gumbel) and smallest ----
double LARGEEXTREME1_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  return SDF(1.0 - TRUNCEXP(-capped_exp(-z)), H);
}

double LARGEEXTREME1_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double e = capped_exp(-z);
  double f = e * TRUNCEXP(-e) / B;
  return haz_density(f, H, [&](double h) { return LARGEEXTREME1_SDF(T, A, B, h); });
}

double LARGEEXTREME1_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return A - B * LOG(LOG(1.0 / P));
}

double SMALLEXTREME1_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  return SDF(1.0 - (1.0 - TRUNCEXP(-capped_exp(z))), H);
}

double SMALLEXTREME1_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double e = capped_exp(z);
  double f = e * TRUNCEXP(-e) / B;
  return haz_density(f, H, [&](double h) { return SMALLEXTREME1_SDF(T, A, B, h); });
}

double SMALLEXTREME1_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return A + B * LOG(-LOG(1.0 - P));
}

// ---- Extreme value type 2 ----
// C w^(-C-1) exp(-w^(-C)) / B, taken as 0 once exp(-w^(-C)) is 0: towards
// the end point w^(-C-1) would leave the double range while the density goes
// to 0.
static double ev2_density(double w, double B, double C) {
  double u = PWR(w, -C);
  double e = TRUNCEXP(-u);
  if (e == 0.0) return 0.0;
  return C * PWR(w, -C - 1.0) * e / B;
}

double LARGEEXTREME2_SDF(double T, double A, double B, double C, double H) {
  double S = (T < A) ? 1.0 : 1.0 - TRUNCEXP(-PWR((T - A) / B, -C));
  return SDF(S, H);
}

double LARGEEXTREME2_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A) ? 0.0 : ev2_density((T - A) / B, B, C);
  return haz_density(f, H, [&](double h) { return LARGEEXTREME2_SDF(T, A, B, C, h); });
}

double LARGEEXTREME2_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  return A + B * PWR(LOG(1.0 / P), -1.0 / C);
}

double SMALLEXTREME2_SDF(double T, double A, double B, double C, double H) {
  double S = (T > A) ? 0.0 : TRUNCEXP(-PWR((A - T) / B, -C));
  return SDF(S, H);
}

double SMALLEXTREME2_PDF(double T, double A, double B, double C, double H) {
  double f = (T > A) ? 0.0 : ev2_density((A - T) / B, B, C);
  return haz_density(f, H, [&](double h) { return SMALLEXTREME2_SDF(T, A, B, C, h); });
}

double SMALLEXTREME2_Q(double P, double A, double B, double C) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return A;
  return A - B * PWR(LOG(1.0 / (1.0 - P)), -1.0 / C);
}

// ---- Pareto: minimum A, shape B ----
double PARETO_SDF(double T, double A, double B, double H) {
  double S = (T <= A) ? 1.0 : PWR(A / T, B);
  return SDF(S, H);
}

double PARETO_PDF(double T, double A, double B, double H) {
  double f = (T < A || T <= 0.0) ? 0.0 : B * PWR(A, B) / PWR(T, B + 1.0);
  return haz_density(f, H, [&](double h) { return PARETO_SDF(T, A, B, h); });
}

double PARETO_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  return A * PWR(1.0 - P, -1.0 / B);
}

// ---- Weibull: scale A, shape B ----
// The steps are problib_weibull.h's, shared with the likelihood's row
// kernel; here each call makes the tests on B where it meets them.
double WEIBULL_SDF(double T, double A, double B, double H) {
  const double S = problib_weibull::survival(T, A, B, [B] { return problib_weibull::by_log(B); });
  return H == 1.0 ? S : SDF(S, H);
}

double WEIBULL_PDF(double T, double A, double B, double H) {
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
  double lnS;
  if (!(T > 0.0)) lnS = 0.0;
  else if (T >= INFPATTERN) lnS = -__builtin_inf();
  else lnS = problib_weibull::ln_survival_u(B, problib_weibull::ln_ratio(T, A));
  return problib_dist::ln_sdf(lnS, H);
}

double WEIBULL_LNPDF(double T, double A, double B, double H) {
  double lnf;
  if (T < 0.0 || T >= INFPATTERN) lnf = -__builtin_inf();
  else if (T == 0.0) lnf = B < 1.0 ? masked_ln(INFPATTERN) : B == 1.0 ? -masked_ln(A) : -__builtin_inf();
  else lnf = problib_weibull::ln_density_u(masked_ln(A), B, masked_ln(B), problib_weibull::ln_ratio(T, A));
  return problib_dist::ln_haz_density(lnf, H, [&](double h) { return WEIBULL_LNSDF(T, A, B, h); });
}

double WEIBULL_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  return A * PWR(LOG(1.0 / (1.0 - P)), 1.0 / B);
}

// ---- Shifted Weibull: origin A, scale B, shape C ----
double SHIFTWEIBULL_SDF(double T, double A, double B, double C, double H) {
  double S = (T < A) ? 1.0 : TRUNCEXP(-PWR((T - A) / B, C));
  return SDF(S, H);
}

double SHIFTWEIBULL_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T == A && C < 1.0)
    f = INFPATTERN;  // the density's limit at the origin
  else if (!(T < A))
    f = SHIFTWEIBULL_SDF(T, A, B, C, 1.0) * dpow((T - A) / B, C - 1.0) * C / B;
  return haz_density(f, H, [&](double h) { return SHIFTWEIBULL_SDF(T, A, B, C, h); });
}

double SHIFTWEIBULL_Q(double P, double A, double B, double C) {
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  return A + B * PWR(LOG(1.0 / (1.0 - P)), 1.0 / C);
}

// ---- Exponential with gamma frailty: rate A, frailty shape B ----
double GAMMAFRAIL_SDF(double T, double A, double B, double H) {
  double S = (T < 0.0) ? 1.0 : PWR(B / (A * T + B), B);
  return SDF(S, H);
}

double GAMMAFRAIL_PDF(double T, double A, double B, double H) {
  double f = (T < 0.0) ? 0.0 : A * PWR(B, B + 1.0) / PWR(A * T + B, B + 1.0);
  return haz_density(f, H, [&](double h) { return GAMMAFRAIL_SDF(T, A, B, h); });
}

// ---- Rayleigh: scale A ----
double RAYLEIGH_SDF(double T, double A, double H) {
  double S = (T < 0.0) ? 1.0 : TRUNCEXP(-(T * T) / (2.0 * A * A));
  return SDF(S, H);
}

// In place of the hazard step the density is raised to the power H (f^H):
// the law is used this way on purpose.
double RAYLEIGH_PDF(double T, double A, double H) {
  double f = (T < 0.0) ? 0.0 : RAYLEIGH_SDF(T, A, 1.0) * T / (A * A);
  return SDF(f, H);
}

double RAYLEIGH_Q(double P, double A) {
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  return A * ESQRT(-2.0 * LOG(1.0 - P));
}

// ---- Two-stage hypoexponential: rates A and B ----
// Equal rates make the general formula 0/0; the law is then the Erlang of
// two stages, (1 + AT) e^(-AT) with density A^2 T e^(-AT).
double HYPO2EXP_SDF(double T, double A, double B, double H) {
  double S;
  if (T <= 0.0)
    S = 1.0;
  else if (A == B)
    S = (1.0 + A * T) * TRUNCEXP(-A * T);
  else
    S = (B * TRUNCEXP(-A * T) - A * TRUNCEXP(-B * T)) / (B - A);
  return SDF(S, H);
}

double HYPO2EXP_PDF(double T, double A, double B, double H) {
  double f;
  if (T < 0.0)
    f = 0.0;
  else if (A == B)
    f = A * A * T * TRUNCEXP(-A * T);
  else
    f = A * B * (TRUNCEXP(-A * T) - TRUNCEXP(-B * T)) / (B - A);
  return haz_density(f, H, [&](double h) { return HYPO2EXP_SDF(T, A, B, h); });
}

// ---- Linear hazard A + BT ----
double LINEARHAZ_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : TRUNCEXP(-A * T - B * (T * T) / 2.0);
  return SDF(S, H);
}

double LINEARHAZ_PDF(double T, double A, double B, double H) {
  double f = (T <= 0.0) ? 0.0 : (A + B * T) * LINEARHAZ_SDF(T, A, B, 1.0);
  return haz_density(f, H, [&](double h) { return LINEARHAZ_SDF(T, A, B, h); });
}

// ---- Atresia: constant hazard B C e^(-AB), every T ----
double ATRESIA_SDF(double T, double A, double B, double C, double H) {
  double lambda = B * C * TRUNCEXP(-A * B);
  return SDF(TRUNCEXP(-lambda * T), H);
}

double ATRESIA_PDF(double T, double A, double B, double C, double H) {
  double lambda = B * C * TRUNCEXP(-A * B);
  double f = ATRESIA_SDF(T, A, B, C, 1.0) * lambda;
  return haz_density(f, H, [&](double h) { return ATRESIA_SDF(T, A, B, C, h); });
}

// ---- Depletion: e^(-AT) for every T, no multiplier ----
double FDEPLETE_SDF(double T, double A) { return TRUNCEXP(-A * T); }
