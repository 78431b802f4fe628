// The parser: source-file stack, character reader, scanner and token
// stream (parse_scan.cpp); expressions and typing (parse_expr.cpp);
// declarations, assignments, subscripts and list constructors
// (parse_decl.cpp); statements and the three parse-and-run drivers
// (parse_stmt.cpp); the special expression forms (parse_forms.cpp).
// Callers: the driver (PARSER, COMMANDLINEPARSER), the intrinsic-function
// typing (SET_IFN_TYPE calls the widening rule and BADARGTYPE), and the
// statement parsers in files of their own (parse_data, parse_model,
// parse_plot), which ask for tokens only through NEXT, EATTOK, MATCH and
// OPTCOMMA.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/mstring.h"
#include "numeric/mathlib.h"
#include "front/symbolt.h"
#include "front/init_zav.h"
#include "platform/textfile.h"

// ---------------------------------------------------------------- tokens
// Token kinds: 1..19 punctuation and operators, 20..98 keywords, 99..117
// scanner states and kinds of literal. RESERVE holds the text of each.
enum STATE_TYPE : uint8_t {
  _ZERO = 0,
  _COMMA, _SEMICOLON, _OBRACKET, _CBRACKET, _OPAREN, _CPAREN, _MINUS, _EQUAL, _ISEQ, _GT,
  _LT, _GE, _LE, _NE, _CAROT, _TIMES, _DIVIDE, _PLUS, _COLON,
  _STATIC, _INTEGER, _REAL, _COMPLEX, _BOOLEAN, _STRING, _CHAR, _FILE, _DATA, _FIELD,
  _LINE, _MODEL, _PMODEL, _PLOT, _CURVE, _MULTIPLOT, _SURFACE, _KEY, _WITH, _AXES,
  _BY, _PROCEDURE, _FUNCTION, _INCLUDE, _IFNS, _IFNBS, _IFNIS, _IFNSS, _PARTS, _DFS,
  _IPR, _PFOR, _FOR, _STEP, _STEPS, _TO, _IF, _REPEAT, _UNTIL, _WHILE,
  _DO, _VARX, _PBEGIN, _BEGIN, _CONTINUE, _BREAK, _EXIT, _PROFILEBEGIN, _PROFILENEXT, _FORMS,
  _DATF, _THEN, _ELSE, _ELSEIF, _PARAM, _COVAR, _HAZARD, _RUN, _LOW, _HIGH,
  _START, _TEST, _FORM, _FULL, _REDUCE, _END, _DIV, _MOD, _SHL, _SHR,
  _AND, _OR, _XOR, _NOT, _TRUE, _FALSE, _ZAV, _KEEP, _DROP, _START_,
  _EOF, _INSQUOTE, _INDQUOTE, _INCOMMENT, _INLCOMMENT, _STR, _CH, _INIDENT, _IDENT, _EOL,
  _OTHER, _OPER, _BAD, _BOOLC, _RNUMB, _CXNUMB, _NUMB, _INNUMB
};
constexpr int STATE_LAST = _INNUMB;  // 117

extern const char* const RESERVE[STATE_LAST + 1];  // [1..117]; [0] unused

// A set of token kinds, one bit per kind.
struct STATE_SET {
  uint64_t w[4] = {0, 0, 0, 0};
  STATE_SET() = default;
  STATE_SET(std::initializer_list<STATE_TYPE> ks) { for (auto k : ks) add(k); }
  void add(STATE_TYPE k) { w[k >> 6] |= uint64_t(1) << (k & 63); }
  bool has(int k) const { return k >= 0 && k < 256 && ((w[k >> 6] >> (k & 63)) & 1); }
  STATE_SET& operator+=(const STATE_SET& o) { for (int i = 0; i < 4; i++) w[i] |= o.w[i]; return *this; }
  friend STATE_SET operator+(STATE_SET a, const STATE_SET& b) { a += b; return a; }
};

// One token: its text (without a literal's quotes), position, kind, its
// codes in the six name tables and the value of a number literal.
struct YY_REC {
  MSTRING TEXT;
  int32_t COLUMN = 0;
  int32_t LINENUM = 0;
  MSTRING FNAME;
  STATE_TYPE STATE = _ZERO;
  int32_t DFN = 0, PART = 0, IFN = 0, IPR = 0, FORM = 0, DATF = 0;
  int32_t II = 0;
  double RR = 0;
  SCOMPLEX CX{};
};

