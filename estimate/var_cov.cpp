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
#include <cstring>
#include <vector>

#include "interp/inspector.h"
#include "estimate/likelihood.h"
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "numeric/mathlib.h"
#include "platform/console.h"
#include "numeric/strlib.h"

namespace {

inline double& mat(REAL_A_PTR V, int32_t n, int32_t i, int32_t j) {
  return V[int64_t(i - 1) * n + j];
}

// count zero-filled real arrays [1..n], one after the other in one block
// (the first array's pointer, which free takes). A block of the per-row
// arrays is large (32 MB for four at a million rows): LARGE_ROOM gives it
// in 2 MB pages, so that filling it meets 16 new pages rather than 8192.
REAL_A_PTR new_reals(int64_t n, int count = 1) {
  const size_t bytes = size_t(n + 1) * size_t(count) * sizeof(double);
  auto* a = static_cast<double*>(LARGE_ROOM(nullptr, bytes, 0));  // all of it is written
  if (a == nullptr) FATALERROR(E_RUN, "Out of memory for the variance work arrays");
  std::memset(a, 0, bytes);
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
  stdout_line(s);
}

void print_matrix(REAL_A_PTR V, int32_t n) {
  for (int32_t i = 1; i <= n; i++) {
    for (int32_t j = 1; j <= n; j++) {
      stdout_write(REALSTRING(mat(V, n, i, j), 10, 5));
      stdout_write(" ");
    }
    stdout_line();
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
    FATALERROR(E_RUN, MSTRING(who) + ": " + DECIMAL_STR(N) + " free parameters; at most " +
                          DECIMAL_STR(MAX_PARAMS) + " can be estimated");
}

double objective_diff(double a, double b) {
  constexpr double cap = 0x1p1020;
  double d = a - b;
  if (__builtin_isnan(d)) return d;
  if (d > cap) return cap;
  if (d < -cap) return -cap;
  return d;
}

// ---------------------------------------------------------------- probes

namespace {

bool unavailable = false;

// The exceptions that end the program while the traps are on.
constexpr int TRAPPED = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline bool defined_objective(double v) { return std::isfinite(v) && __builtin_fabs(v) < 0x1p1020; }

// A probe step that no longer moves the parameter.
inline bool step_too_small(double p, double d) {
  return !(d > 0) || !(d > __builtin_fabs(p) * (4 * MACHINEEPSILON)) || !(d > 1e-300);
}

// At most this many smaller steps are tried for one probe.
constexpr int MAX_SHRINKS = 8;

// The k-th free parameter's name, for the warnings.
MSTRING free_param_name(MODEL_PTR M, int32_t k) {
  if (M == nullptr || M->PARAMS == nullptr) return MSTRING();
  for (int32_t i = 1, n = 0; i <= M->NPARAM; ++i) {
    if (M->PARAMS[i]->CLASS != PARAM_FREE) continue;
    if (++n == k) return SYMNAME(M->PARAMS[i]->P);
  }
  return MSTRING();
}

// The matrix cannot be had: every element the infinity sentinel, and the
// warning that says why.
bool matrix_unavailable(REAL_A_PTR V, int32_t N, MODEL_PTR M, int32_t k, const char* why) {
  int64_t nn = int64_t(N) * N;
  for (int64_t i = 1; i <= nn; i++) V[i] = INFPATTERN;
  unavailable = true;
  MSTRING s(why);
  if (k > 0) {
    s = s + " of parameter " + DECIMAL_STR(k);
    MSTRING name = free_param_name(M, k);
    if (!name.empty()) s = s + " (" + name + ")";
  } else {
    s += " at the estimates";
  }
  s += ": the variance/covariance matrix is unavailable";
  warning_line(s, CONSOLE_PAST_OUTPUT);
  return false;
}

// The run contexts of the fault line, one per run in progress (a MODEL run
// from another model's PREITER block nests inside it).
struct run_note {
  ZAV_RUN_CONTEXT ctx;
  std::vector<ZAV_RUN_NAME> names;
};
std::vector<run_note> run_notes;

}  // namespace

namespace {

// Whether a guard replaced a row's likelihood in the last evaluation (the
// density of a rate below 0, say, at or below SMALLEST_LIKELIHOOD): the
// likelihood is not defined there. The counts come from the data loops, so
// a probe needs no per-row array (and PDATA's kept workers stay as they are).
bool guarded() { return any_guard(lik_guards_last); }

}  // namespace

bool probe_objective(double& v, int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M) {
  fp_quiet q;
  v = FUNC(N, P, EVALS, M);
  return !std::fetestexcept(TRAPPED) && defined_objective(v) && !guarded();
}

bool probe_testlik(double& v, double NEWP, int32_t DIM, int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS,
                   MODEL_PTR M, bool* trapped) {
  fp_quiet q;
  v = TESTLIK(NEWP, DIM, N, P, EVALS, M);
  const bool t = std::fetestexcept(TRAPPED) != 0;
  if (trapped != nullptr) *trapped = t;
  return !t && defined_objective(v) && !guarded();
}

bool vcv_unavailable() { return unavailable; }

void vcv_run_begin(MODEL_PTR M, int32_t RUN) {
  unavailable = false;
  run_note& n = run_notes.emplace_back();
  n.names.assign(size_t(FREE_PARAMS) + 1, ZAV_RUN_NAME{"", 0});
  int32_t k = 0;
  for (int32_t i = 1; M->PARAMS != nullptr && i <= M->NPARAM && k < FREE_PARAMS; ++i) {
    MODEL_PARAM_PTR par = M->PARAMS[i];
    if (par->CLASS != PARAM_FREE) continue;
    const STRING_TYPE& nm = par->P->SNAME;
    n.names[size_t(++k)] = ZAV_RUN_NAME{nm.S ? nm.S : "", uint32_t(nm.LEN)};
  }
  n.ctx = ZAV_RUN_CONTEXT{M->NUMB, RUN, k, n.names.data(), M->P, 0};
  // The list may have moved: only the newest entry is handed out.
  ZAV_SET_RUN_CONTEXT(&run_notes.back().ctx);
}

void vcv_run_end() {
  if (!run_notes.empty()) run_notes.pop_back();
  ZAV_SET_RUN_CONTEXT(run_notes.empty() ? nullptr : &run_notes.back().ctx);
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
      double trial = 0;
      bool defined = probe_testlik(trial, p + dx, i, N_PARS, P, EVALS, M);
      {
        fp_quiet q;
        dllik = objective_diff(LOGLIK, trial);
        double d = __builtin_fabs(dllik);
        // A change that is not a number, or a trial where the likelihood is
        // not defined, counts as too big: the step shrinks.
        if (!defined || __builtin_isnan(d) || d > DX_TOOBIG) {
          dx = dx - dx * 0.5;
          // A step of at most SQRTEPSILON, a negative one included, ends the
          // search at SQRTEPSILON; where that leaves the bounds (the
          // estimate within SQRTEPSILON of HIGH) it flips to the inside
          // again, so no trial lands outside them.
          if (dx <= SQRTEPSILON) {
            dx = SQRTEPSILON;
            fit_step(p, dx, lo, hi);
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
        return MSTRING("Computing dx array for param ") + DECIMAL_STR(i) + " iteration " + DECIMAL_STR(its);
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
  // Two rows' terms at a time (each division two rows' in one
  // instruction), each the same bits as alone, added in row order; a row
  // whose w is not above 0 adds nothing. (At 1,000,000 rows the divisions
  // one by one took a twentieth of a fit's time.)
  typedef double two __attribute__((vector_size(16)));
  auto at = [](REAL_A_PTR v, int32_t r) {
    two x;
    std::memcpy(&x, v + r, sizeof x);
    return x;
  };
  int32_t r = 1;
  for (; r < LAST; r += 2) {
    const two w = at(FREQS, r), l = at(LIST, r);
    const two t = w * ((at(LISTA, r) - l) / X) * ((at(LISTB, r) - l) / DY);
    if (__builtin_isgreater(w[0], 0.0)) sum += t[0];
    if (__builtin_isgreater(w[1], 0.0)) sum += t[1];
  }
  for (; r <= LAST; r++) {
    double w = FREQS[r];
    if (!__builtin_isgreater(w, 0.0)) continue;
    sum += w * ((LISTA[r] - LIST[r]) / X) * ((LISTB[r] - LIST[r]) / DY);
  }
  return sum;
}

// ---------------------------------------------------------------- method 1

bool COMPUTE_V_COV(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, NP_PWORK_ARRAY MINV,
                   NP_PWORK_ARRAY MAXV, int32_t& EVALS, MODEL_PTR M) {
  stdout_flush();
  EVALS = 0;
  unavailable = false;
  if (N_PARS <= 0) return false;
  check_param_count(N_PARS, "COMPUTE_V_COV");
  delta_warnings_reset();
  DATA_VARS_PTR set = CUR_VARS;
  int32_t rows = set ? set->ROWS : 0;
  REAL_A_PTR freqs = new_reals(rows, 4), list = freqs + (rows + 1), lista = list + (rows + 1),
             listb = lista + (rows + 1);
  REAL_A_PTR dx = new_reals(N_PARS);
  REAL_A_PTR V = V_CV_MAT;
  // 0 while the probes are defined; else the parameter whose probe is not
  // (-1: the estimates themselves).
  int32_t undefined = 0;
  {
    row_arrays ra(set);
    ra.install(list, freqs);
    double loglik = 0;
    if (!probe_objective(loglik, N_PARS, P_OUT, EVALS, M)) undefined = -1;
    ra.install(nullptr, nullptr);
    if (undefined == 0) COMPUTE_DX_ARRAY(loglik, dx, P_OUT, MINV, MAXV, N_PARS, EVALS, M);
    for (int32_t I = 1; I <= N_PARS && undefined == 0; I++) {
      ra.install(lista, nullptr);
      // The step search ends with a step it did not try: where the
      // likelihood is not defined there, the step shrinks towards the
      // estimate (within the bounds, since the step did) until it is.
      double f = 0;
      for (int shrinks = 0; !probe_testlik(f, *P_OUT[I] + dx[I], I, N_PARS, P_OUT, EVALS, M); shrinks++) {
        dx[I] /= 4;
        if (shrinks >= MAX_SHRINKS || step_too_small(*P_OUT[I], __builtin_fabs(dx[I]))) {
          undefined = I;
          break;
        }
      }
      for (int32_t J = 1; J <= I && undefined == 0; J++) {
        if (J == I) {
          mat(V, N_PARS, I, I) = COMPUTE_VAR(dx[I], dx[I], rows, freqs, list, lista, lista);
        } else {
          ra.install(listb, nullptr);
          if (!probe_testlik(f, *P_OUT[J] + dx[J], J, N_PARS, P_OUT, EVALS, M)) {
            undefined = J;
            break;
          }
          double v = COMPUTE_VAR(dx[I], dx[J], rows, freqs, list, lista, listb);
          mat(V, N_PARS, I, J) = v;
          mat(V, N_PARS, J, I) = v;
        }
        poll_inspector([&] { return MSTRING("Computing COV[") + DECIMAL_STR(I) + "," + DECIMAL_STR(J) + "]"; });
      }
    }
  }
  std::free(freqs);  // and list, lista, listb
  std::free(dx);
  if (undefined != 0)
    return matrix_unavailable(V, N_PARS, M, undefined,
                              undefined > 0 ? "the likelihood is not finite at the probes" : "the likelihood is not finite");
  bool ok = INVERT(V, N_PARS);
  if (DEBUG >= 11) print_matrix(V, N_PARS);
  return ok;
}

// ---------------------------------------------------------------- method 2

namespace {

// The mixed second difference with the steps dxi and dxj. With probes, each
// of the four objectives is a probe (traps held); false when one of them is
// not defined. The parameters are put back exactly either way: undoing the
// moves by arithmetic can leave a rounding error in the estimates.
bool grad2(int32_t I, int32_t J, double dxi, double dxj, int32_t N_PARS, NP_PWORK_ARRAY P, int32_t& EVALS,
           MODEL_PTR M, bool probes, double& out) {
  double pi = *P[I], pj = *P[J];
  double f[4];
  bool ok = true;
  auto eval = [&](int k) {
    if (!ok) return;
    if (probes) ok = probe_objective(f[k], N_PARS, P, EVALS, M);
    else f[k] = FUNC(N_PARS, P, EVALS, M);
  };
  *P[I] += dxi;
  *P[J] += dxj;
  eval(0);
  *P[I] -= 2 * dxi;
  eval(1);
  *P[J] -= 2 * dxj;
  eval(2);
  *P[I] += 2 * dxi;
  eval(3);
  *P[I] = pi;
  *P[J] = pj;
  if (!ok) return false;
  fp_quiet q;
  out = (objective_diff(f[0], f[1]) + objective_diff(f[2], f[3])) / (4 * dxi * dxj);
  return true;
}

// The room the bounds leave the probes p +- 2 d: the distance to the
// nearer bound (infinity without bounds).
double bound_room(double p, double lo, double hi) {
  fp_quiet q;
  double a = p - lo, b = hi - p;
  double r = __builtin_isless(a, b) ? a : b;
  return __builtin_isnan(r) ? 0.0 : r;
}

// The next smaller step of a parameter whose probes left its bounds or the
// region where the likelihood is defined: first the step relative to the
// parameter (h |p|, the specified step without its floor of 0.1), then a
// sixteenth of the step before, each held to a quarter of the room the
// bounds leave, so the farthest probe stays half way to the nearer bound.
double smaller_step(double p, double d, double room, double h) {
  fp_quiet q;
  double rel = __builtin_fabs(p) * h;
  double s = (rel > 0 && rel < d) ? rel : d / 16;
  if (__builtin_isgreater(s, room / 4)) s = room / 4;
  return s;
}

}  // namespace

double CALCGRAD2(int32_t I, int32_t J, int32_t N_PARS, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M) {
  double h = ROOT(MACHINEEPSILON, 4);
  double dxi = step_base(*P[I]) * h, dxj = step_base(*P[J]) * h;
  double v = 0;
  grad2(I, J, dxi, dxj, N_PARS, P, EVALS, M, false, v);
  return v;
}

// The specified steps max(0.1, p) h are kept wherever their probes (p +- 2
// step on the diagonal) lie within [LOW, HIGH] and the likelihood is defined
// at all of them, so such matrices are those of the plain method. A step
// whose probes leave the bounds, or meet a likelihood that is not defined,
// shrinks (smaller_step) and the element is computed again; the smaller
// step stays the parameter's step for the elements after it. A parameter
// without room (on its bound), or a probe still undefined after MAX_SHRINKS
// smaller steps, makes the matrix unavailable.
bool COMPUTE_V_COV2(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, int32_t& EVALS,
                    MODEL_PTR M) {
  EVALS = 0;
  unavailable = false;
  if (N_PARS <= 0) return false;
  check_param_count(N_PARS, "COMPUTE_V_COV2");
  delta_warnings_reset();
  REAL_A_PTR V = V_CV_MAT;
  const double h = ROOT(MACHINEEPSILON, 4);
  std::vector<double> d(size_t(N_PARS) + 1), room(size_t(N_PARS) + 1);
  for (int32_t i = 1; i <= N_PARS; i++) {
    double p = *P_OUT[i];
    d[i] = step_base(p) * h;
    room[i] = __builtin_inf();
    if (M != nullptr && M->MIN != nullptr && M->MAX != nullptr) room[i] = bound_room(p, *M->MIN[i], *M->MAX[i]);
    if (__builtin_isgreater(2 * d[i], room[i])) {
      if (!(room[i] > 0))
        return matrix_unavailable(V, N_PARS, M, i, "no room between the bounds for the probes");
      d[i] = smaller_step(p, d[i], room[i], h);
      if (step_too_small(p, d[i]))
        return matrix_unavailable(V, N_PARS, M, i, "no room between the bounds for the probes");
    }
  }
  for (int32_t I = 1; I <= N_PARS; I++) {
    for (int32_t J = 1; J <= I; J++) {
      double v = 0;
      for (int shrinks = 0;; shrinks++) {
        if (grad2(I, J, d[I], d[J], N_PARS, P_OUT, EVALS, M, true, v)) break;
        bool small = shrinks >= MAX_SHRINKS;
        d[I] = smaller_step(*P_OUT[I], d[I], room[I], h);
        small = small || step_too_small(*P_OUT[I], d[I]);
        if (J != I) {
          d[J] = smaller_step(*P_OUT[J], d[J], room[J], h);
          small = small || step_too_small(*P_OUT[J], d[J]);
        }
        if (small) return matrix_unavailable(V, N_PARS, M, I, "the likelihood is not finite at the probes");
      }
      mat(V, N_PARS, I, J) = v;
      mat(V, N_PARS, J, I) = v;
      if (DEBUG >= 16) {
        MSTRING s = MSTRING("i=") + DECIMAL_STR(I) + " j=" + DECIMAL_STR(J) + " = " + REALSTRING(v, 10, 10);
        stdout_line(s);
      }
      poll_inspector([&] { return MSTRING("Computing COV2[") + DECIMAL_STR(I) + "," + DECIMAL_STR(J) + "]"; });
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
      warning_line("the matrix has elements that are not finite numbers; it cannot be inverted",
                   CONSOLE_PAST_OUTPUT);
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
      warning_line("the matrix is singular", CONSOLE_PAST_OUTPUT);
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
      warning_line("the matrix is singular", CONSOLE_PAST_OUTPUT);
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
    if (DEBUG >= 10) stdout_write(forward ? "F" : "B");
    if (DEBUG >= 5) {
      MSTRING s = DECIMAL_STR(i) + ": f(x): " + REALSTRING(LOGLIK, 8, 3) +
                  (forward ? " f(x+dx)= " : " f(x-dx)= ") + REALSTRING(f, 8, 4) + " dx: " +
                  REALSTRING(dx, 8, 4) + " f'(x)=" + REALSTRING(G[i], 8, 4);
      stdout_line(s);
    }
  }
}
