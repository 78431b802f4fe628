// pdfs_std: STD_PDF, STD_SDF and STD_Q, the dispatch from a distribution code
// to the family functions of the probability library. The likelihood code
// calls them per data row, the quantile parts per step: one switch each, no
// allocation, and the error text is built only on the fatal path.
//
// One list (ZAV_DF_LIST) names, for every code that has library functions,
// the family, the shape of its argument list and how its quantile is found;
// the three dispatchers and the arity check of the tests are expansions of
// it, so a family is added in one place.
#include "estimate/pdfs.h"

#include <cmath>
#include <cstdint>

#include "front/symbolt.h"
#include "numeric/mstring.h"
#include "numeric/problib.h"

namespace {

// x rounded to the nearest 32-bit integer, halves to the even neighbour (the
// default rounding mode, which the program never changes). Values beyond the
// 32-bit range are held at its ends rather than converted out of range.
inline int32_t rnd(double x) {
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return int32_t(std::lrint(x));
}

// The fatal end of a dispatch for a code without a library function (the six
// types with evaluators of their own, or a code outside the table).
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_entry(const char* what, DF_TYPES f) {
  MSTRING msg(what);
  if (f >= DF_ALPHA && f <= DF_ZIPF) msg += DF_INFO[f].NAME;
  FATALERROR(E_FUNCT, msg.view());
}

}  // namespace

// The argument shapes: the density and survival argument list after the
// family name, the quantile's (the probability Q first, no multiplier), and
// the number of intrinsic parameters. Counts and integer parameters go
// through rnd.
#define ZDF_ARGS_A0 (T, HAZ)
#define ZDF_ARGS_A1 (T, P[1], HAZ)
#define ZDF_ARGS_A2 (T, P[1], P[2], HAZ)
#define ZDF_ARGS_A3 (T, P[1], P[2], P[3], HAZ)
#define ZDF_ARGS_A5 (T, P[1], P[2], P[3], P[4], P[5], HAZ)
#define ZDF_ARGS_B1 (rnd(T), P[1]) /* the Bernoulli functions take no multiplier */
#define ZDF_ARGS_K1 (rnd(T), P[1], HAZ)
#define ZDF_ARGS_K2 (rnd(T), P[1], P[2], HAZ)
#define ZDF_ARGS_KI (rnd(T), P[1], rnd(P[2]), HAZ)
#define ZDF_ARGS_KIR (rnd(T), P[1], rnd(P[2]), P[3], HAZ)
#define ZDF_ARGS_KII (rnd(T), P[1], rnd(P[2]), rnd(P[3]), HAZ)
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
#define ZDF_N_K2 2
#define ZDF_N_KI 2
#define ZDF_N_KIR 3
#define ZDF_N_KII 3

