// The per-row likelihood table and the distribution table of one small fit
// against R (tests/reference/llik_plots_ref.R): a normal model of five
// observations, fitted by the program itself (the zav binary run on a
// program file in a fresh directory), its report read back and compared
// number by number. The per-row log-likelihoods, S, f and h are R's at the
// closed-form estimates; the standard errors are R's delta method with the
// same forward steps on R's observed information. The sums and criteria
// below the table are worked out here from R's per-row values.
#include <gtest/gtest.h>

#include "tests/support/run_zav.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/num_csv.h"

namespace {

// Runs the program text in a fresh directory holding the data file and
// returns what it wrote on standard output.
std::string run_program(const std::string& program, const std::string& data) {
  return zav_test::run_program(program, {{"d.txt", data}}).out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string w;
  while (in >> w) v.push_back(std::strtod(w.c_str(), nullptr));
  return v;
}

// The number after the label on the line that begins with it.
double value_after(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (l.rfind(label, 0) == 0) return std::strtod(l.c_str() + label.size(), nullptr);
  ADD_FAILURE() << "no line " << label;
  return NAN;
}

size_t index_of(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); i++)
    if (lines[i] == line) return i;
  ADD_FAILURE() << "no line \"" << line << "\"";
  return lines.size();
}

const char* const DATA = "1.2\n2.0\n2.9\n3.1\n4.4\n";

// The fit: tight convergence, so the estimates match the closed form to
// about 1e-8; the second information method (observed information).
const char* const PROGRAM =
    "ZAV\n"
    "  DATAFILE(\"d.txt\")\n"
    "  DATA x FIELD 1 END\n"
    "  PRINT_LLIKS = TRUE\n"
    "  PRINT_DISTS = TRUE\n"
    "  DIST_T_START = 1\n"
    "  DIST_T_END = 4\n"
    "  DIST_T_N = 4\n"
    "  MIN_SIGNIFICANT = 6\n"
    "  EPSILON = 1E-12\n"
    "  MAXITER = 1000\n"
    "  INFO_METHOD1 = FALSE\n"
    "  INFO_METHOD2 = TRUE\n"
    "  MODEL DATA PDF NORMAL(x) PARAM mu LOW = -10 HIGH = 10 START = 1 END\n"
    "    PARAM s LOW = 0.1 HIGH = 10 START = 1 END END END\n"
    "  RUN FULL END\n"
    "END\n";

class SmallFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    output = new std::string(run_program(PROGRAM, DATA));
    ref = new num_test::CsvFile(num_test::read_reference_csv("llik_plots.csv"));
  }
  static void TearDownTestSuite() {
    delete output;
    delete ref;
  }
  static std::vector<std::vector<double>> reference(const std::string& kind) {
    std::vector<std::vector<double>> rows;
    for (auto& r : ref->rows) {
      if (r[0] != kind) continue;
      std::vector<double> v;
      for (size_t k = 1; k < r.size(); k++) v.push_back(std::strtod(r[k].c_str(), nullptr));
      rows.push_back(v);
    }
    return rows;
  }
  static std::string* output;
  static num_test::CsvFile* ref;
};
std::string* SmallFit::output = nullptr;
num_test::CsvFile* SmallFit::ref = nullptr;

TEST_F(SmallFit, PerRowTableAgainstR) {
  std::vector<std::string> lines = lines_of(*output);
  size_t head = index_of(lines, "    i Freq  ilik         Ln(lik)      Entropy");
  auto rows = reference("row");
  ASSERT_EQ(rows.size(), 5u);
  ASSERT_LT(head + rows.size(), lines.size());
  double lnl = 0, entropy = 0;
  for (size_t i = 0; i < rows.size(); i++) {
    std::vector<double> v = numbers(lines[head + 1 + i]);
    ASSERT_EQ(v.size(), 5u) << lines[head + 1 + i];
    double ll = rows[i][1];
    EXPECT_EQ(v[0], double(i + 1));
    EXPECT_EQ(v[1], 1.0);                                    // frequency
    EXPECT_NEAR(v[3], ll, 1e-7) << "row " << i + 1;          // Ln(lik)
    EXPECT_NEAR(v[2], std::exp(ll), 1e-7) << "row " << i + 1;  // lik
    EXPECT_NEAR(v[4], -std::exp(ll) * ll, 1e-7) << "row " << i + 1;
    lnl += ll;
    entropy += -std::exp(ll) * ll;
  }
  const double n = 5, k = 2;
  EXPECT_NEAR(value_after(lines, "SUM Ln(lik) = "), lnl, 1e-5);
  EXPECT_NEAR(value_after(lines, "AIC = "), 2 * k - 2 * lnl, 1e-5);
  EXPECT_NEAR(value_after(lines, "AICC = "), 2 * k * (k + 1) / (n - k - 1) + 2 * k - 2 * lnl, 1e-5);
  EXPECT_NEAR(value_after(lines, "BIC = "), k * std::log(n) - 2 * lnl, 1e-5);
  EXPECT_NEAR(value_after(lines, "Mean LN(lik)= "), lnl / n, 1e-5);
  EXPECT_NEAR(value_after(lines, "Geometric mean lik = "), std::exp(lnl / n), 1e-6);
  EXPECT_NEAR(value_after(lines, "Mean entropy = "), entropy / n, 1e-6);
  EXPECT_NE(output->find("AICC = 24.955565 (5.0000000 obs)"), std::string::npos) << *output;
}

TEST_F(SmallFit, DistributionTableAgainstR) {
  std::vector<std::string> lines = lines_of(*output);
  size_t title = index_of(lines, "NORMAL distributions at mean covariate values");
  ASSERT_LT(title + 6, lines.size());
  EXPECT_EQ(lines[title - 1], "");
  EXPECT_EQ(lines[title + 1],
            "DIST_T_START=1.000000 DIST_T_END=4.000000 DIST_T_N=4 DIST_ERR_C=1.000000");
  EXPECT_EQ(lines[title + 2],
            "  t            S(t)   SE[S(t)]        f(t)   SE[f(t)]        h(t)   SE[h(t)] ");
  auto times = reference("time");
  ASSERT_EQ(times.size(), 4u);
  for (size_t i = 0; i < times.size(); i++) {
    const std::string& l = lines[title + 3 + i];
    std::vector<double> v = numbers(l);
    ASSERT_EQ(v.size(), 7u) << l;
    EXPECT_EQ(v[0], times[i][0]) << l;
    // S, f and h to the printed 8 digits; their errors to 1e-5 relative
    // (R's information matrix and the program's agree to about 1e-7).
    for (int c : {1, 3, 5}) EXPECT_NEAR(v[c], times[i][c], 2e-8 + 1e-7 * times[i][c]) << l;
    for (int c : {2, 4, 6}) EXPECT_NEAR(v[c], times[i][c], 1e-5 * times[i][c]) << l;
  }
}

}  // namespace
