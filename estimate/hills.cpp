// hills: the services every optimiser shares (stop test, run clock, bound
// penalty, progress lines), Brent's one-dimensional search with its axis and
// direction forms, and DO_DIRECT, the axis-sweep optimiser of METHOD
// "DIRECT" and "POWELL". See hills.h for the module.
//
// Parameters without LOW/HIGH are bounded by the infinity sentinels
// (+-2^1023), so the width of a search interval may exceed the double range:
// differences and midpoints of abscissae are taken in halves (b/2 - a/2,
// exact for every ordinary range) and the parabolic step of Brent's search is
// computed in units scaled by a power of two when the numbers are huge.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "estimate/hills.h"
#include "front/init_zav.h"
#include "interp/brent.h"
#include "interp/files.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

const char* const ZSTAT_STR[10] = {"Not done",
                                   "Stopped after maximum function evaluations",
                                   "Stopped after maximum number of iterations",
                                   "Stopped after maximum time",
                                   "Stopped by termination file",
                                   "Converged normally",
                                   "Trouble converging in one dimension",
                                   "Starting value is not within min and max bounds",
                                   "Starting temperature is not positive",
                                   "Did not converge"};

int32_t RUNNINGTIME(int32_t SECONDS, int32_t DAY) {
  int32_t s, d;
  GETSTARTTIME(s, d);
  return (d - DAY) * 86400 + (s - SECONDS);
}

namespace {

// The stop rules of IS_DONE, each giving its stop code or ZSTAT_NOTDONE.
struct stop_context {
  int32_t iter, seconds, day;
};
using stop_rule = int32_t (*)(const stop_context&);

int32_t iteration_limit(const stop_context& c) {
  return c.iter >= MAXITER ? ZSTAT_MAXITER : ZSTAT_NOTDONE;
}
// The setting EVALS, which every evaluation counts, not the caller's copy.
int32_t evaluation_limit(const stop_context&) {
  return EVALS >= MAXEVALS ? ZSTAT_MAXEVALS : ZSTAT_NOTDONE;
}
int32_t time_limit(const stop_context& c) {
  return MAXTIME > 0 && RUNNINGTIME(c.seconds, c.day) > MAXTIME ? ZSTAT_MAXTIME : ZSTAT_NOTDONE;
}
// A time limit in force (MAXTIME > 0) keeps the termination file out of the
// test altogether, before the time has passed too: a run with a time limit
// stops by time only, and the file is looked for only when MAXTIME <= 0.
int32_t termination_file(const stop_context&) {
  return MAXTIME <= 0 && TERMFILE && EXISTS(TERMFILENAME.view()) ? ZSTAT_TERMFILE : ZSTAT_NOTDONE;
}

// In the order they are tried; the first that holds gives the code.
constexpr stop_rule STOP_RULES[] = {iteration_limit, evaluation_limit, time_limit, termination_file};

}  // namespace

// The rule of a looping chain (METHOD_LOOP), beside the stop rules of one
// step. A round whose steps all stop on a limit (each optimiser resets its
// counters, so the next round meets the same limit) and whose best objective
// is not lower by more than EPSILON than the best before the round ends the
// chain, with the last step's stop code.
bool chain_round_gained(double best, double best_before_round) {
  return best < best_before_round - STOPEPS;
}
// The stops that no further step can lift end a looping chain: time, the
// termination file, a start out of range, a bad temperature.
bool stop_ends_chain(int32_t zflag) {
  return zflag == ZSTAT_MAXTIME || zflag == ZSTAT_TERMFILE || zflag == ZSTAT_OUTOFBOUNDS ||
         zflag == ZSTAT_BADTEMP;
}

// The limits first, in STOP_RULES' order; when none holds, ZFLAG keeps what
// the optimiser set just before (ZSTAT_CONVERGED when change_converged held),
// so a limit reached in the iteration that converged replaces that code.
// Then the start file is rewritten, whatever the outcome.
void IS_DONE(MODEL_PTR M, int32_t ITER, int32_t EVALSNOW, int32_t SECONDS, int32_t DAY,
             int32_t& ZFLAG) {
  (void)EVALSNOW;
  const stop_context c{ITER, SECONDS, DAY};
  for (stop_rule rule : STOP_RULES)
    if (int32_t code = rule(c); code != ZSTAT_NOTDONE) {
      ZFLAG = code;
      break;
    }
  if (WRITESTARTFILE && M != nullptr) write_start_file(FREE_PARAMS, M);
}

double CONSTRAIN_FUNC(int32_t N, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                      int32_t& EVALS_, MODEL_PTR M) {
  for (int32_t k = 1; k <= N; ++k) {
    const char* side = nullptr;
    double bound = 0;
    if (!std::isgreaterequal(*P[k], *MIN[k])) {  // a NaN included
      side = " < LOW.";
      bound = *MIN[k];
    } else if (std::isgreater(*P[k], *MAX[k])) {
      side = " > HIGH.";
      bound = *MAX[k];
    }
    if (side == nullptr) continue;
    if (DEBUG > 5)
      console_line(MSTRING("Param ") + INT2STR(k, 1) + side + "  Returning a large pseudolikelihood");
    double half = std::fabs(*P[k] / 2 - bound / 2);  // |d|/2, a NaN taken as 0
    if (half != half) half = 0;
    double pen = std::max(LARGEST_LLIKELIHOOD, 0.5 * LARGEST_LLIKELIHOOD + std::log1p(half) + M_LN2);
    return std::max(pen, BOUND_PENALTY);
  }
  return objective(N, P, EVALS_, M);
}

