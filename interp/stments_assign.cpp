// Assignment statements (one element, a broadcast to a whole array, an
// element copy from another array, a nested list) and the element-level copy
// and comparison that FOR lists, VSORT and the model runner use. Called by
// RUN_STATEMENTS, the FOR loop, the vector sort and the model's result
// objects.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/errors.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "interp/stments_local.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

const char* type_name(SYM_TYPE t) { return t <= S_FILE ? SYM_TYPE_STR[t] : SYM_TYPE_STR[S_UNDEF]; }

STRING_TYPE& string_elem(SYM_PTR s, POSINT i) {
  return static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))[i - 1];
}

// A new heap string for element i; the former text is freed.
void store_string(SYM_PTR s, POSINT i, std::string_view text) {
  FREE_STRING(string_elem(s, i));
  PUT_PS_VALUE(s, i, text);
}

// Complex values have no natural order: real part first, then imaginary.
bool complex_less(SCOMPLEX a, SCOMPLEX b) { return a.R < b.R || (a.R == b.R && a.I < b.I); }

}  // namespace

// ---------------------------------------------------------------- assignment fast path
// (the inline part is in stments_local.h)

// The texts of the trace and the errors are built out of line, so the
// assignment's own frame stays small.
void assign_trace(SYM_PTR TARGET, POSINT FIRST, POSINT LAST, FUNC_PTR F) {
  console_line(MSTRING("In do_assign: sym ") + SYMNAME(TARGET) + "[" + DECIMAL_STR(FIRST) + ".." +
               DECIMAL_STR(LAST) + "] is type " + SYMTYPESTR(TARGET) + " func is type " +
               type_name(F->FTYPE));
}
void assign_error(const char* what, SYM_PTR TARGET) { run_error(MSTRING(what) + SYMNAME(TARGET)); }
void assign_statement_trace(int32_t LINE, SYM_PTR s, const char* tail) {
  stments_trace(LINE, MSTRING(": Assign ") + SYMNAME(s) + tail);
}

// A string value goes through one MSTRING: out of line, as it is 256 bytes.
void assign_strings(SYM_PTR TARGET, POSINT FIRST, POSINT LAST, FUNC_PTR F) {
  for (POSINT e = FIRST; e <= LAST; e++) {
    MSTRING v = SFUNC(F);
    store_string(TARGET, e, v.view());
  }
}

// The assignment to a whole array: a copy of another array's elements, a
// nested list, or one value broadcast to every element.
void assign_whole_array(ASS_PTR A, int32_t LINE) {
  FUNC_PTR value = A->FUNC;
  SYM_PTR s = A->SYF->V;
  if (DEBUG_X) assign_statement_trace(LINE, s, "[] = ...");
  POSINT n = SYMSIZE(s);
  if (value->FUNC == P_ARRAY) {
    for (POSINT i = 1; i <= n; i++) DO_ASSIGN_S(s, i, value->V, i);
  } else if (value->FUNC == P_DATAARRAY) {
    ASSIGN_DATAARRAY(s, SYMSUBDEF(s), value, 1, 1, 0);
  } else {
    DO_ASSIGN(s, 1, n, value);
  }
}

void DO_ASSIGN(SYM_PTR TARGET, POSINT FIRST, POSINT LAST, FUNC_PTR F) {
  assign_elems(TARGET, FIRST, LAST, F);
}

XRESULT EXECUTE_ASSIGNMENT(ASS_PTR A, int32_t LINE) {
  assign_statement(A, LINE);
  return X_OK;
}

