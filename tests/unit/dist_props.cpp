// Property harness over every distribution code, through STD_PDF and STD_SDF
// at a grid of parameters inside their constraints:
//   - the density is minus the derivative of the survival function (central
//     difference), for H = 1 and for hazard multipliers; a count law's
//     probability is the drop of its survival, P(X = k) = S(k - 1) - S(k);
//   - the hazard multiplier gives S^H and H f S^(H-1), or the rule its family
//     states instead;
//   - the survival of the quantile is one minus the probability, where the
//     family has a quantile;
//   - the support from SET_MIN_MAX_T: below the lower end S = 1 and f = 0,
//     above the upper end S = 0 and f = 0, and S reaches 1 and 0 there;
//   - the aliases give identical values, counts are rounded halves to even,
//     and the six types without a library function end the run.
// Each check records the family that fails it; the last test prints the list.
//
// Exemptions, where the definitions themselves depart from a property:
//   ATRESIA, BIVNORMAL, FAILED, FDEPLETE, IMMUNE, STERILE: no library function
//     behind the dispatch (their likelihood has evaluators of its own); only
//     the fatal end is tested.
//   RAYLEIGH, MIXMAKEHAM, THOMAS, BERNOULLITRIAL: hazard steps of their own
//     (see haz_rule); the multiplier is tested against the stated step, and
//     the derivative property only at H = 1.
//   FOLDEDNORMAL: the row's time rule is unbounded but the family folds t
//     onto |t|, so S is not a survival function below 0; tested for t >= 0.
//   HYPERGEOMETRIC: the support rule holds the lower end at 1 or more and
//     takes min(m, n p) with n p unrounded, while the family's support is
//     max(0, m - n + s) .. min(m, s) with s = round(n p); the support check
//     runs only where the two agree.
// The floating-point faults the program traps (invalid, division by zero,
// overflow) are tested around each call and reported per family instead of
// ending the binary, so one faulty family does not hide the others.
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"

