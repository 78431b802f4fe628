// cis: likelihood confidence limits of a run's free parameters. For each
// parameter, with the others held at their estimates, the value on each side
// of the estimate at which the objective (minus the log-likelihood) has risen
// by CI_CHISQ above its minimum, searched between the estimate and the bound
// by regula falsi with the Illinois halving. A limit that cannot be
// bracketed, or whose search does not converge, is reported with a warning
// and the last value reached stands. Called by the model runner (PRINT_CI).
#include <cmath>

#include "interp/inspector.h"
#include "estimate/var_cov.h"
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

// The objective at a search bound. A parameter without LOW or HIGH has the
// bound 2^1023, where a likelihood written out by hand overflows (the square
// of (x - mu)/s, say): that evaluation runs with the traps held, and an
// objective that overflows counts as beyond every rise. A result that is not
// a number stays one, and the limit is then not bracketed.
double bound_objective(double b, int32_t dim, int32_t ndim, NP_PWORK_ARRAY p, int32_t& evals, MODEL_PTR m) {
  fp_quiet q;
  double f = TESTLIK(b, dim, ndim, p, evals, m);
  if (std::isinf(f)) f = f > 0 ? 0x1p1020 : -0x1p1020;
  return f;
}

// A bound this far out is no bound given (the defaults are -2^1023 and
// 2^1023). The objective there is held at the guards of the per-row
// likelihoods, so false position from such a bracket creeps in from the far
// end by a few decimal orders per iteration and never converges; the bracket
// is first narrowed by steps from the estimate that grow fourfold.
constexpr double FAR_BOUND = 1e100;

// Moves A (criterion FA > 0 side) and B (FB, opposite sign) to the first pair
// of the steps A + h, A + 4h, ... (h a thousandth of the estimate, at least
// 1e-6, towards B) around the sign change; B stays when no step reaches it.
template <class CRIT>
void bracket_outwards(double& A, double& B, double& FA, double& FB, CRIT& crit) {
  const double a0 = A;
  double h = __builtin_fabs(a0) * 1e-3;
  if (!(h >= 1e-6)) h = 1e-6;
  if (B < a0) h = -h;
  for (;;) {
    double x;
    {
      fp_quiet q;
      x = a0 + h;
      h *= 4;
    }
    if (!std::isfinite(x) || (h > 0 ? x >= B : x <= B)) return;
    double fx = crit(x);
    if (__builtin_isnan(fx)) return;
    if (opposite_signs(FA, fx)) {
      B = x;
      FB = fx;
      return;
    }
    A = x;
    FA = fx;
  }
}

}  // namespace

double FIND95(double A, double B, double FA, double TARGET, int32_t DIM, NP_PWORK_ARRAY P,
              int32_t NDIM, int32_t& EVALS, CI_STAT& STAT, MODEL_PTR M, const run_options& O) {
  double conv = O.ci_converge;
  double converge = __builtin_isgreater(conv, MACHINEEPSILON) ? conv : MACHINEEPSILON;
  int32_t maxiter = O.ci_maxits;
  // C(v) = 2 (TARGET - objective at v): positive inside the interval. The
  // first evaluation is the one at the bound.
  // A trial inside the bracket runs with the traps held: one whose
  // evaluation would have trapped (an overflow, say, where the likelihood
  // is not defined) has no criterion (NaN), and the search steps back
  // towards the estimate.
  bool at_bound = true;
  auto crit = [&](double v) {
    double f;
    if (at_bound) {
      f = bound_objective(v, DIM, NDIM, P, EVALS, M);
    } else {
      bool trapped = false;
      (void)probe_testlik(f, v, DIM, NDIM, P, EVALS, M, &trapped);
      if (trapped) return __builtin_nan("");
    }
    at_bound = false;
    fp_quiet q;
    return 2 * objective_diff(TARGET, f);
  };
  auto poll = [&](int32_t it) {
    poll_inspector([&] {
      return MSTRING("Computing CI for parameter ") + INT2STR(DIM, 1) + " iteration " + INT2STR(it, 1);
    });
  };
  double FB = crit(B);
  if (!opposite_signs(FA, FB)) {
    STAT = CI_NOTBOUND;
    return B;
  }
  if (__builtin_fabs(B) >= FAR_BOUND) bracket_outwards(A, B, FA, FB, crit);
  return illinois_bracketed(A, B, FA, FB, converge, maxiter, crit, poll, STAT);
}

void CI_STAT_REPORT(CI_STAT STAT, const char* MSG, int32_t PDIM, double P1, double P2,
                    const run_options& O) {
  MSTRING s;
  if (STAT == CI_NOTBOUND) {
    s = MSTRING(MSG) + " Interval for param " + INT2STR(PDIM, 1) + " not bound between " +
        REALSTRING(P1, 10, 4) + " and " + REALSTRING(P2, 10, 4);
  } else if (STAT == CI_MAXITS_STAT) {
    s = MSTRING(MSG) + " Interval for param " + INT2STR(PDIM, 1) + " did not converge to " +
        REALSTRING(O.ci_converge, 10, 3) + " in " + INT2STR(O.ci_maxits, 1) +
        " iterations";
  } else {
    return;
  }
  warning_line(s, CONSOLE_PAST_OUTPUT);
}

void COMPUTE_CIS(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY CI_UP,
                 NP_PWORK_ARRAY CI_LO, double LLIK, int32_t NDIM, int32_t& EVALS, MODEL_PTR M,
                 const run_options& O) {
  EVALS = 0;
  const double chisq = O.ci_chisq;
  const double delta = O.ci_limit_delta;
  check_ci_options(O);
  check_param_count(NDIM, "COMPUTE_CIS");
  double target;
  {
    fp_quiet q;
    target = LLIK + chisq;
  }
  CI_STAT stat = CI_SEARCHING;
  // Each search and its warning read CI_CONVERGE and CI_MAXITS as they are
  // then (their options left to the default): the evaluations of the
  // searches before may have changed them.
  for (int32_t x = 1; x <= NDIM; x++) {
    double p = *P[x];
    // Upper limit. A bound at (or within CI_LIMIT_DELTA of) the estimate
    // cannot be bracketed; the limit is then the estimate itself, never a
    // point on the wrong side of it.
    double b = *MAX[x] - delta;
    bound_objective(b, x, NDIM, P, EVALS, M);
    double up = FIND95(p, b, 2 * chisq, target, x, P, NDIM, EVALS, stat, M);
    if (__builtin_isless(up, p)) up = p;
    *CI_UP[x] = up;
    CI_STAT_REPORT(stat, "Upper", x, p, b);
    // Lower limit.
    b = *MIN[x] + delta;
    bound_objective(b, x, NDIM, P, EVALS, M);
    double lo = FIND95(p, b, 2 * chisq, target, x, P, NDIM, EVALS, stat, M);
    if (__builtin_isgreater(lo, p)) lo = p;
    *CI_LO[x] = lo;
    CI_STAT_REPORT(stat, "Lower", x, b, p);
  }
}
