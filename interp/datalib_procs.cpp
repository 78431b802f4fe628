// datalib: the data-variable procedures (see datalib.h): ARRAYTODATA and
// DATATOARRAY, BOOTSTRAP and DRAWDOWN on frequency variables, COPYDATAVAR,
// and the argument checks of PTRANSFORM. Called by EXECUTE_CALLIPROC with
// the call node; VSORT uses the two conversions.
//
// Every data variable is walked over its own observations (its size less the
// seven statistics), so a variable of an older, shorter data set is never
// read or written past its end.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "interp/estimation.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/errors.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

SYM_PTR arg_sym(FUNC_PTR call, int k) {
  if (call == nullptr || k > call->NARGS || call->ARG[k].F == nullptr) return nullptr;
  return call->ARG[k].F->V;
}

bool is_data(SYM_PTR s) { return s != nullptr && MATCH_SPECIAL(s, SP_ISDATA); }

// The data variable of argument k, or the procedure's message.
SYM_PTR data_arg(FUNC_PTR call, int k, const char* proc) {
  SYM_PTR s = arg_sym(call, k);
  if (!is_data(s))
    data_error(SYMNAME(s) + " isn't a data variable.  Can't use it as an argument to " + proc);
  return s;
}

// The frequency of an observation: its value rounded, halves to even; a
// negative value owns no units. Values are held to 2^32 (a sum of 2^31 of
// them fits 64 bits): any sum past 2^31 - 1 is refused by the draws, never
// silently cut.
int64_t frequency(const double* a, int32_t i) {
  double r = std::nearbyint(a[i - 1]);
  if (!(r > 0)) return 0;
  if (r > 4294967296.0) return int64_t(1) << 32;
  return int64_t(r);
}

// The draws pick a unit with IRAND(1, W): W must fit its 32-bit range.
void check_units(int64_t W, const char* proc) {
  if (W > 2147483647)
    data_error(MSTRING(proc) + ": the sum of frequencies " + DECIMAL_STR(W) + " is too large");
}

void need_data_set(const char* proc) {
  if (CUR_VARS == nullptr)
    run_error(MSTRING(proc) + " needs a data set: no DATA statement has run yet");
}

// The two data variables of BOOTSTRAP and COPYDATAVAR, which must have the
// same number of observations (x2 is written at each of x1's); returns it.
int32_t data_pair(FUNC_PTR call, const char* proc, SYM_PTR& x1, SYM_PTR& x2) {
  x1 = data_arg(call, 1, proc);
  x2 = data_arg(call, 2, proc);
  need_data_set(proc);
  int32_t n = data_var_nobs(x1);
  if (data_var_nobs(x2) != n)
    data_error(SYMNAME(x2) + " has " + DECIMAL_STR(data_var_nobs(x2)) + " observations and " + SYMNAME(x1) +
               " has " + DECIMAL_STR(n) + ": " + proc + " needs the same number");
  return n;
}

double* values(SYM_PTR s) { return static_cast<double*>(GIVE_SYM_PTR(s)); }

}  // namespace

// ---------------------------------------------------------------- conversions

void CONVERT_DATA_TO_ARRAY(SYM_PTR S) {
  data_written();
  RM_SPECIAL(S, SPSET(SP_ISDATA));
  SUBDEF_PTR sub = nullptr;
  ADD_FORMAL_ARRAY_SUB(sub, 1, S->SIZE);
  ASSIGN_SUBDEF(S, sub);
}

void CONVERT_ARRAY_TO_DATA(SYM_PTR S) {
  data_written();
  ADD_SPECIAL(S, SPSET(SP_ISDATA));
  SUBDEF_PTR bounds = S->SUBDEF;  // the symbol's own: a data variable has none
  ASSIGN_SUBDEF(S, nullptr);
  FREE_SUBDEF(bounds);
}

void DO_ARRAYTODATA(FUNC_PTR CALL) {
  for (int k = 1; k <= CALL->NARGS; k++) {
    SYM_PTR a = arg_sym(CALL, k);
    if (a == nullptr)
      data_error(MSTRING("Argument ") + DECIMAL_STR(k) + " to ARRAYTODATA was not an array variable");
    MSTRING name = SYMNAME(a);
    if (TMP_N_OBS != 0) {
      if (a->SIZE != TMP_N_OBS + N_DSTATS)
        data_error(MSTRING("Argument ") + name + " is the wrong length to be converted to a DATAARRAY");
    } else {
      // The first conversion fixes the observation count from the size: the
      // last seven elements become the statistics, so fewer than eight
      // leave no observation (or a negative count).
      if (a->SIZE < N_DSTATS + 1)
        run_error(MSTRING("Argument ") + name + " has " + DECIMAL_STR(a->SIZE) +
                  " elements: ARRAYTODATA needs at least 8 (the observations and 7 statistics)");
      TMP_N_OBS = a->SIZE - N_DSTATS;
    }
    if (a->STYPE != S_REAL_)
      data_error(MSTRING("Argument ") + name + " is the wrong type to be converted to a DATAARRAY");
    CONVERT_ARRAY_TO_DATA(a);
  }
}

void DO_DATATOARRAY(FUNC_PTR CALL) {
  for (int k = 1; k <= CALL->NARGS; k++) {
    SYM_PTR d = arg_sym(CALL, k);
    if (!is_data(d))
      data_error(SYMNAME(d) + " isn't a data variable. " + " Can't change it to an array.");
    CONVERT_DATA_TO_ARRAY(d);
  }
}