namespace {

// ---- bookkeeping ----------------------------------------------------------

std::map<std::string, std::set<std::string>>& failures() {
  static std::map<std::string, std::set<std::string>> m;
  return m;
}

void note_failure(DF_TYPES f, const char* property) { failures()[DF_INFO[f].NAME].insert(property); }

// The property under test, for the fault records of the call wrappers.
const char* g_property = "";

const int FAULTS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void check_faults(DF_TYPES f, const char* fn, double t) {
  int raised = std::fetestexcept(FAULTS);
  if (raised) {
    ADD_FAILURE() << DF_INFO[f].NAME << ": " << fn << " at t = " << t << " raised"
                  << ((raised & FE_INVALID) ? " invalid" : "")
                  << ((raised & FE_DIVBYZERO) ? " division-by-zero" : "")
                  << ((raised & FE_OVERFLOW) ? " overflow" : "");
    note_failure(f, (std::string(g_property) + " (fp fault)").c_str());
  }
}

double pdf(DF_TYPES f, double t, const PARAM_ARRAY_TYPE& P, double H) {
  std::feclearexcept(FE_ALL_EXCEPT);
  double v = STD_PDF(f, t, P, H);
  check_faults(f, "STD_PDF", t);
  return v;
}

double sdf(DF_TYPES f, double t, const PARAM_ARRAY_TYPE& P, double H) {
  std::feclearexcept(FE_ALL_EXCEPT);
  double v = STD_SDF(f, t, P, H);
  check_faults(f, "STD_SDF", t);
  return v;
}

// ---- the grid -------------------------------------------------------------

// Where a family's definition deliberately departs from a property, the case
// says which check it skips; the reasons are in the exemptions at the top.
enum Skip : unsigned {
  SKIP_NONE = 0,
  SKIP_SUPPORT = 1,  // the row's time rule is not the family's support
};

struct Case {
  DF_TYPES f;
  std::vector<double> p;  // P[1], P[2], ...
  std::vector<double> t;  // observations (counts for a discrete type)
  unsigned skip = SKIP_NONE;
};

std::vector<double> counts(int a, int b) {
  std::vector<double> v;
  for (int k = a; k <= b; k++) v.push_back(k);
  return v;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {DF_ALPHA, {2, 1}, {0.3, 0.5, 1, 2}},
      {DF_ALPHA, {1, 3}, {1, 2, 5}},
      {DF_ARCSINE, {}, {0.1, 0.5, 0.9}},
      // Not at z = 0 itself: there u = 2, where the Bessel approximations change
      // branch and S has a step of about 1e-8.
      {DF_ASYMPTOTICRANGE, {0, 1}, {-1, 0.3, 1, 3}},
      {DF_ASYMPTOTICRANGE, {2, 0.5}, {1.5, 2.5}},
      {DF_BERNOULLITRIAL, {0.3}, counts(-1, 2)},
      {DF_BERNOULLITRIAL, {0.8}, counts(-1, 2)},
      {DF_BETA, {2, 3}, {0.2, 0.5, 0.8}},
      {DF_BETA, {0.5, 0.7}, {0.1, 0.5, 0.9}},
      {DF_BINOMIAL, {0.3, 10}, counts(-1, 11)},
      {DF_BINOMIAL, {0.7, 5}, counts(-1, 6)},
      {DF_BIRNBAUMSAUNDERS, {1, 0.5}, {0.5, 1, 2}},
      {DF_BIRNBAUMSAUNDERS, {3, 1}, {1, 3, 6}},
      {DF_CAUCHY, {0, 1}, {-2, 0.5, 3}},
      {DF_CAUCHY, {1, 2}, {0, 4}},
      {DF_CHI, {0, 1, 3}, {0.5, 1, 2}},
      {DF_CHI, {1, 2, 1.5}, {1.5, 3, 5}},
      {DF_CHISQUARED, {3, 1}, {0.5, 2, 5}},
      {DF_CHISQUARED, {2, 2}, {1, 4}},
      {DF_COMPOUNDEXTREME, {1, 1, 2}, {-1, 0, 1}},
      {DF_COMPOUNDEXTREME, {2, 0.5, 0.5}, {-2, 0, 1}},
      {DF_DANIELS, {}, {0.5, 1, 3}},
      {DF_DISK, {0, 1}, {0.5, 1, 2, 3.5}},
      {DF_DISK, {1, 0.5}, {1.2, 2, 2.8}},
      {DF_EXPO, {0.5}, {0.5, 2, 5}},
      {DF_EXPO, {2}, {0.1, 1}},
      {DF_F, {3, 5}, {0.5, 1, 2}},
      {DF_F, {1, 10}, {0.3, 1, 3}},
      {DF_FL2PT, {0.3, 1, 3}, {0.2, 1, 3}},
      {DF_FOLDEDNORMAL, {1, 1}, {0.5, 1, 2}},
      {DF_FOLDEDNORMAL, {-0.5, 2}, {0.2, 1, 3}},
      {DF_GAMMA, {1, 2}, {0.5, 1, 3}},
      {DF_GAMMA, {0.5, 0.7}, {0.3, 2, 5}},
      {DF_GAMMAFRAIL, {1, 2}, {0.5, 2, 5}},
      {DF_GAMMAFRAIL, {0.3, 0.5}, {0.5, 3}},
      {DF_GAUSSIAN, {0, 1}, {-1.5, 0.3, 2}},
      {DF_GENGAMMA, {2, 1, 1.5}, {0.5, 1, 2}},
      {DF_GENGAMMA, {0.8, 2, 0.7}, {0.5, 2, 5}},
      {DF_GENGUMBEL, {1, 1, 2}, {-1, 0, 1, 2}},
      {DF_GENGUMBEL, {2, 0.5, 0.5}, {-1, 0, 1}},
      {DF_GEOMETRIC, {0.3}, counts(-1, 10)},
      {DF_GEOMETRIC, {0.7}, counts(-1, 6)},
      {DF_GOMPERTZ, {0.1, 0.5}, {0.5, 2, 5}},
      {DF_GOMPERTZ, {0.5, -0.3}, {0.5, 2, 5}},
      {DF_GOMPERTZ, {0.3, 0}, {1, 3}},
      {DF_GUMBEL, {0, 1}, {-1, 0.5, 2}},
      {DF_HORSESHOE, {0, 1, 2}, {-0.7, -0.3, 0.3, 0.7}},
      {DF_HORSESHOE, {1, 2, 0.5}, {0, 0.5, 1.5, 2.5}},
      {DF_HYPERBOLICSECANT, {0, 1}, {-2, 0.5, 2}},
      {DF_HYPERBOLICSECANT, {1, 0.5}, {0, 1.3}},
      // The hypergeometric rule holds the lower end at 1 although a count of
      // 0 can have positive probability, and its upper end is min(m, n p)
      // with n p unrounded while the family rounds it: support skipped where
      // that differs from the family's own support.
      {DF_HYPERGEOMETRIC, {0.9, 10, 20}, counts(6, 11)},
      {DF_HYPERGEOMETRIC, {0.5, 10, 20}, counts(-1, 11), SKIP_SUPPORT},
      {DF_HYPERGEOMETRIC, {0.3, 5, 10}, counts(-1, 6), SKIP_SUPPORT},
      {DF_HYPERGEOMETRIC, {0.25, 4, 10}, counts(-1, 5), SKIP_SUPPORT},
      // s = round(2.5) = 2: the cumulative sum starts at max(0, 9 - 10 + 2) = 1.
      {DF_HYPERGEOMETRIC, {0.25, 9, 10}, counts(-1, 3), SKIP_SUPPORT},
      {DF_HYPER2EXP, {0.3, 1, 3}, {0.2, 1, 3}},
      {DF_HYPO2EXP, {1, 2}, {0.5, 1, 3}},
      {DF_HYPO2EXP, {1.5, 1.5}, {0.5, 1, 3}},
      {DF_INVBETA1, {2, 3, 1}, {1.5, 2, 4}},
      {DF_INVBETA1, {0.7, 1.5, 0.5}, {0.8, 2}},
      {DF_INVBETA2, {2, 3, 1}, {0.5, 1, 3}},
      {DF_INVBETA2, {0.7, 1.5, 2}, {0.5, 2, 6}},
      {DF_INVCHI, {3, 1}, {0.3, 0.7, 2}},
      {DF_INVCHI, {5, 2}, {0.5, 1, 3}},
      {DF_INVGAMMA, {2, 1}, {0.3, 0.7, 2}},
      {DF_INVGAMMA, {3.5, 2}, {0.5, 1, 2}},
      {DF_INVGAUSSIAN, {1, 2}, {0.5, 2, 4}},
      {DF_INVGAUSSIAN, {0.5, 4}, {1, 2, 4}},
      {DF_LAPLACE, {0, 1}, {-2, -0.5, 0.5, 2}},
      {DF_LAPLACE, {1, 3}, {-2, 3}},
      {DF_LARGEEXTREME1, {0, 1}, {-1, 0.5, 2}},
      {DF_LARGEEXTREME1, {2, 0.5}, {1, 3}},
      {DF_LARGEEXTREME2, {0, 1, 2}, {0.5, 1, 2}},
      {DF_LARGEEXTREME2, {1, 2, 0.8}, {1.5, 3, 6}},
      {DF_LINEARHAZ, {0.5, 0.2}, {0.5, 2, 4}},
      {DF_LINEARHAZ, {1, 1}, {0.3, 1}},
      {DF_LNGAMMA, {0.2, 1, 2}, {1.5, 3, 10}},
      {DF_LNGAMMA, {0.5, 0.5, 1.5}, {2, 4, 8}},
      {DF_LNLOGISTIC, {0, 1, 2}, {0.5, 1, 3}},
      {DF_LNLOGISTIC, {1, 2, 0.8}, {1.5, 3, 6}},
      {DF_LNNORMAL, {0.5, 1}, {0.3, 1, 3}},
      {DF_LOGISTIC, {0, 1}, {-2, 0.5, 3}},
      {DF_LOGISTIC, {1, 2}, {-1, 4}},
      {DF_LOGNORMAL, {0.2, 1}, {0.3, 1, 3}},
      {DF_LOGNORMAL, {1, 0.5}, {1, 3, 5}},
      {DF_LOGSERIES_, {0.3}, counts(-1, 10)},
      {DF_LOGSERIES_, {0.9}, counts(-1, 12)},
      {DF_LOWMAX, {0, 1, 2}, {1.5, 2, 4}},
      {DF_LOWMAX, {1, 0.5, 0.8}, {2, 3, 6}},
      {DF_MAKEHAM, {0.1, 0.05, 0.3}, {1, 5, 10}},
      {DF_MAKEHAM, {0.2, 0.1, -0.2}, {1, 3}},
      {DF_MAXWELL, {0, 1}, {0.5, 1, 2}},
      {DF_MAXWELL, {1, 0.5}, {1.2, 1.5, 2}},
      // Origin below 0: the row's rule [0, +oo) cuts the family's support
      // [a, +oo).
      {DF_MAXWELL, {-0.5, 1}, {-0.3, 0.5, 1}},
      {DF_MIXMAKEHAM, {0.3, 0.1, 0.5, 0.05, 0.2}, {1, 3, 8}},
      {DF_MIXMAKEHAM, {1, 0.1, 0.5, 0.05, 0.2}, {1, 3}},
      {DF_MIXMAKEHAM, {0, 0.1, 0.5, 0.05, 0.2}, {1, 3}},
      {DF_NEGBINOMIAL, {0.4, 3}, counts(-1, 15)},
      {DF_NEGBINOMIAL, {0.7, 1}, counts(-1, 8)},
      {DF_NEGHYPERGEOMETRIC, {0.5, 3, 10}, counts(1, 10)},
      {DF_NEGHYPERGEOMETRIC, {0.4, 2, 10}, counts(1, 10)},
      {DF_NORMAL, {0, 1}, {-1.5, 0.3, 2}},
      {DF_NORMAL, {10, 3}, {5, 10.5, 16}},
      {DF_PARETO, {1, 2}, {1.5, 3, 10}},
      {DF_PARETO, {2, 0.7}, {2.5, 5}},
      {DF_PASCAL, {0.4, 3}, counts(-1, 15)},
      {DF_POISSON, {0.7}, counts(-1, 10)},
      {DF_POISSON, {4}, counts(-1, 20)},
      {DF_POLYAEGGENBERGER, {0.3, 6, 0.2}, counts(-1, 7)},
      {DF_POLYAEGGENBERGER, {0.5, 4, -0.1}, counts(-1, 5)},
      {DF_POWERFUNCTION, {0, 1, 2}, {0.2, 0.5, 0.9}},
      {DF_POWERFUNCTION, {1, 2, 0.7}, {1.3, 2, 2.8}},
      {DF_RAISEDCOSINE, {0, 1}, {-2, 0.5, 2.5}},
      {DF_RAISEDCOSINE, {1, 0.5}, {0.2, 1.5}},
      {DF_RANDOMWALK, {1, 2}, {0.5, 2, 4}},
      {DF_RANDOMWALK, {0.5, 1}, {0.3, 1, 2}},
      {DF_RAYLEIGH, {1}, {0.5, 1, 2}},
      {DF_RAYLEIGH, {3}, {1, 3, 6}},
      // The uniform types take their bounds in P[1] and P[2] (the likelihood
      // code fills them in); their row's rule is unbounded.
      {DF_RECTANGULAR, {0, 1}, {0.2, 0.7}},
      {DF_REVPOWERFUNCTION, {0, 1, 2}, {0.2, 0.5, 0.9}},
      {DF_REVPOWERFUNCTION, {1, 2, 0.7}, {1.3, 2, 2.8}},
      {DF_RINGINGEXP0, {0, 1, 2}, {0.5, 1, 3}},
      {DF_RINGINGEXP0, {1, 2, 0.5}, {1.5, 3, 6}},
      {DF_RINGINGEXP180, {0, 1, 2}, {0.5, 1, 3}},
      {DF_RINGINGEXP180, {1, 2, 0.5}, {1.5, 3, 6}},
      {DF_SHIFTEXP, {1, 2}, {1.5, 3, 6}},
      {DF_SHIFTEXP, {-1, 0.5}, {-0.5, 1}},
      {DF_SHIFTGAMMA, {0, 1, 2}, {0.5, 1, 3}},
      {DF_SHIFTGAMMA, {1, 2, 0.7}, {1.5, 3, 6}},
      {DF_SHIFTLOGNORMAL, {0, 1, 0.5}, {0.5, 1, 2}},
      {DF_SHIFTLOGNORMAL, {1, 2, 1}, {1.5, 3, 6}},
      {DF_SHIFTWEIBULL, {0, 1, 2}, {0.5, 1, 2}},
      {DF_SHIFTWEIBULL, {1, 2, 0.7}, {1.5, 3, 6}},
      {DF_SILER, {0.1, 1, 0.01, 0.001, 0.1}, {0.5, 5, 20}},
      {DF_SMALLEXTREME1, {0, 1}, {-2, 0, 1}},
      {DF_SMALLEXTREME1, {5, 2}, {2, 6}},
      {DF_SMALLEXTREME2, {0, 1, 2}, {-2, -1, -0.5}},
      {DF_SMALLEXTREME2, {3, 2, 0.8}, {0, 1, 2.5}},
      {DF_STUDENTT, {3}, {-2, 0.5, 2}},
      {DF_STUDENTT, {10}, {-1, 1}},
      {DF_STUDENTT, {400}, {-1, 0.5, 2}},
      {DF_SUBBOTIN, {0, 1, 2}, {-1.5, -0.5, 0.5, 1.5}},
      {DF_SUBBOTIN, {1, 2, 1.3}, {-1, 0.5, 2, 4}},
      {DF_THOMAS, {1.5, 0.8}, counts(-1, 12)},
      {DF_THOMAS, {0.5, 2}, counts(-1, 12)},
      {DF_UNIFORM, {0, 1}, {0.2, 0.7}},
      {DF_UNIFORM, {2, 5}, {3, 4.5}},
      {DF_VONMISES, {1, 1}, {0.5, 2, 3, 4.5}},
      {DF_VONMISES, {2, 5}, {1, 3, 5}},
      {DF_WEIBULL, {2, 1.5}, {0.5, 2, 5}},
      {DF_WEIBULL, {1, 0.7}, {0.3, 1, 3}},
      {DF_ZIPF, {1.5}, counts(0, 10)},
      {DF_ZIPF, {3}, counts(0, 10)},
  };
  return c;
}

