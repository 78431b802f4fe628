// problib_lifetime_lanes: the rows of the exponential law in vector lanes
// (numeric/problib_lanes.h), beside its log forms of problib_lifetime.cpp:
// ln f = ln A - A t, ln S = -A t, for a rate A > 0 (the Weibull's rows are
// WEIBULL_LANES, problib_weibull.h).
//
// Callers: estimate/likelihood_flat.cpp through the family list.
#pragma once
#include "numeric/problib_lanes.h"

namespace fam_lanes {

struct EXPONENTIAL_LANES {
  static constexpr int NP = 1;
  static constexpr bool LN_T = false;
  static constexpr unsigned LNV = 2u, LN1MV = 0u;  // the p[j] fields read: bit j
  bool prepare(const double* P, double h, unsigned fused) {
    return h == 1.0 && ((fused & 2u) || (P[1] > 0.0 && P[1] < INFPATTERN));
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D, mask_of<D> exact, mask_of<D>& ok) const {
    const D at = p[1].v * t;
    ok &= at < 1e300;
    ok &= p[1].v > 0.0;
    return exact ? p[1].lnv - at : -at;
  }
};

}  // namespace fam_lanes
