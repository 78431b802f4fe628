// The flat form's plain PDF term (a continuous type without bounds in its
// parameters, one or two time values) and the close-time select folded
// into it: every row's value equals the tree walk's bit for bit, over
// exact, censored and interval rows, times outside the support and at the
// sentinels, each comparison of the select, absent slots and a hazard
// multiplier; at the trace levels the term writes the tree walk's lines;
// a fault inside a term ends the program as the tree walk ends it.
#include "tests/unit/likelihood_fixture.h"
#include "tests/support/likelihood_nodes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "front/parse_data.h"
#include "interp/datalib.h"
#include "interp/files.h"

namespace {

using funct_test::parse;
using funct_test::source;
using funct_test::start_up;
using funct_test::var;

using likelihood_test::captured;
using likelihood_test::real;
using likelihood_test::same_bits;

FUNC_PTR pdf(DF_TYPES code, const std::vector<FUNC_PTR>& times, const std::vector<FUNC_PTR>& params,
             FUNC_PTR haz = nullptr) {
  return zav_test::pdf_node(code, times, params, haz);
}
FUNC_PTR param(SYM_PTR p, int form = FORM_REAL,
               const std::vector<std::pair<FUNC_PTR, FUNC_PTR>>& covars = {}) {
  return zav_test::param_node(p, form, covars, "fused");
}

// x * y of two nodes.
FUNC_PTR product(FUNC_PTR x, FUNC_PTR y) {
  FUNC_PTR f = parse("1.5 * 2.5");
  f->ARG[1].F = x;
  f->ARG[2].F = y;
  return f;
}

class FlatFused : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    funct_test::quiet_start_up();
  }
  void SetUp() override { DEBUG = 0; }

  // 60 rows: times from -1 to about 5 (0 among them), a censoring code 0..3
  // and a second time around the first.
  static DATA_VARS_PTR rows() {
    if (FIND_SYM_P("qt") != nullptr) return CUR_VARS;
    std::string text;
    for (int i = 0; i < 60; i++) {
      char b[96];
      const double t = i == 7 ? 0.0 : -1.0 + std::fmod(i * 0.6180339887 * 7.0, 6.0);
      std::snprintf(b, sizeof b, "%.6f %d %.6f\n", t, i % 4, t + std::sin(i * 1.3));
      text += b;
    }
    const std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_fused_rows.txt";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    source("DATA qt FIELD 1 qc FIELD 2 qu FIELD 3 END");
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    READDATA(head->D);
    std::remove(name.c_str());
    return CUR_VARS;
  }

  // The flat form's value at every row against the tree walk's.
  static void expect_same(const char* what, FUNC_PTR e) {
    DATA_VARS_PTR d = rows();
    row_program* p = compile_row(e, d->ROWS);
    ASSERT_NE(p, nullptr) << what;
    for (int r = 1; r <= d->ROWS; r++) {
      DATA_IDX = r;
      const double want = RFUNC(e);
      const double got = flat_row_value(*p, r);
      EXPECT_TRUE(same_bits(got, want)) << what << " row " << r << ": " << got << " " << want;
    }
  }
};

TEST_F(FlatFused, PlainTermsEqualTheTreeWalk) {
  rows();
  SYM_PTR a = real("fused_a", 2.6), b = real("fused_b", 1.4), m = real("fused_m", 0.5),
          h = real("fused_h", 0.7);
  auto censored = [&](const char* close) {
    return pdf(DF_WEIBULL, {parse("qt"), parse(close)}, {param(a), param(b)});
  };
  struct CASE {
    const char* what;
    FUNC_PTR e;
  };
  const std::vector<CASE> cases = {
      {"censored Weibull, the select folded", censored("IF qc > 0.5 THEN qt ELSE INFINITY END")},
      {"select =", censored("IF qc = 1 THEN INFINITY ELSE qt END")},
      {"select <>", pdf(DF_EXPO, {parse("qt"), parse("IF qc <> 1 THEN qu ELSE qt END")}, {param(a)})},
      {"select <", pdf(DF_GAMMA, {parse("qt"), parse("IF qt < qu THEN qu ELSE INFINITY END")}, {param(a), param(b)})},
      {"select <=", pdf(DF_LOGNORMAL, {parse("qt"), parse("IF qc <= 1 THEN qt ELSE qu END")}, {param(m), param(b)})},
      {"select >=", pdf(DF_NORMAL, {parse("qt"), parse("IF qc >= 2 THEN NEGINFINITY ELSE qt END")}, {param(m), param(b)})},
      {"open time at the sentinels", pdf(DF_WEIBULL, {parse("IF qc = 0 THEN NEGINFINITY ELSE INFINITY END"), parse("qu")}, {param(a), param(b)})},
      {"open time at minus infinity, support unbounded", pdf(DF_NORMAL, {parse("IF qc = 0 THEN NEGINFINITY ELSE qt END"), parse("qu")}, {param(m), param(b)})},
      {"an exact time only", pdf(DF_WEIBULL, {parse("qt")}, {param(a), param(b)})},
      {"no time at all", pdf(DF_NORMAL, {}, {param(m), param(b)})},
      {"an absent open time", pdf(DF_EXPO, {nullptr, parse("qu")}, {param(a)})},
      {"intervals either way round", pdf(DF_LOGNORMAL, {parse("qt"), parse("qu")}, {param(m), param(b)})},
      {"a hazard multiplier", pdf(DF_WEIBULL, {parse("qt"), parse("IF qc > 1 THEN INFINITY ELSE qt END")}, {param(a), param(b)}, param(h))},
      {"a select not last (covariates after it)", pdf(DF_WEIBULL, {parse("qt"), parse("IF qc > 1 THEN INFINITY ELSE qt END")}, {param(a, FORM_LOGLIN, {{parse("qu"), param(h)}}), param(b)})},
      {"a select of computed values stays apart", censored("IF qc > 1 THEN qt * 2 ELSE qt END")},
      {"two terms in one row", product(censored("IF qc > 0.5 THEN qt ELSE INFINITY END"),
                                       pdf(DF_EXPO, {parse("qu"), parse("IF qc > 1.5 THEN qu ELSE INFINITY END")}, {param(a)}))},
      {"three parameters", pdf(DF_GENGAMMA, {parse("qt"), parse("IF qc > 1 THEN INFINITY ELSE qt END")}, {param(a), param(b), param(h)})},
      {"a truncated term is no plain one", pdf(DF_WEIBULL, {parse("qt"), parse("qt"), parse("qu")}, {param(a), param(b)})},
  };
  for (const CASE& c : cases) expect_same(c.what, c.e);
}

