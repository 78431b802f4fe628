// An end signal during a PDATA fit of 1,000,000 rows of each family of the
// benchmark table, its kept workers in their rounds: SIGINT and SIGTERM, sent to the program alone or to its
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

// The fits of the benchmark table, one covariate each: name, the MODEL's
// PDF and PARAM lines.
struct family_fit {
  const char* name;
  const char* model;
};
#define ZS_COV " COVAR x PARAM c LOW = -5.0 HIGH = 5.0 START = 0.0 END"
#define ZS_CENS "(t, IF d > 0.5 THEN t ELSE INFINITY END)"
const family_fit fits[] = {
    {"Weibull", "PDF WEIBULL" ZS_CENS
                " PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0" ZS_COV " END"
                " PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END"},
    {"lognormal", "PDF LOGNORMAL" ZS_CENS
                  " PARAM a LOW = -10.0 HIGH = 10.0 START = 0.0 FORM = ADD" ZS_COV " END"
                  " PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END"},
    {"log-logistic", "PDF LNLOGISTIC" ZS_CENS " 0.0"
                     " PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0" ZS_COV " END"
                     " PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END"},
    {"exponential", "PDF EXPONENTIAL" ZS_CENS
                    " PARAM a LOW = 0.0001 HIGH = 100.0 START = 1.0" ZS_COV " END"},
    {"logistic", "PDF BERNOULLITRIAL(y)"
                 " PARAM a LOW = -10.0 HIGH = 10.0 START = 0.0 FORM = LOGISTIC" ZS_COV " END"},
    {"Poisson", "PDF POISSON(k) PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0" ZS_COV " END"},
    {"gamma", "PDF GAMMA(t) PARAM a LOW = 0.001 HIGH = 100.0 START = 1.0" ZS_COV " END"
              " PARAM b LOW = 0.01 HIGH = 50.0 START = 1.0 END"},
    {"normal", "PDF NORMAL(t)"
               " PARAM a LOW = -20.0 HIGH = 20.0 START = 0.0 FORM = ADD" ZS_COV " END"
               " PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END"},
};
#undef ZS_COV
#undef ZS_CENS

class PdataSignals : public ::testing::Test {
 protected:
  static std::string dir;
  // 1,000,000 rows (written once for the cases): a right-censored Weibull
  // time t with its indicator d, a covariate x, a 0/1 outcome y and a count
  // k; and each family's fit by PDATA.
  static void SetUpTestSuite() {
    dir = ::testing::TempDir() + "pdata_signals_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    FILE* f = std::fopen((dir + "/rows.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    uint64_t x = 88172645463325252ull;  // xorshift: the same rows every run
    auto uniform = [&x] {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      return (double(x >> 11) + 0.5) / 9007199254740992.0;
    };
    for (int i = 0; i < 1000000; i++) {
      const double t = 2.5 * std::pow(-std::log(uniform()), 1.0 / 1.5);
      const double u = uniform();
      std::fprintf(f, "%.4f %d %.3f %d %d\n", t < 4.0 ? t : 4.0, t < 4.0 ? 1 : 0, u - 0.5,
                   uniform() < u ? 1 : 0, int(4.0 * uniform() * u));
    }
    std::fclose(f);
    for (const family_fit& ff : fits)
      std::ofstream(dir + "/" + ff.name + ".zav")
          << "ZAV\n"
             "  DATAFILE('rows.txt')\n"
             "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE MAXITER = 1000\n"
             "  DATA t FIELD 1 d FIELD 2 x FIELD 3 y FIELD 4 k FIELD 5 END\n"
             "  WRITELN('fitting')\n"
             "  MODEL PDATA "
          << ff.model
          << " END END\n"
             "  RUN FULL FULL FULL FULL FULL FULL END\n"  // runs enough for a fit that converges fast
             "  WRITELN('fitted')\n"
             "END\n";
  }
  static void TearDownTestSuite() { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
};
std::string PdataSignals::dir;

// Each family's fit gets SIGINT and SIGTERM, one sent to the program alone
// and the other to its process group, the two ways taking turns over the
// families.
TEST_F(PdataSignals, AnEndSignalDuringALargeFitOfEachFamilyEndsItAndItsWorkers) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int turn = 0;
  for (const family_fit& ff : fits) {
    turn++;
    for (int sig : {SIGINT, SIGTERM}) {
      const bool group = (turn + (sig == SIGTERM)) % 2 == 0;
      const std::string what = std::string(ff.name) + ", " +
                               (sig == SIGINT ? "SIGINT" : "SIGTERM") +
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
        execl(ZAV_BINARY, "zav", "-q", (std::string(ff.name) + ".zav").c_str(),
              static_cast<char*>(nullptr));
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
      // The run's heading, and no error line (a worker's end is not the
      // run's; a run that ended first reports "Std Error"s).
      EXPECT_NE(text.find("fitting\n\nModel 1 Run 1"), std::string::npos) << what << ": " << text;
      EXPECT_EQ(text.find("fitted"), std::string::npos) << what << ": " << text;
      EXPECT_EQ(("\n" + text).find("\nError"), std::string::npos) << what << ": " << text;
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
