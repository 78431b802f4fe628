// The calculus routines driven directly with parsed expression trees of a
// static REAL X (and an INTEGER K for sums): every integration method, the
// derivative, root and minimum searches against R (tests/reference/
// calculus.csv, made by calculus_ref.R), the extended formulas' weights and
// exactness on cubics, evaluation counts, the warning and summary lines, the
// DATA_IDX rules, the integer limits of sums and the bad-input ends.
#include "tests/unit/funct_fixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "interp/calculus.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/symbolt_capture.h"

namespace {

using funct_test::parse;
using funct_test::var;

struct Calculus : ::testing::Test {
  SYM_PTR x = nullptr, k = nullptr, n = nullptr;
  void SetUp() override {
    funct_test::start_up();
    x = var("X", S_REAL_);
    k = var("K", S_INTEGER);
    n = var("N", S_REAL_);  // the evaluation counter of counted()
    INT_DEBUG = false;
    INTEGRATE_N = 100;
    DATA_IDX = 1;
  }
  double* xv() { return GIVE_R_POINTER(x, 1); }
  int32_t* kv() { return GIVE_I_POINTER(k, 1); }
  // The expression wrapped so that each evaluation adds 1 to N.
  FUNC_PTR counted(const std::string& e) {
    PUT_R_VALUE(n, 1, 0);
    return parse("PREASSIGN N = N + 1, " + e + " END");
  }
  int64_t count() { return int64_t(GET_R_VALUE(n, 1)); }
};

// The functions of the reference table, as the program writes them (the R
// script builds the same ones by id).
const std::map<std::string, std::string> fns = {
    {"f1", "EXP(-X*X)"},     {"f2", "SIN(X)"},          {"f3", "1/(1 + X*X)"},
    {"f4", "X*X*X - 2*X - 5"}, {"f5", "SQRT(X)"},       {"f6", "LN(X)"},
    {"f7", "COS(X) - X"},    {"f9", "X*X*X*X - 3*X"},   {"f10", "EXP(X) - 2*X"},
    {"f11", "EXP(-X*X) - 0.5"}};

struct ref_row {
  std::string fn, kind;
  double lo, hi, value;
};

std::vector<ref_row> reference(const std::string& kind) {
  std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/calculus.csv");
  std::vector<ref_row> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::stringstream s(line);
    ref_row r;
    std::string lo, hi, v;
    std::getline(s, r.fn, ',');
    std::getline(s, r.kind, ',');
    std::getline(s, lo, ',');
    std::getline(s, hi, ',');
    std::getline(s, v, ',');
    r.lo = std::strtod(lo.c_str(), nullptr);
    r.hi = std::strtod(hi.c_str(), nullptr);
    r.value = std::strtod(v.c_str(), nullptr);
    if (r.kind == kind) rows.push_back(r);
  }
  EXPECT_FALSE(rows.empty()) << "no " << kind << " rows in calculus.csv";
  return rows;
}

// ---------------------------------------------------------------- against R

TEST_F(Calculus, IntegralsByEveryMethodAgreeWithR) {
  INTEGRATE_N = 25;
  for (const ref_row& r : reference("integrate")) {
    SCOPED_TRACE(r.fn + " over [" + std::to_string(r.lo) + ", " + std::to_string(r.hi) + "]");
    FUNC_PTR f = parse(fns.at(r.fn));
    double scale = std::fmax(1.0, std::fabs(r.value));
    EXPECT_NEAR(QUANC8(xv(), r.lo, r.hi, 1e-10, f), r.value, 1e-9 * scale);
    // sqrt's infinite slope at 0 leaves the trapezoid-based methods with
    // slow convergence; the formulas still get close.
    bool smooth = r.fn != "f5";
    if (smooth) {
      EXPECT_NEAR(ROMBERG(xv(), r.lo, r.hi, 1e-10, 25, f), r.value, 1e-9 * scale);
      EXPECT_NEAR(SINTEGRATE(xv(), r.lo, r.hi, 1e-11, f), r.value, 1e-9 * scale);
    }
    double ext_tol = smooth ? 1e-10 * scale : 1e-4;
    EXPECT_NEAR(INTEGRATE_TC(xv(), r.lo, r.hi, 2001, f), r.value, ext_tol);
    EXPECT_NEAR(INTEGRATE_TO(xv(), r.lo, r.hi, 2001, f), r.value, ext_tol);
  }
}

