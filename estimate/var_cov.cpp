// var_cov: the variance-covariance matrix of a model run's free parameters,
// as the inverse of an information matrix built from finite differences of
// the objective FUNC: the outer product of the per-row scores
// (COMPUTE_V_COV, setting INFO_METHOD1) or the mixed second differences
// (COMPUTE_V_COV2, INFO_METHOD2); INVERT, Gauss-Jordan elimination with full
// pivoting; TESTLIK, the objective with one parameter moved; CALCFG, the
// gradient of the conjugate-gradient optimiser. Called by the model runner
// (MAXIMIZE_IT), the optimisers and the confidence-limit search.
#include "estimate/var_cov.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "estimate/inspector.h"
#include "front/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

inline double& mat(REAL_A_PTR V, int32_t n, int32_t i, int32_t j) {
  return V[int64_t(i - 1) * n + j];
}

MSTRING digits(int32_t n) { return INT2STR(n, 1); }

// A zero-filled real array [1..n].
REAL_A_PTR new_reals(int64_t n) {
  auto* a = static_cast<double*>(std::calloc(size_t(n + 1), sizeof(double)));
  if (a == nullptr) FATALERROR(E_RUN, "Out of memory for the variance work arrays");
  return a;
}

// The larger of 0.1 and the value (0.1 for a value that is not a number):
// the base of the steps of CALCGRAD2 and CALCFG.
inline double step_base(double p) { return __builtin_isgreater(p, 0.1) ? p : 0.1; }

inline bool outside(double x, double lo, double hi) {
  return __builtin_isless(x, lo) || __builtin_isgreater(x, hi);
}

// The step flips its sign and shrinks until the trial point lies within
// the bounds; a step too small to move the point ends as 0.
void fit_step(double p, double& dx, double lo, double hi) {
  while (dx != 0 && outside(p + dx, lo, hi)) {
    dx = -0.9 * dx;
    if (__builtin_fabs(dx) < 1e-300) dx = 0;
  }
}

void dx_trace(int32_t i, int32_t its, double dx, double dllik) {
  MSTRING s = MSTRING("DX: param=") + INT2STR(i, 3) + " its=" + INT2STR(its, 3) +
              " dx=" + REALSTRING(dx, 10, 9) + " d_llik=" + REALSTRING(dllik, 10, 9);
  std::fputs(s.c_str(), stdout);
  std::fputc('\n', stdout);
}

void print_matrix(REAL_A_PTR V, int32_t n) {
  for (int32_t i = 1; i <= n; i++) {
    for (int32_t j = 1; j <= n; j++) {
      std::fputs(REALSTRING(mat(V, n, i, j), 10, 5).c_str(), stdout);
      std::fputc(' ', stdout);
    }
    std::fputc('\n', stdout);
  }
}

// The data set's per-row arrays for one objective evaluation, put back as
// they were afterwards.
struct row_arrays {
  DATA_VARS_PTR d;
  double* ilik;
  double* freq;
  explicit row_arrays(DATA_VARS_PTR set) : d(set), ilik(set ? set->ILIK : nullptr), freq(set ? set->FREQ : nullptr) {}
  void install(double* il, double* fr) {
    if (d == nullptr) return;
    d->ILIK = il;
    d->FREQ = fr;
  }
  ~row_arrays() {
    if (d == nullptr) return;
    d->ILIK = ilik;
    d->FREQ = freq;
  }
};

}  // namespace

// ---------------------------------------------------------------- helpers

void check_param_count(int32_t N, const char* who) {
  if (N > MAX_PARAMS || N < 0)
    FATALERROR(E_RUN, MSTRING(who) + ": " + digits(N) + " free parameters; at most " +
                          digits(MAX_PARAMS) + " can be estimated");
}

double objective_diff(double a, double b) {
  constexpr double cap = 0x1p1020;
  double d = a - b;
  if (__builtin_isnan(d)) return d;
  if (d > cap) return cap;
  if (d < -cap) return -cap;
  return d;
}

// ---------------------------------------------------------------- TESTLIK

