// INTEGRATE of exp(-x^2) over [0, 1] by each method at the default settings
// (tolerance 1e-8; 100 points for the extended formulas): the number of
// integrand evaluations each needs and the time per evaluation, the
// integrand being the parsed tree EXP(-X*X) evaluated by RFUNC. Evaluations
// are counted once with a counting wrapper; the timing runs use the bare
// tree, repeated until each method has run for about 0.2 s.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "interp/calculus.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

FUNC_PTR parse_text(const std::string& text) {
  std::string name = "/tmp/zav_bench_integrate_" + std::to_string(getpid()) + ".zav";
  zav_test::scan_text(name, text);
  FUNC_PTR e = nullptr;
  PARSE_EXPR(e);
  CLOSEPARSEFILES();
  std::remove(name.c_str());
  return e;
}

struct method {
  const char* name;
  double (*run)(double* v, FUNC_PTR f);
};

const method methods[] = {
    {"simpson", [](double* v, FUNC_PTR f) { return SINTEGRATE(v, 0, 1, 1e-8, f); }},
    {"closed", [](double* v, FUNC_PTR f) { return INTEGRATE_TC(v, 0, 1, 100, f); }},
    {"open", [](double* v, FUNC_PTR f) { return INTEGRATE_TO(v, 0, 1, 100, f); }},
    {"quanc8", [](double* v, FUNC_PTR f) { return QUANC8(v, 0, 1, 1e-8, f); }},
    {"romberg", [](double* v, FUNC_PTR f) { return ROMBERG(v, 0, 1, 1e-8, 100, f); }},
};

}  // namespace

int main() {
  if (!std::freopen("/dev/null", "r", stdin)) return 1;
  zav_test::start_front_end();
  ACTIVATE(GLOBAL_TABLE);
  SYM_PTR x = DIMENSIONP("X", S_REAL_, nullptr, SPSET(SP_STATIC));
  SYM_PTR n = DIMENSIONP("N", S_REAL_, nullptr, SPSET(SP_STATIC));
  double* v = GIVE_R_POINTER(x, 1);
  FUNC_PTR bare = parse_text("EXP(-X*X)");
  FUNC_PTR counted = parse_text("PREASSIGN N = N + 1, EXP(-X*X) END");
  const double exact = 0.74682413281242702540;  // sqrt(pi)/2 erf(1)
  for (const method& m : methods) {
    PUT_R_VALUE(n, 1, 0);
    double r = m.run(v, counted);
    double evals = GET_R_VALUE(n, 1);
    int reps = 0;
    double secs = 0;
    auto t0 = std::chrono::steady_clock::now();
    do {
      r = m.run(v, bare);
      reps++;
      secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } while (secs < 0.2);
    std::printf("integrate_%s_evals %.0f evaluations\n", m.name, evals);
    std::printf("integrate_%s_time_per_eval %.1f ns\n", m.name, secs / reps / evals * 1e9);
    std::printf("integrate_%s_error %.2e absolute\n", m.name, std::fabs(r - exact));
  }
  return 0;
}
