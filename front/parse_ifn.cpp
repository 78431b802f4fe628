// The typing rule of intrinsic function calls (module parse). The expression
// parser calls SET_IFN_TYPE on every P_IFN node (calls and operators alike)
// once its arguments are parsed and typed: the node gets its result type
// FTYPE, the type the evaluators return it in, and ATYPE, the type in which
// its arguments are evaluated. A type error is a syntax error here, at parse
// time, so the evaluators never meet an argument they cannot take.
//
// The rules are data: one row per group of functions that share a rule, as
// the language defines them. A row first checks single arguments against
// the types they accept (in the order given; a failure names the argument's
// type as found and the row's own expected set, which may differ from the
// accepted one), then optionally widens the arguments pairwise with the
// parser's widening rule, then fixes FTYPE and ATYPE.
#include "front/init_zav_ifn.h"

#include <array>

#include "front/init_zav.h"
#include "front/parse.h"

namespace {

constexpr SYM_TYPE_SET t_i = TSET(S_INTEGER);
constexpr SYM_TYPE_SET t_r = TSET(S_REAL_);
constexpr SYM_TYPE_SET t_cx = TSET(S_COMPLEX);
constexpr SYM_TYPE_SET t_b = TSET(S_BOOL);
constexpr SYM_TYPE_SET t_c = TSET(S_CHAR);
constexpr SYM_TYPE_SET t_s = TSET(S_STRING);
constexpr SYM_TYPE_SET t_f = TSET(S_FILE);
constexpr SYM_TYPE_SET t_any = ~SYM_TYPE_SET(0);

// How the arguments are widened after the single checks.
enum widen_kind : uint8_t {
  w_none,  // no widening: FTYPE and ATYPE come from the row alone
  w_2,     // SET_HIGHEST_TYPE over arguments 1 and 2
  w_3,     // SET_HIGHEST_3TYPE: (1, 2) then (2, 3)
  w_4,     // SET_HIGHEST_4TYPE: (1, 2), (2, 3), (3, 4)
  w_b,     // SET_HIGHEST_BTYPE: ordering comparisons, BOOLEAN result
  w_be,    // SET_HIGHEST_BETYPE: equality comparisons, BOOLEAN result
};

// A result column: a type code, or one of these two selectors.
constexpr uint8_t from_rule = 0xFF;  // keep what the widening rule set
constexpr uint8_t of_a1 = 0xFE;      // the first argument's FTYPE

// One argument check: argument number (1-based; 0 ends the list), the
// types it accepts and the set the error names as expected.
struct arg_check {
  uint8_t arg;
  SYM_TYPE_SET accept;
  SYM_TYPE_SET expected;
};

// One typing rule and the functions it covers.
struct ifn_rule {
  IFN_TYPES codes[42];      // the functions, ended by IFN_UNDEF
  arg_check checks[3];      // single checks, in the order they run
  widen_kind widen;
  SYM_TYPE_SET widen_set;   // the allowed set of the widening rule
  uint8_t ftype, atype;     // result columns
  uint8_t when_a1;          // a first-argument type that overrides the result
  uint8_t when_ftype, when_atype;
};

constexpr uint8_t no_override = 0xFF;

// clang-format off
constexpr ifn_rule rules[] = {
    // functions
    //   checks (arg, accepted, expected)              widen  widen set   FTYPE      ATYPE      override when A1 = ...
    {{IFN_NOW, IFN_RAND_},
        {},                                            w_none, 0,         S_REAL_,   S_UNDEF,   no_override, 0, 0},
    {{IFN_ARGCOUNT_, IFN_CLOCKSEED, IFN_ENVCOUNT, IFN_FORK, IFN_GETPID, IFN_GETPPID},
        {},                                            w_none, 0,         S_INTEGER, S_UNDEF,   no_override, 0, 0},
    {{IFN_DEFAULTOUT, IFN_DEFAULTPLOT, IFN_FINDNEXT, IFN_GETDIR},
        {},                                            w_none, 0,         S_STRING,  S_UNDEF,   no_override, 0, 0},
    {{IFN_COMPLEMENT, IFN_DTOR, IFN_ERF, IFN_ERFC, IFN_FACT, IFN_GAMMA, IFN_INVNORMAL, IFN_LNFACT,
      IFN_LNGAMMA, IFN_NORMAL, IFN_NORMALCDF, IFN_RTOD, IFN_SETRANSFORM},
        {{1, t_i | t_r, t_i | t_r}},                   w_none, 0,         S_REAL_,   of_a1,     no_override, 0, 0},
    // REMAINDER is typed by its first argument alone.
    {{IFN_ARCCOS, IFN_ARCCOSH, IFN_ARCCOT, IFN_ARCCOTH, IFN_ARCCSC, IFN_ARCCSCH, IFN_ARCSEC,
      IFN_ARCSECH, IFN_ARCSIN, IFN_ARCSINH, IFN_ARCTAN, IFN_ARCTANH, IFN_CEIL, IFN_COS, IFN_COSH,
      IFN_COT, IFN_COTH, IFN_CSC, IFN_CSCH, IFN_EXP, IFN_FISHER, IFN_FISHERINV, IFN_FLOOR, IFN_FRAC,
      IFN_INT, IFN_INVERT, IFN_LN, IFN_LOG, IFN_LOG10, IFN_LOGIST, IFN_LOGIT, IFN_REMAINDER, IFN_SEC,
      IFN_SECH, IFN_SIN, IFN_SINH, IFN_SQR, IFN_SQRT, IFN_TAN, IFN_TANH, IFN_ZETA},
        {{1, t_i | t_r | t_cx, t_i | t_r}},            w_none, 0,         S_REAL_,   of_a1,     S_COMPLEX, S_COMPLEX, S_COMPLEX},
    {{IFN_ISEVEN, IFN_ISODD, IFN_LEAPYEAR},
        {{1, t_i, t_i}},                               w_none, 0,         S_BOOL,    S_INTEGER, no_override, 0, 0},
    {{IFN_FREEPARAM},
        {{1, t_r, t_r}},                               w_none, 0,         S_BOOL,    S_REAL_,   no_override, 0, 0},
    {{IFN_ISANINFIN, IFN_ISINFIN, IFN_ISNAN, IFN_ISNEGINF, IFN_ISPRIME},
        {{1, t_i | t_r, t_i | t_r}},                   w_none, 0,         S_BOOL,    S_REAL_,   no_override, 0, 0},
    {{IFN_CHR},
        {{1, t_i, t_i}},                               w_none, 0,         S_CHAR,    S_INTEGER, no_override, 0, 0},
    {{IFN_EOF, IFN_EOLN},
        {{1, t_f, t_f}},                               w_none, 0,         S_BOOL,    S_FILE,    no_override, 0, 0},
    {{IFN_ORD},
        {{1, t_c | t_s, t_c}},                         w_none, 0,         S_INTEGER, S_CHAR,    no_override, 0, 0},
    {{IFN_LUNARPHASE},
        {{1, t_i, t_i}},                               w_none, 0,         S_REAL_,   S_INTEGER, no_override, 0, 0},
    {{IFN_STRING2REAL},
        {{1, t_c | t_s, t_c | t_s}},                   w_none, 0,         S_REAL_,   S_STRING,  no_override, 0, 0},
    {{IFN_FILESIZE, IFN_GETFILEATTR, IFN_STRINGLEN_, IFN_STRING2INT},
        {{1, t_c | t_s, t_s}},                         w_none, 0,         S_INTEGER, S_STRING,  no_override, 0, 0},
    {{IFN_DIREXISTS, IFN_EXISTS},
        {{1, t_c | t_s, t_s}},                         w_none, 0,         S_BOOL,    S_STRING,  no_override, 0, 0},
    {{IFN_EXEC},
        {{1, t_c | t_s, t_s}, {2, t_c | t_s, t_s}},    w_none, 0,         S_INTEGER, S_STRING,  no_override, 0, 0},
    {{IFN_VMAX, IFN_VMIN},
        {{1, t_c | t_i | t_r | t_s, t_c | t_i | t_r | t_s}},
                                                       w_none, 0,         of_a1,     of_a1,     no_override, 0, 0},
    {{IFN_HEAVISIDE},
        {{1, t_i | t_r, t_i | t_r}},                   w_none, 0,         S_INTEGER, of_a1,     no_override, 0, 0},
    {{IFN_SGN},
        {{1, t_i | t_r | t_cx, t_i | t_r | t_cx}},     w_none, 0,         S_INTEGER, of_a1,     S_COMPLEX, S_COMPLEX, S_COMPLEX},
    {{IFN_ABS},
        {{1, t_i | t_r | t_cx, t_i | t_r | t_cx}},     w_none, 0,         S_REAL_,   of_a1,     S_INTEGER, S_INTEGER, S_INTEGER},
    {{IFN_DEC, IFN_INC, IFN_NEGATE},
        {{1, t_i | t_r | t_cx, t_i | t_r | t_cx}},     w_none, 0,         of_a1,     of_a1,     no_override, 0, 0},
    {{IFN_JULIAND, IFN_JULIANM, IFN_JULIANY, IFN_WAITPID, IFN_WEEKDAY, IFN_YEARDAY},
        {{1, t_i, t_i}},                               w_none, 0,         S_INTEGER, S_INTEGER, no_override, 0, 0},
    {{IFN_NOT},
        {{1, t_b | t_i, t_b}},                         w_none, 0,         of_a1,     of_a1,     no_override, 0, 0},
    {{IFN_PUT},
        {{1, t_any, 0}},                               w_none, 0,         of_a1,     of_a1,     no_override, 0, 0},
    {{IFN_ROUND, IFN_TRUNC},
        {{1, t_r | t_cx, t_r | t_cx}},                 w_none, 0,         S_INTEGER, of_a1,     no_override, 0, 0},
    {{IFN_GETENV, IFN_GETFILEBNAME, IFN_GETFILEDRIVE, IFN_GETFILEEXT, IFN_GETFILEPATH, IFN_TOLOWER,
      IFN_TOUPPER, IFN_TRIM, IFN_TRIML, IFN_TRIMR},
        {{1, t_c | t_s, t_c | t_s}},                   w_none, 0,         S_STRING,  of_a1,     no_override, 0, 0},
    {{IFN_TOBASE},
        {{1, t_i, t_i}, {2, t_i, t_i}},                w_none, 0,         S_STRING,  S_INTEGER, no_override, 0, 0},
    {{IFN_ARGSTRING, IFN_ENVSTRING, IFN_INT2STR, IFN_MONTHNAME, IFN_WEEKDAYNAME},
        {{1, t_i, t_i}},                               w_none, 0,         S_STRING,  S_INTEGER, no_override, 0, 0},
    {{IFN_BOOL2STR},
        {{1, t_b, t_b}},                               w_none, 0,         S_STRING,  S_BOOL,    no_override, 0, 0},
    {{IFN_ARG, IFN_IM, IFN_RE},
        {{1, t_i | t_r | t_cx, t_i | t_r | t_cx}},     w_none, 0,         S_REAL_,   of_a1,     no_override, 0, 0},
    {{IFN_MAX, IFN_MIN},
        {},                                            w_2, t_b | t_i | t_r | t_s,        from_rule, from_rule, no_override, 0, 0},
    {{IFN_ADD},
        {},                                            w_2, t_b | t_i | t_r | t_cx | t_s, from_rule, from_rule, no_override, 0, 0},
    {{IFN_VMEAN, IFN_VSTDEV, IFN_VSUM, IFN_VSUMSQ, IFN_VVARIANCE},
        {},                                            w_2, t_r | t_cx,   from_rule, from_rule, no_override, 0, 0},
    {{IFN_VMEDIAN},
        {},                                            w_2, t_r,          from_rule, from_rule, no_override, 0, 0},
    {{IFN_MULTIPLY, IFN_SUBTRACT},
        {},                                            w_2, t_i | t_r | t_cx, from_rule, from_rule, no_override, 0, 0},
    {{IFN_AND, IFN_OR, IFN_XOR},
        {},                                            w_2, t_b | t_i,    from_rule, from_rule, no_override, 0, 0},
    {{IFN_CONCAT, IFN_FSEARCH},
        {},                                            w_2, t_s,          from_rule, from_rule, no_override, 0, 0},
    {{IFN_GCD, IFN_IDIV, IFN_IRAND, IFN_LCM, IFN_MODF, IFN_MONTHDAYS, IFN_SHL, IFN_SHR},
        {},                                            w_2, t_i,          from_rule, from_rule, no_override, 0, 0},
    {{IFN_DELTA},
        {},                                            w_2, t_c | t_b | t_i | t_r | t_cx | t_s, S_INTEGER, from_rule, no_override, 0, 0},
    {{IFN_SIGN},
        {},                                            w_2, t_i | t_r,    of_a1,     from_rule, no_override, 0, 0},
    {{IFN_FINDFIRST, IFN_LEFTSTR, IFN_RIGHTSTR},
        {{1, t_s, t_s}, {2, t_i, t_i}},                w_none, 0,         S_STRING,  S_INTEGER, no_override, 0, 0},
    {{IFN_ISGE, IFN_ISGT, IFN_ISLE, IFN_ISLT},
        {},                                            w_b, 0,            from_rule, from_rule, no_override, 0, 0},
    {{IFN_ISEQ, IFN_ISNE},
        {},                                            w_be, 0,           from_rule, from_rule, no_override, 0, 0},
    {{IFN_BESSELI, IFN_BESSELJ, IFN_BESSELK, IFN_BESSELY, IFN_BETA, IFN_COMPLEMENTN, IFN_DIVIDE,
      IFN_LOGBASE, IFN_P2RX, IFN_P2RY, IFN_POWER, IFN_R2PA, IFN_R2PR, IFN_ROOT, IFN_RRAND},
        {},                                            w_2, t_r | t_cx,   from_rule, from_rule, no_override, 0, 0},
    {{IFN_CHISQ, IFN_IGAMMA, IFN_IGAMMAC, IFN_IGAMMAE, IFN_INVCHISQ, IFN_INVSTUDENTT, IFN_STUDENTT},
        {{1, t_i | t_r, t_i | t_r}, {2, t_i | t_r, t_i | t_r}},
                                                       w_none, 0,         S_REAL_,   S_REAL_,   no_override, 0, 0},
    {{IFN_COMB, IFN_PERMUTE},
        {{1, t_i, t_i}, {2, t_i, t_i}},                w_none, 0,         S_REAL_,   S_INTEGER, no_override, 0, 0},
    {{IFN_DMY2JULIAN},
        {},                                            w_3, t_i,          S_INTEGER, from_rule, no_override, 0, 0},
    {{IFN_DMS2D, IFN_DMS2R, IFN_IBETA, IFN_IBETAC, IFN_R2SA1, IFN_R2SA2, IFN_R2SR, IFN_S2RX,
      IFN_S2RY, IFN_S2RZ, IFN_STANDARDIZE},
        {},                                            w_3, t_r | t_cx,   from_rule, from_rule, no_override, 0, 0},
    {{IFN_FDIST, IFN_INVBETA, IFN_INVFDIST, IFN_VQUANTILE},
        {},                                            w_3, t_i | t_r,    S_REAL_,   from_rule, no_override, 0, 0},
    {{IFN_ISNEAR},
        {},                                            w_3, t_r,          S_BOOL,    S_REAL_,   no_override, 0, 0},
    {{IFN_SUBSTR},
        {{2, t_i, t_i}, {3, t_i, t_i}, {1, t_s, t_s}}, w_none, 0,         S_STRING,  S_INTEGER, no_override, 0, 0},
    {{IFN_REAL2STR},
        {{2, t_i, t_i}, {3, t_i, t_i}, {1, t_r, t_r}}, w_none, 0,         S_STRING,  S_INTEGER, no_override, 0, 0},
    {{IFN_MIX},
        {{1, t_i | t_r, t_i}},                         w_3, t_r | t_cx,   from_rule, from_rule, no_override, 0, 0},
    {{IFN_EARTHDIST},
        {},                                            w_4, t_i | t_r | t_cx, S_REAL_, from_rule, no_override, 0, 0},
};
// clang-format on

constexpr int rule_count = int(sizeof(rules) / sizeof(rules[0]));

// rule_of[code]: 1 + the row of the code's rule.
constexpr std::array<uint8_t, IFN_END> rule_of = [] {
  std::array<uint8_t, IFN_END> r{};
  for (int i = 0; i < rule_count; i++)
    for (int k = 0; k < 42 && rules[i].codes[k] != IFN_UNDEF; k++) r[rules[i].codes[k]] = uint8_t(i + 1);
  return r;
}();

// Every function has exactly one rule.
constexpr bool each_code_once() {
  int seen[IFN_END] = {};
  for (int i = 0; i < rule_count; i++)
    for (int k = 0; k < 42 && rules[i].codes[k] != IFN_UNDEF; k++) seen[rules[i].codes[k]]++;
  for (int c = 1; c < IFN_END; c++)
    if (seen[c] != 1) return false;
  return true;
}
static_assert(each_code_once(), "every intrinsic function needs exactly one typing rule");

// The FTYPE of argument k; a missing argument reads as undefined so that a
// malformed node is reported rather than followed.
FUNC_PTR arg_node(FUNC_PTR f, int k) {
  return (k <= f->NARGS && f->ARG != nullptr) ? f->ARG[k].F : nullptr;
}

SYM_TYPE arg_type(FUNC_PTR f, int k) {
  FUNC_PTR a = arg_node(f, k);
  return a ? a->FTYPE : S_UNDEF;
}

SYM_TYPE pick(uint8_t column, SYM_TYPE ruled, SYM_TYPE a1) {
  if (column == from_rule) return ruled;
  if (column == of_a1) return a1;
  return SYM_TYPE(column);
}

}  // namespace

