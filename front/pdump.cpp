// The expression printer: writes a FUNC_REC tree to standard output in a
// source-like form (part names as keywords, operators under their intrinsic
// names). Calculator mode echoes each expression with it while VERBOSE is
// on. It only reads the tree (the loop forms lower NARGS while printing
// their value list and restore it).
#include "front/pdump.h"

#include "front/init_zav_df.h"
#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

// Slots are numbered from 1 and bounded by NSLOTS, not NARGS. An index outside that range gives
// null, and DUMPEXPR prints nothing for null, so callers can pass computed indices, such as NARGS
// when it is 0, without testing them first.
FUNC_PTR arg(FUNC_PTR f, int i) {
  return (f->ARG != nullptr && i >= 1 && i <= f->NSLOTS) ? f->ARG[i].F : nullptr;
}

// The assignment a PREASSIGN or POSTASSIGN statement slot holds, if any.
ASS_PTR slot_assignment(FUNC_PTR f, int i) {
  if (f->ARG == nullptr || i < 1 || i > f->NSLOTS) return nullptr;
  STATEMENT_PTR s = f->ARG[i].S;
  // Any other kind of statement also gives null, for which DUMPASSIGNLIST prints nothing.
  return (s != nullptr && s->WHATSTA == ST_ASSIGN) ? s->ASS : nullptr;
}

void name_of(FUNC_PTR f) {
  // The index is not checked here: DUMPEXPR calls this only from cases that have already matched a
  // named part.
  stdout_write(PART_INFO[f->FUNC]);
  stdout_write(" ");
}

// Distribution terms: the values in parentheses, then the parameters, then
// the optional HAZARD term.
void dump_term(FUNC_PTR f, int nvalues) {
  int code = f->SUBFUNC;
  // This must come before DF_INFO is indexed. DUMPPDF relies on it too, passing a bad code through
  // with a value count of 0.
  if (code < 1 || code >= DF_END) return;
  const DF_INFO_REC& d = DF_INFO[code];
  stdout_write(d.NAME);
  stdout_write("(");
  for (int i = 1; i <= nvalues; i++) DUMPEXPR(arg(f, i));
  stdout_write(")");
  // The parameters directly follow the values. With nvalues = 5 and d.N = 2 they are slots 6 and
  // 7, a comma follows slot 6 only, and the hazard is looked for in slot 8.
  for (int i = nvalues + 1; i <= nvalues + d.N; i++) {
    DUMPEXPR(arg(f, i));
    if (i < nvalues + d.N) stdout_write(", ");
  }
  FUNC_PTR hz = arg(f, nvalues + d.N + 1);
  if (d.HASHAZ && hz != nullptr) {
    stdout_write(", HAZARD ");
    DUMPEXPR(hz);
  }
}

// Anything but an integer symbol counts as 0, which makes DUMPPARAMLIST print no pairs.
int32_t temp_int(FUNC_PTR f) {
  return (f != nullptr && f->V != nullptr && f->V->STYPE == S_INTEGER) ? GET_I_VALUE(f->V, 1) : 0;
}

}  // namespace

void DUMPSYMB(SYM_PTR S) {
  stdout_write(" ");
  if (S != nullptr) {
    MSTRING name = SYMNAME(S);
    // A leading '%' means the symbol is shown by its value, in a format chosen by its type; other
    // symbols are shown by name. The length test keeps name[0] from being read on an empty name.
    if (name.length() > 0 && name[0] == '%') {
      switch (S->STYPE) {
        case S_CHAR: {
          char c = GET_C_VALUE(S, 1);
          stdout_write("'");
          stdout_write(std::string_view(&c, 1));
          stdout_write("'");
          break;
        }
        case S_BOOL: stdout_write(BOOLTOSTR(GET_B_VALUE(S, 1))); break;
        case S_INTEGER: stdout_write(INT2STR(GET_I_VALUE(S, 1), 1)); break;
        case S_REAL_: stdout_write(REALSTRING(GET_R_VALUE(S, 1), REALWIDTH, REALDECIMALS)); break;
        case S_COMPLEX: stdout_write(CXSTRING(GET_CX_VALUE(S, 1), REALWIDTH, REALDECIMALS)); break;
        case S_STRING: stdout_write("\""); stdout_write(GET_PS_VALUE(S, 1)); stdout_write("\""); break;
        case S_FILE: stdout_write("File"); break;
        default: break;
      }
    } else {
      stdout_write(name);
    }
  }
  stdout_write(" ");
}

