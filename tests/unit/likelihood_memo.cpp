// The evaluation memo of a model run: a data part evaluated again at a
// point of the run gives what running its rows gave (total, guard counts,
// floating-point exceptions), and anything else the rows read that differs
// makes it run them. Whole fits with the memo and without it (a POSTITER
// block turns it off) report the same, digit for digit.
#include <gtest/gtest.h>

#include <cfenv>
#include <regex>
#include <string>
#include <vector>

#include "estimate/likelihood_memo.h"
#include "tests/support/run_zav.h"
#include "tests/unit/likelihood_fixture.h"

namespace {

using namespace likelihood_test;

// What one evaluation gave.
struct outcome {
  double total;
  lik_guard_counts guards;
  int raised;
  int32_t row_after;
  bool hit;
};

outcome evaluate(FUNC_PTR part) {
  const lik_guard_counts before = lik_guards;
  const int64_t hits = lik_memo_hits;
  std::feclearexcept(FE_ALL_EXCEPT);
  outcome o{};
  o.total = RFUNC(part);
  o.raised = std::fetestexcept(FE_ALL_EXCEPT);
  o.guards = lik_guard_counts{lik_guards.floor - before.floor, lik_guards.top - before.top,
                              lik_guards.window - before.window, lik_guards.rows - before.rows};
  o.row_after = DATA_IDX;
  o.hit = lik_memo_hits > hits;
  return o;
}

void expect_same(const outcome& a, const outcome& b, const std::string& what) {
  EXPECT_TRUE(same_bits(a.total, b.total)) << what << ": " << a.total << " " << b.total;
  EXPECT_EQ(a.guards.floor, b.guards.floor) << what;
  EXPECT_EQ(a.guards.top, b.guards.top) << what;
  EXPECT_EQ(a.guards.window, b.guards.window) << what;
  EXPECT_EQ(a.guards.rows, b.guards.rows) << what;
  EXPECT_EQ(a.raised, b.raised) << what;
  EXPECT_EQ(a.row_after, b.row_after) << what;
}

class LikelihoodMemo : public Likelihood {
 protected:
  MODEL_TYPE plain{};  // a model without statement blocks
  void TearDown() override { lik_memo_end(); }
};

// A second evaluation at the same point is answered, with the guards its
// rows counted (rows on the floor among them) and the exceptions they
// raised; another parameter value, setting, trap or per-row array runs the
// rows, and so does every evaluation where the run's model has a block.
TEST_F(LikelihoodMemo, AnswersOnlyWhatRunningTheRowsWouldGive) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(0.02 * i) + " " + std::to_string(i % 3 == 0) + "\n";
  DATA_VARS_PTR d = read("DATA mt FIELD 1 mc FIELD 2 END", rows);
  // b = 8 puts the longest times' density below the floor.
  SYM_PTR a = real("memo_a", 0.05), b = real("memo_b", 8.0);
  FUNC_PTR part = data_part(weibull_row(a, b, "mt", "mc"), DATF_SUMLL);

  const outcome unremembered = evaluate(part);  // outside a run: nothing is kept
  EXPECT_FALSE(evaluate(part).hit);
  lik_memo_begin(&plain);
  const outcome first = evaluate(part);
  EXPECT_FALSE(first.hit);
  expect_same(first, unremembered, "first");
  EXPECT_GT(first.guards.floor, 0);
  EXPECT_NE(first.raised, 0);  // the underflows at least
  const outcome again = evaluate(part);
  EXPECT_TRUE(again.hit);
  expect_same(again, first, "again");

  struct change {
    const char* name;
    std::function<void()> make, undo;
  };
  std::vector<double> il(401);
  const double smallest = SMALLEST_LLIKELIHOOD;
  const std::vector<change> changes = {
      {"a parameter value", [&] { PUT_R_VALUE(a, 1, 0.0500000001); }, [&] { PUT_R_VALUE(a, 1, 0.05); }},
      {"the log guard", [&] { SMALLEST_LLIKELIHOOD = -700.0; }, [&] { SMALLEST_LLIKELIHOOD = smallest; }},
      {"a trap", [&] { feenableexcept(FE_DIVBYZERO); }, [&] { fedisableexcept(FE_DIVBYZERO); }},
      {"per-row arrays", [&] { d->ILIK = il.data(); }, [&] { d->ILIK = nullptr; }},
      {"a trace", [&] { DEBUG_L = true; }, [&] { DEBUG_L = false; }},
  };
  for (const change& c : changes) {
    c.make();
    std::feclearexcept(FE_ALL_EXCEPT);
    const double want = RFUNC(part);  // a second run at the changed point: kept or not, its value
    const outcome o = evaluate(part);
    if (std::string(c.name) != "per-row arrays" && std::string(c.name) != "a trace") {
      EXPECT_TRUE(o.hit) << c.name << ": the changed point itself is kept";
    } else {
      EXPECT_FALSE(o.hit) << c.name;
    }
    EXPECT_TRUE(same_bits(o.total, want)) << c.name;
    c.undo();
    // Back at the first point: what it gave then.
    expect_same(evaluate(part), first, std::string("after ") + c.name);
  }
  // The log guard's value decides the floor rows' total.
  SMALLEST_LLIKELIHOOD = -700.0;
  const outcome moved = evaluate(part);
  SMALLEST_LLIKELIHOOD = smallest;
  EXPECT_FALSE(same_bits(moved.total, first.total));

