// Cost of one objective evaluation over many rows, the path every fit pays:
// a censored-Weibull log-likelihood (PDF WEIBULL with two PARAM terms, half
// of the rows right-censored) over 100,000 rows, beside two hand-written
// loops compiled with the same flags: the anchor, the log-likelihood in log
// form (z = (t/a)^b; an exact row adds log(b/a) + (b - 1) log(t/a) - z, a
// censored one -z), and the library's own formula (the density, then its
// logarithm), timed in turns, three rounds, the fastest of each with the
// range of the ratio; the same with three
// COVAR terms (LOGLIN) on the scale; PDATA per evaluation over the 100,000
// rows, inside a session (a fit's rounds) and outside one (a program's own
// loop); PDATA against DATA over 1,000,000 rows (inside a session, as a fit
// runs it, and with workers started per evaluation);
// the heap allocations per row inside the timed evaluations (malloc is
// wrapped in this program; the figure must read 0).
// Prints one line per figure: name, figure, unit, and the ratio where one
// applies. "bench_likelihood rows" prints the 100,000-row figures only.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "estimate/likelihood_memo.h"
#include "platform/hardware.h"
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


FUNC_PTR parse(const std::string& text) { return bench_parse("/tmp/zav_bench_likelihood.zav", text); }
SYM_PTR real(const char* name, double v) { return bench_real(name, v); }

FUNC_PTR param(SYM_PTR p, int form, const std::vector<std::pair<FUNC_PTR, FUNC_PTR>>& covars = {}) {
  return zav_test::param_node(p, form, covars, "bench");
}

// DATA (or PDATA) of PDF WEIBULL(t, IF cens > 0 THEN INFINITY ELSE t END) scale, shape.
FUNC_PTR weibull_data(FUNC_PTR scale, FUNC_PTR shape, PART_TYPES part = P_DATA) {
  FUNC_PTR pdf = zav_test::pdf_node(
      DF_WEIBULL, {parse("t"), parse("IF cens > 0 THEN INFINITY ELSE t END")}, {scale, shape});
  return zav_test::data_node(pdf, DATF_SUMLL, part);
}

void read_rows(int n, const char* stmt) {
  std::string text;
  text.reserve(size_t(n) * 40);
  char b[96];
  for (int i = 0; i < n; i++) {
    double u = (i * 0.6180339887498949) - std::floor(i * 0.6180339887498949);
    std::snprintf(b, sizeof b, "%.6f %d %.4f %.4f %.4f\n", 0.05 + 4.0 * u, i % 2, std::sin(i * 0.1),
                  std::cos(i * 0.37), u - 0.5);
    text += b;
  }
  bench_read_data("/tmp/zav_bench_likelihood.zav", "/tmp/zav_bench_likelihood.txt", text, stmt);
}


}  // namespace

