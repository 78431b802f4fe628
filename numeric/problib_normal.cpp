// problib_normal.cpp: continuous families of the probability library whose
// values come from the normal distribution function: normal, folded normal,
// lognormal and shifted lognormal, alpha, Birnbaum-Saunders, inverse Gaussian
// and the random-walk first-passage law. Called per data row through STD_SDF /
// STD_PDF (and their logarithms STD_LNSDF / STD_LNPDF), by the QUANTILE part,
// and (NORMAL_PDF) by the normal-density intrinsic.
//
// Every survival is an upper normal tail taken on its own side (norm_q,
// numeric/problib_core.cpp), never 1 - Phi, so a tail of 1e-300 keeps its
// digits; where two tails meet (inverse Gaussian, random walk) they are
// written through the Mills ratio R(x) = (1 - Phi(x))/phi(x), which turns
// e^(2/A) Phi(-b) into phi(a) R(b) without the overflowing factor. The _LN
// forms give ln S and ln f where the values themselves underflow.
#include <cmath>

#include "numeric/problib_dist_local.h"

using problib_dist::haz_density;
using problib_dist::loc_scale;
using problib_dist::ln_haz_density;
using problib_dist::ln_sdf;
using problib_dist::norm_lnphi;
using problib_dist::norm_lnq;
using problib_dist::norm_mills;
using problib_dist::norm_q;

