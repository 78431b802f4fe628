// The statement constructors of the parser (see parse_nodes.h). Every node is
// zero-filled when made, so fields a kind does not use are nil, and lives
// until the program ends.
#include "front/parse_nodes.h"

#include <cstdlib>

// Both pointers are references, so the caller's pair is updated in place. On return tail is the
// new node, and each ADD_* relies on that to fill its own fields through tail straight after the
// call.
void NEW_STATEMENT_NODE(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind, int32_t line,
                        int32_t col) {
  // calloc runs no constructors, so the node type has to be usable as plain zero bytes.
  STATEMENT_PTR n = static_cast<STATEMENT_PTR>(std::calloc(1, sizeof(STATEMENT_TYPE)));
  // Running out of memory ends the process here, which is why the callers use tail without a nil
  // test.
  if (n == nullptr) std::abort();
  n->LINENO = line;
  n->COL = col;
  n->NEXT = nullptr;
  n->WHATSTA = kind;
  // Only head decides whether the list is empty. With a non-nil head, tail must be the last node,
  // or the nodes after it would be cut off. Appending A then B: A sets head and tail to A, then B
  // sets A->NEXT and moves tail to B while head stays A.
  if (head == nullptr)
    head = n;
  else
    tail->NEXT = n;
  tail = n;
}

// The node keeps the pointer itself, not a copy, so the record has to stay allocated as long as
// the node is used.
void ADD_SIMPLE_ASSIGN(STATEMENT_PTR& head, STATEMENT_PTR& tail, ASS_PTR ass, int32_t line,
                       int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_ASSIGN, line, col);
  tail->ASS = ass;
}

void ADD_CALL_INTRPROC(STATEMENT_PTR& head, STATEMENT_PTR& tail, uint8_t proc, FUNC_PTR args,
                       int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_CALLPROC, line, col);
  tail->PROC = proc;
  tail->PROCARGS = args;
}

void ADD_CALL_USER_PROC(STATEMENT_PTR& head, STATEMENT_PTR& tail, SYM_PTR procp, FUNC_PTR args,
                        int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_CALL_USERPROC, line, col);
  tail->PROCP = procp;
  tail->PROCUARGS = args;
}

// Each branch is passed as the head of its own list, built with a separate pair. A nil s_else is
// stored as it is.
void ADD_IF_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, FUNC_PTR cond,
                      STATEMENT_PTR s_then, STATEMENT_PTR s_else, int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_IF, line, col);
  tail->IFFUNC = cond;
  tail->S_IF = s_then;
  tail->S_ELSE = s_else;
}

// Both loop kinds fill the same two fields, so WHATSTA alone tells them apart.
void ADD_LOOPING_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                           STATEMENT_PTR body, FUNC_PTR cond, int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
  tail->S_WHILE = body;
  tail->WR_FUNC = cond;
}

// The start, end and step are stored as expressions and nothing is evaluated or checked here.
void ADD_FOR_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, SYM_PTR x, FUNC_PTR for_init,
                       FUNC_PTR for_end, FUNC_PTR for_step, FOR_STYLE style, STATEMENT_PTR body,
                       bool pfor, int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_FOR, line, col);
  tail->X = x;
  tail->FOR_INIT = for_init;
  tail->FOR_END = for_end;
  tail->FOR_STEP = for_step;
  tail->STYLE = style;
  tail->SFOR = body;
  tail->PFOR = pfor;
}

// A parallel block has the same kind as a plain one; only the PARALLEL flag differs.
void ADD_COMPOUND_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENT_PTR body,
                            bool parallel, int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_COMPOUND, line, col);
  tail->S = body;
  tail->PARALLEL = parallel;
}

void ADD_PROFILEBEGIN(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENT_PTR body, FUNC_PTR size,
                      int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_PROFILEBEGIN, line, col);
  tail->S2 = body;
  tail->SIZE = size;
}

// The kind and position are the whole statement, so no field is filled after the append.
void ADD_GOTO_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind, int32_t line,
                        int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
}

void ADD_DATA_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                        DATA_VARS_PTR d, int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
  tail->D = d;
}

void ADD_MODEL_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind, MODEL_PTR m,
                         int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
  tail->M = m;
}

void ADD_PLOT_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                        FUNC_PTR prestr, STATEMENT_PTR body, int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
  tail->PRESTR = prestr;
  tail->S_PLOT = body;
}

void ADD_MULTIPLOT_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                             FUNC_PTR mpx, FUNC_PTR mpy, STATEMENT_PTR body, int32_t line,
                             int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
  tail->MPX = mpx;
  tail->MPY = mpy;
  tail->S_MP = body;
}

void ADD_CURVE_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, CURVE_PTR cu, int32_t line,
                         int32_t col) {
  NEW_STATEMENT_NODE(head, tail, ST_CURVE, line, col);
  tail->CU = cu;
}

// fargs is kept by pointer and nargs is not checked against it, so the caller's array must outlive
// the node.
void ADD_PROC_DEF_STATEMENT(STATEMENT_PTR& head, STATEMENT_PTR& tail, STATEMENTS kind,
                            uint16_t nargs, SYM_PTR* fargs, TABLE_PTR stable, SYM_PTR retv,
                            int32_t line, int32_t col) {
  NEW_STATEMENT_NODE(head, tail, kind, line, col);
  tail->NARGS = nargs;
  tail->FARGS = fargs;
  tail->STABLE = stable;
  tail->RETV = retv;
  tail->UPROC = nullptr;
}
