// VALNUM over a table of literals of every notation, malformed literals of
// every notation (all reported bad, none a fault), overlong literals, and
// the calendar routines: round trips and R's Julian day numbers
// (tests/reference/mathlib_julian.csv, made by mathlib_ref.R).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/mathlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"

namespace {
class Valnum : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MATH(); }
};

struct read_result {
  bool ok;
  NUM_TYPE kind;
  int32_t n;
  double x;
  SCOMPLEX c;
};

read_result read(const std::string& s) {
  read_result r{};
  r.c = CDEF(0, 0);
  VALNUM(MSTRING(s), r.n, r.x, r.c, r.kind, r.ok);
  return r;
}

const double PI_ = 3.141592653589793;

struct good_case {
  const char* text;
  NUM_TYPE kind;
  double value;  // N for integers, X for reals, the imaginary part for complex
};

const good_case good[] = {
    {"42", IS_INT, 42},
    {"-42", IS_INT, -42},
    {"0", IS_INT, 0},
    {"2147483647", IS_INT, 2147483647.0},
    {"-2147483648", IS_INT, -2147483648.0},
    {"4.2", IS_REAL, 4.2},
    {"-0.25", IS_REAL, -0.25},
    {"12.", IS_REAL, 12},
    {"3000000000.0", IS_REAL, 3e9},
    // Suffixes.
    {"2k", IS_REAL, 2000},
    {"1.5k", IS_REAL, 1500},
    {"1E", IS_REAL, 1e18},
    {"3M", IS_REAL, 3e6},
    {"7Y", IS_REAL, 7e24},
    {"5h", IS_REAL, 500},
    {"5d", IS_REAL, 0.5},
    {"5c", IS_REAL, 0.05},
    {"5%", IS_REAL, 0.05},
    {"4m", IS_REAL, 0.004},
    {"2.5u", IS_REAL, 2.5e-6},
    {"2.5\xE6", IS_REAL, 2.5e-6},
    {"3n", IS_REAL, 3e-9},
    {"8y", IS_REAL, 8e-24},
    {"1da", IS_REAL, 10},
    {"1Ki", IS_REAL, 1024},
    {"3Mi", IS_REAL, 3145728},
    {"1Gi", IS_REAL, 1073741824.0},
    {"1Ei", IS_REAL, 1152921504606846976.0},
    // Exponents.
    {"1E5", IS_REAL, 100000},
    {"1e-3", IS_REAL, 1e-3},
    {"2.5e2", IS_REAL, 250},
    {"-4e0", IS_REAL, -4},
    {"1.5e308", IS_REAL, 1.5e308},
    // Imaginary numbers.
    {"2i", IS_COMPLEX, 2},
    {"-3i", IS_COMPLEX, -3},
    {"0.5i", IS_COMPLEX, 0.5},
    {"1.5e3i", IS_COMPLEX, 1500},
    // Based integers.
    {"16XFF", IS_INT, 255},
    {"16xff", IS_INT, 255},
    {"-2X101", IS_INT, -5},
    {"36XZ", IS_INT, 35},
    {"8x777", IS_INT, 511},
    {"16X7FFFFFFF", IS_INT, 2147483647.0},
    {"-16X80000000", IS_INT, -2147483648.0},
    // Roman numerals.
    {"0RMCMXCIV", IS_INT, 1994},
    {"0rxiv", IS_INT, 14},
    {"0RIIII", IS_INT, 4},
    {"-0RX", IS_INT, -10},
    {"0RMMXXVI", IS_INT, 2026},
    // Dates.
    {"15jan2010", IS_INT, 2455212},
    {"15JAN2010", IS_INT, 2455212},
    {"15d1m2010y", IS_INT, 2455212},
    {"1m15d2010y", IS_INT, 2455212},
    {"2010y1m15d", IS_INT, 2455212},
    {"15D1M2010Y", IS_INT, 2455212},
    {"1jan2000", IS_INT, 2451545},
    {"30jun1961", IS_INT, 2437481},
    {"15oct1582", IS_INT, 2299161},
    {"4oct1582", IS_INT, 2299160},
    // Times of day (hours).
    {"13:30", IS_REAL, 13.5},
    {"12:00am", IS_REAL, 0},
    {"12:30pm", IS_REAL, 12.5},
    {"1:30PM", IS_REAL, 13.5},
    {"24:00", IS_REAL, 0},
    {"1:30:36", IS_REAL, 1.51},
    {"1:30.5", IS_REAL, 1 + 30.5 / 60},
    {"0:00:30.5", IS_REAL, 30.5 / 3600},
    {"11:59:60pm", IS_REAL, 24 - 1.0 / 60 + 1.0 / 60},
    // Hours, degrees, minutes, seconds.
    {"5h30'", IS_REAL, 5.5},
    {"1h30'36\"", IS_REAL, 1.51},
    {"-1h30'", IS_REAL, -1.5},
    {"2h7.5'", IS_REAL, 2.125},
    {"30`", IS_REAL, PI_ / 6},
    {"30\xF8", IS_REAL, PI_ / 6},
    {"30`30'", IS_REAL, 30.5 * PI_ / 180},
    {"1`0'36\"", IS_REAL, 1.01 * PI_ / 180},
    {"90'", IS_REAL, 1.5 * PI_ / 180},
    {"36\"", IS_REAL, 0.01 * PI_ / 180},
    {"5'30\"", IS_REAL, (5 + 0.5) / 60 * PI_ / 180},
    // Mixed fractions.
    {"3_1/2", IS_REAL, 3.5},
    {"-3_1/2", IS_REAL, -3.5},
    {"-0_1/4", IS_REAL, -0.25},
    {"3_1/", IS_INT, 3},
};

