// The data reader's own paths, driven through READDATA as a program drives
// it: fields converted in the file's buffer give the very doubles VALNUM
// gives their texts (every form, in every place of a record, fields across
// the buffer's 256 KB ends, a field of 255 characters whole), exponents as
// PWR scales them while a transform changes the infinity sentinel; the
// statistics of many rows; the arrays grow past their first room when the
// file's size says nothing (a pipe); created observations; and the
// symbol-table trace path of the conversion.
#include "tests/unit/funct_fixture.h"
#include "tests/unit/symbolt_capture.h"
#include "tests/support/run_zav.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "front/parse_data.h"
#include "interp/datalib.h"
#include "interp/files.h"

namespace {

using funct_test::source;
using funct_test::start_up;

class Reader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    funct_test::quiet_start_up();
  }

  static std::string path(const char* what) {
    return ::testing::TempDir() + std::to_string(getpid()) + "_reader_" + what;
  }

  // Runs the DATA statement on the file name.
  static DATA_VARS_PTR run(const std::string& statement, const std::string& file) {
    source(statement);
    STATEMENT_PTR head = nullptr, tail = nullptr;
    DATA_STATEMENT(head, tail);
    SET_INTERNAL_S("DATAFILENAME", file, SPSET(SP_STATIC));
    READDATA(head->D);
    return CUR_VARS;
  }
  static DATA_VARS_PTR read(const std::string& statement, const std::string& contents) {
    const std::string name = path("input.txt");
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    DATA_VARS_PTR d = run(statement, name);
    std::remove(name.c_str());
    return d;
  }

  static const double* column(const char* name) {
    return static_cast<const double*>(FIND_SYM_P(name)->TP);
  }

  // VALNUM's double for a text it reads, as the reader stores it.
  static bool valnum(const std::string& text, double& x) {
    int32_t n;
    SCOMPLEX c;
    NUM_TYPE kind;
    bool ok = false;
    VALNUM(MSTRING(std::string_view(text)), n, x, c, kind, ok);
    return ok && text.size() <= 255;
  }
  // The texts VALNUM takes for numbers, with their values.
  static void numbers_of(const std::vector<std::string>& texts, std::vector<std::string>& ok,
                         std::vector<double>& want) {
    for (const std::string& s : texts) {
      double x;
      if (valnum(s, x)) ok.push_back(s), want.push_back(x);
    }
  }
};

// Bit for bit, which == does not say for -0.0 and 0.0.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Field texts: the edges of the plain forms the reader converts itself and
// of the forms it leaves to VALNUM, then random ones of every length.
std::vector<std::string> field_texts() {
  std::vector<std::string> t = {
      "0", "-0", "0.0", "-0.0", "007", "-5", "123456789", "1234567890", "-123456789",
      "2147483647", "-2147483648", "2147483648", "12.", "1.", "-1.", "0.1", "0.3", "-0.000",
      "123456789012345", "1234567890.12345", "1.23456789012345", "1234567890123456",
      "0.1234567890123456", "9007199254740993.0", "0.000000000000000000001", "1e5", "1E5",
      "7e2", "-7e-2", "1.5e-2", "4.500e-2", "0.000e0", "-0e5", "1e300", "1e301", "1e308",
      "1.7976931348623157e308", "1.8e308", "1e-300", "1e-320", "1e-3", "1e0005", "1e-",
      "2E", "1Ei", "1Ki", "3da", "5%", "1k", "2.5m", "5i", "16x1F", "0r12", "-", "-.5",
      ".5", "+5", "1e+5", "1.5.5", "3:30", "12d4m2000y", "1-2",
      // Runs of digits about the 8 read at a time, and exponents of 0 to 4
      // digits.
      "1234567", "12345678", "123456789", "-12345678", "00000000", "000000001", "0000000000001",
      "12345678.1234567", "1234567.12345678", "1.12345678", "12345678.12345678", "0.00000000",
      "99999999.9999999", "9999999.99999999", "123456789012345.", "12345678901234.5", "1e0",
      "1e-0", "1e00", "1e000", "1e0000", "2.5e-12", "2.5e123", "2.5e-123", "9.99e300", "1e-999",
      "0e999", "-0.0e999", "5e-", "5e--1", "5ee1", "5e1.5", "5.e1", "-.0", "--1", "1..2"};
  std::mt19937 g(20261216);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += char('0' + g() % 10);
    return s;
  };
  for (int i = 0; i < 20000; i++) {
    std::string s = g() % 4 == 0 ? "-" : "";
    s += digits(1 + int(g() % 11));
    if (g() % 3 != 0) s += "." + digits(int(g() % 12));
    if (g() % 4 == 0) s += std::string(g() % 2 ? "e" : "E") + (g() % 2 ? "-" : "") + digits(1 + int(g() % 3));
    t.push_back(s);
  }
  return t;
}

