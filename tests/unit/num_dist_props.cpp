// Properties every distribution family of problib must have, checked on the
// library functions directly (the distribution-table harness checks the same
// through the dispatchers):
//   - the density is minus the derivative of the survival (central
//     difference); a count law's probability is the drop of its survival;
//   - the survival of the quantile is one minus the probability;
//   - the hazard multiplier H gives S^H and H f S^(H-1), or the rule its
//     family states instead (Rayleigh f^H, mixed Makeham (H f S^(H-1))^H,
//     Thomas with the Poisson survival).
// This covers the families R has no functions for; the values themselves are
// compared with R in num_dist_reference.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_dist.h"
#include "tests/unit/fpe_env.h"

namespace {

using SH = std::function<double(double t, double H)>;
using QF = std::function<double(double p)>;

// Picks only the density expected when H is not 1. The survival is held to S^H under all three
// rules, so a family with a rule of its own still goes through the same survival check.
enum class HazRule { CONTRACT, RAYLEIGH, MIXMAKEHAM };

// The table rows fill this struct by position, so the field order matters. A row that sets haz has
// to write out qtol as well, even at its default, as MIXMAKEHAM and RAYLEIGH do with 1e-9.
struct Family {
  std::string name;
  // H comes last, as in the library calls. With H = 1.0 these are the plain survival and density,
  // and the other values of H are judged against those.
  SH sdf, pdf;
  // A row writes {} here to leave the function empty. The quantile test must check for that first,
  // because calling an empty std::function throws.
  QF q;                  // empty when the family has no quantile
  // The slope test steps about 1e-5 * (1 + |t|) to both sides, so a point must lie further than
  // that from an end of the support or from a jump in the density. Otherwise the difference would
  // mix two pieces of the survival.
  std::vector<double> t; // interior points of the support
  // An absolute error in probability, not in t. Rows whose quantile comes out less exact loosen
  // it: 1e-8 in the normal-based group, 2e-6 for GAMMA and many rows near it.
  double qtol = 1e-9;    // |S(Q(p)) - (1 - p)|
  HazRule haz = HazRule::CONTRACT;
};

// Expands to two lambdas with a comma between them, so one use fills both sdf and pdf of a row.
// The name is pasted onto _SDF and _PDF, and the parameters are fixed in the order given, before
// H. Laws with one, five or no parameters write their lambdas out instead.
#define F2(X, A, B) \
  [](double t, double H) { return X##_SDF(t, A, B, H); }, [](double t, double H) { return X##_PDF(t, A, B, H); }
// F3(CHI, 1.0, 1.2, 3.0), for example, gives CHI_SDF(t, 1.0, 1.2, 3.0, H) and then CHI_PDF with
// the same arguments. The quantile lambda in the row repeats the parameters by hand, so a change
// to one must be made in the other, or the round trip compares two different laws.
#define F3(X, A, B, C) \
  [](double t, double H) { return X##_SDF(t, A, B, C, H); }, \
      [](double t, double H) { return X##_PDF(t, A, B, C, H); }

// Built on the first call and then shared by the tests through a const reference. Building it only
// stores lambdas and numbers. No library function runs until a test calls one, which is after the
// suite setup.
const std::vector<Family>& families() {
  // Some functions appear in more than one row to reach special parameter values: GOMPERTZ with a
  // negative and a zero last parameter, HYPO2EXP with two equal ones, where the usual two-rate
  // formula would divide by zero, and VONMISES with a large second one. The name in the row is
  // what tells them apart in a failure message.
  static const std::vector<Family> fams = {
      // location-scale, bounded, angular
      {"LAPLACE", F2(LAPLACE, 1.0, 0.5), [](double p) { return LAPLACE_Q(p, 1.0, 0.5); }, {-1.0, 0.7, 1.3, 3.0}},
      {"HORSESHOE", F3(HORSESHOE, 1.0, 2.0, 1.5), [](double p) { return HORSESHOE_Q(p, 1.0, 2.0, 1.5); }, {-0.5, 0.3, 1.5, 2.7}},
      {"UNIFORM", F2(UNIFORM, 2.0, 6.0), {}, {2.5, 4.0, 5.9}},
      {"RINGINGEXP180", F3(RINGINGEXP180, 0.5, 1.2, 2.0), {}, {0.7, 1.5, 3.0, 6.0}},
      {"RINGINGEXP0", F3(RINGINGEXP0, 0.5, 1.2, 2.0), {}, {0.7, 1.5, 3.0, 6.0}},
      {"HYPERBOLICSECANT", F2(HYPERBOLICSECANT, 1.0, 0.7), [](double p) { return HYPERBOLICSECANT_Q(p, 1.0, 0.7); }, {-2.0, 0.5, 1.0, 4.0}},
      {"RAISEDCOSINE", F2(RAISEDCOSINE, 1.0, 0.5), {}, {-0.3, 0.6, 1.4, 2.2}},
      {"VONMISES", F2(VONMISES, 0.0, 1.5), {}, {0.5, 2.0, 3.1, 4.5, 6.0}},
      {"VONMISES_K60", F2(VONMISES, 0.0, 60.0), {}, {2.8, 3.0, 3.3}},
      {"DISK", F2(DISK, 1.0, 0.5), {}, {1.2, 1.8, 2.5, 2.9}},
      {"ASYMPTOTICRANGE", F2(ASYMPTOTICRANGE, 0.5, 1.5), {}, {-1.0, 0.8, 2.0, 5.0}},
      {"CAUCHY", F2(CAUCHY, 1.0, 0.5), [](double p) { return CAUCHY_Q(p, 1.0, 0.5); }, {-3.0, 0.8, 1.0, 5.0}},
      {"ARCSINE", [](double t, double H) { return ARCSINE_SDF(t, H); }, [](double t, double H) { return ARCSINE_PDF(t, H); },
       [](double p) { return ARCSINE_Q(p); }, {0.05, 0.3, 0.6, 0.95}},
      {"POWERFUNCTION", F3(POWERFUNCTION, 1.0, 3.0, 2.5), [](double p) { return POWERFUNCTION_Q(p, 1.0, 3.0, 2.5); }, {1.2, 2.0, 3.5}},
      {"REVPOWERFUNCTION", F3(REVPOWERFUNCTION, 1.0, 3.0, 2.5), [](double p) { return REVPOWERFUNCTION_Q(p, 1.0, 3.0, 2.5); }, {1.2, 2.0, 3.5}},
      {"DANIELS", [](double t, double H) { return DANIELS_SDF(t, H); }, [](double t, double H) { return DANIELS_PDF(t, H); },
       [](double p) { return DANIELS_Q(p); }, {0.3, 1.0, 4.0}},
      {"LOWMAX", F3(LOWMAX, 1.0, 2.0, 1.5), [](double p) { return LOWMAX_Q(p, 1.0, 2.0, 1.5); }, {3.5, 5.0, 10.0}},
      {"LNLOGISTIC", F3(LNLOGISTIC, 1.0, 2.0, 1.7), [](double p) { return LNLOGISTIC_Q(p, 1.0, 2.0, 1.7); }, {1.5, 3.0, 8.0}},
      {"LOGISTIC", F2(LOGISTIC, 1.0, 0.5), [](double p) { return LOGISTIC_Q(p, 1.0, 0.5); }, {-1.0, 1.0, 2.5}},
      // normal-based
      {"NORMAL", F2(NORMAL, 1.0, 2.0), [](double p) { return NORMAL_Q(p, 1.0, 2.0); }, {-3.0, 0.0, 1.5, 6.0}, 1e-8},
      {"FOLDEDNORMAL", F2(FOLDEDNORMAL, 1.0, 1.5), {}, {0.3, 1.0, 2.5, 4.0}},
      {"LOGNORMAL", F2(LOGNORMAL, 0.5, 0.8), [](double p) { return LOGNORMAL_Q(p, 0.5, 0.8); }, {0.2, 1.0, 2.0, 6.0}, 1e-8},
      {"SHIFTLOGNORMAL", F3(SHIFTLOGNORMAL, 1.0, 2.0, 0.7), [](double p) { return SHIFTLOGNORMAL_Q(p, 1.0, 2.0, 0.7); }, {1.5, 2.0, 3.0, 6.0}, 1e-8},
      {"ALPHA", F2(ALPHA, 2.0, 1.5), [](double p) { return ALPHA_Q(p, 2.0, 1.5); }, {0.3, 0.8, 2.0, 5.0}, 1e-8},
      {"BIRNBAUMSAUNDERS", F2(BIRNBAUMSAUNDERS, 1.5, 0.6), {}, {0.5, 1.5, 3.0}},
      {"INVGAUSSIAN", F2(INVGAUSSIAN, 0.8, 2.0), {}, {0.3, 1.2, 3.0, 6.0}},
      {"RANDOMWALK", F2(RANDOMWALK, 0.8, 2.0), {}, {0.3, 1.2, 3.0, 6.0}},
      // gamma, chi, beta, t, F
      {"GAMMA", F2(GAMMA, 1.4, 2.5), [](double p) { return GAMMA_Q(p, 1.4, 2.5); }, {0.3, 1.5, 4.0}, 2e-6},
      {"SHIFTGAMMA", F3(SHIFTGAMMA, 1.0, 2.0, 2.5), [](double p) { return SHIFTGAMMA_Q(p, 1.0, 2.0, 2.5); }, {1.5, 4.0, 9.0}, 2e-6},
      {"LNGAMMA", F3(LNGAMMA, 0.5, 0.8, 2.2), {}, {2.0, 5.0, 30.0}},
      {"GENGAMMA", F3(GENGAMMA, 2.0, 1.5, 1.7), [](double p) { return GENGAMMA_Q(p, 2.0, 1.5, 1.7); }, {0.5, 2.0, 4.0}, 2e-6},
      {"INVGAMMA", F2(INVGAMMA, 2.5, 1.5), [](double p) { return INVGAMMA_Q(p, 2.5, 1.5); }, {0.3, 1.0, 3.0}, 2e-6},
      {"CHISQUARED", F2(CHISQUARED, 3.0, 1.5), [](double p) { return CHISQUARED_Q(p, 3.0, 1.5); }, {0.5, 3.0, 9.0}, 2e-6},
      {"CHI", F3(CHI, 1.0, 1.2, 3.0), [](double p) { return CHI_Q(p, 1.0, 1.2, 3.0); }, {1.5, 2.5, 5.0}, 2e-6},
      {"INVCHI", F2(INVCHI, 3.0, 1.2), [](double p) { return INVCHI_Q(p, 3.0, 1.2); }, {0.4, 1.0, 3.0}, 2e-6},
      {"MAXWELL", F2(MAXWELL, 1.0, 1.2), [](double p) { return MAXWELL_Q(p, 1.0, 1.2); }, {1.5, 2.5, 4.0}, 2e-6},
      {"STUDENTT", [](double t, double H) { return STUDENTT_SDF(t, 5.0, H); }, [](double t, double H) { return STUDENTT_PDF(t, 5.0, H); },
       [](double p) { return STUDENTT_Q(p, 5.0); }, {-2.0, 0.0, 0.7, 3.0}},
      {"F", F2(F, 5.0, 10.0), [](double p) { return F_Q(p, 5.0, 10.0); }, {0.3, 1.0, 3.0}},
      {"BETA", F2(BETA, 2.0, 3.0), {}, {0.1, 0.4, 0.8}},
      {"INVBETA1", F3(INVBETA1, 2.0, 3.0, 1.5), {}, {1.6, 2.0, 4.0, 12.0}},
      {"INVBETA2", F3(INVBETA2, 2.0, 3.0, 1.5), {}, {0.3, 1.0, 2.0, 6.0}},
      {"SUBBOTIN", F3(SUBBOTIN, 1.0, 1.5, 1.6), [](double p) { return SUBBOTIN_Q(p, 1.0, 1.5, 1.6); }, {-2.0, 0.5, 1.8, 5.0}, 2e-6},
      {"GENGUMBEL", F3(GENGUMBEL, 1.3, 0.8, 2.0), [](double p) { return GENGUMBEL_Q(p, 1.3, 0.8, 2.0); }, {-2.0, 0.0, 1.5, 4.0}, 2e-6},
      {"COMPOUNDEXTREME", F3(COMPOUNDEXTREME, 1.5, 0.8, 2.0), {}, {-2.0, 0.0, 1.0, 3.0}},
      // lifetime and hazard laws
      {"EXPONENTIAL", [](double t, double H) { return EXPONENTIAL_SDF(t, 0.7, H); }, [](double t, double H) { return EXPONENTIAL_PDF(t, 0.7, H); },
       [](double p) { return EXPONENTIAL_Q(p, 0.7); }, {0.2, 1.0, 5.0}},
      {"SHIFTEXP", F2(SHIFTEXP, 2.0, 1.5), [](double p) { return SHIFTEXP_Q(p, 2.0, 1.5); }, {2.5, 4.0}},
      {"GOMPERTZ", F2(GOMPERTZ, 0.05, 0.1), [](double p) { return GOMPERTZ_Q(p, 0.05, 0.1); }, {1.0, 10.0, 30.0}},
      {"GOMPERTZ_NEG", F2(GOMPERTZ, 0.5, -0.3), [](double p) { return GOMPERTZ_Q(p, 0.5, -0.3); }, {0.5, 2.0, 6.0}},
      {"GOMPERTZ_ZERO", F2(GOMPERTZ, 0.4, 0.0), [](double p) { return GOMPERTZ_Q(p, 0.4, 0.0); }, {0.5, 2.0}},
      {"MAKEHAM", F3(MAKEHAM, 0.02, 0.01, 0.1), {}, {1.0, 10.0, 40.0}},
      {"SILER", [](double t, double H) { return SILER_SDF(t, 0.3, 0.5, 0.01, 0.002, 0.08, H); },
       [](double t, double H) { return SILER_PDF(t, 0.3, 0.5, 0.01, 0.002, 0.08, H); }, {}, {0.5, 5.0, 40.0}},
      {"MIXMAKEHAM", [](double t, double H) { return MIXMAKEHAM_SDF(t, 0.3, 0.05, 0.2, 0.01, 0.1, H); },
       [](double t, double H) { return MIXMAKEHAM_PDF(t, 0.3, 0.05, 0.2, 0.01, 0.1, H); }, {}, {0.5, 5.0, 20.0}, 1e-9, HazRule::MIXMAKEHAM},
      {"FL2PT", F3(FL2PT, 0.3, 0.5, 2.0), {}, {0.2, 1.0, 4.0}},
      {"LARGEEXTREME1", F2(LARGEEXTREME1, 1.0, 2.0), [](double p) { return LARGEEXTREME1_Q(p, 1.0, 2.0); }, {-2.0, 1.0, 5.0}},
      {"SMALLEXTREME1", F2(SMALLEXTREME1, 1.0, 2.0), [](double p) { return SMALLEXTREME1_Q(p, 1.0, 2.0); }, {-2.0, 1.0, 3.0}},
      {"LARGEEXTREME2", F3(LARGEEXTREME2, 1.0, 2.0, 1.5), [](double p) { return LARGEEXTREME2_Q(p, 1.0, 2.0, 1.5); }, {1.5, 3.0, 8.0}},
      {"SMALLEXTREME2", F3(SMALLEXTREME2, 3.0, 2.0, 1.5), [](double p) { return SMALLEXTREME2_Q(p, 3.0, 2.0, 1.5); }, {-5.0, 0.0, 2.5}},
      {"PARETO", F2(PARETO, 1.5, 2.2), [](double p) { return PARETO_Q(p, 1.5, 2.2); }, {1.7, 3.0, 10.0}},
      {"WEIBULL", F2(WEIBULL, 1.3, 2.5), [](double p) { return WEIBULL_Q(p, 1.3, 2.5); }, {0.3, 1.0, 2.0}},
      {"SHIFTWEIBULL", F3(SHIFTWEIBULL, 1.0, 1.3, 0.8), [](double p) { return SHIFTWEIBULL_Q(p, 1.0, 1.3, 0.8); }, {1.3, 2.0, 4.0}},
      {"GAMMAFRAIL", F2(GAMMAFRAIL, 0.7, 1.8), {}, {0.3, 2.0, 8.0}},
      {"RAYLEIGH", [](double t, double H) { return RAYLEIGH_SDF(t, 1.3, H); }, [](double t, double H) { return RAYLEIGH_PDF(t, 1.3, H); },
       [](double p) { return RAYLEIGH_Q(p, 1.3); }, {0.3, 1.3, 3.0}, 1e-9, HazRule::RAYLEIGH},
      {"HYPO2EXP", F2(HYPO2EXP, 0.5, 1.7), {}, {0.3, 2.0, 6.0}},
      {"HYPO2EXP_EQUAL", F2(HYPO2EXP, 0.9, 0.9), {}, {0.3, 2.0, 6.0}},
      {"LINEARHAZ", F2(LINEARHAZ, 0.3, 0.2), {}, {0.3, 2.0, 4.0}},
      {"ATRESIA", F3(ATRESIA, 0.5, 2.0, 0.3), {}, {0.5, 3.0}},
  };
  return fams;
}

// S^H with the survival at an end of the support taken as itself.
double powh(double S, double H) { return (H == 0.0) ? 1.0 : (S == 0.0 ? 0.0 : std::pow(S, H)); }

class DistProps : public ::testing::Test {
 protected:
  // Googletest runs this once before the first test of the suite, not before each test, so
  // INIT_MATH has been called by the time any library function is used here.
  static void SetUpTestSuite() { INIT_MATH(); }
};

TEST_F(DistProps, DensityIsMinusTheSlopeOfTheSurvival) {
  for (const auto& f : families()) {
    for (double t : f.t) {
      // The step grows with |t| so that it stays well above the spacing of doubles near t, and the
      // added 1 keeps it from vanishing at t = 0, which several rows use. At t = 0 it is 1e-5, at
      // t = 30 it is 3.1e-4.
      double h = 1e-5 * (1.0 + std::fabs(t));
      // A central difference has an error of order h squared, while rounding in S, which is at
      // most 1, adds roughly 1e-16 / h, or about 1e-11. Both leave room under the 1e-6 tolerance
      // for smooth densities of moderate size.
      double fd = -(f.sdf(t + h, 1.0) - f.sdf(t - h, 1.0)) / (2.0 * h);
      double pd = f.pdf(t, 1.0);
      // The tolerance is close to absolute for small densities and relative for large ones.
      // EXPECT, unlike ASSERT, lets the loop go on, so one run reports each family and point that
      // fails.
      EXPECT_NEAR(pd, fd, 1e-6 * (1.0 + std::fabs(pd))) << f.name << " at t = " << t;
    }
  }
}

TEST_F(DistProps, SurvivalOfTheQuantileIsOneMinusP) {
  for (const auto& f : families()) {
    if (!f.q) continue;
    for (double p : {0.05, 0.3, 0.5, 0.8, 0.95}) {
      double x = f.q(p);
      // The comparison is made in probability, so an error in x counts only as far as it moves the
      // survival. For p = 0.3 the survival at x must be 0.7, and with a qtol of 2e-6 anything from
      // 0.699998 to 0.700002 passes.
      EXPECT_NEAR(f.sdf(x, 1.0), 1.0 - p, f.qtol) << f.name << " at p = " << p << ", Q = " << x;
    }
  }
}

TEST_F(DistProps, HazardMultiplierFollowsTheContract) {
  for (const auto& f : families()) {
    for (double t : f.t) {
      // Both values are taken at H = 1 and serve as the base for the expected results below. Here
      // fd is the density from the library, not the finite difference of the slope test.
      double S = f.sdf(t, 1.0), fd = f.pdf(t, 1.0);
      // One value lies below 1 and one above, so the exponent H - 1 is once negative (-0.5) and
      // once positive (1.5).
      for (double H : {0.5, 2.5}) {
        EXPECT_NEAR(f.sdf(t, H), powh(S, H), 1e-13 * (1.0 + powh(S, H))) << f.name << " S^H, t = " << t;
        // This is minus the derivative of S^H. With S = 0.25 and a density of 0.2, H = 0.5 gives
        // 0.5 * 0.2 * 2 = 0.2, and H = 2.5 gives 2.5 * 0.2 * 0.125 = 0.0625. Should S be 0, powh
        // returns 0 where std::pow with the exponent -0.5 would give infinity.
        double want = H * fd * powh(S, H - 1.0);
        // Replaces the common value outright and does not use S: a density of 0.25 with H = 0.5 is
        // expected to become 0.5.
        if (f.haz == HazRule::RAYLEIGH) want = std::pow(fd, H);
        // Raises the value already in want, so it has to come after the common formula. A want of
        // 0.0625 with H = 2.5 becomes 0.0009765625.
        if (f.haz == HazRule::MIXMAKEHAM) want = std::pow(want, H);
        EXPECT_NEAR(f.pdf(t, H), want, 1e-12 * (1.0 + want)) << f.name << " density with H = " << H << ", t = " << t;
      }
      // H = 0 must give exactly 1, so no tolerance is allowed. The density is not checked at H =
      // 0.
      EXPECT_EQ(f.sdf(t, 0.0), 1.0) << f.name;
    }
  }
}

// ---- count laws ----

struct CountLaw {
  std::string name;
  // The survival is the probability of a count above k, not of k or more. That is why the
  // probability of k is sdf(k - 1) - sdf(k).
  std::function<double(int32_t k, double H)> sdf, pdf;
  // Both ends are included in the probability test, which also calls the survival at lo - 1. With
  // lo = 0 that is a count of -1, so the functions must accept it. lo may also lie below the
  // support, as in HYPERGEOMETRIC_LO.
  int32_t lo, hi;      // the range of counts checked
  // Set it to false when probability worth counting is left above hi, since the sum up to hi would
  // then fall short of 1.
  bool finite;         // the whole support lies in [lo, hi]: the probabilities add up to 1
  bool thomas = false; // hazard step with the Poisson survival of the cluster count
};

// Filled on first use, like the table of continuous families. HYPERGEOMETRIC_LO begins at 2, one
// below its first possible count, so that a probability of 0 under the support is checked too.
const std::vector<CountLaw>& counts() {
  static const std::vector<CountLaw> laws = {
      {"GEOMETRIC", [](int32_t k, double H) { return GEOMETRIC_SDF(k, 0.35, H); }, [](int32_t k, double H) { return GEOMETRIC_PDF(k, 0.35, H); }, 0, 10, false},
      {"NEGBINOMIAL", [](int32_t k, double H) { return NEGBINOMIAL_SDF(k, 0.4, 3, H); }, [](int32_t k, double H) { return NEGBINOMIAL_PDF(k, 0.4, 3, H); }, 0, 12, false},
      {"HYPERGEOMETRIC", [](int32_t k, double H) { return HYPERGEOMETRIC_SDF(k, 0.4, 6, 20, H); }, [](int32_t k, double H) { return HYPERGEOMETRIC_PDF(k, 0.4, 6, 20, H); }, 0, 6, true},
      // a sample larger than the failures: the support starts at M - N + s = 3
      {"HYPERGEOMETRIC_LO", [](int32_t k, double H) { return HYPERGEOMETRIC_SDF(k, 0.55, 8, 10, H); }, [](int32_t k, double H) { return HYPERGEOMETRIC_PDF(k, 0.55, 8, 10, H); }, 2, 8, true},
      {"BINOMIAL", [](int32_t k, double H) { return BINOMIAL_SDF(k, 0.3, 12, H); }, [](int32_t k, double H) { return BINOMIAL_PDF(k, 0.3, 12, H); }, 0, 12, true},
      {"POISSON", [](int32_t k, double H) { return POISSON_SDF(k, 2.7, H); }, [](int32_t k, double H) { return POISSON_PDF(k, 2.7, H); }, 0, 15, false},
      {"THOMAS", [](int32_t k, double H) { return THOMAS_SDF(k, 1.5, 0.8, H); }, [](int32_t k, double H) { return THOMAS_PDF(k, 1.5, 0.8, H); }, 0, 40, true, true},
      {"POLYAEGGENBERGER", [](int32_t k, double H) { return POLYAEGGENBERGER_SDF(k, 0.3, 9, 0.2, H); }, [](int32_t k, double H) { return POLYAEGGENBERGER_PDF(k, 0.3, 9, 0.2, H); }, 0, 9, true},
      {"NEGHYPERGEOMETRIC", [](int32_t k, double H) { return NEGHYPERGEOMETRIC_SDF(k, 0.4, 3, 20, H); }, [](int32_t k, double H) { return NEGHYPERGEOMETRIC_PDF(k, 0.4, 3, 20, H); }, 3, 15, true},
      {"LOGSERIES", [](int32_t k, double H) { return LOGSERIES_SDF(k, 0.6, H); }, [](int32_t k, double H) { return LOGSERIES_PDF(k, 0.6, H); }, 1, 30, false},
      {"ZIPF", [](int32_t k, double H) { return ZIPF_SDF(k, 1.5, H); }, [](int32_t k, double H) { return ZIPF_PDF(k, 1.5, H); }, 1, 30, false},
  };
  return laws;
}

TEST_F(DistProps, CountProbabilityIsTheDropOfTheSurvival) {
  for (const auto& c : counts()) {
    double sum = 0.0;
    for (int32_t k = c.lo; k <= c.hi; ++k) {
      double p = c.pdf(k, 1.0);
      sum += p;
      EXPECT_NEAR(p, c.sdf(k - 1, 1.0) - c.sdf(k, 1.0), 1e-12) << c.name << " at k = " << k;
    }
    // The drops telescope, so the sum should equal S(lo - 1) - S(hi). With S(lo - 1) required to
    // be exactly 1, a sum of 1 also means that the survival has reached 0 at hi, within the
    // tolerances.
    if (c.finite) {
      EXPECT_NEAR(sum, 1.0, 1e-12) << c.name;
      EXPECT_EQ(c.sdf(c.lo - 1, 1.0), 1.0) << c.name;
    }
  }
}

TEST_F(DistProps, CountHazardMultiplierFollowsTheContract) {
  for (const auto& c : counts()) {
    // Stops short of hi, where a finite law has survival 0 and a negative power of it has no
    // finite value. BINOMIAL, for example, is checked at 0, 2, and so on up to 10.
    for (int32_t k = c.lo; k < c.hi; k += 2) {
      // S is the survival past k, so the expected probability with H is not the drop of S^H. For a
      // first count with f = 0.75 and S = 0.25, H = 0.5 gives 0.5 * 0.75 * 2 = 0.75, while the
      // drop would be 1 - 0.5 = 0.5. For this reason the drop test uses only H = 1.
      double S = c.sdf(k, 1.0), f = c.pdf(k, 1.0);
      for (double H : {0.5, 2.5}) {
        EXPECT_NEAR(c.sdf(k, H), powh(S, H), 1e-13) << c.name << " k = " << k;
        // The 1.5 must match the first parameter of the THOMAS row in counts(). Only the density
        // takes this survival; the S^H check above still uses the law's own.
        double surv = c.thomas ? POISSON_SDF(k, 1.5, 1.0) : S;
        double want = H * f * powh(surv, H - 1.0);
        EXPECT_NEAR(c.pdf(k, H), want, 1e-12 * (1.0 + want)) << c.name << " k = " << k;
      }
    }
  }
}

}  // namespace
