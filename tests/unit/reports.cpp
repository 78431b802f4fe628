// The estimation reports and the information-criterion selection, on model
// records and per-run result symbols built by hand, with the output file
// captured. The golden texts and the numbers in them come from
// tests/reference/reports_ref.R: three maximum-likelihood fits (1, 2 and 5
// parameters) and four runs of the regression, computed and laid out in R.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/reports.h"
#include "front/init_zav.h"
#include "front/model.h"
#include "front/symbolt.h"
#include "interp/files.h"
#include "numeric/mathlib.h"
#include "num_csv.h"
#include "tests/support/front_setup.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
std::string reference_text(const std::string& name) {
  std::string t = slurp(std::string(ZAV_SOURCE_DIR) + "/tests/reference/reports/" + name);
  EXPECT_FALSE(t.empty()) << "cannot read tests/reference/reports/" << name;
  return t;
}

// What the reports write to the output file while f runs.
std::string capture(const std::function<void()>& f) {
  std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_reports_out.txt";
  FILE_STUFF(FOUT, path, FS_OPENWRITE, true);
  f();
  FILE_STUFF(FOUT, path, FS_CLOSE, true);
  return slurp(path);
}

SYM_PTR real_sym(const std::string& name) { return MK_SYM(name, S_REAL_, SPSET(SP_STATIC)); }
void set_real(const std::string& name, double v) { PUT_R_VALUE(real_sym(name), 1, v); }
void set_int(const std::string& name, int32_t v) {
  PUT_I_VALUE(MK_SYM(name, S_INTEGER, SPSET(SP_STATIC)), 1, v);
}

FORM_TYPES form_code(const std::string& name) {
  for (int f = FORM_FIRST; f <= FORM_LAST; ++f)
    if (name == FORM_INFO[f].NAME) return FORM_TYPES(f);
  return FORM_REAL;
}

// A model whose parameters carry their companion symbols (name.VAR,
// name.UCI, name.LCI and a TEST symbol), all free.
MODEL_PTR make_model(const std::vector<std::string>& names, const std::vector<FORM_TYPES>& forms) {
  auto* m = new MODEL_TYPE{};
  m->NPARAM = uint16_t(names.size());
  m->PARAMS = new MODEL_PARAM_PTR[names.size() + 1]{};
  m->NUMB = 1;
  for (size_t i = 0; i < names.size(); ++i) {
    auto* p = new MODEL_PARAM_TYPE{};
    const std::string& n = names[i];
    p->P = real_sym(n);
    p->TESTS = real_sym(n + ".TEST");
    p->SESQ = real_sym(n + ".VAR");
    p->CI_UP = real_sym(n + ".UCI");
    p->CI_LO = real_sym(n + ".LCI");
    p->CLASS = PARAM_FREE;
    p->FORM = forms[i];
    m->PARAMS[i + 1] = p;
  }
  return m;
}

struct Fit {
  MODEL_PTR m;
  double lnl;
  int iter, evals, vcvevals, cievals;
  std::vector<double> vcv;  // from 1, row-major
  int k;
};

// One of the reference fits with its values in the symbols.
Fit load_fit(const std::string& name) {
  Fit f{};
  std::vector<std::string> names;
  std::vector<FORM_TYPES> forms;
  std::vector<std::vector<std::string>> rows;
  for (auto& r : num_test::read_csv("reports_fits.csv"))
    if (r[0] == name) rows.push_back(r);
  for (auto& r : rows) {
    names.push_back(r[1]);
    forms.push_back(form_code(r[2]));
  }
  f.m = make_model(names, forms);
  f.k = int(rows.size());
  for (auto& r : rows) {
    set_real(r[1], std::stod(r[3]));
    set_real(r[1] + ".VAR", std::stod(r[5]));
    set_real(r[1] + ".TEST", std::stod(r[6]));
    set_real(r[1] + ".LCI", std::stod(r[8]));
    set_real(r[1] + ".UCI", std::stod(r[9]));
    f.lnl = std::stod(r[10]);
    f.iter = std::stoi(r[11]);
    f.evals = std::stoi(r[12]);
    f.vcvevals = std::stoi(r[13]);
    f.cievals = std::stoi(r[14]);
  }
  f.vcv.assign(size_t(f.k * f.k + 1), 0.0);
  for (auto& r : num_test::read_csv("reports/" + name + "_vcv.csv"))
    f.vcv[size_t((std::stoi(r[0]) - 1) * f.k + std::stoi(r[1]))] = std::stod(r[2]);
  return f;
}

