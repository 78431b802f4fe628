// problib_dist.h: the distribution functions of the probability library.
//
// For every family X: X_SDF(t, parameters..., H) is the survival S(t)^H,
// X_PDF(t, parameters..., H) the density (the probability P(X = k) for a count
// law) under the hazard multiplier H, that is H f(t) S(t)^(H-1), and X_Q(p,
// parameters...) the lower-tail quantile where the family has one. Parameters
// come in each family's own order. The functions check none of their
// parameters (the distribution table's constraints guard them), keep no state
// and allocate nothing: the likelihood loops call them per data row through
// STD_PDF / STD_SDF.
//
// Included at the end of problib.h; callers include problib.h.
#pragma once
#include <cstdint>

#include "numeric/problib_df_list.h"

// The hazard multiplier that means no proportional-hazard scaling.
constexpr double NOHAZ = 1.0;

// The step every survival function ends with: S^H, with H = 1, H = 0, S = 0
// and S = 1 taken exactly.
double SDF(double S, double H);

// The density, survival, their log forms and the closed-form quantile of
// every family of the one list (numeric/problib_df_list.h), declared from
// its rows; below, each family file's further functions. The log forms
// X_LNPDF and X_LNSDF are ln(H f S^(H-1)) and ln(S^H) in logarithms (minus
// infinity where the value is 0), with the argument list of X_PDF / X_SDF.
// The Bernoulli functions take no multiplier; the geometric count is a
// double (its mean 1/P passes 2^31); the Thomas density's logarithm takes
// the Poisson survival factor, as THOMAS_PDF does.
ZAV_DF_LIST(ZDF_DECLARE)

// ---- Count laws (problib_discrete.cpp) ----
double HYPERGEOMETRIC_CDF(int32_t K, double P, int32_t M, int32_t N);
double THOMAS_CDF(int32_t K, double A, double B);
double THOMAS_LNCDF(int32_t K, double A, double B);  // ln P(X <= K), a wide law by its clusters
double POLYAEGGENBERGER_LNCDF(int32_t K, double P, int32_t N, double C);  // ln P(X <= K)
double POLYAEGGENBERGER_CDF(int32_t K, double P, int32_t N, double C);
double NEGHYPERGEOMETRIC_CDF(int32_t K, int32_t s, double P, int32_t M, int32_t N);

// ---- Bivariate normal (problib_bivnorm.cpp); these check their arguments ----
double BI_VAR_PDF(double X, double Y, double R);
double BI_VAR_ZNORMAL(double X, double Y, double R);
double BIV_NORMAL_RECT(double X1, double Y1, double X2, double Y2, double MX, double SX,
                       double MY, double SY, double R);

// ---- Location-scale, bounded and angular laws (problib_locscale.cpp) ----
// I0(x) e^-x for x >= 0 to the last digits (problib_core.cpp, beside
// VONMISESCDF), for the von Mises density and distribution function.
namespace problib_dist {
double bessel_i0_scaled(double x);
}  // namespace problib_dist

// ---- Normal-based laws (problib_normal.cpp) ----
// The normal tails they are built on (problib_core.cpp, beside NORMAL_CDF):
// the upper tail 1 - Phi(z) formed on its own side, so it keeps its digits
// down to the smallest double; its logarithm, finite wherever z^2 is; the
// Mills ratio (1 - Phi(z))/phi(z); and ln phi(z).
namespace problib_dist {
double norm_q(double z);
double norm_lnq(double z);
double norm_mills(double z);  // z above -37
double norm_lnphi(double z);
}  // namespace problib_dist

// ---- Lifetime and hazard laws (problib_lifetime.cpp) ----
double GOMP_SDF(double T, double A, double B);
double ATRESIA_SDF(double T, double A, double B, double C, double H);
double ATRESIA_PDF(double T, double A, double B, double C, double H);
double FDEPLETE_SDF(double T, double A);
