// Direct values and boundary rules of the distribution families: the values a
// row returns at or beyond the ends of its support, the guard values returned
// without the multiplier step, closed-form points, and the places where the
// plain formula would fault (0^0 at the end of a support, equal rates, a
// correlation of +-1, bounds at the sentinels) and the library gives the
// limit instead.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_dist.h"
#include "tests/unit/fpe_env.h"

namespace {

class DistEdges : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { INIT_MATH(); }
};

struct Case {
  const char* what;
  double got, want, tol;  // tol 0: exact
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    if (c.tol == 0.0)
      EXPECT_EQ(c.got, c.want) << c.what;
    else
      EXPECT_NEAR(c.got, c.want, c.tol) << c.what;
  }
}

double choose(int n, int k) { return std::round(std::tgamma(n + 1.0) / (std::tgamma(k + 1.0) * std::tgamma(n - k + 1.0))); }

TEST_F(DistEdges, HazardStepAndCountLaws) {
  check({
      {"SDF(0.3, 1)", SDF(0.3, 1), 0.3, 0},
      {"SDF(0, 0): H = 0 before S = 0", SDF(0, 0), 1, 0},
      {"SDF(0, 2)", SDF(0, 2), 0, 0},
      {"SDF(1, 5)", SDF(1, 5), 1, 0},
      {"SDF(0.25, 0.5)", SDF(0.25, 0.5), 0.5, 1e-15},
      {"GEOMETRIC_PDF(3, 0.5, 2) = 2 f S", GEOMETRIC_PDF(3, 0.5, 2), 0.03125, 1e-16},
      {"GEOMETRIC_SDF(0, P, H)", GEOMETRIC_SDF(0, 0.3, 2), 1, 0},
      {"GEOMETRIC_PDF(0, P, H)", GEOMETRIC_PDF(0, 0.3, 2), 0, 0},
      {"GEOMETRIC_PDF(1, 1, 1): 0^0", GEOMETRIC_PDF(1, 1.0, 1), 1, 0},
      {"BINOMIAL_SDF(0, 0, 5)", BINOMIAL_SDF(0, 0.0, 5, 1), 0, 0},
      {"BINOMIAL_SDF(4, 0, 5)", BINOMIAL_SDF(4, 0.0, 5, 1), 0, 0},
      {"BINOMIAL_SDF(N, P, N)", BINOMIAL_SDF(5, 0.4, 5, 1), 0, 0},
      {"BINOMIAL_SDF(-1, P, N)", BINOMIAL_SDF(-1, 0.4, 5, 1), 1, 0},
      {"BINOMIAL_PDF(0, 0, 5): 0 ln 0", BINOMIAL_PDF(0, 0.0, 5, 1), 1, 0},
      {"BINOMIAL_PDF(5, 1, 5): 0 ln 0", BINOMIAL_PDF(5, 1.0, 5, 1), 1, 0},
      {"BINOMIAL_PDF(6, P, 5)", BINOMIAL_PDF(6, 0.5, 5, 1), 0, 0},
      {"NEGBINOMIAL_PDF(0, 1, 3): 0 ln 0", NEGBINOMIAL_PDF(0, 1.0, 3, 1), 1, 0},
      {"NEGBINOMIAL_SDF(-1, ...)", NEGBINOMIAL_SDF(-1, 0.4, 3, 2), 1, 0},
      // s = round(N P) with halves to even: 2.5 -> 2, 3.5 -> 4
      {"HYPERGEOMETRIC_PDF(2; 0.25, 3, 10): s = 2", HYPERGEOMETRIC_PDF(2, 0.25, 3, 10, 1), choose(8, 1) / choose(10, 3), 1e-14},
      {"HYPERGEOMETRIC_PDF(3; 0.25, 3, 10): above s", HYPERGEOMETRIC_PDF(3, 0.25, 3, 10, 1), 0, 0},
      {"HYPERGEOMETRIC_PDF(4; 0.35, 5, 10): s = 4", HYPERGEOMETRIC_PDF(4, 0.35, 5, 10, 1), choose(6, 1) / choose(10, 5), 1e-14},
      // the cumulative sum starts at max(0, M - N + s) = 1, not at round(N P + M - N) = 2
      {"HYPERGEOMETRIC_SDF(1; 0.25, 9, 10)", HYPERGEOMETRIC_SDF(1, 0.25, 9, 10, 1), 1.0 - 2.0 / 10.0, 1e-14},
      {"HYPERGEOMETRIC_SDF(0; 0.25, 9, 10): below the support", HYPERGEOMETRIC_SDF(0, 0.25, 9, 10, 1), 1, 0},
      {"HYPERGEOMETRIC_SDF(3; 0.25, 9, 10): above the support", HYPERGEOMETRIC_SDF(3, 0.25, 9, 10, 1), 0, 0},
      {"THOMAS_PDF(0, A, B, 1)", THOMAS_PDF(0, 1.7, 0.4, 1), std::exp(-1.7), 1e-16},
      {"THOMAS_SDF(-1, ...)", THOMAS_SDF(-1, 1.7, 0.4, 1), 1, 0},
      {"THOMAS_PDF(1, A, B, 1)", THOMAS_PDF(1, 1.7, 0.4, 1), std::exp(-1.7) * 1.7 * std::exp(-0.4), 1e-16},
      {"POISSON_PDF(0, 0, 1): 0^0", POISSON_PDF(0, 0.0, 1), 1, 0},
      {"POISSON_SDF(-1, ...)", POISSON_SDF(-1, 2.0, 3), 1, 0},
      {"BERNOULLI_Q(0.75, 0.25): q = 1 - P gives 1", BERNOULLI_Q(0.75, 0.25), 1, 0},
      {"BERNOULLI_Q(0.5, 0.25)", BERNOULLI_Q(0.5, 0.25), 0, 0},
      {"BERNOULLI_SDF(0, P)", BERNOULLI_SDF(0, 0.3), 0.3, 0},
      {"BERNOULLI_SDF(-1, P)", BERNOULLI_SDF(-1, 0.3), 1, 0},
      {"BERNOULLI_SDF(1, P)", BERNOULLI_SDF(1, 0.3), 0, 0},
      {"BERNOULLI_PDF(0, P)", BERNOULLI_PDF(0, 0.3), 0.7, 0},
      {"BERNOULLI_PDF(2, P)", BERNOULLI_PDF(2, 0.3), 0, 0},
      {"ZIPF_PDF(0, A, H)", ZIPF_PDF(0, 1.5, 2), 0, 0},
      {"ZIPF_SDF(0, A, H)", ZIPF_SDF(0, 1.5, 2), 1, 0},
      {"ZIPF_PDF(1, 1, 1) = 6/pi^2", ZIPF_PDF(1, 1.0, 1), 6.0 / (M_PI * M_PI), 1e-14},
      {"LOGSERIES_PDF(1, P, 1)", LOGSERIES_PDF(1, 0.5, 1), -0.5 / std::log(0.5), 1e-15},
      {"LOGSERIES_SDF(0, P, H)", LOGSERIES_SDF(0, 0.5, 2), 1, 0},
      {"POLYAEGGENBERGER_PDF with C = 0 is binomial", POLYAEGGENBERGER_PDF(2, 0.3, 6, 0.0, 1), BINOMIAL_PDF(2, 0.3, 6, 1), 1e-15},
      {"POLYAEGGENBERGER_SDF(7; N = 6)", POLYAEGGENBERGER_SDF(7, 0.3, 6, 0.2, 1), 0, 0},
      {"NEGHYPERGEOMETRIC_PDF(M - 1, ...)", NEGHYPERGEOMETRIC_PDF(2, 0.4, 3, 20, 1), 0, 0},
      {"NEGHYPERGEOMETRIC_SDF(M - 1, ...)", NEGHYPERGEOMETRIC_SDF(2, 0.4, 3, 20, 1), 1, 0},
      // s = 8: the first 3 draws are all successes
      {"NEGHYPERGEOMETRIC_PDF(3; 0.4, 3, 20)", NEGHYPERGEOMETRIC_PDF(3, 0.4, 3, 20, 1),
       choose(8, 3) / choose(20, 3), 1e-14},
      {"NEGHYPERGEOMETRIC_SDF above M + N - s", NEGHYPERGEOMETRIC_SDF(16, 0.4, 3, 20, 1), 0, 0},
  });
}

