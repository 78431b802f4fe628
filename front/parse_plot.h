// parse_plot: the PLOT, CURVE and MULTIPLOT statements (module parse). PLOT
// holds a body in which CURVE statements are allowed, CURVE builds the
// CURVE_TYPE record of one curve or surface (front/curve.h), MULTIPLOT
// holds a body of PLOTs arranged as panels. Called by GET_A_STATEMENT on the
// PLOT, CURVE and MULTIPLOT tokens; the gnuplot output runs the nodes.
#pragma once
#include <cstdint>

#include "front/curve.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "platform/mstring.h"

// Each parses one statement and appends its node.
void PLOT_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL);
void CURVE_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL);
void MULTIPLOT_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL);

// The index clauses and the expressions of a CURVE.
void PARSE_CURVELIST(CURVE_PTR& C);
// One index clause after its name: "= a TO b" (INTEGER index) or
// "( a [,] b [,] n )" (REAL index).
void PARSE_TO_LIST(SYM_PTR& SYM, FUNC_PTR& START, FUNC_PTR& END_, FUNC_PTR& POINTS, bool& ISINT,
                   const MSTRING& NAME);
void PARSE_OPAREN_LIST(SYM_PTR& SYM, FUNC_PTR& START, FUNC_PTR& END_, FUNC_PTR& POINTS,
                       bool& ISINT, const MSTRING& NAME);
// KEY, WITH or AXES and its string expression.
FUNC_PTR GET_PLOT_STR();
// String expressions into the slots of a new P_UNDEF node F, up to a token of
// STOP.
void GET_STRING_LIST(FUNC_PTR& F, const STATE_SET& STOP);
