// Vector statistics against R (tests/reference/vect_stats.csv, made by
// vect_stats.R): sums, means, variances, weighted forms, the default
// quantile (R type 6) and Harrell-Davis, on small data, on data with a large
// mean and small spread, and on ties; for arrays and for data variables.
// Then the edges of the text: weights as expressions, empty and short
// vectors, integer and string extremes, VSORT.
#include "tests/unit/funct_fixture.h"
#include "tests/unit/fpe_env.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "front/init_zav_ifn.h"
#include "interp/datalib.h"
#include "interp/vectlib.h"

namespace {

using funct_test::parse;
using funct_test::start_up;

struct ref_set {
  std::vector<double> x, w;
};

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string t;
  while (std::getline(ss, t, ',')) f.push_back(t);
  if (!line.empty() && line.back() == ',') f.push_back("");
  return f;
}

std::string ref_dir() { return std::string(ZAV_SOURCE_DIR) + "/tests/reference/"; }

std::map<std::string, ref_set>& sets() {
  static std::map<std::string, ref_set> s;
  if (!s.empty()) return s;
  std::ifstream in(ref_dir() + "vect_data.csv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    auto f = split(line);
    s[f[0]].x.push_back(std::stod(f[2]));
    s[f[0]].w.push_back(std::stod(f[3]));
  }
  return s;
}

struct ref_row {
  std::string set, stat;
  double q;
  double value;
};

std::vector<ref_row> rows() {
  std::vector<ref_row> r;
  std::ifstream in(ref_dir() + "vect_stats.csv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    auto f = split(line);
    r.push_back({f[0], f[1], f[2].empty() ? -1 : std::stod(f[2]), std::stod(f[3])});
  }
  return r;
}

SUBDEF_PTR bounds(int32_t n) {
  SUBDEF_PTR d = new_subdef(1);
  d->LOW[1] = 1;
  d->HI[1] = n;
  return d;
}

// A static REAL array of the values (declared once per name).
SYM_PTR array(const std::string& name, const std::vector<double>& v) {
  SYM_PTR s = FIND_SYM_P(name);
  if (!s) s = DIMENSIONP(name, S_REAL_, bounds(int32_t(v.size())), SPSET(SP_STATIC));
  for (size_t i = 0; i < v.size(); i++) PUT_R_VALUE(s, int32_t(i + 1), v[i]);
  return s;
}

// A data variable holding the observations and 7 statistic slots.
SYM_PTR data_var(const std::string& name, const std::vector<double>& v) {
  SYM_PTR s = FIND_SYM_P(name);
  if (!s) {
    s = DIMENSIONP(name, S_REAL_, nullptr, SPSET(SP_STATIC));
    STATIC_ALLOCATE_MEM(s, S_REAL_, int32_t(v.size()) + N_DSTATS, SPSET(SP_ISDATA));
  }
  for (size_t i = 0; i < v.size(); i++) PUT_R_VALUE(s, int32_t(i + 1), v[i]);
  for (int k = 1; k <= N_DSTATS; k++) PUT_R_VALUE(s, int32_t(v.size()) + k, 1e6 * k);
  return s;
}

FUNC_PTR a1(FUNC_PTR f) { return f->ARG[1].F; }
FUNC_PTR a2(FUNC_PTR f) { return f->ARG[2].F; }

// The statistic of one reference row from a call parsed as the program
// would write it, with x the vector and w the weight array (or 1).
double compute(const ref_row& r, const std::string& x, const std::string& w) {
  const std::string& s = r.stat;
  bool weighted = s[0] == 'w';
  std::string wt = weighted ? w : "1";
  std::string base = weighted ? s.substr(1) : s;
  auto two = [&](const char* fn) { return parse(std::string(fn) + "(" + x + ", " + wt + ")"); };
  ALT_QUANTILE = false;
  if (base == "sum") { FUNC_PTR f = two("VSUM"); return VECTOR_SUM(a1(f), a2(f)); }
  if (base == "sumsq") { FUNC_PTR f = two("VSUMSQ"); return VECTOR_SUMSQ(a1(f), a2(f)); }
  if (base == "mean") { FUNC_PTR f = two("VMEAN"); return VECTOR_MEAN(a1(f), a2(f)); }
  if (base == "var") { FUNC_PTR f = two("VVARIANCE"); return VECTOR_VARIANCE(a1(f), a2(f), IFN_VVARIANCE); }
  if (base == "sd") { FUNC_PTR f = two("VSTDEV"); return VECTOR_STDEV(a1(f), a2(f)); }
  if (base == "min") return VECTOR_MIN(parse(x));
  if (base == "max") return VECTOR_MAX(parse(x));
  FUNC_PTR f = parse("VQUANTILE(" + x + ", " + wt + ", 0.5)");
  if (base == "hd") ALT_QUANTILE = true;
  double v = VECTOR_QUANTILE(f, r.q, IFN_VQUANTILE);
  ALT_QUANTILE = false;
  return v;
}

