// pdfs: the likelihood of one observation of a distribution term, given its
// time values: exact, interval and right-censored observations, each under
// an optional truncation window, for the continuous and the discrete types,
// and the evaluators of the six types that have no density of their own in
// the dispatch (STERILE, IMMUNE, FAILED, ATRESIA, FDEPLETE, BIVNORMAL).
//
// Callers: CALLPDF per data row (estimate/likelihood.cpp), CALLPPDF of the
// quantile parts. Hot path: no allocation; traces only under DEBUG.
#include <cmath>
#include <cstdint>

#include "estimate/likelihood.h"
#include "estimate/pdfs.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/problib.h"

namespace {

// The sentinel tests of the library, inline on the per-row path.
inline bool is_inf(double x) { return __builtin_isgreaterequal(x, INFPATTERN); }
inline bool is_neginf(double x) { return __builtin_islessequal(x, NEGINFPATTERN); }

// The observation trace after the result (DEBUG 26 and above), no line end.
[[gnu::cold]] [[gnu::noinline]] void trace_result(DF_TYPES fn, double r, double leftt,
                                                  double rightt) {
  MSTRING s(DF_INFO[fn].NAME);
  s += "=";
  s += real_fixed_text(r, 5, 4);
  s += " leftt=";
  s += real_fixed_text(leftt, 5, 4);
  s += " rightt=";
  s += real_fixed_text(rightt, 5, 4);
  s += " ";
  TF_WRITE(OUTPUT, s.view());
}

// The survival of a finite bound from the left: 1 below the support or at
// minus infinity, 0 above it or at plus infinity, else S(t).
inline double left_mass(DF_TYPES fn, double t, double min_t, double max_t,
                        const PARAM_ARRAY_TYPE& P, double haz) {
  if (t < min_t || is_neginf(t)) return 1.0;
  if (t > max_t || is_inf(t)) return 0.0;
  return STD_SDF(fn, t, P, haz);
}

// The shared body of ZAV_4TNP and ZAV_DISC4TNP. A right-truncation point cuts
// the observation only where it truncates the law (T4 above T3, inside the
// support and finite); elsewhere it is no truncation at all, for the window
// and for the observation alike.
template <bool DISC>
double four_t(DF_TYPES fn, double min_t, double max_t, uint8_t nv, double t1, double t2,
              double t3, double t4, PARAM_ARRAY_TYPE& P, double haz) {
  if (DEBUG >= 50) [[unlikely]]
    DF_DEBUG1(fn, nv, t1, t2, t3, t4, P);
  if (!DISC && (fn == DF_RECTANGULAR || fn == DF_UNIFORM)) {
    if (nv == 1 || nv == 2) {
      P[1] = 0.0;
      P[2] = 1.0;
    } else if (nv == 3) {
      P[1] = t3;
      P[2] = std::floor(t3) + 1.0;
    } else if (nv == 4) {
      P[1] = t3;
      P[2] = t4;
    }
  }
  double leftt = 1.0, rightt = 0.0;
  bool rcut = false;
  if (nv == 1) t2 = t1;
  if (nv >= 3) {
    if (t3 > min_t && !is_neginf(t3)) leftt = STD_SDF(fn, DISC ? t3 - 1.0 : t3, P, haz);
    if (nv == 4 && t4 > t3 && t4 < max_t && !is_inf(t4)) {
      rightt = STD_SDF(fn, t4, P, haz);
      rcut = true;
    }
  }
  // The window's probability, from the lower tails where T4 lies in the
  // lower half of the law (S(T4) above 1/2: there 1 - S has lost the digits
  // of F below 1e-16).
  const bool lower = df_has_lower_tail(fn);
  auto sdf = [&](double t) { return STD_SDF(fn, t, P, haz); };
  auto cdf = [&](double t) { return STD_CDF(fn, t, P, haz); };
  double span = leftt - rightt;
  if (rcut && lower && rightt > 0.5) {
    span = STD_CDF(fn, t4, P, haz);
    if (t3 > min_t && !is_neginf(t3)) span -= STD_CDF(fn, DISC ? t3 - 1.0 : t3, P, haz);
  }
  // An observation window (t1, t2] with t2 inside the support and above t1.
  auto window = [&](double o, double c) {
    const bool below = o < min_t || is_neginf(o);
    return lower ? window_mass<true>(o, c, below, sdf, cdf)
                 : window_mass<false>(o, c, below, sdf, cdf);
  };
  // A truncated observation whose probability or window lies below the
  // normal range (there the values keep few digits, and a density over a
  // subnormal window would overflow): the quotient in logarithms, from the
  // log forms of a family with lower tails; above the range the sentinel.
  auto lnsdf = [&](double t) { return STD_LNSDF(fn, t, P, haz); };
  auto lncdf = [&](double t) { return STD_LNCDF(fn, t, P, haz); };
  auto ln_span = [&] {
    const bool below = !(t3 > min_t && !is_neginf(t3));
    const double o = DISC ? t3 - 1.0 : t3;
    if (!rcut) return below ? 0.0 : lnsdf(o);
    return ln_window_mass(o, t4, below, lnsdf, lncdf);
  };
  auto truncated = [&](double num, auto ln_num) {
    constexpr double TINY = 2.2250738585072014e-308;
    if (lower && num > 0.0 && span > 0.0 && (num < TINY || span < TINY)) [[unlikely]] {
      const double l = ln_num() - ln_span();
      return l >= 709.78 ? INFPATTERN : std::exp(l);
    }
    return num / span;
  };
  double r;
  if (span == 0.0) [[unlikely]] {
    // The window holds no probability under these parameters: neither does
    // the observation in it.
    r = 0.0;
    lik_guards.window++;
  } else if (t1 == t2) {
    if (t1 < min_t || t1 > max_t || is_neginf(t1) || is_inf(t1)) {
      r = 0.0;
    } else if (nv <= 2) {
      r = STD_PDF(fn, t1, P, haz);
    } else if (t1 < t3 || (rcut && t1 > t4)) {
      r = 0.0;
    } else {
      r = truncated(STD_PDF(fn, t1, P, haz), [&] { return STD_LNPDF(fn, t1, P, haz); });
    }
  } else if (nv == 2) {
    if (t2 > t1 && t2 < max_t && !is_inf(t2)) r = window(t1, t2);
    else r = left_mass(fn, t1, min_t, max_t, P, haz);
  } else {
    if (t3 > t1) t1 = t3;
    if (rcut && t2 > t4) t2 = t4;
    const bool in = t2 > t1 && t2 < max_t && !is_inf(t2), below = t1 < min_t || is_neginf(t1);
    const double a = in ? window(t1, t2) : left_mass(fn, t1, min_t, max_t, P, haz);
    auto ln_a = [&] {
      if (in) return ln_window_mass(t1, t2, below, lnsdf, lncdf);
      return below ? 0.0 : lnsdf(t1);
    };
    r = (rcut && t1 >= t4) ? 0.0 : truncated(a, ln_a);
  }
  if (DEBUG >= 26) [[unlikely]]
    trace_result(fn, r, leftt, rightt);
  return r;
}

// A given bivariate bound made an exact sentinel.
inline double exact_sentinel(double x) {
  if (ISINF(x)) return INFPATTERN;
  if (ISNEGINF(x)) return NEGINFPATTERN;
  return x;
}

}  // namespace

