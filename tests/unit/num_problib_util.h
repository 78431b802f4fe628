// Shared pieces of the problib tests: start-up of the numeric library, the
// math-error death test (the message is a whole line on standard output and
// the status is 0), the capture of warning lines, and the reference tables
// of tests/reference as numbers (NA cells are NaN).
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/problib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"

namespace problib_test {

class MathInit : public ::testing::Environment {
 public:
  void SetUp() override { INIT_MATH(); }
};
inline ::testing::Environment* const math_env =
    ::testing::AddGlobalTestEnvironment(new MathInit);

// The run ends with status 1 and standard output holds exactly this line.
#define EXPECT_MATH_ERROR(statement, text)                                    \
  EXPECT_EXIT(                                                                \
      {                                                                       \
        dup2(2, 1);                                                           \
        statement;                                                            \
      },                                                                      \
      ::testing::ExitedWithCode(1),                                           \
      ::testing::Matcher<const std::string&>(std::string("Error (math): ") + \
                                             (text) + "\n"))

// Runs f and returns what it wrote on standard output.
template <class F>
std::string stdout_of(F f) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<double>> rows;
  int col(const std::string& n) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return int(i);
    ADD_FAILURE() << "no column " << n;
    return 0;
  }
};

inline Table read_table(const std::string& file) {
  Table t;
  num_test::CsvFile f = num_test::read_reference_csv(file);
  t.names = f.header;
  for (const auto& cells : f.rows) {
    std::vector<double> row;
    for (const auto& cell : cells) row.push_back(cell == "NA" ? std::nan("") : std::strtod(cell.c_str(), nullptr));
    t.rows.push_back(row);
  }
  return t;
}

// |got - want| <= abs_tol + rel_tol |want|
inline ::testing::AssertionResult near(double got, double want, double rel_tol, double abs_tol) {
  double err = std::fabs(got - want);
  if (err <= abs_tol + rel_tol * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << " want " << want << " error " << err;
}

}  // namespace problib_test
