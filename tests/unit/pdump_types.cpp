// Typed expression trees: the printed tree shows the grouping the
// precedence levels give, and each node carries the type the widening rule
// gives it. Expected texts follow the printer's rules: an operator prints
// its intrinsic name, a blank and its arguments in parentheses separated by
// ", "; a symbol prints between blanks; an integer constant as its digits.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "front/init_zav.h"
#include "front/parse.h"
#include "front/pdump.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

// Parsed trees live as long as the program, as they do in zav.
std::vector<void*>& kept = *new std::vector<void*>;

class Tree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zav_test::start_front_end();
    for (const char* n : {"a", "b", "c", "d"}) DIMENSIONP(n, S_BOOL, nullptr, SP_NONE);
    DIMENSIONP("n", S_INTEGER, nullptr, SP_NONE);
    DIMENSIONP("r", S_REAL_, nullptr, SP_NONE);
    DIMENSIONP("z", S_COMPLEX, nullptr, SP_NONE);
  }

  FUNC_PTR parse(const std::string& text) {
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_tree_input.zav";
    zav_test::scan_text(name, text);
    FUNC_PTR e = nullptr;
    PARSE_EXPR(e);
    kept.push_back(e);
    return e;
  }

  std::string dump(FUNC_PTR e) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    DUMPEXPR(e);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Tree, PrecedenceAndGrouping) {
  struct { const char* text; const char* tree; } rows[] = {
      // ^ groups from the left
      {"2^3^2", "POWER (POWER ( 2 ,  3 ),  2 )"},
      // a unary minus binds to one subfactor before ^
      {"-2^2", "POWER (NEGATE ( 2 ),  2 )"},
      // AND is a multiplying operator, so it binds before <
      {"a<b AND c<d", "ISLT (ISLT ( a , ANDF ( b ,  c )),  d )"},
      {"1 DIV 2", "IDIV ( 1 ,  2 )"},
      {"1 + 2 * 3 - 4", "SUBTRACT (ADD ( 1 , MULTIPLY ( 2 ,  3 )),  4 )"},
      {"(1 + 2) * 3", "MULTIPLY (ADD ( 1 ,  2 ),  3 )"},
      {"n MOD 2 = 0 OR n", "ISEQ (MODULO ( n ,  2 ), ORF ( 0 ,  n ))"},
      {"+n", " n "},
      {"NOT a", "NOTF ( a )"},
      {"MAX(1 2)", "MAX ( 1 ,  2 )"},
      {"NOW", "NOW "},
      {"NOW()", "NOW "},
  };
  for (auto& r : rows) EXPECT_EQ(dump(parse(r.text)), r.tree) << r.text;
}

TEST_F(Tree, WidenedTypes) {
  struct { const char* text; SYM_TYPE ftype, atype; } rows[] = {
      {"2^3^2", S_REAL_, S_REAL_},
      {"2^3", S_REAL_, S_INTEGER},
      {"1/2", S_REAL_, S_INTEGER},
      {"1 DIV 2", S_INTEGER, S_INTEGER},
      {"2 + 3", S_INTEGER, S_INTEGER},
      {"2 + 3.0", S_REAL_, S_REAL_},
      {"n + r", S_REAL_, S_REAL_},
      {"n + z", S_COMPLEX, S_COMPLEX},
      {"r * z", S_COMPLEX, S_COMPLEX},
      {"2i", S_COMPLEX, S_UNDEF},
      {"'ab' + 'c'", S_STRING, S_CHAR},
      {"'a' + 'b'", S_STRING, S_CHAR},
      {"'ab' = 'cd'", S_BOOL, S_CHAR},
      {"'a' < 'b'", S_BOOL, S_CHAR},
      {"n < r", S_BOOL, S_REAL_},
      {"z = n", S_BOOL, S_COMPLEX},
      {"a<b AND c<d", S_BOOL, S_BOOL},
      {"NOT 5", S_INTEGER, S_INTEGER},
      {"SIN(1)", S_REAL_, S_INTEGER},
      {"SIN(z)", S_COMPLEX, S_COMPLEX},
      {"ABS(-3)", S_INTEGER, S_INTEGER},
      {"ABS(z)", S_REAL_, S_COMPLEX},
      {"ROUND(2.5)", S_INTEGER, S_REAL_},
      {"MAX(1, 2.5)", S_REAL_, S_REAL_},
      {"IF a THEN 1 ELSE 2.5 END", S_REAL_, S_REAL_},
      {"IF a THEN 'a' ELSE 'b' END", S_STRING, S_STRING},
      {"IF a THEN 1 ELSEIF b THEN z ELSE 2 END", S_COMPLEX, S_COMPLEX},
      {"IF a THEN 1 ELSEIF b THEN 2.5 ELSE 3 END", S_REAL_, S_REAL_},
      {"DELTA('a', 'a')", S_INTEGER, S_STRING},
      {"DELTA(n, r)", S_INTEGER, S_REAL_},
      {"SUMMATION i (1, 10) i^2 END", S_REAL_, S_REAL_},
      {"PREASSIGN n = 3, n * 2 END", S_INTEGER, S_INTEGER},
  };
  for (auto& r : rows) {
    FUNC_PTR e = parse(r.text);
    EXPECT_EQ(e->FTYPE, r.ftype) << r.text;
    EXPECT_EQ(e->ATYPE, r.atype) << r.text;
  }
}

