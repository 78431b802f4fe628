// hills, the simplex: DO_SIMPLEX (METHOD "SIMPLEX"), Nelder and Mead's
// downhill simplex after Numerical Recipes' amoeba, whose trial points go
// through the bound-checking objective. See hills.h.
#include <cmath>
#include <vector>

#include "estimate/hills.h"
#include "front/init_zav.h"
#include "interp/files.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

// Coordinate i of vertex j in the N x (N+1) row-major vertex matrix.
inline double& pm(REAL_A_PTR P_MAT, int32_t N, int32_t i, int32_t j) {
  return P_MAT[(i - 1) * (N + 1) + j];
}

// The coordinate in which initial vertex j differs from START: a step of a
// tenth of the distance to the nearer bound, or of |START| (1 when START is
// 0) when that is smaller, taken towards the farther bound, so the vertex
// lies inside [LOW, HIGH]. A start on a bound measures from the other one.
double initial_vertex(double start, double low, double high) {
  double dlo = start / 2 - low / 2;  // halved distances: no overflow at +-2^1023
  double dhi = high / 2 - start / 2;
  double nearer = std::min(dlo, dhi);
  if (!(nearer > 0)) nearer = std::max(dlo, dhi);
  if (!(nearer > 0)) return start;  // LOW = HIGH: no room to move
  double scale = start == 0 ? 1.0 : std::fabs(start);
  double step = 0.1 * std::min(scale, 2 * std::min(nearer, 0x1p1021));
  return dhi >= dlo ? start + step : start - step;
}

}  // namespace

void COMPUTE_PSUM(REAL_A_PTR P_MAT, REAL_A_PTR PSUM, int32_t N) {
  for (int32_t i = 1; i <= N; ++i) {
    double s = 0;
    for (int32_t j = 1; j <= N + 1; ++j) s += pm(P_MAT, N, i, j);
    PSUM[i] = s;
  }
}

double AMOTRY(REAL_A_PTR PTRY, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY P,
              REAL_A_PTR P_MAT, REAL_A_PTR Y, REAL_A_PTR PSUM, int32_t N, int32_t IHI,
              int32_t& EVALS_, double FAC, MODEL_PTR M) {
  if (DEBUG > 2) {
    if (FAC == -SIMPLEX_ALPHA) console_line("alpha expansion");
    else if (FAC == SIMPLEX_BETA) console_line("beta contraction");
    else if (FAC == SIMPLEX_GAMMA) console_line("gamma extrapolation");
  }
  double f1 = (1 - FAC) / N;
  double f2 = f1 - FAC;
  for (int32_t k = 1; k <= N; ++k) {
    PTRY[k] = PSUM[k] * f1 - pm(P_MAT, N, k, IHI) * f2;
    *P[k] = PTRY[k];
  }
  double ytry = CONSTRAIN_FUNC(N, P, MIN, MAX, EVALS_, M);
  if (ytry < Y[IHI]) {
    Y[IHI] = ytry;
    for (int32_t k = 1; k <= N; ++k) {
      PSUM[k] += PTRY[k] - pm(P_MAT, N, k, IHI);
      pm(P_MAT, N, k, IHI) = PTRY[k];
    }
  }
  return ytry;
}

