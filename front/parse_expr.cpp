// Expressions: the operator grammar with its precedence levels, factors
// (variables, array elements, user and intrinsic function calls, literals,
// the special forms), literals as constant temporaries, and the widening
// rule by which operators and conditional expressions get their types.
// Every type error in an expression is found here, at parse time.
#include "front/parse.h"

#include <cstdio>
#include <cstdlib>

#include "front/init_zav_ifn.h"
#include "numeric/strlib.h"

namespace {

// A two-operand operator node, typed at once.
FUNC_PTR make_op(IFN_TYPES code, FUNC_PTR left, FUNC_PTR right) {
  FUNC_PTR f = nullptr;
  INIT_FUNC(code, P_IFN, right ? 2 : 1, f);
  f->ARG[1].F = left;
  if (right) f->ARG[2].F = right;
  SET_IFN_TYPE(f);
  return f;
}

int relation_code(STATE_TYPE k) {
  switch (k) {
    case _EQUAL: case _ISEQ: return IFN_ISEQ;
    case _NE: return IFN_ISNE;
    case _LT: return IFN_ISLT;
    case _GT: return IFN_ISGT;
    case _LE: return IFN_ISLE;
    case _GE: return IFN_ISGE;
    default: return 0;
  }
}

int adding_code(STATE_TYPE k) {
  switch (k) {
    case _PLUS: return IFN_ADD;
    case _MINUS: return IFN_SUBTRACT;
    case _OR: return IFN_OR;
    case _XOR: return IFN_XOR;
    default: return 0;
  }
}

int multiplying_code(STATE_TYPE k) {
  switch (k) {
    case _TIMES: return IFN_MULTIPLY;
    case _DIVIDE: return IFN_DIVIDE;
    case _DIV: return IFN_IDIV;
    case _MOD: return IFN_MODF;
    case _SHL: return IFN_SHL;
    case _SHR: return IFN_SHR;
    case _AND: return IFN_AND;
    default: return 0;
  }
}

int power_code(STATE_TYPE k) { return k == _CAROT ? IFN_POWER : 0; }

// One left-associative two-operand level: operands of the next level up
// joined by the operators CODE names (0: not an operator of this level).
// level -> operand { operator operand }
template <void (*OPERAND)(FUNC_PTR&), int (*CODE)(STATE_TYPE)>
void binary_level(FUNC_PTR& F) {
  OPERAND(F);
  for (int code; (code = CODE(NEXT())) != 0;) {
    EATTOK();
    FUNC_PTR right = nullptr;
    OPERAND(right);
    F = make_op(static_cast<IFN_TYPES>(code), F, right);
  }
}

void subfactor(FUNC_PTR& F);
// factor = subfactor { ^ subfactor }; term = factor { * factor };
// simple expression = term { + term }; expression = simple { relation simple }.
constexpr void (*factor)(FUNC_PTR&) = binary_level<subfactor, power_code>;
constexpr void (*term)(FUNC_PTR&) = binary_level<factor, multiplying_code>;
constexpr void (*simple_expression)(FUNC_PTR&) = binary_level<term, adding_code>;

// subfactor -> identfactor | constant | ( expr ) | - subfactor | + subfactor | NOT subfactor
void subfactor(FUNC_PTR& F) {
  ENTER_NESTING();
  switch (NEXT()) {
    case _IDENT:
      IDENT_FACTOR(F);
      break;
    case _TRUE: case _FALSE: case _STR: case _CH: case _RNUMB: case _CXNUMB: case _NUMB:
      UNSIGNED_CONSTANT(F);
      break;
    case _OPAREN:
      EATTOK();
      PARSE_EXPR(F);
      MATCH(_CPAREN);
      break;
    case _MINUS: {
      EATTOK();
      FUNC_PTR arg = nullptr;
      subfactor(arg);
      F = make_op(IFN_NEGATE, arg, nullptr);
      break;
    }
    case _PLUS:
      EATTOK();
      subfactor(F);
      break;
    case _NOT: {
      EATTOK();
      FUNC_PTR arg = nullptr;
      subfactor(arg);
      F = make_op(IFN_NOT, arg, nullptr);
      break;
    }
    default:
      IDENT_FACTOR(F);
      break;
  }
  LEAVE_NESTING();
}

bool has(SYM_TYPE_SET s, SYM_TYPE t) { return (s & TSET(t)) != 0; }

}  // namespace

