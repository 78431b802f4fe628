// funct_bool: the intrinsic functions BFUNC evaluates (nodes typed BOOLEAN):
// the comparisons and logical operators, dispatched first on the node's
// argument type, the number tests, and the file queries EXISTS, DIREXISTS,
// EOF and EOLN. Called by BFUNC (funct.cpp).
#include <cstdint>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "platform/textfile.h"
#include "interp/funct.h"
#include "interp/funct_local.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

// Kept cold and out of line so that the message is built only on failure and the evaluators stay
// small. Because it never returns, a switch whose default calls it needs no value afterwards. The
// args text carries its own leading blank.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_bool_case(FUNC_PTR F, const char* args) {
  run_error(MSTRING("Calling boolean func ") + ifn_name(F) + args);
}

bool real_args(FUNC_PTR F, uint8_t c) {
  // Comparisons are tested before the switch, so the cases below hold only the other codes. Both
  // operands go into locals first, which fixes the order: side effects of the left operand come
  // before those of the right.
  if (comparison_code(c)) {
    double a = RFUNC(arg(F, 1));
    double b = RFUNC(arg(F, 2));
    return compare_reals(c, a, b);
  }
  switch (c) {
    case IFN_ISNEAR: {
      double x = RFUNC(arg(F, 1));
      double m = RFUNC(arg(F, 2));
      double d = RFUNC(arg(F, 3));
      // The range is closed at both ends: with x = 4.9, m = 5 and d = 0.25 the tests are 4.9 <
      // 4.75 (no) and 4.9 <= 5.25 (yes), so the answer is TRUE. A NaN passes the first test but
      // fails the second, giving FALSE without a trap. A negative d leaves no x that satisfies
      // both.
      if (__builtin_isless(x, m - d)) return false;
      return __builtin_islessequal(x, m + d);
    }
    case IFN_ISNAN: return ISNAN(RFUNC(arg(F, 1)));
    case IFN_ISINFIN: return ISINF(RFUNC(arg(F, 1)));
    case IFN_ISNEGINF: return ISNEGINF(RFUNC(arg(F, 1)));
    case IFN_ISANINFIN: return ISANINF(RFUNC(arg(F, 1)));
    case IFN_ISPRIME: return ISPRIME(RFUNC(arg(F, 1)));
    // The node is handed over unevaluated, since the question is which identifier it names and not
    // what value it has.
    case IFN_FREEPARAM: return ISFREEPARAM(arg(F, 1));
    default: no_bool_case(F, " with real args");
  }
}

bool complex_args(FUNC_PTR F, uint8_t c) {
  if (c == IFN_ISEQ || c == IFN_ISNE) {
    SCOMPLEX a = CXFUNC(arg(F, 1));
    SCOMPLEX b = CXFUNC(arg(F, 2));
    // Both parts must match, so a NaN in either part makes = FALSE and <> TRUE. Complex numbers
    // have no order here: < and its relatives end in the error below.
    bool eq = a.R == b.R && a.I == b.I;
    return c == IFN_ISEQ ? eq : !eq;
  }
  no_bool_case(F, " with complex args");
}

bool integer_args(FUNC_PTR F, uint8_t c) {
  if (comparison_code(c)) {
    int32_t a = IFUNC(arg(F, 1));
    int32_t b = IFUNC(arg(F, 2));
    return compare_ordered(c, a, b);
  }
  switch (c) {
    // Parity is read from the lowest bit of the unsigned form, which also works below zero: -3
    // becomes 0xFFFFFFFD, whose last bit is 1, hence odd. A signed remainder would give -1 there.
    case IFN_ISEVEN: return (uint32_t(IFUNC(arg(F, 1))) & 1u) == 0;
    case IFN_ISODD: return (uint32_t(IFUNC(arg(F, 1))) & 1u) == 1;
    case IFN_LEAPYEAR: return LEAPYEAR(IFUNC(arg(F, 1)));
    default: no_bool_case(F, " with integer args");
  }
}

bool string_args(FUNC_PTR F, uint8_t c) {
  if (comparison_code(c)) {
    // Char arguments come here as well and are read by SFUNC, so they compare as text.
    MSTRING a = SFUNC(arg(F, 1));
    MSTRING b = SFUNC(arg(F, 2));
    return compare_ordered(c, a, b);
  }
  switch (c) {
    case IFN_EXISTS: return EXISTS(SFUNC(arg(F, 1)).view());
    case IFN_DIREXISTS: return DIREXISTS(SFUNC(arg(F, 1)).view());
    default: no_bool_case(F, " with string/char args");
  }
}

bool bool_args(FUNC_PTR F, uint8_t c) {
  switch (c) {
    // The second argument is evaluated only when the first is TRUE (for OR, only when it is
    // FALSE), so a guard on the left can keep an error or side effect on the right from happening.
    case IFN_AND: return BFUNC(arg(F, 1)) && BFUNC(arg(F, 2));
    case IFN_OR: return BFUNC(arg(F, 1)) || BFUNC(arg(F, 2));
    case IFN_XOR: {
      bool a = BFUNC(arg(F, 1));
      return a != BFUNC(arg(F, 2));
    }
    case IFN_NOT: return !BFUNC(arg(F, 1));
    // Prints the value and passes it on unchanged, so PUT can wrap any part of a boolean
    // expression.
    case IFN_PUT: {
      bool a = BFUNC(arg(F, 1));
      console_line(a ? " TRUE" : " FALSE");
      return a;
    }
    default: break;
  }
  if (comparison_code(c)) {
    int a = BFUNC(arg(F, 1)) ? 1 : 0;  // FALSE < TRUE
    int b = BFUNC(arg(F, 2)) ? 1 : 0;
    return compare_ordered(c, a, b);
  }
  no_bool_case(F, " with bool args");
}

bool file_args(FUNC_PTR F, uint8_t c) {
  switch (c) {
    case IFN_EOF: return EOFZAV(*FFUNC(arg(F, 1)));
    case IFN_EOLN: return TF_EOLN(*FFUNC(arg(F, 1)));
    default: no_bool_case(F, " with file args");
  }
}

}  // namespace

bool bfunc_ifn(FUNC_PTR F) {
  uint8_t c = uint8_t(F->SUBFUNC);
  // Dispatch is on the argument type, as the result type is boolean for all of these nodes; the
  // same comparison code thus reaches a different comparison for reals, texts or booleans.
  switch (F->ATYPE) {
    case S_REAL_: return real_args(F, c);
    case S_COMPLEX: return complex_args(F, c);
    case S_INTEGER: return integer_args(F, c);
    case S_CHAR:
    case S_STRING: return string_args(F, c);
    case S_BOOL: return bool_args(F, c);
    case S_FILE: return file_args(F, c);
    // No node of another argument type is built; it has no value.
    default: return false;
  }
}
