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
// a warning and a matrix that is not inverted, never a run-time fault. The
// probes of the matrices and the trials of the limit searches evaluate the
// likelihood with the traps held too (probe_objective): a probe whose
// objective is not a finite number, or whose evaluation met an operation
// that would have trapped, has left the region where the likelihood is
// defined; its step shrinks, and a probe that stays undefined makes the
// run's matrix unavailable (a warning, the standard errors the infinity
// sentinel), never a run-time fault.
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

// The objective with the traps held, as a probe around the estimates: true
// when it is a finite number below the guard 2^1020 and no operation of the
// evaluation overflowed, divided by zero or was invalid (each of which ends
// the program when the traps are on); v receives the objective either way.
bool probe_objective(double& v, int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M);
// The same with free parameter DIM moved to NEWP and restored (TESTLIK);
// trapped (when given) tells whether an operation would have trapped.
bool probe_testlik(double& v, double NEWP, int32_t DIM, int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS,
                   MODEL_PTR M, bool* trapped = nullptr);

// True when the last matrix computation found the likelihood undefined at
// its probes: the matrix is unavailable (INVERT_FLAG false), every element
// and every variance the infinity sentinel, and the standard errors are
// reported as the sentinel rather than the 0 of a singular matrix. Cleared
// by each matrix computation and by vcv_run_begin.
bool vcv_unavailable();

// The model runner brackets the evaluations of a run (its fit, matrices,
// limits and tables) with these: a floating-point fault meanwhile is
// followed by a line naming the model, the run and the free parameters'
// values (read from their storage when the fault comes). They nest: the end
// puts back the context of an enclosing run.
void vcv_run_begin(MODEL_PTR M, int32_t RUN);
void vcv_run_end();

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

// model_run_active and run_free_params: interp/estimation.h.
// A new matrix: the delta-method warnings may be written again.
void delta_warnings_reset();

// One PDF term's survival (FXFLAG false), density (FXFLAG) or hazard (both)
// at TIME, covariates at their means.
double SXORFX(double TIME, FUNC_PTR F, bool FXFLAG, bool SXFLAG);

// The search status of a confidence limit.
enum CI_STAT : uint8_t { CI_SEARCHING = 0, CI_MAXITS_STAT = 2, CI_CONVERGED = 5, CI_NOTBOUND = 6 };

// The root of the criterion between A (the estimate) and B (the search
// bound), FA being its value at A. CI_CONVERGE and CI_MAXITS from O, which
// COMPUTE_CIS leaves to be read at each search: the evaluations between two
// searches may change them.
double FIND95(double A, double B, double FA, double TARGET, int32_t DIM, NP_PWORK_ARRAY P,
              int32_t NDIM, int32_t& EVALS, CI_STAT& STAT, MODEL_PTR M,
              const run_options& O = report_options_now());
// The warning of a failed limit search (nothing for the other statuses),
// naming CI_CONVERGE and CI_MAXITS of O.
void CI_STAT_REPORT(CI_STAT STAT, const char* MSG, int32_t PDIM, double P1, double P2,
                    const run_options& O = report_options_now());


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
    // The criterion is undefined there (the likelihood is not defined at
    // X): the trial steps back towards A, a quarter of the way each time,
    // until it is defined. Each such trial counts as an iteration; when
    // they run out, A, the last point known to lie inside, stands.
    while (__builtin_isnan(FX)) {
      if (it >= MAXITER) {
        STAT = CI_MAXITS_STAT;
        return A;
      }
      it++;
      double back;
      {
        fp_quiet q;
        back = A + (X - A) / 4;
      }
      if (back == A || back == X) {
        STAT = CI_MAXITS_STAT;
        return A;
      }
      X = back;
      FX = c(X);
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