// The six types that the likelihood code evaluates by evaluators of their
// own; the dispatch has no entry for them and ends the run.
const DF_TYPES NO_ENTRY[] = {DF_ATRESIA, DF_BIVNORMAL, DF_FAILED, DF_FDEPLETE, DF_IMMUNE, DF_STERILE};

// Families defined with a hazard step other than H f S^(H-1), kept as
// defined:
//   RAYLEIGH    the density passes through SDF(f, H): f^H
//   MIXMAKEHAM  after the hazard step the value passes once more through SDF
//   THOMAS      the survival factor is the Poisson survival of the count
//   BERNOULLITRIAL  takes no multiplier at all
enum HazRule { HAZ_CONTRACT, HAZ_POWER, HAZ_TWICE, HAZ_POISSON, HAZ_NONE };

HazRule haz_rule(DF_TYPES f) {
  switch (f) {
    case DF_RAYLEIGH: return HAZ_POWER;
    case DF_MIXMAKEHAM: return HAZ_TWICE;
    case DF_THOMAS: return HAZ_POISSON;
    case DF_BERNOULLITRIAL: return HAZ_NONE;
    default: return HAZ_CONTRACT;
  }
}

PARAM_ARRAY_TYPE params_of(const Case& c) {
  PARAM_ARRAY_TYPE P{};
  for (size_t j = 0; j < c.p.size(); j++) P[int(j) + 1] = c.p[j];
  return P;
}