// ---------------------------------------------------------------- resampling

void DO_BOOTSTRAP(FUNC_PTR CALL) {
  SYM_PTR x1 = nullptr, x2 = nullptr;
  int32_t n = data_pair(CALL, "BOOTSTRAP", x1, x2);
  int32_t saved = DATA_IDX;
  const double* a = values(x1);
  // cum[i]: the units owned by observations 1..i; observation i owns the
  // units cum[i-1]+1 .. cum[i].
  std::vector<int64_t> cum(size_t(n) + 1, 0);
  for (int32_t i = 1; i <= n; i++) cum[size_t(i)] = cum[size_t(i) - 1] + frequency(a, i);
  int64_t W = cum[size_t(n)];
  check_units(W, "BOOTSTRAP");
  CHECKSEED();
  std::vector<double> draws(size_t(n) + 1, 0.0);
  // Each of the W draws with replacement lands on one unit; an observation's
  // new frequency is the number of draws on its units.
  for (int64_t t = 0; t < W; t++) {
    int32_t u = IRAND(1, int32_t(W));
    size_t lo = 1, hi = size_t(n);
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (cum[mid] >= u) hi = mid;
      else lo = mid + 1;
    }
    draws[lo] += 1.0;
  }
  double* b = values(x2);
  data_written();
  for (int32_t i = 1; i <= n; i++) b[i - 1] = draws[size_t(i)];
  DATA_IDX = saved;
}

void DO_DRAWDOWN(FUNC_PTR CALL) {
  SYM_PTR x1 = data_arg(CALL, 1, "DRAWDOWN");
  need_data_set("DRAWDOWN");
  FUNC_PTR cnt = CALL->NARGS >= 2 ? CALL->ARG[2].F : nullptr;
  // Read as an INTEGER: a REAL's storage is not an integer's. A variable, a
  // literal or any other INTEGER expression gives its value.
  if (cnt == nullptr || cnt->FTYPE != S_INTEGER)
    data_error("DRAWDOWN: the number to remove must be an INTEGER");
  int32_t k = IFUNC(cnt);
  int32_t saved = DATA_IDX;
  int32_t n = data_var_nobs(x1);
  double* a = values(x1);
  int64_t W = 0;
  for (int32_t i = 1; i <= n; i++) W += frequency(a, i);
  if (k > W)
    data_error(MSTRING("DRAWDOWN: Can't remove ") + DECIMAL_STR(k) + " when the sum of frequencies is " + DECIMAL_STR(W));
  CHECKSEED();
  if (k < 1) {
    DATA_IDX = saved;
    return;
  }
  check_units(W, "DRAWDOWN");
  data_written();
  for (int32_t t = 0; t < k; t++) {
    int32_t u = IRAND(1, int32_t(W));
    int64_t run = 0;
    for (int32_t i = 1; i <= n; i++) {
      int64_t f = frequency(a, i);
      run += f;
      if (f > 0 && run >= u) {
        a[i - 1] = double(f - 1);
        break;
      }
    }
    W--;
  }
  DATA_IDX = saved;
}

void DO_COPYDATAVAR(FUNC_PTR CALL) {
  SYM_PTR x1 = nullptr, x2 = nullptr;
  int32_t n = data_pair(CALL, "COPYDATAVAR", x1, x2);
  const double* a = values(x1);
  double* b = values(x2);
  data_written();
  for (int32_t i = 0; i < n; i++) b[i] = a[i];
}

void DO_PTRANSFORM(FUNC_PTR CALL) {
  for (int k = 1; k <= 2; k++) {
    FUNC_PTR f = k <= CALL->NARGS ? CALL->ARG[k].F : nullptr;
    if (f == nullptr || f->FUNC != P_IDENT)
      data_error(MSTRING("Argument ") + DECIMAL_STR(k) + " to PTRANSFORM was not a variable, it was " +
                 (f && f->FUNC < P_END ? PART_INFO[f->FUNC] : ""));
    if (MATCH_SPECIAL(f->V, SP_CONST))
      data_error(MSTRING("Argument ") + DECIMAL_STR(k) + " to PTRANSFORM was a constant");
    if (f->V->STYPE != S_REAL_)
      data_error(MSTRING("Argument ") + DECIMAL_STR(k) + " to PTRANSFORM was not a REAL variable");
  }
  FUNC_PTR e = CALL->NARGS >= 3 ? CALL->ARG[3].F : nullptr;
  if (e == nullptr || (e->FTYPE != S_INTEGER && e->FTYPE != S_REAL_))
    data_error("Argument 3 to PTRANSFORM was not a REAL or INTEGER expression");
  if (!model_run_active(CURM)) run_error("PTRANSFORM must be called from within a MODEL statement");
  // The work arrays hold the run's free parameters, so that is the count the
  // matrix and the parameter pointers are read with.
  double ft = 0, se = 0;
  GIVEFERROR(e, CURM->VCV_MAT, CURM->P, run_free_params(CURM), NOTSING, ft, se);
  for (int k = 1; k <= 2; k++) {
    FUNC_PTR f = CALL->ARG[k].F;
    data_written(f->V);
    put_r_data(f->V, GET_IDX(f), k == 1 ? ft : se);
  }
}