TEST_F(Calculus, DerivativesOfOrderOneAndTwoAgreeWithR) {
  for (const char* kind : {"deriv1", "deriv2"}) {
    int order = kind[5] - '0';
    for (const ref_row& r : reference(kind)) {
      SCOPED_TRACE(r.fn + " " + kind + " at " + std::to_string(r.lo));
      FUNC_PTR f = parse(fns.at(r.fn));
      double d = DO_DERIVATIVE(xv(), f, r.lo, 0.001, order);
      EXPECT_NEAR(d, r.value, (order == 1 ? 1e-9 : 1e-6) * std::fmax(1.0, std::fabs(r.value)));
      EXPECT_EQ(*xv(), r.lo) << "the variable is left at the point";
    }
  }
}

TEST_F(Calculus, RootsAndMinimaAgreeWithR) {
  for (const ref_row& r : reference("zero")) {
    SCOPED_TRACE(r.fn + " zero");
    FUNC_PTR f = parse(fns.at(r.fn));
    EXPECT_NEAR(SOLVEZERO(r.lo, r.hi, xv(), f, 100, 1e-5), r.value, 1e-5);
    EXPECT_NEAR(SOLVEZERO(r.lo, r.hi, xv(), f, 100, 1e-13), r.value, 1e-12);
  }
  for (const ref_row& r : reference("min")) {
    SCOPED_TRACE(r.fn + " min");
    FUNC_PTR f = parse(fns.at(r.fn));
    double m = SOLVEMIN(r.lo, r.lo / 2 + r.hi / 2, r.hi, xv(), f, 100, 1e-5);
    // Brent stops once the bracket is within 4 * (tol * |x| + LARGE_ZERO).
    EXPECT_NEAR(m, r.value, 4e-5 * std::fabs(r.value));
    EXPECT_EQ(*xv(), m) << "the variable is left at the minimum";
    EXPECT_NEAR(SOLVEMIN(r.lo, r.hi, r.lo, xv(), f, 100, 1e-8), r.value, 1e-7)
        << "bracket in the other order, start at an end";
  }
}

// The text's own closed forms.
TEST_F(Calculus, ClosedFormsOfTheText) {
  FUNC_PTR sq = parse("X*X");
  EXPECT_NEAR(ROMBERG(xv(), 0, 1, 1e-8, 100, sq), 1.0 / 3, 1e-8);
  FUNC_PTR cube = parse("X*X*X");
  EXPECT_NEAR(DO_DERIVATIVE(xv(), cube, 1, 0.001, 1), 3, 1e-10);
  EXPECT_NEAR(DO_DERIVATIVE(xv(), cube, 1, 0.001, 2), 6, 1e-7);
  FUNC_PTR r2 = parse("X*X - 2");
  EXPECT_NEAR(SOLVEZERO(0, 2, xv(), r2, 100, 1e-5), std::sqrt(2.0), 1e-5);
  FUNC_PTR par = parse("(X - 1)*(X - 1)");
  EXPECT_NEAR(SOLVEMIN(0, 2, 4, xv(), par, 100, 1e-5), 1, 1e-4);
  EXPECT_NEAR(SOLVEMIN(0, 3.5, 4, xv(), par, 100, 1e-5), 1, 1e-4);
}

// ---------------------------------------------------------------- extended formulas

TEST_F(Calculus, ExtendedFormulasAreExactOnCubics) {
  // x^3 - 2x^2 + 3x - 1 over [-0.5, 2.5]: x^4/4 - 2x^3/3 + 3x^2/2 - x.
  FUNC_PTR c = parse("X*X*X - 2*X*X + 3*X - 1");
  auto F = [](double t) { return t * t * t * t / 4 - 2 * t * t * t / 3 + 1.5 * t * t - t; };
  double exact = F(2.5) - F(-0.5);
  for (int32_t pts : {8, 9, 12, 101}) EXPECT_NEAR(INTEGRATE_TC(xv(), -0.5, 2.5, pts, c), exact, 1e-12) << pts;
  for (int32_t pts : {10, 11, 14, 101}) EXPECT_NEAR(INTEGRATE_TO(xv(), -0.5, 2.5, pts, c), exact, 1e-12) << pts;
}

