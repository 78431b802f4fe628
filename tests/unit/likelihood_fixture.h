// The likelihood tests' fixture (tests/unit/likelihood*.cpp, pdfs.cpp,
// quantile.cpp): the program's start-up with the output file on /dev/null,
// builders of PDF, PARAM and data-part nodes in the layout of the MODEL
// grammar, DATA statements over files of given contents (removed once read),
// the reference data set, and a run in a child with its standard output
// captured.
#pragma once
#include "tests/unit/funct_fixture.h"
#include "tests/unit/num_csv.h"
#include "tests/support/likelihood_nodes.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "estimate/pdfs.h"
#include "platform/hardware.h"
#include "front/parse_data.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "interp/stments.h"
#include "platform/zavend.h"
#include "numeric/problib.h"

namespace likelihood_test {

using funct_test::parse;
using funct_test::source;
using funct_test::start_up;
using funct_test::var;

inline DF_TYPES code_of(const std::string& name) {
  for (int c = DF_ALPHA; c <= DF_ZIPF; c++)
    if (name == DF_INFO[c].NAME) return DF_TYPES(c);
  ADD_FAILURE() << "no distribution " << name;
  return DF_UNDEF;
}

// A constant node: literals, "inf" and "-inf" as the sentinels.
inline FUNC_PTR num(const std::string& v) {
  if (v == "inf") return parse("INFINITY");
  if (v == "-inf") return parse("NEGINFINITY");
  return parse(v[0] == '-' ? "(" + v + ")" : v);
}
inline FUNC_PTR num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return num(std::string(b));
}

// The node builders of tests/support/likelihood_nodes.h, by short names.
inline FUNC_PTR pdf(DF_TYPES code, const std::vector<FUNC_PTR>& times,
                    const std::vector<FUNC_PTR>& params, FUNC_PTR haz = nullptr,
                    PART_TYPES part = P_PDF) {
  return zav_test::pdf_node(code, times, params, haz, part);
}
inline FUNC_PTR param(SYM_PTR p, int form,
                      const std::vector<std::pair<FUNC_PTR, FUNC_PTR>>& covars = {}) {
  return zav_test::param_node(p, form, covars, "lik");
}

inline SYM_PTR real(const char* name, double v) {
  SYM_PTR s = var(name, S_REAL_);
  PUT_R_VALUE(s, 1, v);
  return s;
}

inline FUNC_PTR data_part(FUNC_PTR e, uint8_t mode, PART_TYPES part = P_DATA) {
  return zav_test::data_node(e, mode, part);
}

inline bool near(double got, double want, double rel) {
  return std::fabs(got - want) <= rel * std::fabs(want) + 1e-300;
}

// Runs fn in a child with its standard output (and, when asked, its
// standard error) captured: the wait status and the text.
inline std::pair<int, std::string> captured(const std::function<void()>& fn,
                                            bool and_stderr = false) {
  std::fflush(nullptr);
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    dup2(p[1], 1);
    if (and_stderr) dup2(p[1], 2);
    fn();
    std::fflush(nullptr);
    _exit(0);
  }
  close(p[1]);
  std::string out;
  char buf[4096];
  ssize_t k;
  while ((k = read(p[0], buf, sizeof buf)) > 0) out.append(buf, size_t(k));
  close(p[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return {st, out};
}

// The bits of a double, so that NaNs compare too.
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether a family takes its log forms in the log modes (LN in ZAV_DF_LIST):
// its compiled rows' logarithms are then within 1e-13 of the tree walk's
// (the logarithm of its value), no longer its bits.
#define LIK_TEST_HAS_LN(code, fam, shape, q, ln, lanes) \
  case code: return ZDF_IS_##ln;
inline bool has_ln_forms(DF_TYPES c) {
  switch (c) {
    ZAV_DF_LIST(LIK_TEST_HAS_LN)
    default: return false;
  }
}
#undef LIK_TEST_HAS_LN
// a within rel of b (relative, absolute below 1 in size), or the same bits.
inline bool log_close(double a, double b, double rel = 1e-13) {
  if (same_bits(a, b)) return true;
  return std::isfinite(a) && std::isfinite(b) &&
         std::fabs(a - b) <= rel * std::max(1.0, std::fabs(b));
}

class Likelihood : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_up();
    FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  }
  void SetUp() override {
    DEBUG = 0;
    EXP_HAZARD = true;
    pdata_workers = 0;
  }

  // Runs a DATA statement over a file of the given contents.
  DATA_VARS_PTR read(const std::string& statement, const std::string& contents) {
    source(statement);
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_likelihood_input.txt";
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    READDATA(head->D);
    std::remove(name.c_str());
    return CUR_VARS;
  }
  // The reference data set under the names t, cens (or others: a name can
  // be a data variable of one set only).
  DATA_VARS_PTR read_reference_data(const std::string& t = "t", const std::string& c = "cens") {
    std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/likelihood_data.csv");
    std::stringstream s;
    s << in.rdbuf();
    return read("DATA " + t + " FIELD 1 " + c + " FIELD 2 FREQ FIELD 3 END", s.str());
  }
  // n rows of times, every other one censored, with frequencies 0 (every
  // 7th), 2.5 (every 11th) and 1.
  static std::string censored_rows(int n) {
    std::string rows;
    for (int i = 1; i <= n; i++) {
      char b[80];
      std::snprintf(b, sizeof b, "%.6f %d %g\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 2,
                    (i % 7 == 0) ? 0.0 : (i % 11 == 0 ? 2.5 : 1.0));
      rows += b;
    }
    return rows;
  }
  // PDF WEIBULL(t, t or +oo when censored) a, b over the reference data.
  FUNC_PTR weibull_row(SYM_PTR a, SYM_PTR b, const std::string& t = "t",
                       const std::string& c = "cens") {
    return pdf(DF_WEIBULL, {parse(t), parse("IF " + c + " > 0 THEN INFINITY ELSE " + t + " END")},
               {param(a, FORM_REAL), param(b, FORM_REAL)});
  }
};


// The PDATA tests of kept workers: workers are kept from the first row on,
// and every PDATA setting a test may change is back at its default after it.
class KeptWorkers : public Likelihood {
 protected:
  // The children of this process now (its kept workers).
  static std::vector<pid_t> children() {
    std::vector<pid_t> v;
    std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/children");
    pid_t p;
    while (in >> p) v.push_back(p);
    return v;
  }
  void SetUp() override {
    Likelihood::SetUp();
    pdata_min_rows_kept = 0;
  }
  void TearDown() override {
    pdata_workers = 0;
    pdata_min_rows = 500000;
    pdata_min_rows_kept = 10000;
    pdata_judge_rounds = 8;
    pdata_keep_margin = 1.0;
    pdata_slow_windows = 3;
    pdata_retry_evals = 32;
  }
};

}  // namespace likelihood_test
