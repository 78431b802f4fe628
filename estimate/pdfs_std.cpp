// pdfs_std: STD_PDF, STD_SDF and STD_Q, the dispatch from a distribution code
// to the family functions of the probability library. The likelihood code
// calls them per data row, the quantile parts per step: one switch each, no
// allocation, and the error text is built only on the fatal path.
//
// One list (ZAV_DF_LIST, numeric/problib_df_list.h) names, for every code that has
// library functions, the family, the shape of its argument list and how its
// quantile is found; the three dispatchers, the arity check of the tests and
// the flat form's row kernels are expansions of it, so a family is added in
// one place.
#include "estimate/pdfs.h"

#include <cmath>
#include <cstdint>

#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/problib.h"

namespace {

// The fatal end of a dispatch for a code without a library function (the six
// types with evaluators of their own, or a code outside the table).
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_entry(const char* what, DF_TYPES f) {
  MSTRING msg(what);
  if (f >= DF_ALPHA && f <= DF_ZIPF) msg += DF_INFO[f].NAME;
  FATALERROR(E_FUNCT, msg.view());
}

}  // namespace

#define ZDF_PDF_CASE(code, fam, shape, q, ln, lanes) \
  case code: return pdf_of<code>(T, P, HAZ);
#define ZDF_SDF_CASE(code, fam, shape, q, ln, lanes) \
  case code: return sdf_of<code>(T, P, HAZ);
#define ZDF_Q_CASE(code, fam, shape, q, ln, lanes) ZDF_Q_CASE_##q(code, fam, shape)
#define ZDF_Q_CASE_QF(code, fam, shape) \
  case code: return fam##_Q ZDF_QARGS_##shape;
#define ZDF_Q_CASE_QR(code, fam, shape)
#define ZDF_Q_CASE_QK(code, fam, shape)
#define ZDF_Q_CASE_QU(code, fam, shape)
#define ZDF_KIND_CASE(code, fam, shape, q, ln, lanes) \
  case code: return DFQ_##q;
#define ZDF_N_CASE(code, fam, shape, q, ln, lanes) \
  case code: return ZDF_N_##shape;

