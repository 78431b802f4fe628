// Cost of the evaluators on the paths a fit pays per data row: RFUNC of a
// 20-node real expression of local variables and literals, and one call of a
// small user FUNCTION (activation, two arguments bound, body run, result
// read, deactivation). Both trees come from the parser. The heap allocations
// made inside the timed loops are counted (malloc is wrapped in this
// program), so "allocations per ..." must read 0.
// Prints one line per figure: name, figure, unit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "front/init_zav.h"
#include "platform/hardware.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

// ---- allocation counter: every malloc of the process passes through here.
#include "bench/bench_support.h"

namespace {

volatile double sink;

void source(const std::string& text) { bench_source("/tmp/zav_bench_eval.zav", text); }

template <typename F>
void report(const char* name, const char* alloc_name, long n, F&& f) {
  for (long i = 0; i < n / 10; i++) f(i);  // warm up
  long a0 = allocations;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < n; i++) f(i);
  auto stop = std::chrono::steady_clock::now();
  long a1 = allocations;
  double ns = std::chrono::duration<double, std::nano>(stop - start).count() / double(n);
  std::printf("%-36s %10.1f ns\n", name, ns);
  std::printf("%-36s %10.3f count\n", alloc_name, double(a1 - a0) / double(n));
}

}  // namespace

int main() {
  zav_test::start_front_end();
  INIT_DF_DUMMIES();

  // Locals of the block (slots of the global table's record) and a small
  // function of two reals.
  source(
      "ZAV\n"
      "  x : REAL\n  y : REAL\n  z : REAL\n  r : REAL\n"
      "  FUNCTION f(a: REAL, b: REAL): REAL RETURN = a * b + 1.0 END\n"
      "END\n");
  MATCH(_ZAV);
  (void)GET_STATEMENTS();
  MATCH(_END);
  // 20 nodes: 10 identifiers and literals, 9 operators, SQR.
  source("(x * 1.5 + y * 2.5 - z / 3.0) * SQR(x - y) + z * x\n f(x, y)\n");
  FUNC_PTR expr = nullptr, call = nullptr;
  PARSE_EXPR(expr);
  PARSE_EXPR(call);
  ACTIVATE(GLOBAL_TABLE);
  SYM_PTR x = FIND_SYM_P("x"), y = FIND_SYM_P("y"), z = FIND_SYM_P("z");
  PUT_R_VALUE(x, 1, 1.25);
  PUT_R_VALUE(y, 1, -0.5);
  PUT_R_VALUE(z, 1, 3.0);

  double acc = 0;
  report("eval_20_node_real_expression", "eval_allocations_per_evaluation", 5000000, [&](long i) {
    PUT_R_VALUE(x, 1, double(i & 15));
    acc += RFUNC(expr);
  });
  report("eval_user_function_call", "eval_allocations_per_call", 2000000, [&](long i) {
    PUT_R_VALUE(x, 1, double(i & 15));
    acc += RFUNC(call);
  });
  sink = acc;
  DEACTIVATE(GLOBAL_TABLE);
  return 0;
}
