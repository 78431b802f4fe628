// The expression printer: writes a FUNC_REC tree to standard output in a
// source-like form (part names as keywords, operators under their intrinsic
// names). Calculator mode echoes each expression with it while VERBOSE is
// on. It only reads the tree (the loop forms lower NARGS while printing
// their value list and restore it).
#include "front/pdump.h"

#include <cstdio>

#include "front/init_zav_df.h"
#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

void out(const char* s) { std::fputs(s, stdout); }
void out(const MSTRING& s) { std::fwrite(s.c_str(), 1, s.length(), stdout); }

FUNC_PTR arg(FUNC_PTR f, int i) {
  return (f->ARG != nullptr && i >= 1 && i <= f->NSLOTS) ? f->ARG[i].F : nullptr;
}

// The assignment a PREASSIGN or POSTASSIGN statement slot holds, if any.
ASS_PTR slot_assignment(FUNC_PTR f, int i) {
  if (f->ARG == nullptr || i < 1 || i > f->NSLOTS) return nullptr;
  STATEMENT_PTR s = f->ARG[i].S;
  return (s != nullptr && s->WHATSTA == ST_ASSIGN) ? s->ASS : nullptr;
}

void name_of(FUNC_PTR f) {
  out(PART_INFO[f->FUNC]);
  out(" ");
}

// Distribution terms: the values in parentheses, then the parameters, then
// the optional HAZARD term.
void dump_term(FUNC_PTR f, int nvalues) {
  int code = f->SUBFUNC;
  if (code < 1 || code >= DF_END) return;
  const DF_INFO_REC& d = DF_INFO[code];
  out(d.NAME);
  out("(");
  for (int i = 1; i <= nvalues; i++) DUMPEXPR(arg(f, i));
  out(")");
  for (int i = nvalues + 1; i <= nvalues + d.N; i++) {
    DUMPEXPR(arg(f, i));
    if (i < nvalues + d.N) out(", ");
  }
  FUNC_PTR hz = arg(f, nvalues + d.N + 1);
  if (d.HASHAZ && hz != nullptr) {
    out(", HAZARD ");
    DUMPEXPR(hz);
  }
}

int32_t temp_int(FUNC_PTR f) {
  return (f != nullptr && f->V != nullptr && f->V->STYPE == S_INTEGER) ? GET_I_VALUE(f->V, 1) : 0;
}

}  // namespace

void DUMPSYMB(SYM_PTR S) {
  out(" ");
  if (S != nullptr) {
    MSTRING name = SYMNAME(S);
    if (name.length() > 0 && name[0] == '%') {
      switch (S->STYPE) {
        case S_CHAR: {
          char c = GET_C_VALUE(S, 1);
          out("'");
          std::fputc(c, stdout);
          out("'");
          break;
        }
        case S_BOOL: out(BOOLTOSTR(GET_B_VALUE(S, 1))); break;
        case S_INTEGER: out(INT2STR(GET_I_VALUE(S, 1), 1)); break;
        case S_REAL_: out(REALSTRING(GET_R_VALUE(S, 1), REALWIDTH, REALDECIMALS)); break;
        case S_COMPLEX: out(CXSTRING(GET_CX_VALUE(S, 1), REALWIDTH, REALDECIMALS)); break;
        case S_STRING: out("\""); out(GET_PS_VALUE(S, 1)); out("\""); break;
        case S_FILE: out("File"); break;
        default: break;
      }
    } else {
      out(name);
    }
  }
  out(" ");
}

void DUMPARGLIST(FUNC_PTR F, char OPEN, char CLOSE) {
  if (F->NARGS == 0) return;
  std::fputc(OPEN, stdout);
  for (int i = 1; i <= F->NARGS; i++) {
    FUNC_PTR a = arg(F, i);
    if (a == nullptr) continue;
    DUMPEXPR(a);
    if (i < F->NARGS) out(", ");
  }
  std::fputc(CLOSE, stdout);
}

void DUMPSUBSYM(FUNC_PTR F) {
  if (F == nullptr) return;
  DUMPSYMB(F->V);
  if (F->V != nullptr && F->V->SUBDEF != nullptr) DUMPARGLIST(F, '[', ']');
  out(" ");
}

void DUMPASSIGNLIST(ASS_PTR A) {
  if (A == nullptr) return;
  DUMPSUBSYM(A->SYF);
  out(" := ");
  DUMPEXPR(A->FUNC);
}

