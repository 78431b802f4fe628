// The statement grammar (IF, REPEAT, WHILE, FOR, blocks, profiling, jumps,
// user procedure and function definitions with their own tables, INCLUDE,
// assignments and calls) and the three drivers that alternate parsing and
// running: PARSER (ZAV ... END blocks, each parsed whole and then run),
// GETEXPRESSIONS (calculator mode) and COMMANDLINEPARSER (-e, -ex).
#include "front/parse.h"

#include <cstdlib>
#include <vector>

#include "front/init_zav_ifn.h"
#include "front/parse_data.h"
#include "front/parse_model.h"
#include "front/parse_nodes.h"
#include "front/parse_plot.h"
#include "front/pdump.h"
#include "interp/stments.h"
#include "platform/console.h"
#include "numeric/strlib.h"

namespace {

// END closing a structured statement: what could have continued the body
// is listed too.
// blockend -> END
void match_end() { MATCH(_END, STATE_SET{_END} + STATEMENT_SET); }

// The statement lists of the blocks that have run and the expressions of
// calculator mode: statement lists and expression trees live until the
// program ends. After its block they are still referred to (a procedure's
// or function's symbol holds its definition, a data set shares its DATA
// statement's template, a model record stays the current model), and the
// likelihood's memo and kept workers know an expression by its address, so
// a freed tree whose place a later tree took would be taken for it. Held
// here, they stay reachable to the end.
std::vector<STATEMENT_PTR> run_blocks;
std::vector<FUNC_PTR> run_expressions;

int32_t cur_line() { return CURTOK.LINENUM; }
int32_t cur_col() { return CURTOK.COLUMN; }

// ifstat -> ( IF | ELSEIF ) bexpr THEN stats ( ELSE stats END | ifstat | END )
void do_if(STATEMENT_PTR& head, STATEMENT_PTR& tail, bool is_if) {
  ENTER_NESTING();
  if (is_if) MATCH(_IF);
  else MATCH(_ELSEIF);
  FUNC_PTR cond = nullptr;
  PARSE_BEXPR(cond);
  MATCH(_THEN);
  STATEMENT_PTR s_then = GET_STATEMENTS();
  STATEMENT_PTR s_else = nullptr;
  if (NEXT() == _ELSE) {
    EATTOK();
    s_else = GET_STATEMENTS();
    match_end();
  } else if (NEXT() == _ELSEIF) {
    STATEMENT_PTR t = nullptr;
    do_if(s_else, t, false);
  } else {
    match_end();
  }
  ADD_IF_STATEMENT(head, tail, cond, s_then, s_else, cur_line(), cur_col());
  LEAVE_NESTING();
}

// repeatstat -> REPEAT stats UNTIL bexpr
void do_repeat(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  parse_trace("== Begin REPEAT stmt");
  MATCH(_REPEAT);
  STATEMENT_PTR body = GET_STATEMENTS();
  MATCH(_UNTIL, STATE_SET{_UNTIL} + STATEMENT_SET);
  FUNC_PTR cond = nullptr;
  PARSE_BEXPR(cond);
  ADD_LOOPING_STATEMENT(head, tail, ST_REPEAT, body, cond, cur_line(), cur_col());
  parse_trace("== End REPEAT stmt");
}

// whilestat -> WHILE bexpr DO stats END
void do_while(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  parse_trace("== Begin WHILE stmt");
  MATCH(_WHILE);
  FUNC_PTR cond = nullptr;
  PARSE_BEXPR(cond);
  MATCH(_DO);
  STATEMENT_PTR body = GET_STATEMENTS();
  match_end();
  ADD_LOOPING_STATEMENT(head, tail, ST_WHILE, body, cond, cur_line(), cur_col());
  parse_trace("== End WHILE stmt");
}

// forstat -> ( FOR | PFOR ) name = ( listcons | expr [ TO expr [ STEP expr | STEPS expr ] ] ) DO stats END
void do_for(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  parse_trace("== Begin [P]FOR stmt");
  bool pfor = NEXT() == _PFOR;
  if (pfor) MATCH(_PFOR);
  else MATCH(_FOR);
  MATCH(_IDENT);
  MSTRING name = CURTOK.TEXT;
  MATCH(_EQUAL);
  FUNC_PTR init = nullptr, end = nullptr, step = nullptr;
  if (NEXT() == _OBRACKET) PARSE_DATAARRAY(init);
  else PARSE_EXPR(init);
  FOR_STYLE style;
  SYM_PTR x;
  if (init->FUNC == P_ARRAY || init->FUNC == P_DATAARRAY) {
    style = FOR_ARRAY;
    x = MK_SYM(name.view(), init->FTYPE, SP_NONE);
    CHECK_SCALAR_ASS_TYPE(x, init);
    // Each pass stores one list element into the scalar variable: the
    // elements of a nested list are lists themselves.
    if (init->FUNC == P_DATAARRAY && SYMDIMS(init->V) > 1)
      SYNTAXERROR(MSTRING("Cannot assign an array variable/function to scalar ") + SYMNAME(x));
  } else {
    MATCH(_TO);
    PARSE_EXPR(end);
    if (NEXT() == _STEP) {
      EATTOK();
      PARSE_EXPR(step);
      style = FOR_STEP;
      bool real = init->FTYPE == S_REAL_ || end->FTYPE == S_REAL_ || step->FTYPE == S_REAL_;
      x = MK_SYM(name.view(), real ? S_REAL_ : S_INTEGER, SP_NONE);
      CHECK_SCALAR_ASS_TYPE(x, init);
      CHECK_SCALAR_ASS_TYPE(x, end);
      CHECK_SCALAR_ASS_TYPE(x, step);
    } else if (NEXT() == _STEPS) {
      EATTOK();
      PARSE_EXPR(step);
      style = FOR_STEPS;
      if (step->FTYPE != S_INTEGER) SYNTAXERROR("STEPS variable must be integer");
      x = MK_SYM(name.view(), S_REAL_, SP_NONE);
      if (x->STYPE != S_REAL_)
        SYNTAXERROR(MSTRING("FOR variable (") + SYMNAME(x) + ") with STEPS must be type REAL");
      CHECK_SCALAR_ASS_TYPE(x, init);
      CHECK_SCALAR_ASS_TYPE(x, end);
    } else {
      style = FOR_SIMPLE;
      bool real = init->FTYPE == S_REAL_ || end->FTYPE == S_REAL_;
      x = MK_SYM(name.view(), real ? S_REAL_ : S_INTEGER, SP_NONE);
      CHECK_SCALAR_ASS_TYPE(x, init);
      CHECK_SCALAR_ASS_TYPE(x, end);
    }
  }
  MATCH(_DO);
  STATEMENT_PTR body = GET_STATEMENTS();
  match_end();
  ADD_FOR_STATEMENT(head, tail, x, init, end, step, style, body, pfor, cur_line(), cur_col());
  parse_trace("== End FOR stmt");
}

// block -> ( BEGIN | PBEGIN ) stats END
void do_compound(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  parse_trace("== Begin BEGIN...END block");
  bool parallel = NEXT() == _PBEGIN;
  EATTOK();
  STATEMENT_PTR body = GET_STATEMENTS();
  match_end();
  ADD_COMPOUND_STATEMENT(head, tail, body, parallel, cur_line(), cur_col());
  parse_trace("== End BEGIN...END block");
}

// profilestat -> PROFILEBEGIN [ ( expr ) ] stats END
void do_profilebegin(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  parse_trace("== Begin PROFILEBEGIN...END block");
  MATCH(_PROFILEBEGIN);
  FUNC_PTR size = nullptr;
  if (NEXT() == _OPAREN) {
    EATTOK();
    PARSE_EXPR(size);
    if (size->FTYPE != S_INTEGER) SYNTAXERROR("Integer expression was expected for PROFILE size");
    MATCH(_CPAREN);
  }
  STATEMENT_PTR body = GET_STATEMENTS();
  match_end();
  ADD_PROFILEBEGIN(head, tail, body, size, cur_line(), cur_col());
  parse_trace("== End PROFILEBEGIN...END block");
}

// jumpstat -> BREAK | CONTINUE | EXIT
void do_goto(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  STATEMENTS kind;
  switch (NEXT()) {
    case _BREAK: kind = ST_BREAK_; parse_trace("== BREAK stmt"); break;
    case _EXIT: kind = ST_EXIT; parse_trace("== EXIT stmt"); break;
    default: kind = ST_CONTINUE; parse_trace("== CONTINUE stmt"); break;
  }
  ADD_GOTO_STATEMENT(head, tail, kind, cur_line(), cur_col());
  EATTOK();
}

// The formal parameters of a routine, declared in its fresh table: slots
// 1..n in order, which argument binding relies on.
// formals -> [ ( { [ VAR ] name decltail [,] } ) ]
void formal_param_list(uint16_t& nargs, SYM_PTR*& fargs) {
  nargs = 0;
  fargs = nullptr;
  if (NEXT() != _OPAREN) return;
  EATTOK();
  while (NEXT() != _CPAREN) {
    bool is_var = false;
    if (NEXT() == _VARX) {
      EATTOK();
      is_var = true;
    }
    EATTOK();
    MSTRING name = CURTOK.TEXT;
    SYM_PTR s = FORMAL_DEFINE_TAIL(name, is_var, true);
    if (nargs == 65535) SYNTAXERROR("Too many formal parameters");
    SYM_PTR* grown = new SYM_PTR[nargs + 2]();
    for (int i = 1; i <= nargs; i++) grown[i] = fargs[i];
    delete[] fargs;
    fargs = grown;
    nargs = static_cast<uint16_t>(nargs + 1);
    fargs[nargs] = s;
    OPTCOMMA();
  }
  MATCH(_CPAREN);
}

// routine -> ( PROCEDURE name formals | FUNCTION name formals decltail ) stats END
void do_routine(STATEMENT_PTR& head, STATEMENT_PTR& tail, bool is_function) {
  parse_trace(is_function ? "== Begin FUNCTION define stmt" : "== Begin PROCEDURE define stmt");
  EATTOK();
  EATTOK();
  MSTRING name = CURTOK.TEXT;
  SYM_PTR sym = DIMENSIONP(name.view(), is_function ? S_FUNC : S_PROC, nullptr, SPSET(SP_STATIC));
  // No definition yet: a use of the name in its own formal list or return
  // type must not read the declaration's storage as a definition record.
  if (is_function) PUT_FUNC_VALUE(sym, nullptr);
  else PUT_PROC_VALUE(sym, nullptr);
  TABLE = PUSH_T(TABLE);
  uint16_t nargs = 0;
  SYM_PTR* fargs = nullptr;
  formal_param_list(nargs, fargs);
  SYM_PTR retv = nullptr;
  if (is_function) retv = FORMAL_DEFINE_TAIL("RETURN", false, false);
  ADD_PROC_DEF_STATEMENT(head, tail, is_function ? ST_FUNC_DEFINE : ST_PROC_DEFINE, nargs, fargs,
                         TABLE, retv, cur_line(), cur_col());
  STATEMENT_PTR def = tail;
  if (is_function) PUT_FUNC_VALUE(sym, def);
  else PUT_PROC_VALUE(sym, def);
  def->UPROC = GET_STATEMENTS();
  match_end();
  TABLE = POP_T(TABLE);
  parse_trace(is_function ? "== End FUNCTION define stmt" : "== End PROCEDURE define stmt");
}

// includestat -> INCLUDE string
void do_include() {
  parse_trace("== Begin INCLUDE");
  MATCH(_INCLUDE);
  MATCH(_STR);
  PUSHPARSEFILE(CURTOK.TEXT);
  parse_trace("==== End INCLUDE");
}

// simplestat -> intrinsic actuals | userprocedure actuals | assignment
void simple_statement(STATEMENT_PTR& head, STATEMENT_PTR& tail) {
  int32_t ipr = NEXT_IPR();
  EATTOK();
  MSTRING name = CURTOK.TEXT;
  int32_t line = CURTOK.LINENUM, col = CURTOK.COLUMN;
  SYM_PTR s = FIND_SYM_P(name.view());
  if (s == nullptr && ipr != 0) {
    parse_trace(MSTRING("==== Begin Intrinsic PROCEDURE ") + name + " Call");
    FUNC_PTR args = nullptr;
    INIT_FUNC(0, P_UNDEF, 0, args);
    int n = IPR_INFO[ipr].N;
    READ_ACTUAL_PARAMS(args, static_cast<int16_t>(n), static_cast<int16_t>(n));
    ADD_CALL_INTRPROC(head, tail, static_cast<uint8_t>(ipr), args, cur_line(), cur_col());
    parse_trace(MSTRING("==== End Intrinsic PROCEDURE ") + name + " Call");
  } else if (s != nullptr && s->STYPE == S_PROC && GET_PROC_VALUE(s) != nullptr) {
    parse_trace(MSTRING("==== Begin user-defined PROCEDURE call to ") + name);
    STATEMENT_PTR def = static_cast<STATEMENT_PTR>(GET_PROC_VALUE(s));
    FUNC_PTR args = nullptr;
    INIT_FUNC(0, P_UNDEF, 0, args);
    READ_ACTUAL_PARAMS(args, static_cast<int16_t>(def->NARGS), static_cast<int16_t>(def->NARGS));
    ADD_CALL_USER_PROC(head, tail, s, args, cur_line(), cur_col());
    USER_ARG_TYPE_CHECK(def, args);
    parse_trace(MSTRING("==== End user-defined PROCEDURE call to ") + name);
  } else {
    ASS_PTR a = nullptr;
    INIT_ASSIGN(a);
    PARSE_ASSIGN_STATEMENT(a, name);
    ADD_SIMPLE_ASSIGN(head, tail, a, line, col);
  }
}

}  // namespace

