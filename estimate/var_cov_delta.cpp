// var_cov_delta: delta-method standard errors from a run's variance matrix:
// of an expression of the parameters (GIVEFERROR, behind the intrinsic
// SETRANSFORM and the procedure PTRANSFORM) and of a PDF term's survival,
// density and hazard at a time (GIVEDISTINFO, for the distribution tables
// and plots). The difference step of parameter i is its standard error
// times DIST_DX_SCALE; the result is scaled by DIST_ERR_C.
//
// A standard error that cannot be formed (a variance that is zero, negative
// or not a number, a zero step, a quadratic form that is negative or not a
// number) is the infinity sentinel, with a warning, never a NaN.
#include <cmath>
#include <cstdlib>

#include "estimate/var_cov.h"
#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "platform/console.h"
#include "numeric/strlib.h"

namespace {

inline double mat(REAL_A_PTR V, int32_t n, int32_t i, int32_t j) { return V[int64_t(i - 1) * n + j]; }

// Work vectors of the delta method, one set per nesting depth (the
// expression may itself call SETRANSFORM), grown as needed and kept, so a
// call per data row allocates nothing.
constexpr int N_VECS = 6;
struct delta_work {
  double* v[N_VECS] = {};
  int32_t cap = 0;
};
constexpr int MAX_DEPTH = 32;
delta_work WORK[MAX_DEPTH];
int DEPTH = 0;

struct work_scope {
  delta_work* w;
  explicit work_scope(int32_t n) {
    if (DEPTH >= MAX_DEPTH) FATALERROR(E_RUN, "SETRANSFORM nested too deeply");
    w = &WORK[DEPTH++];
    if (w->cap < n) {
      for (auto& p : w->v) {
        std::free(p);
        p = static_cast<double*>(std::calloc(size_t(n) + 1, sizeof(double)));
        if (p == nullptr) FATALERROR(E_RUN, "Out of memory for the delta-method work arrays");
      }
      w->cap = n;
    }
  }
  ~work_scope() { DEPTH--; }
};

// One warning per cause and matrix, so a call per data row does not repeat it.
const double* WARNED_MAT = nullptr;
int32_t WARNED_WHAT = -1;
void warn_once(REAL_A_PTR V, int32_t what, const MSTRING& text) {
  if (V == WARNED_MAT && what == WARNED_WHAT) return;
  WARNED_MAT = V;
  WARNED_WHAT = what;
  warning_line(text, CONSOLE_PAST_OUTPUT);
}

// The difference step of parameter i, or 0 (with the warning) when its
// variance gives none.
double delta_step(REAL_A_PTR V, int32_t n, int32_t i) {
  double var = mat(V, n, i, i);
  if (!(__builtin_isgreater(var, 0.0) && std::isfinite(var))) {
    warn_once(V, i, MSTRING("the variance of param ") + INT2STR(i, 1) +
                        " is not a positive number; delta-method standard errors are infinite");
    return 0;
  }
  double dx = ESQRT(var) * DIST_DX_SCALE;
  if (dx == 0 || !std::isfinite(dx)) {
    warn_once(V, 0, "DIST_DX_SCALE gives no difference step; delta-method standard errors are infinite");
    return 0;
  }
  return dx;
}

// sqrt(D' V D) * DIST_ERR_C, the sentinel when the form is not a
// non-negative number.
double delta_se(REAL_A_PTR V, int32_t n, const double* D) {
  double s = 0;
  {
    fp_quiet q;
    for (int32_t i = 1; i <= n; i++) {
      double h = 0;
      const double* row = &V[int64_t(i - 1) * n];
      for (int32_t j = 1; j <= n; j++) h += D[j] * row[j];
      s += h * D[i];
    }
  }
  if (!(std::isfinite(s) && s >= 0)) {
    warn_once(V, -2, "the delta-method variance is negative or not a number; the standard error is infinite");
    return INFPATTERN;
  }
  double se = ESQRT(s) * DIST_T_ERR;
  return std::isfinite(se) ? se : INFPATTERN;
}

inline double quotient(double f, double f0, double dx) {
  fp_quiet q;
  return (f - f0) / dx;
}

}  // namespace

void delta_warnings_reset() {
  WARNED_MAT = nullptr;
  WARNED_WHAT = -1;
}

int32_t run_free_params(MODEL_PTR M) {
  int32_t n = 0;
  for (int32_t k = 1; k <= M->NPARAM; k++)
    if (M->PARAMS[k]->CLASS == PARAM_FREE) n++;
  return n;
}

bool model_run_active(MODEL_PTR M) {
  if (M == nullptr) return false;
  return M->P != nullptr || run_free_params(M) == 0;
}

