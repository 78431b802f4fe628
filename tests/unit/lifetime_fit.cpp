// A Pareto II fit of real losses through the zav binary: the 2167 Danish
// fire losses of tests/reference/tails_lifetime_danishuni.dat fitted by
// GAMMAFRAIL (S = (B/(AT + B))^B, the Lomax law of shape B and scale B/A)
// with the default method, from the start an analyst takes (shape 10, scale
// 10). On its way the search tries frailty shapes where B^(B+1) of the
// written density leaves the double range; the fit must still end with a
// normal convergence at R's maximum (tails_lifetime_danishuni.R writes it
// to tails_lifetime_fit.txt). The default EPSILON of 1e-5 gives the
// estimates to about 1e-5 and the log-likelihood to 1e-7.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/run_zav.h"
#include "tests/unit/num_csv.h"

namespace {

TEST(LifetimeFit, ParetoTwoOfTheDanishLossesEndsAtRsMaximum) {
  num_test::CsvFile ref = num_test::read_reference_csv("tails_lifetime_fit.txt");
  std::map<std::string, double> want;
  for (const auto& r : ref.rows) want[r[0]] = std::stod(r[1]);
  for (const char* start : {"START = 1.0 END PARAM b LOW = 0 START = 10.0",
                            "START = 0.01 END PARAM b LOW = 0 START = 500.0"}) {
    SCOPED_TRACE(start);
    std::ostringstream p;
    p << "ZAV\n"
      << "  DATAFILE('" << ZAV_SOURCE_DIR << "/tests/reference/tails_lifetime_danishuni.dat')\n"
      << "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE PRINT_BASIC = FALSE\n"
      << "  REALWIDTH = 22 REALDECIMALS = 12\n"
      << "  DATA t FIELD 1 END\n"
      << "  MODEL DATA PDF GAMMAFRAIL(t) PARAM a LOW = 0 " << start << " END END END\n"
      << "  RUN FULL END\n"
      << "  WRITELN('RESULT ', a.1.1, ' ', b.1.1, ' ', LOGLIKELIHOOD.1.1, ' ', CONVERGE_FLAG.1.1)\n"
      << "END\n";
    const zav_test::zav_run r = zav_test::run_program(p.str());
    ASSERT_EQ(r.status, 0) << r.out;
    const size_t at = r.out.find("RESULT");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::istringstream in(r.out.substr(at + 6));
    double a = NAN, b = NAN, ll = NAN;
    int flag = -1;
    in >> a >> b >> ll >> flag;
    EXPECT_NEAR(a, want.at("A"), 1e-4 * want.at("A")) << r.out;
    EXPECT_NEAR(b, want.at("B"), 1e-4 * want.at("B")) << r.out;
    EXPECT_NEAR(ll, want.at("loglik"), 1e-6) << r.out;
    EXPECT_EQ(flag, 5) << r.out;
  }
}

}  // namespace
