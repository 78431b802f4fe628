// parse_plot: the PLOT, CURVE and MULTIPLOT statements (see parse_plot.h).
//
// CURVE begins a statement only inside a PLOT body: PLOT adds it to the
// statement starters while its body is parsed, so outside a PLOT the
// enclosing list ends at a CURVE and its END is reported missing.
#include "front/parse_plot.h"

#include <cstdio>
#include <cstdlib>

#include "front/curve.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/parse_nodes.h"
#include "front/symbolt.h"
#include "platform/mstring.h"

namespace {

int32_t cur_line() { return CURTOK.LINENUM; }
int32_t cur_col() { return CURTOK.COLUMN; }

const char* type_name(SYM_TYPE t) { return t <= S_FILE ? SYM_TYPE_STR[t] : "undef type"; }

bool is_string_type(SYM_TYPE t) { return t == S_CHAR || t == S_STRING; }

void remove_kind(STATE_SET& set, STATE_TYPE k) { set.w[k >> 6] &= ~(uint64_t(1) << (k & 63)); }

// END closing a PLOT or MULTIPLOT body: what could have continued the body is
// listed too.
void match_body_end() { MATCH(_END, STATE_SET{_END} + STATEMENT_SET); }

// One more slot at the end of the list node F, holding the next expression.
FUNC_PTR parse_into_new_slot(FUNC_PTR F) {
  GROW_ARG_LIST(F, F->NARGS, 1);
  PARSE_EXPR(F->ARG[F->NARGS].F);
  return F->ARG[F->NARGS].F;
}

// The index variable of a CURVE. The curve writes it at every point, so it
// must hold the index's type and be neither a constant (PI would change for
// the whole run) nor a data variable (its observations would be overwritten).
SYM_PTR curve_index(const MSTRING& name, SYM_TYPE type) {
  SYM_PTR s = MK_SYM(name.view(), type, SP_NONE);
  if (s->STYPE != type) ASSERR(type, s->STYPE);
  if (MATCH_SPECIAL(s, SP_CONST)) SYNTAXERROR(MSTRING("Can't assign to constant ") + SYMNAME(s));
  if (MATCH_SPECIAL(s, SP_ISDATA))
    SYNTAXERROR(MSTRING("Can't use data variable ") + SYMNAME(s) + " as the index of a CURVE");
  return s;
}

// name followed by "= a TO b" or "( a [,] b [,] n )".
void index_spec(SYM_PTR& sym, FUNC_PTR& start, FUNC_PTR& end, FUNC_PTR& points, bool& is_int,
                const MSTRING& name) {
  switch (NEXT()) {
    case _EQUAL: PARSE_TO_LIST(sym, start, end, points, is_int, name); break;
    case _OPAREN: PARSE_OPAREN_LIST(sym, start, end, points, is_int, name); break;
    default: MATCH(_OPAREN, STATE_SET{_OPAREN, _EQUAL});  // fails: neither follows
  }
}

}  // namespace

// GET_STRING_LIST -> { string-expression [ , ] } (up to a token of STOP)
void GET_STRING_LIST(FUNC_PTR& F, const STATE_SET& STOP) {
  F = nullptr;
  INIT_FUNC(0, P_UNDEF, 0, F);
  while (!STOP.has(NEXT())) {
    FUNC_PTR e = parse_into_new_slot(F);
    if (!is_string_type(e->FTYPE)) SYNTAXERROR("Expected a string or string function");
    if (NEXT() == _COMMA && !STOP.has(_COMMA)) EATTOK();
  }
}

// PLOT -> PLOT [ ( string-list ) ] statements END
void PLOT_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL) {
  parse_trace("== Begin PLOT stmt");
  MATCH(_PLOT);
  FUNC_PTR heading = nullptr;
  if (NEXT() == _OPAREN) {
    EATTOK();
    GET_STRING_LIST(heading, STATE_SET{_CPAREN});
    MATCH(_CPAREN);
  }
  // An inner PLOT leaves CURVE in place for the outer one.
  bool had_curve = STATEMENT_SET.has(_CURVE);
  STATEMENT_SET.add(_CURVE);
  STATEMENT_PTR body = GET_STATEMENTS();
  match_body_end();
  if (!had_curve) remove_kind(STATEMENT_SET, _CURVE);
  ADD_PLOT_STATEMENT(HEAD, TAIL, ST_PLOT, heading, body, cur_line(), cur_col());
  parse_trace("== End PLOT stmt");
}

// plot-string -> ( KEY | WITH | AXES ) string-expression
FUNC_PTR GET_PLOT_STR() {
  STATE_TYPE word = NEXT();
  EATTOK();
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  if (!is_string_type(f->FTYPE)) SYNTAXERROR(MSTRING("A string must follow ") + RESERVE[word]);
  return f;
}

