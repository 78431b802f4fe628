// The special expression forms that begin with a part name and run to END:
// DERIVATIVE, FINDMIN, FINDZERO, INTEGRATE, SUMMATION, PRODUCT, the IF
// expression, the data parts DATA, PDATA, LEVEL and LEVELDELTA, PREASSIGN
// and POSTASSIGN. IDENT_FACTOR hands every factor whose first token is a
// part name to SPECIAL_FORM.
#include "front/parse.h"

#include "front/init_zav_forms.h"
#include "front/parse_model.h"
#include "platform/console.h"

namespace {

// Every form ends with END; the expected list names PARAM too.
// formend -> END
void match_form_end() { MATCH(_END, STATE_SET{_PARAM, _END}); }

// The variable of a calculus form or a sum. The form writes it while it
// runs, so it must hold the type the form writes, and must be neither a
// constant (PI would change for the whole run) nor a data variable (its
// observations would be overwritten).
// formvar -> name
SYM_PTR form_variable(SYM_TYPE type, PART_TYPES part) {
  MATCH(_IDENT);
  MSTRING name = CURTOK.TEXT;
  SYM_PTR s = MK_SYM(name.view(), type, SP_NONE);
  if (s->STYPE != type) ASSERR(type, s->STYPE);
  if (MATCH_SPECIAL(s, SP_CONST)) SYNTAXERROR(MSTRING("Can't assign to constant ") + SYMNAME(s));
  if (MATCH_SPECIAL(s, SP_ISDATA))
    SYNTAXERROR(MSTRING("Can't use data variable ") + SYMNAME(s) + " as the variable of " + PART_INFO[part]);
  return s;
}

void set_real(FUNC_PTR f) {
  f->FTYPE = S_REAL_;
  f->ATYPE = S_REAL_;
}

// DERIVATIVE [ ( order ) ] v = point [,] expression [ [,] largest step ] END
void derivative(FUNC_PTR& F) {
  INIT_FUNC(0, P_DERIVATIVE, 4, F);
  set_real(F);
  if (NEXT() == _OPAREN) {
    EATTOK();
    PARSE_EXPR(F->ARG[4].F);
    MATCH(_CPAREN);
  }
  F->V = form_variable(S_REAL_, P_DERIVATIVE);
  MATCH(_EQUAL);
  PARSE_EXPR(F->ARG[1].F);
  OPTCOMMA();
  PARSE_EXPR(F->ARG[2].F);
  if (NEXT() != _END) {
    OPTCOMMA();
    PARSE_EXPR(F->ARG[3].F);
  }
  match_form_end();
}

// FINDMIN, FINDZERO, INTEGRATE, SUMMATION, PRODUCT: v ( values ) function END
void search_form(FUNC_PTR& F, PART_TYPES part, SYM_TYPE vtype, int16_t min, int16_t max) {
  INIT_FUNC(0, part, 0, F);
  set_real(F);
  F->V = form_variable(vtype, part);
  READ_ACTUAL_PARAMS(F, min, max);
  GROW_ARG_LIST(F, F->NARGS, 1);
  PARSE_EXPR(F->ARG[F->NARGS].F);
  match_form_end();
}

// IF b THEN e { ELSEIF b THEN e } ELSE e END
void if_expression(FUNC_PTR& F) {
  const SYM_TYPE_SET allowed =
      TSET(S_BOOL) | TSET(S_INTEGER) | TSET(S_REAL_) | TSET(S_COMPLEX) | TSET(S_STRING);
  INIT_FUNC(0, P_IF, 3, F);
  PARSE_BEXPR(F->ARG[1].F);
  MATCH(_THEN);
  PARSE_EXPR(F->ARG[2].F);
  F->FTYPE = F->ARG[2].F->FTYPE;
  while (NEXT() == _ELSEIF) {
    GROW_ARG_LIST(F, F->NARGS, 2);
    int n = F->NARGS;
    EATTOK();
    PARSE_BEXPR(F->ARG[n - 2].F);
    MATCH(_THEN);
    PARSE_EXPR(F->ARG[n - 1].F);
    SET_HIGHEST_TYPE(F, F->ARG[n - 1].F, nullptr, allowed);
  }
  MATCH(_ELSE);
  FUNC_PTR& e0 = F->ARG[F->NARGS].F;
  PARSE_EXPR(e0);
  match_form_end();
  SET_HIGHEST_TYPE(F, e0, nullptr, allowed);
  F->ATYPE = F->FTYPE;
}

// One statement (a BEGIN block for several) as a one-statement list.
// onestat -> statement
STATEMENT_PTR one_statement() {
  STATEMENT_PTR head = nullptr, tail = nullptr;
  GET_A_STATEMENT(head, tail);
  return head;
}

// dataform -> ( DATA | PDATA ) databody END
void data_form(FUNC_PTR& F, PART_TYPES part) {
  INIT_FUNC(0, part, 3, F);
  set_real(F);
  DATA_FUNC_GUTS(F, 1);
  match_form_end();
}

// levelform -> ( LEVEL bexpr | LEVELDELTA expr ) [ FORM = mode ] THEN databody END
void level_form(FUNC_PTR& F, PART_TYPES part) {
  INIT_FUNC(0, part, 4, F);
  set_real(F);
  F->SUBFUNC = LEVEL_FORM(DATF_PROD);
  if (part == P_LEV) PARSE_BEXPR(F->ARG[1].F);
  else PARSE_EXPR(F->ARG[1].F);
  MATCH(_THEN);
  DATA_FUNC_GUTS(F, 2);
  match_form_end();
}

// preassign -> PREASSIGN onestat [,] expr END
void preassign(FUNC_PTR& F) {
  INIT_FUNC(0, P_PREASSIGN, 2, F);
  F->ARG[1].S = one_statement();
  OPTCOMMA();
  PARSE_EXPR(F->ARG[2].F);
  match_form_end();
  F->FTYPE = F->ARG[2].F->FTYPE;
  F->ATYPE = F->FTYPE;
}

// postassign -> POSTASSIGN expr [,] onestat END
void postassign(FUNC_PTR& F) {
  INIT_FUNC(0, P_POSTASSIGN, 2, F);
  PARSE_EXPR(F->ARG[1].F);
  OPTCOMMA();
  F->ARG[2].S = one_statement();
  match_form_end();
  F->FTYPE = F->ARG[1].F->FTYPE;
  F->ATYPE = F->FTYPE;
}

}  // namespace

