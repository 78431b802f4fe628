// The likelihood module driven with trees as the parser builds them (PDF and
// PARAM nodes made by hand in the layout of the MODEL grammar): PDF terms
// against R's densities and distribution functions for every censoring and
// truncation case, the parameter forms against R, the data loops with
// frequencies and per-row arrays, LEVEL and LEVELDELTA grouping, the
// objective, PDATA against DATA bit for bit, and the quantile parts against
// R's q-functions.
#include "tests/unit/funct_fixture.h"
#include "tests/unit/num_csv.h"
#include "tests/support/likelihood_nodes.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "estimate/pdfs.h"
#include "front/hardware.h"
#include "front/parse_data.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "interp/stments.h"
#include "numeric/zavend.h"
#include "numeric/problib.h"

namespace {

using funct_test::parse;
using funct_test::source;
using funct_test::start_up;
using funct_test::var;

DF_TYPES code_of(const std::string& name) {
  for (int c = DF_ALPHA; c <= DF_ZIPF; c++)
    if (name == DF_INFO[c].NAME) return DF_TYPES(c);
  ADD_FAILURE() << "no distribution " << name;
  return DF_UNDEF;
}

// A constant node: literals, "inf" and "-inf" as the sentinels.
FUNC_PTR num(const std::string& v) {
  if (v == "inf") return parse("INFINITY");
  if (v == "-inf") return parse("NEGINFINITY");
  return parse(v[0] == '-' ? "(" + v + ")" : v);
}
FUNC_PTR num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return num(std::string(b));
}

// The node builders of tests/support/likelihood_nodes.h, by short names.
FUNC_PTR pdf(DF_TYPES code, const std::vector<FUNC_PTR>& times, const std::vector<FUNC_PTR>& params,
             FUNC_PTR haz = nullptr, PART_TYPES part = P_PDF) {
  return zav_test::pdf_node(code, times, params, haz, part);
}
FUNC_PTR param(SYM_PTR p, int form, const std::vector<std::pair<FUNC_PTR, FUNC_PTR>>& covars = {}) {
  return zav_test::param_node(p, form, covars, "lik");
}

SYM_PTR real(const char* name, double v) {
  SYM_PTR s = var(name, S_REAL_);
  PUT_R_VALUE(s, 1, v);
  return s;
}

FUNC_PTR data_part(FUNC_PTR e, uint8_t mode, PART_TYPES part = P_DATA) {
  return zav_test::data_node(e, mode, part);
}

bool near(double got, double want, double rel) {
  return std::fabs(got - want) <= rel * std::fabs(want) + 1e-300;
}

// Runs fn in a child with its standard output captured: the exit status and
// the text.
std::pair<int, std::string> captured(const std::function<void()>& fn) {
  std::fflush(nullptr);
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    dup2(p[1], 1);
    fn();
    std::fflush(nullptr);
    _exit(0);
  }
  close(p[1]);
  std::string out;
  char buf[4096];
  ssize_t k;
  while ((k = read(p[0], buf, sizeof buf)) > 0) out.append(buf, size_t(k));
  close(p[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return {st, out};
}

class Likelihood : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_up();
    FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  }
  void SetUp() override {
    DEBUG = 0;
    EXP_HAZARD = true;
    pdata_workers = 0;
  }

  // Runs a DATA statement over a file of the given contents.
  DATA_VARS_PTR read(const std::string& statement, const std::string& contents) {
    source(statement);
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_likelihood_input.txt";
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    READDATA(head->D);
    return CUR_VARS;
  }
  // The reference data set under the names t, cens (or others: a name can
  // be a data variable of one set only).
  DATA_VARS_PTR read_reference_data(const std::string& t = "t", const std::string& c = "cens") {
    std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/likelihood_data.csv");
    std::stringstream s;
    s << in.rdbuf();
    return read("DATA " + t + " FIELD 1 " + c + " FIELD 2 FREQ FIELD 3 END", s.str());
  }
  // n rows of times, every other one censored, with frequencies 0 (every
  // 7th), 2.5 (every 11th) and 1.
  static std::string censored_rows(int n) {
    std::string rows;
    for (int i = 1; i <= n; i++) {
      char b[80];
      std::snprintf(b, sizeof b, "%.6f %d %g\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 2,
                    (i % 7 == 0) ? 0.0 : (i % 11 == 0 ? 2.5 : 1.0));
      rows += b;
    }
    return rows;
  }
  // PDF WEIBULL(t, t or +oo when censored) a, b over the reference data.
  FUNC_PTR weibull_row(SYM_PTR a, SYM_PTR b, const std::string& t = "t",
                       const std::string& c = "cens") {
    return pdf(DF_WEIBULL, {parse(t), parse("IF " + c + " > 0 THEN INFINITY ELSE " + t + " END")},
               {param(a, FORM_REAL), param(b, FORM_REAL)});
  }
};

// ---- PDF terms ---------------------------------------------------------------

