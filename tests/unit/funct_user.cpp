// User FUNCTION calls (USERFUNC, PASS_U_ARGUMENTS) and the PREASSIGN and
// POSTASSIGN forms, on programs parsed from text and run by the statement
// interpreter; the test reads the block's variables afterwards.
#include "tests/unit/funct_fixture.h"

#include <string>

#include "platform/textfile.h"
#include "interp/stments.h"
#include "tests/unit/fpe_env.h"

namespace {

class UserFunctions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    funct_test::start_up();
    INIT_DF_DUMMIES();
  }
  void TearDown() override {
    if (active) DEACTIVATE(GLOBAL_TABLE);
    active = false;
  }

  // Parses "ZAV text END" and runs it in a fresh record of the global table,
  // which stays current (so the test can read the block's variables) until
  // the test ends.
  void run(const std::string& text) {
    funct_test::source("ZAV\n" + text + "\nEND\n");
    MATCH(_ZAV);
    STATEMENT_PTR list = GET_STATEMENTS();
    MATCH(_END);
    ACTIVATE(GLOBAL_TABLE);
    active = true;
    RUN_STATEMENTS(list, false);
  }
  int32_t i(const char* name) { return GET_I_VALUE(FIND_SYM_P(name), 1); }
  double r(const char* name) { return GET_R_VALUE(FIND_SYM_P(name), 1); }
  MSTRING s(const char* name) { return GET_PS_VALUE(FIND_SYM_P(name), 1); }

  bool active = false;
};

TEST_F(UserFunctions, RecursionGivesEachLevelItsOwnFormals) {
  run(R"(
    FUNCTION fact1(n: INTEGER): INTEGER
      RETURN = IF n <= 1 THEN 1 ELSE n * fact1(n - 1) END
    END
    FUNCTION fact2(n: INTEGER): INTEGER
      IF n <= 1 THEN RETURN = 1 ELSE RETURN = n * fact2(n - 1) END
    END
    FUNCTION fib(n: INTEGER): INTEGER
      RETURN = IF n < 2 THEN n ELSE fib(n - 1) + fib(n - 2) END
    END
    a1 : INTEGER
    a2 : INTEGER
    a3 : INTEGER
    a1 = fact1(10)
    a2 = fact2(12)
    a3 = fib(15)
  )");
  EXPECT_EQ(i("a1"), 3628800);
  EXPECT_EQ(i("a2"), 479001600);
  EXPECT_EQ(i("a3"), 610);
}

// The actual argument fd(k + 1) mentions the formal k: it must read the
// caller's k (the level below), not the fresh record's (still 0).
TEST_F(UserFunctions, ArgumentsAreEvaluatedInTheCallersRecord) {
  run(R"(
    FUNCTION fd(k: INTEGER): INTEGER
      RETURN = IF k >= 3 THEN k ELSE 100 * k + fd(k + 1) END
    END
    b1 : INTEGER
    b1 = fd(1)
  )");
  EXPECT_EQ(i("b1"), 100 * 1 + 100 * 2 + 3);
}

TEST_F(UserFunctions, VarFormalsShareTheCallersStorage) {
  run(R"(
    FUNCTION bump(VAR y: INTEGER, x: INTEGER): INTEGER
      y = y + 10
      x = x + 10
      RETURN = x
    END
    PROCEDURE setr(VAR w: REAL, v: REAL) w = v * 2 v = 0 END
    c1 : INTEGER
    c2 : INTEGER
    c3 : INTEGER
    c4 : REAL
    c5 : REAL
    c1 = 1
    c2 = 2
    c3 = bump(c1, c2)
    c5 = 4
    setr(c4, c5)
  )");
  EXPECT_EQ(i("c1"), 11);  // VAR: changed
  EXPECT_EQ(i("c2"), 2);   // by value: unchanged
  EXPECT_EQ(i("c3"), 12);
  EXPECT_EQ(r("c4"), 8.0);
  EXPECT_EQ(r("c5"), 4.0);
}