double TESTLIK(double NEWP, int32_t DIM, int32_t NDIM, NP_PWORK_ARRAY PR, int32_t& EVALS, MODEL_PTR M) {
  double saved = *PR[DIM];
  *PR[DIM] = NEWP;
  double v = FUNC(NDIM, PR, EVALS, M);
  *PR[DIM] = saved;
  return v;
}

// ---------------------------------------------------------------- steps

void COMPUTE_DX_ARRAY(double LOGLIK, REAL_A_PTR DX, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MINV,
                      NP_PWORK_ARRAY MAXV, int32_t N_PARS, int32_t& EVALS, MODEL_PTR M) {
  for (int32_t i = 1; i <= N_PARS; i++) {
    double p = *P[i], lo = *MINV[i], hi = *MAXV[i];
    double dx = DX_START, dllik = 0;
    int32_t its = 0;
    bool done = false;
    while (!done) {
      its++;
      fit_step(p, dx, lo, hi);
      double trial = TESTLIK(p + dx, i, N_PARS, P, EVALS, M);
      {
        fp_quiet q;
        dllik = objective_diff(LOGLIK, trial);
        double d = __builtin_fabs(dllik);
        // A change that is not a number (the trial left the region where the
        // likelihood is defined) counts as too big: the step shrinks.
        if (__builtin_isnan(d) || d > DX_TOOBIG) {
          dx = dx - dx * 0.5;
          // The sign is kept: a negative step was chosen because the positive
          // side leaves the bounds.
          if (__builtin_fabs(dx) <= SQRTEPSILON) {
            dx = dx < 0 ? -SQRTEPSILON : SQRTEPSILON;
            done = true;
          }
        } else if (d >= DX_TOOSMALL) {
          done = true;
        } else {
          dx = dx * 0.5 + dx;
        }
      }
      if (its > DX_MAXITS) done = true;
      if (DEBUG >= 11) dx_trace(i, its, dx, dllik);
      poll_inspector([&] {
        return MSTRING("Computing dx array for param ") + digits(i) + " iteration " + digits(its);
      });
    }
    // The last change (growth, or the smallest step) was not tried: it must
    // still lie within the bounds.
    fit_step(p, dx, lo, hi);
    DX[i] = dx;
    if (DEBUG >= 6) dx_trace(i, its, dx, dllik);
  }
}

double COMPUTE_VAR(double X, double DY, int32_t LAST, REAL_A_PTR FREQS, REAL_A_PTR LIST,
                   REAL_A_PTR LISTA, REAL_A_PTR LISTB) {
  fp_quiet q;
  double sum = 0;
  for (int32_t r = 1; r <= LAST; r++) {
    double w = FREQS[r];
    if (!__builtin_isgreater(w, 0.0)) continue;
    sum += w * ((LISTA[r] - LIST[r]) / X) * ((LISTB[r] - LIST[r]) / DY);
  }
  return sum;
}

// ---------------------------------------------------------------- method 1

