// The real and complex intrinsic functions against R: each row of
// tests/reference/funct_intrinsics.csv (made by funct_intrinsics.R) is an
// expression as a program writes it and the value R gives; the expression is
// parsed and evaluated by RFUNC or CXFUNC, whichever its type asks for.
#include "tests/unit/funct_fixture.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/fpe_env.h"

namespace {

struct row {
  std::string expr;
  double re, im, tol;
};

// One CSV field: quoted (with "" for a quote) or bare.
std::string field(const std::string& line, size_t& pos) {
  std::string out;
  if (pos < line.size() && line[pos] == '"') {
    pos++;
    while (pos < line.size()) {
      if (line[pos] == '"') {
        if (pos + 1 < line.size() && line[pos + 1] == '"') { out += '"'; pos += 2; continue; }
        pos++;
        break;
      }
      out += line[pos++];
    }
  } else {
    while (pos < line.size() && line[pos] != ',') out += line[pos++];
  }
  if (pos < line.size() && line[pos] == ',') pos++;
  return out;
}

std::vector<row> read_rows() {
  std::ifstream in(std::string(ZAV_SOURCE_DIR) + "/tests/reference/funct_intrinsics.csv");
  std::vector<row> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    size_t pos = 0;
    row r;
    r.expr = field(line, pos);
    r.re = std::stod(field(line, pos));
    r.im = std::stod(field(line, pos));
    r.tol = std::stod(field(line, pos));
    rows.push_back(r);
  }
  return rows;
}

// Agreement to the row's relative tolerance (absolute near 0): 1e-9 for most
// rows, looser where the library's method is a fit of known accuracy (the R
// script says which); either is far inside what a wrong argument order, a
// wrong tail or a wrong branch would give.
bool close(double got, double want, double tol) {
  return std::fabs(got - want) <= tol * std::fmax(1.0, std::fabs(want));
}

class Intrinsics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { funct_test::start_up(); }
};

TEST_F(Intrinsics, MatchRReferenceValues) {
  std::vector<row> rows = read_rows();
  ASSERT_GT(rows.size(), 100u);
  for (const row& r : rows) {
    FUNC_PTR f = funct_test::parse(r.expr);
    if (f->FTYPE == S_COMPLEX) {
      SCOMPLEX z = CXFUNC(f);
      EXPECT_TRUE(close(z.R, r.re, r.tol) && close(z.I, r.im, r.tol))
          << r.expr << " = " << z.R << " + " << z.I << "i, R gives " << r.re << " + " << r.im << "i";
    } else {
      ASSERT_TRUE(f->FTYPE == S_REAL_ || f->FTYPE == S_INTEGER) << r.expr;
      double x = RFUNC(f);
      EXPECT_TRUE(close(x, r.re, r.tol) && r.im == 0) << r.expr << " = " << x << ", R gives " << r.re;
    }
  }
}

}  // namespace
