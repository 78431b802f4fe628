// The distribution functions against reference values computed by R
// (tests/reference/dist_ref.R writes the CSVs read here). Each CSV row names
// the function, its arguments and the tolerance the library's algorithm can
// reach; a row passes when |got - expected| <= atol + rtol |expected|.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_dist.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"

namespace {

using Fn = std::function<double(double x, double a, double b, double c)>;
// Goes in as the last argument of every _SDF and _PDF call in the table below. The _Q entries take
// no such argument.
constexpr double H1 = 1.0;
// Turns a CSV number into the integer argument of the discrete families. It rounds before the cast
// because a bare cast truncates: 2.9999999 would become 2, while lround gives 3. The rounded value
// must fit in 32 bits.
int32_t I(double v) { return static_cast<int32_t>(std::lround(v)); }

// The functions of the univariate CSV, by name; x is the observation (or the
// probability of a quantile), a, b, c the family's parameters in its order.
const std::map<std::string, Fn>& univariate() {
  // Each entry adapts one library function to the common four-argument signature, leaving unnamed
  // the parameters its family does not have, so the test can call any row the same way. The
  // discrete families pass their observation and some parameters through I(). The key must equal
  // the name in the CSV exactly, and a new function needs an entry here before rows for it are
  // added, or the univariate test stops at the first such row.
  static const std::map<std::string, Fn> m = {
      {"NORMAL_SDF", [](double x, double a, double b, double) { return NORMAL_SDF(x, a, b, H1); }},
      {"NORMAL_PDF", [](double x, double a, double b, double) { return NORMAL_PDF(x, a, b, H1); }},
      {"NORMAL_Q", [](double x, double a, double b, double) { return NORMAL_Q(x, a, b); }},
      {"LOGNORMAL_SDF", [](double x, double a, double b, double) { return LOGNORMAL_SDF(x, a, b, H1); }},
      {"LOGNORMAL_PDF", [](double x, double a, double b, double) { return LOGNORMAL_PDF(x, a, b, H1); }},
      {"LOGNORMAL_Q", [](double x, double a, double b, double) { return LOGNORMAL_Q(x, a, b); }},
      {"FOLDEDNORMAL_SDF", [](double x, double a, double b, double) { return FOLDEDNORMAL_SDF(x, a, b, H1); }},
      {"FOLDEDNORMAL_PDF", [](double x, double a, double b, double) { return FOLDEDNORMAL_PDF(x, a, b, H1); }},
      {"SHIFTLOGNORMAL_SDF", [](double x, double a, double b, double c) { return SHIFTLOGNORMAL_SDF(x, a, b, c, H1); }},
      {"SHIFTLOGNORMAL_PDF", [](double x, double a, double b, double c) { return SHIFTLOGNORMAL_PDF(x, a, b, c, H1); }},
      {"LOGISTIC_SDF", [](double x, double a, double b, double) { return LOGISTIC_SDF(x, a, b, H1); }},
      {"LOGISTIC_PDF", [](double x, double a, double b, double) { return LOGISTIC_PDF(x, a, b, H1); }},
      {"LOGISTIC_Q", [](double x, double a, double b, double) { return LOGISTIC_Q(x, a, b); }},
      {"CAUCHY_SDF", [](double x, double a, double b, double) { return CAUCHY_SDF(x, a, b, H1); }},
      {"CAUCHY_PDF", [](double x, double a, double b, double) { return CAUCHY_PDF(x, a, b, H1); }},
      {"CAUCHY_Q", [](double x, double a, double b, double) { return CAUCHY_Q(x, a, b); }},
      {"LAPLACE_SDF", [](double x, double a, double b, double) { return LAPLACE_SDF(x, a, b, H1); }},
      {"LAPLACE_PDF", [](double x, double a, double b, double) { return LAPLACE_PDF(x, a, b, H1); }},
      {"LAPLACE_Q", [](double x, double a, double b, double) { return LAPLACE_Q(x, a, b); }},
      {"ARCSINE_SDF", [](double x, double, double, double) { return ARCSINE_SDF(x, H1); }},
      {"ARCSINE_PDF", [](double x, double, double, double) { return ARCSINE_PDF(x, H1); }},
      {"POWERFUNCTION_SDF", [](double x, double a, double b, double c) { return POWERFUNCTION_SDF(x, a, b, c, H1); }},
      {"POWERFUNCTION_PDF", [](double x, double a, double b, double c) { return POWERFUNCTION_PDF(x, a, b, c, H1); }},
      {"REVPOWERFUNCTION_SDF", [](double x, double a, double b, double c) { return REVPOWERFUNCTION_SDF(x, a, b, c, H1); }},
      {"REVPOWERFUNCTION_PDF", [](double x, double a, double b, double c) { return REVPOWERFUNCTION_PDF(x, a, b, c, H1); }},
      {"VONMISES_SDF", [](double x, double a, double b, double) { return VONMISES_SDF(x, a, b, H1); }},
      {"VONMISES_PDF", [](double x, double a, double b, double) { return VONMISES_PDF(x, a, b, H1); }},
      {"ASYMPTOTICRANGE_SDF", [](double x, double a, double b, double) { return ASYMPTOTICRANGE_SDF(x, a, b, H1); }},
      {"ASYMPTOTICRANGE_PDF", [](double x, double a, double b, double) { return ASYMPTOTICRANGE_PDF(x, a, b, H1); }},
      {"EXPONENTIAL_SDF", [](double x, double a, double, double) { return EXPONENTIAL_SDF(x, a, H1); }},
      {"EXPONENTIAL_PDF", [](double x, double a, double, double) { return EXPONENTIAL_PDF(x, a, H1); }},
      {"EXPONENTIAL_Q", [](double x, double a, double, double) { return EXPONENTIAL_Q(x, a); }},
      {"SHIFTEXP_SDF", [](double x, double a, double b, double) { return SHIFTEXP_SDF(x, a, b, H1); }},
      {"SHIFTEXP_PDF", [](double x, double a, double b, double) { return SHIFTEXP_PDF(x, a, b, H1); }},
      {"WEIBULL_SDF", [](double x, double a, double b, double) { return WEIBULL_SDF(x, a, b, H1); }},
      {"WEIBULL_PDF", [](double x, double a, double b, double) { return WEIBULL_PDF(x, a, b, H1); }},
      {"WEIBULL_Q", [](double x, double a, double b, double) { return WEIBULL_Q(x, a, b); }},
      {"SHIFTWEIBULL_SDF", [](double x, double a, double b, double c) { return SHIFTWEIBULL_SDF(x, a, b, c, H1); }},
      {"SHIFTWEIBULL_PDF", [](double x, double a, double b, double c) { return SHIFTWEIBULL_PDF(x, a, b, c, H1); }},
      {"LARGEEXTREME1_SDF", [](double x, double a, double b, double) { return LARGEEXTREME1_SDF(x, a, b, H1); }},
      {"LARGEEXTREME1_PDF", [](double x, double a, double b, double) { return LARGEEXTREME1_PDF(x, a, b, H1); }},
      {"LARGEEXTREME1_Q", [](double x, double a, double b, double) { return LARGEEXTREME1_Q(x, a, b); }},
      {"PARETO_SDF", [](double x, double a, double b, double) { return PARETO_SDF(x, a, b, H1); }},
      {"PARETO_PDF", [](double x, double a, double b, double) { return PARETO_PDF(x, a, b, H1); }},
      {"GAMMA_SDF", [](double x, double a, double b, double) { return GAMMA_SDF(x, a, b, H1); }},
      {"GAMMA_PDF", [](double x, double a, double b, double) { return GAMMA_PDF(x, a, b, H1); }},
      {"GAMMA_Q", [](double x, double a, double b, double) { return GAMMA_Q(x, a, b); }},
      {"SHIFTGAMMA_SDF", [](double x, double a, double b, double c) { return SHIFTGAMMA_SDF(x, a, b, c, H1); }},
      {"SHIFTGAMMA_PDF", [](double x, double a, double b, double c) { return SHIFTGAMMA_PDF(x, a, b, c, H1); }},
      {"SHIFTGAMMA_Q", [](double x, double a, double b, double c) { return SHIFTGAMMA_Q(x, a, b, c); }},
      {"INVGAMMA_SDF", [](double x, double a, double b, double) { return INVGAMMA_SDF(x, a, b, H1); }},
      {"INVGAMMA_PDF", [](double x, double a, double b, double) { return INVGAMMA_PDF(x, a, b, H1); }},
      {"GENGAMMA_SDF", [](double x, double a, double b, double c) { return GENGAMMA_SDF(x, a, b, c, H1); }},
      {"GENGAMMA_PDF", [](double x, double a, double b, double c) { return GENGAMMA_PDF(x, a, b, c, H1); }},
      {"LNGAMMA_SDF", [](double x, double a, double b, double c) { return LNGAMMA_SDF(x, a, b, c, H1); }},
      {"LNGAMMA_PDF", [](double x, double a, double b, double c) { return LNGAMMA_PDF(x, a, b, c, H1); }},
      {"CHISQUARED_SDF", [](double x, double a, double b, double) { return CHISQUARED_SDF(x, a, b, H1); }},
      {"CHISQUARED_PDF", [](double x, double a, double b, double) { return CHISQUARED_PDF(x, a, b, H1); }},
      {"CHISQUARED_Q", [](double x, double a, double b, double) { return CHISQUARED_Q(x, a, b); }},
      {"CHI_SDF", [](double x, double a, double b, double c) { return CHI_SDF(x, a, b, c, H1); }},
      {"CHI_PDF", [](double x, double a, double b, double c) { return CHI_PDF(x, a, b, c, H1); }},
      {"MAXWELL_SDF", [](double x, double a, double b, double) { return MAXWELL_SDF(x, a, b, H1); }},
      {"MAXWELL_PDF", [](double x, double a, double b, double) { return MAXWELL_PDF(x, a, b, H1); }},
      {"MAXWELL_Q", [](double x, double a, double b, double) { return MAXWELL_Q(x, a, b); }},
      {"INVCHI_SDF", [](double x, double a, double b, double) { return INVCHI_SDF(x, a, b, H1); }},
      {"INVCHI_PDF", [](double x, double a, double b, double) { return INVCHI_PDF(x, a, b, H1); }},
      {"STUDENTT_SDF", [](double x, double a, double, double) { return STUDENTT_SDF(x, a, H1); }},
      {"STUDENTT_PDF", [](double x, double a, double, double) { return STUDENTT_PDF(x, a, H1); }},
      {"STUDENTT_Q", [](double x, double a, double, double) { return STUDENTT_Q(x, a); }},
      {"F_SDF", [](double x, double a, double b, double) { return F_SDF(x, a, b, H1); }},
      {"F_PDF", [](double x, double a, double b, double) { return F_PDF(x, a, b, H1); }},
      {"F_Q", [](double x, double a, double b, double) { return F_Q(x, a, b); }},
      {"BETA_SDF", [](double x, double a, double b, double) { return BETA_SDF(x, a, b, H1); }},
      {"BETA_PDF", [](double x, double a, double b, double) { return BETA_PDF(x, a, b, H1); }},
      {"INVBETA1_SDF", [](double x, double a, double b, double c) { return INVBETA1_SDF(x, a, b, c, H1); }},
      {"INVBETA1_PDF", [](double x, double a, double b, double c) { return INVBETA1_PDF(x, a, b, c, H1); }},
      {"INVBETA2_SDF", [](double x, double a, double b, double c) { return INVBETA2_SDF(x, a, b, c, H1); }},
      {"INVBETA2_PDF", [](double x, double a, double b, double c) { return INVBETA2_PDF(x, a, b, c, H1); }},
      {"SUBBOTIN_SDF", [](double x, double a, double b, double c) { return SUBBOTIN_SDF(x, a, b, c, H1); }},
      {"SUBBOTIN_PDF", [](double x, double a, double b, double c) { return SUBBOTIN_PDF(x, a, b, c, H1); }},
      {"GENGUMBEL_SDF", [](double x, double a, double b, double c) { return GENGUMBEL_SDF(x, a, b, c, H1); }},
      {"GENGUMBEL_PDF", [](double x, double a, double b, double c) { return GENGUMBEL_PDF(x, a, b, c, H1); }},
      {"GENGUMBEL_Q", [](double x, double a, double b, double c) { return GENGUMBEL_Q(x, a, b, c); }},
      {"BINOMIAL_SDF", [](double x, double a, double b, double) { return BINOMIAL_SDF(I(x), a, I(b), H1); }},
      {"BINOMIAL_PDF", [](double x, double a, double b, double) { return BINOMIAL_PDF(I(x), a, I(b), H1); }},
      {"POISSON_SDF", [](double x, double a, double, double) { return POISSON_SDF(I(x), a, H1); }},
      {"POISSON_PDF", [](double x, double a, double, double) { return POISSON_PDF(I(x), a, H1); }},
      {"NEGBINOMIAL_SDF", [](double x, double a, double b, double) { return NEGBINOMIAL_SDF(I(x), a, I(b), H1); }},
      {"NEGBINOMIAL_PDF", [](double x, double a, double b, double) { return NEGBINOMIAL_PDF(I(x), a, I(b), H1); }},
      {"GEOMETRIC_SDF", [](double x, double a, double, double) { return GEOMETRIC_SDF(I(x), a, H1); }},
      {"GEOMETRIC_PDF", [](double x, double a, double, double) { return GEOMETRIC_PDF(I(x), a, H1); }},
      {"HYPERGEOMETRIC_SDF", [](double x, double a, double b, double c) { return HYPERGEOMETRIC_SDF(I(x), a, I(b), I(c), H1); }},
      {"HYPERGEOMETRIC_PDF", [](double x, double a, double b, double c) { return HYPERGEOMETRIC_PDF(I(x), a, I(b), I(c), H1); }},
  };
  // The map is built on the first call and lives until the program ends, so the reference stays
  // valid. Because every call returns the same object, an iterator from one call can be compared
  // with end() from another.
  return m;
}

using num_test::read_csv;

// Cells as numbers; "Inf" and "-Inf" (bivariate rectangle sides) become the
// infinity sentinels the library takes.
double num(const std::string& s) {
  // Both spellings have to be caught before strtod, which also accepts them and would return an
  // IEEE infinity instead of the sentinel. The match is exact and case-sensitive.
  if (s == "Inf") return INFPATTERN;
  if (s == "-Inf") return NEGINFPATTERN;
  // With no end pointer a cell that does not start with a number, an empty one included, reads as
  // 0. For parameters a family does not use this has no effect, since its lambda ignores them.
  return std::strtod(s.c_str(), nullptr);
}

// Shared by all the tests below, so that none of them calls the library before its set-up has run.
class DistReference : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite, not before each one, so the
  // tests share whatever state INIT_MATH leaves behind.
  static void SetUpTestSuite() { INIT_MATH(); }
};

