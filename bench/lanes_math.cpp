// Cost per value of the elementary functions of numeric/lanes_math.h, as a
// row kernel pays it: a pass over 4096 arguments (the ranges a likelihood
// meets), in four lanes (AVX2 where the processor has it, as the kernels
// run them; SSE2 pairs otherwise), in two lanes, one by one, and the C
// library's function called in a scalar loop (the hand loop's way).
// The fastest of five rounds each. Prints one line per function: name,
// ns/value for each way, and libm over the four lanes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "numeric/lanes_math.h"

namespace {

using exp_lanes::v2d;
using exp_lanes::v4d;

volatile double sink;
constexpr int N = 4096;

#define LANES_FN(NAME, FN, LIBM)                                                    \
  struct NAME {                                                                     \
    static const char* name() { return #FN; }                                       \
    template <class D>                                                              \
    [[gnu::always_inline]] D operator()(D x) const { return exp_lanes::FN<D>(x); } \
    static double libm(double x) { return LIBM; }                                   \
  };
LANES_FN(Ln, ln_lanes, std::log(x))
LANES_FN(Log1p, log1p_lanes, std::log1p(x))
LANES_FN(Expm1, expm1_lanes, std::expm1(x))
LANES_FN(Log1pexp, log1pexp_lanes, std::log1p(std::exp(x)))
LANES_FN(Upper, normal_upper_lanes, 0.5 * std::erfc(x * M_SQRT1_2))
LANES_FN(LnUpper, ln_normal_upper_lanes, std::log(0.5 * std::erfc(x * M_SQRT1_2)))
#undef LANES_FN

template <class F, class D>
[[gnu::always_inline]] inline double pass(const double* x) {
  constexpr int W = sizeof(D) / sizeof(double);
  D acc = {};
  for (int i = 0; i < N; i += W) {
    D v;
    std::memcpy(&v, x + i, sizeof v);
    acc += F()(v);
  }
  double s = 0;
  for (int j = 0; j < W; j++) s += acc[j];
  return s;
}
template <class F>
[[gnu::noinline]] double pass_scalar(const double* x) {
  double s = 0;
  for (int i = 0; i < N; i++) s += F()(x[i]);
  return s;
}
template <class F>
[[gnu::noinline]] double pass_libm(const double* x) {
  double s = 0;
  for (int i = 0; i < N; i++) s += F::libm(x[i]);
  return s;
}
template <class F>
[[gnu::noinline]] double pass2(const double* x) { return pass<F, v2d>(x); }
template <class F>
[[gnu::noinline]] double pass4(const double* x) { return pass<F, v4d>(x); }
template <class F>
[[gnu::target("avx2")]] [[gnu::noinline]] double pass4_avx2(const double* x) { return pass<F, v4d>(x); }

// ns per value of fn over x, the fastest of five rounds of enough passes.
template <class Fn>
double time_ns(Fn fn, const double* x) {
  double best = 1e300;
  for (int round = 0; round < 5; round++) {
    const int reps = 200;
    auto t0 = std::chrono::steady_clock::now();
    double s = 0;
    for (int r = 0; r < reps; r++) s += fn(x);
    auto t1 = std::chrono::steady_clock::now();
    sink = s;
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / (double(reps) * N));
  }
  return best;
}

uint64_t state = 20261217;
double uniform(double a, double b) {  // splitmix64, fixed seed
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return a + (b - a) * (double(z >> 11) * 0x1p-53);
}

const bool has_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

template <class F>
void run(double lo, double hi, bool log_scale) {
  std::vector<double> x(N);
  for (double& v : x) v = log_scale ? std::exp(uniform(lo, hi)) : uniform(lo, hi);
  const double t4 = has_avx2 ? time_ns(pass4_avx2<F>, x.data()) : time_ns(pass4<F>, x.data());
  const double t2 = time_ns(pass2<F>, x.data());
  const double t1 = time_ns(pass_scalar<F>, x.data());
  const double tl = time_ns(pass_libm<F>, x.data());
  std::printf("lanes_math_%-22s %6.2f ns/value  (%s 4 lanes; 2 lanes %.2f, one by one %.2f, "
              "libm %.2f: %.2fx of libm)\n",
              F::name(), t4, has_avx2 ? "AVX2" : "SSE2", t2, t1, tl, t4 / tl);
}

}  // namespace

int main() {
  run<Ln>(-30.0, 30.0, true);     // ln t of times and counts
  run<Log1p>(-0.9, 20.0, false);
  run<Expm1>(-10.0, 5.0, false);
  run<Log1pexp>(-12.0, 12.0, false);  // a logistic row's linear predictor
  run<Upper>(-4.0, 4.0, false);       // a censored normal row's z
  run<LnUpper>(-4.0, 4.0, false);
  return 0;
}