namespace {

constexpr double NEG_INF = -__builtin_inf();
constexpr double LN_2 = 0.693147180559945309417232121458;
// Past this ln f the density is no double: it is held at the sentinel.
constexpr double LN_MAX = 709.78;

// The standard normal density, 0 only where it underflows.
inline double phi(double x) { return std::exp(norm_lnphi(x)); }

// ln(e^a + e^b) without overflow or loss when one term is far below the other.
inline double ln_add(double a, double b) {
  double hi = a > b ? a : b, lo = a > b ? b : a;
  if (hi == NEG_INF) return NEG_INF;
  return hi + std::log1p(std::exp(lo - hi));
}

// e^x for a density formed in logarithms, the sentinel where it is no double.
inline double exp_density(double lnf) { return lnf > LN_MAX ? INFPATTERN : std::exp(lnf); }

// (T - A)/B for the normal, or false where it is beyond any tail: |T - A|
// past 1e150 deviations (there S is 0 or 1 and f is 0, and z^2 would leave
// the double range). The test divides nothing that can overflow.
inline bool normal_z(double T, double A, double B, double& z) {
  // T and A at opposite sentinels are 2^1024 apart: the test is made on half
  // the difference, which is always a double.
  const double h = 0.5 * T - 0.5 * A;
  if (std::fabs(h) * 2e-150 > B) {
    z = h > 0 ? INFPATTERN : NEGINFPATTERN;
    return false;
  }
  z = std::fabs(h) > 8e307 ? 2.0 * (h / B) : (T - A) / B;
  return true;
}

// d/B, held at +-1e300 where it would leave the double range (beyond every
// normal tail).
inline double scaled(double d, double B) {
  if (std::fabs(d) * 1e-300 > B) return d > 0 ? 1e300 : -1e300;
  return d / B;
}

// ln(d/B) for d, B > 0, by the logarithms where d/B would leave the range.
inline double ln_ratio(double d, double B) {
  if (d * 1e-300 > B || B * 1e-300 > d) return masked_ln(d) - masked_ln(B);
  return masked_ln(d / B);
}

// Phi(a) - Phi(a - d) for d > 0, with its logarithm. A short interval is
// integrated about its midpoint c by the Hermite series of phi, phi(c + s) =
// phi(c) sum He_n(c) (-s)^n / n!, so the two close probabilities never
// cancel; a long one is the difference of the two tails on the side where
// they are small.
struct norm_band {
  double value, ln;
};
norm_band normal_band(double a, double d) {
  double c = a - d / 2;
  // (|c| below 1e7: He_n(c) grows as c^n, which leaves the range far out)
  if (d < 1 && std::fabs(c) * d < 2 && std::fabs(c) < 1e7) {
    double h = d / 2;
    double he_prev = 0, he = 1;  // He_(n-1), He_n for n = 0
    double pw = h;               // h^(n+1) / (n+1)!
    double sum = h;              // the n = 0 term
    for (int n = 1; n < 80; ++n) {
      double he_next = c * he - (n - 1) * he_prev;  // He_n
      he_prev = he;
      he = he_next;
      pw *= h / (n + 1);
      if (n % 2 == 0) {
        double term = he * pw;
        sum += term;
        if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
      }
    }
    double ln = norm_lnphi(c) + masked_ln(2 * sum);
    return {std::exp(ln), ln};
  }
  if (a - d >= 0) {
    double l1 = norm_lnq(a - d);
    if (l1 == -__builtin_inf()) return {0.0, l1};  // both ends past every tail
    // ln Q(a) - ln Q(a - d): past 1 the Gaussian parts differ by exactly
    // -d c, the rest is the ratio of the Mills ratios, so two logs of 1e19
    // that differ by 2 do not cancel to 0 (a band next to a = 1e10).
    double diff = (a - d > 1.0 && a < 1e150) ? -d * c + std::log(norm_mills(a) / norm_mills(a - d))
                                             : norm_lnq(a) - l1;
    double ln = l1 + masked_ln(-std::expm1(diff));
    return {std::exp(ln), ln};
  }
  double l1 = norm_lnq(-a);
  if (l1 == -__builtin_inf()) return {0.0, l1};
  // ln Q(d - a) - ln Q(-a) as above, the Gaussian parts differing by d c
  double diff = (-a > 1.0 && d - a < 1e150) ? d * c + std::log(norm_mills(d - a) / norm_mills(-a))
                                            : norm_lnq(d - a) - l1;
  double ln = l1 + masked_ln(-std::expm1(diff));
  return {std::exp(ln), ln};
}

// a = u - v and b = u + v for u, v > 0 given by their logarithms, each held
// at +-1e300 where it would leave the double range (beyond every normal
// tail). Used where the direct quotients of T and the parameters could
// overflow or divide by an underflowed 0.
constexpr double LN_CAP = 690.77;  // ln 1e300
struct gap_pair {
  double a, b;
};
inline double capped_exp(double l) { return l > LN_CAP ? 1e300 : std::exp(l); }
gap_pair ln_gap(double lu, double lv) {
  const double hi = lu > lv ? lu : lv, d = std::fabs(lu - lv);
  const double ma = capped_exp(hi + masked_ln(-std::expm1(-d)));
  return {lu >= lv ? ma : -ma, capped_exp(hi + std::log1p(std::exp(-d)))};
}

// (x + y)/B, the sum formed from its halves (x and y at the same sentinel)
// and held at +-1e300 beyond every tail.
inline double scaled_sum(double x, double y, double B) {
  const double h = 0.5 * x + 0.5 * y;
  if (std::fabs(h) * 2e-300 > B) return h > 0 ? 1e300 : -1e300;
  if (std::fabs(h) > 8e307) return 2.0 * (h / B);
  return (x + y) / B;
}

// Whether T and the parameters are all within [1e-60, 1e60], where the
// direct formulas stay far inside the double range.
inline bool moderate(double x) { return x >= 1e-60 && x <= 1e60; }

}  // namespace

// e / (B sqrt(2 pi)), the normal density from e = e^(-z^2/2); past a scale
// of 1e300 the product is no double and the division is made in two steps.
inline double norm_density(double e, double B) { return B < 1e300 ? e / (B * SQRT_2PI) : (e / SQRT_2PI) / B; }

// ---- Normal ----
// A spread of 0 is the point mass at the mean (S = 1/2 there); a negative
// spread is no law (its density would be 0 at the mean).
inline void normal_spread(double B) { problib_dist::scale_not_negative(B, "NORMAL spread (2nd) parameter"); }
inline double normal_mass_sdf(double T, double A, double H) { return SDF(problib_dist::point_mass_sdf(T, A, 0.5), H); }

double NORMAL_SDF(double T, double A, double B, double H) {
  if (B == 0.0) return normal_mass_sdf(T, A, H);
  if (B < 0.0) normal_spread(B);
  if (ISNEGINF(T)) return 1.0;
  if (ISINF(T)) return 0.0;
  double z;
  if (!normal_z(T, A, B, z)) return z > 0 ? 0.0 : 1.0;
  return SDF(norm_q(z), H);
}