namespace {
template <DF_TYPES F> double pdf_of(double T, const PARAM_ARRAY_TYPE& P, double HAZ);
template <DF_TYPES F> double sdf_of(double T, const PARAM_ARRAY_TYPE& P, double HAZ);
// The per-type entries of std_df_funcs and the dispatchers' cases: the
// family's function where the parameters are inside the law's domain
// (DF_DOMAIN), else the point mass or the error of df_params_outside.
#define ZDF_CHECKED(code, kind, call) \
  ZDF_DOMAIN_TEST(code, kind);         \
  return call;
#define ZDF_FN_DEF(code, fam, shape, q, ln, lanes)                                        \
  template <> double pdf_of<code>(double T, const PARAM_ARRAY_TYPE& P, double HAZ) { \
    ZDF_CHECKED(code, DFK_PDF, fam##_PDF ZDF_ARGS_##shape)                     \
  }                                                                            \
  template <> double sdf_of<code>(double T, const PARAM_ARRAY_TYPE& P, double HAZ) { \
    ZDF_CHECKED(code, DFK_SDF, fam##_SDF ZDF_ARGS_##shape)                     \
  }
ZAV_DF_LIST(ZDF_FN_DEF)

// The logarithms and the lower tails 1 - S^H: a family whose row says LN
// has its own (its _LNPDF, _LNSDF, _CDF and _LNCDF, the lower tail formed on
// its own side); any other gives the logarithm of its value (minus infinity
// for 0) and the complement of its survival.
template <DF_TYPES F> double lnpdf_of(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  return masked_ln(pdf_of<F>(T, P, HAZ));
}
template <DF_TYPES F> double lnsdf_of(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  return masked_ln(sdf_of<F>(T, P, HAZ));
}
template <DF_TYPES F> double cdf_of(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  return 1.0 - sdf_of<F>(T, P, HAZ);
}
template <DF_TYPES F> double lncdf_of(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  return masked_ln(cdf_of<F>(T, P, HAZ));
}
// One specialisation: the template of_ for the code is the family's fn.
#define ZDF_OWN_FN(of_, kind, code, fam, fn, shape)                            \
  template <> double of_<code>(double T, const PARAM_ARRAY_TYPE& P, double HAZ) { \
    ZDF_CHECKED(code, kind, fam##fn ZDF_ARGS_##shape)                          \
  }
#define ZDF_LN_DEF(code, fam, shape, q, ln, lanes) ZDF_LN_DEF_##ln(code, fam, shape)
#define ZDF_LN_DEF_NOLN(code, fam, shape)
#define ZDF_LN_DEF_LN(code, fam, shape)            \
  ZDF_OWN_FN(lnpdf_of, DFK_LNPDF, code, fam, _LNPDF, shape) \
  ZDF_OWN_FN(lnsdf_of, DFK_LNSDF, code, fam, _LNSDF, shape) \
  ZDF_OWN_FN(cdf_of, DFK_CDF, code, fam, _CDF, shape)       \
  ZDF_OWN_FN(lncdf_of, DFK_LNCDF, code, fam, _LNCDF, shape)
ZAV_DF_LIST(ZDF_LN_DEF)
}  // namespace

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

#define ZDF_FN_CASE(code, fam, shape, q, ln, lanes) \
  case code: pdf = pdf_of<code>, sdf = sdf_of<code>; return true;

bool std_df_funcs(DF_TYPES F, std_df_fn& pdf, std_df_fn& sdf) {
  switch (F) {
    ZAV_DF_LIST(ZDF_FN_CASE)
    default: break;
  }
  pdf = sdf = nullptr;
  return false;
}

#define ZDF_LNFN_CASE(code, fam, shape, q, ln, lanes) \
  case code: lnpdf = lnpdf_of<code>, lnsdf = lnsdf_of<code>; return true;

bool std_ln_df_funcs(DF_TYPES F, std_df_fn& lnpdf, std_df_fn& lnsdf) {
  switch (F) {
    ZAV_DF_LIST(ZDF_LNFN_CASE)
    default: break;
  }
  lnpdf = lnsdf = nullptr;
  return false;
}

#define ZDF_HAS_LN_CASE(code, fam, shape, q, ln, lanes) \
  case code: return ZDF_IS_##ln;

bool df_has_ln(DF_TYPES F) {
  switch (F) {
    ZAV_DF_LIST(ZDF_HAS_LN_CASE)
    default: return false;
  }
}

#define ZDF_LNPDF_CASE(code, fam, shape, q, ln, lanes) \
  case code: return lnpdf_of<code>(T, P, HAZ);
#define ZDF_LNSDF_CASE(code, fam, shape, q, ln, lanes) \
  case code: return lnsdf_of<code>(T, P, HAZ);

double STD_LNPDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (F) {
    ZAV_DF_LIST(ZDF_LNPDF_CASE)
    default: break;
  }
  no_entry(" couldn't call PDF ", F);
}

double STD_LNSDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (F) {
    ZAV_DF_LIST(ZDF_LNSDF_CASE)
    default: break;
  }
  no_entry(" couldn't call SDF ", F);
}

#define ZDF_CDF_CASE(code, fam, shape, q, ln, lanes) \
  case code: return cdf_of<code>(T, P, HAZ);
#define ZDF_LNCDF_CASE(code, fam, shape, q, ln, lanes) \
  case code: return lncdf_of<code>(T, P, HAZ);

double STD_CDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (F) {
    ZAV_DF_LIST(ZDF_CDF_CASE)
    default: break;
  }
  no_entry(" couldn't call SDF ", F);
}

double STD_LNCDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  switch (F) {
    ZAV_DF_LIST(ZDF_LNCDF_CASE)
    default: break;
  }
  no_entry(" couldn't call SDF ", F);
}

// The families with log forms are those with lower tails of their own.
bool df_has_lower_tail(DF_TYPES F) { return df_has_ln(F); }

df_qkind df_quantile_kind(DF_TYPES F) {
  switch (F) {
    ZAV_DF_LIST(ZDF_KIND_CASE)
    default: return DFQ_NONE;
  }
}

int df_list_arity(DF_TYPES F) {
  switch (F) {
    ZAV_DF_LIST(ZDF_N_CASE)
    default: return -1;
  }
}

double STD_Q(DF_TYPES F, double Q, const PARAM_ARRAY_TYPE& P) {
  // At p = 0 and p = 1 the quantile is the support's end, where the closed
  // forms would take the logarithm of 0 or divide by it.
  if ((Q <= 0.0 || Q >= 1.0) && F >= DF_ALPHA && F <= DF_ZIPF && !DF_INFO[F].IS_DISC &&
      DF_INFO[F].T_CNS != C_SP3) {
    double lo, hi;
    SET_MIN_MAX_T(DF_INFO[F].T_CNS, P, lo, hi);
    return Q <= 0.0 ? lo : hi;
  }
  switch (F) {
    ZAV_DF_LIST(ZDF_Q_CASE)
    default: break;
  }
  no_entry(" couldn't call Q ", F);
}
