// The optimisers and their services on small objectives of known minimum:
// every method reaches the same optimum from the same start, each stop code
// is reached on purpose, Brent's search, the bracket and the axis order on
// their edge cases, the bound penalty, the start-file number text, and the
// default bounds of +-2^1023 without an overflow.
#include "tests/unit/hills_fixture.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <unistd.h>

#include "interp/files.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "tests/unit/fpe_env.h"

namespace {

using hills_test::hand_model;

// A correlated quadratic bowl in two parameters, minimum 0 at (1.5, -0.5):
// f = (a - 1.5)^2 + 4 (b + 0.5)^2 + (a - 1.5)(b + 0.5).
const char* const BOWL = "-((@a - 1.5)^2 + 4*(@b + 0.5)^2 + (@a - 1.5)*(@b + 0.5))";

std::vector<hills_test::param_spec> bowl_params(const char* low = "-10.0", const char* high = "10.0") {
  return {{"a", low, high, "0.0"}, {"b", low, high, "0.0"}};
}

class Hills : public ::testing::Test {
 protected:
  void SetUp() override {
    funct_test::start_up();
    hills_test::default_settings();
  }
  std::string tag() {
    static int n = 0;
    return "h" + std::to_string(++n) + "_";
  }
};

struct method_row {
  const char* method;
  void (*entry)(ZAV_OPTIMISER_ARGS);
  double tol;  // on the estimates
};

// Each optimiser from the same start reaches the bowl's minimum. The simplex
// and the axis sweeps stop on a change of the objective below EPSILON, which
// leaves the estimates within about sqrt(EPSILON) of the minimum; annealing
// samples the bowl and is held to its own tolerance.
TEST_F(Hills, EveryMethodReachesTheSameOptimum) {
  const method_row rows[] = {
      {"DIRECT", DO_DIRECT, 1e-3},
      {"POWELL", DO_DIRECT, 1e-3},
      {"SIMPLEX", DO_SIMPLEX, 1e-2},
      {"ANNEALING", DO_SIMANN, 5e-2},
  };
  for (const method_row& r : rows) {
    SCOPED_TRACE(r.method);
    hills_test::default_settings();
    SET_INTERNAL_S("METHOD", r.method, SP_NONE);
    STOPEPS = 1e-8;
    if (r.entry == DO_SIMANN) {  // cools from 10 until four temperatures agree
      STOPEPS = 1e-6;
      MAXITER = 400;
      SA_TEMPERATURE = 10;
    }
    SEED(4711);
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.run(r.entry);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_CONVERGED);
    EXPECT_NEAR(h.p(1), 1.5, r.tol);
    EXPECT_NEAR(h.p(2), -0.5, r.tol);
    EXPECT_NEAR(LOGLIK, 0.0, r.tol * r.tol * 10);
    EXPECT_GT(EVALS, 0);
    EXPECT_GE(ITERATIONS, 1);
  }
}

// The conjugate-gradient methods need the gradient of the variance module.
TEST_F(Hills, ConjugateGradientsReachTheOptimumAndDifferFromTheSecondSearch) {
  double first[2][2];
  for (int variant = 0; variant < 2; ++variant) {
    const char* method = variant == 0 ? "CGRADIENT1" : "CGRADIENT2";
    SCOPED_TRACE(method);
    hills_test::default_settings();
    SET_INTERNAL_S("METHOD", method, SP_NONE);
    STOPEPS = 1e-10;
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.run(C_GRADIENT);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_CONVERGED);
    EXPECT_NEAR(h.p(1), 1.5, 1e-4);
    EXPECT_NEAR(h.p(2), -0.5, 1e-4);
    // One iteration: both take the same first search, along minus the gradient.
    hills_test::default_settings();
    SET_INTERNAL_S("METHOD", method, SP_NONE);
    MAXITER = 1;
    hand_model g(tag(), bowl_params(), BOWL);
    g.setup();
    g.run(C_GRADIENT);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_MAXITER);
    first[variant][0] = g.p(1);
    first[variant][1] = g.p(2);
  }
  EXPECT_EQ(first[0][0], first[1][0]);
  EXPECT_EQ(first[0][1], first[1][1]);
}