std::string describe(const Case& c, double t, double H) {
  std::ostringstream s;
  s << DF_INFO[c.f].NAME << "(";
  for (size_t j = 0; j < c.p.size(); j++) s << (j ? ", " : "") << c.p[j];
  s << ") at t = " << t << ", H = " << H;
  return s.str();
}

bool near(double got, double want, double rel, double abs) {
  return std::fabs(got - want) <= rel * std::fabs(want) + abs;
}

// The quantile function of the family, where it has one: the closed forms of
// the dispatch (STD_Q); GAUSSIAN and LNNORMAL share the laws, and so the
// closed forms, of NORMAL and LOGNORMAL.
bool quantile(DF_TYPES f, double p, const PARAM_ARRAY_TYPE& P, double& q) {
  if (f == DF_GAUSSIAN) f = DF_NORMAL;
  if (f == DF_LNNORMAL) f = DF_LOGNORMAL;
  if (df_quantile_kind(f) != DFQ_QF || f == DF_BERNOULLITRIAL) return false;
  q = STD_Q(f, p, P);
  return true;
}

class DistProps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { INIT_MATH(); }
};

// ---- coverage -------------------------------------------------------------

// Whether x satisfies the parameter constraint ns of the row (the help's
// reading of the rule; C_HAZ and C_NONE take any value).
bool satisfies(CONSTRAINT_TYPE ns, double x, const PARAM_ARRAY_TYPE& P) {
  switch (ns) {
    case C_GTZERO: return x > 0;
    case C_GEZERO: return x >= 0;
    case C_PROB: return x >= 0 && x <= 1;
    case C_CORR: return x >= -1 && x <= 1;
    case C_GEONE: return x >= 1;
    case C_SP9: return x >= 1 && x <= P[3];
    case C_SP11: return x > 0 && x < 2 * PI;
    case C_SP13: return x >= 0 && x <= P[1] * P[3];
    case C_SP15: return x >= 1;
    case C_SP16: return x >= -1 / (P[2] - 1);
    case C_HAZ:
    case C_NONE: return true;
    default: return false;
  }
}