  // Forgotten (the inspector assigned a value): a changed data value counts.
  PUT_R_VALUE(d->NAME[1], 1, 0.03);
  lik_memo_forget();
  const outcome edited = evaluate(part);
  EXPECT_FALSE(edited.hit);
  EXPECT_FALSE(same_bits(edited.total, first.total));
  PUT_R_VALUE(d->NAME[1], 1, 0.02);
  lik_memo_forget();

  // A model with a block keeps nothing; its end puts back the enclosing
  // run's memo, which starts afresh.
  MODEL_TYPE with_block{};
  with_block.POSTITER = reinterpret_cast<STATEMENT_PTR>(&with_block);  // only its presence is read
  lik_memo_begin(&with_block);
  (void)evaluate(part);
  EXPECT_FALSE(evaluate(part).hit);
  lik_memo_end();
  EXPECT_FALSE(evaluate(part).hit);
  EXPECT_TRUE(evaluate(part).hit);

  // Nor does a model whose likelihood may assign a value while it runs (a
  // statement in it, another data part's statement block, a running
  // variable), which could be a data value; one that reads alone does.
  var("memo_x", S_REAL_);
  var("memo_i", S_INTEGER);
  source("memo_x = 1");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  FUNC_PTR blocked = data_part(weibull_row(a, b, "mt", "mc"), DATF_SUMLL);
  blocked->ARG[1].S = h;
  struct model_case {
    const char* name;
    FUNC_PTR likelihood;
    bool remembers;
  };
  const model_case models[] = {
      {"reads alone", parse("memo_a * 2.0 + memo_b"), true},
      {"a statement", parse("PREASSIGN memo_x = 2, memo_a END"), false},
      {"a data part's block", blocked, false},
      {"a running variable", parse("SUMMATION memo_i (1, 2) memo_i END"), false},
  };
  for (const model_case& c : models) {
    MODEL_TYPE m{};
    m.FUNC = c.likelihood;
    lik_memo_begin(&m);
    (void)evaluate(part);
    EXPECT_EQ(evaluate(part).hit, c.remembers) << c.name;
    lik_memo_end();
  }
}

// Whole fits: a model whose POSTITER block does nothing remembers nothing;
// the reports of both, estimates, evaluation counts, matrix and limits
// included, are the same text but for the clock, through DATA and through PDATA (workers kept
// on 20,000 rows), for the searches that come back to their points.
TEST(LikelihoodMemoFits, ReportsEqualThoseWithoutTheMemo) {
  std::string data;
  unsigned s = 20261217u;
  for (int i = 0; i < 20000; i++) {
    s = s * 1103515245u + 12345u;
    const double u = ((s >> 8) + 0.5) / 16777216.0;
    s = s * 1103515245u + 12345u;
    const double c = 6.0 * ((s >> 8) + 0.5) / 16777216.0;
    const double t = 3.0 * std::pow(-std::log(u), 1.0 / 1.7);
    char line[64];
    std::snprintf(line, sizeof line, "%.5f %d\n", std::min(t, c), t <= c ? 1 : 0);
    data += line;
  }
  for (const char* part : {"DATA", "PDATA"})
    for (const char* method : {"DIRECT", "SIMPLEX", "CGRADIENT2"}) {
      std::string reports[2];
      for (int blocked = 0; blocked < 2; blocked++) {
        const std::string program = std::string("ZAV\n  DATAFILE('memo.txt')\n  PRINT_CI = TRUE\n") +
                                    "  METHOD = '" + method + "'\n  DATA t FIELD 1 d FIELD 2 END\n  x = 0\n" +
                                    "  MODEL " + part +
                                    " PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)\n"
                                    "      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 END\n"
                                    "      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END END END" +
                                    (blocked ? ", BEGIN x = x + 1 END" : "") +
                                    "\n  RUN FULL END\n"
                                    "  WRITELN(a.1.1, ' ', b.1.1, ' ', LOGLIKELIHOOD.1.1, ' ', EVALS.1.1,"
                                    " ' ', VCV_EVALS.1.1, ' ', CI_EVALS.1.1)\nEND\n";
        const zav_test::zav_run r = zav_test::run_program(program, {{"memo.txt", data}});
        EXPECT_EQ(r.status, 0) << part << " " << method << "\n" << r.out;
        // The clock's figures are the one thing that may differ.
        reports[blocked] = std::regex_replace(r.out, std::regex("Time: [0-9:.]+"), "Time:");
      }
      EXPECT_EQ(reports[0], reports[1]) << part << " " << method;
      EXPECT_NE(reports[0].find("Converged"), std::string::npos) << reports[0];
    }
}

}  // namespace
