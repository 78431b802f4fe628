// problib_lanes: what a family's rows in vector lanes are written with. The
// likelihood's row kernels (estimate/likelihood_flat.cpp) run the rows of a
// term several at a time: each family of the one list whose lanes column
// names a struct gives, in that struct beside its log forms,
//
//   NP              its parameter count;
//   LN_T            whether its rows read ln t (the time's logarithm, kept
//                   per data set by the kernels): its rows then need t > 0;
//   LNV, LN1MV      the parameters whose lnv and ln1mv fields its rows read
//                   (bit j for P[j]): the others are not formed per row;
//   VAL             (optional, every parameter where absent) those whose
//                   value v its rows read: a LOGLIN form's e^xb is formed
//                   only for them, and for those of the member val, where
//                   the struct has one (the values its rows read in this
//                   evaluation, set by prepare);
//   prepare(P, haz, fused)
//                   the constants of one evaluation from the parameters
//                   P[1..NP] that hold through the rows (ln Gamma of a
//                   shape, ln of a scale), fused the bit mask (1 << j) of
//                   the parameters that vary per row through a covariate
//                   form; false where the lanes do not take these
//                   parameters (a multiplier other than 1, a shape outside
//                   the lanes' range): the rows are then the value forms';
//   row(p, t, lt, exact, ok)
//                   ln f (exact) or ln S of the rows' lanes, D a double,
//                   v2d or v4d, p[1..NP] the parameters' lanes (value and
//                   logarithms, lane_param), clearing ok where a lane
//                   cannot be taken so (that row goes to the value forms).
//   TAIL_LATER      (optional) a censored row's ln S is tail(v) of a value v
//                   of the row alone (z for the normal laws): the struct
//                   then gives row_head(p, t, lt, exact, ok), ln f of the
//                   exact lanes and v of the censored ones, and tail(v),
//                   elementwise, so the block loop takes a block's
//                   censored rows together after its steps; with
//                   TAIL_CLASSES, tail_class_lanes(v) (each lane's class,
//                   a range of tail's formula) and TAIL_FILL[class] (a v
//                   of each) it puts them in one bucket a class, and with
//                   tail_many(c, v, n) (tail of n values of class c in
//                   place) a bucket is one call;
//   FLOOR_IN_LANES  (optional) the family's log forms raise no exception
//                   for a row the lanes take whose logarithm lies below
//                   the guard: the lanes then give such a row, far below
//                   it, the guard's value and count themselves;
//   READS_LN_T_ALONE (optional) the rows read lt and not t (the lognormal):
//                   where the kernel keeps the rows' kinds, no time column
//                   is read (the t passed is lt then).
//
// The scalar row (D = double) runs the same operations as the lanes, so a
// row gives the same bits either way. A struct may leave the interval rows
// (a window) to the value forms; a family that takes them in logarithms
// gives window(p, t1, lt1, t2, lt2, ok), ln(S(t1) - S(t2)) (the kernels
// call it, a row at a time, for an interval inside the support where a
// struct has it; none has yet).
//
// The elementary functions in lanes are exp_lanes' (numeric/exp_lanes.h,
// numeric/lanes_math.h): the same bits in one, two and four lanes.
//
// Callers: the family headers (problib_weibull.h, problib_*_lanes.h),
// estimate/likelihood_flat.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/exp_lanes.h"
#include "numeric/lanes_math.h"
#include "numeric/mathlib.h"
#include "numeric/problib_dist.h"

namespace fam_lanes {

// The lanes column of a family with no struct: its rows one at a time.
struct NOLANES {};

// The lanes of D: their count W, the comparison mask M, a value in every
// lane, and the mask operations (for D = double a mask is a bool).
template <class D>
struct lane_ops {
  static constexpr size_t W = sizeof(D) / sizeof(double);
  using M = decltype(D{} < D{});
  [[gnu::always_inline]] static D all(double x) {
    return exp_lanes::detail::splat<D>(x);
  }
  [[gnu::always_inline]] static M no(M a) {
    if constexpr (W == 1) return !a;
    else return ~a;
  }
  [[gnu::always_inline]] static D abs(D x) {
    if constexpr (W == 1) return __builtin_fabs(x);
    else
      return exp_lanes::detail::from(exp_lanes::detail::bits(x) & 0x7fffffffffffffffull);
  }
};
template <class D>
using mask_of = typename lane_ops<D>::M;
// Whether any lane of a mask is set: a row's branch that costs a call per
// lane (a censored row's tail) is taken only where a lane needs it.
template <class M>
[[gnu::always_inline]] inline bool any_lane(M m) {
  return exp_lanes::detail::any_lane(m);
}
template <class L>
constexpr unsigned val_of() {
  if constexpr (requires { L::VAL; }) return L::VAL;
  else return ~0u;
}
template <class L>
unsigned val_now(const L& fam) {
  if constexpr (requires { fam.val; }) return fam.val;
  else return 0u;
}
template <class D>
[[gnu::always_inline]] inline D all(double x) {
  return lane_ops<D>::all(x);
}

// Whether a row's result l keeps the digits the rows are held to (1e-13 of
// it, or of 1 below 1) where its terms' magnitudes add up to size: where
// they cancel further, the row is the value forms'.
template <class D>
[[gnu::always_inline]] inline mask_of<D> keeps_digits(D size, D l) {
  return size < 128.0 * (lane_ops<D>::abs(l) + 1.0);
}

// The parameter tests of prepare shared by the families, under the
// multiplier 1: a location P[1] finite and a scale P[2] positive and
// finite, each unless it is fused (then its lanes test it per row); a
// rate or scale P[1] positive and finite unless fused, beside a shape P[2]
// that holds through the rows, between 0 and 1e300 (where B ln x may
// overflow the value forms take the rows).
inline bool location_scale(const double* P, double h, unsigned fused) {
  return h == 1.0 && ((fused & 2u) || __builtin_fabs(P[1]) < INFPATTERN) &&
         ((fused & 4u) || (P[2] > 0.0 && P[2] < INFPATTERN));
}
inline bool scale_shape(const double* P, double h, unsigned fused) {
  return h == 1.0 && !(fused & 4u) && P[2] > 0.0 && P[2] < 1e300 &&
         ((fused & 2u) || (P[1] > 0.0 && P[1] < INFPATTERN));
}

// A parameter's lanes as a family row reads it: its value v, ln v and
// ln (1 - v). The kernels fill the fields of a parameter that holds
// through the rows once per evaluation, and those of a parameter of a
// covariate form per row from its linear predictor (ln v of a LOGLIN
// form as ln p + xb, those of a LOGISTIC form from the predictor itself);
// a field no row reads costs nothing (the rows are inlined).
template <class D>
struct lane_param {
  D v, lnv, ln1mv;
};

}  // namespace fam_lanes