TEST_F(DistProps, GridCoversEveryCodeInsideItsConstraints) {
  std::set<int> seen;
  for (const Case& c : cases()) {
    seen.insert(c.f);
    const DF_INFO_REC& r = DF_INFO[c.f];
    bool uniform = c.f == DF_UNIFORM || c.f == DF_RECTANGULAR;
    EXPECT_EQ(c.p.size(), size_t(uniform ? 2 : r.N)) << r.NAME << ": one value per intrinsic parameter";
    PARAM_ARRAY_TYPE P = params_of(c);
    for (int j = 1; j <= r.N; j++)
      EXPECT_TRUE(satisfies(r.P_CNS[j], P[j], P)) << r.NAME << ": P[" << j << "] = " << P[j];
  }
  for (DF_TYPES f : NO_ENTRY) seen.insert(f);
  for (int f = DF_ALPHA; f <= DF_ZIPF; f++) EXPECT_TRUE(seen.count(f)) << DF_INFO[f].NAME << " has no case";
}

// ---- density against the survival function -------------------------------

// Minus the derivative of S_H at t, by the five-point central difference.
double minus_dsdt(DF_TYPES f, double t, const PARAM_ARRAY_TYPE& P, double H) {
  double h = 1e-5 * std::fmax(1.0, std::fabs(t));
  double d = (-sdf(f, t + 2 * h, P, H) + 8 * sdf(f, t + h, P, H) - 8 * sdf(f, t - h, P, H) +
              sdf(f, t - 2 * h, P, H)) /
             (12 * h);
  return -d;
}