// simpleexpr -> term { ( + | - | OR | XOR ) term }
void SIMPLE_EXPRESSION(FUNC_PTR& F) { simple_expression(F); }

// expr -> simpleexpr { ( = | == | <> | < | > | <= | >= ) simpleexpr }
void PARSE_EXPR(FUNC_PTR& F) { binary_level<simple_expression, relation_code>(F); }

// bexpr -> expr   (of type BOOLEAN)
void PARSE_BEXPR(FUNC_PTR& F) {
  PARSE_EXPR(F);
  if (F->FTYPE != S_BOOL) SYNTAXERROR("Boolean expression was expected ");
}

void SET_FUNC_TYPE(FUNC_PTR& F, SYM_TYPE FTYPE, SYM_TYPE ATYPE) {
  F->FTYPE = FTYPE;
  F->ATYPE = ATYPE;
}

void SET_HIGHEST_TYPE(FUNC_PTR F, FUNC_PTR A, FUNC_PTR B, SYM_TYPE_SET ALLOWED) {
  SYM_TYPE_SET s = TSET(A->FTYPE) | TSET(B ? B->FTYPE : F->FTYPE);
  const SYM_TYPE_SET I = TSET(S_INTEGER), R = TSET(S_REAL_), CX = TSET(S_COMPLEX);
  const SYM_TYPE_SET B_ = TSET(S_BOOL), CH = TSET(S_CHAR), ST = TSET(S_STRING);
  // The complex rules take any set of numbers; a set that also holds a
  // string, a boolean or anything else would reach a numeric evaluator with
  // a value it cannot read, so it is refused like any other mismatch.
  bool numeric_only = (s & ~(I | R | CX)) == 0;
  SYM_TYPE ft, at;
  if (has(ALLOWED, S_INTEGER) && s == I) { ft = S_INTEGER; at = S_INTEGER; }
  else if (has(ALLOWED, S_REAL_) && s == I) { ft = S_REAL_; at = S_INTEGER; }
  else if (has(ALLOWED, S_REAL_) && s == R) { ft = S_REAL_; at = S_REAL_; }
  else if (has(ALLOWED, S_REAL_) && s == (I | R)) { ft = S_REAL_; at = S_REAL_; }
  else if (has(ALLOWED, S_COMPLEX) && numeric_only && (s & CX)) { ft = S_COMPLEX; at = S_COMPLEX; }
  else if (has(ALLOWED, S_COMPLEX) && numeric_only && (s & R)) { ft = S_COMPLEX; at = S_REAL_; }
  else if (has(ALLOWED, S_COMPLEX) && numeric_only && (s & I)) { ft = S_COMPLEX; at = S_INTEGER; }
  else if (has(ALLOWED, S_BOOL) && s == B_) { ft = S_BOOL; at = S_BOOL; }
  else if (has(ALLOWED, S_CHAR) && s == CH) { ft = S_STRING; at = S_STRING; }
  else if (has(ALLOWED, S_STRING) && s == CH) { ft = S_STRING; at = S_CHAR; }
  else if (has(ALLOWED, S_STRING) && (s == (CH | ST) || s == ST)) { ft = S_STRING; at = S_CHAR; }
  else BADARGTYPE(F, s, ALLOWED);
  F->FTYPE = ft;
  F->ATYPE = at;
}

void SET_HIGHEST_BTYPE(FUNC_PTR& F) {
  SET_HIGHEST_TYPE(F, F->ARG[1].F, F->ARG[2].F,
                   TSET(S_BOOL) | TSET(S_INTEGER) | TSET(S_REAL_) | TSET(S_STRING));
  F->FTYPE = S_BOOL;
}

