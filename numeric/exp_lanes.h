// exp_lanes: an exponential of our own, written once for a double and for
// lanes of two and of four doubles (the compiler's vector extension: two
// lanes fill an SSE2 register, four fill two of them or one AVX register),
// so the likelihood's row loops can take e^w of many rows at a time where a
// call of the C library's exp per row would serialise them.
// The lanes and the scalar form run the same IEEE operations in the same
// order, so a row's value is the same bits whichever way it is taken, in
// every build: only +, -, *, / and bit moves, no fused multiply-add (the
// build has -ffp-contract=off), no table.
//
// The method is the classic table-free one (Cody and Waite's reduction,
// then a rational form of e^r from a Remez polynomial in r^2, as in the
// freely distributed fdlibm): x = k ln 2 + r with |r| <= ln 2 / 2, ln 2
// split in a high part whose products with k are exact and a low part;
// e^r = 1 - ((lo - r c / (2 - c)) - hi), c = r - r^2 P(r^2); then 2^k in two
// factors 2^k1 2^k2 (each a normal number), so a result in the subnormal
// range is rounded once. The error is below 1 ulp over the whole range
// (tests/unit/num_exp_lanes.cpp checks it against long double).
//
// exp_reduced takes x in [EXP_LOW, EXP_HIGH] and raises no floating-point
// exception there but underflow and inexact; exp_own is the whole real
// line (NaN for NaN, 0 below about -745.13, infinity above EXP_HIGH: the
// C library's ends, without its overflow). exp_scaled is the same with a
// low part of the argument and a factor taken in before the scaling (the
// normal tail's e^(-z^2/2) ratio).
//
// The other elementary functions in lanes (ln, log1p, expm1, ln(1 + e^x),
// the normal upper tail and its logarithm) are in numeric/lanes_math.h.
//
// Callers: estimate/likelihood_flat.cpp (the rows of the log modes in
// blocks), the families' lane structs (problib_weibull.h's WEIBULL_LANES
// and those of numeric/problib_*_lanes.h, the same rows one by one),
// numeric/lanes_math.h, the tests.
#pragma once
#include <cstddef>
#include <cstdint>