// The weight of each point, read by integrating the indicator of that point
// over [0, N - 1] (spacing 1, so the abscissae are exact integers).
std::vector<double> weights(double* v, int32_t pts, bool closed) {
  std::vector<double> w;
  for (int p = 1; p <= pts; p++) {
    FUNC_PTR ind = parse("IF X = " + std::to_string(p - 1) + " THEN 48.0 ELSE 0.0 END");
    w.push_back(closed ? INTEGRATE_TC(v, 0, pts - 1, pts, ind) : INTEGRATE_TO(v, 0, pts - 1, pts, ind));
  }
  return w;
}

TEST_F(Calculus, ExtendedFormulaWeightsFollowTheNearerEnd) {
  using W = std::vector<double>;
  EXPECT_EQ(weights(xv(), 8, true), (W{17, 59, 43, 49, 49, 43, 59, 17}));
  EXPECT_EQ(weights(xv(), 10, false), (W{0, 109, -5, 63, 49, 49, 63, -5, 109, 0}));
  // Few points: a point near both ends takes the rule of the nearer one.
  EXPECT_EQ(weights(xv(), 5, true), (W{17, 59, 43, 59, 17}));
  EXPECT_EQ(weights(xv(), 12, true), (W{17, 59, 43, 49, 48, 48, 48, 48, 49, 43, 59, 17}));
  EXPECT_EQ(weights(xv(), 6, false), (W{0, 109, -5, -5, 109, 0}));
}

TEST_F(Calculus, ExtendedFormulaPointCounts) {
  FUNC_PTR f = counted("X*X");
  INTEGRATE_TC(xv(), 0, 1, 101, f);
  EXPECT_EQ(count(), 101);
  EXPECT_EQ(*xv(), 1.0) << "left at the last abscissa";
  f = counted("X*X");
  INTEGRATE_TO(xv(), 0, 1, 101, f);
  EXPECT_EQ(count(), 99);
  EXPECT_DOUBLE_EQ(*xv(), 0.99);
  // No points: 0 without an evaluation.
  f = counted("X*X");
  EXPECT_EQ(INTEGRATE_TC(xv(), 0, 1, 0, f), 0);
  EXPECT_EQ(INTEGRATE_TC(xv(), 0, 1, -3, f), 0);
  EXPECT_EQ(INTEGRATE_TO(xv(), 0, 1, 2, f), 0);
  EXPECT_EQ(INTEGRATE_TO(xv(), 0, 1, 0, f), 0);
  EXPECT_EQ(count(), 0);
  // A count beyond 16 bits stays a count (40000 once became -25536).
  f = counted("X");
  EXPECT_NEAR(INTEGRATE_TC(xv(), 0, 1, 40000, f), 0.5, 1e-12);
  EXPECT_EQ(count(), 40000);
}

TEST_F(Calculus, ClosedFormulaTakesAnInfiniteTermAsTheSum) {
  // A term at the infinity sentinel replaces the running sum, and the finite
  // terms after it leave it there (spacing 1, so the result is the sentinel).
  FUNC_PTR f = parse("IF X = 5 THEN INFINITY ELSE 1.0 END");
  EXPECT_TRUE(ISINF(INTEGRATE_TC(xv(), 0, 10, 11, f)));
}

// ---------------------------------------------------------------- counts of the other methods

TEST_F(Calculus, EvaluationCountsOfSimpsonRombergAndQuanc8) {
  // Romberg: 2 ends, then stage i evaluates its 2^i - 1 interior points
  // afresh. x^2 is exact after the first extrapolation, so stage 2 shows
  // no change and the integration stops there.
  FUNC_PTR f = counted("X*X");
  EXPECT_NEAR(ROMBERG(xv(), 0, 1, 1e-8, 25, f), 1.0 / 3, 1e-15);
  EXPECT_EQ(count(), 2 + 1 + 3);
  // nmax caps the halvings (and 0 still does one).
  f = counted("EXP(X)");
  ROMBERG(xv(), 0, 1, 0, 3, f);
  EXPECT_EQ(count(), 2 + 1 + 3 + 7);
  f = counted("EXP(X)");
  ROMBERG(xv(), 0, 1, 0, 0, f);
  EXPECT_EQ(count(), 2 + 1);
  // Simpson: stage 1 two points, stage j 2^(j-2). For x^2 Simpson is exact
  // from stage 2; stage 3 repeats it and converges.
  f = counted("X*X");
  EXPECT_NEAR(SINTEGRATE(xv(), 0, 1, 1e-8, f), 1.0 / 3, 1e-15);
  EXPECT_EQ(count(), 2 + 1 + 2);
  // QUANC8: 9 points, then 8 per refined half; level 1 is compulsory, and
  // a polynomial is exact there: 9 + 8 + 8 + 8.
  f = counted("X*X");
  EXPECT_NEAR(QUANC8(xv(), 0, 1, 1e-8, f), 1.0 / 3, 1e-15);
  EXPECT_EQ(count(), 33);
  // A hard integrand stops near the 5000-evaluation limit.
  f = counted("SIN(1/(X + 0.0001))");
  QUANC8(xv(), 0, 1, 1e-14, f);
  EXPECT_GT(count(), 3784);
  EXPECT_LE(count(), 5000 + 8 * 30);
}

