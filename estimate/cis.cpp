// cis: likelihood confidence limits of a run's free parameters. For each
// parameter, with the others held at their estimates, the value on each side
// of the estimate at which the objective (minus the log-likelihood) has risen
// by CI_CHISQ above its minimum, searched between the estimate and the bound
// by regula falsi with the Illinois halving. A limit that cannot be
// bracketed, or whose search does not converge, is reported with a warning
// and the last value reached stands. Called by the model runner (PRINT_CI).
#include <cmath>
#include <cstdio>

#include "estimate/inspector.h"
#include "estimate/var_cov.h"
#include "front/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

double FIND95(double A, double B, double FA, double TARGET, int32_t DIM, NP_PWORK_ARRAY P,
              int32_t NDIM, int32_t& EVALS, CI_STAT& STAT, MODEL_PTR M) {
  double conv = GET_INTERNAL_R("CI_CONVERGE");
  double converge = __builtin_isgreater(conv, MACHINEEPSILON) ? conv : MACHINEEPSILON;
  int32_t maxiter = GET_INTERNAL_I("CI_MAXITS");
  // C(v) = 2 (TARGET - objective at v): positive inside the interval.
  auto crit = [&](double v) {
    double f = TESTLIK(v, DIM, NDIM, P, EVALS, M);
    fp_quiet q;
    return 2 * objective_diff(TARGET, f);
  };
  auto poll = [&](int32_t it) {
    USERDEBUG = IS_KEYPRESSED();
    if (USERDEBUG)
      INSPECTOR((MSTRING("Computing CI for parameter ") + INT2STR(DIM, 1) + " iteration " + INT2STR(it, 1)).view());
  };
  return illinois_root(A, B, FA, converge, maxiter, crit, poll, STAT);
}

void CI_STAT_REPORT(CI_STAT STAT, const char* MSG, int32_t PDIM, double P1, double P2) {
  MSTRING s;
  if (STAT == CI_NOTBOUND) {
    s = MSTRING("Warning: ") + MSG + " Interval for param " + INT2STR(PDIM, 1) + " not bound between " +
        REALSTRING(P1, 10, 4) + " and " + REALSTRING(P2, 10, 4);
  } else if (STAT == CI_MAXITS_STAT) {
    s = MSTRING("Warning: ") + MSG + " Interval for param " + INT2STR(PDIM, 1) + " did not converge to " +
        REALSTRING(GET_INTERNAL_R("CI_CONVERGE"), 10, 3) + " in " + INT2STR(GET_INTERNAL_I("CI_MAXITS"), 1) +
        " iterations";
  } else {
    return;
  }
  std::fputs(s.c_str(), stdout);
  std::fputc('\n', stdout);
}

void COMPUTE_CIS(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY CI_UP,
                 NP_PWORK_ARRAY CI_LO, double LLIK, int32_t NDIM, int32_t& EVALS, MODEL_PTR M) {
  EVALS = 0;
  double chisq = GET_INTERNAL_R("CI_CHISQ");
  double delta = GET_INTERNAL_R("CI_LIMIT_DELTA");
  // A rise of 0 or less has no limits: every search would end at the bound
  // and report it as the limit.
  if (!__builtin_isgreater(chisq, 0.0))
    FATALERROR(E_RUN, MSTRING("CI_CHISQ must be greater than 0 for confidence limits, it is ") +
                          REALSTRING(chisq, 10, 5));
  check_param_count(NDIM, "COMPUTE_CIS");
  double target;
  {
    fp_quiet q;
    target = LLIK + chisq;
  }
  CI_STAT stat = CI_SEARCHING;
  for (int32_t x = 1; x <= NDIM; x++) {
    double p = *P[x];
    // Upper limit. A bound at (or within CI_LIMIT_DELTA of) the estimate
    // cannot be bracketed; the limit is then the estimate itself, never a
    // point on the wrong side of it.
    double b = *MAX[x] - delta;
    TESTLIK(b, x, NDIM, P, EVALS, M);
    double up = FIND95(p, b, 2 * chisq, target, x, P, NDIM, EVALS, stat, M);
    if (__builtin_isless(up, p)) up = p;
    *CI_UP[x] = up;
    CI_STAT_REPORT(stat, "Upper", x, p, b);
    // Lower limit.
    b = *MIN[x] + delta;
    TESTLIK(b, x, NDIM, P, EVALS, M);
    double lo = FIND95(p, b, 2 * chisq, target, x, P, NDIM, EVALS, stat, M);
    if (__builtin_isgreater(lo, p)) lo = p;
    *CI_LO[x] = lo;
    CI_STAT_REPORT(stat, "Lower", x, b, p);
  }
}