class Reports : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zav_test::start_front_end(); }
  void SetUp() override {
    SET_INTERNAL_B("PRINT_SHORT", false, SPSET(SP_STATIC));
    SET_INTERNAL_I("VCV_WIDTH", 5, SPSET(SP_STATIC));
    SET_INTERNAL_I("MIN_SIGNIFICANT", 4, SPSET(SP_STATIC));
    PRINT_REDUCED = false;
    SYMBOLINFIN = true;
  }
};

// Every flavour, long and one-line, and the matrix at VCV_WIDTH 5 and 3:
// the layout and every figure as R computed and laid them out.
TEST_F(Reports, GoldenTablesOfOneTwoAndFiveParameterFits) {
  for (const char* name : {"exp1", "norm2", "reg5"}) {
    Fit f = load_fit(name);
    double ll = -f.lnl;  // the runner's LOGLIKELIHOOD holds minus the log-likelihood
    std::string got = capture([&] {
      for (bool short_form : {false, true}) {
        SET_INTERNAL_B("PRINT_SHORT", short_form, SPSET(SP_STATIC));
        PRINT_BLANK_REPORT(f.k, ll, f.iter, f.evals, f.m);
        PRINT_SE_REPORT(f.k, ll, f.iter, f.evals, f.vcvevals, nullptr, true, f.m);
        PRINT_CI_REPORT(f.k, ll, f.iter, f.evals, f.cievals, f.m);
      }
      SET_INTERNAL_B("PRINT_SHORT", false, SPSET(SP_STATIC));
      PRINT_VAR_COVAR(f.vcv.data(), f.k, true);
      SET_INTERNAL_I("VCV_WIDTH", 3, SPSET(SP_STATIC));
      PRINT_VAR_COVAR(f.vcv.data(), f.k, true);
      SET_INTERNAL_I("VCV_WIDTH", 5, SPSET(SP_STATIC));
    });
    EXPECT_EQ(got, reference_text(std::string(name) + "_tables.txt")) << name;
  }
}

// The t values against R's (estimate - test) / se, to rounding.
TEST_F(Reports, TValuesMatchR) {
  for (auto& r : num_test::read_csv("reports_fits.csv")) {
    double est = std::stod(r[3]), se = std::stod(r[4]), test = std::stod(r[6]), t = std::stod(r[7]);
    EXPECT_NEAR(report_t_value(est, test, se), t, 1e-12 * std::fabs(t)) << r[0] << " " << r[1];
    EXPECT_NEAR(report_t_value_short(est, test, se), t, 1e-12 * std::fabs(t));
  }
}

// The edges of the t value: a zero SE gives the sentinel in the long row and
// a large finite value in the one-line form; an infinite SE gives 0; an
// estimate at the sentinel bound saturates instead of overflowing.
TEST_F(Reports, TValueEdges) {
  EXPECT_EQ(report_t_value(2, 0, 0), INFPATTERN);
  EXPECT_EQ(report_t_value(2, 0, INFPATTERN), 0);
  EXPECT_DOUBLE_EQ(report_t_value_short(2, 1, 0), 1 / (10 * MACHINEEPSILON));
  EXPECT_EQ(report_t_value_short(INFPATTERN, 0, 0), INFPATTERN);
  EXPECT_EQ(report_t_value_short(NEGINFPATTERN, INFPATTERN, 1e-300), NEGINFPATTERN);
  EXPECT_EQ(report_t_value(INFPATTERN, NEGINFPATTERN, 0.5), INFPATTERN);
  EXPECT_DOUBLE_EQ(report_t_value(5, 1, 2), 2);
}

