// The variance module on real likelihoods, against R (tests/reference/
// var_cov_ref.R): a normal sample of 200 and a Weibull sample of 300, their
// likelihoods written as DATA parts over a data set read by READDATA, the
// parameters set to R's estimates, and a model record whose work arrays
// point at them. Checked: the method-2 matrix against the analytic and
// optimHess information; the method-1 matrix against the outer product of
// forward-difference scores at the module's steps (and, within the bias of
// those differences, of the analytic scores); the likelihood limits against
// uniroot at the same rise; the delta method of exp(a), a*b and a/b; the
// warnings of limits at a bound or not bracketed; a singular information
// matrix; the bound rules of the gradient and the step search.
#include "tests/unit/funct_fixture.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"
#include "tests/unit/symbolt_capture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "estimate/var_cov.h"
#include "front/parse_data.h"
#include "interp/datalib.h"
#include "interp/files.h"

namespace {

using funct_test::start_up;
using funct_test::var;

// A file of this test process's own in the temporary directory, which other
// test processes share.
std::string temp_file(const char* name) {
  return ::testing::TempDir() + "var_cov_" + std::to_string(getpid()) + "_" + name;
}
void source(const std::string& text) { zav_test::scan_text(temp_file("input.zav"), text); }
FUNC_PTR parse(const std::string& text) {
  source(text);
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  return f;
}

std::map<std::string, double>& ref() {
  static std::map<std::string, double> m;
  if (m.empty())
    for (auto& r : num_test::read_reference_csv("var_cov_ref.csv").rows) m[r[0]] = std::stod(r[1]);
  return m;
}
double R(const std::string& name) {
  auto it = ref().find(name);
  EXPECT_NE(it, ref().end()) << name;
  return it == ref().end() ? 0 : it->second;
}

#define EXPECT_REL(a, b, tol) EXPECT_NEAR((a), (b), (tol) * std::fabs(b))

// One hand-built model: parameters (global REAL variables) with bounds and
// limit slots, the likelihood expression, and the run's work arrays.
struct Model {
  MODEL_TYPE m{};
  int n = 0;
  std::vector<double> lo, hi, up, low;
  std::vector<double*> p, pmin, pmax, pup, plo;
  std::vector<double> vcv;
  std::vector<MODEL_PARAM_TYPE> recs;
  std::vector<MODEL_PARAM_PTR> recp;

