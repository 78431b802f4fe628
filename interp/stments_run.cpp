// The interpreter loop: RUN_STATEMENTS runs a statement list and dispatches
// each statement by kind; the control statements (IF, REPEAT, WHILE, FOR,
// blocks, profiling, BREAK/CONTINUE/EXIT) and user procedure calls run here,
// with the -dx trace. Called by the parse-and-run drivers, user functions,
// the likelihood loops and the model runner.
//
// How the results travel: BREAK, CONTINUE and EXIT end their list at once and
// pass unchanged through IF branches, blocks and profiling blocks; the
// innermost loop ends on X_BREAK, goes on after X_CONTINUE and returns
// X_EXIT; a procedure call swallows whatever its body returned.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/errors.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "interp/stments_local.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

namespace {

// ---------------------------------------------------------------- statement lists

// EXECUTE_IF's body, inlined into RUN_STATEMENTS: IF is the commonest
// statement after the assignment.
[[gnu::always_inline]] inline XRESULT if_statement(FUNC_PTR COND, STATEMENT_PTR S_THEN,
                                                   STATEMENT_PTR S_ELSE, int32_t LINE) {
  if (DEBUG_X) [[unlikely]] stments_trace(LINE, ": IF");
  if (BFUNC(COND)) {
    if (DEBUG_X) [[unlikely]] stments_trace(LINE, ": THEN");
    return RUN_STATEMENTS(S_THEN, false);
  }
  if (S_ELSE == nullptr) return X_OK;
  if (DEBUG_X) [[unlikely]] stments_trace(LINE, ": ELSE");
  return RUN_STATEMENTS(S_ELSE, false);
}

// A statement other than an assignment or an IF: out of line, so the
// statement loop saves few registers.
[[gnu::noinline]] XRESULT run_other(STATEMENT_PTR S) {
  switch (S->WHATSTA) {
    case ST_CALLPROC: EXECUTE_CALLIPROC(S->PROC, S->PROCARGS, S->LINENO); return X_OK;
    case ST_REPEAT: return EXECUTE_REPEAT(S->WR_FUNC, S->S_WHILE, S->LINENO);
    case ST_WHILE: return EXECUTE_WHILE(S->WR_FUNC, S->S_WHILE, S->LINENO);
    case ST_FOR:
      return EXECUTE_FOR(S->X, S->FOR_INIT, S->STYLE, S->FOR_END, S->FOR_STEP, S->SFOR, S->PFOR,
                         S->LINENO);
    case ST_COMPOUND: return RUN_STATEMENTS(S->S, S->PARALLEL);
    case ST_PROFILEBEGIN: return EXECUTE_PROFILEBEGIN(S->S2, S->SIZE, S->LINENO);
    case ST_PROFILENEXT: EXECUTE_PROFILENEXT(S->LINENO); return X_OK;
    case ST_BREAK_:
      if (DEBUG_X) stments_trace(S->LINENO, ": BREAK");
      return X_BREAK;
    case ST_CONTINUE:
      if (DEBUG_X) stments_trace(S->LINENO, ": CONTINUE");
      return X_CONTINUE;
    case ST_EXIT:
      if (DEBUG_X) stments_trace(S->LINENO, ": EXIT");
      return X_EXIT;
    case ST_DATA:
    case ST_MODEL:
    case ST_PLOT:
    case ST_MULTIPLOT:
    case ST_CURVE: return run_module_statement(S);
    case ST_CALL_USERPROC: EXECUTE_CALLUPROC(S->PROCP, S->PROCUARGS, S->LINENO); return X_OK;
    default: return X_OK;  // declarations and definitions took effect when parsed
  }
}

// RUN_STATEMENTS' body, also inlined into the loops that run a body once per
// pass (FOR, WHILE, REPEAT): the call per pass is measurable.
[[gnu::always_inline]] inline XRESULT run_list(STATEMENT_PTR S) {
  ZAV_POLL_SIGNAL();  // an end signal waits here for the statement in progress
  if (S == nullptr) return X_OK;
  if (DEBUG_X) [[unlikely]] stments_trace(S->LINENO, ": statement block");
  for (; S != nullptr; S = S->NEXT) {
    ERR.LINE = S->LINENO;
    ERR.COL = S->COL;
    if (PARSEONLY) continue;
    XRESULT r;
    switch (S->WHATSTA) {
      case ST_ASSIGN: assign_statement(S->ASS, S->LINENO); continue;
      case ST_IF: r = if_statement(S->IFFUNC, S->S_IF, S->S_ELSE, S->LINENO); break;
      default: r = run_other(S); break;
    }
    if (r != X_OK) return r;
  }
  return X_OK;
}

// ---------------------------------------------------------------- FOR

constexpr SPECIAL_TYPE CONST_FLAG = SPSET(SP_CONST);


// The FOR texts are built out of line, so the loop's frame stays small.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void step_is_zero() { run_error("FOR loop step size is zero"); }
[[gnu::cold]] [[gnu::noinline]] void trace_for(int32_t LINE, SYM_PTR X) {
  stments_trace(LINE, MSTRING(": FOR ") + SYMNAME(X) + " = ...");
}
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_for_variable(SYM_PTR X) {
  run_error(MSTRING("Can't use ") + SYMNAME(X) + " as a FOR variable");
}
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_for_type(SYM_PTR X) {
  run_error(SYMNAME(X) + " is wrong type [" + SYMTYPESTR(X) + "] for FOR loop variable");
}
[[gnu::cold]] [[gnu::noinline]] void trace_uproc(int32_t LINE, SYM_PTR PROC) {
  stments_trace(LINE, MSTRING(": Call user procedure ") + SYMNAME(PROC) + "()");
}

// One pass of a FOR list's body: the variable is a constant while it runs
// (and assignable between passes, where the next element is stored).
inline XRESULT for_pass(SYM_PTR x, STATEMENT_PTR body) {
  x->SPCL |= CONST_FLAG;
  XRESULT r = RUN_STATEMENTS(body, false);
  x->SPCL &= ~CONST_FLAG;
  return r;
}

// Runs the passes of a FOR body, calling step(x) after each pass that did
// not end the loop. The variable is a constant while the loop runs: it is
// marked once for the whole loop, as only the step changes it between passes.
template <typename Step>
inline XRESULT for_passes(SYM_PTR x, STATEMENT_PTR body, int64_t count, Step step) {
  XRESULT r = X_OK;
  x->SPCL |= CONST_FLAG;
  for (int64_t i = 1; i <= count; i++) {
    r = run_list(body);
    if (r == X_BREAK || r == X_EXIT) break;
    step(x);
  }
  x->SPCL &= ~CONST_FLAG;
  return r == X_EXIT ? X_EXIT : X_OK;
}

// INTEGER variable: the trip count is kept in 64 bits, so a range wider than
// 2^31 still runs; the variable itself wraps as every integer does.
XRESULT for_integer(SYM_PTR x, FUNC_PTR init_f, FOR_STYLE style, FUNC_PTR end_f, FUNC_PTR step_f,
                    STATEMENT_PTR body) {
  int32_t init = IFUNC(init_f);
  int32_t end = IFUNC(end_f);
  int32_t step = 1;
  if (style != FOR_SIMPLE) {
    step = IFUNC(step_f);
    CHECKSTEP(double(step));
  }
  int64_t count = (int64_t(end) - int64_t(init)) / int64_t(step) + 1;
  PUT_I_VALUE(x, 1, init);
  return for_passes(x, body, count, [step](SYM_PTR v) {
    int32_t* p = static_cast<int32_t*>(GIVE_SYM_PTR(v));
    *p = wrap_add(*p, step);
  });
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void too_many_passes() {
  run_error("FOR loop makes too many passes");
}

// (end - init) / step + 1 truncated toward zero, 0 when it is below 1 or not
// a number. The range is taken in halves when the ends are near the top of
// the double range, and a count of 2^63 or more (a step too small for its
// range) is refused before the division could overflow.
int64_t real_trip_count(double init, double end, double step) {
  constexpr double LIMIT = 9.0e18;
  double range, scale = 1.0;
  if (std::fabs(end) < 8.0e307 && std::fabs(init) < 8.0e307) {
    range = end - init;
  } else {
    range = end * 0.5 - init * 0.5;
    scale = 2.0;
  }
  if (range != range || step != step) return 0;
  if (range == 0.0) return 1;
  if ((range > 0.0) != (step > 0.0)) return 0;
  if (std::fabs(range) / (LIMIT / scale) >= std::fabs(step)) too_many_passes();
  double c = scale * (range / step) + 1.0;
  if (!(c >= 1.0)) return 0;
  if (c >= LIMIT) too_many_passes();
  return int64_t(c);
}

// REAL variable: the count is truncated toward zero; the value grows by
// repeated addition. STEPS with equal ends runs one pass (its step would be
// 0 and the count 0/0).
XRESULT for_real(SYM_PTR x, FUNC_PTR init_f, FOR_STYLE style, FUNC_PTR end_f, FUNC_PTR step_f,
                 STATEMENT_PTR body) {
  double init = RFUNC(init_f);
  double end = RFUNC(end_f);
  double step = 1.0;
  int64_t count;
  if (style == FOR_STEP) {
    step = RFUNC(step_f);
    CHECKSTEP(step);
  } else if (style == FOR_STEPS) {
    int32_t k = IFUNC(step_f);
    double km1 = double(k) - 1.0;
    CHECKSTEP(km1);
    step = (end - init) / km1;
  }
  if (style == FOR_STEPS && end == init) {
    count = 1;
  } else {
    count = real_trip_count(init, end, step);
  }
  PUT_R_VALUE(x, 1, init);
  return for_passes(x, body, count, [step](SYM_PTR v) {
    double* p = static_cast<double*>(GIVE_SYM_PTR(v));
    // The step after the last pass of a loop across the double range would
    // overflow: the variable is then the infinity sentinel of its sign.
    if ((*p > 0) == (step > 0) && std::fabs(*p) > DBL_MAX - std::fabs(step)) [[unlikely]] {
      *p = step > 0 ? INFPATTERN : NEGINFPATTERN;
      return;
    }
    *p = *p + step;
  });
}

// FOR v = [e1, e2, ...] or FOR v = array: each element is stored into the
// variable just before its own pass.
XRESULT for_list(SYM_PTR x, FUNC_PTR list, STATEMENT_PTR body) {
  bool whole = list->FUNC == P_ARRAY;
  POSINT n = whole ? SYMSIZE(list->V) : POSINT(list->NARGS);
  for (POSINT i = 1; i <= n; i++) {
    if (whole) DO_ASSIGN_S(x, 1, list->V, i);
    else DO_ASSIGN(x, 1, 1, list->ARG[i].F);
    XRESULT r = for_pass(x, body);
    if (r == X_BREAK) break;
    if (r == X_EXIT) return X_EXIT;
  }
  return X_OK;
}

}  // namespace

// ---------------------------------------------------------------- trace

void stments_trace(int32_t line, const char* text) {
  MSTRING s = INT2STR(line, 1);
  s += text;
  console_line(s);
}

void stments_trace(int32_t line, const MSTRING& text) {
  MSTRING s = INT2STR(line, 1);
  s += text;
  console_line(s);
}

// ---------------------------------------------------------------- the loop

XRESULT RUN_STATEMENTS(STATEMENT_PTR S, bool PARALLEL) {
  (void)PARALLEL;  // parallel blocks run serially
  return run_list(S);
}

// ---------------------------------------------------------------- control

XRESULT EXECUTE_IF(FUNC_PTR COND, STATEMENT_PTR S_THEN, STATEMENT_PTR S_ELSE, int32_t LINE) {
  return if_statement(COND, S_THEN, S_ELSE, LINE);
}

XRESULT EXECUTE_REPEAT(FUNC_PTR UNTIL, STATEMENT_PTR BODY, int32_t LINE) {
  if (DEBUG_X) stments_trace(LINE, ": REPEAT");
  for (;;) {
    XRESULT r = run_list(BODY);
    if (r == X_BREAK) return X_OK;
    if (r == X_EXIT) return X_EXIT;
    if (BFUNC(UNTIL)) return X_OK;
  }
}

XRESULT EXECUTE_WHILE(FUNC_PTR COND, STATEMENT_PTR BODY, int32_t LINE) {
  if (DEBUG_X) stments_trace(LINE, ": WHILE");
  while (BFUNC(COND)) {
    XRESULT r = run_list(BODY);
    if (r == X_BREAK) return X_OK;
    if (r == X_EXIT) return X_EXIT;
  }
  return X_OK;
}

void CHECKSTEP(double STEP) {
  if (STEP == 0.0) [[unlikely]] step_is_zero();
}

XRESULT EXECUTE_FOR(SYM_PTR X, FUNC_PTR INIT, FOR_STYLE STYLE, FUNC_PTR END, FUNC_PTR STEP,
                    STATEMENT_PTR BODY, bool PFOR, int32_t LINE) {
  (void)PFOR;  // parallel loops run serially
  if (DEBUG_X) trace_for(LINE, X);
  if (MATCH_SPECIAL(X, SP_CONST)) bad_for_variable(X);
  if (STYLE == FOR_ARRAY) return for_list(X, INIT, BODY);
  switch (X->STYPE) {
    case S_INTEGER: return for_integer(X, INIT, STYLE, END, STEP, BODY);
    case S_REAL_: return for_real(X, INIT, STYLE, END, STEP, BODY);
    default: bad_for_type(X);
  }
}

// ---------------------------------------------------------------- profiling

// The block gets a PROFILE array of its own, which lives until its END; the
// enclosing array, index and mark come back afterwards.
XRESULT EXECUTE_PROFILEBEGIN(STATEMENT_PTR BODY, FUNC_PTR SIZE, int32_t LINE) {
  if (DEBUG_X) stments_trace(LINE, ": PROFILEBEGIN");
  if (BODY == nullptr) return X_OK;
  SYM_PTR p = GLOBALPROFILE;
  void* saved_tp = p->TP;
  POSINT saved_size = p->SIZE;
  int32_t saved_hi = p->SUBDEF ? p->SUBDEF->HI[1] : saved_size;
  int32_t saved_idx = GLOBALPROFILEIDX;
  double saved_time = GLOBALPROFILETIME;
  int32_t n = SIZE ? IFUNC(SIZE) : 1;
  if (n < 1) run_error(MSTRING("PROFILEBEGIN size must be at least 1, found ") + INT2STR(n, 1));
  if (p->SUBDEF) p->SUBDEF->HI[1] = p->SUBDEF->LOW[1] + n - 1;
  p->SIZE = n;
  p->TP = CREATE_V_PTR(n, S_REAL_);
  GLOBALPROFILEIDX = 0;
  GLOBALPROFILETIME = NOW();
  XRESULT r = RUN_STATEMENTS(BODY, false);
  FREECHUNK(p->TP, n, S_REAL_);
  p->TP = saved_tp;
  p->SIZE = saved_size;
  if (p->SUBDEF) p->SUBDEF->HI[1] = saved_hi;
  GLOBALPROFILEIDX = saved_idx;
  GLOBALPROFILETIME = saved_time;
  return r;
}

// A mark beyond the array's last element (or before its first, after an
// assignment to PROFILE_INDEX) moves the index and the time mark but stores
// nothing: writing it would land outside the array.
XRESULT EXECUTE_PROFILENEXT(int32_t LINE) {
  if (DEBUG_X) stments_trace(LINE, ": PROFILENEXT");
  GLOBALPROFILEIDX = wrap_inc(GLOBALPROFILEIDX);
  double t = NOW();
  SYM_PTR p = GLOBALPROFILE;
  if (GLOBALPROFILEIDX >= 1 && GLOBALPROFILEIDX <= p->SIZE)
    PUT_R_VALUE(p, GLOBALPROFILEIDX, t - GLOBALPROFILETIME);
  GLOBALPROFILETIME = t;
  return X_OK;
}

// ---------------------------------------------------------------- procedures

XRESULT EXECUTE_CALLUPROC(SYM_PTR PROC, FUNC_PTR CALL, int32_t LINE) {
  if (DEBUG_X) trace_uproc(LINE, PROC);
  STATEMENT_PTR def = static_cast<STATEMENT_PTR>(GET_PROC_VALUE(PROC));
  ACTIVATE(def->STABLE);
  PASS_U_ARGUMENTS(def, CALL);
  RUN_STATEMENTS(def->UPROC, false);
  DEACTIVATE(def->STABLE);
  return X_OK;
}
