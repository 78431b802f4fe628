// pdfs: the distribution dispatch and the observation evaluators of the
// likelihood code.
//
// - STD_PDF, STD_SDF, STD_Q (pdfs_std.cpp): a distribution code to the
//   family's _PDF, _SDF or _Q function of the probability library, from one
//   list of the families (counts and integer parameters rounded to the
//   nearest integer, halves to even).
// - ZAV_DF_LIST (numeric/problib_df_list.h): the one list of the families
//   with library functions, which those dispatchers and the flat form's row
//   kernels (likelihood_flat.cpp) expand.
// - ZAV_4TNP, ZAV_DISC4TNP, ZAV_STERILE, ZAV_ATRESIA, ZAV_FDEPLETE,
//   ZAV_BIV_NORMAL (pdfs.cpp): the likelihood of one observation given its
//   time values, with censoring and truncation; DF_DEBUG1 their trace.
//
// Callers: CALLPDF per data row, the quantile parts, the distribution tables.
// All on the hot path: a switch over the code, no allocation, no text unless
// an error is raised or a trace is asked for.
#pragma once
#include <cstdint>

#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "numeric/problib_df_list.h"
#include "estimate/pdfs_domain.h"

// The domain of each law's parameters (DF_DOMAIN, pdfs_domain.h; the
// values outside it, pdfs_domain.cpp). A law is defined only where its
// scales, spreads, rates, shapes, degrees of freedom and proportions are
// in range; DF_DOMAIN says per slot what its formulas need:
// above 0, at or above 0 (0 a limit the family's own functions take), at or
// above 0 with 0 the point mass of a location-scale law at its location
// (taken here, for every function alike), or a proportion in [0, 1]. Slots
// with no row (locations, counts, parameters the help lets go below 0) are
// any number. df_params_inside is the test the dispatchers and the row
// kernels make before a family's function; where it fails,
// df_params_outside gives the point mass's value or ends the run with
// "Bad <law> <class> (1st) parameter should be > 0 but = <value>"
// (a math error, status 1), in a program and inside a fit alike; where the
// invalid-operation trap is held off (the matrix probes, the limit
// searches) it is the operation that would have trapped: the invalid flag
// raised and the value NaN, so the probe finds the likelihood undefined.

// The six functions a dispatcher gives, for df_params_outside.
enum df_fn_kind : uint8_t { DFK_PDF, DFK_SDF, DFK_LNPDF, DFK_LNSDF, DFK_CDF, DFK_LNCDF };

// The Polya-Eggenberger contagion C (P[3]) of N (P[2]) draws: above
// -1/(N - 1), where the urn's last draw still has balls of both colours
// (at the bound its density is infinite, below it its survival too).
[[gnu::always_inline]] inline bool polya_contagion_inside(const PARAM_ARRAY_TYPE& P) {
  return !(P[2] > 1.0) || P[3] > -1.0 / (P[2] - 1.0);
}

template <DF_TYPES F>
[[gnu::always_inline]] inline bool df_params_inside(const PARAM_ARRAY_TYPE& P) {
  constexpr df_domain_row r = DF_DOMAIN[F];
  constexpr unsigned tested = unsigned(r.pos | r.nonneg | r.prob);
  bool in = true;
  for (int j = 1; j <= 6; j++) {
    if (!((tested >> j) & 1u)) continue;
    const double x = P[j];
    if ((r.pos >> j) & 1u) in &= x > 0.0;
    else if ((r.nonneg >> j) & 1u) in &= x >= 0.0;
    else in &= x >= 0.0 && x <= 1.0;
  }
  if constexpr (F == DF_POLYAEGGENBERGER) in &= polya_contagion_inside(P);
  return in;
}
double df_params_outside(DF_TYPES F, df_fn_kind K, double T, const PARAM_ARRAY_TYPE& P, double HAZ);
// The test as a family function's wrapper opens with it, its arguments
// named T, P and HAZ: function K of law F outside the domain returns here.
#define ZDF_DOMAIN_TEST(F, K) \
  if (!df_params_inside<F>(P)) [[unlikely]] return df_params_outside(F, K, T, P, HAZ)

// The density of type F at T (the probability of T for a discrete type) with
// parameters P and hazard multiplier HAZ: H f(T) S(T)^(H-1) as the library
// defines it. The six types with evaluators of their own (ATRESIA, BIVNORMAL,
// FAILED, FDEPLETE, IMMUNE, STERILE) end the run with " couldn't call PDF "
// and the type's name.
double STD_PDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ);

// The survival S(T)^HAZ of type FN; the same six types end the run with
// " couldn't call SDF " and the type's name.
double STD_SDF(DF_TYPES FN, double T, const PARAM_ARRAY_TYPE& P, double HAZ);

// STD_PDF and STD_SDF of one type resolved once: the family's functions
// with the type's argument shape, the same calls the dispatchers make, so
// a caller that runs many rows of one term pays no switch per row. False
// (and both null) for the six types with evaluators of their own.
using std_df_fn = double (*)(double T, const PARAM_ARRAY_TYPE& P, double HAZ);
bool std_df_funcs(DF_TYPES F, std_df_fn& pdf, std_df_fn& sdf);

// The natural logarithms of STD_PDF and STD_SDF: ln(H f S^(H-1)) and H ln S.
// A family whose ZAV_DF_LIST row says LN computes them in logarithms (its _LNPDF and
// _LNSDF), so they hold their digits where the values underflow; any other
// listed family gives the logarithm of its value (minus infinity for 0).
// The same six types as above end the run with the same texts.
double STD_LNPDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ);
double STD_LNSDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ);
// STD_LNPDF and STD_LNSDF of one type resolved once, as std_df_funcs.
bool std_ln_df_funcs(DF_TYPES F, std_df_fn& lnpdf, std_df_fn& lnsdf);
// Whether type F is a family of ZAV_DF_LN_LIST: its logarithms are its own
// log forms rather than the logarithm of its value.
bool df_has_ln(DF_TYPES F);

