// problib_lifetime_lanes: the rows of the exponential law in vector lanes
// (numeric/problib_lanes.h), beside its log forms of problib_lifetime.cpp:
// ln f = ln A - A t, ln S = -A t, for a rate A > 0 (the Weibull's rows are
// WEIBULL_LANES, problib_weibull.h); the Gompertz law of hazard A e^(Bt)
// for a slope B > 0: ln S = -(A/B)(e^(Bt) - 1), ln f = ln A + Bt + ln S.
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

// The Gompertz law with its slope B held through the rows and above 0 (a
// slope below 0 conditions the law on failing, a slope of 0 is the
// exponential: the value forms take those), its initial hazard A held or
// over covariates: e^(Bt) - 1 as expm1, as the value forms form it, so a
// gentle slope keeps the product's digits. A row whose Bt passes 700 or
// whose A/B leaves the range is the value forms'; so is an exact row whose
// terms cancel (ln A against Bt and ln S, where the hazard has grown for
// long) past what 1e-13 of the result allows.
struct GOMPERTZ_LANES {
  static constexpr int NP = 2;
  static constexpr bool LN_T = false;
  static constexpr unsigned LNV = 2u, LN1MV = 0u;  // ln A
  double B;
  bool prepare(const double* P, double h, unsigned fused) {
    if (!(h == 1.0 && !(fused & 4u) && P[2] > 0.0 && P[2] < 1e300)) return false;
    B = P[2];
    return (fused & 2u) || (P[1] > 0.0 && P[1] < INFPATTERN);
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D, mask_of<D> exact, mask_of<D>& ok) const {
    using O = lane_ops<D>;
    const D bt = B * t;
    ok &= t >= 0.0;
    ok &= p[1].v > 0.0;
    ok &= bt < 700.0;
    const D r = p[1].v / B;
    ok &= r < 1e300;
    const D ls = 0.0 - r * exp_lanes::expm1_lanes(bt);  // (+0 at t = 0, as the value forms)
    ok &= ls > -1e300;
    const D lnf = (p[1].lnv + bt) + ls;
    const D size = (O::abs(p[1].lnv) + O::abs(bt)) + O::abs(ls);
    ok &= O::no(exact) | keeps_digits(size, lnf);
    return exact ? lnf : ls;
  }
};

}  // namespace fam_lanes