  Model(std::vector<const char*> names, const std::string& likelihood) {
    n = int(names.size());
    lo.assign(n + 1, -0x1p1023);
    hi.assign(n + 1, 0x1p1023);
    up.assign(n + 1, 0);
    low.assign(n + 1, 0);
    p.assign(n + 1, nullptr);
    pmin = pmax = pup = plo = p;
    recs.assign(n + 1, MODEL_PARAM_TYPE{});
    recp.assign(n + 1, nullptr);
    for (int k = 1; k <= n; k++) {
      SYM_PTR s = var(names[k - 1], S_REAL_);
      p[k] = static_cast<double*>(GIVE_SYM_PTR(s));
      pmin[k] = &lo[k];
      pmax[k] = &hi[k];
      pup[k] = &up[k];
      plo[k] = &low[k];
      recs[k].P = s;
      recs[k].CLASS = PARAM_FREE;
      recp[k] = &recs[k];
    }
    vcv.assign(size_t(n) * n + 1, 0);
    m.FUNC = parse(likelihood);
    m.NPARAM = uint16_t(n);
    m.PARAMS = recp.data();
    m.P = p.data();
    m.MIN = pmin.data();
    m.MAX = pmax.data();
    m.CI_UP = pup.data();
    m.CI_LO = plo.data();
    m.VCV_MAT = vcv.data();
  }
  double& v(int i, int j) { return vcv[size_t(i - 1) * n + j]; }
  void set(std::initializer_list<double> values) {
    int k = 1;
    for (double x : values) *p[k++] = x;
  }
  double objective() {
    int32_t e = 0;
    return FUNC(n, p.data(), e, &m);
  }
};

class VarCovModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_up();
    INIT_DF_DUMMIES();  // the time nodes of the distribution reports, as a program run has them
    FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  }
  void SetUp() override {
    // The settings each test may change, back at their defaults.
    SET_INTERNAL_R("CI_CHISQ", 5.02389, SPSET(SP_STATIC));
    SET_INTERNAL_I("CI_MAXITS", 30, SPSET(SP_STATIC));
    DIST_DX_SCALE = 0.25;
    DEBUG = 0;
    NOTSING = false;
    CURM = nullptr;
  }
  void TearDown() override { CURM = nullptr; }

  // Reads one column of a reference CSV into a data set of one variable
  // (once), and makes that set current.
  static void data_set(const char* csv, const char* var, DATA_VARS_PTR& set) {
    if (set != nullptr) {
      CUR_VARS = set;
      return;
    }
    auto rows = num_test::read_reference_csv(csv).rows;
    std::string name = temp_file("data.txt");
    FILE* f = std::fopen(name.c_str(), "wb");
    for (auto& r : rows) std::fprintf(f, "%s\n", r[0].c_str());
    std::fclose(f);
    source(std::string("DATA ") + var + " FIELD 1 END");
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    std::string out = capture_stdout([&] { READDATA(head->D); });
    set = CUR_VARS;
    ASSERT_EQ(CUR_VARS->ROWS, int32_t(rows.size()));
  }
  static Model normal() {
    static DATA_VARS_PTR set = nullptr;
    data_set("var_cov_data_normal.csv", "xn", set);
    Model m({"mu", "s"}, NORMAL_LIK);
    m.set({R("n_mu"), R("n_s")});
    return m;
  }
  static Model weibull() {
    static DATA_VARS_PTR set = nullptr;
    data_set("var_cov_data_weibull.csv", "xw", set);
    Model m({"k", "l"}, "DATA (k/l)*POWER(xw/l, k - 1)*EXP(-POWER(xw/l, k)) END");
    m.set({R("w_k"), R("w_l")});
    // Shape and scale are positive: the likelihood is not defined below 0,
    // and the limit search evaluates it at the bounds.
    m.lo[1] = m.lo[2] = 0.01;
    return m;
  }
  // The censored Weibull data set: the time and the status (1 an event, 0
  // censored).
  static void censored_data() {
    static DATA_VARS_PTR set = nullptr;
    if (set != nullptr) {
      CUR_VARS = set;
      return;
    }
    auto rows = num_test::read_reference_csv("var_cov_data_wcens.csv").rows;
    std::string name = temp_file("wcens.txt");
    FILE* f = std::fopen(name.c_str(), "wb");
    for (auto& r : rows) std::fprintf(f, "%s %s\n", r[0].c_str(), r[1].c_str());
    std::fclose(f);
    source("DATA ct FIELD 1 cst FIELD 2 END");
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    std::string out = capture_stdout([&] { READDATA(head->D); });
    set = CUR_VARS;
    ASSERT_EQ(CUR_VARS->ROWS, int32_t(rows.size()));
  }
  static constexpr const char* NORMAL_LIK = "DATA EXP(-0.5*SQR((xn - mu)/s))/(s*SQRT(2*PI)) END";
};

TEST_F(VarCovModel, TheLikelihoodIsRs) {
  Model n = normal();
  EXPECT_REL(-n.objective(), R("n_ll"), 1e-12);
  Model w = weibull();
  EXPECT_REL(-w.objective(), R("w_ll"), 1e-12);
}

TEST_F(VarCovModel, Method2AgainstTheObservedInformation) {
  for (const char* which : {"n", "w"}) {
    Model m = which[0] == 'n' ? normal() : weibull();
    int32_t evals = -5;
    double p1 = *m.p[1], p2 = *m.p[2];
    bool ok = false;
    std::string out = capture_stdout([&] { ok = COMPUTE_V_COV2(2, m.m.VCV_MAT, m.p.data(), evals, &m.m); });
    ASSERT_TRUE(ok) << which << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(evals, 4 * 3);  // four per element of the lower triangle
    // The estimates come back bit for bit.
    EXPECT_EQ(*m.p[1], p1);
    EXPECT_EQ(*m.p[2], p2);
    std::string v = std::string(which) + "_v2_";
    double scale = std::sqrt(R(v + "1_1") * R(v + "2_2"));
    for (int i = 1; i <= 2; i++)
      for (int j = 1; j <= 2; j++)
        EXPECT_NEAR(m.v(i, j), R(v + std::to_string(i) + "_" + std::to_string(j)), 1e-3 * scale)
            << which << " " << i << "," << j;
  }
  // The normal's analytic matrix agrees with optimHess too.
  EXPECT_REL(R("n_v2_1_1"), R("n_v2_optimhess_11"), 1e-6);
}