// to-list -> = a TO b
void PARSE_TO_LIST(SYM_PTR& SYM, FUNC_PTR& START, FUNC_PTR& END_, FUNC_PTR& POINTS, bool& ISINT,
                   const MSTRING& NAME) {
  ISINT = true;
  SYM = curve_index(NAME, S_INTEGER);
  MATCH(_EQUAL);
  PARSE_EXPR(START);
  MATCH(_TO);
  PARSE_EXPR(END_);
  POINTS = nullptr;
}

// oparen-list -> ( a [ , ] b [ , ] n )
void PARSE_OPAREN_LIST(SYM_PTR& SYM, FUNC_PTR& START, FUNC_PTR& END_, FUNC_PTR& POINTS,
                       bool& ISINT, const MSTRING& NAME) {
  ISINT = false;
  SYM = curve_index(NAME, S_REAL_);
  MATCH(_OPAREN);
  PARSE_EXPR(START);
  OPTCOMMA();
  PARSE_EXPR(END_);
  OPTCOMMA();
  PARSE_EXPR(POINTS);
  MATCH(_CPAREN);
}

// curvelist -> name index-spec [ BY name index-spec ] e1 [,] e2 [,] [ e3 [,] ] { e [,] }
void PARSE_CURVELIST(CURVE_PTR& C) {
  MATCH(_IDENT);
  MSTRING name = CURTOK.TEXT;
  index_spec(C->X, C->XSTART, C->XEND, C->X_POINTS, C->X_INT, name);
  int coordinates = 2;
  if (NEXT() == _BY) {
    EATTOK();
    MATCH(_IDENT);
    MSTRING yname = CURTOK.TEXT;
    index_spec(C->Y, C->YSTART, C->YEND, C->Y_POINTS, C->Y_INT, yname);
    coordinates = 3;
  }
  INIT_FUNC(0, P_UNDEF, 0, C->EXPRS);
  for (int k = 1; k <= coordinates; k++) {
    parse_into_new_slot(C->EXPRS);
    OPTCOMMA();
  }
  // Further numeric columns, then CHAR or STRING lines: after the first text
  // no number may follow.
  SYM_TYPE_SET allowed =
      TSET(S_CHAR) | TSET(S_INTEGER) | TSET(S_REAL_) | TSET(S_COMPLEX) | TSET(S_STRING);
  while (NEXT() != _END) {
    FUNC_PTR e = parse_into_new_slot(C->EXPRS);
    if (!(allowed & TSET(e->FTYPE)))
      SYNTAXERROR(MSTRING(type_name(e->FTYPE)) + " not allowed here in CURVE");
    if (e->FTYPE != S_INTEGER && e->FTYPE != S_REAL_ && e->FTYPE != S_COMPLEX)
      allowed = TSET(S_CHAR) | TSET(S_STRING);
    if (NEXT() == _COMMA) EATTOK();
  }
}

// CURVE -> CURVE { KEY s | WITH s | AXES s } curvelist END
void CURVE_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL) {
  parse_trace("== Begin CURVE stmt");
  MATCH(_CURVE);
  CURVE_PTR c = static_cast<CURVE_PTR>(std::calloc(1, sizeof(CURVE_TYPE)));
  for (;;) {
    STATE_TYPE word = NEXT();
    if (word == _KEY) c->KEYSTR = GET_PLOT_STR();
    else if (word == _WITH) c->WITHSTR = GET_PLOT_STR();
    else if (word == _AXES) c->AXESSTR = GET_PLOT_STR();
    else break;
  }
  PARSE_CURVELIST(c);
  MATCH(_END);
  ADD_CURVE_STATEMENT(HEAD, TAIL, c, cur_line(), cur_col());
  parse_trace("== End CURVE stmt");
}

// MULTIPLOT -> MULTIPLOT ( nx [ , ] ny ) statements END
void MULTIPLOT_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL) {
  parse_trace("== Begin MULTIPLOT stmt");
  MATCH(_MULTIPLOT);
  MATCH(_OPAREN);
  FUNC_PTR nx = nullptr, ny = nullptr;
  PARSE_EXPR(nx);
  OPTCOMMA();
  PARSE_EXPR(ny);
  if (nx->FTYPE != S_INTEGER || ny->FTYPE != S_INTEGER)
    SYNTAXERROR(MSTRING("Arguments to MULTIPLOT must integer.  Found ") + type_name(nx->FTYPE) +
                " and " + type_name(ny->FTYPE));
  MATCH(_CPAREN);
  STATEMENT_PTR body = GET_STATEMENTS();
  match_body_end();
  ADD_MULTIPLOT_STATEMENT(HEAD, TAIL, ST_MULTIPLOT, nx, ny, body, cur_line(), cur_col());
  parse_trace("== End MULTIPLOT stmt");
}
