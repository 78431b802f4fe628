// The DATA statement's template and the data reader, driven as a program
// drives them (the statement parsed from text, then READDATA on a file):
// the template's fields and names, the statistics' own storage, line ends,
// the statistics of data with a large mean, the frequency column of each set,
// the row blocks freed after conversion, and the resampling procedures with
// a fixed seed. Reports and messages are covered by tests/programs/data.
#include "tests/unit/funct_fixture.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/symbolt_capture.h"

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "front/parse_data.h"
#include "interp/datalib.h"
#include "interp/files.h"

namespace {

using funct_test::parse;
using funct_test::source;
using funct_test::start_up;

class Data : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_up();
    FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
    SET_INTERNAL_I("RANDOMSEED", 4711, SPSET(SP_STATIC));
  }

  // The template of one DATA statement.
  DATA_VARS_PTR statement(const std::string& text) {
    source(text);
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    EXPECT_EQ(head->WHATSTA, ST_DATA);
    return head->D;
  }

  // Writes the file and runs the statement on it.
  DATA_VARS_PTR read(DATA_VARS_PTR t, const std::string& contents) {
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_datalib_input.txt";
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
    READDATA(t);
    return CUR_VARS;
  }

  static double value(const char* name, int i) { return static_cast<double*>(FIND_SYM_P(name)->TP)[i - 1]; }
  static double stat(const char* name) { return GET_R_VALUE(FIND_SYM_P(name), 1); }
};

TEST_F(Data, TemplateFieldsAndNames) {
  DATA_VARS_PTR t = statement("DATA tx FIELD 1 ty FIELD 3 LINE 2 END");
  EXPECT_EQ(t->COLS, 2);
  EXPECT_EQ(t->NUMBV_P, 2);
  EXPECT_EQ(t->LINESPEROBS, 2);
  EXPECT_EQ(t->IN_FIELD[1], 1);
  EXPECT_EQ(t->ON_LINE[1], 1);
  EXPECT_EQ(t->IN_FIELD[2], 3);
  EXPECT_EQ(t->ON_LINE[2], 2);
  EXPECT_EQ(t->NAME[2], FIND_SYM_P("ty"));
  EXPECT_TRUE(MATCH_SPECIAL(t->NAME[1], SP_ISDATA));
  for (const char* v : {"tx", "ty"})
    for (int k = 1; k <= 7; k++) {
      std::string n = std::string(v) + "." + DSTATS_STR[k];
      ASSERT_NE(FIND_SYM_P(n), nullptr) << n;
    }
  // The mirrors show the last statement parsed.
  SYM_PTR field = FIND_SYM_P("INPUT_FIELD");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->SIZE, 2);
  EXPECT_EQ(GET_I_VALUE(field, 2), 3);
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("INPUT_LINE"), 2), 2);

  // Before the statement runs: the statistics read as infinity from storage
  // of their own (assigning one leaves the sentinel alone), and the
  // variable holds its column number.
  SYM_PTR mean = FIND_SYM_P("ty.MEAN");
  EXPECT_EQ(GET_R_VALUE(mean, 1), INFPATTERN);
  PUT_R_VALUE(mean, 1, 5.0);
  EXPECT_EQ(INFPATTERN, GET_R_VALUE(FIND_SYM_P("INFINITY"), 1));
  EXPECT_NE(INFPATTERN, 5.0);
  EXPECT_EQ(value("ty", 1), 2.0);

  DATA_VARS_PTR e = statement("DATA END");
  EXPECT_EQ(e->COLS, 0);
  EXPECT_EQ(e->LINESPEROBS, 1);
}

