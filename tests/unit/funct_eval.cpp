// The evaluator core: element indexing, widening, the IF form's evaluation
// order, the evaluator trace, the lazy reseeding of the random generator,
// bounds records, and the run-time errors that only trees the parser does
// not build can reach (each ends the program, so each is a death test; the
// program writes its errors to standard output, which the test sends to
// standard error for the matcher).
#include "tests/unit/funct_fixture.h"

#include <unistd.h>

#include <string>

#include "front/init_zav_ifn.h"
#include "platform/textfile.h"
#include "numeric/problib.h"
#include "tests/unit/fpe_env.h"

namespace {

using funct_test::parse;
using funct_test::var;

class Eval : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { funct_test::start_up(); }
  void TearDown() override { DEBUG = 0; }
};

// A node of kind part with the given slots, typed t.
FUNC_PTR node(PART_TYPES part, SYM_TYPE t, int code = 0, std::initializer_list<FUNC_PTR> args = {}) {
  FUNC_PTR f = nullptr;
  INIT_FUNC(code, part, uint16_t(args.size()), f);
  int i = 1;
  for (FUNC_PTR a : args) f->ARG[i++].F = a;
  f->FTYPE = t;
  f->ATYPE = t;
  return f;
}

FUNC_PTR ident(SYM_PTR s) {
  FUNC_PTR f = node(P_IDENT, s->STYPE);
  f->V = s;
  return f;
}

// Runs the statement with standard output sent to standard error.
#define EXPECT_RUN_ERROR(statement, text)                   \
  EXPECT_EXIT(                                              \
      {                                                     \
        dup2(2, 1);                                         \
        statement;                                          \
      },                                                    \
      ::testing::ExitedWithCode(1), text)

TEST_F(Eval, IndexRunsFirstSubscriptFastest) {
  SUBDEF_PTR sub = nullptr;
  ADD_FORMAL_ARRAY_SUB(sub, 0, 2);
  ADD_FORMAL_ARRAY_SUB(sub, 1, 3);
  ASSERT_EQ(sub->NDIMS, 2);
  EXPECT_EQ(sub->LOW[1], 0);
  EXPECT_EQ(sub->HI[2], 3);
  SYM_PTR a = var("ARR23", S_INTEGER, sub);
  // (2 - 0 + 1) + (3 - 1) * 3 = 9; (0, 1) is the first element, (2, 3) the
  // last of 3 x 3.
  EXPECT_EQ(GET_IDX(parse("ARR23[2, 3]")), 9);
  EXPECT_EQ(GET_IDX(parse("ARR23[0, 1]")), 1);
  EXPECT_EQ(GET_IDX(parse("ARR23[1, 2]")), 5);
  for (int k = 1; k <= 9; k++) PUT_I_VALUE(a, k, 10 * k);
  EXPECT_EQ(IFUNC(parse("ARR23[1, 2] + ARR23[2, 3]")), 50 + 90);
  EXPECT_EQ(GET_IDX(parse("PI")), 1);
}

TEST_F(Eval, WideningIsExactAndUpwardOnly) {
  FUNC_PTR big = parse("2147483647 - 1");
  ASSERT_EQ(big->FTYPE, S_INTEGER);
  EXPECT_EQ(RFUNC(big), 2147483646.0);
  SCOMPLEX z = CXFUNC(parse("2.5 * 2"));
  EXPECT_EQ(z.R, 5.0);
  EXPECT_EQ(z.I, 0.0);
  z = CXFUNC(parse("7 DIV 2"));
  EXPECT_EQ(z.R, 3.0);
  EXPECT_EQ(z.I, 0.0);
}

TEST_F(Eval, IfEvaluatesConditionsInOrderAndOnlyTheChosenValue) {
  FUNC_PTR f = parse("IF PUT(FALSE) THEN PUT(1) ELSEIF PUT(TRUE) THEN PUT(2) ELSE PUT(3) END");
  ::testing::internal::CaptureStdout();
  int32_t v = IFUNC(f);
  TF_FLUSH(OUTPUT);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " FALSE\n TRUE\n 2\n");
  EXPECT_EQ(v, 2);
  f = parse("IF PUT(FALSE) THEN PUT(1) ELSE PUT(3) END");
  ::testing::internal::CaptureStdout();
  v = IFUNC(f);
  TF_FLUSH(OUTPUT);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " FALSE\n 3\n");
  EXPECT_EQ(v, 3);
}