namespace exp_lanes {

typedef double v2d __attribute__((vector_size(16)));
typedef unsigned long long v2u __attribute__((vector_size(16)));
typedef long long v2m __attribute__((vector_size(16)));  // a comparison's lanes
// Four lanes: two SSE2 registers, or one AVX register in code built for it
// (whose callers are built for it too: the warning is of the other ABI).
// Every routine that takes or gives lanes is always inlined: an out-of-line
// copy (a build without optimisation, the sanitizers') is built for the
// default processor and passes four lanes in memory, where a caller built
// for AVX passes them in a register.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double v4d __attribute__((vector_size(32)));
typedef unsigned long long v4u __attribute__((vector_size(32)));
typedef long long v4m __attribute__((vector_size(32)));

// The lowest argument taken: e^-746 is below half the least subnormal, so
// every x below it gives 0 as it does.
constexpr double EXP_LOW = -746.0;
// The highest argument whose exponential is finite (ln of the largest
// double is 709.78271289338399674).
constexpr double EXP_HIGH = 709.78271289338397;

namespace detail {
inline uint64_t bits(double x) { return __builtin_bit_cast(uint64_t, x); }
[[gnu::always_inline]] inline v2u bits(v2d x) { return __builtin_bit_cast(v2u, x); }
[[gnu::always_inline]] inline v4u bits(v4d x) { return __builtin_bit_cast(v4u, x); }
inline double from(uint64_t b) { return __builtin_bit_cast(double, b); }
[[gnu::always_inline]] inline v2d from(v2u b) { return __builtin_bit_cast(v2d, b); }
[[gnu::always_inline]] inline v4d from(v4u b) { return __builtin_bit_cast(v4d, b); }
// c in every lane of a D.
template <class D>
[[gnu::always_inline]] inline D splat(double c) {
  // (Written out per width: a loop over the lanes is built as lane
  // inserts, not a broadcast, in each step that asks.)
  if constexpr (sizeof(D) == sizeof(double)) return c;
  else if constexpr (sizeof(D) == 2 * sizeof(double)) return D{c, c};
  else return D{c, c, c, c};
}
}  // namespace detail

// e^(x + xlo) m for x in [EXP_LOW, EXP_HIGH], xlo a small correction to
// x (|xlo| below about 1e-4: the part of an argument a double cannot hold,
// as the normal tail's -z^2/2 has), m a factor taken into e^r before the
// scaling by 2^k (so a subnormal result is rounded once more at most);
// D a double, v2d or v4d. exp_reduced is the case xlo = 0, m = 1.
// With low given, *low is the rounding error of the result's last sum, so
// that a normal result is r + *low to about 0.2 ulp.
template <class D>
[[gnu::always_inline]] inline D exp_scaled(D x, D xlo, D m, D* low = nullptr) {
  using detail::bits;
  using detail::from;
  constexpr double magic = 6755399441055744.0;  // 1.5 2^52: adding it rounds to an integer
  constexpr double inv_ln2 = 1.44269504088896338700e+00;
  constexpr double ln2_hi = 6.93147180369123816490e-01;  // 32 low bits zero: k ln2_hi is exact
  constexpr double ln2_lo = 1.90821492927058770002e-10;
  constexpr double P1 = 1.66666666666666019037e-01, P2 = -2.77777777770155933842e-03,
                   P3 = 6.61375632143793436117e-05, P4 = -1.65339022054652515390e-06,
                   P5 = 4.13813679705723846039e-08;
  // k = x / ln 2 rounded to the nearest integer (|k| <= 1077).
  const D kd = (x * inv_ln2 + magic) - magic;
  const D hi = x - kd * ln2_hi;  // exact
  const D lo = kd * ln2_lo - xlo;
  const D r = hi - lo;
  const D t = r * r;
  const D c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  // m e^r = m (1 + p), p = r + r c / (2 - c): m p is rounded before m is
  // added, so m costs one rounding less than a product with e^r would.
  const D mp = m * ((lo - (r * c) / (2.0 - c)) - hi);
  const D y = m - mp;
  // 2^k = 2^k1 2^k2, k1 = k/2 rounded: each factor's exponent field is
  // (k_i + 1023), read from the low bits of magic + 1023 + k_i.
  const D k1 = (kd * 0.5 + magic) - magic;
  const D k2 = kd - k1;
  const D s1 = from(bits(k1 + (magic + 1023.0)) << 52);
  const D s2 = from(bits(k2 + (magic + 1023.0)) << 52);
  if (low) *low = (((m - y) - mp) * s1) * s2;  // |m p| < |m|: the error exactly
  return (y * s1) * s2;  // y s1 is exact: one rounding, at the end
}

// e^x for x in [EXP_LOW, EXP_HIGH], D a double, v2d or v4d.
template <class D>
[[gnu::always_inline]] inline D exp_reduced(D x) {
  return exp_scaled<D>(x, detail::splat<D>(0.0), detail::splat<D>(1.0));
}

// x held at EXP_LOW from below (its exponential is 0 either way): x a
// number not above EXP_HIGH.
inline double exp_low_held(double x) { return exp_reduced(__builtin_isless(x, EXP_LOW) ? EXP_LOW : x); }
template <class V>
[[gnu::always_inline]] inline V exp_low_held(V x) {
  const V low = detail::splat<V>(EXP_LOW);
  return exp_reduced<V>(x < low ? low : x);
}

// e^x on the whole line, raising nothing but underflow and inexact.
inline double exp_own(double x) {
  if (__builtin_isnan(x)) return x;
  if (__builtin_isgreater(x, EXP_HIGH)) return __builtin_inf();
  return exp_low_held(x);
}

}  // namespace exp_lanes
