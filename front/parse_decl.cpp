// Declarations (name : type [bounds]), element and whole assignments,
// implicit declaration by assignment, the nested list constructor, the
// subscripts of array references, and the checks that make every
// assignment and every by-reference argument type-safe at parse time.
#include "front/parse.h"

#include <cstdio>
#include <cstdlib>

#include "interp/funct.h"
#include "numeric/strlib.h"

namespace {

const char* type_name(SYM_TYPE t) { return t <= S_FILE ? SYM_TYPE_STR[t] : "undef type"; }


// bound -> expr   (an INTEGER constant)
int32_t parse_bound() {
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  if (f->FTYPE != S_INTEGER)
    SYNTAXERROR(MSTRING("Array bounds must be INTEGER. Type was ") + type_name(f->FTYPE));
  if (!PARSE_TIME_CONSTANT(f)) SYNTAXERROR("Array bounds may use only constants and STATIC variables");
  int32_t v = IFUNC(f);
  free_parse_time_tree(f);
  return v;
}

// The shape of a list element: 0 dimensions for an expression, else the
// bounds of the nested list's temporary symbol.
SUBDEF_PTR shape_of(FUNC_PTR e) {
  return (e != nullptr && e->FUNC == P_DATAARRAY && e->V != nullptr) ? e->V->SUBDEF : nullptr;
}

// Compares a sibling's whole shape with the first element's; a ragged list
// would otherwise write outside the array.
void check_same_shape(FUNC_PTR first, int32_t first_count, FUNC_PTR e, int32_t count) {
  if (count != first_count)
    SYNTAXERROR(MSTRING("Incorrect number of dimensions in DATAARRAY.  Found ") + DECIMAL_STR(count) +
                " expected " + DECIMAL_STR(first_count));
  SUBDEF_PTR a = shape_of(first), b = shape_of(e);
  int na = a ? a->NDIMS : 0, nb = b ? b->NDIMS : 0;
  int n = na > nb ? na : nb;
  for (int d = 1; d <= n; d++) {
    int32_t ha = d <= na ? a->HI[d] : 0, hb = d <= nb ? b->HI[d] : 0;
    if (ha != hb)
      SYNTAXERROR(MSTRING("Incorrect number of dimensions in DATAARRAY.  Found ") + DECIMAL_STR(hb) +
                  " expected " + DECIMAL_STR(ha));
  }
}

// The list's type (widened over every element, so that no element reaches
// an evaluator of a narrower type) and its bounds: [1..count] followed by
// the first element's bounds when that is a list.
void back_patch_array(FUNC_PTR f, int32_t count) {
  const SYM_TYPE_SET all = TSET(S_CHAR) | TSET(S_BOOL) | TSET(S_INTEGER) | TSET(S_REAL_) |
                           TSET(S_COMPLEX) | TSET(S_STRING);
  FUNC_PTR first = f->ARG[1].F;
  f->FTYPE = first->FTYPE;
  f->ATYPE = first->FTYPE;
  for (int i = 2; i <= f->NARGS; i++) SET_HIGHEST_TYPE(f, f, f->ARG[i].F, all);
  SUBDEF_PTR inner = shape_of(first);
  int nd = 1 + (inner ? inner->NDIMS : 0);
  SUBDEF_PTR sub = new_subdef(nd);
  sub->LOW[1] = 1;
  sub->HI[1] = count;
  for (int d = 2; d <= nd; d++) {
    sub->LOW[d] = inner->LOW[d - 1];
    sub->HI[d] = inner->HI[d - 1];
  }
  SUBDEF_PTR old = f->V->SUBDEF;
  ASSIGN_SUBDEF(f->V, sub);
  FREE_SUBDEF(old);
  SETSYMTYPE(f->V, f->FTYPE);
}

}  // namespace

// Array bounds (and the DATA statement's FIELD and LINE numbers) are read
// before anything runs: only constants and static symbols have a value then
// (a local variable has no storage yet, a data variable no observations, a
// function no call).
// A parse-time constant's tree is used once: its nodes (identifiers and
// operators, as PARSE_TIME_CONSTANT ensures) go back to the allocator of the
// node constructor.
void free_parse_time_tree(FUNC_PTR F) {
  if (F == nullptr) return;
  for (int i = 1; i <= F->NSLOTS; i++) free_parse_time_tree(F->ARG[i].F);
  std::free(F->ARG);
  std::free(F);
}

