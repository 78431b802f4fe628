// hills, simulated annealing: DO_SIMANN (METHOD "ANNEALING") and its search
// SA, after Corana, Marchesi, Martini and Ridella: moves along one coordinate
// at a time within per-parameter step lengths, Metropolis acceptance of worse
// points, step lengths kept in an acceptance band, geometric cooling and a
// stop rule over the last SA_EPS_NUMBER temperatures. It maximises the
// log-likelihood F = -FUNC. Its uniform deviates come from the program's
// generator RAND, not reseeded here, so a run repeats exactly after the same
// SEED or RANDOMSEED. See hills.h.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimate/hills.h"
#include "front/init_zav.h"
#include "interp/files.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

MSTRING rs(double x) { return REALSTRING(x, 12, 5); }
MSTRING k10(int32_t k) { return INT2STR(k, 10); }

// The search's working state, one record per call.
struct sa_state {
  int32_t n;
  NP_PWORK_ARRAY low, high, p;
  std::vector<double> x;      // the current point
  std::vector<double> xp;     // the trial point
  std::vector<double> vm;     // step lengths
  std::vector<double> pbest;  // the best point
  std::vector<double> fstar;  // end-of-temperature values, 1..neps
  std::vector<int32_t> nacp;  // accepted moves per coordinate
  int32_t nacc = 0, nobds = 0;
  double t = 0;
};

void point_rows(const sa_state& s) {
  console_line("Param      Current parameter  Trial parameter");
  for (int32_t k = 1; k <= s.n; ++k)
    console_line(k10(k) + " " + rs(s.x[size_t(k)]) + "       " + rs(s.xp[size_t(k)]));
}

void PRT3(const sa_state& s, double f) {
  console_line("");
  console_line(MSTRING("Initial llik: ") + rs(f));
  point_rows(s);
  console_line("  Point rejected as out of bounds");
}

void PRT4(const sa_state& s, double f, double fp) {
  console_line("");
  console_line(MSTRING("Initial llik: ") + rs(f) + " Resulting llik: " + rs(fp));
  point_rows(s);
}

void PRT8(const sa_state& s, int32_t iter, int32_t evals) {
  console_line(MSTRING("Intermediate result after step length adjustment, iter ") + INT2STR(iter, 1) +
           " (" + INT2STR(evals, 1) + ")");
  console_line("  Parameter New step length  Current parameter   Best parameter");
  for (int32_t k = 1; k <= s.n; ++k)
    console_line(k10(k) + " " + rs(s.vm[size_t(k)]) + "       " + rs(s.x[size_t(k)]) + "       " +
             rs(s.pbest[size_t(k)]));
  console_line("");
}

void PRT9(const sa_state& s, int32_t iter, int32_t evals, double fopt, double del, int32_t nnew,
          int32_t nup, int32_t ndown, int32_t nrej, int32_t lnobds) {
  console_line(MSTRING("End of temperature reduction cycle, iter ") + INT2STR(iter, 1) + " (" +
           INT2STR(evals, 1) + ") Temperature: " + rs(s.t));
  console_line(MSTRING("Max loglik: ") + rs(fopt) + " del LL: " + rs(del) + "  New maxima : " +
           INT2STR(nnew, 1));
  console_line(MSTRING("Moves uphill: ") + INT2STR(nup, 1) + " Accepted downhill: " + INT2STR(ndown, 1) +
           " Rejected downhill: " + INT2STR(nrej, 1));
  console_line(MSTRING("Out of bounds adjustments: ") + INT2STR(lnobds, 1));
  console_line(" Parameter New step length    Best parameter");
  for (int32_t k = 1; k <= s.n; ++k)
    console_line(k10(k) + " " + rs(s.vm[size_t(k)]) + "         " + rs(s.pbest[size_t(k)]));
  console_line("");
}

// A uniform draw in [low, high], its arithmetic taken in halves so that the
// default bounds (+-2^1023) do not overflow; the generator's values slightly
// above 1 are held at high.
double uniform_in(double low, double high) {
  double v = 2 * (low / 2 + RAND() * (high / 2 - low / 2));
  return std::clamp(v, low, high);
}