TEST_F(Calculus, DerivativeCountsAtMostTwentyPerOrder) {
  FUNC_PTR f = counted("EXP(X)");
  DO_DERIVATIVE(xv(), f, 0.3, 0.001, 1);
  EXPECT_GE(count(), 4);
  EXPECT_LE(count(), 20);
  EXPECT_EQ(count() % 2, 0);
  f = counted("EXP(X)");
  DO_DERIVATIVE(xv(), f, 0.3, 0.001, 2);
  EXPECT_LE(count(), 400);
  EXPECT_GT(count(), 20);
}

// ---------------------------------------------------------------- warnings and summaries

// Stage-by-stage Simpson of e^x on [0, 1], by hand: T1 = (f0 + f1)/2,
// T(j) = (T(j-1) + mean of the new midpoints)/2, s(j) = (4 T(j) - T(j-1))/3.
double simpson_by_hand(int stages) {
  double t = (1 + std::exp(1.0)) / 2, prev_t = -1e30, s = 0;
  for (int j = 1; j <= stages; j++) {
    if (j > 1) {
      int it = 1 << (j - 2);
      double sum = 0;
      for (int i = 0; i < it; i++) sum += std::exp((i + 0.5) / it);
      prev_t = t;
      t = (t + sum / it) / 2;
    }
    s = (4 * t - prev_t) / 3;
  }
  return s;
}

TEST_F(Calculus, SimpsonWarnsWhenItsStagesRunOut) {
  FUNC_PTR f = parse("EXP(X)");
  INTEGRATE_N = 3;
  char expect[200];
  std::snprintf(expect, sizeof expect, "Warning: 3 iterations in S Integrate(0.00000 1.00000) =%.8f\n",
                simpson_by_hand(3));
  EXPECT_EQ(capture_stdout([&] { SINTEGRATE(xv(), 0, 1, 1e-12, f); }), expect);
}

TEST_F(Calculus, SimpsonStagesAreCappedAt25) {
  // A tolerance of 0 never converges: 25 stages, 2 + 2^0 + ... + 2^23
  // evaluations, not 100 stages of up to 2^98 each.
  FUNC_PTR f = counted("X");
  INTEGRATE_N = 100;
  std::string out = capture_stdout([&] { EXPECT_NEAR(SINTEGRATE(xv(), 0, 1, 0, f), 0.5, 1e-12); });
  EXPECT_EQ(out, "Warning: 25 iterations in S Integrate(0.00000 1.00000) =0.50000000\n");
  EXPECT_EQ(count(), 2 + (int64_t(1) << 24) - 1);
}

TEST_F(Calculus, ZeroIntegralsConverge) {
  // An absolute change below the tolerance converges, so an integral of
  // value 0 (equal limits, or an odd integrand) ends without the warning.
  FUNC_PTR odd = parse("X*X*X - X");
  for (double a : {0.0, 1.0}) {
    std::string out = capture_stdout([&] {
      EXPECT_NEAR(SINTEGRATE(xv(), -a - 1, a + 1, 1e-8, odd), 0, 1e-12);
      EXPECT_EQ(SINTEGRATE(xv(), 2, 2, 1e-8, odd), 0);
    });
    EXPECT_EQ(out, "");
  }
  // Equal limits give 0 for every method.
  for (int32_t method : {I_SIMPSON, I_TRAP_CLOSED, I_TRAP_OPEN, I_AQUAD, I_ROMBERG}) {
    double r = method == I_ROMBERG       ? ROMBERG(xv(), 2, 2, 1e-8, 100, odd)
               : method == I_AQUAD       ? QUANC8(xv(), 2, 2, 1e-8, odd)
               : method == I_TRAP_CLOSED ? INTEGRATE_TC(xv(), 2, 2, 50, odd)
               : method == I_TRAP_OPEN   ? INTEGRATE_TO(xv(), 2, 2, 50, odd)
                                         : SINTEGRATE(xv(), 2, 2, 1e-8, odd);
    EXPECT_EQ(r, 0) << "method " << method;
  }
}

