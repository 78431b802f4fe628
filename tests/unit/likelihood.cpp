// The likelihood module (estimate/likelihood.cpp) driven with trees as the
// parser builds them: the parameter forms against R, the data loops with
// frequencies and per-row arrays, LEVEL and LEVELDELTA grouping, the
// objective, and parsed models against R.
#include "tests/unit/likelihood_fixture.h"

namespace {

using namespace likelihood_test;

// ---- parameter forms ---------------------------------------------------------

TEST_F(Likelihood, EveryFormWithAndWithoutCovariatesMatchesR) {
  SYM_PTR p = real("lik_p", 0.4);
  auto rows = num_test::read_csv("likelihood_forms.csv");
  ASSERT_EQ(rows.size(), 17u);
  for (const auto& c : rows) {
    const int form = std::stoi(c[0]);
    FUNC_PTR plain = param(p, form);
    FUNC_PTR cov = param(p, form, {{num(0.7), num(0.3)}, {num(-1.2), num(0.5)}});
    if (c[2].find("NA") == std::string::npos) {
      EXPECT_TRUE(near(RFUNC(plain), std::stod(c[2]), 1e-14)) << c[1] << " " << RFUNC(plain);
    }
    EXPECT_TRUE(near(RFUNC(cov), std::stod(c[3]), 1e-13)) << c[1] << " covar " << RFUNC(cov);
  }
  // LOGLIN without covariates is the parameter itself, MULTIPLY 0.
  EXPECT_EQ(RFUNC(param(p, FORM_LOGLIN)), 0.4);
  EXPECT_EQ(RFUNC(param(p, FORM_MULTIPLY)), 0.0);
  // An INTEGER covariate widens.
  PUT_I_VALUE(var("lik_icov", S_INTEGER), 1, 3);
  EXPECT_TRUE(near(RFUNC(param(p, FORM_ADD, {{parse("lik_icov"), num(0.5)}})), 1.9, 1e-15));
  // ALT_LOGISTIC takes the other tail.
  ALT_LOGISTIC = true;
  EXPECT_TRUE(near(RFUNC(param(p, FORM_LOGISTIC)), 1 / (1 + std::exp(-0.4)), 1e-15));
  ALT_LOGISTIC = false;
}

TEST_F(Likelihood, HazardCovariatesFollowExpHazard) {
  SYM_PTR h = real("lik_haz", 1.0);
  FUNC_PTR hz = param(h, FORM_HAZARD, {{num(2.0), num(0.25)}});
  EXPECT_TRUE(near(RFUNC(hz), std::exp(0.5), 1e-15));
  EXP_HAZARD = false;
  EXPECT_EQ(RFUNC(hz), 0.5);
  EXP_HAZARD = true;
  // In a term: EXPO rate 0.5 under the multiplier e^0.5.
  FUNC_PTR f = pdf(DF_EXPO, {num(1.2), num("inf")}, {num(0.5)}, hz);
  EXPECT_TRUE(near(RFUNC(f), std::exp(-0.5 * 1.2 * std::exp(0.5)), 1e-14));
}

// ---- data loops --------------------------------------------------------------

TEST_F(Likelihood, DataLogLikelihoodEqualsTheSumWrittenInR) {
  DATA_VARS_PTR d = read_reference_data();
  ASSERT_EQ(d->ROWS, 15);
  auto ref = num_test::read_csv("likelihood_sum.csv")[0];
  SYM_PTR a = real("lik_a", std::stod(ref[0])), b = real("lik_b", std::stod(ref[1]));
  FUNC_PTR row = weibull_row(a, b);
  EXPECT_TRUE(near(RFUNC(data_part(row, DATF_SUMLL)), std::stod(ref[2]), 1e-12));
  EXPECT_TRUE(near(RFUNC(data_part(row, DATF_SUM)), std::stod(ref[3]), 1e-12));
  EXPECT_TRUE(near(RFUNC(data_part(row, DATF_SUMMATION)), std::stod(ref[3]), 1e-12));
  EXPECT_TRUE(near(RFUNC(data_part(row, DATF_PROD)), std::stod(ref[4]), 1e-11));
  EXPECT_TRUE(near(RFUNC(data_part(row, DATF_PRODUCT)), std::stod(ref[4]), 1e-11));
  EXPECT_EQ(DATA_IDX, 16);
}

TEST_F(Likelihood, FrequenciesAndPerRowArrays) {
  // Rows: value, frequency 0, 2.5, -1, 1.
  DATA_VARS_PTR d = read("DATA v FIELD 1 FREQ FIELD 2 END", "0.5 0\n0.2 2.5\n0.7 -1\n0.4 1\n");
  ASSERT_EQ(d->ROWS, 4);
  SYM_PTR n = var("lik_calls", S_REAL_);
  PUT_R_VALUE(n, 1, 0.0);
  source("lik_calls = lik_calls + 1");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  std::vector<double> ilik(5, -9), freq(5, -9);
  d->ILIK = ilik.data();
  d->FREQ = freq.data();
  FUNC_PTR sumll = data_part(parse("v"), DATF_SUMLL);
  sumll->ARG[1].S = h;
  EXPECT_DOUBLE_EQ(RFUNC(sumll), 2.5 * std::log(0.2) + std::log(0.4));
  // Skipped rows run no block and keep the value of a likelihood of 1.
  EXPECT_EQ(GET_R_VALUE(n, 1), 2.0);
  EXPECT_EQ(ilik[1], 0.0);
  EXPECT_EQ(ilik[3], 0.0);
  EXPECT_EQ(ilik[2], std::log(0.2));
  EXPECT_EQ(freq[1], 0.0);
  EXPECT_EQ(freq[2], 2.5);
  EXPECT_EQ(freq[3], -1.0);
  EXPECT_EQ(RFUNC(data_part(parse("v"), DATF_SUM)), 0.2 * 2.5 + 0.4);
  EXPECT_EQ(ilik[1], 1.0);
  EXPECT_EQ(ilik[4], 0.4);
  // PROD multiplies the value in unchanged and keeps its logarithm per row.
  EXPECT_DOUBLE_EQ(RFUNC(data_part(parse("v"), DATF_PROD)), std::pow(0.2, 2.5) * 0.4);
  EXPECT_EQ(ilik[4], std::log(0.4));
  d->ILIK = d->FREQ = nullptr;
  EXPECT_DOUBLE_EQ(RFUNC(data_part(parse("v"), DATF_PROD)), std::pow(0.2, 2.5) * 0.4);
  // The guards: 0 counts SMALLEST_LLIKELIHOOD, above LARGEST_LIKELIHOOD LARGEST_LLIKELIHOOD.
  read("DATA gv FIELD 1 FREQ FIELD 2 END", "0 2\n");
  EXPECT_EQ(RFUNC(data_part(parse("gv"), DATF_SUMLL)), 2 * SMALLEST_LLIKELIHOOD);
  EXPECT_EQ(RFUNC(data_part(parse("gv * INFINITY + INFINITY"), DATF_SUMLL)), 2 * LARGEST_LLIKELIHOOD);
  // 0 rows: the start values.
  read("DATA ev FIELD 1 END", "");
  EXPECT_EQ(CUR_VARS->ROWS, 0);
  EXPECT_EQ(RFUNC(data_part(parse("ev"), DATF_SUMLL)), 0.0);
  EXPECT_EQ(RFUNC(data_part(parse("ev"), DATF_PROD)), 1.0);
  EXPECT_EQ(RFUNC(data_part(parse("ev"), DATF_PROD, P_PDATA)), 1.0);
}

TEST_F(Likelihood, LevelDeltaGroupsAsTheExampleWalksThem) {
  DATA_VARS_PTR d = read("DATA grp FIELD 1 kv FIELD 2 END", "1 1\n1 2\n2 3\n2 4\n2 5\n");
  std::vector<double> ilik(6, -9), freq(6, -9);
  d->ILIK = ilik.data();
  d->FREQ = freq.data();
  FUNC_PTR f = parse("DATA FORM = SUM LEVELDELTA grp THEN FORM = SUM kv END END");
  EXPECT_EQ(RFUNC(f), 15.0);
  EXPECT_EQ(ilik[1], 3.0);  // the group's combined value at the DATA row
  EXPECT_EQ(ilik[3], 12.0);
  EXPECT_EQ(ilik[2], 2.0);
  EXPECT_EQ(freq[1], 1.0);
  EXPECT_EQ(freq[2], 0.0);
  EXPECT_EQ(freq[3], 1.0);
  EXPECT_EQ(freq[4], 0.0);
  EXPECT_EQ(freq[5], 0.0);
  // The DATA loop evaluated rows 1 and 3 only: count them.
  SYM_PTR n = var("lik_rows", S_REAL_);
  PUT_R_VALUE(n, 1, 0.0);
  FUNC_PTR g = parse("DATA FORM = SUM PREASSIGN lik_rows = lik_rows + 1, "
                     "LEVELDELTA grp THEN FORM = SUM kv END END END");
  EXPECT_EQ(RFUNC(g), 15.0);
  EXPECT_EQ(GET_R_VALUE(n, 1), 2.0);
  d->ILIK = d->FREQ = nullptr;
}

TEST_F(Likelihood, LevelStopsWhereItsConditionFails) {
  read("DATA c FIELD 1 cv FIELD 2 END", "0 1\n1 2\n1 3\n0 4\n0 5\n");
  // At row 1: rows 2 and 3 are combined, row 4 stays current, the DATA loop
  // goes on at row 5, where LEVEL at the last row combines nothing.
  SYM_PTR seen = var("lik_seen", S_REAL_);
  PUT_R_VALUE(seen, 1, 0.0);
  FUNC_PTR f = parse("DATA FORM = SUM PREASSIGN lik_seen = lik_seen * 10 + D_IDX, "
                     "LEVEL c > 0 THEN FORM = SUM cv END END END");
  EXPECT_EQ(RFUNC(f), 5.0);
  EXPECT_EQ(GET_R_VALUE(seen, 1), 15.0);  // rows 1 and 5
  EXPECT_EQ(DATA_IDX, 6);
  DATA_IDX = 5;
  EXPECT_EQ(RFUNC(parse("LEVEL c > 0 THEN FORM = PROD cv END")), 1.0);
  EXPECT_EQ(DATA_IDX, 5);
}

TEST_F(Likelihood, DataTracesAndNoDataSet) {
  read("DATA tv FIELD 1 END", "0.5\n");
  auto [st, out] = captured([] {
    DEBUG = 11;
    RFUNC(data_part(parse("tv"), DATF_SUMLL));
  });
  // The row value with 8 decimals, then the total ln 0.5 = -0.693147...;
  // the row line through REALSTRING(x, 9, 2), which fills the width with
  // digits.
  EXPECT_NE(out.find("illik = 0.50000000 Sum(illik) = -0.69314718\n"), std::string::npos) << out;
  EXPECT_NE(out.find("llik=-0.693147 lik=0.5000000 freq=1.0000000 Sllik=-0.693147\n"),
            std::string::npos)
      << out;
}

// ---- the objective -----------------------------------------------------------

TEST_F(Likelihood, FuncRunsItsBlocksCountsOnceAndReturnsMinusTheValue) {
  read("DATA ov FIELD 1 END", "1\n2\n");
  SYM_PTR s = real("lik_scale", 1.0);
  source("lik_scale = 3");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  source("lik_scale = 100");
  STATEMENT_PTR h2 = nullptr, t2 = nullptr;
  GET_A_STATEMENT(h2, t2);
  MODEL_TYPE m{};
  m.FUNC = data_part(parse("ov * lik_scale"), DATF_SUM);
  m.PREITER = h;
  m.POSTITER = h2;
  double pv = 2.5;
  double* pp[2] = {nullptr, &pv};
  int32_t evals = 4;
  DATA_IDX = 7;
  EXPECT_EQ(FUNC(1, pp, evals, &m), -9.0);
  EXPECT_EQ(evals, 5);
  EXPECT_EQ(GET_R_VALUE(s, 1), 100.0);
  auto [st, out] = captured([&] {
    DEBUG_L = true;
    FUNC(1, pp, evals, &m);
  });
  // REALSTRING(9, 10, 5) and REALSTRING(2.5, 8, 4) fill their widths with digits.
  EXPECT_EQ(out, "Func (6) = 9.00000000 p: 2.500000\n");
}

TEST_F(Likelihood, FreeParamReadsTheModelBeingRun) {
  SYM_PTR a = real("lik_fa", 0), b = real("lik_fb", 0);
  MODEL_PARAM_TYPE pa{}, pb{};
  pa.P = a, pa.CLASS = PARAM_FREE;
  pb.P = b, pb.CLASS = PARAM_REDUCED;
  MODEL_PARAM_PTR list[3] = {nullptr, &pa, &pb};
  MODEL_TYPE m{};
  m.PARAMS = list;
  m.NPARAM = 2;
  FUNC_PTR fa = parse("FREEPARAM(lik_fa)"), fb = parse("FREEPARAM(lik_fb)");
  EXPECT_FALSE(BFUNC(fa));
  CURM = &m;
  EXPECT_TRUE(BFUNC(fa));
  EXPECT_FALSE(BFUNC(fb));
  CURM = nullptr;
}

// ---- parsed models -----------------------------------------------------------

TEST_F(Likelihood, FuncOnParsedModelsMatchesR) {
  read_reference_data("mt", "mc");
  auto ref = num_test::read_csv("likelihood_sum.csv")[0];
  auto model = [](const std::string& text) {
    source(text);
    STATEMENT_PTR h = nullptr, t = nullptr;
    GET_A_STATEMENT(h, t);
    EXPECT_EQ(h->WHATSTA, ST_MODEL);
    return h->M;
  };
  MODEL_PTR m = model(
      "MODEL DATA PDF WEIBULL(mt, IF mc > 0 THEN INFINITY ELSE mt END) "
      "PARAM wa LOW = 0.1 END PARAM wb END END END RUN END");
  ASSERT_EQ(m->NPARAM, 2);
  ACTIVATE(m->TABLE);  // the parameters live in the model's record
  double* pv[3] = {nullptr, static_cast<double*>(GIVE_SYM_PTR(m->PARAMS[1]->P)),
                   static_cast<double*>(GIVE_SYM_PTR(m->PARAMS[2]->P))};
  *pv[1] = std::stod(ref[0]);
  *pv[2] = std::stod(ref[1]);
  int32_t evals = 0;
  EXPECT_TRUE(near(-FUNC(2, pv, evals, m), std::stod(ref[2]), 1e-12));
  // A parsed model's rows run in the flat form (its parameters live in a
  // record, not in static storage).
  ASSERT_EQ(m->FUNC->FUNC, P_DATA);
  EXPECT_NE(compile_row(m->FUNC->ARG[2].F, CUR_VARS->ROWS), nullptr);
  // The scale as LOGLIN of one covariate whose coefficient is 0 is the same
  // model; with the coefficient 0.5 the scale is 2.6 e^(0.5 cens), which
  // the hazard covariate reproduces on the shape scale: the Weibull
  // survival (t/(a e^(0.5 c)))^b is (t/a)^b e^(-0.5 b c), a multiplier
  // e^(-0.7 c) for b = 1.4.
  MODEL_PTR m2 = model(
      "MODEL DATA PDF WEIBULL(mt, IF mc > 0 THEN INFINITY ELSE mt END) "
      "PARAM xa COVAR mc PARAM xc END END PARAM xb END END END RUN END");
  ASSERT_EQ(m2->NPARAM, 3);
  MODEL_PTR m3 = model(
      "MODEL DATA PDF WEIBULL(mt, IF mc > 0 THEN INFINITY ELSE mt END) "
      "PARAM ya END PARAM yb END HAZARD COVAR mc PARAM yc END END END RUN END");
  ASSERT_EQ(m3->NPARAM, 3);
  auto set = [](MODEL_PTR mm, std::vector<double> v) {
    for (size_t i = 0; i < v.size(); i++) PUT_R_VALUE(mm->PARAMS[i + 1]->P, 1, v[i]);
  };
  DEACTIVATE(m->TABLE);
  ACTIVATE(m2->TABLE);
  set(m2, {2.6, 0.0, 1.4});
  const double v0 = FUNC(0, nullptr, evals, m2);
  EXPECT_TRUE(near(-v0, std::stod(ref[2]), 1e-12));
  set(m2, {2.6, 0.5, 1.4});
  const double v2 = FUNC(0, nullptr, evals, m2);
  DEACTIVATE(m2->TABLE);
  ACTIVATE(m3->TABLE);
  set(m3, {2.6, 1.4, -0.7});
  EXPECT_NE(compile_row(m3->FUNC->ARG[2].F, CUR_VARS->ROWS), nullptr);  // with its HAZARD term
  const double v3 = FUNC(0, nullptr, evals, m3);
  DEACTIVATE(m3->TABLE);
  EXPECT_TRUE(near(v3, v2, 1e-12)) << v2 << " " << v3;
  EXPECT_EQ(evals, 4);
}

}  // namespace
