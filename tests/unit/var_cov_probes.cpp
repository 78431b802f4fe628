// The matrix probes and limit searches of a survival model on times in
// seconds, against R (tests/reference/probes/exp_seconds.R): an exponential
// model whose rate is about 4.1e-8 per second, 30 times, 4 censored. The
// specified step of the second differences, max(0.1, p)·1.2e-4, is 300
// times the rate: its probes leave LOW = 0, or, with a loose LOW, the
// region where the likelihood is defined (a rate below 0 overflows
// exp(-rate·t)). Both runs must give R's observed-information standard
// error (optimHess at R's estimate) and R's likelihood limits (uniroot at the
// rise 5.02389). Tolerances: zav's DIRECT estimate is within 1e-6 of R's,
// and the standard error scales with it, so SE, limits and estimate within
// 1e-5 relative; the log-likelihood within 1e-9 relative. The program runs
// through the zav binary and prints the values scaled by 1e9 so that its
// fixed-point output keeps their digits.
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
  std::map<std::string, double> m;
  for (auto& r : num_test::read_reference_csv("probes/exp_seconds_ref.csv").rows) m[r[0]] = std::stod(r[1]);
  return m;
}

using run_result = zav_test::zav_run;
run_result run_zav(const std::string& program) { return zav_test::run_program(program); }

// The model with the given LOW, fitted by the given method lines; the last
// line of the output holds estimate, SE, limits (each times 1e9) and the
// log-likelihood.
std::string program(const char* low, const char* method) {
  std::ostringstream s;
  s << "ZAV\n"
    << "  DATAFILE('" << ZAV_SOURCE_DIR << "/tests/reference/probes/exp_seconds.txt')\n"
    << "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE PRINT_BASIC = FALSE PRINT_INFO = FALSE\n"
    << "  PRINT_PARAMS = FALSE PRINT_SE = TRUE PRINT_CI = TRUE PRINT_VCV = FALSE\n"
    << "  INFO_METHOD1 = FALSE INFO_METHOD2 = TRUE REALWIDTH = 24 REALDECIMALS = 15\n"
    << "  DATA t FIELD 1 d FIELD 2 END\n"
    << "  " << method << "\n"
    << "  MODEL DATA PDF EXPONENTIAL(t, IF d > 0.5 THEN t ELSE INFINITY END)\n"
    << "    PARAM lam LOW = " << low << " HIGH = 1.0E-6 START = 1.0E-7 END END END\n"
    << "  RUN FULL END\n"
    << "  WRITELN('values ', lam.1.1 * 1.0E9, ' ', lam.SE.1.1 * 1.0E9, ' ', lam.LCI.1.1 * 1.0E9, ' ',\n"
    << "          lam.UCI.1.1 * 1.0E9, ' ', LOGLIKELIHOOD.1.1, ' ', INVERT_FLAG.1.1)\n"
    << "END\n";
  return s.str();
}

TEST(VarCovProbes, TinyRateAgainstR) {
  auto ref = reference();
  ASSERT_EQ(ref.size(), 7u);
  struct {
    const char* what;
    const char* low;
    const char* method;
  } cases[] = {
      // The probes of the specified step would leave [LOW, HIGH].
      {"LOW = 0", "0.0", "METHOD = 'DIRECT'"},
      // A loose LOW: the fit is kept at R's estimate (no iteration), the
      // probes below 0 overflow, and the lower limit's first trial (a rate
      // of about -6e-4) overflows too.
      {"LOW = -1", "-1.0", "METHOD = 'SIMPLEX' MAXITER = 0"},
  };
  for (auto& c : cases) {
    std::string prog = program(c.low, c.method);
    if (std::string(c.low) == "-1.0") {
      char start[64];
      std::snprintf(start, sizeof start, "%.17g", ref["rate"]);
      std::string s = start;
      if (s.find('.') == std::string::npos) s.insert(s.find('e'), ".0");
      for (auto& ch : s)
        if (ch == 'e') ch = 'E';
      prog.replace(prog.find("START = 1.0E-7"), 14, "START = " + s);
    }
    run_result r = run_zav(prog);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.out;
    size_t at = r.out.rfind("values ");
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << r.out;
    std::istringstream in(r.out.substr(at + 7));
    double est, se, lo, up, ll;
    std::string inverted;
    in >> est >> se >> lo >> up >> ll >> inverted;
    ASSERT_FALSE(in.fail()) << c.what << "\n" << r.out;
    EXPECT_EQ(inverted, "TRUE") << c.what;
    EXPECT_NEAR(est * 1e-9, ref["rate"], 1e-5 * ref["rate"]) << c.what;
    EXPECT_NEAR(se * 1e-9, ref["se_hess"], 1e-5 * ref["se_hess"]) << c.what;
    EXPECT_NEAR(lo * 1e-9, ref["lo"], 1e-5 * ref["lo"]) << c.what;
    EXPECT_NEAR(up * 1e-9, ref["up"], 1e-5 * ref["up"]) << c.what;
    EXPECT_NEAR(ll, ref["ll"], 1e-9 * std::fabs(ref["ll"])) << c.what;
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << c.what << "\n" << r.out;
  }
}

}  // namespace