bool PARSE_TIME_CONSTANT(FUNC_PTR F) {
  if (F == nullptr) return false;
  switch (F->FUNC) {
    case P_IDENT: {
      SYM_PTR s = F->V;
      if (s == nullptr || !MATCH_SPECIAL(s, SP_STATIC) || MATCH_SPECIAL(s, SP_ISDATA)) return false;
      if (s->TP == nullptr) return false;
      break;
    }
    case P_IFN: break;
    default: return false;
  }
  for (int i = 1; i <= F->NARGS; i++)
    if (!PARSE_TIME_CONSTANT(F->ARG[i].F)) return false;
  return true;
}

void INIT_ASSIGN(ASS_PTR& A) {
  A = new ASS_TYPE();
  A->LINE = CURTOK.LINENUM;
  A->SYF = nullptr;
  INIT_FUNC(0, P_IDENT, 0, A->SYF);
  A->FUNC = nullptr;
}

// The value of an assignment: a list constructor when [ follows.
// value -> listcons | expr
static void parse_value(FUNC_PTR& F) {
  if (NEXT() == _OBRACKET) PARSE_DATAARRAY(F);
  else PARSE_EXPR(F);
}

static void set_target(ASS_PTR A, SYM_PTR s) {
  A->SYF->V = s;
  A->SYF->FTYPE = s->STYPE;
}

// assignment -> name ( decltail [ = value ] | subscripts = expr | = value )
void PARSE_ASSIGN_STATEMENT(ASS_PTR A, const MSTRING& NAME) {
  STATE_TYPE k = NEXT();
  if (k == _COLON) {
    if (DEBUG_P) parse_trace(MSTRING("== def assignment of ") + NAME);
    SYM_PTR s = FORMAL_DEFINE_TAIL(NAME, false, false);
    set_target(A, s);
    if (NEXT() == _EQUAL) {
      EATTOK();
      parse_value(A->FUNC);
      CHECK_ARRAY_ASS_TYPE(s, A->FUNC);
    }
    if (s->SUBDEF != nullptr) A->SYF->FUNC = P_ARRAY;
  } else if (k == _OBRACKET) {
    if (DEBUG_P) parse_trace(MSTRING("== array assignment to ") + NAME);
    SYM_PTR s = FIND_SYM_P(NAME.view());
    if (s == nullptr) SYNTAXERROR(MSTRING("Subscripted variable \"") + NAME + "\" doesn't exist");
    set_target(A, s);
    GET_ACTUAL_SUBSCRIPT_LIST(A->SYF);
    MATCH(_EQUAL);
    PARSE_EXPR(A->FUNC);
    CHECK_ARRAY_ASS_TYPE(s, A->FUNC);
    // One element takes one value: a whole array would reach the element
    // store as an expression it cannot evaluate.
    if (A->FUNC->FUNC == P_ARRAY)
      SYNTAXERROR(MSTRING("Cannot assign an array variable/function to an element of ") + NAME);
  } else {
    if (DEBUG_P) parse_trace(MSTRING("== assignment statement to ") + NAME);
    MATCH(_EQUAL);
    parse_value(A->FUNC);
    SYM_PTR s = MK_SYM(NAME.view(), A->FUNC->FTYPE, SP_NONE);
    set_target(A, s);
    CHECK_ARRAY_ASS_TYPE(s, A->FUNC);
    if (s->SUBDEF != nullptr) A->SYF->FUNC = P_ARRAY;
  }
}

// simpletype -> INTEGER | REAL | COMPLEX | BOOLEAN | STRING | CHAR | FILE
SYM_TYPE SIMPLE_TYPE() {
  switch (NEXT()) {
    case _INTEGER: EATTOK(); return S_INTEGER;
    case _REAL: EATTOK(); return S_REAL_;
    case _COMPLEX: EATTOK(); return S_COMPLEX;
    case _BOOLEAN: EATTOK(); return S_BOOL;
    case _STRING: EATTOK(); return S_STRING;
    case _CHAR: EATTOK(); return S_CHAR;
    case _FILE: EATTOK(); return S_FILE;
    default:
      MATCH(_INTEGER, STATE_SET{_INTEGER, _REAL, _BOOLEAN, _STRING, _CHAR, _FILE});
      return S_UNDEF;
  }
}