TEST_F(Tree, SpecialFormsPrintTheirSlots) {
  struct { const char* text; const char* tree; } rows[] = {
      {"IF a THEN 1 ELSEIF b THEN 2 ELSE 3 END",
       "IF  a  THEN  1  ELSEIF  b  THEN  2  ELSE  3  END "},
      {"DERIVATIVE (2) x = 1, x^3, 7 END",
       "DERIVATIVE ( 2  )  x = 1 , POWER ( x ,  3 ),  7  END "},
      {"DERIVATIVE x = 1 x END", "DERIVATIVE  x = 1 ,  x  END "},
      // the values are the first slots, the function the last one
      {"FINDMIN u (0, 1, 2) u END", "FINDMIN  u ( 0 , 1 , 2 ) u  END "},
      {"FINDZERO u (0 1) u END", "FINDZERO  u ( 0 , 1 ) u  END "},
      {"SUMMATION i (1, 3) i END", "SUMMATION  i ( 1 ,  3 ) i END "},
      // a LEVEL prints its row expression, not its statement slot
      {"LEVEL a THEN BEGIN n = 1 END n END", "LEVEL  a  THEN  n  END "},
      {"DATA FORM = SUM n END", "DATA  n  END "},
      // PREASSIGN and POSTASSIGN print the assignment of their statement
      {"PREASSIGN n = 3, n END", "PREASSIGN  n   :=  3 ,  n  END "},
      {"POSTASSIGN n, n = 0 END", "POSTASSIGN  n ,  n   :=  0 END "},
  };
  for (auto& r : rows) EXPECT_EQ(dump(parse(r.text)), r.tree) << r.text;
}

TEST_F(Tree, ConstantsPrintAsValues) {
  // A real temporary prints through REALSTRING with REALWIDTH 12 and
  // REALDECIMALS 5, which fills the width with digits (123.456 gives
  // 123.45600000).
  EXPECT_EQ(dump(parse("2.5")), " 2.5000000000 ");
  EXPECT_EQ(dump(parse("'q'")), " 'q' ");
  EXPECT_EQ(dump(parse("\"ab\"")), " \"ab\" ");
  EXPECT_EQ(dump(parse("TRUE")), " TRUE ");
  EXPECT_EQ(dump(parse("r")), " r ");
}

TEST_F(Tree, ListConstructorsAreWidenedOverEveryElement) {
  std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_list_input.zav";
  zav_test::scan_text(name, "[[1, 2, 3] [4, 5.5, 6]]");
  FUNC_PTR e = nullptr;
  EXPECT_EQ(PARSE_DATAARRAY(e), 2);
  kept.push_back(e);
  EXPECT_EQ(e->FUNC, P_DATAARRAY);
  EXPECT_EQ(e->FTYPE, S_REAL_);
  ASSERT_EQ(SYMDIMS(e->V), 2);
  EXPECT_EQ(SYMDIMLOW(e->V, 1), 1);
  EXPECT_EQ(SYMDIMHI(e->V, 1), 2);
  EXPECT_EQ(SYMDIMHI(e->V, 2), 3);
  EXPECT_EQ(SYMTYPE(e->V), S_REAL_);
}

}  // namespace
