// The log forms of the normal-based and location-scale laws under the hazard
// multiplier, and the ends those laws meet in a fit: ln S^H and ln(H f
// S^(H-1)) agree with the logarithms of the values where these are doubles
// and stay finite where they underflow; sentinel and extreme arguments give
// the limits without a floating-point fault. The values themselves are
// checked against R in dist_tails (tests/reference/tails_normal.csv,
// tails_locscale.csv).
#include <cmath>
#include <vector>

#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "tests/unit/fpe_env.h"

namespace {

class DistTailsNormal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { INIT_MATH(); }
};

struct body_case {
  DF_TYPES code;
  std::vector<double> params;
  std::vector<double> t;  // points where f and S are ordinary doubles
};

// One row per code of the two sub-lists.
const std::vector<body_case>& body_cases() {
  static const std::vector<body_case> cases = {
      {DF_NORMAL, {1, 2}, {-3, 0.5, 4}},
      {DF_GAUSSIAN, {1, 2}, {-3, 0.5, 4}},
      {DF_LOGNORMAL, {0.5, 0.8}, {0.3, 1.5, 6}},
      {DF_LNNORMAL, {0.5, 0.8}, {0.3, 1.5, 6}},
      {DF_SHIFTLOGNORMAL, {1, 2, 0.7}, {1.5, 3, 9}},
      {DF_FOLDEDNORMAL, {1, 1.5}, {0.2, 1, 4}},
      {DF_ALPHA, {2, 1}, {0.3, 0.6, 3}},
      {DF_BIRNBAUMSAUNDERS, {1, 0.5}, {0.5, 1, 2.5}},
      {DF_INVGAUSSIAN, {1, 2}, {0.5, 2, 6}},
      {DF_RANDOMWALK, {1, 2}, {0.5, 2, 6}},
      {DF_LAPLACE, {1, 0.5}, {0.2, 1.3, 3}},
      {DF_LOGISTIC, {1, 0.5}, {-1, 1.2, 3}},
      {DF_CAUCHY, {1, 0.5}, {-4, 0.9, 7}},
      {DF_HYPERBOLICSECANT, {0, 1}, {-2, 0.3, 2}},
      {DF_POWERFUNCTION, {0, 1, 2.5}, {0.2, 0.6, 0.95}},
      {DF_REVPOWERFUNCTION, {0, 1, 2.5}, {0.05, 0.4, 0.8}},
      {DF_DANIELS, {}, {0.1, 1, 20}},
      {DF_LOWMAX, {0, 1, 2}, {1.2, 3, 40}},
      {DF_LNLOGISTIC, {0, 1, 2}, {0.3, 1, 5}},
      {DF_ASYMPTOTICRANGE, {0, 1}, {-2, 0.5, 4}},
  };
  return cases;
}

PARAM_ARRAY_TYPE params_of(const std::vector<double>& p) {
  PARAM_ARRAY_TYPE P{};
  for (size_t j = 0; j < p.size(); j++) P[j + 1] = p[j];
  return P;
}

TEST_F(DistTailsNormal, LogFormsAreTheLogarithmsOfTheValuesUnderTheMultiplier) {
  for (const body_case& c : body_cases()) {
    const PARAM_ARRAY_TYPE P = params_of(c.params);
    for (double t : c.t) {
      for (double H : {1.0, 0.5, 2.0, 0.0}) {
        const double s = STD_SDF(c.code, t, P, H), f = STD_PDF(c.code, t, P, H);
        const double ls = STD_LNSDF(c.code, t, P, H), lf = STD_LNPDF(c.code, t, P, H);
        const char* name = DF_INFO[c.code].NAME;
        EXPECT_NEAR(ls, std::log(s), 1e-13 * std::max(1.0, std::fabs(ls))) << name << " lnS t=" << t << " H=" << H;
        if (H != 0.0) {
          EXPECT_NEAR(lf, std::log(f), 1e-12 * std::max(1.0, std::fabs(lf))) << name << " lnf t=" << t << " H=" << H;
        }
      }
    }
  }
}