TEST_F(VarCovModel, Method1AgainstTheOuterProductOfScores) {
  for (const char* which : {"n", "w"}) {
    Model m = which[0] == 'n' ? normal() : weibull();
    int32_t evals = 0;
    bool ok = false;
    std::string out =
        capture_stdout([&] { ok = COMPUTE_V_COV(2, m.m.VCV_MAT, m.p.data(), m.pmin.data(), m.pmax.data(), evals, &m.m); });
    ASSERT_TRUE(ok) << which << out;
    EXPECT_EQ(CUR_VARS->ILIK, nullptr);
    EXPECT_EQ(CUR_VARS->FREQ, nullptr);
    EXPECT_GE(evals, 1 + 2 + 3);  // the first, the step trials, the moved rows
    std::string v = std::string(which) + "_v1fd_";
    for (int i = 1; i <= 2; i++)
      for (int j = 1; j <= 2; j++)
        EXPECT_REL(m.v(i, j), R(v + std::to_string(i) + "_" + std::to_string(j)), 1e-6)
            << which << " " << i << "," << j;
    if (which[0] == 'n') {
      // Forward differences over steps that move the objective by up to 0.3
      // carry a bias of about 3 dx / s in the scale's score: the analytic
      // outer product agrees within that (8% here), the location's to 0.1%.
      EXPECT_REL(m.v(1, 1), R("n_v1_1_1"), 1e-3);
      EXPECT_REL(m.v(2, 2), R("n_v1_2_2"), 0.1);
    }
  }
}

TEST_F(VarCovModel, LimitsAgainstUniroot) {
  for (const char* which : {"n", "w"}) {
    Model m = which[0] == 'n' ? normal() : weibull();
    double ll = m.objective();
    double p1 = *m.p[1], p2 = *m.p[2];
    int32_t evals = 0;
    std::string out = capture_stdout([&] {
      COMPUTE_CIS(m.p.data(), m.pmin.data(), m.pmax.data(), m.pup.data(), m.plo.data(), ll, 2, evals, &m.m);
    });
    EXPECT_EQ(out, "") << which;
    EXPECT_EQ(*m.p[1], p1);
    EXPECT_EQ(*m.p[2], p2);
    for (int i = 1; i <= 2; i++) {
      std::string k = std::string(which) + "_%s_" + std::to_string(i);
      EXPECT_REL(m.up[i], R(std::string(which) + "_up_" + std::to_string(i)), 1e-5) << which << i;
      EXPECT_REL(m.low[i], R(std::string(which) + "_lo_" + std::to_string(i)), 1e-5) << which << i;
    }
    // Per limit: the bound evaluation of the caller and of the search, and
    // at most CI_MAXITS points.
    EXPECT_GE(evals, 4 * 3);
    EXPECT_LE(evals, 4 * 32);
  }
}

TEST_F(VarCovModel, LimitsAtABoundAndNotBracketed) {
  Model m = normal();
  double ll = m.objective();
  double mu = *m.p[1];
  // HIGH inside the interval: the limit is HIGH less CI_LIMIT_DELTA.
  m.hi[1] = 5.0;
  // The scale's LOW above its lower limit: not bracketed either.
  m.lo[2] = 1.8;
  int32_t evals = 0;
  std::string out = capture_stdout([&] {
    COMPUTE_CIS(m.p.data(), m.pmin.data(), m.pmax.data(), m.pup.data(), m.plo.data(), ll, 2, evals, &m.m);
  });
  EXPECT_EQ(m.up[1], 5.0 - MACHINEEPSILON);
  EXPECT_EQ(m.low[2], 1.8 + MACHINEEPSILON);
  EXPECT_REL(m.low[1], R("n_lo_1"), 1e-5);
  // REALSTRING(x, 10, 4): 4.76579112 (8 decimals), 5.00000000.
  EXPECT_NE(out.find("Warning: Upper Interval for param 1 not bound between 4.76579112 and 5.00000000\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Warning: Lower Interval for param 2 not bound between 1.80000000 and 1.90012743\n"),
            std::string::npos)
      << out;
  // An estimate at its bound: the limit on that side is the estimate.
  m.hi[1] = mu;
  out = capture_stdout([&] {
    COMPUTE_CIS(m.p.data(), m.pmin.data(), m.pmax.data(), m.pup.data(), m.plo.data(), ll, 2, evals, &m.m);
  });
  EXPECT_EQ(m.up[1], mu);
  EXPECT_NE(out.find("Warning: Upper Interval for param 1 not bound between"), std::string::npos);
}

