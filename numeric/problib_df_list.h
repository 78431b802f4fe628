// problib_df_list: the one list of the distribution families that have
// library functions (ORDER DF_TYPES), with the columns every expansion
// reads: the family's name prefix in the library, the shape of its argument
// list, how its quantile is found, whether it has log forms of its own and
// its rows in vector lanes. The dispatchers (estimate/pdfs_std.cpp), the
// declarations of the family functions (problib_dist.h), the likelihood's
// row kernels (estimate/likelihood_flat.cpp) and the tests expand it, so a
// family is added here and in its own file.
//
// Callers include it through problib_dist.h or estimate/pdfs.h.
#pragma once
#include <cstdint>

// The roundings of the count shapes' arguments (ZDF_ARGS_K*): x to the
// nearest 32-bit integer, halves to the even neighbour (the default
// rounding mode, which the program never changes), values beyond the
// 32-bit range held at its ends rather than converted out of range; and
// the one count (the geometric's) that may pass that range rounded as a
// double.
namespace zdf {
inline int32_t rnd(double x) {
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return int32_t(__builtin_lrint(x));
}
inline double rndd(double x) { return __builtin_nearbyint(x); }
}  // namespace zdf

// The argument shapes: the density and survival argument list after the
// family name (T, P and HAZ the caller's names), the quantile's (the
// probability Q first, no multiplier), and the number of intrinsic
// parameters. Counts and integer parameters go through zdf::rnd (above);
// the A shapes need nothing.
#define ZDF_ARGS_A0 (T, HAZ)
#define ZDF_ARGS_A1 (T, P[1], HAZ)
#define ZDF_ARGS_A2 (T, P[1], P[2], HAZ)
#define ZDF_ARGS_A3 (T, P[1], P[2], P[3], HAZ)
#define ZDF_ARGS_A5 (T, P[1], P[2], P[3], P[4], P[5], HAZ)
#define ZDF_ARGS_B1 (zdf::rnd(T), P[1]) /* the Bernoulli functions take no multiplier */
#define ZDF_ARGS_K1 (zdf::rnd(T), P[1], HAZ)
#define ZDF_ARGS_KD1 (zdf::rndd(T), P[1], HAZ) /* a count past 2^31, kept as a double */
#define ZDF_ARGS_K2 (zdf::rnd(T), P[1], P[2], HAZ)
#define ZDF_ARGS_KI (zdf::rnd(T), P[1], zdf::rnd(P[2]), HAZ)
#define ZDF_ARGS_KIR (zdf::rnd(T), P[1], zdf::rnd(P[2]), P[3], HAZ)
#define ZDF_ARGS_KII (zdf::rnd(T), P[1], zdf::rnd(P[2]), zdf::rnd(P[3]), HAZ)
#define ZDF_QARGS_A0 (Q)
#define ZDF_QARGS_A1 (Q, P[1])
#define ZDF_QARGS_A2 (Q, P[1], P[2])
#define ZDF_QARGS_A3 (Q, P[1], P[2], P[3])
#define ZDF_QARGS_B1 (Q, P[1])
#define ZDF_N_A0 0
#define ZDF_N_A1 1
#define ZDF_N_A2 2
#define ZDF_N_A3 3
#define ZDF_N_A5 5
#define ZDF_N_B1 1
#define ZDF_N_K1 1
#define ZDF_N_KD1 1
#define ZDF_N_K2 2
#define ZDF_N_KI 2
#define ZDF_N_KIR 3
#define ZDF_N_KII 3

// Whether a row's log-forms column says LN (for expansions that test it).
#define ZDF_IS_LN 1
#define ZDF_IS_NOLN 0