// ---------------------------------------------------------------- SXORFX

double SXORFX(double TIME, FUNC_PTR F, bool FXFLAG, bool SXFLAG) {
  // The four time slots; a term with fewer time values keeps its parameter
  // slots as they are.
  int nslots = F->NSLOTS < 4 ? F->NSLOTS : 4;
  DF_TYPES code = DF_TYPES(F->SUBFUNC);
  int ntime = code < DF_END ? DF_INFO[code].N_TIME : 0;
  if (ntime < nslots) nslots = ntime;
  ARG_SLOT saved[5] = {};
  for (int k = 1; k <= nslots; k++) saved[k] = F->ARG[k];
  double o = DFTIMEO, c = DFTIMEC;
  int32_t idx = DATA_IDX;
  for (int k = 1; k <= nslots; k++) F->ARG[k] = ARG_SLOT{nullptr, nullptr};
  if (nslots >= 1) F->ARG[1].F = DF_TIMEO;
  if (nslots >= 2) F->ARG[2].F = DF_TIMEC;
  DFTIMEO = TIME;
  if (FXFLAG) {
    DFTIMEC = TIME;
    if (SXFLAG && nslots >= 3) F->ARG[3].F = DF_TIMEC;
  } else {
    DFTIMEC = INFPATTERN;
  }
  // Past every row, where each data variable reads its mean (the summary
  // slot 3), so covariates take their means.
  DATA_IDX = 0;
  DATA_SUMMARY = 3;
  double v = CALLPDF(F);
  DATA_SUMMARY = 0;
  DATA_IDX = idx;
  DFTIMEO = o;
  DFTIMEC = c;
  for (int k = 1; k <= nslots; k++) F->ARG[k] = saved[k];
  return v;
}

// ---------------------------------------------------------------- delta method

void GIVEFERROR(FUNC_PTR F, REAL_A_PTR V_CV_MAT, NP_PWORK_ARRAY P, int32_t N, bool INVERTOK,
                double& FT, double& SEFT) {
  FT = RFUNC(F);
  SEFT = INFPATTERN;
  if (!INVERTOK || N <= 0 || V_CV_MAT == nullptr) return;
  check_param_count(N, "GIVEFERROR");
  work_scope ws(N);
  double* D = ws.w->v[0];
  for (int32_t i = 1; i <= N; i++) {
    double dx = delta_step(V_CV_MAT, N, i);
    if (dx == 0) return;
    double p = *P[i];
    *P[i] = p + dx;
    double f = RFUNC(F);
    *P[i] = p;
    D[i] = quotient(f, FT, dx);
  }
  SEFT = delta_se(V_CV_MAT, N, D);
}

void GIVEDISTINFO(double T, FUNC_PTR F, REAL_A_PTR V_CV_MAT, NP_PWORK_ARRAY P, int32_t N,
                  bool INVERTOK, double& ST, double& SEST, double& FT, double& SEFT, double& HT,
                  double& SEHT) {
  ST = SXORFX(T, F, false, true);
  FT = SXORFX(T, F, true, false);
  HT = SXORFX(T, F, true, true);
  SEST = SEFT = SEHT = INFPATTERN;
  if (!INVERTOK || N <= 0 || V_CV_MAT == nullptr) return;
  check_param_count(N, "GIVEDISTINFO");
  work_scope ws(N);
  double *DS = ws.w->v[0], *DF = ws.w->v[1], *DH = ws.w->v[2];
  for (int32_t i = 1; i <= N; i++) {
    double dx = delta_step(V_CV_MAT, N, i);
    if (dx == 0) return;
    double p = *P[i];
    *P[i] = p + dx;
    double s = SXORFX(T, F, false, true);
    double f = SXORFX(T, F, true, false);
    double h = SXORFX(T, F, true, true);
    *P[i] = p;
    DS[i] = quotient(s, ST, dx);
    DF[i] = quotient(f, FT, dx);
    DH[i] = quotient(h, HT, dx);
  }
  SEST = delta_se(V_CV_MAT, N, DS);
  SEFT = delta_se(V_CV_MAT, N, DF);
  SEHT = delta_se(V_CV_MAT, N, DH);
}

double SETRANSFORM(FUNC_PTR F) {
  if (!model_run_active(CURM))
    FATALERROR(E_RUN, "SETRANSFORM must be called from within a MODEL statement");
  double ft = 0, seft = 0;
  GIVEFERROR(F, CURM->VCV_MAT, CURM->P, run_free_params(CURM), NOTSING, ft, seft);
  return seft;
}