// stats -> { statement }
STATEMENT_PTR GET_STATEMENTS() {
  STATEMENT_PTR head = nullptr, tail = nullptr;
  while (STATEMENT_SET.has(NEXT())) GET_A_STATEMENT(head, tail);
  return head;
}

// statement -> routine | includestat | forstat | ifstat | repeatstat | whilestat | block | jumpstat | profilestat | PROFILENEXT | datastat | modelstat | simplestat
void GET_A_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL) {
  ENTER_NESTING();
  switch (NEXT()) {
    case _PROCEDURE: do_routine(HEAD, TAIL, false); break;
    case _FUNCTION: do_routine(HEAD, TAIL, true); break;
    case _INCLUDE: do_include(); break;
    case _PFOR: case _FOR: do_for(HEAD, TAIL); break;
    case _IF:
      parse_trace("== Begin IF THEN stmt");
      do_if(HEAD, TAIL, true);
      parse_trace("== End IF THEN stmt");
      break;
    case _REPEAT: do_repeat(HEAD, TAIL); break;
    case _WHILE: do_while(HEAD, TAIL); break;
    case _PBEGIN: case _BEGIN: do_compound(HEAD, TAIL); break;
    case _CONTINUE: case _BREAK: case _EXIT: do_goto(HEAD, TAIL); break;
    case _PROFILEBEGIN: do_profilebegin(HEAD, TAIL); break;
    case _PROFILENEXT:
      parse_trace("== Begin PROFILENEXT");
      EATTOK();
      NEW_STATEMENT_NODE(HEAD, TAIL, ST_PROFILENEXT, cur_line(), cur_col());
      parse_trace("== End PROFILENEXT");
      break;
    case _IDENT: simple_statement(HEAD, TAIL); break;
    case _DATA: DATA_STATEMENT(HEAD, TAIL); break;
    case _MODEL: case _PMODEL: MODEL_STATEMENT(HEAD, TAIL, NEXT() == _PMODEL); break;
    case _PLOT: PLOT_STATEMENT(HEAD, TAIL); break;
    case _CURVE: CURVE_STATEMENT(HEAD, TAIL); break;
    case _MULTIPLOT: MULTIPLOT_STATEMENT(HEAD, TAIL); break;
    default:
      SYNTAXERROR(MSTRING("Unknown statement beginning ") + CURTOK.TEXT);
  }
  LEAVE_NESTING();
}

