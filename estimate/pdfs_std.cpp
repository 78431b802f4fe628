// pdfs_std: STD_PDF and STD_SDF, the dispatch from a distribution code to the
// family functions of the probability library. The likelihood code calls
// them per data row, the quantile search per step: one switch, no allocation,
// and the error text is built only on the fatal path.
#include "estimate/pdfs.h"

#include <cmath>
#include <cstdint>

#include "front/symbolt.h"
#include "numeric/mstring.h"
#include "numeric/problib.h"

// x rounded to the nearest 32-bit integer, halves to the even neighbour (the
// default rounding mode, which the program never changes). Values beyond the
// 32-bit range are held at its ends rather than converted out of range.
static inline int32_t rnd(double x) {
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return int32_t(std::lrint(x));
}

// The fatal end of a dispatch for a code without a library function (the six
// types with evaluators of their own, or a code outside the table).
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] static void no_entry(const char* what, DF_TYPES f) {
  MSTRING msg(what);
  if (f >= DF_ALPHA && f <= DF_ZIPF) msg += DF_INFO[f].NAME;
  FATALERROR(E_FUNCT, msg.view());
}

// The one list of the dispatch, expanded once with X = PDF and once with
// X = SDF, so that the two dispatchers call the same family with the same
// arguments. Counts and integer parameters go through rnd.
#define ZAV_DF_DISPATCH(X)                                                                   \
  /* T, HAZ */                                                                               \
  case DF_ARCSINE: return ARCSINE_##X(T, HAZ);                                               \
  case DF_DANIELS: return DANIELS_##X(T, HAZ);                                               \
  /* T, P[1], HAZ */                                                                         \
  case DF_EXPO: return EXPONENTIAL_##X(T, P[1], HAZ);                                        \
  case DF_RAYLEIGH: return RAYLEIGH_##X(T, P[1], HAZ);                                       \
  case DF_STUDENTT: return STUDENTT_##X(T, P[1], HAZ);                                       \
  /* T, P[1], P[2], HAZ */                                                                   \
  case DF_ALPHA: return ALPHA_##X(T, P[1], P[2], HAZ);                                       \
  case DF_ASYMPTOTICRANGE: return ASYMPTOTICRANGE_##X(T, P[1], P[2], HAZ);                   \
  case DF_BETA: return BETA_##X(T, P[1], P[2], HAZ);                                         \
  case DF_BIRNBAUMSAUNDERS: return BIRNBAUMSAUNDERS_##X(T, P[1], P[2], HAZ);                 \
  case DF_CAUCHY: return CAUCHY_##X(T, P[1], P[2], HAZ);                                     \
  case DF_CHISQUARED: return CHISQUARED_##X(T, P[1], P[2], HAZ);                             \
  case DF_DISK: return DISK_##X(T, P[1], P[2], HAZ);                                         \
  case DF_F: return F_##X(T, P[1], P[2], HAZ);                                               \
  case DF_FOLDEDNORMAL: return FOLDEDNORMAL_##X(T, P[1], P[2], HAZ);                         \
  case DF_GAMMA: return GAMMA_##X(T, P[1], P[2], HAZ);                                       \
  case DF_GAMMAFRAIL: return GAMMAFRAIL_##X(T, P[1], P[2], HAZ);                             \
  case DF_GAUSSIAN: return NORMAL_##X(T, P[1], P[2], HAZ);                                   \
  case DF_GOMPERTZ: return GOMPERTZ_##X(T, P[1], P[2], HAZ);                                 \
  case DF_GUMBEL: return LARGEEXTREME1_##X(T, P[1], P[2], HAZ);                              \
  case DF_HYPERBOLICSECANT: return HYPERBOLICSECANT_##X(T, P[1], P[2], HAZ);                 \
  case DF_HYPO2EXP: return HYPO2EXP_##X(T, P[1], P[2], HAZ);                                 \
  case DF_INVCHI: return INVCHI_##X(T, P[1], P[2], HAZ);                                     \
  case DF_INVGAMMA: return INVGAMMA_##X(T, P[1], P[2], HAZ);                                 \
  case DF_INVGAUSSIAN: return INVGAUSSIAN_##X(T, P[1], P[2], HAZ);                           \
  case DF_LAPLACE: return LAPLACE_##X(T, P[1], P[2], HAZ);                                   \
  case DF_LARGEEXTREME1: return LARGEEXTREME1_##X(T, P[1], P[2], HAZ);                       \
  case DF_LINEARHAZ: return LINEARHAZ_##X(T, P[1], P[2], HAZ);                               \
  case DF_LNNORMAL: return LOGNORMAL_##X(T, P[1], P[2], HAZ);                                \
  case DF_LOGISTIC: return LOGISTIC_##X(T, P[1], P[2], HAZ);                                 \
  case DF_LOGNORMAL: return LOGNORMAL_##X(T, P[1], P[2], HAZ);                               \
  case DF_MAXWELL: return MAXWELL_##X(T, P[1], P[2], HAZ);                                   \
  case DF_NORMAL: return NORMAL_##X(T, P[1], P[2], HAZ);                                     \
  case DF_PARETO: return PARETO_##X(T, P[1], P[2], HAZ);                                     \
  case DF_RAISEDCOSINE: return RAISEDCOSINE_##X(T, P[1], P[2], HAZ);                         \
  case DF_RANDOMWALK: return RANDOMWALK_##X(T, P[1], P[2], HAZ);                             \
  case DF_RECTANGULAR: return UNIFORM_##X(T, P[1], P[2], HAZ);                               \
  case DF_SHIFTEXP: return SHIFTEXP_##X(T, P[1], P[2], HAZ);                                 \
  case DF_SMALLEXTREME1: return SMALLEXTREME1_##X(T, P[1], P[2], HAZ);                       \
  case DF_UNIFORM: return UNIFORM_##X(T, P[1], P[2], HAZ);                                   \
  case DF_VONMISES: return VONMISES_##X(T, P[1], P[2], HAZ);                                 \
  case DF_WEIBULL: return WEIBULL_##X(T, P[1], P[2], HAZ);                                   \
  /* T, P[1], P[2], P[3], HAZ */                                                             \
  case DF_CHI: return CHI_##X(T, P[1], P[2], P[3], HAZ);                                     \
  case DF_COMPOUNDEXTREME: return COMPOUNDEXTREME_##X(T, P[1], P[2], P[3], HAZ);             \
  case DF_FL2PT: return FL2PT_##X(T, P[1], P[2], P[3], HAZ);                                 \
  case DF_GENGAMMA: return GENGAMMA_##X(T, P[1], P[2], P[3], HAZ);                           \
  case DF_GENGUMBEL: return GENGUMBEL_##X(T, P[1], P[2], P[3], HAZ);                         \
  case DF_HORSESHOE: return HORSESHOE_##X(T, P[1], P[2], P[3], HAZ);                         \
  case DF_HYPER2EXP: return FL2PT_##X(T, P[1], P[2], P[3], HAZ);                             \
  case DF_INVBETA1: return INVBETA1_##X(T, P[1], P[2], P[3], HAZ);                           \
  case DF_INVBETA2: return INVBETA2_##X(T, P[1], P[2], P[3], HAZ);                           \
  case DF_LARGEEXTREME2: return LARGEEXTREME2_##X(T, P[1], P[2], P[3], HAZ);                 \
  case DF_LNGAMMA: return LNGAMMA_##X(T, P[1], P[2], P[3], HAZ);                             \
  case DF_LNLOGISTIC: return LNLOGISTIC_##X(T, P[1], P[2], P[3], HAZ);                       \
  case DF_LOWMAX: return LOWMAX_##X(T, P[1], P[2], P[3], HAZ);                               \
  case DF_MAKEHAM: return MAKEHAM_##X(T, P[1], P[2], P[3], HAZ);                             \
  case DF_POWERFUNCTION: return POWERFUNCTION_##X(T, P[1], P[2], P[3], HAZ);                 \
  case DF_REVPOWERFUNCTION: return REVPOWERFUNCTION_##X(T, P[1], P[2], P[3], HAZ);           \
  case DF_RINGINGEXP0: return RINGINGEXP0_##X(T, P[1], P[2], P[3], HAZ);                     \
  case DF_RINGINGEXP180: return RINGINGEXP180_##X(T, P[1], P[2], P[3], HAZ);                 \
  case DF_SHIFTGAMMA: return SHIFTGAMMA_##X(T, P[1], P[2], P[3], HAZ);                       \
  case DF_SHIFTLOGNORMAL: return SHIFTLOGNORMAL_##X(T, P[1], P[2], P[3], HAZ);               \
  case DF_SHIFTWEIBULL: return SHIFTWEIBULL_##X(T, P[1], P[2], P[3], HAZ);                   \
  case DF_SMALLEXTREME2: return SMALLEXTREME2_##X(T, P[1], P[2], P[3], HAZ);                 \
  case DF_SUBBOTIN: return SUBBOTIN_##X(T, P[1], P[2], P[3], HAZ);                           \
  /* T, P[1] .. P[5], HAZ */                                                                 \
  case DF_MIXMAKEHAM: return MIXMAKEHAM_##X(T, P[1], P[2], P[3], P[4], P[5], HAZ);           \
  case DF_SILER: return SILER_##X(T, P[1], P[2], P[3], P[4], P[5], HAZ);                     \
  /* rnd(T), P[1]: the Bernoulli functions take no multiplier */                             \
  case DF_BERNOULLITRIAL: return BERNOULLI_##X(rnd(T), P[1]);                                \
  /* rnd(T), P[1], HAZ */                                                                    \
  case DF_GEOMETRIC: return GEOMETRIC_##X(rnd(T), P[1], HAZ);                                \
  case DF_LOGSERIES_: return LOGSERIES_##X(rnd(T), P[1], HAZ);                               \
  case DF_POISSON: return POISSON_##X(rnd(T), P[1], HAZ);                                    \
  case DF_ZIPF: return ZIPF_##X(rnd(T), P[1], HAZ);                                          \
  /* rnd(T), P[1], P[2], HAZ */                                                              \
  case DF_THOMAS: return THOMAS_##X(rnd(T), P[1], P[2], HAZ);                                \
  /* rnd(T), P[1], rnd(P[2]), HAZ */                                                         \
  case DF_BINOMIAL: return BINOMIAL_##X(rnd(T), P[1], rnd(P[2]), HAZ);                       \
  case DF_NEGBINOMIAL: return NEGBINOMIAL_##X(rnd(T), P[1], rnd(P[2]), HAZ);                 \
  case DF_PASCAL: return NEGBINOMIAL_##X(rnd(T), P[1], rnd(P[2]), HAZ);                      \
  /* rnd(T), P[1], rnd(P[2]), P[3], HAZ */                                                   \
  case DF_POLYAEGGENBERGER: return POLYAEGGENBERGER_##X(rnd(T), P[1], rnd(P[2]), P[3], HAZ); \
  /* rnd(T), P[1], rnd(P[2]), rnd(P[3]), HAZ */                                              \
  case DF_HYPERGEOMETRIC:                                                                    \
    return HYPERGEOMETRIC_##X(rnd(T), P[1], rnd(P[2]), rnd(P[3]), HAZ);                      \
  case DF_NEGHYPERGEOMETRIC:                                                                 \
    return NEGHYPERGEOMETRIC_##X(rnd(T), P[1], rnd(P[2]), rnd(P[3]), HAZ);                   \
  /* evaluated by their own likelihood evaluators, never here */                             \
  case DF_ATRESIA:                                                                           \
  case DF_BIVNORMAL:                                                                         \
  case DF_FAILED:                                                                            \
  case DF_FDEPLETE:                                                                          \
  case DF_IMMUNE:                                                                            \
  case DF_STERILE:                                                                           \
  case DF_UNDEF:                                                                             \
  case DF_END:                                                                               \
    break;

double STD_PDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (F) {
    ZAV_DF_DISPATCH(PDF)
  }
  no_entry(" couldn't call PDF ", F);
}

double STD_SDF(DF_TYPES FN, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (FN) {
    ZAV_DF_DISPATCH(SDF)
  }
  no_entry(" couldn't call SDF ", FN);
}

#undef ZAV_DF_DISPATCH