TEST_F(Calculus, SummaryLinesWithDebugInt) {
  INT_DEBUG = true;
  FUNC_PTR sq = parse("X*X");
  // Cubic-exact: 1/3 = sum * h with h = 0.01, sum = 100/3.
  EXPECT_EQ(capture_stdout([&] { INTEGRATE_TC(xv(), 0, 1, 101, sq); }),
            "closedT Integrate(0.00000 1.00000)= 0.33333333 = 33.333333*0.010000 its= 101\n");
  EXPECT_EQ(capture_stdout([&] { INTEGRATE_TO(xv(), 0, 1, 101, sq); }),
            "openT Integrate(0.00000 1.00000)= 0.33333333 = 33.333333*0.010000 its= 101\n");
  // Romberg on x^2: exact at the first extrapolation, so stage 2 changes
  // nothing; the change is written in the 22-character default notation.
  EXPECT_EQ(capture_stdout([&] { ROMBERG(xv(), 0, 1, 1e-8, 100, sq); }),
            "Romberg Integrate(0.00000 1.00000)= 0.3333333333 Prec obtained:  0.00000000000000E+000 its= 2\n");
  {
    // One halving of e^x on [0, 2], by hand: T0 = (1 + e^2), T1 = (1 + e^2)/2
    // + e, the extrapolation (4 T1 - T0)/3 and its change from T0.
    double t0 = 1 + std::exp(2.0), t1 = (1 + std::exp(2.0)) / 2 + std::exp(1.0);
    double r = (4 * t1 - t0) / 3;
    char expect[200];
    std::snprintf(expect, sizeof expect,
                  "Romberg Integrate(0.00000 2.00000)= %.10f Prec obtained:  1.96832829467504E+000 its= 1\n", r);
    EXPECT_EQ(capture_stdout([&] { ROMBERG(xv(), 0, 2, 1e-8, 1, parse("EXP(X)")); }), expect);
  }
  EXPECT_EQ(capture_stdout([&] { QUANC8(xv(), 0, 1, 1e-8, sq); }),
            "Adapt Quad Int(0.00000 1.00000)= 0.333333 Error est=0.000000\n"
            "  # Func calls = 33. Failed Subintervals = 0. % failed=0.0000\n");
  EXPECT_EQ(capture_stdout([&] { SINTEGRATE(xv(), -1, 1, 1e-8, sq); }),
            "S Integrate(-1.00000 1.00000)= 0.66666667 its= 3\n");
  FUNC_PTR kk = parse("K*1.0");
  EXPECT_EQ(capture_stdout([&] { DO_SUMMATION(kv(), 1, 10, 0, true, kk); }),
            "SUM(    1    10)= 55.00000000\n");
  EXPECT_EQ(capture_stdout([&] { DO_PRODUCT(kv(), 5, 1, 0, true, kk); }),
            "PRODUCT(    5     1)= 120.00000000\n");
  std::string d = capture_stdout([&] { DO_DERIVATIVE(xv(), parse("EXP(X)"), 0, 0.001, 1); });
  EXPECT_EQ(d.rfind("DERIVATIVE converged in ", 0), 0u) << d;
  EXPECT_EQ(d.substr(d.size() - 8), " evals.\n");
  // A step so large that every smaller one still improves: all ten steps.
  d = capture_stdout([&] { EXPECT_NEAR(DO_DERIVATIVE(xv(), parse("EXP(X)"), 1, 5, 1), std::exp(1.0), 1e-12); });
  EXPECT_EQ(d, "DERIVATIVE quit in 20 evals.\n");
  // A constant converges at once: the second step's change (0) is not
  // smaller than twice the error (0).
  d = capture_stdout([&] { DO_DERIVATIVE(xv(), parse("1.0 + 0*X"), 0, 0.001, 1); });
  EXPECT_EQ(d, "DERIVATIVE converged in 4 evals.\n");
  INT_DEBUG = false;
}