void DUMPARGLIST(FUNC_PTR F, char OPEN, char CLOSE) {
  if (F->NARGS == 0) return;
  stdout_write(std::string_view(&OPEN, 1));
  for (int i = 1; i <= F->NARGS; i++) {
    FUNC_PTR a = arg(F, i);
    if (a == nullptr) continue;
    DUMPEXPR(a);
    if (i < F->NARGS) stdout_write(", ");
  }
  stdout_write(std::string_view(&CLOSE, 1));
}

void DUMPSUBSYM(FUNC_PTR F) {
  if (F == nullptr) return;
  DUMPSYMB(F->V);
  // Subscripts are printed only for a symbol that has dimension bounds; they are the node's own
  // argument slots.
  if (F->V != nullptr && F->V->SUBDEF != nullptr) DUMPARGLIST(F, '[', ']');
  stdout_write(" ");
}

void DUMPASSIGNLIST(ASS_PTR A) {
  if (A == nullptr) return;
  DUMPSUBSYM(A->SYF);
  stdout_write(" := ");
  DUMPEXPR(A->FUNC);
}

void DUMPPARAMLIST(FUNC_PTR F) {
  int32_t n = temp_int(arg(F, 2));
  // Slot 2 holds the pair count and the pairs start at slot 3: for n = 2 they are slots 3 and 4,
  // then 5 and 6. The NSLOTS test ends the loop if the count is larger than the node has room for.
  for (int i = 1; i <= n && 2 * i + 2 <= F->NSLOTS; i++) {
    DUMPEXPR(arg(F, 2 * i + 1));
    stdout_write(" ");
    DUMPEXPR(arg(F, 2 * i + 2));
    if (i < n) stdout_write(", ");
  }
}

void DUMPPDF(FUNC_PTR F) {
  int code = F->SUBFUNC;
  dump_term(F, (code >= 1 && code < DF_END) ? DF_INFO[code].N_TIME : 0);
}

// These parts have five value slots whatever the distribution, so the parameters start at slot 6.
void DUMPQUANTILE(FUNC_PTR F) { dump_term(F, 5); }