// Looks up each row's function by name, evaluates it and compares the result with R's value. A
// malformed row or an unknown name ends the test at once, while a value out of tolerance is
// recorded and the loop goes on, so one run shows every row that is off.
TEST_F(DistReference, UnivariateFamiliesMatchR) {
  auto rows = read_csv("dist_univariate.csv");
  // A table with no rows would skip the loop and pass without checking anything, so the row count
  // is asserted first.
  ASSERT_GT(rows.size(), 100u) << "dist_univariate.csv missing or short";
  std::map<std::string, int> bad;
  for (const auto& r : rows) {
    // The cells are name, x, a, b, c, expected value, relative tolerance, absolute tolerance. The
    // count must be checked before the indexing below, which reaches r[7].
    ASSERT_EQ(r.size(), 8u);
    auto it = univariate().find(r[0]);
    // Has to be fatal: the iterator is dereferenced a few lines down, which is undefined for
    // end().
    ASSERT_NE(it, univariate().end()) << "no function for " << r[0];
    double x = num(r[1]), a = num(r[2]), b = num(r[3]), c = num(r[4]);
    double want = num(r[5]), rtol = num(r[6]), atol = num(r[7]);
    double got = it->second(x, a, b, c);
    // With want = 0.02, rtol = 1e-12 and atol = 1e-15 the tolerance is 2e-14 + 1e-15 = 2.1e-14.
    // When want is 0 the relative part vanishes and only atol is left.
    double tol = atol + rtol * std::fabs(want);
    // Written as a negated <= so that a NaN result fails: comparisons with NaN are false, and the
    // plain form "> tol" would let it through.
    if (!(std::fabs(got - want) <= tol)) {
      // operator[] starts a missing count at 0, so only functions with at least one failing row
      // get an entry.
      ++bad[r[0]];
      // The arguments are printed as the CSV's own text, not as parsed doubles, so the failing row
      // can be found by searching the file for them.
      ADD_FAILURE() << r[0] << "(" << r[1] << "; " << r[2] << ", " << r[3] << ", " << r[4]
                    << ") = " << got << ", R gives " << want << " (tolerance " << tol << ")";
    }
  }
  // A summary by function, in name order, which shows whether the failures cluster in one family.
  // It prints nothing when all rows pass, and is not reached if an ASSERT above ended the test.
  for (const auto& [fn, n] : bad) std::printf("  %s: %d rows off\n", fn.c_str(), n);
}