void DO_ASSIGN_S(SYM_PTR TARGET, POSINT I, SYM_PTR SOURCE, POSINT J) {
  if (DEBUG_X)
    console_line(MSTRING("In do_assign_s: ") + SYMNAME(TARGET) + "[" + DECIMAL_STR(I) + "] is type " +
                 SYMTYPESTR(TARGET) + " " + SYMNAME(SOURCE) + "[" + DECIMAL_STR(J) + "] is type " +
                 SYMTYPESTR(SOURCE));
  if (MATCH_SPECIAL(TARGET, SP_CONST)) run_error("Can't assign to this variable");
  data_written(TARGET);
  switch (TARGET->STYPE) {
    case S_CHAR:
      // A STRING source is read as CFUNC reads a STRING identifier: exactly
      // one character, never its storage taken for a character's.
      if (SOURCE->STYPE == S_STRING) {
        std::string_view t = get_s_view(SOURCE, J);
        if (t.size() != 1) run_error("assigning a STRING with length <> 1 to a CHAR");
        PUT_C_VALUE(TARGET, I, t[0]);
      } else {
        PUT_C_VALUE(TARGET, I, GET_C_VALUE(SOURCE, J));
      }
      break;
    case S_BOOL: PUT_B_VALUE(TARGET, I, GET_B_VALUE(SOURCE, J)); break;
    case S_INTEGER: PUT_I_VALUE(TARGET, I, GET_I_VALUE(SOURCE, J)); break;
    case S_REAL_:
      PUT_R_VALUE(TARGET, I, SOURCE->STYPE == S_REAL_ ? GET_R_VALUE(SOURCE, J)
                                                       : double(GET_I_VALUE(SOURCE, J)));
      break;
    case S_COMPLEX: {
      SCOMPLEX z;
      if (SOURCE->STYPE == S_COMPLEX) z = GET_CX_VALUE(SOURCE, J);
      else if (SOURCE->STYPE == S_REAL_) z = CDEF(GET_R_VALUE(SOURCE, J), 0.0);
      else z = CDEF(double(GET_I_VALUE(SOURCE, J)), 0.0);
      PUT_CX_VALUE(TARGET, I, z);
      break;
    }
    case S_STRING: {
      // The whole text, past 255 characters too; copied before the target's
      // old text is freed, as source and target may be the same element.
      STRING_TYPE copy;
      if (SOURCE->STYPE == S_CHAR) {  // a character becomes a one-character text
        char c = GET_C_VALUE(SOURCE, J);
        MKSSTRING(std::string_view(&c, 1), copy);
      } else {
        GET_S_VALUE(SOURCE, J, copy);
      }
      FREE_STRING(string_elem(TARGET, I));
      PUT_S_VALUE(TARGET, I, copy);
      break;
    }
    case S_FILE: run_error(MSTRING("Can't assign to a file type: ") + SYMNAME(TARGET));
    default: run_error(MSTRING("Couldn't determine the type when assigning ") + SYMNAME(TARGET));
  }
}

bool DO_COMPARE_S(SYM_PTR A, POSINT I, SYM_PTR B, POSINT J) {
  switch (A->STYPE) {
    case S_CHAR:
      return static_cast<unsigned char>(GET_C_VALUE(A, I)) < static_cast<unsigned char>(GET_C_VALUE(B, J));
    case S_BOOL: return !GET_B_VALUE(A, I) && GET_B_VALUE(B, J);
    case S_INTEGER: return GET_I_VALUE(A, I) < GET_I_VALUE(B, J);
    case S_REAL_: return GET_R_VALUE(A, I) < GET_R_VALUE(B, J);
    case S_COMPLEX: return complex_less(GET_CX_VALUE(A, I), GET_CX_VALUE(B, J));
    case S_STRING: {
      std::string_view a = get_s_view(A, I), b = get_s_view(B, J);
      size_t n = a.size() < b.size() ? a.size() : b.size();
      int c = n ? std::memcmp(a.data(), b.data(), n) : 0;  // memcmp orders unsigned bytes
      return c < 0 || (c == 0 && a.size() < b.size());
    }
    case S_FILE: run_error(MSTRING("Can't compare a file type: ") + SYMNAME(A));
    default: run_error(MSTRING("Couldn't determine the type when comparing ") + SYMNAME(A));
  }
}

// The k-th element of a list goes to the k-th subscript of its dimension
// (subscript LOW + k - 1), so the lists give their elements in subscript
// order whatever the lower bounds; elements beyond a dimension's extent are
// not stored (the parser makes lists and targets agree, so none are).
void ASSIGN_DATAARRAY(SYM_PTR TARGET, SUBDEF_PTR BOUNDS, FUNC_PTR LIST, POSINT START, POSINT D,
                      POSINT STRIDE) {
  if (DEBUG_X)
    console_line(MSTRING("In assign_dataarray: ") + SYMNAME(TARGET) + " i= " + DECIMAL_STR(D) + " func is " +
                 (LIST->FUNC < P_END ? PART_INFO[LIST->FUNC] : "") + " args is " + DECIMAL_STR(LIST->NARGS));
  // A list element's function may have made the target a data variable
  // (ARRAYTODATA), which frees its bounds: the list then stops there.
  if (BOUNDS == nullptr || BOUNDS != TARGET->SUBDEF || D > BOUNDS->NDIMS) return;
  int64_t extent = int64_t(BOUNDS->HI[D]) - BOUNDS->LOW[D] + 1;
  // The distance between neighbouring subscripts of dimension D, and the one
  // handed to the next level.
  int64_t step = D == 1 ? 1 : STRIDE;
  int64_t next = D == 1 ? extent : extent * STRIDE;
  int64_t start = D == 1 ? 1 : START;
  for (POSINT k = 1; k <= LIST->NARGS && k <= extent && TARGET->SUBDEF == BOUNDS; k++) {
    int64_t p = start + (k - 1) * step;
    if (p < 1 || p > TARGET->SIZE) break;
    FUNC_PTR e = LIST->ARG[k].F;
    if (e->FUNC == P_DATAARRAY) ASSIGN_DATAARRAY(TARGET, BOUNDS, e, POSINT(p), D + 1, POSINT(next));
    else DO_ASSIGN(TARGET, POSINT(p), POSINT(p), e);
  }
}
