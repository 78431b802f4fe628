// funct: the evaluator core. Each evaluator dispatches on the node's kind;
// identifiers go through GET_IDX and the element readers of symbolt, user
// FUNCTION calls through USERFUNC, IF/PREASSIGN/POSTASSIGN here, intrinsic
// nodes to the family files (funct_real.cpp, funct_complex.cpp,
// funct_int.cpp, funct_bool.cpp, funct_string.cpp). Widening happens in two
// places only: RFUNC evaluates integer-typed nodes as IFUNC does, CXFUNC
// evaluates integer- and real-typed nodes through RFUNC.
//
// Hot path: nothing here allocates or builds text unless an error is raised;
// the settings read (DEBUG, DEBUG_EXEC) are the globals the settings share.
// The commonest nodes have fast paths that give the same values, errors and
// traces as the general route: a scalar identifier skips GET_IDX, plain
// scalar operands are read in place, and the arithmetic operators and the
// comparisons are evaluated here without the family files' dispatch.
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "interp/estimation.h"
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/calculus.h"
#include "interp/funct.h"
#include "interp/funct_local.h"
#include "interp/stments.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_case(const char* evaluator, FUNC_PTR F) {
  const char* kind = F->FUNC < P_END ? PART_INFO[F->FUNC] : "";
  run_error(MSTRING("Internal error: ") + evaluator + " has no case for " + kind);
}

const char* type_str(SYM_TYPE t) { return t <= S_FILE ? SYM_TYPE_STR[t] : ""; }

// The evaluator trace of RFUNC and CXFUNC (DEBUG > 10), bottom-up.
[[gnu::cold]] [[gnu::noinline]] void trace_node(FUNC_PTR F) {
  console_line(F->FUNC < P_END ? PART_INFO[F->FUNC] : "");
  if (F->FUNC == P_PDF) {
    uint16_t d = F->SUBFUNC;
    if (d < DF_END) console_line(MSTRING(" ") + DF_INFO[d].NAME);
  } else if (F->FUNC == P_IFN) {
    console_line(MSTRING(" ") + ifn_name(F));
  }
}

// Runs the statement list of a PREASSIGN or POSTASSIGN slot.
inline void run_slot(FUNC_PTR F, int i) { (void)RUN_STATEMENTS(F->ARG[i].S, false); }

// The chosen value slot of an IF node: conditions in order, the ELSE value
// last (the slot count is odd).
inline FUNC_PTR if_choice(FUNC_PTR F) {
  int i = 1;
  while (i < F->NARGS) {
    if (BFUNC(F->ARG[i].F)) return F->ARG[i + 1].F;
    i += 2;
  }
  return F->ARG[i].F;
}

}  // namespace

// ---------------------------------------------------------------- calculus

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_integration_method(int32_t m) {
  run_error(MSTRING("Unimplemented integration method: ") + INT2STR(m, 1));
}

// A point or stage count given as a real above 1: rounded to the nearest
// integer, halves to even, kept in 32 bits (a 16-bit cut would turn 40000
// into a negative count).
int32_t stage_count(double t) {
  if (!__builtin_isless(t, 2147483647.0)) return 2147483647;
  return int32_t(std::nearbyint(t));
}

inline double find_eps() { return MACHINEEPSILON > FIND_EPS ? MACHINEEPSILON : FIND_EPS; }

}  // namespace