double NORMAL_PDF(double T, double A, double B, double H) {
  if (B < 0.0) normal_spread(B);
  double f = 0.0, z;
  if (B == 0.0) f = problib_dist::point_mass_pdf(T, A);
  else if (normal_z(T, A, B, z)) f = norm_density(std::exp(-0.5 * (z * z)), B);
  return haz_density(f, H, [&](double h) { return NORMAL_SDF(T, A, B, h); });
}

double NORMAL_LNSDF(double T, double A, double B, double H) {
  if (B == 0.0) return masked_ln(normal_mass_sdf(T, A, H));
  if (B < 0.0) normal_spread(B);
  if (ISNEGINF(T)) return 0.0;
  if (ISINF(T)) return NEG_INF;
  double z;
  if (!normal_z(T, A, B, z)) return z > 0 ? NEG_INF : 0.0;
  return ln_sdf(norm_lnq(z), H);
}

// Where the density is an ordinary double its logarithm is taken, so a fit
// in the body of the law sees the same numbers as through NORMAL_PDF; the
// log form itself only where the density underflows.
double NORMAL_LNPDF(double T, double A, double B, double H) {
  if (B < 0.0) normal_spread(B);
  double lnf = NEG_INF, z;
  if (B == 0.0) {
    lnf = masked_ln(problib_dist::point_mass_pdf(T, A));
  } else if (normal_z(T, A, B, z)) {
    double f = norm_density(std::exp(-0.5 * (z * z)), B);
    lnf = f > 1e-300 ? masked_ln(f) : norm_lnphi(z) - masked_ln(B);
  }
  return ln_haz_density(lnf, H, [&](double h) { return NORMAL_LNSDF(T, A, B, h); });
}

// The ends of [0, 1] are the infinity sentinels themselves (A + B times a
// sentinel could overflow).
double NORMAL_Q(double P, double A, double B) {
  double x = INV_NORMAL(P);
  if (P == 0.0) return NEGINFPATTERN;
  if (P == 1.0) return INFPATTERN;
  return loc_scale(A, B, x);
}

// ---- Folded normal: |X| for X normal (A, B), on t >= 0 ----
// Both terms of the survival are upper tails, (1 - Phi((u - A)/B)) + (1 -
// Phi((u + A)/B)), so the sum loses nothing.
double FOLDEDNORMAL_SDF(double T, double A, double B, double H) {
  if (T <= 0.0) return SDF(1.0, H);
  return SDF(norm_q(scaled_sum(T, -A, B)) + norm_q(scaled_sum(T, A, B)), H);
}

double FOLDEDNORMAL_PDF(double T, double A, double B, double H) {
  double f = (T < 0.0) ? 0.0 : (phi(scaled_sum(T, -A, B)) + phi(scaled_sum(T, A, B))) / B;
  return haz_density(f, H, [&](double h) { return FOLDEDNORMAL_SDF(T, A, B, h); });
}

double FOLDEDNORMAL_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 0.0;
  // the two tails add to a rounding above 1 next to 0
  return ln_sdf(std::fmin(0.0, ln_add(norm_lnq(scaled_sum(T, -A, B)), norm_lnq(scaled_sum(T, A, B)))), H);
}

double FOLDEDNORMAL_LNPDF(double T, double A, double B, double H) {
  double lnf = NEG_INF;
  if (T >= 0.0) lnf = ln_add(norm_lnphi(scaled_sum(T, -A, B)), norm_lnphi(scaled_sum(T, A, B))) - masked_ln(B);
  return ln_haz_density(lnf, H, [&](double h) { return FOLDEDNORMAL_LNSDF(T, A, B, h); });
}

// ---- Lognormal: ln T normal (A, B) ----
// The survival is 1 on t <= 0 only: a lognormal of small scale has its whole
// mass below 2^-52.
double LOGNORMAL_SDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 1.0;
  if (B == MACHINEEPSILON) return 0.0;
  return SDF(norm_q(scaled(LOG(T) - A, B)), H);
}

double LOGNORMAL_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) {
    double lt = LOG(T);
    double z = scaled(lt - A, B);
    f = exp_density(norm_lnphi(z) - masked_ln(B) - lt);
  }
  return haz_density(f, H, [&](double h) { return LOGNORMAL_SDF(T, A, B, h); });
}