TEST_F(Calculus, Quanc8CountsFailedSubintervals) {
  // A jump at 1/3 (no binary point) is refined down to the deepest level,
  // where its interval is accepted as failed; the result is still good to
  // about the width of that interval, 2^-30.
  INT_DEBUG = true;
  FUNC_PTR jump = parse("IF X < 1/3 THEN 0.0 ELSE 1.0 END");
  double r = 0;
  std::string out = capture_stdout([&] { r = QUANC8(xv(), 0, 1, 1e-10, jump); });
  EXPECT_NEAR(r, 2.0 / 3, 1e-8);
  std::regex two_lines(
      "Adapt Quad Int\\(0\\.00000 1\\.00000\\)= 0\\.666667 Error est=0\\.[0-9]{6}\n"
      "  # Func calls = [0-9]+\\. Failed Subintervals = [1-9][0-9]*\\. % failed=0\\.[0-9]{4}\n");
  EXPECT_TRUE(std::regex_match(out, two_lines)) << out;
  // Past the count limit the level limit drops to 6, so the many wiggles
  // near 0 are accepted there as failed subintervals.
  FUNC_PTR wild = parse("SIN(1/(X + 0.0001))");
  out = capture_stdout([&] { QUANC8(xv(), 0, 1, 1e-14, wild); });
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("Func calls = ([0-9]+)\\. Failed Subintervals = ([0-9]+)\\."))) << out;
  EXPECT_GT(std::stoi(m[1].str()), 3784);
  EXPECT_GT(std::stoi(m[2].str()), 0);
  INT_DEBUG = false;
}

TEST_F(Calculus, SearchWarningsAtTheirLimits) {
  FUNC_PTR r2 = counted("X*X - 2");
  std::string out = capture_stdout([&] { SOLVEZERO(0, 2, xv(), r2, 3, 1e-5); });
  EXPECT_EQ(out, "Warning: FINDZERO reached max iterations\n");
  EXPECT_EQ(count(), 2 + 3) << "one evaluation per iteration plus two";
  r2 = counted("X*X - 2");
  EXPECT_EQ(capture_stdout([&] { SOLVEZERO(0, 2, xv(), r2, 100, 1e-5); }), "");
  EXPECT_EQ(*xv(), GET_R_VALUE(x, 1));
  FUNC_PTR par = counted("(X - 1)*(X - 1)");
  out = capture_stdout([&] { SOLVEMIN(0, 2, 4, xv(), par, 2, 1e-5); });
  EXPECT_EQ(out, "Warning FINDMIN reached maximum iterations\n");
  EXPECT_EQ(count(), 1 + 2);
  par = counted("(X - 1)*(X - 1)");
  out = capture_stdout([&] { SOLVEMIN(0, 2, 4, xv(), par, 0, 1e-5); });
  EXPECT_EQ(out, "Warning FINDMIN reached maximum iterations\n");
  EXPECT_EQ(count(), 1 + 1) << "a limit below 1 still runs one iteration";
}

TEST_F(Calculus, RootSearchWithoutBracketOrAtAnEnd) {
  // Same sign at both ends: no bracketing error, a point of the interval
  // comes back.
  FUNC_PTR pos = parse("X*X + 1");
  double p = SOLVEZERO(0, 2, xv(), pos, 50, 1e-5);
  EXPECT_TRUE(p >= 0 && p <= 2) << p;
  // An exact root at the better end: returned at once.
  FUNC_PTR lin = counted("X - 1");
  EXPECT_EQ(SOLVEZERO(1, 3, xv(), lin, 100, 1e-5), 1);
  EXPECT_EQ(count(), 2);
}

// ---------------------------------------------------------------- sums and products