// Far in a tail S and f are 0 as doubles; their logarithms under H are H ln S
// and ln H + ln f + (H - 1) ln S, finite (the H = 1 values come from the
// tables against R).
TEST_F(DistTailsNormal, LogFormsStayFiniteWhereTheValuesUnderflow) {
  struct tail_case {
    DF_TYPES code;
    std::vector<double> params;
    double t;
  };
  const tail_case cases[] = {
      {DF_NORMAL, {0, 1}, 40},          {DF_LOGNORMAL, {0, 1}, 1e20},
      {DF_INVGAUSSIAN, {1e-3, 1}, 0.5}, {DF_LOGISTIC, {0, 1}, 800},
      {DF_LAPLACE, {0, 1}, 800},        {DF_LOWMAX, {0, 1, 1e3}, 1e100},
      {DF_LNLOGISTIC, {0, 1, 1e3}, 1e100},
  };
  for (const tail_case& c : cases) {
    const PARAM_ARRAY_TYPE P = params_of(c.params);
    const char* name = DF_INFO[c.code].NAME;
    EXPECT_EQ(STD_SDF(c.code, c.t, P, 1.0), 0.0) << name;
    const double ls1 = STD_LNSDF(c.code, c.t, P, 1.0), lf1 = STD_LNPDF(c.code, c.t, P, 1.0);
    ASSERT_TRUE(std::isfinite(ls1) && ls1 < -700) << name << " " << ls1;
    ASSERT_TRUE(std::isfinite(lf1)) << name;
    EXPECT_NEAR(STD_LNSDF(c.code, c.t, P, 3.0), 3 * ls1, 1e-13 * std::fabs(3 * ls1)) << name;
    EXPECT_NEAR(STD_LNPDF(c.code, c.t, P, 3.0), std::log(3.0) + lf1 + 2 * ls1,
                1e-13 * std::fabs(lf1 + 2 * ls1))
        << name;
  }
}

// Arguments a fit or a quantile search can hand over: the infinity
// sentinels, points thousands of scales out with a scale of 1e-10. Each
// gives S in [0, 1], a density >= 0, and no trap (the traps are on here).
TEST_F(DistTailsNormal, ExtremeArgumentsGiveTheLimitsWithoutAFault) {
  const double I = INFPATTERN, N = NEGINFPATTERN;
  const DF_TYPES codes[] = {DF_NORMAL,     DF_LOGNORMAL,    DF_SHIFTLOGNORMAL, DF_FOLDEDNORMAL,
                            DF_ALPHA,      DF_INVGAUSSIAN,  DF_RANDOMWALK,     DF_BIRNBAUMSAUNDERS,
                            DF_LAPLACE,    DF_LOGISTIC,     DF_CAUCHY,         DF_HYPERBOLICSECANT,
                            DF_LOWMAX,     DF_LNLOGISTIC,   DF_DANIELS,        DF_ASYMPTOTICRANGE};
  for (DF_TYPES code : codes) {
    const int n = DF_INFO[code].N;
    for (double scale : {1e-10, 1.0, 1e10}) {
      PARAM_ARRAY_TYPE P{};
      // a location (or shape) of 0.5 and the scale, a shape of 2
      if (n >= 1) P[1] = (code == DF_INVGAUSSIAN || code == DF_RANDOMWALK || code == DF_ALPHA) ? scale : 0.5;
      if (n >= 2) P[2] = scale;
      if (n >= 3) P[3] = 2;
      if (code == DF_SHIFTLOGNORMAL) P[3] = 0.7;
      for (double t : {N, -1e300, -1e10, 0.0, 1e-300, 1e10, 1e300, I}) {
        const double s = STD_SDF(code, t, P, 1.0), f = STD_PDF(code, t, P, 1.0);
        EXPECT_TRUE(s >= 0.0 && s <= 1.0) << DF_INFO[code].NAME << " S(" << t << ") = " << s;
        EXPECT_TRUE(f >= 0.0) << DF_INFO[code].NAME << " f(" << t << ") = " << f;
        EXPECT_FALSE(std::isnan(STD_LNSDF(code, t, P, 1.0))) << DF_INFO[code].NAME << " t " << t;
        EXPECT_FALSE(std::isnan(STD_LNPDF(code, t, P, 1.0))) << DF_INFO[code].NAME << " t " << t;
      }
    }
  }
}

}  // namespace