void SET_HIGHEST_BETYPE(FUNC_PTR& F) {
  SET_HIGHEST_TYPE(F, F->ARG[1].F, F->ARG[2].F,
                   TSET(S_BOOL) | TSET(S_INTEGER) | TSET(S_REAL_) | TSET(S_COMPLEX) | TSET(S_STRING));
  F->FTYPE = S_BOOL;
}

// The pairwise forms check each neighbouring pair; the widest numeric result
// of the pairs stands, so a COMPLEX (or REAL) first argument is not lost when
// the later ones are narrower: STANDARDIZE(1+2i, 0, 1) is COMPLEX.
static void widen_pairs(FUNC_PTR& F, int n, SYM_TYPE_SET ALLOWED) {
  SYM_TYPE ft = S_UNDEF, at = S_UNDEF;
  for (int k = 1; k < n; k++) {
    SET_HIGHEST_TYPE(F, F->ARG[k].F, F->ARG[k + 1].F, ALLOWED);
    auto numeric = [](SYM_TYPE t) { return t >= S_INTEGER && t <= S_COMPLEX; };
    if (k > 1 && numeric(F->FTYPE) && numeric(ft)) {
      if (ft > F->FTYPE) F->FTYPE = ft;
      if (numeric(at) && numeric(F->ATYPE) && at > F->ATYPE) F->ATYPE = at;
    }
    ft = F->FTYPE;
    at = F->ATYPE;
  }
}

void SET_HIGHEST_3TYPE(FUNC_PTR& F, SYM_TYPE_SET ALLOWED) { widen_pairs(F, 3, ALLOWED); }

void SET_HIGHEST_4TYPE(FUNC_PTR& F, SYM_TYPE_SET ALLOWED) { widen_pairs(F, 4, ALLOWED); }

MSTRING MKTYPESTR(SYM_TYPE_SET S) {
  MSTRING r;
  for (int t = S_UNDEF; t <= S_FILE; t++) {
    if (S & TSET(static_cast<SYM_TYPE>(t))) { r += ' '; r += SYM_TYPE_STR[t]; }
  }
  r += ' ';
  return r;
}

void BADARGTYPE(FUNC_PTR F, SYM_TYPE_SET FOUND, SYM_TYPE_SET EXPECTED) {
  MSTRING m;
  if (F->FUNC == P_IFN) {
    const char* name = (F->SUBFUNC >= 1 && F->SUBFUNC < IFN_END) ? IFN_INFO[F->SUBFUNC].NAME : "";
    m = MSTRING("Bad argument type to function ") + name;
  } else {
    const char* name = (F->FUNC >= PART_FIRST && F->FUNC <= PART_LAST) ? PART_INFO[F->FUNC] : "";
    m = MSTRING("Bad argument type to ") + name;
  }
  SYNTAXERROR(m + ". Found: " + MKTYPESTR(FOUND) + ". Expected: " + MKTYPESTR(EXPECTED));
}

void GROW_ARG_LIST(FUNC_PTR& F, uint16_t& N, uint16_t K) {
  uint32_t n = N;
  uint32_t total = n + K;
  if (total > 65535) SYNTAXERROR("Too many arguments");
  // Argument arrays come from calloc, as the node constructor makes them.
  ARG_SLOT* slots = static_cast<ARG_SLOT*>(std::calloc(total + 1, sizeof(ARG_SLOT)));
  for (uint32_t i = 1; i <= n && F->ARG; i++) slots[i] = F->ARG[i];
  std::free(F->ARG);
  F->ARG = slots;
  N = static_cast<uint16_t>(total);
  F->NSLOTS = static_cast<uint16_t>(total);
}

// actuals -> [ ( { expr [,] } ) ]
void READ_ACTUAL_PARAMS(FUNC_PTR F, int16_t MIN, int16_t MAX) {
  if (NEXT() == _OPAREN) {
    EATTOK();
    while (NEXT() != _CPAREN) {
      GROW_ARG_LIST(F, F->NARGS, 1);
      PARSE_EXPR(F->ARG[F->NARGS].F);
      if (NEXT() == _COMMA) {
        EATTOK();
        // a comma before ) is ignored; the loop test sees the )
      }
    }
    MATCH(_CPAREN);
  }
  int count = F->NARGS;
  if (MIN == -1) return;
  if (MIN == MAX) {
    if (count != MIN)
      SYNTAXERROR(MSTRING("Wrong number of parameters. Called with ") + INT2STR(count, 1) +
                  ", expected " + INT2STR(MIN, 1));
  } else if (count < MIN || count > MAX) {
    SYNTAXERROR(MSTRING("Wrong number of parameters. Called with ") + INT2STR(count, 1) +
                ", expected from " + INT2STR(MIN, 1) + " to " + INT2STR(MAX, 1));
  }
}

