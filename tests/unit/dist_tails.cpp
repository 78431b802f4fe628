// Every family's survival, density, quantile and their logarithms against
// reference values that reach each tail and each end of the support, through
// the dispatchers the likelihood and the quantile part call (STD_SDF,
// STD_PDF, STD_Q, STD_LNSDF, STD_LNPDF, STD_CDF, STD_LNCDF). The tables are
// tests/reference/tails_*.csv, one per family file of the library, each made
// by the R script of the same name beside it.
//
// A row: family (the distribution's keyword), fn (S, f, Q, lnS, lnf, or the
// lower tail F and lnF of tails_lower*.csv), x (the
// observation, or the probability of a quantile), the parameters p1..p5 in
// the family's order, the expected value and the relative tolerance. A row
// passes when |got - expected| <= rtol |expected|; a logarithm whose expected
// value is below 1 in size is held to rtol absolute. An expected 0 or an
// infinity must be met exactly. The floating-point traps are on, so a row
// that faults ends the test with SIGFPE. With ZAV_TAILS_WORST=1 the test
// prints each family's worst error per function over its rows (relative, or
// absolute for a logarithm below 1 in size), the figure a change reports.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"

namespace {

DF_TYPES family_code(const std::string& name) {
  for (int c = DF_ALPHA; c <= DF_ZIPF; c++)
    if (name == DF_INFO[c].NAME) return DF_TYPES(c);
  return DF_UNDEF;
}

// The names of the tables, sorted so that failures read in one order.
std::vector<std::string> tail_tables() {
  std::vector<std::string> names;
  const std::string dir = std::string(ZAV_SOURCE_DIR) + "/tests/reference";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.rfind("tails_", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".csv")
        names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

double value_of(DF_TYPES code, const std::string& fn, double x, const PARAM_ARRAY_TYPE& P) {
  if (fn == "S") return STD_SDF(code, x, P, 1.0);
  if (fn == "f") return STD_PDF(code, x, P, 1.0);
  if (fn == "lnS") return STD_LNSDF(code, x, P, 1.0);
  if (fn == "lnf") return STD_LNPDF(code, x, P, 1.0);
  if (fn == "F") return STD_CDF(code, x, P, 1.0);
  if (fn == "lnF") return STD_LNCDF(code, x, P, 1.0);
  if (fn == "Q") {
    // A closed form where the family has one, else the quantile part's own
    // root search (and count), as QUANTILE runs it.
    return df_quantile_kind(code) == DFQ_QF ? STD_Q(code, x, P) : df_quantile(code, x, P);
  }
  ADD_FAILURE() << "no function " << fn;
  return 0.0;
}

// A number of the tables: strtod, which (unlike std::stod) takes a value
// below the normal range as the double it is.
double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

bool within(double got, double want, double rtol, bool is_log) {
  if (std::isnan(want)) return std::isnan(got);
  if (want == 0.0 && !is_log) return got == 0.0;
  if (std::isinf(want)) return got == want;
  if (!std::isfinite(got)) return false;
  const double scale = (is_log && std::fabs(want) < 1.0) ? 1.0 : std::fabs(want);
  return std::fabs(got - want) <= rtol * scale;
}

// The error a row shows on the scale within() judges it by: 0 where an exact
// value is met, 1 where an exact 0 or an infinity is missed.
double error_of(double got, double want, bool is_log) {
  if (std::isnan(want)) return std::isnan(got) ? 0.0 : 1.0;
  if ((want == 0.0 && !is_log) || std::isinf(want)) return got == want ? 0.0 : 1.0;
  if (!std::isfinite(got)) return 1.0;
  const double scale = (is_log && std::fabs(want) < 1.0) ? 1.0 : std::fabs(want);
  return std::fabs(got - want) / scale;
}

class DistTails : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { INIT_MATH(); }
};

TEST_F(DistTails, EveryTableRowWithinItsTolerance) {
  const auto tables = tail_tables();
  ASSERT_FALSE(tables.empty()) << "no tests/reference/tails_*.csv";
  std::map<std::pair<std::string, std::string>, double> worst;
  for (const auto& t : tables) {
    const auto rows = num_test::read_csv(t);
    for (const auto& c : rows) {
      ASSERT_GE(c.size(), 10u) << t << ": short row";
      const DF_TYPES code = family_code(c[0]);
      ASSERT_NE(code, DF_UNDEF) << t << ": no family " << c[0];
      PARAM_ARRAY_TYPE P{};
      for (int j = 1; j <= 5; j++) P[j] = number(c[2 + j]);
      const double x = number(c[2]);
      const double want = number(c[8]), rtol = number(c[9]);
      const double got = value_of(code, c[1], x, P);
      const bool is_log = c[1] == "lnS" || c[1] == "lnf" || c[1] == "lnF";
      double& w = worst[{c[0], c[1]}];
      w = std::max(w, error_of(got, want, is_log));
      EXPECT_TRUE(within(got, want, rtol, is_log))
          << t << ": " << c[0] << " " << c[1] << "(" << c[2] << "; " << c[3] << ", " << c[4]
          << ", " << c[5] << ") = " << got << ", want " << want << " (rtol " << c[9] << ")";
      // The probabilities a fit sees are never outside [0, 1].
      if (c[1] == "S" || c[1] == "F") {
        EXPECT_TRUE(got >= 0.0 && got <= 1.0) << t << ": " << c[0] << " " << c[1] << " = " << got;
      }
    }
  }
  if (const char* e = std::getenv("ZAV_TAILS_WORST"); e && *e == '1')
    for (const auto& [k, w] : worst) std::printf("%-18s %-4s %.2g\n", k.first.c_str(), k.second.c_str(), w);
}

}  // namespace