TEST_F(Calculus, SumsAndProductsOfTheText) {
  FUNC_PTR kk = parse("K*1.0");
  struct row {
    bool sum;
    int32_t lo, hi;
    double value;
    int32_t after;
  } rows[] = {{true, 1, 10, 55, 11}, {false, 1, 5, 120, 6}, {true, 5, 1, 15, 0},
              {true, 3, 3, 3, 4},   {false, 4, 2, 24, 1}};
  for (const row& r : rows) {
    double v = r.sum ? DO_SUMMATION(kv(), r.lo, r.hi, 0, true, kk) : DO_PRODUCT(kv(), r.lo, r.hi, 0, true, kk);
    EXPECT_EQ(v, r.value) << r.lo << ".." << r.hi;
    EXPECT_EQ(*kv(), r.after) << "index one step past the last term";
  }
  // e = sum of 1/k!: the term for k = 15 is the first below 1e-12 and is
  // still added; k is left at 16.
  FUNC_PTR inv = parse("1/FACT(K)");
  EXPECT_NEAR(DO_SUMMATION(kv(), 0, 1000, 1e-12, false, inv), std::exp(1.0), 1e-12);
  EXPECT_EQ(*kv(), 16);
  // A criterion of 0 adds every term.
  FUNC_PTR c = counted("1.0 + 0*K");
  EXPECT_EQ(DO_SUMMATION(kv(), 1, 50, 0, false, c), 50);
  EXPECT_EQ(count(), 50);
}

TEST_F(Calculus, SumsEndAtTheIntegerLimits) {
  FUNC_PTR one = parse("1.0 + 0*K");
  const int32_t top = 2147483647, bottom = -2147483647 - 1;
  EXPECT_EQ(DO_SUMMATION(kv(), top - 2, top, 0, true, one), 3);
  EXPECT_EQ(*kv(), bottom) << "one step past, in the language's 32-bit wrap";
  EXPECT_EQ(DO_SUMMATION(kv(), bottom + 2, bottom, 0, true, one), 3);
  EXPECT_EQ(*kv(), top);
  EXPECT_EQ(DO_PRODUCT(kv(), top, top, 0, true, parse("2.0 + 0*K")), 2);
  EXPECT_EQ(DO_PRODUCT(kv(), bottom, bottom + 1, 0, true, parse("3.0 + 0*K")), 9);
}

// ---------------------------------------------------------------- DATA_IDX

TEST_F(Calculus, DataIdxIsSetBackBeforeEachEvaluation) {
  // Each evaluation moves the current observation one on and yields it: when
  // every evaluation starts from the entry row (7), the function is the
  // constant 8.
  FUNC_PTR moves = parse("PREASSIGN D_IDX = D_IDX + 1, D_IDX*1.0 + 0*X END");
  struct method {
    const char* name;
    std::function<double()> run;
    double expect;
  } methods[] = {
      {"Simpson", [&] { return SINTEGRATE(xv(), 0, 1, 1e-8, moves); }, 8},
      {"closed", [&] { return INTEGRATE_TC(xv(), 0, 1, 20, moves); }, 8},
      {"open", [&] { return INTEGRATE_TO(xv(), 0, 1, 20, moves); }, 8},
      {"Romberg", [&] { return ROMBERG(xv(), 0, 1, 1e-8, 10, moves); }, 8},
      {"QUANC8", [&] { return QUANC8(xv(), 0, 1, 1e-8, moves); }, 8},
      {"derivative", [&] { return DO_DERIVATIVE(xv(), moves, 0.5, 0.01, 1); }, 0},
      {"derivative 2", [&] { return DO_DERIVATIVE(xv(), moves, 0.5, 0.01, 2); }, 0},
  };
  for (const method& m : methods) {
    DATA_IDX = 7;
    EXPECT_NEAR(m.run(), m.expect, 1e-12) << m.name;
    EXPECT_EQ(DATA_IDX, 8) << m.name << ": not restored after the last evaluation";
  }
  // The searches too: a function of the row alone never changes sign.
  FUNC_PTR root = parse("PREASSIGN D_IDX = D_IDX + 1, X - 0.25 + (D_IDX - 8) END");
  DATA_IDX = 7;
  EXPECT_NEAR(SOLVEZERO(0, 1, xv(), root, 100, 1e-10), 0.25, 1e-9);
  FUNC_PTR valley = parse("PREASSIGN D_IDX = D_IDX + 1, (X - 0.25)*(X - 0.25) + (D_IDX - 8) END");
  DATA_IDX = 7;
  EXPECT_NEAR(SOLVEMIN(0, 0.5, 1, xv(), valley, 100, 1e-8), 0.25, 1e-6);
}

