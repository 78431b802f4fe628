// problib_gammafam_lanes: the rows of the gamma law in vector lanes
// (numeric/problib_lanes.h), beside its log forms of problib_gammafam.cpp:
// for a rate A and shape B, ln f = B ln A + (B - 1) ln t - A t - ln Gamma(B),
// ln Gamma(B) once per evaluation; where the terms cancel (a large shape)
// a row is the value forms'. A right-censored row (its survival an
// incomplete gamma function) is the value forms'. The generalised gamma
// (GENGAMMA_LANES) likewise, its exact rows.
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
    ok &= keeps_digits(size, l);
    return l;
  }
};

// The generalised gamma of shape A, scale B and power C: with v = ln t -
// ln B and u = e^(C v) = (t/B)^C, ln f = ln C + A C v - u - ln Gamma(A) -
// ln t; ln C - ln Gamma(A) and A C once per evaluation, ln t from the
// kernels' data terms, ln B per row where the scale is over covariates.
// The difference v keeps the rounding of ln t and ln B, which A C and C u
// multiply: their sizes join the terms' against the result's. The shape and
// the power held through the rows, above 0; the scale held or over
// covariates. A row whose u would overflow, one whose terms cancel past
// 1e-13 of the result (a shape of thousands, t far from B) and a
// right-censored row (an incomplete gamma function) are the value forms'.
struct GENGAMMA_LANES {
  static constexpr int NP = 3;
  static constexpr bool LN_T = true;
  static constexpr unsigned LNV = 4u, LN1MV = 0u;  // ln B
  double C, AC, c0, size0;  // the power, A C, ln C - ln Gamma(A) and its terms' size
  bool prepare(const double* P, double h, unsigned fused) {
    if (!(h == 1.0 && !(fused & 10u) && P[1] > 0.0 && P[1] < 1e300 && P[3] > 0.0 && P[3] < 1e300))
      return false;
    const double lg = LNGAMMA(P[1]), lc = masked_ln(P[3]);
    C = P[3], AC = P[1] * P[3], c0 = lc - lg, size0 = __builtin_fabs(lc) + __builtin_fabs(lg);
    return lg < 1e300 && AC < 1e300 && ((fused & 4u) || (P[2] > 0.0 && P[2] < INFPATTERN));
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D, D lt, mask_of<D> exact, mask_of<D>& ok) const {
    using O = lane_ops<D>;
    ok &= exact;
    // (A scale not above 0 has no logarithm: its lanes' l is not a number
    // and fails the test of the sizes. The scale's value is not read, so a
    // LOGLIN scale forms no exponential.)
    const D v = lt - p[2].lnv;
    const D w = C * v;
    const auto small = w < 709.0;
    ok &= small;
    const D u = exp_lanes::exp_low_held(small ? w : all<D>(0.0));
    const D a = AC * v;
    const D l = ((c0 + a) - u) - lt;
    const D g = O::abs(lt) + O::abs(p[2].lnv);
    const D size = ((size0 + AC * g) + u * (1.0 + C * g)) + O::abs(lt);
    ok &= keeps_digits(size, l);
    return l;
  }
};

}  // namespace fam_lanes
