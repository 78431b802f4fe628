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

// The hazard multiplier that means no proportional-hazard scaling.
constexpr double NOHAZ = 1.0;

// The step every survival function ends with: S^H, with H = 1, H = 0, S = 0
// and S = 1 taken exactly.
double SDF(double S, double H);

// ---- Count laws (problib_discrete.cpp) ----
double BERNOULLI_PDF(int32_t K, double P);
double BERNOULLI_SDF(int32_t K, double P);
double BERNOULLI_Q(double Q, double P);
// The geometric count is a double: its mean 1/P passes 2^31.
double GEOMETRIC_PDF(double K, double P, double H);
double GEOMETRIC_SDF(double K, double P, double H);
double NEGBINOMIAL_PDF(int32_t K, double P, int32_t N, double H);
double NEGBINOMIAL_SDF(int32_t K, double P, int32_t N, double H);
double HYPERGEOMETRIC_PDF(int32_t K, double P, int32_t M, int32_t N, double H);
double HYPERGEOMETRIC_SDF(int32_t K, double P, int32_t M, int32_t N, double H);
double HYPERGEOMETRIC_CDF(int32_t K, double P, int32_t M, int32_t N);
double BINOMIAL_PDF(int32_t K, double P, int32_t N, double H);
double BINOMIAL_SDF(int32_t K, double P, int32_t N, double H);
double POISSON_PDF(int32_t K, double A, double H);
double POISSON_SDF(int32_t K, double A, double H);
double THOMAS_PDF(int32_t K, double A, double B, double H);
double THOMAS_SDF(int32_t K, double A, double B, double H);
double THOMAS_CDF(int32_t K, double A, double B);
double THOMAS_LNCDF(int32_t K, double A, double B);  // ln P(X <= K), a wide law by its clusters
double POLYAEGGENBERGER_PDF(int32_t K, double P, int32_t N, double C, double H);
double POLYAEGGENBERGER_SDF(int32_t K, double P, int32_t N, double C, double H);
double POLYAEGGENBERGER_LNCDF(int32_t K, double P, int32_t N, double C);  // ln P(X <= K)
double POLYAEGGENBERGER_CDF(int32_t K, double P, int32_t N, double C);
double NEGHYPERGEOMETRIC_PDF(int32_t K, double P, int32_t M, int32_t N, double H);
double NEGHYPERGEOMETRIC_SDF(int32_t K, double P, int32_t M, int32_t N, double H);
double NEGHYPERGEOMETRIC_CDF(int32_t K, int32_t s, double P, int32_t M, int32_t N);
double LOGSERIES_PDF(int32_t K, double P, double H);
double LOGSERIES_SDF(int32_t K, double P, double H);
double ZIPF_PDF(int32_t K, double A, double H);
double ZIPF_SDF(int32_t K, double A, double H);
// The logarithms ln(H f S^(H-1)) and ln(S^H) of the count laws whose values
// underflow, computed in logarithms (minus infinity where the value is 0).
// The Bernoulli forms take no multiplier, as its value functions; the
// Thomas density's takes the Poisson survival factor, as THOMAS_PDF does.
double BERNOULLI_LNPDF(int32_t K, double P);
double BERNOULLI_CDF(int32_t K, double P);
double BERNOULLI_LNCDF(int32_t K, double P);
double BERNOULLI_LNSDF(int32_t K, double P);
double GEOMETRIC_LNPDF(double K, double P, double H);
double GEOMETRIC_CDF(double K, double P, double H);
double GEOMETRIC_LNCDF(double K, double P, double H);
double GEOMETRIC_LNSDF(double K, double P, double H);
double NEGBINOMIAL_LNPDF(int32_t K, double P, int32_t N, double H);
double NEGBINOMIAL_CDF(int32_t K, double P, int32_t N, double H);
double NEGBINOMIAL_LNCDF(int32_t K, double P, int32_t N, double H);
double NEGBINOMIAL_LNSDF(int32_t K, double P, int32_t N, double H);
double HYPERGEOMETRIC_LNPDF(int32_t K, double P, int32_t M, int32_t N, double H);
double HYPERGEOMETRIC_CDF(int32_t K, double P, int32_t M, int32_t N, double H);
double HYPERGEOMETRIC_LNCDF(int32_t K, double P, int32_t M, int32_t N, double H);
double HYPERGEOMETRIC_LNSDF(int32_t K, double P, int32_t M, int32_t N, double H);
double BINOMIAL_LNPDF(int32_t K, double P, int32_t N, double H);
double BINOMIAL_CDF(int32_t K, double P, int32_t N, double H);
double BINOMIAL_LNCDF(int32_t K, double P, int32_t N, double H);
double BINOMIAL_LNSDF(int32_t K, double P, int32_t N, double H);
double POISSON_LNPDF(int32_t K, double A, double H);
double POISSON_CDF(int32_t K, double A, double H);
double POISSON_LNCDF(int32_t K, double A, double H);
double POISSON_LNSDF(int32_t K, double A, double H);
double THOMAS_LNPDF(int32_t K, double A, double B, double H);
double THOMAS_CDF(int32_t K, double A, double B, double H);
double THOMAS_LNCDF(int32_t K, double A, double B, double H);
double THOMAS_LNSDF(int32_t K, double A, double B, double H);
double POLYAEGGENBERGER_LNPDF(int32_t K, double P, int32_t N, double C, double H);
double POLYAEGGENBERGER_CDF(int32_t K, double P, int32_t N, double C, double H);
double POLYAEGGENBERGER_LNCDF(int32_t K, double P, int32_t N, double C, double H);
double POLYAEGGENBERGER_LNSDF(int32_t K, double P, int32_t N, double C, double H);
double NEGHYPERGEOMETRIC_LNPDF(int32_t K, double P, int32_t M, int32_t N, double H);
double NEGHYPERGEOMETRIC_CDF(int32_t K, double P, int32_t M, int32_t N, double H);
double NEGHYPERGEOMETRIC_LNCDF(int32_t K, double P, int32_t M, int32_t N, double H);
double NEGHYPERGEOMETRIC_LNSDF(int32_t K, double P, int32_t M, int32_t N, double H);
double LOGSERIES_LNPDF(int32_t K, double P, double H);
double LOGSERIES_CDF(int32_t K, double P, double H);
double LOGSERIES_LNCDF(int32_t K, double P, double H);
double LOGSERIES_LNSDF(int32_t K, double P, double H);
double ZIPF_LNPDF(int32_t K, double A, double H);
double ZIPF_CDF(int32_t K, double A, double H);
double ZIPF_LNCDF(int32_t K, double A, double H);
double ZIPF_LNSDF(int32_t K, double A, double H);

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
double LAPLACE_SDF(double T, double A, double B, double H);
double LAPLACE_PDF(double T, double A, double B, double H);
double LAPLACE_LNSDF(double T, double A, double B, double H);
double LAPLACE_LNPDF(double T, double A, double B, double H);
double LAPLACE_CDF(double T, double A, double B, double H);
double LAPLACE_LNCDF(double T, double A, double B, double H);
double LAPLACE_Q(double P, double A, double B);
double HORSESHOE_SDF(double T, double A, double B, double C, double H);
double HORSESHOE_PDF(double T, double A, double B, double C, double H);
double HORSESHOE_Q(double P, double A, double B, double C);
double UNIFORM_SDF(double T, double A, double B, double H);
double UNIFORM_PDF(double T, double A, double B, double H);
double RINGINGEXP180_SDF(double T, double A, double B, double C, double H);
double RINGINGEXP180_PDF(double T, double A, double B, double C, double H);
double RINGINGEXP0_SDF(double T, double A, double B, double C, double H);
double RINGINGEXP0_PDF(double T, double A, double B, double C, double H);
double RINGINGEXP180_LNSDF(double T, double A, double B, double C, double H);
double RINGINGEXP180_LNPDF(double T, double A, double B, double C, double H);
double RINGINGEXP180_CDF(double T, double A, double B, double C, double H);
double RINGINGEXP180_LNCDF(double T, double A, double B, double C, double H);
double RINGINGEXP0_LNSDF(double T, double A, double B, double C, double H);
double RINGINGEXP0_LNPDF(double T, double A, double B, double C, double H);
double RINGINGEXP0_CDF(double T, double A, double B, double C, double H);
double RINGINGEXP0_LNCDF(double T, double A, double B, double C, double H);
double HYPERBOLICSECANT_SDF(double T, double A, double B, double H);
double HYPERBOLICSECANT_PDF(double T, double A, double B, double H);
double HYPERBOLICSECANT_LNSDF(double T, double A, double B, double H);
double HYPERBOLICSECANT_LNPDF(double T, double A, double B, double H);
double HYPERBOLICSECANT_CDF(double T, double A, double B, double H);
double HYPERBOLICSECANT_LNCDF(double T, double A, double B, double H);
double HYPERBOLICSECANT_Q(double P, double A, double B);
double RAISEDCOSINE_SDF(double T, double A, double B, double H);
double RAISEDCOSINE_PDF(double T, double A, double B, double H);
double VONMISES_SDF(double T, double A, double B, double H);
double VONMISES_PDF(double T, double A, double B, double H);
double DISK_SDF(double T, double A, double B, double H);
double DISK_PDF(double T, double A, double B, double H);
double ASYMPTOTICRANGE_SDF(double T, double A, double B, double H);
double ASYMPTOTICRANGE_PDF(double T, double A, double B, double H);
double ASYMPTOTICRANGE_LNSDF(double T, double A, double B, double H);
double ASYMPTOTICRANGE_LNPDF(double T, double A, double B, double H);
double ASYMPTOTICRANGE_CDF(double T, double A, double B, double H);
double ASYMPTOTICRANGE_LNCDF(double T, double A, double B, double H);
double CAUCHY_SDF(double T, double A, double B, double H);
double CAUCHY_PDF(double T, double A, double B, double H);
double CAUCHY_LNSDF(double T, double A, double B, double H);
double CAUCHY_LNPDF(double T, double A, double B, double H);
double CAUCHY_CDF(double T, double A, double B, double H);
double CAUCHY_LNCDF(double T, double A, double B, double H);
double CAUCHY_Q(double P, double A, double B);
double ARCSINE_SDF(double T, double H);
double ARCSINE_PDF(double T, double H);
double ARCSINE_Q(double P);
double POWERFUNCTION_SDF(double T, double A, double B, double C, double H);
double POWERFUNCTION_PDF(double T, double A, double B, double C, double H);
double POWERFUNCTION_LNSDF(double T, double A, double B, double C, double H);
double POWERFUNCTION_LNPDF(double T, double A, double B, double C, double H);
double POWERFUNCTION_CDF(double T, double A, double B, double C, double H);
double POWERFUNCTION_LNCDF(double T, double A, double B, double C, double H);
double POWERFUNCTION_Q(double P, double A, double B, double C);
double REVPOWERFUNCTION_SDF(double T, double A, double B, double C, double H);
double REVPOWERFUNCTION_PDF(double T, double A, double B, double C, double H);
double REVPOWERFUNCTION_LNSDF(double T, double A, double B, double C, double H);
double REVPOWERFUNCTION_LNPDF(double T, double A, double B, double C, double H);
double REVPOWERFUNCTION_CDF(double T, double A, double B, double C, double H);
double REVPOWERFUNCTION_LNCDF(double T, double A, double B, double C, double H);
double REVPOWERFUNCTION_Q(double P, double A, double B, double C);
double DANIELS_SDF(double T, double H);
double DANIELS_PDF(double T, double H);
double DANIELS_LNSDF(double T, double H);
double DANIELS_LNPDF(double T, double H);
double DANIELS_CDF(double T, double H);
double DANIELS_LNCDF(double T, double H);
double DANIELS_Q(double P);
double LOWMAX_SDF(double T, double A, double B, double C, double H);
double LOWMAX_PDF(double T, double A, double B, double C, double H);
double LOWMAX_LNSDF(double T, double A, double B, double C, double H);
double LOWMAX_LNPDF(double T, double A, double B, double C, double H);
double LOWMAX_CDF(double T, double A, double B, double C, double H);
double LOWMAX_LNCDF(double T, double A, double B, double C, double H);
double LOWMAX_Q(double P, double A, double B, double C);
double LNLOGISTIC_SDF(double T, double A, double B, double C, double H);
double LNLOGISTIC_PDF(double T, double A, double B, double C, double H);
double LNLOGISTIC_LNSDF(double T, double A, double B, double C, double H);
double LNLOGISTIC_LNPDF(double T, double A, double B, double C, double H);
double LNLOGISTIC_CDF(double T, double A, double B, double C, double H);
double LNLOGISTIC_LNCDF(double T, double A, double B, double C, double H);
double LNLOGISTIC_Q(double P, double A, double B, double C);
double LOGISTIC_SDF(double T, double A, double B, double H);
double LOGISTIC_PDF(double T, double A, double B, double H);
double LOGISTIC_LNSDF(double T, double A, double B, double H);
double LOGISTIC_LNPDF(double T, double A, double B, double H);
double LOGISTIC_CDF(double T, double A, double B, double H);
double LOGISTIC_LNCDF(double T, double A, double B, double H);
double LOGISTIC_Q(double P, double A, double B);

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
double NORMAL_SDF(double T, double A, double B, double H);
double NORMAL_PDF(double T, double A, double B, double H);
double NORMAL_LNSDF(double T, double A, double B, double H);
double NORMAL_LNPDF(double T, double A, double B, double H);
double NORMAL_CDF(double T, double A, double B, double H);
double NORMAL_LNCDF(double T, double A, double B, double H);
double NORMAL_Q(double P, double A, double B);
double FOLDEDNORMAL_SDF(double T, double A, double B, double H);
double FOLDEDNORMAL_PDF(double T, double A, double B, double H);
double FOLDEDNORMAL_LNSDF(double T, double A, double B, double H);
double FOLDEDNORMAL_LNPDF(double T, double A, double B, double H);
double FOLDEDNORMAL_CDF(double T, double A, double B, double H);
double FOLDEDNORMAL_LNCDF(double T, double A, double B, double H);
double LOGNORMAL_SDF(double T, double A, double B, double H);
double LOGNORMAL_PDF(double T, double A, double B, double H);
double LOGNORMAL_LNSDF(double T, double A, double B, double H);
double LOGNORMAL_LNPDF(double T, double A, double B, double H);
double LOGNORMAL_CDF(double T, double A, double B, double H);
double LOGNORMAL_LNCDF(double T, double A, double B, double H);
double LOGNORMAL_Q(double P, double A, double B);
double SHIFTLOGNORMAL_SDF(double T, double A, double B, double C, double H);
double SHIFTLOGNORMAL_PDF(double T, double A, double B, double C, double H);
double SHIFTLOGNORMAL_LNSDF(double T, double A, double B, double C, double H);
double SHIFTLOGNORMAL_LNPDF(double T, double A, double B, double C, double H);
double SHIFTLOGNORMAL_CDF(double T, double A, double B, double C, double H);
double SHIFTLOGNORMAL_LNCDF(double T, double A, double B, double C, double H);
double SHIFTLOGNORMAL_Q(double P, double A, double B, double C);
double ALPHA_SDF(double T, double A, double B, double H);
double ALPHA_PDF(double T, double A, double B, double H);
double ALPHA_LNSDF(double T, double A, double B, double H);
double ALPHA_LNPDF(double T, double A, double B, double H);
double ALPHA_CDF(double T, double A, double B, double H);
double ALPHA_LNCDF(double T, double A, double B, double H);
double ALPHA_Q(double P, double A, double B);
double BIRNBAUMSAUNDERS_SDF(double T, double A, double B, double H);
double BIRNBAUMSAUNDERS_PDF(double T, double A, double B, double H);
double BIRNBAUMSAUNDERS_LNSDF(double T, double A, double B, double H);
double BIRNBAUMSAUNDERS_LNPDF(double T, double A, double B, double H);
double BIRNBAUMSAUNDERS_CDF(double T, double A, double B, double H);
double BIRNBAUMSAUNDERS_LNCDF(double T, double A, double B, double H);
double INVGAUSSIAN_SDF(double T, double A, double B, double H);
double INVGAUSSIAN_PDF(double T, double A, double B, double H);
double INVGAUSSIAN_LNSDF(double T, double A, double B, double H);
double INVGAUSSIAN_LNPDF(double T, double A, double B, double H);
double INVGAUSSIAN_CDF(double T, double A, double B, double H);
double INVGAUSSIAN_LNCDF(double T, double A, double B, double H);
double RANDOMWALK_SDF(double T, double A, double B, double H);
double RANDOMWALK_PDF(double T, double A, double B, double H);
double RANDOMWALK_LNSDF(double T, double A, double B, double H);
double RANDOMWALK_LNPDF(double T, double A, double B, double H);
double RANDOMWALK_CDF(double T, double A, double B, double H);
double RANDOMWALK_LNCDF(double T, double A, double B, double H);

