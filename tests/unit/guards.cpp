// The likelihood guards and their counts: the continuous log floor, rows at
// and around both guards in every data-function mode, truncation windows
// without probability in the continuous, discrete and bivariate forms, and
// PDATA's workers carrying the counts of their blocks to the parent.
#include "tests/unit/likelihood_fixture.h"

namespace {

using funct_test::parse;
using funct_test::source;
using funct_test::var;
using likelihood_test::data_part;
using likelihood_test::num;

FUNC_PTR pdf(DF_TYPES code, const std::vector<FUNC_PTR>& times, const std::vector<FUNC_PTR>& params) {
  return zav_test::pdf_node(code, times, params);
}

class Guards : public likelihood_test::Likelihood {
 protected:
  void SetUp() override {
    Likelihood::SetUp();
    lik_guards = lik_guard_counts{};
  }

  // The counts since the last call.
  static lik_guard_counts taken() {
    lik_guard_counts c = lik_guards;
    lik_guards = lik_guard_counts{};
    return c;
  }
};

TEST_F(Guards, TheLogFloorIsContinuous) {
  // The default floor is e^SMALLEST_LLIKELIHOOD: just above it a row's
  // logarithm is the floor's value, below it the floor itself.
  EXPECT_NEAR(std::log(SMALLEST_LIKELIHOOD), SMALLEST_LLIKELIHOOD, 1e-12);
  EXPECT_NEAR(GIVE_LOGLIK(SMALLEST_LIKELIHOOD * (1 + 1e-12), DATF_SUMLL, nullptr),
              SMALLEST_LLIKELIHOOD, 1e-9);
  EXPECT_EQ(GIVE_LOGLIK(SMALLEST_LIKELIHOOD, DATF_SUMLL, nullptr), SMALLEST_LLIKELIHOOD);
  // A row of probability 5e-34 (ln -76.7) counts at its own value.
  EXPECT_EQ(GIVE_LOGLIK(5e-34, DATF_SUMLL, nullptr), std::log(5e-34));
  EXPECT_EQ(taken().floor, 1);
  // A value the program assigns stands as it is: the two settings stay apart.
  const double saved = SMALLEST_LIKELIHOOD;
  SMALLEST_LIKELIHOOD = 1e-31;
  EXPECT_EQ(GIVE_LOGLIK(5e-34, DATF_SUMLL, nullptr), SMALLEST_LLIKELIHOOD);
  SMALLEST_LIKELIHOOD = saved;
  EXPECT_EQ(taken().floor, 1);
}

TEST_F(Guards, RowsAtTheGuardsAreCountedInTheModesThatLogThem) {
  // Likelihoods: 0 and 5e-308 (below the floor), 1e-300 and 5e-34 (above
  // it), 0.5, 1e308 (above LARGEST_LIKELIHOOD), and a 0 of frequency 0
  // (skipped: its likelihood is 1).
  DATA_VARS_PTR d = read("DATA gl FIELD 1 FREQ FIELD 2 END",
                         "0 1\n5e-308 1\n1e-300 1\n5e-34 1\n0.5 1\n1e308 1\n0 0\n");
  ASSERT_EQ(d->ROWS, 7);
  FUNC_PTR row = parse("gl");
  const double want = 2 * SMALLEST_LLIKELIHOOD + std::log(1e-300) + std::log(5e-34) +
                      std::log(0.5) + LARGEST_LLIKELIHOOD;
  EXPECT_NEAR(RFUNC(data_part(row, DATF_SUMLL)), want, 1e-9);
  lik_guard_counts c = taken();
  EXPECT_EQ(c.floor, 2);
  EXPECT_EQ(c.top, 1);
  EXPECT_EQ(c.window, 0);
  EXPECT_EQ(c.rows, 7);
  // The product modes log (and guard) a row only for the per-row arrays.
  std::vector<double> il(8), fr(8);
  d->ILIK = il.data(), d->FREQ = fr.data();
  (void)RFUNC(data_part(row, DATF_PROD));
  c = taken();
  EXPECT_EQ(c.floor, 2);
  EXPECT_EQ(c.top, 1);
  EXPECT_EQ(il[1], SMALLEST_LLIKELIHOOD);
  EXPECT_EQ(il[3], std::log(1e-300));
  d->ILIK = d->FREQ = nullptr;
  for (uint8_t mode : {DATF_PROD, DATF_SUM}) {
    (void)RFUNC(data_part(row, mode));
    c = taken();
    EXPECT_EQ(c.floor + c.top, 0) << int(mode);
  }
}

TEST_F(Guards, AWindowWithoutProbabilityHoldsNoObservation) {
  struct term {
    const char* what;
    FUNC_PTR f;
  };
  const term terms[] = {
      // Survival 0 at both ends of a right-truncated window.
      {"WEIBULL exact in (1000, 2000)",
       pdf(DF_WEIBULL, {num(1500), num(1500), num(1000), num(2000)}, {num(2), num(1.5)})},
      {"WEIBULL censored after entry 800",
       pdf(DF_WEIBULL, {num(850), parse("INFINITY"), num(800)}, {num(100), num(9)})},
      // Discrete: P(X >= 800) of a Poisson of mean 1 underflows.
      {"POISSON left-truncated at 800", pdf(DF_POISSON, {num(900), num(900), num(800)}, {num(1)})},
      // Bivariate: the window x, y > 40 of a standard normal pair.
      {"BIVNORMAL left-truncated at (40, 40)",
       pdf(DF_BIVNORMAL, {num(41), num(41), num(42), num(42), num(40), num(40)},
           {num(0), num(1), num(0), num(1), num(0)})},
  };
  for (const term& t : terms) {
    EXPECT_EQ(RFUNC(t.f), 0.0) << t.what;
    EXPECT_EQ(taken().window, 1) << t.what;
  }
  // In the log modes such a row counts as the floor; in the product modes it
  // is a factor 0.
  DATA_VARS_PTR d = read("DATA wt FIELD 1 we FIELD 2 END", "850 800\n900 820\n1 0\n");
  ASSERT_EQ(d->ROWS, 3);
  FUNC_PTR row = pdf(DF_WEIBULL, {parse("wt"), parse("wt"), parse("we")}, {num(100), num(9)});
  const double third = RFUNC(pdf(DF_WEIBULL, {num(1), num(1), num(0)}, {num(100), num(9)}));
  (void)taken();
  EXPECT_NEAR(RFUNC(data_part(row, DATF_SUMLL)), 2 * SMALLEST_LLIKELIHOOD + std::log(third), 1e-9);
  lik_guard_counts c = taken();
  EXPECT_EQ(c.window, 2);
  EXPECT_EQ(c.floor, 2);
  EXPECT_EQ(RFUNC(data_part(row, DATF_PROD)), 0.0);
  EXPECT_EQ(taken().window, 2);
}

TEST_F(Guards, ARunReadsTheCountsOfItsEvaluationAtTheEstimates) {
  // Exponential rows 1, 2, -1 (never possible) and 800 (its density
  // lambda e^(-800 lambda) is below the floor from lambda = 0.89 on).
  read("DATA xt FIELD 1 END", "1\n2\n-1\n800\n");
  SYM_PTR lam = var("guards_lambda", S_REAL_);
  FUNC_PTR row = pdf(DF_EXPO, {parse("xt")}, {zav_test::param_node(lam, FORM_REAL, {}, "g")});
  MODEL_TYPE m{};
  m.FUNC = data_part(row, DATF_SUMLL);
  double* P[2] = {nullptr, static_cast<double*>(GIVE_SYM_PTR(lam))};
  int32_t evals = 0;
  guard_watch w;
  guard_watch_begin(w, &m, 1, P);
  // FUNC counts its own evaluation alone and puts back the counts around it.
  lik_guards.floor = 7;
  *P[1] = 0.5;
  const double at_half = FUNC(1, P, evals, &m);
  EXPECT_EQ(lik_guards.floor, 7);
  *P[1] = 1.0;
  EXPECT_GT(FUNC(1, P, evals, &m), at_half);
  guard_watch_end(w);
  EXPECT_EQ(w.at_start.floor, 1);
  EXPECT_EQ(w.at_start.rows, 4);
  // Row 3 becomes 900: an evaluation made now would count it (and row 4 at
  // lambda 2). At the best point the counts recorded there are read, with
  // no evaluation; elsewhere the run evaluates once more.
  PUT_R_VALUE(FIND_SYM_P("xt"), 3, 900.0);
  *P[1] = 0.5;
  EXPECT_EQ(guard_counts_here(w).floor, 1);
  *P[1] = 2.0;
  EXPECT_EQ(guard_counts_here(w).floor, 2);
  EXPECT_EQ(evals, 2);
  EXPECT_EQ(lik_guards.floor, 7);
}

TEST_F(Guards, PdataWorkersCarryTheCountsOfTheirBlocks) {
  // 2000 rows; every 13th enters at 5000, where a Weibull of scale 2 has no
  // survival left: 153 windows without probability, 153 rows on the floor.
  std::string rows;
  for (int i = 1; i <= 2000; i++) {
    char b[80];
    const bool late = i % 13 == 0;
    std::snprintf(b, sizeof b, "%.3f %d\n", late ? 5001.0 : 0.1 + (i % 50) / 10.0, late ? 5000 : 0);
    rows += b;
  }
  read("DATA pt FIELD 1 pe FIELD 2 END", rows);
  FUNC_PTR row = pdf(DF_WEIBULL, {parse("pt"), parse("pt"), parse("pe")}, {num(2), num(1.4)});
  const double want = RFUNC(data_part(row, DATF_SUMLL));
  const lik_guard_counts serial = taken();
  ASSERT_EQ(serial.window, 153);
  ASSERT_EQ(serial.floor, 153);
  ASSERT_EQ(serial.rows, 2000);
  pdata_min_rows = 0;
  pdata_min_rows_kept = 0;
  for (bool kept : {false, true}) {
    if (kept) pdata_session_begin();
    for (int n : {2, 8}) {
      pdata_workers = n;
      // Kept workers answer a second evaluation from the same fork.
      for (int pass = 0; pass < (kept ? 2 : 1); pass++) {
        const int64_t forks = pdata_forks;
        EXPECT_EQ(RFUNC(data_part(row, DATF_SUMLL, P_PDATA)), want);
        const lik_guard_counts c = taken();
        EXPECT_EQ(c.window, serial.window) << n << " workers, kept " << kept << ", pass " << pass;
        EXPECT_EQ(c.floor, serial.floor) << n << " workers, kept " << kept << ", pass " << pass;
        EXPECT_EQ(c.rows, serial.rows) << n << " workers, kept " << kept << ", pass " << pass;
        if (pass > 0) {
          EXPECT_EQ(pdata_forks, forks) << "the kept workers were started again";
        }
      }
    }
    if (kept) pdata_session_end();
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived PDATA";
  }
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

}  // namespace
