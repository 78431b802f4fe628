// The typing rule of intrinsic function calls: for each rule group, calls
// with argument types the rule accepts get their (FTYPE, ATYPE), and calls
// it refuses stop with the exact bad-argument message (the first line that
// the syntax-error reporter writes) and exit status 1.
// The program's headers come first: <unistd.h>, which GoogleTest includes
// too, defines X_OK as a macro, and X_OK is also a statement result.
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"

#include <gtest/gtest.h>

#include "tests/unit/num_mathlib_child.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr SYM_TYPE I = S_INTEGER, R = S_REAL_, CX = S_COMPLEX, B = S_BOOL, C = S_CHAR,
                   S = S_STRING, F = S_FILE, U = S_UNDEF;

// Nodes live as long as the test binary: the typing keeps pointers to them.
std::vector<std::unique_ptr<FUNC_REC>> nodes;
std::vector<std::unique_ptr<ARG_SLOT[]>> slots;

FUNC_PTR new_node(PART_TYPES part, uint16_t code, uint16_t nargs) {
  nodes.push_back(std::make_unique<FUNC_REC>());
  FUNC_PTR f = nodes.back().get();
  f->FUNC = part;
  f->FTYPE = S_UNDEF;
  f->ATYPE = S_UNDEF;
  f->SUBFUNC = code;
  f->V = nullptr;
  f->NARGS = nargs;
  f->NSLOTS = nargs;
  f->ARG = nullptr;
  if (nargs > 0) {
    slots.push_back(std::make_unique<ARG_SLOT[]>(nargs + 1));
    f->ARG = slots.back().get();
  }
  return f;
}

// A P_IFN node of the code whose arguments are leaves of the given types.
FUNC_PTR call(int code, std::vector<SYM_TYPE> args) {
  FUNC_PTR f = new_node(P_IFN, uint16_t(code), uint16_t(args.size()));
  for (size_t k = 0; k < args.size(); k++) {
    FUNC_PTR a = new_node(P_IDENT, 0, 0);
    a->FTYPE = args[k];
    f->ARG[k + 1].F = a;
  }
  return f;
}

// Types the node in a child process with standard output captured, so a
// syntax error (which ends the program) can be observed.
zav_test::child_result type_in_child(FUNC_PTR f) {
  return zav_test::run_in_child([f]() mutable {
    SET_IFN_TYPE(f);
    std::printf("typed %d %d\n", int(f->FTYPE), int(f->ATYPE));
  });
}

const char* type_name(SYM_TYPE t) {
  switch (t) {
    case S_UNDEF: return "undef";
    case S_CHAR: return "CHAR";
    case S_BOOL: return "BOOLEAN";
    case S_INTEGER: return "INTEGER";
    case S_REAL_: return "REAL";
    case S_COMPLEX: return "COMPLEX";
    case S_STRING: return "STRING";
    case S_FILE: return "FILE";
    default: return "?";
  }
}

std::string show(int code, const std::vector<SYM_TYPE>& args) {
  std::string s = (code >= 1 && code < IFN_END) ? IFN_INFO[code].NAME : std::to_string(code);
  s += "(";
  for (size_t k = 0; k < args.size(); k++) s += (k ? ", " : "") + std::string(type_name(args[k]));
  return s + ")";
}

struct typed_case {
  int code;
  std::vector<SYM_TYPE> args;
  SYM_TYPE ftype, atype;
};

