// lanes_math: the elementary functions the likelihood's row kernels take
// in lanes, beside the exponential of exp_lanes.h: ln, ln(1 + x), e^x - 1,
// ln(1 + e^x), the normal upper tail Q(z) and its logarithm. Each is one
// template over D = double, v2d or v4d, always inlined, written with +, -,
// *, / and bit moves only (no fused multiply-add: the build has
// -ffp-contract=off; no table lookup, which would take the lanes apart),
// and ranges become lane selects: every lane computes every piece it may
// need and a select keeps its own. So a row's value is the same bits taken
// alone or in two or four lanes, in every build.
//
// No routine raises a trapped floating-point exception (invalid, division
// by zero, overflow) for any argument: each first replaces NaN lanes by a
// harmless number with a quiet comparison (x != x), takes the ends of its
// range out by selects, and puts the special results back at the end.
// Underflow and inexact are raised as they come.
//
// Methods (all table-free, from the freely distributed fdlibm and its
// descendants, and W. J. Cody's rational approximations):
// - ln: x = 2^k (1 + f), 1 + f in [sqrt(2)/2, sqrt(2)), the reduction of
//   fdlibm's e_log.c in Bruce Evans' form (k and f from bit moves; a
//   subnormal x scaled by 2^54 first); ln(1 + f) = f - f^2/2 + s (f^2/2 +
//   R(s^2)), s = f / (2 + f), R fdlibm's Remez polynomial Lg1..Lg7.
// - log1p: the same with u = 1 + x rounded and its rounding error carried
//   as the correction c / u (fdlibm's s_log1p.c); f = x itself where 1 + x
//   lies in [sqrt(2)/2, sqrt(2)), so ln(1 + x) is exact to the last bit of
//   a small x.
// - expm1: exp_lanes.h's reduction x = k ln 2 + r and its rational form
//   e^r - 1 = r + p (r = x - k ln 2 as hi - lo and their rounding error,
//   p small); then 2^k (1 + r + p) - 1 with 1 + r and 2^k (1 + r) - 1 each
//   split into a sum and its
//   exact error (Dekker's and Knuth's two-sums), so the one cancellation
//   of the formula (k = 1 and r near -ln 2 / 2, or k < 0) costs nothing.
// - log1pexp: ln(1 + e^x) = max(x, 0) + log1p(e^-|x|).
// - normal_upper: W. J. Cody's rational Chebyshev approximations to the
//   normal integral (Cody, Math. Comp. 23 (1969) 631-637, the
//   coefficients of his ANORM, ACM TOMS 19 (1993) 22-32) in z itself,
//   not in z / sqrt(2): |z| <= 0.67448975: 1/2 - z P(z^2)/Q(z^2);
//   0.67448975 < |z| <= sqrt(32): e^(-z^2/2) P(|z|)/Q(|z|); beyond:
//   e^(-z^2/2) (1/sqrt(2 pi) - z^-2 P(z^-2)/Q(z^-2)) / |z|. The Gaussian
//   factor takes -z^2/2 exactly: z = zh + zl with zh of 26 bits, -zh^2/2
//   exact and -zl (z + zh)/2 handed to exp_scaled as the low part of its
//   argument (an argument rounded to a double would cost up to z^2 ulps).
//   A block of lanes computes only the ranges its lanes fall in (the
//   values are the same either way).
// - ln_normal_upper: z > 0.67448975: -z^2/2 (exact, as above) + ln of
//   Cody's ratio, no cancellation and no underflow; |z| <= 0.67448975:
//   ln Q; z < -0.67448975: log1p(-Q(-z)).
// Errors (tests/unit/num_lanes_math.cpp, against long double and against
// mpmath's values for the normal tail): see the note of each routine.
//
// Callers: the row kernels of estimate/, the tests, bench/lanes_math.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/exp_lanes.h"

