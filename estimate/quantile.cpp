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
#include "interp/funct.h"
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

// b - a without overflow for the widest ranges: equal to b - a wherever that
// is finite, and half of it where it would overflow.
inline double span(double b, double a) {
  double h = b / 2 - a / 2;
  return std::fabs(h) < 8.0e307 ? 2 * h : h;
}

inline bool same_sign(double x, double y) { return (x > 0 && y > 0) || (x < 0 && y < 0); }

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
  // Brent's zero search (zeroin of Forsythe, Malcolm and Moler) of
  // g(x) = TARGETP - S(x), which grows with x.
  double fa = TARGETP - sa, fb = TARGETP - sb;
  double c = a, fc = fa;
  double d = span(b, a), e = d;
  if (std::fabs(fb) > std::fabs(fc)) {
    a = b, b = c, c = a;
    fa = fb, fb = fc, fc = fa;
  }
  double tol1 = 2 * MACHINEEPSILON * std::fabs(b) + TOL / 2;
  double xm = c / 2 - b / 2;
  int32_t iter = 0;
  while (std::fabs(xm) > tol1 && fb != 0.0 && iter < MAXITER) {
    iter++;
    bool bisect = true;
    if (std::fabs(e) >= tol1 && std::fabs(fb) < std::fabs(fa)) {
      double s = fb / fa, p, q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        q = fa / fc;
        double r = fb / fc;
        p = s * (2 * xm * q * (q - r) - span(b, a) * (r - 1));
        q = (q - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      else p = std::fabs(p);
      if (2 * p < 3 * xm * q - std::fabs(tol1 * q) && p < std::fabs(e * q / 2)) {
        e = d;
        d = p / q;
        bisect = false;
      }
    }
    if (bisect) d = e = xm;
    a = b, fa = fb;
    if (std::fabs(d) > tol1) b = b + d;
    else b = xm > 0 ? b + tol1 : b - tol1;
    fb = TARGETP - S(b);
    if (same_sign(fb, fc)) {
      c = a, fc = fa;
      d = e = span(b, a);
    }
    if (std::fabs(fb) > std::fabs(fc)) {
      a = b, b = c, c = a;
      fa = fb, fb = fc, fc = fa;
    }
    tol1 = 2 * MACHINEEPSILON * std::fabs(b) + TOL / 2;
    xm = c / 2 - b / 2;
    poll_inspector("Solvequantile");
  }
  if (iter >= MAXITER && std::fabs(xm) > tol1 && fb != 0.0)
    TF_WRITELN(OUTPUT, "Warning: solvequantile reached max iterations");
  return b;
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
    case DFQ_QR: return SOLVEQUANTILE(1.0 - level, left, right, code, q.P, maxiter, tol);
    case DFQ_QK:
      return count_quantile(SOLVEQUANTILE(1.0 - level, left, right, code, q.P, maxiter, tol),
                            1.0 - level, code, q.P);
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