// The search proper. Returns with ZFLAG set; the current point is in s.x,
// the best in s.pbest, FOPT the best log-likelihood.
void SA(sa_state& s, const optimiser_input& in, optimiser_result& out) {
  double& FOPT = out.ll;
  double& DEL = out.del;
  int32_t& ITER = out.iter;
  int32_t& EVALS_ = out.evals;
  int32_t& ZFLAG = out.zflag;
  const MODEL_PTR M = in.m;
  const int32_t n = s.n;
  const int32_t ns = std::max<int32_t>(SA_ADJ_CYCLES, 1);
  const int32_t nt = SA_STEPS;
  const int32_t neps = int32_t(s.fstar.size()) - 1;
  const double rt = SA_COOLING;
  const double c = SA_STEPLENGTH_ADJ;
  s.nacc = 0;
  s.nobds = 0;
  EVALS_ = 0;
  ZFLAG = ZSTAT_NOTDONE;
  for (int32_t k = 1; k <= n; ++k) {
    *s.p[k] = s.xp[size_t(k)];
    s.pbest[size_t(k)] = s.x[size_t(k)];
    s.nacp[size_t(k)] = 0;
  }
  for (int32_t i = 1; i <= neps; ++i) s.fstar[size_t(i)] = NEGINFPATTERN;
  double f = -objective(n, s.p, EVALS_, M);
  FOPT = f;
  s.fstar[1] = f;
  for (;;) {
    int32_t nup = 0, ndown = 0, nrej = 0, nnew = 0, lnobds = 0;
    ++ITER;
    for (int32_t m = 1; m <= nt; ++m) {
      for (int32_t j = 1; j <= ns; ++j) {
        for (int32_t h = 1; h <= n; ++h) {
          const size_t hh = size_t(h);
          for (int32_t i = 1; i <= n; ++i) s.xp[size_t(i)] = s.x[size_t(i)];
          // x + (2u - 1) vm, in halves: a huge step length cannot overflow.
          double half = s.x[hh] / 2 + (2 * RAND() - 1) * (s.vm[hh] / 2);
          double lo = *s.low[h], hi = *s.high[h];
          if (half < lo / 2 || half > hi / 2) {
            s.xp[hh] = uniform_in(lo, hi);
            ++lnobds;
            ++s.nobds;
            if (DEBUG > 2) PRT3(s, f);
          } else {
            s.xp[hh] = std::clamp(2 * half, lo, hi);
          }
          for (int32_t i = 1; i <= n; ++i) *s.p[i] = s.xp[size_t(i)];
          double fp = -objective(n, s.p, EVALS_, M);
          if (DEBUG > 2) PRT4(s, f, fp);
          // Inside a temperature the iteration limit counts the temperatures
          // already finished, so MAXITER = 1 ends at the end of the first.
          // The inspector is polled after the move is taken or refused, below.
          if (end_of_iteration(in, out, {false, 0, 0, ITER - 1, nullptr}, no_own_test)) return;
          if (fp >= f) {
            s.x = s.xp;
            ++s.nacc;
            ++s.nacp[hh];
            ++nup;
            f = fp;
            if (DEBUG > 2) console_line(MSTRING("Uphill point accepted: ") + rs(fp));
            if (fp >= FOPT) {
              s.pbest = s.xp;
              FOPT = fp;
              ++nnew;
              if (DEBUG > 2) console_line(MSTRING("new optimum found: ") + rs(fp));
            }
          } else {
            double pr = TRUNCEXP((fp - f) / s.t);
            double u = RAND();
            if (pr > u) {
              s.x = s.xp;
              ++s.nacc;
              ++s.nacp[hh];
              ++ndown;
              f = fp;
              if (DEBUG > 2) console_line(MSTRING("Downhill point accepted: ") + rs(fp));
            } else {
              ++nrej;
              if (DEBUG > 2) console_line(MSTRING("Downhill point rejected: ") + rs(fp));
            }
          }
          poll_inspector([&] {
            return MSTRING("In SA. Dim.") + INT2STR(h, 1) + " cycle " + INT2STR(j, 1) + " step " +
                   INT2STR(m, 1) + " iteration " + INT2STR(ITER, 1);
          });
        }
      }
      // Step lengths towards an acceptance ratio between LB and 1 - LB.
      SA_ADJ_LOWERBOUND = std::clamp(SA_ADJ_LOWERBOUND, 0.0, 0.5);
      const double lb = SA_ADJ_LOWERBOUND, ub = 1 - lb;
      for (int32_t k = 1; k <= n; ++k) {
        const size_t kk = size_t(k);
        double r = double(s.nacp[kk]) / double(ns);
        if (!SA_ALT_ADJUSTMENT) {
          if (r > ub) s.vm[kk] = s.vm[kk] * (1 + c * (r - ub) / lb);
          else if (r < lb) s.vm[kk] = s.vm[kk] / (1 + c * (lb - r) / lb);
        } else {
          if (r > ub) s.vm[kk] = s.vm[kk] * std::exp(1.5 * c * (r - lb));
          else if (r < lb) s.vm[kk] = s.vm[kk] * std::exp(1.5 * c * (r - ub));
        }
        double range_half = *s.high[k] / 2 - *s.low[k] / 2;
        if (s.vm[kk] / 2 > range_half) s.vm[kk] = 2 * std::min(range_half, 0x1p1022);
      }
      if (DEBUG > 2 && DOPRINT(ITER)) PRT8(s, ITER, EVALS_);
      for (int32_t k = 1; k <= n; ++k) s.nacp[size_t(k)] = 0;
    }
    s.fstar[1] = f;
    DEL = FOPT - f;
    // The temperature's own progress block, then the stop test over the
    // last temperatures.
    if (DOPRINT(ITER)) PRT9(s, ITER, EVALS_, FOPT, DEL, nnew, nup, ndown, nrej, lnobds);
    auto quit = [&] {
      bool q = change_converged(DEL);
      for (int32_t i = 1; q && i <= neps; ++i)
        if (!change_converged(std::fabs(f - s.fstar[size_t(i)]))) q = false;
      if (!q) return false;
      s.x = s.pbest;
      ZFLAG = ZSTAT_CONVERGED;
      return true;
    };
    if (end_of_iteration(in, out, {false, 0, 0, ITER, nullptr}, quit)) return;
    s.t = rt * s.t;
    for (int32_t i = neps; i >= 2; --i) s.fstar[size_t(i)] = s.fstar[size_t(i - 1)];
    f = FOPT;
    s.x = s.pbest;
  }
}

