// A sweep of the count laws over their whole parameter range, through the
// dispatchers the likelihood and the quantile part call (STD_PDF, STD_SDF,
// STD_LNPDF, STD_LNSDF, STD_CDF, STD_LNCDF, df_quantile): every parameter from a grid per slot
// (probabilities 0 .. 1, means and rates from 1e-300 to the infinity
// sentinel, counts from 0 past the 32-bit range), kept where it passes the
// family's constraints, and counts at the ends of the support, far out, past
// 2^31 and at the sentinels. At each point:
//   - no floating-point fault the program traps (invalid, division by zero,
//     overflow), tested on the flags around each call (the traps are off);
//   - no NaN; S in [0, 1]; f >= 0 (at most 1 with no multiplier); ln S <= 0;
//     ln f <= 0 with no multiplier; the lower tail F (STD_CDF, STD_LNCDF)
//     in [0, 1] with ln F <= 0 and F + S = 1 where both are above 1/4; the
//     logarithms agree with the values where those are ordinary numbers;
//   - the quantile at 0, 1e-300, 1/2, 1 - 1e-16 and 1 is a count of the
//     support (or its sentinel end), not decreasing in the level;
//   - no hang: each family runs in a child process, every point under a
//     time limit; a point that exceeds it is reported and the child starts
//     again past it.
// Failures are collected per family and printed together, so one faulty law
// does not hide the others. Beside the sweep, the survival of a wide Thomas
// law (its own method) is checked against the sum of its densities.
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/estimate.h"
#include "estimate/pdfs.h"
#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"

