// PDATA's rounds with kept workers: requests and answers through the page
// the parent shares with them, the parent spinning on the answers and then
// asleep on the workers' pipes, the rows taken in chunks by whoever is free.
// A worker stopped past the parent's spin and then killed is seen at once,
// the run ending with the error naming it; a worker late past the spin
// still answers its round; chunks no worker took run in the parent; text
// and failures read as DATA's; the values stay DATA's.
#include "tests/unit/likelihood_fixture.h"

#include <signal.h>

namespace {

using likelihood_test::captured;
using likelihood_test::real;
using likelihood_test::same_bits;
using funct_test::parse;
using likelihood_test::param;
using likelihood_test::pdf;

// A process that signals pid with sig after ms milliseconds, then ends.
pid_t signal_later(pid_t pid, int sig, int ms) {
  const pid_t k = fork();
  if (k == 0) {
    usleep(useconds_t(ms) * 1000);
    ::kill(pid, sig);
    _exit(0);
  }
  return k;
}

class PdataRounds : public likelihood_test::KeptWorkers {
 protected:
  FUNC_PTR part_ = nullptr, serial_ = nullptr;
  SYM_PTR a_ = nullptr;
  void SetUp() override {
    KeptWorkers::SetUp();
    std::string s;
    for (int i = 1; i <= 3000; i++) {
      char b[64];
      std::snprintf(b, sizeof b, "%.6f %d\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 3 == 0);
      s += b;
    }
    // A data variable belongs to one data set: each test reads its own names.
    static int sets = 0;
    const std::string n = std::to_string(++sets);
    read("DATA rw" + n + " FIELD 1 rc" + n + " FIELD 2 END", s);
    a_ = real(("pr_a" + n).c_str(), 2.6);
    SYM_PTR b = real(("pr_b" + n).c_str(), 1.4);
    FUNC_PTR row = weibull_row(a_, b, "rw" + n, "rc" + n);
    part_ = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
    serial_ = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  }
  // A session's first evaluation, which starts four kept workers: their
  // process ids, or none (after a line saying how many there were).
  std::vector<pid_t> start_four() {
    pdata_session_begin();
    (void)RFUNC(part_);
    std::vector<pid_t> kids = children();
    if (kids.size() != 4) std::printf("%zu workers\n", kids.size()), kids.clear();
    return kids;
  }
};

// A worker stopped before the request, so it cannot answer, and killed
// while the parent waits for it: the run ends at once with the error that
// names it, and no worker outlives the program.
TEST_F(PdataRounds, AWorkerKilledWhileTheParentWaitsEndsTheRun) {
  pdata_workers = 4;
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  auto [st, out] = captured([&] {
    ZAV_INIT_TRAPS();
    const std::vector<pid_t> kids = start_four();
    if (kids.empty()) return;
    ::kill(kids[1], SIGSTOP);
    const pid_t killer = signal_later(kids[1], SIGKILL, 150);
    PUT_R_VALUE(a_, 1, 2.7);
    (void)RFUNC(part_);
    std::printf("not ended\n");
    (void)killer;
  }, true);
  EXPECT_NE(out.find("PDATA worker 2"), std::string::npos) << out;
  EXPECT_NE(out.find("was ended by signal 9"), std::string::npos) << out;
  EXPECT_EQ(out.find("not ended"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(st)) << st;
  int left = 0;
  for (int i = 0; i < 50; i++) {  // the killer, then any worker left behind
    const pid_t w = waitpid(-1, nullptr, WNOHANG);
    if (w < 0) break;
    if (w > 0) left++;
    else usleep(20000);
  }
  EXPECT_LE(left, 1) << "workers outlived the program";
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A worker held past the parent's spin (stopped, then continued) answers
// late: the parent sleeps until it does, and the value is DATA's. The rounds
// after it run as before.
TEST_F(PdataRounds, ALateWorkerStillAnswersItsRound) {
  pdata_workers = 4;
  auto [st, out] = captured([&] {
    const std::vector<pid_t> kids = start_four();
    if (kids.empty()) return;
    int ok = 0;
    for (int i = 0; i < 3; i++) {
      ::kill(kids[size_t(i)], SIGSTOP);
      const pid_t waker = signal_later(kids[size_t(i)], SIGCONT, 30 + 20 * i);
      PUT_R_VALUE(a_, 1, 2.0 + 0.3 * i);
      const double got = RFUNC(part_);
      ok += same_bits(got, RFUNC(serial_));
      waitpid(waker, nullptr, 0);
      ok += same_bits(RFUNC(part_), RFUNC(serial_));  // the round after it
    }
    std::printf("%d %zu\n", ok, children().size());
    pdata_session_end();
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "6 4\n");
}

// Every worker held past the round's start: the parent takes the chunks
// none has taken and runs them itself, then waits for the workers to
// answer; the value is DATA's.
TEST_F(PdataRounds, ChunksNoWorkerTookRunInTheParent) {
  pdata_workers = 4;
  auto [st, out] = captured([&] {
    const std::vector<pid_t> kids = start_four();
    if (kids.empty()) return;
    for (pid_t k : kids) ::kill(k, SIGSTOP);
    std::vector<pid_t> wakers;
    for (pid_t k : kids) wakers.push_back(signal_later(k, SIGCONT, 80));
    PUT_R_VALUE(a_, 1, 2.9);
    const double got = RFUNC(part_);
    std::printf("%d", int(same_bits(got, RFUNC(serial_))));
    for (pid_t w : wakers) waitpid(w, nullptr, 0);
    PUT_R_VALUE(a_, 1, 3.1);
    std::printf(" %d %zu\n", int(same_bits(RFUNC(part_), RFUNC(serial_))), children().size());
    pdata_session_end();
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "1 1 4\n");
}

// The parent's block moves from round to round with the speeds both sides
// show (here one worker held for a few rounds, which moves it up): every
// round's value and per-row values stay DATA's.
TEST_F(PdataRounds, TheParentsBlockMovesAndTheValuesStayData) {
  pdata_workers = 4;
  pdata_judge_rounds = 0;  // slow rounds here must not stop the workers
  auto [st, out] = captured([&] {
    DATA_VARS_PTR d = CUR_VARS;
    pdata_session_begin();
    (void)RFUNC(part_);
    const std::vector<pid_t> kids = children();
    std::vector<double> il0(3001), il(3001);
    int ok = 0;
    for (int i = 0; i < 14; i++) {
      std::vector<pid_t> wakers;
      if (i >= 3 && i < 7) ::kill(kids[0], SIGSTOP), wakers.push_back(signal_later(kids[0], SIGCONT, 15));
      PUT_R_VALUE(a_, 1, 2.0 + 0.05 * i);
      d->ILIK = il.data();
      const double got = RFUNC(part_);
      d->ILIK = il0.data();
      const double want = RFUNC(serial_);
      d->ILIK = nullptr;
      ok += same_bits(got, want) && std::memcmp(il.data() + 1, il0.data() + 1, 3000 * sizeof(double)) == 0;
      for (pid_t w : wakers) waitpid(w, nullptr, 0);
    }
    std::printf("%d %zu\n", ok, children().size());
    pdata_session_end();
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "14 4\n");
}

// Rows spread over many chunks that the workers take in turn: every 50th
// row writes a warning and row 2700 on fail (PWR(0, 0)). The text reads as
// DATA's: the warnings of the rows before the failure, in row order, then
// its message once, and nothing of the rows after it that other workers ran.
TEST_F(PdataRounds, ChunkTextReadsAsDataUpToTheFirstFailure) {
  std::string rows;
  for (int i = 1; i <= 3000; i++) rows += std::to_string(i) + (i % 50 == 0 ? " 1\n" : " 0\n");
  read("DATA cw FIELD 1 cm FIELD 2 END", rows);
  SYM_PTR z = real("pr_cz", 0.0), one = real("pr_cone", 1.0);
  real("pr_cx", 0.0);
  FUNC_PTR e = parse("IF cw > 2699.5 THEN 1.0 ELSE 1.0 END");
  e->ARG[2].F = param(z, FORM_POWER, {{parse("cw - cw"), param(one, FORM_REAL)}});
  // (three iterations are too few for the root search's tolerance)
  e->ARG[3].F = parse("IF cm > 0 THEN FINDZERO pr_cx (0, 2, 1e-5, 3) pr_cx*pr_cx - 2 END ELSE 1.0 END");
  auto run = [&](PART_TYPES part) {
    return captured([&] {
      pdata_session_begin();
      RFUNC(zav_test::data_node(e, DATF_SUM, part));
    }, true);
  };
  const auto serial = run(P_DATA);
  ASSERT_NE(serial.second.find("0^0"), std::string::npos) << serial.second;
  ASSERT_NE(serial.second.find("Warning: FINDZERO reached max iterations"), std::string::npos);
  for (int n : {3, 8}) {
    pdata_workers = n;
    const auto par = run(P_PDATA);
    EXPECT_EQ(par.second, serial.second) << n << " workers";
    EXPECT_EQ(par.first, serial.first) << n << " workers";
  }
}

}  // namespace
