// The count laws at large counts and under parameters that are not numbers:
// every sum ends (the count may be held at 2^31 - 1), the densities and
// survivals there match values worked out independently
// (tests/reference/countlaws.csv, made by countlaws_ref.R), and a NaN
// parameter gives NaN instead of a sum that never ends.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_dist.h"

namespace {

class CountLaws : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { INIT_MATH(); }
};

constexpr int32_t KMAX = INT32_MAX;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Densities and survivals at large counts against the reference values.
TEST_F(CountLaws, LargeCountsMatchTheReference) {
  std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/countlaws.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  std::getline(in, line);  // header
  int rows = 0;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string law, f[4];
    std::getline(ss, law, ',');
    for (auto& x : f) std::getline(ss, x, ',');
    const int32_t k = int32_t(std::strtod(f[0].c_str(), nullptr));
    const double a = std::strtod(f[1].c_str(), nullptr), b = std::strtod(f[2].c_str(), nullptr);
    const double want = std::strtod(f[3].c_str(), nullptr);
    double got = law == "thomas_pdf" ? THOMAS_PDF(k, a, b, 1.0) : ZIPF_SDF(k, a, 1.0);
    // Thomas: the terms' logarithms carry about 1e-13 of lgamma's rounding at
    // these sizes; the Zipf tail formula is good to about 1e-12.
    EXPECT_NEAR(got / want, 1.0, 1e-9) << law << " at " << k << " (" << a << ", " << b << ")";
    rows++;
  }
  EXPECT_EQ(rows, 6);
}

// At the largest count every sum ends, with the law's value there: all
// probability lies far below it.
TEST_F(CountLaws, SumsEndAtTheLargestCount) {
  EXPECT_EQ(THOMAS_PDF(KMAX, 1.0, 2.0, 1.0), 0.0);
  EXPECT_LT(THOMAS_SDF(KMAX, 1.0, 2.0, 1.0), 1e-15);
  EXPECT_EQ(THOMAS_PDF(KMAX, 1e9, 1.1, 1.0), 0.0);  // 640 standard deviations above the mean
  EXPECT_LT(LOGSERIES_SDF(KMAX, 0.5, 1.0), 1e-15);
  EXPECT_EQ(LOGSERIES_SDF(KMAX, 1.0, 1.0), 1.0);  // ln 0 in the divisor: the sum's share is 0
  EXPECT_EQ(LOGSERIES_PDF(KMAX, 0.5, 1.0), 0.0);
  EXPECT_GT(ZIPF_PDF(KMAX, 1.0, 1.0), 0.0);
  // Under a hazard multiplier the survival is taken once more.
  EXPECT_NEAR(ZIPF_SDF(KMAX, 1.0, 2.0) / std::pow(2.83088116904521e-10, 2.0), 1.0, 1e-9);
}

// The small-count sums are unchanged: the first counts by hand.
TEST_F(CountLaws, SmallCountsByHand) {
  // Thomas(A = 1, B = 2) at 1: e^-1 (1 e^-2 (2)^0 / 0!) = e^-3.
  EXPECT_DOUBLE_EQ(THOMAS_PDF(1, 1.0, 2.0, 1.0), std::exp(-3.0));
  EXPECT_DOUBLE_EQ(THOMAS_SDF(0, 1.0, 2.0, 1.0), 1.0 - std::exp(-1.0));
  // Log-series(0.5) at 2: 1 - (0.5 + 0.125) / ln 2.
  EXPECT_DOUBLE_EQ(LOGSERIES_SDF(2, 0.5, 1.0), 1.0 - 0.625 / std::log(2.0));
  // Zipf(1) at 2: 1 - (1 + 1/4) / (pi^2 / 6).
  EXPECT_NEAR(ZIPF_SDF(2, 1.0, 1.0), 1.0 - 1.25 / (M_PI * M_PI / 6.0), 1e-14);
}

// A parameter that is not a number: NaN, at once, at any count.
TEST_F(CountLaws, NaNParametersGiveNaN) {
  EXPECT_TRUE(std::isnan(THOMAS_PDF(KMAX, NaN, 2.0, 1.0)));
  EXPECT_TRUE(std::isnan(THOMAS_PDF(10, 1.0, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(THOMAS_SDF(KMAX, NaN, 2.0, 1.0)));
  EXPECT_TRUE(std::isnan(LOGSERIES_SDF(KMAX, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(ZIPF_SDF(KMAX, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(ZIPF_SDF(1000, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(GEOMETRIC_SDF(5, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(GEOMETRIC_LNPDF(5, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(GEOMETRIC_SDF(NaN, 0.5, 1.0)));
  EXPECT_TRUE(std::isnan(HYPERGEOMETRIC_SDF(3, NaN, 5, 100, 1.0)));
  EXPECT_TRUE(std::isnan(NEGHYPERGEOMETRIC_PDF(8, NaN, 3, 20, 1.0)));
  EXPECT_TRUE(std::isnan(POLYAEGGENBERGER_SDF(3, 0.3, 10, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(POISSON_LNPDF(3, NaN, 1.0)));
  EXPECT_TRUE(std::isnan(NEGBINOMIAL_LNPDF(3, NaN, 4, 1.0)));
}

// The laws at the ends of their parameters: a mean of 0 (every sum ends at
// once), a mean of 1e-300, counts past 2^31 for the geometric law.
TEST_F(CountLaws, ParameterEndsGiveTheLimits) {
  EXPECT_EQ(THOMAS_SDF(0, 0.0, 2.0, 1.0), 0.0);  // no cluster: the count is 0
  EXPECT_EQ(THOMAS_SDF(5, 0.0, 0.0, 1.0), 0.0);
  // P(X > 1000) for a mean of 1e-300 is (1e-300)^1001 / 1001!: 0, and its
  // logarithm 1001 ln 1e-300 - ln 1001!.
  EXPECT_EQ(POISSON_SDF(1000, 1e-300, 1.0), 0.0);
  EXPECT_NEAR(POISSON_LNSDF(1000, 1e-300, 1.0) / (1001 * std::log(1e-300) - std::lgamma(1002.0)), 1.0,
              1e-14);
  // S(6.93e9; 1e-10) = (1 - 1e-10)^6.93e9, about a half: the count is not
  // held at 2^31.
  EXPECT_NEAR(GEOMETRIC_SDF(6.93e9, 1e-10, 1.0), 0.50007359567844012, 1e-12);  // R: pgeom
  EXPECT_EQ(GEOMETRIC_SDF(INFPATTERN, 0.5, 1.0), 0.0);
  EXPECT_EQ(GEOMETRIC_LNSDF(3, 1.0, 1.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(LOGSERIES_PDF(1, 0.0, 1.0), 1.0);  // the limit of the law: all mass at 1
  EXPECT_EQ(LOGSERIES_SDF(1, 0.0, 1.0), 0.0);
  // The hypergeometric law gives 0 successes its probability: C(70, 5) / C(100, 5).
  EXPECT_NEAR(HYPERGEOMETRIC_PDF(0, 0.3, 5, 100, 1.0), 0.16075724104074610, 1e-14);
}

}  // namespace