double LOGNORMAL_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 0.0;
  if (B == MACHINEEPSILON) return NEG_INF;
  return ln_sdf(norm_lnq(scaled(LOG(T) - A, B)), H);
}

double LOGNORMAL_LNPDF(double T, double A, double B, double H) {
  double lnf = NEG_INF;
  if (T > 0.0) {
    double lt = LOG(T);
    lnf = norm_lnphi(scaled(lt - A, B)) - masked_ln(B) - lt;
  }
  return ln_haz_density(lnf, H, [&](double h) { return LOGNORMAL_LNSDF(T, A, B, h); });
}

double LOGNORMAL_Q(double P, double A, double B) {
  double x = INV_NORMAL(P);
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  double e = loc_scale(A, B, x);
  return e > LN_MAX ? INFPATTERN : std::exp(e);
}

// ---- Shifted lognormal: ln((T - A)/B) normal (0, C) ----
// T - A at opposite sentinels is 2^1024: its logarithm is taken from half
// the difference, which is always a double.
namespace {
inline double ln_span(double T, double A) {
  const double h = 0.5 * T - 0.5 * A;
  return h > 8e307 ? LN_2 + masked_ln(h) : masked_ln(T - A);
}
inline double ln_span_ratio(double T, double A, double B) {
  const double h = 0.5 * T - 0.5 * A;
  return h > 8e307 ? LN_2 + masked_ln(h) - masked_ln(B) : ln_ratio(T - A, B);
}
}  // namespace

double SHIFTLOGNORMAL_SDF(double T, double A, double B, double C, double H) {
  if (T <= A) return 1.0;
  return SDF(norm_q(ln_span_ratio(T, A, B) / C), H);
}

double SHIFTLOGNORMAL_PDF(double T, double A, double B, double C, double H) {
  double f = 0.0;
  if (T > A) {
    double w = ln_span_ratio(T, A, B) / C;
    f = exp_density(norm_lnphi(w) - ln_span(T, A) - masked_ln(C));
  }
  return haz_density(f, H, [&](double h) { return SHIFTLOGNORMAL_SDF(T, A, B, C, h); });
}

double SHIFTLOGNORMAL_LNSDF(double T, double A, double B, double C, double H) {
  if (T <= A) return 0.0;
  return ln_sdf(norm_lnq(ln_span_ratio(T, A, B) / C), H);
}

double SHIFTLOGNORMAL_LNPDF(double T, double A, double B, double C, double H) {
  double lnf = NEG_INF;
  if (T > A) lnf = norm_lnphi(ln_span_ratio(T, A, B) / C) - ln_span(T, A) - masked_ln(C);
  return ln_haz_density(lnf, H, [&](double h) { return SHIFTLOGNORMAL_LNSDF(T, A, B, C, h); });
}

// C x is held inside the range (a C at the sentinel): far below, the
// quantile is A itself, far above the sentinel.
double SHIFTLOGNORMAL_Q(double P, double A, double B, double C) {
  double x = INV_NORMAL(P);
  if (P == 0.0) return A;
  if (P == 1.0) return INFPATTERN;
  double cx = (std::fabs(x) > 1.0 && C > 1e300 / std::fabs(x)) ? (x > 0 ? 1e300 : -1e300) : C * x;
  double e = masked_ln(B) + cx;
  if (e > LN_MAX) return INFPATTERN;
  // A + e^e near the top of the range is held at the sentinel
  double q = 0.5 * A + 0.5 * std::exp(e);
  if (q > 8e307) return INFPATTERN;
  q = A + std::exp(e);
  return q > INFPATTERN ? INFPATTERN : q;
}

// ---- Alpha: S = (Phi(A) - Phi(A - B/T)) / Phi(A) ----
// A T so small that B/T would overflow is the limit at 0: S = 1, f = 0.
double ALPHA_SDF(double T, double A, double B, double H) {
  if (T <= 0.0 || B * 1e-300 > T) return 1.0;
  return SDF(std::exp(normal_band(A, B / T).ln - norm_lnq(-A)), H);
}

double ALPHA_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0 && !(B * 1e-300 > T)) {
    double d = B / T;
    f = exp_density(masked_ln(d) - masked_ln(T) + norm_lnphi(A - d) - norm_lnq(-A));
  }
  return haz_density(f, H, [&](double h) { return ALPHA_SDF(T, A, B, h); });
}

