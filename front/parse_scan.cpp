// The lower half of the parser: the stack of open sources (program file,
// INCLUDE files, standard input, command-line text), the line buffer and
// character reader, the scanner state machine, the keyword and name tables,
// the one-token lookahead and the two syntax-error reporters. Everything
// above asks for tokens only through NEXT, EATTOK, MATCH and OPTCOMMA.
#include "front/parse.h"

#include <cstdint>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"
#include "interp/files.h"
#include "platform/console.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

// Texts of the token kinds, [1..117]. The keyword table is built from
// 1..116; the syntax-error message prints them for each expected kind.
const char* const RESERVE[STATE_LAST + 1] = {
    "",
    ",", ";", "[", "]", "(", ")", "-", "=", "==", ">",
    "<", ">=", "<=", "<>", "^", "*", "/", "+", ":",
    "STATIC", "INTEGER", "REAL", "COMPLEX", "BOOLEAN", "STRING", "CHAR", "FILE", "DATA", "FIELD",
    "LINE", "MODEL", "PMODEL", "PLOT", "CURVE", "MULTIPLOT", "SURFACE", "KEY", "WITH", "AXES",
    "BY", "PROCEDURE", "FUNCTION", "INCLUDE", "NFUNCTION", "BFUNCTION", "IFUNCTION", "SFUNCTION",
    "CMPLX FUNCTION", "DIST FUNCTION",
    "INTRINSIC PROC", "PFOR", "FOR", "STEP", "STEPS", "TO", "IF", "REPEAT", "UNTIL", "WHILE",
    "DO", "VAR", "PBEGIN", "BEGIN", "CONTINUE", "BREAK", "EXIT", "PROFILEBEGIN", "PROFILENEXT",
    "FORM",
    "DATA FORM", "THEN", "ELSE", "ELSEIF", "PARAM", "COVAR", "HAZARD", "RUN", "LOW", "HIGH",
    "START", "TEST", "FORM", "FULL", "REDUCE", "END", "DIV", "MOD", "SHL", "SHR",
    "AND", "OR", "XOR", "NOT", "TRUE", "FALSE", "ZAV", "KEEPIF", "DROPIF", "_START ",
    "END OF FILE", "MATCH '", "MATCH \"", " COMMENT", "# END LINE", "QUOTED STR", "Character",
    "IN IDENT", "IDENTIFIER", "END OF LINE",
    " SYMBOL", " OPERATOR ", " BAD", "BOOLEAN const", "REAL number", "COMPLEX number",
    "INT number", " number "};

FSTACK_PTR FHEAD = nullptr;
YY_REC CURTOK;
YY_REC YYTAB[4];
int YYIDX = 0;
bool FIRSTTIME = true;
char CURCHAR = ' ', NEXTCHAR = ' ';
int16_t C = 0;
bool PARSERINITED = false;
TABLE_PTR TABLE0 = nullptr;
TABLE_PTR P_TABLE = nullptr, PART_TABLE = nullptr, IFN_TABLE = nullptr, IPR_TABLE = nullptr,
          DF_TABLE = nullptr, FORM_TABLE = nullptr, DATF_TABLE = nullptr;
STATE_SET STRUCT_STATEMENT_SET, STRUCT_GOTO_SET, STATEMENT_SET;
int32_t UNIQ_TEMP = 0;

namespace {
int nesting = 0;
}

void ENTER_NESTING() {
  // Each level of nesting is a level of recursion in the parser; far beyond
  // any real program, a bound keeps malformed input from exhausting the
  // stack.
  if (++nesting > 1000) SYNTAXERROR("Program nested too deeply");
}

void LEAVE_NESTING() { nesting--; }

