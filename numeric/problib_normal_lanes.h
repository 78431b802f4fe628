// problib_normal_lanes: the rows of the normal and lognormal laws in vector
// lanes (numeric/problib_lanes.h), beside their log forms of
// problib_normal.cpp: z = (t - A)/B (of ln t for the lognormal), ln f =
// -z^2/2 - ln B - ln sqrt(2 pi) (less ln t), ln S = ln Q(z). ln B holds
// through the rows unless the scale is over covariates. A lane whose z
// passes 1e150 in size (z^2 would leave the range) is the value forms'.
// The inverse Gaussian's exact rows are here too (INVGAUSSIAN_LANES).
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
  static constexpr bool READS_LN_T_ALONE = LOG_T;  // the lognormal's row_head reads lt, not t
  bool prepare(const double* P, double h, unsigned fused) {
    // (A lognormal scale at the machine epsilon is a law of its own there.)
    return location_scale(P, h, fused) && ((fused & 4u) || !(LOG_T && P[2] == MACHINEEPSILON));
  }
  // A row whose logarithm lies far below the guard is the guard's in the
  // lanes: the log forms take such a row (|z| below 1e150) without an
  // exception, so the row alone would give the guard's value too.
  static constexpr bool FLOOR_IN_LANES = true;
  // The censored lanes' tail (TAIL_LATER), the block's censored rows
  // taken together by the range of ln Q their z falls in.
  static constexpr bool TAIL_LATER = true;
  static constexpr int TAIL_CLASSES = exp_lanes::LN_NORMAL_UPPER_RANGES;
  static constexpr const double* TAIL_FILL = exp_lanes::LN_NORMAL_UPPER_FILL;
  template <class D>
  [[gnu::always_inline]] static auto tail_class_lanes(D z) {
    return exp_lanes::ln_normal_upper_range_lanes(z);
  }
  template <class D>
  [[gnu::always_inline]] static D tail(D z) {
    return exp_lanes::ln_normal_upper_lanes(z);
  }
  // n tails of range c in place (n a multiple of the lanes), each stage of
  // the range's formula over many values before the next; the same bits.
  // (The blocks take four lanes only in code built for AVX2: a D is one
  // register there.)
  template <class D>
  [[gnu::always_inline]] static void tail_many(int c, double* v, size_t n) {
    exp_lanes::ln_normal_upper_range_many<D, true>(c, v, n);
  }
  // ln f of the exact lanes, z of the censored ones.
  template <class D>
  [[gnu::always_inline]] D row_head(const lane_param<D>* p, D t, D lt, mask_of<D> exact,
                                    mask_of<D>& ok) const {
    const D x = LOG_T ? lt : t;
    const D z = (x - p[1].v) / p[2].v;
    ok &= lane_ops<D>::abs(z) < 1e150;
    ok &= p[2].v > 0.0;
    D lnf = -0.5 * (z * z) - (p[2].lnv + LN_SQRT_2PI);
    if constexpr (LOG_T) lnf = lnf - lt;
    return exact ? lnf : z;
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D lt, mask_of<D> exact,
                               mask_of<D>& ok) const {
    const D h = row_head(p, t, lt, exact, ok);
    if (!any_lane(lane_ops<D>::no(exact))) return h;
    // The tail of the censored lanes alone: an exact lane's z (far out, say)
    // would take the tail through ranges no censored lane needs.
    return exact ? h : tail(exact ? all<D>(0.0) : h);
  }
};
using NORMAL_LANES = normal_rows<false>;
using LOGNORMAL_LANES = normal_rows<true>;

// The inverse Gaussian of mean A B and shape B, its exact rows: with
// a = (t - A B)/(A sqrt(B t)), ln f = -a^2/2 - ln sqrt(2 pi) + (ln B -
// ln t)/2 - ln t, a^2 formed as (t - A B)^2 / (A^2 B t) without a square
// root. A (the mean's factor) held or over covariates, B held and above
// 0. A right-censored row (its survival two normal tails and a Mills
// ratio), a row outside the moderate range the value forms keep (t, A or
// A B beyond 1e-60..1e60), and one whose terms cancel past 1e-13 of the
// result are the value forms'.
struct INVGAUSSIAN_LANES {
  static constexpr int NP = 2;
  static constexpr bool LN_T = true;
  static constexpr unsigned LNV = 0u, LN1MV = 0u;
  double B, c0, size0;  // the shape, the rows' constant (ln B)/2 - ln sqrt(2 pi), its terms' size
  bool prepare(const double* P, double h, unsigned fused) {
    if (!(h == 1.0 && !(fused & 4u) && P[2] >= 1e-60 && P[2] <= 1e60)) return false;
    B = P[2];
    const double hb = 0.5 * masked_ln(B);
    c0 = hb - LN_SQRT_2PI, size0 = __builtin_fabs(hb) + LN_SQRT_2PI;
    return (fused & 2u) || (P[1] >= 1e-60 && P[1] <= 1e60);
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D lt, mask_of<D> exact,
                               mask_of<D>& ok) const {
    using O = lane_ops<D>;
    const D a = p[1].v;
    ok &= exact;
    ok &= (a >= 1e-60) & (a <= 1e60);
    ok &= (t >= 1e-60) & (t <= 1e60);
    const D mu = a * B;
    ok &= (mu >= 1e-60) & (mu <= 1e60);
    const D d = t - mu;
    const D a2 = (d * d) / ((a * a) * (B * t));
    const D h = 0.5 * a2, l3 = 1.5 * lt;
    const D l = (c0 - h) - l3;
    const D size = (size0 + h) + O::abs(l3);
    ok &= keeps_digits(size, l);
    return l;
  }
};

}  // namespace fam_lanes