double ALPHA_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0 || B * 1e-300 > T) return 0.0;
  return ln_sdf(normal_band(A, B / T).ln - norm_lnq(-A), H);
}

double ALPHA_LNPDF(double T, double A, double B, double H) {
  double lnf = NEG_INF;
  if (T > 0.0 && !(B * 1e-300 > T)) {
    double d = B / T;
    lnf = masked_ln(d) - masked_ln(T) + norm_lnphi(A - d) - norm_lnq(-A);
  }
  return ln_haz_density(lnf, H, [&](double h) { return ALPHA_LNSDF(T, A, B, h); });
}

// B / u where u = A - Phi^-1(p Phi(A)). Above the median u is small and A -
// Phi^-1 cancels, so u is refined by Newton steps on Phi(A) - Phi(A - u) =
// (1 - p) Phi(A), whose left side normal_band forms without cancelling.
double ALPHA_Q(double P, double A, double B) {
  double pa = std::exp(norm_lnq(-A));
  double x = INV_NORMAL(P * pa);
  if (P == 0.0) return 0.0;
  if (P == 1.0) return INFPATTERN;
  double u = A - x;
  if (P > 0.5) {
    double ln_target = std::log1p(-P) + norm_lnq(-A);
    if (!(u > 0)) u = std::exp(ln_target - norm_lnphi(A));
    for (int i = 0; i < 8 && u > 0; ++i) {
      norm_band b = normal_band(A, u);
      // Newton on ln D(u): D'/D = phi(A - u)/D
      double step = (b.ln - ln_target) * std::exp(b.ln - norm_lnphi(A - u));
      u -= step;
      if (!(u > 0)) u = (u + step) / 2;
      if (std::fabs(step) <= 1e-15 * u) break;
    }
  }
  // a quotient past the sentinel is held there
  return (u < 1.0 && B * 1e-300 > u) || B / u > INFPATTERN ? INFPATTERN : B / u;
}

// ---- Birnbaum-Saunders: z = (T - A)/(B sqrt T) ----
// Far out z = u - v from ln u = (ln T)/2 - ln B and ln v = ln A - ln B -
// (ln T)/2, and ln(T + A) as a sum of logarithms, so a scale of 1e-300 or
// T and A at the sentinel leave nothing past the double range.
namespace {
double birnbaum_z(double T, double A, double B) {
  if (moderate(T) && moderate(A) && moderate(B)) return (T - A) / (B * std::sqrt(T));
  const double lt = masked_ln(T), lb = masked_ln(B);
  return ln_gap(0.5 * lt - lb, masked_ln(A) - lb - 0.5 * lt).a;
}

double birnbaum_lnf(double T, double A, double B) {
  const double lt = masked_ln(T);
  return norm_lnphi(birnbaum_z(T, A, B)) + ln_add(lt, masked_ln(A)) - (LN_2 + masked_ln(B)) - 1.5 * lt;
}
}  // namespace

double BIRNBAUMSAUNDERS_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : norm_q(birnbaum_z(T, A, B));
  return SDF(S, H);
}

double BIRNBAUMSAUNDERS_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) f = exp_density(birnbaum_lnf(T, A, B));
  return haz_density(f, H, [&](double h) { return BIRNBAUMSAUNDERS_SDF(T, A, B, h); });
}

double BIRNBAUMSAUNDERS_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 0.0;
  return ln_sdf(norm_lnq(birnbaum_z(T, A, B)), H);
}

double BIRNBAUMSAUNDERS_LNPDF(double T, double A, double B, double H) {
  double lnf = NEG_INF;
  if (T > 0.0) lnf = birnbaum_lnf(T, A, B);
  return ln_haz_density(lnf, H, [&](double h) { return BIRNBAUMSAUNDERS_LNSDF(T, A, B, h); });
}