// The VSORT call node of the named arguments, as the procedure gets it.
void sort_call(const std::vector<std::string>& args) {
  FUNC_PTR f = nullptr;
  INIT_FUNC(0, P_UNDEF, uint16_t(args.size()), f);
  for (size_t k = 0; k < args.size(); k++) f->ARG[k + 1].F = parse(args[k]);
  DO_VSORT(f);
}

class Vect : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_up(); }
};

// Each reference row, for the set as an array and as a data variable; the
// weights as an array and, for the data variable, as a data variable.
TEST_F(Vect, MatchesR) {
  int checked = 0;
  for (const ref_row& r : rows()) {
    const ref_set& d = sets().at(r.set);
    array("A_" + r.set, d.x);
    array("W_" + r.set, d.w);
    data_var("D_" + r.set, d.x);
    data_var("DW_" + r.set, d.w);
    double tol = 1e-12 * (std::fabs(r.value) + 1);
    if (r.set == "bigmean" && (r.stat.find("var") != std::string::npos || r.stat.find("sd") != std::string::npos))
      tol = 1e-9 * std::fabs(r.value);  // R and we round the deviations alike
    double got = compute(r, "A_" + r.set, "W_" + r.set);
    EXPECT_NEAR(got, r.value, tol) << r.set << " " << r.stat << " q=" << r.q << " (array)";
    double got_d = compute(r, "D_" + r.set, "DW_" + r.set);
    EXPECT_NEAR(got_d, r.value, tol) << r.set << " " << r.stat << " q=" << r.q << " (data variable)";
    checked++;
  }
  EXPECT_GT(checked, 50);
}

