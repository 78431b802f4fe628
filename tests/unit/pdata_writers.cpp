// PDATA's kept workers and the writers of data variables: the parent takes
// the digest of the columns the workers copied only when something may have
// written a data variable since the last one. Each writer a program has
// (an assignment at D_IDX, READ, GETDATE, COPYDATAVAR, BOOTSTRAP, DRAWDOWN,
// VSORT, DATATOARRAY and ARRAYTODATA, a data variable handed to a VAR
// formal), run between two evaluations as the program runs it, makes the
// next evaluation equal DATA's on the new values; a statement that writes
// no data variable leaves the digest standing.
#include "tests/unit/likelihood_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using likelihood_test::real;
using likelihood_test::same_bits;
using funct_test::source;

class PdataWriters : public likelihood_test::KeptWorkers {
 protected:
  // Times, censoring flags, a third column of counts the rows do not read,
  // frequencies.
  static std::string rows(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) {
      char b[96];
      std::snprintf(b, sizeof b, "%.6f %d %d %d\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 3 == 0,
                    1 + i % 5, 1 + i % 4);
      s += b;
    }
    return s;
  }
  // Runs the statements one after another, each parsed just before it runs
  // (DATATOARRAY changes what the next one may name).
  static void run(const std::vector<std::string>& statements) {
    for (const std::string& text : statements) {
      source(text);
      STATEMENT_PTR h = nullptr, t = nullptr;
      GET_A_STATEMENT(h, t);
      ASSERT_NE(h, nullptr) << text;
      RUN_STATEMENTS(h, false);
    }
  }
};

TEST_F(PdataWriters, EveryWriterOfADataVariableIsSeen) {
  read("DATA wt FIELD 1 wc FIELD 2 wz FIELD 3 FREQ FIELD 4 END", rows(2400));
  SYM_PTR a = real("pw_a", 2.6), b = real("pw_b", 1.4);
  (void)real("pw_s", 0.0);
  (void)funct_test::var("pw_f", S_FILE);
  SET_INTERNAL_I("RANDOMSEED", 4711, SPSET(SP_STATIC));
  FUNC_PTR row = weibull_row(a, b, "wt", "wc");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  const std::string file = ::testing::TempDir() + std::to_string(getpid()) + "_pdata_read.txt";
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fputs("0.375\n", f);
  std::fclose(f);
  struct writer {
    const char* what;
    std::vector<std::string> statements;
    bool read_by_rows;  // it changes values the rows read: the workers are forked again
    bool digest;        // the columns are read for the digest
  };
  const std::vector<writer> writers = {
      {"a statement writing no data variable", {"pw_s = pw_s + 1.0", "D_IDX = 5"}, false, false},
      {"an assignment at D_IDX", {"D_IDX = 1777", "wt = wt + 0.25"}, true, true},
      {"READ", {"OPENREAD(pw_f, '" + file + "')", "D_IDX = 1500", "READ(pw_f, wt)", "CLOSE(pw_f)"},
       true, true},
      {"GETDATE", {"D_IDX = 2000", "GETDATE(wt)"}, true, true},
      {"COPYDATAVAR into a column the rows do not read", {"COPYDATAVAR(wt, wz)"}, false, true},
      {"COPYDATAVAR", {"COPYDATAVAR(wz, wc)"}, true, true},
      {"BOOTSTRAP", {"BOOTSTRAP(wz, FREQ)"}, true, true},
      {"DRAWDOWN", {"DRAWDOWN(FREQ, 300)"}, true, true},
      {"VSORT", {"VSORT(wt)"}, true, true},
      {"DATATOARRAY, an element, ARRAYTODATA",
       {"DATATOARRAY(wt)", "wt[3] = 7.5", "ARRAYTODATA(wt)"},
       true, true},
      // Last: from here on every evaluation takes the digest.
      {"a data variable handed to a VAR formal",
       {"PROCEDURE pw_set(VAR x: REAL) x = 0.625 END", "pw_set(wt)"},
       true, true},
      {"a statement writing no data variable, once one was aliased", {"pw_s = pw_s + 1.0"}, false,
       true},
  };
  const int n = 4;
  pdata_workers = n;
  pdata_judge_rounds = 0;  // a loaded machine must not stop them here
  pdata_session session;
  (void)RFUNC(part);  // starts the workers
  for (const writer& w : writers) {
    const double before = RFUNC(part);
    const int64_t forks = pdata_forks, digests = pdata_digests;
    run(w.statements);
    const double got = RFUNC(part);
    const double want = RFUNC(serial);
    EXPECT_TRUE(same_bits(got, want)) << w.what << ": " << got << " " << want;
    EXPECT_EQ(same_bits(got, before), !w.read_by_rows) << w.what;
    EXPECT_EQ(pdata_digests - digests, w.digest ? 1 : 0) << w.what;
    EXPECT_EQ(pdata_forks - forks, w.read_by_rows ? n : 0) << w.what;
  }
  data_aliased = false;  // the tests that follow in this process count digests
  std::remove(file.c_str());
}

}  // namespace