TEST_F(Data, TransformsAndFiltersInSourceOrder) {
  DATA_VARS_PTR t = statement(
      "DATA fa FIELD 2 = fa * 10 KEEPIF fa > 1 DROPIF fa > 100 KEEPIF fa < 50, fb = fa + 1 END");
  ASSERT_EQ(t->COLS, 2);
  EXPECT_NE(t->XFORM[1], nullptr);
  EXPECT_EQ(t->IN_FIELD[2], 0);
  EXPECT_EQ(t->ON_LINE[2], 1);
  EXPECT_NE(t->XFORM[2], nullptr);
  std::vector<int> kinds;
  for (KEEP_PTR k = t->KEEPL[1]; k; k = k->NEXT) kinds.push_back(k->KEEP);
  EXPECT_EQ(kinds, (std::vector<int>{XF_KEEPIF, XF_DROPIF, XF_KEEPIF}));
  EXPECT_EQ(t->KEEPL[2], nullptr);
  // A FIELD number from a simple expression of constants; the "=" after it
  // starts the transform.
  DATA_VARS_PTR u = statement("DATA fc FIELD 1 + 2 LINE 2 * 2 = fc END");
  EXPECT_EQ(u->IN_FIELD[1], 3);
  EXPECT_EQ(u->ON_LINE[1], 4);
  EXPECT_EQ(u->LINESPEROBS, 4);
  EXPECT_NE(u->XFORM[1], nullptr);
}

// LF, CR LF and lone CR line ends read as the same data; the header lines
// are skipped whatever their ends; extra fields are ignored.
TEST_F(Data, LineEndsReadAlike) {
  std::string lf = "h1\nh2 x\n1 2.5 9\n3,4\n-5\t6e2\n";
  std::vector<std::vector<double>> got;
  int round = 0;
  for (std::string sep : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (char c : lf) text += c == '\n' ? sep : std::string(1, c);
    std::string a = "le" + std::to_string(round) + "a", b = "le" + std::to_string(round) + "b";
    DATA_VARS_PTR t = statement("DATA " + a + " FIELD 1 " + b + " FIELD 2 END");
    SET_INTERNAL_I("INPUT_SKIP", 2, SPSET(SP_STATIC));
    DATA_VARS_PTR d = read(t, text);
    SET_INTERNAL_I("INPUT_SKIP", 0, SPSET(SP_STATIC));
    EXPECT_EQ(d->LINE, 3);
    EXPECT_EQ(d->N_OBS, 3);
    ASSERT_EQ(FIND_SYM_P(a)->SIZE, 10);
    std::vector<double> v;
    for (int i = 1; i <= 3; i++) v.push_back(value(a.c_str(), i));
    for (int i = 1; i <= 3; i++) v.push_back(value(b.c_str(), i));
    got.push_back(v);
    round++;
  }
  EXPECT_EQ(got[0], (std::vector<double>{1, 3, -5, 2.5, 4, 600}));
  EXPECT_EQ(got[1], got[0]);
  EXPECT_EQ(got[2], got[0]);
}

// Data with a large mean and small spread: SUMSQ - n MEAN^2 loses every
// digit here (and can go negative); the deviations keep them. R:
// var(1e9 + c(0.1, 0.25, 0.3, 0.45, 0.5, 0.65, 0.7, 0.05, 0.95, 0.15)).
TEST_F(Data, StatisticsOfLargeMeanData) {
  DATA_VARS_PTR t = statement("DATA big FIELD 1 END");
  std::string text;
  for (const char* s : {"1000000000.1", "1000000000.25", "1000000000.3", "1000000000.45",
                        "1000000000.5", "1000000000.65", "1000000000.7", "1000000000.05",
                        "1000000000.95", "1000000000.15"})
    text += std::string(s) + "\n";
  read(t, text);
  EXPECT_NEAR(stat("big.VAR"), 0.08600001266267851, 1e-9);
  EXPECT_NEAR(stat("big.STDEV"), 0.2932575875619905, 1e-9);
  EXPECT_NEAR(stat("big.MEAN"), 1000000000.41, 1e-6);
  EXPECT_EQ(stat("big.MIN"), 1000000000.05);
  EXPECT_EQ(stat("big.MAX"), 1000000000.95);
  // x.MEAN is element n + 3 of x, in place.
  SYM_PTR big = FIND_SYM_P("big");
  EXPECT_EQ(big->SIZE, 17);
  EXPECT_EQ(GIVE_SYM_PTR(FIND_SYM_P("big.MEAN")), static_cast<double*>(big->TP) + 12);
  PUT_R_VALUE(FIND_SYM_P("big.MEAN"), 1, -1.0);
  EXPECT_EQ(value("big", 13), -1.0);
  // The rows are gone once converted.
  EXPECT_EQ(CUR_VARS->IDATA, nullptr);
  EXPECT_EQ(CUR_VARS->store, nullptr);
  EXPECT_EQ(DATA_IDX, 1);

  // Three equal values such as 0.1: the variance is 0, never negative.
  DATA_VARS_PTR e = statement("DATA eq FIELD 1 END");
  read(e, "0.1\n0.1\n0.1\n");
  EXPECT_EQ(stat("eq.VAR"), 0.0);
  EXPECT_EQ(stat("eq.STDEV"), 0.0);
}