// The declarations of the family functions by shape (problib_dist.h expands
// them): X_PDF, X_SDF, their logarithms X_LNPDF and X_LNSDF and the lower
// tail X_CDF with its logarithm X_LNCDF for an LN row,
// and the quantile X_Q of a QF row. Parameters in each family's own order.
#define ZDF_PARAMS_A0 (double T, double H)
#define ZDF_PARAMS_A1 (double T, double A, double H)
#define ZDF_PARAMS_A2 (double T, double A, double B, double H)
#define ZDF_PARAMS_A3 (double T, double A, double B, double C, double H)
#define ZDF_PARAMS_A5 (double T, double A, double B, double C, double D, double E, double H)
#define ZDF_PARAMS_B1 (int32_t K, double P)
#define ZDF_PARAMS_K1 (int32_t K, double A, double H)
#define ZDF_PARAMS_KD1 (double K, double P, double H)
#define ZDF_PARAMS_K2 (int32_t K, double A, double B, double H)
#define ZDF_PARAMS_KI (int32_t K, double P, int32_t N, double H)
#define ZDF_PARAMS_KIR (int32_t K, double P, int32_t N, double C, double H)
#define ZDF_PARAMS_KII (int32_t K, double P, int32_t M, int32_t N, double H)
#define ZDF_QPARAMS_A0 (double P)
#define ZDF_QPARAMS_A1 (double P, double A)
#define ZDF_QPARAMS_A2 (double P, double A, double B)
#define ZDF_QPARAMS_A3 (double P, double A, double B, double C)
#define ZDF_QPARAMS_B1 (double Q, double P)
#define ZDF_DECLARE(code, fam, shape, q, ln, lanes) \
  double fam##_PDF ZDF_PARAMS_##shape;              \
  double fam##_SDF ZDF_PARAMS_##shape;              \
  ZDF_DECLARE_##ln(fam, shape) ZDF_DECLARE_##q(fam, shape)
#define ZDF_DECLARE_LN(fam, shape) \
  double fam##_LNPDF ZDF_PARAMS_##shape;              \
  double fam##_LNSDF ZDF_PARAMS_##shape;              \
  double fam##_CDF ZDF_PARAMS_##shape;                \
  double fam##_LNCDF ZDF_PARAMS_##shape;
#define ZDF_DECLARE_NOLN(fam, shape)
#define ZDF_DECLARE_QF(fam, shape) double fam##_Q ZDF_QPARAMS_##shape;
#define ZDF_DECLARE_QR(fam, shape)
#define ZDF_DECLARE_QK(fam, shape)
#define ZDF_DECLARE_QU(fam, shape)