namespace {

constexpr char ENDOFFILE = 4;
constexpr char CR = 13;
constexpr char LF = 10;

// The line buffer: BUF[1..BUFLEN] holds the whole line and its end marker
// (CR); P indexes the current character. A line is read whole, up to
// MAX_LINE characters; a longer one is a syntax error naming its line (so no
// text is dropped, and a source with no line ends, such as /dev/zero, ends).
// Reads past the end marker give 0. The buffer's source and line are kept
// apart from the source stack's top: after an INCLUDE the rest of the line
// still comes from the including file, and its tokens are placed there.
constexpr size_t MAX_LINE = size_t(1) << 24;
std::string BUF(1, '\0');
int32_t BUFLEN = 0;
int32_t P = 0;
// Command-line text is one line: once it has been read, the reader reports
// the end of input (reading the argument again would never end).
bool cl_line_read = false;
MSTRING buf_name;      // the source the buffer's line came from
int32_t buf_line = 0;  // and its line number there
bool buf_read = false; // a line has been read since the reader was reset

// The scanner's working token.
MSTRING YYTEXT;
STATE_TYPE STATE = _ZERO;
int32_t YYCOLUMN = 0;
int32_t Y_DFN = 0, Y_PART = 0, Y_IFN = 0, Y_IPR = 0, Y_FORM = 0, Y_DATF = 0;

char buf_at(int32_t i) { return (i >= 0 && size_t(i) < BUF.size()) ? BUF[size_t(i)] : 0; }

void append_char() {
  YYTEXT += CURCHAR;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The characters that may continue a number token: every literal form that
// VALNUM reads (suffixes, imaginary numbers, times, dates, based numbers).
bool in_number_set(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (c == '\'' || c == '"' || c == '`' || c == ':' || c == '.') return true;
  if (is_digit(c)) return true;
  if (is_letter(c) && c != 'E' && c != 'e') return true;
  return u == 230 || u == 248;
}

[[noreturn]] void line_too_long();

// The top source's next line, or the command-line argument once, into the
// buffer with its end marker.
void read_next_line() {
  BUF.assign(1, '\0');
  if (COMMANDLINEEXE != 0) {
    // The whole argument: a text longer than 255 characters is not cut.
    std::string_view line = PARAMTEXT(COMMANDLINEEXE);
    if (VERBOSE) {
      stdout_write("Doing: ");
      stdout_line(line);
    }
    BUF.append(line.data(), line.size());
    BUF.push_back(ENDOFFILE);
    cl_line_read = true;
  } else {
    char piece[4096];
    for (;;) {
      int n = 0, err = 0;
      bool ended = TF_READ_LINE_PART(FHEAD->F, piece, int(sizeof piece), n, &err);
      BUF.append(piece, size_t(n));
      if (BUF.size() > MAX_LINE + 1) line_too_long();
      if (ended || err != 0) break;
    }
    // A UTF-8 byte-order mark (editors write one) opens a file, not its text.
    if (FHEAD->LINE == 0 && BUF.compare(1, 3, "\xEF\xBB\xBF") == 0) BUF.erase(1, 3);
  }
  BUF.push_back(CR);
  BUFLEN = int32_t(BUF.size()) - 1;
  P = 1;
  FHEAD->LINE = FHEAD->LINE + 1;
  buf_name = FHEAD->NAME;
  buf_line = FHEAD->LINE;
  buf_read = true;
  C = 1;
  FHEAD->COL = 1;
  ERR.LINE = FHEAD->LINE;
  ERR.COL = 1;
  NEXTCHAR = buf_at(2);
  CURCHAR = buf_at(1);
}

// The common end of both syntax-error reporters.
[[noreturn]] void end_syntax_error(const YY_REC& tok) {
  if (COMMANDLINEEXE == 0) CLOSEPARSEFILES();
  // The position is the token's, in the file the token came from (the
  // reader may already be in another source).
  ERR.NAME = tok.FNAME;
  ERR.LINE = tok.LINENUM;
  ERR.COL = tok.COLUMN;
  ERRAPP();
  ZAV_END(ZAV_ERROR_STATUS);
}

bool is_eof_text(const MSTRING& t) { return t.length() == 1 && t[0] == ENDOFFILE; }

// The line being read is past MAX_LINE characters.
void line_too_long() {
  YY_REC at;
  at.FNAME = FHEAD->NAME;
  at.LINENUM = FHEAD->LINE + 1;
  at.COLUMN = 1;
  stdout_line(MSTRING("Program line longer than ") + INT2STR(int32_t(MAX_LINE), 1) + " characters");
  stdout_line(MSTRING(" line ") + INT2STR(at.LINENUM, 1) + " in file " + at.FNAME);
  end_syntax_error(at);
}

}  // namespace

void parse_trace(std::string_view line) {
  if (!DEBUG_P) return;
  stdout_line(line);
}

void RESET_READER() {
  YYIDX = 0;
  FIRSTTIME = true;
  CURCHAR = ' ';
  NEXTCHAR = ' ';
  C = 0;
  P = 0;
  BUFLEN = 0;
  BUF.assign(1, '\0');
  cl_line_read = false;
  buf_read = false;
}

// ---------------------------------------------------------------- sources

void PUSHPARSEFILE(const MSTRING& NAME) {
  MSTRING cand = NAME;
  FSTACK_PTR node = new FSTACK();
  node->NEXT = FHEAD;
  FHEAD = node;
  if (!EXISTS(cand.view())) cand = FINDBYPATH(cand.view(), INCLUDEPATH.view());
  if (!EXISTS(cand.view())) cand = FINDBYPATH(cand.view(), GETENVZAV("ZAVLIBS").view());
  node->NAME = cand;
  if (DEBUG_P || PARSEONLY) stdout_line(MSTRING("Reading from ") + FEXPANDZAV(cand.view()));
  node->LINE = 0;
  node->COL = 0;
  if (COMMANDLINEEXE == 0) FILE_STUFF(node->F, cand.view(), FS_OPENREAD, true);
  ERR.NAME = cand;
  ERR.LINE = 1;
  ERR.COL = 1;
}

bool EOFPARSEFILE() {
  if (FHEAD == nullptr) return true;
  if (COMMANDLINEEXE != 0) return false;
  while (FHEAD != nullptr && TF_EOF(FHEAD->F)) {
    FSTACK_PTR top = FHEAD;
    // Standard input is left open: a later READ from the console, the
    // inspector or a program read with -i still need it.
    if (!top->NAME.empty()) FILE_STUFF(top->F, top->NAME.view(), FS_CLOSE, true);
    ERR.NAME = top->NAME;
    FHEAD = top->NEXT;
    delete top;
    // Reading goes on in the source below: errors from here on are its.
    if (FHEAD != nullptr) ERR.NAME = FHEAD->NAME;
  }
  return FHEAD == nullptr;
}

void CLOSEPARSEFILES() {
  while (FHEAD != nullptr) {
    FSTACK_PTR top = FHEAD;
    if (!top->NAME.empty() && COMMANDLINEEXE == 0) FILE_STUFF(top->F, top->NAME.view(), FS_CLOSE, false);
    FHEAD = top->NEXT;
    delete top;
  }
}

// ---------------------------------------------------------------- reader

void GETCH() {
  if (!FIRSTTIME && buf_at(P) != CR) {
    if (BUFLEN > 0) {
      if (C < INT16_MAX) C = static_cast<int16_t>(C + 1);  // columns stop at 32767
      NEXTCHAR = buf_at(P + 2);
      CURCHAR = buf_at(P + 1);
      P = P + 1;
    } else {
      CURCHAR = NEXTCHAR;
      NEXTCHAR = ENDOFFILE;
    }
  } else {
    FIRSTTIME = false;
    bool at_end = (COMMANDLINEEXE != 0) ? (cl_line_read || FHEAD == nullptr) : EOFPARSEFILE();
    if (at_end) {
      // The end marker, not whatever an older line left in the buffer.
      CURCHAR = ENDOFFILE;
      NEXTCHAR = ENDOFFILE;
    } else {
      read_next_line();
    }
  }
  if (DEBUG_E) {
    stdout_write(std::string_view(&CURCHAR, 1));
    if (CURCHAR == CR) stdout_write("\n");
  }
}

// ---------------------------------------------------------------- scanner

void SCAN() {
  YYTEXT.set_length(0);
  STATE = _START_;
  bool done = false;
  bool exp_allowed = true;
  bool fraction_seen = false;
  while (!done) {
    char c = CURCHAR;
    switch (STATE) {
      case _START_:
        YYCOLUMN = C;
        if (c == '\t' || c == 26 || c == ' ') {
        } else if (c == ENDOFFILE) {
          STATE = _EOF;
          done = true;
        } else if (c == LF || c == CR) {
          append_char();
          GETCH();
          STATE = _EOL;
          done = true;
        } else if (c == '\'') {
          STATE = _INSQUOTE;
        } else if (c == '"') {
          STATE = _INDQUOTE;
        } else if (is_digit(c)) {
          append_char();
          STATE = _INNUMB;
          exp_allowed = true;
          fraction_seen = false;
        } else if (is_letter(c)) {
          append_char();
          STATE = _INIDENT;
        } else if (c == '{' || c == '#') {
          // Only the opening character is skipped (by the step's closing
          // GETCH): skipping the one after it too would let "{}" run on to
          // the next brace and a "#" ending a line swallow the next line.
          STATE = (c == '{') ? _INCOMMENT : _INLCOMMENT;
        } else if (c == '\\') {
          NEXTCHAR = CR;
          GETCH();
        } else if (c == '<' || c == '=' || c == '>') {
          append_char();
          STATE = _OPER;
        } else {
          append_char();
          GETCH();
          STATE = _OTHER;
          done = true;
        }
        break;
      case _INSQUOTE:
      case _INDQUOTE: {
        // A literal runs to its own quote on the same line; only a
        // one-character literal in single quotes is a character.
        bool single = STATE == _INSQUOTE;
        if (c == (single ? '\'' : '"')) {
          STATE = (single && YYTEXT.length() == 1) ? _CH : _STR;
          GETCH();
          done = true;
        } else if (c == ENDOFFILE || c == LF || c == CR) {
          STATE = _BAD;
          SYNTAXERROR(single ? "Unclosed ' at end of a line or file"
                             : "Unclosed \" at the end of a line or file");
        } else {
          append_char();
        }
        break;
      }
      case _INCOMMENT:
        if (c == '}') STATE = _START_;
        else if (c == ENDOFFILE) SYNTAXERROR("Unclosed comment at end of file");
        break;
      case _INLCOMMENT:
        if (c == ENDOFFILE || c == LF || c == CR) STATE = _START_;
        break;
      case _INIDENT:
        if (is_letter(c) || is_digit(c) || c == '_' || c == '.') {
          append_char();
        } else {
          STATE = _IDENT;
          done = true;
        }
        break;
      case _OPER:
        if (c == '=' || c == '>') append_char();
        else done = true;
        break;
      case _INNUMB:
        if (in_number_set(c)) {
          append_char();
        } else if (c == 'E' || c == 'e') {
          if (exp_allowed && (NEXTCHAR == '-' || is_digit(NEXTCHAR))) {
            append_char();
            GETCH();
            append_char();
            exp_allowed = false;
          } else {
            append_char();
          }
        } else if (c == '_') {
          append_char();
          fraction_seen = true;
        } else if (c == '/' && fraction_seen) {
          append_char();
          fraction_seen = false;
        } else {
          STATE = _NUMB;
          done = true;
        }
        break;
      default:
        done = true;
        break;
    }
    if (!done) GETCH();
  }
  Y_DFN = Y_PART = Y_IFN = Y_IPR = Y_FORM = Y_DATF = 0;
  switch (STATE) {
    case _EOF:
      YYTEXT.assign(std::string_view(&ENDOFFILE, 1));
      break;
    case _IDENT: {
      Y_DFN = GET_PARSE_I(YYTEXT, DF_TABLE);
      Y_PART = GET_PARSE_I(YYTEXT, PART_TABLE);
      Y_IFN = GET_PARSE_I(YYTEXT, IFN_TABLE);
      Y_IPR = GET_PARSE_I(YYTEXT, IPR_TABLE);
      Y_FORM = GET_PARSE_I(YYTEXT, FORM_TABLE);
      Y_DATF = GET_PARSE_I(YYTEXT, DATF_TABLE);
      int32_t k = GET_PARSE_I(YYTEXT, P_TABLE);
      STATE = (k != 0) ? static_cast<STATE_TYPE>(k) : _IDENT;
      break;
    }
    case _OTHER:
    case _OPER: {
      int32_t k = GET_PARSE_I(YYTEXT, P_TABLE);
      STATE = (k != 0) ? static_cast<STATE_TYPE>(k) : _START;
      break;
    }
    default:
      break;
  }
}

void GETTOKEN() {
  if (YYIDX >= 3) FATALERROR(E_PARSER, "Error: gettoken overflow");
  YYIDX = YYIDX + 1;
  do {
    YYTEXT.set_length(0);
    SCAN();
  } while (STATE == _EOL);
  YY_REC& t = YYTAB[YYIDX];
  t.STATE = STATE;
  t.DFN = Y_DFN;
  t.PART = Y_PART;
  t.IFN = Y_IFN;
  t.IPR = Y_IPR;
  t.FORM = Y_FORM;
  t.DATF = Y_DATF;
  t.TEXT = YYTEXT;
  if (buf_read) {
    t.LINENUM = buf_line;
    t.FNAME = buf_name;
  } else if (FHEAD != nullptr) {
    t.LINENUM = FHEAD->LINE;
    t.FNAME = FHEAD->NAME;
  }
  t.COLUMN = YYCOLUMN;
  if (t.STATE == _NUMB) {
    NUM_TYPE kind = IS_INT;
    bool ok = false;
    VALNUM(t.TEXT, t.II, t.RR, t.CX, kind, ok);
    if (!ok) SYNTAXERROR(MSTRING("Bad number format found while scanning \"") + t.TEXT + "\"");
    if (kind == IS_REAL) t.STATE = _RNUMB;
    else if (kind == IS_COMPLEX) t.STATE = _CXNUMB;
  }
  if (DEBUG_P && FHEAD != nullptr) {
    stdout_line(MSTRING("Token ") + RESERVE[STATE] + " l:" + INT2STR(FHEAD->LINE, 1) + " c:" +
                INT2STR(YYCOLUMN, 1) + " ->" + t.TEXT + "<-");
  }
}

STATE_TYPE NEXT() {
  while (YYIDX == 0) GETTOKEN();
  CURTOK = YYTAB[1];
  return CURTOK.STATE;
}

int32_t NEXT_DF() { NEXT(); return CURTOK.DFN; }
int32_t NEXT_PART() { NEXT(); return CURTOK.PART; }
int32_t NEXT_IFN() { NEXT(); return CURTOK.IFN; }
int32_t NEXT_IPR() { NEXT(); return CURTOK.IPR; }
int32_t NEXT_FORM() { NEXT(); return CURTOK.FORM; }
int32_t NEXT_DATF() { NEXT(); return CURTOK.DATF; }

void EATTOK() {
  if (YYIDX == 0) GETTOKEN();
  CURTOK = YYTAB[1];
  YYIDX = YYIDX - 1;
  for (int i = 1; i <= YYIDX; i++) YYTAB[i] = YYTAB[i + 1];
}

void MATCH(STATE_TYPE KIND, const STATE_SET& EXPECTED) {
  EATTOK();
  bool ok;
  switch (KIND) {
    case _IFNS: ok = CURTOK.IFN != 0; break;
    case _PARTS: ok = CURTOK.PART != 0; break;
    case _DFS: ok = CURTOK.DFN != 0; break;
    case _IPR: ok = CURTOK.IPR != 0; break;
    case _FORMS: ok = CURTOK.FORM != 0; break;
    case _DATF: ok = CURTOK.DATF != 0; break;
    default: ok = CURTOK.STATE == KIND; break;
  }
  if (!ok) BADSYNTAX(CURTOK, EXPECTED);
}

void OPTCOMMA() {
  if (NEXT() == _COMMA) EATTOK();
}

// ---------------------------------------------------------------- tables

void SET_PARSE_I(const MSTRING& NAME, int32_t VALUE, TABLE_PTR TAB) {
  TABLE_PTR saved = TABLE;
  TABLE = TAB;
  SET_INTERNAL_I(NAME.view(), VALUE, SPSET(SP_CONST));
  TABLE = saved;
}

int32_t GET_PARSE_I(const MSTRING& NAME, TABLE_PTR TAB) {
  // The keyword tables are roots of their own: a lookup in TAB alone is the
  // lookup through TAB's chain.
  SYM_PTR s = find_in_table(NAME.view(), TAB);
  return s ? GET_I_VALUE(s, 1) : 0;
}

MSTRING MAKE_NEXT_TEMP_NAME() {
  UNIQ_TEMP = UNIQ_TEMP + 1;
  MSTRING r = MSTRING("%T") + INT2STR(UNIQ_TEMP, 1);
  if (r.length() > 10) r.set_length(10);
  return r;
}

void INIT_TOKEN_TABLE() {
  P_TABLE = PUSH_T(nullptr);
  for (int i = 1; i <= 116; i++) SET_PARSE_I(RESERVE[i], i, P_TABLE);
}

void INIT_SPECIAL_SYMBOL_TABLES() {
  INIT_TOKEN_TABLE();
  PART_TABLE = PUSH_T(nullptr);
  for (int i = P_IDENT; i <= P_SUMMATION; i++) SET_PARSE_I(PART_INFO[i], i, PART_TABLE);
  IFN_TABLE = PUSH_T(nullptr);
  for (int i = 1; i < IFN_END; i++) SET_PARSE_I(IFN_INFO[i].NAME, i, IFN_TABLE);
  IPR_TABLE = PUSH_T(nullptr);
  for (int i = 1; i < IPR_END; i++) SET_PARSE_I(IPR_INFO[i].NAME, i, IPR_TABLE);
  DF_TABLE = PUSH_T(nullptr);
  for (int i = 1; i < DF_END; i++) SET_PARSE_I(DF_INFO[i].NAME, i, DF_TABLE);
  FORM_TABLE = PUSH_T(nullptr);
  for (int i = FORM_FIRST; i <= FORM_LAST; i++) SET_PARSE_I(FORM_INFO[i].NAME, i, FORM_TABLE);
  DATF_TABLE = PUSH_T(nullptr);
  for (int i = 1; i < DATF_END; i++) SET_PARSE_I(DATF_STR[i], i, DATF_TABLE);
}

void INITPARSER() {
  STRUCT_STATEMENT_SET = STATE_SET{_DATA, _MODEL, _PMODEL, _PLOT, _MULTIPLOT, _PROCEDURE,
                                   _FUNCTION, _INCLUDE, _PFOR, _FOR, _IF, _REPEAT, _WHILE,
                                   _PBEGIN, _BEGIN, _PROFILEBEGIN};
  STRUCT_GOTO_SET = STATE_SET{_CONTINUE, _BREAK, _EXIT};
  STATEMENT_SET = STRUCT_STATEMENT_SET + STRUCT_GOTO_SET + STATE_SET{_PROFILENEXT, _IDENT};
  RESET_READER();
  CURM = nullptr;
  TABLE0 = TABLE;
  PARSERINITED = true;
}

// ---------------------------------------------------------------- errors

void SYNTAXERROR(const MSTRING& MSG) {
  stdout_line(MSG);
  if (is_eof_text(CURTOK.TEXT)) stdout_line(" Error found at end of file");
  else stdout_line(MSTRING(" Error found while parsing \"") + CURTOK.TEXT + "\"");
  stdout_line(MSTRING(" line ") + INT2STR(CURTOK.LINENUM, 1) + " column " +
              INT2STR(CURTOK.COLUMN, 1) + " in file " + CURTOK.FNAME);
  end_syntax_error(CURTOK);
}

void BADSYNTAX(const YY_REC& TOK, const STATE_SET& EXPECTED) { BADSYNTAX_NOTE(TOK, EXPECTED, nullptr); }

namespace {

// The name classes of the expected list in the words of the help, for a
// word that was meant as one of their names (a misspelt distribution).
struct class_words {
  STATE_TYPE kind;
  const char* words;
};
constexpr class_words CLASS_WORDS[] = {
    {_IFNS, "an intrinsic function name: see zav -h FUNCTIONS"},
    {_PARTS, "an expression part (QUANTILE, INTEGRATE, ...): see zav -h FUNCTIONS"},
    {_DFS, "a distribution name: see zav -h PDFS"},
    {_IPR, "an intrinsic procedure name: see zav -h PROCEDURES"},
    {_FORMS, "a parameter form name: see zav -h FORMS"},
    {_DATF, "a data-function mode: SUMLL, SUM, SUMMATION, PROD or PRODUCT"},
};

// A keyword a user may well have meant as a name (low, start, key, line,
// var): none of the words that begin a statement or close a construct, which
// are met where they are misplaced rather than misused.
bool name_like_keyword(const YY_REC& tok) {
  if (tok.TEXT.empty() || !std::isalpha(static_cast<unsigned char>(tok.TEXT[0]))) return false;
  switch (tok.STATE) {
    case _INTEGER: case _REAL: case _COMPLEX: case _BOOLEAN: case _STRING: case _CHAR:
    case _FILE: case _FIELD: case _LINE: case _SURFACE: case _KEY: case _WITH: case _AXES:
    case _BY: case _STEP: case _STEPS: case _VARX: case _COVAR: case _HAZARD: case _LOW:
    case _HIGH: case _START: case _TEST: case _FORM: case _FULL: case _REDUCE: case _DIV:
    case _MOD: case _SHL: case _SHR: case _XOR:
      return true;
    default:
      return false;
  }
}

}  // namespace

void BADSYNTAX_NOTE(const YY_REC& TOK, const STATE_SET& EXPECTED, const char* NOTE) {
  YY_REC tok = TOK;  // TOK may be CURTOK itself, which closing sources leaves alone
  stdout_line(MSTRING("Error: bad syntax, line ") + INT2STR(tok.LINENUM, 1) + " column " +
              INT2STR(tok.COLUMN, 1) + " file " + tok.FNAME);
  if (is_eof_text(tok.TEXT)) stdout_line("Unexpectedly came to end of file");
  else stdout_line(MSTRING("The bad token is: ") + tok.TEXT);
  stdout_line("One of the following was expected: ");
  for (int k = 1; k <= STATE_LAST; k++) {
    if (!EXPECTED.has(k)) continue;
    stdout_line(MSTRING("    ") + RESERVE[k]);
    if (k == _FORMS) {
      for (int f = FORM_FIRST; f <= FORM_LAST; f++) stdout_line(MSTRING("       ") + FORM_INFO[f].NAME);
    }
  }
  // What the list means, after it: a name that is no member of a class
  // asked for, a keyword used as a name, the context's own options.
  if (tok.STATE == _IDENT && !EXPECTED.has(_IDENT)) {
    for (const class_words& c : CLASS_WORDS)
      if (EXPECTED.has(c.kind)) stdout_line(MSTRING(RESERVE[c.kind]) + " means " + c.words);
  } else if ((EXPECTED.has(_IDENT) || NOTE != nullptr) && name_like_keyword(tok)) {
    stdout_line(tok.TEXT + " is a reserved word: it cannot name a variable");
  }
  if (NOTE != nullptr) stdout_line(NOTE);
  end_syntax_error(tok);
}