// TOTAL_OBS is the rounded sum of this set's own FREQ column (halves to
// even); a later set without one counts its observations.
TEST_F(Data, FrequencyColumnOfEachSet) {
  DATA_VARS_PTR t = statement("DATA fx FIELD 1 FREQ FIELD 2 END");
  DATA_VARS_PTR d = read(t, "1 1\n2 2.5\n3 0\n4 3\n");
  EXPECT_EQ(d->FREQDAT, FIND_SYM_P("FREQ"));
  EXPECT_EQ(d->TOTAL_OBS, 6);  // 6.5 rounds to 6
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("TOTAL_OBS"), 1), 6);
  DATA_VARS_PTR t2 = statement("DATA fy FIELD 1 END");
  DATA_VARS_PTR d2 = read(t2, "1\n2\n3\n");
  EXPECT_EQ(d2->FREQDAT, nullptr);
  EXPECT_EQ(d2->TOTAL_OBS, 3);
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("TOTAL_OBS"), 1), 3);
  EXPECT_EQ(GET_I_VALUE(FIND_SYM_P("N_OBS"), 1), 3);
  // A later FREQ column takes the existing FREQ variable over.
  DATA_VARS_PTR t3 = statement("DATA fz FIELD 1 FREQ FIELD 2 END");
  DATA_VARS_PTR d3 = read(t3, "1 3.5\n2 0.5\n");
  EXPECT_EQ(d3->FREQDAT, FIND_SYM_P("FREQ"));
  EXPECT_EQ(d3->TOTAL_OBS, 4);  // 4.0
  EXPECT_EQ(stat("FREQ.SUM"), 4.0);
  // Halves to even both ways: 3.5 rounds up to 4, 2.5 down to 2.
  for (auto [text, want] : {std::pair{"1 3.5\n", 4}, std::pair{"1 2.5\n", 2}}) {
    DATA_VARS_PTR t4 = statement("DATA FREQ FIELD 2 END");
    EXPECT_EQ(read(t4, text)->TOTAL_OBS, want) << text;
  }
}

// The parse traces of DEBUG_PARSE, in order (the scanner's own token lines
// in between are left out).
TEST_F(Data, ParseTraces) {
  if (FIND_SYM_P("FREQ") == nullptr) statement("DATA FREQ FIELD 1 END");  // FREQ exists: "var # "
  DEBUG_P = true;
  std::string out = capture_stdout([&] { statement("DATA pa FIELD 2 LINE 3 = pa + 1 FREQ FIELD 1 pb = pa END"); });
  DEBUG_P = false;
  std::vector<std::string> ours;
  std::stringstream ss(out);
  for (std::string l; std::getline(ss, l);)
    for (const char* p : {"== ", "created data var", "var # ", "Setup ", "Added transform"})
      if (l.rfind(p, 0) == 0) ours.push_back(l);
  EXPECT_EQ(ours, (std::vector<std::string>{
                      "== Begin DATA stmt", "created data var # 1 \"pa\"", "Setup pa field 2 line 3",
                      "Added transform that begins FUNCTION", "var # 2 \"FREQ\"", "Setup FREQ field 1 line 1",
                      "created data var # 3 \"pb\"", "Setup pb field 0 line 1",
                      "Added transform that begins IDENTIFIER", "== End DATA stmt"}));
}