// ---- Gamma, chi, beta, t and F laws (problib_gammafam.cpp) ----
double GAMMA_SDF(double T, double A, double B, double H);
double GAMMA_PDF(double T, double A, double B, double H);
double GAMMA_Q(double P, double A, double B);
double SHIFTGAMMA_SDF(double T, double A, double B, double C, double H);
double SHIFTGAMMA_PDF(double T, double A, double B, double C, double H);
double SHIFTGAMMA_Q(double P, double A, double B, double C);
double LNGAMMA_SDF(double T, double A, double B, double C, double H);
double LNGAMMA_PDF(double T, double A, double B, double C, double H);
double LNGAMMA_Q(double P, double A, double B, double C);
double GENGAMMA_SDF(double T, double A, double B, double C, double H);
double GENGAMMA_PDF(double T, double A, double B, double C, double H);
double GENGAMMA_Q(double P, double A, double B, double C);
double INVGAMMA_SDF(double T, double A, double B, double H);
double INVGAMMA_PDF(double T, double A, double B, double H);
double INVGAMMA_Q(double P, double A, double B);
double CHISQUARED_SDF(double T, double A, double B, double H);
double CHISQUARED_PDF(double T, double A, double B, double H);
double CHISQUARED_Q(double P, double A, double B);
double CHI_SDF(double T, double A, double B, double C, double H);
double CHI_PDF(double T, double A, double B, double C, double H);
double CHI_Q(double P, double A, double B, double C);
double INVCHI_SDF(double T, double A, double B, double H);
double INVCHI_PDF(double T, double A, double B, double H);
double INVCHI_Q(double P, double A, double B);
double MAXWELL_SDF(double T, double A, double B, double H);
double MAXWELL_PDF(double T, double A, double B, double H);
double MAXWELL_Q(double P, double A, double B);
double STUDENTT_SDF(double T, double A, double H);
double STUDENTT_PDF(double T, double A, double H);
double STUDENTT_Q(double P, double A);
double F_SDF(double T, double A, double B, double H);
double F_PDF(double T, double A, double B, double H);
double F_Q(double P, double A, double B);
double BETA_SDF(double T, double A, double B, double H);
double BETA_PDF(double T, double A, double B, double H);
double INVBETA1_SDF(double T, double A, double B, double C, double H);
double INVBETA1_PDF(double T, double A, double B, double C, double H);
double INVBETA2_SDF(double T, double A, double B, double C, double H);
double INVBETA2_PDF(double T, double A, double B, double C, double H);
double SUBBOTIN_SDF(double T, double A, double B, double C, double H);
double SUBBOTIN_PDF(double T, double A, double B, double C, double H);
double SUBBOTIN_Q(double P, double A, double B, double C);
double GENGUMBEL_SDF(double T, double A, double B, double C, double H);
double GENGUMBEL_PDF(double T, double A, double B, double C, double H);
double GENGUMBEL_Q(double P, double A, double B, double C);
double COMPOUNDEXTREME_SDF(double T, double A, double B, double C, double H);
double COMPOUNDEXTREME_PDF(double T, double A, double B, double C, double H);
double COMPOUNDEXTREME_Q(double P, double A, double B, double C);
// Their logarithms ln S^H and ln(H f S^(H-1)), formed in logarithms where S
// or f underflows.
double GAMMA_LNSDF(double T, double A, double B, double H);
double GAMMA_LNPDF(double T, double A, double B, double H);
double GAMMA_CDF(double T, double A, double B, double H);
double GAMMA_LNCDF(double T, double A, double B, double H);
double SHIFTGAMMA_LNSDF(double T, double A, double B, double C, double H);
double SHIFTGAMMA_LNPDF(double T, double A, double B, double C, double H);
double SHIFTGAMMA_CDF(double T, double A, double B, double C, double H);
double SHIFTGAMMA_LNCDF(double T, double A, double B, double C, double H);
double LNGAMMA_LNSDF(double T, double A, double B, double C, double H);
double LNGAMMA_LNPDF(double T, double A, double B, double C, double H);
double LNGAMMA_CDF(double T, double A, double B, double C, double H);
double LNGAMMA_LNCDF(double T, double A, double B, double C, double H);
double GENGAMMA_LNSDF(double T, double A, double B, double C, double H);
double GENGAMMA_LNPDF(double T, double A, double B, double C, double H);
double GENGAMMA_CDF(double T, double A, double B, double C, double H);
double GENGAMMA_LNCDF(double T, double A, double B, double C, double H);
double INVGAMMA_LNSDF(double T, double A, double B, double H);
double INVGAMMA_LNPDF(double T, double A, double B, double H);
double INVGAMMA_CDF(double T, double A, double B, double H);
double INVGAMMA_LNCDF(double T, double A, double B, double H);
double CHISQUARED_LNSDF(double T, double A, double B, double H);
double CHISQUARED_LNPDF(double T, double A, double B, double H);
double CHISQUARED_CDF(double T, double A, double B, double H);
double CHISQUARED_LNCDF(double T, double A, double B, double H);
double CHI_LNSDF(double T, double A, double B, double C, double H);
double CHI_LNPDF(double T, double A, double B, double C, double H);
double CHI_CDF(double T, double A, double B, double C, double H);
double CHI_LNCDF(double T, double A, double B, double C, double H);
double INVCHI_LNSDF(double T, double A, double B, double H);
double INVCHI_LNPDF(double T, double A, double B, double H);
double INVCHI_CDF(double T, double A, double B, double H);
double INVCHI_LNCDF(double T, double A, double B, double H);
double MAXWELL_LNSDF(double T, double A, double B, double H);
double MAXWELL_LNPDF(double T, double A, double B, double H);
double MAXWELL_CDF(double T, double A, double B, double H);
double MAXWELL_LNCDF(double T, double A, double B, double H);
double STUDENTT_LNSDF(double T, double A, double H);
double STUDENTT_LNPDF(double T, double A, double H);
double STUDENTT_CDF(double T, double A, double H);
double STUDENTT_LNCDF(double T, double A, double H);
double F_LNSDF(double T, double A, double B, double H);
double F_LNPDF(double T, double A, double B, double H);
double F_CDF(double T, double A, double B, double H);
double F_LNCDF(double T, double A, double B, double H);
double BETA_LNSDF(double T, double A, double B, double H);
double BETA_LNPDF(double T, double A, double B, double H);
double BETA_CDF(double T, double A, double B, double H);
double BETA_LNCDF(double T, double A, double B, double H);
double INVBETA1_LNSDF(double T, double A, double B, double C, double H);
double INVBETA1_LNPDF(double T, double A, double B, double C, double H);
double INVBETA1_CDF(double T, double A, double B, double C, double H);
double INVBETA1_LNCDF(double T, double A, double B, double C, double H);
double INVBETA2_LNSDF(double T, double A, double B, double C, double H);
double INVBETA2_LNPDF(double T, double A, double B, double C, double H);
double INVBETA2_CDF(double T, double A, double B, double C, double H);
double INVBETA2_LNCDF(double T, double A, double B, double C, double H);
double SUBBOTIN_LNSDF(double T, double A, double B, double C, double H);
double SUBBOTIN_LNPDF(double T, double A, double B, double C, double H);
double SUBBOTIN_CDF(double T, double A, double B, double C, double H);
double SUBBOTIN_LNCDF(double T, double A, double B, double C, double H);
double GENGUMBEL_LNSDF(double T, double A, double B, double C, double H);
double GENGUMBEL_LNPDF(double T, double A, double B, double C, double H);
double GENGUMBEL_CDF(double T, double A, double B, double C, double H);
double GENGUMBEL_LNCDF(double T, double A, double B, double C, double H);
double COMPOUNDEXTREME_LNSDF(double T, double A, double B, double C, double H);
double COMPOUNDEXTREME_LNPDF(double T, double A, double B, double C, double H);
double COMPOUNDEXTREME_CDF(double T, double A, double B, double C, double H);
double COMPOUNDEXTREME_LNCDF(double T, double A, double B, double C, double H);