// The calculus forms: the limits, criteria and counts are evaluated here
// (with their defaults), the calculus module's routine sets the form's
// variable through its address before each evaluation of the expression.
double CALCULUS_FORM(FUNC_PTR F) {
  const uint16_t n = F->NARGS;
  FUNC_PTR last = F->ARG[n].F;
  switch (F->FUNC) {
    case P_INTEGRATE: {
      double lo = RFUNC(F->ARG[1].F);
      double hi = RFUNC(F->ARG[2].F);
      double t = n > 3 ? RFUNC(F->ARG[3].F) : INTEGRATE_TOL;
      int32_t count = INTEGRATE_N;
      double tol = t;
      if (t > 1.0) {
        count = stage_count(t);
        tol = INTEGRATE_TOL;
      }
      double* x = GIVE_R_POINTER(F->V, 1);
      switch (INTEGRATE_METHOD) {
        case I_SIMPSON: return SINTEGRATE(x, lo, hi, tol, last);
        case I_TRAP_CLOSED: return INTEGRATE_TC(x, lo, hi, count, last);
        case I_TRAP_OPEN: return INTEGRATE_TO(x, lo, hi, count, last);
        case I_AQUAD:
        case 5: return QUANC8(x, lo, hi, tol, last);
        case I_ROMBERG: return ROMBERG(x, lo, hi, tol, count, last);
        default: bad_integration_method(INTEGRATE_METHOD);
      }
    }
    case P_SUMMATION:
    case P_PRODUCT: {
      int32_t lo = IFUNC(F->ARG[1].F);
      int32_t hi = IFUNC(F->ARG[2].F);
      double eps = n > 3 ? RFUNC(F->ARG[3].F) : 0.0;
      bool all = n <= 3;  // no criterion given: every term of the range
      int32_t* index = GIVE_I_POINTER(F->V, 1);
      return F->FUNC == P_SUMMATION ? DO_SUMMATION(index, lo, hi, eps, all, last)
                                    : DO_PRODUCT(index, lo, hi, eps, all, last);
    }
    case P_DERIVATIVE: {
      double dx = (n >= 3 && F->ARG[3].F != nullptr) ? RFUNC(F->ARG[3].F) : DIFF_DX;
      int32_t order = (n >= 4 && F->ARG[4].F != nullptr) ? IFUNC(F->ARG[4].F) : 1;
      double at = RFUNC(F->ARG[1].F);
      return DO_DERIVATIVE(GIVE_R_POINTER(F->V, 1), F->ARG[2].F, at, dx, order);
    }
    case P_FINDMIN: {
      double lo = RFUNC(F->ARG[1].F);
      double hi = RFUNC(F->ARG[2].F);
      double start = n > 3 ? RFUNC(F->ARG[3].F) : lo / 2 + hi / 2;
      double eps = n > 4 ? RFUNC(F->ARG[4].F) : find_eps();
      int32_t limit = n > 5 ? IFUNC(F->ARG[5].F) : FIND_MAXITS;
      return SOLVEMIN(lo, start, hi, GIVE_R_POINTER(F->V, 1), last, limit, eps);
    }
    case P_FINDZERO: {
      double lo = RFUNC(F->ARG[1].F);
      double hi = RFUNC(F->ARG[2].F);
      double eps = n > 3 ? RFUNC(F->ARG[3].F) : find_eps();
      int32_t limit = n > 4 ? IFUNC(F->ARG[4].F) : FIND_MAXITS;
      return SOLVEZERO(lo, hi, GIVE_R_POINTER(F->V, 1), last, limit, eps);
    }
    default: no_case("RFUNC", F);
  }
}

// ---------------------------------------------------------------- GET_IDX

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void scalar_with_subscripts(SYM_PTR v) {
  run_error(SYMNAME(v) + " can't be called with subscripts");
}
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void missing_subscript(SYM_PTR v, POSINT d) {
  run_error(MSTRING("Missing subscript, dimension ") + INT2STR(d, 1) + " for, " + SYMNAME(v));
}
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void subscript_range(SYM_PTR v, int32_t s, int32_t lo,
                                                                   int32_t hi) {
  run_error(MSTRING("Subscript out of range for ") + SYMNAME(v) + ". Found " + INT2STR(s, 1) +
                  ".  Valid range is [" + INT2STR(lo, 1) + " to " + INT2STR(hi, 1) + "]");
}

}  // namespace

POSINT GET_IDX(FUNC_PTR F) {
  SYM_PTR v = F->V;
  SUBDEF_PTR sub = v->SUBDEF;
  if (sub == nullptr) {
    if (F->ARG != nullptr) scalar_with_subscripts(v);
    return 1;
  }
  // Computed in 64 bits: the bounds are checked, so each term fits, and the
  // sum stays within the array the declaration made.
  int64_t index = 0, stride = 1;
  // The parser gave the node a subscript per dimension, in slots 1..NDIMS.
  assert(F->ARG == nullptr || F->NSLOTS >= sub->NDIMS);
  for (POSINT d = 1; d <= sub->NDIMS; d++) {
    if (F->ARG == nullptr) missing_subscript(v, d);
    int32_t s = IFUNC(F->ARG[d].F);
    int32_t lo = sub->LOW[d], hi = sub->HI[d];
    if (s < lo || s > hi) subscript_range(v, s, lo, hi);
    int64_t extent = int64_t(hi) - int64_t(lo) + 1;
    if (d == 1) index = int64_t(s) - lo + 1;
    else index += (int64_t(s) - lo) * stride;
    stride *= extent;
  }
  return POSINT(index);
}

// ---------------------------------------------------------------- operands