// Both functions share one row layout: name, nine arguments, expected value, absolute tolerance.
TEST_F(DistReference, BivariateNormalMatchesIntegration) {
  auto rows = read_csv("dist_bivnorm.csv");
  ASSERT_GT(rows.size(), 40u) << "dist_bivnorm.csv missing or short";
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 12u);
    double v[9];
    // Cell 0 is the name, so v[0] to v[8] come from r[1] to r[9]. The correlation is therefore
    // v[8] here and r[9] in the failure message.
    for (int i = 0; i < 9; ++i) v[i] = num(r[1 + i]);
    double want = num(r[10]), tol = num(r[11]);
    // BI_VAR_ZNORMAL takes only the first two arguments and the correlation. The six cells between
    // them are parsed but not used for such a row. Any other name is evaluated as a rectangle.
    double got = (r[0] == "BI_VAR_ZNORMAL")
                     ? BI_VAR_ZNORMAL(v[0], v[1], v[8])
                     : BIV_NORMAL_RECT(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    // The tolerance is purely absolute here. A NaN result fails, since its distance from want is
    // not within any bound.
    EXPECT_NEAR(got, want, tol) << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << " "
                                << r[4] << " r=" << r[9];
  }
}

// Rectangles in the body to an absolute 1e-14, and small ones far in the
// tails to a relative 1e-10, for correlations up to 1 - 1e-6 in size.
TEST_F(DistReference, BivariateRectanglesToRounding) {
  auto rows = read_csv("dist_bivnorm_tails.csv");
  ASSERT_GT(rows.size(), 100u) << "dist_bivnorm_tails.csv missing or short";
  for (const auto& r : rows) {
    // One cell more than in the other bivariate table, because the tolerance is split into an
    // absolute and a relative part.
    ASSERT_EQ(r.size(), 13u);
    double v[9];
    for (int i = 0; i < 9; ++i) v[i] = num(r[1 + i]);
    // The absolute part comes first, the reverse of the univariate table's order. For want =
    // 1e-30, a zero absolute part and a relative part of 1e-10 the tolerance is 1e-40, so a result
    // of 0 would fail.
    double want = num(r[10]), tol = num(r[11]) + num(r[12]) * std::fabs(want);
    double got = BIV_NORMAL_RECT(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    EXPECT_NEAR(got, want, tol) << r[1] << " " << r[2] << " " << r[3] << " " << r[4] << " r=" << r[9];
    // Not implied by the tolerance check: with want = 0 and an absolute tolerance of 1e-14, a
    // result of -1e-17 is near enough but is not a probability.
    EXPECT_TRUE(got >= 0.0 && got <= 1.0) << got;
  }
}

// Every rectangle, with sides from the sentinels through far tails, and
// correlations up to 1e-10 from +-1: a probability in [0, 1], without a
// trap (this file runs with the invalid, divide and overflow traps on).
TEST_F(DistReference, BivariateRectanglesStayProbabilities) {
  // Listed in ascending order. The values mix ordinary limits with ones so far out that the tail
  // beyond them is tiny or underflows.
  const double sides[] = {NEGINFPATTERN, -60, -38, -8.5, -1, 0, 0.3, 7, 39, 60, INFPATTERN};
  // 1 - 1e-10 is still distinct from 1 in double, whose spacing just below 1 is about 1.1e-16. At
  // these ends 1 - r*r is only about 2e-10.
  const double rs[] = {-1 + 1e-10, -0.97, -0.6, 0, 0.2, 0.93, 1 - 1e-10};
  for (double r : rs)
    for (double x1 : sides)
      for (double x2 : sides)
        for (double y1 : sides)
          for (double y2 : sides) {
            // Drops the empty and reversed rectangles. Of the 121 ordered pairs of 11 ascending
            // values 55 are strictly increasing, so each correlation is tried on 55 * 55 = 3025
            // rectangles.
            if (!(x1 < x2 && y1 < y2)) continue;
            // The corners go in as points, (x1, y1) and then (x2, y2), which is not the order of
            // the loops. The next four arguments stay fixed, so only the sides and the correlation
            // vary.
            double p = BIV_NORMAL_RECT(x1, y1, x2, y2, 0.5, 2, -1, 0.5, r);
            // There is no reference value here, only the range. A NaN makes both comparisons false
            // and so fails as well.
            EXPECT_TRUE(p >= 0.0 && p <= 1.0) << x1 << " " << x2 << " " << y1 << " " << y2 << " r=" << r
                                              << ": " << p;
          }
}

}  // namespace