// ---- Inverse Gaussian: mean A B, shape B ----
// With a = (T - AB)/w and b = (T + AB)/w, w = A sqrt(BT): b^2 - a^2 = 4/A, so
// e^(2/A) (1 - Phi(b)) = phi(a) R(b) and S = (1 - Phi(a)) - phi(a) R(b); above
// the mean, S = phi(a) (R(a) - R(b)).
namespace {
// a and b as above; far out (a scale or T of 1e300, a mean of 1e-300) from
// ln u = (ln T - ln B)/2 - ln A and ln v = (ln B - ln T)/2, a = u - v, b = u + v.
gap_pair invgauss_ab(double T, double A, double B) {
  if (moderate(T) && moderate(A) && moderate(B)) {
    double w = A * (std::sqrt(B) * std::sqrt(T));
    double mu = A * B;
    return {(T - mu) / w, (T + mu) / w};
  }
  const double lt = masked_ln(T), lb = masked_ln(B);
  return ln_gap(0.5 * (lt - lb) - masked_ln(A), 0.5 * (lb - lt));
}

double invgauss_ln_s(double T, double A, double B) {
  const gap_pair g = invgauss_ab(T, A, B);
  const double a = g.a, b = g.b;
  if (a > 0) {
    double r = norm_mills(a) - norm_mills(b);
    return r > 0 ? norm_lnphi(a) + masked_ln(r) : NEG_INF;
  }
  double s = norm_q(a) - phi(a) * norm_mills(b);
  return s > 0 ? masked_ln(s) : NEG_INF;
}

double invgauss_lnf(double T, double A, double B) {
  const double lt = masked_ln(T);
  return norm_lnphi(invgauss_ab(T, A, B).a) + 0.5 * (masked_ln(B) - lt) - lt;
}
}  // namespace

double INVGAUSSIAN_SDF(double T, double A, double B, double H) {
  double S = (T <= 0.0) ? 1.0 : std::exp(invgauss_ln_s(T, A, B));
  return SDF(S, H);
}

double INVGAUSSIAN_PDF(double T, double A, double B, double H) {
  double f = 0.0;
  if (T > 0.0) f = exp_density(invgauss_lnf(T, A, B));
  return haz_density(f, H, [&](double h) { return INVGAUSSIAN_SDF(T, A, B, h); });
}

double INVGAUSSIAN_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 0.0;
  return ln_sdf(invgauss_ln_s(T, A, B), H);
}

double INVGAUSSIAN_LNPDF(double T, double A, double B, double H) {
  double lnf = NEG_INF;
  if (T > 0.0) lnf = invgauss_lnf(T, A, B);
  return ln_haz_density(lnf, H, [&](double h) { return INVGAUSSIAN_LNSDF(T, A, B, h); });
}

// ---- Random-walk first passage ----
// S = Phi(-a) + e^(2A) Phi(-b) with a = (T - AB)/w, b = (T + AB)/w, w =
// sqrt(BT); b^2 - a^2 = 4A, so the second term is phi(a) R(b), and above AB
// S = phi(a) (R(a) + R(b)): two positive terms.
namespace {
// a and b; far out from ln u = (ln T - ln B)/2 and ln v = ln A + (ln B -
// ln T)/2, a = u - v, b = u + v.
gap_pair randomwalk_ab(double T, double A, double B) {
  if (moderate(T) && moderate(A) && moderate(B)) {
    double w = (std::sqrt(B) * std::sqrt(T));
    return {(T - A * B) / w, (T + A * B) / w};
  }
  const double lt = masked_ln(T), lb = masked_ln(B);
  return ln_gap(0.5 * (lt - lb), masked_ln(A) + 0.5 * (lb - lt));
}

double randomwalk_ln_s(double T, double A, double B) {
  const gap_pair g = randomwalk_ab(T, A, B);
  const double a = g.a, b = g.b;
  if (b < 0) return masked_ln(norm_q(a) + TRUNCEXP(2.0 * A) * norm_q(b));
  if (a > 0) return norm_lnphi(a) + masked_ln(norm_mills(a) + norm_mills(b));
  return masked_ln(norm_q(a) + phi(a) * norm_mills(b));
}

double randomwalk_lnf(double T, double A, double B) {
  return norm_lnphi(randomwalk_ab(T, A, B).a) - 0.5 * (masked_ln(B) + masked_ln(T));
}
}  // namespace

// B = 0 is the limit of a passage at once: all the law's mass at 0.
static bool randomwalk_mass(double B) {
  problib_dist::scale_not_negative(B, "RANDOMWALK scale (2nd) parameter");
  return B == 0.0;
}

double RANDOMWALK_SDF(double T, double A, double B, double H) {
  if (!(B > 0.0) && randomwalk_mass(B)) return SDF(problib_dist::point_mass_sdf(T, 0.0, 1.0), H);
  double S = (T <= 0.0) ? 1.0 : std::exp(randomwalk_ln_s(T, A, B));
  return SDF(S, H);
}

