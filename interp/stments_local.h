// What the files of the statement interpreter share among themselves (not
// part of its interface): the -dx trace writer, the hand-over of the
// statements and procedures that other modules run (stments_modules.cpp),
// and the assignment statement's inline path.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "platform/mstring.h"

// Writes the line number as bare digits followed by the text, as one line of
// standard output (the -dx trace).
void stments_trace(int32_t line, const char* text);
void stments_trace(int32_t line, const MSTRING& text);

// The statements other modules run: DATA, MODEL, PLOT, MULTIPLOT, CURVE.
XRESULT run_module_statement(STATEMENT_PTR s);
// The procedures other modules run (plot files and plots, the data-variable
// procedures, VSORT): true when code is one of them and was handed over.
bool run_module_procedure(uint8_t code, FUNC_PTR call, int32_t line);

// ---------------------------------------------------------------- assignment
// The assignment statement is the commonest statement: its one-element path
// is inline here so RUN_STATEMENTS runs it without a call; texts, strings
// and whole arrays stay out of line (stments_assign.cpp).

[[gnu::cold]] [[gnu::noinline]] void assign_trace(SYM_PTR TARGET, POSINT FIRST, POSINT LAST,
                                                  FUNC_PTR F);
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void assign_error(const char* what, SYM_PTR TARGET);
[[gnu::cold]] [[gnu::noinline]] void assign_statement_trace(int32_t LINE, SYM_PTR s,
                                                            const char* tail);
[[gnu::noinline]] void assign_strings(SYM_PTR TARGET, POSINT FIRST, POSINT LAST, FUNC_PTR F);
[[gnu::noinline]] void assign_whole_array(ASS_PTR A, int32_t LINE);

// Elements FIRST..LAST of TARGET := F (DO_ASSIGN).
[[gnu::always_inline]] inline void assign_elems(SYM_PTR TARGET, POSINT FIRST, POSINT LAST,
                                                FUNC_PTR F) {
  if (DEBUG_X) [[unlikely]] assign_trace(TARGET, FIRST, LAST, F);
  if (MATCH_SPECIAL(TARGET, SP_CONST)) assign_error("Can't assign to CONSTANT ", TARGET);
  data_written(TARGET);
  switch (TARGET->STYPE) {
    case S_CHAR:
      for (POSINT e = FIRST; e <= LAST; e++) PUT_C_VALUE(TARGET, e, CFUNC(F));
      break;
    case S_BOOL:
      for (POSINT e = FIRST; e <= LAST; e++) PUT_B_VALUE(TARGET, e, BFUNC(F));
      break;
    case S_INTEGER:
      for (POSINT e = FIRST; e <= LAST; e++) PUT_I_VALUE(TARGET, e, IFUNC(F));
      break;
    case S_REAL_:
      // A data variable takes the one element its reads give: observation
      // DATA_IDX, or element 1 when DATA_IDX is none of its observations (a
      // shorter, older data set after a longer set's loop, or past the last
      // row, where its statistics stand) or while a row is built, so a
      // write never lands outside its array or on a statistic, and is what
      // the next read sees.
      if (MATCH_SPECIAL(TARGET, SP_ISDATA)) {
        put_r_data(TARGET, FIRST, F->FTYPE == S_REAL_ ? RFUNC(F) : double(IFUNC(F)));
        break;
      }
      if (F->FTYPE == S_REAL_) {
        for (POSINT e = FIRST; e <= LAST; e++) PUT_R_VALUE(TARGET, e, RFUNC(F));
      } else {
        for (POSINT e = FIRST; e <= LAST; e++) PUT_R_VALUE(TARGET, e, double(IFUNC(F)));
      }
      break;
    case S_COMPLEX:
      for (POSINT e = FIRST; e <= LAST; e++) {
        SCOMPLEX z;
        if (F->FTYPE == S_COMPLEX) z = CXFUNC(F);
        else if (F->FTYPE == S_REAL_) z = CDEF(RFUNC(F), 0.0);
        else z = CDEF(double(IFUNC(F)), 0.0);
        PUT_CX_VALUE(TARGET, e, z);
      }
      break;
    case S_STRING: assign_strings(TARGET, FIRST, LAST, F); break;
    case S_FILE: assign_error("Can't assign a file type: ", TARGET);
    default: assign_error("Couldn't determine the type when assigning ", TARGET);
  }
}

// The assignment statement A (EXECUTE_ASSIGNMENT).
[[gnu::always_inline]] inline void assign_statement(ASS_PTR A, int32_t LINE) {
  FUNC_PTR value = A->FUNC;
  if (value == nullptr) return;
  FUNC_PTR target = A->SYF;
  SYM_PTR s = target->V;
  switch (target->FUNC) {
    case P_IDENT: {
      // A REAL scalar (not a constant, not a data variable) := a REAL value,
      // the commonest assignment: the general route's tests in one.
      constexpr SPECIAL_TYPE not_plain = SPSET(SP_CONST) | SPSET(SP_ISDATA);
      if (!DEBUG_X && target->ARG == nullptr && value->FTYPE == S_REAL_ && s->SUBDEF == nullptr &&
          s->STYPE == S_REAL_ && !(s->SPCL & not_plain)) {
        PUT_R_VALUE(s, 1, RFUNC(value));
        break;
      }
      if (DEBUG_X) [[unlikely]] assign_statement_trace(LINE, s, " = ...");
      // A scalar without subscripts is element 1 (what GET_IDX gives it).
      POSINT i = (target->ARG == nullptr && s->SUBDEF == nullptr) ? 1 : GET_IDX(target);
      assign_elems(s, i, i, value);
      break;
    }
    case P_ARRAY: assign_whole_array(A, LINE); break;
    default: break;
  }
}