TEST_F(Reader, FieldsReadAsValnumReadsThem) {
  // Field 1 the text, field 2 unused padding of random length, so that
  // fields of both kinds meet the buffer's ends at every offset.
  std::vector<std::string> ok;
  std::vector<double> want;
  numbers_of(field_texts(), ok, want);
  ASSERT_GT(ok.size(), 18000u);  // integers beyond 32 bits are no numbers
  std::mt19937 g(7);
  std::string text;
  for (size_t i = 0; i < ok.size(); i++) {
    text += ok[i] + (g() % 2 ? "," : " \t") + std::string(1 + g() % 230, 'x') + "\n";
  }
  ASSERT_GT(text.size(), size_t(2) << 20);
  DATA_VARS_PTR d = read("DATA rv FIELD 1 END", text);
  ASSERT_EQ(d->N_OBS, int32_t(ok.size()));
  const double* v = column("rv");
  for (size_t i = 0; i < ok.size(); i++)
    ASSERT_TRUE(same_bits(v[i], want[i])) << ok[i] << ": " << v[i] << " against " << want[i];
}

// The same texts in every place a field can take in a record of two lines
// (CR LF at the end of the second): first, after a field no variable
// reads, last with its line end straight after it, before a field thrown
// away; a record that stops at a bad one names it (texts that are no
// numbers are read by the reader's general path).
TEST_F(Reader, FieldsReadAsValnumReadsThemInEveryPlace) {
  std::vector<std::string> ok;
  std::vector<double> want;
  numbers_of(field_texts(), ok, want);
  const size_t n = ok.size();
  std::string text;
  for (size_t i = 0; i < n; i++) {
    const std::string &a = ok[i], &b = ok[(i + 1) % n], &c = ok[(i + 2) % n];
    text += a + " x," + b + "\t" + c + "\n " + c + " " + b + ",,zz 9\r\n";
  }
  DATA_VARS_PTR d = read("DATA pa FIELD 1 pb FIELD 3 pc FIELD 4 pd FIELD 1 LINE 2 pe FIELD 2 LINE 2 END", text);
  ASSERT_EQ(d->N_OBS, int32_t(n));
  const double *pa = column("pa"), *pb = column("pb"), *pc = column("pc"), *pd = column("pd"),
               *pe = column("pe");
  for (size_t i = 0; i < n; i++) {
    const double a = want[i], b = want[(i + 1) % n], c = want[(i + 2) % n];
    ASSERT_TRUE(same_bits(pa[i], a) && same_bits(pb[i], b) && same_bits(pc[i], c) &&
                same_bits(pd[i], c) && same_bits(pe[i], b))
        << i << ": " << ok[i] << " " << ok[(i + 1) % n] << " " << ok[(i + 2) % n];
  }
}