// One open source: the file, its name as found (empty: standard input), the
// line last read and the column, and the source below it.
struct FSTACK;
using FSTACK_PTR = FSTACK*;
struct FSTACK {
  TEXT_FILE F{};
  MSTRING NAME;
  int32_t LINE = 0;
  int32_t COL = 0;
  FSTACK_PTR NEXT = nullptr;
};

// ---------------------------------------------------------------- state
extern FSTACK_PTR FHEAD;
extern YY_REC CURTOK;
extern YY_REC YYTAB[4];  // [1..3]
extern int YYIDX;
extern bool FIRSTTIME;
extern char CURCHAR, NEXTCHAR;
extern int16_t C;
extern bool PARSERINITED;
extern TABLE_PTR TABLE0;
extern TABLE_PTR P_TABLE, PART_TABLE, IFN_TABLE, IPR_TABLE, DF_TABLE, FORM_TABLE, DATF_TABLE;
extern STATE_SET STRUCT_STATEMENT_SET, STRUCT_GOTO_SET, STATEMENT_SET;
// Temporary-name counter. 32 bits wide: a 16-bit counter wraps after 65535
// literals and the next temporary name collides with an existing symbol.
extern int32_t UNIQ_TEMP;
// The time placeholder nodes of distribution terms (DFTIMEO, DFTIMEC).
extern FUNC_PTR DF_TIMEO, DF_TIMEC;

// ---------------------------------------------------------------- scanner
void PUSHPARSEFILE(const MSTRING& NAME);
bool EOFPARSEFILE();
void CLOSEPARSEFILES();
void GETCH();
void SCAN();
void GETTOKEN();
STATE_TYPE NEXT();
int32_t NEXT_DF();
int32_t NEXT_PART();
int32_t NEXT_IFN();
int32_t NEXT_IPR();
int32_t NEXT_FORM();
int32_t NEXT_DATF();
void EATTOK();
void MATCH(STATE_TYPE KIND, const STATE_SET& EXPECTED);
inline void MATCH(STATE_TYPE KIND) { MATCH(KIND, STATE_SET{KIND}); }
void OPTCOMMA();
void SET_PARSE_I(const MSTRING& NAME, int32_t VALUE, TABLE_PTR TAB);
int32_t GET_PARSE_I(const MSTRING& NAME, TABLE_PTR TAB);
MSTRING MAKE_NEXT_TEMP_NAME();
[[noreturn]] void SYNTAXERROR(const MSTRING& MSG);
[[noreturn]] void BADSYNTAX(const YY_REC& TOK, const STATE_SET& EXPECTED);
// BADSYNTAX with one more line after the report (nil: none), saying what the
// construct being parsed takes.
[[noreturn]] void BADSYNTAX_NOTE(const YY_REC& TOK, const STATE_SET& EXPECTED, const char* NOTE);
void INITPARSER();
void INIT_TOKEN_TABLE();
void INIT_SPECIAL_SYMBOL_TABLES();
// Clears the reader after command-line text so a program file starts clean.
void RESET_READER();
// Bracket one level of recursive parsing (a subfactor, a statement, a list).
void ENTER_NESTING();
void LEAVE_NESTING();

// ---------------------------------------------------------------- expressions
using SYM_TYPE_SET = uint32_t;  // one bit per SYM_TYPE code
constexpr SYM_TYPE_SET TSET(SYM_TYPE t) { return SYM_TYPE_SET(1) << t; }