// Once: a command-line text and the program file after it share the two
// nodes (the text's trees may hold them).
void INIT_DF_DUMMIES() {
  if (DF_TIMEO != nullptr) return;
  const char* names[2] = {"DFTIMEO", "DFTIMEC"};
  FUNC_PTR* nodes[2] = {&DF_TIMEO, &DF_TIMEC};
  for (int i = 0; i < 2; i++) {
    FUNC_PTR f = nullptr;
    INIT_FUNC(0, P_IDENT, 0, f);
    f->V = FIND_SYM_P(names[i]);
    f->FTYPE = S_REAL_;
    *nodes[i] = f;
  }
}

void DE_INIT_DF_DUMMIES() {
  // The node constructor takes nodes from calloc; a P_IDENT node without
  // subscripts has no argument array.
  std::free(DF_TIMEO);
  std::free(DF_TIMEC);
  DF_TIMEO = nullptr;
  DF_TIMEC = nullptr;
}

FUNC_PTR DF_TIMEO = nullptr, DF_TIMEC = nullptr;

static void init_once() {
  if (PARSERINITED) return;
  INITPARSER();
  FHEAD = nullptr;
  INIT_SPECIAL_SYMBOL_TABLES();
}

// program -> { ZAV stats END } | calculator
void PARSER(const MSTRING& NAME) {
  init_once();
  PUSHPARSEFILE(NAME);
  if (NEXT() == _ZAV) {
    INIT_DF_DUMMIES();
    while (NEXT() == _ZAV) {
      MATCH(_ZAV);
      STATEMENT_PTR list = GET_STATEMENTS();
      match_end();
      parse_trace("End Parsing.  Begin execution");
      run_blocks.push_back(list);
      ACTIVATE(TABLE);
      RUN_STATEMENTS(list, false);
      DEACTIVATE(TABLE);
    }
    DE_INIT_DF_DUMMIES();
  } else {
    GETEXPRESSIONS();
  }
}