void DUMPEXPR(FUNC_PTR F) {
  if (F == nullptr) return;
  switch (F->FUNC) {
    case P_IDENT:
      DUMPSYMB(F->V);
      break;
    case P_IFN:
      if (F->SUBFUNC >= 1 && F->SUBFUNC < IFN_END) stdout_write(IFN_INFO[F->SUBFUNC].NAME);
      stdout_write(" ");
      DUMPARGLIST(F, '(', ')');
      break;
    case P_DATA:
    case P_PDATA:
      name_of(F);
      DUMPEXPR(arg(F, 2));
      stdout_write(" END ");
      break;
    case P_DERIVATIVE:
      name_of(F);
      // Slot 4 is optional and is printed ahead of the variable, out of slot order.
      if (arg(F, 4) != nullptr) {
        stdout_write("(");
        DUMPEXPR(arg(F, 4));
        stdout_write(" ) ");
      }
      DUMPSYMB(F->V);
      stdout_write("=");
      DUMPEXPR(arg(F, 1));
      stdout_write(", ");
      DUMPEXPR(arg(F, 2));
      if (arg(F, 3) != nullptr) {
        stdout_write(", ");
        DUMPEXPR(arg(F, 3));
      }
      stdout_write(" END ");
      break;
    case P_FINDMIN:
    case P_FINDZERO: {
      // The values are slots 1..n-1; the function is the last slot.
      name_of(F);
      DUMPSYMB(F->V);
      stdout_write("(");
      // A flag, not the index, decides the comma, so a skipped null slot leaves no stray one. With
      // NARGS = 4 and slot 1 null, slots 2 and 3 are printed with one comma between them.
      bool first = true;
      for (int i = 1; i < F->NARGS; i++) {
        FUNC_PTR a = arg(F, i);
        if (a == nullptr) continue;
        if (!first) stdout_write(",");
        DUMPEXPR(a);
        first = false;
      }
      stdout_write(")");
      DUMPEXPR(arg(F, F->NARGS));
      stdout_write(" END ");
      break;
    }
    case P_IF:
      // Slots are condition and result pairs, with the ELSE expression last. For NARGS = 5 the
      // pairs are 1 and 2, then 3 and 4, and slot 5 is the ELSE.
      for (int i = 1; i < F->NARGS; i += 2) {
        if (i == 1) name_of(F);
        else stdout_write(" ELSEIF ");
        DUMPEXPR(arg(F, i));
        stdout_write(" THEN ");
        DUMPEXPR(arg(F, i + 1));
      }
      stdout_write(" ELSE ");
      DUMPEXPR(arg(F, F->NARGS));
      stdout_write(" END ");
      break;
    case P_INTEGRATE:
    case P_PRODUCT:
    case P_SUMMATION: {
      name_of(F);
      DUMPSYMB(F->V);
      uint16_t n = F->NARGS;
      if (n > 0) {
        // The shorter count keeps the last slot, the body, out of the parentheses and stops a
        // comma after the final value. The n > 0 test prevents a wrap to 65535; with n = 1 no
        // parentheses are printed.
        F->NARGS = static_cast<uint16_t>(n - 1);
        DUMPARGLIST(F, '(', ')');
        F->NARGS = n;
        DUMPEXPR(arg(F, n));
      }
      stdout_write("END ");
      break;
    }
    case P_LEV:
    case P_LEVELDELTA:
      // Slot 2 holds statements; the row expression is slot 3.
      name_of(F);
      DUMPEXPR(arg(F, 1));
      stdout_write(" THEN ");
      DUMPEXPR(arg(F, 3));
      stdout_write(" END ");
      break;
    case P_PARAM: {
      // The form is the value of slot 1's temporary.
      name_of(F);
      DUMPSYMB(F->V);
      stdout_write(PART_INFO[F->FUNC]);
      stdout_write(" FORM=");
      int32_t form = temp_int(arg(F, 1));
      // FORM_HAZARD is tested first, so its name never comes from FORM_INFO. A form outside the
      // known range leaves the text after FORM= blank.
      if (form == FORM_HAZARD) stdout_write("HAZARD");
      else if (form >= FORM_FIRST && form <= FORM_LAST) stdout_write(FORM_INFO[form].NAME);
      stdout_write(" ");
      DUMPPARAMLIST(F);
      stdout_write(" END ");
      break;
    }
    case P_PDF:
      name_of(F);
      DUMPPDF(F);
      stdout_write(" END ");
      break;
    case P_PHAZARD:
    case P_PPDF:
    case P_QUANT:
    case P_QDF:
      name_of(F);
      DUMPQUANTILE(F);
      stdout_write(" END ");
      break;
    case P_POSTASSIGN:
      name_of(F);
      DUMPEXPR(arg(F, 1));
      stdout_write(", ");
      DUMPASSIGNLIST(slot_assignment(F, 2));
      stdout_write("END ");
      break;
    case P_PREASSIGN:
      name_of(F);
      DUMPASSIGNLIST(slot_assignment(F, 1));
      stdout_write(", ");
      DUMPEXPR(arg(F, 2));
      stdout_write(" END ");
      break;
    // Other parts print nothing, and their slots are not visited either.
    default:
      break;
  }
}