// Reduced and hazard parameters: no row and no field without PRINT_REDUCED;
// with it the long row ends in "  Reduced " and the one-line SE form writes
// the estimate and 0 0. A singular matrix: SE 0 and t "+oo" in the long
// row, a large finite t in the one-line form. NUMBER shows a blank form,
// longer form names are cut to 8, a name longer than 13 widens its row.
TEST_F(Reports, ReducedRowsSingularMatrixAndColumns) {
  MODEL_PTR m = make_model({"alpha", "a_rather_long_name", "h"}, {FORM_INVMULTIPLY, FORM_REAL, FORM_HAZARD});
  set_real("alpha", 2.5);
  set_real("alpha.VAR", 0.25);
  set_real("alpha.TEST", 0);
  set_real("a_rather_long_name", -1.25);
  set_real("a_rather_long_name.TEST", 0);
  set_real("h", 0.5);
  m->PARAMS[3]->CLASS = PARAM_REDUCED;
  std::string got = capture([&] { PRINT_SE_REPORT(2, 10, 3, 4, 5, nullptr, true, m); });
  EXPECT_EQ(got,
            "\nResults with estimated standard errors.  (5 evals)\n"
            "Solution with 2 free parameters\n"
            "         Name Form       Estimate         Std Error          t        against\n"
            // 2.5 in 14 with 12 decimals; SE sqrt(0.25) = 0.5; t = 5 in 13
            "        alpha INVMULTI 2.500000000000   0.500000000000    5.00000000000   0.0\n"
            // singular for this one: the .VAR value is 0, so SE 0 and t +oo
            "a_rather_long_name          -1.25000000000   0.000000000000    +oo             0.0\n");
  PRINT_REDUCED = true;
  got = capture([&] { PRINT_SE_REPORT(2, 10, 3, 4, 5, nullptr, false, m); });
  EXPECT_EQ(got,
            "\nResults with estimated standard errors.  (5 evals)\n"
            "Solution with 2 free parameters\n"
            "         Name Form       Estimate         Std Error          t        against\n"
            "        alpha INVMULTI 2.500000000000   0.000000000000    +oo             0.0\n"
            "a_rather_long_name          -1.25000000000   0.000000000000    +oo             0.0\n"
            "            h          0.500000000000  Reduced \n");
  SET_INTERNAL_B("PRINT_SHORT", true, SPSET(SP_STATIC));
  got = capture([&] {
    PRINT_SE_REPORT(2, 10, 3, 4, 5, nullptr, false, m);
    PRINT_CI_REPORT(2, 10, 3, 4, 5, m);
    PRINT_REDUCED = false;
    PRINT_BLANK_REPORT(2, 10, 3, 4, m);
  });
  // -LL = -10 in 15 with 6 as SIG: 15 - 2 - 2 = 11 decimals. t with SE
  // raised to 10 eps: 2.5 / 2.220446e-15 = 1.1259e15, too wide for 13
  // characters: the scientific form with 6 digits.
  EXPECT_EQ(got,
            "-10.00000000000 3 4 2.500000000000 0.000000000000  1.12590E+015 "
            "-1.25000000000 0.000000000000 -5.62950E+014 0.500000000000 0 0 \n"
            "-10.00000000000 3 4 2.500000000000 0.000000000000 0.000000000000 "
            "-1.25000000000 0.000000000000 0.000000000000 "
            "0.500000000000 0.500000000000 0.500000000000 \n"
            "-10.00000000000 3 4 2.500000000000 -1.25000000000 \n");
}

