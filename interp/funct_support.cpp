// funct_support: SET_MIN_MAX_T, the support of a distribution's time variable
// under its row's time constraint. CALLPDF calls it per data row before a
// term is evaluated, and the quantile parts before their search; it reads P
// only and builds no text unless it fails.
#include <cmath>
#include <cstdint>

#include "front/init_zav_df.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] static void bad_constraint() {
  FATALERROR(E_FUNCT, "Internal error finding constraints");
}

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
    case C_SP4: MIN_T = P[1] + P[2]; MAX_T = INFPATTERN; return;
    case C_SP5A: MIN_T = P[1]; MAX_T = P[1] + P[2]; return;
    case C_SP6: MIN_T = P[1]; MAX_T = P[1] + 4 * P[2]; return;
    case C_SP7: MIN_T = P[1] - PI * P[2]; MAX_T = P[1] + PI * P[2]; return;
    case C_SP8: MIN_T = P[1] - P[2]; MAX_T = P[1] + P[2]; return;
    case C_SP9: MIN_T = 1; MAX_T = P[3]; return;
    // Hypergeometric counts: from max(0, m - n + s), since a draw without a
    // success has its probability under the law. The number of successes is round(n p), halves to even, as the family itself
    // takes it: with n p unrounded a count the law gives a probability
    // (4 for n = 10, p = 0.35) would fall outside the support.
    case C_SP10: {
      double s = std::nearbyint(P[3] * P[1]);
      MIN_T = MAX(0.0, P[2] - P[3] + s);
      MAX_T = MIN(P[2], s);
      return;
    }
    case C_SP11: MIN_T = NEGINFPATTERN; MAX_T = INFPATTERN; return;
    case C_SP12: MIN_T = P[2]; MAX_T = P[3] * P[1] + (P[2] + P[3]); return;
    case C_SP13: MIN_T = 0; MAX_T = P[1] * P[3]; return;
    case C_SP14: MIN_T = 0; MAX_T = P[2]; return;
    case C_SP15: MIN_T = 1; MAX_T = INFPATTERN; return;
    case C_SP16: MIN_T = -1 / (P[2] - 1); MAX_T = INFPATTERN; return;
    case C_NONE: MIN_T = NEGINFPATTERN; MAX_T = INFPATTERN; return;
    case C_HAZ: break;
  }
  bad_constraint();
}