// A start at the minimum: the gradient is (nearly) zero, the first line
// search moves nowhere and the method converges in its first iteration.
TEST_F(Hills, ConjugateGradientAtTheMinimumConvergesAtOnce) {
  SET_INTERNAL_S("METHOD", "CGRADIENT2", SP_NONE);
  hand_model h(tag(), {{"a", "-10.0", "10.0", "1.5"}, {"b", "-10.0", "10.0", "-0.5"}}, BOWL);
  h.setup();
  h.run(C_GRADIENT);
  EXPECT_EQ(CONVERGE_FLAG, ZSTAT_CONVERGED);
  EXPECT_EQ(ITERATIONS, 1);
}

// A parameter on a bound that the gradient points through leaves the line
// search no room along the full gradient; the search goes on along the
// other directions. The separable bowl (a - 3)^2 + (b - 1)^2 (or with a + 1
// for the lower bound) is least on the box at a = the bound, b = 1: from a
// start on the bound, from a start that reaches the bound in the first
// search, on a bound of 0 approached from above, where the landing
// point's rounding is largest against the bound, and held by LOW = HIGH.
TEST_F(Hills, ConjugateGradientsSearchOnAlongTheDirectionsWithRoom) {
  struct row {
    const char *what, *low, *high, *start, *lik;
    double bound;
  };
  const row rows[] = {
      {"start on HIGH", "-10.0", "2.0", "2.0", "-((@a - 3.0)^2 + (@b - 1.0)^2)", 2.0},
      {"HIGH reached", "-10.0", "2.0", "0.0", "-((@a - 3.0)^2 + (@b - 1.0)^2)", 2.0},
      {"LOW 0 reached", "0.0", "10.0", "1.0", "-((@a + 1.0)^2 + (@b - 1.0)^2)", 0.0},
      {"LOW = HIGH", "2.0", "2.0", "2.0", "-((@a - 3.0)^2 + (@b - 1.0)^2)", 2.0},
  };
  for (const char* method : {"CGRADIENT1", "CGRADIENT2"})
    for (const row& r : rows) {
      SCOPED_TRACE(std::string(method) + ": " + r.what);
      hills_test::default_settings();
      SET_INTERNAL_S("METHOD", method, SP_NONE);
      STOPEPS = 1e-12;
      hand_model h(tag(), {{"a", r.low, r.high, r.start}, {"b", "-10.0", "10.0", "0.0"}}, r.lik);
      h.setup();
      h.run(C_GRADIENT);
      EXPECT_EQ(CONVERGE_FLAG, ZSTAT_CONVERGED);
      EXPECT_EQ(h.p(1), r.bound);  // put on the bound itself
      EXPECT_NEAR(h.p(2), 1.0, 1e-6);
      double d = r.bound - (r.bound == 0 ? -1.0 : 3.0);
      EXPECT_NEAR(LOGLIK, d * d, 1e-10);
    }
}

// A model without free parameters: one evaluation, converged.
TEST_F(Hills, NoFreeParameterEvaluatesOnce) {
  for (auto entry : {DO_DIRECT, DO_SIMPLEX}) {
    hand_model h(tag(), {}, "-(2.5)");
    h.setup();
    ASSERT_EQ(FREE_PARAMS, 0);
    h.run(entry);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_CONVERGED);
    EXPECT_EQ(EVALS, 1);
    EXPECT_DOUBLE_EQ(LOGLIK, 2.5);
  }
}

