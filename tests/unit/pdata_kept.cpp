// PDATA's kept workers outside and inside a model run: kept across a
// program's own loop of evaluations, and whatever they copied when forked
// (data columns, frequencies, settings, per-row arrays) followed so every
// evaluation equals DATA bit for bit; an end signal to a kept worker, to the
// parent, or pending during a long DATA loop ends the run; the worker pool
// leaves no child behind.
#include "tests/unit/likelihood_fixture.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "estimate/likelihood_memo.h"

// The parent's allocations while counting is on (every operator new of
// this test program comes here).
namespace {
std::atomic<bool> counting_news{false};
std::atomic<long> news{0};
}  // namespace
[[gnu::noinline]] void* operator new(std::size_t n) {
  if (counting_news.load(std::memory_order_relaxed)) news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using likelihood_test::captured;
using likelihood_test::real;
using likelihood_test::same_bits;
using funct_test::parse;
using funct_test::source;

class PdataKept : public likelihood_test::KeptWorkers {
 protected:
  // Censored Weibull-like rows: time, censoring flag, frequency.
  static std::string rows(int n, bool freq) {
    std::string s;
    for (int i = 1; i <= n; i++) {
      char b[96];
      std::snprintf(b, sizeof b, freq ? "%.6f %d %g\n" : "%.6f %d\n",
                    0.05 + std::fmod(i * 0.7312, 6.0), i % 3 == 0, (i % 7) * 0.5);
      s += b;
    }
    return s;
  }
};

// A program's own loop outside a model run: a parameter assigned between
// evaluations of one part. The first evaluation runs as without kept
// workers (here, the worker count fixed, with workers started for it), the
// second starts kept workers, the rest reuse them; every value equals
// DATA's; a statement between evaluations changes nothing they copied, so
// they stay.
TEST_F(PdataKept, OutsideARunTheLoopKeepsItsWorkers) {
  read("DATA ot FIELD 1 oc FIELD 2 END", rows(3000, false));
  SYM_PTR a = real("pk_oa", 2.6), b = real("pk_ob", 1.4);
  FUNC_PTR row = weibull_row(a, b, "ot", "oc");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  source("pk_ob = pk_ob + 0.01");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  for (int n : {2, 8}) {
    pdata_workers = n;
    const int64_t forks = pdata_forks;
    for (int i = 0; i < 6; i++) {
      PUT_R_VALUE(a, 1, 2.0 + 0.1 * i);
      RUN_STATEMENTS(h, false);
      const double got = RFUNC(part);
      const double want = RFUNC(serial);
      EXPECT_TRUE(same_bits(got, want)) << n << "/" << i << ": " << got << " " << want;
      EXPECT_EQ(pdata_forks - forks, i == 0 ? n : 2 * n) << "evaluation " << i;
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
  }
  // Another part replaces them; a session's end stops them.
  pdata_session_begin();
  (void)RFUNC(zav_test::data_node(row, DATF_SUM, P_PDATA));
  pdata_session_end();
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
}

// Outside a run, a later loop over another part keeps workers of its own,
// and a model run that follows starts its own.
TEST_F(PdataKept, OutsideARunEachLoopKeepsItsOwnWorkers) {
  read("DATA ut FIELD 1 uc FIELD 2 END", rows(2000, false));
  SYM_PTR a = real("pk_ua", 2.6), b = real("pk_ub", 1.4);
  FUNC_PTR row = weibull_row(a, b, "ut", "uc");
  FUNC_PTR first = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR second = zav_test::data_node(row, DATF_SUM, P_PDATA);
  const double want1 = RFUNC(zav_test::data_node(row, DATF_SUMLL, P_DATA));
  const double want2 = RFUNC(zav_test::data_node(row, DATF_SUM, P_DATA));
  const int n = 4;
  pdata_workers = n;
  for (FUNC_PTR part : {first, second}) {
    const int64_t forks = pdata_forks;
    for (int i = 0; i < 4; i++)
      EXPECT_TRUE(same_bits(RFUNC(part), part == first ? want1 : want2)) << i;
    EXPECT_EQ(pdata_forks - forks, 2 * n) << "one evaluation's workers, then kept ones";
  }
  pdata_session_begin();
  const int64_t forks = pdata_forks;
  for (int i = 0; i < 3; i++) EXPECT_TRUE(same_bits(RFUNC(first), want1)) << i;
  EXPECT_EQ(pdata_forks - forks, n) << "the run's own kept workers";
  pdata_session_end();
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
}

// Outside a run, from pdata_min_rows_first_kept rows the first evaluation
// starts kept workers: a loop pays one fork.
TEST_F(PdataKept, OutsideARunLargeDataKeepWorkersFromTheFirstEvaluation) {
  read("DATA ft FIELD 1 fc FIELD 2 END", rows(2000, false));
  SYM_PTR a = real("pk_fa", 2.6), b = real("pk_fb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "ft", "fc");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  pdata_workers = 4;
  pdata_min_rows_first_kept = 2000;
  const int64_t forks = pdata_forks;
  for (int i = 0; i < 3; i++) {
    PUT_R_VALUE(a, 1, 2.2 + 0.2 * i);
    EXPECT_TRUE(same_bits(RFUNC(part), RFUNC(serial))) << i;
    EXPECT_EQ(pdata_forks - forks, 4) << i;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
  }
  pdata_min_rows_first_kept = 500000;
  pdata_session_begin();  // stops them
  pdata_session_end();
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
}

// What kept workers copied and cannot be sent, changed between two
// evaluations: a data value, a frequency, every value of a column (a data
// set read again in place), a guard setting, per-row arrays asked for.
// Each evaluation equals DATA's, per-row arrays included. (The data are
// written here as the program's writers write them, noting the write;
// pdata_writers.cpp runs the writers themselves.)
TEST_F(PdataKept, ChangesBetweenEvaluationsAreFollowed) {
  DATA_VARS_PTR d = read("DATA ct FIELD 1 cc FIELD 2 FREQ FIELD 3 END", rows(2400, true));
  SYM_PTR a = real("pk_ca", 2.6), b = real("pk_cb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "ct", "cc");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  SYM_PTR tcol = FIND_SYM_P("ct");
  SYM_PTR fcol = d->FREQDAT;
  ASSERT_NE(tcol, nullptr);
  ASSERT_NE(fcol, nullptr);
  const double small = SMALLEST_LIKELIHOOD;
  struct change {
    const char* what;
    std::function<void()> make;
    bool refork;  // the workers copied it: a new fork
  };
  std::vector<double> il0(2401), il(2401), fr0(2401), fr(2401);
  const std::vector<change> changes = {
      {"nothing", [] {}, false},
      {"one data value", [&] { PUT_R_VALUE(tcol, 1777, 0.123), data_written(); }, true},
      {"two values swapped",
       [&] {
         // The stored elements themselves (a read goes by D_IDX, past the
         // rows after an evaluation).
         double* v = static_cast<double*>(GIVE_SYM_PTR(tcol));
         const double x = v[0], y = v[1];
         v[0] = y;
         v[1] = x;
         data_written();
       },
       true},
      {"a frequency",
       [&] { static_cast<double*>(GIVE_SYM_PTR(fcol))[5] = 9.0 + pdata_workers, data_written(); },
       true},
      {"the whole column",
       [&] {
         for (int i = 0; i < 2400; i++) static_cast<double*>(GIVE_SYM_PTR(tcol))[i] *= 1.5;
         data_written();
       },
       true},
      {"the log guard", [&] { SMALLEST_LIKELIHOOD = 0.02; }, false},
      {"per-row arrays asked for", [&] { d->ILIK = il.data(), d->FREQ = fr.data(); }, false},
      {"the guard back", [&] { SMALLEST_LIKELIHOOD = small; }, false},
  };
  pdata_session_begin();
  for (int n : {2, 8}) {
    pdata_workers = n;
    (void)RFUNC(part);  // starts the workers
    for (const change& c : changes) {
      c.make();
      const int64_t forks = pdata_forks;
      const double got = RFUNC(part);
      double* keep_il = d->ILIK;
      double* keep_fr = d->FREQ;
      if (keep_il) d->ILIK = il0.data(), d->FREQ = fr0.data();
      const double want = RFUNC(serial);
      d->ILIK = keep_il, d->FREQ = keep_fr;
      EXPECT_TRUE(same_bits(got, want)) << n << " workers, " << c.what << ": " << got << " " << want;
      if (keep_il) {
        EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 2400 * sizeof(double)), 0) << c.what;
        EXPECT_EQ(std::memcmp(fr.data() + 1, fr0.data() + 1, 2400 * sizeof(double)), 0) << c.what;
      }
      EXPECT_EQ(pdata_forks - forks, c.refork ? n : 0) << n << " workers, " << c.what;
    }
    d->ILIK = d->FREQ = nullptr;
  }
  pdata_session_end();
  SMALLEST_LIKELIHOOD = small;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
}

// A statement that assigns a data value between two evaluations: outside
// a run the kept workers' digest finds it; inside a model run whose
// evaluations are remembered the rows are read once for the digest and the
// data epoch stands for it after, until something forgets (the inspector's
// assignment does), when the digest is taken again and finds the change.
TEST_F(PdataKept, AStatementAssigningADataValueIsFollowed) {
  DATA_VARS_PTR d = read("DATA et FIELD 1 ec FIELD 2 END", rows(2400, false));
  SYM_PTR a = real("pk_ea", 2.6), b = real("pk_eb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "et", "ec");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  auto statement = [](const char* text) {
    source(text);
    STATEMENT_PTR h = nullptr, t = nullptr;
    GET_A_STATEMENT(h, t);
    return h;
  };
  // A data variable names its value at the current row.
  STATEMENT_PTR assign = statement("et = et + 0.25");
  auto run_assign = [&] {
    DATA_IDX = 1777;
    RUN_STATEMENTS(assign, false);
  };
  pdata_workers = 4;
  auto expect_data = [&](const char* what) {
    const double got = RFUNC(part);
    const double want = RFUNC(serial);
    EXPECT_TRUE(same_bits(got, want)) << what << ": " << got << " " << want;
    return got;
  };
  {
    pdata_session session;
    const double before = expect_data("outside a run, before");
    const int64_t forks = pdata_forks;
    run_assign();
    EXPECT_FALSE(same_bits(expect_data("outside a run, assigned"), before));
    EXPECT_EQ(pdata_forks - forks, 4) << "the workers copied the old value";
  }
  MODEL_TYPE plain{};
  pdata_session session;
  lik_memo_begin(&plain);
  (void)expect_data("in a run, first");
  const int64_t digests = pdata_digests, forks = pdata_forks;
  for (int i = 1; i <= 5; i++) {
    PUT_R_VALUE(a, 1, 2.6 + 0.01 * i);
    (void)expect_data("in a run, the epoch holds");
  }
  // The rows' arrays the variance's probes ask for, which no row reads,
  // leave the digest standing too.
  std::vector<double> il(2401), fr(2401);
  d->ILIK = il.data(), d->FREQ = fr.data();
  for (int i = 1; i <= 3; i++) {
    PUT_R_VALUE(a, 1, 2.7 + 0.01 * i);
    (void)expect_data("in a run, the rows' arrays asked for");
  }
  d->ILIK = d->FREQ = nullptr;
  EXPECT_EQ(pdata_digests, digests) << "the rows were read again for the digest";
  EXPECT_EQ(pdata_forks, forks);
  PUT_R_VALUE(a, 1, 2.5);
  const double before = expect_data("in a run, before the assignment");
  run_assign();
  lik_memo_forget();
  PUT_R_VALUE(a, 1, 2.5);
  EXPECT_FALSE(same_bits(expect_data("in a run, assigned"), before));
  EXPECT_EQ(pdata_digests - digests, 1);
  EXPECT_EQ(pdata_forks - forks, 4) << "the workers copied the old value";
  lik_memo_end();
}

// A data set read again between two evaluations, with other values under
// the same names and row count: the second evaluation is the new set's.
TEST_F(PdataKept, ADataSetReadAgainIsFollowed) {
  source("DATA rt FIELD 1 rc FIELD 2 END");
  STATEMENT_PTR head = nullptr, tail = nullptr;
  DATA_STATEMENT(head, tail);
  const std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_pdata_again.txt";
  auto read_again = [&](const std::string& contents) {
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    READDATA(head->D);
  };
  read_again(rows(1800, false));
  SYM_PTR a = real("pk_ra", 2.6), b = real("pk_rb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "rt", "rc");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  pdata_workers = 4;
  pdata_session_begin();
  const double first = RFUNC(part);
  EXPECT_TRUE(same_bits(first, RFUNC(serial)));
  std::string other = rows(1800, false);
  for (char& ch : other)
    if (ch == '1') ch = '2';
  read_again(other);
  const double second = RFUNC(part);
  const double want = RFUNC(serial);
  EXPECT_FALSE(same_bits(first, want));
  EXPECT_TRUE(same_bits(second, want)) << second << " " << want;
  pdata_session_end();
  std::remove(name.c_str());
}

// With the traps held (as the matrix probes hold them), the exceptions the
// rows raised are in the parent's flags after PDATA as after DATA: a probe
// that tests them decides alike.
TEST_F(PdataKept, TheRowsExceptionsReachTheParent) {
  std::string text;
  for (int i = 1; i <= 800; i++) text += std::to_string(1.0 + 0.001 * i) + "\n";
  read("DATA xv FIELD 1 END", text);
  real("pk_xbig", 1e308);
  FUNC_PTR e = parse("1.0 / (xv * pk_xbig)");  // the last rows overflow, then give 0
  pdata_min_rows = 0;
  pdata_workers = 4;
  for (bool session : {false, true}) {
    if (session) pdata_session_begin();
    for (PART_TYPES part : {P_DATA, P_PDATA, P_PDATA}) {
      fenv_t env;
      feholdexcept(&env);
      feclearexcept(FE_ALL_EXCEPT);
      const double v = RFUNC(zav_test::data_node(e, DATF_SUM, part));
      const int flags = fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
      fesetenv(&env);
      EXPECT_TRUE(std::isfinite(v) && v > 0.0) << v;
      EXPECT_EQ(flags, FE_OVERFLOW) << (session ? "kept" : "per evaluation") << " " << int(part);
    }
    if (session) pdata_session_end();
  }
}

// MAX_CHILDREN caps the worker count (1 leaves it to the CPUs): every cap
// gives DATA's value and leaves no worker behind.
TEST_F(PdataKept, EveryChildCapGivesDataValues) {
  read("DATA mt FIELD 1 mc FIELD 2 END", rows(1200, false));
  SYM_PTR a = real("pk_ma", 2.6), b = real("pk_mb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "mt", "mc");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  const double want = RFUNC(zav_test::data_node(row, DATF_SUMLL, P_DATA));
  const int32_t saved = MAX_CHILDREN;
  for (int32_t cap : {1, 2, 64}) {
    MAX_CHILDREN = cap;
    pdata_session_begin();
    for (int i = 0; i < 2; i++) EXPECT_TRUE(same_bits(RFUNC(part), want)) << cap;
    pdata_session_end();
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << cap;
  }
  MAX_CHILDREN = saved;
}

// A TERM to one kept worker while it waits for work ends it at once; the
// next evaluation ends the run naming it, as a worker's signal does.
TEST_F(PdataKept, ATermToOneKeptWorkerEndsTheRun) {
  read("DATA st FIELD 1 sc FIELD 2 END", rows(1600, false));
  SYM_PTR a = real("pk_sa", 2.6), b = real("pk_sb", 1.4);
  FUNC_PTR part = zav_test::data_node(weibull_row(a, b, "st", "sc"), DATF_SUMLL, P_PDATA);
  pdata_workers = 4;
  auto [st, out] = captured([&] {
    ZAV_INIT_TRAPS();
    pdata_session_begin();
    (void)RFUNC(part);
    const std::vector<pid_t> kids = children();
    if (kids.size() != 4) {
      std::printf("%zu workers\n", kids.size());
      return;
    }
    ::kill(kids[2], SIGTERM);
    usleep(100000);
    (void)RFUNC(part);
    std::printf("not ended\n");
  }, true);
  EXPECT_NE(out.find("PDATA worker"), std::string::npos) << out;
  EXPECT_NE(out.find("was ended by signal 15"), std::string::npos) << out;
  EXPECT_EQ(out.find("not ended"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(st)) << st;
}

// Once kept workers run a part, an evaluation (the hand-out of the round,
// the parent's block, the collection and the fold) allocates nothing in
// the parent, whether a row sends one value or its whole record. (The
// rows' own stores of terms of the data, grown once per data set to the
// rows a process has run, are grown first by one evaluation of all rows.)
TEST_F(PdataKept, AKeptRoundAllocatesNothing) {
  read("DATA nt FIELD 1 nc FIELD 2 END", rows(6000, false));
  SYM_PTR a = real("pk_na", 2.6), b = real("pk_nb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "nt", "nc");
  pdata_workers = 4;
  pdata_judge_rounds = 0;  // a slow machine must not stop them here
  for (uint8_t mode : {DATF_SUMLL, DATF_PROD}) {
    FUNC_PTR part = zav_test::data_node(row, mode, P_PDATA);
    (void)RFUNC(zav_test::data_node(row, mode, P_DATA));
    pdata_session_begin();
    for (int i = 0; i < 3; i++) PUT_R_VALUE(a, 1, 2.0 + 0.01 * i), (void)RFUNC(part);
    news = 0;
    counting_news = true;
    for (int i = 0; i < 20; i++) PUT_R_VALUE(a, 1, 2.5 + 0.01 * i), (void)RFUNC(part);
    counting_news = false;
    EXPECT_EQ(news.load(), 0) << "mode " << int(mode);
    EXPECT_EQ(children().size(), 4u) << "the rounds ran in the kept workers";
    pdata_session_end();
  }
}

// An end signal pending while a long DATA loop runs ends it within a few
// thousand rows, by the signal, instead of after the last row.
TEST_F(PdataKept, AnEndSignalEndsALongDataLoop) {
  read("DATA lt FIELD 1 lc FIELD 2 END", rows(20000, false));
  SYM_PTR a = real("pk_la", 2.6), b = real("pk_lb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "lt", "lc");
  for (bool flat : {true, false}) {
    // A statement block keeps the tree walk.
    FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_DATA);
    if (!flat) {
      source("pk_la = pk_la");
      STATEMENT_PTR h = nullptr, t = nullptr;
      GET_A_STATEMENT(h, t);
      part->ARG[1].S = h;
    }
    auto [st, out] = captured([&] {
      ZAV_STOP_SIGNAL = SIGTERM;
      (void)RFUNC(part);
      std::printf("rows %d\n", DATA_IDX);
    }, true);
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) << (flat ? "flat " : "tree ") << out;
  }
}

}  // namespace