// A survival formed as 1 - (sum of probabilities) can round below 0 at the
// top of the support; under a hazard multiplier that must give 0, not a PWR
// error.
TEST_F(DistEdges, CountSurvivalAtTheTopOfTheSupportIsNotNegative) {
  for (int32_t k = 0; k <= 9; ++k) {
    EXPECT_GE(POLYAEGGENBERGER_SDF(k, 0.3, 9, 0.2, 0.5), 0.0) << k;
    EXPECT_GE(HYPERGEOMETRIC_SDF(k, 0.4, 9, 20, 0.5), 0.0) << k;
  }
  for (int32_t k = 3; k <= 15; ++k) EXPECT_GE(NEGHYPERGEOMETRIC_SDF(k, 0.4, 3, 20, 0.5), 0.0) << k;
  for (int32_t k = 0; k <= 60; k += 5) EXPECT_GE(THOMAS_SDF(k, 1.5, 0.8, 0.5), 0.0) << k;
}

TEST_F(DistEdges, BivariateNormal) {
  const double I = INFPATTERN, N = NEGINFPATTERN;
  // an exact coordinate contributes its density: phi(z)/s
  auto dens = [](double x, double m, double s) {
    double z = (x - m) / s;
    return std::exp(-z * z / 2) / (std::sqrt(2 * M_PI) * s);
  };
  check({
      {"whole plane", BIV_NORMAL_RECT(N, N, I, I, 1, 2, 3, 4, 0.5), 1, 0},
      // 1/4 + asin(r)/(2 pi) at the origin; R's mvtnorm at (1, 1)
      {"Phi2(0, 0; 0)", BI_VAR_ZNORMAL(0, 0, 0), 0.25, 1e-15},
      {"Phi2(0, 0; 0.5)", BI_VAR_ZNORMAL(0, 0, 0.5), 1.0 / 3.0, 1e-15},
      {"Phi2(1, 1; 0.3)", BI_VAR_ZNORMAL(1, 1, 0.3), 0.72814734065268971, 1e-15},
      {"quadrant = Phi2", BIV_NORMAL_RECT(N, N, 0.7, -0.4, 0, 1, 0, 1, 0.6), BI_VAR_ZNORMAL(0.7, -0.4, 0.6), 0},
      {"a bound beyond 45 deviations is 45", BIV_NORMAL_RECT(N, N, 50, 1, 0, 1, 0, 1, 0.3), BI_VAR_ZNORMAL(45, 1, 0.3), 0},
      // a segment: the density of the exact coordinate times the
      // conditional probability of the other one's interval
      {"segment with R = 0", BIV_NORMAL_RECT(1.3, -0.5, 1.3, 0.8, 0.2, 2, 0.1, 0.5, 0),
       dens(1.3, 0.2, 2) * (NORMAL_CDF((0.8 - 0.1) / 0.5) - NORMAL_CDF((-0.5 - 0.1) / 0.5)), 1e-15},
      {"segment in the other coordinate", BIV_NORMAL_RECT(-0.5, 7, 0.8, 7, 0.1, 0.5, 0.2, 2, 0),
       dens(7, 0.2, 2) * (NORMAL_CDF((0.8 - 0.1) / 0.5) - NORMAL_CDF((-0.5 - 0.1) / 0.5)), 1e-15},
      {"segment far in the upper tail keeps its digits", BIV_NORMAL_RECT(0, 20, 0, 21, 0, 1, 0, 1, 0),
       dens(0, 0, 1) * 2.7536241153269559e-89, 1e-103},
      // sides at the sentinels with deviations below 1: the limits, not an
      // overflow of the standardisation
      {"unobserved x, y above 0, SX = 0.5", BIV_NORMAL_RECT(N, 0, I, I, 0, 0.5, 0, 1, 0.3), BI_VAR_ZNORMAL(45, 0, -0.3), 0},
      {"x below 1, y unobserved, SY = 0.5", BIV_NORMAL_RECT(N, N, 1, I, 0, 0.5, 0, 0.5, 0.3), BI_VAR_ZNORMAL(2, 45, 0.3), 0},
      {"x unobserved, y below 1, SX = 0.1", BIV_NORMAL_RECT(N, N, I, 1, 0, 0.1, 0, 0.5, 0.3), BI_VAR_ZNORMAL(45, 2, 0.3), 0},
      {"exact x, y right-censored, SY = 0.3", BIV_NORMAL_RECT(1, 0.2, 1, I, 0, 1, 0, 0.3, 0.5),
       dens(1, 0, 1) * (1 - NORMAL_CDF((0.2 - 0.15) / (0.3 * std::sqrt(0.75)))), 1e-15},
      {"exact y, x left-censored, SX = 0.2", BIV_NORMAL_RECT(N, 1, 0.5, 1, 0, 0.2, 0, 1, 0),
       dens(1, 0, 1) * NORMAL_CDF(0.5 / 0.2), 1e-15},
      // a point: the density of the pair, divided by SX SY
      {"point at the means, R = 0", BIV_NORMAL_RECT(1, 2, 1, 2, 1, 3, 2, 5, 0), 1 / (2 * M_PI * 15), 1e-16},
      {"point, R = 0.4", BIV_NORMAL_RECT(1.5, 1.6, 1.5, 1.6, 0.5, 2, 2, 0.5, 0.4),
       BI_VAR_PDF(0.5, -0.8, 0.4) / 1.0, 1e-16},
      {"point off the line, R = 1", BIV_NORMAL_RECT(1, 2, 1, 2, 0, 1, 0, 1, 1), 0, 0},
      {"segment, R = 1: the mass at the line", BIV_NORMAL_RECT(1, 0, 1, 2, 0, 1, 0, 1, 1), dens(1, 0, 1), 1e-16},
      {"density", BI_VAR_PDF(0.5, -0.2, 0.4),
       std::exp(-(0.25 + 2 * 0.4 * 0.5 * 0.2 + 0.04) / (2 * 0.84)) / (2 * M_PI * std::sqrt(0.84)), 1e-15},
      // a correlation of +-1: the closed forms
      {"Phi2(0.5, 1; 1) = Phi(0.5)", BI_VAR_ZNORMAL(0.5, 1, 1), NORMAL_CDF(0.5), 0},
      {"Phi2(0.5, 1; -1)", BI_VAR_ZNORMAL(0.5, 1, -1), NORMAL_CDF(0.5) + NORMAL_CDF(1) - 1, 1e-15},
      {"Phi2(-1, 0.5; -1) = 0", BI_VAR_ZNORMAL(-1, 0.5, -1), 0, 0},
  });
}

