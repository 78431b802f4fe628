// quantile: the parts that turn a probability into a value of a
// distribution — QUANTILE (CALLQUANTILE), PPDF (CALLPPDFFUNC through
// CALLPPDF), QDF (CALLQDF) and PHAZARD (CALLPHAZARD) — and SOLVEQUANTILE,
// the root search of the survival function for the types without a closed
// form, and df_quantile, the same quantile for a caller without a node.
//
// Callers: RFUNC for the node kinds P_QUANT, P_PPDF, P_QDF, P_PHAZARD; the
// distribution tests (df_quantile). Each call keeps no state and allocates
// nothing; the root search polls the keyboard between iterations and may
// open the inspector.
#include <cmath>
#include <cstdint>

#include "estimate/estimate.h"
#include "interp/inspector.h"
#include "estimate/pdfs.h"
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/brent.h"
#include "interp/funct.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/problib.h"

namespace {

// The node's slots: 1 the probability, 2 and 3 the bounds, 4 the criterion,
// 5 the iteration limit, then the parameters and the optional multiplier.
struct qnode {
  DF_TYPES code;
  PARAM_ARRAY_TYPE P;
  double haz;
};

// Reads the parameters and the multiplier of the node into q.
void read_params(FUNC_PTR F, qnode& q) {
  q.code = DF_TYPES(F->SUBFUNC);
  const DF_INFO_REC& r = DF_INFO[q.code < DF_END ? q.code : DF_UNDEF];
  for (int j = 0; j <= 6; j++) q.P[j] = 0.0;
  for (int j = 1; j <= r.N; j++) q.P[j] = F->ARG[5 + j].F ? RFUNC(F->ARG[5 + j].F) : 0.0;
  q.haz = 1.0;
  if (r.HASHAZ && F->ARG[6 + r.N].F) q.haz = RFUNC(F->ARG[6 + r.N].F);
}

// F(k) = P(X <= k) of a count law in its lower tail, where 1 - S(k) would
// keep only the rounding of S near 1: the probabilities summed from k down,
// where they fall away from the mode, until one adds nothing.
double lower_count_cdf(DF_TYPES code, double k, const PARAM_ARRAY_TYPE& P, double lo) {
  // A wide Thomas law (as its survival takes one: a mean past 1e4 or
  // clusters of 1e4 offspring and more) has a bulk of O(sd) counts, one
  // density each: its lower side comes from the count of clusters instead.
  if (code == DF_THOMAS && (P[2] >= 1e4 || P[1] > 1e4 / (1.0 + P[2]))) {
    if (k < lo) return 0.0;
    const double K = std::fmin(std::nearbyint(k), 2147483647.0);
    return TRUNCEXP(THOMAS_LNCDF(static_cast<int32_t>(K), P[1], P[2]));
  }
  // The urn law of many draws (the dispatch's count, held at 2^31 - 1): the
  // law's own lower side, which runs on its mixture where the sum is wide.
  if (code == DF_POLYAEGGENBERGER && std::nearbyint(P[2]) > 10000.0) {
    if (k < lo) return 0.0;
    const double K = std::fmin(std::nearbyint(k), 2147483647.0);
    const double N = std::fmin(std::nearbyint(P[2]), 2147483647.0);
    return TRUNCEXP(POLYAEGGENBERGER_LNCDF(static_cast<int32_t>(K), P[1], static_cast<int32_t>(N), P[3]));
  }
  double sum = 0.0;
  int zeros = 0;
  // Counts past 2^31 are held at 2^31 - 1 by the dispatch (the geometric's
  // at 2^53, where a step of 1 still moves): the sum starts there.
  const double top = code == DF_GEOMETRIC ? 9007199254740992.0 : 2147483647.0;
  for (double j = std::fmin(std::nearbyint(k), top); j >= lo; j -= 1.0) {
    const double f = STD_PDF(code, j, P, 1.0);
    if (f == 0.0) {
      if (++zeros >= 3) break;  // below the support, or underflowed with all beneath it
      continue;
    }
    zeros = 0;
    sum += f;
    if (f < sum * 1e-17) break;
    if ((int64_t(j) & 4095) == 0) poll_inspector("Solvequantile");
  }
  return sum;
}

// Where the lower side of a count law is this small its distribution function
// is the sum of its probabilities; above it 1 - S keeps every digit that
// matters.
constexpr double LOWER_COUNT_SUM = 1e-3;

// The count returned for the root r of a count law's survival: the
// smallest count k of the support with S(k) = P(X > k) at most the target
// 1 - level, the usual lower-tail quantile (the level 0 gives the support's
// first count), that is F(k) at least the level, tested so where the lower
// side is the small one. The root lies near the half-way point below that
// count, so the integer part of r is one short of it; the few steps here
// make the answer exact whatever side of the step the search ended on.
double count_quantile(double r, double level, DF_TYPES code, const PARAM_ARRAY_TYPE& P) {
  double min_t, max_t;
  SET_MIN_MAX_T(DF_INFO[code].T_CNS, P, min_t, max_t);
  const double lo = ISNEGINF(min_t) ? 0.0 : std::ceil(min_t);
  const double target = 1.0 - level;
  const bool by_sum = level < LOWER_COUNT_SUM;
  auto below = [&](double k) {  // F(k) is short of the level
    if (by_sum) return lower_count_cdf(code, k, P, lo) < level;
    return STD_SDF(code, k, P, 1.0) > target;
  };
  double k = std::floor(r);
  if (k < lo) k = lo;
  for (int i = 0; i < 64 && !(ISINF(k) || k >= max_t) && below(k); i++) k += 1.0;
  for (int i = 0; i < 64 && k - 1.0 >= lo && !below(k - 1.0); i++) k -= 1.0;
  return k;
}

// The laws of the root search whose support has a top (every other one runs
// on to +oo), and those whose support has no bottom. At the level 1 (or 0)
// the quantile is the support's end: where the end is finite, the search
// finds it, since the survival there is exactly 0 (or 1); where it is
// infinite, the survival only underflows to 0 (or rounds to 1) somewhere,
// and the search would return that arbitrary point, so the end is the
// sentinel itself (or the bound given on that side).
bool bounded_above(DF_TYPES code) {
  switch (code) {
    case DF_BETA:
    case DF_DISK:
    case DF_RAISEDCOSINE:
    case DF_VONMISES:
    case DF_POLYAEGGENBERGER:
    case DF_NEGHYPERGEOMETRIC:
    case DF_BINOMIAL:
    case DF_HYPERGEOMETRIC: return true;
    default: return false;
  }
}

bool unbounded_below(DF_TYPES code) {
  return code == DF_GAUSSIAN || code == DF_ASYMPTOTICRANGE || code == DF_COMPOUNDEXTREME;
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_quantile(DF_TYPES code) {
  FATALERROR(E_FUNCT, MSTRING("Cannot call QUANTILE function for ") + DF_INFO[code].NAME);
}

constexpr double HALF_PI = 1.5707963267948966;

// The distribution function F(x) of a continuous law in its lower tail,
// where 1 - S(x) would keep only the rounding of S near 1: the density's
// integral up to x, by double-exponential quadrature (Takahasi and Mori),
// the step halved until the sum settles. Near the support's finite end
// tanh-sinh on [lo, x], whose nodes crowd both ends (an integrable
// singularity at lo is fine); otherwise exp-sinh over the distance v = x - t
// in units of s, the tail's length F / f at the root (the level over the
// density at x), the nodes crowding v = 0 and running out to where the
// density has no share left.
class lower_tail {
 public:
  lower_tail(DF_TYPES code, const PARAM_ARRAY_TYPE& P, double lo) : code_(code), P_(P), lo_(lo) {}

  double F(double x, double level) const {
    if (!(x > lo_)) return 0.0;
    const double fx = f(x);
    if (fx < 2.2250738585072014e-308) {
      // The density below the normal range at x where F need not be (a scale
      // of 1e300: F = 1e-300 over a tail of 1e150): the integral of
      // e^(ln f - ln f(x)), whose value at x is 1, times f(x) in logarithms.
      const double L = STD_LNPDF(code_, x, P_, 1.0);
      if (L < -700.0 && L > -1e300) {
        const double ll = masked_ln(level) - L;  // ln(level / f(x))
        lnscale_ = L;
        scaled_ = true;
        const double v = integral(x, 1.0, ll < 700.0 ? TRUNCEXP(ll) : TRUNCEXP(700.0));
        scaled_ = false;
        if (!(v > 0.0)) return 0.0;
        const double lF = L + masked_ln(v);
        return lF < 0.0 ? TRUNCEXP(lF) : 1.0;
      }
    }
    return integral(x, fx, level);
  }

 private:
  // F(x) from the density fx at x (in the units of f) and the level.
  double integral(double x, double fx, double level) const {
    double s = fx > level * 1e-290 ? level / fx : 0.0;
    const double span = ISNEGINF(lo_) ? INFPATTERN : x - lo_;
    if (!(s > 0.0) || !std::isfinite(s) || s > span) s = span < INFPATTERN ? span : 1.0;
    // (span / 64 for 64 s: spans reach the top of the range)
    if (span < INFPATTERN && span / 64.0 <= s) return tanh_sinh(x);
    double v = exp_sinh(x, s, span);
    // once more at the scale the first pass found, if it was far off
    const double s2 = fx > v * 1e-290 ? v / fx : 0.0;
    if (s2 > 0.0 && std::isfinite(s2) && (s2 > 8.0 * s || s2 < s / 8.0)) {
      if (span < INFPATTERN && span / 64.0 <= s2) return tanh_sinh(x);
      v = exp_sinh(x, s2, span);
    }
    return v;
  }

  // the density, or e^(ln f - lnscale_) while a scaled integral runs
  double f(double t) const {
    if (!scaled_) return STD_PDF(code_, t, P_, 1.0);
    const double d = STD_LNPDF(code_, t, P_, 1.0) - lnscale_;
    return d < 700.0 ? TRUNCEXP(d) : TRUNCEXP(700.0);
  }

  // The sum of node(u) over u = k h: every k on the first pass, the odd k
  // (the new nodes of a halved step) after it, marching out from 0 each way
  // until three terms in a row add nothing or the node says the range ends.
  template <class NODE>
  static double de_pass(double h, bool first, NODE& node) {
    double sum = 0.0, t = 0.0;
    if (first && node(0.0, t)) sum = t;
    for (int dir = -1; dir <= 1; dir += 2) {
      int small = 0;
      for (int k = 1; k * h <= 6.5; k += first ? 1 : 2) {
        if (!node(dir * k * h, t)) break;
        sum += t;
        if (!(std::fabs(t) > 1e-20 * std::fabs(sum))) {
          if (++small >= 3) break;
        } else {
          small = 0;
        }
      }
    }
    return sum;
  }

  // The integral, the step halved from 1/2 until the estimate moves by less
  // than 1e-9 of itself (the error then is about the square of that).
  template <class NODE>
  static double de_integral(NODE node) {
    double h = 0.5;
    double sum = de_pass(h, true, node);
    double est = sum * h;
    for (int level = 1; level <= 8; level++) {
      h /= 2;
      sum += de_pass(h, false, node);
      const double next = sum * h;
      const double change = std::fabs(next - est);
      est = next;
      if (level >= 3 && !(change > 1e-9 * std::fabs(est))) break;
    }
    return est;
  }

  double tanh_sinh(double x) const {
    const double w = x - lo_;
    return de_integral([&](double u, double& t) {
      const double a = M_PI * std::sinh(u);
      if (std::fabs(a) > 700.0) return false;
      const double e = TRUNCEXP(-std::fabs(a));
      const double near = e / (1.0 + e), far = 1.0 / (1.0 + e);  // the shares of the two ends
      // the distance from the nearer end, from that end
      const double d = w * near;
      const double pt = a < 0.0 ? lo_ + d : x - d;
      if (!(pt > lo_ && pt < x) || d == 0.0) {
        t = 0.0;
        return true;
      }
      // (a node whose share would pass the top of the range, with a width
      // of up to 8e307, ends the pass, as an infinite one did)
      const double fp = f(pt);
      if (fp > 1e-3 && w > 1e302 / fp) return false;
      t = fp * w * M_PI * std::cosh(u) * near * far;
      return std::isfinite(t);
    });
  }

  double exp_sinh(double x, double s, double span) const {
    const double ls = LOG(s);
    return de_integral([&](double u, double& t) {
      const double a = HALF_PI * std::sinh(u);
      // (v = s e^a up to e^709: the tail of a scale of 1e300 is 1e299 long
      // and needs its nodes out to 40 of it)
      if (a + ls > 709.0 || a < -690.0) return false;
      const double v = s * TRUNCEXP(a);
      if (!(v < span)) return false;  // past the support's end: no density there
      const double fp = f(x - v);
      if (fp > 1e-3 && v > 1e302 / fp) return false;
      t = fp * v * HALF_PI * std::cosh(u);
      return std::isfinite(t);
    });
  }

  DF_TYPES code_;
  const PARAM_ARRAY_TYPE& P_;
  double lo_;
  mutable bool scaled_ = false;
  mutable double lnscale_ = 0.0;
};

// Where the lower side is this small the distribution function comes from
// the density's integral; above it 1 - S keeps every digit that matters.
constexpr double LOWER_BY_INTEGRAL = 1e-3;

// The quantile at a level by the root search: the root of S(x) = 1 - level
// where the upper side is the small one, of F(x) = level where the lower one
// is, so a level of 1e-300 and one of 1 - 1e-16 both keep their digits.
// The root is bracketed from a start inside the support (its middle, or a
// parameter's scale from its end) by steps that multiply the distance, out
// toward an infinite end and in toward a finite one, so a scale of 1e-10 or
// 1e10 and a root next to an end are reached in a few dozen steps; then
// Brent's zero search runs inside the bracket. With no criterion of its own
// (own_tol false) the search runs until the bracket is below 2 ulp of the
// root and 1e-14 of the bracket's first width, far below the relative 1e-12
// asked of a quantile (near 0 the latter is the absolute bound).
double root_quantile(DF_TYPES code, const PARAM_ARRAY_TYPE& P, double level, bool has_l, double L,
                     bool has_u, double U, int32_t maxiter, bool own_tol, double tol) {
  double lo, hi;
  SET_MIN_MAX_T(DF_INFO[code].T_CNS, P, lo, hi);
  // The von Mises law lives on [0, 2 pi] though its time is unbounded in
  // the table: the bracket runs in from those ends, so a root next to 0
  // (6e-90 at the level 1e-90) is reached by steps that divide the distance
  // rather than searched for inside a bracket a thousand million million
  // times wider.
  if (code == DF_VONMISES) lo = std::fmax(lo, 0.0), hi = std::fmin(hi, 2.0 * M_PI);
  if (has_l && !(L < lo)) lo = L;
  if (has_u && !(U > hi)) hi = U;
  const bool lo_inf = ISNEGINF(lo), hi_inf = ISINF(hi);
  if (level >= 1.0 && !hi_inf) return hi;
  if (level <= 0.0 && !lo_inf) return lo;
  const bool upper = level > 0.5;  // which side is the small one
  const double tail_up = 1.0 - level;
  const bool disc = DF_INFO[code].IS_DISC;
  const bool by_integral = !upper && !disc && level < LOWER_BY_INTEGRAL;
  const bool by_sum = !upper && disc && level < LOWER_COUNT_SUM;
  const lower_tail lt(code, P, lo);
  auto g = [&](double x) {  // grows with x; 0 at the quantile
    const double S = STD_SDF(code, x, P, 1.0);
    if (upper) return tail_up - S;
    const double F = 1.0 - S;
    if (F >= 1e-2 || !(by_integral || by_sum)) return F - level;
    if (by_sum) return lower_count_cdf(code, x, P, lo_inf ? -INFPATTERN : std::ceil(lo)) - level;
    return lt.F(x, level) - level;
  };
  // the scale: the smallest nonzero parameter in size, 1 without one
  double d0 = 0.0;
  for (int j = 1; j <= DF_INFO[code].N; j++) {
    const double a = std::fabs(P[j]);
    if (a > 0.0 && std::isfinite(a) && a < 1e300 && (d0 == 0.0 || a < d0)) d0 = a;
  }
  if (d0 == 0.0) d0 = 1.0;
  double x0;
  if (!lo_inf && !hi_inf) x0 = lo / 2 + hi / 2;
  else if (!lo_inf) x0 = lo + d0;
  else if (!hi_inf) x0 = hi - d0;
  else x0 = 0.0;  // no end to start from: 0, as the starting ends are without bounds
  // The steps multiply up to the top of the range (the last one, from
  // TOP_STEP, to 8e307): a scale of 1e300 has its quantiles up there.
  constexpr double GROW = 16.0, TOP_STEP = 0.5e307;
  double a = x0, b = x0, ga = g(x0), gb = ga;
  // Where the search meets the support's end with the level not crossed
  // (all the law's mass at that end, or a survival that stays at 0 or 1 up
  // to there), the quantile is that end.
  bool crossed = false;
  if (ga <= 0.0) {  // the root is above x0
    double d = hi_inf ? d0 : hi - x0;
    for (int i = 0; i < 600; i++) {
      poll_inspector("Solvequantile");
      double x;
      if (hi_inf) {
        if (!(d < TOP_STEP)) break;
        d *= GROW;
        if (x0 > 0.0 && d > INFPATTERN - x0) break;  // x0 + d past the top
        x = x0 + d;
        if (ISINF(x)) break;
      } else {
        d /= GROW;
        x = hi - d;
        if (!(x < hi)) x = hi;
      }
      const double gx = g(x);
      if (gx >= 0.0) {
        b = x, gb = gx, crossed = true;
        break;
      }
      a = x, ga = gx;
      if (x == hi) break;
    }
    if (!crossed && a == hi) return hi;
    // S still above the level at the top of the range: the quantile lies
    // past it, at the sentinel (a scale at the sentinel)
    if (!crossed && hi_inf) return INFPATTERN;
  } else {  // below x0
    double d = lo_inf ? d0 : x0 - lo;
    for (int i = 0; i < 600; i++) {
      poll_inspector("Solvequantile");
      double x;
      if (lo_inf) {
        if (!(d < TOP_STEP)) break;
        d *= GROW;
        if (x0 < 0.0 && d > INFPATTERN + x0) break;
        x = x0 - d;
        if (ISNEGINF(x)) break;
      } else {
        d /= GROW;
        x = lo + d;
        if (!(x > lo)) x = lo;
      }
      const double gx = g(x);
      if (gx <= 0.0) {
        a = x, ga = gx, crossed = true;
        break;
      }
      b = x, gb = gx;
      if (x == lo) break;
    }
    if (!crossed && b == lo) return lo;
    if (!crossed && lo_inf) return NEGINFPATTERN;
  }
  if (ga == 0.0) return a;
  if (gb == 0.0) {
    // At the level 1 the survival is 0 on a whole stretch (where it
    // underflows, or past a count law's top): the quantile is where that
    // stretch begins, found by halving.
    if (upper && tail_up == 0.0 && ga < 0.0) {
      for (int i = 0; i < 2200 && b - a > 2 * MACHINEEPSILON * std::fabs(b); i++) {
        const double m = a / 2 + b / 2;
        if (m <= a || m >= b) break;
        if (g(m) < 0.0) a = m;
        else b = m;
      }
    }
    return b;
  }
  // (a floor of 20 steps of the smallest subnormal, where the root lies
  // below the normal range and 2 ulp of it are no step at all)
  const double search_tol = own_tol ? tol : std::fmax(1e-14 * std::fabs(b - a), 1e-322);
  auto step = [] { poll_inspector("Solvequantile"); };
  brent_zero_result r = brent_zero(g, a, ga, b, gb, search_tol, maxiter, step);
  if (!r.converged) warning_line("solvequantile reached max iterations");
  return r.x;
}

// The negative binomial's quantile by doubling and bisection over the
// counts: the smallest count k with F(k) at least the level, tested as
// count_quantile tests it but with F(k) = I_P(N, k + 1) in place of the sum
// of the probabilities from k down, which takes millions of terms per test
// where the answer is 1e9. About 2 log2 k tests, whatever the mean; counts
// past 2^31 - 1 are held there, as the dispatch holds them.
double negbinomial_quantile(DF_TYPES code, const PARAM_ARRAY_TYPE& P, double level) {
  constexpr double TOP = 2147483647.0;
  const double p = P[1], n = std::fmin(std::nearbyint(P[2]), TOP);
  auto reached = [&](double k) {
    if (level < LOWER_COUNT_SUM) return IBETA(p, n, k + 1.0) >= level;
    return !(STD_SDF(code, k, P, 1.0) > 1.0 - level);
  };
  if (!(n > 0.0) || reached(0.0)) return 0.0;
  double lo = 0.0, hi = 1.0;  // F(lo) short of the level, F(hi) not yet known
  while (!reached(hi)) {
    poll_inspector("Solvequantile");
    if (hi >= TOP) return TOP;
    lo = hi;
    hi = std::fmin(2.0 * hi, TOP);
  }
  while (hi - lo > 1.0) {
    const double m = std::floor(lo / 2 + hi / 2);
    if (reached(m)) hi = m;
    else lo = m;
  }
  return hi;
}

// The quantile of a root-search law at a level, with the ends of the
// support at the levels 0 and 1 and the count made from the root for a
// count law.
double search_quantile(DF_TYPES code, const PARAM_ARRAY_TYPE& P, double level, bool has_l, double L,
                       bool has_u, double U, int32_t maxiter, bool own_tol, double tol) {
  const bool count = df_quantile_kind(code) == DFQ_QK;
  if (level == 1.0 && !bounded_above(code))
    return !has_u ? INFPATTERN : (count ? std::nearbyint(U) : U);
  if (level == 0.0 && unbounded_below(code)) return has_l ? L : NEGINFPATTERN;
  if ((code == DF_NEGBINOMIAL || code == DF_PASCAL) && !has_l && !has_u && level > 0.0 && level < 1.0)
    return negbinomial_quantile(code, P, level);
  const double r = root_quantile(code, P, level, has_l, L, has_u, U, maxiter, own_tol, tol);
  return count ? count_quantile(r, level, code, P) : r;
}

// The point a fraction p of the way from lo to hi. Where the ends are so far
// apart that hi - lo would overflow (the sentinels on either side) the two
// ends are weighted instead; inside the range it is the plain step.
double between(double lo, double hi, double p) {
  if (std::fabs(lo) > 1e307 || std::fabs(hi) > 1e307) return (1.0 - p) * lo + p * hi;
  return lo + p * (hi - lo);
}

}  // namespace

double SOLVEQUANTILE(double TARGETP, double LEFT, double RIGHT, DF_TYPES DF,
                     const PARAM_ARRAY_TYPE& PA, int32_t MAXITER, double TOL) {
  // LEFT and RIGHT are the starting ends: bounds where given, 0 otherwise;
  // a bound at 0 only narrows what the support already holds.
  const bool has_l = LEFT != 0.0, has_u = RIGHT != 0.0;
  return root_quantile(DF, PA, 1.0 - TARGETP, has_l, LEFT, has_u, RIGHT, MAXITER, true, TOL);
}

double df_quantile(DF_TYPES code, double p, const PARAM_ARRAY_TYPE& P) {
  switch (df_quantile_kind(code)) {
    case DFQ_QF: return STD_Q(code, p, P);
    case DFQ_QU: {
      // held inside the bounds, which P[1] + p (P[2] - P[1]) passes by a
      // rounding at p = 1
      const double q = between(P[1], P[2], p);
      return p <= 0.0 ? P[1] : (p >= 1.0 || q > P[2] ? P[2] : q);
    }
    case DFQ_QR:
    case DFQ_QK: {
      // the setting's iteration limit, or its default where no run has set it
      const int32_t maxiter = FIND_MAXITS > 0 ? FIND_MAXITS : 100;
      return search_quantile(code, P, p, false, 0.0, false, 0.0, maxiter, false, 0.0);
    }
    case DFQ_NONE: break;
  }
  no_quantile(code < DF_END ? code : DF_UNDEF);
}

double CALLQUANTILE(FUNC_PTR F) {
  const DF_TYPES code = DF_TYPES(F->SUBFUNC);
  const ARG_SLOT* s = F->ARG;
  const double p = RFUNC(s[1].F);
  double L = NEGINFPATTERN, U = INFPATTERN;
  if (s[2].F) L = RFUNC(s[2].F);
  if (s[3].F) U = RFUNC(s[3].F);
  // The node's own criterion, when it has one, is the absolute tolerance of
  // the root search; without one the search runs to the root's last digits.
  const bool own_tol = s[4].F != nullptr;
  const double tol = own_tol ? RFUNC(s[4].F) : 0.0;
  const int32_t maxiter = s[5].F ? IFUNC(s[5].F) : FIND_MAXITS;
  qnode q;
  read_params(F, q);
  if (code == DF_RECTANGULAR || code == DF_UNIFORM) {
    q.P[1] = L;
    q.P[2] = U;
  }
  const double sl = ISNEGINF(L) ? 1.0 : STD_SDF(code, L, q.P, q.haz);
  const double su = ISINF(U) ? 0.0 : STD_SDF(code, U, q.P, q.haz);
  // The level: the cumulative probability of the untruncated law with
  // multiplier 1 at the point the bounded, multiplied law reaches at p. The
  // bounded law's survival at x is (S(x)^H - SU) / (SL - SU), so its
  // distribution function reaches p where S(x)^H = SL - p (SL - SU), that is
  // where S(x) = (SL - p (SL - SU))^(1/H); the level is 1 minus that. With
  // no bounds and H = 1 it is p itself.
  double level = p;
  if (!(q.haz == 1.0 && sl == 1.0 && su == 0.0)) {
    double t = sl - p * (sl - su);
    if (t < 0.0) t = 0.0;
    level = 1.0 - (q.haz == 1.0 ? t : PWR(t, 1.0 / q.haz));
  }
  CHECKPROB(level, "QUANTILE probability");
  switch (df_quantile_kind(code)) {
    case DFQ_QF: return STD_Q(code, level, q.P);
    case DFQ_QU: {
      const double lo = ISNEGINF(L) ? 0.0 : L, hi = ISINF(U) ? 1.0 : U;
      return between(lo, hi, level);
    }
    case DFQ_QR:
    case DFQ_QK:
      return search_quantile(code, q.P, level, s[2].F != nullptr, L, s[3].F != nullptr, U, maxiter,
                             own_tol, tol);
    case DFQ_NONE: break;
  }
  no_quantile(code < DF_END ? code : DF_UNDEF);
}

double CALLPPDF(FUNC_PTR F, double Q) {
  const ARG_SLOT* s = F->ARG;
  double x3 = 0.0, x4 = 0.0;
  uint8_t nv = 2;
  if (s[2].F) x3 = RFUNC(s[2].F), nv++;
  if (s[3].F) x4 = RFUNC(s[3].F), nv++;
  qnode q;
  read_params(F, q);
  double min_t, max_t;
  SET_MIN_MAX_T(DF_INFO[q.code].T_CNS, q.P, min_t, max_t);
  return ZAV_4TNP(q.code, min_t, max_t, nv, Q, Q, x3, x4, q.P, q.haz);
}

double CALLPPDFFUNC(FUNC_PTR F) { return CALLPPDF(F, CALLQUANTILE(F)); }

double CALLQDF(FUNC_PTR F) { return 1.0 / CALLPPDFFUNC(F); }

double CALLPHAZARD(FUNC_PTR F) {
  const double p = RFUNC(F->ARG[1].F);
  if (p == 1.0) return INFPATTERN;
  return CALLPPDFFUNC(F) / (1.0 - p);
}
