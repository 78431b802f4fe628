// problib_locscale.cpp: continuous families of the probability library that
// are symmetric location-scale laws (Laplace, logistic, hyperbolic secant,
// Cauchy, raised cosine, horseshoe), laws on a bounded interval (uniform,
// power function and its reverse, arcsine, disk), the von Mises angle, and a
// group of one-sided laws (ringing exponentials, Daniels, low-max,
// log-logistic, asymptotic range). Called per data row through STD_SDF /
// STD_PDF and, for the quantiles, by the QUANTILE part. z is (t - A)/B.
#include <cmath>

#include "numeric/problib_dist_local.h"

using problib_dist::capped_exp;
using problib_dist::dpow;
using problib_dist::haz_density;

// ---- Laplace ----
double LAPLACE_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double S = (T >= A) ? TRUNCEXP(-z) / 2.0 : 1.0 - TRUNCEXP(z) / 2.0;
  return SDF(S, H);
}

double LAPLACE_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double f = TRUNCEXP(-std::fabs(z)) / (2.0 * B);
  return haz_density(f, H, [&](double h) { return LAPLACE_SDF(T, A, B, h); });
}

double LAPLACE_Q(double P, double A, double B) {
  if (P == 1.0) return INFPATTERN;
  if (P == 0.0) return NEGINFPATTERN;
  if (P >= 0.5) return A - B * LOG(2.0 * (1.0 - P));
  return A + B * LOG(2.0 * P);
}

// ---- Horseshoe on [A - B, A + B] ----
double HORSESHOE_SDF(double T, double A, double B, double C, double H) {
  double z = (T - A) / B;
  double S;
  if (T < A - B)
    S = 1.0;
  else if (T > A + B)
    S = 0.0;
  else if (T >= A)
    S = 1.0 - (1.0 + PWR(z, C + 1.0)) / 2.0;
  else
    S = 1.0 - (1.0 - PWR(-z, C + 1.0)) / 2.0;
  return SDF(S, H);
}

double HORSESHOE_PDF(double T, double A, double B, double C, double H) {
  double z = (T - A) / B;
  double f = 0.0;
  if (!(T < A - B || T > A + B)) f = (C + 1.0) * dpow(std::fabs(z), C) / (2.0 * B);
  return haz_density(f, H, [&](double h) { return HORSESHOE_SDF(T, A, B, C, h); });
}

double HORSESHOE_Q(double P, double A, double B, double C) {
  if (P >= 0.5) return A + B * PWR(2.0 * P - 1.0, 1.0 / (C + 1.0));
  return A - B * PWR(1.0 - 2.0 * P, 1.0 / (C + 1.0));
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
  else
    S = 1.0 - (T - A) / (B - A);
  return SDF(S, H);
}

double UNIFORM_PDF(double T, double A, double B, double H) {
  uniform_bounds(A, B);
  double f = (T < A || T > B) ? 0.0 : 1.0 / (B - A);
  return haz_density(f, H, [&](double h) { return UNIFORM_SDF(T, A, B, h); });
}

// ---- Ringing exponentials (origin A, scale B, ringing C) ----
double RINGINGEXP180_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    double r = ESQRT(C / 2.0);
    double sn = std::sin(r * z);
    S = TRUNCEXP(-z) * (C + sn * sn + r * std::sin(z * ESQRT(2.0 * C))) / C;
  }
  return SDF(S, H);
}

double RINGINGEXP180_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    double r = ESQRT(C / 2.0);
    double sn = std::sin(r * z);
    f = TRUNCEXP(-z) * (1.0 + 1.0 / (2.0 * C)) * (sn * sn) * 2.0 / B;
  }
  return haz_density(f, H, [&](double h) { return RINGINGEXP180_SDF(T, A, B, C, h); });
}

double RINGINGEXP0_SDF(double T, double A, double B, double C, double H) {
  double S = 1.0;
  if (!(T < A)) {
    double z = (T - A) / B;
    double r = ESQRT(C / 2.0);
    double cs = std::cos(r * z);
    S = TRUNCEXP(-z) * (cs * cs + C - r * std::sin(z * ESQRT(2.0 * C))) / (1.0 + C);
  }
  return SDF(S, H);
}

double RINGINGEXP0_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > A) {
    double z = (T - A) / B;
    double r = ESQRT(C / 2.0);
    double cs = std::cos(r * z);
    f = TRUNCEXP(-z) * ((1.0 + 2.0 * C) / (1.0 + C)) * (cs * cs) / B;
  }
  return haz_density(f, H, [&](double h) { return RINGINGEXP0_SDF(T, A, B, C, h); });
}