bool DOPRINT(int32_t ITER) {
  if (VERBOSE) return true;
  return PRINT > 0 && ITER % PRINT == 0;
}

void PARTIALOUTPUT(NP_PWORK_ARRAY P, int32_t N, int32_t EVALS_, int32_t ITER, double LL, double DEL) {
  console_line(INT2STR(ITER, 1) + " (" + INT2STR(EVALS_, 1) + ")" + " ll: " + REALSTRING(-LL, 10, 2) +
           " del: " + REALSTRING(DEL, 10, 4));
  console_write(" P: ");
  for (int32_t k = 1; k <= N; ++k) console_write((REALSTRING(*P[k], 9, 3) + " ").view());
  console_line();
}

double DIRECTION_FUNC(double T, int32_t N, NP_PWORK_ARRAY P, REAL_A_PTR SAVE, REAL_A_PTR DIR,
                      int32_t& EVALS_, MODEL_PTR M) {
  for (int32_t k = 1; k <= N; ++k) {
    SAVE[k] = *P[k];
    *P[k] = *P[k] + T * DIR[k];
  }
  double v = objective(N, P, EVALS_, M);
  for (int32_t k = 1; k <= N; ++k) *P[k] = SAVE[k];
  return v;
}

// Brent's search along parameter AXIS (AXIS > 0) or along DIR from the
// current point, until it converges, LIMIT evaluations are spent or
// BRENT_ITS passes have run.
double BRENT(double AX, double BX, double CX, double TOL, double& XMIN, NP_PWORK_ARRAY P,
             REAL_A_PTR SAVE, REAL_A_PTR DIR, int32_t AXIS, int32_t N, int32_t& EVALS_,
             int32_t LIMIT, MODEL_PTR M) {
  auto along = [&](double u) {
    if (AXIS > 0) {
      *P[AXIS] = u;
      return objective(N, P, EVALS_, M);
    }
    return DIRECTION_FUNC(u, N, P, SAVE, DIR, EVALS_, M);
  };
  int32_t pass = 0;
  auto more = [&] { return EVALS_ < LIMIT && ++pass < BRENT_ITS; };
  double fmin = 0;
  brent_search(along, AX, BX, CX, TOL, more, XMIN, fmin);
  return fmin;
}

namespace {

// (bound - p)/s, the step that reaches a bound, with the numerator taken in
// halves and the ratio held within +-2^1023.
double step_to(double bound, double p, double s) {
  constexpr double LIMIT = 0x1p1023;
  double h = bound / 2 - p / 2;
  double as = std::fabs(s);
  double r;
  if (as >= 1 || std::fabs(h) <= as * (LIMIT / 2))
    r = (h / s) * 2;
  else
    r = (h < 0) != (s < 0) ? -LIMIT : LIMIT;
  return std::clamp(r, -LIMIT, LIMIT);
}

}  // namespace

void BRACKET_MINIMUM(double& A, double& B, double& C, int32_t N, NP_PWORK_ARRAY P,
                     NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, REAL_A_PTR DIR) {
  A = INFPATTERN;
  C = NEGINFPATTERN;
  for (int32_t k = 1; k <= N; ++k) {
    // A parameter whose bounds are equal has no room either way; with a
    // component of 0 it stays where it is and leaves the range to the others.
    if (DIR[k] == 0 && *MIN[k] == *MAX[k]) continue;
    double s = std::fabs(DIR[k]) >= LARGE_ZERO ? DIR[k] : std::copysign(LARGE_ZERO, DIR[k]);
    double t1 = step_to(*MAX[k], *P[k], s);
    double t2 = step_to(*MIN[k], *P[k], s);
    if (t1 < t2) std::swap(t1, t2);
    A = std::min(A, t1);
    C = std::max(C, t2);
  }
  B = A / 2 + C / 2;
}