namespace {

inline POSINT ident_idx(FUNC_PTR F) { return scalar_ident(F) ? 1 : GET_IDX(F); }

// A plain numeric scalar (a variable or a literal): most operands are one.
inline bool numeric_scalar(FUNC_PTR F) {
  return F->FUNC == P_IDENT && (F->FTYPE == S_REAL_ || F->FTYPE == S_INTEGER) && scalar_ident(F);
}

// Element 1 of a numeric scalar, read as RFUNC reads an identifier
// (GET_R_VALUE for a REAL node, GET_I_VALUE for an INTEGER one), spelled
// out so that every copy is inlined.
[[gnu::always_inline]] inline double scalar_value(FUNC_PTR A) {
  SYM_PTR v = A->V;
  const void* p = GIVE_SYM_PTR(v);
  POSINT k = data_elem(v, 1) - 1;
  if (A->FTYPE == S_REAL_ && v->STYPE != S_INTEGER) return static_cast<const double*>(p)[k];
  return double(static_cast<const int32_t*>(p)[k]);
}

// An operand read in place when it is a numeric scalar, as RFUNC would read
// it (trace included); a call per leaf would cost more than the read.
[[gnu::always_inline]] inline double real_operand(FUNC_PTR A) {
  if (!numeric_scalar(A)) return RFUNC(A);
  double r = scalar_value(A);
  if (DEBUG > 10) [[unlikely]] trace_node(A);
  return r;
}

// The same for IFUNC (which traces nothing): GET_I_VALUE's read of element
// 1, spelled out so that every copy is inlined.
[[gnu::always_inline]] inline int32_t int_operand(FUNC_PTR A) {
  if (A->FUNC != P_IDENT || A->FTYPE != S_INTEGER || !scalar_ident(A)) return IFUNC(A);
  SYM_PTR v = A->V;
  return static_cast<const int32_t*>(GIVE_SYM_PTR(v))[data_elem(v, 1) - 1];
}

}  // namespace

// ---------------------------------------------------------------- user functions

namespace {

[[gnu::cold]] [[gnu::noinline]] void trace_call(const char* what, FUNC_PTR F, SYM_TYPE t) {
  console_line(MSTRING(what) + " user-defined FUNCTION " + SYMNAME(F->V) + "() type " + type_str(t));
}

// A whole array handed to a formal that is not VAR: the formal gets a copy
// of as many leading elements as both hold (strings as fresh copies).
[[gnu::noinline]] void copy_array_arg(void* slot, SYM_PTR formal, FUNC_PTR actual) {
  SYM_PTR a = actual->V;
  const void* src = GIVE_SYM_PTR(a);
  if (src == nullptr || slot == nullptr) return;
  POSINT n = formal->SIZE < a->SIZE ? formal->SIZE : a->SIZE;
  if (formal->STYPE == S_STRING && a->STYPE == S_STRING) {
    STRING_TYPE* d = static_cast<STRING_TYPE*>(slot);
    const STRING_TYPE* s = static_cast<const STRING_TYPE*>(src);
    for (POSINT k = 0; k < n; k++) MKSSTRING(std::string_view(s[k].S, size_t(s[k].LEN)), d[k]);
  } else if (formal->STYPE == a->STYPE && formal->STYPE != S_FILE) {
    std::memcpy(slot, src, size_t(n) * size_t(SYM_SIZE[formal->STYPE]));
  } else {
    run_error(MSTRING("Array ") + SYMNAME(a) + " cannot be passed by value to " +
                    SYMNAME(formal));
  }
}

// A string argument goes through one MSTRING: out of line, as it is 256 bytes.
[[gnu::noinline]] void pass_string(void* slot, FUNC_PTR a) {
  MSTRING s = SFUNC(a);
  MKSSTRING(s.view(), *static_cast<STRING_TYPE*>(slot));
}

}  // namespace

void PASS_U_ARGUMENTS(STATEMENT_PTR DEF, FUNC_PTR F) {
  TABLE_PTR t = DEF->STABLE;
  AR_STACK_PTR fresh = nullptr;
  POPAR(fresh, t);  // the caller's record is current while arguments are evaluated
  void** rec = fresh->ARR;
  // The parser matched the call's arguments to the formals, slot for slot.
  assert(F->NSLOTS >= DEF->NARGS);
  for (uint16_t i = 1; i <= DEF->NARGS; i++) {
    SYM_PTR f = DEF->FARGS[i];
    FUNC_PTR a = F->ARG[i].F;
    uint16_t k = f->IDX;
    // A formal is a slot of the record ACTIVATE just made for its table.
    assert(f->TP == t && rec != nullptr && record_count_intact(rec) &&
           k >= 1 && k <= reinterpret_cast<uintptr_t>(rec[0]));
    if (f->SPCL & SPSET(SP_VARPARAM)) {
      data_aliased = data_aliased || MATCH_SPECIAL(a->V, SP_ISDATA);
      rec[k] = GIVE_SYM_PTR(a->V);
      continue;
    }
    void* slot = rec[k];
    if (a->FUNC == P_ARRAY) {
      copy_array_arg(slot, f, a);
      continue;
    }
    switch (f->STYPE) {
      case S_CHAR: *static_cast<char*>(slot) = CFUNC(a); break;
      case S_STRING: pass_string(slot, a); break;
      case S_INTEGER: *static_cast<int32_t*>(slot) = int_operand(a); break;
      case S_REAL_: *static_cast<double*>(slot) = real_operand(a); break;
      case S_COMPLEX: *static_cast<SCOMPLEX*>(slot) = CXFUNC(a); break;
      case S_BOOL: *static_cast<bool*>(slot) = BFUNC(a); break;
      default: break;
    }
  }
  PUSHAR(fresh, t);
}

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void char_length_error() {
  run_error("assigning a STRING with length <> 1 to a CHAR");
}

