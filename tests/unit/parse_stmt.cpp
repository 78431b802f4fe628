// Statement lists: the records the statement grammar builds (kinds, the
// fields the interpreter reads, control-variable types, routine tables and
// formal slots, assignment targets) and the positions they carry.
#include "front/init_zav.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "front/parse.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

// Parsed trees live as long as the program, as they do in zav.
std::vector<void*>& kept = *new std::vector<void*>;

class Stmt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zav_test::start_front_end();
  }

  STATEMENT_PTR parse(const std::string& text) {
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_stmt_input.zav";
    zav_test::scan_text(name, text);
    STATEMENT_PTR s = GET_STATEMENTS();
    kept.push_back(s);
    return s;
  }
};

int length(STATEMENT_PTR s) {
  int n = 0;
  for (; s; s = s->NEXT) n++;
  return n;
}

TEST_F(Stmt, IfWithElseIfsNestsOneIfPerElseIf) {
  STATEMENT_PTR s = parse("IF TRUE THEN s1 = 1 ELSEIF FALSE THEN s1 = 2 ELSEIF TRUE THEN s1 = 3 END");
  ASSERT_EQ(length(s), 1);
  ASSERT_EQ(s->WHATSTA, ST_IF);
  ASSERT_NE(s->S_ELSE, nullptr);
  STATEMENT_PTR inner = s->S_ELSE;
  ASSERT_EQ(length(inner), 1);
  EXPECT_EQ(inner->WHATSTA, ST_IF);
  ASSERT_NE(inner->S_ELSE, nullptr);
  EXPECT_EQ(inner->S_ELSE->WHATSTA, ST_IF);
  EXPECT_EQ(inner->S_ELSE->S_ELSE, nullptr);
  EXPECT_EQ(s->S_IF->WHATSTA, ST_ASSIGN);
}

TEST_F(Stmt, ForStylesAndControlVariableTypes) {
  STATEMENT_PTR s = parse(
      "FOR f1 = 1 TO 10 DO END\n"
      "FOR f2 = 1 TO 10 STEP 0.5 DO END\n"
      "FOR f3 = 0 TO 1 STEPS 4 DO END\n"
      "FOR f4 = [1.5, 2] DO END\n"
      "PFOR f5 = 1.0 TO 2 DO END\n");
  ASSERT_EQ(length(s), 5);
  struct { FOR_STYLE style; SYM_TYPE type; bool pfor; } want[] = {
      {FOR_SIMPLE, S_INTEGER, false}, {FOR_STEP, S_REAL_, false}, {FOR_STEPS, S_REAL_, false},
      {FOR_ARRAY, S_REAL_, false},    {FOR_SIMPLE, S_REAL_, true},
  };
  for (int i = 0; i < 5; i++, s = s->NEXT) {
    ASSERT_EQ(s->WHATSTA, ST_FOR);
    EXPECT_EQ(s->STYLE, want[i].style) << i;
    EXPECT_EQ(SYMTYPE(s->X), want[i].type) << i;
    EXPECT_EQ(s->PFOR, want[i].pfor) << i;
    EXPECT_EQ(s->FOR_END == nullptr, want[i].style == FOR_ARRAY) << i;
  }
}

TEST_F(Stmt, RoutinesHaveTheirOwnTableAndFormalSlots) {
  STATEMENT_PTR s = parse(
      "FUNCTION rf(a: REAL, VAR b: INTEGER, c: STRING[1 TO 2]): REAL\n"
      "  loc : INTEGER\n"
      "  RETURN = a\n"
      "END\n"
      "PROCEDURE rp rp END\n");
  ASSERT_EQ(length(s), 2);
  ASSERT_EQ(s->WHATSTA, ST_FUNC_DEFINE);
  EXPECT_EQ(s->NARGS, 3);
  EXPECT_NE(s->STABLE, GLOBAL_TABLE);
  EXPECT_EQ(s->STABLE->NEXT, GLOBAL_TABLE);
  // Formals are the first slots of the routine's table, in order.
  for (int i = 1; i <= 3; i++) {
    EXPECT_EQ(s->FARGS[i]->IDX, i);
    EXPECT_EQ(s->FARGS[i]->TP, s->STABLE);
  }
  EXPECT_TRUE(MATCH_SPECIAL(s->FARGS[2], SP_VARPARAM));
  EXPECT_EQ(SYMSIZE(s->FARGS[2]), 0);
  EXPECT_EQ(SYMDIMS(s->FARGS[3]), 1);
  ASSERT_NE(s->RETV, nullptr);
  EXPECT_EQ(SYMTYPE(s->RETV), S_REAL_);
  EXPECT_EQ(SYMNAME(s->RETV), MSTRING("RETURN"));
  EXPECT_EQ(TABLE, GLOBAL_TABLE);  // the routine's table was popped
  SYM_PTR rf = FIND_SYM_P("rf");
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(GET_FUNC_VALUE(rf), s);
  EXPECT_EQ(FIND_SYM_P("loc"), nullptr);  // locals stay in the routine's table
  // A procedure may call itself: the body sees its definition.
  STATEMENT_PTR p = s->NEXT;
  ASSERT_EQ(p->WHATSTA, ST_PROC_DEFINE);
  ASSERT_NE(p->UPROC, nullptr);
  EXPECT_EQ(p->UPROC->WHATSTA, ST_CALL_USERPROC);
  EXPECT_EQ(p->RETV, nullptr);
}

