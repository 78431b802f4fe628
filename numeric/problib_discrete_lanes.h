// problib_discrete_lanes: the rows of the Poisson and Bernoulli laws in
// vector lanes (numeric/problib_lanes.h), beside their log forms of
// problib_discrete.cpp. A row reads its count k, rounded to the nearest
// integer as the dispatch rounds it (halves to even), and the Poisson's
// ln k! from the kernels' data terms (kept per data set):
// Poisson ln P(k) = k ln A - A - ln k!; Bernoulli ln P(1) = ln P, ln P(0) =
// ln(1 - P) (a LOGISTIC form gives both from its predictor, without the
// cancellation of 1 - P). A right-censored count is the value forms'.
//
// Callers: estimate/likelihood_flat.cpp through the family list.
#pragma once
#include "numeric/problib_lanes.h"

namespace fam_lanes {

// The count k of a row: t rounded to the nearest integer, halves to even,
// for 0 <= t < 2^31 (ok clears the others).
template <class D>
[[gnu::always_inline]] inline D count_of(D t, mask_of<D>& ok) {
  constexpr double magic = 6755399441055744.0;  // 1.5 2^52: adding it rounds to an integer
  ok &= t >= 0.0;
  ok &= t < 2147483647.0;
  return (t + magic) - magic;
}

struct POISSON_LANES {
  static constexpr int NP = 1;
  static constexpr bool LN_T = false;
  static constexpr bool LN_FACT = true;  // reads ln k! where LN_T reads ln t
  static constexpr unsigned LNV = 2u, LN1MV = 0u;
  bool prepare(const double* P, double h, unsigned fused) {
    return h == 1.0 && ((fused & 2u) || (P[1] > 0.0 && P[1] < 1e300));
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D lnfact, mask_of<D> exact,
                               mask_of<D>& ok) const {
    using O = lane_ops<D>;
    const D k = count_of(t, ok);
    const D a = k * p[1].lnv;
    const D l = (a - p[1].v) - lnfact;
    // Where the terms cancel (a large mean) the value forms keep the digits.
    const D size = (O::abs(a) + p[1].v) + lnfact;
    ok &= exact;
    ok &= p[1].v < 1e300;
    ok &= size < 128.0 * (O::abs(l) + 1.0);
    return l;
  }
};

struct BERNOULLI_LANES {
  static constexpr int NP = 1;
  static constexpr bool LN_T = false;
  static constexpr unsigned LNV = 2u, LN1MV = 2u;
  bool prepare(const double* P, double, unsigned fused) {
    // (The Bernoulli functions take no multiplier.)
    return (fused & 2u) || (P[1] >= 0.0 && P[1] <= 1.0);
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D, mask_of<D> exact, mask_of<D>& ok) const {
    const D k = count_of(t, ok);
    ok &= exact;
    ok &= (k == 0.0) | (k == 1.0);
    return k == 1.0 ? p[1].lnv : p[1].ln1mv;
  }
};

}  // namespace fam_lanes