TEST_F(DistProps, DensityIsMinusDerivativeOfSurvival) {
  g_property = "density = -dS/dt";
  for (const Case& c : cases()) {
    if (DF_INFO[c.f].IS_DISC) continue;
    PARAM_ARRAY_TYPE P = params_of(c);
    // The multiplier enters the derivative too: d/dt S^H = -H f S^(H-1).
    for (double H : {1.0, 2.0, 0.5}) {
      if (H != 1 && haz_rule(c.f) != HAZ_CONTRACT) continue;
      for (double t : c.t) {
        double f = pdf(c.f, t, P, H);
        double d = minus_dsdt(c.f, t, P, H);
        if (!near(f, d, 1e-6, 1e-8)) {
          ADD_FAILURE() << describe(c, t, H) << ": f = " << f << ", -dS/dt = " << d;
          note_failure(c.f, g_property);
        }
      }
    }
  }
}

TEST_F(DistProps, ProbabilityIsDropOfSurvival) {
  g_property = "P(X = k) = S(k-1) - S(k)";
  for (const Case& c : cases()) {
    if (!DF_INFO[c.f].IS_DISC) continue;
    PARAM_ARRAY_TYPE P = params_of(c);
    for (double k : c.t) {
      double f = pdf(c.f, k, P, 1);
      double drop = sdf(c.f, k - 1, P, 1) - sdf(c.f, k, P, 1);
      if (!near(f, drop, 1e-9, 1e-12) || f < 0) {
        ADD_FAILURE() << describe(c, k, 1) << ": P = " << f << ", S(k-1) - S(k) = " << drop;
        note_failure(c.f, g_property);
      }
    }
  }
}

// ---- the hazard multiplier ------------------------------------------------

TEST_F(DistProps, HazardMultiplier) {
  g_property = "hazard multiplier";
  for (const Case& c : cases()) {
    PARAM_ARRAY_TYPE P = params_of(c);
    HazRule rule = haz_rule(c.f);
    for (double t : c.t) {
      double s1 = sdf(c.f, t, P, 1), f1 = pdf(c.f, t, P, 1);
      if (s1 <= 0) continue;  // S^(H-1) is not formed where S is 0
      for (double H : {2.0, 0.5, 3.5}) {
        double sH = sdf(c.f, t, P, H), fH = pdf(c.f, t, P, H);
        double want_s = rule == HAZ_NONE ? s1 : std::pow(s1, H);
        double want_f;
        switch (rule) {
          case HAZ_CONTRACT: want_f = H * f1 * std::pow(s1, H - 1); break;
          case HAZ_POWER: want_f = std::pow(f1, H); break;
          case HAZ_TWICE: want_f = std::pow(H * f1 * std::pow(s1, H - 1), H); break;
          case HAZ_POISSON: want_f = H * f1 * POISSON_SDF(int32_t(t), P[1], H - 1); break;
          case HAZ_NONE: want_f = f1; break;
        }
        if (!near(sH, want_s, 1e-12, 1e-15) || !near(fH, want_f, 1e-12, 1e-15)) {
          ADD_FAILURE() << describe(c, t, H) << ": S_H = " << sH << " (want " << want_s << "), f_H = " << fH
                        << " (want " << want_f << ")";
          note_failure(c.f, g_property);
        }
      }
      // H = 0 removes the term: S^0 = 1 (even where S is 0) and f = 0.
      if (rule == HAZ_CONTRACT && (sdf(c.f, t, P, 0) != 1 || pdf(c.f, t, P, 0) != 0)) {
        ADD_FAILURE() << describe(c, t, 0) << ": S_0 = " << sdf(c.f, t, P, 0) << ", f_0 = " << pdf(c.f, t, P, 0);
        note_failure(c.f, g_property);
      }
    }
  }
}

// ---- quantiles ------------------------------------------------------------

TEST_F(DistProps, SurvivalOfQuantile) {
  g_property = "S(Q(p)) = 1 - p";
  for (const Case& c : cases()) {
    PARAM_ARRAY_TYPE P = params_of(c);
    for (double p : {0.05, 0.3, 0.5, 0.8, 0.95}) {
      double q;
      std::feclearexcept(FE_ALL_EXCEPT);
      bool has = quantile(c.f, p, P, q);
      check_faults(c.f, "quantile", p);
      if (!has) break;
      double s = sdf(c.f, q, P, 1);
      if (!near(s, 1 - p, 0, 1e-6)) {
        ADD_FAILURE() << describe(c, q, 1) << ": Q(" << p << ") = " << q << ", S(Q) = " << s;
        note_failure(c.f, g_property);
      }
    }
  }
}