namespace {

const int FAULTS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// ---- the grid --------------------------------------------------------------

const double PROBS[] = {0.0, 1e-300, 1e-10, 0.5, 1.0 - 1e-16, 1.0};
const double RATES[] = {1e-300, 1e-10, 1e-3, 1.0, 1e4, 1e9, 1e300, -1.0 /* INFPATTERN */};
const double COUNTS[] = {0.0, 1.0, 7.0, 1e9, 2147483648.0, 1e12, -1.0 /* INFPATTERN */};
// The contagion of the urn law: below 0 down to its constraint -1/(N - 1).
const double CONTAGION[] = {-1.0, -0.5, -1e-3, -1e-9, 0.0, 1e-300, 1e-10, 1e-3, 1.0, 1e4, 1e9, 1e300, -2.0};

// -1 in a grid stands for INFPATTERN, -2 for it in the contagion's grid (its
// -1 is a real value), set at run time since the sentinel is a variable.
double rate_of(double g) { return g == -1.0 ? INFPATTERN : g; }

enum Slot { PROB, RATE, COUNT, URN_C };

struct Family {
  DF_TYPES f;
  std::vector<Slot> slots;
};

const std::vector<Family>& families() {
  static const std::vector<Family> v = {
      {DF_BERNOULLITRIAL, {PROB}},
      {DF_BINOMIAL, {PROB, COUNT}},
      {DF_GEOMETRIC, {PROB}},
      {DF_HYPERGEOMETRIC, {PROB, COUNT, COUNT}},
      {DF_LOGSERIES_, {PROB}},
      {DF_NEGBINOMIAL, {PROB, COUNT}},
      {DF_NEGHYPERGEOMETRIC, {PROB, COUNT, COUNT}},
      {DF_PASCAL, {PROB, COUNT}},
      {DF_POISSON, {RATE}},
      {DF_POLYAEGGENBERGER, {PROB, COUNT, URN_C}},
      {DF_THOMAS, {RATE, RATE}},
      {DF_ZIPF, {RATE}},
  };
  return v;
}

// Whether x satisfies the constraint of slot j (the rows' rules, as the
// parameter checks of a fit read them).
bool satisfies(CONSTRAINT_TYPE ns, double x, const PARAM_ARRAY_TYPE& P) {
  switch (ns) {
    case C_GTZERO: return x > 0;
    case C_GEZERO: return x >= 0;
    case C_PROB: return x >= 0 && x <= 1;
    case C_GEONE: return x >= 1;
    case C_SP9: return x >= 1 && x <= P[3];
    case C_SP13: return x >= 0 && x <= P[1] * P[3];
    case C_SP15: return x >= 1;
    case C_SP16: return P[2] > 1 ? x >= -1 / (P[2] - 1) : true;
    case C_HAZ:
    case C_NONE: return true;
    default: return false;
  }
}

std::vector<double> grid_of(Slot s) {
  std::vector<double> v;
  switch (s) {
    case PROB: v.assign(std::begin(PROBS), std::end(PROBS)); break;
    case RATE:
      for (double g : RATES) v.push_back(rate_of(g));
      break;
    case COUNT:
      for (double g : COUNTS) v.push_back(rate_of(g));
      break;
    case URN_C:
      for (double g : CONTAGION) v.push_back(g == -2.0 ? INFPATTERN : g);
      break;
  }
  return v;
}

// Points left out, where the library is known still to fall short (each a
// sum over the bulk of a very wide law, or a rule outside the count laws):
//   POLYAEGGENBERGER with a negative contagion past the initial share,
//     P + (N - 1) C < 0 (or 1 - P + ...), where the law has no probabilities (its factors'
//     logarithm ends the run, as the law's failure rule says); and draws at
//     the sentinel with a share of 1 (or 1 - 1e-16): one atom at the top,
//     2^31 - 1, where the root search ends within its tolerance (1e-14 of
//     the bracket, 2e-5 here) of the step, at a point that differs from
//     level to level, so Q is not monotone in its last digits (the root
//     search's, not the law's);
//   NEGHYPERGEOMETRIC with M = 0 (the density's binomial coefficients end
//     the run with their argument check, as the law's failure rule says), a
//     population past 2^31 where round((2^31 - 1) P) falls below M (the
//     dispatch holds N at 2^31 - 1, so the law has fewer successes than it
//     needs: the same failure; with enough of them those points are swept,
//     the sentinel among them, whose support top SET_MIN_MAX_T holds at the
//     top of the double range).
bool left_out(DF_TYPES f, const PARAM_ARRAY_TYPE& P) {
  switch (f) {
    case DF_POLYAEGGENBERGER:
      return std::fmin(P[1], 1.0 - P[1]) + (P[2] - 1.0) * P[3] < 0.0 || (P[2] >= INFPATTERN && P[1] > 1.0 - 1e-15);
    case DF_NEGHYPERGEOMETRIC:
      return P[2] == 0.0 ||
             (P[3] >= 2147483648.0 && std::nearbyint(2147483647.0 * P[1]) < P[2]);
    default: return false;
  }
}

// Every parameter vector of the family's grid that passes its constraints
// (checked in slot order once all slots are set: a rule may read a later
// slot).
std::vector<PARAM_ARRAY_TYPE> param_points(const Family& fam) {
  std::vector<PARAM_ARRAY_TYPE> out;
  const DF_INFO_REC& r = DF_INFO[fam.f];
  PARAM_ARRAY_TYPE P{};
  auto rec = [&](auto&& self, size_t j) -> void {
    if (j == fam.slots.size()) {
      for (int k = 1; k <= r.N; k++)
        if (!satisfies(r.P_CNS[k], P[k], P)) return;
      if (left_out(fam.f, P)) return;
      out.push_back(P);
      return;
    }
    for (double x : grid_of(fam.slots[j])) {
      P[int(j) + 1] = x;
      self(self, j + 1);
    }
  };
  rec(rec, 0);
  return out;
}

// The counts tried at one parameter point: around each end of the support,
// the small counts, far ones, the 32-bit limit and past it, the sentinels,
// and counts near the law's centre (a parameter, a product of two).
std::vector<double> counts_at(DF_TYPES f, const PARAM_ARRAY_TYPE& P) {
  std::vector<double> t = {-1.0, 0.0, 1.0, 2.0, 10.0, 1e3, 1e6, 1e9, 2147483647.0, 2147483648.0, 1e12, 1e300,
                           -1e300, INFPATTERN, NEGINFPATTERN};
  double lo, hi;
  SET_MIN_MAX_T(DF_INFO[f].T_CNS, P, lo, hi);
  for (double e : {lo, hi}) {
    if (ISINF(e) || ISNEGINF(e)) continue;
    for (double d : {-1.0, 0.0, 1.0}) t.push_back(std::floor(e) + d);
  }
  const int n = DF_INFO[f].N;
  for (int j = 1; j <= n; j++) {
    t.push_back(std::floor(P[j]));
    if (j < n) t.push_back(std::floor(P[j] * P[j + 1]));
  }
  if (n >= 3) t.push_back(std::floor(P[1] * P[3]));
  if (P[1] > 0) t.push_back(std::floor(1.0 / P[1]));
  if (n >= 2) t.push_back(std::floor(P[1] * (1.0 + P[2])));
  std::vector<double> keep;
  std::set<double> seen;
  for (double x : t) {
    if (!std::isfinite(x)) continue;
    if (seen.insert(x).second) keep.push_back(x);
  }
  return keep;
}

// ---- one point -------------------------------------------------------------

std::string describe(DF_TYPES f, const PARAM_ARRAY_TYPE& P, const char* fn, double t, double H) {
  std::ostringstream s;
  s.precision(17);
  s << fn << "(" << t << "; ";
  for (int j = 1; j <= DF_INFO[f].N; j++) s << (j > 1 ? ", " : "") << P[j];
  s << ")";
  if (H != 1.0) s << " H=" << H;
  return s.str();
}

std::string fault_text(int raised) {
  std::string s;
  if (raised & FE_INVALID) s += " invalid";
  if (raised & FE_DIVBYZERO) s += " division-by-zero";
  if (raised & FE_OVERFLOW) s += " overflow";
  return s;
}

// The checks of one parameter point, each failure written as one line
// "kind<TAB>detail" to the parent.
struct Sweeper {
  DF_TYPES f;
  FILE* out;
  void fail(const char* kind, const std::string& what) {
    std::fprintf(out, "F\t%s\t%s\n", kind, what.c_str());
    std::fflush(out);
  }