// "Solution with" 0, 1, 2; a run without free parameters writes its empty
// table under that note, and its matrix report is one line.
TEST_F(Reports, FreeParameterCountsAndEmptyRuns) {
  std::string got = capture([] {
    for (int16_t n : {0, 1, 2}) WRITE_FUNC_INFO(n);
  });
  EXPECT_EQ(got, "Solution with 0 free parameter\nSolution with 1 free parameter\nSolution with 2 free parameters\n");
  MODEL_PTR m = make_model({"fixed1"}, {FORM_REAL});
  m->PARAMS[1]->CLASS = PARAM_REDUCED;
  got = capture([&] {
    PRINT_BLANK_REPORT(0, 1.5, 0, 1, m);
    PRINT_VAR_COVAR(nullptr, 0, false);
    PRINT_FREEPARARRAYS(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(got,
            "\nResults.  (1 evals)\nSolution with 0 free parameter\n         Name Form       Estimate\n"
            "\nVariance/covariance matrix: \n\tNo free parameters\n");
}

// The matrix: singular, VCV_WIDTH below 1 as 1, seven values at width 5
// wrap after the fifth, the next line starting "  " before its "  ".
TEST_F(Reports, MatrixWidths) {
  EXPECT_EQ(capture([] { PRINT_VAR_COVAR(nullptr, 2, false); }),
            "\nVariance/covariance matrix: \n\tThe Matrix was singular\n");
  std::vector<double> v = {0, 1, 2, 3, 4};
  for (int w : {0, -3, 1}) {
    SET_INTERNAL_I("VCV_WIDTH", w, SPSET(SP_STATIC));
    EXPECT_EQ(capture([&] { PRINT_VAR_COVAR(v.data(), 2, true); }),
              "\nVariance/covariance matrix: \n"
              // 1 in 13: 11 decimals; 2, 3, 4 likewise
              "1.00000000000\n    2.00000000000\n3.00000000000\n    4.00000000000\n")
        << "VCV_WIDTH " << w;
  }
  SET_INTERNAL_I("VCV_WIDTH", 5, SPSET(SP_STATIC));
  std::vector<double> seven(50, 0.5);
  std::string got = capture([&] { PRINT_VAR_COVAR(seven.data(), 7, true); });
  std::string half = "0.50000000000";  // 0.5 in 13: 11 decimals
  std::string row = half + "  " + half + "  " + half + "  " + half + "  " + half + "\n    " + half + "  " +
                    half + "\n";
  std::string want = "\nVariance/covariance matrix: \n";
  for (int i = 0; i < 7; ++i) want += row;
  EXPECT_EQ(got, want);
}

// The work-array dump: seven right-aligned 11-character headers, then k in
// 2 and the values in the order value, start, min, max, CIlow, CIup, VAR.
TEST_F(Reports, FreeParameterArrays) {
  double v[2][7] = {{1.5, 1, 0, 10, 0.5, 2.5, 0.04}, {-2, -1, -5, 5, -3, -1, 0.25}};
  double* cols[7][3] = {};
  for (int c = 0; c < 7; ++c)
    for (int k = 1; k <= 2; ++k) cols[c][k] = &v[k - 1][c];
  std::string got = capture([&] {
    PRINT_FREEPARARRAYS(2, cols[1], cols[2], cols[3], cols[0], cols[5], cols[4], cols[6]);
  });
  EXPECT_EQ(got,
            "      param      start        min        max      CIlow       CIup        VAR\n"
            // each value in 10: 1.5 gives 8 decimals, -2 gives 7, 0.04 gives 8
            " 1 1.50000000 1.00000000 0.00000000 10.0000000 0.50000000 2.50000000 0.04000000\n"
            " 2 -2.0000000 -1.0000000 -5.0000000 5.00000000 -3.0000000 -1.0000000 0.25000000\n");
}

TEST_F(Reports, SettingsBlock) {
  int32_t maxtime = MAXTIME;
  MAXTIME = 0;
  std::string got = capture([] { PRINT_BASIC_INFO(); });
  // EPSILON 1e-5 in 12 with 1 as D: 10 decimals
  EXPECT_EQ(got, "\nMETHOD = DIRECT  MAXITER = 100  MAXEVALS = 100000\nConvergence at EPSILON = 0.0000100000\n");
  MAXTIME = 60;
  got = capture([] { PRINT_BASIC_INFO(); });
  EXPECT_EQ(got,
            "\nMETHOD = DIRECT  MAXITER = 100  MAXEVALS = 100000 MAXTIME = 60\n"
            "Convergence at EPSILON = 0.0000100000\n");
  MAXTIME = maxtime;
}

// Settings that make widths odd and names at the length limit: every report
// is still written whole, line by line.
TEST_F(Reports, BadSettingsStayReadable) {
  std::string long_name(255, 'q');
  MODEL_PTR m = make_model({long_name}, {FORM_ADD});
  set_real(long_name, 0.125);
  set_real(long_name + ".VAR", 0.01);
  for (int sig : {0, -7, 300, -2147483647}) {
    SET_INTERNAL_I("MIN_SIGNIFICANT", sig, SPSET(SP_STATIC));
    std::string got = capture([&] {
      PRINT_SE_REPORT(1, 1, 1, 1, 1, nullptr, true, m);
      SET_INTERNAL_B("PRINT_SHORT", true, SPSET(SP_STATIC));
      PRINT_SE_REPORT(1, 1, 1, 1, 1, nullptr, true, m);
      SET_INTERNAL_B("PRINT_SHORT", false, SPSET(SP_STATIC));
    });
    std::istringstream in(got);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      EXPECT_LT(line.size(), 400u) << "MIN_SIGNIFICANT " << sig;
    }
    EXPECT_EQ(n, 6) << got;
    EXPECT_NE(got.find(long_name + " ADD      "), std::string::npos) << "the name is written whole";
  }
}

// The likelihood block: minus LL in 9 with 3 as D, AIC = 2K + 2LL, the
// stop text; a log-likelihood at the sentinel gives infinite AIC instead of
// overflowing, and a stop code outside the table is written as a number.
TEST_F(Reports, LikelihoodBlock) {
  int32_t seconds, day;
  GETSTARTTIME(seconds, day);
  double ll = 59.330980800083957, del = 2.5e-7;
  std::string got = capture([&] { PRINT_LIKELIHOOD_REPORT(ll, del, 1, 2, 25, seconds, day, ZSTAT_CONVERGED); });
  // -59.33098 with 5 decimals; AIC 2 + 118.6619616 = 120.66196; 2.5e-7 in
  // 12: 10 decimals, 0.0000002500
  EXPECT_EQ(got.substr(0, got.find("Time: ")),
            "LogLikelihood: -59.33098 AIC: 120.66196 Del(LL): 0.0000002500\nIterations: 2 Function evals: 25 ");
  EXPECT_EQ(got.substr(got.find('\n', got.find("Time: "))), "\nConverged normally\n");
  ll = INFPATTERN;
  del = INFPATTERN;
  got = capture([&] { PRINT_LIKELIHOOD_REPORT(ll, del, 3, 0, 1, seconds, day, 42); });
  EXPECT_EQ(got.substr(0, got.find('\n')), "LogLikelihood: -oo       AIC: +oo       Del(LL): +oo         ");
  EXPECT_EQ(got.substr(got.find('\n', got.find("Time: "))), "\nStop code 42\n");
}

// ---------------------------------------------------------------- selection

class Selection : public Reports {
 protected:
  void SetUp() override {
    Reports::SetUp();
    AIC_SELECT = AICC_SELECT = BIC_SELECT = true;
    SET_INTERNAL_R("IC_SAMPLE_SIZE", 0, SPSET(SP_STATIC));
    SET_INTERNAL_I("TOTAL_OBS", 30, SPSET(SP_STATIC));
  }
  void TearDown() override { AIC_SELECT = AICC_SELECT = BIC_SELECT = false; }
  // The regression model with its four runs' results as model `model`.
  MODEL_PTR load_runs(int model, double shift = 0) {
    MODEL_PTR m = make_model({"b0", "b1", "b2", "b3", "sigma"}, {FORM_REAL, FORM_ADD, FORM_INVMULTIPLY,
                                                                  FORM_LOGLIN, FORM_REAL});
    std::string sfx = "." + std::to_string(model) + ".";
    for (auto& r : num_test::read_csv("reports_runs.csv")) {
      set_real("LOGLIKELIHOOD" + sfx + r[0], std::stod(r[1]) + shift);
      set_int("FREE_PARAMS" + sfx + r[0], std::stoi(r[2]));
    }
    for (auto& r : num_test::read_csv("reports_runests.csv")) {
      set_real(r[1] + sfx + r[0], std::stod(r[2]));
      set_real(r[1] + ".SE" + sfx + r[0], std::stod(r[3]));
    }
    CURM = m;
    return m;
  }
};

// AIC, AICC and BIC in that order, each table and its averages as R
// computed them (AIC(), BIC(), the AICc formula, Akaike weights and
// Burnham and Anderson's unconditional SE).
TEST_F(Selection, GoldenReportsMatchR) {
  load_runs(1);
  std::string got = capture([] { IC_REPORTS(1, 4); });
  EXPECT_EQ(got, reference_text("select_aic.txt") + reference_text("select_aicc.txt") +
                     reference_text("select_bic.txt"));
}

// The criteria themselves against R, to rounding.
TEST_F(Selection, CriteriaMatchR) {
  load_runs(2);
  for (auto& r : num_test::read_csv("reports_runs.csv")) {
    int run = std::stoi(r[0]);
    for (uint8_t ic : {IC_AIC, IC_AICC, IC_BIC}) {
      double v, lnl;
      int32_t k;
      CALC_IC(2, run, ic, 30, v, lnl, k);
      double want = std::stod(r[2 + ic]);
      EXPECT_NEAR(v, want, 1e-12 * want) << "run " << run << " " << IC_STRING(ic).c_str();
      EXPECT_EQ(k, std::stoi(r[2]));
    }
  }
}

// Criteria above 1,500 (every log-likelihood lowered by 1000): exp(-IC/2)
// would be 0 for every run, but the weights, the averages and the standard
// errors are those of the differences, the same as unshifted.
TEST_F(Selection, WeightsStayFiniteForLargeCriteria) {
  AICC_SELECT = BIC_SELECT = false;
  load_runs(3);
  std::string plain = capture([] { IC_REPORTS(3, 4); });
  load_runs(4, -1000);
  std::string shifted = capture([] { IC_REPORTS(4, 4); });
  auto weights = [](const std::string& s) {  // the Delta, PR(M), Odds columns and the averages
    std::string out;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line))
      out += (line.size() > 28 && line[0] == ' ' && line[2] != ' ' ? line.substr(27) : line) + "\n";
    return out.substr(out.find("Model"));
  };
  EXPECT_NE(shifted.find("with AIC = 2106.07"), std::string::npos) << shifted;
  EXPECT_EQ(weights(shifted), weights(plain));
  EXPECT_EQ(shifted.find("NaN"), std::string::npos);
}

