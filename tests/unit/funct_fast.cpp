// The evaluators' fast paths (plain scalar operands read in place, the
// arithmetic operators and the comparisons evaluated without the intrinsic
// families' dispatch, plain string operands compared and joined from their
// storage) against what the general route gives: texts cut at 255
// characters, quiet comparisons of NaN, wrapping integers, the observation
// rule of data variables, and the trace of every node.
#include "tests/unit/funct_fixture.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/textfile.h"
#include "interp/stments.h"
#include "tests/unit/fpe_env.h"

namespace {

using funct_test::parse;
using funct_test::var;

class Fast : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { funct_test::start_up(); }
  void TearDown() override { DEBUG = 0; }
};

// Stores text whole in element 1 of a string variable (as an element copy
// keeps a text past 255 characters).
void put_text(SYM_PTR s, const std::string& text) {
  STRING_TYPE& e = static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))[0];
  FREE_STRING(e);
  MKSSTRING(text, e);
}

TEST_F(Fast, StringOperandsAreCutAt255AsSFUNCCutsThem) {
  SYM_PTR a = var("FAST_SA", S_STRING), b = var("FAST_SB", S_STRING);
  const std::string head(255, 'x');
  put_text(a, head + "abc");
  put_text(b, head + "abd");
  // The texts differ only past the cut: equal, as their MSTRING values are.
  EXPECT_TRUE(BFUNC(parse("FAST_SA = FAST_SB")));
  EXPECT_FALSE(BFUNC(parse("FAST_SA <> FAST_SB")));
  EXPECT_FALSE(BFUNC(parse("FAST_SA < FAST_SB")));
  EXPECT_TRUE(BFUNC(parse("FAST_SA >= FAST_SB")));
  EXPECT_EQ(IFUNC(parse("STRINGLEN(FAST_SA)")), 255);
  EXPECT_EQ(SFUNC(parse("FAST_SA + FAST_SB")).view(), head);
  // Order by unsigned bytes, a prefix first.
  put_text(a, "ab");
  put_text(b, "ab\xe9");
  EXPECT_TRUE(BFUNC(parse("FAST_SA < FAST_SB")));
  EXPECT_TRUE(BFUNC(parse("FAST_SB > FAST_SA")));
  EXPECT_TRUE(BFUNC(parse("FAST_SA <= FAST_SA")));
  put_text(a, "\xe9");
  put_text(b, "z");
  EXPECT_TRUE(BFUNC(parse("FAST_SA > FAST_SB")));
  EXPECT_EQ(SFUNC(parse("FAST_SA + FAST_SB")).view(), "\xe9z");
  EXPECT_EQ(SFUNC(parse("FAST_SB + \"\"")).view(), "z");
}

TEST_F(Fast, RealComparisonsOfNaNAreQuiet) {
  // The traps are on (fpe_env.h): an ordered comparison that is not quiet
  // would stop the test with SIGFPE.
  SYM_PTR x = var("FAST_NAN", S_REAL_);
  PUT_R_VALUE(x, 1, std::numeric_limits<double>::quiet_NaN());
  struct Case {
    const char* text;
    bool value;
  };
  for (const Case& c : {Case{"FAST_NAN < 1.0", false}, Case{"FAST_NAN <= 1.0", false},
                        Case{"FAST_NAN > 1.0", false}, Case{"FAST_NAN >= 1.0", false},
                        Case{"FAST_NAN = FAST_NAN", false}, Case{"FAST_NAN <> FAST_NAN", true}})
    EXPECT_EQ(BFUNC(parse(c.text)), c.value) << c.text;
}

TEST_F(Fast, IntegerOperatorsWrapAndWidenExactly) {
  SYM_PTR i = var("FAST_I", S_INTEGER);
  PUT_I_VALUE(i, 1, 2147483647);
  EXPECT_EQ(IFUNC(parse("FAST_I + 1")), INT32_MIN);
  EXPECT_EQ(IFUNC(parse("FAST_I * 2")), -2);
  EXPECT_EQ(IFUNC(parse("-FAST_I - 2")), 2147483647);
  EXPECT_TRUE(BFUNC(parse("FAST_I + 1 < FAST_I")));
  // In a real context the integer operand widens before the real operator.
  EXPECT_EQ(RFUNC(parse("FAST_I * 0.5")), 1073741823.5);
  EXPECT_EQ(RFUNC(parse("FAST_I + 1.0")), 2147483648.0);
}

TEST_F(Fast, DataVariableOperandReadsTheCurrentObservation) {
  SYM_PTR d = var("FAST_D", S_REAL_);
  // Three observations and the seven statistics behind them.
  double* obs = static_cast<double*>(CREATE_V_PTR(3 + N_DSTATS, S_REAL_));
  obs[0] = 10;
  obs[1] = 20;
  obs[2] = 30;
  d->TP = obs;
  d->SIZE = 3 + N_DSTATS;
  ADD_SPECIAL(d, SPSET(SP_ISDATA));
  const int32_t saved = DATA_IDX;
  DATA_IDX = 2;
  EXPECT_EQ(RFUNC(parse("FAST_D + 0.5")), 20.5);
  EXPECT_TRUE(BFUNC(parse("FAST_D > 15.0")));
  EXPECT_EQ(RFUNC(parse("-FAST_D")), -20.0);
  DATA_IDX = 3;
  EXPECT_EQ(RFUNC(parse("SQR(FAST_D)")), 900.0);
  DATA_IDX = saved;
}