// ---------------------------------------------------------------- literals

// A static symbol of the type under the next temporary name.
static SYM_PTR new_temp(SYM_TYPE type, SPECIAL_TYPE SPCL) {
  return DIMENSIONP(MAKE_NEXT_TEMP_NAME().view(), type, nullptr, SPCL);
}

SYM_PTR ASSIGN_REAL_TEMP(double X, SPECIAL_TYPE SPCL) {
  SYM_PTR s = new_temp(S_REAL_, SPCL);
  PUT_R_VALUE(s, 1, X);
  return s;
}

SYM_PTR ASSIGN_COMPLEX_TEMP(SCOMPLEX X, SPECIAL_TYPE SPCL) {
  SYM_PTR s = new_temp(S_COMPLEX, SPCL);
  PUT_CX_VALUE(s, 1, X);
  return s;
}

SYM_PTR ASSIGN_INT_TEMP(int32_t X, SPECIAL_TYPE SPCL) {
  SYM_PTR s = new_temp(S_INTEGER, SPCL);
  PUT_I_VALUE(s, 1, X);
  return s;
}

SYM_PTR ASSIGN_CHAR_TEMP(char X, SPECIAL_TYPE SPCL) {
  SYM_PTR s = new_temp(S_CHAR, SPCL);
  PUT_C_VALUE(s, 1, X);
  return s;
}

SYM_PTR ASSIGN_STRING_TEMP(const MSTRING& X, SPECIAL_TYPE SPCL) {
  SYM_PTR s = new_temp(S_STRING, SPCL);
  PUT_PS_VALUE(s, 1, X.view());
  return s;
}

double MAKE_CONST_REAL_(const YY_REC& TOK) {
  switch (TOK.STATE) {
    case _RNUMB: return TOK.RR;
    case _NUMB: return double(TOK.II);
    case _TRUE: return 1.0;
    case _FALSE: return 0.0;
    default: BADSYNTAX(TOK, STATE_SET{_RNUMB});
  }
}

SCOMPLEX MAKE_CONST_COMPLEX(const YY_REC& TOK) {
  switch (TOK.STATE) {
    case _CXNUMB: return TOK.CX;
    case _RNUMB: return CDEF(TOK.RR, 0.0);
    case _NUMB: return CDEF(double(TOK.II), 0.0);
    case _TRUE: return CDEF(1.0, 0.0);
    case _FALSE: return CDEF(0.0, 0.0);
    default: BADSYNTAX(TOK, STATE_SET{_CXNUMB});
  }
}

int32_t MAKE_CONST_INT(const YY_REC& TOK) {
  switch (TOK.STATE) {
    case _NUMB: return TOK.II;
    case _TRUE: return 1;
    case _FALSE: return 0;
    default: BADSYNTAX(TOK, STATE_SET{_NUMB});
  }
}

