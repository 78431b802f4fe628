// problib_normal.cpp: continuous families of the probability library whose
// values come from the normal distribution function: normal, folded normal,
// lognormal and shifted lognormal, alpha, Birnbaum-Saunders, inverse Gaussian
// and the random-walk first-passage law. Called per data row through STD_SDF /
// STD_PDF, by the QUANTILE part, and (NORMAL_PDF) by the normal-density
// intrinsic. Phi is NORMAL_CDF, Phi^-1 INV_NORMAL.
#include <cmath>

#include "numeric/problib_dist_local.h"

using problib_dist::haz_density;

// The standard normal density as the families use it: 0 beyond 8.
static inline double phi(double x) { return NORMAL_PDF(x, 0.0, 1.0, 1.0); }

// ---- Normal ----
// The guard values (B = 0, the sentinels, |z| > 8) are returned as they are,
// without the multiplier step.
double NORMAL_SDF(double T, double A, double B, double H) {
  if (B == 0.0) return INFPATTERN;
  if (ISNEGINF(T)) return 1.0;
  if (ISINF(T)) return 0.0;
  double z = (T - A) / B;
  if (z > 8.0) return 0.0;
  if (z < -8.0) return 1.0;
  return SDF(1.0 - NORMAL_CDF(z), H);
}

double NORMAL_PDF(double T, double A, double B, double H) {
  double z = (B == 0.0) ? INFPATTERN : (T - A) / B;
  double f = (std::fabs(z) > 8.0) ? 0.0 : TRUNCEXP(-z * z / 2.0) / (B * SQRT_2PI);
  return haz_density(f, H, [&](double h) { return NORMAL_SDF(T, A, B, h); });
}

double NORMAL_Q(double P, double A, double B) { return A + B * INV_NORMAL(P); }

// ---- Folded normal: |X| for X normal (A, B); symmetric in T ----
double FOLDEDNORMAL_SDF(double T, double A, double B, double H) {
  double u = std::fabs(T);
  return SDF(1.0 - (NORMAL_CDF((u - A) / B) - NORMAL_CDF((-u - A) / B)), H);
}

double FOLDEDNORMAL_PDF(double T, double A, double B, double H) {
  double u = std::fabs(T);
  double f = (phi((u - A) / B) + phi((u + A) / B)) / B;
  return haz_density(f, H, [&](double h) { return FOLDEDNORMAL_SDF(T, A, B, h); });
}

// ---- Lognormal: ln T normal (A, B) ----
double LOGNORMAL_SDF(double T, double A, double B, double H) {
  if (T <= MACHINEEPSILON) return 1.0;
  if (B == MACHINEEPSILON) return 0.0;
  return SDF(1.0 - NORMAL_CDF((LOG(T) - A) / B), H);
}

double LOGNORMAL_PDF(double T, double A, double B, double H) {
  double f = (T <= 0.0) ? 0.0 : NORMAL_PDF(LOG(T), A, B, 1.0) / T;
  return haz_density(f, H, [&](double h) { return LOGNORMAL_SDF(T, A, B, h); });
}

double LOGNORMAL_Q(double P, double A, double B) { return std::exp(A + B * INV_NORMAL(P)); }

// ---- Shifted lognormal: ln((T - A)/B) normal (0, C) ----
double SHIFTLOGNORMAL_SDF(double T, double A, double B, double C, double H) {
  if (T <= A) return 1.0;
  double z = (T - A) / B;
  return SDF(1.0 - NORMAL_CDF(LOG(z) / C), H);
}

double SHIFTLOGNORMAL_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > A) {
    double w = LOG((T - A) / B);
    f = TRUNCEXP(-w * w / (2.0 * C * C)) / ((T - A) * C * SQRT_2PI);
  }
  return haz_density(f, H, [&](double h) { return SHIFTLOGNORMAL_SDF(T, A, B, C, h); });
}

double SHIFTLOGNORMAL_Q(double P, double A, double B, double C) {
  return A + B * TRUNCEXP(C * INV_NORMAL(P));
}

// ---- Alpha ----
double ALPHA_SDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 1.0;
  return SDF(1.0 - NORMAL_CDF(A - B / T) / NORMAL_CDF(A), H);
}

double ALPHA_PDF(double T, double A, double B, double H) {
  double f = (T <= 0.0) ? 0.0 : B * phi(A - B / T) / (T * T * NORMAL_CDF(A));
  return haz_density(f, H, [&](double h) { return ALPHA_SDF(T, A, B, h); });
}

double ALPHA_Q(double P, double A, double B) {
  return B / (A - INV_NORMAL(P * NORMAL_CDF(A)));
}

// ---- Birnbaum-Saunders ----
double BIRNBAUMSAUNDERS_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : 1.0 - NORMAL_CDF((T - A) / (B * ESQRT(T)));
  return SDF(S, H);
}

double BIRNBAUMSAUNDERS_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double d = (T - A) / B;
    f = (1.0 + A / T) * TRUNCEXP(-(d * d) / (2.0 * T)) / (2.0 * B * ESQRT(TWOPI * T));
  }
  return haz_density(f, H, [&](double h) { return BIRNBAUMSAUNDERS_SDF(T, A, B, h); });
}

// ---- Inverse Gaussian: mean A B, shape B ----
double INVGAUSSIAN_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) {
    double w = A * ESQRT(B * T);
    S = 1.0 - (NORMAL_CDF((T - A * B) / w) + TRUNCEXP(2.0 / A) * NORMAL_CDF((-T - A * B) / w));
  }
  return SDF(S, H);
}

double INVGAUSSIAN_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double d = T / B - A;
    f = ESQRT(B / (TWOPI * T * T * T)) * TRUNCEXP(-B * (d * d) / (2.0 * A * A * T));
  }
  return haz_density(f, H, [&](double h) { return INVGAUSSIAN_SDF(T, A, B, h); });
}

// ---- Random-walk first passage ----
double RANDOMWALK_SDF(double T, double A, double B, double H) {
  double S = 1.0;
  if (T > 0.0) {
    double w = ESQRT(B * T);
    S = 1.0 - (1.0 - NORMAL_CDF((A * B - T) / w) - TRUNCEXP(2.0 * A) * NORMAL_CDF((-A * B - T) / w));
  }
  return SDF(S, H);
}

double RANDOMWALK_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double d = B / T - 1.0 / A;
    f = TRUNCEXP(-(A * A) * T * (d * d) / (2.0 * B)) / ESQRT(TWOPI * B * T);
  }
  return haz_density(f, H, [&](double h) { return RANDOMWALK_SDF(T, A, B, h); });
}