TEST_F(Stmt, AssignmentsAndCalls) {
  STATEMENT_PTR s = parse(
      "arr : INTEGER[1 TO 2, 1 TO 3]\n"
      "arr = 0\n"
      "arr[2 3] = 5\n"
      "sc = 2.5\n"
      "WRITELN(sc, 'x')\n"
      "DUMPTABLE\n");
  ASSERT_EQ(length(s), 6);
  EXPECT_EQ(s->ASS->SYF->FUNC, P_ARRAY);  // declaration of an array target
  EXPECT_EQ(s->ASS->FUNC, nullptr);
  s = s->NEXT;
  EXPECT_EQ(s->ASS->SYF->FUNC, P_ARRAY);  // broadcast to the whole array
  s = s->NEXT;
  EXPECT_EQ(s->ASS->SYF->FUNC, P_IDENT);  // one element
  EXPECT_EQ(s->ASS->SYF->NARGS, 2);
  s = s->NEXT;
  EXPECT_EQ(SYMTYPE(s->ASS->SYF->V), S_REAL_);  // declared by its first value
  EXPECT_EQ(s->LINENO, 4);
  EXPECT_EQ(s->COL, 1);
  s = s->NEXT;
  ASSERT_EQ(s->WHATSTA, ST_CALLPROC);
  EXPECT_EQ(s->PROCARGS->NARGS, 2);
  s = s->NEXT;
  ASSERT_EQ(s->WHATSTA, ST_CALLPROC);
  EXPECT_EQ(s->PROCARGS->NARGS, 0);
}

// A routine of the program hides the intrinsic procedure of its name, and a
// FOR over a whole array takes the array's element type.
TEST_F(Stmt, ProgramNamesHideIntrinsicsAndArraysTypeTheirLoops) {
  STATEMENT_PTR s = parse(
      "PROCEDURE SEED(n: INTEGER) END\n"
      "SEED(3)\n"
      "cm : COMPLEX[1 TO 2]\n"
      "FOR fa = cm DO END\n");
  ASSERT_EQ(length(s), 4);
  s = s->NEXT;
  EXPECT_EQ(s->WHATSTA, ST_CALL_USERPROC);
  s = s->NEXT->NEXT;
  ASSERT_EQ(s->WHATSTA, ST_FOR);
  EXPECT_EQ(s->STYLE, FOR_ARRAY);
  EXPECT_EQ(SYMTYPE(s->X), S_COMPLEX);
  EXPECT_EQ(SYMDIMS(s->X), 0);
}

TEST_F(Stmt, StructuredStatementsRecordTheirEnd) {
  STATEMENT_PTR s = parse("WHILE FALSE DO\n  w1 = 1\nEND\nREPEAT w1 = 2 UNTIL TRUE\nBREAK");
  ASSERT_EQ(length(s), 3);
  EXPECT_EQ(s->WHATSTA, ST_WHILE);
  EXPECT_EQ(s->LINENO, 3);
  EXPECT_EQ(s->COL, 1);
  s = s->NEXT;
  EXPECT_EQ(s->WHATSTA, ST_REPEAT);
  EXPECT_EQ(s->LINENO, 5);  // the token that ended the condition
  s = s->NEXT;
  EXPECT_EQ(s->WHATSTA, ST_BREAK_);
  EXPECT_EQ(s->LINENO, 5);
  EXPECT_EQ(s->COL, 1);
}

}  // namespace
