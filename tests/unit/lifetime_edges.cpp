// The lifetime laws (numeric/problib_lifetime.cpp) at the ends of their
// ranges, through the dispatch the likelihood calls: every time from minus
// to plus infinity (the sentinels, as a censored row's upper bound gives
// them), parameters at their constraints (a rate or initial hazard of 0, a
// scale of 0) and far out in the range a fit reaches. With the traps on, no
// call may fault; S stays in [0, 1] (1 for ever where the hazard is 0), f is
// never negative, and the log forms agree with the values wherever these
// are normal doubles and are never NaN.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "tests/unit/fpe_env.h"

namespace {

struct law {
  DF_TYPES code;
  std::vector<double> p;  // P[1..]
  bool fails = true;      // false: a hazard of 0 throughout, S = 1 for ever
};

class LifetimeEdges : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { INIT_MATH(); }
};

TEST_F(LifetimeEdges, EveryTimeEveryLawNoFaultAndInRange) {
  const std::vector<law> laws = {
      {DF_EXPO, {2.0}}, {DF_EXPO, {0.0}, false}, {DF_EXPO, {1e10}},
      {DF_SHIFTEXP, {-5.0, 1e-10}}, {DF_SHIFTEXP, {1e3, 1e10}},
      {DF_GOMPERTZ, {0.05, 0.1}}, {DF_GOMPERTZ, {0.0, 2.0}, false}, {DF_GOMPERTZ, {0.5, -0.3}},
      {DF_GOMPERTZ, {1e-3, 1e-12}}, {DF_GOMPERTZ, {1e4, 5.0}},
      {DF_MAKEHAM, {0.2, 0.05, 0.1}}, {DF_MAKEHAM, {0.0, 0.0, 2.5}, false}, {DF_MAKEHAM, {1e-3, 2.0, -0.5}},
      {DF_SILER, {0.3, 0.8, 0.01, 1e-4, 0.1}}, {DF_SILER, {0.0, 0.0, 0.0, 0.0, 0.0}, false},
      {DF_MIXMAKEHAM, {0.4, 0.2, 0.7, 0.05, 0.1}}, {DF_MIXMAKEHAM, {1.0, 0.0, 0.0, 0.0, 0.0}, false},
      {DF_FL2PT, {0.3, 0.5, 2.0}}, {DF_HYPER2EXP, {0.0, 0.0, 1e10}},
      {DF_LARGEEXTREME1, {1.0, 2.0}}, {DF_GUMBEL, {-3.0, 1e-10}}, {DF_SMALLEXTREME1, {5.0, 1e10}},
      {DF_LARGEEXTREME2, {1.0, 2.0, 1.5}}, {DF_LARGEEXTREME2, {0.0, 1e-10, 1e-3}},
      {DF_SMALLEXTREME2, {1.0, 2.0, 1.5}}, {DF_SMALLEXTREME2, {0.0, 1.0, 1e4}},
      {DF_PARETO, {1.5, 2.2}}, {DF_PARETO, {1e-10, 1e4}},
      {DF_SHIFTWEIBULL, {1.0, 2.0, 1.5}}, {DF_SHIFTWEIBULL, {1.0, 0.0, 0.5}},
      {DF_SHIFTWEIBULL, {0.0, 1e10, 1e4}},
      {DF_GAMMAFRAIL, {0.7, 1.8}}, {DF_GAMMAFRAIL, {0.0, 1.0}, false}, {DF_GAMMAFRAIL, {2.0, 1e4}},
      {DF_RAYLEIGH, {1e-10}}, {DF_HYPO2EXP, {1.5, 1.5}}, {DF_HYPO2EXP, {0.0, 1e10}, false},
      {DF_LINEARHAZ, {1e-10, 1e-10}}, {DF_LINEARHAZ, {1e4, 1e10}},
  };
  const double I = INFPATTERN, N = NEGINFPATTERN;
  const std::vector<double> times = {N, -1e300, -1.0, 0.0, 1e-300, 1e-10, 1.0, 1.5, 40.0, 1e10, 1e300, I};
  for (const law& l : laws) {
    PARAM_ARRAY_TYPE P{};
    for (size_t j = 0; j < l.p.size(); j++) P[j + 1] = l.p[j];
    for (double t : times) {
      for (double H : {1.0, 0.5, 3.0}) {
        char where[160];
        std::snprintf(where, sizeof where, "%s(%g; %g ...), H = %g", DF_INFO[l.code].NAME, t, l.p[0], H);
        SCOPED_TRACE(where);
        const double S = STD_SDF(l.code, t, P, H);
        const double lnS = STD_LNSDF(l.code, t, P, H);
        EXPECT_TRUE(S >= 0.0 && S <= 1.0) << S;
        EXPECT_FALSE(std::isnan(lnS));
        if (S > 1e-300) {
          EXPECT_NEAR(lnS, std::log(S), 1e-12 * std::fmax(1.0, std::fabs(lnS)));
        }
        // (the likelihood turns the sentinel times into S = 0 before it calls
        // the laws; here they are numbers near 9e307, and heavy tails such as
        // a Frechet of shape 1e-3 still hold a fair part of their mass there)
        if (!l.fails) {
          EXPECT_EQ(S, 1.0);
        }
        // The density at an infinite time is only ever met with H = 1.
        if (t == I && H != 1.0) continue;
        const double f = STD_PDF(l.code, t, P, H);
        const double lnf = STD_LNPDF(l.code, t, P, H);
        EXPECT_GE(f, 0.0);
        EXPECT_FALSE(std::isnan(lnf));
        if (f > 1e-300 && f < 1e300) {
          EXPECT_NEAR(lnf, std::log(f), 1e-12 * std::fmax(1.0, std::fabs(lnf)));
        }
      }
    }
  }
}