TEST_F(Valnum, EveryNotation) {
  for (const auto& g : good) {
    read_result r = read(g.text);
    ASSERT_TRUE(r.ok) << g.text;
    EXPECT_EQ(int(r.kind), int(g.kind)) << g.text;
    switch (g.kind) {
      case IS_INT:
        EXPECT_EQ(r.n, int32_t(g.value)) << g.text;
        EXPECT_EQ(r.x, g.value) << g.text;
        break;
      case IS_REAL:
        EXPECT_NEAR(r.x, g.value, 1e-12 * std::max(1.0, std::fabs(g.value))) << g.text;
        break;
      case IS_COMPLEX:
        EXPECT_EQ(r.c.R, 0) << g.text;
        EXPECT_NEAR(r.c.I, g.value, 1e-12 * std::fabs(g.value)) << g.text;
        EXPECT_EQ(r.x, r.c.I) << g.text;
        break;
    }
  }
}

TEST_F(Valnum, LeadingNumberIsKeptInN) {
  EXPECT_EQ(read("4.2").n, -1);  // not an integer
  EXPECT_EQ(read("2k").n, 2);
  EXPECT_EQ(read("7e2").n, 7);
}

const char* const bad[] = {
    // Plain numbers.
    "", "-", "--5", ".5", "+5", " 5", "5 ", "5-", "3000000000", "2147483648", "-2147483649",
    "99999999999999999999", "4.2.1", "1..2",
    // Suffixes.
    "2K", "5D", "2X", "1e", "5_", "2.5Ki3", "1kk", "1Mx", "5q",
    // Exponents: no "+", digits required, nothing after but "i".
    "1e+5", "1e-", "1E5x", "1e5i3", "1e2.5", "1.5ee2", "2e308", "1e400", "1e99999999999",
    // Imaginary.
    "1i2", "i", "2ii",
    // A real leading number takes nothing else.
    "1.5X10", "4.2_1/2", "1.5:30", "4.2k5", "2.0jan2010",
    // Bases.
    "0X5", "1X0", "37X1", "-37X1", "16XFG", "2X102", "16X80000000", "16XFFFFFFFFF", "10X-5",
    // Roman numerals.
    "5RXII", "0RVX", "0RIC", "0RXM", "0RLC", "0R", "0RABC", "0R1",
    // Dates.
    "15jan2010x", "15jxn2010", "15jan", "15jan-2010", "32jan2010", "0jan2010", "15jan0",
    "-15jan2010", "15d1m2010", "15d1d2010y", "15d13m2010y", "15d1m2010yy", "15d1m", "15d1x2010y",
    "15d1m0y",
    // Times.
    "13:00pm", "5:3", "25:00", "1:61", "1:30:", "1:30.5:10", "12:30xm", "-1:30", "1:30:61",
    "1:30pmx", "1::30",
    // Degrees, minutes, seconds.
    "5h30", "1h30'36", "1h30'36\"x", "5'30", "5'30\"1", "1h30.5'10\"", "5h'30\"", "1`30", "5'3.5",
    // Fractions.
    "3_1/0", "3_1", "3_/2", "3_1/2/3", "3_1/-2", "3_a/2",
};

