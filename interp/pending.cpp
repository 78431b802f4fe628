// Stand-ins for the interpreter routines the parser calls, until the
// evaluator and statement modules provide them. Running a program ends with
// a clear run-time error; parsing alone (-p) works, because RUN_STATEMENTS
// under PARSE_ONLY only records each statement's position. IFUNC evaluates
// the constant integer expressions that array bounds use.
// unfinished: this file goes when interp/funct and interp/stments land.
#include <cstdint>

#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "numeric/strlib.h"

namespace {

[[noreturn]] void not_yet(const char* what) {
  FATALERROR(E_RUN, std::string_view(MSTRING(what) + ": running programs is not available yet"));
}

int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

XRESULT RUN_STATEMENTS(STATEMENT_PTR S, bool PARALLEL) {
  for (STATEMENT_PTR s = S; s != nullptr; s = s->NEXT) {
    ERR.LINE = s->LINENO;
    ERR.COL = s->COL;
    if (!PARSEONLY) not_yet("RUN_STATEMENTS");
  }
  return X_OK;
}

void EXECUTE_AN_EXPRESSION(FUNC_PTR F) { not_yet("EXECUTE_AN_EXPRESSION"); }

int32_t IFUNC(FUNC_PTR F) {
  if (F == nullptr) not_yet("IFUNC");
  if (F->FUNC == P_IDENT && F->NARGS == 0 && F->V != nullptr && F->V->STYPE == S_INTEGER &&
      GIVE_SYM_PTR(F->V) != nullptr)
    return GET_I_VALUE(F->V, 1);
  if (F->FUNC == P_IFN && F->FTYPE == S_INTEGER) {
    int64_t a = F->NARGS >= 1 ? IFUNC(F->ARG[1].F) : 0;
    int64_t b = F->NARGS >= 2 ? IFUNC(F->ARG[2].F) : 0;
    switch (F->SUBFUNC) {
      case IFN_NEGATE: return wrap(-a);
      case IFN_ADD: return wrap(a + b);
      case IFN_SUBTRACT: return wrap(a - b);
      case IFN_MULTIPLY: return wrap(a * b);
      case IFN_IDIV: if (b != 0) return wrap(a / b); break;
      case IFN_MODF: if (b != 0) return wrap(a % b); break;
      default: break;
    }
  }
  not_yet("IFUNC");
}

void ADD_FORMAL_ARRAY_SUB(SUBDEF_PTR& SUBDEF, int32_t LOW, int32_t HIGH) {
  POSINT n = SUBDEF ? SUBDEF->NDIMS : 0;
  SUBDEF_PTR d = new_subdef(n + 1);
  for (POSINT i = 1; i <= n; i++) {
    d->LOW[i] = SUBDEF->LOW[i];
    d->HI[i] = SUBDEF->HI[i];
  }
  d->LOW[n + 1] = LOW;
  d->HI[n + 1] = HIGH;
  FREE_SUBDEF(SUBDEF);
  SUBDEF = d;
}
