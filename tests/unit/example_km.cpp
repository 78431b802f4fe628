// The Kaplan-Meier code of examples/lifetimes.zav, run as it stands in the
// example on a data set with tied failure times: survival::veteran (137
// patients, 31 deaths at a time another death had already), read by the
// example's names (hours, failed), its arrays of 60 units widened to the
// data's 137. R's survfit gives the expected survival at each time
// (tests/reference/km_veteran.R writes km_veteran.dat and km_veteran.csv).
// Counting each death alone, as the example once did, gave 0.70173 at
// t = 30 where survfit gives 0.70044.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_zav.h"
#include "tests/unit/num_csv.h"

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The example's Kaplan-Meier part: from its comment to the plot's set-up.
std::string km_part() {
  const std::string ex = read_text(std::string(ZAV_SOURCE_DIR) + "/examples/lifetimes.zav");
  const size_t from = ex.find("  { Kaplan-Meier");
  const size_t to = ex.find("  GNUPLOTINIT");
  if (from == std::string::npos || to == std::string::npos || to < from) return "";
  std::string part = ex.substr(from, to - from);
  for (size_t at; (at = part.find("[1 TO 60]")) != std::string::npos;) part.replace(at, 9, "[1 TO 137]");
  return part;
}

TEST(ExampleKaplanMeier, TiedFailureTimesMatchSurvfit) {
  const std::string part = km_part();
  ASSERT_NE(part, "") << "no Kaplan-Meier part in examples/lifetimes.zav";
  const num_test::CsvFile ref = num_test::read_reference_csv("km_veteran.csv");
  ASSERT_LE(ref.rows.size(), 80u);
  std::ostringstream p;
  p << "ZAV\n"
    << "  DATAFILE('" << ZAV_SOURCE_DIR << "/tests/reference/km_veteran.dat')\n"
    << "  INPUT_SKIP = 1\n"
    << "  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE PRINT_BASIC = FALSE\n"
    << "  DATA unit FIELD 1 hours FIELD 2 failed FIELD 3 END\n"
    << "  n : INTEGER = N_OBS\n"
    << "  tt : STATIC REAL[1 TO 80]\n"
    << "  FOR k = 1 TO 80 DO tt[k] = 1000.0 END\n";
  for (size_t i = 0; i < ref.rows.size(); i++) p << "  tt[" << i + 1 << "] = " << ref.rows[i][0] << ".0\n";
  p << part << "  REALWIDTH = 22 REALDECIMALS = 15\n"
    << "  FOR k = 1 TO " << ref.rows.size() << " DO WRITELN('KM ', km[k]) END\n"
    << "END\n";
  const zav_test::zav_run r = zav_test::run_program(p.str());
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream out(r.out);
  std::string word;
  size_t i = 0;
  for (double s; out >> word;) {
    if (word != "KM" || !(out >> s)) continue;
    ASSERT_LT(i, ref.rows.size()) << r.out;
    EXPECT_NEAR(s, std::stod(ref.rows[i][1]), 1e-12) << "t = " << ref.rows[i][0];
    i++;
  }
  EXPECT_EQ(i, ref.rows.size()) << r.out;
}

}  // namespace
