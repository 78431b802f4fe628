// Tests of the variance module's numerics: the Gauss-Jordan inversion (known
// inverses, pivoting, singular and non-finite matrices), the false-position
// search with the Illinois halving on functions with known roots, the
// outer-product sum, and the refusals (too many parameters, a rise of 0).
// Run with the program's floating-point traps on.
#include "front/init_zav.h"  // before gtest.h: see front/init_zav.h on X_OK

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "estimate/var_cov.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"
#include "tests/unit/symbolt_capture.h"

namespace {

struct VarCovNumerics : ::testing::Test {
  static void SetUpTestSuite() { zav_startup_once(); }
};

// A matrix [1..n*n] from rows.
std::vector<double> matrix(std::initializer_list<std::initializer_list<double>> rows) {
  std::vector<double> m(1, 0.0);
  for (auto& r : rows)
    for (double v : r) m.push_back(v);
  return m;
}

TEST_F(VarCovNumerics, InvertsSmallMatricesExactly) {
  struct row {
    std::vector<double> a, inv;
  } cases[] = {
      {matrix({{4, 0}, {0, 1}}), matrix({{0.25, 0}, {0, 1}})},
      // The largest element is off the diagonal: one interchange and its undoing.
      {matrix({{0, 1}, {1, 0}}), matrix({{0, 1}, {1, 0}})},
      {matrix({{2, 1}, {1, 1}}), matrix({{1, -1}, {-1, 2}})},
      {matrix({{5}}), matrix({{0.2}})},
  };
  for (auto& c : cases) {
    std::vector<double> m = c.a;
    int n = int(std::lround(std::sqrt(double(m.size() - 1))));
    std::string out = capture_stdout([&] { EXPECT_TRUE(INVERT(m.data(), n)); });
    EXPECT_EQ(out, "");
    for (size_t k = 1; k < m.size(); k++) EXPECT_NEAR(m[k], c.inv[k], 1e-15) << "element " << k;
  }
}

TEST_F(VarCovNumerics, InvertsAgainstR) {
  // A matrix with a zero diagonal: every pivot comes from elsewhere.
  auto rows = num_test::read_reference_csv("var_cov_invert.csv").rows;
  ASSERT_EQ(rows.size(), 16u);
  std::vector<double> m(17), want(17);
  for (auto& r : rows) {
    int i = std::stoi(r[0]), j = std::stoi(r[1]);
    m[(i - 1) * 4 + j] = std::stod(r[2]);
    want[(i - 1) * 4 + j] = std::stod(r[3]);
  }
  ASSERT_TRUE(INVERT(m.data(), 4));
  for (int k = 1; k <= 16; k++) EXPECT_NEAR(m[k], want[k], 1e-13 * (1 + std::fabs(want[k])));
}

TEST_F(VarCovNumerics, InverseOfALargeMatrixTimesTheMatrixIsTheIdentity) {
  const int n = 120;
  std::mt19937 g(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> a(size_t(n) * n + 1);
  for (int k = 1; k <= n * n; k++) a[k] = u(g);
  for (int i = 1; i <= n; i++) a[(i - 1) * n + i] += 3;  // well conditioned
  std::vector<double> b = a;
  ASSERT_TRUE(INVERT(b.data(), n));
  double worst = 0;
  for (int i = 1; i <= n; i++)
    for (int j = 1; j <= n; j++) {
      double s = 0;
      for (int k = 1; k <= n; k++) s += a[(i - 1) * n + k] * b[(k - 1) * n + j];
      worst = std::max(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
    }
  EXPECT_LT(worst, 1e-12);
}

TEST_F(VarCovNumerics, SingularAndNonFiniteMatricesAreNotInverted) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct row {
    const char* what;
    std::vector<double> a;
    const char* warning;
  } cases[] = {
      {"rank one", matrix({{1, 2}, {2, 4}}), "Warning: the matrix is singular\n"},
      {"zeros", matrix({{0, 0}, {0, 0}}), "Warning: the matrix is singular\n"},
      // A parameter the likelihood does not depend on: a zero row and column.
      {"zero row", matrix({{3, 0, 1}, {0, 0, 0}, {1, 0, 2}}), "Warning: the matrix is singular\n"},
      {"NaN", matrix({{nan, nan}, {nan, nan}}),
       "Warning: the matrix has elements that are not finite numbers; it cannot be inverted\n"},
      {"one NaN", matrix({{1, 0}, {0, nan}}),
       "Warning: the matrix has elements that are not finite numbers; it cannot be inverted\n"},
      {"infinite", matrix({{inf, 1}, {1, 1}}),
       "Warning: the matrix has elements that are not finite numbers; it cannot be inverted\n"},
  };
  for (auto& c : cases) {
    std::vector<double> m = c.a;
    int n = int(std::lround(std::sqrt(double(m.size() - 1))));
    bool ok = true;
    std::string out = capture_stdout([&] { ok = INVERT(m.data(), n); });
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(out, c.warning) << c.what;
  }
}

TEST_F(VarCovNumerics, AnOverflowingEliminationIsReportedNotTrapped) {
  // A finite pivot whose reciprocal overflows: numerically singular.
  std::vector<double> m = matrix({{1e-310, 0}, {0, 1}});
  bool ok = true;
  std::string out = capture_stdout([&] { ok = INVERT(m.data(), 2); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "Warning: the matrix is singular\n");
  // Just inside the range it inverts.
  m = matrix({{1e-300, 0}, {0, 1}});
  EXPECT_TRUE(INVERT(m.data(), 2));
  EXPECT_DOUBLE_EQ(m[1], 1e300);
}

TEST_F(VarCovNumerics, OuterProductSumSkipsRowsWithoutFrequency) {
  // rows: freq, base, moved a, moved b
  double F[] = {0, 2, 0, 1.5, -1};
  double L[] = {0, -1, -2, -3, -4};
  double A[] = {0, -0.9, -1.0, -3.2, 99};
  double B[] = {0, -1.1, -5.0, -2.9, 99};
  // Row 2 has frequency 0 and row 4 a negative one: both are skipped.
  double want = 2 * (0.1 / 0.1) * (-0.1 / 0.2) + 1.5 * (-0.2 / 0.1) * (0.1 / 0.2);
  EXPECT_NEAR(COMPUTE_VAR(0.1, 0.2, 4, F, L, A, B), want, 1e-14);
}

TEST_F(VarCovNumerics, IllinoisFindsKnownRoots) {
  auto none = [](int32_t) {};
  struct row {
    const char* what;
    double (*f)(double);
    double a, b, root;
  } cases[] = {
      {"quadratic upward", [](double x) { return 4 - x * x; }, 0, 10, 2},
      {"quadratic downward", [](double x) { return 4 - x * x; }, 0, -10, -2},
      // Strongly curved: plain regula falsi would stall on one end.
      {"exponential", [](double x) { return 10 - std::exp(x); }, 0, 20, std::log(10.0)},
      {"linear", [](double x) { return 1 - x; }, 0, 3, 1},
  };
  for (auto& c : cases) {
    CI_STAT st = CI_SEARCHING;
    int calls = 0;
    auto crit = [&](double x) {
      calls++;
      return c.f(x);
    };
    double r = illinois_root(c.a, c.b, c.f(c.a), 1e-12, 60, crit, none, st);
    EXPECT_EQ(st, CI_CONVERGED) << c.what;
    EXPECT_NEAR(r, c.root, 1e-10) << c.what;
    EXPECT_LT(calls, 40) << c.what;
  }
}

TEST_F(VarCovNumerics, IllinoisStatuses) {
  auto none = [](int32_t) {};
  auto quad = [](double x) { return 4 - x * x; };
  CI_STAT st = CI_SEARCHING;
  // No sign change up to the bound: the bound itself.
  EXPECT_EQ(illinois_root(0, 1.5, 4, 1e-9, 30, quad, none, st), 1.5);
  EXPECT_EQ(st, CI_NOTBOUND);
  // A zero exactly at the bound counts as no sign change.
  EXPECT_EQ(illinois_root(0, 2, 4, 1e-9, 30, quad, none, st), 2);
  EXPECT_EQ(st, CI_NOTBOUND);
  // One iteration: the first interpolated point stands.
  double x = illinois_root(0, 10, 4, 1e-9, 1, quad, none, st);
  EXPECT_EQ(st, CI_MAXITS_STAT);
  EXPECT_DOUBLE_EQ(x, (-96.0 * 0 - 4 * 10) / (-96.0 - 4));
  // The criterion undefined inside the bracket: the search stops.
  auto hole = [](double x) { return x > 0.5 ? std::nan("") : 4 - x * x; };
  x = illinois_root(0, 10, 4, 1e-9, 30, [&](double v) { return v == 10 ? -96.0 : hole(v); }, none, st);
  EXPECT_EQ(st, CI_MAXITS_STAT);
  EXPECT_FALSE(std::isnan(x));
}

TEST_F(VarCovNumerics, IllinoisOverTheWholeDoubleRange) {
  // A bound at the default HIGH of 2^1023 and a criterion that is enormous
  // there: no overflow, and the root is still found.
  auto none = [](int32_t) {};
  auto c = [](double x) { return x < 1e10 ? 4 - x * x : -0x1p1000; };
  CI_STAT st = CI_SEARCHING;
  double r = illinois_root(0, 0x1p1023, 4, 1e-9, 3000, c, none, st);
  EXPECT_EQ(st, CI_CONVERGED);
  EXPECT_NEAR(r, 2, 1e-8);
}

TEST_F(VarCovNumerics, ObjectiveDifferencesStayFinite) {
  EXPECT_EQ(objective_diff(3, 1), 2);
  fp_quiet q;
  EXPECT_EQ(objective_diff(0x1p1023, -0x1p1023), 0x1p1020);
  EXPECT_EQ(objective_diff(1, HUGE_VAL), -0x1p1020);
  EXPECT_TRUE(std::isnan(objective_diff(HUGE_VAL, HUGE_VAL)));
}

TEST_F(VarCovNumerics, RefusesMoreParametersThanTheWorkArraysHold) {
  auto r = run_in_child([] { check_param_count(6001, "COMPUTE_V_COV2"); });
  EXPECT_NE(r.out.find("Error (run time): COMPUTE_V_COV2: 6001 free parameters; at most 6000 can be estimated"),
            std::string::npos)
      << r.out;
  r = run_in_child([] {
    check_param_count(6000, "COMPUTE_V_COV2");
    std::fputs("fine", stdout);
  });
  EXPECT_NE(r.out.find("fine"), std::string::npos);
}

TEST_F(VarCovNumerics, LimitWarnings) {
  std::string out = capture_stdout([] {
    CI_STAT_REPORT(CI_NOTBOUND, "Upper", 2, 1.5, 10);
    CI_STAT_REPORT(CI_MAXITS_STAT, "Lower", 12, 0, 1);
    CI_STAT_REPORT(CI_CONVERGED, "Lower", 1, 0, 1);
  });
  // REALSTRING with a width of 10 fills the field: 1.5 has one integer
  // digit, so 10 - 1 - 1 = 8 decimals; 10 has two, so 7.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "Warning: Upper Interval for param 2 not bound between 1.50000000 and 10.0000000\n");
  std::string second = out.substr(out.find('\n') + 1);
  EXPECT_EQ(second.rfind("Warning: Lower Interval for param 12 did not converge to ", 0), 0u) << second;
  EXPECT_NE(second.find(" in 30 iterations\n"), std::string::npos) << second;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
}

}  // namespace
