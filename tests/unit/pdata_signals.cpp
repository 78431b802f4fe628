// An end signal during a PDATA fit of 1,000,000 rows, its kept workers in
// their rounds: SIGINT and SIGTERM, sent to the program alone or to its
// process group (as a terminal's Ctrl-C reaches the workers too), end the
// program by the signal, as they end a DATA fit, with nothing written after
// what the run had written, and no worker outlives it. The test process
// takes in the orphans of its children (a subreaper), so a worker the
// program left behind would come to it.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// The children of process pid now.
std::vector<pid_t> children_of(pid_t pid) {
  std::vector<pid_t> v;
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t p;
  while (in >> p) v.push_back(p);
  return v;
}

class PdataSignals : public ::testing::Test {
 protected:
  static std::string dir;
  // A right-censored Weibull sample of 1,000,000 rows and its fit by PDATA
  // (written once for the cases).
  static void SetUpTestSuite() {
    dir = ::testing::TempDir() + "pdata_signals_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    FILE* f = std::fopen((dir + "/rows.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    uint64_t x = 88172645463325252ull;  // xorshift: the same rows every run
    for (int i = 0; i < 1000000; i++) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      const double u = (double(x >> 11) + 0.5) / 9007199254740992.0;
      const double t = 2.5 * std::pow(-std::log(u), 1.0 / 1.5);
      std::fprintf(f, "%.5f %d\n", t < 4.0 ? t : 4.0, t < 4.0 ? 1 : 0);
    }
    std::fclose(f);
    std::ofstream(dir + "/fit.zav")
        << "ZAV\n"
           "  DATAFILE('rows.txt')\n"
           "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE MAXITER = 1000\n"
           "  DATA t FIELD 1 d FIELD 2 END\n"
           "  WRITELN('fitting')\n"
           "  MODEL PDATA PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)\n"
           "      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 END\n"
           "      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END END END\n"
           "  RUN FULL END\n"
           "  WRITELN('fitted')\n"
           "END\n";
  }
  static void TearDownTestSuite() { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
};
std::string PdataSignals::dir;

TEST_F(PdataSignals, AnEndSignalDuringALargeFitEndsItAndItsWorkers) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (int sig : {SIGINT, SIGTERM}) {
    for (bool group : {false, true}) {
      const std::string what = std::string(sig == SIGINT ? "SIGINT" : "SIGTERM") +
                               (group ? " to the group" : " to the program");
      const std::string out = dir + "/out.txt";
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        setpgid(0, 0);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        if (chdir(dir.c_str()) != 0) _exit(99);
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        execl(ZAV_BINARY, "zav", "-q", "fit.zav", static_cast<char*>(nullptr));
        _exit(98);
      }
      // Until its kept workers run the rounds, then a little into them.
      bool kept = false;
      for (int i = 0; i < 1000 && !kept; i++) {
        usleep(10000);
        kept = children_of(pid).size() >= 2;
      }
      usleep(200000);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << what << ": the fit ended before the signal";
      EXPECT_TRUE(kept) << what << ": no kept workers";
      ::kill(group ? -pid : pid, sig);
      pid_t got = 0;
      for (int i = 0; i < 500 && got == 0; i++) {
        usleep(10000);
        got = waitpid(pid, &status, WNOHANG);
      }
      if (got == 0) {
        ::kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << what << ": still running 5 s after the signal";
      }
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << what << ": status " << status;
      std::ifstream in(out);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The run's heading, and no error (a worker's end is not the run's).
      EXPECT_NE(text.find("fitting\n\nModel 1 Run 1"), std::string::npos) << what << ": " << text;
      EXPECT_EQ(text.find("fitted"), std::string::npos) << what << ": " << text;
      EXPECT_EQ(text.find("Error"), std::string::npos) << what << ": " << text;
      EXPECT_EQ(text.find("PDATA"), std::string::npos) << what << ": " << text;
      int left = 0;
      for (int i = 0; i < 100; i++) {  // a worker left behind dies of its parent's end, then comes here
        const pid_t w = waitpid(-1, nullptr, WNOHANG);
        if (w < 0) break;
        if (w > 0) left++;
        else usleep(20000);
      }
      EXPECT_EQ(left, 0) << what << ": workers outlived the program";
      EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << what << ": a worker still runs";
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