// ---- Lifetime and hazard laws (problib_lifetime.cpp) ----
// X_LNSDF and X_LNPDF: ln(S^H) and ln(H f S^(H-1)) in logarithms, with the
// argument list of X_SDF / X_PDF (minus infinity where the value is 0).
double EXPONENTIAL_SDF(double T, double A, double H);
double EXPONENTIAL_PDF(double T, double A, double H);
double EXPONENTIAL_LNSDF(double T, double A, double H);
double EXPONENTIAL_LNPDF(double T, double A, double H);
double EXPONENTIAL_CDF(double T, double A, double H);
double EXPONENTIAL_LNCDF(double T, double A, double H);
double EXPONENTIAL_Q(double P, double A);
double SHIFTEXP_SDF(double T, double A, double B, double H);
double SHIFTEXP_PDF(double T, double A, double B, double H);
double SHIFTEXP_LNSDF(double T, double A, double B, double H);
double SHIFTEXP_LNPDF(double T, double A, double B, double H);
double SHIFTEXP_CDF(double T, double A, double B, double H);
double SHIFTEXP_LNCDF(double T, double A, double B, double H);
double SHIFTEXP_Q(double P, double A, double B);
double GOMP_SDF(double T, double A, double B);
double GOMPERTZ_SDF(double T, double A, double B, double H);
double GOMPERTZ_PDF(double T, double A, double B, double H);
double GOMPERTZ_LNSDF(double T, double A, double B, double H);
double GOMPERTZ_LNPDF(double T, double A, double B, double H);
double GOMPERTZ_CDF(double T, double A, double B, double H);
double GOMPERTZ_LNCDF(double T, double A, double B, double H);
double GOMPERTZ_Q(double P, double A, double B);
double MAKEHAM_SDF(double T, double A, double B, double C, double H);
double MAKEHAM_PDF(double T, double A, double B, double C, double H);
double MAKEHAM_LNSDF(double T, double A, double B, double C, double H);
double MAKEHAM_LNPDF(double T, double A, double B, double C, double H);
double MAKEHAM_CDF(double T, double A, double B, double C, double H);
double MAKEHAM_LNCDF(double T, double A, double B, double C, double H);
double SILER_SDF(double T, double A, double B, double C, double D, double E, double H);
double SILER_PDF(double T, double A, double B, double C, double D, double E, double H);
double SILER_LNSDF(double T, double A, double B, double C, double D, double E, double H);
double SILER_LNPDF(double T, double A, double B, double C, double D, double E, double H);
double SILER_CDF(double T, double A, double B, double C, double D, double E, double H);
double SILER_LNCDF(double T, double A, double B, double C, double D, double E, double H);
double MIXMAKEHAM_SDF(double T, double P, double A1, double A2, double B, double C, double H);
double MIXMAKEHAM_PDF(double T, double P, double A1, double A2, double B, double C, double H);
double MIXMAKEHAM_LNSDF(double T, double P, double A1, double A2, double B, double C, double H);
double MIXMAKEHAM_LNPDF(double T, double P, double A1, double A2, double B, double C, double H);
double MIXMAKEHAM_CDF(double T, double P, double A1, double A2, double B, double C, double H);
double MIXMAKEHAM_LNCDF(double T, double P, double A1, double A2, double B, double C, double H);
double FL2PT_SDF(double T, double A, double B, double C, double H);
double FL2PT_PDF(double T, double A, double B, double C, double H);
double FL2PT_LNSDF(double T, double A, double B, double C, double H);
double FL2PT_LNPDF(double T, double A, double B, double C, double H);
double FL2PT_CDF(double T, double A, double B, double C, double H);
double FL2PT_LNCDF(double T, double A, double B, double C, double H);
double LARGEEXTREME1_SDF(double T, double A, double B, double H);
double LARGEEXTREME1_PDF(double T, double A, double B, double H);
double LARGEEXTREME1_LNSDF(double T, double A, double B, double H);
double LARGEEXTREME1_LNPDF(double T, double A, double B, double H);
double LARGEEXTREME1_CDF(double T, double A, double B, double H);
double LARGEEXTREME1_LNCDF(double T, double A, double B, double H);
double LARGEEXTREME1_Q(double P, double A, double B);
double SMALLEXTREME1_SDF(double T, double A, double B, double H);
double SMALLEXTREME1_PDF(double T, double A, double B, double H);
double SMALLEXTREME1_LNSDF(double T, double A, double B, double H);
double SMALLEXTREME1_LNPDF(double T, double A, double B, double H);
double SMALLEXTREME1_CDF(double T, double A, double B, double H);
double SMALLEXTREME1_LNCDF(double T, double A, double B, double H);
double SMALLEXTREME1_Q(double P, double A, double B);
double LARGEEXTREME2_SDF(double T, double A, double B, double C, double H);
double LARGEEXTREME2_PDF(double T, double A, double B, double C, double H);
double LARGEEXTREME2_LNSDF(double T, double A, double B, double C, double H);
double LARGEEXTREME2_LNPDF(double T, double A, double B, double C, double H);
double LARGEEXTREME2_CDF(double T, double A, double B, double C, double H);
double LARGEEXTREME2_LNCDF(double T, double A, double B, double C, double H);
double LARGEEXTREME2_Q(double P, double A, double B, double C);
double SMALLEXTREME2_SDF(double T, double A, double B, double C, double H);
double SMALLEXTREME2_PDF(double T, double A, double B, double C, double H);
double SMALLEXTREME2_LNSDF(double T, double A, double B, double C, double H);
double SMALLEXTREME2_LNPDF(double T, double A, double B, double C, double H);
double SMALLEXTREME2_CDF(double T, double A, double B, double C, double H);
double SMALLEXTREME2_LNCDF(double T, double A, double B, double C, double H);
double SMALLEXTREME2_Q(double P, double A, double B, double C);
double PARETO_SDF(double T, double A, double B, double H);
double PARETO_PDF(double T, double A, double B, double H);
double PARETO_LNSDF(double T, double A, double B, double H);
double PARETO_LNPDF(double T, double A, double B, double H);
double PARETO_CDF(double T, double A, double B, double H);
double PARETO_LNCDF(double T, double A, double B, double H);
double PARETO_Q(double P, double A, double B);
double WEIBULL_SDF(double T, double A, double B, double H);
double WEIBULL_PDF(double T, double A, double B, double H);
double WEIBULL_Q(double P, double A, double B);
double WEIBULL_LNSDF(double T, double A, double B, double H);
double WEIBULL_LNPDF(double T, double A, double B, double H);
double WEIBULL_CDF(double T, double A, double B, double H);
double WEIBULL_LNCDF(double T, double A, double B, double H);
double SHIFTWEIBULL_SDF(double T, double A, double B, double C, double H);
double SHIFTWEIBULL_PDF(double T, double A, double B, double C, double H);
double SHIFTWEIBULL_LNSDF(double T, double A, double B, double C, double H);
double SHIFTWEIBULL_LNPDF(double T, double A, double B, double C, double H);
double SHIFTWEIBULL_CDF(double T, double A, double B, double C, double H);
double SHIFTWEIBULL_LNCDF(double T, double A, double B, double C, double H);
double SHIFTWEIBULL_Q(double P, double A, double B, double C);
double GAMMAFRAIL_SDF(double T, double A, double B, double H);
double GAMMAFRAIL_PDF(double T, double A, double B, double H);
double GAMMAFRAIL_LNSDF(double T, double A, double B, double H);
double GAMMAFRAIL_LNPDF(double T, double A, double B, double H);
double GAMMAFRAIL_CDF(double T, double A, double B, double H);
double GAMMAFRAIL_LNCDF(double T, double A, double B, double H);
double RAYLEIGH_SDF(double T, double A, double H);
double RAYLEIGH_PDF(double T, double A, double H);
double RAYLEIGH_LNSDF(double T, double A, double H);
double RAYLEIGH_LNPDF(double T, double A, double H);
double RAYLEIGH_CDF(double T, double A, double H);
double RAYLEIGH_LNCDF(double T, double A, double H);
double RAYLEIGH_Q(double P, double A);
double HYPO2EXP_SDF(double T, double A, double B, double H);
double HYPO2EXP_PDF(double T, double A, double B, double H);
double HYPO2EXP_LNSDF(double T, double A, double B, double H);
double HYPO2EXP_LNPDF(double T, double A, double B, double H);
double HYPO2EXP_CDF(double T, double A, double B, double H);
double HYPO2EXP_LNCDF(double T, double A, double B, double H);
double LINEARHAZ_SDF(double T, double A, double B, double H);
double LINEARHAZ_PDF(double T, double A, double B, double H);
double LINEARHAZ_LNSDF(double T, double A, double B, double H);
double LINEARHAZ_LNPDF(double T, double A, double B, double H);
double LINEARHAZ_CDF(double T, double A, double B, double H);
double LINEARHAZ_LNCDF(double T, double A, double B, double H);
double ATRESIA_SDF(double T, double A, double B, double C, double H);
double ATRESIA_PDF(double T, double A, double B, double C, double H);
double FDEPLETE_SDF(double T, double A);