// The one list: code, family (the library's name prefix), argument shape,
// quantile kind (QF the family's own _Q, QR the root search, QK a count from
// the root search, QU the uniform's bounds). Codes not listed (ATRESIA,
// BIVNORMAL, FAILED, FDEPLETE, IMMUNE, STERILE) have evaluators of their own.
// ORDER DF_TYPES
#define ZAV_DF_LIST(X)                                        \
  X(DF_ALPHA, ALPHA, A2, QF)                                  \
  X(DF_ARCSINE, ARCSINE, A0, QF)                              \
  X(DF_ASYMPTOTICRANGE, ASYMPTOTICRANGE, A2, QR)              \
  X(DF_BERNOULLITRIAL, BERNOULLI, B1, QF)                     \
  X(DF_BETA, BETA, A2, QR)                                    \
  X(DF_BINOMIAL, BINOMIAL, KI, QK)                            \
  X(DF_BIRNBAUMSAUNDERS, BIRNBAUMSAUNDERS, A2, QR)            \
  X(DF_CAUCHY, CAUCHY, A2, QF)                                \
  X(DF_CHI, CHI, A3, QF)                                      \
  X(DF_CHISQUARED, CHISQUARED, A2, QF)                        \
  X(DF_COMPOUNDEXTREME, COMPOUNDEXTREME, A3, QR)              \
  X(DF_DANIELS, DANIELS, A0, QF)                              \
  X(DF_DISK, DISK, A2, QR)                                    \
  X(DF_EXPO, EXPONENTIAL, A1, QF)                             \
  X(DF_F, F, A2, QF)                                          \
  X(DF_FL2PT, FL2PT, A3, QR)                                  \
  X(DF_FOLDEDNORMAL, FOLDEDNORMAL, A2, QR)                    \
  X(DF_GAMMA, GAMMA, A2, QF)                                  \
  X(DF_GAMMAFRAIL, GAMMAFRAIL, A2, QR)                        \
  X(DF_GAUSSIAN, NORMAL, A2, QR)                              \
  X(DF_GENGAMMA, GENGAMMA, A3, QF)                            \
  X(DF_GENGUMBEL, GENGUMBEL, A3, QF)                          \
  X(DF_GEOMETRIC, GEOMETRIC, K1, QK)                          \
  X(DF_GOMPERTZ, GOMPERTZ, A2, QF)                            \
  X(DF_GUMBEL, LARGEEXTREME1, A2, QF)                         \
  X(DF_HORSESHOE, HORSESHOE, A3, QF)                          \
  X(DF_HYPERBOLICSECANT, HYPERBOLICSECANT, A2, QF)            \
  X(DF_HYPERGEOMETRIC, HYPERGEOMETRIC, KII, QK)               \
  X(DF_HYPER2EXP, FL2PT, A3, QR)                              \
  X(DF_HYPO2EXP, HYPO2EXP, A2, QR)                            \
  X(DF_INVBETA1, INVBETA1, A3, QR)                            \
  X(DF_INVBETA2, INVBETA2, A3, QR)                            \
  X(DF_INVCHI, INVCHI, A2, QF)                                \
  X(DF_INVGAMMA, INVGAMMA, A2, QF)                            \
  X(DF_INVGAUSSIAN, INVGAUSSIAN, A2, QR)                      \
  X(DF_LAPLACE, LAPLACE, A2, QF)                              \
  X(DF_LARGEEXTREME1, LARGEEXTREME1, A2, QF)                  \
  X(DF_LARGEEXTREME2, LARGEEXTREME2, A3, QF)                  \
  X(DF_LINEARHAZ, LINEARHAZ, A2, QR)                          \
  X(DF_LNGAMMA, LNGAMMA, A3, QR)                              \
  X(DF_LNLOGISTIC, LNLOGISTIC, A3, QF)                        \
  X(DF_LNNORMAL, LOGNORMAL, A2, QR)                           \
  X(DF_LOGISTIC, LOGISTIC, A2, QF)                            \
  X(DF_LOGNORMAL, LOGNORMAL, A2, QF)                          \
  X(DF_LOGSERIES_, LOGSERIES, K1, QK)                         \
  X(DF_LOWMAX, LOWMAX, A3, QF)                                \
  X(DF_MAKEHAM, MAKEHAM, A3, QR)                              \
  X(DF_MAXWELL, MAXWELL, A2, QF)                              \
  X(DF_MIXMAKEHAM, MIXMAKEHAM, A5, QR)                        \
  X(DF_NEGBINOMIAL, NEGBINOMIAL, KI, QK)                      \
  X(DF_NEGHYPERGEOMETRIC, NEGHYPERGEOMETRIC, KII, QR)         \
  X(DF_NORMAL, NORMAL, A2, QF)                                \
  X(DF_PARETO, PARETO, A2, QF)                                \
  X(DF_PASCAL, NEGBINOMIAL, KI, QK)                           \
  X(DF_POISSON, POISSON, K1, QK)                              \
  X(DF_POLYAEGGENBERGER, POLYAEGGENBERGER, KIR, QR)           \
  X(DF_POWERFUNCTION, POWERFUNCTION, A3, QF)                  \
  X(DF_RAISEDCOSINE, RAISEDCOSINE, A2, QR)                    \
  X(DF_RANDOMWALK, RANDOMWALK, A2, QR)                        \
  X(DF_RAYLEIGH, RAYLEIGH, A1, QF)                            \
  X(DF_RECTANGULAR, UNIFORM, A2, QU)                          \
  X(DF_REVPOWERFUNCTION, REVPOWERFUNCTION, A3, QF)            \
  X(DF_RINGINGEXP0, RINGINGEXP0, A3, QR)                      \
  X(DF_RINGINGEXP180, RINGINGEXP180, A3, QR)                  \
  X(DF_SHIFTEXP, SHIFTEXP, A2, QF)                            \
  X(DF_SHIFTGAMMA, SHIFTGAMMA, A3, QF)                        \
  X(DF_SHIFTLOGNORMAL, SHIFTLOGNORMAL, A3, QF)                \
  X(DF_SHIFTWEIBULL, SHIFTWEIBULL, A3, QF)                    \
  X(DF_SILER, SILER, A5, QR)                                  \
  X(DF_SMALLEXTREME1, SMALLEXTREME1, A2, QF)                  \
  X(DF_SMALLEXTREME2, SMALLEXTREME2, A3, QF)                  \
  X(DF_STUDENTT, STUDENTT, A1, QF)                            \
  X(DF_SUBBOTIN, SUBBOTIN, A3, QF)                            \
  X(DF_THOMAS, THOMAS, K2, QR)                                \
  X(DF_UNIFORM, UNIFORM, A2, QU)                              \
  X(DF_VONMISES, VONMISES, A2, QR)                            \
  X(DF_WEIBULL, WEIBULL, A2, QF)                              \
  X(DF_ZIPF, ZIPF, K1, QK)

