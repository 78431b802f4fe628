// funct_support: SET_MIN_MAX_T, the support of a distribution's time variable
// under its row's time constraint. CALLPDF calls it per data row before a
// term is evaluated, and the quantile parts before their search; it reads P
// only and builds no text unless it fails.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "front/init_zav_df.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] static void bad_constraint() {
  FATALERROR(E_FUNCT, "Internal error finding constraints");
}

namespace {

// The ends are sums and products of parameters that may be the infinity
// sentinels (2^1023) or 1e300: formed directly, A + 4 B or A pi B would
// overflow. Every value at or past a sentinel is infinite to the callers
// (ISINF), so an end there is widened to take all of them: a lower end of
// +oo is the sentinel itself, an upper end of +oo is the sum as it stands
// (2^1023 + 1e300 is a double) or the top of the double range where the sum
// would leave it; the same on the negative side. Every value short of the
// sentinels is formed exactly as written.

// a lower end held at +oo's sentinel, an upper end at -oo's
double lower_end(double x) { return x >= INFPATTERN ? INFPATTERN : x; }
double upper_end(double x) { return x <= NEGINFPATTERN ? NEGINFPATTERN : x; }

// a + k b, 0 < k <= 4: the sum scaled by 1/8 cannot overflow, and tells
// whether the sum itself would (a margin of 1e-3 for its rounding).
double sum_sat(double a, double k, double b) {
  const double s = 0.125 * a + (0.125 * k) * b;
  if (s > 0.1249 * DBL_MAX) return DBL_MAX;
  if (s < -0.1249 * DBL_MAX) return -DBL_MAX;
  return a + k * b;
}

// a b, the top of the double range (of the product's sign) past it.
double product_sat(double a, double b) {
  const double fa = std::fabs(a), fb = std::fabs(b);
  if (fa > 1 && fb > DBL_MAX / fa) return (a < 0) != (b < 0) ? -DBL_MAX : DBL_MAX;
  return a * b;
}

}  // namespace

void SET_MIN_MAX_T(CONSTRAINT_TYPE NS, const PARAM_ARRAY_TYPE& P, double& MIN_T, double& MAX_T) {
  switch (NS) {
    case C_GTZERO:
    case C_GEZERO: MIN_T = 0; MAX_T = INFPATTERN; return;
    case C_PROB: MIN_T = 0; MAX_T = 1; return;
    case C_CORR: MIN_T = -1; MAX_T = 1; return;
    case C_GEONE: MIN_T = 1; MAX_T = INFPATTERN; return;
    case C_SP1A: MIN_T = P[1]; MAX_T = INFPATTERN; return;
    case C_SP1B: MIN_T = NEGINFPATTERN; MAX_T = P[1]; return;
    case C_SP2: MIN_T = 0; MAX_T = P[1]; return;
    case C_SP3: MIN_T = NEGINFPATTERN; MAX_T = INFPATTERN; return;
    case C_SP4: MIN_T = lower_end(sum_sat(P[1], 1, P[2])); MAX_T = INFPATTERN; return;
    case C_SP5A: MIN_T = P[1]; MAX_T = upper_end(sum_sat(P[1], 1, P[2])); return;
    case C_SP6: MIN_T = P[1]; MAX_T = upper_end(sum_sat(P[1], 4, P[2])); return;
    case C_SP7:
      MIN_T = lower_end(sum_sat(P[1], PI, -P[2]));
      MAX_T = upper_end(sum_sat(P[1], PI, P[2]));
      return;
    case C_SP8:
      MIN_T = lower_end(sum_sat(P[1], 1, -P[2]));
      MAX_T = upper_end(sum_sat(P[1], 1, P[2]));
      return;
    case C_SP9: MIN_T = 1; MAX_T = P[3]; return;
    // Hypergeometric counts: from max(0, m - n + s), since a draw without a
    // success has its probability under the law. The number of successes is round(n p), halves to even, as the family itself
    // takes it: with n p unrounded a count the law gives a probability
    // (4 for n = 10, p = 0.35) would fall outside the support.
    case C_SP10: {
      double s = std::nearbyint(product_sat(P[3], P[1]));
      MIN_T = MAX(0.0, P[2] - P[3] + s);
      MAX_T = MIN(P[2], s);
      return;
    }
    case C_SP11: MIN_T = NEGINFPATTERN; MAX_T = INFPATTERN; return;
    case C_SP12:
      MIN_T = P[2];
      MAX_T = upper_end(sum_sat(product_sat(P[3], P[1]), 1, sum_sat(P[2], 1, P[3])));
      return;
    case C_SP13: MIN_T = 0; MAX_T = upper_end(product_sat(P[1], P[3])); return;
    // (draws at the sentinel: the law's count of draws is held at 2^31 - 1,
    // the dispatch's limit, and so is its top)
    case C_SP14: MIN_T = 0; MAX_T = P[2] >= INFPATTERN ? 2147483647.0 : P[2]; return;
    case C_SP15: MIN_T = 1; MAX_T = INFPATTERN; return;
    case C_SP16: MIN_T = -1 / (P[2] - 1); MAX_T = INFPATTERN; return;
    case C_NONE: MIN_T = NEGINFPATTERN; MAX_T = INFPATTERN; return;
    case C_HAZ: break;
  }
  bad_constraint();
}
