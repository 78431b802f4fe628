// Time per call of the special functions the likelihood code leans on most:
// lnGamma, the incomplete gamma and beta functions and the normal integral,
// at typical arguments (shapes of a few units to a few tens, probabilities
// away from the ends). One line per figure: name, nanoseconds, unit.
#include <chrono>
#include <cstdio>

#include "numeric/problib.h"

namespace {

volatile double sink;

template <class F>
void time_it(const char* name, F f) {
  const int n = 2000000;
  double acc = 0;
  for (int i = 0; i < n / 10; ++i) acc += f(i);  // warm up
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) acc += f(i);
  auto t1 = std::chrono::steady_clock::now();
  sink = acc;
  double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
  std::printf("problib_%s %.1f ns/call\n", name, ns);
}

// Arguments cycle through 64 values so nothing is hoisted out of the loop.
inline double arg(int i, double lo, double hi) { return lo + (hi - lo) * ((i & 63) / 63.0); }

}  // namespace

int main() {
  INIT_MATH();
  time_it("LNGAMMA", [](int i) { return LNGAMMA(arg(i, 0.3, 40)); });
  time_it("IGAMMA", [](int i) { return IGAMMA(arg(i, 1.5, 12), arg(i * 7, 0.5, 20)); });
  time_it("IBETA", [](int i) { return IBETA(arg(i, 0.05, 0.95), arg(i * 5, 1, 20), arg(i * 3, 1, 20)); });
  time_it("NORMAL_CDF", [](int i) { return NORMAL_CDF(arg(i, -4, 4)); });
  return 0;
}