// The density and survival a plain term resolves when it is compiled are
// the dispatchers' own: every listed type has the pair (the six with
// evaluators of their own none), and for the continuous families a term
// takes their values equal STD_PDF's and STD_SDF's bit for bit, a hazard
// multiplier too.
TEST_F(FlatFused, TheResolvedFunctionsAreTheDispatchers) {
  for (int c = DF_ALPHA; c <= DF_ZIPF; c++) {
    std_df_fn f = nullptr, s = nullptr;
    const bool has = std_df_funcs(DF_TYPES(c), f, s);
    EXPECT_EQ(has, df_list_arity(DF_TYPES(c)) >= 0) << DF_INFO[c].NAME;
    EXPECT_EQ(has, f != nullptr && s != nullptr) << DF_INFO[c].NAME;
  }
  PARAM_ARRAY_TYPE P{};
  P[1] = 1.3, P[2] = 0.7;
  for (DF_TYPES code : {DF_WEIBULL, DF_EXPO, DF_GAMMA, DF_NORMAL, DF_LOGNORMAL, DF_LOGISTIC,
                        DF_GOMPERTZ, DF_LNNORMAL}) {
    std_df_fn f = nullptr, s = nullptr;
    ASSERT_TRUE(std_df_funcs(code, f, s));
    for (double t : {0.0, 0.25, 1.0, 3.5, 40.0})
      for (double h : {1.0, 0.6}) {
        EXPECT_TRUE(same_bits(f(t, P, h), STD_PDF(code, t, P, h))) << DF_INFO[code].NAME << " " << t;
        EXPECT_TRUE(same_bits(s(t, P, h), STD_SDF(code, t, P, h))) << DF_INFO[code].NAME << " " << t;
      }
  }
}

// At the trace levels of the density code (a program compiled before the
// level rose) the term writes the tree walk's lines of the density code,
// values unchanged (the tree walk's evaluator lines, one bare node name each,
// are the reason no program is compiled above level 10).
TEST_F(FlatFused, TracesAreTheTreeWalks) {
  DATA_VARS_PTR d = rows();
  SYM_PTR a = real("fused_ta", 2.0), b = real("fused_tb", 1.5);
  FUNC_PTR e = pdf(DF_WEIBULL, {parse("qt"), parse("IF qc > 1.5 THEN INFINITY ELSE qt END")}, {param(a), param(b)});
  row_program* p = compile_row(e, d->ROWS);
  ASSERT_NE(p, nullptr);
  for (int level : {26, 50}) {
    auto run = [&](bool flat) {
      return captured([&] {
        DEBUG = level;
        for (int r = 1; r <= 8; r++) {
          DATA_IDX = r;
          const double v = flat ? flat_row_value(*p, r) : CALLPDF(e);
          std::printf("= %a\n", v);
        }
      });
    };
    auto tree = run(false);
    const auto flat = run(true);
    std::string density;
    for (size_t i = 0, j; i < tree.second.size(); i = j + 1) {
      j = tree.second.find('\n', i);
      const std::string line = tree.second.substr(i, j - i);
      if (line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos) density += line + "\n";
    }
    EXPECT_EQ(flat.first, tree.first) << level;
    EXPECT_EQ(flat.second, density) << level;
    EXPECT_NE(density.find("WEIBULL="), std::string::npos) << density;
  }
}

// A Laplace scale below 0 is no law: the error inside the term ends the
// program with the tree walk's message and status.
TEST_F(FlatFused, AFaultInATermEndsTheProgramAsTheTreeWalkDoes) {
  DATA_VARS_PTR d = rows();
  SYM_PTR a = real("fused_za", -1.0), b = real("fused_zb", 1.5);
  FUNC_PTR e = pdf(DF_LAPLACE, {parse("qt"), parse("IF qc > 1.5 THEN INFINITY ELSE qt END")}, {param(b), param(a)});
  auto run = [&](bool flat) {
    return captured([&] {
      row_program* p = compile_row(e, d->ROWS);
      for (int r = 1; r <= d->ROWS; r++) {
        DATA_IDX = r;
        std::printf("= %a\n", flat && p ? flat_row_value(*p, r) : RFUNC(e));
      }
    });
  };
  const auto tree = run(false), flat = run(true);
  EXPECT_EQ(flat, tree);
  EXPECT_NE(tree.first, 0) << tree.second;
  EXPECT_NE(tree.second.find("Bad LAPLACE scale (2nd) parameter"), std::string::npos) << tree.second;
}

}  // namespace