TEST_F(Valnum, MalformedLiteralsAreBad) {
  for (const char* s : bad) EXPECT_FALSE(read(s).ok) << '"' << s << '"';
}

// Literals are texts of at most 255 characters: a longer one is cut there.
TEST_F(Valnum, OverlongLiteralsAreCut) {
  read_result r = read("1." + std::string(300, '5'));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(int(r.kind), int(IS_REAL));
  EXPECT_DOUBLE_EQ(r.x, 1.5555555555555556);
  EXPECT_FALSE(read("1" + std::string(300, '0')).ok);  // 255 digits: out of range
  EXPECT_TRUE(read(std::string(254, '0') + "7" + "junk").ok);  // the junk is cut off
  EXPECT_EQ(read(std::string(254, '0') + "7" + "junk").n, 7);
}

// Random texts over the characters literals are made of: every answer is
// OK or bad, never a fault (the traps are on), and a good one is finite.
TEST_F(Valnum, RandomTextsNeverFault) {
  const std::string alphabet = "0123456789-.:eEiXxRr_/'\"`hHdDmMyYkKPGTZua%ncfpzjJnNoOsSvlLbBFAC\xF8\xE6 +";
  std::mt19937 rng(20261216);
  int good_count = 0;
  for (int t = 0; t < 200000; ++t) {
    int len = 1 + int(rng() % 12);
    std::string s;
    for (int i = 0; i < len; ++i) s += alphabet[rng() % alphabet.size()];
    if (t % 3 == 0) s[0] = char('0' + rng() % 10);  // more texts that start well
    read_result r = read(s);
    if (r.ok) {
      ++good_count;
      ASSERT_TRUE(std::isfinite(r.x)) << s;
    }
  }
  EXPECT_GT(good_count, 1000);
}

// ---- Calendar -------------------------------------------------------------------

TEST_F(Valnum, CalendarEdges) {
  bool ok = true;
  EXPECT_EQ(DMY2NDAYS(15, 10, 1582, ok), 2299161);
  EXPECT_EQ(DMY2NDAYS(4, 10, 1582, ok), 2299160);
  EXPECT_EQ(DMY2NDAYS(1, 1, -4713, ok), 0);
  EXPECT_TRUE(ok);
  int32_t d, m, y;
  NDAYS2DMY(2299160, d, m, y);
  EXPECT_EQ(d * 10000 + m * 100, 41000);
  EXPECT_EQ(y, 1582);
  NDAYS2DMY(0, d, m, y);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, -4713);
  for (auto bad : {std::array<int, 3>{1, 1, 0}, {1, 0, 2000}, {1, 13, 2000}, {0, 5, 2000}, {32, 5, 2000}}) {
    ok = true;
    DMY2NDAYS(bad[0], bad[1], bad[2], ok);
    EXPECT_FALSE(ok) << bad[0] << "/" << bad[1] << "/" << bad[2];
  }
  EXPECT_EQ(DAY_OF_WEEK(2451545), 7);
  EXPECT_EQ(MONTHDAYS(2, 2000), 29);
  EXPECT_EQ(MONTHDAYS(2, 1900), 28);
  EXPECT_EQ(MONTHDAYS(2, 1500), 29);  // Julian calendar before the reform
  EXPECT_FALSE(LEAPYEAR(1500));
  EXPECT_EQ(MONTHDAYS(10, 1582), 31);
  EXPECT_EQ(MONTHDAYS(4, 2026), 30);
  EXPECT_EQ(MONTHDAYS(2, -1), 29);  // 1 BC is a Julian leap year
  EXPECT_EQ(DAY_OF_YEAR(DMY2NDAYS(31, 12, 2000, ok)), 366);
  EXPECT_EQ(DAY_OF_YEAR(DMY2NDAYS(1, 1, 2001, ok)), 1);
  EXPECT_EQ(DAY_OF_YEAR(2299161), 278);  // 1582 lost 5 to 14 October
  EXPECT_NEAR(MOONPHASE(2451550), 0.004, 0.001);
  EXPECT_NEAR(MOONPHASE(2451565), 0.988, 0.001);
  // Day numbers before 4713 BC: still a weekday 1..7 in the seven-day cycle
  // and a phase in [0, 1], the remainder and fraction taken downwards.
  for (int32_t jd = -40; jd <= 0; ++jd) {
    EXPECT_EQ(DAY_OF_WEEK(jd), DAY_OF_WEEK(jd + 7 * 1000)) << jd;
    double q = (jd + 4.867) / 29.53058;
    EXPECT_NEAR(MOONPHASE(jd), std::fabs(2 * (q - std::floor(q)) - 1), 1e-15) << jd;
    EXPECT_LE(MOONPHASE(jd), 1.0) << jd;
  }
  EXPECT_EQ(DAY_OF_WEEK(-1), 1);
  EXPECT_EQ(DAY_OF_WEEK(-3), 6);
  EXPECT_TRUE(LEAPYEAR(2000));
  EXPECT_TRUE(LEAPYEAR(2004));
  EXPECT_FALSE(LEAPYEAR(1900));
  EXPECT_FALSE(LEAPYEAR(2001));
  EXPECT_EQ(TIME2SECONDS(1, 2, 5), 3725);
}

