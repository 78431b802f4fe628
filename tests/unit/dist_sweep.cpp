// Sweep of every continuous family of the dispatch over the far ends of the
// double range: parameters from a grid per slot (1e-300 .. 1e300 and the
// infinity sentinel, negatives where the slot's constraint allows them),
// kept where they pass the family's constraints; times at the support's
// ends, next to them, at +-1e-300, +-1e300 and the sentinels; probabilities
// 0, 1e-300, 1e-16, 0.5, 1 - 1e-16 and 1 for the quantile (the closed form,
// or the quantile part's root search).
//
// Checks per call: no floating-point fault of the kinds the program traps
// (invalid, division by zero, overflow), no NaN, S in [0, 1], f >= 0, ln S
// <= 0, ln f not NaN, the lower tail F in [0, 1] with F + S = 1 to a few
// roundings where both are above 1/4, ln F <= 0, the quantile inside the
// support.
//
// Each family runs in a child process, so one that ends the run (a fatal
// error) or never returns is reported at its point and the sweep goes on
// from the next one; the parent prints the failures per family, with the
// first examples of each kind (ZAV_SWEEP_VERBOSE=1 lists every one).
//
// No call may fail, at any point of the grid: the failure report says how
// many of a family's failures lie at parameters in reach of a fit
// (magnitudes 1e-10 .. 1e10), the first thing to look at when one appears.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/estimate.h"
#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"