TEST_F(DistProps, BernoulliQuantile) {
  // The one count law with a quantile: 0 below 1 - P, 1 from there on.
  EXPECT_EQ(BERNOULLI_Q(0.75, 0.25), 1);
  EXPECT_EQ(BERNOULLI_Q(0.5, 0.25), 0);
}

// ---- support limits -------------------------------------------------------

TEST_F(DistProps, SupportLimits) {
  g_property = "support";
  for (const Case& c : cases()) {
    if (c.skip & SKIP_SUPPORT) continue;
    PARAM_ARRAY_TYPE P = params_of(c);
    double lo, hi;
    SET_MIN_MAX_T(DF_INFO[c.f].T_CNS, P, lo, hi);
    if (c.f == DF_UNIFORM || c.f == DF_RECTANGULAR) lo = P[1], hi = P[2];  // the bounds it is given
    bool lo_finite = !ISNEGINF(lo), hi_finite = !ISINF(hi);
    auto fail = [&](double t, double H, const char* what, double got) {
      ADD_FAILURE() << describe(c, t, H) << ": " << what << " (got " << got << "), support [" << lo << ", " << hi
                    << "]";
      note_failure(c.f, g_property);
    };
    for (double H : {1.0, 2.0}) {
      if (DF_INFO[c.f].IS_DISC) {
        if (lo_finite) {
          double k = std::ceil(lo) - 1;
          if (double s = sdf(c.f, k, P, H); !near(s, 1, 0, 1e-12)) fail(k, H, "S below the support is not 1", s);
          if (double f = pdf(c.f, k, P, H); f != 0) fail(k, H, "P below the support is not 0", f);
        }
        if (hi_finite) {
          double k = std::floor(hi);
          if (double s = sdf(c.f, k, P, H); !near(s, 0, 0, 1e-10)) fail(k, H, "S at the top is not 0", s);
          if (double f = pdf(c.f, k + 1, P, H); f != 0) fail(k + 1, H, "P above the support is not 0", f);
        }
        continue;
      }
      if (lo_finite) {
        double d = 1e-7 * std::fmax(1.0, std::fabs(lo));
        if (double s = sdf(c.f, lo - d, P, H); s != 1) fail(lo - d, H, "S below the support is not 1", s);
        if (double f = pdf(c.f, lo - d, P, H); f != 0) fail(lo - d, H, "f below the support is not 0", f);
        if (double s = sdf(c.f, lo + d, P, H); !near(s, 1, 0, 1e-3)) fail(lo + d, H, "S does not start at 1", s);
      }
      if (hi_finite) {
        double d = 1e-7 * std::fmax(1.0, std::fabs(hi));
        if (double s = sdf(c.f, hi + d, P, H); s != 0) fail(hi + d, H, "S above the support is not 0", s);
        if (double f = pdf(c.f, hi + d, P, H); f != 0) fail(hi + d, H, "f above the support is not 0", f);
        if (double s = sdf(c.f, hi - d, P, H); !near(s, 0, 0, 1e-3)) fail(hi - d, H, "S does not end at 0", s);
      }
    }
  }
}

// ---- dispatch details -----------------------------------------------------

TEST_F(DistProps, AliasesGiveIdenticalValues) {
  const DF_TYPES pairs[][2] = {{DF_GAUSSIAN, DF_NORMAL},   {DF_GUMBEL, DF_LARGEEXTREME1},
                               {DF_HYPER2EXP, DF_FL2PT},   {DF_LNNORMAL, DF_LOGNORMAL},
                               {DF_PASCAL, DF_NEGBINOMIAL}, {DF_RECTANGULAR, DF_UNIFORM}};
  for (auto& pr : pairs) {
    for (const Case& c : cases()) {
      if (c.f != pr[0]) continue;
      PARAM_ARRAY_TYPE P = params_of(c);
      for (double t : c.t)
        for (double H : {1.0, 2.0}) {
          EXPECT_EQ(STD_PDF(pr[0], t, P, H), STD_PDF(pr[1], t, P, H)) << describe(c, t, H);
          EXPECT_EQ(STD_SDF(pr[0], t, P, H), STD_SDF(pr[1], t, P, H)) << describe(c, t, H);
        }
    }
  }
}