TEST_F(UserFunctions, EveryReturnTypeAndArgumentWidening) {
  run(R"(
    FUNCTION fi(n: INTEGER): INTEGER RETURN = n * 2 END
    FUNCTION fr(x: REAL): REAL RETURN = x / 4 END
    FUNCTION fz(z: COMPLEX): COMPLEX RETURN = z * z END
    FUNCTION fb(x: REAL): BOOLEAN RETURN = x > 1 END
    FUNCTION fs(t: STRING): STRING RETURN = t + "!" END
    FUNCTION fc(c: CHAR): CHAR RETURN = CHR(ORD(c) + 1) END
    d1 : INTEGER
    d2 : REAL
    d3 : COMPLEX
    d4 : BOOLEAN
    d5 : STRING
    d6 : CHAR
    d7 : REAL
    d8 : STRING
    d9 : COMPLEX
    d1 = fi(21)
    d2 = fr(3)
    d3 = fz(1+2i)
    d4 = fb(2)
    d5 = fs("hi")
    d6 = fc('a')
    d7 = fi(2) + 0.5
    d8 = fs('x') + fc('y')
    d9 = fz(3)
  )");
  EXPECT_EQ(i("d1"), 42);
  EXPECT_EQ(r("d2"), 0.75);  // integer actual widened to the REAL formal
  SCOMPLEX z = GET_CX_VALUE(FIND_SYM_P("d3"), 1);
  EXPECT_EQ(z.R, -3.0);
  EXPECT_EQ(z.I, 4.0);
  EXPECT_TRUE(GET_B_VALUE(FIND_SYM_P("d4"), 1));
  EXPECT_EQ(s("d5"), MSTRING("hi!"));
  EXPECT_EQ(GET_C_VALUE(FIND_SYM_P("d6"), 1), 'b');
  EXPECT_EQ(r("d7"), 4.5);  // INTEGER result widened by RFUNC
  EXPECT_EQ(s("d8"), MSTRING("x!z"));  // CHAR result read as a string
  SCOMPLEX w = GET_CX_VALUE(FIND_SYM_P("d9"), 1);
  EXPECT_EQ(w.R, 9.0);
  EXPECT_EQ(w.I, 0.0);
}

// A RETURN the body never assigns reads the fresh record's zero; the record
// of each call starts zero-filled even after earlier calls wrote to it.
TEST_F(UserFunctions, UnassignedResultIsZeroInEveryCall) {
  run(R"(
    FUNCTION maybe(n: INTEGER): INTEGER
      IF n > 0 THEN RETURN = n END
    END
    e1 : INTEGER
    e2 : INTEGER
    e1 = maybe(5)
    e2 = maybe(0)
  )");
  EXPECT_EQ(i("e1"), 5);
  EXPECT_EQ(i("e2"), 0);
}

TEST_F(UserFunctions, PreassignRunsFirstPostassignAfter) {
  run(R"(
    x : INTEGER
    p1 : INTEGER
    p2 : INTEGER
    p3 : INTEGER
    x = 1
    p1 = PREASSIGN x = 5, x END
    x = 1
    p2 = POSTASSIGN x, x = 5 END
    p3 = x
  )");
  EXPECT_EQ(i("p1"), 5);
  EXPECT_EQ(i("p2"), 1);  // the old value ...
  EXPECT_EQ(i("p3"), 5);  // ... and x is 5 afterwards
}

TEST_F(UserFunctions, StringFormalsAreCopies) {
  // Many calls with string formals and locals: each record's strings are
  // fresh copies; the caller's string is never shared or changed.
  run(R"(
    FUNCTION twice(t: STRING): STRING
      u : STRING
      u = t + t
      t = "changed"
      RETURN = u
    END
    g1 : STRING
    g2 : STRING
    g1 = "ab"
    g2 = twice(twice(g1))
  )");
  EXPECT_EQ(s("g1"), MSTRING("ab"));
  EXPECT_EQ(s("g2"), MSTRING("abababab"));
}

// DEBUG_EXEC writes one line when a user function is called and one when it
// returns, naming the type the calling evaluator asked for.
TEST_F(UserFunctions, CallTraceNamesTheWantedType) {
  run(R"(
    FUNCTION half(n: INTEGER): INTEGER RETURN = n DIV 2 END
    h1 : REAL
  )");
  FUNC_PTR call = funct_test::parse("half(9) + 0.5");
  DEBUG_X = true;
  ::testing::internal::CaptureStdout();
  double v = RFUNC(call);
  TF_FLUSH(OUTPUT);
  std::string out = ::testing::internal::GetCapturedStdout();
  DEBUG_X = false;
  EXPECT_EQ(v, 4.5);
  // The body's own statement trace comes between the two lines.
  const std::string enter = "Call user-defined FUNCTION half() type INTEGER\n";
  const std::string exit = "Exit user-defined FUNCTION half() type INTEGER\n";
  EXPECT_EQ(out.substr(0, enter.size()), enter);
  ASSERT_GE(out.size(), exit.size());
  EXPECT_EQ(out.substr(out.size() - exit.size()), exit);
}

}  // namespace
