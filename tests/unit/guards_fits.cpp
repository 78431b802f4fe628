// Whole fits whose likelihood meets the guards far from the estimates,
// against R (tests/reference/guards/guards_ref.R and its guards.csv):
// - a Poisson regression with one count of 76 where the fitted mean is
//   about 7: that row's log-probability at the maximum (-117.4) lies below
//   the logarithm of the old SMALLEST_LIKELIHOOD (-70.9), so a guard that
//   floored it there bent the estimate to lift the row (lnL -844.18 where
//   R's glm has -306.79);
// - a left-truncated Weibull with a covariate (entry ages 800 to 1000
//   months): far below the estimate every row's survival at entry underflows
//   and its window holds no probability. Counted as the best rows, those
//   windows made "Converged normally" at lnL +42,407 from a far start and put
//   the lower likelihood limits at the LOW bounds.
// The program runs through the zav binary. Estimates within 1e-5 relative of
// R's, log-likelihoods within 1e-6, standard errors (observed information,
// INFO_METHOD2, against R's vcov) within 1e-4 relative, limits within 1e-5
// relative (the limit search stops at |criterion| < CI_CONVERGE = 1e-6).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/support/run_zav.h"
#include "tests/unit/num_csv.h"

namespace {

std::map<std::string, double> reference() {
  std::map<std::string, double> want;
  for (const auto& r : num_test::read_csv("guards/guards.csv")) want[r[0] + "." + r[1]] = std::stod(r[2]);
  return want;
}

std::string run_zav(const std::string& program) { return zav_test::run_program(program, {}, "fit.zav").out; }

// The numbers after the word RESULT in the program's output.
std::istringstream result(const std::string& out) {
  size_t at = out.find("RESULT");
  EXPECT_NE(at, std::string::npos) << out;
  return std::istringstream(at == std::string::npos ? "" : out.substr(at + 6));
}

std::string data_file(const char* name) {
  return std::string(ZAV_SOURCE_DIR) + "/tests/reference/guards/" + name;
}

TEST(GuardFits, PoissonRegressionWithOneRowFarInTheTailMatchesGlm) {
  const auto want = reference();
  for (const char* method : {"DIRECT", "SIMPLEX", "CGRADIENT2"}) {
    SCOPED_TRACE(method);
    std::string out = run_zav(
        "ZAV\n"
        "  DATAFILE('" + data_file("guards_poisson.txt") + "')\n"
        "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE PRINT_BASIC = FALSE PRINT_INFO = FALSE\n"
        "  INFO_METHOD1 = FALSE INFO_METHOD2 = TRUE\n"
        "  METHOD = '" + method + "' EPSILON = 1.0E-11 MAXITER = 5000\n"
        "  REALWIDTH = 22 REALDECIMALS = 14\n"
        "  DATA y FIELD 1 x FIELD 2 END\n"
        "  MODEL DATA PDF POISSON(y)\n"
        "    PARAM p LOW = 0.01 HIGH = 50.0 START = 1.0 COVAR x PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END END\n"
        "  END END\n"
        "  RUN FULL END\n"
        "  WRITELN('RESULT ', p.1.1, ' ', b1.1.1, ' ', LOGLIKELIHOOD.1.1, ' ', p.SE.1.1, ' ', b1.SE.1.1, ' ', CONVERGE_FLAG.1.1)\n"
        "END\n");
    std::istringstream in = result(out);
    double p = NAN, b1 = NAN, ll = NAN, sp = NAN, sb = NAN;
    int flag = -1;
    in >> p >> b1 >> ll >> sp >> sb >> flag;
    EXPECT_NEAR(p, want.at("poisson.p"), 1e-5 * std::fabs(want.at("poisson.p")));
    EXPECT_NEAR(b1, want.at("poisson.b1"), 1e-5 * std::fabs(want.at("poisson.b1")));
    EXPECT_NEAR(ll, want.at("poisson.loglik"), 1e-6);
    EXPECT_NEAR(sp, want.at("poisson.p.se"), 1e-4 * want.at("poisson.p.se"));
    EXPECT_NEAR(sb, want.at("poisson.b1.se"), 1e-4 * want.at("poisson.b1.se"));
    EXPECT_EQ(flag, 5);
    // No guard decides this fit: the tail row counts at its own value.
    EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  }
}

TEST(GuardFits, LeftTruncatedWeibullFitAndLimitsMatchR) {
  const auto want = reference();
  // From near the estimate and from a start where every window is empty
  // (scale 300, shape 15: S(800) underflows for every row).
  for (const char* start : {"900.0 0.0 3.0", "300.0 0.0 15.0"}) {
    SCOPED_TRACE(start);
    std::istringstream s(start);
    std::string a0, b0, k0;
    s >> a0 >> b0 >> k0;
    std::string out = run_zav(
        "ZAV\n"
        "  DATAFILE('" + data_file("guards_weibull.txt") + "')\n"
        "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE PRINT_BASIC = FALSE PRINT_INFO = FALSE\n"
        "  PRINT_SE = FALSE PRINT_CI = TRUE EPSILON = 1.0E-11 MAXITER = 5000\n"
        "  REALWIDTH = 22 REALDECIMALS = 14\n"
        "  DATA t FIELD 1 d FIELD 2 entry FIELD 3 x FIELD 4 END\n"
        "  MODEL DATA PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END, entry)\n"
        "    PARAM a LOW = 100.0 HIGH = 3000.0 START = " + a0 +
        " COVAR x PARAM b1 LOW = -2.0 HIGH = 2.0 START = " + b0 + " END END\n"
        "    PARAM k LOW = 0.5 HIGH = 30.0 START = " + k0 + " END\n"
        "  END END\n"
        "  RUN FULL END\n"
        "  WRITELN('RESULT ', a.1.1, ' ', b1.1.1, ' ', k.1.1, ' ', LOGLIKELIHOOD.1.1, ' ', CONVERGE_FLAG.1.1)\n"
        "  WRITELN(a.LCI.1.1, ' ', a.UCI.1.1, ' ', b1.LCI.1.1, ' ', b1.UCI.1.1, ' ', k.LCI.1.1, ' ', k.UCI.1.1)\n"
        "END\n");
    std::istringstream in = result(out);
    double v[3], ll = NAN;
    int flag = -1;
    in >> v[0] >> v[1] >> v[2] >> ll >> flag;
    const char* names[3] = {"a", "b1", "k"};
    for (int i = 0; i < 3; i++) {
      const double w = want.at(std::string("weibull.") + names[i]);
      EXPECT_NEAR(v[i], w, 1e-5 * std::fabs(w)) << names[i];
    }
    EXPECT_NEAR(ll, want.at("weibull.loglik"), 1e-6);
    EXPECT_EQ(flag, 5);
    for (int i = 0; i < 3; i++) {
      for (const char* side : {".lci", ".uci"}) {
        double got = NAN;
        in >> got;
        const double w = want.at(std::string("weibull.") + names[i] + side);
        EXPECT_NEAR(got, w, 1e-5 * std::fabs(w)) << names[i] << side;
      }
    }
    EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  }
}

}  // namespace