TEST_F(Fast, EveryNodeIsTracedOnceBottomUp) {
  SYM_PTR i = var("FAST_TI", S_INTEGER);
  PUT_I_VALUE(i, 1, 3);
  FUNC_PTR f = parse("FAST_TI * 0.5 - SQR(2.0) < -1.0");
  DEBUG = 11;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(BFUNC(f));
  TF_FLUSH(OUTPUT);
  std::string out = ::testing::internal::GetCapturedStdout();
  DEBUG = 0;
  // The widened integer operand is traced (by RFUNC) as every real operand;
  // the comparison itself is a BFUNC node, which traces nothing.
  EXPECT_EQ(out,
            "IDENTIFIER\nIDENTIFIER\nFUNCTION\n MULTIPLY\nIDENTIFIER\nFUNCTION\n SQR\n"
            "FUNCTION\n SUBTRACT\nIDENTIFIER\nFUNCTION\n NEGATE\n");
}

// A node's shape is worked out at its first evaluation and kept; what the
// symbol is (its storage, the observation rule, the trace setting) is read
// afresh every time, so a kept node still gives what a fresh one gives.
TEST_F(Fast, KeptShapeReadsTheSymbolAsItIsNow) {
  SYM_PTR c = var("FAST_C", S_REAL_);
  SYM_PTR k = var("FAST_CK", S_INTEGER);
  PUT_R_VALUE(c, 1, 1.0);
  PUT_I_VALUE(k, 1, 4);
  FUNC_PTR f = parse("FAST_C * 2.0 + FAST_C - FAST_CK");
  FUNC_PTR g = parse("FAST_CK - 1 < FAST_CK * 2 - 7");
  EXPECT_EQ(RFUNC(f), -1.0);
  EXPECT_FALSE(BFUNC(g));
  PUT_I_VALUE(k, 1, 9);
  EXPECT_EQ(RFUNC(f), -6.0);
  EXPECT_TRUE(BFUNC(g));
  // The storage moves (as a data set's rebinding moves it).
  double* moved = static_cast<double*>(CREATE_V_PTR(3 + N_DSTATS, S_REAL_));
  moved[0] = 5;
  moved[1] = 7;
  moved[2] = 11;
  c->TP = moved;
  EXPECT_EQ(RFUNC(f), 6.0);
  // It becomes a data variable (three observations and their statistics):
  // the current observation is read.
  c->SIZE = 3 + N_DSTATS;
  ADD_SPECIAL(c, SPSET(SP_ISDATA));
  const int32_t saved = DATA_IDX;
  DATA_IDX = 3;
  EXPECT_EQ(RFUNC(f), 24.0);
  // With the trace on, the kept node traces as a fresh one does.
  auto traced = [](FUNC_PTR h) {
    DEBUG = 11;
    ::testing::internal::CaptureStdout();
    double r = RFUNC(h);
    TF_FLUSH(OUTPUT);
    std::string out = ::testing::internal::GetCapturedStdout();
    DEBUG = 0;
    return std::to_string(r) + "\n" + out;
  };
  EXPECT_EQ(traced(f), traced(parse("FAST_C * 2.0 + FAST_C - FAST_CK")));
  DATA_IDX = saved;
  RM_SPECIAL(c, SPSET(SP_ISDATA));
  c->SIZE = 1;
}

// The plain REAL assignment's short route keeps the general route's checks:
// a constant refuses the value, a data variable takes it at the current
// observation.
TEST_F(Fast, PlainRealAssignmentKeepsTheGeneralChecks) {
  SYM_PTR s = var("FAST_AR", S_REAL_);
  PUT_R_VALUE(s, 1, 3.0);
  ASS_TYPE a{1, parse("FAST_AR"), parse("FAST_AR * 2.0 + 1.0")};
  EXECUTE_ASSIGNMENT(&a, 1);
  EXPECT_EQ(GET_R_VALUE(s, 1), 7.0);
  ADD_SPECIAL(s, SPSET(SP_CONST));
  EXPECT_EXIT(
      {
        dup2(2, 1);
        EXECUTE_ASSIGNMENT(&a, 1);
      },
      ::testing::ExitedWithCode(1), "Can't assign to CONSTANT FAST_AR");
  RM_SPECIAL(s, SPSET(SP_CONST));
  double* obs = static_cast<double*>(CREATE_V_PTR(3 + N_DSTATS, S_REAL_));
  obs[0] = 1;
  obs[1] = 2;
  obs[2] = 4;
  s->TP = obs;
  s->SIZE = 3 + N_DSTATS;
  ADD_SPECIAL(s, SPSET(SP_ISDATA));
  const int32_t saved = DATA_IDX;
  DATA_IDX = 2;
  EXECUTE_ASSIGNMENT(&a, 1);
  EXPECT_EQ(obs[0], 1.0);
  EXPECT_EQ(obs[1], 5.0);
  EXPECT_EQ(obs[2], 4.0);
  DATA_IDX = saved;
  RM_SPECIAL(s, SPSET(SP_ISDATA));
  s->SIZE = 1;
}

}  // namespace