void SET_IFN_TYPE(FUNC_PTR& F) {
  if (F->SUBFUNC < 1 || F->SUBFUNC >= IFN_END) SYNTAXERROR("Undefined function called ");
  const ifn_rule& rule = rules[rule_of[F->SUBFUNC] - 1];

  for (const arg_check& c : rule.checks) {
    if (c.arg == 0) break;
    SYM_TYPE t = arg_type(F, c.arg);
    if (!(c.accept & TSET(t))) BADARGTYPE(F, TSET(t), c.expected);
  }

  switch (rule.widen) {
    case w_none: break;
    case w_2: SET_HIGHEST_TYPE(F, arg_node(F, 1), arg_node(F, 2), rule.widen_set); break;
    case w_3: SET_HIGHEST_3TYPE(F, rule.widen_set); break;
    case w_4: SET_HIGHEST_4TYPE(F, rule.widen_set); break;
    case w_b: SET_HIGHEST_BTYPE(F); break;
    case w_be: SET_HIGHEST_BETYPE(F); break;
  }

  SYM_TYPE a1 = arg_type(F, 1);
  SYM_TYPE ftype = pick(rule.ftype, F->FTYPE, a1);
  SYM_TYPE atype = pick(rule.atype, F->ATYPE, a1);
  if (rule.when_a1 != no_override && a1 == rule.when_a1) {
    ftype = SYM_TYPE(rule.when_ftype);
    atype = SYM_TYPE(rule.when_atype);
  }
  SET_FUNC_TYPE(F, ftype, atype);
}