// A STRING result (or a CHAR result read as one): out of line, as an
// MSTRING is 256 bytes.
[[gnu::noinline]] void string_result(SYM_PTR r, MSTRING* out) {
  if (r->STYPE == S_CHAR) *out = MSTRING(GET_C_VALUE(r, 1));
  else *out = MSTRING(get_s_view(r, 1));
}

}  // namespace

void USERFUNC(FUNC_PTR F, RETURN_PTR SLOT, SYM_TYPE T) {
  STATEMENT_PTR def = static_cast<STATEMENT_PTR>(GET_FUNC_VALUE(F->V));
  if (DEBUG_X) trace_call("Call", F, T);
  TABLE_PTR t = def->STABLE;
  ACTIVATE(t);
  PASS_U_ARGUMENTS(def, F);
  (void)RUN_STATEMENTS(def->UPROC, false);
  SYM_PTR r = def->RETV;
  // The result is read by the wanted type; a CHAR result read as a string,
  // or a STRING result read as a character, is converted as an identifier
  // of that type would be instead of reading the other type's storage.
  switch (T) {
    case S_CHAR:
      if (r->STYPE == S_STRING) {
        std::string_view s = get_s_view(r, 1);
        if (s.size() != 1) char_length_error();
        *SLOT.CP = s[0];
      } else {
        *SLOT.CP = GET_C_VALUE(r, 1);
      }
      break;
    case S_BOOL: *SLOT.BP = GET_B_VALUE(r, 1); break;
    case S_INTEGER: *SLOT.IP = GET_I_VALUE(r, 1); break;
    case S_REAL_: *SLOT.RP = GET_R_VALUE(r, 1); break;
    case S_COMPLEX: *SLOT.CXP = GET_CX_VALUE(r, 1); break;
    case S_STRING: string_result(r, SLOT.SP); break;
    case S_FILE: *SLOT.FP = static_cast<FILE_PTR>(GET_F_VALUE(r, 1)); break;
    default: break;
  }
  DEACTIVATE(t);
  if (DEBUG_X) trace_call("Exit", F, T);
}

// ---------------------------------------------------------------- CHECKSEED

namespace {
int32_t LASTSEED = 0;      // the seed last handed to the generator
bool seeded = false;       // LASTSEED holds a seed: a first seed of 0 is handed on too
SYM_PTR randomseed = nullptr;  // the setting RANDOMSEED, bound at first use
}  // namespace

void CHECKSEED() {
  if (randomseed == nullptr) randomseed = setting_sym("RANDOMSEED");
  int32_t s = randomseed ? GET_I_VALUE(randomseed, 1) : -1;
  if (!seeded || LASTSEED != s) {
    seeded = true;
    LASTSEED = s;
    SEED(s);
  }
}

// ---------------------------------------------------------------- ISFREEPARAM

bool ISFREEPARAM(FUNC_PTR F) {
  const MODEL_PTR m = CURM;
  if (m == nullptr || m->NPARAM == 0 || m->PARAMS == nullptr || F == nullptr) return false;
  for (uint16_t i = 1; i <= m->NPARAM; i++) {
    const MODEL_PARAM_PTR q = m->PARAMS[i];
    if (q && q->P == F->V && q->CLASS == PARAM_FREE) return true;
  }
  return false;
}

// ---------------------------------------------------------------- bounds

void ADD_FORMAL_ARRAY_SUB(SUBDEF_PTR& SUBDEF, int32_t LOW, int32_t HIGH) {
  POSINT n = SUBDEF ? SUBDEF->NDIMS : 0;
  SUBDEF_PTR d = new_subdef(n + 1);
  for (POSINT i = 1; i <= n; i++) {
    d->LOW[i] = SUBDEF->LOW[i];
    d->HI[i] = SUBDEF->HI[i];
  }
  d->LOW[n + 1] = LOW;
  d->HI[n + 1] = HIGH;
  if (SUBDEF) FREE_SUBDEF(SUBDEF);
  SUBDEF = d;
}

// ---------------------------------------------------------------- RFUNC

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_real_ident(FUNC_PTR F) {
  run_error(MSTRING("Bad ident ") + SYMNAME(F->V) + ". Expected REAL type, found " +
                  type_str(F->FTYPE));
}