TEST_F(Likelihood, PdfTermsMatchRForEveryCensoringAndTruncationCase) {
  auto rows = num_test::read_csv("likelihood_pdf.csv");
  for (const auto& c : rows) {
    DF_TYPES code = code_of(c[0]);
    const int nv = std::stoi(c[1]);
    std::vector<FUNC_PTR> t;
    for (int i = 0; i < nv; i++) t.push_back(num(c[2 + i]));
    std::vector<FUNC_PTR> p;
    for (int j = 0; j < DF_INFO[code].N; j++) p.push_back(num(c[6 + j]));
    const double haz = std::stod(c[8]);
    FUNC_PTR f = pdf(code, t, p, haz == 1.0 ? nullptr : num(c[8]));
    const double want = std::stod(c[9]);
    EXPECT_TRUE(near(RFUNC(f), want, 1e-12)) << c[0] << " " << c[10] << ": " << RFUNC(f)
                                             << " want " << want;
  }
}

TEST_F(Likelihood, ObservationEdgeCases) {
  // A window without probability holds no observation: 0, not the sentinel.
  FUNC_PTR w = pdf(DF_WEIBULL, {num(1500.0), num(1500.0), num(1000.0), num(2000.0)},
                   {num(2.0), num(1.5)});
  EXPECT_EQ(RFUNC(w), 0.0);
  // UNIFORM: one time value takes the bounds 0 and 1, left truncation at 2.5
  // the bounds 2.5 and 3.
  EXPECT_EQ(RFUNC(pdf(DF_UNIFORM, {num(0.3)}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_UNIFORM, {num(2.7), num(2.7), num(2.5)}, {})), 2.0);
  EXPECT_EQ(RFUNC(pdf(DF_UNIFORM, {num(2.6), num(2.85), num(2.5)}, {})), 0.5);
  // STERILE and FAILED.
  EXPECT_EQ(RFUNC(pdf(DF_STERILE, {num(3.0), num("inf")}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_STERILE, {num(3.0), num(3.0)}, {})), 0.0);
  EXPECT_EQ(RFUNC(pdf(DF_FAILED, {num(3.0), num("inf")}, {})), 0.0);
  EXPECT_EQ(RFUNC(pdf(DF_FAILED, {num(3.0), num(3.0)}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_IMMUNE, {num(3.0), num(4.0), num(0.0), num(3.5)}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_IMMUNE, {num(3.0), num(4.0)}, {})), 0.0);
  // FDEPLETE with DELTA 0: ln C(N0, NA) + (N0 - NA) ln(1 - e^(-l a)) - NA l a.
  const double l = 0.3;
  double want = std::log(120.0) + 7 * std::log(1 - std::exp(-l * 2)) - 3 * l * 2;  // C(10, 3)
  EXPECT_TRUE(near(RFUNC(pdf(DF_FDEPLETE, {num(2.0), num(3.0), num(0.0)},
                             {num(10.0), num(4.0), num(l)})),
                   want, 1e-13));
  // With the flag, SM = NM/N0 = 0.4.
  const double sa = std::exp(-l * 2), sm = 0.4;
  want = std::log(120.0) + 7 * std::log(1 - sa) + 3 * std::log((sa - sm) / (1 - sm));
  EXPECT_TRUE(near(RFUNC(pdf(DF_FDEPLETE, {num(2.0), num(3.0), num(1.0)},
                             {num(10.0), num(4.0), num(l)})),
                   want, 1e-12));
  // ATRESIA: exponential with rate R N e^(-A R); age and t(open) only is
  // censored at t(open).
  const double lam = 0.5 * 3 * std::exp(-1.0 * 0.5);
  EXPECT_TRUE(near(RFUNC(pdf(DF_ATRESIA, {num(1.0), num(2.0), num(2.0)}, {num(0.5), num(3.0)})),
                   lam * std::exp(-lam * 2), 1e-13));
  EXPECT_TRUE(near(RFUNC(pdf(DF_ATRESIA, {num(1.0), num(2.0)}, {num(0.5), num(3.0)})),
                   std::exp(-lam * 2), 1e-13));
  // BIVNORMAL with correlation 0: a rectangle is the product of the margins
  // (to the bivariate routine's accuracy).
  FUNC_PTR bv = pdf(DF_BIVNORMAL, {num(-0.5), num(0.2), num(1.0), num(1.5)},
                    {num(0.0), num(1.0), num(0.5), num(2.0), num(0.0)});
  auto Phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  want = (Phi(1.0) - Phi(-0.5)) * (Phi(0.5) - Phi(-0.15));
  EXPECT_TRUE(near(RFUNC(bv), want, 1e-5)) << RFUNC(bv) << " want " << want;
  // A PDF term widens to complex.
  SCOMPLEX z = CXFUNC(pdf(DF_NORMAL, {num(1.0)}, {num(0.0), num(1.0)}));
  EXPECT_TRUE(near(z.R, 0.24197072451914337, 1e-14));
  EXPECT_EQ(z.I, 0.0);
}