// The one list: code, family (the library's name prefix), argument shape,
// quantile kind (QF the family's own _Q, QR the root search, QK a count from
// the root search, QU the uniform's bounds), log forms (LN: the family has
// X_LNPDF and X_LNSDF, computed in logarithms, which the likelihood's log
// modes take; NOLN: the logarithm of the value), lanes (the struct of
// numeric/problib_lanes.h and its family headers that gives the family's
// rows several at a time in vector lanes; NOLANES: the rows one at a time).
// Codes not listed (ATRESIA, BIVNORMAL, FAILED, FDEPLETE, IMMUNE, STERILE)
// have evaluators of their own.
// ORDER DF_TYPES
#define ZAV_DF_LIST(X) \
  X(DF_ALPHA, ALPHA, A2, QF, LN, NOLANES)                           \
  X(DF_ARCSINE, ARCSINE, A0, QF, NOLN, NOLANES)                     \
  X(DF_ASYMPTOTICRANGE, ASYMPTOTICRANGE, A2, QR, LN, NOLANES)       \
  X(DF_BERNOULLITRIAL, BERNOULLI, B1, QF, LN, BERNOULLI_LANES)              \
  X(DF_BETA, BETA, A2, QR, LN, NOLANES)                             \
  X(DF_BINOMIAL, BINOMIAL, KI, QK, LN, BINOMIAL_LANES)                     \
  X(DF_BIRNBAUMSAUNDERS, BIRNBAUMSAUNDERS, A2, QR, LN, NOLANES)     \
  X(DF_CAUCHY, CAUCHY, A2, QF, LN, NOLANES)                         \
  X(DF_CHI, CHI, A3, QF, LN, NOLANES)                               \
  X(DF_CHISQUARED, CHISQUARED, A2, QF, LN, NOLANES)                 \
  X(DF_COMPOUNDEXTREME, COMPOUNDEXTREME, A3, QF, LN, NOLANES)       \
  X(DF_DANIELS, DANIELS, A0, QF, LN, NOLANES)                       \
  X(DF_DISK, DISK, A2, QR, NOLN, NOLANES)                           \
  X(DF_EXPO, EXPONENTIAL, A1, QF, LN, EXPONENTIAL_LANES)                      \
  X(DF_F, F, A2, QF, LN, NOLANES)                                   \
  X(DF_FL2PT, FL2PT, A3, QR, LN, NOLANES)                           \
  X(DF_FOLDEDNORMAL, FOLDEDNORMAL, A2, QR, LN, NOLANES)             \
  X(DF_GAMMA, GAMMA, A2, QF, LN, GAMMA_LANES)                           \
  X(DF_GAMMAFRAIL, GAMMAFRAIL, A2, QR, LN, NOLANES)                 \
  X(DF_GAUSSIAN, NORMAL, A2, QR, LN, NORMAL_LANES)                       \
  X(DF_GENGAMMA, GENGAMMA, A3, QF, LN, GENGAMMA_LANES)                     \
  X(DF_GENGUMBEL, GENGUMBEL, A3, QF, LN, NOLANES)                   \
  X(DF_GEOMETRIC, GEOMETRIC, KD1, QK, LN, NOLANES)                  \
  X(DF_GOMPERTZ, GOMPERTZ, A2, QF, LN, GOMPERTZ_LANES)                     \
  X(DF_GUMBEL, LARGEEXTREME1, A2, QF, LN, NOLANES)                  \
  X(DF_HORSESHOE, HORSESHOE, A3, QF, NOLN, NOLANES)                 \
  X(DF_HYPERBOLICSECANT, HYPERBOLICSECANT, A2, QF, LN, NOLANES)     \
  X(DF_HYPERGEOMETRIC, HYPERGEOMETRIC, KII, QK, LN, NOLANES)        \
  X(DF_HYPER2EXP, FL2PT, A3, QR, LN, NOLANES)                       \
  X(DF_HYPO2EXP, HYPO2EXP, A2, QR, LN, NOLANES)                     \
  X(DF_INVBETA1, INVBETA1, A3, QR, LN, NOLANES)                     \
  X(DF_INVBETA2, INVBETA2, A3, QR, LN, NOLANES)                     \
  X(DF_INVCHI, INVCHI, A2, QF, LN, NOLANES)                         \
  X(DF_INVGAMMA, INVGAMMA, A2, QF, LN, NOLANES)                     \
  X(DF_INVGAUSSIAN, INVGAUSSIAN, A2, QR, LN, INVGAUSSIAN_LANES)               \
  X(DF_LAPLACE, LAPLACE, A2, QF, LN, NOLANES)                       \
  X(DF_LARGEEXTREME1, LARGEEXTREME1, A2, QF, LN, NOLANES)           \
  X(DF_LARGEEXTREME2, LARGEEXTREME2, A3, QF, LN, NOLANES)           \
  X(DF_LINEARHAZ, LINEARHAZ, A2, QR, LN, NOLANES)                   \
  X(DF_LNGAMMA, LNGAMMA, A3, QF, LN, NOLANES)                       \
  X(DF_LNLOGISTIC, LNLOGISTIC, A3, QF, LN, LNLOGISTIC_LANES)                 \
  X(DF_LNNORMAL, LOGNORMAL, A2, QR, LN, LOGNORMAL_LANES)                    \
  X(DF_LOGISTIC, LOGISTIC, A2, QF, LN, LOGISTIC_LANES)                     \
  X(DF_LOGNORMAL, LOGNORMAL, A2, QF, LN, LOGNORMAL_LANES)                   \
  X(DF_LOGSERIES_, LOGSERIES, K1, QK, LN, NOLANES)                  \
  X(DF_LOWMAX, LOWMAX, A3, QF, LN, NOLANES)                         \
  X(DF_MAKEHAM, MAKEHAM, A3, QR, LN, NOLANES)                       \
  X(DF_MAXWELL, MAXWELL, A2, QF, LN, NOLANES)                       \
  X(DF_MIXMAKEHAM, MIXMAKEHAM, A5, QR, LN, NOLANES)                 \
  X(DF_NEGBINOMIAL, NEGBINOMIAL, KI, QK, LN, NEGBINOMIAL_LANES)               \
  X(DF_NEGHYPERGEOMETRIC, NEGHYPERGEOMETRIC, KII, QR, LN, NOLANES)  \
  X(DF_NORMAL, NORMAL, A2, QF, LN, NORMAL_LANES)                         \
  X(DF_PARETO, PARETO, A2, QF, LN, NOLANES)                         \
  X(DF_PASCAL, NEGBINOMIAL, KI, QK, LN, NEGBINOMIAL_LANES)                    \
  X(DF_POISSON, POISSON, K1, QK, LN, POISSON_LANES)                       \
  X(DF_POLYAEGGENBERGER, POLYAEGGENBERGER, KIR, QR, LN, NOLANES)    \
  X(DF_POWERFUNCTION, POWERFUNCTION, A3, QF, LN, NOLANES)           \
  X(DF_RAISEDCOSINE, RAISEDCOSINE, A2, QR, NOLN, NOLANES)           \
  X(DF_RANDOMWALK, RANDOMWALK, A2, QR, LN, NOLANES)                 \
  X(DF_RAYLEIGH, RAYLEIGH, A1, QF, LN, NOLANES)                     \
  X(DF_RECTANGULAR, UNIFORM, A2, QU, NOLN, NOLANES)                 \
  X(DF_REVPOWERFUNCTION, REVPOWERFUNCTION, A3, QF, LN, NOLANES)     \
  X(DF_RINGINGEXP0, RINGINGEXP0, A3, QR, LN, NOLANES)               \
  X(DF_RINGINGEXP180, RINGINGEXP180, A3, QR, LN, NOLANES)           \
  X(DF_SHIFTEXP, SHIFTEXP, A2, QF, LN, NOLANES)                     \
  X(DF_SHIFTGAMMA, SHIFTGAMMA, A3, QF, LN, NOLANES)                 \
  X(DF_SHIFTLOGNORMAL, SHIFTLOGNORMAL, A3, QF, LN, NOLANES)         \
  X(DF_SHIFTWEIBULL, SHIFTWEIBULL, A3, QF, LN, NOLANES)             \
  X(DF_SILER, SILER, A5, QR, LN, NOLANES)                           \
  X(DF_SMALLEXTREME1, SMALLEXTREME1, A2, QF, LN, NOLANES)           \
  X(DF_SMALLEXTREME2, SMALLEXTREME2, A3, QF, LN, NOLANES)           \
  X(DF_STUDENTT, STUDENTT, A1, QF, LN, NOLANES)                     \
  X(DF_SUBBOTIN, SUBBOTIN, A3, QF, LN, NOLANES)                     \
  X(DF_THOMAS, THOMAS, K2, QR, LN, NOLANES)                         \
  X(DF_UNIFORM, UNIFORM, A2, QU, NOLN, NOLANES)                     \
  X(DF_VONMISES, VONMISES, A2, QR, NOLN, NOLANES)                   \
  X(DF_WEIBULL, WEIBULL, A2, QF, LN, WEIBULL_LANES)                 \
  X(DF_ZIPF, ZIPF, K1, QK, LN, NOLANES)