// ---- Hyperbolic secant ----
double HYPERBOLICSECANT_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  return SDF(1.0 - 2.0 * std::atan(capped_exp(z)) / PI, H);
}

double HYPERBOLICSECANT_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double f = (std::fabs(z) >= LNINFIN) ? 0.0 : SECH(z) / (PI * B);
  return haz_density(f, H, [&](double h) { return HYPERBOLICSECANT_SDF(T, A, B, h); });
}

double HYPERBOLICSECANT_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  return A + B * LOG(TAN(PI * P / 2.0));
}

// ---- Raised cosine on [A - pi B, A + pi B] ----
double RAISEDCOSINE_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double S;
  if (z <= -PI)
    S = 1.0;
  else if (z >= PI)
    S = 0.0;
  else
    S = 1.0 - (1.0 + z / PI + std::sin(z) / PI) / 2.0;
  return SDF(S, H);
}

double RAISEDCOSINE_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double f = (std::fabs(z) >= PI) ? 0.0 : (1.0 + std::cos(z)) / (2.0 * PI * B);
  return haz_density(f, H, [&](double h) { return RAISEDCOSINE_SDF(T, A, B, h); });
}

// ---- Von Mises angle on [0, 2 pi], mean direction pi; A is not used ----
double VONMISES_SDF(double T, double A, double B, double H) {
  double S;
  if (T <= 0.0)
    S = 1.0;
  else if (T >= TWOPI)
    S = 0.0;
  else
    S = 1.0 - VONMISESCDF(T, B);
  return SDF(S, H);
}

// The density of the survival above: its mean direction is pi, so the
// exponent is -B cos T.
double VONMISES_PDF(double T, double A, double B, double H) {
  double f = (T <= 0.0 || T >= TWOPI) ? 0.0 : TRUNCEXP(-B * std::cos(T)) / (TWOPI * BESSI0(B));
  return haz_density(f, H, [&](double h) { return VONMISES_SDF(T, A, B, h); });
}

// ---- Disk on [A, A + 4B] ----
double DISK_SDF(double T, double A, double B, double H) {
  double S;
  if (T <= A)
    S = 1.0;
  else if (T >= A + 4.0 * B)
    S = 0.0;
  else {
    double z = (T - A) / B;
    double F = z - 0.5 - (z + 2.0) * ESQRT(4.0 * z - z * z) / (4.0 * PI) -
               ARCSIN(z / 2.0 - 1.0) / PI - (2.0 / PI) * (z - 2.0) * ARCSIN(ESQRT(z) / 2.0);
    S = 1.0 - F;
  }
  return SDF(S, H);
}

double DISK_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (!(T < A || T > A + 4.0 * B)) {
    double z = (T - A) / B;
    f = (1.0 - ESQRT(z * (1.0 - z / 4.0)) / PI - (2.0 / PI) * ARCSIN(ESQRT(z) / 2.0)) / B;
  }
  return haz_density(f, H, [&](double h) { return DISK_SDF(T, A, B, h); });
}

// ---- Asymptotic range; u = 2 e^(-z/2) ----
double ASYMPTOTICRANGE_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double u = 2.0 * TRUNCEXP(-z / 2.0);
  return SDF(1.0 - u * BESSK1(u), H);
}

double ASYMPTOTICRANGE_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double u = 2.0 * TRUNCEXP(-z / 2.0);
  double f = (2.0 / B) * TRUNCEXP(-z) * BESSK0(u);
  return haz_density(f, H, [&](double h) { return ASYMPTOTICRANGE_SDF(T, A, B, h); });
}

// ---- Cauchy ----
double CAUCHY_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  return SDF(0.5 - std::atan(z) / PI, H);
}

double CAUCHY_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double f = 1.0 / (PI * B * (1.0 + z * z));
  return haz_density(f, H, [&](double h) { return CAUCHY_SDF(T, A, B, h); });
}

double CAUCHY_Q(double P, double A, double B) {
  if (P == 0.0) return INFPATTERN;
  return A + B * TAN(PI * (P - 0.5));
}

// ---- Arcsine on [0, 1] ----
double ARCSINE_SDF(double T, double H) {
  double S;
  if (T <= 0.0)
    S = 1.0;
  else if (T >= 1.0)
    S = 0.0;
  else
    S = 1.0 - (2.0 / PI) * ARCSIN(ESQRT(T));
  return SDF(S, H);
}

double ARCSINE_PDF(double T, double H) {
  double f = (T <= 0.0 || T >= 1.0) ? 0.0 : 1.0 / (PI * ESQRT(T * (1.0 - T)));
  return haz_density(f, H, [&](double h) { return ARCSINE_SDF(T, h); });
}

double ARCSINE_Q(double P) {
  double s = std::sin(P * PI / 2.0);
  return s * s;
}