// BOOTSTRAP draws W units with replacement: the new frequencies sum to W,
// an observation of frequency 0 always gets 0; DRAWDOWN removes units one
// at a time.
TEST_F(Data, BootstrapAndDrawdownSums) {
  DATA_VARS_PTR t = statement("DATA bf FIELD 1 bn = 0 END");
  read(t, "1\n2.5\n0\n1.5\n4\n");  // frequencies 1, 2, 0, 2, 4: W = 9
  FUNC_PTR call = nullptr;
  INIT_FUNC(0, P_UNDEF, 2, call);
  call->ARG[1].F = parse("bf");
  call->ARG[2].F = parse("bn");
  for (int rep = 0; rep < 20; rep++) {
    DO_BOOTSTRAP(call);
    double s = 0;
    for (int i = 1; i <= 5; i++) s += value("bn", i);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(value("bn", 3), 0);
  }
  // The statistics slots are not recomputed.
  EXPECT_EQ(value("bn", 6), 0);

  FUNC_PTR dd = nullptr;
  INIT_FUNC(0, P_UNDEF, 2, dd);
  dd->ARG[1].F = parse("bn");
  dd->ARG[2].F = parse("4");
  DO_DRAWDOWN(dd);
  double s = 0;
  for (int i = 1; i <= 5; i++) {
    s += value("bn", i);
    EXPECT_GE(value("bn", i), 0);
  }
  EXPECT_EQ(s, 5);
  dd->ARG[2].F = parse("5");
  DO_DRAWDOWN(dd);
  for (int i = 1; i <= 5; i++) EXPECT_EQ(value("bn", i), 0);
  dd->ARG[2].F = parse("0");
  DO_DRAWDOWN(dd);  // nothing to remove: no error, no change

  // The same seed gives the same draws.
  std::vector<double> first, second;
  for (auto* out : {&first, &second}) {
    SET_INTERNAL_I("RANDOMSEED", 99, SPSET(SP_STATIC));
    DO_BOOTSTRAP(call);
    SET_INTERNAL_I("RANDOMSEED", 100, SPSET(SP_STATIC));  // reseeds at the next draw
    CHECKSEED();
    for (int i = 1; i <= 5; i++) out->push_back(value("bn", i));
  }
  EXPECT_EQ(first, second);
}

// DATATOARRAY and ARRAYTODATA undo each other.
TEST_F(Data, ArrayConversionsRoundTrip) {
  DATA_VARS_PTR t = statement("DATA cv FIELD 1 END");
  read(t, "4\n5\n");
  SYM_PTR s = FIND_SYM_P("cv");
  FUNC_PTR call = nullptr;
  INIT_FUNC(0, P_UNDEF, 1, call);
  call->ARG[1].F = parse("cv");
  DO_DATATOARRAY(call);
  EXPECT_FALSE(MATCH_SPECIAL(s, SP_ISDATA));
  ASSERT_NE(s->SUBDEF, nullptr);
  EXPECT_EQ(s->SUBDEF->HI[1], 9);
  DO_ARRAYTODATA(call);
  EXPECT_TRUE(MATCH_SPECIAL(s, SP_ISDATA));
  EXPECT_EQ(s->SUBDEF, nullptr);
  EXPECT_EQ(value("cv", 2), 5);
  EXPECT_EQ(value("cv", 5), 4.5);  // MEAN
}

}  // namespace