// decltail -> : [ STATIC ] simpletype [ arraydef ]
SYM_PTR FORMAL_DEFINE_TAIL(const MSTRING& NAME, bool IS_VAR, bool IS_ARGLIST) {
  if (DEBUG_P) parse_trace(MSTRING(" Parse type for ") + NAME);
  MATCH(_COLON);
  SPECIAL_TYPE flags = SP_NONE;
  if (NEXT() == _STATIC) {
    // A formal is bound slot by slot at each call; a static one has no slot.
    if (IS_ARGLIST) SYNTAXERROR(MSTRING("Formal parameter ") + NAME + " cannot be STATIC");
    EATTOK();
    flags = SPSET(SP_STATIC);
  }
  if (IS_VAR) flags |= SPSET(SP_VARPARAM);
  SYM_TYPE t = SIMPLE_TYPE();
  if (t == S_FILE && IS_ARGLIST && !IS_VAR) SYNTAXERROR("FILE arguments must be VAR parameters");
  SUBDEF_PTR sub = nullptr;
  ARRAY_DEFINITION(sub);
  if (flags & SPSET(SP_STATIC)) return DIMENSIONP(NAME.view(), t, sub, flags);
  return DIMENSIONP_VAR(NAME.view(), t, sub, flags, false);
}

// arraydef -> [ subrange { [,] subrange } ]
void ARRAY_DEFINITION(SUBDEF_PTR& SUBDEF) {
  SUBDEF = nullptr;
  if (NEXT() != _OBRACKET) return;
  EATTOK();
  ARRAY_SUBRANGE(SUBDEF);
  ARRAY_DEFINE_TAIL(SUBDEF);
  MATCH(_CBRACKET);
}

// subrange -> bound TO bound
void ARRAY_SUBRANGE(SUBDEF_PTR& SUBDEF) {
  int32_t low = parse_bound();
  MATCH(_TO);
  int32_t high = parse_bound();
  ADD_FORMAL_ARRAY_SUB(SUBDEF, low, high);
}

// subranges -> { [,] subrange }   (up to the closing ])
void ARRAY_DEFINE_TAIL(SUBDEF_PTR& SUBDEF) {
  while (NEXT() != _CBRACKET) {
    OPTCOMMA();
    ARRAY_SUBRANGE(SUBDEF);
  }
}

// subscripts -> [ expr { [,] expr } ]
void GET_ACTUAL_SUBSCRIPT_LIST(FUNC_PTR F) {
  if (NEXT() != _OBRACKET) return;
  EATTOK();
  SYM_PTR s = F->V;
  int n = SYMDIMS(s);
  if (s->SUBDEF == nullptr) {
    if (MATCH_SPECIAL(s, SP_ISDATA)) n = 1;
    else SYNTAXERROR(MSTRING("\"") + SYMNAME(s) + "\" is not an array and cannot be subscripted");
  }
  RESIZE_FUNC(static_cast<uint16_t>(n), F);
  for (int i = 1; i <= n; i++) {
    PARSE_EXPR(F->ARG[i].F);
    if (F->ARG[i].F->FTYPE != S_INTEGER)
      SYNTAXERROR(MSTRING("Non-integer subscripts found for variable ") + SYMNAME(s) + ". Type was " +
                  type_name(F->ARG[i].F->FTYPE));
    if (i < n) OPTCOMMA();
  }
  MATCH(_CBRACKET);
}

void ASSERR(SYM_TYPE FOUND, SYM_TYPE TARGET) {
  SYNTAXERROR(MSTRING("Can't assign value of type ") + type_name(FOUND) + " to variable of type " +
              type_name(TARGET));
}

void CHECK_SCALAR_ASS_TYPE(SYM_PTR SYM, FUNC_PTR F) {
  SYM_TYPE v = F->FTYPE;
  bool ok;
  switch (SYM->STYPE) {
    case S_CHAR: case S_STRING: ok = v == S_CHAR || v == S_STRING; break;
    case S_BOOL: ok = v == S_BOOL; break;
    case S_INTEGER: ok = v == S_INTEGER; break;
    case S_REAL_: ok = v == S_INTEGER || v == S_REAL_; break;
    case S_COMPLEX: ok = v == S_INTEGER || v == S_REAL_ || v == S_COMPLEX; break;
    case S_FILE: ok = v == S_FILE; break;
    default: SYNTAXERROR("Bad type assigned in statement");
  }
  if (!ok) ASSERR(v, SYM->STYPE);
  if (MATCH_SPECIAL(SYM, SP_CONST)) SYNTAXERROR(MSTRING("Can't assign to constant ") + SYMNAME(SYM));
}

void CHECK_ARRAY_ASS_TYPE(SYM_PTR SYM, FUNC_PTR F) {
  CHECK_SCALAR_ASS_TYPE(SYM, F);
  bool whole = F->FUNC == P_ARRAY || F->FUNC == P_DATAARRAY;
  if (!whole) return;
  if (SYMDIMS(SYM) == 0)
    SYNTAXERROR(MSTRING("Cannot assign an array variable/function to scalar ") + SYMNAME(SYM));
  CHECK_SUBSCRIPTS(" an array variable/function ", SYM, F->V);
}