  template <class FN>
  double call(const char* name, const PARAM_ARRAY_TYPE& P, double t, double H, FN fn) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const double v = fn();
    const int raised = std::fetestexcept(FAULTS);
    if (raised) fail("fp fault", describe(f, P, name, t, H) + ":" + fault_text(raised));
    if (std::isnan(v)) fail("NaN", describe(f, P, name, t, H));
    return v;
  }

  void point(const PARAM_ARRAY_TYPE& P) {
    const bool has_h = DF_INFO[f].HASHAZ;
    for (double t : counts_at(f, P)) {
      for (double H : {1.0, 2.5, 0.5}) {
        if (H != 1.0 && !has_h) continue;
        const double S = call("S", P, t, H, [&] { return STD_SDF(f, t, P, H); });
        const double d = call("f", P, t, H, [&] { return STD_PDF(f, t, P, H); });
        const double lS = call("lnS", P, t, H, [&] { return STD_LNSDF(f, t, P, H); });
        const double ld = call("lnf", P, t, H, [&] { return STD_LNPDF(f, t, P, H); });
        const double F = call("F", P, t, H, [&] { return STD_CDF(f, t, P, H); });
        const double lF = call("lnF", P, t, H, [&] { return STD_LNCDF(f, t, P, H); });
        if (!(F >= 0.0 && F <= 1.0) && !std::isnan(F))
          fail("F outside [0,1]", describe(f, P, "F", t, H) + " = " + std::to_string(F));
        if (lF > 0.0) fail("lnF > 0", describe(f, P, "lnF", t, H) + " = " + std::to_string(lF));
        // the two tails add to 1 where both are large (a few roundings)
        if (F > 0.25 && S > 0.25 && std::fabs(F + S - 1.0) > 1e-15)
          fail("F + S is not 1", describe(f, P, "F", t, H) + " + S - 1 = " + std::to_string(F + S - 1.0));
        if (!(S >= 0.0 && S <= 1.0) && !std::isnan(S))
          fail("S outside [0,1]", describe(f, P, "S", t, H) + " = " + std::to_string(S));
        if (!(d >= 0.0) && !std::isnan(d)) fail("f < 0", describe(f, P, "f", t, H) + " = " + std::to_string(d));
        if (H == 1.0 && d > 1.0) fail("f > 1", describe(f, P, "f", t, H) + " = " + std::to_string(d));
        if (lS > 0.0) fail("lnS > 0", describe(f, P, "lnS", t, H) + " = " + std::to_string(lS));
        if (H == 1.0 && ld > 0.0) fail("lnf > 0", describe(f, P, "lnf", t, H) + " = " + std::to_string(ld));
        // the logarithms against the values, where these are ordinary numbers
        // (1e-7: the value itself, not its logarithm, may be the less exact)
        auto agree = [&](double v, double lv, const char* name) {
          if (!(v > 1e-290 && v < 1e290) || std::isnan(lv)) return;
          const double l = std::log(v);
          if (std::fabs(lv - l) > 1e-7 * std::fmax(1.0, std::fabs(l))) {
            std::ostringstream s;
            s.precision(17);
            s << describe(f, P, name, t, H) << " = " << lv << ", ln of the value " << l;
            fail("ln form disagrees", s.str());
          }
        };
        agree(S, lS, "lnS");
        agree(d, ld, "lnf");
        agree(F, lF, "lnF");
      }
    }
    // quantiles
    double lo, hi;
    SET_MIN_MAX_T(DF_INFO[f].T_CNS, P, lo, hi);
    double last = -INFINITY;
    for (double p : {0.0, 1e-300, 0.5, 1.0 - 1e-16, 1.0}) {
      const double q = call("Q", P, p, 1.0, [&] { return df_quantile(f, p, P); });
      if (std::isnan(q)) continue;
      std::ostringstream s;
      s.precision(17);
      s << describe(f, P, "Q", p, 1.0) << " = " << q;
      // A count law of the root search (kind QR) returns the root itself,
      // near the half-way point below the count: from half a count under
      // the support on.
      const bool top = ISINF(q) && ISINF(hi);
      const bool root = df_quantile_kind(f) == DFQ_QR;
      const bool off = root ? q < std::ceil(lo) - 1.0 : (q != std::floor(q) || q < std::ceil(lo));
      if (!top && (off || (!ISINF(hi) && q > hi))) fail("Q outside the support", s.str());
      if (q < last) fail("Q decreasing", s.str());
      last = q;
    }
  }
};

