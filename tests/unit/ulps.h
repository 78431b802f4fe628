// The error of a double in units of the last place of the double nearest
// the exact value ref (a long double): 2^-1074 in the subnormal range; 0
// where y is the infinity a reference past DBL_MAX rounds to, huge where
// only one of them is infinite. For the tests of the elementary functions.
#pragma once
#include <cfloat>
#include <cmath>

namespace zav_test {
inline double ulps(double y, long double ref) {
  if (std::isinf(y) || fabsl(ref) > DBL_MAX) {
    return std::isinf(y) && fabsl(ref) > DBL_MAX && (y < 0) == (ref < 0) ? 0.0 : 1e300;
  }
  if (ref == 0.0L) return y == 0.0 ? 0.0 : std::fabs(y) / 0x1p-1074;
  int e;
  (void)frexpl(ref, &e);  // ref = m 2^e, m in [0.5, 1)
  long double ulp = ldexpl(1.0L, e - 53);
  if (e - 53 < -1074) ulp = ldexpl(1.0L, -1074);
  return double(fabsl((long double)y - ref) / ulp);
}
}  // namespace zav_test