void DUMPPARAMLIST(FUNC_PTR F) {
  int32_t n = temp_int(arg(F, 2));
  for (int i = 1; i <= n && 2 * i + 2 <= F->NSLOTS; i++) {
    DUMPEXPR(arg(F, 2 * i + 1));
    out(" ");
    DUMPEXPR(arg(F, 2 * i + 2));
    if (i < n) out(", ");
  }
}

void DUMPPDF(FUNC_PTR F) {
  int code = F->SUBFUNC;
  dump_term(F, (code >= 1 && code < DF_END) ? DF_INFO[code].N_TIME : 0);
}

void DUMPQUANTILE(FUNC_PTR F) { dump_term(F, 5); }

void DUMPEXPR(FUNC_PTR F) {
  if (F == nullptr) return;
  switch (F->FUNC) {
    case P_IDENT:
      DUMPSYMB(F->V);
      break;
    case P_IFN:
      if (F->SUBFUNC >= 1 && F->SUBFUNC < IFN_END) out(IFN_INFO[F->SUBFUNC].NAME);
      out(" ");
      DUMPARGLIST(F, '(', ')');
      break;
    case P_DATA:
    case P_PDATA:
      name_of(F);
      DUMPEXPR(arg(F, 2));
      out(" END ");
      break;
    case P_DERIVATIVE:
      name_of(F);
      if (arg(F, 4) != nullptr) {
        out("(");
        DUMPEXPR(arg(F, 4));
        out(" ) ");
      }
      DUMPSYMB(F->V);
      out("=");
      DUMPEXPR(arg(F, 1));
      out(", ");
      DUMPEXPR(arg(F, 2));
      if (arg(F, 3) != nullptr) {
        out(", ");
        DUMPEXPR(arg(F, 3));
      }
      out(" END ");
      break;
    case P_FINDMIN:
    case P_FINDZERO: {
      // The values are slots 1..n-1; the function is the last slot.
      name_of(F);
      DUMPSYMB(F->V);
      out("(");
      bool first = true;
      for (int i = 1; i < F->NARGS; i++) {
        FUNC_PTR a = arg(F, i);
        if (a == nullptr) continue;
        if (!first) out(",");
        DUMPEXPR(a);
        first = false;
      }
      out(")");
      DUMPEXPR(arg(F, F->NARGS));
      out(" END ");
      break;
    }
    case P_IF:
      for (int i = 1; i < F->NARGS; i += 2) {
        if (i == 1) name_of(F);
        else out(" ELSEIF ");
        DUMPEXPR(arg(F, i));
        out(" THEN ");
        DUMPEXPR(arg(F, i + 1));
      }
      out(" ELSE ");
      DUMPEXPR(arg(F, F->NARGS));
      out(" END ");
      break;
    case P_INTEGRATE:
    case P_PRODUCT:
    case P_SUMMATION: {
      name_of(F);
      DUMPSYMB(F->V);
      uint16_t n = F->NARGS;
      if (n > 0) {
        F->NARGS = static_cast<uint16_t>(n - 1);
        DUMPARGLIST(F, '(', ')');
        F->NARGS = n;
        DUMPEXPR(arg(F, n));
      }
      out("END ");
      break;
    }
    case P_LEV:
    case P_LEVELDELTA:
      // Slot 2 holds statements; the row expression is slot 3.
      name_of(F);
      DUMPEXPR(arg(F, 1));
      out(" THEN ");
      DUMPEXPR(arg(F, 3));
      out(" END ");
      break;
    case P_PARAM: {
      // The form is the value of slot 1's temporary.
      name_of(F);
      DUMPSYMB(F->V);
      out(PART_INFO[F->FUNC]);
      out(" FORM=");
      int32_t form = temp_int(arg(F, 1));
      if (form == FORM_HAZARD) out("HAZARD");
      else if (form >= FORM_FIRST && form <= FORM_LAST) out(FORM_INFO[form].NAME);
      out(" ");
      DUMPPARAMLIST(F);
      out(" END ");
      break;
    }
    case P_PDF:
      name_of(F);
      DUMPPDF(F);
      out(" END ");
      break;
    case P_PHAZARD:
    case P_PPDF:
    case P_QUANT:
    case P_QDF:
      name_of(F);
      DUMPQUANTILE(F);
      out(" END ");
      break;
    case P_POSTASSIGN:
      name_of(F);
      DUMPEXPR(arg(F, 1));
      out(", ");
      DUMPASSIGNLIST(slot_assignment(F, 2));
      out("END ");
      break;
    case P_PREASSIGN:
      name_of(F);
      DUMPASSIGNLIST(slot_assignment(F, 1));
      out(", ");
      DUMPEXPR(arg(F, 2));
      out(" END ");
      break;
    default:
      break;
  }
}