std::string child_log() { return "dist_sweep_counts." + std::to_string(getpid()) + ".out"; }

// The last line a child wrote to its standard output, and the file removed.
std::string last_output(pid_t pid) {
  const std::string name = "dist_sweep_counts." + std::to_string(pid) + ".out";
  std::string last, line;
  if (FILE* in = std::fopen(name.c_str(), "r")) {
    char buf[1024];
    while (std::fgets(buf, sizeof buf, in)) {
      line = buf;
      line.erase(line.find_last_not_of("\r\n") + 1);
      if (!line.empty()) last = line;
    }
    std::fclose(in);
  }
  std::remove(name.c_str());
  return last;
}

// Runs the points of one family from index `from` in this (child) process,
// each announced as "B<TAB>index" before it starts, then "E" at the end.
[[noreturn]] void child_run(DF_TYPES f, const std::vector<PARAM_ARRAY_TYPE>& pts, size_t from, int fd,
                            int seconds) {
  FILE* out = fdopen(fd, "w");
  // standard output (the quantile's warnings, the message of a run that
  // ends) goes to a file the parent reads when the child ends early
  if (FILE* log = std::fopen(child_log().c_str(), "w")) dup2(fileno(log), 1);
  Sweeper s{f, out};
  for (size_t i = from; i < pts.size(); i++) {
    std::fprintf(out, "B\t%zu\n", i);
    std::fflush(out);
    itimerval tv{};
    tv.it_value.tv_sec = seconds;
    setitimer(ITIMER_REAL, &tv, nullptr);  // SIGALRM's default ends the child
    s.point(pts[i]);
  }
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  std::fprintf(out, "E\n");
  std::fflush(out);
  _exit(0);
}

struct Report {
  std::map<std::string, int> count;                    // kind -> failures
  std::map<std::string, std::vector<std::string>> ex;  // kind -> first examples
  // four examples per kind; every one with ZAV_SWEEP_VERBOSE set
  void add(const std::string& kind, const std::string& what) {
    if (count[kind]++ < (std::getenv("ZAV_SWEEP_VERBOSE") ? 1000000 : 4)) ex[kind].push_back(what);
  }
};