// An exponent scales as PWR(10, e) does at the time the field is read, and
// PWR follows the infinity sentinel: once a transform has set INFINITY to
// 2, PWR(10, 2) is that sentinel, so the second row's 1.5e2 reads as 3
// (VALNUM reads it so too), and PWR(10, 1) is still 10.
TEST_F(Reader, ExponentsFollowTheInfinitySentinelWhileReading) {
  const auto r = zav_test::run_program(
      "ZAV\n"
      "  FUNCTION setinf(x: REAL): REAL\n"
      "    INFINITY = 2\n"
      "    RETURN = x\n"
      "  END\n"
      "  saved : REAL\n"
      "  saved = INFINITY\n"
      "  PRINT_COUNTS = FALSE\n"
      "  PRINT_BASIC = FALSE\n"
      "  PRINT_DATA_STATS = FALSE\n"
      "  DATAFILE(\"d.txt\")\n"
      "  DATA a FIELD 1 b FIELD 2 = setinf(b) END\n"
      "  INFINITY = saved\n"
      "  FOR i = 1 TO 3 DO D_IDX = i WRITELN(a) END\n"
      "END\n",
      {{"d.txt", "1.5e2 1\n1.5e2 2\n1.5e1 3\n"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "150.00000000\n3.0000000000\n15.000000000\n");
}

// A field of 255 characters is whole (256 is no number: errors.case), in a
// line and across the buffer's end, and the field after it reads.
TEST_F(Reader, FieldOf255CharactersAcrossTheBufferEnd) {
  const std::string big = "0." + std::string(252, '0') + "7";  // 7e-253
  ASSERT_EQ(big.size(), 255u);
  double want;
  ASSERT_TRUE(valnum(big, want));
  std::string text;
  const size_t edge = size_t(1) << 20;  // a multiple of the buffer's 256 KB
  int rows = 0;
  while (text.size() + 400 < edge) text += "1 2\n", rows++;
  text += std::string(edge - 100 - text.size(), ' ');  // the field starts 100 before the end
  text += big + " 3\n" + big + "\n";
  DATA_VARS_PTR d = read("DATA ra FIELD 1 END", text);
  ASSERT_EQ(d->N_OBS, rows + 2);
  const double* a = column("ra");
  EXPECT_TRUE(same_bits(a[rows], want));
  EXPECT_TRUE(same_bits(a[rows + 1], want));
  d = read("DATA rb FIELD 1 rc FIELD 2 END", big + "," + big + "\n" + big + " 4\n");
  EXPECT_TRUE(same_bits(column("rb")[0], want));
  EXPECT_TRUE(same_bits(column("rc")[0], want));
  EXPECT_EQ(column("rc")[1], 4.0);
}

// Read from a pipe the reader has no size for: its arrays start with room
// for 1024 rows and grow; dropped rows take no place; the statistics follow
// the kept values.
TEST_F(Reader, ArraysGrowPastTheirFirstRoom) {
  const std::string fifo = path("fifo");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int rows = 5000;
  // A writer of the rows "i i%3.25" into the pipe, in a child.
  auto writer = [&] {
    std::fflush(nullptr);
    const pid_t w = fork();
    if (w == 0) {
      std::FILE* f = std::fopen(fifo.c_str(), "wb");
      for (int i = 1; i <= rows; i++) std::fprintf(f, "%d %d.25\n", i, i % 3);
      std::fclose(f);
      _exit(0);
    }
    return w;
  };
  pid_t child = writer();
  ASSERT_GE(child, 0);
  DATA_VARS_PTR d = run("DATA gx FIELD 1 gy FIELD 2 gz = gx * 2.0 DROPIF gy > 2 END", fifo);
  int status = 0;
  waitpid(child, &status, 0);
  // Rows with i % 3 == 2 have gy = 2.25 and are dropped.
  std::vector<double> kept;
  for (int i = 1; i <= rows; i++)
    if (i % 3 != 2) kept.push_back(i);
  ASSERT_EQ(d->N_OBS, int32_t(kept.size()));
  EXPECT_EQ(d->D_OBS, rows - int32_t(kept.size()));
  EXPECT_EQ(d->LINE, rows);
  EXPECT_EQ(d->store, nullptr);
  const double *x = column("gx"), *z = column("gz");
  double sum = 0;
  for (size_t i = 0; i < kept.size(); i++) {
    ASSERT_EQ(x[i], kept[i]) << i;
    ASSERT_EQ(z[i], kept[i] * 2.0) << i;
    sum += kept[i];
  }
  EXPECT_EQ(FIND_SYM_P("gx")->SIZE, int32_t(kept.size()) + 7);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("gx.SUM"), 1), sum);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("gx.MIN"), 1), 1.0);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("gx.MAX"), 1), kept.back());

  // Without transforms and filters the rows go straight to the arrays,
  // which grow the same way.
  child = writer();
  ASSERT_GE(child, 0);
  d = run("DATA hx FIELD 1 hy FIELD 2 END", fifo);
  waitpid(child, &status, 0);
  std::remove(fifo.c_str());
  ASSERT_EQ(d->N_OBS, rows);
  const double *hx = column("hx"), *hy = column("hy");
  for (int i = 1; i <= rows; i++) {
    ASSERT_EQ(hx[i - 1], i) << i;
    ASSERT_EQ(hy[i - 1], i % 3 + 0.25) << i;
  }
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("hx.SUM"), 1), rows * (rows + 1) / 2.0);
}