// Every stop code of the stop test, reached on purpose, with its text.
TEST_F(Hills, StopCodesAndTheirTexts) {
  struct row {
    const char* what;
    void (*arrange)();
    int code;
    const char* text;
  };
  static std::string termfile = ::testing::TempDir() + "hills_stop.trm";
  std::remove(termfile.c_str());
  const row rows[] = {
      {"iterations", [] { MAXITER = 1; }, ZSTAT_MAXITER, "Stopped after maximum number of iterations"},
      {"evaluations", [] { MAXEVALS = 5; }, ZSTAT_MAXEVALS, "Stopped after maximum function evaluations"},
      {"termination file",
       [] {
         TERMFILE = true;
         TERMFILENAME = MSTRING(termfile.c_str());
         std::FILE* f = std::fopen(termfile.c_str(), "w");
         std::fclose(f);
       },
       ZSTAT_TERMFILE, "Stopped by termination file"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    hills_test::default_settings();
    STOPEPS = 1e-30;  // never converges by itself
    r.arrange();
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.run(DO_DIRECT);
    EXPECT_EQ(CONVERGE_FLAG, r.code);
    EXPECT_STREQ(ZSTAT_STR[CONVERGE_FLAG], r.text);
    if (r.code == ZSTAT_MAXITER) {
      EXPECT_EQ(ITERATIONS, 1);
    }
  }
  // With MAXTIME set the termination file is not looked at.
  hills_test::default_settings();
  STOPEPS = 1e-30;
  MAXTIME = 5;
  MAXITER = 3;
  TERMFILE = true;
  {
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.run(DO_DIRECT);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_MAXITER);
  }
  std::remove(termfile.c_str());
  TERMFILENAME = MSTRING();
  // Time: a run that started an hour ago.
  hills_test::default_settings();
  STOPEPS = 1e-30;
  MAXTIME = 1;
  {
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.secs -= 3600;
    h.run(DO_SIMPLEX);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_MAXTIME);
    EXPECT_STREQ(ZSTAT_STR[CONVERGE_FLAG], "Stopped after maximum time");
    EXPECT_EQ(ITERATIONS, 0);
  }
  // Annealing: a start outside the bounds, a temperature that is not positive.
  hills_test::default_settings();
  {
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    *h.m.START[2] = 11;
    h.run(DO_SIMANN);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_OUTOFBOUNDS);
    EXPECT_STREQ(ZSTAT_STR[CONVERGE_FLAG], "Starting value is not within min and max bounds");
    EXPECT_EQ(EVALS, 0);
  }
  SA_TEMPERATURE = 0;
  {
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.run(DO_SIMANN);
    EXPECT_EQ(CONVERGE_FLAG, ZSTAT_BADTEMP);
    EXPECT_STREQ(ZSTAT_STR[CONVERGE_FLAG], "Starting temperature is not positive");
  }
}

// MAXITER = 1 with SIMPLEX: the first stop test sees iteration 0, the second
// iteration 1 and stops, after one reflection and its follow-up.
TEST_F(Hills, SimplexMaxiterOneMakesOneMove) {
  MAXITER = 1;
  STOPEPS = 1e-30;
  hand_model h(tag(), bowl_params(), BOWL);
  h.setup();
  h.run(DO_SIMPLEX);
  EXPECT_EQ(CONVERGE_FLAG, ZSTAT_MAXITER);
  EXPECT_EQ(ITERATIONS, 1);
  EXPECT_GE(EVALS, 1);
  EXPECT_LE(EVALS, 2 + 2);  // reflection, expansion or contraction, or a shrink of 2
}

// The minimum lies outside the box: the simplex ends on the box, inside it,
// however many rows the objective sums (the penalty exceeds the objective).
TEST_F(Hills, SimplexStaysInsideTheBoundsOfALargeObjective) {
  STOPEPS = 1e-6;
  MAXITER = 5000;
  hand_model h(tag(), {{"a", "0.0", "2.0", "1.0"}, {"b", "0.0", "2.0", "1.0"}},
               "-1000000*((@a - 5)^2 + (@b + 3)^2)");
  h.setup();
  h.run(DO_SIMPLEX);
  EXPECT_EQ(CONVERGE_FLAG, ZSTAT_CONVERGED);
  EXPECT_GE(h.p(1), 0.0);
  EXPECT_LE(h.p(1), 2.0);
  EXPECT_GE(h.p(2), 0.0);
  EXPECT_LE(h.p(2), 2.0);
  EXPECT_NEAR(h.p(1), 2.0, 1e-3);
  EXPECT_NEAR(h.p(2), 0.0, 1e-3);
}