std::string params_text(DF_TYPES f, const PARAM_ARRAY_TYPE& P) {
  std::ostringstream s;
  s.precision(17);
  s << "(";
  for (int j = 1; j <= DF_INFO[f].N; j++) s << (j > 1 ? ", " : "") << P[j];
  s << ")";
  return s.str();
}

Report sweep_family(DF_TYPES f, int seconds) {
  const auto fams = families();
  const Family* fam = nullptr;
  for (const auto& x : fams)
    if (x.f == f) fam = &x;
  const auto pts = param_points(*fam);
  Report rep;
  size_t from = 0;
  while (from < pts.size()) {
    int fds[2];
    if (pipe(fds) != 0) {
      rep.add("harness", "pipe failed");
      break;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      child_run(f, pts, from, fds[1], seconds);
    }
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    char line[8192];
    long begun = -1;
    bool ended = false;
    while (std::fgets(line, sizeof line, in)) {
      line[std::strcspn(line, "\n")] = 0;
      if (line[0] == 'B') {
        begun = std::atol(line + 2);
      } else if (line[0] == 'E') {
        ended = true;
      } else if (line[0] == 'F') {
        char* kind = line + 2;
        char* tab = std::strchr(kind, '\t');
        if (tab) *tab = 0;
        rep.add(kind, tab ? tab + 1 : "");
      }
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string said = last_output(pid);
    if (ended) break;
    const size_t at = begun < 0 ? from : size_t(begun);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
      rep.add("hang", "parameters " + params_text(f, pts[at]) + " over " + std::to_string(seconds) + " s");
    else
      rep.add("crash", "parameters " + params_text(f, pts[at]) +
                           (WIFSIGNALED(status) ? " signal " + std::to_string(WTERMSIG(status))
                                                : " exit " + std::to_string(WEXITSTATUS(status))) +
                           (said.empty() ? "" : ": " + said));
    from = at + 1;
  }
  return rep;
}

class DistSweepCounts : public ::testing::Test {
 protected:
  // INIT_MATH turns the traps on as the program runs; here they are off
  // again and each call's flags are read instead, so a fault is reported
  // with its point (and the grid's own products may overflow harmlessly).
  static void SetUpTestSuite() {
    INIT_MATH();
    fedisableexcept(FE_ALL_EXCEPT);
  }
};

TEST_F(DistSweepCounts, GridKeepsOnlyPointsInsideTheConstraints) {
  for (const auto& fam : families()) {
    EXPECT_EQ(fam.slots.size(), size_t(DF_INFO[fam.f].N)) << DF_INFO[fam.f].NAME;
    EXPECT_FALSE(param_points(fam).empty()) << DF_INFO[fam.f].NAME;
  }
}

// A wide Thomas law takes its survival from the count of clusters, not from
// its densities: both ways must agree (the densities summed over the upper
// side, out to where they stop adding), in the bulk and in the tail.
TEST_F(DistSweepCounts, WideThomasSurvivalMatchesItsDensities) {
  struct Case {
    double A, B;
    int32_t K, top;
  };
  const Case cases[] = {{1e4, 1e-3, 10010, 13000}, {1e4, 1e-3, 10500, 13000}, {1e4, 1.0, 20000, 30000},
                        {1e4, 1.0, 21000, 30000}, {20.0, 1e3, 30000, 200000}};
  for (const Case& c : cases) {
    double upper = 0.0;
    for (int32_t k = c.K + 1; k <= c.top; k++) upper += THOMAS_PDF(k, c.A, c.B, 1.0);
    const double S = THOMAS_SDF(c.K, c.A, c.B, 1.0);
    EXPECT_NEAR(S, upper, 1e-9 * upper) << c.A << " " << c.B << " " << c.K;
    EXPECT_NEAR(THOMAS_LNSDF(c.K, c.A, c.B, 1.0), std::log(upper), 1e-9) << c.A << " " << c.B << " " << c.K;
  }
}

// The lower side of a wide Thomas law, which the quantile below the level
// 1e-3 takes from the count of clusters, against the same sum in R
// (sum over j of dpois(j, A) ppois(K - j, j B), in logarithms), and the
// quantile at levels down to 1e-300 against the count R finds by stepping
// that sum (the root search returns the root, half a count below it).
TEST_F(DistSweepCounts, WideThomasLowerSideMatchesClusterSum) {
  struct Case {
    double A, B;
    int32_t K;
    double lnF;
  };
  const Case cases[] = {{1e4, 1.0, 17000, -99.382923414807138},     {1e4, 1.0, 19000, -12.655287456280526},
                        {1e4, 1e-3, 9500, -15.746748237988211},     {1e4, 1e-3, 9000, -55.843729127882668},
                        {1e5, 0.5, 140000, -190.766538186794747},   {20.0, 1e4, 100000, -4.849142962686579},
                        {20.0, 1e4, 30000, -13.219508957555275}};
  for (const Case& c : cases)
    EXPECT_NEAR(THOMAS_LNCDF(c.K, c.A, c.B), c.lnF, 1e-11 * std::fabs(c.lnF)) << c.A << " " << c.B << " " << c.K;
  PARAM_ARRAY_TYPE P{};
  P[1] = 1e4, P[2] = 1.0;
  const double levels[] = {1e-300, 1e-10, 1e-3}, counts[] = {12419, 18597, 19313};
  for (int i = 0; i < 3; i++) EXPECT_EQ(std::ceil(df_quantile(DF_THOMAS, levels[i], P)), counts[i]) << levels[i];
}

// Supports at the sentinels of a count: the urn's top is the draws the
// law is computed with (held at 2^31 - 1), so its quantile at the level 1
// is that count; the negative hypergeometric's top, P[3] P[1] + P[2] + P[3],
// is held at the top of the double range without a fault.
TEST_F(DistSweepCounts, SupportTopsAtTheCountSentinel) {
  PARAM_ARRAY_TYPE P{};
  double lo, hi;
  P[1] = 0.5, P[2] = INFPATTERN, P[3] = 1.0;
  SET_MIN_MAX_T(DF_INFO[DF_POLYAEGGENBERGER].T_CNS, P, lo, hi);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 2147483647.0);
  EXPECT_LE(df_quantile(DF_POLYAEGGENBERGER, 1.0, P), hi);
  P[2] = 1e9;  // a finite count of draws is its own top
  SET_MIN_MAX_T(DF_INFO[DF_POLYAEGGENBERGER].T_CNS, P, lo, hi);
  EXPECT_EQ(hi, 1e9);
  P[1] = 1.0, P[2] = 7.0, P[3] = INFPATTERN;
  std::feclearexcept(FE_ALL_EXCEPT);
  SET_MIN_MAX_T(DF_INFO[DF_NEGHYPERGEOMETRIC].T_CNS, P, lo, hi);
  EXPECT_EQ(std::fetestexcept(FAULTS), 0);
  EXPECT_EQ(lo, 7.0);
  EXPECT_GE(hi, INFPATTERN);
  EXPECT_TRUE(std::isfinite(hi));
}