// The most temperatures the stop rule compares. Each temperature costs at
// least SA_STEPS * SA_ADJ_CYCLES evaluations per parameter, so a longer
// memory could never be filled; larger values are refused before anything
// is allocated (the end-of-temperature values take 8 bytes each).
constexpr int32_t SA_MAX_EPS_NUMBER = 10000;

}  // namespace

// The current point is kept in an array of its own and written back to the
// start slots when the search ends, so that a later chain step, whose start
// slots are the parameters themselves, keeps current and trial points apart.
void annealing(const optimiser_input& in, optimiser_result& out) {
  const int32_t N = in.n;
  NP_PWORK_ARRAY START = in.start, MIN = in.min, MAX = in.max, P = in.p;
  double& LL = out.ll;
  double& DEL = out.del;
  int32_t& ITER = out.iter;
  int32_t& EVALS = out.evals;
  int32_t& ZFLAG = out.zflag;
  if (SA_EPS_NUMBER > SA_MAX_EPS_NUMBER)
    FATALERROR(E_RUN, MSTRING("SA_EPS_NUMBER may compare at most ") + INT2STR(SA_MAX_EPS_NUMBER, 1) +
                          " temperatures");
  ZFLAG = ZSTAT_NOTDONE;
  EVALS = 0;
  ITER = 0;
  DEL = 0;
  sa_state s;
  s.n = N;
  s.low = MIN;
  s.high = MAX;
  s.p = P;
  const size_t n1 = size_t(N) + 1;
  s.x.assign(n1, 0.0);
  s.xp.assign(n1, 0.0);
  s.vm.assign(n1, 0.0);
  s.pbest.assign(n1, 0.0);
  s.nacp.assign(n1, 0);
  s.fstar.assign(size_t(std::max<int32_t>(SA_EPS_NUMBER, 1)) + 1, 0.0);
  for (int32_t k = 1; k <= N; ++k) {
    s.vm[size_t(k)] = SA_STEPLENGTH;
    if (std::isgreater(*START[k], *MAX[k]) || std::isless(*START[k], *MIN[k])) {
      ZFLAG = ZSTAT_OUTOFBOUNDS;
      return;
    }
    s.x[size_t(k)] = *START[k];
    s.xp[size_t(k)] = *START[k];
  }
  if (!(SA_TEMPERATURE > 0)) {
    ZFLAG = ZSTAT_BADTEMP;
    return;
  }
  if (DEBUG > 0) {
    console_line(MSTRING("Simulated Annealing over ") + INT2STR(N, 1) + " params");
    console_line(MSTRING("SA_TEMPERATURE: ") + REALSTRING(SA_TEMPERATURE, 12, 8));
    console_line(MSTRING("SA_COOLING: ") + REALSTRING(SA_COOLING, 12, 8));
    console_line(MSTRING("SA_ADJ_CYCLES: ") + INT2STR(SA_ADJ_CYCLES, 1));
    console_line(MSTRING("SA_STEPS: ") + INT2STR(SA_STEPS, 1));
    console_line(MSTRING("SA_EPS_NUMBER: ") + INT2STR(SA_EPS_NUMBER, 1));
    console_line(MSTRING("MAXEVALS: ") + INT2STR(MAXEVALS, 1));
    console_line(MSTRING("MAXITER: ") + INT2STR(MAXITER, 1));
    console_line(MSTRING("SA_STEPLENGTH: ") + REALSTRING(SA_STEPLENGTH, 12, 5));
    console_line(MSTRING("SA_STEPLENGTH_ADJ: ") + REALSTRING(SA_STEPLENGTH_ADJ, 12, 5));
    console_line(MSTRING("RANDOMSEED: ") + INT2STR(RANDSEED, 1));
  }
  s.t = SA_TEMPERATURE;
  SA(s, in, out);
  for (int32_t k = 1; k <= N; ++k) *START[k] = s.x[size_t(k)];
  for (int32_t k = 1; k <= N; ++k) *P[k] = s.pbest[size_t(k)];
  LL = -LL;
  WRITELN_FILE(FOUT, (MSTRING("Final temperature: ") + rs(s.t)).view());
  WRITELN_FILE(FOUT, "Param  Final step length");
  for (int32_t k = 1; k <= N; ++k) WRITELN_FILE(FOUT, (k10(k) + "  " + rs(s.vm[size_t(k)])).view());
  if (DEBUG > 0) {
    console_line("Simulated annealing results:");
    console_line(MSTRING("Final temperature: ") + rs(s.t));
    console_line("Final step length");
    for (int32_t k = 1; k <= N; ++k) console_line(k10(k) + "  " + rs(s.vm[size_t(k)]));
    console_line(MSTRING(" LogLikelihood: ") + rs(LL) + " Iterations " + INT2STR(ITER, 1));
    console_line(MSTRING("  Evals: ") + INT2STR(EVALS, 1) + "  Accepted: " + INT2STR(s.nacc, 1) +
             "  Out of bounds: " + INT2STR(s.nobds, 1));
    console_line(ZSTAT_STR[ZFLAG]);
  }
}

void DO_SIMANN(ZAV_OPTIMISER_ARGS) {
  const optimiser_input in{N, START, MIN, MAX, P, SECONDS, DAY, M, CG_NONE};
  optimiser_result out{LL, DEL, ITER, EVALS, ZFLAG};
  annealing(in, out);
}
