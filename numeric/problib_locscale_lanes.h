// problib_locscale_lanes: the rows of the logistic law in vector lanes
// (numeric/problib_lanes.h), beside its log forms of problib_locscale.cpp:
// z = (t - A)/B, ln f = -|z| - ln B - 2 ln(1 + e^-|z|), ln S = -ln(1 + e^z).
//
// Callers: estimate/likelihood_flat.cpp through the family list.
#pragma once
#include "numeric/problib_lanes.h"

namespace fam_lanes {

struct LOGISTIC_LANES {
  static constexpr int NP = 2;
  static constexpr bool LN_T = false;
  static constexpr unsigned LNV = 4u, LN1MV = 0u;  // the p[j] fields read: bit j
  bool prepare(const double* P, double h, unsigned fused) {
    if (!(h == 1.0)) return false;
    if (!(fused & 2u) && !(__builtin_fabs(P[1]) < INFPATTERN)) return false;
    return (fused & 4u) || (P[2] > 0.0 && P[2] < INFPATTERN);
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D, mask_of<D> exact, mask_of<D>& ok) const {
    const D z = (t - p[1].v) / p[2].v;
    ok &= lane_ops<D>::abs(z) < 1e300;
    ok &= p[2].v > 0.0;
    const D az = lane_ops<D>::abs(z);
    const D lnf = (-az - p[2].lnv) - 2.0 * exp_lanes::log1pexp_lanes(-az);
    if (!any_lane(lane_ops<D>::no(exact))) return lnf;
    return exact ? lnf : -exp_lanes::log1pexp_lanes(z);
  }
};

}  // namespace fam_lanes