double RANDOMWALK_PDF(double T, double A, double B, double H) {
  if (!(B > 0.0) && randomwalk_mass(B))
    return haz_density(problib_dist::point_mass_pdf(T, 0.0), H, [&](double h) { return RANDOMWALK_SDF(T, A, B, h); });
  double f = 0.0;
  if (T > 0.0) f = exp_density(randomwalk_lnf(T, A, B));
  return haz_density(f, H, [&](double h) { return RANDOMWALK_SDF(T, A, B, h); });
}

double RANDOMWALK_LNSDF(double T, double A, double B, double H) {
  if (T <= 0.0) return 0.0;
  if (!(B > 0.0) && randomwalk_mass(B)) return ln_sdf(NEG_INF, H);
  return ln_sdf(randomwalk_ln_s(T, A, B), H);
}

double RANDOMWALK_LNPDF(double T, double A, double B, double H) {
  double lnf = NEG_INF;
  if (!(B > 0.0) && randomwalk_mass(B)) lnf = masked_ln(problib_dist::point_mass_pdf(T, 0.0));
  else if (T > 0.0) lnf = randomwalk_lnf(T, A, B);
  return ln_haz_density(lnf, H, [&](double h) { return RANDOMWALK_LNSDF(T, A, B, h); });
}

using problib_dist::cdf_of_ln_s;
using problib_dist::ln_cdf_of_ln_s;
using problib_dist::lower_cdf;
using problib_dist::lower_lncdf;

// ---- Lower tails from ln S^H, where ln S keeps F's digits next to 0 (a
// cumulative hazard formed on its own, or a log1p): F = -expm1(ln S).
// The lower tails of the law itself (H = 1), each the normal tail on the
// lower side of the same argument (norm_q(-z), never 1 - Q(z)), as the value
// (LN false) or its logarithm; the multiplier's 1 - (1 - F)^H from them.
namespace {
template <bool LN>
inline double tail_of(double z) { return LN ? norm_lnq(z) : norm_q(z); }
template <bool LN>
inline double none() { return LN ? NEG_INF : 0.0; }
template <bool LN>
inline double all() { return LN ? 0.0 : 1.0; }

template <bool LN>
double normal_f1(double T, double A, double B) {
  if (ISNEGINF(T)) return none<LN>();
  if (ISINF(T)) return all<LN>();
  double z;
  if (!normal_z(T, A, B, z)) return z > 0 ? all<LN>() : none<LN>();
  return tail_of<LN>(-z);
}
template <bool LN>
double lognormal_f1(double T, double A, double B) {
  if (T <= 0.0) return none<LN>();
  if (B == MACHINEEPSILON) return all<LN>();
  return tail_of<LN>(-scaled(LOG(T) - A, B));
}
template <bool LN>
double shiftlognormal_f1(double T, double A, double B, double C) {
  if (T <= A) return none<LN>();
  return tail_of<LN>(-(ln_span_ratio(T, A, B) / C));
}
template <bool LN>
double birnbaumsaunders_f1(double T, double A, double B) {
  if (T <= 0.0) return none<LN>();
  return tail_of<LN>(-birnbaum_z(T, A, B));
}
// Phi((T - A)/B) - Phi((-T - A)/B), the band of width 2T/B below (T - A)/B.
template <bool LN>
double foldednormal_f1(double T, double A, double B) {
  if (T <= 0.0) return none<LN>();
  const double u = scaled_sum(T, -A, B), v = scaled_sum(-T, -A, B);
  if (std::fabs(u) >= 1e300 || std::fabs(v) >= 1e300) {
    // (an end beyond every tail, held there: the band is one tail or none)
    const double F = std::fmax(0.0, norm_q(-u) - norm_q(-v));
    return LN ? masked_ln(F) : F;
  }
  const norm_band b = normal_band(u, scaled_sum(T, T, B));
  return LN ? b.ln : b.value;
}
// Phi(A - B/T) / Phi(A).
template <bool LN>
double alpha_f1(double T, double A, double B) {
  if (T <= 0.0 || B * 1e-300 > T) return none<LN>();
  const double l = norm_lnq(B / T - A) - norm_lnq(-A);
  return LN ? l : std::exp(l);
}
}  // namespace