namespace {

const int FAULTS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// ---- the grid -------------------------------------------------------------

// The positive values of a parameter slot; negatives are added where the
// constraint takes them. Five-parameter families use the coarser grid.
std::vector<double> positives(bool coarse) {
  if (coarse) return {1e-300, 1e-3, 1, 1e4, 1e300, INFPATTERN};
  return {1e-300, 1e-10, 1e-3, 0.5, 1, 3, 1e4, 1e10, 1e300, INFPATTERN};
}

bool satisfies(CONSTRAINT_TYPE ns, double x) {
  switch (ns) {
    case C_GTZERO: return x > 0;
    case C_GEZERO: return x >= 0;
    case C_PROB: return x >= 0 && x <= 1;
    case C_CORR: return x >= -1 && x <= 1;
    case C_GEONE: return x >= 1;
    case C_SP11: return x > 0 && x < 2 * PI;
    case C_HAZ:
    case C_NONE: return true;
    default: return false;
  }
}

std::vector<double> slot_values(CONSTRAINT_TYPE ns, bool coarse) {
  std::vector<double> v;
  for (double x : positives(coarse)) {
    if (satisfies(ns, x)) v.push_back(x);
    if (satisfies(ns, -x)) v.push_back(x == INFPATTERN ? NEGINFPATTERN : -x);
  }
  if (ns == C_PROB) v.push_back(1 - 1e-16);
  return v;
}

bool is_uniform(DF_TYPES f) { return f == DF_UNIFORM || f == DF_RECTANGULAR; }

std::vector<PARAM_ARRAY_TYPE> points_of(DF_TYPES f) {
  const DF_INFO_REC& r = DF_INFO[f];
  const int n = df_list_arity(f);
  std::vector<std::vector<double>> slots(n + 1);
  // A slot whose row names the hazard multiplier's rule (LNGAMMA's shape
  // shares its row with PARETO's), and an unconstrained hazard or degrees of
  // freedom (EXPONENTIAL's rate, STUDENTT's df, SILER's), take the positive
  // values: below 0 they are no law.
  for (int j = 1; j <= n; j++) {
    CONSTRAINT_TYPE ns = j <= r.N ? r.P_CNS[j] : C_NONE;
    PCLASS_TYPE pc = j <= r.N ? r.P_CLASS[j] : PC_LOCATION;
    if (ns == C_HAZ || (ns == C_NONE && (pc == PC_HAZARD || pc == PC_DF))) ns = C_GTZERO;
    slots[j] = slot_values(ns, n >= 4);
  }
  std::vector<PARAM_ARRAY_TYPE> out;
  PARAM_ARRAY_TYPE P{};
  auto rec = [&](auto&& self, int j) -> void {
    if (j > n) {
      if (is_uniform(f) && !(P[1] < P[2])) return;
      out.push_back(P);
      return;
    }
    for (double x : slots[j]) {
      P[j] = x;
      self(self, j + 1);
    }
  };
  rec(rec, 1);
  return out;
}

bool coarse_point(const PARAM_ARRAY_TYPE& P, int n) {
  for (int j = 1; j <= n; j++) {
    double a = std::fabs(P[j]);
    bool on = a == 0 || a == 1 - 1e-16;
    for (double x : positives(true)) on = on || a == x;
    if (!on) return false;
  }
  return true;
}

const double PROBS[] = {0, 1e-300, 1e-16, 0.5, 1 - 1e-16, 1};
const int NPROBS = 6;

std::vector<double> times_of(DF_TYPES f, const PARAM_ARRAY_TYPE& P, double& lo, double& hi) {
  if (is_uniform(f)) {
    lo = P[1], hi = P[2];
  } else {
    SET_MIN_MAX_T(DF_INFO[f].T_CNS, P, lo, hi);
  }
  std::vector<double> t = {NEGINFPATTERN, -1e300, -1e10, -3, -1, -0.5, -1e-10, -1e-300, 0,
                           1e-300,        1e-10,  0.5,   1,  3,  1e4,  1e10,   1e300,   INFPATTERN};
  for (double e : {lo, hi}) {
    if (!std::isfinite(e) || ISINF(e) || ISNEGINF(e)) continue;
    t.push_back(e);
    t.push_back(std::nextafter(e, -HUGE_VAL));
    t.push_back(std::nextafter(e, HUGE_VAL));
  }
  return t;
}

// ---- the checks -----------------------------------------------------------

enum Check { K_INVALID, K_DIVZERO, K_OVERFLOW, K_NAN, K_RANGE, K_SUPPORT, K_ENDED, K_HUNG, K_N };
const char* const CHECK_NAME[K_N] = {"invalid",  "div-by-zero", "overflow", "NaN",
                                     "range",    "Q outside support", "ended the run", "no return"};
const int EXAMPLES = 3;

// What a child shares with its parent: the call it is in, the counts and the
// first examples of each check.
struct Shared {
  volatile long current;
  volatile int finished;
  long count[K_N];
  long in_reach;  // failed calls at parameters a fit can reach
  char example[K_N][EXAMPLES][240];
};

// Whether every parameter is within the range a fit can reach (magnitudes
// 1e-10 .. 1e10, or 0): the failures there are counted apart from those at
// 1e-300, 1e300 and the sentinels.
bool in_reach(const PARAM_ARRAY_TYPE& P, int n) {
  for (int j = 1; j <= n; j++) {
    double a = std::fabs(P[j]);
    if (a != 0 && (a < 1e-10 || a > 1e10)) return false;
  }
  return true;
}
const PARAM_ARRAY_TYPE* g_point = nullptr;  // the point of the call in a child
DF_TYPES g_family = DF_UNDEF;

const char* const FN_NAME[] = {"S", "f", "lnS", "lnf", "Q", "F", "lnF"};
// The functions taken at each time, in order: S, f, lnS, lnf, F, lnF.
constexpr long PER_TIME = 6;
const int FN_AT_TIME[PER_TIME] = {0, 1, 2, 3, 5, 6};

std::string describe(DF_TYPES f, int fn, double x, const PARAM_ARRAY_TYPE& P) {
  char b[240];
  int n = df_list_arity(f);
  int k = (fn == 4 && x == 1 - 1e-16) ? std::snprintf(b, sizeof b, "Q(1-1e-16")
                                       : std::snprintf(b, sizeof b, "%s(%.10g", FN_NAME[fn], x);
  for (int j = 1; j <= n; j++) k += std::snprintf(b + k, sizeof b - k, "%s%.3g", j == 1 ? "; " : ", ", P[j]);
  std::snprintf(b + k, sizeof b - k, ")");
  return b;
}

// ZAV_SWEEP_VERBOSE=1 in the environment lists every failed call.
const bool verbose = std::getenv("ZAV_SWEEP_VERBOSE") != nullptr;

void record(Shared* s, Check c, const std::string& what) {
  if (verbose) std::fprintf(stderr, "%s %s: %s\n", DF_INFO[g_family].NAME, CHECK_NAME[c], what.c_str());
  if (s->count[c] < EXAMPLES) std::snprintf(s->example[c][s->count[c]], 240, "%s", what.c_str());
  s->count[c]++;
  if (g_point && in_reach(*g_point, 5)) s->in_reach++;
}

// The calls of one parameter point, in a fixed order so a restart can skip
// to the call after the one that failed.
struct Plan {
  DF_TYPES f;
  std::vector<PARAM_ARRAY_TYPE> points;
  long calls_per_point;  // PER_TIME per time (S, f, lnS, lnf, F, lnF), then the probabilities
  int ntimes;
  std::vector<bool> search_at;  // the points where a root-search quantile runs
};

// Runs call number c of the plan; returns false past the end.
void run_call(const Plan& pl, long c, Shared* s) {
  const PARAM_ARRAY_TYPE& P = pl.points[c / pl.calls_per_point];
  g_point = &P;
  long j = c % pl.calls_per_point;
  double lo, hi;
  std::vector<double> ts = times_of(pl.f, P, lo, hi);
  int fn;
  double x, v;
  std::feclearexcept(FE_ALL_EXCEPT);
  double sv = 0.0;  // S beside F, for F + S = 1
  if (j < PER_TIME * long(ts.size())) {
    fn = FN_AT_TIME[j % PER_TIME];
    x = ts[j / PER_TIME];
    switch (fn) {
      case 0: v = STD_SDF(pl.f, x, P, 1); break;
      case 1: v = STD_PDF(pl.f, x, P, 1); break;
      case 2: v = STD_LNSDF(pl.f, x, P, 1); break;
      case 3: v = STD_LNPDF(pl.f, x, P, 1); break;
      case 5:
        v = STD_CDF(pl.f, x, P, 1);
        sv = STD_SDF(pl.f, x, P, 1);
        break;
      default: v = STD_LNCDF(pl.f, x, P, 1); break;
    }
  } else {
    long k = j - PER_TIME * long(ts.size());
    if (k >= NPROBS) return;  // a point with fewer times than the plan's largest
    if (df_quantile_kind(pl.f) != DFQ_QF && !pl.search_at[c / pl.calls_per_point]) return;
    fn = 4;
    x = PROBS[k];
    v = df_quantile(pl.f, x, P);
  }
  int raised = std::fetestexcept(FAULTS);
  std::string what;
  auto say = [&](Check k, const char* how = nullptr) {
    if (what.empty()) what = describe(pl.f, fn, x, P);
    char b[240];
    std::snprintf(b, sizeof b, "%s = %.6g%s%s", what.c_str(), v, how ? " " : "", how ? how : "");
    record(s, k, b);
  };
  if (raised & FE_INVALID) say(K_INVALID);
  if (raised & FE_DIVBYZERO) say(K_DIVZERO);
  if (raised & FE_OVERFLOW) say(K_OVERFLOW);
  if (std::isnan(v)) {
    say(K_NAN);
    return;
  }
  switch (fn) {
    case 0:
      if (!(v >= 0 && v <= 1)) say(K_RANGE, "(S outside [0, 1])");
      break;
    case 1:
      if (v < 0) say(K_RANGE, "(f < 0)");
      break;
    case 2:
      if (v > 0) say(K_RANGE, "(ln S > 0)");
      break;
    case 3: break;
    case 5:
      if (!(v >= 0 && v <= 1)) say(K_RANGE, "(F outside [0, 1])");
      else if (v > 0.25 && sv > 0.25 && std::fabs(v + sv - 1.0) > 1e-15) {
        char b[80];
        std::snprintf(b, sizeof b, "(F + S - 1 = %.3g)", v + sv - 1.0);
        say(K_RANGE, b);
      }
      break;
    case 6:
      if (v > 0) say(K_RANGE, "(ln F > 0)");
      break;
    case 4:
      if (!(v >= lo && v <= hi)) {
        char b[80];
        std::snprintf(b, sizeof b, "(support [%.3g, %.3g])", lo, hi);
        say(K_SUPPORT, b);
      }
      break;
  }
}

Plan plan_of(DF_TYPES f) {
  Plan pl{f, points_of(f), 0, 0, {}};
  for (const PARAM_ARRAY_TYPE& P : pl.points) {
    double lo, hi;
    pl.ntimes = std::max(pl.ntimes, int(times_of(f, P, lo, hi).size()));
  }
  pl.calls_per_point = PER_TIME * pl.ntimes + NPROBS;
  // The root search integrates the density in the lower tail, thousands of
  // evaluations a call: it runs at the points of the coarse grid, and at
  // every k-th of them where there are more than 300.
  std::vector<size_t> coarse;
  for (size_t i = 0; i < pl.points.size(); i++)
    if (coarse_point(pl.points[i], df_list_arity(f))) coarse.push_back(i);
  const size_t k = std::max<size_t>(1, coarse.size() / 300);
  pl.search_at.assign(pl.points.size(), false);
  for (size_t i = 0; i < coarse.size(); i += k) pl.search_at[coarse[i]] = true;
  return pl;
}

// One family in children: a child that ends the run or takes longer than
// the limit on one call is reported at that call, and a new child goes on
// from the next.
void sweep_family(DF_TYPES f, Shared* s) {
  std::memset(s, 0, sizeof *s);
  g_family = f;
  const Plan pl = plan_of(f);
  const long total = long(pl.points.size()) * pl.calls_per_point;
  long start = 0;
  for (int restarts = 0; start < total && restarts < 200; restarts++) {
    s->current = start;
    s->finished = 0;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      for (long c = start; c < total; c++) {
        s->current = c;
        run_call(pl, c, s);
      }
      s->finished = 1;
      _exit(0);
    }
    // Wait for the child; a call that takes more than 10 s has hung.
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    int status = 0;
    bool hung = false;
    for (;;) {
      pid_t w = waitpid(child, &status, WNOHANG);
      if (w == child) break;
      if (s->current != seen) {
        seen = s->current;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(10)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        hung = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (s->finished) break;
    long c = s->current;
    const PARAM_ARRAY_TYPE& P = pl.points[c / pl.calls_per_point];
    long j = c % pl.calls_per_point;
    double lo, hi;
    std::vector<double> ts = times_of(f, P, lo, hi);
    const bool at_time = j < PER_TIME * long(ts.size());
    int fn = at_time ? FN_AT_TIME[j % PER_TIME] : 4;
    double x = at_time ? ts[j / PER_TIME] : PROBS[j - PER_TIME * long(ts.size())];
    std::string what = describe(f, fn, x, P);
    if (!hung && WIFSIGNALED(status)) what += std::string(" by signal ") + strsignal(WTERMSIG(status));
    g_point = &P;
    record(s, hung ? K_HUNG : K_ENDED, what);
    start = c + 1;
  }
}

std::vector<DF_TYPES> continuous_codes() {
  std::vector<DF_TYPES> v;
  for (int fi = DF_ALPHA; fi <= DF_ZIPF; fi++)
    if (df_list_arity(DF_TYPES(fi)) >= 0 && !DF_INFO[fi].IS_DISC) v.push_back(DF_TYPES(fi));
  return v;
}

class DistSweep : public ::testing::TestWithParam<DF_TYPES> {
 protected:
  // The faults are read from the flags after each call, not trapped, so
  // every call of a family is seen.
  static void SetUpTestSuite() {
    INIT_MATH();
    fedisableexcept(FE_ALL_EXCEPT);
  }
};

TEST_P(DistSweep, AtTheEndsOfTheRange) {
  void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  Shared* s = static_cast<Shared*>(mem);
  const DF_TYPES f = GetParam();
  sweep_family(f, s);
  long n = 0;
  for (int k = 0; k < K_N; k++) n += s->count[k];
  std::string msg = std::string(DF_INFO[f].NAME) + ": " + std::to_string(n) + " failed calls, " +
                    std::to_string(s->in_reach) + " of them at parameters in reach";
  for (int k = 0; k < K_N; k++) {
    if (!s->count[k]) continue;
    msg += "\n  " + std::to_string(s->count[k]) + " " + CHECK_NAME[k] + ", e.g.";
    for (int e = 0; e < EXAMPLES && e < s->count[k]; e++) msg += std::string("\n    ") + s->example[k][e];
  }
  munmap(mem, sizeof(Shared));
  EXPECT_EQ(n, 0) << msg;
}

INSTANTIATE_TEST_SUITE_P(Continuous, DistSweep, ::testing::ValuesIn(continuous_codes()),
                         [](const ::testing::TestParamInfo<DF_TYPES>& i) { return std::string(DF_INFO[i.param].NAME); });

}  // namespace
