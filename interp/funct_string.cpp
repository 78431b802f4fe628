// funct_string: the intrinsic functions SFUNC and CFUNC evaluate (nodes typed
// STRING or CHAR): concatenation and the text routines of strlib, number and
// boolean text, day and month names, and the string-valued system queries
// (command-line arguments, environment, directory, file-name parts, file
// search, the default output and plot names). Every result is an MSTRING,
// cut at 255 characters, so nothing here allocates. Called by SFUNC and
// CFUNC (funct.cpp).
#include <cstdint>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "interp/funct.h"
#include "interp/funct_local.h"
#include "interp/vectlib.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_string_case(FUNC_PTR F) {
  run_error(MSTRING("Calling STRING func ") + ifn_name(F));
}

inline MSTRING s1(FUNC_PTR F) { return SFUNC(arg(F, 1)); }

// The program file's name with its extension changed; '' when the program
// came from standard input.
MSTRING PATCHNAME(const char* ext) {
  MSTRING name = GET_INTERNAL_S("ZAVFILE");
  if (name.empty()) return MSTRING();
  return CHANGEEXTENSION(name, MSTRING(ext));
}

// ARGSTRING(i): the argument i places after the program file's name
// (ARGSTRING(0) is the program file's name itself).
MSTRING argstring(int32_t i) {
  int64_t pos = int64_t(PARAMCOUNT()) - int64_t(ARGCOUNT) + int64_t(i);
  if (pos < 0 || pos > PARAMCOUNT()) return MSTRING();
  return PARAMSTR(int32_t(pos));
}

}  // namespace

MSTRING sfunc_ifn(FUNC_PTR F) {
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_ADD:
    case IFN_CONCAT: {
      // Plain string operands are joined from their storage: no copy of each.
      if (string_scalar(arg(F, 1)) && string_scalar(arg(F, 2))) {
        MSTRING r(string_operand(arg(F, 1)));
        r += string_operand(arg(F, 2));
        return r;
      }
      MSTRING a = s1(F);
      return CONCAT(a, SFUNC(arg(F, 2)));
    }
    case IFN_LEFTSTR: {
      MSTRING s = s1(F);
      return LEFTSTRING(s, IFUNC(arg(F, 2)));
    }
    case IFN_RIGHTSTR: {
      MSTRING s = s1(F);
      return RIGHTSTRING(s, IFUNC(arg(F, 2)));
    }
    case IFN_SUBSTR: {
      MSTRING s = s1(F);
      int32_t p = IFUNC(arg(F, 2));
      return SUBSTRING(s, p, IFUNC(arg(F, 3)));
    }
    case IFN_TRIM: return TRIM(s1(F));
    case IFN_TRIML: return TRIML(s1(F));
    case IFN_TRIMR: return TRIMR(s1(F));
    case IFN_TOLOWER: return TOLOWER(s1(F));
    case IFN_TOUPPER: return TOUPPER(s1(F));
    case IFN_MIN: {
      MSTRING a = s1(F);
      return SMIN(a, SFUNC(arg(F, 2)));
    }
    case IFN_MAX: {
      MSTRING a = s1(F);
      return SMAX(a, SFUNC(arg(F, 2)));
    }
    case IFN_VMIN: return VECTOR_MIN_S(arg(F, 1));
    case IFN_VMAX: return VECTOR_MAX_S(arg(F, 1));
    case IFN_CHR: return MSTRING(I2CH(IFUNC(arg(F, 1))));
    case IFN_INT2STR: return INT2STR(IFUNC(arg(F, 1)), 1);
    case IFN_REAL2STR: {
      double x = RFUNC(arg(F, 1));
      int32_t w = IFUNC(arg(F, 2));
      return REALSTRING(x, w, IFUNC(arg(F, 3)));
    }
    case IFN_TOBASE: {
      int32_t n = IFUNC(arg(F, 1));
      return TOBASE(n, IFUNC(arg(F, 2)));
    }
    case IFN_BOOL2STR: return BOOLTOSTR(BFUNC(arg(F, 1)));
    case IFN_MONTHNAME: return MONTHNAME(IFUNC(arg(F, 1)));
    case IFN_WEEKDAYNAME: return WEEKDAYNAME(IFUNC(arg(F, 1)));
    case IFN_ARGSTRING: return argstring(IFUNC(arg(F, 1)));
    case IFN_ENVSTRING: return ENVSTRZAV(IFUNC(arg(F, 1)));
    case IFN_GETENV: return GETENVZAV(s1(F).view());
    case IFN_GETDIR: return GETDIRZAV();
    case IFN_GETFILEBNAME: return GETFILEBNAME(s1(F).view());
    case IFN_GETFILEPATH: return GETFILEPATH(s1(F).view());
    case IFN_GETFILEEXT: return GETFILEEXT(s1(F).view());
    case IFN_GETFILEDRIVE: return GETFILEDRIVE(s1(F).view());
    case IFN_FSEARCH: {
      MSTRING name = s1(F);
      MSTRING dirs = SFUNC(arg(F, 2));
      return ZAV_FSEARCH(name.view(), dirs.view());
    }
    case IFN_FINDFIRST: {
      MSTRING pattern = s1(F);
      return ZAV_FINDFIRST(pattern.view(), IFUNC(arg(F, 2)));
    }
    case IFN_FINDNEXT: return ZAV_FINDNEXT();
    case IFN_DEFAULTOUT: return PATCHNAME("out");
    case IFN_DEFAULTPLOT: return PATCHNAME("plt");
    case IFN_PUT: {
      MSTRING s = s1(F);
      console_line(MSTRING(" ") + s);
      return s;
    }
    default: no_string_case(F);
  }
}

namespace {
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void char_of_long_string() {
  run_error("CHAR function got a string of length <> 1 ");
}
}  // namespace

char cfunc_ifn(FUNC_PTR F) {
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_CHR: return I2CH(IFUNC(arg(F, 1)));
    case IFN_MIN: {
      char a = CFUNC(arg(F, 1));
      return CHMIN(a, CFUNC(arg(F, 2)));
    }
    case IFN_MAX: {
      char a = CFUNC(arg(F, 1));
      return CHMAX(a, CFUNC(arg(F, 2)));
    }
    case IFN_VMIN: return VECTOR_MIN_S(arg(F, 1)).at1(1);
    case IFN_VMAX: return VECTOR_MAX_S(arg(F, 1)).at1(1);
    case IFN_PUT: {
      char c = CFUNC(arg(F, 1));
      console_line(MSTRING(" ") + c);
      return c;
    }
    default: {
      MSTRING s = sfunc_ifn(F);
      if (s.length() != 1) char_of_long_string();
      return s[0];
    }
  }
}
