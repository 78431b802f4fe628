// Cost of one density or survival evaluation through the dispatch, as the
// likelihood loop pays it per data row: STD_PDF and STD_SDF for five common
// families at typical arguments (the observation varies over a small table,
// the parameters stay fixed as within one objective evaluation).
// Prints one line per figure: name, nanoseconds per call, unit.
#include <chrono>
#include <cstdio>

#include "estimate/pdfs.h"
#include "numeric/mathlib.h"

namespace {

struct Bench {
  const char* name;
  DF_TYPES f;
  double p1, p2;
  double t0, dt;  // observations t0, t0 + dt, ..., over 64 values
};

volatile double sink;

double time_calls(const Bench& b, bool density, long n) {
  PARAM_ARRAY_TYPE P{};
  P[1] = b.p1;
  P[2] = b.p2;
  double ts[64];
  for (int i = 0; i < 64; i++) ts[i] = b.t0 + b.dt * i;
  double acc = 0;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < n; i++) {
    double t = ts[i & 63];
    acc += density ? STD_PDF(b.f, t, P, 1.0) : STD_SDF(b.f, t, P, 1.0);
  }
  auto stop = std::chrono::steady_clock::now();
  sink = acc;
  return std::chrono::duration<double, std::nano>(stop - start).count() / double(n);
}

}  // namespace

int main() {
  INIT_MATH();
  const Bench benches[] = {
      {"NORMAL", DF_NORMAL, 0.0, 1.0, -3.0, 0.1},       // mean 0, sd 1, t in [-3, 3.3]
      {"WEIBULL", DF_WEIBULL, 2.0, 1.5, 0.05, 0.08},    // scale 2, shape 1.5
      {"GAMMA", DF_GAMMA, 1.0, 2.5, 0.05, 0.12},        // rate 1, shape 2.5
      {"LOGNORMAL", DF_LOGNORMAL, 0.5, 0.8, 0.1, 0.1},  // log-mean 0.5, log-sd 0.8
      {"POISSON", DF_POISSON, 4.0, 0.0, 0.0, 0.25},     // mean 4, counts 0..15
  };
  const long n = 2000000;
  for (const Bench& b : benches) {
    time_calls(b, true, n / 10);  // warm up
    double pdf_ns = time_calls(b, true, n);
    double sdf_ns = time_calls(b, false, n);
    std::printf("stdpdf_%s_pdf %.1f ns/call\n", b.name, pdf_ns);
    std::printf("stdpdf_%s_sdf %.1f ns/call\n", b.name, sdf_ns);
  }
  return 0;
}