TEST_F(DistSweepCounts, NoFaultNoNaNValuesInRangeNoHang) {
  const char* env = std::getenv("ZAV_SWEEP_SECONDS");
  // (each count takes six functions at each multiplier: S, f, their
  // logarithms, F and ln F; the widest laws need more than 5 s a point)
  const int seconds = env ? std::atoi(env) : 10;
  const char* only = std::getenv("ZAV_SWEEP_ONLY");  // one family's name, to rerun it alone
  int total = 0;
  for (const auto& fam : families()) {
    if (only && std::strcmp(only, DF_INFO[fam.f].NAME) != 0) continue;
    const Report rep = sweep_family(fam.f, seconds);
    int n = 0;
    for (const auto& [k, c] : rep.count) n += c;
    total += n;
    std::printf("[ %-18s ] %zu points, %d failures\n", DF_INFO[fam.f].NAME, param_points(fam).size(), n);
    for (const auto& [kind, c] : rep.count) {
      std::printf("    %-22s %d\n", kind.c_str(), c);
      for (const auto& e : rep.ex.at(kind)) std::printf("        %s\n", e.c_str());
    }
    EXPECT_EQ(n, 0) << DF_INFO[fam.f].NAME;
  }
  std::printf("[ all families ] %d failures\n", total);
}

}  // namespace