TEST_F(VarCovModel, LimitsWithOneIteration) {
  Model m = normal();
  double ll = m.objective();
  SET_INTERNAL_I("CI_MAXITS", 1, SPSET(SP_STATIC));
  // Bounds given: the search starts from them.
  m.lo[1] = 0;
  m.hi[1] = 10;
  m.lo[2] = 0.5;
  m.hi[2] = 5;
  int32_t evals = 0;
  std::string out = capture_stdout([&] {
    COMPUTE_CIS(m.p.data(), m.pmin.data(), m.pmax.data(), m.pup.data(), m.plo.data(), ll, 2, evals, &m.m);
  });
  // The first interpolated point of each search stands: 4 warnings, 3
  // evaluations per limit.
  EXPECT_EQ(evals, 4 * 3);
  size_t count = 0;
  for (size_t at = out.find("did not converge to "); at != std::string::npos; at = out.find("did not converge to ", at + 1))
    count++;
  EXPECT_EQ(count, 4u) << out;
  EXPECT_NE(out.find(" in 1 iterations\n"), std::string::npos);
}

TEST_F(VarCovModel, ARiseOfZeroOrLessIsRefused) {
  Model m = normal();
  double ll = m.objective();
  for (double c : {0.0, -1.0}) {
    SET_INTERNAL_R("CI_CHISQ", c, SPSET(SP_STATIC));
    auto r = run_in_child([&] {
      int32_t evals = 0;
      COMPUTE_CIS(m.p.data(), m.pmin.data(), m.pmax.data(), m.pup.data(), m.plo.data(), ll, 2, evals, &m.m);
    });
    EXPECT_NE(r.out.find("Error (run time): CI_CHISQ must be greater than 0 for confidence limits"), std::string::npos)
        << r.out;
  }
}