// mode -> [ FORM = DATA FORM ]
uint8_t LEVEL_FORM(uint8_t DEFAULT) {
  if (NEXT() != _FORM) return DEFAULT;
  EATTOK();
  MATCH(_EQUAL);
  MATCH(_DATF, STATE_SET{_DATF});
  return static_cast<uint8_t>(CURTOK.DATF);
}

// The body shared by the data parts. A LEVEL's mode clause may stand after
// the keyword or after THEN; the later one wins, and a LEVEL without either
// multiplies its rows' values (PRODUCT), as its help text documents. DATA
// and PDATA default to the sum of log-likelihoods.
// databody -> [ BEGIN stats END [,] ] mode expr [ [,] BEGIN stats END ]
void DATA_FUNC_GUTS(FUNC_PTR& F, uint8_t K) {
  if (NEXT() == _BEGIN) {
    F->ARG[K].S = one_statement();
    OPTCOMMA();
  }
  bool level = F->FUNC == P_LEV || F->FUNC == P_LEVELDELTA;
  F->SUBFUNC = LEVEL_FORM(level ? static_cast<uint8_t>(F->SUBFUNC) : static_cast<uint8_t>(DATF_SUMLL));
  PARSE_EXPR(F->ARG[K + 1].F);
  if (NEXT() == _BEGIN || NEXT() == _COMMA) {
    OPTCOMMA();
    if (NEXT() != _BEGIN) MATCH(_BEGIN);
    F->ARG[K + 2].S = one_statement();
  }
}

// partform -> derivative | searchform | ifexpr | dataform | levelform | preassign | postassign | paramterm | distterm
void SPECIAL_FORM(FUNC_PTR& F, int32_t PART) {
  if (DEBUG_P && PART >= PART_FIRST && PART <= PART_LAST) {
    stdout_write("New func: ");
    stdout_line(PART_INFO[PART]);
  }
  const STATE_SET factor_expected{_MINUS, _IFNS, _IFNBS, _PARTS, _TRUE, _FALSE, _IDENT};
  switch (PART) {
    case P_DERIVATIVE: EATTOK(); derivative(F); break;
    case P_FINDMIN: EATTOK(); search_form(F, P_FINDMIN, S_REAL_, 2, 5); break;
    case P_FINDZERO: EATTOK(); search_form(F, P_FINDZERO, S_REAL_, 2, 4); break;
    case P_INTEGRATE: EATTOK(); search_form(F, P_INTEGRATE, S_REAL_, 2, 3); break;
    case P_SUMMATION: EATTOK(); search_form(F, P_SUMMATION, S_INTEGER, 2, 3); break;
    case P_PRODUCT: EATTOK(); search_form(F, P_PRODUCT, S_INTEGER, 2, 3); break;
    case P_IF: EATTOK(); if_expression(F); break;
    case P_DATA: EATTOK(); data_form(F, P_DATA); break;
    case P_PDATA: EATTOK(); data_form(F, P_PDATA); break;
    case P_LEV: EATTOK(); level_form(F, P_LEV); break;
    case P_LEVELDELTA: EATTOK(); level_form(F, P_LEVELDELTA); break;
    case P_PREASSIGN: EATTOK(); preassign(F); break;
    case P_POSTASSIGN: EATTOK(); postassign(F); break;
    // The MODEL grammar's terms (front/parse_model.cpp).
    case P_PARAM: INTR_PARAM(F, CURM); break;
    case P_PDF: case P_PPDF: case P_PHAZARD: case P_QUANT: case P_QDF:
      DIST_TERM(F, static_cast<PART_TYPES>(PART));
      break;
    // IDENTIFIER, ARRAY, FUNCTION and DATAARRAY start no form: they are
    // reported as a token that cannot begin a factor.
    default: MATCH(_RNUMB, factor_expected);
  }
}