// The text's own examples; weights as an expression are evaluated per
// element with DATA_IDX at that element.
TEST_F(Vect, TextExamplesAndWeightExpressions) {
  array("E3", {1, 2, 3});
  array("E3W", {1, 1, 2});
  FUNC_PTR f = parse("VMEAN(E3, E3W)");
  EXPECT_DOUBLE_EQ(VECTOR_MEAN(a1(f), a2(f)), 2.25);
  f = parse("VSUM(E3, E3W)");
  EXPECT_DOUBLE_EQ(VECTOR_SUM(a1(f), a2(f)), 9);
  f = parse("VVARIANCE(E3, 1)");
  EXPECT_DOUBLE_EQ(VECTOR_VARIANCE(a1(f), a2(f), IFN_VVARIANCE), 1);
  // Weight = the data variable itself squared: Σ x^3 over 1, 2, 3.
  data_var("DX3", {1, 2, 3});
  f = parse("VSUM(DX3, DX3 * DX3)");
  DATA_IDX = 2;
  EXPECT_DOUBLE_EQ(VECTOR_SUM(a1(f), a2(f)), 36);
  EXPECT_EQ(DATA_IDX, 2);  // left as it was

  array("E4", {4, 1, 3, 2});
  f = parse("VQUANTILE(E4, 1, 0.25)");
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 0.25, IFN_VQUANTILE), 1.25);
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 0.5, IFN_VQUANTILE), 2.5);
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 0.0, IFN_VQUANTILE), 1);
  // Past the total weight: the largest element, never a read past the end.
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 1.0, IFN_VQUANTILE), 4);
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 0.95, IFN_VQUANTILE), 4);
  // The array keeps its order.
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("E4"), 1), 4);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("E4"), 4), 2);

  array("M3", {5, 1, 3});
  f = parse("VMEDIAN(M3, 1)");
  EXPECT_DOUBLE_EQ(VECTOR_MEDIAN(f), 3);
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("M3"), 1), 5);

  // Weights 0, 1, 1 over 10, 20, 30: the median lies between 20 and 30
  // (W = 2, h = 1.5); q = 0 gives GETVELEMENT(0), the first element even
  // with its weight 0; q = 1 (h = 3, past W) the last element.
  array("Z3", {10, 20, 30});
  array("Z3W", {0, 1, 1});
  f = parse("VMEDIAN(Z3, Z3W)");
  EXPECT_DOUBLE_EQ(VECTOR_MEDIAN(f), 25);
  f = parse("VQUANTILE(Z3, Z3W, 0)");
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 0.0, IFN_VQUANTILE), 10);
  EXPECT_DOUBLE_EQ(VECTOR_QUANTILE(f, 1.0, IFN_VQUANTILE), 30);
  f = parse("VSUM(Z3, Z3W)");
  EXPECT_DOUBLE_EQ(GETVELEMENT(a1(f), a2(f), 0, 3), 10);
  EXPECT_DOUBLE_EQ(GETVELEMENT(a1(f), a2(f), 1, 3), 20);
  EXPECT_DOUBLE_EQ(GETVELEMENT(a1(f), a2(f), 2.5, 3), 30);

  // Equal values whose mean rounds (0.1 three times): the variance is 0,
  // never a rounding below 0 that VSTDEV would refuse.
  array("EQ3", {0.1, 0.1, 0.1});
  f = parse("VSTDEV(EQ3, 1)");
  EXPECT_EQ(VECTOR_VARIANCE(a1(f), a2(f), IFN_VVARIANCE), 0.0);
  EXPECT_EQ(VECTOR_STDEV(a1(f), a2(f)), 0.0);
}

TEST_F(Vect, IntegerAndStringExtremes) {
  SYM_PTR e = DIMENSIONP("IEMPTY", S_INTEGER, bounds(0), SPSET(SP_STATIC));
  (void)e;
  FUNC_PTR f = parse("IEMPTY");
  EXPECT_EQ(VECTOR_MIN_I(f), 2147483647);
  SYM_PTR lo = DIMENSIONP("ILOW", S_INTEGER, bounds(2), SPSET(SP_STATIC));
  PUT_I_VALUE(lo, 1, INT32_MIN);
  PUT_I_VALUE(lo, 2, INT32_MIN);
  EXPECT_EQ(VECTOR_MAX_I(parse("ILOW")), INT32_MIN);
  EXPECT_EQ(VECTOR_MIN_I(parse("ILOW")), INT32_MIN);

  SYM_PTR s = DIMENSIONP("SV", S_STRING, bounds(3), SPSET(SP_STATIC));
  PUT_PS_VALUE(s, 1, "b");
  PUT_PS_VALUE(s, 2, "");
  PUT_PS_VALUE(s, 3, "a");
  EXPECT_EQ(VECTOR_MIN_S(parse("SV")), MSTRING("a"));
  SYM_PTR t = DIMENSIONP("SV2", S_STRING, bounds(2), SPSET(SP_STATIC));
  PUT_PS_VALUE(t, 1, "");
  PUT_PS_VALUE(t, 2, "x");
  EXPECT_EQ(VECTOR_MAX_S(parse("SV2")), MSTRING("x"));

  array("R0", {});
  EXPECT_EQ(VECTOR_MAX(parse("R0")), NEGINFPATTERN);
  array("RN", {-3, -7, 2});
  EXPECT_EQ(VECTOR_MIN(parse("RN")), -7);
  EXPECT_EQ(VECTOR_MAX(parse("RN")), 2);
}

