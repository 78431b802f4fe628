// The statement constructors of the parser: NEW_STATEMENT_NODE appends a node
// to a list built front to back with the pair HEAD, TAIL (both nil at the
// start; the list is HEAD), and each ADD_* appends one kind and fills its
// variant fields. LINE and COL are the position of the current token when the
// statement is complete (for an assignment, of its target's name).
#pragma once
#include <cstdint>

#include "front/init_zav.h"

void NEW_STATEMENT_NODE(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind, int32_t line,
                        int32_t col);

void ADD_SIMPLE_ASSIGN(STATEMENT_PTR& head, STATEMENT_PTR& tail, ASS_PTR ass, int32_t line,
                       int32_t col);
void ADD_CALL_INTRPROC(STATEMENT_PTR& head, STATEMENT_PTR& tail, uint8_t proc, FUNC_PTR args,
                       int32_t line, int32_t col);
void ADD_CALL_USER_PROC(STATEMENT_PTR& head, STATEMENT_PTR& tail, SYM_PTR procp, FUNC_PTR args,
                        int32_t line, int32_t col);
void ADD_IF_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, FUNC_PTR cond,
                      STATEMENT_PTR s_then, STATEMENT_PTR s_else, int32_t line, int32_t col);
// kind is ST_REPEAT or ST_WHILE.
void ADD_LOOPING_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                           STATEMENT_PTR body, FUNC_PTR cond, int32_t line, int32_t col);
void ADD_FOR_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, SYM_PTR x, FUNC_PTR for_init,
                       FUNC_PTR for_end, FUNC_PTR for_step, FOR_STYLE style, STATEMENT_PTR body,
                       bool pfor, int32_t line, int32_t col);
void ADD_COMPOUND_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENT_PTR body,
                            bool parallel, int32_t line, int32_t col);
void ADD_PROFILEBEGIN(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENT_PTR body, FUNC_PTR size,
                      int32_t line, int32_t col);
// kind is ST_BREAK_, ST_CONTINUE or ST_EXIT.
void ADD_GOTO_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind, int32_t line,
                        int32_t col);
void ADD_DATA_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                        DATA_VARS_PTR d, int32_t line, int32_t col);
void ADD_MODEL_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind, MODEL_PTR m,
                         int32_t line, int32_t col);
void ADD_PLOT_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                        FUNC_PTR prestr, STATEMENT_PTR body, int32_t line, int32_t col);
void ADD_MULTIPLOT_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                             FUNC_PTR mpx, FUNC_PTR mpy, STATEMENT_PTR body, int32_t line,
                             int32_t col);
void ADD_CURVE_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, CURVE_PTR cu, int32_t line,
                         int32_t col);
// kind is ST_PROC_DEFINE or ST_FUNC_DEFINE; UPROC is set by the caller once
// the body is parsed.
void ADD_PROC_DEF_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                            uint16_t nargs, SYM_PTR* fargs, TABLE_PTR stable, SYM_PTR retv,
                            int32_t line, int32_t col);