#define ZDF_PDF_CASE(code, fam, shape, q) \
  case code: return fam##_PDF ZDF_ARGS_##shape;
#define ZDF_SDF_CASE(code, fam, shape, q) \
  case code: return fam##_SDF ZDF_ARGS_##shape;
#define ZDF_Q_CASE(code, fam, shape, q) ZDF_Q_CASE_##q(code, fam, shape)
#define ZDF_Q_CASE_QF(code, fam, shape) \
  case code: return fam##_Q ZDF_QARGS_##shape;
#define ZDF_Q_CASE_QR(code, fam, shape)
#define ZDF_Q_CASE_QK(code, fam, shape)
#define ZDF_Q_CASE_QU(code, fam, shape)
#define ZDF_KIND_CASE(code, fam, shape, q) \
  case code: return DFQ_##q;
#define ZDF_N_CASE(code, fam, shape, q) \
  case code: return ZDF_N_##shape;

double STD_PDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (F) {
    ZAV_DF_LIST(ZDF_PDF_CASE)
    default: break;
  }
  no_entry(" couldn't call PDF ", F);
}

double STD_SDF(DF_TYPES FN, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  const DF_TYPES F = FN;
  switch (F) {
    ZAV_DF_LIST(ZDF_SDF_CASE)
    default: break;
  }
  no_entry(" couldn't call SDF ", FN);
}

namespace {
// The per-type entries of STD_DF_FUNCS: each the dispatcher's case alone.
#define ZDF_FN_DEF(code, fam, shape, q)                                        \
  double pdf_##code(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {         \
    (void)HAZ;                                                                 \
    return fam##_PDF ZDF_ARGS_##shape;                                         \
  }                                                                            \
  double sdf_##code(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {         \
    (void)HAZ;                                                                 \
    return fam##_SDF ZDF_ARGS_##shape;                                         \
  }
ZAV_DF_LIST(ZDF_FN_DEF)
}  // namespace

#define ZDF_FN_CASE(code, fam, shape, q) \
  case code: pdf = pdf_##code, sdf = sdf_##code; return true;

bool STD_DF_FUNCS(DF_TYPES F, STD_DF_FN& pdf, STD_DF_FN& sdf) {
  switch (F) {
    ZAV_DF_LIST(ZDF_FN_CASE)
    default: break;
  }
  pdf = sdf = nullptr;
  return false;
}

DF_QKIND DF_QUANTILE_KIND(DF_TYPES F) {
  switch (F) {
    ZAV_DF_LIST(ZDF_KIND_CASE)
    default: return DFQ_NONE;
  }
}

int DF_LIST_ARITY(DF_TYPES F) {
  switch (F) {
    ZAV_DF_LIST(ZDF_N_CASE)
    default: return -1;
  }
}

double STD_Q(DF_TYPES F, double Q, const PARAM_ARRAY_TYPE& P) {
  switch (F) {
    ZAV_DF_LIST(ZDF_Q_CASE)
    default: break;
  }
  no_entry(" couldn't call Q ", F);
}