int main(int argc, char** argv) {
  zav_test::start_front_end();
  ACTIVATE(GLOBAL_TABLE);
  FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);

  const int rows = 100000;
  read_rows(rows, "DATA t FIELD 1 cens FIELD 2 x1 FIELD 3 x2 FIELD 4 x3 FIELD 5 END");
  DATA_VARS_PTR d = CUR_VARS;
  SYM_PTR a = real("a", 2.6), b = real("b", 1.4);
  SYM_PTR b1 = real("b1", 0.2), b2 = real("b2", -0.1), b3 = real("b3", 0.3);
  FUNC_PTR plain = weibull_data(param(a, FORM_REAL), param(b, FORM_REAL));
  FUNC_PTR covar = weibull_data(
      param(a, FORM_LOGLIN, {{parse("x1"), param(b1, FORM_REAL)},
                             {parse("x2"), param(b2, FORM_REAL)},
                             {parse("x3"), param(b3, FORM_REAL)}}),
      param(b, FORM_REAL));

  const double* t = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P("t")));
  const double* c = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P("cens")));
  const double* x1 = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P("x1")));
  const double* x2 = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P("x2")));
  const double* x3 = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P("x3")));
  // The hand loops: the library's Weibull density H f S^(H-1) with H = 1 and
  // survival, logged, summed.
  auto hand = [&](bool cov) {
    const double A = GET_R_VALUE(a, 1), B = GET_R_VALUE(b, 1);
    const double B1 = GET_R_VALUE(b1, 1), B2 = GET_R_VALUE(b2, 1), B3 = GET_R_VALUE(b3, 1);
    double s = 0;
    for (int i = 0; i < rows; i++) {
      double sc = A;
      if (cov) {
        double xb = x1[i] * B1;
        xb = x2[i] * B2 + xb;
        xb = x3[i] * B3 + xb;
        sc = std::exp(xb) * A;
      }
      const double z = std::pow(t[i] / sc, B);
      const double l = c[i] > 0 ? std::exp(-z) : B / sc * std::pow(t[i] / sc, B - 1) * std::exp(-z);
      s += std::log(l);
    }
    return s;
  };

  // The anchor: the log-likelihood in log form.
  auto hand_log = [&] {
    const double A = GET_R_VALUE(a, 1), B = GET_R_VALUE(b, 1);
    double ll = 0;
    for (int i = 0; i < rows; i++) {
      const double z = std::pow(t[i] / A, B);
      ll += c[i] > 0 ? -z : std::log(B / A) + (B - 1) * std::log(t[i] / A) - z;
    }
    return ll;
  };

  long allocs = 0, hand_allocs = 0, zav_allocs = 0;
  double v = 0;
  double zav_ns = 1e300, hand_ns = 1e300, log_ns = 1e300, lo = 1e300, hi = 0;
  for (int round = 0; round < 3; round++) {
    const double z = time_per_row(10, rows, allocs, [&] { v = RFUNC(plain); });
    zav_allocs += allocs;
    const double l = time_per_row(10, rows, hand_allocs, [&] { sink = hand_log(); });
    const double h = time_per_row(10, rows, hand_allocs, [&] { sink = hand(false); });
    zav_ns = std::min(zav_ns, z), log_ns = std::min(log_ns, l), hand_ns = std::min(hand_ns, h);
    lo = std::min(lo, z / l), hi = std::max(hi, z / l);
  }
  std::printf("%-44s %10.1f ns/row  (log-form hand loop %.1f ns/row, ratio %.2f, range %.2f-%.2f; "
              "density-form hand loop %.1f ns/row, ratio %.2f)\n",
              "likelihood_weibull_censored_100k", zav_ns, log_ns, zav_ns / log_ns, lo, hi, hand_ns,
              zav_ns / hand_ns);
  if (std::fabs(v - hand_log()) > 1e-9 * std::fabs(v))
    std::printf("likelihood_weibull_censored_100k: values differ from the log form %.17g %.17g\n", v,
                hand_log());
  allocs = zav_allocs;
  if (std::fabs(v - hand(false)) > 1e-9 * std::fabs(v))
    std::printf("likelihood_weibull_censored_100k: values differ %.17g %.17g\n", v, hand(false));
  std::printf("%-44s %10.3f count\n", "likelihood_allocations_per_row", double(allocs) / (30.0 * rows));

  const double cov_ns = time_per_row(20, rows, allocs, [&] { v = RFUNC(covar); });
  const double hcov_ns = time_per_row(20, rows, hand_allocs, [&] { sink = hand(true); });
  std::printf("%-44s %10.1f ns/row  (hand loop %.1f ns/row, ratio %.2f)\n",
              "likelihood_weibull_loglin_3covar_100k", cov_ns, hcov_ns, cov_ns / hcov_ns);
  if (std::fabs(v - hand(true)) > 1e-9 * std::fabs(v))
    std::printf("likelihood_weibull_loglin_3covar_100k: values differ %.17g %.17g\n", v, hand(true));
  std::printf("%-44s %10.3f count\n", "likelihood_covar_allocations_per_row",
              double(allocs) / (21.0 * rows));

  // PDATA over the 100,000 rows, per evaluation: inside a session (a fit's
  // rounds, the scale moved between them), inside a model run (a session
  // where the data cannot change unless the memo forgets: the scale takes a
  // new value each evaluation, so none is remembered) and outside one (a
  // program's own loop), five runs of 40 evaluations, the best and the range.
  {
    FUNC_PTR pdata100 = weibull_data(param(a, FORM_REAL), param(b, FORM_REAL), P_PDATA);
    MODEL_TYPE no_blocks{};
    for (int where : {0, 1, 2}) {
      const bool session = where < 2, run = where == 1;
      double best = 1e300, worst = 0;
      bool same = true;
      for (int round = 0; round < 5; round++) {
        if (session) pdata_session_begin();
        if (run) lik_memo_begin(&no_blocks);
        long dummy = 0;
        int k = 0;
        const double ns = time_per_row(40, rows, dummy, [&] {
          PUT_R_VALUE(a, 1, 2.6 + 1e-9 * (run ? k++ : k++ % 2));
          sink = RFUNC(pdata100);
        });
        same = same && RFUNC(pdata100) == RFUNC(plain);
        if (run) lik_memo_end();
        if (session) pdata_session_end();
        best = std::min(best, ns * rows / 1000.0), worst = std::max(worst, ns * rows / 1000.0);
      }
      PUT_R_VALUE(a, 1, 2.6);
      const char* name = run       ? "likelihood_pdata_100k_run"
                         : session ? "likelihood_pdata_100k_session"
                                   : "likelihood_pdata_100k_loop";
      std::printf("%-44s %10.1f us/eval  (range %.1f-%.1f; DATA %.1f us/eval%s)\n", name, best, best,
                  worst, zav_ns * rows / 1000.0, same ? "" : ", VALUES DIFFER");
    }
  }

  if (argc > 1 && std::string(argv[1]) == "rows") return 0;  // the 100,000-row figures only
  // PDATA against DATA over 1,000,000 rows.
  const int big = 1000000;
  read_rows(big, "DATA tt FIELD 1 cc FIELD 2 END");
  FUNC_PTR pdf = plain->ARG[2].F;
  pdf->ARG[1].F = parse("tt");
  pdf->ARG[2].F = parse("IF cc > 0 THEN INFINITY ELSE tt END");
  FUNC_PTR pdata = zav_test::data_node(pdf, DATF_SUMLL, P_PDATA);
  double vd = 0, vp = 0;
  const double data_ns = time_per_row(3, big, allocs, [&] { vd = RFUNC(plain); });
  // A fit's evaluations run inside the model runner's session, which keeps
  // the workers from one evaluation to the next (the warm-up starts them);
  // outside one, every evaluation starts its own.
  {
    pdata_session fit;
    const double pdata_ns = time_per_row(10, big, allocs, [&] { vp = RFUNC(pdata); });
    std::printf("%-44s %10.1f ns/row  (DATA %.1f ns/row, speed-up %.2f on %d workers%s)\n",
                "likelihood_pdata_1m", pdata_ns, data_ns, data_ns / pdata_ns,
                pdata_worker_count(big), vd == vp ? "" : ", VALUES DIFFER");
    // The speed-up by worker count (1 runs in-process, as DATA).
    for (int n : {1, 2, 4, 8}) {
      pdata_workers = n;
      const double ns = time_per_row(10, big, allocs, [&] { vp = RFUNC(pdata); });
      std::printf("likelihood_pdata_1m_workers_%-16d %10.1f ns/row  (speed-up %.2f%s)\n", n, ns,
                  data_ns / ns, vd == vp ? "" : ", VALUES DIFFER");
    }
    pdata_workers = 0;
  }
  const double fresh_ns = time_per_row(3, big, allocs, [&] { vp = RFUNC(pdata); });
  std::printf("%-44s %10.1f ns/row  (speed-up %.2f, workers started per evaluation%s)\n",
              "likelihood_pdata_1m_fresh_workers", fresh_ns, data_ns / fresh_ns,
              vd == vp ? "" : ", VALUES DIFFER");
  pdata_workers = 0;
  (void)d;
  DEACTIVATE(GLOBAL_TABLE);
  return 0;
}