double ZAV_4TNP(DF_TYPES FN, double MIN_T, double MAX_T, uint8_t NV, double T1, double T2,
                double T3, double T4, PARAM_ARRAY_TYPE& P, double HAZ) {
  return four_t<false>(FN, MIN_T, MAX_T, NV, T1, T2, T3, T4, P, HAZ);
}

double ZAV_DISC4TNP(DF_TYPES FN, double MIN_T, double MAX_T, uint8_t NV, double T1, double T2,
                    double T3, double T4, PARAM_ARRAY_TYPE& P, double HAZ) {
  return four_t<true>(FN, MIN_T, MAX_T, NV, T1, T2, T3, T4, P, HAZ);
}

double ZAV_STERILE(uint8_t V, DF_TYPES DFN, double T1, double T2, double T3, double T4) {
  if (V == 1) T2 = T1;
  bool rightt = V == 4 && T4 > T3 && T4 > 0.0 && !ISINF(T4);
  double tmp;
  if (T1 == T2) tmp = 0.0;
  else if (T2 < T1 || ISINF(T2)) tmp = 1.0;
  else if (rightt && T2 >= T4) tmp = 1.0;
  else tmp = 0.0;
  return DFN == DF_FAILED ? 1.0 - tmp : tmp;
}

double ZAV_ATRESIA(uint8_t V, double A, double T1, double T2, double R, double N, double H) {
  if (V == 1) T2 = T1;
  if (T1 == T2) return ATRESIA_PDF(T1, A, R, N, H);
  if (T2 < T1 || ISINF(T2)) return ATRESIA_SDF(T1, A, R, N, H);
  return ATRESIA_SDF(T1, A, R, N, H) - ATRESIA_SDF(T2, A, R, N, H);
}

