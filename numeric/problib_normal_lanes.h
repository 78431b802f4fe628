// problib_normal_lanes: the rows of the normal and lognormal laws in vector
// lanes (numeric/problib_lanes.h), beside their log forms of
// problib_normal.cpp: z = (t - A)/B (of ln t for the lognormal), ln f =
// -z^2/2 - ln B - ln sqrt(2 pi) (less ln t), ln S = ln Q(z). ln B holds
// through the rows unless the scale is over covariates. A lane whose z
// passes 1e150 in size (z^2 would leave the range) is the value forms'.
//
// Callers: estimate/likelihood_flat.cpp through the family list.
#pragma once
#include "numeric/problib_lanes.h"

namespace fam_lanes {

constexpr double LN_SQRT_2PI = 0.918938533204672741780329736406;

// The rows of both laws: the location A, the scale B > 0.
template <bool LOG_T>
struct normal_rows {
  static constexpr int NP = 2;
  static constexpr bool LN_T = LOG_T;
  static constexpr unsigned LNV = 4u, LN1MV = 0u;  // the p[j] fields read: bit j
  bool prepare(const double* P, double h, unsigned fused) {
    // (A lognormal scale at the machine epsilon is a law of its own there.)
    return location_scale(P, h, fused) && ((fused & 4u) || !(LOG_T && P[2] == MACHINEEPSILON));
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D lt, mask_of<D> exact,
                               mask_of<D>& ok) const {
    const D x = LOG_T ? lt : t;
    const D z = (x - p[1].v) / p[2].v;
    ok &= lane_ops<D>::abs(z) < 1e150;
    ok &= p[2].v > 0.0;
    D lnf = -0.5 * (z * z) - (p[2].lnv + LN_SQRT_2PI);
    if constexpr (LOG_T) lnf = lnf - lt;
    if (!any_lane(lane_ops<D>::no(exact))) return lnf;
    // The tail of the censored lanes alone: an exact lane's z (far out, say)
    // would take the tail through ranges no censored lane needs.
    return exact ? lnf : exp_lanes::ln_normal_upper_lanes(exact ? all<D>(0.0) : z);
  }
};
using NORMAL_LANES = normal_rows<false>;
using LOGNORMAL_LANES = normal_rows<true>;

}  // namespace fam_lanes
