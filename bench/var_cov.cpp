// Standard errors and limits: the objective evaluations and seconds that the
// outer-product matrix (method 1), the second-difference matrix (method 2)
// and the likelihood confidence limits spend on two models:
//   - a Weibull sample of 100,000 rows (2 parameters), the density written
//     out in a DATA part;
//   - a normal linear regression of 10,000 rows on 8 covariates
//     (10 parameters).
// The data are deterministic (Weibull quantiles; covariates from sines), so
// bench/var_cov.R times R's optimHess and profile limits on the same data.
#include "front/init_zav.h"  // before any POSIX header: see init_zav.h on X_OK

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "estimate/var_cov.h"
#include "front/parse.h"
#include "front/parse_data.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "tests/support/front_setup.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Writes the rows and reads them with a DATA statement of the given text.
void read_data(const std::string& stmt, const std::vector<std::string>& rows) {
  char name[] = "/tmp/zav_bench_vcv_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) std::exit(1);
  close(fd);
  std::FILE* f = std::fopen(name, "wb");
  for (auto& r : rows) std::fprintf(f, "%s\n", r.c_str());
  std::fclose(f);
  SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));
  std::string prog = std::string(name) + ".zav";
  f = std::fopen(prog.c_str(), "wb");
  std::fputs(stmt.c_str(), f);
  std::fclose(f);
  zav_test::scan_text(prog, stmt);
  STATEMENT_PTR head = nullptr, tail = nullptr;
  DATA_STATEMENT(head, tail);
  READDATA(head->D);
  std::remove(name);
  std::remove(prog.c_str());
}

struct bench_model {
  MODEL_TYPE m{};
  int n;
  std::vector<double*> p, lo, hi, up, low;
  std::vector<double> lov, hiv, upv, lowv, vcv;
  std::vector<MODEL_PARAM_TYPE> recs;
  std::vector<MODEL_PARAM_PTR> recp;
  bench_model(const std::vector<std::string>& names, const std::vector<double>& start, const std::string& lik)
      : n(int(names.size())) {
    p.assign(n + 1, nullptr);
    lo = hi = up = low = p;
    lov.assign(n + 1, -0x1p1023);
    hiv.assign(n + 1, 0x1p1023);
    upv.assign(n + 1, 0);
    lowv.assign(n + 1, 0);
    recs.assign(n + 1, MODEL_PARAM_TYPE{});
    recp.assign(n + 1, nullptr);
    for (int k = 1; k <= n; k++) {
      SYM_PTR s = DIMENSIONP(names[k - 1], S_REAL_, nullptr, SPSET(SP_STATIC));
      p[k] = static_cast<double*>(GIVE_SYM_PTR(s));
      *p[k] = start[k - 1];
      lo[k] = &lov[k];
      hi[k] = &hiv[k];
      up[k] = &upv[k];
      low[k] = &lowv[k];
      recs[k].P = s;
      recs[k].CLASS = PARAM_FREE;
      recp[k] = &recs[k];
    }
    vcv.assign(size_t(n) * n + 1, 0);
    zav_test::scan_text("/tmp/zav_bench_vcv_expr.zav", lik);
    PARSE_EXPR(m.FUNC);
    m.NPARAM = uint16_t(n);
    m.PARAMS = recp.data();
    m.P = p.data();
  }
};

void run(const char* label, bench_model& b) {
  double* V = b.vcv.data();
  int32_t evals = 0;
  double t0 = now();
  bool ok1 = COMPUTE_V_COV(b.n, V, b.p.data(), b.lo.data(), b.hi.data(), evals, &b.m);
  double t1 = now();
  std::printf("varcov_%s_method1 %d evals %.3f s%s\n", label, evals, t1 - t0, ok1 ? "" : " (singular)");
  int32_t evals2 = 0;
  bool ok2 = COMPUTE_V_COV2(b.n, V, b.p.data(), evals2, &b.m);
  double t2 = now();
  std::printf("varcov_%s_method2 %d evals %.3f s%s\n", label, evals2, t2 - t1, ok2 ? "" : " (singular)");
  int32_t e = 0;
  double ll = FUNC(b.n, b.p.data(), e, &b.m);
  int32_t evals3 = 0;
  double t3 = now();
  COMPUTE_CIS(b.p.data(), b.lo.data(), b.hi.data(), b.up.data(), b.low.data(), ll, b.n, evals3, &b.m);
  double t4 = now();
  std::printf("varcov_%s_limits %d evals %.3f s (%.2f ms per evaluation)\n", label, evals3, t4 - t3,
              1e3 * (t4 - t3) / evals3);
  std::printf("varcov_%s_se1 %.6g  limits [%.6g, %.6g]\n", label, std::sqrt(V[1]), b.lowv[1], b.upv[1]);
}

}  // namespace

int main() {
  zav_test::start_front_end();
  ACTIVATE(GLOBAL_TABLE);
  FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  for (const char* s : {"PRINT_COUNTS", "PRINT_BASIC", "PRINT_DATA_STATS"})
    SET_INTERNAL_B(s, false, SPSET(SP_STATIC));

  // Weibull quantiles at (i - 0.5)/n, shape 1.7, scale 3.
  {
    const int n = 100000;
    std::vector<std::string> rows;
    rows.reserve(n);
    char buf[64];
    for (int i = 1; i <= n; i++) {
      double u = (i - 0.5) / n;
      std::snprintf(buf, sizeof buf, "%.17g", 3.0 * std::pow(-std::log1p(-u), 1 / 1.7));
      rows.push_back(buf);
    }
    read_data("DATA wx FIELD 1 END", rows);
    bench_model b({"wk", "wl"}, {1.7, 3.0}, "DATA (wk/wl)*POWER(wx/wl, wk - 1)*EXP(-POWER(wx/wl, wk)) END");
    b.lov[1] = b.lov[2] = 0.01;
    run("weibull_100k", b);
  }
  // y = 1 + 0.5 (x1 + ... + x8) + e, x_j = sin(i j), e = 0.8 sin(7.3 i + 1).
  {
    const int n = 10000;
    std::vector<std::string> rows;
    rows.reserve(n);
    char buf[32];
    for (int i = 1; i <= n; i++) {
      std::string r;
      double y = 1;
      for (int j = 1; j <= 8; j++) {
        double x = std::sin(double(i) * j);
        y += 0.5 * x;
        std::snprintf(buf, sizeof buf, "%.17g ", x);
        r += buf;
      }
      y += 0.8 * std::sin(7.3 * i + 1);
      std::snprintf(buf, sizeof buf, "%.17g", y);
      r += buf;
      rows.push_back(r);
    }
    std::string stmt = "DATA";
    for (int j = 1; j <= 8; j++) stmt += " rx" + std::to_string(j) + " FIELD " + std::to_string(j);
    stmt += " ry FIELD 9 END";
    read_data(stmt, rows);
    std::string mean = "b0";
    std::vector<std::string> names = {"b0"};
    std::vector<double> start = {1};
    for (int j = 1; j <= 8; j++) {
      mean += " + b" + std::to_string(j) + "*rx" + std::to_string(j);
      names.push_back("b" + std::to_string(j));
      start.push_back(0.5);
    }
    names.push_back("rs");
    start.push_back(0.8 / std::sqrt(2.0));
    bench_model b(names, start, "DATA EXP(-0.5*SQR((ry - (" + mean + "))/rs))/(rs*SQRT(2*PI)) END");
    b.lov[10] = 0.01;  // rs
    run("regression10_10k", b);
  }
  return 0;
}