// The complex twins: the same formulas in complex arithmetic, x^2 the
// complex square. z = 1+i, 2, 3i: Σz = 3+4i, Σz² = -5+2i, mean 1+4i/3,
// variance ((Σz² - (Σz)²/3) / 2) = -4/3 - 3i.
TEST_F(Vect, ComplexTwins) {
  SYM_PTR z = DIMENSIONP("ZC", S_COMPLEX, bounds(3), SPSET(SP_STATIC));
  PUT_CX_VALUE(z, 1, CDEF(1, 1));
  PUT_CX_VALUE(z, 2, CDEF(2, 0));
  PUT_CX_VALUE(z, 3, CDEF(0, 3));
  FUNC_PTR f = parse("VSUM(ZC, 1)");
  SCOMPLEX s = VECTOR_SUM_CX(a1(f), a2(f));
  EXPECT_DOUBLE_EQ(s.R, 3);
  EXPECT_DOUBLE_EQ(s.I, 4);
  s = VECTOR_SUMSQ_CX(a1(f), a2(f));
  EXPECT_DOUBLE_EQ(s.R, -5);
  EXPECT_DOUBLE_EQ(s.I, 2);
  s = VECTOR_MEAN_CX(a1(f), a2(f));
  EXPECT_DOUBLE_EQ(s.R, 1);
  EXPECT_DOUBLE_EQ(s.I, 4.0 / 3);
  s = VECTOR_VARIANCE_CX(a1(f), a2(f), IFN_VVARIANCE);
  EXPECT_NEAR(s.R, -4.0 / 3, 1e-15);
  EXPECT_NEAR(s.I, -3, 1e-15);
  // Complex weights: 2i on every element doubles and rotates the sum.
  s = VECTOR_SUM_CX(a1(f), parse("2i"));
  EXPECT_DOUBLE_EQ(s.R, -8);
  EXPECT_DOUBLE_EQ(s.I, 6);
}

// An older data set's variable is walked over its own observations, not the
// newest set's count.
TEST_F(Vect, DataVariableUsesItsOwnCount) {
  data_var("OLD3", {1, 2, 3});
  TMP_N_OBS = 1000;
  FUNC_PTR f = parse("VSUM(OLD3, 1)");
  EXPECT_DOUBLE_EQ(VECTOR_SUM(a1(f), a2(f)), 6);
  TMP_N_OBS = 0;
}

// Inside a data transform (DATA_SQUASH) a variable of the statement being
// run stands on the row being built, one double: the quantile must read
// element 1 only and write nothing back.
TEST_F(Vect, QuantileInsideATransformWritesNothing) {
  SYM_PTR s = data_var("SQ3", {1, 2, 3});
  void* own = s->TP;
  double row[3] = {5, 99, 99};
  s->TP = row;
  DATA_SQUASH = true;
  FUNC_PTR f = parse("VMEDIAN(SQ3, 1)");
  EXPECT_DOUBLE_EQ(VECTOR_MEDIAN(f), 5);
  DATA_SQUASH = false;
  EXPECT_EQ(row[1], 99);
  EXPECT_EQ(row[2], 99);
  s->TP = own;
}

TEST_F(Vect, SortKeepsRowsTogether) {
  array("K5", {3, 1, 2, 5, 4});
  SYM_PTR s = DIMENSIONP("S5", S_STRING, bounds(5), SPSET(SP_STATIC));
  const char* names[5] = {"c", "a", "b", "e", "d"};
  for (int i = 0; i < 5; i++) PUT_PS_VALUE(s, i + 1, names[i]);
  data_var("DS5", {30, 10, 20, 50, 40});
  SYM_PTR d = FIND_SYM_P("DS5");
  sort_call({"K5", "S5", "DS5"});
  const char* want[5] = {"a", "b", "c", "d", "e"};
  for (int i = 1; i <= 5; i++) {
    EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("K5"), i), i);
    EXPECT_EQ(MSTRING(get_s_view(s, i)), MSTRING(want[i - 1]));
    EXPECT_EQ(static_cast<double*>(d->TP)[i - 1], 10.0 * i);
  }
  // The statistic slots stay, and it is a data variable again.
  EXPECT_TRUE(MATCH_SPECIAL(d, SP_ISDATA));
  EXPECT_EQ(d->SIZE, 12);
  EXPECT_EQ(static_cast<double*>(d->TP)[5], 1e6);
  // One element (and none) is left as it is: the heap loop needs two.
  array("ONE", {7});
  sort_call({"ONE"});
  EXPECT_EQ(GET_R_VALUE(FIND_SYM_P("ONE"), 1), 7);
}

}  // namespace