void SIMPLEX(const optimiser_input& in, optimiser_result& out, REAL_A_PTR P_MAT, REAL_A_PTR Y) {
  const int32_t N = in.n;
  NP_PWORK_ARRAY P = in.p, MIN = in.min, MAX = in.max;
  const MODEL_PTR M = in.m;
  int32_t& ITER = out.iter;
  int32_t& EVALS_ = out.evals;
  double& DEL = out.del;
  std::vector<double> psum(size_t(N) + 1), ptry(size_t(N) + 1);
  ITER = 0;
  EVALS_ = 0;
  COMPUTE_PSUM(P_MAT, psum.data(), N);
  for (;;) {
    int32_t ilo = 1, ihi, inhi;
    if (Y[1] <= Y[2]) {
      ihi = 2;
      inhi = 1;
    } else {
      ihi = 1;
      inhi = 2;
    }
    for (int32_t i = 1; i <= N + 1; ++i) {
      if (Y[i] < Y[ilo]) ilo = i;
      if (Y[i] > Y[ihi]) {
        inhi = ihi;
        ihi = i;
      } else if (Y[i] > Y[inhi] && i != ihi) {
        inhi = i;
      }
    }
    DEL = std::fabs(Y[ihi] - Y[ilo]);
    auto converged = [&] {
      if (change_converged(DEL)) out.zflag = ZSTAT_CONVERGED;
      return false;
    };
    // The inspector is polled after the moves, below, as before the ranking.
    if (end_of_iteration(in, out, {true, Y[ihi], DEL, ITER, nullptr}, converged)) return;
    ++ITER;
    double ytry = AMOTRY(ptry.data(), MIN, MAX, P, P_MAT, Y, psum.data(), N, ihi, EVALS_,
                         -SIMPLEX_ALPHA, M);
    if (ytry < Y[ilo]) {
      AMOTRY(ptry.data(), MIN, MAX, P, P_MAT, Y, psum.data(), N, ihi, EVALS_, SIMPLEX_GAMMA, M);
    } else if (ytry >= Y[inhi]) {
      double ysave = Y[ihi];
      ytry = AMOTRY(ptry.data(), MIN, MAX, P, P_MAT, Y, psum.data(), N, ihi, EVALS_, SIMPLEX_BETA, M);
      if (ytry >= ysave) {
        for (int32_t i = 1; i <= N + 1; ++i) {
          if (i == ilo) continue;
          for (int32_t k = 1; k <= N; ++k) {
            double& c = pm(P_MAT, N, k, i);
            c = c / 2 + pm(P_MAT, N, k, ilo) / 2;
            *P[k] = c;
          }
          Y[i] = CONSTRAIN_FUNC(N, P, MIN, MAX, EVALS_, M);
        }
        COMPUTE_PSUM(P_MAT, psum.data(), N);
      }
    }
    if (DEBUG > 1) {
      console_line(MSTRING("Simplex it: ") + INT2STR(ITER, 1) + " (" + INT2STR(EVALS_, 1) +
               ") ll = " + real_fixed_text(Y[ihi], 5, 4) + " d(ll) = " + real_fixed_text(DEL, 9, 8));
      for (int32_t k = 1; k <= N; ++k)
        console_write((MSTRING(" P[") + INT2STR(k, 1) + "]=" +
                          real_fixed_text(pm(P_MAT, N, k, ihi), 8, 8)).view());
      console_line();
    }
    poll_inspector([&] { return MSTRING("In simplex iteration ") + INT2STR(ITER, 1); });
  }
}

void downhill_simplex(const optimiser_input& in, optimiser_result& out) {
  const int32_t N = in.n;
  NP_PWORK_ARRAY START = in.start, MIN = in.min, MAX = in.max, P = in.p;
  const MODEL_PTR M = in.m;
  double& LL = out.ll;
  double& DEL = out.del;
  int32_t& ITER = out.iter;
  int32_t& EVALS = out.evals;
  int32_t& ZFLAG = out.zflag;
  ZFLAG = ZSTAT_NOTDONE;
  EVALS = 0;
  ITER = 0;
  DEL = 0;
  if (N == 0) {  // no vertices to rank: one evaluation, as the other methods do
    LL = objective(N, P, EVALS, M);
    ZFLAG = ZSTAT_CONVERGED;
    return;
  }
  std::vector<double> p_mat(size_t(N) * size_t(N + 1) + 1), y(size_t(N) + 2);
  for (int32_t j = 1; j <= N + 1; ++j)
    for (int32_t i = 1; i <= N; ++i) {
      double s = *START[i];
      if (i == j) s = initial_vertex(s, *MIN[i], *MAX[i]);
      pm(p_mat.data(), N, i, j) = s;
    }
  for (int32_t j = 1; j <= N + 1; ++j) {
    for (int32_t i = 1; i <= N; ++i) *P[i] = pm(p_mat.data(), N, i, j);
    y[size_t(j)] = objective(N, P, EVALS, M);
  }
  SIMPLEX(in, out, p_mat.data(), y.data());
  if (DEBUG > 19) {
    for (int32_t j = 1; j <= N + 1; ++j) {
      WRITELN_FILE(FOUT, (MSTRING("y, ylik ") + INT2STR(j, 2) + " " +
                          real_fixed_text(y[size_t(j)], 10, 10)).view());
      MSTRING line;
      for (int32_t i = 1; i <= N; ++i) WRITE_FILE(FOUT, real_fixed_text(pm(p_mat.data(), N, i, j), 10, 10).view());
      WRITELN_FILE(FOUT, "");
    }
  }
  int32_t best = 1;
  for (int32_t j = 1; j <= N + 1; ++j)
    if (y[size_t(j)] <= y[size_t(best)]) best = j;
  for (int32_t i = 1; i <= N; ++i) *P[i] = pm(p_mat.data(), N, i, best);
  LL = y[size_t(best)];
}

void DO_SIMPLEX(ZAV_OPTIMISER_ARGS) {
  const optimiser_input in{N, START, MIN, MAX, P, SECONDS, DAY, M, CG_NONE};
  optimiser_result out{LL, DEL, ITER, EVALS, ZFLAG};
  downhill_simplex(in, out);
}
