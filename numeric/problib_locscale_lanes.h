// problib_locscale_lanes: the rows of the logistic and log-logistic laws in
// vector lanes (numeric/problib_lanes.h), beside their log forms of
// problib_locscale.cpp. The logistic: z = (t - A)/B, ln f = -|z| - ln B -
// 2 ln(1 + e^-|z|), ln S = -ln(1 + e^z).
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
    return location_scale(P, h, fused);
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

// The log-logistic law of location A (its support t > A, held or free: the
// test a select), scale B and shape C: with d = t - A and L = C ln(d/B),
// ln S = -ln(1 + e^L), ln f = ln C - ln d + L - 2 ln(1 + e^L). With the
// location held at 0 and a shape up to 8, ln(d/B) is ln t - ln B (ln t kept
// per data set; a LOGLIN scale's e^xb is then not formed), for t and B
// within e^+-16, where its rounding costs at most 16 times the ratio's, a
// few 1e-14 of L (the other rows are the value forms'); elsewhere one
// logarithm of the ratio d/B.
struct LNLOGISTIC_LANES {
  static constexpr int NP = 3;
  static constexpr bool LN_T = true;
  static constexpr unsigned LNV = 12u, LN1MV = 0u;  // ln B, ln C
  static constexpr unsigned VAL = 10u;              // A and C always, B where val says
  bool at0;      // the location held at 0, the shape up to 8: ln t - ln B
  unsigned val;  // the values read in this evaluation beside VAL's
  bool prepare(const double* P, double h, unsigned fused) {
    at0 = !(fused & 2u) && P[1] == 0.0 && P[3] <= 8.0;
    val = at0 ? 0u : 4u;
    return h == 1.0 && !(fused & 8u) && P[3] > 0.0 && P[3] < 1e300 &&
           ((fused & 2u) || __builtin_fabs(P[1]) < INFPATTERN) &&
           ((fused & 4u) || (P[2] > 0.0 && P[2] < INFPATTERN));
  }
  // With the location held at 0, L needs no logarithm of the row's own:
  // the block loop takes ln(1 + e^L)'s shared part over its rows before
  // its steps (log1pexp_l of log1pexp_e(chain)), and hands it to row as
  // chain_l, which gives the same bits.
  bool chain_first() const { return at0; }
  template <class D>
  [[gnu::always_inline]] D chain(const lane_param<D>* p, D, D lt) const {
    return p[3].v * (lt - p[2].lnv);
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D lt, mask_of<D> exact,
                               mask_of<D>& ok, const D* chain_l = nullptr) const {
    using O = lane_ops<D>;
    D lr, ld;
    if (at0) {
      lr = lt - p[2].lnv, ld = lt;
      ok &= O::abs(lt) <= 16.0;
      ok &= O::abs(p[2].lnv) <= 16.0;
    } else {
      const D d = t - p[1].v;
      ok &= d > 0.0;
      ok &= d < 1e300;
      ok &= p[2].v > 0.0;
      // ln(d/B) as one logarithm of the ratio (no cancellation of ln d -
      // ln B near d = B, which a large shape multiplies), inside the range.
      const D r = d / p[2].v;
      ok &= r > 1e-300;
      ok &= r < 1e300;
      lr = exp_lanes::ln_lanes(r);
      ld = lr + p[2].lnv;
    }
    const D L = p[3].v * lr;
    ok &= O::abs(L) < 1e300;
    const D sp = chain_l ? exp_lanes::log1pexp_from(L, *chain_l) : exp_lanes::log1pexp_lanes(L);
    const D lnf = ((p[3].lnv - ld) + L) - 2.0 * sp;
    return exact ? lnf : -sp;
  }
};

}  // namespace fam_lanes