void CHECK_SUBSCRIPTS(const MSTRING& TEXT, SYM_PTR A, SYM_PTR B) {
  int da = SYMDIMS(A), db = SYMDIMS(B);
  if (da != db)
    SYNTAXERROR(MSTRING("Wrong number of dimensions assigning ") + SYMNAME(A) + TEXT + ". Expected " +
                DECIMAL_STR(da) + ", found " + DECIMAL_STR(db));
  for (int i = 1; i <= da; i++) {
    if (SYMDIMLOW(A, i) != SYMDIMLOW(B, i) || SYMDIMHI(A, i) != SYMDIMHI(B, i))
      SYNTAXERROR(MSTRING("Bad subscripts assigning ") + SYMNAME(A) + TEXT + ". dimension " + DECIMAL_STR(i) +
                  "  " + SYMNAME(A) + " range: " + DECIMAL_STR(SYMDIMLOW(A, i)) + " to " +
                  DECIMAL_STR(SYMDIMHI(A, i)) + ". Found: " + DECIMAL_STR(SYMDIMLOW(B, i)) + " to " +
                  DECIMAL_STR(SYMDIMHI(B, i)) + ".");
  }
}

void USER_ARG_TYPE_CHECK(STATEMENT_PTR DEF, FUNC_PTR F) {
  for (int i = 1; i <= F->NARGS; i++) {
    SYM_PTR p = DEF->FARGS[i];
    FUNC_PTR x = F->ARG[i].F;
    if (MATCH_SPECIAL(p, SP_VARPARAM)) {
      // A literal is a reference to a constant temporary, not a variable.
      bool is_temp = x->V != nullptr && x->V->SNAME.LEN > 0 && x->V->SNAME.S[0] == '%';
      if ((x->FUNC != P_IDENT && x->FUNC != P_ARRAY) || is_temp)
        SYNTAXERROR(MSTRING("Arg passed to VAR parameter ") + SYMNAME(p) + " is not an identifier");
      if (MATCH_SPECIAL(x->V, SP_CONST))
        SYNTAXERROR(MSTRING("Arg passed to VAR parameter ") + SYMNAME(p) + " is a constant");
      CHECK_ARG_SIZE(p, x->V);
    }
    SYM_TYPE pt = p->STYPE, xt = x->FTYPE;
    bool ok = pt == xt || (pt == S_REAL_ && xt == S_INTEGER) ||
              (pt == S_COMPLEX && (xt == S_INTEGER || xt == S_REAL_)) ||
              (pt == S_STRING && xt == S_CHAR) || (pt == S_CHAR && xt == S_STRING);
    if (!ok)
      SYNTAXERROR(MSTRING("Incompatable arg (type ") + type_name(xt) + ") passed for arg number " + DECIMAL_STR(i) +
                  ".  Type " + type_name(pt) + " was expected");
  }
}

void CHECK_ARG_SIZE(SYM_PTR FORMAL, SYM_PTR ACTUAL) {
  if (FORMAL->STYPE != ACTUAL->STYPE)
    SYNTAXERROR(MSTRING("Arg ") + SYMNAME(ACTUAL) + " passed to VAR parameter " + SYMNAME(FORMAL) +
                " is the wrong type.  It must be " + SYMTYPESTR(FORMAL));
  CHECK_SUBSCRIPTS(MSTRING(" passed as a VAR parameter to ") + SYMNAME(ACTUAL), FORMAL, ACTUAL);
}

// listcons -> [ ( listcons | expr ) { [,] ( listcons | expr ) } ]
int32_t PARSE_DATAARRAY(FUNC_PTR& F) {
  ENTER_NESTING();
  MATCH(_OBRACKET);
  F = nullptr;
  INIT_FUNC(0, P_DATAARRAY, 0, F);
  SUBDEF_PTR sub = new_subdef(1);
  sub->LOW[1] = 1;
  sub->HI[1] = 1;
  F->V = DIMENSIONP(MAKE_NEXT_TEMP_NAME().view(), S_UNDEF, sub, SP_NONE);
  int32_t first_count = 0;
  do {
    if (F->NARGS > 0) OPTCOMMA();
    GROW_ARG_LIST(F, F->NARGS, 1);
    FUNC_PTR& e = F->ARG[F->NARGS].F;
    int32_t count;
    if (NEXT() == _OBRACKET) count = PARSE_DATAARRAY(e) + 1;
    else { PARSE_EXPR(e); count = 1; }
    if (F->NARGS == 1) first_count = count;
    else check_same_shape(F->ARG[1].F, first_count, e, count);
  } while (NEXT() != _CBRACKET);
  EATTOK();
  back_patch_array(F, F->NARGS);
  LEAVE_NESTING();
  return F->NARGS;
}
