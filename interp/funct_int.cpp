// funct_int: the intrinsic functions IFUNC evaluates (nodes typed INTEGER):
// wrapping 32-bit arithmetic and bit operations, rounding, calendar
// arithmetic on Julian day numbers, string lengths and codes, and the
// integer-valued system queries (arguments, environment, files, processes,
// the clock). Called by IFUNC (funct.cpp).
//
// Arithmetic wraps modulo 2^32 through the unsigned helpers of mathlib;
// integer division by zero and the smallest integer divided by -1 are the
// run-time fault of the OS layer, tested before dividing.
#include <cmath>
#include <cstdint>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "interp/funct.h"
#include "interp/funct_local.h"
#include "interp/vectlib.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_int_case(FUNC_PTR F) {
  run_error(MSTRING("Calling integer func ") + ifn_name(F));
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void out_of_int_range(const char* what, double x) {
  run_error(MSTRING("calling ") + what + "(" + REALSTRING(x, 16, 12) +
                  "): out of range of integer");
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void bad_string2int(const MSTRING& s) {
  run_error(MSTRING("Bad string \"") + s + "\" in STRING2INT");
}

// ROUND and TRUNC: a value outside the integer range (a NaN among them, which
// no conversion can represent) is the range error.
int32_t to_integer(FUNC_PTR F, bool round) {
  double x = RFUNC(arg(F, 1));
  if (!__builtin_islessequal(std::fabs(x), 2147483647.0)) out_of_int_range(round ? "ROUND" : "TRUNC", x);
  double r = round ? std::nearbyint(x) : std::trunc(x);  // nearest, halves to even
  return int32_t(r);
}

int32_t idiv(int32_t a, int32_t b) {
  if (b == 0) ZAV_RUNFAULT(FAULT_INT_DIVZERO);
  if (b == -1 && a == INT32_MIN) ZAV_RUNFAULT(FAULT_INT_OVERFLOW);
  return a / b;
}

int32_t string_to_int(FUNC_PTR F) {
  MSTRING s = SFUNC(arg(F, 1));
  int32_t n = 0;
  double x = 0;
  SCOMPLEX c = C_0;
  NUM_TYPE kind = IS_REAL;
  bool ok = false;
  VALNUM(s, n, x, c, kind, ok);
  if (!ok || kind != IS_INT) bad_string2int(s);
  return n;
}

// DELTA: 1 when the two arguments are equal, compared by the node's
// argument type.
int32_t delta(FUNC_PTR F) {
  FUNC_PTR a = arg(F, 1), b = arg(F, 2);
  bool eq;
  switch (F->ATYPE) {
    case S_INTEGER: { int32_t x = IFUNC(a); eq = x == IFUNC(b); break; }
    case S_REAL_: { double x = RFUNC(a); eq = x == RFUNC(b); break; }
    case S_COMPLEX: {
      SCOMPLEX x = CXFUNC(a), y = CXFUNC(b);
      eq = x.R == y.R && x.I == y.I;
      break;
    }
    case S_BOOL: { bool x = BFUNC(a); eq = x == BFUNC(b); break; }
    case S_STRING: { MSTRING x = SFUNC(a); eq = x == SFUNC(b); break; }
    case S_CHAR: { char x = CFUNC(a); eq = x == CFUNC(b); break; }
    default: eq = false; break;
  }
  return eq ? 1 : 0;
}

}  // namespace

