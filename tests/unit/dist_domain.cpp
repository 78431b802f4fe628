// The domain of every law's parameters, through the dispatchers (STD_PDF,
// STD_SDF, their logarithms and the lower tails, the calls a program's PDF
// terms and the likelihood make): a scale, shape, rate or proportion that
// leaves the law undefined ends the run with the error naming the law and
// the parameter, from every function alike; a location-scale law at a
// scale of 0 is the point mass at its location. Before, these gave
// negative densities, survivals above 1, NaNs or a division of 0 by 0.
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_mathlib_child.h"

namespace {

PARAM_ARRAY_TYPE params(const std::vector<double>& p) {
  PARAM_ARRAY_TYPE P{};
  for (size_t j = 0; j < p.size(); j++) P[int(j) + 1] = p[j];
  return P;
}

const char* const FN_NAME[] = {"f", "S", "ln f", "ln S", "F", "ln F"};
double call(int fn, DF_TYPES f, double t, const PARAM_ARRAY_TYPE& P, double h) {
  switch (fn) {
    case 0: return STD_PDF(f, t, P, h);
    case 1: return STD_SDF(f, t, P, h);
    case 2: return STD_LNPDF(f, t, P, h);
    case 3: return STD_LNSDF(f, t, P, h);
    case 4: return STD_CDF(f, t, P, h);
    default: return STD_LNCDF(f, t, P, h);
  }
}

// A law, its parameters with one outside the domain, a time inside the
// support, and the error line every function ends the run with.
struct bad_case {
  DF_TYPES f;
  std::vector<double> p;
  double t;
  const char* line;
};

const bad_case BAD[] = {
    // Gave a negative density (-0.18 at t = 2) and ln f NaN.
    {DF_WEIBULL, {2, -1}, 2, "Bad WEIBULL shape (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_WEIBULL, {2, 0}, 2, "Bad WEIBULL shape (2nd) parameter should be > 0 but =  0"},
    // S above 1 and f below 0.
    {DF_CAUCHY, {0, -1}, 0.5, "Bad CAUCHY scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_EXPO, {-1}, 2, "Bad EXPONENTIAL hazard (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_GUMBEL, {0, -1}, 0.5, "Bad GUMBEL scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_LARGEEXTREME1, {0, -1}, 0.5, "Bad LARGEEXTREME1 scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_LAPLACE, {0, -1}, 0.5, "Bad LAPLACE scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_LOGISTIC, {0, -1}, 0.5, "Bad LOGISTIC scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_HYPO2EXP, {-1, 2}, 1, "Bad HYPO2EXP hazard (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_HYPER2EXP, {0.3, 1, -1}, 1, "Bad HYPER2EXP hazard (3rd) parameter should be > 0 but = -1.0E+000"},
    {DF_FL2PT, {-1, 1, 3}, 1, "Bad FL2PT proportion (1st) parameter should be > 0 and < 1 but = -1.0E+000"},
    {DF_MAKEHAM, {0.1, -1, 0.3}, 5,
     "Bad MAKEHAM age-dependent hazard (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_MIXMAKEHAM, {0.3, 0.1, 0.5, -1, 0.2}, 3,
     "Bad MIXMAKEHAM age-dependent hazard (4th) parameter should be > 0 but = -1.0E+000"},
    {DF_SILER, {0.1, 1, -1, 0.001, 0.1}, 5, "Bad SILER hazard (3rd) parameter should be > 0 but = -1.0E+000"},
    {DF_PARETO, {1, -1}, 3, "Bad PARETO scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_LINEARHAZ, {0.5, -1}, 2, "Bad LINEARHAZARD age-dependent hazard (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_POWERFUNCTION, {0, 1, -1}, 0.5, "Bad POWERFUNCTION shape (3rd) parameter should be > 0 but = -1.0E+000"},
    {DF_SHIFTEXP, {1, -2}, 3, "Bad SHIFTEXPONENTIAL scale (2nd) parameter should be > 0 but = -2.0E+000"},
    {DF_GEOMETRIC, {-1}, 3, "Bad GEOMETRIC proportion (1st) parameter should be > 0 and < 1 but = -1.0E+000"},
    {DF_BERNOULLITRIAL, {1.5}, 1,
     "Bad BERNOULLITRIAL proportion (1st) parameter should be > 0 and < 1 but =  2"},
    {DF_POLYAEGGENBERGER, {-1, 6, 0.2}, 1,
     "Bad POLYAEGGENBERGER proportion (1st) parameter should be > 0 and < 1 but = -1.0E+000"},
    // NaN in ln f, or a floating-point fault (0/0).
    {DF_NORMAL, {0, -1}, 0.5, "Bad NORMAL spread (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_GAUSSIAN, {0, -1}, 0.5, "Bad GAUSSIAN spread (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_LOGNORMAL, {0.2, 0}, 1, "Bad LOGNORMAL scale (2nd) parameter should be > 0 but =  0"},
    {DF_LNNORMAL, {0.5, -1}, 1, "Bad LNNORMAL scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_FOLDEDNORMAL, {1, 0}, 1, "Bad FOLDEDNORMAL shape (2nd) parameter should be > 0 but =  0"},
    {DF_BIRNBAUMSAUNDERS, {1, 0}, 1, "Bad BIRNBAUMSAUNDERS scale (2nd) parameter should be > 0 but =  0"},
    {DF_BIRNBAUMSAUNDERS, {-1, 0.5}, 1, "Bad BIRNBAUMSAUNDERS location (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_INVGAUSSIAN, {1, -1}, 2, "Bad INVGAUSSIAN scale (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_GAMMAFRAIL, {1, -1}, 2, "Bad GAMMAFRAIL location (2nd) parameter should be > 0 but = -1.0E+000"},
    {DF_RANDOMWALK, {-1, 2}, 2, "Bad RANDOMWALK location (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_F, {0, 5}, 1, "Bad F degrees of freedom (1st) parameter should be > 0 but =  0"},
    {DF_F, {3, 0}, 1, "Bad F degrees of freedom (2nd) parameter should be > 0 but =  0"},
    {DF_STUDENTT, {0}, 1, "Bad STUDENTT degrees of freedom (1st) parameter should be > 0 but =  0"},
    {DF_COMPOUNDEXTREME, {1, 0, 2}, 0, "Bad COMPOUNDEXTREME scale (2nd) parameter should be > 0 but =  0"},
    {DF_GENGUMBEL, {1, 0, 2}, 0, "Bad GENGUMBEL scale (2nd) parameter should be > 0 but =  0"},
    {DF_LNGAMMA, {0.2, 0, 2}, 3, "Bad LNGAMMA scale (2nd) parameter should be > 0 but =  0"},
    {DF_INVBETA2, {2, 3, 0}, 1, "Bad INVBETA2 shape (3rd) parameter should be > 0 but =  0"},
    {DF_INVCHI, {3, 0}, 1, "Bad INVCHI scale (2nd) parameter should be > 0 but =  0"},
    {DF_SHIFTLOGNORMAL, {0, 1, 0}, 1, "Bad SHIFTLOGNORMAL shape (3rd) parameter should be > 0 but =  0"},
    {DF_SUBBOTIN, {0, 1, 0}, 0.5, "Bad SUBBOTIN shape (3rd) parameter should be > 0 but =  0"},
    {DF_LNLOGISTIC, {0, -1, 2}, 1, "Bad LNLOGISTIC scale (2nd) parameter should be > 0 but = -1.0E+000"},
    // A contagion at or below -1/(N - 1) gave an infinite density or survival.
    {DF_POLYAEGGENBERGER, {0.3, 6, -1}, 2, "Bad POLYAEGGENBERGER contagion (3rd) parameter should be > -1/(N - 1) but = -1.0E+000"},
    {DF_POLYAEGGENBERGER, {0.3, 6, -0.2}, 2, "Bad POLYAEGGENBERGER contagion (3rd) parameter should be > -1/(N - 1) but = -2.0E-001"},
    {DF_POISSON, {-1}, 1, "Bad POISSON mean (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_THOMAS, {1.5, 0}, 1, "Bad THOMAS count (2nd) parameter should be > 0 but =  0"},
    // A generic error before ("Attempted log of negative number", "Bad
    // IBETA arg a"), which named neither the law nor the parameter.
    {DF_BETA, {0, 3}, 0.5, "Bad BETA shape (1st) parameter should be > 0 but =  0"},
    {DF_GAMMA, {-1, 2}, 1, "Bad GAMMA hazard (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_CHISQUARED, {-1, 1}, 1, "Bad CHISQUARED location (1st) parameter should be > 0 but = -1.0E+000"},
    {DF_NEGBINOMIAL, {-1, 3}, 2, "Bad NEGBINOMIAL proportion (1st) parameter should be > 0 and < 1 but = -1.0E+000"},
    {DF_ZIPF, {-1}, 2, "Bad ZIPF location (1st) parameter should be > 0 but = -1.0E+000"},
};

TEST(DistDomain, AParameterOutsideTheLawEndsTheRunNamingIt) {
  for (const bad_case& c : BAD) {
    const PARAM_ARRAY_TYPE P = params(c.p);
    const int nfn = df_has_ln(c.f) ? 6 : 2;
    for (int fn = 0; fn < nfn; fn++) {
      zav_test::child_result r = zav_test::run_in_child([&] { call(fn, c.f, c.t, P, 1.0); });
      EXPECT_TRUE(r.exited && r.status == 1) << DF_INFO[c.f].NAME << " " << FN_NAME[fn] << ": " << r.out;
      EXPECT_EQ(r.out, std::string("Error (math): ") + c.line + "\n") << DF_INFO[c.f].NAME << " " << FN_NAME[fn];
    }
  }
}

// With the invalid-operation trap held off (the matrix probes and the
// limit searches hold it) a law outside its domain is the operation that
// would have trapped: NaN with the invalid flag raised, so the probe finds
// the likelihood undefined there and the search goes on.
TEST(DistDomain, WithTheTrapsHeldItIsAnInvalidOperation) {
  std::fenv_t env;
  std::feholdexcept(&env);
  const double f = STD_PDF(DF_WEIBULL, 2.0, params({2, -1}), 1.0);
  const bool flagged = std::fetestexcept(FE_INVALID) != 0;
  const double lns = STD_LNSDF(DF_EXPO, 2.0, params({-1}), 1.0);
  std::fesetenv(&env);
  EXPECT_TRUE(std::isnan(f));
  EXPECT_TRUE(std::isnan(lns));
  EXPECT_TRUE(flagged);
}

// A location-scale law at a scale of 0: all its mass at the location m.
// S is 1 below m and 0 above it, at m the law's own value there (the same
// at every scale: 1/2 for a symmetric law, 1 - 1/e for the largest
// extreme value, 1/e for the smallest, 1 where the support starts at m),
// and S^H under a multiplier; f is 0 off m and the infinity sentinel at m.
struct mass_case {
  DF_TYPES f;
  std::vector<double> p;  // the scale at 0
  double m, s_at;
};

const mass_case MASS[] = {
    {DF_NORMAL, {1.5, 0}, 1.5, 0.5},  // S was the infinity sentinel
    {DF_GAUSSIAN, {1.5, -0.0}, 1.5, 0.5},
    {DF_LAPLACE, {-2, 0}, -2, 0.5},  // these divided 0 by 0 at m
    {DF_LOGISTIC, {3, 0}, 3, 0.5},
    {DF_CAUCHY, {0, 0}, 0, 0.5},
    {DF_HYPERBOLICSECANT, {1, 0}, 1, 0.5},
    {DF_GUMBEL, {0.5, 0}, 0.5, 0.63212055882855767},  // 1 - e^-1
    {DF_LARGEEXTREME1, {0.5, 0}, 0.5, 0.63212055882855767},
    {DF_SMALLEXTREME1, {0.5, 0}, 0.5, 0.36787944117144233},  // e^-1
    {DF_SHIFTEXP, {2, 0}, 2, 1.0},
};

TEST(DistDomain, AZeroScaleIsThePointMassAtTheLocation) {
  for (const mass_case& c : MASS) {
    const PARAM_ARRAY_TYPE P = params(c.p);
    const char* name = DF_INFO[c.f].NAME;
    for (double h : {1.0, 2.0}) {
      const double s_at = std::pow(c.s_at, h);
      EXPECT_EQ(STD_SDF(c.f, c.m - 1, P, h), 1.0) << name;
      EXPECT_EQ(STD_SDF(c.f, c.m + 1, P, h), 0.0) << name;
      EXPECT_NEAR(STD_SDF(c.f, c.m, P, h), s_at, 1e-15) << name;
      EXPECT_NEAR(STD_CDF(c.f, c.m, P, h), 1 - s_at, 1e-15) << name;
      EXPECT_EQ(STD_CDF(c.f, c.m - 1, P, h), 0.0) << name;
      EXPECT_EQ(STD_LNSDF(c.f, c.m - 1, P, h), 0.0) << name;
      EXPECT_EQ(STD_LNSDF(c.f, c.m + 1, P, h), -HUGE_VAL) << name;
      EXPECT_EQ(STD_LNCDF(c.f, c.m - 1, P, h), -HUGE_VAL) << name;
      EXPECT_EQ(STD_PDF(c.f, c.m, P, h), INFPATTERN) << name;
      EXPECT_EQ(STD_PDF(c.f, c.m + 0.5, P, h), 0.0) << name;
      EXPECT_EQ(STD_LNPDF(c.f, c.m - 0.5, P, h), -HUGE_VAL) << name;
      EXPECT_EQ(STD_LNPDF(c.f, c.m, P, h), masked_ln(INFPATTERN)) << name;
    }
  }
  // The asymptotic range's S at its location is that of its law at any
  // scale.
  PARAM_ARRAY_TYPE P = params({1, 0});
  EXPECT_EQ(STD_SDF(DF_ASYMPTOTICRANGE, 1, P, 1), STD_SDF(DF_ASYMPTOTICRANGE, 1, params({1, 2.5}), 1));
  EXPECT_EQ(STD_SDF(DF_ASYMPTOTICRANGE, 0.5, P, 1), 1.0);
  EXPECT_EQ(STD_PDF(DF_ASYMPTOTICRANGE, 1.5, P, 1), 0.0);
}

// Parameters whose formulas hold at 0 or below although the help bounds
// them keep their values: a location of any sign, a Gompertz age term and
// a Makeham's below 0, a Weibull scale of 0 (the family's own point mass),
// a Poisson mean of 0.
TEST(DistDomain, ParametersTheFormulasTakeKeepTheirValues) {
  EXPECT_NEAR(STD_SDF(DF_LOGNORMAL, 1.0, params({-0.5, 1}), 1), 0.30853753872598688, 1e-15);  // 1 - Phi(0.5)
  const double s = STD_SDF(DF_GOMPERTZ, 2.0, params({0.5, -0.3}), 1);
  EXPECT_TRUE(s > 0.0 && s < 1.0) << s;
  EXPECT_EQ(STD_SDF(DF_WEIBULL, 1.0, params({0, 2}), 1), 0.0);
  EXPECT_GT(STD_PDF(DF_MAKEHAM, 3.0, params({0.2, 0.1, -0.2}), 1), 0.0);
  // A Poisson mean of 0 is the count 0 for certain.
  EXPECT_EQ(STD_PDF(DF_POISSON, 0.0, params({0}), 1), 1.0);
  EXPECT_EQ(STD_PDF(DF_POISSON, 1.0, params({0}), 1), 0.0);
}

}  // namespace
