// problib_discrete_lanes: the rows of the Poisson and Bernoulli laws in
// vector lanes (numeric/problib_lanes.h), beside their log forms of
// problib_discrete.cpp. A row reads its count k, rounded to the nearest
// integer as the dispatch rounds it (halves to even), and the Poisson's
// ln k! from the kernels' data terms (kept per data set):
// Poisson ln P(k) = k ln A - A - ln k!; Bernoulli ln P(1) = ln P, ln P(0) =
// ln(1 - P) (a LOGISTIC form gives both from its predictor, without the
// cancellation of 1 - P); binomial ln P(k) = ln C(N, k) + k ln P +
// (N - k) ln(1 - P); negative binomial ln P(k) = ln C(N + k - 1, k) + N ln P
// + k ln(1 - P), for N held (a whole number of trials or successes, the
// parameter rounded as the dispatch rounds it). A right-censored count is
// the value forms'.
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
    ok &= keeps_digits(size, l);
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

// The table entry tab[k] of each lane, k a whole number in 0..n (the
// lanes where in is false read tab[0]).
template <class D>
[[gnu::always_inline]] inline D table_lanes(const double* tab, D k, mask_of<D> in) {
  const D kk = in ? k : all<D>(0.0);
  if constexpr (lane_ops<D>::W == 1) {
    return tab[int32_t(kk)];
  } else {
    D r = kk;
    for (size_t q = 0; q < lane_ops<D>::W; q++) r[q] = tab[int32_t(kk[q])];
    return r;
  }
}

// The probability of both laws strictly between 0 and 1, held or over
// covariates: the rows test its lanes' ln P and ln(1 - P), which a value
// outside (0, 1) leaves not a number or -infinity (those of a LOGISTIC form
// come from its predictor, as the Bernoulli's do, so its value is not
// formed per row).
inline bool probability(const double* P, double h, unsigned fused) {
  return h == 1.0 && !(fused & 4u) && ((fused & 2u) || (P[1] > 0.0 && P[1] < 1.0));
}

// The binomial of N trials held, 1 <= N <= 256: ln C(N, k) of each count
// from a table made once per evaluation, C(N, k) by its recurrence
// (exact while C(N, k - 1)(N - k + 1) stays below 2^53, then within 2 ulps
// a step, which costs ln C(N, k) under 3e-14 at N = 256), and its
// logarithm. A larger N is the value forms'.
struct BINOMIAL_LANES {
  static constexpr int NP = 2;
  static constexpr bool LN_T = false;
  static constexpr unsigned LNV = 2u, LN1MV = 2u;
  static constexpr int32_t MAX_N = 256;
  double N;
  double lnc[MAX_N + 1];
  bool prepare(const double* P, double h, unsigned fused) {
    if (!probability(P, h, fused)) return false;
    const int32_t n = zdf::rnd(P[2]);
    if (!(n >= 1 && n <= MAX_N)) return false;
    N = n;
    double c = 1.0;
    lnc[0] = lnc[n] = 0.0;
    for (int32_t k = 1; k <= n / 2; k++) {
      c = c * double(n - k + 1) / double(k);
      lnc[k] = lnc[n - k] = masked_ln(c);
    }
    return true;
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D, mask_of<D> exact, mask_of<D>& ok) const {
    using O = lane_ops<D>;
    const D k = count_of(t, ok);
    const auto in = (k >= 0.0) & (k <= N);
    ok &= exact;
    ok &= in;
    ok &= (p[1].lnv > -1e300) & (p[1].ln1mv > -1e300);
    const D c = table_lanes(lnc, k, in);
    const D a = k * p[1].lnv, b = (N - k) * p[1].ln1mv;
    const D l = (c + a) + b;
    const D size = (c + O::abs(a)) + O::abs(b);
    ok &= keeps_digits(size, l);
    return l;
  }
};

// The negative binomial of N successes held, 1 <= N <= 64 (PASCAL is the
// same law): C(N + k - 1, k) as (k + 1)(k + 2)...(k + N - 1) / (N - 1)!, the
// product per row (exact while it stays below 2^53, then within an ulp a
// factor), (N - 1)! once per evaluation, one logarithm of each. A count
// whose product would pass 1e300 and a larger N are the value forms'.
struct NEGBINOMIAL_LANES {
  static constexpr int NP = 2;
  static constexpr bool LN_T = false;
  static constexpr unsigned LNV = 2u, LN1MV = 2u;
  static constexpr int32_t MAX_N = 64;
  double N, lnf, kmax;  // N, ln (N - 1)!, the largest count whose product stays below 1e300
  int32_t n1;           // N - 1
  bool prepare(const double* P, double h, unsigned fused) {
    if (!probability(P, h, fused)) return false;
    const int32_t n = zdf::rnd(P[2]);
    if (!(n >= 1 && n <= MAX_N)) return false;
    N = n, n1 = n - 1;
    double f = 1.0;
    for (int32_t j = 2; j < n; j++) f = f * double(j);
    lnf = masked_ln(f);
    // (k + N)^(N - 1) < 1e300, k below 2^31
    kmax = n1 == 0 ? 2147483647.0 : __builtin_floor(__builtin_exp(690.0 / n1)) - n;
    if (kmax > 2147483647.0) kmax = 2147483647.0;
    return true;
  }
  template <class D>
  [[gnu::always_inline]] D row(const lane_param<D>* p, D t, D, mask_of<D> exact, mask_of<D>& ok) const {
    using O = lane_ops<D>;
    const D k = count_of(t, ok);
    const auto in = (k >= 0.0) & (k <= kmax);
    ok &= exact;
    ok &= in;
    ok &= (p[1].lnv > -1e300) & (p[1].ln1mv > -1e300);
    const D kk = in ? k : all<D>(0.0);
    D m = all<D>(1.0);
    for (int32_t j = 1; j <= n1; j++) m = m * (kk + double(j));
    const D c = exp_lanes::ln_lanes(m) - lnf;
    const D a = N * p[1].lnv, b = k * p[1].ln1mv;
    const D l = (c + a) + b;
    const D size = ((O::abs(c) + lnf) + O::abs(a)) + O::abs(b);
    ok &= keeps_digits(size, l);
    return l;
  }
};

}  // namespace fam_lanes