namespace exp_lanes {

namespace detail {
// x with its NaN lanes replaced by fill: != is a quiet comparison, and the
// ordered ones that follow would raise invalid on a NaN.
template <class D>
[[gnu::always_inline]] inline D quiet(D x, double fill) {
  return x != x ? splat<D>(fill) : x;
}
template <class D>
[[gnu::always_inline]] inline D fabs_bits(D x) {
  return from(bits(x) & 0x7fffffffffffffffULL);
}
// Whether any lane of a comparison holds.
template <class M>
[[gnu::always_inline]] inline bool any_lane(M m) {
  if constexpr (sizeof(M) <= sizeof(int)) {
    return m != 0;
  } else {
    long long r = 0;
    for (size_t i = 0; i < sizeof(M) / sizeof(double); i++) r |= m[i];
    return r != 0;
  }
}

constexpr double LN2_HI = 6.93147180369123816490e-01;  // 3fe62e42 fee00000
constexpr double LN2_LO = 1.90821492927058770002e-10;  // 3dea39ef 35793c76
constexpr double INF = __builtin_inf();
constexpr double QNAN = __builtin_nan("");

// x = 2^k (1 + f), 1 + f in [sqrt(2)/2, sqrt(2)), for x positive and
// normal: adding 0x95f62 to the high word carries into the exponent
// exactly where the mantissa passes sqrt(2).
template <class D>
[[gnu::always_inline]] inline void log_reduce(D x, D& f, D& dk) {
  const auto b = bits(x) + 0x00095f6200000000ULL;
  dk = from((b >> 52) | 0x4330000000000000ULL) - (0x1p52 + 1023.0);  // the exponent, exactly
  f = from((b & 0x000fffffffffffffULL) + 0x3fe6a09e00000000ULL) - 1.0;
}

// k ln 2 + ln(1 + f) + c, c a small correction (0 for ln).
template <class D>
[[gnu::always_inline]] inline D log_core(D f, D dk, D c) {
  constexpr double Lg1 = 6.666666666666735130e-01, Lg2 = 3.999999999940941908e-01,
                   Lg3 = 2.857142874366239149e-01, Lg4 = 2.222219843214978396e-01,
                   Lg5 = 1.818357216161805012e-01, Lg6 = 1.531383769920937332e-01,
                   Lg7 = 1.479819860511658591e-01;
  const D hfsq = 0.5 * f * f;
  const D s = f / (2.0 + f);
  const D z = s * s;
  const D w = z * z;
  const D t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
  const D t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
  const D R = t2 + t1;
  return s * (hfsq + R) + (dk * LN2_LO + c) - hfsq + f + dk * LN2_HI;
}

// ln x for x positive and finite (subnormals included).
template <class D>
[[gnu::always_inline]] inline D ln_positive(D x) {
  const auto sub = x < 0x1p-1022;
  D f, dk;
  // The factor selected, not the product: a large x times 2^54 overflows.
  log_reduce<D>(x * (sub ? splat<D>(0x1p54) : splat<D>(1.0)), f, dk);
  return log_core<D>(f, sub ? dk - 54.0 : dk, splat<D>(0.0));
}

// ln(1 + x) for x finite and above -1.
template <class D>
[[gnu::always_inline]] inline D log1p_finite(D x) {
  const D u = 1.0 + x;
  D f, dk;
  log_reduce<D>(u, f, dk);
  // u's rounding error, the first term of ln(1 + x) - ln u; past 2^54 it
  // is below the last place of the result.
  D c = dk >= 2.0 ? 1.0 - (u - x) : x - (u - 1.0);
  c = dk < 54.0 ? c / u : splat<D>(0.0);
  // Where 1 + x is in [sqrt(2)/2, sqrt(2)) no rounding: f = x.
  const auto near0 = (x < 0x1.a827ap-2) & (x > -0x1.2bec5p-2);
  const D zero = splat<D>(0.0);
  const D r = log_core<D>(near0 ? x : f, near0 ? zero : dk, near0 ? zero : c);
  return fabs_bits(x) < 0x1p-54 ? x : r;  // x itself, -0 and subnormals kept
}

// Cody's three ratios of the normal tail, for y = |z| (y <= 40): in the
// centre 1/2 - y P(y^2)/Q(y^2) (the upper tail at y); in the middle and
// beyond, Q(y) e^(y^2/2).
template <class D>
[[gnu::always_inline]] inline D normal_centre(D y) {
  constexpr double a0 = 2.2352520354606839287, a1 = 161.02823106855587881,
                   a2 = 1067.6894854603709582, a3 = 18154.981253343561249,
                   a4 = 0.065682337918207449113;
  constexpr double b0 = 47.20258190468824187, b1 = 976.09855173777669322,
                   b2 = 10260.932208618978205, b3 = 45507.789335026729956;
  const D s = y * y;
  const D num = (((a4 * s + a0) * s + a1) * s + a2) * s + a3;
  const D den = (((s + b0) * s + b1) * s + b2) * s + b3;
  return y * num / den;
}
template <class D>
[[gnu::always_inline]] inline D normal_middle(D y) {
  constexpr double c0 = 0.39894151208813466764, c1 = 8.8831497943883759412,
                   c2 = 93.506656132177855979, c3 = 597.27027639480026226,
                   c4 = 2494.5375852903726711, c5 = 6848.1904505362823326,
                   c6 = 11602.651437647350124, c7 = 9842.7148383839780218,
                   c8 = 1.0765576773720192317e-8;
  constexpr double d0 = 22.266688044328115691, d1 = 235.38790178262499861,
                   d2 = 1519.377599407554805, d3 = 6485.558298266760755,
                   d4 = 18615.571640885098091, d5 = 34900.952721145977266,
                   d6 = 38912.003286093271411, d7 = 19685.429676859990727;
  const D num = (((((((c8 * y + c0) * y + c1) * y + c2) * y + c3) * y + c4) * y + c5) * y + c6) * y + c7;
  const D den = (((((((y + d0) * y + d1) * y + d2) * y + d3) * y + d4) * y + d5) * y + d6) * y + d7;
  return num / den;
}
template <class D>
[[gnu::always_inline]] inline D normal_far(D y) {
  constexpr double p0 = 0.21589853405795699, p1 = 0.1274011611602473639,
                   p2 = 0.022235277870649807, p3 = 0.001421619193227893466,
                   p4 = 2.9112874951168792e-5, p5 = 0.02307344176494017303;
  constexpr double q0 = 1.28426009614491121, q1 = 0.468238212480865118,
                   q2 = 0.0659881378689285515, q3 = 0.00378239633202758244,
                   q4 = 7.29751555083966205e-5;
  constexpr double inv_sqrt_2pi = 0.398942280401432677939946059934;
  const D iy = 1.0 / y;
  const D s = iy * iy;  // not 1 / y^2: y^2 overflows past 1.3e154
  const D num = ((((p5 * s + p0) * s + p1) * s + p2) * s + p3) * s + p4;
  const D den = ((((s + q0) * s + q1) * s + q2) * s + q3) * s + q4;
  return (inv_sqrt_2pi - s * num / den) / y;
}

constexpr double NORMAL_CENTRE = 0.67448975;   // Cody's first break
constexpr double NORMAL_FAR = 5.656854249492380195;  // sqrt(32), his second

// The parts of the normal tail at y = |z|, y in [0, 1.896e154]: -y^2/2 as an
// exact head and a small tail, and the ratio Q(y) e^(y^2/2) (of the
// middle or far range; 1 in the centre, whose lanes take normal_centre).
template <class D>
[[gnu::always_inline]] inline void normal_parts(D y, D& head, D& tail, D& ratio) {
  const D yh = from(bits(y) & 0xfffffffff8000000ULL);  // 26 bits: yh^2 exact
  const D yl = y - yh;
  head = -((0.5 * yh) * yh);  // finite up to y = sqrt(2 DBL_MAX)
  tail = -0.5 * (yl * (y + yh));
  const auto centre = y <= NORMAL_CENTRE;
  const auto far = y > NORMAL_FAR;
  ratio = splat<D>(1.0);
  // Each range's ratio of y held inside that range, so the lanes outside
  // it neither overflow nor divide by 0.
  if (any_lane((y > NORMAL_CENTRE) & (y <= NORMAL_FAR)))
    ratio = normal_middle<D>(far ? splat<D>(NORMAL_FAR) : y);
  if (any_lane(far)) ratio = far ? normal_far<D>(far ? y : splat<D>(NORMAL_FAR)) : ratio;
  ratio = centre ? splat<D>(1.0) : ratio;
}

// Q(y) = e^(head + tail) ratio outside the centre; e^head is 0 below
// EXP_LOW, where head is held (and tail, up to 2^-26 head, dropped) so that
// exp_scaled may take it.
template <class D>
[[gnu::always_inline]] inline D normal_gauss(D head, D tail, D ratio) {
  const auto under = head < EXP_LOW;
  return exp_scaled<D>(under ? splat<D>(EXP_LOW) : head, under ? splat<D>(0.0) : tail, ratio);
}
}  // namespace detail

// ln x on the whole line: -infinity at +-0, NaN below 0 and for NaN,
// infinity at infinity. Error below 1 ulp (fdlibm's bound).
template <class D>
[[gnu::always_inline]] inline D ln_lanes(D x) {
  using namespace detail;
  const D xq = quiet(x, -1.0);  // NaN as a negative x: NaN
  const auto ok = (xq > 0.0) & (xq < INF);
  const D r = ln_positive<D>(ok ? xq : splat<D>(1.0));
  return ok ? r : (xq == 0.0 ? splat<D>(-INF) : (xq < 0.0 ? splat<D>(QNAN) : x));
}

// ln(1 + x): -infinity at -1, NaN below it and for NaN; x itself where
// |x| < 2^-54. Error below 1 ulp.
template <class D>
[[gnu::always_inline]] inline D log1p_lanes(D x) {
  using namespace detail;
  const D xq = quiet(x, -2.0);  // NaN as an x below -1: NaN
  const auto ok = (xq > -1.0) & (xq < INF);
  const D r = log1p_finite<D>(ok ? xq : splat<D>(0.0));
  return ok ? r : (xq == -1.0 ? splat<D>(-INF) : (xq < -1.0 ? splat<D>(QNAN) : x));
}

// e^x - 1 on the whole line: -1 below -60 (where it rounds to -1),
// infinity above EXP_HIGH, x itself where |x| < 2^-54.
template <class D>
[[gnu::always_inline]] inline D expm1_lanes(D x) {
  using namespace detail;
  constexpr double magic = 6755399441055744.0;  // 1.5 2^52
  constexpr double inv_ln2 = 1.44269504088896338700e+00;
  constexpr double P1 = 1.66666666666666019037e-01, P2 = -2.77777777770155933842e-03,
                   P3 = 6.61375632143793436117e-05, P4 = -1.65339022054652515390e-06,
                   P5 = 4.13813679705723846039e-08;
  const D xq = quiet(x, 0.0);
  const auto big = xq > EXP_HIGH;
  D xs = big ? splat<D>(0.0) : xq;
  xs = xs < -60.0 ? splat<D>(-60.0) : xs;
  // x = k ln 2 + r, r = hi - lo, as exp_scaled does (-87 <= k <= 1024).
  const D kd = (xs * inv_ln2 + magic) - magic;
  const D hi = xs - kd * LN2_HI;  // exact
  const D lo = kd * LN2_LO;
  const D r = hi - lo;
  const D t = r * r;
  const D c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  // hi - lo = r + rerr exactly (a two-sum: hi and lo may be close).
  const D bb0 = r - hi;
  const D rerr = (hi - (r - bb0)) + (-lo - bb0);
  // e^r - 1 = r + r^2/2 + q, q = r c / (2 - c) - r^2/2 formed without the
  // cancellation (r - c is exact); r^2/2 = b + bl with b exact (r split
  // in 26 bits and the rest).
  const D d = r - c;
  const D q = r * (r * c - 2.0 * d) / (2.0 * (2.0 - c));
  const D rh = from(bits(r) & 0xfffffffff8000000ULL);
  const D rl = r - rh;
  const D b = 0.5 * (rh * rh);
  const D bl = 0.5 * (rl * (r + rh));
  // r + b = w + werr exactly, 1 + w = h + l exactly (|w| < 1).
  const D w = r + b;
  const D bb1 = w - r;
  const D werr = (r - (w - bb1)) + (b - bb1);
  const D h = 1.0 + w;
  const D l = w - (h - 1.0);
  const D small = l + (werr + ((bl + q) + rerr));
  // Times 2^k as 2 2^(k-1) (2^1024 is not a double, 2 h 2^1023 is; 1 + r
  // stays below 1 at the top, where r is about -3e-14).
  const D scale = from(bits(kd + (magic + 1022.0)) << 52);
  const D H = (h + h) * scale, T = (small + small) * scale;
  // H - 1 = s + e exactly.
  const D s = H - 1.0;
  const D bb = s - H;
  const D e = (H - (s - bb)) + (-1.0 - bb);
  const D y = s + (e + T);
  const D res = fabs_bits(xs) < 0x1p-54 ? xs : y;
  return x != x ? x : (big ? splat<D>(INF) : res);
}

// ln(1 + e^x) on the whole line: e^x far below 0 (0 at -infinity), x
// far above. Error below 2 ulp.
template <class D>
[[gnu::always_inline]] inline D log1pexp_lanes(D x) {
  using namespace detail;
  const D xq = quiet(x, 0.0);
  const D e = exp_low_held<D>(from(bits(xq) | 0x8000000000000000ULL));  // e^-|x| in (0, 1]
  const D r = (xq > 0.0 ? xq : splat<D>(0.0)) + log1p_finite<D>(e);
  return x != x ? x : r;
}

// Q(z) = P(Z > z) for a standard normal Z, z on the whole line: 1 below
// -40, 0 where it underflows (z above about 38.5), subnormal between.
template <class D>
[[gnu::always_inline]] inline D normal_upper_lanes(D z) {
  using namespace detail;
  const D zq = quiet(z, 0.0);
  D y = fabs_bits(zq);
  y = y > 40.0 ? splat<D>(40.0) : y;
  D head, tail, ratio;
  normal_parts<D>(y, head, tail, ratio);
  const D g = normal_gauss<D>(head, tail, ratio);  // Q(y), outside the centre
  const auto centre = y <= NORMAL_CENTRE;
  D q = zq > 0.0 ? g : 1.0 - g;
  if (any_lane(centre)) q = centre ? 0.5 - normal_centre<D>(centre ? zq : splat<D>(0.0)) : q;
  return z != z ? z : q;
}

// ln Q(z), finite for every finite z: about -z^2/2 far above 0, -Q(-z)
// far below (-0 below -40). Error below 2 ulp.
template <class D>
[[gnu::always_inline]] inline D ln_normal_upper_lanes(D z) {
  using namespace detail;
  const D zq = quiet(z, 0.0);
  const D ay = fabs_bits(zq);
  // Past 1.896e154 -z^2/2 is within 1e-4 of -DBL_MAX or beyond (up to
  // 1.8961e154 it is still a double): -infinity there, by a select.
  const auto huge = (zq > 1.896e154);
  D y = huge ? splat<D>(1.0) : ay;
  const auto low = zq < -NORMAL_CENTRE;
  y = low & (y > 40.0) ? splat<D>(40.0) : y;
  D head, tail, ratio;
  normal_parts<D>(y, head, tail, ratio);
  const auto centre = y <= NORMAL_CENTRE;
  // One ln: of Q itself in the centre, of the ratio above it.
  D arg = ratio;
  if (any_lane(centre)) arg = centre ? 0.5 - normal_centre<D>(centre ? zq : splat<D>(0.0)) : arg;
  const D ln_arg = ln_positive<D>(arg);
  D r = centre ? ln_arg : head + (tail + ln_arg);
  if (any_lane(low)) {
    const D g = normal_gauss<D>(head, tail, ratio);  // Q(-z) below 1/4 in these lanes
    r = low ? log1p_finite<D>(low ? -g : splat<D>(0.0)) : r;
  }
  return z != z ? z : (huge ? splat<D>(-INF) : r);
}

}  // namespace exp_lanes