void PARSE_EXPR(FUNC_PTR& F);
// One simple expression: terms and adding operators, no relation (the DATA
// statement's FIELD and LINE constants).
void SIMPLE_EXPRESSION(FUNC_PTR& F);
void PARSE_BEXPR(FUNC_PTR& F);
void SET_FUNC_TYPE(FUNC_PTR& F, SYM_TYPE FTYPE, SYM_TYPE ATYPE);
void SET_HIGHEST_TYPE(FUNC_PTR F, FUNC_PTR A, FUNC_PTR B, SYM_TYPE_SET ALLOWED);
void SET_HIGHEST_BTYPE(FUNC_PTR& F);
void SET_HIGHEST_BETYPE(FUNC_PTR& F);
void SET_HIGHEST_3TYPE(FUNC_PTR& F, SYM_TYPE_SET ALLOWED);
void SET_HIGHEST_4TYPE(FUNC_PTR& F, SYM_TYPE_SET ALLOWED);
[[noreturn]] void BADARGTYPE(FUNC_PTR F, SYM_TYPE_SET FOUND, SYM_TYPE_SET EXPECTED);
MSTRING MKTYPESTR(SYM_TYPE_SET S);
void GROW_ARG_LIST(FUNC_PTR& F, uint16_t& N, uint16_t K);
void READ_ACTUAL_PARAMS(FUNC_PTR F, int16_t MIN, int16_t MAX);
SYM_PTR ASSIGN_REAL_TEMP(double X, SPECIAL_TYPE SPCL);
SYM_PTR ASSIGN_COMPLEX_TEMP(SCOMPLEX X, SPECIAL_TYPE SPCL);
SYM_PTR ASSIGN_INT_TEMP(int32_t X, SPECIAL_TYPE SPCL);
SYM_PTR ASSIGN_CHAR_TEMP(char X, SPECIAL_TYPE SPCL);
SYM_PTR ASSIGN_STRING_TEMP(const MSTRING& X, SPECIAL_TYPE SPCL);
double MAKE_CONST_REAL_(const YY_REC& TOK);
SCOMPLEX MAKE_CONST_COMPLEX(const YY_REC& TOK);
int32_t MAKE_CONST_INT(const YY_REC& TOK);
void IDENT_FACTOR(FUNC_PTR& F);
void UNSIGNED_CONSTANT(FUNC_PTR& F);

// ---------------------------------------------------------------- declarations
void INIT_ASSIGN(ASS_PTR& A);
void PARSE_ASSIGN_STATEMENT(ASS_PTR A, const MSTRING& NAME);
SYM_TYPE SIMPLE_TYPE();
SYM_PTR FORMAL_DEFINE_TAIL(const MSTRING& NAME, bool IS_VAR, bool IS_ARGLIST);
void ARRAY_DEFINITION(SUBDEF_PTR& SUBDEF);
void ARRAY_SUBRANGE(SUBDEF_PTR& SUBDEF);
void ARRAY_DEFINE_TAIL(SUBDEF_PTR& SUBDEF);
void GET_ACTUAL_SUBSCRIPT_LIST(FUNC_PTR F);
void CHECK_SCALAR_ASS_TYPE(SYM_PTR SYM, FUNC_PTR F);
void CHECK_ARRAY_ASS_TYPE(SYM_PTR SYM, FUNC_PTR F);
void CHECK_SUBSCRIPTS(const MSTRING& TEXT, SYM_PTR A, SYM_PTR B);
[[noreturn]] void ASSERR(SYM_TYPE FOUND, SYM_TYPE TARGET);
void USER_ARG_TYPE_CHECK(STATEMENT_PTR DEF, FUNC_PTR F);
void CHECK_ARG_SIZE(SYM_PTR FORMAL, SYM_PTR ACTUAL);
int32_t PARSE_DATAARRAY(FUNC_PTR& F);
// True when the expression can be evaluated while parsing: constants and
// STATIC symbols with storage, joined by operators and intrinsic functions
// (array bounds, the DATA statement's FIELD and LINE numbers).
bool PARSE_TIME_CONSTANT(FUNC_PTR F);
// Frees such a tree once its value is read.
void free_parse_time_tree(FUNC_PTR F);

// ---------------------------------------------------------------- statements
STATEMENT_PTR GET_STATEMENTS();
void GET_A_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL);
void PARSER(const MSTRING& NAME);
void GETEXPRESSIONS();
void COMMANDLINEPARSER(bool DOSTATEMENTS);
void INIT_DF_DUMMIES();
void DE_INIT_DF_DUMMIES();

// ---------------------------------------------------------------- special forms
uint8_t LEVEL_FORM(uint8_t DEFAULT);
void DATA_FUNC_GUTS(FUNC_PTR& F, uint8_t K);
// The form of the part named by the next token (DERIVATIVE, IF, DATA, ...).
void SPECIAL_FORM(FUNC_PTR& F, int32_t PART);

// ---------------------------------------------------------------- trace
// One line of the parser's trace (-dp, DEBUG_P) on standard output; nothing
// while the trace is off.
void parse_trace(std::string_view line);