// The lower tail 1 - S(T)^HAZ and its logarithm. A family of
// ZAV_DF_LN_LIST forms them on their own side (its _CDF and _LNCDF), so
// they keep their digits where the law's mass below T is under 1e-16;
// df_has_lower_tail says which. Any other listed family gives 1 - STD_SDF.
// The same six types end the run with the survival's text.
double STD_CDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ);
double STD_LNCDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ);
bool df_has_lower_tail(DF_TYPES F);

// The probability of a window (open, close] from a law's survival sdf(t)
// and lower tail cdf(t), for close inside the support, finite and above
// open (open_below: open at or below the support's lower end, or at minus
// infinity, the left-censored row). Where close lies in the lower half of
// the law (S(close) above 1/2) it is F(close) - F(open), or F(close) itself
// for a left-censored row; elsewhere S(open) - S(close), the survival's
// form. A family without a lower tail of its own (LOWER false) keeps the
// survival's form throughout. Shared by ZAV_4TNP, ZAV_DISC4TNP and the
// flat form's row kernels.
template <bool LOWER, class SDF, class CDF>
inline double window_mass(double open, double close, bool open_below, SDF&& sdf, CDF&& cdf) {
  if constexpr (LOWER) {
    const double sc = sdf(close);
    if (sc > 0.5) return open_below ? cdf(close) : cdf(close) - cdf(open);
    return (open_below ? 1.0 : sdf(open)) - sc;
  } else {
    const double so = open_below ? 1.0 : sdf(open);
    return so - sdf(close);
  }
}
// Its logarithm from the log forms: ln F(close) + ln(1 - e^(ln F(open) -
// ln F(close))) in the lower half, ln S(open) + ln(1 - e^(ln S(close) -
// ln S(open))) elsewhere; minus infinity where the window holds nothing.
template <class LNSDF, class LNCDF>
inline double ln_window_mass(double open, double close, bool open_below, LNSDF&& lnsdf,
                             LNCDF&& lncdf) {
  const double lsc = lnsdf(close);
  if (lsc > -0.6931471805599453) {
    const double lfc = lncdf(close);
    if (open_below || lfc == -__builtin_inf()) return lfc;
    const double lfo = lncdf(open);
    return lfo == -__builtin_inf() ? lfc : lfc + ln1mexp(lfo - lfc);
  }
  if (open_below) return ln1mexp(lsc);
  const double lso = lnsdf(open);
  if (lso == -__builtin_inf() || lsc == -__builtin_inf()) return lso;
  return lso + ln1mexp(lsc - lso);
}

// How the quantile of a type is found: its family's closed form (STD_Q), the
// root search of the survival, a count made from that root, the uniform's
// bounds, or not at all (the six types above).
enum df_qkind : uint8_t { DFQ_NONE = 0, DFQ_QF, DFQ_QR, DFQ_QK, DFQ_QU };
df_qkind df_quantile_kind(DF_TYPES F);

// The closed-form lower-tail quantile of type F at probability Q, for the
// types whose kind is DFQ_QF; any other type ends the run with
// " couldn't call Q " and its name.
double STD_Q(DF_TYPES F, double Q, const PARAM_ARRAY_TYPE& P);

// The number of intrinsic parameters the dispatch passes for F (-1 for a
// type outside the list); equals DF_INFO[F].N for every listed type.
int df_list_arity(DF_TYPES F);

// The likelihood of one observation of a continuous type FN with support
// [MIN_T, MAX_T], NV time values given (T1 open, T2 close, T3 left and T4
// right truncation), parameters P and hazard multiplier HAZ. For UNIFORM and
// RECTANGULAR the bounds of the variable are written into P[1], P[2]. A
// truncation window without probability (S(T3) equal to S(T4)) holds no
// observation: the result is 0, counted in lik_guards.window.
double ZAV_4TNP(DF_TYPES FN, double MIN_T, double MAX_T, uint8_t NV, double T1, double T2,
                double T3, double T4, PARAM_ARRAY_TYPE& P, double HAZ);
// The same for a discrete type: probabilities, left truncation by S(T3 - 1).
double ZAV_DISC4TNP(DF_TYPES FN, double MIN_T, double MAX_T, uint8_t NV, double T1, double T2,
                    double T3, double T4, PARAM_ARRAY_TYPE& P, double HAZ);
// 0 or 1 for STERILE, IMMUNE (never fail) and FAILED (certain to fail).
double ZAV_STERILE(uint8_t V, DF_TYPES DFN, double T1, double T2, double T3, double T4);
double ZAV_ATRESIA(uint8_t V, double A, double T1, double T2, double R, double N, double H);
// A log-likelihood.
double ZAV_FDEPLETE(uint8_t V, int32_t AGE, int32_t NAGE, int32_t DELTA, int32_t N0, int32_t NM,
                    double LAMBDA);
// A window of probability 0 gives 0, counted as ZAV_4TNP counts it.
double ZAV_BIV_NORMAL(uint8_t V, double XO, double YO, double XC, double YC, double XL, double YL,
                      double XR, double YR, double M1, double S1, double M2, double S2, double R);
// The observation trace line (DEBUG 50 and above).
void DF_DEBUG1(DF_TYPES FN, uint8_t NV, double T1, double T2, double T3, double T4,
               const PARAM_ARRAY_TYPE& P);