// The simplex's first vertices: a tenth of |START| or of the distance to the
// nearer bound, towards the farther one; a start on a bound moves inside.
TEST_F(Hills, SimplexInitialVerticesStayInside) {
  DEBUG = 20;  // the vertex dump goes to the output file
  STOPEPS = 1e30;  // converge on the first ranking: the vertices are the initial ones
  std::string out = ::testing::TempDir() + "hills_vertices.txt";
  FILE_STUFF(FOUT, FOUT.NAME.view(), FS_CLOSE, true);
  DO_OPEN_OUTFILE(out, true);
  hand_model h(tag(),
               {{"a", "0.0", "1.0", "0.0"},      // on LOW: 0.1 of the distance to HIGH
                {"b", "-100.0", "100.0", "50.0"},  // 0.1 * min(50, 50) towards LOW
                {"c", "-1.0", "1000.0", "4.0"}},   // 0.1 * |START| towards HIGH
               "-(@a + @b + @c)");
  h.setup();
  ::testing::internal::CaptureStdout();  // DEBUG 20 traces every evaluation too
  h.run(DO_SIMPLEX);
  ::testing::internal::GetCapturedStdout();
  DEBUG = 0;
  FILE_STUFF(FOUT, FOUT.NAME.view(), FS_CLOSE, true);
  std::FILE* f = std::fopen(out.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[512];
  std::vector<std::string> lines;
  while (std::fgets(line, sizeof line, f)) lines.emplace_back(line);
  std::fclose(f);
  ASSERT_EQ(lines.size(), 8u);
  // Vertex j's coordinates are on line 2j (10-wide fixed fields).
  auto coord = [&](int j, int i) { return std::stod(lines[size_t(2 * j - 1)].substr(size_t(10 * (i - 1)), 10)); };
  EXPECT_NEAR(coord(1, 1), 0.1, 1e-9);
  EXPECT_NEAR(coord(2, 2), 45.0, 1e-9);
  EXPECT_NEAR(coord(3, 3), 4.4, 1e-9);
  EXPECT_NEAR(coord(4, 1), 0.0, 1e-9);
  EXPECT_NEAR(coord(4, 2), 50.0, 1e-9);
}

// Annealing repeats exactly after the same seed.
TEST_F(Hills, AnnealingRepeatsWithTheSameSeed) {
  double got[2][3];
  for (int i = 0; i < 2; ++i) {
    hills_test::default_settings();
    SA_TEMPERATURE = 10;
    SEED(20261216);
    hand_model h(tag(), bowl_params(), BOWL);
    h.setup();
    h.run(DO_SIMANN);
    got[i][0] = h.p(1);
    got[i][1] = h.p(2);
    got[i][2] = double(EVALS);
  }
  EXPECT_EQ(got[0][0], got[1][0]);
  EXPECT_EQ(got[0][1], got[1][1]);
  EXPECT_EQ(got[0][2], got[1][2]);
}

// SA_ADJ_LOWERBOUND above 0.5 is used as 0.5 and left there.
TEST_F(Hills, AnnealingClampsTheAdjustmentBound) {
  SA_ADJ_LOWERBOUND = 0.7;
  MAXITER = 1;
  SEED(3);
  hand_model h(tag(), bowl_params(), BOWL);
  h.setup();
  h.run(DO_SIMANN);
  EXPECT_EQ(SA_ADJ_LOWERBOUND, 0.5);
  EXPECT_EQ(CONVERGE_FLAG, ZSTAT_MAXITER);
  EXPECT_EQ(ITERATIONS, 1);
}

// Brent along one axis: the minimum of a parabola and of |x - 2|, and the
// first step of a search over the default bounds without an overflow.
TEST_F(Hills, BrentAlongAnAxis) {
  struct row {
    const char* f;
    const char* low;
    const char* high;
    double at;
  };
  const row rows[] = {
      {"-((@a - 2)^2)", "-10.0", "10.0", 2.0},
      {"-ABS(@a - 2)", "-10.0", "10.0", 2.0},
      {"-((@a - 2)^2)", "2.0", "10.0", 2.0},     // minimum on the bound
      {"-ABS(@a + 1)", "-INFINITY", "INFINITY", -1.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.f);
    hand_model h(tag(), {{"a", r.low, r.high, "0.5"}}, r.f);
    h.setup();
    EVALS = 0;
    double xmin = 0;
    BRENT(*h.m.MIN[1], *h.m.P[1], *h.m.MAX[1], 1e-10, xmin, h.m.P, nullptr, nullptr, 1, 1, EVALS,
          MAXEVALS, &h.m);
    if (std::fabs(*h.m.MAX[1]) < 1e300) {
      EXPECT_NEAR(xmin, r.at, 1e-6);
    }
    EXPECT_TRUE(std::isfinite(xmin));
    EXPECT_LE(EVALS, BRENT_ITS + 1);
  }
}

// The axis sweeps over the default bounds end without an overflow.
TEST_F(Hills, DirectOverTheDefaultBoundsEnds) {
  MAXITER = 3;
  // The first trials lie near +-2^1021: an objective that stays finite there.
  hand_model h(tag(), {{"a", "-INFINITY", "INFINITY", "0.0"}, {"b", "-INFINITY", "INFINITY", "0.0"}},
               "-(ABS(@a - 1.5) + ABS(@b + 0.5))");
  h.setup();
  h.run(DO_DIRECT);
  EXPECT_TRUE(CONVERGE_FLAG == ZSTAT_CONVERGED || CONVERGE_FLAG == ZSTAT_MAXITER);
  EXPECT_TRUE(std::isfinite(h.p(1)));
  EXPECT_TRUE(std::isfinite(h.p(2)));
}

// The feasible step range along a direction, with a component below
// LARGE_ZERO and the default bounds.
TEST_F(Hills, BracketAlongADirection) {
  double lo[3] = {0, -1, -INFPATTERN}, hi[3] = {0, 3, INFPATTERN}, p[3] = {0, 1, 0};
  double* lo_p[3] = {nullptr, &lo[1], &lo[2]};
  double* hi_p[3] = {nullptr, &hi[1], &hi[2]};
  double* p_p[3] = {nullptr, &p[1], &p[2]};
  double dir[3] = {0, 2, 0};
  double a, b, c;
  BRACKET_MINIMUM(a, b, c, 2, p_p, lo_p, hi_p, dir);
  // Parameter 1 allows t in [-1, 1]; parameter 2 (direction 0 taken as
  // +1e-20) allows everything up to the sentinel.
  EXPECT_DOUBLE_EQ(a, 1.0);
  EXPECT_DOUBLE_EQ(c, -1.0);
  EXPECT_DOUBLE_EQ(b, 0.0);
  dir[1] = -4;
  BRACKET_MINIMUM(a, b, c, 2, p_p, lo_p, hi_p, dir);
  EXPECT_DOUBLE_EQ(a, 0.5);
  EXPECT_DOUBLE_EQ(c, -0.5);
  // Only the default-bounded parameter: the range is the sentinel's.
  BRACKET_MINIMUM(a, b, c, 1, p_p + 1, lo_p + 1, hi_p + 1, dir + 1);
  double* q_p[2] = {nullptr, &p[2]};
  double* qlo[2] = {nullptr, &lo[2]};
  double* qhi[2] = {nullptr, &hi[2]};
  double qdir[2] = {0, 1e-30};
  BRACKET_MINIMUM(a, b, c, 1, q_p, qlo, qhi, qdir);
  EXPECT_TRUE(std::isfinite(a));
  EXPECT_TRUE(std::isfinite(c));
  EXPECT_GT(a, 0);
  EXPECT_LT(c, 0);
}

// The axis order: decreasing gains, ties in their present order, and the
// last-searched axis never first.
TEST(HillsOrder, OrderDims) {
  int32_t dims[5];
  double dll[5];
  ORDER_DIMS(dims, dll, -1, 4);
  EXPECT_EQ(std::vector<int32_t>(dims + 1, dims + 5), (std::vector<int32_t>{1, 2, 3, 4}));
  dll[1] = 0.5; dll[2] = 2.0; dll[3] = 0.5; dll[4] = 1.0;
  ORDER_DIMS(dims, dll, 4, 4);
  // The exchange sort by hand: [1 2 3 4] -> i=1 takes 2 -> [2 1 3 4];
  // i=2 takes 4 (1.0 > 0.5) -> [2 4 3 1]; i=3 leaves the tie 3, 1.
  EXPECT_EQ(std::vector<int32_t>(dims + 1, dims + 5), (std::vector<int32_t>{2, 4, 3, 1}));
  dll[1] = 0.5; dll[2] = 2.0; dll[3] = 0.5; dll[4] = 1.0;
  ORDER_DIMS(dims, dll, 2, 4);  // axis 2 came first but was searched last
  EXPECT_EQ(dims[1], 4);
  EXPECT_EQ(dims[2], 2);
  int32_t one[2] = {0, 1};
  double d1[2] = {0, 3};
  ORDER_DIMS(one, d1, 1, 1);
  EXPECT_EQ(one[1], 1);
}

// Outside its bounds a point gets the penalty without an evaluation; the
// penalty exceeds any objective a model reaches.
TEST_F(Hills, BoundPenalty) {
  hand_model h(tag(), bowl_params("0.0", "1.0"), "-1.0E12*(@a^2 + @b^2 + 1)");
  h.setup();
  EVALS = 0;
  *h.m.P[1] = 0.5;
  *h.m.P[2] = 0.5;
  double inside = CONSTRAIN_FUNC(2, h.m.P, h.m.MIN, h.m.MAX, EVALS, &h.m);
  EXPECT_EQ(EVALS, 1);
  *h.m.P[2] = 1.0000001;
  double outside = CONSTRAIN_FUNC(2, h.m.P, h.m.MIN, h.m.MAX, EVALS, &h.m);
  EXPECT_EQ(EVALS, 1);
  EXPECT_GT(outside, inside);
  EXPECT_GE(outside, LARGEST_LLIKELIHOOD);
  *h.m.P[2] = std::nan("");
  EXPECT_EQ(CONSTRAIN_FUNC(2, h.m.P, h.m.MIN, h.m.MAX, EVALS, &h.m), BOUND_PENALTY);
  *h.m.P[1] = 1.0;  // the closed interval is inside
  *h.m.P[2] = 0.0;
  CONSTRAIN_FUNC(2, h.m.P, h.m.MIN, h.m.MAX, EVALS, &h.m);
  EXPECT_EQ(EVALS, 2);
}

// Progress lines: the log-likelihood with its own sign, every ITERATION_PRINT
// iterations.
TEST_F(Hills, ProgressLineAndItsRhythm) {
  PRINT = 3;
  EXPECT_FALSE(DOPRINT(1));
  EXPECT_TRUE(DOPRINT(3));
  EXPECT_TRUE(DOPRINT(6));
  EXPECT_FALSE(DOPRINT(7));
  PRINT = 0;
  EXPECT_FALSE(DOPRINT(3));
  VERBOSE = true;
  EXPECT_TRUE(DOPRINT(7));
  VERBOSE = false;
  double v[3] = {0, 1.5, -0.25};
  double* p[3] = {nullptr, &v[1], &v[2]};
  ::testing::internal::CaptureStdout();
  PARTIALOUTPUT(p, 2, 17, 3, 12.5, 0.001);
  std::fflush(stdout);
  std::string got = ::testing::internal::GetCapturedStdout();
  // REALSTRING(x, W, D > 0) fills the width W: -12.5 in 10 is "-12.500000",
  // 0.001 in 10 "0.00100000", 1.5 in 9 "1.5000000", -0.25 in 9 "-0.250000".
  EXPECT_EQ(got, "3 (17) ll: -12.500000 del: 0.00100000\n P: 1.5000000 -0.250000 \n");
}

// The start file's number text reads back as the same double (the reader
// converts it correctly rounded, as strtod does).
TEST(HillsStartFile, NumberTextRoundTrips) {
  funct_test::start_up();
  EXPECT_EQ(std::string(start_file_real(1.5).c_str()), " 1.5000000000000000E+000");
  EXPECT_EQ(std::string(start_file_real(-0.001).c_str()), "-1.0000000000000000E-003");
  EXPECT_EQ(std::string(start_file_real(0x1p1023).c_str()), " 8.9884656743115795E+307");
  std::mt19937_64 gen(7);
  for (int i = 0; i < 2000; ++i) {
    uint64_t bits = gen();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (((bits >> 52) & 0x7ff) == 0x7ff) continue;  // infinities and NaNs (isfinite of a signalling one traps)
    MSTRING t = TRIM(start_file_real(x));
    double y = std::strtod(t.c_str(), nullptr);
    ASSERT_EQ(y, x) << t.c_str();
  }
}

}  // namespace