TEST_F(Valnum, Hms) {
  bool ok = true;
  EXPECT_DOUBLE_EQ(HMS(1, 30, 36, false, ok), 1.51);
  EXPECT_DOUBLE_EQ(HMS(-1, 30, 0, false, ok), -1.5);
  EXPECT_DOUBLE_EQ(HMS(0, -30, 0, false, ok), -0.5);
  EXPECT_DOUBLE_EQ(HMS(0, 0, -36, false, ok), -0.01);
  EXPECT_DOUBLE_EQ(HMS(30, 0, 0, true, ok), PI_ / 6);
  EXPECT_TRUE(ok);
  EXPECT_EQ(HMS(1, -30, 0, false, ok), 1);  // only the leading field may be negative
  EXPECT_FALSE(ok);
  ok = true;
  HMS(0, 5, -3, false, ok);
  EXPECT_FALSE(ok);
}

// Every day from 1 January 4713 BC to the year 9999 reads back as itself,
// days follow one another, and the weekday steps by one.
TEST_F(Valnum, CalendarRoundTrip) {
  bool ok = true;
  int32_t end = DMY2NDAYS(31, 12, 9999, ok);
  int32_t pd = 0, pm = 0, py = 0;
  for (int32_t jd = 0; jd <= end; ++jd) {
    int32_t d, m, y;
    NDAYS2DMY(jd, d, m, y);
    ASSERT_EQ(DMY2NDAYS(d, m, y, ok), jd) << d << "/" << m << "/" << y;
    ASSERT_TRUE(ok);
    ASSERT_NE(y, 0);
    if (jd > 0 && jd != 2299161) {
      bool next_day = (d == pd + 1 && m == pm && y == py);
      bool next_month = (d == 1 && ((m == pm + 1 && y == py) || (m == 1 && pm == 12 && (y == py + 1 || (py == -1 && y == 1)))));
      ASSERT_TRUE(next_day || next_month) << jd << ": " << d << "/" << m << "/" << y;
    }
    if (jd > 0) {
      ASSERT_EQ(DAY_OF_WEEK(jd) % 7, (DAY_OF_WEEK(jd - 1) + 1) % 7);
    }
    pd = d;
    pm = m;
    py = y;
  }
}

TEST_F(Valnum, JulianDayNumbersMatchR) {
  int rows = 0;
  for (const auto& f : num_test::read_csv("mathlib_julian.csv")) {
    ASSERT_EQ(f.size(), 6u);
    const std::string line = f[0] + "/" + f[1] + "/" + f[2];
    int d = std::stoi(f[0]), m = std::stoi(f[1]), y = std::stoi(f[2]);
    double jd = std::stod(f[3]);
    int wd = std::stoi(f[4]), yd = std::stoi(f[5]);
    bool ok = true;
    EXPECT_EQ(DMY2NDAYS(d, m, y, ok), int32_t(jd)) << line;
    int32_t d2, m2, y2;
    NDAYS2DMY(int32_t(jd), d2, m2, y2);
    EXPECT_EQ(d2 * 1000000 + m2 * 10000 + y2, d * 1000000 + m * 10000 + y) << line;
    EXPECT_EQ(DAY_OF_WEEK(int32_t(jd)), wd) << line;
    // R counts 1582 as a whole Gregorian year; here it lost 5-14 October.
    if (y != 1582) {
      EXPECT_EQ(DAY_OF_YEAR(int32_t(jd)), yd) << line;
    }
    ++rows;
  }
  EXPECT_GT(rows, 500);
}
}  // namespace