TEST_F(Likelihood, BadTermsEndWithTheirMessages) {
  FUNC_PTR fd = pdf(DF_FDEPLETE, {num(2.0), num(3.0)}, {num(10.0), num(4.0), num(0.3)});
  EXPECT_EXIT({ dup2(2, 1); RFUNC(fd); }, ::testing::ExitedWithCode(0),
              "Error \\(funct\\): Not enough variables are passed to FDEPLETE.  3 needed");
  FUNC_PTR q = pdf(DF_STERILE, {num(0.5)}, {}, nullptr, P_QUANT);
  EXPECT_EXIT({ dup2(2, 1); RFUNC(q); }, ::testing::ExitedWithCode(0),
              "Error \\(funct\\): Cannot call QUANTILE function for STERILE");
  FUNC_PTR qp = pdf(DF_NORMAL, {num(1.5)}, {num(0.0), num(1.0)}, nullptr, P_QUANT);
  EXPECT_EXIT({ dup2(2, 1); RFUNC(qp); }, ::testing::ExitedWithCode(0), "QUANTILE probability");
}

TEST_F(Likelihood, TracesOfTheObservationEvaluator) {
  FUNC_PTR f = pdf(DF_NORMAL, {num(1.0), num(2.0)}, {num(0.0), num(1.0)});
  auto [st, out] = captured([&] {
    DEBUG = 50;
    RFUNC(f);
  });
  EXPECT_EQ(st, 0);
  // DF_DEBUG1, then the result line without a line end; the evaluator trace
  // (DEBUG above 10) follows the nodes bottom-up.
  EXPECT_NE(out.find("NORMAL ( 1.00000000 2.00000000|  0.00000000 1.00000000)\n"), std::string::npos)
      << out;
  // S(1) - S(2) = 0.135905...
  EXPECT_NE(out.find("NORMAL=0.1359 leftt=1.0000 rightt=0.0000 "), std::string::npos) << out;
}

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
  EXPECT_NE(COMPILE_ROW(m->FUNC->ARG[2].F, CUR_VARS->ROWS), nullptr);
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
  EXPECT_NE(COMPILE_ROW(m3->FUNC->ARG[2].F, CUR_VARS->ROWS), nullptr);  // with its HAZARD term
  const double v3 = FUNC(0, nullptr, evals, m3);
  DEACTIVATE(m3->TABLE);
  EXPECT_TRUE(near(v3, v2, 1e-12)) << v2 << " " << v3;
  EXPECT_EQ(evals, 4);
}

// ---- PDATA -------------------------------------------------------------------

TEST_F(Likelihood, PdataEqualsDataBitForBitOnOneTwoAndEightWorkers) {
  const std::string rows = censored_rows(2000);
  DATA_VARS_PTR d = read("DATA pt FIELD 1 pcens FIELD 2 FREQ FIELD 3 END", rows);
  SYM_PTR a = real("lik_pa", 2.6), b = real("lik_pb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "pt", "pcens");
  std::vector<double> il0(2001), fr0(2001);
  d->ILIK = il0.data(), d->FREQ = fr0.data();
  const double want = RFUNC(data_part(row, DATF_SUMLL));
  pdata_min_rows = 0;
  for (int n : {1, 2, 8}) {
    pdata_workers = n;
    std::vector<double> il(2001, -1), fr(2001, -1);
    d->ILIK = il.data(), d->FREQ = fr.data();
    const double got = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << n << " workers: " << got << " " << want;
    EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 2000 * sizeof(double)), 0) << n;
    EXPECT_EQ(std::memcmp(fr.data() + 1, fr0.data() + 1, 2000 * sizeof(double)), 0) << n;
    EXPECT_EQ(DATA_IDX, 2001);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived PDATA";
  }
  d->ILIK = d->FREQ = nullptr;
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