// The arithmetic operators on reals (and SQR), evaluated here without the
// intrinsic family's dispatch (they are most nodes of an expression); any
// other code goes to rfunc_ifn.
[[gnu::always_inline]] inline double rfunc_intrinsic(FUNC_PTR F) {
  // rfunc_ifn's order: the slots left to right, then the operator.
  if (F->NARGS == 2) {
    switch (uint8_t(F->SUBFUNC)) {
      case IFN_ADD: { double a = real_operand(arg(F, 1)); return a + real_operand(arg(F, 2)); }
      case IFN_SUBTRACT: { double a = real_operand(arg(F, 1)); return a - real_operand(arg(F, 2)); }
      case IFN_MULTIPLY: { double a = real_operand(arg(F, 1)); return a * real_operand(arg(F, 2)); }
      case IFN_DIVIDE: { double a = real_operand(arg(F, 1)); return DIVIDE(a, real_operand(arg(F, 2))); }
      default: break;
    }
  } else if (F->NARGS == 1) {
    switch (uint8_t(F->SUBFUNC)) {
      case IFN_NEGATE: return -real_operand(arg(F, 1));
      case IFN_SQR: { double a = real_operand(arg(F, 1)); return a * a; }
      default: break;
    }
  }
  return rfunc_ifn(F);
}

[[gnu::always_inline]] inline double rfunc_node(FUNC_PTR F) {
  if (F->FUNC == P_IDENT) {
    // An integer identifier widens, as IFUNC would read it.
    if (F->FTYPE == S_INTEGER) return double(GET_I_VALUE(F->V, ident_idx(F)));
    if (F->FTYPE != S_REAL_) bad_real_ident(F);
    return GET_R_VALUE(F->V, ident_idx(F));
  }
  if (F->FTYPE == S_INTEGER) return double(IFUNC(F));
  switch (F->FUNC) {
    case P_IFN: return rfunc_intrinsic(F);
    case P_UFUNCTION: {
      double r = 0;
      RETURN_PTR slot;
      slot.STYPE = S_REAL_;
      slot.RP = &r;
      USERFUNC(F, slot, S_REAL_);
      return r;
    }
    case P_IF: return RFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return RFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      double r = RFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    case P_INTEGRATE:
    case P_SUMMATION:
    case P_PRODUCT:
    case P_DERIVATIVE:
    case P_FINDMIN:
    case P_FINDZERO: return CALCULUS_FORM(F);
    // The likelihood node kinds are evaluated by the estimation code (estimate/).
    case P_PARAM: return XFORM_PARAM(F);
    case P_PDF: return CALLPDF(F);
    case P_DATA: return DATA_FUNC(F->ARG[2].F, F->ARG[1].S, F->ARG[3].S, uint8_t(F->SUBFUNC));
    case P_PDATA: return PDATA_FUNC(F->ARG[2].F, F->ARG[1].S, F->ARG[3].S, uint8_t(F->SUBFUNC));
    case P_LEV:
      return LEVEL_FUNC(F->ARG[3].F, F->ARG[1].F, F->ARG[2].S, F->ARG[4].S, uint8_t(F->SUBFUNC));
    case P_LEVELDELTA:
      return DELTA_LEVEL_FUNC(F->ARG[3].F, F->ARG[1].F, F->ARG[2].S, F->ARG[4].S,
                              uint8_t(F->SUBFUNC));
    case P_PHAZARD: return CALLPHAZARD(F);
    case P_PPDF: return CALLPPDFFUNC(F);
    case P_QUANT: return CALLQUANTILE(F);
    case P_QDF: return CALLQDF(F);
    default: no_case("RFUNC", F);
  }
}

}  // namespace

// ---------------------------------------------------------------- RFUNC's shape cache
//
// A node's shape (kind, type, argument count, operator) never changes once
// the parser has built it, so RFUNC works it out once and keeps it in
// F->FAST; the common shapes are then evaluated without re-testing them. The
// symbol's side (dimensions, type, storage, observation rule) can change
// while a program runs, so it is still read on every evaluation. Only used
// while the evaluator trace is off: the general route writes the trace.