TEST_F(Eval, TraceAboveDebugTenIsBottomUp) {
  SYM_PTR x = var("XTRACE", S_REAL_);
  PUT_R_VALUE(x, 1, 0.5);
  FUNC_PTR f = parse("1 + SIN(XTRACE)");
  DEBUG = 11;
  ::testing::internal::CaptureStdout();
  RFUNC(f);
  TF_FLUSH(OUTPUT);
  std::string out = ::testing::internal::GetCapturedStdout();
  DEBUG = 0;
  EXPECT_EQ(out, "IDENTIFIER\nIDENTIFIER\nFUNCTION\n SIN\nFUNCTION\n ADD\n");
  // CXFUNC traces too; a real node it widens is traced once (by RFUNC).
  FUNC_PTR g = parse("XTRACE * (1+2i)");
  DEBUG = 11;
  ::testing::internal::CaptureStdout();
  CXFUNC(g);
  TF_FLUSH(OUTPUT);
  out = ::testing::internal::GetCapturedStdout();
  DEBUG = 0;
  // XTRACE and the literal 1 are widened (traced by RFUNC), 2i is complex;
  // 1+2i is the sum of 1 and 2i.
  EXPECT_EQ(out, "IDENTIFIER\nIDENTIFIER\nIDENTIFIER\nFUNCTION\n ADD\nFUNCTION\n MULTIPLY\n");
  DEBUG = 10;
  ::testing::internal::CaptureStdout();
  RFUNC(f);
  TF_FLUSH(OUTPUT);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(Eval, RandomSeedTakesEffectAtTheNextDraw) {
  SYM_PTR seed = setting_sym("RANDOMSEED");
  ASSERT_NE(seed, nullptr);
  FUNC_PTR rand = parse("RAND");
  FUNC_PTR irand = parse("IRAND(1, 1000000)");
  PUT_I_VALUE(seed, 1, 7);
  double a = RFUNC(rand), b = RFUNC(rand);
  int32_t c = IFUNC(irand);
  EXPECT_NE(a, b);
  PUT_I_VALUE(seed, 1, 8);
  double other = RFUNC(rand);
  EXPECT_NE(other, a);
  PUT_I_VALUE(seed, 1, 7);  // changed again: the sequence restarts
  EXPECT_EQ(RFUNC(rand), a);
  EXPECT_EQ(RFUNC(rand), b);
  EXPECT_EQ(IFUNC(irand), c);
  // RRAND draws from the running sequence and does not reseed.
  PUT_I_VALUE(seed, 1, 8);
  double r = RFUNC(parse("RRAND(0, 1)"));
  EXPECT_NE(r, other);
}

TEST_F(Eval, ErrorsOfTreesTheParserDoesNotBuild) {
  SYM_PTR b = var("BSCALAR", S_BOOL);
  SYM_PTR r = var("RSCALAR", S_REAL_);
  SYM_PTR s = var("SSCALAR", S_STRING);
  SUBDEF_PTR sub = nullptr;
  ADD_FORMAL_ARRAY_SUB(sub, 1, 4);
  SYM_PTR arr = var("RARRAY4", S_REAL_, sub);

  FUNC_PTR with_subscripts = ident(r);
  RESIZE_FUNC(1, with_subscripts);
  with_subscripts->ARG[1].F = parse("1");
  EXPECT_RUN_ERROR(RFUNC(with_subscripts), "Error \\(run time\\): RSCALAR can't be called with subscripts");
  EXPECT_RUN_ERROR(RFUNC(ident(arr)), "Error \\(run time\\): Missing subscript, dimension 1 for, RARRAY4");
  EXPECT_RUN_ERROR(SFUNC(ident(r)), "Error \\(run time\\): Bad string identifier type found");
  EXPECT_RUN_ERROR(CFUNC(ident(b)), "Error \\(run time\\): Bad CHAR identifier type found");
  EXPECT_RUN_ERROR(CXFUNC(ident(b)), "Error \\(run time\\): Bad real ident. BSCALAR is type BOOLEAN");
  EXPECT_RUN_ERROR(FFUNC(ident(s)), "Error \\(run time\\): Bad file identifier type found");
  EXPECT_RUN_ERROR(RFUNC(ident(s)), "Error \\(run time\\): Bad ident SSCALAR. Expected REAL type, found STRING");
  EXPECT_RUN_ERROR(BFUNC(node(P_INTEGRATE, S_REAL_)), "Error \\(run time\\): Calling boolean func INTEGRATE");
  FUNC_PTR one = parse("1.0");
  EXPECT_RUN_ERROR(RFUNC(node(P_IFN, S_REAL_, IFN_ADD, {one, one, one, one, one})),
                   "Error \\(funct\\): Internal arg count error");
  EXPECT_RUN_ERROR(SFUNC(node(P_IFN, S_STRING, IFN_SIN, {one})), "Error \\(run time\\): Calling STRING func SIN");
  EXPECT_RUN_ERROR(RFUNC(node(P_IFN, S_REAL_, IFN_TRIM, {})), "Error \\(run time\\): Calling real func TRIM");
  EXPECT_RUN_ERROR(BFUNC(node(P_IFN, S_BOOL, IFN_SIN, {one})),
                   "Error \\(run time\\): Calling boolean func SIN with bool args");
  FUNC_PTR cplx = parse("1+2i");
  FUNC_PTR isgt = node(P_IFN, S_BOOL, IFN_ISGT, {cplx, cplx});
  isgt->ATYPE = S_COMPLEX;
  EXPECT_RUN_ERROR(BFUNC(isgt), "Error \\(run time\\): Calling boolean func ISGT with complex args");
  FUNC_PTR integral = parse("INTEGRATE XTRACE (0, 1) XTRACE END");
  EXPECT_RUN_ERROR((INTEGRATE_METHOD = 6, RFUNC(integral)),
                   "Error \\(run time\\): Unimplemented integration method: 6");
  EXPECT_RUN_ERROR((INTEGRATE_METHOD = -1, RFUNC(integral)),
                   "Error \\(run time\\): Unimplemented integration method: -1");
  // A PDF term without a distribution code reaches no family.
  EXPECT_RUN_ERROR(RFUNC(node(P_PDF, S_REAL_)), "Error \\(funct\\):  couldn't call PDF");
}

}  // namespace