bool COMPUTE_V_COV(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, NP_PWORK_ARRAY MINV,
                   NP_PWORK_ARRAY MAXV, int32_t& EVALS, MODEL_PTR M) {
  std::fflush(stdout);
  EVALS = 0;
  if (N_PARS <= 0) return false;
  check_param_count(N_PARS, "COMPUTE_V_COV");
  delta_warnings_reset();
  DATA_VARS_PTR set = CUR_VARS;
  int32_t rows = set ? set->ROWS : 0;
  REAL_A_PTR freqs = new_reals(rows), list = new_reals(rows), lista = new_reals(rows),
             listb = new_reals(rows);
  REAL_A_PTR dx = new_reals(N_PARS);
  REAL_A_PTR V = V_CV_MAT;
  {
    row_arrays ra(set);
    ra.install(list, freqs);
    double loglik = FUNC(N_PARS, P_OUT, EVALS, M);
    ra.install(nullptr, nullptr);
    COMPUTE_DX_ARRAY(loglik, dx, P_OUT, MINV, MAXV, N_PARS, EVALS, M);
    for (int32_t I = 1; I <= N_PARS; I++) {
      ra.install(lista, nullptr);
      TESTLIK(*P_OUT[I] + dx[I], I, N_PARS, P_OUT, EVALS, M);
      for (int32_t J = 1; J <= I; J++) {
        if (J == I) {
          mat(V, N_PARS, I, I) = COMPUTE_VAR(dx[I], dx[I], rows, freqs, list, lista, lista);
        } else {
          ra.install(listb, nullptr);
          TESTLIK(*P_OUT[J] + dx[J], J, N_PARS, P_OUT, EVALS, M);
          double v = COMPUTE_VAR(dx[I], dx[J], rows, freqs, list, lista, listb);
          mat(V, N_PARS, I, J) = v;
          mat(V, N_PARS, J, I) = v;
        }
        poll_inspector([&] { return MSTRING("Computing COV[") + digits(I) + "," + digits(J) + "]"; });
      }
    }
  }
  std::free(freqs);
  std::free(list);
  std::free(lista);
  std::free(listb);
  std::free(dx);
  bool ok = INVERT(V, N_PARS);
  if (DEBUG >= 11) print_matrix(V, N_PARS);
  return ok;
}

// ---------------------------------------------------------------- method 2

double CALCGRAD2(int32_t I, int32_t J, int32_t N_PARS, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M) {
  double h = ROOT(MACHINEEPSILON, 4);
  double pi = *P[I], pj = *P[J];
  double dxi = step_base(pi) * h, dxj = step_base(pj) * h;
  *P[I] += dxi;
  *P[J] += dxj;
  double f1 = FUNC(N_PARS, P, EVALS, M);
  *P[I] -= 2 * dxi;
  double f2 = FUNC(N_PARS, P, EVALS, M);
  *P[J] -= 2 * dxj;
  double f3 = FUNC(N_PARS, P, EVALS, M);
  *P[I] += 2 * dxi;
  double f4 = FUNC(N_PARS, P, EVALS, M);
  // Put back exactly: undoing the moves by arithmetic can leave a rounding
  // error in the estimates.
  *P[I] = pi;
  *P[J] = pj;
  fp_quiet q;
  return (objective_diff(f1, f2) + objective_diff(f3, f4)) / (4 * dxi * dxj);
}

bool COMPUTE_V_COV2(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, int32_t& EVALS,
                    MODEL_PTR M) {
  EVALS = 0;
  if (N_PARS <= 0) return false;
  check_param_count(N_PARS, "COMPUTE_V_COV2");
  delta_warnings_reset();
  REAL_A_PTR V = V_CV_MAT;
  for (int32_t I = 1; I <= N_PARS; I++) {
    for (int32_t J = 1; J <= I; J++) {
      double v = CALCGRAD2(I, J, N_PARS, P_OUT, EVALS, M);
      mat(V, N_PARS, I, J) = v;
      mat(V, N_PARS, J, I) = v;
      if (DEBUG >= 16) {
        MSTRING s = MSTRING("i=") + digits(I) + " j=" + digits(J) + " = " + REALSTRING(v, 10, 10);
        std::fputs(s.c_str(), stdout);
        std::fputc('\n', stdout);
      }
      poll_inspector([&] { return MSTRING("Computing COV2[") + digits(I) + "," + digits(J) + "]"; });
    }
  }
  return INVERT(V, N_PARS);
}

// ---------------------------------------------------------------- INVERT