// At a spread of 0 the lower tail is the point mass's, from its survival.
double NORMAL_CDF(double T, double A, double B, double H) {
  if (B == 0.0) return cdf_of_ln_s(NORMAL_LNSDF(T, A, B, H));
  return lower_cdf(
      H, [&](double h) { return NORMAL_SDF(T, A, B, h); },
      [&](double h) { return NORMAL_LNSDF(T, A, B, h); }, [&] { return normal_f1<false>(T, A, B); });
}
double NORMAL_LNCDF(double T, double A, double B, double H) {
  if (B == 0.0) return ln_cdf_of_ln_s(NORMAL_LNSDF(T, A, B, H));
  return lower_lncdf(
      H, [&](double h) { return NORMAL_LNSDF(T, A, B, h); }, [&] { return normal_f1<true>(T, A, B); });
}
ZAV_LOWER_TAILS(FOLDEDNORMAL, (double T, double A, double B, double H), (foldednormal_f1<false>(T, A, B)), (foldednormal_f1<true>(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(LOGNORMAL, (double T, double A, double B, double H), (lognormal_f1<false>(T, A, B)), (lognormal_f1<true>(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(SHIFTLOGNORMAL, (double T, double A, double B, double C, double H), (shiftlognormal_f1<false>(T, A, B, C)), (shiftlognormal_f1<true>(T, A, B, C)), T, A, B, C)
ZAV_LOWER_TAILS(ALPHA, (double T, double A, double B, double H), (alpha_f1<false>(T, A, B)), (alpha_f1<true>(T, A, B)), T, A, B)
ZAV_LOWER_TAILS(BIRNBAUMSAUNDERS, (double T, double A, double B, double H), (birnbaumsaunders_f1<false>(T, A, B)), (birnbaumsaunders_f1<true>(T, A, B)), T, A, B)

// The inverse Gaussian's F = Phi(a) + e^(2/A) Phi(-b) = Phi(a) + phi(a) R(b),
// two positive terms; the random walk's F = Phi(a) - phi(a) R(b) is, below
// its median (a < 0), phi(a) (R(-a) - R(b)) with b > -a.
namespace {
template <bool LN>
double invgaussian_f1(double T, double A, double B) {
  if (T <= 0.0) return none<LN>();
  const gap_pair g = invgauss_ab(T, A, B);
  const double l = ln_add(norm_lnq(-g.a), norm_lnphi(g.a) + masked_ln(norm_mills(g.b)));
  return LN ? l : std::exp(l);
}
}  // namespace
ZAV_LOWER_TAILS(INVGAUSSIAN, (double T, double A, double B, double H), (invgaussian_f1<false>(T, A, B)), (invgaussian_f1<true>(T, A, B)), T, A, B)
namespace {
// ln F of the random walk below its median, or NaN elsewhere (there F is
// the complement of a survival that keeps its digits).
double randomwalk_ln_f1(double T, double A, double B) {
  if (T <= 0.0) return NEG_INF;
  const gap_pair g = randomwalk_ab(T, A, B);
  if (!(g.a < 0.0)) return __builtin_nan("");
  const double r = norm_mills(-g.a) - norm_mills(g.b);
  return r > 0.0 ? norm_lnphi(g.a) + masked_ln(r) : NEG_INF;
}
}  // namespace
double RANDOMWALK_CDF(double T, double A, double B, double H) {
  const double l = randomwalk_ln_f1(T, A, B);
  if (std::isnan(l)) return cdf_of_ln_s(RANDOMWALK_LNSDF(T, A, B, H));
  return lower_cdf(
      H, [&](double h) { return RANDOMWALK_SDF(T, A, B, h); },
      [&](double h) { return RANDOMWALK_LNSDF(T, A, B, h); }, [&] { return std::exp(l); });
}
double RANDOMWALK_LNCDF(double T, double A, double B, double H) {
  const double l = randomwalk_ln_f1(T, A, B);
  if (std::isnan(l)) return ln_cdf_of_ln_s(RANDOMWALK_LNSDF(T, A, B, H));
  return lower_lncdf(
      H, [&](double h) { return RANDOMWALK_LNSDF(T, A, B, h); }, [&] { return l; });
}