// Without a frequency variable the workers send one value a row where the
// total reads only LL or only L; the per-row arrays must still match DATA's.
TEST_F(Likelihood, PdataWithoutFrequenciesEqualsDataInEveryMode) {
  std::string rows;
  for (int i = 1; i <= 600; i++) {
    char b[80];
    std::snprintf(b, sizeof b, "%.6f %d\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 3 == 0);
    rows += b;
  }
  DATA_VARS_PTR d = read("DATA qt FIELD 1 qcens FIELD 2 END", rows);
  SYM_PTR a = real("lik_qa", 2.6), b = real("lik_qb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "qt", "qcens");
  pdata_min_rows = 0;
  for (uint8_t mode : {DATF_SUMLL, DATF_SUM, DATF_PROD}) {
    std::vector<double> il0(601), fr0(601);
    d->ILIK = il0.data(), d->FREQ = fr0.data();
    const double want = RFUNC(data_part(row, mode));
    for (int n : {2, 8}) {
      pdata_workers = n;
      std::vector<double> il(601, -1), fr(601, -1);
      d->ILIK = il.data(), d->FREQ = fr.data();
      const double got = RFUNC(data_part(row, mode, P_PDATA));
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << int(mode) << "/" << n << ": " << got;
      EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 600 * sizeof(double)), 0) << int(mode) << "/" << n;
      EXPECT_EQ(std::memcmp(fr.data() + 1, fr0.data() + 1, 600 * sizeof(double)), 0) << int(mode) << "/" << n;
      EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived PDATA";
    }
  }
  d->ILIK = d->FREQ = nullptr;
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

TEST_F(Likelihood, AWorkerErrorIsReportedOnceWithDataText) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(i) + "\n";
  read("DATA k FIELD 1 END", rows);
  // Row 301 takes the square root of a negative number: a math error.
  FUNC_PTR e = parse("SQRT(300.5 - k)");
  auto serial = captured([&] { RFUNC(data_part(e, DATF_SUM)); });
  ASSERT_NE(serial.second.find("Error"), std::string::npos) << serial.second;
  pdata_min_rows = 0;
  for (int n : {2, 8}) {
    pdata_workers = n;
    auto par = captured([&] { RFUNC(data_part(e, DATF_SUM, P_PDATA)); });
    EXPECT_EQ(par.second, serial.second) << n << " workers";
    EXPECT_EQ(par.first, serial.first) << n << " workers";
  }
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

// ---- the flat form of a row expression ---------------------------------------

namespace {

// The bits of a double, so that NaNs compare too.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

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
    ROW_PROGRAM* p = COMPILE_ROW(c.e, d->ROWS);
    ASSERT_NE(p, nullptr) << c.what;
    for (int r = 1; r <= d->ROWS; r++) {
      DATA_IDX = r;
      const double want = RFUNC(c.e);
      const double got = FLAT_ROW_VALUE(*p, r);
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
    EXPECT_EQ(COMPILE_ROW(f, 2), nullptr) << e;
  }
  // An IF whose branch computes is compiled with jumps, the first attempt
  // undone: the program grows with the nesting, not with 2 to its depth.
  // (Deciding a select by the branches' shape keeps the compilation linear
  // too: 30 levels compiled once each.)
  std::string nest = "gt * 3";
  for (int depth = 1; depth <= 30; depth++)
    nest = "IF gt > " + std::to_string(depth) + " THEN " + nest + " + gt ELSE gt * 3 END";
  ROW_PROGRAM* deep = COMPILE_ROW(parse(nest), 2);
  ASSERT_NE(deep, nullptr);
  size_t regs = 0;
  (void)ROW_REGISTERS(*deep, regs);
  EXPECT_LT(regs, 300u);
  // Deeper than the compiler goes: the tree walk takes it.
  std::string sum = "gt";
  for (int i = 0; i < 3000; i++) sum += " + gt";
  FUNC_PTR long_sum = parse(sum);
  EXPECT_EQ(COMPILE_ROW(long_sum, 2), nullptr);
  EXPECT_EQ(RFUNC(data_part(long_sum, DATF_SUM)), 3001.0 * 3);
  // An evaluator trace is written by the tree walk.
  DEBUG = 11;
  EXPECT_EQ(COMPILE_ROW(parse("gt"), 2), nullptr);
  DEBUG = 0;
  EXPECT_NE(COMPILE_ROW(parse("gt"), 2), nullptr);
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
    ROW_PROGRAM* p = COMPILE_ROW(e, d->ROWS);
    ASSERT_NE(p, nullptr);
    for (int r = 1; r <= d->ROWS; r++) {
      DATA_IDX = r;
      EXPECT_EQ(FLAT_ROW_VALUE(*p, r), RFUNC(e)) << squash << " row " << r;
    }
  }
  DATA_SQUASH = false;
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
    EXPECT_TRUE(same_bits(got, want)) << int(mode) << ": " << got << " " << want;
    EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 300 * sizeof(double)), 0) << int(mode);
  }
  d->ILIK = nullptr;
  // PWR(0, 0) is an error: in a branch never taken it is never raised.
  SYM_PTR z = real("lik_lz", 0.0);
  FUNC_PTR bad = param(z, FORM_POWER, {{parse("lc - lc"), param(a, FORM_REAL)}});
  FUNC_PTR never = parse("IF lt > 100 THEN 1 ELSE lt END");
  never->ARG[2].F = bad;
  EXPECT_NE(COMPILE_ROW(never, 300), nullptr);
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
  ASSERT_NE(COMPILE_ROW(pairs, 300), nullptr);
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
TEST_F(Likelihood, KeptWorkersMatchDataAcrossEvaluationsAndEndWithTheSession) {
  const std::string rows = censored_rows(1500);
  DATA_VARS_PTR d = read("DATA kt FIELD 1 kcens FIELD 2 FREQ FIELD 3 END", rows);
  SYM_PTR a = real("lik_ka", 2.6), b = real("lik_kb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "kt", "kcens");
  var("lik_knoop", S_REAL_);
  source("lik_knoop = 0");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  pdata_min_rows_kept = 0;
  for (int n : {2, 8}) {
    pdata_workers = n;
    PDATA_SESSION_BEGIN();
    const int64_t forks = pdata_forks;
    // The per-row arrays stay asked for throughout (asking for them or not
    // is part of what kept workers are started for).
    std::vector<double> il0(1501), il(1501, -1), fr(1501, -1);
    for (double av : {2.6, 1.9, 3.3}) {
      PUT_R_VALUE(a, 1, av);
      d->ILIK = il0.data();
      const double want = RFUNC(data_part(row, DATF_SUMLL));
      d->ILIK = il.data(), d->FREQ = fr.data();
      const double got = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
      EXPECT_TRUE(same_bits(got, want)) << n << " workers, a " << av << ": " << got << " " << want;
      EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 1500 * sizeof(double)), 0) << n;
      EXPECT_EQ(DATA_IDX, 1501);
    }
    EXPECT_EQ(pdata_forks - forks, n) << "forked once for three evaluations";
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
    // A statement run before each evaluation (as PREITER runs them): the
    // kept workers stop and each evaluation starts its own, as outside a
    // session.
    for (int i = 1; i <= 2; i++) {
      RUN_STATEMENTS(h, false);
      const double after = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
      EXPECT_TRUE(same_bits(after, RFUNC(data_part(row, DATF_SUMLL))));
      EXPECT_EQ(pdata_forks - forks, (1 + i) * n);
      EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no worker is kept";
    }
    // No statement since the last evaluation: workers are kept again.
    const double again = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
    EXPECT_EQ(pdata_forks - forks, 4 * n) << "new kept workers";
    EXPECT_TRUE(same_bits(again, RFUNC(data_part(row, DATF_SUMLL))));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
    const double sum = RFUNC(data_part(row, DATF_SUM, P_PDATA));
    EXPECT_EQ(pdata_forks - forks, 5 * n) << "another mode: new workers";
    EXPECT_TRUE(same_bits(sum, RFUNC(data_part(row, DATF_SUM))));
    PDATA_SESSION_END();
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
    d->ILIK = d->FREQ = nullptr;
  }
  PUT_R_VALUE(a, 1, 2.6);
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// A kept worker's run-time error is reported once by the parent with the
// text DATA gives, and ends the run as DATA's does.
TEST_F(Likelihood, AKeptWorkerErrorIsReportedOnceWithDataText) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(i) + "\n";
  read("DATA kk FIELD 1 END", rows);
  // Row 301 on: PWR(0, 0), undefined.
  SYM_PTR z = real("lik_kz", 0.0), one = real("lik_kone", 1.0);
  FUNC_PTR e = parse("IF kk > 300 THEN 1 ELSE kk END");
  e->ARG[2].F = param(z, FORM_POWER, {{parse("kk - kk"), param(one, FORM_REAL)}});
  auto serial = captured([&] { RFUNC(data_part(e, DATF_SUM)); });
  ASSERT_NE(serial.second.find("0^0"), std::string::npos) << serial.second;
  pdata_min_rows_kept = 0;
  for (int n : {2, 8}) {
    pdata_workers = n;
    auto par = captured([&] {
      PDATA_SESSION_BEGIN();
      RFUNC(data_part(e, DATF_SUM, P_PDATA));
    });
    EXPECT_EQ(par.second, serial.second) << n << " workers";
    EXPECT_EQ(par.first, serial.first) << n << " workers";
  }
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// What a kept worker copied when it was forked and the parent changes
// without a statement: the floating-point traps (the limits' searches turn
// them off around their evaluations) and the per-row arrays (with them the
// product modes log each row). Both reach the workers.
TEST_F(Likelihood, KeptWorkersFollowTheTrapsAndThePerRowArrays) {
  std::string rows;
  for (int i = 1; i <= 800; i++) rows += std::to_string(0.5 + 0.001 * i) + "\n";
  DATA_VARS_PTR d = read("DATA kvv FIELD 1 END", rows);
  SYM_PTR big = real("lik_kbig", 1.0);
  FUNC_PTR e = parse("kvv * lik_kbig");
  pdata_min_rows_kept = 0;
  pdata_workers = 4;
  auto [st, out] = captured([&] {
    PDATA_SESSION_BEGIN();
    (void)RFUNC(data_part(e, DATF_SUM, P_PDATA));  // starts the workers, traps on
    PUT_R_VALUE(big, 1, 1e308);                    // kvv * 1e308 overflows
    fenv_t env;
    feholdexcept(&env);
    const double got = RFUNC(data_part(e, DATF_SUM, P_PDATA));
    const double want = RFUNC(data_part(e, DATF_SUM));
    fesetenv(&env);
    std::printf("%d %d\n", same_bits(got, want), int(std::isinf(got)));
    PUT_R_VALUE(big, 1, 1.0);
    // PROD: started without per-row arrays, then asked for them.
    const int64_t forks = pdata_forks;
    (void)RFUNC(data_part(e, DATF_PROD, P_PDATA));
    std::vector<double> il0(801), il(801);
    d->ILIK = il0.data();
    const double pw = RFUNC(data_part(e, DATF_PROD));
    d->ILIK = il.data();
    const double pg = RFUNC(data_part(e, DATF_PROD, P_PDATA));
    std::printf("%d %d %d\n", same_bits(pg, pw),
                std::memcmp(il.data() + 1, il0.data() + 1, 800 * sizeof(double)) == 0,
                int(pdata_forks - forks));
    d->ILIK = nullptr;
    PDATA_SESSION_END();
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "1 1\n1 1 8\n");
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// A run-time fault met by every block reads once, as DATA's, whether the
// workers are kept or started for the evaluation.
TEST_F(Likelihood, AFaultInEveryBlockReadsOnce) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(i) + "\n";
  read("DATA kf FIELD 1 END", rows);
  FUNC_PTR e = parse("kf / (kf - kf)");
  auto run = [&](PART_TYPES part, bool session) {
    return captured([&] {
      dup2(1, 2);  // standard error read with the output
      ZAV_INIT_TRAPS();
      if (session) PDATA_SESSION_BEGIN();
      RFUNC(data_part(e, DATF_SUM, part));
    });
  };
  const auto serial = run(P_DATA, false);
  ASSERT_NE(serial.second.find("Run-time fault: floating-point division by zero"), std::string::npos)
      << serial.second;
  pdata_min_rows = pdata_min_rows_kept = 0;
  pdata_workers = 8;
  for (bool session : {false, true}) {
    const auto par = run(P_PDATA, session);
    EXPECT_EQ(par.second, serial.second) << (session ? "kept" : "per evaluation");
    EXPECT_EQ(par.first, serial.first);
  }
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

// Two PDATA parts in one run: the first keeps its workers, the second runs
// as outside a session (in-process here), so neither restarts the other's.
TEST_F(Likelihood, TwoPartsDoNotRestartEachOthersWorkers) {
  std::string rows;
  for (int i = 1; i <= 1200; i++) rows += std::to_string(0.5 + 0.001 * i) + "\n";
  read("DATA k2 FIELD 1 END", rows);
  FUNC_PTR first = parse("k2 * 2"), second = parse("k2 + 1");
  pdata_min_rows_kept = 0;  // one CPU a worker, the per-evaluation threshold kept
  const int32_t n = pdata_worker_count(1200, true);
  PDATA_SESSION_BEGIN();
  const int64_t forks = pdata_forks;
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(same_bits(RFUNC(data_part(first, DATF_SUM, P_PDATA)),
                          RFUNC(data_part(first, DATF_SUM))));
    EXPECT_TRUE(same_bits(RFUNC(data_part(second, DATF_SUM, P_PDATA)),
                          RFUNC(data_part(second, DATF_SUM))));
  }
  PDATA_SESSION_END();
  EXPECT_EQ(pdata_forks - forks, n > 1 ? n : 0);
  pdata_min_rows_kept = 10000;
}

// A row expression that draws random numbers runs in one process: the
// draws come from the one generator in row order, as DATA takes them.
TEST_F(Likelihood, RandomDrawsKeepPdataInOneProcess) {
  std::string rows;
  for (int i = 1; i <= 900; i++) rows += std::to_string(i) + "\n";
  read("DATA kr FIELD 1 END", rows);
  FUNC_PTR e = parse("kr + RAND");
  pdata_min_rows = 0;
  pdata_workers = 4;
  const int64_t forks = pdata_forks;
  RANDSEED = 5;
  (void)RFUNC(parse("RAND"));  // the setting taken: the generator now restarts only by SEED
  SEED(5);
  const double want = RFUNC(data_part(e, DATF_SUM));
  SEED(5);
  const double got = RFUNC(data_part(e, DATF_SUM, P_PDATA));
  EXPECT_TRUE(same_bits(got, want)) << got << " " << want;
  EXPECT_EQ(pdata_forks, forks);
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

// An end of the program while workers are kept (an error, HALT) stops and
// reaps them before the program ends: none is left to the system. The test
// process takes in the orphans of its children (a subreaper), so a worker
// the ending program left behind would come to it.
TEST_F(Likelihood, KeptWorkersEndWithTheProgram) {
  std::string rows;
  for (int i = 1; i <= 600; i++) rows += std::to_string(0.5 + 0.001 * i) + "\n";
  read("DATA kh FIELD 1 END", rows);
  FUNC_PTR e = parse("kh * 2");
  pdata_min_rows_kept = 0;
  pdata_workers = 4;
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  auto [st, out] = captured([&] {
    PDATA_SESSION_BEGIN();
    std::printf("%g\n", RFUNC(data_part(e, DATF_SUM, P_PDATA)));
    ZAV_END(0);  // as HALT ends it, the session open
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "960.6\n");
  int left = 0;
  for (int i = 0; i < 50; i++) {  // a left worker dies of its parent's end, then comes here
    const pid_t w = waitpid(-1, nullptr, WNOHANG);
    if (w < 0) break;
    if (w > 0) left++;
    else usleep(20000);
  }
  EXPECT_EQ(left, 0) << "workers outlived the program";
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// A worker folds no total of its own: a block's partial product can
// overflow where the whole one does not (1e-300 in block 1, 1e350 in
// block 2, 1e50 in all).
TEST_F(Likelihood, WorkersLeaveTheTotalToTheParent) {
  std::string rows;
  for (int i = 1; i <= 3000; i++)
    rows += (i <= 30 ? "1e-10\n" : (i > 1500 && i <= 1535) ? "1e10\n" : "1\n");
  read("DATA kp FIELD 1 END", rows);
  FUNC_PTR e = parse("kp");
  const double want = RFUNC(data_part(e, DATF_PROD));
  EXPECT_TRUE(near(want, 1e50, 1e-12)) << want;
  pdata_min_rows = 0;
  pdata_workers = 2;
  EXPECT_TRUE(same_bits(RFUNC(data_part(e, DATF_PROD, P_PDATA)), want));
  pdata_min_rows_kept = 0;
  PDATA_SESSION_BEGIN();
  EXPECT_TRUE(same_bits(RFUNC(data_part(e, DATF_PROD, P_PDATA)), want));
  PDATA_SESSION_END();
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

// What a worker writes to standard output reaches standard output, as
// DATA's would, even where the program's output file is another file.
TEST_F(Likelihood, WorkerTextGoesToStandardOutput) {
  std::string rows;
  for (int i = 1; i <= 200; i++) rows += std::to_string(i % 50 == 0 ? 1 : 0) + "\n";
  read("DATA kw FIELD 1 END", rows);
  SYM_PTR bb = real("lik_kwb", 100000.0);
  // Rows with kw = 1 print the beta law's warning.
  FUNC_PTR e = parse("IF kw > 0 THEN 1.0 ELSE 1.0 END");
  e->ARG[2].F = pdf(DF_BETA, {num(0.5), num("inf")}, {param(bb, FORM_REAL), param(bb, FORM_REAL)});
  const std::string report = ::testing::TempDir() + std::to_string(getpid()) + "_lik_report.txt";
  auto run = [&](PART_TYPES part, bool session) {
    return captured([&] {
      source("OPENWRITE(FOUTPUT, '" + report + "')");
      STATEMENT_PTR h = nullptr, t = nullptr;
      GET_A_STATEMENT(h, t);
      RUN_STATEMENTS(h, false);
      if (session) PDATA_SESSION_BEGIN();
      RFUNC(data_part(e, DATF_SUM, part));
      TF_FLUSH_ALL();
    });
  };
  const auto serial = run(P_DATA, false);
  ASSERT_NE(serial.second.find("Warning: beta CDF did not converge"), std::string::npos)
      << serial.second;
  pdata_min_rows = pdata_min_rows_kept = 0;
  pdata_workers = 4;
  for (bool session : {false, true}) {
    const auto par = run(P_PDATA, session);
    EXPECT_EQ(par, serial) << (session ? "kept" : "per evaluation");
    std::ifstream in(report);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str().find("Warning"), std::string::npos) << got.str();
  }
  std::remove(report.c_str());
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

// ---- quantiles ---------------------------------------------------------------

TEST_F(Likelihood, QuantilesMatchRsQFunctions) {
  auto rows = num_test::read_csv("likelihood_q.csv");
  for (const auto& c : rows) {
    DF_TYPES code = code_of(c[0]);
    std::vector<FUNC_PTR> p;
    for (int j = 0; j < DF_INFO[code].N; j++) p.push_back(num(c[2 + j]));
    FUNC_PTR q = pdf(code, {num(c[1])}, p, nullptr, P_QUANT);
    const double x = RFUNC(q);
    const DF_QKIND kind = DF_QUANTILE_KIND(code);
    PARAM_ARRAY_TYPE P{};
    for (int j = 0; j < DF_INFO[code].N; j++) P[j + 1] = std::stod(c[2 + j]);
    const double pr = std::stod(c[1]);
    if (c[5].find("NA") == std::string::npos) {
      const double want = std::stod(c[5]);
      // The closed forms to the library's inverse normal and chi-square (about
      // 1e-8), the root searches to FIND_EPS, the counts exactly.
      const double tol = kind == DFQ_QF ? 1e-7 : kind == DFQ_QK ? 0.0 : 1e-4;
      EXPECT_TRUE(std::fabs(x - want) <= tol * (1 + std::fabs(want)))
          << c[0] << " p = " << c[1] << ": " << x << " want " << want;
    }
    if (kind == DFQ_QR) {
      EXPECT_NEAR(STD_SDF(code, x, P, 1.0), 1 - pr, 1e-5) << c[0] << " p = " << c[1];
    }
    // PPDF is the density there, QDF its reciprocal, PHAZARD density over 1 - p.
    if (kind != DFQ_QK) {
      const double f = STD_PDF(code, x, P, 1.0);
      EXPECT_TRUE(near(RFUNC(pdf(code, {num(c[1])}, p, nullptr, P_PPDF)), f, 1e-12)) << c[0];
      EXPECT_TRUE(near(RFUNC(pdf(code, {num(c[1])}, p, nullptr, P_QDF)), 1 / f, 1e-12)) << c[0];
      EXPECT_TRUE(near(RFUNC(pdf(code, {num(c[1])}, p, nullptr, P_PHAZARD)), f / (1 - pr), 1e-12))
          << c[0];
    }
  }
}

TEST_F(Likelihood, QuantileEdgeCases) {
  auto q = [](DF_TYPES code, std::vector<FUNC_PTR> s, std::vector<FUNC_PTR> p,
              PART_TYPES part = P_QUANT) { return RFUNC(pdf(code, s, p, nullptr, part)); };
  EXPECT_DOUBLE_EQ(q(DF_EXPO, {num(0.5)}, {num(2.0)}), std::log(2.0) / 2);
  EXPECT_NEAR(q(DF_EXPO, {num(0.5)}, {num(2.0)}, P_PPDF), 1.0, 1e-15);
  EXPECT_NEAR(q(DF_EXPO, {num(0.5)}, {num(2.0)}, P_QDF), 1.0, 1e-15);
  EXPECT_NEAR(q(DF_EXPO, {num(0.5)}, {num(2.0)}, P_PHAZARD), 2.0, 1e-15);
  EXPECT_NEAR(q(DF_EXPO, {num(0.9)}, {num(2.0)}, P_PHAZARD), 2.0, 1e-13);
  EXPECT_EQ(q(DF_UNIFORM, {num(0.25), num(2.0), num(6.0)}, {}), 3.0);
  EXPECT_EQ(q(DF_UNIFORM, {num(0.25)}, {}), 0.25);
  EXPECT_EQ(q(DF_NORMAL, {num(1.0)}, {num(0.0), num(1.0)}, P_PHAZARD), INFPATTERN);
  EXPECT_EQ(q(DF_STERILE, {num(1.0)}, {}, P_PHAZARD), INFPATTERN);
  // GAUSSIAN comes from the root search, close to the closed form.
  EXPECT_NEAR(q(DF_GAUSSIAN, {num(0.5)}, {num(4.0), num(1.0)}), 4.0, 1e-5);
  // Bounds: the quantile of the truncated law, by conditioning by hand:
  // NORMAL(0, 1) on [0, 100] at p = 0.5 is Phi^-1(0.5 + 0.5 * 0.5) = 0.6744897501960817.
  EXPECT_NEAR(q(DF_NORMAL, {num(0.5), num(0.0), num(100.0)}, {num(0.0), num(1.0)}),
              0.6744897501960817, 1e-8);
  // A hazard multiplier H: S(x)^H = 1 - p, so x = S^-1((1 - p)^(1/H)); EXPO
  // rate 2 under H = 3 is EXPO rate 6.
  FUNC_PTR hq = pdf(DF_EXPO, {num(0.3)}, {num(2.0)}, num(3.0), P_QUANT);
  EXPECT_NEAR(RFUNC(hq), -std::log(0.7) / 6, 1e-15);
  // With an iteration limit of 3 the search stops with the warning.
  auto [st, out] = captured([&] {
    RFUNC(pdf(DF_GAUSSIAN, {num(0.3), nullptr, nullptr, nullptr, parse("3")},
              {num(4.0), num(1.0)}, nullptr, P_QUANT));
  });
  EXPECT_EQ(out, "Warning: solvequantile reached max iterations\n");
}

// ---- the one distribution list -----------------------------------------------

TEST_F(Likelihood, TheDistributionListCoversTheTableWithItsArity) {
  int listed = 0;
  for (int c = DF_ALPHA; c <= DF_ZIPF; c++) {
    const DF_TYPES f = DF_TYPES(c);
    const int n = DF_LIST_ARITY(f);
    const bool own = f == DF_ATRESIA || f == DF_BIVNORMAL || f == DF_FAILED || f == DF_FDEPLETE ||
                     f == DF_IMMUNE || f == DF_STERILE;
    if (own) {
      EXPECT_EQ(n, -1) << DF_INFO[c].NAME;
      EXPECT_EQ(DF_QUANTILE_KIND(f), DFQ_NONE);
      continue;
    }
    listed++;
    // UNIFORM and RECTANGULAR take their two bounds from the time values.
    const bool bounds = f == DF_UNIFORM || f == DF_RECTANGULAR;
    EXPECT_EQ(n, bounds ? 2 : DF_INFO[c].N) << DF_INFO[c].NAME;
    EXPECT_NE(DF_QUANTILE_KIND(f), DFQ_NONE) << DF_INFO[c].NAME;
    EXPECT_EQ(DF_QUANTILE_KIND(f) == DFQ_QK, DF_INFO[c].IS_DISC && f != DF_NEGHYPERGEOMETRIC &&
                                                 f != DF_POLYAEGGENBERGER && f != DF_THOMAS &&
                                                 f != DF_BERNOULLITRIAL)
        << DF_INFO[c].NAME;
  }
  EXPECT_EQ(listed, 78);
}

}  // namespace
