// problib_gammafam_lanes: the rows of the gamma law in vector lanes
// (numeric/problib_lanes.h), beside its log forms of problib_gammafam.cpp:
// for a rate A and shape B, ln f = B ln A + (B - 1) ln t - A t - ln Gamma(B),
// ln Gamma(B) once per evaluation; where the terms cancel (a large shape)
// a row is the value forms'. A right-censored row (its survival an
// incomplete gamma function) is the value forms'.
//
// Callers: estimate/likelihood_flat.cpp through the family list.
#pragma once
#include "numeric/problib_lanes.h"
#include "numeric/problib.h"

namespace fam_lanes {

struct GAMMA_LANES {
  static constexpr int NP = 2;
  static constexpr bool LN_T = true;
  static constexpr unsigned LNV = 2u, LN1MV = 0u;  // the p[j] fields read: bit j
  double B, B1, lgB;
  bool prepare(const double* P, double h, unsigned fused) {
    if (!scale_shape(P, h, fused)) return false;
    const double b = P[2];
    B = b, B1 = b - 1.0, lgB = LNGAMMA(b);
    return lgB < 1e300;
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D lt, mask_of<D> exact, mask_of<D>& ok) const {
    using O = lane_ops<D>;
    const D at = p[1].v * t;
    const D a = B * p[1].lnv, b = B1 * lt;
    const D l = ((a + b) - at) - lgB;
    // The terms' sizes against the result's: where they cancel (a shape of
    // thousands) the value forms keep the digits.
    const D size = ((O::abs(a) + O::abs(b)) + at) + __builtin_fabs(lgB);
    ok &= exact;
    ok &= at < 1e300;
    ok &= size < 128.0 * (O::abs(l) + 1.0);
    return l;
  }
};

}  // namespace fam_lanes
