// The Weibull density and survival take the power e^(B ln x) themselves
// where PWR and PWR_PAIR would take it: their values equal those of the
// plain formulas through PWR and PWR_PAIR bit for bit, over shapes that take
// the logarithm and shapes that do not (whole numbers, 1, a shape whose
// B - 1 rounds to -1, shapes past the whole-number range, negative ones),
// times at 0, inside the support, far out and at infinity, and a hazard
// multiplier. Where those steps would leave the double range (a time of
// 1e-300 or at the sentinel beside a shape of 3, shapes of 1e4 and more) the
// law is taken from logarithms instead (lifetime_edges checks its values
// there), and the plain formulas are no reference.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_dist.h"
#include "numeric/problib_weibull.h"

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The formulas as they read through the general powers.
double sdf_by_pwr(double T, double A, double B, double H) {
  const double S = (T < 0.0) ? 1.0 : TRUNCEXP(-PWR(T / A, B));
  return SDF(S, H);
}
double pdf_by_pwr(double T, double A, double B, double H) {
  double f = 0.0;
  if (T == 0.0 && B < 1.0) {
    f = INFPATTERN;
  } else if (!(T < 0.0)) {
    const double x = T / A;
    double zb, zb1;
    if (x == 0.0 && B - 1.0 == 0.0) {
      zb = PWR(x, B);
      zb1 = 1.0;
    } else {
      PWR_PAIR(x, B, B - 1.0, zb, zb1);
    }
    f = TRUNCEXP(-zb) * B * zb1 / A;
  }
  if (H == 1.0) return f;
  return sdf_by_pwr(T, A, B, H - 1.0) * (f * H);
}

TEST(WeibullPow, DensityAndSurvivalEqualThePlainFormulas) {
  const double shapes[] = {1.4, 0.5, 1.0, 2.0, 3.0, 1e-20, 0.999999, 2.5, 32766.5, 40000.0,
                           1e10, 3e9 + 0.5, -0.5, -2.0};
  const double times[] = {0.0, 1e-300, 0.3, 1.0, 2.6, 7.5, 1e6, INFPATTERN, -1.0};
  for (double A : {2.6, 0.7})
    for (double B : shapes)
      for (double T : times)
        for (double H : {1.0, 0.6}) {
          if (B < 0.0 && T == 0.0) continue;  // 0 to a negative power: the density's pole
          if (T > 0.0 && !problib_weibull::steps_in_range(T, A, B)) continue;
          EXPECT_TRUE(same_bits(WEIBULL_SDF(T, A, B, H), sdf_by_pwr(T, A, B, H)))
              << "S " << T << " " << A << " " << B << " " << H;
          EXPECT_TRUE(same_bits(WEIBULL_PDF(T, A, B, H), pdf_by_pwr(T, A, B, H)))
              << "f " << T << " " << A << " " << B << " " << H;
        }
}

}  // namespace