// One or more calls per rule group, in the order of the rule table.
const typed_case typed_cases[] = {
    // no arguments
    {IFN_NOW, {}, R, U},
    {IFN_RAND_, {}, R, U},
    {IFN_ARGCOUNT_, {}, I, U},
    {IFN_GETPID, {}, I, U},
    {IFN_FORK, {}, I, U},
    {IFN_GETDIR, {}, S, U},
    {IFN_DEFAULTPLOT, {}, S, U},
    // real functions of an integer or real
    {IFN_FACT, {I}, R, I},
    {IFN_ERF, {R}, R, R},
    {IFN_SETRANSFORM, {R}, R, R},
    // real or complex functions, typed by the first argument
    {IFN_SIN, {I}, R, I},
    {IFN_SIN, {R}, R, R},
    {IFN_SIN, {CX}, CX, CX},
    {IFN_ZETA, {CX}, CX, CX},
    {IFN_REMAINDER, {R, S}, R, R},    // the second argument is not tested
    {IFN_REMAINDER, {CX, I}, CX, CX},
    {IFN_REMAINDER, {I, CX}, R, I},
    // boolean tests
    {IFN_ISEVEN, {I}, B, I},
    {IFN_LEAPYEAR, {I}, B, I},
    {IFN_FREEPARAM, {R}, B, R},
    {IFN_ISNAN, {I}, B, R},           // evaluated as REAL whatever the argument
    {IFN_ISPRIME, {R}, B, R},
    {IFN_ISNEGINF, {I}, B, R},
    {IFN_EOF, {F}, B, F},
    {IFN_EOLN, {F}, B, F},
    {IFN_EXISTS, {S}, B, S},
    {IFN_DIREXISTS, {C}, B, S},
    // characters and strings
    {IFN_CHR, {I}, C, I},
    {IFN_ORD, {C}, I, C},
    {IFN_ORD, {S}, I, C},             // a string is accepted
    {IFN_LUNARPHASE, {I}, R, I},
    {IFN_STRING2REAL, {C}, R, S},
    {IFN_STRINGLEN_, {C}, I, S},
    {IFN_STRING2INT, {S}, I, S},
    {IFN_FILESIZE, {S}, I, S},
    {IFN_EXEC, {S, C}, I, S},
    {IFN_VMAX, {I}, I, I},
    {IFN_VMIN, {C}, C, C},
    {IFN_VMAX, {S}, S, S},
    {IFN_VMIN, {R}, R, R},
    {IFN_HEAVISIDE, {R}, I, R},
    {IFN_SGN, {R}, I, R},
    {IFN_SGN, {CX}, CX, CX},
    {IFN_ABS, {I}, I, I},
    {IFN_ABS, {R}, R, R},
    {IFN_ABS, {CX}, R, CX},
    {IFN_NEGATE, {CX}, CX, CX},
    {IFN_DEC, {I}, I, I},
    {IFN_INC, {R}, R, R},
    {IFN_JULIANY, {I}, I, I},
    {IFN_WAITPID, {I}, I, I},
    {IFN_NOT, {B}, B, B},
    {IFN_NOT, {I}, I, I},             // bitwise
    {IFN_PUT, {F}, F, F},
    {IFN_PUT, {S}, S, S},
    {IFN_ROUND, {R}, I, R},
    {IFN_TRUNC, {CX}, I, CX},
    {IFN_TOUPPER, {C}, S, C},
    {IFN_TRIM, {S}, S, S},
    {IFN_TOBASE, {I, I}, S, I},
    {IFN_INT2STR, {I}, S, I},
    {IFN_MONTHNAME, {I}, S, I},
    {IFN_BOOL2STR, {B}, S, B},
    {IFN_RE, {I}, R, I},
    {IFN_IM, {CX}, R, CX},
    // widened pairs
    {IFN_MAX, {I, R}, R, R},
    {IFN_MAX, {I, I}, I, I},
    {IFN_MIN, {C, C}, S, C},
    {IFN_MAX, {S, C}, S, C},
    {IFN_ADD, {I, I}, I, I},
    {IFN_ADD, {I, R}, R, R},
    {IFN_ADD, {I, CX}, CX, CX},
    {IFN_ADD, {S, S}, S, C},
    {IFN_ADD, {B, B}, B, B},
    {IFN_VSUM, {I, I}, R, I},
    {IFN_VMEAN, {CX, R}, CX, CX},
    {IFN_VMEDIAN, {R, R}, R, R},
    {IFN_VMEDIAN, {I, R}, R, R},
    {IFN_MULTIPLY, {I, I}, I, I},
    {IFN_SUBTRACT, {R, CX}, CX, CX},
    {IFN_AND, {B, B}, B, B},
    {IFN_OR, {I, I}, I, I},
    {IFN_CONCAT, {S, C}, S, C},
    {IFN_CONCAT, {C, C}, S, C},
    {IFN_IDIV, {I, I}, I, I},
    {IFN_SHL, {I, I}, I, I},
    {IFN_DELTA, {C, C}, I, S},        // two characters compare as strings
    {IFN_DELTA, {S, S}, I, C},
    {IFN_DELTA, {R, I}, I, R},
    {IFN_DELTA, {B, B}, I, B},
    {IFN_SIGN, {I, R}, I, R},         // the type of the first argument
    {IFN_SIGN, {R, I}, R, R},
    {IFN_LEFTSTR, {S, I}, S, I},
    {IFN_FINDFIRST, {S, I}, S, I},
    // comparisons
    {IFN_ISLT, {C, C}, B, C},
    {IFN_ISGE, {I, R}, B, R},
    {IFN_ISGT, {B, B}, B, B},
    {IFN_ISEQ, {CX, R}, B, CX},
    {IFN_ISNE, {S, S}, B, C},
    {IFN_ISEQ, {I, I}, B, I},
    // real or complex pairs
    {IFN_DIVIDE, {I, I}, R, I},       // 1/2 is REAL
    {IFN_POWER, {I, R}, R, R},
    {IFN_ROOT, {CX, I}, CX, CX},
    {IFN_BESSELJ, {I, R}, R, R},
    {IFN_RRAND, {R, CX}, CX, CX},
    // real functions of two reals or integers
    {IFN_CHISQ, {R, I}, R, R},
    {IFN_IGAMMAE, {I, I}, R, R},
    {IFN_COMB, {I, I}, R, I},
    {IFN_PERMUTE, {I, I}, R, I},
    // widened triples and quadruples
    {IFN_DMY2JULIAN, {I, I, I}, I, I},
    {IFN_IBETA, {I, I, I}, R, I},
    {IFN_STANDARDIZE, {R, R, CX}, CX, CX},
    {IFN_STANDARDIZE, {CX, R, R}, CX, CX},  // the widest pair stands, not the last
    {IFN_STANDARDIZE, {R, I, I}, R, R},
    {IFN_DMS2R, {R, R, R}, R, R},
    {IFN_FDIST, {R, R, R}, R, R},
    {IFN_FDIST, {I, I, I}, R, I},
    {IFN_VQUANTILE, {R, R, I}, R, R},
    {IFN_ISNEAR, {R, R, R}, B, R},
    {IFN_ISNEAR, {I, I, I}, B, R},
    {IFN_SUBSTR, {S, I, I}, S, I},
    {IFN_REAL2STR, {R, I, I}, S, I},
    {IFN_MIX, {R, I, R}, R, R},
    {IFN_MIX, {I, CX, CX}, CX, CX},
    {IFN_EARTHDIST, {R, R, R, R}, R, R},
    {IFN_EARTHDIST, {I, I, I, I}, R, I},
};