int32_t ifunc_ifn(FUNC_PTR F) {
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_ADD: { int32_t a = IFUNC(arg(F, 1)); return wrap_add(a, IFUNC(arg(F, 2))); }
    case IFN_SUBTRACT: { int32_t a = IFUNC(arg(F, 1)); return wrap_sub(a, IFUNC(arg(F, 2))); }
    case IFN_MULTIPLY: { int32_t a = IFUNC(arg(F, 1)); return wrap_mul(a, IFUNC(arg(F, 2))); }
    case IFN_NEGATE: return wrap_neg(IFUNC(arg(F, 1)));
    case IFN_INC: return wrap_inc(IFUNC(arg(F, 1)));
    case IFN_DEC: return wrap_dec(IFUNC(arg(F, 1)));
    case IFN_ABS: return wrap_abs(IFUNC(arg(F, 1)));
    case IFN_IDIV: { int32_t a = IFUNC(arg(F, 1)); return idiv(a, IFUNC(arg(F, 2))); }
    case IFN_MODF: { int32_t a = IFUNC(arg(F, 1)); return IMOD(a, IFUNC(arg(F, 2))); }
    case IFN_GCD: { int32_t a = IFUNC(arg(F, 1)); return GCD(a, IFUNC(arg(F, 2))); }
    case IFN_LCM: { int32_t a = IFUNC(arg(F, 1)); return LCM(a, IFUNC(arg(F, 2))); }
    case IFN_MIN: { int32_t a = IFUNC(arg(F, 1)); return IMIN(a, IFUNC(arg(F, 2))); }
    case IFN_MAX: { int32_t a = IFUNC(arg(F, 1)); return IMAX(a, IFUNC(arg(F, 2))); }
    case IFN_SIGN: {
      int32_t b;
      if (F->ATYPE == S_INTEGER) {
        b = IFUNC(arg(F, 2));
      } else {
        double x = RFUNC(arg(F, 2));
        // Only the sign of the truncated value matters: clamp before converting.
        b = x >= 1 ? 1 : (x <= -1 ? -1 : 0);
      }
      return ISIGN(IFUNC(arg(F, 1)), b);
    }
    case IFN_COMPLEMENTN: {
      int32_t x = IFUNC(arg(F, 1));
      int32_t n = IFUNC(arg(F, 2));
      return ISIGN(wrap_sub(n, x), x);
    }
    case IFN_SGN: {
      FUNC_PTR a = arg(F, 1);
      if (a->FTYPE == S_INTEGER) return ISGN(IFUNC(a));
      return SGN(RFUNC(a));
    }
    case IFN_AND: { int32_t a = IFUNC(arg(F, 1)); return int32_t(uint32_t(a) & uint32_t(IFUNC(arg(F, 2)))); }
    case IFN_OR: { int32_t a = IFUNC(arg(F, 1)); return int32_t(uint32_t(a) | uint32_t(IFUNC(arg(F, 2)))); }
    case IFN_XOR: { int32_t a = IFUNC(arg(F, 1)); return int32_t(uint32_t(a) ^ uint32_t(IFUNC(arg(F, 2)))); }
    case IFN_NOT: return int32_t(~uint32_t(IFUNC(arg(F, 1))));
    case IFN_SHL: { int32_t a = IFUNC(arg(F, 1)); return wrap_shl(a, IFUNC(arg(F, 2))); }
    case IFN_SHR: { int32_t a = IFUNC(arg(F, 1)); return wrap_shr(a, IFUNC(arg(F, 2))); }
    case IFN_HEAVISIDE: return __builtin_isgreater(RFUNC(arg(F, 1)), 0.0) ? 1 : 0;
    case IFN_DELTA: return delta(F);
    case IFN_ROUND: return to_integer(F, true);
    case IFN_TRUNC: return to_integer(F, false);
    case IFN_ORD: return int32_t(uint8_t(CFUNC(arg(F, 1))));
    case IFN_STRINGLEN_:
      // A plain string variable's length needs no copy of its text.
      if (string_scalar(arg(F, 1))) return int32_t(string_operand(arg(F, 1)).size());
      return SFUNC(arg(F, 1)).length();
    case IFN_STRING2INT: return string_to_int(F);
    case IFN_ARGCOUNT_: return ARGCOUNT;
    case IFN_CLOCKSEED: return CLOCKSEED();
    case IFN_ENVCOUNT: return ENVCOUNTZAV();
    case IFN_EXEC: {
      MSTRING options = SFUNC(arg(F, 2));
      MSTRING cmd = SFUNC(arg(F, 1));
      return int32_t(DOCOMMAND(cmd.view(), options.view()));
    }
    case IFN_FILESIZE: return FILESIZEZAV(SFUNC(arg(F, 1)).view());
    case IFN_GETFILEATTR: return GETFILEATTR(SFUNC(arg(F, 1)).view());
    case IFN_FORK: return ZAV_FORK();
    case IFN_GETPID: return ZAV_GETPID();
    case IFN_GETPPID: return ZAV_GETPPID();
    case IFN_WAITPID: {
      int32_t status = 0;
      return ZAV_WAITPID(IFUNC(arg(F, 1)), status, 0);
    }
    case IFN_IRAND: {
      int32_t a = IFUNC(arg(F, 1));
      int32_t b = IFUNC(arg(F, 2));
      CHECKSEED();
      return IRAND(a, b);
    }
    case IFN_DMY2JULIAN: {
      int32_t d = IFUNC(arg(F, 1));
      int32_t m = IFUNC(arg(F, 2));
      int32_t y = IFUNC(arg(F, 3));
      bool ok = false;
      int32_t jd = DMY2NDAYS(d, m, y, ok);
      // The validity flag is not used for the day and the month; a year
      // beyond the calendar's range has no day number at all.
      if (!ok && y != 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31)
        funct_error(MSTRING("DMYTOJ: year ") + INT2STR(y, 1) + " is outside the calendar's range");
      return jd;
    }
    case IFN_JULIAND:
    case IFN_JULIANM:
    case IFN_JULIANY: {
      int32_t d = 0, m = 0, y = 0;
      NDAYS2DMY(IFUNC(arg(F, 1)), d, m, y);
      uint8_t c = uint8_t(F->SUBFUNC);
      return c == IFN_JULIAND ? d : (c == IFN_JULIANM ? m : y);
    }
    case IFN_MONTHDAYS: { int32_t m = IFUNC(arg(F, 1)); return MONTHDAYS(m, IFUNC(arg(F, 2))); }
    case IFN_WEEKDAY: return DAY_OF_WEEK(IFUNC(arg(F, 1)));
    case IFN_YEARDAY: return DAY_OF_YEAR(IFUNC(arg(F, 1)));
    case IFN_VMIN: return VECTOR_MIN_I(arg(F, 1));
    case IFN_VMAX: return VECTOR_MAX_I(arg(F, 1));
    case IFN_PUT: {
      int32_t n = IFUNC(arg(F, 1));
      console_line(MSTRING(" ") + INT2STR(n, 1));
      return n;
    }
    default: no_int_case(F);
  }
}
