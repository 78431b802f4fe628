// One row of the covariate fit of bench/fit_covar.sh: a right-censored
// Weibull whose scale is LOGLIN in three covariates (x1 normal, x2 0/1, x3
// uniform), 100,000 rows, about 35% censored, evaluated through DATA at the
// coefficients the data were drawn with (where a fit ends), beside the
// plain C++ loop of the same log-likelihood in log form (ln t of each row
// computed once before the loop). Three rounds in turns, the fastest of
// each, the range of the ratio; and the heap allocations per row in the
// timed evaluations (must read 0).
// Prints one line: name, ns/row, the hand loop's, the ratio.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/parse_data.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"
#include "tests/support/likelihood_nodes.h"

#include "bench/bench_support.h"

namespace {

volatile double sink;


FUNC_PTR parse(const std::string& text) { return bench_parse("/tmp/zav_bench_covar_row.zav", text); }
SYM_PTR real(const char* name, double v) { return bench_real(name, v); }

// splitmix64: a fixed-seed generator whose draws are the same on every build.
uint64_t state = 20261217;
double uniform01() {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return (double(z >> 11) + 0.5) / 9007199254740992.0;
}

// The model's coefficients: ln scale, b1..b3, shape.
constexpr double LNA = 1.0, B1 = 0.3, B2 = -0.5, B3 = 0.8, SHAPE = 1.5, CENS = 9.0;

void read_rows(int n) {
  std::string text;
  text.reserve(size_t(n) * 48);
  char b[128];
  for (int i = 0; i < n; i++) {
    const double x1 = std::sqrt(-2.0 * std::log(uniform01())) * std::cos(6.283185307179586 * uniform01());
    const double x2 = uniform01() < 0.5 ? 1.0 : 0.0, x3 = uniform01();
    const double a = std::exp(LNA + B1 * x1 + B2 * x2 + B3 * x3);
    const double t = a * std::pow(-std::log(uniform01()), 1.0 / SHAPE) + 1e-5;
    const double c = CENS * uniform01() + 1e-5;
    std::snprintf(b, sizeof b, "%.5f %d %.5f %g %.5f\n", std::min(t, c), t <= c ? 1 : 0, x1, x2, x3);
    text += b;
  }
  bench_read_data("/tmp/zav_bench_covar_row.zav", "/tmp/zav_bench_covar_row.txt", text,
                  "DATA t FIELD 1 d FIELD 2 x1 FIELD 3 x2 FIELD 4 x3 FIELD 5 END");
}


}  // namespace

int main() {
  zav_test::start_front_end();
  ACTIVATE(GLOBAL_TABLE);
  FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  const int rows = 100000;
  read_rows(rows);
  SYM_PTR a = real("a", std::exp(LNA)), s = real("b", SHAPE);
  SYM_PTR b1 = real("b1", B1), b2 = real("b2", B2), b3 = real("b3", B3);
  auto param = [](SYM_PTR p, int form, const std::vector<std::pair<FUNC_PTR, FUNC_PTR>>& c = {}) {
    return zav_test::param_node(p, form, c, "covrow");
  };
  FUNC_PTR pdf = zav_test::pdf_node(
      DF_WEIBULL, {parse("t"), parse("IF d > 0.5 THEN t ELSE INFINITY END")},
      {param(a, FORM_LOGLIN,
             {{parse("x1"), param(b1, FORM_REAL)},
              {parse("x2"), param(b2, FORM_REAL)},
              {parse("x3"), param(b3, FORM_REAL)}}),
       param(s, FORM_REAL)});
  FUNC_PTR data = zav_test::data_node(pdf, DATF_SUMLL, P_DATA);

  auto column = [](const char* n) { return static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P(n))); };
  const double *t = column("t"), *d = column("d"), *x1 = column("x1"), *x2 = column("x2"),
               *x3 = column("x3");
  std::vector<double> lt(rows);
  for (int i = 0; i < rows; i++) lt[size_t(i)] = std::log(t[i]);
  // The hand loop of the log form.
  auto hand = [&] {
    const double b0 = std::log(GET_R_VALUE(a, 1)), c1 = GET_R_VALUE(b1, 1), c2 = GET_R_VALUE(b2, 1),
                 c3 = GET_R_VALUE(b3, 1), shape = GET_R_VALUE(s, 1), ls = std::log(shape);
    double ll = 0;
    for (int i = 0; i < rows; i++) {
      const double eta = b0 + c1 * x1[i] + c2 * x2[i] + c3 * x3[i];
      const double u = lt[size_t(i)] - eta, z = std::exp(shape * u);
      ll += d[i] > 0.5 ? ls - eta + (shape - 1) * u - z : -z;
    }
    return ll;
  };
  long allocs = 0, zav_allocs = 0;
  double v = 0, zav_ns = 1e300, hand_ns = 1e300, lo = 1e300, hi = 0;
  for (int round = 0; round < 3; round++) {
    const double z = time_per_row(20, rows, allocs, [&] { v = RFUNC(data); });
    zav_allocs += allocs;
    const double h = time_per_row(20, rows, allocs, [&] { sink = hand(); });
    zav_ns = std::min(zav_ns, z), hand_ns = std::min(hand_ns, h);
    lo = std::min(lo, z / h), hi = std::max(hi, z / h);
  }
  double censored = 0;
  for (int i = 0; i < rows; i++) censored += d[i] > 0.5 ? 0 : 1;
  std::printf("%-44s %10.1f ns/row  (hand loop %.1f ns/row, ratio %.2f, range %.2f-%.2f; "
              "%.0f%% censored; allocations per row %.3f)\n",
              "likelihood_covar_row_100k", zav_ns, hand_ns, zav_ns / hand_ns, lo, hi,
              100.0 * censored / rows, double(zav_allocs) / (63.0 * rows));
  const double h = hand();
  if (!(std::fabs(v - h) <= 1e-9 * std::fabs(h)))
    std::printf("likelihood_covar_row_100k: values differ %.17g %.17g\n", v, h);
  DEACTIVATE(GLOBAL_TABLE);
  return 0;
}
