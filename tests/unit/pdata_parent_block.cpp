// PDATA's parent running a block of the rows itself beside its kept
// workers (rows 1..rows/(workers+1)), down to data sets with fewer rows than
// blocks; and the judgement of kept workers against DATA, which stops them
// where they are slower and runs the part in-process, the values bit for
// bit the same either way.
#include "tests/unit/likelihood_fixture.h"

namespace {

using funct_test::parse;
using funct_test::source;
using funct_test::var;
using likelihood_test::data_part;
using likelihood_test::real;
using likelihood_test::same_bits;

class PdataParentBlock : public likelihood_test::KeptWorkers {
 protected:
  // Rows of a value and a frequency, the frequency 0 on every fifth row.
  static std::string rows(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) {
      char b[64];
      std::snprintf(b, sizeof b, "%.6f %g\n", 0.05 + std::fmod(i * 0.7312, 3.0), (i % 5) * 0.5);
      s += b;
    }
    return s;
  }
};

// Data sets from fewer rows than blocks (the parent's block empty) to many,
// with and without a frequency variable, in the sum of logs and the
// product: every evaluation equals DATA's, and the session leaves no worker.
TEST_F(PdataParentBlock, EveryBlockSizeEqualsData) {
  for (int size : {2, 3, 9, 10, 17, 1001}) {
    for (bool freq : {false, true}) {
      const std::string v = "pb" + std::to_string(size) + (freq ? "f" : "");
      const std::string f = v + "w";  // the second column where it is no frequency
      read("DATA " + v + " FIELD 1 " + (freq ? "FREQ" : f) + " FIELD 2 END", rows(size));
      SYM_PTR a = var(("pa_" + v).c_str(), S_REAL_);
      for (uint8_t mode : {DATF_SUMLL, DATF_PROD}) {
        FUNC_PTR row = parse(v + " * pa_" + v + " + 0.5");
        FUNC_PTR part = zav_test::data_node(row, mode, P_PDATA);
        FUNC_PTR serial = zav_test::data_node(row, mode, P_DATA);
        for (int n : {2, 8}) {
          pdata_workers = n;
          pdata_session_begin();
          for (int i = 0; i < 3; i++) {
            PUT_R_VALUE(a, 1, 0.5 + 0.25 * i);
            const double got = RFUNC(part);
            const double want = RFUNC(serial);
            EXPECT_TRUE(same_bits(got, want))
                << size << " rows, freq " << freq << ", mode " << int(mode) << ", " << n
                << " workers, evaluation " << i << ": " << got << " " << want;
          }
          pdata_session_end();
          EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
        }
      }
    }
  }
}