// constant -> TRUE | FALSE | string | character | number
void UNSIGNED_CONSTANT(FUNC_PTR& F) {
  STATE_TYPE k = NEXT();
  INIT_FUNC(0, P_IDENT, 0, F);
  EATTOK();
  const YY_REC& t = CURTOK;
  switch (k) {
    case _TRUE:
    case _FALSE:
      if (DEBUG_P) parse_trace(MSTRING("B const ") + t.TEXT);
      F->V = (k == _TRUE) ? TRUE_SYM : FALSE_SYM;
      F->FTYPE = S_BOOL;
      break;
    case _STR:
      if (DEBUG_P) parse_trace(MSTRING("S const ") + t.TEXT);
      F->V = ASSIGN_STRING_TEMP(t.TEXT, SPSET(SP_CONST));
      F->FTYPE = S_STRING;
      break;
    case _CH:
      if (DEBUG_P) parse_trace(MSTRING("C const ") + t.TEXT);
      F->V = ASSIGN_CHAR_TEMP(t.TEXT.at1(1), SPSET(SP_CONST));
      F->FTYPE = S_CHAR;
      break;
    case _RNUMB:
      if (DEBUG_P) parse_trace(MSTRING("R const: ") + t.TEXT);
      F->V = ASSIGN_REAL_TEMP(MAKE_CONST_REAL_(t), SPSET(SP_CONST));
      F->FTYPE = S_REAL_;
      break;
    case _CXNUMB:
      if (DEBUG_P) parse_trace(MSTRING("Cmplx const: ") + t.TEXT);
      F->V = ASSIGN_COMPLEX_TEMP(MAKE_CONST_COMPLEX(t), SPSET(SP_CONST));
      F->FTYPE = S_COMPLEX;
      break;
    default:
      if (DEBUG_P) parse_trace(MSTRING("I const: ") + t.TEXT);
      F->V = ASSIGN_INT_TEMP(MAKE_CONST_INT(t), SPSET(SP_CONST));
      F->FTYPE = S_INTEGER;
      break;
  }
}

// ---------------------------------------------------------------- factors

// identfactor -> partform | variable [ subscripts ] | userfunction actuals | intrinsic actuals
void IDENT_FACTOR(FUNC_PTR& F) {
  STATE_TYPE k = NEXT();
  YY_REC t = CURTOK;
  const STATE_SET factor_expected{_MINUS, _IFNS, _IFNBS, _PARTS, _TRUE, _FALSE, _IDENT};
  if (k != _IDENT && t.PART == 0 && t.IFN == 0) MATCH(_RNUMB, factor_expected);
  if (t.PART != 0) {
    SPECIAL_FORM(F, t.PART);
    return;
  }
  SYM_PTR s = FIND_SYM_P(t.TEXT.view());
  if (s != nullptr && s->STYPE == S_FUNC) {
    STATEMENT_PTR def = static_cast<STATEMENT_PTR>(GET_FUNC_VALUE(s));
    // A function's name is declared before its definition node exists: a
    // use inside its own formal list has no definition to call yet.
    if (def == nullptr || def->RETV == nullptr)
      SYNTAXERROR(MSTRING("Couldn't determine the type for symbol ") + t.TEXT);
    if (DEBUG_P)
      parse_trace(MSTRING("Call user def function ") + t.TEXT + " with " + INT2STR(def->NARGS, 1) +
                  " argument");
    INIT_FUNC(0, P_UFUNCTION, 0, F);
    F->V = s;
    F->FTYPE = def->RETV->STYPE;
    EATTOK();
    READ_ACTUAL_PARAMS(F, def->NARGS, def->NARGS);
    USER_ARG_TYPE_CHECK(def, F);
  } else if (s != nullptr) {
    if (DEBUG_P) parse_trace(MSTRING("Identifier ") + t.TEXT);
    INIT_FUNC(0, P_IDENT, 0, F);
    F->V = s;
    F->FTYPE = s->STYPE;
    if (s->STYPE == S_UNDEF) SYNTAXERROR(MSTRING("Couldn't determine the type for symbol ") + t.TEXT);
    EATTOK();
    if (NEXT() == _OBRACKET) GET_ACTUAL_SUBSCRIPT_LIST(F);
    else if (s->SUBDEF != nullptr) F->FUNC = P_ARRAY;
  } else if (t.IFN != 0) {
    if (DEBUG_P) parse_trace(MSTRING("func: ") + t.TEXT);
    INIT_FUNC(t.IFN, P_IFN, 0, F);
    EATTOK();
    int n = IFN_INFO[t.IFN].N;
    READ_ACTUAL_PARAMS(F, static_cast<int16_t>(n), static_cast<int16_t>(n));
    SET_IFN_TYPE(F);
  } else {
    SYNTAXERROR(MSTRING("\"") + t.TEXT + "\" must be previously declared for use here");
  }
}
