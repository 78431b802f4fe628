// problib_weibull.h: the steps of the Weibull law (scale A, shape B) under
// the multiplier 1, as inline forms. WEIBULL_PDF and WEIBULL_SDF
// (problib_lifetime.cpp) run them with the tests on the shape made where
// each call meets them; the likelihood's row kernel (WEIBULL_ROWS, for the
// rows of one evaluation, whose A and B hold through them) makes those tests
// once. Every operation on a row's own value is the same, in the same
// order, so the results are the same bits, and a fault a row raises is
// raised at that row.
//
// The log forms (ln S, ln f from ln(T/A), below) serve WEIBULL_LNSDF and
// WEIBULL_LNPDF, and WEIBULL_LANES the likelihood's rows in the log modes.
//
// Callers: problib_lifetime.cpp, estimate/likelihood_flat.cpp.
#pragma once
#include <cstdint>

#include "numeric/exp_lanes.h"
#include "numeric/mathlib.h"
#include "numeric/problib_lanes.h"

namespace problib_weibull {

// Whether PWR(x, y) with x > 0 finite is e^(y ln x), decided in a few
// instructions for the exponents a fit meets: y strictly between -2^31 and
// 32767 and not a whole number (which leaves out 0, 1, -1 and the
// sentinels). For the exponents outside that range the answer is "do not
// know" and the caller goes to PWR, which decides them itself.
inline bool by_log(double y) {
  return y > -2147483648.0 && y < 32767.0 && y != double(int32_t(y));
}
inline bool log_base(double x) { return x > 0.0 && x != INFPATTERN; }

// PWR(x, y), its e^(y ln x) taken here where log_base(x) and by_log(y)
// (y_by_log() gives it) say that is what PWR would take: the same
// operations, so the same bits.
template <class BY_LOG>
inline double pow_by(double x, double y, BY_LOG y_by_log) {
  if (log_base(x) && y_by_log()) return TRUNCEXP(y * masked_ln(x));
  return PWR(x, y);
}

// ---- Far from the body
// The value forms' steps (x = T/A, x^B, x^(B-1), B x^(B-1) / A) stay inside
// the double range where T > 0 and A are normal with exponents within
// +-1000 and +-300, and max(B, 1) times the size of x's binary exponent
// (plus one) is below 600: judged from the exponent bits, with no division
// and no logarithm. Elsewhere (a scale of 1e-300, a time of 1e300, a shape
// of 1e4 or at the sentinel) the law is taken from logarithms, where
// nothing overflows.
inline int exponent_field(double x) { return int((__builtin_bit_cast(uint64_t, x) >> 52) & 0x7ff); }
inline bool steps_in_range(double T, double A, double B) {
  if (!(B > 0.0)) return true;  // no law: the formulas as they stand
  const int eT = exponent_field(T) - 1023, eA = exponent_field(A) - 1023;
  if (!(eT > -1000 && eT < 1000 && eA > -300 && eA < 300)) return false;
  // x in [2^(eT - eA - 1), 2^(eT - eA + 1)): above 1/2 its powers grow with
  // B, below 1 only x^(B-1) with B < 1 does (x^B underflows harmlessly).
  if (eT >= eA) return eT - eA < 1000 && B < 600.0 / double(eT - eA + 1);
  const int k = eA - eT;
  return k < 1000 && (B >= 1.0 || 1.0 - B < 600.0 / double(k + 1));
}

// z = e^(B u) = (T/A)^B from u = ln(T/A), +oo where it passes the double
// range, for any shape up to the sentinel: B u is formed only where it
// cannot overflow, and where it is below -746 its exponential is 0, as
// TRUNCEXP would give it.
inline double z_of(double B, double u) {
  const double au = __builtin_fabs(u);
  if (au >= 1.0 && B > (u > 0.0 ? 709.78 : 746.0) / au) return u > 0.0 ? __builtin_inf() : 0.0;
  const double w = B * u;
  return w < 709.78 ? TRUNCEXP(w) : __builtin_inf();
}
// ln f = ln B - ln A + (B - 1) u - z, -oo where z or (B - 1) u passes the
// double range (the density is 0 there).
inline double ln_density_u(double lnA, double B, double lnB, double u) {
  const double z = z_of(B, u), au = __builtin_fabs(u);
  if (z == __builtin_inf() || (au > 1.0 && B > 1e307 / au)) return -__builtin_inf();
  return (lnB - lnA) + (B - 1.0) * u - z;
}
// u = ln T - ln A, for T > 0 and A > 0 anywhere in the double range.
inline double far_u(double T, double A) { return masked_ln(T) - masked_ln(A); }
// S and f at T > 0 outside steps_in_range; a density past the double range
// is the infinity sentinel, as at the pole.
inline double far_survival(double T, double A, double B) { return TRUNCEXP(-z_of(B, far_u(T, A))); }
inline double far_density(double T, double A, double B) {
  const double l = ln_density_u(masked_ln(A), B, masked_ln(B), far_u(T, A));
  return l < 709.78 ? TRUNCEXP(l) : INFPATTERN;
}

// S(T) = e^-((T/A)^B); by_log_b() is by_log(B).
template <class BY_LOG>
inline double survival(double T, double A, double B, BY_LOG by_log_b) {
  if (T < 0.0) return 1.0;
  if (T > 0.0 && !steps_in_range(T, A, B)) [[unlikely]]
    return far_survival(T, A, B);
  return TRUNCEXP(-pow_by(T / A, B, by_log_b));
}

// f(T) = e^-(x^B) B x^(B-1) / A, x = T/A, with x^B and x^(B-1) from one
// logarithm of x where PWR would take both by it; B1 is B - 1. lt1() is
// B < 1 (the density's limit at the origin is then infinite), pair() is
// by_log(B) && by_log(B1). DECIDED: lt1() and b1_zero() (B1 = 0) are known
// for the rows (a shape that is a number), so they are tested first, where
// they spare a test of T or x; otherwise B1 = 0 is tested here and B < 1,
// a test that raises the invalid operation for a shape not a number, only
// where T = 0, as the density always made them.
template <bool DECIDED = false, class LT1, class PAIR, class B1_ZERO>
inline double density(double T, double A, double B, double B1, LT1 lt1, PAIR pair, B1_ZERO b1_zero) {
  double f = 0.0;
  if (DECIDED ? (lt1() && T == 0.0) : (T == 0.0 && lt1()))
    f = INFPATTERN;  // the density's limit at the origin
  else if (T > 0.0 && !steps_in_range(T, A, B)) [[unlikely]]
    f = far_density(T, A, B);
  else if (!(T < 0.0)) {
    const double x = T / A;
    double zb, zb1;
    if (DECIDED ? (b1_zero() && x == 0.0) : (x == 0.0 && B1 == 0.0)) {
      zb = PWR(x, B);
      zb1 = 1.0;
    } else if (log_base(x) && pair()) {
      // PWR_PAIR's own steps where it takes the logarithm.
      const double l = masked_ln(x);
      zb = TRUNCEXP(B * l);
      zb1 = TRUNCEXP(B1 * l);
    } else {
      PWR_PAIR(x, B, B1, zb, zb1);
    }
    f = TRUNCEXP(-zb) * B * zb1 / A;
  }
  return f;
}

// The rows of one evaluation: A and B with the tests on B made once.
// prepare is false where the rows must call WEIBULL_PDF and WEIBULL_SDF
// through the kernels' test of the law's domain: a multiplier other than
// 1, a scale not above 0 (0 the point mass at 0, below it no law) or a
// shape not above 0 (no law: its density is negative).
struct WEIBULL_ROWS {
  double A, B, B1;
  bool lt1, pair, b_by_log, b1_zero;
  bool prepare(const double* P, double h) {
    const double a = P[1], b = P[2];
    if (!(a > 0.0 && b > 0.0) || !(h == 1.0)) return false;
    A = a, B = b, B1 = b - 1.0;
    lt1 = b < 1.0;
    b1_zero = B1 == 0.0;
    b_by_log = by_log(b);
    pair = b_by_log && by_log(B1);
    return true;
  }
  double pdf(double T) const {
    return density<true>(
        T, A, B, B1, [this] { return lt1; }, [this] { return pair; }, [this] { return b1_zero; });
  }
  double sdf(double T) const {
    return survival(T, A, B, [this] { return b_by_log; });
  }
};

// ---- The log forms
// With u = ln(T/A) and z = (T/A)^B = e^(B u): ln S = -z and
// ln f = ln B - ln A + (B - 1) u - z, one exponential and no logarithm of
// a value that may underflow. z is held at infinity where B u passes the
// largest exponent (ln S is then below the double range), so nothing
// overflows. The likelihood's rows give ln A from the scale's form (ln a +
// the covariates' sum) and ln T from the data, and call these directly.
// (z_of and ln_density_u, above, are these forms for any shape.)
// ln S at T > 0 finite from u = ln T - ln A.
inline double ln_survival_u(double B, double u) { return -z_of(B, u); }
// The rows in the log modes, several at a time (numeric/problib_lanes.h):
// the shape B and its logarithm hold through the rows, taken where B is a
// positive finite number and the multiplier is 1 (elsewhere the rows take
// the value forms, with their tests); the scale's logarithm ln A comes per
// row (ln a + the covariates' sum of a LOGLIN scale) and ln T from the
// data. z = e^(B u) is exp_lanes' exponential, the same bits in one lane,
// two or four; a lane where B u reaches 709.78 (z would overflow, as the
// value forms' power does) is left to the value forms, and so is one whose
// ln A is not finite.
struct WEIBULL_LANES {
  // The value forms' rows of one evaluation (the kernels' other rows).
  using value_rows = WEIBULL_ROWS;
  static constexpr int NP = 2;
  static constexpr bool LN_T = true;
  static constexpr unsigned LNV = 2u, LN1MV = 0u;  // the p[j] fields read: bit j
  double B, B1, lnB;
  bool prepare(const double* P, double h, unsigned fused) {
    if (!fam_lanes::scale_shape(P, h, fused)) return false;
    const double b = P[2];
    B = b, B1 = b - 1.0, lnB = masked_ln(b);
    return true;
  }
  template <class D>
  [[gnu::always_inline]] D row(const fam_lanes::lane_param<D>* p, D, D lt,
                               fam_lanes::mask_of<D> exact, fam_lanes::mask_of<D>& ok) const {
    const D lnA = p[1].lnv;
    const D u = lt - lnA;
    const D w = B * u;
    const auto small = w < 709.78;
    ok &= small;
    const D z = exp_lanes::exp_low_held(small ? w : fam_lanes::all<D>(0.0));
    const D e = ((lnB - lnA) + B1 * u) - z;
    return exact ? e : -z;
  }
};

// u = ln(T/A) for T > 0 finite and A > 0 finite: one logarithm of the
// ratio where it cannot leave the double range, else the difference.
inline double ln_ratio(double T, double A) {
  if (T > 1e-150 && T < 1e150 && A > 1e-150 && A < 1e150) return masked_ln(T / A);
  return masked_ln(T) - masked_ln(A);
}

}  // namespace problib_weibull

namespace fam_lanes {
using problib_weibull::WEIBULL_LANES;
}  // namespace fam_lanes