TEST_F(VarCovModel, AParameterTheLikelihoodIgnoresMakesTheMatrixSingular) {
  normal();  // its data set
  Model m({"mu", "s", "cfree"}, NORMAL_LIK);
  m.set({R("n_mu"), R("n_s"), 1.0});
  m.lo[3] = -4;
  m.hi[3] = 4;
  int32_t evals = 0;
  bool ok = true;
  std::string out = capture_stdout([&] { ok = COMPUTE_V_COV2(3, m.m.VCV_MAT, m.p.data(), evals, &m.m); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "Warning: the matrix is singular\n");
  out = capture_stdout(
      [&] { ok = COMPUTE_V_COV(3, m.m.VCV_MAT, m.p.data(), m.pmin.data(), m.pmax.data(), evals, &m.m); });
  EXPECT_FALSE(ok);
  EXPECT_NE(out.find("Warning: the matrix is singular\n"), std::string::npos);
  // Without an inverted matrix every delta-method error is the sentinel.
  CURM = &m.m;
  NOTSING = false;
  EXPECT_EQ(RFUNC(parse("SETRANSFORM(mu)")), INFPATTERN);
  // Its limits cannot be bracketed: both are its bounds, with warnings.
  double ll = m.objective();
  out = capture_stdout([&] {
    COMPUTE_CIS(m.p.data(), m.pmin.data(), m.pmax.data(), m.pup.data(), m.plo.data(), ll, 3, evals, &m.m);
  });
  EXPECT_EQ(m.up[3], 4 - MACHINEEPSILON);
  EXPECT_EQ(m.low[3], -4 + MACHINEEPSILON);
  EXPECT_NE(out.find("Warning: Upper Interval for param 3 not bound between"), std::string::npos);
  EXPECT_NE(out.find("Warning: Lower Interval for param 3 not bound between"), std::string::npos);
  EXPECT_REL(m.up[1], R("n_up_1"), 1e-5);
}

TEST_F(VarCovModel, DeltaMethodAgainstR) {
  Model m = normal();
  // R's analytic method-2 matrix, so the delta method is tested alone.
  m.v(1, 1) = R("n_v2_1_1");
  m.v(2, 2) = R("n_v2_2_2");
  m.v(1, 2) = m.v(2, 1) = 0;
  CURM = &m.m;
  NOTSING = true;
  struct row {
    const char* key;
    const char* expr;
  } cases[] = {{"exp", "EXP(mu)"}, {"prod", "mu*s"}, {"ratio", "mu/s"}};
  for (auto& c : cases) {
    std::string k = std::string("d_") + c.key;
    DIST_DX_SCALE = 0.25;
    EXPECT_REL(RFUNC(parse(std::string("SETRANSFORM(") + c.expr + ")")), R(k + "_sefd"), 1e-9) << c.key;
    // Small steps approach the analytic gradient.
    DIST_DX_SCALE = 1e-6;
    EXPECT_REL(RFUNC(parse(std::string("SETRANSFORM(") + c.expr + ")")), R(k + "_se"), 1e-5) << c.key;
    // PTRANSFORM stores the value and the error.
    DIST_DX_SCALE = 0.25;
    SYM_PTR val = var("pt_value", S_REAL_), se = var("pt_se", S_REAL_);
    FUNC_PTR call = nullptr;
    INIT_FUNC(0, P_IDENT, 3, call);
    call->ARG[1].F = parse("pt_value");
    call->ARG[2].F = parse("pt_se");
    call->ARG[3].F = parse(c.expr);
    DO_PTRANSFORM(call);
    EXPECT_REL(GET_R_VALUE(val, 1), R(k + "_value"), 1e-12) << c.key;
    EXPECT_REL(GET_R_VALUE(se, 1), R(k + "_sefd"), 1e-9) << c.key;
  }
  // One free parameter alone: its own standard error times DIST_ERR_C.
  EXPECT_REL(RFUNC(parse("SETRANSFORM(s)")), std::sqrt(R("n_v2_2_2")), 1e-12);
  // The estimates are left as they were.
  EXPECT_EQ(*m.p[1], R("n_mu"));
}

TEST_F(VarCovModel, DeltaMethodWithAVarianceThatIsNotPositive) {
  Model m = normal();
  CURM = &m.m;
  NOTSING = true;
  const double nan = std::nan("");
  for (double bad : {0.0, -0.5, nan}) {
    delta_warnings_reset();
    m.v(1, 1) = bad;
    m.v(2, 2) = 0.01;
    double se = 0;
    std::string out = capture_stdout([&] { se = RFUNC(parse("SETRANSFORM(mu*s)")); });
    EXPECT_EQ(se, INFPATTERN) << bad;
    EXPECT_NE(out.find("Warning: the variance of param 1 is not a positive number"), std::string::npos) << out;
  }
  // A matrix that is not positive definite: the quadratic form is negative.
  delta_warnings_reset();
  m.v(1, 1) = 0.01;
  m.v(2, 2) = 0.01;
  m.v(1, 2) = m.v(2, 1) = -0.05;
  double se = 0;
  std::string out = capture_stdout([&] { se = RFUNC(parse("SETRANSFORM(mu + s)")); });
  EXPECT_EQ(se, INFPATTERN);
  EXPECT_NE(out.find("Warning: the delta-method variance is negative or not a number"), std::string::npos) << out;
}

TEST_F(VarCovModel, TransformsOutsideAModelStop) {
  CURM = nullptr;
  auto r = run_in_child([] { RFUNC(parse("SETRANSFORM(1.0)")); });
  EXPECT_NE(r.out.find("Error (run time): SETRANSFORM must be called from within a MODEL statement"),
            std::string::npos)
      << r.out;
}

// The side CALCFG took for parameter i, read from its DEBUG 5 line.
char side(const std::string& out, int i) {
  std::string key = std::to_string(i) + ": f(x): ";
  size_t at = out.find(key);
  if (at == std::string::npos) return '?';
  size_t f = out.find(" f(x", at + key.size());
  return f == std::string::npos ? '?' : (out[f + 4] == '+' ? 'F' : 'B');
}

TEST_F(VarCovModel, GradientBoundRules) {
  Model m = normal();
  std::vector<double> g(3);
  double ll = 0;
  int32_t evals = 0;
  auto calcfg = [&] {
    DEBUG = 5;
    std::string out = capture_stdout([&] { CALCFG(2, m.p.data(), m.pmin.data(), m.pmax.data(), g.data(), ll, evals, &m.m); });
    DEBUG = 0;
    return out;
  };
  // Inside the bounds: backward differences, near the analytic gradient 0.
  std::string out = calcfg();
  EXPECT_EQ(side(out, 1), 'B');
  EXPECT_EQ(side(out, 2), 'B');
  EXPECT_EQ(evals, 3);
  EXPECT_NEAR(g[1], 0, 1e-4);
  EXPECT_NEAR(g[2], 0, 1e-4);
  // At LOW: forward; at HIGH: backward.
  double mu = *m.p[1], s = *m.p[2];
  m.lo[1] = mu;
  m.hi[2] = s;
  out = calcfg();
  EXPECT_EQ(side(out, 1), 'F') << out;
  EXPECT_EQ(side(out, 2), 'B') << out;
  // No room on either side: backward, 0.75 of the distance to LOW.
  double dx = mu * SQRTEPSILON;
  m.lo[1] = mu - dx / 2;
  m.hi[1] = mu + dx / 2;
  double step = (mu - m.lo[1]) * 0.75;
  *m.p[1] = mu - step;
  double f = m.objective();
  *m.p[1] = mu;
  CALCFG(2, m.p.data(), m.pmin.data(), m.pmax.data(), g.data(), ll, evals, &m.m);
  EXPECT_EQ(*m.p[1], mu);
  EXPECT_DOUBLE_EQ(g[1], (ll - f) / step);
}

TEST_F(VarCovModel, StepSearchKeepsTrialsInsideTheBounds) {
  Model m = normal();
  double ll = m.objective();
  std::vector<double> dx(3);
  int32_t evals = 0;
  double mu = *m.p[1];
  // HIGH closer than DX_START: the step turns negative (0.9 of it) and,
  // when it is then too big, shrinks without turning positive again.
  m.hi[1] = mu + 0.001;
  COMPUTE_DX_ARRAY(ll, dx.data(), m.p.data(), m.pmin.data(), m.pmax.data(), 2, evals, &m.m);
  EXPECT_LT(dx[1], 0);
  EXPECT_GE(mu + dx[1], m.lo[1]);
  EXPECT_GT(dx[2], 0);
  // Bounds that leave no room at all: a zero step, no endless loop.
  m.lo[1] = m.hi[1] = mu;
  COMPUTE_DX_ARRAY(ll, dx.data(), m.p.data(), m.pmin.data(), m.pmax.data(), 2, evals, &m.m);
  EXPECT_EQ(mu + dx[1], mu);
}

// A MODEL statement parsed from text, its table active and its work arrays
// set up as a run sets them (the free parameters' values, bounds and limit
// slots): a censored Weibull PDF term against R's optim, optimHess and
// uniroot.
TEST_F(VarCovModel, AParsedModelWithACensoredWeibullTerm) {
  censored_data();
  // A censored row's upper time is +oo.
  source("MODEL DATA PDF WEIBULL(ct, IF cst > 0.5 THEN ct ELSE INFINITY END)\n"
         "  PARAM ca LOW = 0.01 END PARAM cb LOW = 0.01 END END END RUN END");
  STATEMENT_PTR st = GET_STATEMENTS();
  ASSERT_NE(st, nullptr);
  ASSERT_EQ(st->WHATSTA, ST_MODEL);
  MODEL_PTR m = st->M;
  ASSERT_EQ(m->NPARAM, 2);
  ACTIVATE(m->TABLE);
  const int n = 2;
  double* P[n + 1] = {};
  double* MIN[n + 1] = {};
  double* MAX[n + 1] = {};
  double* UP[n + 1] = {};
  double* LO[n + 1] = {};
  for (int k = 1; k <= n; k++) {
    MODEL_PARAM_PTR p = m->PARAMS[k];
    ASSERT_EQ(p->CLASS, PARAM_FREE);
    P[k] = static_cast<double*>(GIVE_SYM_PTR(p->P));
    MIN[k] = static_cast<double*>(GIVE_SYM_PTR(p->MIN));
    MAX[k] = static_cast<double*>(GIVE_SYM_PTR(p->MAX));
    UP[k] = static_cast<double*>(GIVE_SYM_PTR(p->CI_UP));
    LO[k] = static_cast<double*>(GIVE_SYM_PTR(p->CI_LO));
    *MIN[k] = RFUNC(p->MIN_F);
    *MAX[k] = RFUNC(p->MAX_F);
  }
  std::vector<double> vcv(n * n + 1);
  m->P = P;
  m->MIN = MIN;
  m->MAX = MAX;
  m->CI_UP = UP;
  m->CI_LO = LO;
  m->VCV_MAT = vcv.data();
  CURM = m;
  *P[1] = R("c_a");
  *P[2] = R("c_b");
  int32_t evals = 0;
  double ll = FUNC(n, P, evals, m);
  EXPECT_REL(-ll, R("c_ll"), 1e-12);
  double* V = vcv.data();
  ASSERT_TRUE(COMPUTE_V_COV2(n, V, P, evals, m));
  double scale = std::sqrt(R("c_v2_1_1") * R("c_v2_2_2"));
  for (int i = 1; i <= 2; i++)
    for (int j = 1; j <= 2; j++)
      EXPECT_NEAR(vcv[(i - 1) * n + j], R("c_v2_" + std::to_string(i) + "_" + std::to_string(j)), 1e-3 * scale);
  std::string out = capture_stdout([&] { COMPUTE_CIS(P, MIN, MAX, UP, LO, ll, n, evals, m); });
  EXPECT_EQ(out, "");
  for (int i = 1; i <= 2; i++) {
    EXPECT_REL(*UP[i], R("c_up_" + std::to_string(i)), 1e-5) << i;
    EXPECT_REL(*LO[i], R("c_lo_" + std::to_string(i)), 1e-5) << i;
  }
  // The term's survival, density and hazard at t = 5 with their errors, from
  // R's matrix.
  for (int i = 1; i <= 2; i++)
    for (int j = 1; j <= 2; j++) vcv[(i - 1) * n + j] = R("c_v2_" + std::to_string(i) + "_" + std::to_string(j));
  ASSERT_EQ(m->FUNC->FUNC, P_DATA);
  FUNC_PTR term = m->FUNC->ARG[2].F;
  ASSERT_EQ(term->FUNC, P_PDF);
  double s5 = 0, sest = 0, ft = 0, seft = 0, ht = 0, seht = 0;
  GIVEDISTINFO(5, term, V, P, n, true, s5, sest, ft, seft, ht, seht);
  EXPECT_REL(s5, R("c_dist_s"), 1e-12);
  EXPECT_REL(ft, R("c_dist_f"), 1e-12);
  EXPECT_REL(ht, R("c_dist_h"), 1e-12);
  EXPECT_REL(sest, R("c_dist_se_s"), 1e-8);
  EXPECT_REL(seft, R("c_dist_se_f"), 1e-8);
  EXPECT_REL(seht, R("c_dist_se_h"), 1e-8);
  EXPECT_EQ(*P[1], R("c_a"));
  // SETRANSFORM of the shape is its own standard error.
  NOTSING = true;
  // (parsed on a global name, then pointed at the model's own parameter).
  var("mu", S_REAL_);
  FUNC_PTR e = parse("SETRANSFORM(mu)");
  e->ARG[1].F->V = m->PARAMS[2]->P;
  EXPECT_REL(RFUNC(e), std::sqrt(vcv[4]), 1e-12);
  CURM = nullptr;
  m->P = m->MIN = m->MAX = m->CI_UP = m->CI_LO = nullptr;
  m->VCV_MAT = nullptr;
  DEACTIVATE(m->TABLE);
}

}  // namespace