// Parameters at the edge of their constraints give the law's limit.
TEST_F(LifetimeEdges, LimitsAtTheConstraints) {
  const double I = INFPATTERN;
  struct row {
    const char* what;
    double got, want;
  } rows[] = {
      {"a rate of 0 never fails", EXPONENTIAL_SDF(5.0, 0.0, 1.0), 1.0},
      {"its quantile is +oo", EXPONENTIAL_Q(0.5, 0.0), I},
      {"an initial hazard of 0 never fails", GOMPERTZ_SDF(1e300, 0.0, 2.0, 1.0), 1.0},
      {"its quantile is +oo", GOMPERTZ_Q(0.5, 0.0, 0.1), I},
      {"and its density is 0", GOMPERTZ_PDF(I, 0.0, 2.0, 1.0), 0.0},
      {"the Gompertz density at 0 is the hazard there", GOMPERTZ_PDF(0.0, 0.05, 0.1, 1.0), 0.05},
      {"the linear hazard's density at 0 is A", LINEARHAZ_PDF(0.0, 0.3, 0.2, 1.0), 0.3},
      {"a shifted Weibull of scale 0 at its origin", SHIFTWEIBULL_SDF(1.0, 1.0, 0.0, 2.0, 1.0), 1.0},
      {"and past it", SHIFTWEIBULL_SDF(1.5, 1.0, 0.0, 2.0, 1.0), 0.0},
      {"a frailty shape of 1e4 (B^(B+1) leaves the range): (1 + 2e-4)^-1e4",
       GAMMAFRAIL_SDF(1.0, 2.0, 1e4, 1.0), std::exp(-1e4 * std::log1p(2e-4))},
      {"and its density, 2 (1 + 2e-4)^-10001", GAMMAFRAIL_PDF(1.0, 2.0, 1e4, 1.0),
       2.0 * std::exp(-10001.0 * std::log1p(2e-4))},
      {"Pareto f where A^B and T^(B+1) leave the range", PARETO_PDF(1.5e10, 1e10, 100.0, 1.0),
       100.0 / 1.5e10 * std::pow(1.5, -100.0)},
      {"Frechet S near its origin (z^-C past the range)", LARGEEXTREME2_SDF(1e-300, 0.0, 2.0, 1.5, 1.0), 1.0},
      {"and its density there", LARGEEXTREME2_PDF(1e-300, 0.0, 2.0, 1.5, 1.0), 0.0},
      // The Weibull where T/A or (T/A)^B leaves the double range: from
      // logarithms, e^-(e^(B ln(T/A))).
      {"Weibull S with T/A = 1e310: e^-(e^(0.001 ln 1e310))", WEIBULL_SDF(1e10, 1e-300, 0.001, 1.0),
       std::exp(-std::exp(0.001 * (std::log(1e10) - std::log(1e-300))))},
      {"Weibull S just above the scale at a shape of 1e4 ((1.1)^1e4 overflows)",
       WEIBULL_SDF(1.1, 1.0, 1e4, 1.0), 0.0},
      {"and its density", WEIBULL_PDF(1.1, 1.0, 1e4, 1.0), 0.0},
      {"Weibull f at the scale, shape 1e4: 1e4 e^-1", WEIBULL_PDF(1.0, 1.0, 1e4, 1.0), 1e4 * std::exp(-1.0)},
      {"Weibull f below the scale at a shape of 1e4: 1e4 0.99^9999 e^-(0.99^1e4)",
       WEIBULL_PDF(0.99, 1.0, 1e4, 1.0), 1e4 * std::exp(9999.0 * std::log(0.99) - std::exp(1e4 * std::log(0.99)))},
      {"Weibull f at a scale of 1e-300, shape 3 (x^3 overflows)", WEIBULL_PDF(1e-10, 1e-300, 3.0, 1.0), 0.0},
      {"Weibull S at a shape at the sentinel, T = A: e^-1", WEIBULL_SDF(2.0, 2.0, I, 1.0), std::exp(-1.0)},
      {"and just below A: 1", WEIBULL_SDF(1.999, 2.0, I, 1.0), 1.0},
      {"Weibull Q near 1 at a scale at the sentinel stays at it", WEIBULL_Q(1.0 - 1e-16, I, 1e4), I},
  };
  for (const row& r : rows) EXPECT_NEAR(r.got, r.want, 1e-12 * std::fabs(r.want) + 1e-300) << r.what;
}

}  // namespace
