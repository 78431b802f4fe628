// Whole fits against R: four models on the data sets of
// tests/reference/fits_ref.R (a censored Weibull, a normal regression through
// COVAR terms, a lognormal with interval-censored and left-truncated rows, a
// Poisson count model), each fitted by every optimiser from the same start.
// The program runs through the zav binary; its estimates must be within 1e-4
// relative and its log-likelihood within 1e-6 of R's (annealing, which
// samples the surface, within 2e-3 and 1e-3).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/run_zav.h"
#include "tests/unit/num_csv.h"

namespace {

// One model to fit: program_for pastes data and model unchanged into the program text, and name
// picks both the data file (fit_weibull.txt) and the reference rows.
struct model_case {
  const char* name;
  const char* data;   // the DATA statement's body
  const char* model;  // MODEL ... END
  // The order matters: program_for writes the estimates in this order and the test reads them back
  // in the same order.
  std::vector<std::string> params;
};

// The first entry is also the one the SIGINT test runs, by its index.
const model_case MODELS[] = {
    {"weibull", "t FIELD 1 d FIELD 2",
     "MODEL DATA PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)\n"
     "  PARAM a LOW = 0.1 HIGH = 20.0 START = 1.0 END PARAM b LOW = 0.1 HIGH = 10.0 START = 1.0 END END END\n"
     "RUN FULL END",
     {"a", "b"}},
    {"normreg", "y FIELD 1 x1 FIELD 2 x2 FIELD 3",
     "MODEL DATA PDF NORMAL(y)\n"
     "  PARAM b0 FORM = ADD LOW = -50.0 HIGH = 50.0 START = 0.0\n"
     "    COVAR x1 PARAM b1 LOW = -50.0 HIGH = 50.0 START = 0.0 END\n"
     "    COVAR x2 PARAM b2 LOW = -50.0 HIGH = 50.0 START = 0.0 END END\n"
     "  PARAM s LOW = 0.01 HIGH = 50.0 START = 1.0 END END END\n"
     "RUN FULL END",
     {"b0", "b1", "b2", "s"}},
    {"lognormal", "lo FIELD 1 hi FIELD 2 entry FIELD 3",
     "MODEL DATA PDF LOGNORMAL(lo, hi, entry)\n"
     "  PARAM m LOW = -5.0 HIGH = 5.0 START = 0.0 END PARAM s LOW = 0.05 HIGH = 5.0 START = 1.0 END END END\n"
     "RUN FULL END",
     {"m", "s"}},
    {"poisson", "y FIELD 1 x FIELD 2",
     "MODEL DATA PDF POISSON(y)\n"
     "  PARAM p LOW = 0.01 HIGH = 50.0 START = 1.0 COVAR x PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END END\n"
     "  END END\n"
     "RUN FULL END",
     {"p", "b1"}},
};

const char* const METHODS[] = {"DIRECT", "POWELL", "SIMPLEX", "CGRADIENT1", "CGRADIENT2", "ANNEALING"};

// The temporary stream is destroyed at the end of its statement, so the program text is on disk
// before the binary opens it. Each call overwrites the previous fit.zav in dir.
std::string run_zav(const std::string& dir, const std::string& program) {
  std::ofstream(dir + "/fit.zav") << program;
  return zav_test::run_zav_in(dir, "-q fit.zav").out;
}

// Builds the whole program. The data path starts from the source directory because the binary runs
// in a temporary one.
std::string program_for(const model_case& m, const char* method) {
  std::ostringstream s;
  // The 14 decimals keep rounding in the printed values far below the 1e-6 allowed on the
  // log-likelihood. RESULT marks where the numbers begin, and the blank before each value keeps
  // them apart for stream extraction.
  s << "ZAV\n"
    << "  DATAFILE('" << ZAV_SOURCE_DIR << "/tests/reference/fit_" << m.name << ".txt')\n"
    << "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE\n"
    << "  PRINT_INFO = FALSE PRINT_SE = FALSE PRINT_BASIC = FALSE\n"
    << "  METHOD = '" << method << "' EPSILON = 1.0E-11 MAXITER = 5000 MAXEVALS = 1000000\n"
    << "  SA_TEMPERATURE = 1.0 SEED(12345)\n"
    << "  REALWIDTH = 22 REALDECIMALS = 14\n"
    << "  DATA " << m.data << " END\n"
    << m.model << "\n"
    << "  WRITE('RESULT')\n";
  for (const std::string& p : m.params) s << "  WRITE(' ', " << p << ".1.1)\n";
  s << "  WRITELN(' ', LOGLIKELIHOOD.1.1, ' ', CONVERGE_FLAG.1.1)\n"
    << "END\n";
  return s.str();
}

TEST(Fits, EveryMethodMatchesR) {
  num_test::CsvFile ref = num_test::read_reference_csv("fits.csv");
  std::map<std::string, double> want;
  // Keys join model and quantity, as in "weibull.a" or "weibull.loglik".
  for (const auto& r : ref.rows) want[r[0] + "." + r[1]] = std::stod(r[2]);
  std::string dir = ::testing::TempDir() + "fits_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  for (const model_case& m : MODELS) {
    for (const char* method : METHODS) {
      SCOPED_TRACE(std::string(m.name) + " by " + method);
      bool sa = std::string(method) == "ANNEALING";
      std::string out = run_zav(dir, program_for(m, method));
      size_t at = out.find("RESULT");
      ASSERT_NE(at, std::string::npos) << out;
      // Skips the six letters of RESULT.
      std::istringstream in(out.substr(at + 6));
      for (const std::string& p : m.params) {
        // If the output ends early, the extraction leaves NAN here, which fails EXPECT_NEAR.
        double v = NAN;
        in >> v;
        double w = want.at(std::string(m.name) + "." + p);
        // The tolerance scales with the reference value: for 2.0 it is 2e-4, or 4e-3 under
        // annealing. fabs keeps it positive for negative coefficients.
        EXPECT_NEAR(v, w, (sa ? 2e-3 : 1e-4) * std::fabs(w)) << p;
      }
      double ll = NAN;
      int flag = -1;
      in >> ll >> flag;
      EXPECT_NEAR(ll, want.at(std::string(m.name) + ".loglik"), sa ? 1e-3 : 1e-6);
      EXPECT_EQ(flag, 5) << out;
    }
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

// SIGINT during a long search ends the program at once (no hang).
TEST(Fits, SigintDuringAFitEndsIt) {
  std::string dir = ::testing::TempDir() + "fits_int_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  std::string prog = program_for(MODELS[0], "ANNEALING");
  // 14 is the length of "MAXITER = 5000", so this must change together with the text in
  // program_for; if the text is not found, replace throws.
  prog.replace(prog.find("MAXITER = 5000"), 14, "MAXITER = 5000000 SA_COOLING = 0.9999999");
  std::ofstream(dir + "/fit.zav") << prog;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // An ignored signal stays ignored across exec, so the default action is restored first.
    signal(SIGINT, SIG_DFL);
    // _exit leaves the child without running the test program's exit handlers or flushing its
    // copied buffers.
    if (chdir(dir.c_str()) != 0) _exit(99);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(ZAV_BINARY, "zav", "-q", "fit.zav", static_cast<char*>(nullptr));
    _exit(98);
  }
  usleep(500000);
  int status = 0;
  // Zero means the child is still running. A child that failed to start would be caught here too.
  ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the fit ended before the signal";
  kill(pid, SIGINT);
  pid_t got = 0;
  // Polls 500 times at 10 ms, so a hung program cannot block the test.
  for (int i = 0; i < 500 && got == 0; ++i) {
    usleep(10000);
    got = waitpid(pid, &status, WNOHANG);
  }
  if (got == 0) {
    kill(pid, SIGKILL);
    // Reaps the killed child before the test fails.
    waitpid(pid, &status, 0);
    FAIL() << "still running 5 s after SIGINT";
  }
  // Death must come from the signal itself; a normal exit with a status code does not pass.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