namespace {

enum FAST_SHAPE : uint8_t {
  FS_UNKNOWN = 0,  // not yet worked out
  FS_GENERAL,      // anything else: the general route
  FS_RLEAF,        // P_IDENT without subscripts, REAL typed
  FS_ILEAF,        // P_IDENT without subscripts, INTEGER typed
  FS_ADD,          // REAL-typed P_IFN with two slots: ADD, SUBTRACT, MULTIPLY, DIVIDE
  FS_SUBTRACT,
  FS_MULTIPLY,
  FS_DIVIDE,
  FS_IADD,         // INTEGER-typed P_IFN with two slots: ADD, SUBTRACT, MULTIPLY
  FS_ISUBTRACT,
  FS_IMULTIPLY,
  FS_ICOMPARE,     // P_IFN comparison of two slots, INTEGER operands
  FS_RCOMPARE,     // the same, REAL operands
};

[[gnu::noinline]] uint8_t work_out_shape(FUNC_PTR F) {
  uint8_t k = FS_GENERAL;
  if (F->FUNC == P_IDENT && F->ARG == nullptr && F->FTYPE == S_REAL_) {
    k = FS_RLEAF;
  } else if (F->FUNC == P_IDENT && F->ARG == nullptr && F->FTYPE == S_INTEGER) {
    k = FS_ILEAF;
  } else if (F->FUNC == P_IFN && F->NARGS == 2 && comparison_code(uint8_t(F->SUBFUNC))) {
    if (F->ATYPE == S_INTEGER) k = FS_ICOMPARE;
    else if (F->ATYPE == S_REAL_) k = FS_RCOMPARE;
  } else if (F->FUNC == P_IFN && F->FTYPE == S_REAL_ && F->NARGS == 2) {
    switch (uint8_t(F->SUBFUNC)) {
      case IFN_ADD: k = FS_ADD; break;
      case IFN_SUBTRACT: k = FS_SUBTRACT; break;
      case IFN_MULTIPLY: k = FS_MULTIPLY; break;
      case IFN_DIVIDE: k = FS_DIVIDE; break;
      default: break;
    }
  } else if (F->FUNC == P_IFN && F->FTYPE == S_INTEGER && F->NARGS == 2) {
    switch (uint8_t(F->SUBFUNC)) {
      case IFN_ADD: k = FS_IADD; break;
      case IFN_SUBTRACT: k = FS_ISUBTRACT; break;
      case IFN_MULTIPLY: k = FS_IMULTIPLY; break;
      default: break;
    }
  }
  F->FAST = k;
  return k;
}

inline uint8_t shape(FUNC_PTR F) { return F->FAST != FS_UNKNOWN ? F->FAST : work_out_shape(F); }

// Element 1 of a scalar leaf, as scalar_value reads it, with the node's type
// already known from its shape.
[[gnu::always_inline]] inline double rleaf_value(SYM_PTR v) {
  const void* p = GIVE_SYM_PTR(v);
  POSINT k = data_elem(v, 1) - 1;
  if (v->STYPE != S_INTEGER) return static_cast<const double*>(p)[k];
  return double(static_cast<const int32_t*>(p)[k]);
}
[[gnu::always_inline]] inline double ileaf_value(SYM_PTR v) {
  return double(static_cast<const int32_t*>(GIVE_SYM_PTR(v))[data_elem(v, 1) - 1]);
}

// An operand of a fast operator: a scalar leaf is read in place (a call per
// leaf would cost more than the read), anything else goes through RFUNC.
[[gnu::always_inline]] inline double fast_operand(FUNC_PTR A) {
  uint8_t k = shape(A);
  SYM_PTR v = A->V;
  if (k == FS_RLEAF && v->SUBDEF == nullptr) return rleaf_value(v);
  if (k == FS_ILEAF && v->SUBDEF == nullptr) return ileaf_value(v);
  return RFUNC(A);
}

// The general route, out of line so that the fast shapes' frame stays small.
[[gnu::noinline]] double rfunc_general(FUNC_PTR F) {
  double r = rfunc_node(F);
  if (DEBUG > 10) [[unlikely]] trace_node(F);
  return r;
}

}  // namespace

double RFUNC(FUNC_PTR F) {
  // The cached shapes, while no trace is written (they trace nothing).
  if (DEBUG <= 10) [[likely]] {
    switch (shape(F)) {
      case FS_RLEAF:
        if (F->V->SUBDEF == nullptr) return rleaf_value(F->V);
        break;
      case FS_ILEAF:
        if (F->V->SUBDEF == nullptr) return ileaf_value(F->V);
        break;
      case FS_ADD: { double a = fast_operand(arg(F, 1)); return a + fast_operand(arg(F, 2)); }
      case FS_SUBTRACT: { double a = fast_operand(arg(F, 1)); return a - fast_operand(arg(F, 2)); }
      case FS_MULTIPLY: { double a = fast_operand(arg(F, 1)); return a * fast_operand(arg(F, 2)); }
      case FS_DIVIDE: { double a = fast_operand(arg(F, 1)); return DIVIDE(a, fast_operand(arg(F, 2))); }
      default: break;
    }
  }
  return rfunc_general(F);
}

// ---------------------------------------------------------------- CXFUNC

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_complex_ident(FUNC_PTR F) {
  run_error(MSTRING("Bad real ident. ") + SYMNAME(F->V) + " is type " + type_str(F->FTYPE));
}

