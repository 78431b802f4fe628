// var_cov: standard errors and likelihood limits of a model run. The
// routines other estimation modules call (TESTLIK, COMPUTE_V_COV,
// COMPUTE_V_COV2, INVERT, CALCFG, GIVEFERROR, GIVEDISTINFO, SETRANSFORM,
// COMPUTE_CIS) are declared in estimate/estimate.h; this header holds the
// module's own steps, which its tests call directly.
//
// Files: var_cov.cpp (the information matrices, INVERT, CALCFG),
// var_cov_delta.cpp (delta-method errors of expressions and of PDF terms),
// cis.cpp (the confidence-limit search).
//
// Every objective difference and every matrix sum is formed with the
// floating-point traps held off (fp_quiet below) and tested afterwards, so
// a likelihood that is flat, undefined or enormous near the estimates yields
// a warning and a matrix that is not inverted, never a run-time fault; the
// likelihood itself is always evaluated with the traps on.
#pragma once
#include <cfenv>
#include <cstdint>

#include "estimate/estimate.h"

// The traps of the floating-point environment held off for one block of
// pure arithmetic (no likelihood evaluation inside); the saved environment,
// flags included, comes back at the end of the block.
struct fp_quiet {
  std::fenv_t saved;
  fp_quiet() { std::feholdexcept(&saved); }
  ~fp_quiet() { std::fesetenv(&saved); }
  fp_quiet(const fp_quiet&) = delete;
  fp_quiet& operator=(const fp_quiet&) = delete;
};

// Refuses a free-parameter count beyond the work arrays' capacity.
void check_param_count(int32_t N, const char* who);

// One step per free parameter that changes the objective by a moderate amount.
void COMPUTE_DX_ARRAY(double LOGLIK, REAL_A_PTR DX, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MINV,
                      NP_PWORK_ARRAY MAXV, int32_t N_PARS, int32_t& EVALS, MODEL_PTR M);
// The frequency-weighted sum over rows 1..LAST of the products of two rows'
// difference quotients: one element of the outer-product information.
double COMPUTE_VAR(double X, double DY, int32_t LAST, REAL_A_PTR FREQS, REAL_A_PTR LIST,
                   REAL_A_PTR LISTA, REAL_A_PTR LISTB);
// One mixed second difference of the objective.
double CALCGRAD2(int32_t I, int32_t J, int32_t N_PARS, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M);

// A model run is in progress: the model exists and its work arrays are set
// up (none are when it has no free parameter).
bool model_run_active(MODEL_PTR M);
// The model's free parameters in the current run (the length of its work
// arrays), counted from the parameter records.
int32_t run_free_params(MODEL_PTR M);
// A new matrix: the delta-method warnings may be written again.
void delta_warnings_reset();

// One PDF term's survival (FXFLAG false), density (FXFLAG) or hazard (both)
// at TIME, covariates at their means.
double SXORFX(double TIME, FUNC_PTR F, bool FXFLAG, bool SXFLAG);

// The search status of a confidence limit.
enum CI_STAT : uint8_t { CI_SEARCHING = 0, CI_MAXITS_STAT = 2, CI_CONVERGED = 5, CI_NOTBOUND = 6 };

// The root of the criterion between A (the estimate) and B (the search
// bound), FA being its value at A.
double FIND95(double A, double B, double FA, double TARGET, int32_t DIM, NP_PWORK_ARRAY P,
              int32_t NDIM, int32_t& EVALS, CI_STAT& STAT, MODEL_PTR M);
// The warning of a failed limit search (nothing for the other statuses).
void CI_STAT_REPORT(CI_STAT STAT, const char* MSG, int32_t PDIM, double P1, double P2);


// ---------------------------------------------------------------- helpers

// a - b for objective values, computed so that it never overflows: beyond
// half the double range it is held at the largest double of its sign; not a
// number when either value is not finite. Call inside fp_quiet.
double objective_diff(double a, double b);
// Strictly opposite signs (neither zero nor not a number).
inline bool opposite_signs(double a, double b) {
  return (__builtin_isgreater(a, 0.0) && __builtin_isless(b, 0.0)) ||
         (__builtin_isless(a, 0.0) && __builtin_isgreater(b, 0.0));
}

template <class CRIT, class POLL>
double illinois_bracketed(double A, double B, double FA, double FB, double CONVERGE, int32_t MAXITER,
                          CRIT c, POLL poll, CI_STAT& STAT) {
  int32_t it = 1;
  double oldfx = FA;
  for (;;) {
    // The false-position point as a convex combination of A and B (the
    // weights lie in (0, 1) since FA and FB have opposite signs), so that
    // bounds near the end of the double range do not overflow.
    double X;
    {
      fp_quiet q;
      double w = FA / (FA - FB);
      X = A * (1.0 - w) + B * w;
    }
    double FX = c(X);
    if (__builtin_isnan(FX)) {
      // The criterion is undefined there: the search cannot go on; the
      // outer end of the bracket stands as the limit.
      STAT = CI_MAXITS_STAT;
      return B;
    }
    if (__builtin_isless(__builtin_fabs(FX), CONVERGE)) STAT = CI_CONVERGED;
    else if (it >= MAXITER) STAT = CI_MAXITS_STAT;
    else STAT = CI_SEARCHING;
    if (STAT != CI_SEARCHING) return X;
    it++;
    if (opposite_signs(FB, FX)) {
      A = X;
      FA = FX;
      if (!opposite_signs(FX, oldfx)) FB = FB / 2;
    } else {
      B = X;
      FB = FX;
      if (!opposite_signs(FX, oldfx)) FA = FA / 2;
    }
    oldfx = FX;
    poll(it);
  }
}

// Regula falsi with the Illinois halving on any criterion c(x) (FIND95 is
// this search on the likelihood criterion): a root of c between A and B,
// FA = c(A), FB = c(B) of opposite signs. CONVERGE and MAXITER as FIND95
// takes them from the settings; poll is called after each iteration with
// the iteration count.
template <class CRIT, class POLL>
double illinois_bracketed(double A, double B, double FA, double FB, double CONVERGE, int32_t MAXITER,
                          CRIT c, POLL poll, CI_STAT& STAT);
// The same search from an unchecked bracket: c(B) is evaluated first, and
// without a sign change the result is B with the status "not bound".
template <class CRIT, class POLL>
double illinois_root(double A, double B, double FA, double CONVERGE, int32_t MAXITER, CRIT c,
                     POLL poll, CI_STAT& STAT) {
  double FB = c(B);
  if (!opposite_signs(FA, FB)) {
    STAT = CI_NOTBOUND;
    return B;
  }
  return illinois_bracketed(A, B, FA, FB, CONVERGE, MAXITER, c, poll, STAT);
}