// calculator -> { expr } [ END ]
void GETEXPRESSIONS() {
  ACTIVATE(TABLE);
  CALCMODE = true;
  while (NEXT() != _END && NEXT() != _EOF) {
    FUNC_PTR f = nullptr;
    PARSE_EXPR(f);
    run_expressions.push_back(f);
    if (!PARSEONLY) {
      if (CALCMODE && VERBOSE) {
        stdout_write("\n");
        DUMPEXPR(f);
        stdout_write(" -> ");
      }
      ACTIVATE(TABLE);
      EXECUTE_AN_EXPRESSION(f);
      DEACTIVATE(TABLE);
    }
  }
  EATTOK();
}

// commandline -> stats | calculator
void COMMANDLINEPARSER(bool DOSTATEMENTS) {
  init_once();
  RESET_READER();
  PUSHPARSEFILE("");
  if (DOSTATEMENTS) {
    INIT_DF_DUMMIES();
    STATEMENT_PTR list = GET_STATEMENTS();
    // The statements end at a token that begins none: anything but the end
    // of the text there would be left unread without a word.
    if (NEXT() != _EOF) {
      EATTOK();
      BADSYNTAX(CURTOK, STATEMENT_SET);
    }
    run_blocks.push_back(list);
    parse_trace("End CL, start execution");
    ACTIVATE(TABLE);
    bool saved = GLOBALSTATIC;
    GLOBALSTATIC = true;
    RUN_STATEMENTS(list, false);
    GLOBALSTATIC = saved;
    DEACTIVATE(TABLE);
  } else {
    GETEXPRESSIONS();
  }
  // The command-line source opened nothing; drop it so a program file read
  // next is the only source.
  CLOSEPARSEFILES();
  RESET_READER();
}