[[gnu::always_inline]] inline SCOMPLEX cxfunc_node(FUNC_PTR F) {
  if (F->FTYPE == S_INTEGER || F->FTYPE == S_REAL_) return CDEF(RFUNC(F), 0.0);
  switch (F->FUNC) {
    case P_IDENT:
      if (F->FTYPE != S_COMPLEX) bad_complex_ident(F);
      return GET_CX_VALUE(F->V, ident_idx(F));
    case P_IFN: return cxfunc_ifn(F);
    case P_UFUNCTION: {
      SCOMPLEX r = C_0;
      RETURN_PTR slot;
      slot.STYPE = S_COMPLEX;
      slot.CXP = &r;
      USERFUNC(F, slot, S_COMPLEX);
      return r;
    }
    case P_IF: return CXFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return CXFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      SCOMPLEX r = CXFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    case P_PDF: return CDEF(CALLPDF(F), 0.0);
    default: no_case("CXFUNC", F);
  }
}

}  // namespace

SCOMPLEX CXFUNC(FUNC_PTR F) {
  SCOMPLEX r = cxfunc_node(F);
  // A widened node was traced by RFUNC already: one line per node.
  if (DEBUG > 10) [[unlikely]] {
    if (F->FTYPE != S_INTEGER && F->FTYPE != S_REAL_) trace_node(F);
  }
  return r;
}

// ---------------------------------------------------------------- IFUNC

namespace {
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_int_ident() {
  run_error("Wrong identifier type, expected an INTEGER");
}

// The wrapping integer operators, here without the family's dispatch (as
// for RFUNC); any other code goes to ifunc_ifn.
[[gnu::always_inline]] inline int32_t ifunc_intrinsic(FUNC_PTR F) {
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_ADD: { int32_t a = int_operand(arg(F, 1)); return wrap_add(a, int_operand(arg(F, 2))); }
    case IFN_SUBTRACT: { int32_t a = int_operand(arg(F, 1)); return wrap_sub(a, int_operand(arg(F, 2))); }
    case IFN_MULTIPLY: { int32_t a = int_operand(arg(F, 1)); return wrap_mul(a, int_operand(arg(F, 2))); }
    default: return ifunc_ifn(F);
  }
}

// An operand of a fast integer operator or comparison: a scalar leaf is read
// in place, anything else goes through IFUNC (as int_operand does).
[[gnu::always_inline]] inline int32_t fast_int_operand(FUNC_PTR A) {
  SYM_PTR v = A->V;
  if (shape(A) == FS_ILEAF && v->SUBDEF == nullptr) return GET_I_VALUE(v, 1);
  return IFUNC(A);
}

// The general route, out of line so that the fast shapes' frame stays small.
[[gnu::noinline]] int32_t ifunc_general(FUNC_PTR F) {
  switch (F->FUNC) {
    case P_IDENT:
      if (F->FTYPE != S_INTEGER) bad_int_ident();
      return GET_I_VALUE(F->V, ident_idx(F));
    case P_IFN: return ifunc_intrinsic(F);
    case P_UFUNCTION: {
      int32_t r = 0;
      RETURN_PTR slot;
      slot.STYPE = S_INTEGER;
      slot.IP = &r;
      USERFUNC(F, slot, S_INTEGER);
      return r;
    }
    case P_IF: return IFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return IFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      int32_t r = IFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    default: no_case("IFUNC", F);
  }
}

}  // namespace

int32_t IFUNC(FUNC_PTR F) {
  // The cached shapes (IFUNC writes no trace).
  switch (shape(F)) {
    case FS_ILEAF:
      if (F->V->SUBDEF == nullptr) return GET_I_VALUE(F->V, 1);
      break;
    case FS_IADD: { int32_t a = fast_int_operand(arg(F, 1)); return wrap_add(a, fast_int_operand(arg(F, 2))); }
    case FS_ISUBTRACT: { int32_t a = fast_int_operand(arg(F, 1)); return wrap_sub(a, fast_int_operand(arg(F, 2))); }
    case FS_IMULTIPLY: { int32_t a = fast_int_operand(arg(F, 1)); return wrap_mul(a, fast_int_operand(arg(F, 2))); }
    default: break;
  }
  return ifunc_general(F);
}

// ---------------------------------------------------------------- BFUNC