TEST_F(Calculus, SumsRestoreDataIdxAndStepThroughItsOwnIndex) {
  FUNC_PTR moves = parse("PREASSIGN D_IDX = D_IDX + 1, D_IDX*1.0 + 0*K END");
  DATA_IDX = 7;
  EXPECT_EQ(DO_SUMMATION(kv(), 1, 4, 0, true, moves), 4 * 8);
  EXPECT_EQ(DATA_IDX, 7) << "set back after the loop";
  DATA_IDX = 7;
  EXPECT_EQ(DO_PRODUCT(kv(), 1, 3, 0, true, moves), 8 * 8 * 8);
  EXPECT_EQ(DATA_IDX, 7);
  // Summing over D_IDX itself steps through the rows and ends on the entry
  // row.
  FUNC_PTR idx = parse("D_IDX*1.0");
  DATA_IDX = 3;
  EXPECT_EQ(DO_SUMMATION(&DATA_IDX, 1, 5, 0, true, idx), 15);
  EXPECT_EQ(DATA_IDX, 3);
}

// ---------------------------------------------------------------- bad input

TEST_F(Calculus, BoundsTheWrongWayRoundNegateTheIntegral) {
  FUNC_PTR sq = parse("X*X");
  INTEGRATE_N = 25;
  EXPECT_NEAR(ROMBERG(xv(), 1, 0, 1e-8, 25, sq), -1.0 / 3, 1e-9);
  EXPECT_NEAR(SINTEGRATE(xv(), 1, 0, 1e-8, sq), -1.0 / 3, 1e-9);
  EXPECT_NEAR(QUANC8(xv(), 1, 0, 1e-8, sq), -1.0 / 3, 1e-9);
  EXPECT_NEAR(INTEGRATE_TC(xv(), 1, 0, 20, sq), -1.0 / 3, 1e-12);
  EXPECT_NEAR(INTEGRATE_TO(xv(), 1, 0, 20, sq), -1.0 / 3, 1e-12);
  // The searches take their bracket in either order.
  EXPECT_NEAR(SOLVEZERO(2, 0, xv(), parse("X*X - 2"), 100, 1e-8), std::sqrt(2.0), 1e-8);
  EXPECT_NEAR(SOLVEMIN(4, 2, 0, xv(), parse("(X - 1)*(X - 1)"), 100, 1e-8), 1, 1e-6);
}

using CalculusDeath = Calculus;

TEST_F(CalculusDeath, AZeroStepOrOnePointIsARunTimeFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FUNC_PTR sq = parse("X*X");
  EXPECT_EXIT(DO_DERIVATIVE(xv(), sq, 1, 0, 1), ::testing::ExitedWithCode(ZAV_FAULT_STATUS),
              "invalid floating-point operation");
  EXPECT_EXIT(DO_DERIVATIVE(xv(), sq, 1, 0, 3), ::testing::ExitedWithCode(ZAV_FAULT_STATUS),
              "Run-time fault");
  EXPECT_EXIT(INTEGRATE_TC(xv(), 0, 1, 1, sq), ::testing::ExitedWithCode(ZAV_FAULT_STATUS),
              "floating-point division by zero");
  EXPECT_EXIT(INTEGRATE_TO(xv(), 0, 1, 1, sq), ::testing::ExitedWithCode(ZAV_FAULT_STATUS),
              "floating-point division by zero");
}

TEST_F(CalculusDeath, AnIntegrandNotFiniteAtAnEvaluatedPointEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 1/X at X = 0 is the trapped division by zero; the open formula never
  // evaluates the ends, so 1/SQRT(X) integrates there (slowly).
  FUNC_PTR inv = parse("1/X");
  EXPECT_EXIT((ZAV_INIT_TRAPS(), QUANC8(xv(), 0, 1, 1e-8, inv)),
              ::testing::ExitedWithCode(ZAV_FAULT_STATUS), "division by zero");
  EXPECT_EXIT((ZAV_INIT_TRAPS(), ROMBERG(xv(), 0, 1, 1e-8, 25, inv)),
              ::testing::ExitedWithCode(ZAV_FAULT_STATUS), "division by zero");
  FUNC_PTR isq = parse("1/SQRT(X)");
  EXPECT_NEAR(INTEGRATE_TO(xv(), 0, 1, 10001, isq), 2, 0.05);
}

}  // namespace