TEST_F(DistProps, CountsRoundHalvesToEven) {
  PARAM_ARRAY_TYPE P{};
  P[1] = 2.0;
  EXPECT_EQ(STD_PDF(DF_POISSON, 2.5, P, 1), STD_PDF(DF_POISSON, 2, P, 1));
  EXPECT_EQ(STD_PDF(DF_POISSON, 3.5, P, 1), STD_PDF(DF_POISSON, 4, P, 1));
  EXPECT_EQ(STD_SDF(DF_POISSON, -0.5, P, 1), STD_SDF(DF_POISSON, 0, P, 1));
  EXPECT_NE(STD_PDF(DF_POISSON, 2.5, P, 1), STD_PDF(DF_POISSON, 3, P, 1));
  // Integer parameters too: a binomial count of 9.5 is 10, 8.5 is 8.
  PARAM_ARRAY_TYPE B{}, B10{}, B8{};
  B[1] = B10[1] = B8[1] = 0.3;
  B[2] = 9.5;
  B10[2] = 10;
  B8[2] = 8;
  EXPECT_EQ(STD_PDF(DF_BINOMIAL, 3, B, 1), STD_PDF(DF_BINOMIAL, 3, B10, 1));
  EXPECT_EQ(STD_SDF(DF_BINOMIAL, 3, B, 1), STD_SDF(DF_BINOMIAL, 3, B10, 1));
  B[2] = 8.5;
  EXPECT_EQ(STD_PDF(DF_BINOMIAL, 3, B, 1), STD_PDF(DF_BINOMIAL, 3, B8, 1));
  // Both count parameters of the hypergeometric law are rounded.
  PARAM_ARRAY_TYPE G{}, Gi{};
  G[1] = Gi[1] = 0.5;
  G[2] = 4.5;   // 4
  G[3] = 10.5;  // 10
  Gi[2] = 4;
  Gi[3] = 10;
  EXPECT_EQ(STD_PDF(DF_HYPERGEOMETRIC, 2, G, 1), STD_PDF(DF_HYPERGEOMETRIC, 2, Gi, 1));
  // A count beyond the 32-bit range is held at its end, not converted out of
  // range: the geometric survival there is 0.
  PARAM_ARRAY_TYPE Q{};
  Q[1] = 0.5;
  EXPECT_EQ(STD_SDF(DF_GEOMETRIC, 1e12, Q, 1), STD_SDF(DF_GEOMETRIC, 2147483647.0, Q, 1));
}

TEST_F(DistProps, BernoulliIgnoresTheMultiplier) {
  PARAM_ARRAY_TYPE P{};
  P[1] = 0.3;
  EXPECT_DOUBLE_EQ(STD_PDF(DF_BERNOULLITRIAL, 1, P, 2), 0.3);
  EXPECT_DOUBLE_EQ(STD_PDF(DF_BERNOULLITRIAL, 0, P, 5), 0.7);
  EXPECT_DOUBLE_EQ(STD_SDF(DF_BERNOULLITRIAL, 0, P, 2), 0.3);
  EXPECT_FALSE(DF_INFO[DF_BERNOULLITRIAL].HASHAZ);
}

// Densities at the end of their support where the formula meets 0^0: the
// limit, not a stopped run.
TEST_F(DistProps, DensityAtSupportEndWithUnitShape) {
  PARAM_ARRAY_TYPE P{};
  P[1] = 2;  // gamma rate 2, shape 1: f(0) = 2
  P[2] = 1;
  EXPECT_DOUBLE_EQ(pdf(DF_GAMMA, 0, P, 1), 2);
  P[1] = 4;  // Weibull scale 4, shape 1: f(0) = 1/4
  P[2] = 1;
  EXPECT_DOUBLE_EQ(pdf(DF_WEIBULL, 0, P, 1), 0.25);
  P[1] = 2;  // chi-squared, 2 degrees of freedom, scale 3: f(0) = 1/(2*3)
  P[2] = 3;
  EXPECT_DOUBLE_EQ(pdf(DF_CHISQUARED, 0, P, 1), 1.0 / 6);
}

// FATALERROR writes to standard output; the child sends it to stderr for the
// death test to read.
TEST_F(DistProps, TypesWithoutAnEntryAreFatal) {
  PARAM_ARRAY_TYPE P{};
  for (DF_TYPES f : NO_ENTRY) {
    std::string name = DF_INFO[f].NAME;
    EXPECT_EXIT((dup2(2, 1), STD_PDF(f, 1, P, 1)), ::testing::ExitedWithCode(1),
                "Error \\(funct\\):  couldn't call PDF " + name);
    EXPECT_EXIT((dup2(2, 1), STD_SDF(f, 1, P, 1)), ::testing::ExitedWithCode(1),
                "Error \\(funct\\):  couldn't call SDF " + name);
  }
  EXPECT_EXIT((dup2(2, 1), STD_PDF(DF_UNDEF, 1, P, 1)), ::testing::ExitedWithCode(1),
              "Error \\(funct\\):  couldn't call PDF");
}

// ---- summary --------------------------------------------------------------

TEST_F(DistProps, Summary) {
  std::printf("[ families ] %zu with failing properties\n", failures().size());
  for (auto& [name, props] : failures()) {
    std::printf("  %-18s", name.c_str());
    for (auto& p : props) std::printf(" [%s]", p.c_str());
    std::printf("\n");
  }
}

}  // namespace
