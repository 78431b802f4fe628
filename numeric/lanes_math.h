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
//   as the correction c / u (fdlibm's s_log1p.c; 1/u to 2e-4 by Newton
//   steps, as c is below an ulp of u); f = x itself where 1 + x
//   lies in [sqrt(2)/2, sqrt(2)), so ln(1 + x) is exact to the last bit of
//   a small x.
// - expm1: exp_lanes.h's reduction x = k ln 2 + r and its rational form
//   e^r - 1 = r + p (r = x - k ln 2 as hi - lo and their rounding error,
//   p small); then 2^k (1 + r + r^2/2 + q) - 1 with r^2/2 exact in two
//   parts, q = p - r^2/2 formed without cancellation, and 1 + r + r^2/2
//   and 2^k (...) - 1 each split into a sum and its exact error (Dekker's
//   and Knuth's two-sums), so the one cancellation of the formula (k = 1
//   and r near -ln 2 / 2, or k < 0) costs nothing.
// - log1pexp: ln(1 + e^x) = max(x, 0) + log1p(e^-|x|); log1pexp_both the
//   same at x and -x, which share e^-|x| and its log1p.
// - normal_upper: three ranges of y = |z|, each with the Gaussian factor
//   taken from -y^2/2 exactly (y = yh + yl, yh of 26 bits, -yh^2/2 exact,
//   -yl (y + yh)/2 handed to exp_scaled as the low part of its argument; a
//   rounded argument would cost up to y^2 ulps):
//   y <= 0.67448975: W. J. Cody's rational approximation (Math. Comp. 23
//   (1969) 631-637, the coefficients of his ANORM, ACM TOMS 19 (1993)
//   22-32) in z itself, 1/2 - z N(z^2)/D(z^2), written as 1/2 - z K - z s
//   W(s)/D(s) with z K's leading part exact;
//   up to y = sqrt 2 / 0.35: e^(-y^2/2 + v(y)), v a polynomial fit of
//   ln(Q e^(y^2/2)) in two pieces made with mpmath (tools/normal_tail_fit.py),
//   one Horner pass with the coefficients selected by lane;
//   beyond: fdlibm's erfc (s_erf.c), e^(-x^2 - 0.5625 + R(s)/S(s)) / x at
//   x = y / sqrt 2, its far ratio (rb/sb), s = 2/y^2 and 1/y each carried
//   with their rounding error.
//   z < 0: 1 - Q(|z|). A block of lanes computes only the ranges its
//   lanes fall in (the values are the same either way).
// - ln_normal_upper: the same parts: z > 0.67448975: -z^2/2 + v (- ln y
//   beyond sqrt 2 / 0.35) with no cancellation and no underflow; |z| <=
//   0.67448975: ln of Cody's centre as a sum of two doubles; z <
//   -0.67448975: log1p(-Q(-z)) with Q's last rounding error carried.
//   Over many values of one range (the row kernels' censored rows, a block
//   at a time): ln_normal_upper_range_many takes that range's pieces
//   alone, each stage over 16 vectors before the next (one range's chain,
//   the fit, e^x and log1p, is longer than the processor looks ahead); the
//   same bits as one vector at a time. log1pexp splits the same way.
// Errors, the worst found (tests/unit/num_lanes_math.cpp, against long double
// and, for the normal tail, against mpmath's values): ln 0.80 ulp, log1p
// 0.80, expm1 0.90, log1pexp 1.50, normal_upper 1.23, ln_normal_upper 1.51.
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
// 1/x to about 2e-4 for x positive and normal, without a division: the
// exponent reflected by an integer subtraction (within 12%), then two
// Newton steps. For corrections whose own size is an ulp.
template <class D>
[[gnu::always_inline]] inline D recip_rough(D x) {
  D r = from(0x7fde623822fc16e6ULL - bits(x));
  r = r * (2.0 - x * r);
  return r * (2.0 - x * r);
}
// b in the lanes where m holds, a in the others.
template <class D, class M>
[[gnu::always_inline]] inline D pick(M m, double a, double b) {
  return m ? splat<D>(b) : splat<D>(a);
}
// Whether any lane of a comparison holds.
template <class M>
[[gnu::always_inline]] inline bool any_lane(M m) {
  if constexpr (sizeof(M) <= sizeof(int)) {
    return m != 0;
  } else {
    // The lanes or'ed pairwise, written out (a loop over them is kept as a
    // loop through memory, a store and a load a lane, in each step that
    // asks).
    if constexpr (sizeof(M) == 2 * sizeof(double)) return (m[0] | m[1]) != 0;
    else return ((m[0] | m[1]) | (m[2] | m[3])) != 0;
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

// ln x + c for x positive and finite (subnormals included), c a small
// correction (ln(x + xl) = ln x + xl/x).
template <class D>
[[gnu::always_inline]] inline D ln_positive(D x, D c = D{}) {
  const auto sub = x < 0x1p-1022;
  D f, dk;
  // The factor selected, not the product: a large x times 2^54 overflows.
  log_reduce<D>(x * (sub ? splat<D>(0x1p54) : splat<D>(1.0)), f, dk);
  return log_core<D>(f, sub ? dk - 54.0 : dk, c);
}

// ln(1 + x) for x finite and above -1.
template <class D>
[[gnu::always_inline]] inline D log1p_finite(D x) {
  // Where 1 + x is in [sqrt(2)/2, sqrt(2)) no rounding: f = x, k = 0.
  const auto near0 = (x < 0x1.a827ap-2) & (x > -0x1.2bec5p-2);
  const D zero = splat<D>(0.0);
  D f = x, dk = zero, c = zero;
  if (any_lane(near0 == 0)) {
    const D u = 1.0 + x;
    D fu, dku;
    log_reduce<D>(u, fu, dku);
    // u's rounding error, the first term of ln(1 + x) - ln u; past 2^54
    // it is below the last place of the result.
    D cu = dku >= 2.0 ? 1.0 - (u - x) : x - (u - 1.0);
    const auto corrected = dku < 54.0;
    cu = corrected ? cu * recip_rough<D>(corrected ? u : splat<D>(1.0)) : zero;  // to 2e-4 is enough
    f = near0 ? x : fu;
    dk = near0 ? zero : dku;
    c = near0 ? zero : cu;
  }
  const D r = log_core<D>(f, dk, c);
  return fabs_bits(x) < 0x1p-54 ? x : r;  // x itself, -0 and subnormals kept
}

// Cody's ratios of the normal tail. In the centre, |z| <= NORMAL_CENTRE,
// Q(z) = 1/2 - z N(z^2)/D(z^2) as a sum qh + ql: N/D written as K + s
// W(s)/D(s) (K = N(0)/D(0) = a3/b3, W's coefficients a_i - K b_i, worked
// out once in high precision), K split so that z K's leading part and 1/2
// minus it are exact; what is rounded is then only the small s W/D part.
template <class D>
[[gnu::always_inline]] inline void normal_centre(D z, D& qh, D& ql) {
  constexpr double b0 = 47.20258190468824187, b1 = 976.09855173777669322,
                   b2 = 10260.932208618978205, b3 = 45507.789335026729956;
  constexpr double w0 = -3025.8302088905934, w1 = -228.37875105824855,
                   w2 = -16.595853630431044, w3 = -0.3332599424832252;
  constexpr double K_hi = 0.3989422768354416;  // 26 bits
  constexpr double K_lo = 3.5659910669664396e-09;
  const D s = z * z;
  const D W = ((w3 * s + w2) * s + w1) * s + w0;
  const D den = (((s + b0) * s + b1) * s + b2) * s + b3;
  const D zh = from(bits(z) & 0xfffffffff8000000ULL);
  const D zl = z - zh;
  const D p = zh * K_hi;  // exact, as zl K_hi is
  const D A = 0.5 - p;    // A + aerr = 1/2 - p exactly
  const D bb = A - 0.5;
  const D aerr = (0.5 - (A - bb)) + (-p - bb);
  const D rest = aerr - (zl * K_hi + z * (K_lo + s * W / den));
  qh = A + rest;
  ql = (A - qh) + rest;
}

// Between the centre and x = 1/0.35 (y = 4.0406), in two pieces split at
// x = 1.25 (y = 1.7678): ln(Q(y) e^(y^2/2)) = c0 + u M(u), u = y - 1.25 or
// y - 3 (exact in each piece), M of degree 16: Chebyshev fits made with
// mpmath (tools/normal_tail_fit.py; within 7e-18 of the function with the
// coefficients rounded), c0 a sum of two doubles. The pieces share one
// Horner pass, each lane selecting its piece's coefficients. Returns c0's
// high part plus u M(u) as v + vl, vl the rounding error and c0's low part.
struct NormalPiece {  // the piece's centre, c0 = c0h + c0l, m1..m17
  double centre, c0h, c0l, m[17];
};
constexpr NormalPiece NORMAL_PIECE[2] = {
    {1.25, -1.4663756772143182, -2.1893813880628624e-17,
     {-0.47881662733105396, 0.08610692661374857, -0.016438599672088654, 0.002807087007957797,
      -0.00037709984795536374, 2.5548500532232323e-05, 4.995218209963677e-06,
      -2.39926784491144e-06, 5.279288767909574e-07, -6.269554801007385e-08,
      -3.3595797079246996e-09, 3.9047194678975266e-09, -1.1051136170781858e-09,
      1.7619463514217206e-10, -5.1317180816566624e-12, -7.52421508498602e-12,
      2.831381846752345e-12}},
    {3.0, -2.1077262215103496, 6.354288985370421e-17,
     {-0.2830986549304365, 0.035279593392634055, -0.005245112138473534, 0.0007887727959199314,
      -0.00011315568206701911, 1.4819053012756855e-05, -1.6561389597713958e-06,
      1.2971461074471254e-07, 1.5564861344364759e-09, -3.3864056993480485e-09,
      8.881578635847587e-10, -1.6193454026621158e-10, 2.2628988018060107e-11,
      -2.2157866523305966e-12, 5.945085140232818e-14, 6.669132615367316e-14,
      -2.5039489672659937e-14}}};

// One piece's Horner pass over G vectors, each of whose lanes lie in that
// piece: its coefficients broadcast (a pass over lanes of both pieces
// selects each one), v and vl to their arrays. Each value takes the same
// operations in the same order for any G. The G chains are interleaved
// (one chain's adds wait on its products, which wait on its adds: alone
// it leaves the processor idle most of the time); the compiler would put
// them one after another again, and an empty asm after each step keeps
// them side by side where a D is one register (REG: a v4d is two in code
// built without AVX).
template <class D, int G, bool REG>
[[gnu::always_inline]] inline void normal_middle_piece_group(const D* y, const NormalPiece& A, D* v, D* vl) {
  D u[G], P[G];
#pragma GCC unroll 8
  for (int i = 0; i < G; i++) u[i] = y[i] - A.centre, P[i] = splat<D>(A.m[16]);
#pragma GCC unroll 16
  for (int k = 15; k >= 0; k--) {
    const D mk = splat<D>(A.m[k]);
#pragma GCC unroll 8
    for (int i = 0; i < G; i++) P[i] = mk + u[i] * P[i];
    if constexpr (REG)
#pragma GCC unroll 8
      for (int i = 0; i < G; i++) __asm__("" : "+x"(P[i]));
  }
  const D c0h = splat<D>(A.c0h);
#pragma GCC unroll 8
  for (int i = 0; i < G; i++) {
    const D q = u[i] * P[i];
    v[i] = c0h + q;
    const D bb = v[i] - c0h;
    vl[i] = ((c0h - (v[i] - bb)) + (q - bb)) + A.c0l;
  }
}
// The same of one vector.
template <class D>
[[gnu::always_inline]] inline D normal_middle_piece(D y, const NormalPiece& A, D& vl) {
  D v;
  normal_middle_piece_group<D, 1, false>(&y, A, &v, &vl);
  return v;
}
template <class D, class M>
[[gnu::always_inline]] inline D normal_middle(D y, M second, D& vl) {
  constexpr const NormalPiece &A = NORMAL_PIECE[0], &B = NORMAL_PIECE[1];
  if (!any_lane(second)) return normal_middle_piece<D>(y, A, vl);
  if (!any_lane(second == 0)) return normal_middle_piece<D>(y, B, vl);
  const D u = y - pick<D>(second, A.centre, B.centre);
  D P = pick<D>(second, A.m[16], B.m[16]);
#pragma GCC unroll 16
  for (int k = 15; k >= 0; k--) P = pick<D>(second, A.m[k], B.m[k]) + u * P;
  const D q = u * P;
  const D c0h = pick<D>(second, A.c0h, B.c0h);
  const D v = c0h + q;
  const D bb = v - c0h;
  vl = ((c0h - (v - bb)) + (q - bb)) + pick<D>(second, A.c0l, B.c0l);
  return v;
}

// fdlibm's erfc beyond x = 1/0.35 (s_erf.c): erfc(x) = e^(-x^2 - 0.5625 +
// R(s)/S(s)) / x, s = 1/x^2. Here x = y / sqrt 2, s = 2 / y^2: the ratio
// enters as an exponent, so its rounding costs a tenth of an ulp of Q.
template <class D>
[[gnu::always_inline]] inline D erfc_far_ratio(D s) {
  constexpr double rb0 = -9.86494292470009928597e-03, rb1 = -7.99283237680523006574e-01,
                   rb2 = -1.77579549177547519889e+01, rb3 = -1.60636384855821916062e+02,
                   rb4 = -6.37566443368389627722e+02, rb5 = -1.02509513161107724954e+03,
                   rb6 = -4.83519191608651397019e+02;
  constexpr double sb1 = 3.03380607434824582924e+01, sb2 = 3.25792512996573918826e+02,
                   sb3 = 1.53672958608443695994e+03, sb4 = 3.19985821950859553908e+03,
                   sb5 = 2.55305040643316442583e+03, sb6 = 4.74528541206955367215e+02,
                   sb7 = -2.24409524465858183362e+01;
  const D R = rb0 + s * (rb1 + s * (rb2 + s * (rb3 + s * (rb4 + s * (rb5 + s * rb6)))));
  const D S = 1.0 + s * (sb1 + s * (sb2 + s * (sb3 + s * (sb4 + s * (sb5 + s * (sb6 + s * sb7))))));
  return R / S;
}

constexpr double NORMAL_CENTRE = 0.67448975;          // Cody's first break
constexpr double NORMAL_MIDDLE = 1.7677669529663688;  // x = 1.25: the fit's second piece
constexpr double NORMAL_NEAR = 4.0406101782088432;    // x = 1/0.35: fdlibm's far ratio beyond

// -y^2/2 = head + tail, head = -yh^2/2 exact (yh the first 26 bits of y,
// yl the rest; finite up to y = sqrt(2 DBL_MAX)), tail = -yl (y + yh)/2.
template <class D>
[[gnu::always_inline]] inline void gauss_exponent(D y, D& yh, D& yl, D& head, D& tail) {
  yh = from(bits(y) & 0xfffffffff8000000ULL);  // 26 bits: yh^2 exact
  yl = y - yh;
  head = -((0.5 * yh) * yh);
  tail = -0.5 * (yl * (y + yh));
}

// The parts of the normal tail at y = |z| outside the centre, y up to
// sqrt(2 DBL_MAX): Q(y) = e^(head + tail + v) m, head = -yh^2/2 exact (yh the
// first 26 bits of y), tail = -yl (y + yh)/2 plus small corrections; up to
// y = NORMAL_NEAR v the fit of normal_middle, m = 1; beyond, v = R/S -
// (0.5625 + ln 2 / 2)'s high part, m = 1/y.
template <class D>
[[gnu::always_inline]] inline void normal_parts(D y, D& head, D& tail, D& v, D& m) {
  constexpr double c_hi = 0.5625 + 0.5 * LN2_HI, c_lo = 0.5 * LN2_LO;  // c_hi exact
  D yh, yl;
  gauss_exponent<D>(y, yh, yl, head, tail);
  const auto far = y > NORMAL_NEAR;
  const auto middle = (y > NORMAL_CENTRE) & (far == 0);
  m = splat<D>(1.0);
  v = splat<D>(0.0);
  // Each range's formula taken with y held inside the range, so the lanes
  // outside it neither overflow nor divide by 0.
  if (any_lane(middle)) {
    D vl;
    const D ym = middle ? y : splat<D>(1.25);
    const D vm = normal_middle<D>(ym, ym > NORMAL_MIDDLE, vl);
    v = middle ? vm : v;
    tail = middle ? tail + vl : tail;
  }
  if (any_lane(far)) {
    // 1/y = iy (1 + eps), eps = 1 - y iy taken exactly from 26-bit parts
    // (eps moves into the exponent); s = 2/y^2 from the same parts, rounded
    // once (2 iy^2 would be rounded twice, and R/S at s costs half that).
    const D iy = 1.0 / (far ? y : splat<D>(NORMAL_NEAR));
    const D ih = from(bits(iy) & 0xfffffffff8000000ULL);
    const D il = iy - ih;
    const D eps = (((1.0 - yh * ih) - yh * il) - yl * ih) - yl * il;
    const D i2 = ih * ih;  // exact
    const D s = 2.0 * (i2 + (il * (iy + ih) + 2.0 * (i2 * eps)));
    const D ratio = erfc_far_ratio<D>(s);
    // ratio - c_hi = w + werr exactly.
    const D w = ratio - c_hi;
    const D bb = w - ratio;
    const D werr = (ratio - (w - bb)) + (-c_hi - bb);
    v = far ? w : v;
    m = far ? iy : m;
    tail = far ? tail + ((werr - c_lo) + eps) : tail;
  }
}

// Q(y) = e^(head + tail + v) m outside the centre: head + v = H + Herr
// exactly (a two-sum), and exp_scaled takes H with tail + Herr as its low
// part. e^H is 0 below EXP_LOW, where H is held (and the low part, up to
// 2^-26 head, dropped) so that exp_scaled may take it.
template <class D>
[[gnu::always_inline]] inline void normal_gauss_arg(D head, D tail, D v, D& x, D& xlo) {
  const D H = head + v;
  const D bb = H - head;
  const D herr = (head - (H - bb)) + (v - bb);
  const auto under = H < EXP_LOW;
  x = under ? splat<D>(EXP_LOW) : H;
  xlo = under ? splat<D>(0.0) : tail + herr;
}
template <class D>
[[gnu::always_inline]] inline D normal_gauss(D head, D tail, D v, D m, D* low = nullptr) {
  D x, xlo;
  normal_gauss_arg<D>(head, tail, v, x, xlo);
  return exp_scaled<D>(x, xlo, m, low);
}
// Q in the centre as ln_positive takes it: qh and the correction ql / qh.
template <class D>
[[gnu::always_inline]] inline void normal_centre_ln_arg(D z, D& qh, D& corr) {
  D ql;
  normal_centre<D>(z, qh, ql);
  corr = ql * recip_rough<D>(qh);
}
// ln(1 - g - gl), Q(-z) = g + gl below 1/4: ln(1 - g) - gl / (1 - g), and
// gl (1 + g) is that to 6% of gl.
template <class D>
[[gnu::always_inline]] inline D ln_one_minus(D g, D gl) {
  return log1p_finite<D>(-g) - gl * (1.0 + g);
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

// ln(1 + e^x) = max(x, 0) + log1p(e^-|x|), its shared part in two steps,
// e = log1pexp_e(x) (the same at x and -x) and l = log1pexp_l(e), so that
// a caller may take each over many values before the next (each chain
// alone is longer than the processor looks ahead); log1pexp_from(x, l) is
// then log1pexp_lanes(x), log1pexp_both_from(x, l) log1pexp_both(x).
template <class D>
[[gnu::always_inline]] inline D log1pexp_e(D x) {
  using namespace detail;
  return exp_low_held<D>(from(bits(quiet(x, 0.0)) | 0x8000000000000000ULL));  // e^-|x| in (0, 1]
}
template <class D>
[[gnu::always_inline]] inline D log1pexp_l(D e) {
  return detail::log1p_finite<D>(e);
}
template <class D>
[[gnu::always_inline]] inline D log1pexp_from(D x, D l) {
  using namespace detail;
  const D xq = quiet(x, 0.0);
  const D r = (xq > 0.0 ? xq : splat<D>(0.0)) + l;
  return x != x ? x : r;
}

// ln(1 + e^x) on the whole line: e^x far below 0 (0 at -infinity), x
// far above. Error below 2 ulp.
template <class D>
[[gnu::always_inline]] inline D log1pexp_lanes(D x) {
  return log1pexp_from<D>(x, log1pexp_l<D>(log1pexp_e<D>(x)));
}

// ln(1 + e^x) and ln(1 + e^-x) together, the bits of log1pexp_lanes at x
// and at -x, from their one exponential e^-|x| and its one log1p (a
// logistic probability's ln P and ln(1 - P)).
template <class D>
[[gnu::always_inline]] inline void log1pexp_both_from(D x, D l, D& up, D& down) {
  using namespace detail;
  const D xq = quiet(x, 0.0), nx = -x, nxq = -xq;
  const D ru = (xq > 0.0 ? xq : splat<D>(0.0)) + l, rd = (nxq > 0.0 ? nxq : splat<D>(0.0)) + l;
  up = x != x ? x : ru;
  down = nx != nx ? nx : rd;
}
template <class D>
[[gnu::always_inline]] inline void log1pexp_both(D x, D& up, D& down) {
  log1pexp_both_from<D>(x, log1pexp_l<D>(log1pexp_e<D>(x)), up, down);
}

// Q(z) = P(Z > z) for a standard normal Z, z on the whole line: 1 below
// -40, 0 where it underflows (z above about 38.5), subnormal between.
template <class D>
[[gnu::always_inline]] inline D normal_upper_lanes(D z) {
  using namespace detail;
  const D zq = quiet(z, 0.0);
  D y = fabs_bits(zq);
  y = y > 40.0 ? splat<D>(40.0) : y;
  D head, tail, v, m;
  normal_parts<D>(y, head, tail, v, m);
  const auto centre = y <= NORMAL_CENTRE;
  D q = splat<D>(0.0);
  if (any_lane(centre == 0)) {
    const D g = normal_gauss<D>(head, tail, v, m);  // Q(y), outside the centre
    q = zq > 0.0 ? g : 1.0 - g;
  }
  if (any_lane(centre)) {
    D qh, ql;
    normal_centre<D>(centre ? zq : splat<D>(0.0), qh, ql);
    q = centre ? qh : q;
  }
  return z != z ? z : q;
}

// The ranges of z in which ln_normal_upper_lanes takes different pieces:
// 0 far below 0 (the far ratio and log1p), 1 and 2 below the centre (the
// middle fit's second piece and its first, and log1p), 3 the centre
// (Cody's ratio and ln), 4 and 5 the middle fit's first piece and its
// second, 6 far above (the far ratio and ln). Lanes of one range take its
// pieces alone; a value is the same bits in any company. FILL holds a z of
// each.
constexpr int LN_NORMAL_UPPER_RANGES = 7;
inline constexpr double LN_NORMAL_UPPER_FILL[LN_NORMAL_UPPER_RANGES] = {-5.0, -3.0, -1.25, 0.0,
                                                                        1.25, 3.0,  5.0};
[[gnu::always_inline]] inline int ln_normal_upper_range(double z) {
  using namespace detail;
  return int(z >= -NORMAL_NEAR) + int(z >= -NORMAL_MIDDLE) + int(z >= -NORMAL_CENTRE) +
         int(z > NORMAL_CENTRE) + int(z > NORMAL_MIDDLE) + int(z > NORMAL_NEAR);
}
// The same in lanes: each lane's range as an integer (a comparison's lanes
// are -1 where it holds).
template <class D>
[[gnu::always_inline]] inline auto ln_normal_upper_range_lanes(D z) {
  using namespace detail;
  return -((((z >= -NORMAL_NEAR) + (z >= -NORMAL_MIDDLE)) + ((z >= -NORMAL_CENTRE) + (z > NORMAL_CENTRE))) +
           ((z > NORMAL_MIDDLE) + (z > NORMAL_NEAR)));
}

// ln Q(z), finite for every finite z: about -z^2/2 far above 0, -Q(-z)
// far below (-0 below -40).
template <class D>
[[gnu::always_inline]] inline D ln_normal_upper_lanes(D z) {
  using namespace detail;
  const D zq = quiet(z, 0.0);
  const D ay = fabs_bits(zq);
  // Past sqrt(2 DBL_MAX) -z^2/2 is not a double: -infinity there, by a
  // select. Below it the sum with the small terms rounds to a double.
  const auto huge = (zq > 1.8961503816218352e154);
  D y = huge ? splat<D>(1.0) : ay;
  const auto low = zq < -NORMAL_CENTRE;
  y = low & (y > 40.0) ? splat<D>(40.0) : y;
  D head, tail, v, m;
  normal_parts<D>(y, head, tail, v, m);
  const auto centre = y <= NORMAL_CENTRE;
  // One ln: of Q itself in the centre, of m (1/y) beyond the middle.
  D arg = m, corr = splat<D>(0.0);
  if (any_lane(centre)) {
    D qh, qc;
    normal_centre_ln_arg<D>(centre ? zq : splat<D>(0.0), qh, qc);
    arg = centre ? qh : arg;
    corr = centre ? qc : corr;
  }
  // m is 1 in the middle range, whose ln is +0: a block with no lane in
  // the centre or beyond it needs no ln.
  D ln_arg = splat<D>(0.0);
  if (any_lane(centre | (y > NORMAL_NEAR))) ln_arg = ln_positive<D>(arg, corr);
  D r = centre ? ln_arg : head + (tail + (v + ln_arg));
  if (any_lane(low)) {
    D gl;
    const D g = normal_gauss<D>(head, tail, v, m, &gl);
    r = low ? ln_one_minus<D>(low ? g : splat<D>(0.0), gl) : r;
  }
  return z != z ? z : (huge ? splat<D>(-INF) : r);
}

// ln_normal_upper_lanes of n values all of range c (ln_normal_upper_range;
// none a NaN), in place, n a multiple of D's lanes: each value the same
// bits, the range's own pieces alone, each stage over 16 vectors before
// the next (the chains of one value are longer than the processor looks
// ahead), the fit's Horner passes 8 vectors side by side. Below the
// centre: the fit, then e^x, then log1p; the centre: Cody's ratio, then
// ln; the middle: the fit alone; far out (few rows), a vector at a time.
// REG: a D is one register in the caller's code (normal_middle_piece_group).
template <class D, bool REG = (sizeof(D) <= 16)>
[[gnu::always_inline]] inline void ln_normal_upper_range_many(int c, double* x, size_t n) {
  using namespace detail;
  constexpr size_t W = sizeof(D) / sizeof(double), CHUNK = 16, G = 8;
  const NormalPiece& piece = NORMAL_PIECE[c == 1 || c == 5 ? 1 : 0];
  if (c == 0 || c == 6) {
    for (size_t g = 0; g < n; g += W) {
      D z;
      __builtin_memcpy(&z, x + g, sizeof z);
      z = ln_normal_upper_lanes<D>(z);
      __builtin_memcpy(x + g, &z, sizeof z);
    }
    return;
  }
  D a[CHUNK], b[CHUNK], y[CHUNK], head[CHUNK];
  for (size_t at = 0; at < n; at += CHUNK * W) {
    const size_t nv = (n - at < CHUNK * W ? n - at : CHUNK * W) / W;
    double* xs = x + at;
    if (c == 3) {
      for (size_t i = 0; i < nv; i++) {
        D z;
        __builtin_memcpy(&z, xs + i * W, sizeof z);
        normal_centre_ln_arg<D>(z, a[i], b[i]);
      }
    } else {
      // The middle fit's Horner passes G vectors at a time (a[i] v, b[i]
      // its low part), then each value's exponent: head and tail.
      for (size_t i = 0; i < nv; i++) {
        D z;
        __builtin_memcpy(&z, xs + i * W, sizeof z);
        y[i] = fabs_bits(z);
      }
      size_t i = 0;
      for (; i + G <= nv; i += G) normal_middle_piece_group<D, int(G), REG>(y + i, piece, a + i, b + i);
      for (; i < nv; i++) a[i] = normal_middle_piece<D>(y[i], piece, b[i]);
      for (i = 0; i < nv; i++) {
        D yh, yl, tail;
        gauss_exponent<D>(y[i], yh, yl, head[i], tail);
        tail = tail + b[i];
        if (c >= 4) {
          const D r = head[i] + (tail + (a[i] + splat<D>(0.0)));
          __builtin_memcpy(xs + i * W, &r, sizeof r);
        } else {
          normal_gauss_arg<D>(head[i], tail, a[i], a[i], b[i]);
        }
      }
      if (c >= 4) continue;
      for (i = 0; i < nv; i++) a[i] = exp_scaled<D>(a[i], b[i], splat<D>(1.0), &b[i]);
    }
    for (size_t i = 0; i < nv; i++) {
      const D r = c == 3 ? ln_positive<D>(a[i], b[i]) : ln_one_minus<D>(a[i], b[i]);
      __builtin_memcpy(xs + i * W, &r, sizeof r);
    }
  }
}

}  // namespace exp_lanes