// Where every w is 1 and the total is a sum, the rows are summed on a grid
// of blocks of LIK_GRID_ROWS rows from row 1 (each block's rows in row
// order from 0, then the blocks in order), whoever runs them: DATA by its
// row kernel (no per-row array), DATA by its general loop (a per-row array
// asked for), and PDATA's workers, whose chunks and the parent's block fall
// on the grid or across it (fewer than two blocks: the parent's block is
// not moved onto the grid). The sizes end short of a block, on one, and one
// past it. The sum is worked out here from DATA's per-row array.
TEST_F(PdataParentBlock, TheTotalIsSummedOnAGridOfBlocksByEveryPath) {
  constexpr int G = LIK_GRID_ROWS;
  SYM_PTR a = real("pg_a", 2.6), b = real("pg_b", 1.4);
  for (int size : {G - 1, G, G + 1, 2 * G - 3, 4 * G, 9 * G + 517}) {
    const std::string v = "pg" + std::to_string(size), c = v + "c";
    read("DATA " + v + " FIELD 1 " + c + " FIELD 2 END", censored_rows(size));
    // The Weibull's row kernel (lanes), the lognormal's (whose blocks are
    // summed during the next block's steps), and a row with no kernel in
    // both sums.
    struct row_case {
      FUNC_PTR row;
      uint8_t mode;
    } cases[] = {{weibull_row(a, b, v, c), DATF_SUMLL},
                 {likelihood_test::pdf(DF_LOGNORMAL, {parse(v), parse("IF " + c + " > 0 THEN INFINITY ELSE " + v + " END")},
                                       {likelihood_test::param(a, FORM_REAL), likelihood_test::param(b, FORM_REAL)}),
                  DATF_SUMLL},
                 {parse(v + " * pg_a + 0.5"), DATF_SUMLL},
                 {parse(v + " * pg_a + 0.5"), DATF_SUM}};
    for (const row_case& rc : cases) {
      DATA_VARS_PTR d = CUR_VARS;
      std::vector<double> il(size + 1);
      d->ILIK = il.data();
      const double with_rows = RFUNC(data_part(rc.row, rc.mode));
      d->ILIK = nullptr;
      double want = 0.0;
      for (int from = 1; from <= size; from += G) {
        double s = 0.0;
        for (int r = from; r < from + G && r <= size; r++) s = s + il[r];
        want = want + s;
      }
      const std::string what = std::to_string(size) + " rows, mode " + std::to_string(rc.mode);
      EXPECT_TRUE(same_bits(with_rows, want)) << what << ": " << with_rows << " " << want;
      EXPECT_TRUE(same_bits(RFUNC(data_part(rc.row, rc.mode)), want)) << what;
      FUNC_PTR part = data_part(rc.row, rc.mode, P_PDATA);
      for (int n : {3, 8}) {
        pdata_workers = n;
        pdata_session_begin();
        for (int i = 0; i < 4; i++) {  // the parent's block moves after the first rounds
          EXPECT_TRUE(same_bits(RFUNC(part), want)) << what << ", " << n << " workers, " << i;
        }
        std::vector<double> pil(size + 1, -1.0);
        d->ILIK = pil.data();
        EXPECT_TRUE(same_bits(RFUNC(part), want)) << what << ", " << n << " workers, row array";
        EXPECT_EQ(std::memcmp(pil.data() + 1, il.data() + 1, size * sizeof(double)), 0) << what;
        d->ILIK = nullptr;
        pdata_session_end();
      }
    }
  }
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
}

// Kept workers judged slower than DATA (a margin of 0 makes any round
// slower) sleep: the part's later evaluations hand them no round and equal
// DATA's. After pdata_retry_evals evaluations they are tried for one
// judgement without a fork: a trial they lose doubles the gap, one they
// win (a generous margin) keeps them. The next session forks its own.
TEST_F(PdataParentBlock, WorkersSlowerThanDataSleepAndAreTriedAgain) {
  read("DATA js FIELD 1 jw FIELD 2 END", rows(4000));
  SYM_PTR a = var("pj_a", S_REAL_);
  FUNC_PTR row = parse("js * pj_a + 0.5");
  FUNC_PTR part = zav_test::data_node(row, DATF_SUMLL, P_PDATA);
  FUNC_PTR serial = zav_test::data_node(row, DATF_SUMLL, P_DATA);
  pdata_workers = 4;
  pdata_judge_rounds = 2;
  pdata_keep_margin = 0.0;
  pdata_slow_windows = 1;
  pdata_retry_evals = 3;
  // R: the evaluation handed the kept workers a round. The first forks
  // them; the next two warm up unjudged (the pages both sides write are
  // copied then); the two after them are judged slower. Three evaluations
  // later the trial's two rounds lose; six later the margin is generous
  // and the trial's rounds win.
  const std::string want = "RRRRR..RR.....RRRRRR";
  for (int session = 0; session < 2; session++) {
    const int64_t forks = pdata_forks;
    pdata_keep_margin = 0.0;
    pdata_session_begin();
    std::string got_rounds;
    for (int i = 0; i < int(want.size()); i++) {
      if (i == 14) pdata_keep_margin = 1e9;
      PUT_R_VALUE(a, 1, 0.5 + 0.1 * i);
      const int64_t rounds = pdata_rounds;
      const double got = RFUNC(part);
      got_rounds += pdata_rounds > rounds ? 'R' : '.';
      EXPECT_TRUE(same_bits(got, RFUNC(serial))) << session << "/" << i;
      EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "evaluation " << i << ": they sleep";
    }
    EXPECT_EQ(got_rounds, want) << "session " << session;
    pdata_session_end();
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
    EXPECT_EQ(pdata_forks - forks, 4) << "one fork of the workers per session";
  }
  // A generous margin keeps them.
  pdata_keep_margin = 1e9;
  pdata_session_begin();
  for (int i = 0; i < 8; i++) {
    PUT_R_VALUE(a, 1, 0.5 + 0.1 * i);
    (void)RFUNC(part);
  }
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
  pdata_session_end();
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