// The statistics of many rows, with and without a filter: SUM, SUMSQ and
// MEAN are the sums in row order, MIN and MAX the extremes (at the first
// row, at a multiple of 4096 and just after one), VAR the sum of squared
// deviations less its correction, over n - 1; a column holding a value
// beyond 1e90 has its sums in long double. The reader takes the rows'
// sums in pieces while it reads: the figures must not depend on it.
TEST_F(Reader, StatisticsOfManyRowsAreThoseOfTheRowsInOrder) {
  const int rows = 20000;
  std::string text;
  std::vector<std::vector<double>> all(3);
  char line[128];
  double huge;  // 1e200 as VALNUM scales it (by PWR(10, 200), not the nearest double)
  ASSERT_TRUE(valnum("1e200", huge));
  for (int i = 1; i <= rows; i++) {
    const double x = i == 1 ? -5.5 : i == 8193 ? 9.75 : (i * 7919 % 10007) * 0.001 - 3;
    const double y = i == 4096 ? -1e6 : i % 3 == 0 ? -i : i * 0.5;
    const double z = i == 9000 ? huge : i;
    std::snprintf(line, sizeof line, "%.17g %.17g %s\n", x, y, i == 9000 ? "1e200" : std::to_string(i).c_str());
    text += line;
    all[0].push_back(x), all[1].push_back(y), all[2].push_back(z);
  }
  for (bool filtered : {false, true}) {
    // The filter drops the rows whose x is above 4.
    const std::string p = filtered ? "f" : "u";
    read("DATA " + p + "x FIELD 1 " + (filtered ? "DROPIF fx > 4 " : "") + p + "y FIELD 2 " + p +
             "z FIELD 3 END",
         text);
    std::vector<std::vector<double>> kept(3);
    for (int i = 0; i < rows; i++)
      if (!filtered || !(all[0][size_t(i)] > 4))
        for (int c = 0; c < 3; c++) kept[size_t(c)].push_back(all[size_t(c)][size_t(i)]);
    const size_t n = kept[0].size();
    ASSERT_EQ(CUR_VARS->N_OBS, int32_t(n));
    for (int c = 0; c < 3; c++) {
      const std::string name = p + "xyz"[c];
      const std::vector<double>& k = kept[size_t(c)];
      const double* a = column(name.c_str());
      double sum = 0, sumsq = 0, mn = k[0], mx = k[0];
      long double lsum = 0, lsq = 0;
      for (double x : k) {
        if (c < 2) sum += x, sumsq += x * x;  // 1e200 squared would overflow
        lsum += x, lsq += (long double)x * x;
        mn = x < mn ? x : mn, mx = x > mx ? x : mx;
      }
      double var = 0;
      if (c < 2) {
        const double mean = sum / double(n);
        double ss = 0, sd = 0;
        for (double x : k) ss += (x - mean) * (x - mean), sd += x - mean;
        var = (ss - sd * sd / double(n)) / double(n - 1);
      } else {
        // 1e200 squared is beyond the doubles: the infinity sentinel.
        sum = double(lsum), sumsq = lsq > (long double)INFPATTERN ? INFPATTERN : double(lsq);
      }
      EXPECT_TRUE(same_bits(a[n], sum)) << name;
      EXPECT_TRUE(same_bits(a[n + 1], sumsq)) << name;
      EXPECT_TRUE(same_bits(a[n + 5], mn)) << name;
      EXPECT_TRUE(same_bits(a[n + 6], mx)) << name;
      if (c < 2) {
        EXPECT_TRUE(same_bits(a[n + 2], sum / double(n))) << name;
        EXPECT_TRUE(same_bits(a[n + 3], var)) << name;
      }
    }
  }
}

// Created observations fill the room made for them; with the symbol-table
// trace on, the arrays come from the table's allocation, with its lines.
TEST_F(Reader, CreatedObservationsAndTheTracedAllocation) {
  SET_INTERNAL_I("CREATE_OBS", 3000, SPSET(SP_STATIC));
  source("DATA cx = D_IDX * 1.0 DROPIF cx > 2500.5 END");
  STATEMENT_PTR head = nullptr, tail = nullptr;
  DATA_STATEMENT(head, tail);
  READDATA(head->D);
  SET_INTERNAL_I("CREATE_OBS", 0, SPSET(SP_STATIC));
  ASSERT_EQ(CUR_VARS->N_OBS, 2500);
  const double* c = column("cx");
  for (int i = 0; i < 2500; i++) ASSERT_EQ(c[i], i + 1.0);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("cx.MAX"), 1), 2500.0);

  DEBUG_S = true;
  std::string out = capture_stdout([&] { read("DATA tx FIELD 2 END", "1 -0.5\n2 4e1\n3 7\n"); });
  DEBUG_S = false;
  EXPECT_NE(out.find("Create REAL[10 x 8]"), std::string::npos) << out;
  const double* t = column("tx");
  EXPECT_EQ(t[0], -0.5);
  EXPECT_EQ(t[1], 40.0);
  EXPECT_EQ(t[2], 7.0);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("tx.SUM"), 1), 46.5);
}

}  // namespace