// ---- Power function on [A, A + B] and its reverse ----
double POWERFUNCTION_SDF(double T, double A, double B, double C, double H) {
  double S;
  if (T < A)
    S = 1.0;
  else if (T > A + B)
    S = 0.0;
  else
    S = 1.0 - PWR((T - A) / B, C);
  return SDF(S, H);
}

double POWERFUNCTION_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A || T > A + B) ? 0.0 : (C / B) * dpow((T - A) / B, C - 1.0);
  return haz_density(f, H, [&](double h) { return POWERFUNCTION_SDF(T, A, B, C, h); });
}

double POWERFUNCTION_Q(double P, double A, double B, double C) { return A + B * PWR(P, 1.0 / C); }

double REVPOWERFUNCTION_SDF(double T, double A, double B, double C, double H) {
  double S;
  if (T < A)
    S = 1.0;
  else if (T > A + B)
    S = 0.0;
  else
    S = PWR(1.0 - (T - A) / B, C);
  return SDF(S, H);
}

double REVPOWERFUNCTION_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A || T > A + B) ? 0.0 : (C / B) * dpow((A + B - T) / B, C - 1.0);
  return haz_density(f, H, [&](double h) { return REVPOWERFUNCTION_SDF(T, A, B, C, h); });
}

double REVPOWERFUNCTION_Q(double P, double A, double B, double C) {
  return A + B * (1.0 - PWR(1.0 - P, 1.0 / C));
}

// ---- Daniels ----
double DANIELS_SDF(double T, double H) {
  double S = (T <= 0.0) ? 1.0 : 1.0 - T / (1.0 + T);
  return SDF(S, H);
}

double DANIELS_PDF(double T, double H) {
  double f = (T < 0.0) ? 0.0 : 1.0 / ((1.0 + T) * (1.0 + T));
  return haz_density(f, H, [&](double h) { return DANIELS_SDF(T, h); });
}

// P = 1 is the top of the support, as in the other quantile rows, not 1/0.
double DANIELS_Q(double P) { return P == 1.0 ? INFPATTERN : P / (1.0 - P); }

// ---- Low-max, support T >= A + B ----
double LOWMAX_SDF(double T, double A, double B, double C, double H) {
  double S = (T < A + B) ? 1.0 : PWR((T - A) / B, -C);
  return SDF(S, H);
}

double LOWMAX_PDF(double T, double A, double B, double C, double H) {
  double f = (T < A + B) ? 0.0 : C * PWR(B, C) / PWR(T - A, C + 1.0);
  return haz_density(f, H, [&](double h) { return LOWMAX_SDF(T, A, B, C, h); });
}

double LOWMAX_Q(double P, double A, double B, double C) {
  if (P == 1.0) return INFPATTERN;
  return A + B * PWR(1.0 - P, -1.0 / C);
}

// ---- Log-logistic with origin A ----
double LNLOGISTIC_SDF(double T, double A, double B, double C, double H) {
  double S = (T <= A) ? 1.0 : 1.0 - 1.0 / (1.0 + PWR((T - A) / B, -C));
  return SDF(S, H);
}

double LNLOGISTIC_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > A) {
    double z = (T - A) / B;
    double d = 1.0 + PWR(z, C);
    f = (C / B) * dpow(z, C - 1.0) / (d * d);
  }
  return haz_density(f, H, [&](double h) { return LNLOGISTIC_SDF(T, A, B, C, h); });
}

double LNLOGISTIC_Q(double P, double A, double B, double C) {
  if (P == 1.0) return INFPATTERN;
  if (P == 0.0) return A;
  return A + B * ROOT(P / (1.0 - P), C);
}

// ---- Logistic ----
double LOGISTIC_SDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double S;
  if (z < -400.0)
    S = 1.0;
  else if (z > 400.0)
    S = 0.0;
  else
    S = 1.0 / (1.0 + std::exp(z));
  return SDF(S, H);
}

double LOGISTIC_PDF(double T, double A, double B, double H) {
  double z = (T - A) / B;
  double f = 0.0;
  if (std::fabs(z) <= 400.0) {
    if (z <= 350.0) {
      double e = std::exp(z);
      f = e / (B * ((1.0 + e) * (1.0 + e)));
    } else {
      // (1 + e^z)^2 leaves the double range from z ~ 355: the same value
      // through e^-z, which the density's symmetry gives.
      double e = std::exp(-z);
      f = e / (B * ((1.0 + e) * (1.0 + e)));
    }
  }
  return haz_density(f, H, [&](double h) { return LOGISTIC_SDF(T, A, B, h); });
}

double LOGISTIC_Q(double P, double A, double B) {
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return A - B * LOG((1.0 - P) / P);
}
