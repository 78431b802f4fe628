// quantile: the parts that turn a probability into a value of a
// distribution — QUANTILE (CALLQUANTILE), PPDF (CALLPPDFFUNC through
// CALLPPDF), QDF (CALLQDF) and PHAZARD (CALLPHAZARD) — and SOLVEQUANTILE,
// the root search of the survival function for the types without a closed
// form.
//
// Callers: RFUNC for the node kinds P_QUANT, P_PPDF, P_QDF, P_PHAZARD. Each
// call keeps no state and allocates nothing; the root search polls the
// keyboard between iterations and may open the inspector.
#include <cmath>
#include <cstdint>

#include "estimate/estimate.h"
#include "estimate/inspector.h"
#include "estimate/pdfs.h"
#include "front/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "front/textfile.h"
#include "interp/brent.h"
#include "interp/funct.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "numeric/mstring.h"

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

// The count returned for the root r of a count law's survival: the
// smallest count k of the support with S(k) = P(X > k) at most the target
// 1 - level, the usual lower-tail quantile (the level 0 gives the support's
// first count). The root lies near the half-way point below that count, so
// the integer part of r is one short of it; the few steps here make the
// answer exact whatever side of the step the search ended on.
double count_quantile(double r, double target, DF_TYPES code, const PARAM_ARRAY_TYPE& P) {
  double min_t, max_t;
  SET_MIN_MAX_T(DF_INFO[code].T_CNS, P, min_t, max_t);
  const double lo = ISNEGINF(min_t) ? 0.0 : std::ceil(min_t);
  double k = std::floor(r);
  if (k < lo) k = lo;
  for (int i = 0; i < 64 && !(ISINF(k) || k >= max_t) && STD_SDF(code, k, P, 1.0) > target; i++)
    k += 1.0;
  for (int i = 0; i < 64 && k - 1.0 >= lo && STD_SDF(code, k - 1.0, P, 1.0) <= target; i++)
    k -= 1.0;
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

}  // namespace

double SOLVEQUANTILE(double TARGETP, double LEFT, double RIGHT, DF_TYPES DF,
                     const PARAM_ARRAY_TYPE& PA, int32_t MAXITER, double TOL) {
  auto S = [&](double x) { return STD_SDF(DF, x, PA, 1.0); };
  double a = LEFT, sa = S(a);
  for (int i = 0; sa < TARGETP && i < 100; i++) {
    a = a - PWR(2.0, double(i));
    sa = S(a);
  }
  double b = RIGHT, sb = S(b);
  for (int j = 0; sb > TARGETP && j < 100; j++) {
    b = b + PWR(2.0, double(j));
    sb = S(b);
  }
  // Brent's zero search of g(x) = TARGETP - S(x), which grows with x.
  auto g = [&](double x) { return TARGETP - S(x); };
  auto step = [] { poll_inspector("Solvequantile"); };
  brent_zero_result r = brent_zero(g, a, TARGETP - sa, b, TARGETP - sb, TOL, MAXITER, step);
  if (!r.converged) warning_line("Warning: solvequantile reached max iterations");
  return r.x;
}

double CALLQUANTILE(FUNC_PTR F) {
  const DF_TYPES code = DF_TYPES(F->SUBFUNC);
  const ARG_SLOT* s = F->ARG;
  const double p = RFUNC(s[1].F);
  double left = 0.0, right = 0.0;
  double L = NEGINFPATTERN, U = INFPATTERN;
  if (s[2].F) left = L = RFUNC(s[2].F);
  if (s[3].F) right = U = RFUNC(s[3].F);
  const double tol = s[4].F ? RFUNC(s[4].F) : (MACHINEEPSILON > FIND_EPS ? MACHINEEPSILON : FIND_EPS);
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
  switch (DF_QUANTILE_KIND(code)) {
    case DFQ_QF: return STD_Q(code, level, q.P);
    case DFQ_QU: {
      const double lo = ISNEGINF(L) ? 0.0 : L, hi = ISINF(U) ? 1.0 : U;
      return lo + level * (hi - lo);
    }
    case DFQ_QR:
    case DFQ_QK: {
      const bool count = DF_QUANTILE_KIND(code) == DFQ_QK;
      if (level == 1.0 && !bounded_above(code))
        return ISINF(U) ? INFPATTERN : (count ? std::nearbyint(U) : U);
      if (level == 0.0 && unbounded_below(code)) return L;
      const double r = SOLVEQUANTILE(1.0 - level, left, right, code, q.P, maxiter, tol);
      return count ? count_quantile(r, 1.0 - level, code, q.P) : r;
    }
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