namespace {

// The comparisons of integers, reals and plain string variables, here
// without the family's dispatch (conditions of loops and IFs are mostly
// these); reals compare quietly, as in funct_bool.cpp. Anything else goes
// to bfunc_ifn.
[[gnu::always_inline]] inline bool bfunc_intrinsic(FUNC_PTR F) {
  uint8_t c = uint8_t(F->SUBFUNC);
  switch (F->ATYPE) {
    case S_INTEGER: {
      if (!comparison_code(c)) break;
      int32_t a = int_operand(arg(F, 1));
      int32_t b = int_operand(arg(F, 2));
      return compare_ordered(c, a, b);
    }
    case S_REAL_: {
      if (!comparison_code(c)) break;
      double a = real_operand(arg(F, 1));
      double b = real_operand(arg(F, 2));
      return compare_reals(c, a, b);
    }
    case S_CHAR:
    case S_STRING: {
      if (!comparison_code(c)) break;
      if (!string_scalar(arg(F, 1)) || !string_scalar(arg(F, 2))) break;
      std::string_view a = string_operand(arg(F, 1)), b = string_operand(arg(F, 2));
      return compare_ordered(c, a, b);
    }
    default: break;
  }
  return bfunc_ifn(F);
}

// The general route, out of line so that the fast shapes' frame stays small.
[[gnu::noinline]] bool bfunc_general(FUNC_PTR F) {
  switch (F->FUNC) {
    case P_IDENT: return GET_B_VALUE(F->V, ident_idx(F));
    case P_IFN: return bfunc_intrinsic(F);
    case P_UFUNCTION: {
      bool r = false;
      RETURN_PTR slot;
      slot.STYPE = S_BOOL;
      slot.BP = &r;
      USERFUNC(F, slot, S_BOOL);
      return r;
    }
    case P_IF: return BFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return BFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      bool r = BFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    case P_ARRAY: return false;  // a whole array has no value
    default:
      run_error(MSTRING("Calling boolean func ") + (F->FUNC < P_END ? PART_INFO[F->FUNC] : ""));
  }
}

}  // namespace

bool BFUNC(FUNC_PTR F) {
  // The cached comparison shapes; the real one only while RFUNC's trace is
  // off, as its operands are traced on the general route.
  switch (shape(F)) {
    case FS_ICOMPARE: {
      int32_t a = fast_int_operand(arg(F, 1));
      int32_t b = fast_int_operand(arg(F, 2));
      return compare_ordered(uint8_t(F->SUBFUNC), a, b);
    }
    case FS_RCOMPARE: {
      if (DEBUG > 10) break;
      double a = fast_operand(arg(F, 1));
      double b = fast_operand(arg(F, 2));
      return compare_reals(uint8_t(F->SUBFUNC), a, b);
    }
    default: break;
  }
  return bfunc_general(F);
}

// ---------------------------------------------------------------- SFUNC

namespace {
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_string_ident() {
  run_error("Bad string identifier type found");
}
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_char_ident() {
  run_error("Bad CHAR identifier type found");
}
}  // namespace

MSTRING SFUNC(FUNC_PTR F) {
  switch (F->FUNC) {
    case P_IDENT:
      if (F->FTYPE == S_STRING) return MSTRING(get_s_view(F->V, ident_idx(F)));
      if (F->FTYPE == S_CHAR) return MSTRING(GET_C_VALUE(F->V, ident_idx(F)));
      bad_string_ident();
    case P_IFN: return sfunc_ifn(F);
    case P_UFUNCTION: {
      MSTRING r;
      RETURN_PTR slot;
      slot.STYPE = S_STRING;
      slot.SP = &r;
      USERFUNC(F, slot, S_STRING);
      return r;
    }
    case P_IF: return SFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return SFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      MSTRING r = SFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    default: no_case("SFUNC", F);
  }
}

// ---------------------------------------------------------------- CFUNC

char CFUNC(FUNC_PTR F) {
  switch (F->FUNC) {
    case P_IDENT:
      if (F->FTYPE == S_CHAR) return GET_C_VALUE(F->V, ident_idx(F));
      if (F->FTYPE == S_STRING) {
        std::string_view s = get_s_view(F->V, ident_idx(F));
        if (s.size() != 1) char_length_error();
        return s[0];
      }
      bad_char_ident();
    case P_IFN: return cfunc_ifn(F);
    case P_UFUNCTION: {
      char r = 0;
      RETURN_PTR slot;
      slot.STYPE = S_CHAR;
      slot.CP = &r;
      USERFUNC(F, slot, S_CHAR);
      return r;
    }
    case P_IF: return CFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return CFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      char r = CFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    default: no_case("CFUNC", F);
  }
}

// ---------------------------------------------------------------- FFUNC

FILE_PTR FFUNC(FUNC_PTR F) {
  switch (F->FUNC) {
    case P_IDENT:
      if (F->FTYPE != S_FILE) run_error("Bad file identifier type found");
      return static_cast<FILE_PTR>(GET_F_VALUE(F->V, ident_idx(F)));
    case P_IF: return FFUNC(if_choice(F));
    case P_PREASSIGN: run_slot(F, 1); return FFUNC(F->ARG[2].F);
    case P_POSTASSIGN: {
      FILE_PTR r = FFUNC(F->ARG[1].F);
      run_slot(F, 2);
      return r;
    }
    // A FILE result of a user function would point into the call's own
    // record, which is gone when the call returns: a user function has no
    // FILE value.
    default: no_case("FFUNC", F);
  }
}