// The edges: no runs; a run without free parameters; equal criteria (the
// later run is best); an odds ratio beyond the double range; AICC with
// n - K - 1 = 0 and BIC with n = 0 (the sentinel and a note).
TEST_F(Selection, Edges) {
  AICC_SELECT = BIC_SELECT = false;
  MODEL_PTR m = make_model({"c0", "c1"}, {FORM_REAL, FORM_REAL});
  CURM = m;
  std::string got = capture([] { IC_REPORTS(7, 0); });
  EXPECT_EQ(got,
            "\nAIC model selection\nNo runs to rank\n"
            "Model        LL         AIC    Delta  PR(M) Odds ratio   Params\n"
            "\nBayesian Model Average estimates\n"
            "Param       Param Best model   Best model   BMA          BMA          Number\n"
            "   #         name estimate     SE           estimate     SE           averaged\n"
            // 0 in 11: 9 decimals
            "   1           c0                           0.000000000  0.000000000     0\n"
            "   2           c1                           0.000000000  0.000000000     0\n");

  // Run 1: nothing free, lnL -10 (AIC 20); run 2: c0 free, lnL -9 (AIC 20,
  // a tie: run 2 is best); run 3: c0 and c1, lnL -1000 (Delta 1984, odds
  // e^992 beyond the double range).
  set_real("LOGLIKELIHOOD.8.1", -10);
  set_int("FREE_PARAMS.8.1", 0);
  set_real("LOGLIKELIHOOD.8.2", -9);
  set_int("FREE_PARAMS.8.2", 1);
  set_real("c0.8.2", 2);
  set_real("c0.SE.8.2", 0.5);
  set_real("LOGLIKELIHOOD.8.3", -1000);
  set_int("FREE_PARAMS.8.3", 2);
  set_real("c0.8.3", 4);
  set_real("c0.SE.8.3", 1);
  set_real("c1.8.3", 1);
  set_real("c1.SE.8.3", 0.25);
  got = capture([] { IC_REPORTS(8, 3); });
  EXPECT_EQ(got,
            "\nAIC model selection\n"
            "Best model is number 2 with AIC = 20.00\n"
            "Model        LL         AIC    Delta  PR(M) Odds ratio   Params\n"
            // weights 1/2, 1/2, e^-992/(...) = 0
            "  1      -10.00       20.00     0.00  0.500       1.00  \n"
            "  2       -9.00       20.00     0.00  0.500       1.00 * 1\n"
            "  3    -1000.00     2004.00  1984.00  0.000 +oo          1 2\n"
            "\nBayesian Model Average estimates\n"
            "Param       Param Best model   Best model   BMA          BMA          Number\n"
            "   #         name estimate     SE           estimate     SE           averaged\n"
            // c0: weights 1 and e^-992 = 0: average 2, SE sqrt(0 + 0.25)
            "   1           c0 2.000000000  0.500000000  2.000000000  0.500000000     2\n"
            // c1 only in run 3, so its own weight is 1
            "   2           c1                           1.000000000  0.250000000     1\n");

  AIC_SELECT = false;
  AICC_SELECT = BIC_SELECT = true;
  SET_INTERNAL_I("TOTAL_OBS", 3, SPSET(SP_STATIC));  // n - K - 1 = 0 for run 3 (K = 2)
  got = capture([] { IC_REPORTS(8, 3); });
  EXPECT_NE(got.find("IC Sample size is 3.0\nNote: AICC of run 3 is undefined (n - K - 1 = 0) and taken as infinity\n"
                     "Best model is number 1 with AICC = 20.00\n"),
            std::string::npos)
      << got;  // run 1: 0 + 20; run 2: 2*1*2/(3-1-1) + 2 + 18 = 24
  EXPECT_NE(got.find("  3    -1000.00 +oo         +oo       0.000 +oo          1 2\n"), std::string::npos) << got;
  SET_INTERNAL_I("TOTAL_OBS", 0, SPSET(SP_STATIC));
  got = capture([] { IC_REPORTS(8, 3); });
  EXPECT_NE(got.find("\nBIC model selection\nIC Sample size is 0.0\n"
                     "Note: BIC is undefined for a sample size of 0 and taken as infinity\n"
                     "Best model is number 3 with BIC = +oo  \n"),
            std::string::npos)
      << got;
  EXPECT_EQ(got.find("NaN"), std::string::npos) << got;
}

}  // namespace
