// The flat form of a row expression (estimate/likelihood_flat.cpp): its row
// values and data loops against the tree walk bit for bit, and what it
// leaves to the tree walk.
#include "tests/unit/likelihood_fixture.h"

namespace {

using namespace likelihood_test;

// ---- the flat form of a row expression ---------------------------------------

// Every node kind the flat form knows, in the shapes a likelihood takes:
// its value at each row equals the tree walk's bit for bit.
TEST_F(Likelihood, FlatRowValuesEqualTheTreeWalkBitForBit) {
  std::string rows;
  for (int i = 1; i <= 40; i++) {
    char b[96];
    std::snprintf(b, sizeof b, "%.6f %d %.4f %d\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 3,
                  std::sin(i * 0.9), i % 5);
    rows += b;
  }
  DATA_VARS_PTR d = read("DATA ft FIELD 1 fc FIELD 2 fx FIELD 3 fn FIELD 4 END", rows);
  SYM_PTR a = real("lik_fa", 2.6), b = real("lik_fb", 1.4);
  SYM_PTR b1 = real("lik_fb1", 0.2), b2 = real("lik_fb2", -0.3), h = real("lik_fh", 0.4);
  PUT_I_VALUE(var("lik_fk", S_INTEGER), 1, 2);
  auto covars = [&] {
    return std::vector<std::pair<FUNC_PTR, FUNC_PTR>>{{parse("fx"), param(b1, FORM_REAL)},
                                                      {parse("fc"), param(b2, FORM_REAL)}};
  };
  struct CASE {
    const char* what;
    FUNC_PTR e;
  };
  std::vector<CASE> cases = {
      {"censored Weibull", weibull_row(a, b, "ft", "fc")},
      {"IF with ELSEIF", parse("IF fc > 1 THEN ft * 2 ELSEIF ft <= 1 THEN -ft ELSE SQR(ft) - 1 / (ft - 1) END")},
      {"integer comparison", parse("IF lik_fk = 2 THEN ft ELSE fx END")},
      {"division", parse("fx / (fc - 1.5)")},
      {"a short IF inside arithmetic", parse("ft + IF fn > 2 THEN fx ELSE 0.5 END * 3")},
      {"an IF whose branch computes", parse("IF fc > 1 THEN ft * 2 ELSE IF fx < 0 THEN fx ELSE ft END END")},
      {"an IF whose condition computes", parse("IF ft * fx > 0.5 THEN ft ELSE 1 END")},
      {"LOGLIN covariates", pdf(DF_WEIBULL, {parse("ft")}, {param(a, FORM_LOGLIN, covars()), param(b, FORM_REAL)})},
      {"nested parameters", param(a, FORM_ADD, {{parse("fx"), param(b1, FORM_LOGLIN, {{parse("fc"), param(b2, FORM_REAL)}})}})},
      {"a hazard multiplier", pdf(DF_WEIBULL, {parse("ft"), parse("IF fc > 0 THEN INFINITY ELSE ft END")},
                                  {param(a, FORM_REAL), param(b, FORM_REAL)}, param(h, FORM_HAZARD, {{parse("fx"), param(b1, FORM_REAL)}}))},
      {"interval censoring", pdf(DF_LOGNORMAL, {parse("ft"), parse("ft + fx * fx")}, {param(b1, FORM_REAL), param(b, FORM_REAL)})},
      {"left truncation", pdf(DF_NORMAL, {parse("ft"), parse("ft"), parse("fx")}, {param(b1, FORM_REAL), param(b, FORM_REAL)})},
      {"truncation on both sides", pdf(DF_GAMMA, {parse("ft"), parse("ft + 1"), parse("fx"), parse("fn")}, {param(a, FORM_REAL), param(b, FORM_REAL)})},
      {"an absent time slot", pdf(DF_EXPO, {nullptr, parse("ft")}, {param(a, FORM_REAL)})},
      {"a discrete law", pdf(DF_POISSON, {parse("fn"), parse("fn"), parse("fc")}, {param(b, FORM_REAL)})},
      {"the uniform's bounds", pdf(DF_UNIFORM, {parse("fx + 1"), parse("fx + 1.5"), parse("fx + 0.5")}, {})},
      {"a type of its own", pdf(DF_ATRESIA, {parse("ft"), parse("ft + 1")}, {param(h, FORM_REAL), param(a, FORM_REAL)})},
  };
  // Covariates small enough to keep every form inside its domain.
  SYM_PTR s1 = real("lik_fs1", 0.05), s2 = real("lik_fs2", -0.05);
  for (int form = FORM_ADD; form <= FORM_REAL; form++) {
    cases.push_back({"a form with covariates",
                     param(h, form, {{parse("fx"), param(s1, FORM_REAL)}, {parse("fc"), param(s2, FORM_REAL)}})});
    if (form != FORM_DIVIDE) cases.push_back({"a form alone", param(h, form)});  // p / 0 traps
  }
  for (const CASE& c : cases) {
    row_program* p = compile_row(c.e, d->ROWS);
    ASSERT_NE(p, nullptr) << c.what;
    for (int r = 1; r <= d->ROWS; r++) {
      DATA_IDX = r;
      const double want = RFUNC(c.e);
      const double got = flat_row_value(*p, r);
      EXPECT_TRUE(same_bits(got, want)) << c.what << " row " << r << ": " << got << " " << want;
    }
  }
}

// What the flat form does not know stays with the tree walk.
TEST_F(Likelihood, FlatFormDeclinesWhatItDoesNotKnow) {
  read("DATA gt FIELD 1 END", "1\n2\n");
  PUT_I_VALUE(var("lik_gk", S_INTEGER), 1, 2);
  for (const char* e : {"SQRT(gt)", "gt + lik_gk * 2", "gt + D_IDX", "IF (gt > 1) AND (gt < 3) THEN gt ELSE 1 END",
                        "IF gt > 1 THEN 1 ELSE 2 END", "gt + FINDZERO lik_w (0, 1) lik_w - 0.5 END"}) {
    FUNC_PTR f = parse(e);
    EXPECT_EQ(compile_row(f, 2), nullptr) << e;
  }
  // An IF whose branch computes is compiled with jumps, the first attempt
  // undone: the program grows with the nesting, not with 2 to its depth.
  // (Deciding a select by the branches' shape keeps the compilation linear
  // too: 30 levels compiled once each.)
  std::string nest = "gt * 3";
  for (int depth = 1; depth <= 30; depth++)
    nest = "IF gt > " + std::to_string(depth) + " THEN " + nest + " + gt ELSE gt * 3 END";
  row_program* deep = compile_row(parse(nest), 2);
  ASSERT_NE(deep, nullptr);
  size_t regs = 0;
  (void)row_registers(*deep, regs);
  EXPECT_LT(regs, 300u);
  // Deeper than the compiler goes: the tree walk takes it.
  std::string sum = "gt";
  for (int i = 0; i < 3000; i++) sum += " + gt";
  FUNC_PTR long_sum = parse(sum);
  EXPECT_EQ(compile_row(long_sum, 2), nullptr);
  EXPECT_EQ(RFUNC(data_part(long_sum, DATF_SUM)), 3001.0 * 3);
  // An evaluator trace is written by the tree walk.
  DEBUG = 11;
  EXPECT_EQ(compile_row(parse("gt"), 2), nullptr);
  DEBUG = 0;
  EXPECT_NE(compile_row(parse("gt"), 2), nullptr);
}

// A variable of an older, shorter data set is read past its rows by the
// length rule of GET_R_VALUE, and every data variable reads element 1 while
// DATA_SQUASH is set, as the tree walk reads them.
TEST_F(Likelihood, FlatFormKeepsTheReadRulesOfDataVariables) {
  read("DATA old_v FIELD 1 END", "10\n20\n30\n");
  DATA_VARS_PTR d = read("DATA new_v FIELD 1 END", "1\n2\n3\n4\n5\n");
  FUNC_PTR e = parse("new_v * 100 + old_v");
  for (bool squash : {false, true}) {
    DATA_SQUASH = squash;
    row_program* p = compile_row(e, d->ROWS);
    ASSERT_NE(p, nullptr);
    for (int r = 1; r <= d->ROWS; r++) {
      DATA_IDX = r;
      EXPECT_EQ(flat_row_value(*p, r), RFUNC(e)) << squash << " row " << r;
    }
  }
  DATA_SQUASH = false;
}

// A sum of log-likelihoods without frequencies or row arrays runs its own
// loop: its total, the guards it counts and the row it leaves equal the
// tree walk's and the general loop's (a row array asked for), with rows
// whose likelihood underflows to the floor among them.
TEST_F(Likelihood, TheSumOfLogsLoopEqualsTheGeneralOnes) {
  std::string rows;
  for (int i = 1; i <= 300; i++) rows += std::to_string(0.02 * i) + " " + std::to_string(i % 3 == 0) + "\n";
  DATA_VARS_PTR d = read("DATA st FIELD 1 sc FIELD 2 END", rows);
  var("lik_snoop", S_REAL_);
  source("lik_snoop = 0");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  for (auto [av, bv] : {std::pair{1.7, 0.8}, std::pair{0.05, 8.0}}) {
    SYM_PTR a = real("lik_sa", av), b = real("lik_sb", bv);
    FUNC_PTR row = weibull_row(a, b, "st", "sc");
    auto run = [&](FUNC_PTR part, lik_guard_counts& g) {
      const lik_guard_counts before = lik_guards;
      const double v = RFUNC(part);
      g.floor = lik_guards.floor - before.floor, g.top = lik_guards.top - before.top;
      EXPECT_EQ(DATA_IDX, 301);
      return v;
    };
    lik_guard_counts gt, gf, gg;
    FUNC_PTR tree = data_part(row, DATF_SUMLL);
    tree->ARG[1].S = h;
    const double want = run(tree, gt);
    const double got = run(data_part(row, DATF_SUMLL), gf);
    std::vector<double> il(301);
    d->ILIK = il.data();
    const double general = run(data_part(row, DATF_SUMLL), gg);
    d->ILIK = nullptr;
    EXPECT_TRUE(same_bits(got, want)) << av << ": " << got << " " << want;
    EXPECT_TRUE(same_bits(general, want)) << av << ": " << general << " " << want;
    EXPECT_EQ(gf.floor, gt.floor) << av;
    EXPECT_EQ(gg.floor, gt.floor) << av;
    EXPECT_EQ(gf.top, gt.top) << av;
    if (bv > 1.0) {
      EXPECT_GT(gt.floor, 0);  // the underflowing rows were among them
    }
  }
}

// The DATA loop in its flat form: the total and the per-row arrays equal
// the tree walk's (a statement block keeps the loop on the tree), a branch
// never taken raises no error, and an error that is raised is the tree
// walk's, with the same text.
TEST_F(Likelihood, FlatDataLoopsEqualTheTreeWalk) {
  std::string rows;
  for (int i = 1; i <= 300; i++) rows += std::to_string(0.01 * i) + " " + std::to_string(i % 2) + "\n";
  DATA_VARS_PTR d = read("DATA lt FIELD 1 lc FIELD 2 END", rows);
  SYM_PTR a = real("lik_la", 1.7), b = real("lik_lb", 0.8);
  var("lik_noop", S_REAL_);
  source("lik_noop = 0");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  FUNC_PTR row = weibull_row(a, b, "lt", "lc");
  for (uint8_t mode : {DATF_SUMLL, DATF_SUM, DATF_PROD}) {
    std::vector<double> il0(301), il(301);
    d->ILIK = il0.data();
    FUNC_PTR tree = data_part(row, mode);
    tree->ARG[1].S = h;
    const double want = RFUNC(tree);
    d->ILIK = il.data();
    const double got = RFUNC(data_part(row, mode));
    // The log mode of a family with log forms: within 1e-13, not the bits.
    if (mode == DATF_SUMLL) {
      EXPECT_TRUE(log_close(got / 300, want / 300)) << int(mode) << ": " << got << " " << want;
      for (int r = 1; r <= 300; r++) EXPECT_TRUE(log_close(il[size_t(r)], il0[size_t(r)])) << r;
      continue;
    }
    EXPECT_TRUE(same_bits(got, want)) << int(mode) << ": " << got << " " << want;
    EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 300 * sizeof(double)), 0) << int(mode);
  }
  d->ILIK = nullptr;
  // PWR(0, 0) is an error: in a branch never taken it is never raised.
  SYM_PTR z = real("lik_lz", 0.0);
  FUNC_PTR bad = param(z, FORM_POWER, {{parse("lc - lc"), param(a, FORM_REAL)}});
  FUNC_PTR never = parse("IF lt > 100 THEN 1 ELSE lt END");
  never->ARG[2].F = bad;
  EXPECT_NE(compile_row(never, 300), nullptr);
  EXPECT_TRUE(near(RFUNC(data_part(never, DATF_SUM)), 0.01 * 150 * 301, 1e-12));
  FUNC_PTR taken = parse("IF lt > 2 THEN 1 ELSE lt END");
  taken->ARG[2].F = bad;
  auto serial = captured([&] {
    FUNC_PTR tree = data_part(taken, DATF_SUM);
    tree->ARG[1].S = h;
    RFUNC(tree);
  });
  ASSERT_NE(serial.second.find("0^0"), std::string::npos) << serial.second;
  auto flat = captured([&] { RFUNC(data_part(taken, DATF_SUM)); });
  EXPECT_EQ(flat, serial);
  // A parameter's covariate pairs run pair by pair: the first pair's product
  // overflows before the second pair's slot (a PDF term with too few values)
  // runs, in both forms.
  SYM_PTR big = real("lik_lbig", 1e200);
  FUNC_PTR pairs = param(a, FORM_ADD, {{parse("lik_lbig"), parse("lik_lbig")},
                                       {num(1.0), pdf(DF_FDEPLETE, {num(2.0), num(3.0)},
                                                      {num(10.0), num(4.0), num(0.3)})}});
  (void)big;
  ASSERT_NE(compile_row(pairs, 300), nullptr);
  auto in_tree = captured([&] {
    dup2(1, 2);  // the fault's line read with the output
    ZAV_INIT_TRAPS();
    FUNC_PTR tree = data_part(pairs, DATF_SUM);
    tree->ARG[1].S = h;
    RFUNC(tree);
  });
  auto in_flat = captured([&] {
    dup2(1, 2);
    ZAV_INIT_TRAPS();
    RFUNC(data_part(pairs, DATF_SUM));
  });
  EXPECT_EQ(in_flat, in_tree);
  EXPECT_EQ(WEXITSTATUS(in_tree.first), ZAV_FAULT_STATUS) << in_tree.second;
  EXPECT_NE(in_tree.second.find("floating-point overflow"), std::string::npos) << in_tree.second;
}

// Within a session the workers are forked once and kept: each evaluation
// sends them the parameter values and equals DATA bit for bit; statements
// run between evaluations stop them, another mode starts new ones, the
// session's end reaps them all.

}  // namespace