void LINEAR_MINIMIZE(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, REAL_A_PTR SAVE,
                     REAL_A_PTR DIR, int32_t N, double& LL, int32_t& EVALS_, int32_t LIMIT,
                     MODEL_PTR M) {
  double a, b, c, t = 0;
  BRACKET_MINIMUM(a, b, c, N, P, MIN, MAX, DIR);
  // The search starts at the current point (T = 0), not at the middle of
  // the feasible range: started there, it can settle on the flat stretch
  // where every row's likelihood is held at SMALLEST_LIKELIHOOD and return
  // a point worse than the one it started from, which the conjugate
  // gradients would then report as converged. From T = 0 its result is
  // never worse than the current point.
  (void)b;
  LL = BRENT(a, 0.0, c, 0.0, t, P, SAVE, DIR, 0, N, EVALS_, LIMIT, M);
  for (int32_t k = 1; k <= N; ++k) {
    const double old = *P[k], s = DIR[k];
    double step = t * s;
    double v = old + step;
    // A step that a bound ended stops short of the end of the range (Brent's
    // last steps there are far below the abscissa's precision, so it ends
    // some ulps away) or an ulp past the bound, and a search that gains
    // nothing still moves by its least step, LARGE_ZERO: a parameter left
    // that close to one of its bounds (within 1e-12 relative to its value
    // and its step, or a few least steps) is put on the bound itself, so the
    // conjugate gradients see it there and search along the directions that
    // still have room.
    if (s != 0) {
      const double slack = 8 * LARGE_ZERO * std::fabs(s) +
                           1e-12 * (std::fabs(old) + std::fabs(v) + std::fabs(step));
      for (double bound : {*MIN[k], *MAX[k]}) {
        if (ISANINF(bound) || !(std::fabs(v - bound) <= slack || (bound == *MIN[k] ? v < bound : v > bound)))
          continue;
        v = bound;
        step = v - old;
        break;
      }
    }
    DIR[k] = step;
    *P[k] = v;
  }
}

void ORDER_DIMS(int32_t* DIMS, double* DLL, int32_t LAST, int32_t N) {
  if (LAST == -1) {
    for (int32_t i = 1; i <= N; ++i) {
      DIMS[i] = i;
      DLL[i] = 0;
    }
    return;
  }
  for (int32_t i = 1; i <= N - 1; ++i)
    for (int32_t j = i + 1; j <= N; ++j)
      if (DLL[DIMS[j]] > DLL[DIMS[i]]) std::swap(DIMS[i], DIMS[j]);
  if (DIMS[1] == LAST && N > 1) std::swap(DIMS[1], DIMS[2]);
}

namespace {

// The interval of one axis search. A bound left at an infinity sentinel (a
// parameter without LOW or HIGH) is replaced by a window of a thousand times
// the parameter's size around its current value: searched over +-2^1023,
// every trial but the start lands where each row's likelihood is held at
// SMALLEST_LIKELIHOOD, and the search would settle at its start and report
// convergence there. The window moves with the estimate from sweep to
// sweep, so a minimum farther out is still reached.
void axis_window(double& lo, double& hi, double p) {
  double w = 1000 * std::min(std::max(1.0, std::fabs(p)), 0x1p1000);
  if (ISNEGINF(lo)) lo = std::max(lo, p - w);
  if (ISINF(hi)) hi = std::min(hi, p + w);
}

}  // namespace

void direct_search(const optimiser_input& in, optimiser_result& out) {
  const int32_t N = in.n;
  NP_PWORK_ARRAY P = in.p;
  out.zflag = ZSTAT_NOTDONE;
  out.evals = 0;
  out.iter = 0;
  out.del = 0;
  std::vector<int32_t> dims(size_t(N) + 1);
  std::vector<double> dll(size_t(N) + 1);
  for (int32_t k = 1; k <= N; ++k) *P[k] = *in.start[k];
  int32_t last = -1;
  if (N == 0) {
    out.ll = objective(N, P, out.evals, in.m);
    out.zflag = ZSTAT_CONVERGED;
    return;
  }
  // The inspector is polled after each axis search, not at the iteration's end.
  auto converged = [&] {
    if (change_converged(out.del) && out.iter >= MINIMUM_ITS) out.zflag = ZSTAT_CONVERGED;
    return false;
  };
  do {
    ++out.iter;
    double old = out.ll;
    double tol = STOPEPS;
    if (MINIMUM_ITS > 0 && out.iter <= MINIMUM_ITS)
      tol = std::pow(10.0, double(std::min(MINIMUM_ITS - 1, 300))) * STOPEPS;
    double btol = std::max(MACHINEEPSILON, tol / (N + 1));
    ORDER_DIMS(dims.data(), dll.data(), last, N);
    for (int32_t i = 1; i <= N; ++i) {
      int32_t j = dims[size_t(i)];
      last = j;
      if (DEBUG > 10) console_line(INT2STR(i, 1) + " Dim " + INT2STR(j, 1) + " of " + INT2STR(N, 1));
      dll[size_t(j)] = out.ll;
      double lo = *in.min[j], hi = *in.max[j];
      axis_window(lo, hi, *P[j]);
      out.ll = BRENT(lo, *P[j], hi, btol, *P[j], P, nullptr, nullptr, j, N, out.evals, MAXEVALS, in.m);
      dll[size_t(j)] -= out.ll;
      poll_inspector([&] { return MSTRING("In direct iteration ") + INT2STR(out.iter, 1); });
    }
    out.del = std::fabs(old - out.ll);
  } while (!end_of_iteration(in, out, {true, out.ll, out.del, out.iter, nullptr}, converged));
}

void DO_DIRECT(ZAV_OPTIMISER_ARGS) {
  const optimiser_input in{N, START, MIN, MAX, P, SECONDS, DAY, M, CG_NONE};
  optimiser_result out{LL, DEL, ITER, EVALS, ZFLAG};
  direct_search(in, out);
}