double ZAV_FDEPLETE(uint8_t V, int32_t AGE, int32_t NAGE, int32_t DELTA, int32_t N0, int32_t NM,
                    double LAMBDA) {
  if (V != 3) FATALERROR(E_FUNCT, "Not enough variables are passed to FDEPLETE.  3 needed");
  double sm = 0.0;
  if (DELTA != 0)
    sm = FDEPLETE_SDF(DIVIDE(LOG(DIVIDE(double(NM), double(N0))), -LAMBDA), LAMBDA);
  double sa = FDEPLETE_SDF(double(AGE), LAMBDA);
  double n0 = double(N0), na = double(NAGE);
  return LNBINOMIAL(N0, NAGE) + klog(n0 - na, 1.0 - sa) +
         klog(na, DIVIDE(sa - sm, 1.0 - sm));
}

double ZAV_BIV_NORMAL(uint8_t V, double XO, double YO, double XC, double YC, double XL, double YL,
                      double XR, double YR, double M1, double S1, double M2, double S2, double R) {
  if (V >= 2) XO = exact_sentinel(XO), YO = exact_sentinel(YO);
  if (V >= 4) XC = exact_sentinel(XC), YC = exact_sentinel(YC);
  if (V >= 6) XL = exact_sentinel(XL), YL = exact_sentinel(YL);
  if (V == 8) XR = exact_sentinel(XR), YR = exact_sentinel(YR);
  switch (V) {
    case 2:
      XC = XO, YC = YO;
      XL = YL = NEGINFPATTERN;
      XR = YR = INFPATTERN;
      break;
    case 4:
      XL = YL = NEGINFPATTERN;
      XR = YR = INFPATTERN;
      break;
    case 6: XR = YR = INFPATTERN; break;
    case 8:
      if (XR < XL) XR = INFPATTERN;
      if (YR < YL) YR = INFPATTERN;
      break;
    default: break;
  }
  if (XL > XO) XO = XL;
  if (YL > YO) YO = YL;
  if (XR < XC) XC = XR;
  if (YR < YC) YC = YR;
  if (XC < XO) XC = INFPATTERN;
  if (YC < YO) YC = INFPATTERN;
  const double w = BIV_NORMAL_RECT(XL, YL, XR, YR, M1, S1, M2, S2, R);
  if (w == 0.0) [[unlikely]] {
    lik_guards.window++;  // a window without probability, as in four_t
    return 0.0;
  }
  return BIV_NORMAL_RECT(XO, YO, XC, YC, M1, S1, M2, S2, R) / w;
}

void DF_DEBUG1(DF_TYPES FN, uint8_t NV, double T1, double T2, double T3, double T4,
               const PARAM_ARRAY_TYPE& P) {
  MSTRING s(DF_INFO[FN].NAME);
  s += " (";
  const double t[5] = {0.0, T1, T2, T3, T4};
  for (int i = 1; i <= NV && i <= 4; i++) {
    s += " ";
    s += real_fixed_text(t[i], 10, 8);
  }
  s += "| ";
  for (int j = 1; j <= DF_INFO[FN].N; j++) {
    s += " ";
    s += real_fixed_text(P[j], 10, 8);
  }
  s += ")";
  TF_WRITELN(OUTPUT, s.view());
}