TEST_F(DistEdges, BivariateNormalChecksItsArguments) {
  EXPECT_EXIT(BI_VAR_ZNORMAL(0, 0, 1.5), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(BI_VAR_PDF(0, 0, -1.01), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(BIV_NORMAL_RECT(0, 0, 1, 1, 0, 0, 0, 1, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(BIV_NORMAL_RECT(0, 0, 1, 1, 0, 1, 0, -1, 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(DistEdges, LocationScaleBoundedAngular) {
  const double A = 1.5, B = 0.8, I = INFPATTERN, N = NEGINFPATTERN;
  check({
      {"LAPLACE_SDF(A)", LAPLACE_SDF(A, A, B, 1), 0.5, 0},
      {"LAPLACE_Q(0.5)", LAPLACE_Q(0.5, A, B), A, 0},
      {"LAPLACE_Q(1)", LAPLACE_Q(1, A, B), I, 0},
      {"LAPLACE_Q(0)", LAPLACE_Q(0, A, B), N, 0},
      {"HORSESHOE_SDF(A)", HORSESHOE_SDF(A, A, B, 2, 1), 0.5, 0},
      {"HORSESHOE_SDF below A - B", HORSESHOE_SDF(A - B - 0.1, A, B, 2, 1), 1, 0},
      {"HORSESHOE_SDF above A + B", HORSESHOE_SDF(A + B + 0.1, A, B, 2, 1), 0, 0},
      {"HORSESHOE_PDF(A; C = 0): 0^0", HORSESHOE_PDF(A, A, B, 0, 1), 1 / (2 * B), 1e-15},
      {"UNIFORM_PDF(0.5, 2, 1): bounds not in order give [0, 1]", UNIFORM_PDF(0.5, 2, 1, 1), 1, 0},
      {"UNIFORM_SDF(0.25, 0, 1)", UNIFORM_SDF(0.25, 0, 1, 1), 0.75, 0},
      {"UNIFORM_SDF with both bounds at the sentinels", UNIFORM_SDF(0.25, N, I, 1), 0.75, 0},
      {"UNIFORM_PDF with both bounds at the sentinels", UNIFORM_PDF(0.25, N, I, 1), 1, 0},
      {"UNIFORM_SDF below A", UNIFORM_SDF(1, 2, 6, 1), 1, 0},
      {"UNIFORM_PDF above B", UNIFORM_PDF(7, 2, 6, 1), 0, 0},
      {"RAISEDCOSINE_SDF(z = 0)", RAISEDCOSINE_SDF(A, A, B, 1), 0.5, 0},
      {"RAISEDCOSINE_PDF(z = pi)", RAISEDCOSINE_PDF(A + M_PI * B, A, B, 1), 0, 0},
      {"VONMISES_SDF(0)", VONMISES_SDF(0, 7, 2, 1), 1, 0},
      {"VONMISES_SDF(2 pi)", VONMISES_SDF(2 * M_PI, 7, 2, 1), 0, 0},
      {"VONMISES_SDF(pi)", VONMISES_SDF(M_PI, 7, 2, 1), 0.5, 1e-15},
      {"VONMISES_SDF(pi), K = 60", VONMISES_SDF(M_PI, 0, 60, 1), 0.5, 1e-15},
      {"VONMISES: A has no effect", VONMISES_PDF(1, 7, 2, 1), VONMISES_PDF(1, -3, 2, 1), 0},
      // e / (2 pi I0(1)), I0 of R's besselI
      {"VONMISES_PDF(pi): the mode", VONMISES_PDF(M_PI, 0, 1, 1), 0.3417104886234632, 1e-15},
      {"DISK_SDF(A)", DISK_SDF(A, A, B, 1), 1, 0},
      {"DISK_SDF(A + 4B)", DISK_SDF(A + 4 * B, A, B, 1), 0, 0},
      {"DISK_PDF(A)", DISK_PDF(A, A, B, 1), 1 / B, 1e-15},
      {"CAUCHY_Q(0): the lower end", CAUCHY_Q(0, A, B), N, 0},
      {"CAUCHY_Q(1): the upper end", CAUCHY_Q(1, A, B), I, 0},
      {"CAUCHY_Q(0.75)", CAUCHY_Q(0.75, A, B), A + B, 1e-15},
      {"ARCSINE_Q(0.5)", ARCSINE_Q(0.5), 0.5, 1e-15},
      {"ARCSINE_SDF(0)", ARCSINE_SDF(0, 2), 1, 0},
      {"ARCSINE_PDF(1): infinite at the end", ARCSINE_PDF(1, 1), I, 0},
      {"ARCSINE_PDF(0): infinite at the end", ARCSINE_PDF(0, 1), I, 0},
      {"DANIELS_Q(0.5)", DANIELS_Q(0.5), 1, 0},
      {"DANIELS_Q(1): the top of the support, not 1/0", DANIELS_Q(1), I, 0},
      {"DANIELS_SDF(0)", DANIELS_SDF(0, 1), 1, 0},
      {"LOGISTIC_SDF(z < -400)", LOGISTIC_SDF(-401, 0, 1, 1), 1, 0},
      // the tails beyond 400 scales are the tails (R: plogis, dlogis)
      {"LOGISTIC_SDF(z = 401)", LOGISTIC_SDF(401, 0, 1, 1), 7.04551520987685e-175, 1e-188},
      {"LOGISTIC_PDF(z = -401)", LOGISTIC_PDF(-401, 0, 1, 1), 7.04551520987685e-175, 1e-188},
      // (1 + e^z)^2 overflows from z ~ 355; the density there is e^-z
      {"LOGISTIC_PDF(z = 380)", LOGISTIC_PDF(380, 0, 1, 1), std::exp(-380.0), 1e-180},
      {"LOGISTIC_Q(0)", LOGISTIC_Q(0, A, B), N, 0},
      {"LNLOGISTIC_Q(0)", LNLOGISTIC_Q(0, A, B, 2), A, 0},
      {"LNLOGISTIC_Q(1)", LNLOGISTIC_Q(1, A, B, 2), I, 0},
      {"LNLOGISTIC_SDF(A)", LNLOGISTIC_SDF(A, A, B, 2, 1), 1, 0},
      {"LOWMAX_Q(0)", LOWMAX_Q(0, A, B, 2), A + B, 0},
      {"LOWMAX_SDF(A + B)", LOWMAX_SDF(A + B, A, B, 2, 1), 1, 1e-15},
      {"LOWMAX_PDF below A + B", LOWMAX_PDF(A + B - 0.01, A, B, 2, 1), 0, 0},
      {"HYPERBOLICSECANT_Q(0.5)", HYPERBOLICSECANT_Q(0.5, A, B), A, 1e-15},
      {"HYPERBOLICSECANT_Q(0)", HYPERBOLICSECANT_Q(0, A, B), N, 0},
      // far tails where e^z overflows: the limits, not an overflow
      {"HYPERBOLICSECANT_SDF(z = 800)", HYPERBOLICSECANT_SDF(800, 0, 1, 1), 0, 0},
      {"HYPERBOLICSECANT_PDF(z = 800), H = 2", HYPERBOLICSECANT_PDF(800, 0, 1, 2), 0, 0},
      {"HYPERBOLICSECANT_SDF(z = 709.7)", HYPERBOLICSECANT_SDF(709.7, 0, 1, 1), 3.8466822743897406e-309, 1e-321},
      {"POWERFUNCTION_PDF(A; C = 1): 0^0", POWERFUNCTION_PDF(A, A, B, 1, 1), 1 / B, 1e-15},
      {"REVPOWERFUNCTION_PDF(A + B; C = 1): 0^0", REVPOWERFUNCTION_PDF(A + B, A, B, 1, 1), 1 / B, 1e-15},
      {"RINGINGEXP0_PDF(A)", RINGINGEXP0_PDF(A, A, B, 2, 1), 0, 0},
      {"RINGINGEXP180_SDF(A)", RINGINGEXP180_SDF(A, A, B, 2, 1), 1, 1e-15},
  });
}

// A location and a scale at the infinity sentinel: the quantile is the end
// of the support where the sum reaches it (the sentinel for the laws that
// end there, the top of the double range past it), and the survival and
// density at the lower end are the law's values, each without a fault (the
// traps are on).
TEST_F(DistEdges, LocationAndScaleAtTheSentinels) {
  const double I = INFPATTERN, N = NEGINFPATTERN, TOP = 1.7976931348623157e308;
  check({
      // the support [A + B, oo] is [oo, oo]
      {"LOWMAX_Q(0.5; 1e-300, oo, 3)", LOWMAX_Q(0.5, 1e-300, I, 3), I, 0},
      {"LOWMAX_Q(1 - 1e-16; 1e-300, oo, 1e4)", LOWMAX_Q(1 - 1e-16, 1e-300, I, 1e4), I, 0},
      {"LOWMAX_Q(1e-16; 1e300, oo, 0.5)", LOWMAX_Q(1e-16, 1e300, I, 0.5), I, 0},
      {"LOWMAX_Q(1e-16; oo, oo, 1)", LOWMAX_Q(1e-16, I, I, 1), I, 0},
      {"LOWMAX_Q(0.5; 1, 2, 1.5)", LOWMAX_Q(0.5, 1, 2, 1.5), 1 + 2 * std::pow(2.0, 1 / 1.5), 1e-15},
      // the support [A, oo]: the quantile never past the sentinel
      {"LNLOGISTIC_Q(1 - 1e-16; 1e-300, oo, 1e4)", LNLOGISTIC_Q(1 - 1e-16, 1e-300, I, 1e4), I, 0},
      {"LNLOGISTIC_Q(0.5; 1e300, oo, 1)", LNLOGISTIC_Q(0.5, 1e300, I, 1), I, 0},
      {"LNLOGISTIC_Q(0.5; oo, oo, 3)", LNLOGISTIC_Q(0.5, I, I, 3), I, 0},
      {"LNLOGISTIC_Q(0.5; oo, 1e300, 3)", LNLOGISTIC_Q(0.5, I, 1e300, 3), I, 0},
      // an infinite shape: ln f = ln C - ln(T - A) - C ln z, with no 2 C ln z formed
      {"LNLOGISTIC_PDF(3; 0, 0.5, oo)", LNLOGISTIC_PDF(3, 0, 0.5, I, 1), 0, 0},
      {"LNLOGISTIC_LNPDF(3; 0, 0.5, oo) / (-C ln 6)", LNLOGISTIC_LNPDF(3, 0, 0.5, I, 1) / (-I * std::log(6.0)), 1,
       1e-15},
      // the support [oo, oo + oo]: S = 1 at its lower end, f the power law's
      // limit there (a pole below a shape of 1, 1/B at 1, 0 above)
      {"POWERFUNCTION_SDF(oo; oo, oo, 2)", POWERFUNCTION_SDF(I, I, I, 2, 1), 1, 0},
      {"POWERFUNCTION_PDF(oo; oo, oo, 0.5)", POWERFUNCTION_PDF(I, I, I, 0.5, 1), I, 0},
      {"POWERFUNCTION_PDF(oo; oo, oo, 1)", POWERFUNCTION_PDF(I, I, I, 1, 1), 1 / I, 0},
      {"POWERFUNCTION_LNSDF(oo; oo, oo, 2)", POWERFUNCTION_LNSDF(I, I, I, 2, 1), 0, 0},
      {"POWERFUNCTION_Q(1 - 1e-16; oo, oo, 3)", POWERFUNCTION_Q(1 - 1e-16, I, I, 3), TOP, 0},
      {"POWERFUNCTION_Q(0.5; oo, 1, 3)", POWERFUNCTION_Q(0.5, I, 1, 3), I, 0},
      {"REVPOWERFUNCTION_SDF(oo; oo, oo, 2)", REVPOWERFUNCTION_SDF(I, I, I, 2, 1), 1, 0},
      {"REVPOWERFUNCTION_PDF(oo; oo, oo, 1e-300)", REVPOWERFUNCTION_PDF(I, I, I, 1e-300, 1), 1e-300 / I, 1e-320},
      {"REVPOWERFUNCTION_Q(0.5; oo, oo, 1e-300)", REVPOWERFUNCTION_Q(0.5, I, I, 1e-300), TOP, 0},
      {"REVPOWERFUNCTION_Q(1; oo, oo, 2)", REVPOWERFUNCTION_Q(1, I, I, 2), TOP, 0},
      // the support [A - B, A + B] reaches both ends of the range
      {"HORSESHOE_Q(1 - 1e-16; oo, oo, 1)", HORSESHOE_Q(1 - 1e-16, I, I, 1), TOP, 0},
      {"HORSESHOE_Q(1e-300; -oo, oo, 1)", HORSESHOE_Q(1e-300, N, I, 1), -TOP, 0},
      {"HORSESHOE_Q(0.5; oo, oo, 1)", HORSESHOE_Q(0.5, I, I, 1), I, 0},
  });
}

TEST_F(DistEdges, NormalBased) {
  const double A = 1.5, B = 0.8, I = INFPATTERN, N = NEGINFPATTERN;
  check({
      {"NORMAL_SDF(A)", NORMAL_SDF(A, A, B, 1), 0.5, 0},
      // the tails beyond 8 deviations are the tails, not 0 and 1 (R: pnorm,
      // dnorm); z = 8.5 is not exact in doubles, hence the tolerances
      {"NORMAL_SDF(z = 8.5)", NORMAL_SDF(8.5, 0, 1, 1), 9.4795348222033192e-18, 1e-28},
      {"NORMAL_SDF(z = -8.5)", NORMAL_SDF(A - 8.5 * B, A, B, 1), 1, 0},
      {"NORMAL_SDF(z = 8.5), H = 0", NORMAL_SDF(A + 8.5 * B, A, B, 0), 1, 0},
      {"NORMAL_SDF(z = 40): below the doubles", NORMAL_SDF(40, 0, 1, 1), 0, 0},
      // a spread of 0 is the point mass at the mean (it was the sentinel)
      {"NORMAL_SDF(B = 0) below the mean", NORMAL_SDF(1, A, 0, 1), 1, 0},
      {"NORMAL_SDF(B = 0) at the mean", NORMAL_SDF(A, A, 0, 1), 0.5, 0},
      {"NORMAL_PDF(B = 0) at the mean", NORMAL_PDF(A, A, 0, 1), I, 0},
      {"NORMAL_CDF(B = 0) above the mean", NORMAL_CDF(2, A, 0, 1), 1, 0},
      {"NORMAL_SDF(-oo, H = 0): direct", NORMAL_SDF(N, A, B, 0), 1, 0},
      {"NORMAL_SDF(+oo, H = 0): direct", NORMAL_SDF(I, A, B, 0), 0, 0},
      {"NORMAL_PDF(z = 8.5)", NORMAL_PDF(8.5, 0, 1, 1), 8.1662356316695502e-17, 1e-28},
      {"NORMAL_PDF(z = -40): below the doubles", NORMAL_PDF(-40, 0, 1, 1), 0, 0},
      {"NORMAL_PDF(B = 0)", NORMAL_PDF(1, A, 0, 1), 0, 0},
      {"NORMAL_PDF(A, A, 1)", NORMAL_PDF(A, A, 1, 1), 1 / std::sqrt(2 * M_PI), 1e-16},
      {"NORMAL_Q(0.5)", NORMAL_Q(0.5, A, B), A + B * INV_NORMAL(0.5), 0},
      // |X| has no mass below 0
      {"FOLDEDNORMAL_SDF(-1.2)", FOLDEDNORMAL_SDF(-1.2, 1, 1.5, 1), 1, 0},
      {"FOLDEDNORMAL_PDF(-1.2)", FOLDEDNORMAL_PDF(-1.2, 1, 1.5, 1), 0, 0},
      {"FOLDEDNORMAL_SDF(0)", FOLDEDNORMAL_SDF(0, 1, 1.5, 1), 1, 0},
      {"LOGNORMAL_SDF(2^-52)", LOGNORMAL_SDF(std::ldexp(1.0, -52), A, B, 0), 1, 0},
      {"LOGNORMAL_SDF(B = eps): direct", LOGNORMAL_SDF(2, A, MACHINEEPSILON, 0), 0, 0},
      {"LOGNORMAL_PDF(0)", LOGNORMAL_PDF(0, A, B, 1), 0, 0},
      {"ALPHA_SDF(0)", ALPHA_SDF(0, A, B, 0), 1, 0},
      {"ALPHA_PDF(0)", ALPHA_PDF(0, A, B, 1), 0, 0},
      {"BIRNBAUMSAUNDERS_SDF(0)", BIRNBAUMSAUNDERS_SDF(0, A, B, 1), 1, 0},
      {"BIRNBAUMSAUNDERS_PDF(-1)", BIRNBAUMSAUNDERS_PDF(-1, A, B, 1), 0, 0},
      {"INVGAUSSIAN_SDF(0)", INVGAUSSIAN_SDF(0, A, B, 1), 1, 0},
      {"INVGAUSSIAN_PDF(0)", INVGAUSSIAN_PDF(0, A, B, 1), 0, 0},
      {"RANDOMWALK_SDF(-1)", RANDOMWALK_SDF(-1, A, B, 1), 1, 0},
      {"RANDOMWALK_PDF(0)", RANDOMWALK_PDF(0, A, B, 1), 0, 0},
      {"SHIFTLOGNORMAL_SDF(A): direct", SHIFTLOGNORMAL_SDF(A, A, B, 0.7, 0), 1, 0},
      {"SHIFTLOGNORMAL_Q(0.5)", SHIFTLOGNORMAL_Q(0.5, A, B, 0.7), A + B, 0},
  });
}

TEST_F(DistEdges, GammaChiBetaTF) {
  const double A = 1.5, B = 0.8, C = 2.0, I = INFPATTERN, N = NEGINFPATTERN;
  check({
      {"GAMMA_SDF(T; A, 1) = e^-AT", GAMMA_SDF(2, A, 1, 1), std::exp(-3.0), 1e-15},
      {"GAMMA_SDF(0)", GAMMA_SDF(0, A, B, 2), 1, 0},
      {"GAMMA_PDF(0; A, 1) = A: 0^0", GAMMA_PDF(0, A, 1, 1), A, 1e-15},
      {"GAMMA_PDF(0; shape < 1): the limit", GAMMA_PDF(0, A, 0.5, 1), I, 0},
      {"GAMMA_PDF(-1)", GAMMA_PDF(-1, A, B, 1), 0, 0},
      {"CHISQUARED_SDF(T; 2, 1) = e^-T/2", CHISQUARED_SDF(3, 2, 1, 1), std::exp(-1.5), 1e-15},
      {"CHISQUARED_PDF(0; 2, 1) = 1/2: 0^0", CHISQUARED_PDF(0, 2, 1, 1), 0.5, 1e-15},
      {"CHISQUARED_PDF(T; A, B, 2) = 2 f S", CHISQUARED_PDF(2, 3, 1.5, 2),
       2 * CHISQUARED_PDF(2, 3, 1.5, 1) * CHISQUARED_SDF(2, 3, 1.5, 1), 1e-15},
      {"CHISQUARED_Q(0)", CHISQUARED_Q(0, 3, 1.5), 0, 0},
      {"CHISQUARED_Q(1)", CHISQUARED_Q(1, 3, 1.5), I, 0},
      {"BETA_PDF(0; 0.5, 2)", BETA_PDF(0, 0.5, 2, 1), I, 0},
      {"BETA_PDF(1; 2, 0.5)", BETA_PDF(1, 2, 0.5, 1), I, 0},
      {"BETA_PDF(0; 1, 2) = 2: 0^0", BETA_PDF(0, 1, 2, 1), 2, 1e-14},
      {"BETA_PDF(1; 2, 1) = 2: 0^0", BETA_PDF(1, 2, 1, 1), 2, 1e-14},
      {"BETA_SDF below 0", BETA_SDF(-0.1, 2, 3, 1), 1, 0},
      {"BETA_SDF above 1", BETA_SDF(1.1, 2, 3, 1), 0, 0},
      {"SUBBOTIN_SDF(A)", SUBBOTIN_SDF(A, A, B, C, 1), 0.5, 0},
      {"SUBBOTIN_Q(0.5)", SUBBOTIN_Q(0.5, A, B, C), A, 0},
      {"STUDENTT_SDF(0; A)", STUDENTT_SDF(0, 7, 1), 0.5, 1e-15},
      // the quantile is lower-tail: QUANTILE STUDENTT(0.975, 10) is +2.228
      {"STUDENTT_Q(0.975, 10)", STUDENTT_Q(0.975, 10), 2.2281388519649385, 1e-9},
      {"STUDENTT_Q(0.025, 10)", STUDENTT_Q(0.025, 10), -2.2281388519649385, 1e-9},
      {"F_PDF(0; 2, B) = 1: 0^0", F_PDF(0, 2, 7, 1), 1, 1e-14},
      {"F_PDF(0; 1, B): the limit", F_PDF(0, 1, 7, 1), I, 0},
      {"F_SDF(0)", F_SDF(0, 3, 7, 1), 1, 0},
      {"LNGAMMA_SDF at e^A", LNGAMMA_SDF(std::exp(0.5), 0.5, B, C, 2), 1, 0},
      {"LNGAMMA_SDF(T <= 0)", LNGAMMA_SDF(-1, 0.5, B, C, 2), 1, 0},
      {"LNGAMMA_PDF below e^A with H = 2: direct 0", LNGAMMA_PDF(1.2, 0.5, B, C, 2), 0, 0},
      {"GENGUMBEL_Q(1)", GENGUMBEL_Q(1, A, B, C), I, 0},
      {"GENGUMBEL_Q(0)", GENGUMBEL_Q(0, A, B, C), N, 0},
      {"GENGAMMA_Q(0)", GENGAMMA_Q(0, A, B, C), N, 0},
      {"CHI_Q(0)", CHI_Q(0, A, B, C), A, 0},
      {"MAXWELL_Q(0)", MAXWELL_Q(0, A, B), A, 0},
      {"INVGAMMA_Q(0)", INVGAMMA_Q(0, A, B), 0, 0},
      {"INVCHI_Q(0)", INVCHI_Q(0, A, B), 0, 0},
      {"INVGAMMA_Q(1)", INVGAMMA_Q(1, A, B), I, 0},
      {"SHIFTGAMMA_PDF(A; C = 1) = 1/B: 0^0", SHIFTGAMMA_PDF(A, A, B, 1, 1), 1 / B, 1e-15},
      {"CHI_PDF(A; C = 1)", CHI_PDF(A, A, B, 1, 1), std::sqrt(2 / M_PI) / B, 1e-15},
      {"INVBETA1_SDF below C", INVBETA1_SDF(1, 2, 3, 1.5, 1), 1, 0},
      {"INVBETA2_PDF(0; A = 1) = B/C: 0^0", INVBETA2_PDF(0, 1, 3, 1.5, 1), 3 / 1.5, 1e-14},
  });
}

// The gamma-based laws with a parameter at 1e300 or the infinity sentinel
// (taken as the number 2^1023 where the law has a value there), and the
// points where a power, a product or the quantile's root leaves the double
// range: the value, held at the sentinel where it is past the range, and no
// fault (the traps are on).
TEST_F(DistEdges, GammaFamilyAtTheEndsOfTheRange) {
  const double I = INFPATTERN, N = NEGINFPATTERN, lI = std::log(INFPATTERN);
  const double w = std::log(3.0) - 1.0;  // LNGAMMA's ln T - A at T = 3, A = 1
  check({
      // an infinite shape on a finite rate: the mass lies past 1e300
      {"GAMMA_PDF(1e300; 3, oo)", GAMMA_PDF(1e300, 3, I, 1), 0, 0},
      {"GAMMA_SDF(1e300; 3, oo)", GAMMA_SDF(1e300, 3, I, 1), 1, 0},
      // rate = shape = 2^1023: mean 1, spread 1e-154; the mode's density sqrt(a / 2 pi)
      {"GAMMA_SDF(0.5; oo, oo)", GAMMA_SDF(0.5, I, I, 1), 1, 0},
      {"GAMMA_PDF(0.5; oo, oo)", GAMMA_PDF(0.5, I, I, 1), 0, 0},
      {"GAMMA_PDF(1; oo, oo)", GAMMA_PDF(1, I, I, 1), std::sqrt(I / (2 * M_PI)), 1e141},
      // A^B T^(B - 1) = 1e150 * 4.5e161: the density past the range
      {"GAMMA_PDF(5e-324; 1e300, 0.5)", GAMMA_PDF(4.94e-324, 1e300, 0.5, 1), I, 0},
      {"GENGAMMA_PDF(1; 3, oo, 1e-10)", GENGAMMA_PDF(1, 3, I, 1e-10, 1),
       std::exp(std::log(1e-10) - std::exp(-1e-10 * lI) - std::lgamma(3.0) - 3e-10 * lI), 1e-23},
      {"GENGAMMA_Q(0.5; 3, 1e-300, 0.001) = 1e-300 u^1000", GENGAMMA_Q(0.5, 3, 1e-300, 0.001),
       1.483196172570392e+127, 1e117},
      {"LNGAMMA_PDF(3; 1, oo, 0.5)", LNGAMMA_PDF(3, 1, I, 0.5, 1),
       std::exp(-0.5 * std::log(w) - std::lgamma(0.5) - 0.5 * lI - std::log(3.0)), 1e-167},
      {"CHISQUARED_PDF(0; 3, 1e-300): s^k underflows", CHISQUARED_PDF(0, 3, 1e-300, 1), 0, 0},
      // u = (pi/2) 1e-600 lies below the double range, B u does not
      {"CHISQUARED_Q(1e-300; 1, 1e300)", CHISQUARED_Q(1e-300, 1, 1e300), M_PI / 2 * 1e-300, 1e-312},
      {"CHISQUARED_Q(0.5; 1e10, 1e300)", CHISQUARED_Q(0.5, 1e10, 1e300), I, 0},
      {"CHISQUARED_Q(0.5; oo, 3)", CHISQUARED_Q(0.5, I, 3), I, 0},
      {"INVCHI_Q(0.5; 1, oo)", INVCHI_Q(0.5, 1, I), I, 0},
      {"MAXWELL_Q(0.5; 1, oo)", MAXWELL_Q(0.5, 1, I), I, 0},
      {"MAXWELL_Q(1e-16; oo, oo)", MAXWELL_Q(1e-16, I, I), I, 0},
      {"SHIFTGAMMA_Q(0.5; oo, 1e300, 0.5)", SHIFTGAMMA_Q(0.5, I, 1e300, 0.5), I, 0},
      {"SUBBOTIN_Q(1e-300; -oo, 1e300, 1)", SUBBOTIN_Q(1e-300, N, 1e300, 1), N, 0},
      {"SUBBOTIN_Q(1 - 1e-16; oo, 1e300, 3)", SUBBOTIN_Q(1 - 1e-16, I, 1e300, 3), I, 0},
      // e^-x below the double range beside a small scale: ordinary densities
      {"SHIFTGAMMA_PDF(8e-8; 0, 1e-10, 30): e^-800", SHIFTGAMMA_PDF(800 * 1e-10, 0, 1e-10, 30, 1),
       6.4192646358919231e-285, 1e-294},
      {"CHISQUARED_PDF(1.6e-7; 60, 1e-10): e^-800", CHISQUARED_PDF(800 * 2e-10, 60, 1e-10, 1),
       3.2096323179461381e-285, 1e-294},
      {"INVCHI_PDF(2.5e-12; 100, 1e-10): e^-800", INVCHI_PDF(1e-10 / 40, 100, 1e-10, 1),
       6.8849207539190844e-254, 1e-263},
      {"MAXWELL_PDF(2.7e-9; 0, 1e-10): e^-729", MAXWELL_PDF(27e-10, 0, 1e-10, 1),
       4.1260574990382087e-304, 1e-313},
      // infinite degrees of freedom: the normal law, and F's point mass at 1
      {"STUDENTT_PDF(1e300; oo)", STUDENTT_PDF(1e300, I, 1), 0, 0},
      {"F_Q(1e-300; oo, oo)", F_Q(1e-300, I, I), 1, 0},
      {"F_Q(0.5; oo, oo)", F_Q(0.5, I, I), 1, 0},
  });
}

// The beta laws with both shapes at the infinity sentinel: C/T, T/(T + C)
// and T itself sit at 1/2, the law's mean, with S a step there; densities
// whose powers leave the range before the value does. No fault (the traps
// are on), no NaN.
TEST_F(DistEdges, BetaLawsAtShapesAtTheSentinel) {
  const double I = INFPATTERN, C = 1.5;
  // the density at the mean of Beta(a, a): 2 sqrt(2a) / sqrt(2 pi) for a = 2^1023
  const double f_mean = 2 * std::ldexp(1.0, 512) / std::sqrt(2 * M_PI);
  check({
      {"BETA_SDF at the mean", BETA_SDF(0.5, I, I, 1), 0.5, 0},
      {"BETA_SDF below the mean", BETA_SDF(0.3, I, I, 1), 1, 0},
      {"BETA_SDF above the mean", BETA_SDF(0.7, I, I, 1), 0, 0},
      {"BETA_LNSDF at the mean", BETA_LNSDF(0.5, I, I, 1), -std::log(2.0), 1e-15},
      {"BETA_PDF at the mean / its limit", BETA_PDF(0.5, I, I, 1) / f_mean, 1, 1e-13},
      {"BETA_PDF(0)", BETA_PDF(0, I, I, 1), 0, 0},
      {"BETA_PDF(1e-10)", BETA_PDF(1e-10, I, I, 1), 0, 0},
      {"INVBETA1_SDF(2C)", INVBETA1_SDF(2 * C, I, I, C, 1), 0.5, 0},
      {"INVBETA1_SDF(3C)", INVBETA1_SDF(3 * C, I, I, C, 1), 0, 0},
      {"INVBETA1_LNSDF(1.5C)", INVBETA1_LNSDF(1.5 * C, I, I, C, 1), 0, 0},
      {"INVBETA1_PDF(1e300; C = 1e-300)", INVBETA1_PDF(1e300, I, I, 1e-300, 1), 0, 0},
      {"INVBETA2_SDF(C)", INVBETA2_SDF(C, I, I, C, 1), 0.5, 0},
      {"INVBETA2_SDF(C/2)", INVBETA2_SDF(C / 2, I, I, C, 1), 1, 0},
      {"INVBETA2_PDF(0)", INVBETA2_PDF(0, I, I, 1, 1), 0, 0},
      {"INVBETA2_PDF(1e-300; C = I)", INVBETA2_PDF(1e-300, I, I, I, 1), 0, 0},
      // x^A y^B / (B(A, B) T) = 1.4e311 at T = 5e-324, C = 1e-300: the sentinel
      {"INVBETA2_PDF past the range", INVBETA2_PDF(4.9406564584124654e-324, 0.5, 0.5, 1e-300, 1), I, 0},
      // 2 e^(-z/2) past the range at z = -1418.5: S = 1, f = 0
      {"ASYMPTOTICRANGE_SDF(z = -1418.5)", ASYMPTOTICRANGE_SDF(-1418.5, 0, 1, 1), 1, 0},
      {"ASYMPTOTICRANGE_PDF(z = -1418.5)", ASYMPTOTICRANGE_PDF(-1418.5, 0, 1, 1), 0, 0},
  });
}

// The inverted beta laws with T and the scale C more than 1e290 apart:
// C/T and C/(T + C) are 1e-600, no double, and come as logarithms. With
// shapes of 1/2, I_u = (2/pi) asin(sqrt(u)): S = 2e-300/pi at u = 1e-600,
// and the density of the second law 1/(pi sqrt(T C)) where T is far below C
// (to the rounding of ln T and ln C, 1e-13 each).
TEST_F(DistEdges, InvertedBetaFarFromTheScale) {
  const double lnS = std::log(2 / M_PI) + std::log(1e-300);
  const double T = 2.4674011002723395e-300;
  check({
      {"INVBETA1_LNSDF(1e300; C = 1e-300)", INVBETA1_LNSDF(1e300, 0.5, 0.5, 1e-300, 1), lnS, 1e-12},
      {"INVBETA2_LNSDF(1e300; C = 1e-300)", INVBETA2_LNSDF(1e300, 0.5, 0.5, 1e-300, 1), lnS, 1e-12},
      {"INVBETA1_SDF(1e300; C = 1e-300) / 2e-300/pi",
       INVBETA1_SDF(1e300, 0.5, 0.5, 1e-300, 1) / (2e-300 / M_PI), 1, 1e-12},
      {"INVBETA2_LNPDF(2.5e-300; C = 1e300)", INVBETA2_LNPDF(T, 0.5, 0.5, 1e300, 1),
       -std::log(M_PI) - 0.5 * std::log(T * 1e300), 1e-12},
      {"INVBETA1_LNPDF(1e300; C = 1e-300): u^A / (B(A, B) T)", INVBETA1_LNPDF(1e300, 0.5, 0.5, 1e-300, 1),
       std::log(1e-300) - std::log(M_PI) - std::log(1e300), 1e-12},
  });
}

TEST_F(DistEdges, LifetimeLaws) {
  const double A = 1.5, B = 0.8, C = 2.0, I = INFPATTERN, N = NEGINFPATTERN;
  check({
      {"EXPONENTIAL_SDF(0)", EXPONENTIAL_SDF(0, A, 3), 1, 0},
      // Gumbel tails where e^-z (largest) or e^z (smallest) overflows
      {"LARGEEXTREME1_SDF(z = -800)", LARGEEXTREME1_SDF(-800, 0, 1, 1), 1, 0},
      {"LARGEEXTREME1_PDF(z = -800)", LARGEEXTREME1_PDF(-800, 0, 1, 2), 0, 0},
      {"GUMBEL tail meets the limit", LARGEEXTREME1_SDF(-709.7, 0, 1, 1), 1, 0},
      {"SMALLEXTREME1_SDF(z = 800)", SMALLEXTREME1_SDF(800, 0, 1, 1), 0, 0},
      {"SMALLEXTREME1_PDF(z = 800)", SMALLEXTREME1_PDF(800, 0, 1, 2), 0, 0},
      {"EXPONENTIAL_PDF(0)", EXPONENTIAL_PDF(0, A, 1), A, 0},
      {"EXPONENTIAL_Q(0.5)", EXPONENTIAL_Q(0.5, A), std::log(2.0) / A, 1e-15},
      {"GOMPERTZ_SDF(B = 0)", GOMPERTZ_SDF(2, A, 0, 1), std::exp(-3.0), 1e-15},
      {"GOMPERTZ_Q(B = 0)", GOMPERTZ_Q(0.3, A, 0), -std::log(0.7) / A, 1e-15},
      {"GOMPERTZ_SDF, B < 0, large T", GOMPERTZ_SDF(200, 0.5, -0.3, 1), 0, 1e-12},
      {"GOMPERTZ_Q(1)", GOMPERTZ_Q(1, A, B), I, 0},
      // the density at 0 is the hazard there (S(0) = 1)
      {"GOMPERTZ_PDF(0) = A", GOMPERTZ_PDF(0, A, B, 1), A, 1e-15},
      {"GOMPERTZ_PDF(0), B < 0: A / (1 - e^(A/B))", GOMPERTZ_PDF(0, 0.5, -0.3, 1), 0.5 / (1 - std::exp(0.5 / -0.3)), 1e-15},
      {"MAKEHAM_PDF(0) = A + B", MAKEHAM_PDF(0, 0.2, 0.05, 0.1, 1), 0.25, 1e-16},
      {"MAKEHAM with B = 0 is exponential", MAKEHAM_SDF(3, 0.2, 0, 0.1, 1), EXPONENTIAL_SDF(3, 0.2, 1), 0},
      {"MIXMAKEHAM, P = 1: MAKEHAM with A1", MIXMAKEHAM_SDF(3, 1, 0.2, 0.7, 0.05, 0.1, 1), MAKEHAM_SDF(3, 0.2, 0.05, 0.1, 1), 0},
      {"MIXMAKEHAM, P = 0: MAKEHAM with A2", MIXMAKEHAM_PDF(3, 0, 0.2, 0.7, 0.05, 0.1, 1), MAKEHAM_PDF(3, 0.7, 0.05, 0.1, 1), 0},
      {"MIXMAKEHAM_PDF, H = 2: (2 f S)^2", MIXMAKEHAM_PDF(3, 0.4, 0.2, 0.7, 0.05, 0.1, 2),
       std::pow(2 * MIXMAKEHAM_PDF(3, 0.4, 0.2, 0.7, 0.05, 0.1, 1) * MIXMAKEHAM_SDF(3, 0.4, 0.2, 0.7, 0.05, 0.1, 1), 2), 1e-15},
      {"FL2PT_PDF(-1)", FL2PT_PDF(-1, 0.3, 0.5, 2, 1), 0, 0},
      {"FL2PT_SDF(0)", FL2PT_SDF(0, 0.3, 0.5, 2, 1), 1, 0},
      {"SMALLEXTREME2_SDF(A - B) = e^-1", SMALLEXTREME2_SDF(A - B, A, B, C, 1), std::exp(-1.0), 1e-15},
      {"SMALLEXTREME2_SDF above A", SMALLEXTREME2_SDF(A + 0.1, A, B, C, 1), 0, 0},
      {"SMALLEXTREME2_PDF(A): the limit 0", SMALLEXTREME2_PDF(A, A, B, C, 1), 0, 0},
      {"SMALLEXTREME2_Q(1)", SMALLEXTREME2_Q(1, A, B, C), A, 0},
      {"SMALLEXTREME2_Q(0)", SMALLEXTREME2_Q(0, A, B, C), N, 0},
      {"LARGEEXTREME2_SDF(A + B) = 1 - e^-1", LARGEEXTREME2_SDF(A + B, A, B, C, 1), 1 - std::exp(-1.0), 1e-15},
      {"LARGEEXTREME2_PDF(A + B) = C e^-1 / B", LARGEEXTREME2_PDF(A + B, A, B, C, 1), C * std::exp(-1.0) / B, 1e-15},
      {"LARGEEXTREME2_PDF(A): the limit 0", LARGEEXTREME2_PDF(A, A, B, C, 1), 0, 0},
      {"LARGEEXTREME2_PDF just above A", LARGEEXTREME2_PDF(A + 1e-300, A, B, C, 1), 0, 0},
      {"LARGEEXTREME2_Q(0)", LARGEEXTREME2_Q(0, A, B, C), A, 0},
      {"PARETO_SDF(A)", PARETO_SDF(A, A, B, 1), 1, 0},
      {"PARETO_PDF(A) = B/A", PARETO_PDF(A, A, B, 1), B / A, 1e-15},
      {"WEIBULL_SDF(A) = e^-1", WEIBULL_SDF(A, A, B, 1), std::exp(-1.0), 1e-15},
      {"WEIBULL_PDF(0; B > 1)", WEIBULL_PDF(0, A, 2.5, 1), 0, 0},
      {"WEIBULL_PDF(0; B = 1) = 1/A: 0^0", WEIBULL_PDF(0, A, 1, 1), 1 / A, 1e-15},
      {"WEIBULL_PDF(0; B < 1): the limit", WEIBULL_PDF(0, 0.1, 0.5, 1), I, 0},
      {"SHIFTWEIBULL_Q(0)", SHIFTWEIBULL_Q(0, A, B, C), A, 0},
      {"RAYLEIGH_PDF(T, A, 2) = f^2", RAYLEIGH_PDF(1.1, A, 2), std::pow(RAYLEIGH_PDF(1.1, A, 1), 2), 1e-15},
      {"RAYLEIGH_Q(0)", RAYLEIGH_Q(0, A), 0, 0},
      {"HYPO2EXP_SDF(0)", HYPO2EXP_SDF(0, A, B, 3), 1, 0},
      // equal rates: the two-stage Erlang law
      {"HYPO2EXP_SDF(A = B)", HYPO2EXP_SDF(2, A, A, 1), (1 + 3.0) * std::exp(-3.0), 1e-15},
      {"HYPO2EXP_PDF(A = B)", HYPO2EXP_PDF(2, A, A, 1), A * A * 2 * std::exp(-3.0), 1e-15},
      {"HYPO2EXP nearly equal rates", HYPO2EXP_SDF(2, A, A * (1 + 1e-9), 1), (1 + 3.0) * std::exp(-3.0), 1e-7},
      {"LINEARHAZ_PDF(0) = 2 A: the hazard A there, H = 2", LINEARHAZ_PDF(0, A, B, 2), 2 * A, 1e-15},
      {"ATRESIA_SDF(T, .., 2) = S^2", ATRESIA_SDF(2, 0.5, 2, 0.3, 2), std::pow(ATRESIA_SDF(2, 0.5, 2, 0.3, 1), 2), 1e-15},
      {"ATRESIA_SDF at negative T", ATRESIA_SDF(-1, 0.5, 2, 0.3, 1), std::exp(2 * 0.3 * std::exp(-1.0)), 1e-15},
      {"FDEPLETE_SDF", FDEPLETE_SDF(-2, 0.5), std::exp(1.0), 1e-15},
      {"GAMMAFRAIL_SDF(0)", GAMMAFRAIL_SDF(0, 0.7, 1.8, 1), 1, 0},
  });
}

}  // namespace

// A scale of 0 is the law's limit, a point mass (S 1 below it and 0 above,
// at it the law's own value there; f 0 off it and the infinity sentinel at
// it), where the plain formula divided 0 by 0. Degrees of freedom at or
// below 0, a negative scale or shape: no law, a run-time error.
TEST_F(DistEdges, ZeroScaleIsAPointMass) {
  const double oo = INFPATTERN;
  check({
      {"WEIBULL f(0; 0, 2)", WEIBULL_PDF(0.0, 0.0, 2.0, 1.0), oo, 0},
      {"WEIBULL S(0; 0, 2)", WEIBULL_SDF(0.0, 0.0, 2.0, 1.0), 1, 0},
      {"WEIBULL S(1; 0, 2)", WEIBULL_SDF(1.0, 0.0, 2.0, 1.0), 0, 0},
      {"WEIBULL lnS(1; 0, 2)", WEIBULL_LNSDF(1.0, 0.0, 2.0, 1.0), -INFINITY, 0},
      {"DISK f(0.5; 0.5, 0)", DISK_PDF(0.5, 0.5, 0.0, 1.0), oo, 0},
      {"DISK S(0.4; 0.5, 0)", DISK_SDF(0.4, 0.5, 0.0, 1.0), 1, 0},
      {"DISK S(1; 0.5, 0)", DISK_SDF(1.0, 0.5, 0.0, 1.0), 0, 0},
      {"HORSESHOE f(-1; -1, 0, 1.7)", HORSESHOE_PDF(-1.0, -1.0, 0.0, 1.7, 1.0), oo, 0},
      {"HORSESHOE S(-1; -1, 0, 1.7): the symmetric law's 1/2", HORSESHOE_SDF(-1.0, -1.0, 0.0, 1.7, 1.0), 0.5, 0},
      {"CHI f(1; 1, 0, 1)", CHI_PDF(1.0, 1.0, 0.0, 1.0, 1.0), oo, 0},
      {"CHI S(2; 1, 0, 1)", CHI_SDF(2.0, 1.0, 0.0, 1.0, 1.0), 0, 0},
      {"CHI lnf(2; 1, 0, 1)", CHI_LNPDF(2.0, 1.0, 0.0, 1.0, 1.0), -INFINITY, 0},
      {"RANDOMWALK f(0.01; 1, 0)", RANDOMWALK_PDF(0.01, 1.0, 0.0, 1.0), 0, 0},
      {"RANDOMWALK S(0.01; 1, 0)", RANDOMWALK_SDF(0.01, 1.0, 0.0, 1.0), 0, 0},
      {"COMPOUNDEXTREME f(1; 0, 1, 1): A = 0", COMPOUNDEXTREME_PDF(1.0, 0.0, 1.0, 1.0, 1.0), 0, 0},
      {"COMPOUNDEXTREME S(1; 0, 1, 1)", COMPOUNDEXTREME_SDF(1.0, 0.0, 1.0, 1.0, 1.0), 0, 0},
  });
  EXPECT_EXIT(STUDENTT_PDF(-1e300, 0.0, 1.0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(WEIBULL_PDF(1.0, -2.0, 3.0, 1.0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(DISK_SDF(1.0, 0.5, -1.0, 1.0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(NORMAL_PDF(0.0, 0.0, -1.0, 1.0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(NORMAL_LNSDF(0.0, 0.0, -1.0, 1.0), ::testing::ExitedWithCode(1), "");
}