// Gauss-Jordan elimination with full pivoting, in place. The largest
// remaining element is the pivot (the first of equal ones); a zero pivot
// means the matrix is singular. Elements that are not finite numbers, before
// or after the elimination, make the matrix one that cannot be inverted.
bool INVERT(REAL_A_PTR CV, int32_t N) {
  if (N <= 0) return true;
  int64_t nn = int64_t(N) * N;
  for (int64_t k = 1; k <= nn; k++) {
    if (!std::isfinite(CV[k])) {
      std::fputs("Warning: the matrix has elements that are not finite numbers; it cannot be inverted\n",
                 stdout);
      return false;
    }
  }
  fp_quiet q;
  std::vector<uint8_t> pivoted(size_t(N) + 1, 0);
  std::vector<int32_t> pivot_row(size_t(N) + 1, 0);
  std::vector<int32_t> swaps;
  swaps.reserve(size_t(N));
  for (;;) {
    double big = -1;
    int32_t r = 0, c = 0;
    for (int32_t i = 1; i <= N; i++) {
      if (pivoted[i]) continue;
      const double* row = &CV[int64_t(i - 1) * N];
      for (int32_t j = 1; j <= N; j++) {
        if (pivoted[j]) continue;
        double a = __builtin_fabs(row[j]);
        if (a > big) {
          big = a;
          r = i;
          c = j;
        }
      }
    }
    if (r == 0) break;
    if (big == 0) {
      std::fputs("Warning: the matrix is singular\n", stdout);
      return false;
    }
    pivoted[c] = 1;
    pivot_row[c] = r;
    double* rc = &CV[int64_t(c - 1) * N];
    if (r != c) {
      double* rr = &CV[int64_t(r - 1) * N];
      for (int32_t j = 1; j <= N; j++) std::swap(rr[j], rc[j]);
      swaps.push_back(c);
    }
    double pinv = 1.0 / rc[c];
    rc[c] = 1.0;
    for (int32_t j = 1; j <= N; j++) rc[j] *= pinv;
    for (int32_t k = 1; k <= N; k++) {
      if (k == c) continue;
      double* rk = &CV[int64_t(k - 1) * N];
      double t = rk[c];
      if (t == 0) continue;
      rk[c] = 0;
      for (int32_t j = 1; j <= N; j++) rk[j] -= t * rc[j];
    }
  }
  for (size_t s = swaps.size(); s-- > 0;) {
    int32_t c = swaps[s], r = pivot_row[c];
    for (int32_t i = 1; i <= N; i++) {
      double* row = &CV[int64_t(i - 1) * N];
      std::swap(row[c], row[r]);
    }
  }
  for (int64_t k = 1; k <= nn; k++) {
    if (!std::isfinite(CV[k])) {
      std::fputs("Warning: the matrix is singular\n", stdout);
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- CALCFG

void CALCFG(int32_t N_PARS, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MINV, NP_PWORK_ARRAY MAXV, REAL_A_PTR G,
            double& LOGLIK, int32_t& EVALS, MODEL_PTR M) {
  LOGLIK = FUNC(N_PARS, P, EVALS, M);
  for (int32_t i = 1; i <= N_PARS; i++) {
    double p = *P[i], lo = *MINV[i], hi = *MAXV[i];
    double dx = step_base(p) * SQRTEPSILON;
    bool forward = __builtin_isless(p - dx, lo);
    if (forward && __builtin_isgreater(p + dx, hi)) {
      forward = false;
      if (__builtin_isless(p - dx, lo)) dx = (p - lo) * 0.75;
    }
    double f = LOGLIK;
    if (dx == 0) {
      // The bounds leave the parameter no room to move: no slope.
      G[i] = 0;
    } else if (forward) {
      *P[i] = p + dx;
      f = FUNC(N_PARS, P, EVALS, M);
      fp_quiet q;
      G[i] = objective_diff(f, LOGLIK) / dx;
    } else {
      *P[i] = p - dx;
      f = FUNC(N_PARS, P, EVALS, M);
      fp_quiet q;
      G[i] = objective_diff(LOGLIK, f) / dx;
    }
    *P[i] = p;
    if (DEBUG >= 10) std::fputc(forward ? 'F' : 'B', stdout);
    if (DEBUG >= 5) {
      MSTRING s = digits(i) + ": f(x): " + REALSTRING(LOGLIK, 8, 3) +
                  (forward ? " f(x+dx)= " : " f(x-dx)= ") + REALSTRING(f, 8, 4) + " dx: " +
                  REALSTRING(dx, 8, 4) + " f'(x)=" + REALSTRING(G[i], 8, 4);
      std::fputs(s.c_str(), stdout);
      std::fputc('\n', stdout);
    }
  }
}