TEST(SetIfnType, AcceptedCallsGetTheirResultAndArgumentTypes) {
  for (const auto& c : typed_cases) {
    SCOPED_TRACE(show(c.code, c.args));
    FUNC_PTR f = call(c.code, c.args);
    SET_IFN_TYPE(f);
    EXPECT_STREQ(type_name(f->FTYPE), type_name(c.ftype));
    EXPECT_STREQ(type_name(f->ATYPE), type_name(c.atype));
  }
}

struct refused_case {
  int code;
  std::vector<SYM_TYPE> args;
  const char* message;
};

// The texts are written out as the user sees them: the function's name,
// the found set and the expected set, each type name after a blank and the
// list closed by a blank.
const refused_case refused_cases[] = {
    {IFN_SIN, {S}, "Bad argument type to function SIN. Found:  STRING . Expected:  INTEGER REAL "},
    {IFN_GAMMA, {CX}, "Bad argument type to function GAMMA. Found:  COMPLEX . Expected:  INTEGER REAL "},
    {IFN_LOGIST, {B}, "Bad argument type to function LOGISTIC. Found:  BOOLEAN . Expected:  INTEGER REAL "},
    {IFN_ISODD, {R}, "Bad argument type to function ISODD. Found:  REAL . Expected:  INTEGER "},
    {IFN_FREEPARAM, {I}, "Bad argument type to function FREEPARAM. Found:  INTEGER . Expected:  REAL "},
    {IFN_ISINFIN, {CX}, "Bad argument type to function ISINFINITY. Found:  COMPLEX . Expected:  INTEGER REAL "},
    {IFN_CHR, {C}, "Bad argument type to function CHR. Found:  CHAR . Expected:  INTEGER "},
    {IFN_EOLN, {S}, "Bad argument type to function EOLN. Found:  STRING . Expected:  FILE "},
    // ORD takes a string but names only CHAR as expected
    {IFN_ORD, {I}, "Bad argument type to function ORD. Found:  INTEGER . Expected:  CHAR "},
    {IFN_LUNARPHASE, {R}, "Bad argument type to function LUNARPHASE. Found:  REAL . Expected:  INTEGER "},
    {IFN_STRING2REAL, {I}, "Bad argument type to function STRING2REAL. Found:  INTEGER . Expected:  CHAR STRING "},
    {IFN_FILESIZE, {R}, "Bad argument type to function FILESIZE. Found:  REAL . Expected:  STRING "},
    {IFN_DIREXISTS, {I}, "Bad argument type to function DIREXISTS. Found:  INTEGER . Expected:  STRING "},
    {IFN_EXEC, {S, I}, "Bad argument type to function EXEC. Found:  INTEGER . Expected:  STRING "},
    {IFN_EXEC, {B, R}, "Bad argument type to function EXEC. Found:  BOOLEAN . Expected:  STRING "},
    {IFN_VMAX, {B}, "Bad argument type to function VMAX. Found:  BOOLEAN . Expected:  CHAR INTEGER REAL STRING "},
    {IFN_HEAVISIDE, {CX}, "Bad argument type to function HEAVISIDE. Found:  COMPLEX . Expected:  INTEGER REAL "},
    {IFN_SGN, {S}, "Bad argument type to function SGN. Found:  STRING . Expected:  INTEGER REAL COMPLEX "},
    {IFN_ABS, {B}, "Bad argument type to function ABS. Found:  BOOLEAN . Expected:  INTEGER REAL COMPLEX "},
    {IFN_INC, {S}, "Bad argument type to function INC. Found:  STRING . Expected:  INTEGER REAL COMPLEX "},
    {IFN_WEEKDAY, {R}, "Bad argument type to function WEEKDAY. Found:  REAL . Expected:  INTEGER "},
    // NOT takes an integer but names only BOOLEAN as expected
    {IFN_NOT, {S}, "Bad argument type to function NOTF. Found:  STRING . Expected:  BOOLEAN "},
    {IFN_ROUND, {I}, "Bad argument type to function ROUND. Found:  INTEGER . Expected:  REAL COMPLEX "},
    {IFN_GETENV, {I}, "Bad argument type to function GETENV. Found:  INTEGER . Expected:  CHAR STRING "},
    {IFN_TOBASE, {I, R}, "Bad argument type to function TOBASE. Found:  REAL . Expected:  INTEGER "},
    {IFN_ARGSTRING, {R}, "Bad argument type to function ARGSTRING. Found:  REAL . Expected:  INTEGER "},
    {IFN_BOOL2STR, {I}, "Bad argument type to function BOOL2STR. Found:  INTEGER . Expected:  BOOLEAN "},
    {IFN_ARG, {S}, "Bad argument type to function ARG. Found:  STRING . Expected:  INTEGER REAL COMPLEX "},
    // widened pairs name both argument types and the allowed set
    {IFN_MAX, {I, CX}, "Bad argument type to function MAX. Found:  INTEGER COMPLEX . Expected:  BOOLEAN INTEGER REAL STRING "},
    {IFN_VSUM, {S, S}, "Bad argument type to function VSUM. Found:  STRING . Expected:  REAL COMPLEX "},
    {IFN_VMEDIAN, {R, CX}, "Bad argument type to function VMEDIAN. Found:  REAL COMPLEX . Expected:  REAL "},
    {IFN_MULTIPLY, {S, S}, "Bad argument type to function MULTIPLY. Found:  STRING . Expected:  INTEGER REAL COMPLEX "},
    {IFN_XOR, {B, I}, "Bad argument type to function XORF. Found:  BOOLEAN INTEGER . Expected:  BOOLEAN INTEGER "},
    {IFN_FSEARCH, {S, I}, "Bad argument type to function FSEARCH. Found:  INTEGER STRING . Expected:  STRING "},
    {IFN_MODF, {I, R}, "Bad argument type to function MODULO. Found:  INTEGER REAL . Expected:  INTEGER "},
    {IFN_DELTA, {F, F}, "Bad argument type to function DELTA. Found:  FILE . Expected:  CHAR BOOLEAN INTEGER REAL COMPLEX STRING "},
    {IFN_SIGN, {CX, I}, "Bad argument type to function SIGN. Found:  INTEGER COMPLEX . Expected:  INTEGER REAL "},
    {IFN_LEFTSTR, {C, I}, "Bad argument type to function LEFTSTRING. Found:  CHAR . Expected:  STRING "},
    {IFN_FINDFIRST, {S, R}, "Bad argument type to function FINDFIRST. Found:  REAL . Expected:  INTEGER "},
    {IFN_ISLE, {CX, CX}, "Bad argument type to function ISLE. Found:  COMPLEX . Expected:  BOOLEAN INTEGER REAL STRING "},
    {IFN_ISEQ, {F, F}, "Bad argument type to function ISEQ. Found:  FILE . Expected:  BOOLEAN INTEGER REAL COMPLEX STRING "},
    {IFN_POWER, {S, S}, "Bad argument type to function POWER. Found:  STRING . Expected:  REAL COMPLEX "},
    {IFN_STUDENTT, {I, CX}, "Bad argument type to function STUDENTT. Found:  COMPLEX . Expected:  INTEGER REAL "},
    {IFN_IGAMMA, {S, I}, "Bad argument type to function IGAMMA. Found:  STRING . Expected:  INTEGER REAL "},
    {IFN_PERMUTE, {R, I}, "Bad argument type to function PERMUTATIONS. Found:  REAL . Expected:  INTEGER "},
    {IFN_DMY2JULIAN, {I, I, R}, "Bad argument type to function DMYTOJ. Found:  INTEGER REAL . Expected:  INTEGER "},
    {IFN_DMY2JULIAN, {R, I, I}, "Bad argument type to function DMYTOJ. Found:  INTEGER REAL . Expected:  INTEGER "},
    {IFN_FDIST, {CX, R, R}, "Bad argument type to function FDIST. Found:  REAL COMPLEX . Expected:  INTEGER REAL "},
    {IFN_ISNEAR, {R, R, S}, "Bad argument type to function ISNEAR. Found:  REAL STRING . Expected:  REAL "},
    {IFN_EARTHDIST, {S, S, S, S}, "Bad argument type to function EARTHDIST. Found:  STRING . Expected:  INTEGER REAL COMPLEX "},
    // SUBSTRING and REAL2STR test the second and third arguments first
    {IFN_SUBSTR, {R, R, I}, "Bad argument type to function SUBSTRING. Found:  REAL . Expected:  INTEGER "},
    {IFN_SUBSTR, {S, I, B}, "Bad argument type to function SUBSTRING. Found:  BOOLEAN . Expected:  INTEGER "},
    {IFN_SUBSTR, {C, I, I}, "Bad argument type to function SUBSTRING. Found:  CHAR . Expected:  STRING "},
    {IFN_REAL2STR, {S, I, R}, "Bad argument type to function REAL2STR. Found:  REAL . Expected:  INTEGER "},
    {IFN_REAL2STR, {I, I, I}, "Bad argument type to function REAL2STR. Found:  INTEGER . Expected:  REAL "},
    // MIX tests its probability first and names INTEGER as expected
    {IFN_MIX, {CX, R, R}, "Bad argument type to function MIX. Found:  COMPLEX . Expected:  INTEGER "},
    // a string beside a number is refused by the widening rule
    {IFN_MIX, {R, R, S}, "Bad argument type to function MIX. Found:  REAL STRING . Expected:  REAL COMPLEX "},
    // codes outside the table
    {IFN_UNDEF, {}, "Undefined function called "},
    {IFN_END, {}, "Undefined function called "},
};

TEST(SetIfnType, RefusedCallsStopWithTheBadArgumentMessage) {
  for (const auto& c : refused_cases) {
    SCOPED_TRACE(show(c.code, c.args));
    zav_test::child_result o = type_in_child(call(c.code, c.args));
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    std::string first = o.out.substr(0, o.out.find('\n'));
    EXPECT_EQ(first, c.message) << "whole output:\n" << o.out;
  }
}

}  // namespace
