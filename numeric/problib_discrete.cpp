// problib_discrete.cpp: the hazard-multiplier step SDF and the count laws of
// the probability library (Bernoulli, geometric, negative binomial,
// hypergeometric, binomial, Poisson, Thomas, Polya-Eggenberger, negative
// hypergeometric, log-series, Zipf), with the logarithms of their
// probabilities and survivals (X_LNPDF, X_LNSDF) for the laws whose values
// can underflow. Called by the density/survival dispatchers of the
// likelihood code (STD_PDF, STD_SDF, STD_LNPDF, STD_LNSDF) with the count
// already rounded to an integer. Nothing is checked here: the distribution
// table's constraints keep the parameters in range.
//
// Accuracy in the tails: a survival that is small is the sum of the upper
// side (or the upper incomplete beta or gamma), never 1 minus a sum near 1;
// the probabilities at large counts are formed by the saddle-point
// expansion (Loader's stirlerr and bd0 deviance), since ln n! - ln k! -
// ln (n-k)! of counts near 1e9 keeps only six digits; where a value
// underflows, its logarithm is summed relative to the sum's first term. The
// urn law of more than 10000 draws takes its density in the same saddle-point
// form of its log-gamma closed form, and the sides of a law wider than the
// binomial one from its beta mixture (an integral), not a sum over the bulk;
// a wide Thomas law takes both sides from the count of its clusters.
//
// Counts reach the 32-bit limit (a count held at 2^31 - 1): every sum over
// counts runs on a 64-bit counter, ends where its remaining terms add
// nothing, and polls the end signals every few thousand terms, so a long
// sum ends at SIGTERM as the statement loop does. The geometric count alone
// is a double (its mean 1/P reaches 1e10).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/problib_dist_local.h"
#include "platform/zavend.h"

using problib_dist::dpow;
using problib_dist::haz_density;
using problib_dist::klog;
using problib_dist::ln_haz_density;
using problib_dist::ln_sdf;

// S^H, the survival under a proportional-hazard multiplier. H = 0 comes
// before S = 0, so SDF(0, 0) is 1.
double SDF(double S, double H) {
  if (H == 1.0) return S;
  if (H == 0.0) return 1.0;
  if (S == 0.0) return 0.0;
  if (S == 1.0) return 1.0;
  return PWR(S, H);
}

namespace {

constexpr double NEG_INF = -__builtin_inf();
constexpr double LN_2PI = 1.837877066409345483560659472811;
// Below this a survival from the incomplete beta or gamma is taken again in
// logarithms, from the tail's own series, before it underflows.
constexpr double LN_TAIL_FROM = 1e-250;
// A term below this share of the sum adds nothing to it.
constexpr double NEGLIGIBLE = 1e-17;

// Sums and differences of counts are formed in 64 bits and handed on as
// 32-bit values.
inline int32_t c32(int64_t v) { return static_cast<int32_t>(v); }

// 1 - (a sum of probabilities): the sum can round to just above 1 at the top
// of the support, and a survival a few ulps below 0 would stop the run in
// PWR under a hazard multiplier; it is 0 there.
inline double one_minus(double cdf) {
  double s = 1.0 - cdf;
  return std::isless(s, 0.0) ? 0.0 : s;  // quiet for a NaN sum
}

// ln(1 - F) for a lower sum F, with the same floor.
inline double ln_one_minus(double cdf) {
  if (!(cdf < 1.0)) return std::isnan(cdf) ? cdf : NEG_INF;
  return std::log1p(-cdf);
}

// The end signals are polled once every POLL_TERMS terms of a long sum.
constexpr int64_t POLL_TERMS = 4096;
inline void poll_sum(int64_t j) {
  if ((j & (POLL_TERMS - 1)) == 0) ZAV_POLL_SIGNAL();
}

// s = round(N P), halves to even (the rounding mode of the run is nearest);
// a P that is not a number gives none (the callers return NaN first).
inline int32_t successes(double P, int32_t N) {
  if (std::isnan(P)) return 0;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(N) * P));
}

// ---- The saddle-point forms (C. Loader, "Fast and accurate computation of
// binomial probabilities", 2000) ----

// ln n! - ((n + 1/2) ln n - n + ln sqrt(2 pi)) for a whole number n >= 0.
double stirlerr(double n) {
  static const double small[16] = {
      0.0,                   0.081061466795327261,  0.041340695955409297,  0.027677925684998338,
      0.020790672103765093,  0.016644691189821193,  0.013876128823070748,  0.01189670994589177,
      0.010411265261972096,  0.0092554621827127329, 0.0083305634333628708, 0.0075736754879518406,
      0.0069428401072095299, 0.0064089941880042071, 0.0059513701127588475, 0.0055547335519628011};
  constexpr double S0 = 1.0 / 12, S1 = 1.0 / 360, S2 = 1.0 / 1260, S3 = 1.0 / 1680, S4 = 1.0 / 1188;
  if (n <= 15.0) return small[static_cast<int>(n)];
  const double nn = n * n;
  if (n > 500) return (S0 - S1 / nn) / n;
  if (n > 80) return (S0 - (S1 - S2 / nn) / nn) / n;
  if (n > 35) return (S0 - (S1 - (S2 - S3 / nn) / nn) / nn) / n;
  return (S0 - (S1 - (S2 - (S3 - S4 / nn) / nn) / nn) / nn) / n;
}

// The deviance x ln(x / np) + np - x, by its series where x is near np
// (the plain form cancels there).
double bd0(double x, double np) {
  if (std::fabs(x - np) < 0.1 * (x + np)) {
    double v = (x - np) / (x + np);
    double s = (x - np) * v;
    double ej = 2.0 * x * v;
    const double v2 = v * v;
    for (int j = 1; j < 1000; j++) {
      ej *= v2;
      const double s1 = s + ej / (2 * j + 1);
      if (s1 == s) return s1;
      s = s1;
    }
    return s;
  }
  const double l = (np > x * 1e-290) ? LOG(x / np) : LOG(x) - LOG(np);
  return x * l + np - x;
}

// ln of the binomial probability of x in n trials, success p, failure q = 1 - p.
double ln_dbinom(double x, double n, double p, double q) {
  if (std::isnan(p) || std::isnan(q)) return p + q;
  if (x < 0.0 || x > n) return NEG_INF;
  if (p == 0.0) return x == 0.0 ? 0.0 : NEG_INF;
  if (q == 0.0) return x == n ? 0.0 : NEG_INF;
  if (x == 0.0) {
    if (n == 0.0) return 0.0;
    return p < 0.1 ? -bd0(n, n * q) - n * p : n * LOG(q);
  }
  if (x == n) return q < 0.1 ? -bd0(n, n * p) - n * q : n * LOG(p);
  const double lc = stirlerr(n) - stirlerr(x) - stirlerr(n - x) - bd0(x, n * p) - bd0(n - x, n * q);
  return lc - 0.5 * (LN_2PI + LOG(x) + std::log1p(-x / n));
}

// ln of the Poisson probability of x with mean lam.
double ln_dpois(double x, double lam) {
  if (std::isnan(lam)) return lam;
  if (x < 0.0) return NEG_INF;
  if (lam == 0.0) return x == 0.0 ? 0.0 : NEG_INF;
  if (x == 0.0) return -lam;
  return -stirlerr(x) - bd0(x, lam) - 0.5 * (LN_2PI + LOG(x));
}

// ln of the hypergeometric probability of x successes among n drawn from r
// successes and b failures, as three binomial probabilities at p = n / (r + b).
double ln_dhyper(double x, double r, double b, double n) {
  if (x < 0.0 || x > r || n - x < 0.0 || n - x > b) return NEG_INF;
  if (n == 0.0) return x == 0.0 ? 0.0 : NEG_INF;
  const double t = r + b, p = n / t, q = (t - n) / t;
  return ln_dbinom(x, r, p, q) + ln_dbinom(n - x, b, p, q) - ln_dbinom(n, t, p, q);
}

// ln I_x(a, b), y = 1 - x, for whole a, b >= 1 and x < (a + 1) / (a + b + 2),
// d0 the fraction's first denominator 1 - (a + b) x / (a + 1) formed by the
// caller from whichever of x and y it holds exactly (next to the switch
// point the difference keeps only the rounding of the other),
// where the continued fraction (modified Lentz) converges fast: the factor
// x^a y^b / (a B(a, b)) is x y (a + b - 1) / a times a binomial probability.
double ln_ibeta_lower(double x, double y, double a, double b, double d0) {
  const double pre = LOG(x) + LOG(y) + LOG(a + b - 1.0) - LOG(a) + ln_dbinom(a - 1.0, a + b - 2.0, x, y);
  if (pre == NEG_INF) return pre;
  bool converged;
  const double h = problib_dist::beta_fraction(a, b, x, d0, int64_t(1000000),
                                               1e-16, poll_sum, converged);
  return pre + LOG(h);
}

// A sum of terms that fall away from its first, in logarithms: ln t0 +
// ln(1 + r1 + r1 r2 + ...), the ratios r given by next(j) for the counts j
// from `from` on (step +1 or -1) up to `to` inclusive; it ends where a term
// adds nothing or a ratio is 0, or after `cap` ratios, with `done` false
// (the result is then only a lower bound).
template <class RATIO>
double ln_run_sum_capped(double ln_t0, int64_t from, int64_t to, int step, RATIO next, int64_t cap, bool& done) {
  done = true;
  if (ln_t0 == NEG_INF || std::isnan(ln_t0)) return ln_t0;
  double sum = 1.0, t = 1.0;
  int64_t n = 0;
  for (int64_t j = from; step > 0 ? j <= to : j >= to; j += step) {
    if (++n > cap) {
      done = false;
      break;
    }
    poll_sum(j);
    const double r = next(j);
    if (!(r > 0.0)) break;
    t *= r;
    sum += t;
    if (t < sum * NEGLIGIBLE) break;
  }
  return ln_t0 + LOG(sum);
}

// The same with no cap.
template <class RATIO>
double ln_run_sum(double ln_t0, int64_t from, int64_t to, int step, RATIO next) {
  bool done;
  return ln_run_sum_capped(ln_t0, from, to, step, next, INT64_MAX, done);
}

// e^x of a logarithm formed here, 0 for minus infinity.
inline double exp_of(double lnv) { return lnv == NEG_INF ? 0.0 : TRUNCEXP(lnv); }

// A running sum of terms e^l given by their logarithms, kept relative to the
// largest so far (mx): the sum is e^mx times sum, and no term overflows.
struct ln_sum {
  double mx = NEG_INF, sum = 0.0;
  void add(double l) {
    if (l == NEG_INF) return;
    if (l > mx) {
      sum = (mx == NEG_INF ? 0.0 : sum * TRUNCEXP(mx - l)) + 1.0;
      mx = l;
    } else {
      sum += TRUNCEXP(l - mx);
    }
  }
};

}  // namespace

// ---- Bernoulli: no hazard multiplier ----
double BERNOULLI_PDF(int32_t K, double P) {
  if (K == 0) return 1.0 - P;
  if (K == 1) return P;
  return 0.0;
}

double BERNOULLI_SDF(int32_t K, double P) {
  if (K < 0) return 1.0;
  if (K == 0) return P;
  return 0.0;
}

double BERNOULLI_Q(double Q, double P) { return (Q < 1.0 - P) ? 0.0 : 1.0; }

// ln(1 - P) from log1p, so a P near 1 (1 - P of 1e-17) keeps its digits.
double BERNOULLI_LNPDF(int32_t K, double P) {
  if (std::isnan(P)) return P;
  if (K == 0) return P < 1.0 ? std::log1p(-P) : NEG_INF;
  if (K == 1) return masked_ln(P);
  return NEG_INF;
}

double BERNOULLI_LNSDF(int32_t K, double P) {
  if (K < 0) return 0.0;
  if (K == 0) return masked_ln(P);
  return NEG_INF;
}

// ---- Geometric: trials up to the first success, k >= 1 ----
// ln(1 - P) from log1p, so that a success probability of 1e-10 keeps its
// digits; the count is a double, as a mean of 1/P trials passes 2^31.
namespace {
double geometric_ln_q(double P) { return P < 1.0 ? std::log1p(-P) : NEG_INF; }
double geometric_ln_s(double K, double P) {
  if (std::isnan(P) || std::isnan(K)) return P + K;
  if (!(K > 0.0)) return 0.0;
  if (P == 0.0) return 0.0;
  const double lq = geometric_ln_q(P);
  if (lq == NEG_INF || K > 1e300) return NEG_INF;
  return K * lq;
}
double geometric_ln_f(double K, double P) {
  if (std::isnan(P) || std::isnan(K)) return P + K;
  if (!(K > 0.0)) return NEG_INF;
  if (P == 0.0) return NEG_INF;
  if (K == 1.0) return LOG(P);
  const double lq = geometric_ln_q(P);
  if (lq == NEG_INF || K > 1e300) return NEG_INF;
  return LOG(P) + (K - 1.0) * lq;
}
}  // namespace

double GEOMETRIC_SDF(double K, double P, double H) { return SDF(exp_of(geometric_ln_s(K, P)), H); }

double GEOMETRIC_PDF(double K, double P, double H) {
  const double f = exp_of(geometric_ln_f(K, P));
  return haz_density(f, H, [&](double h) { return GEOMETRIC_SDF(K, P, h); });
}

double GEOMETRIC_LNSDF(double K, double P, double H) { return ln_sdf(geometric_ln_s(K, P), H); }

double GEOMETRIC_LNPDF(double K, double P, double H) {
  return ln_haz_density(geometric_ln_f(K, P), H, [&](double h) { return GEOMETRIC_LNSDF(K, P, h); });
}

// ---- Negative binomial: failures before the N-th success ----
// f = N / (N + k) times the binomial probability of N successes in N + k
// trials; S = 1 - I_P(N, k + 1), the complementary incomplete beta itself,
// and in the far tail ln I_(1-P)(k + 1, N) from its continued fraction.
namespace {
double negbinomial_ln_f(int32_t K, double P, int32_t N) {
  if (K < 0) return NEG_INF;
  if (N <= 0) return K == 0 ? 0.0 : NEG_INF;  // no success wanted: no failure
  const double n = N, k = K;
  if (K == 0) return ln_dbinom(n, n, P, 1.0 - P);
  return LOG(n) - LOG(n + k) + ln_dbinom(n, n + k, P, 1.0 - P);
}
// The upper side, where I_(1-P)(k + 1, N) is the smaller side and its
// continued fraction converges.
bool negbinomial_upper(int32_t K, double P, int32_t N) {
  const double a = double(K) + 1.0, b = N;
  if (std::isnan(P)) return false;
  return P > 0.0 && P < 1.0 && 1.0 - P < (a + 1.0) / (a + b + 2.0);
}
double negbinomial_ln_s(int32_t K, double P, int32_t N) {
  if (std::isnan(P)) return P;
  if (K < 0) return 0.0;
  if (N <= 0) return NEG_INF;
  if (negbinomial_upper(K, P, N)) {
    // (x = 1 - P is rounded; 1 - (a + b) x / (a + 1) from P itself)
    const double a = double(K) + 1.0, b = N;
    return ln_ibeta_lower(1.0 - P, P, a, b, (1.0 - b + (a + b) * P) / (a + 1.0));
  }
  return masked_ln(IBETAC(P, N, double(K) + 1.0));
}
double negbinomial_s(int32_t K, double P, int32_t N) {
  if (std::isnan(P)) return P;
  if (K < 0) return 1.0;
  if (N <= 0) return 0.0;
  if (negbinomial_upper(K, P, N)) return exp_of(negbinomial_ln_s(K, P, N));
  return IBETAC(P, N, double(K) + 1.0);
}
}  // namespace

double NEGBINOMIAL_SDF(int32_t K, double P, int32_t N, double H) { return SDF(negbinomial_s(K, P, N), H); }

double NEGBINOMIAL_PDF(int32_t K, double P, int32_t N, double H) {
  double f = 0.0;
  if (K >= 0 && N > 0 && int64_t(N) + K - 1 <= 1000) {
    // the plain form, where its logarithms of factorials are small
    f = TRUNCEXP(LNBINOMIAL(c32(int64_t(N) + K - 1), c32(int64_t(N) - 1)) + klog(N, P) +
                 klog(K, 1.0 - P));
  } else {
    f = exp_of(negbinomial_ln_f(K, P, N));
  }
  return haz_density(f, H, [&](double h) { return NEGBINOMIAL_SDF(K, P, N, h); });
}

double NEGBINOMIAL_LNSDF(int32_t K, double P, int32_t N, double H) {
  return ln_sdf(negbinomial_ln_s(K, P, N), H);
}

double NEGBINOMIAL_LNPDF(int32_t K, double P, int32_t N, double H) {
  return ln_haz_density(negbinomial_ln_f(K, P, N), H,
                        [&](double h) { return NEGBINOMIAL_LNSDF(K, P, N, h); });
}

// ---- Hypergeometric: successes among M drawn from N holding round(N P) ----

namespace {
// The support max(0, M - N + s) .. min(M, s) for s = round(N P) successes.
struct hyper_support {
  int32_t s;
  int64_t lo, hi;
};
inline hyper_support hypergeometric_support(double P, int32_t M, int32_t N) {
  int32_t s = successes(P, N);
  int64_t lo = int64_t(M) - N + s;
  if (lo < 0) lo = 0;
  return {s, lo, (M < s) ? M : s};
}

double hypergeometric_ln_f(int32_t K, const hyper_support& sup, int32_t M, int32_t N) {
  if (K < sup.lo || K > sup.hi) return NEG_INF;
  return ln_dhyper(K, sup.s, double(N) - sup.s, M);
}

// A survival and its logarithm.
struct surv {
  double S, lnS;
};

// Summed from K outward, away from the mean: the lower side where K is
// below it and that sum is at most a half (the survival is 1 minus it),
// else the upper side, the survival itself. The terms follow from the first
// by their ratio.
surv hypergeometric_surv(int32_t K, double P, int32_t M, int32_t N) {
  if (std::isnan(P)) return {P, P};
  const hyper_support sup = hypergeometric_support(P, M, N);
  if (K < sup.lo) return {1.0, 0.0};
  if (K >= sup.hi) return {0.0, NEG_INF};
  const double s = sup.s, m = M, n = N;
  // f(j + 1) / f(j)
  auto up = [&](int64_t j) {
    const double x = double(j);
    return (s - x) * (m - x) / ((x + 1.0) * (n - s - m + x + 1.0));
  };
  if (double(K) + 1.0 <= m * s / n) {
    const double F = exp_of(ln_run_sum(hypergeometric_ln_f(K, sup, M, N), K, sup.lo + 1, -1,
                                       [&](int64_t j) { return 1.0 / up(j - 1); }));
    if (F <= 0.5) return {one_minus(F), ln_one_minus(F)};
  }
  const double l =
      ln_run_sum(hypergeometric_ln_f(c32(int64_t(K) + 1), sup, M, N), int64_t(K) + 1, sup.hi - 1, 1, up);
  return {exp_of(l), l};
}
}  // namespace

double HYPERGEOMETRIC_CDF(int32_t K, double P, int32_t M, int32_t N) {
  // The sum starts at the lowest count the population allows; the plain
  // N P + M - N, unrounded, could start it one count late (or early) and miss
  // or invent a term.
  int64_t lo = hypergeometric_support(P, M, N).lo;
  double sum = 0.0;
  for (int64_t j = lo; j <= K; ++j) {
    poll_sum(j);
    sum += HYPERGEOMETRIC_PDF(c32(j), P, M, N, 1.0);
  }
  return sum;
}

double HYPERGEOMETRIC_SDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  return SDF(hypergeometric_surv(K, P, M, N).S, H);
}

double HYPERGEOMETRIC_PDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  if (std::isnan(P)) return P;
  hyper_support sup = hypergeometric_support(P, M, N);
  int32_t s = sup.s;
  double f = 0.0;
  if (K >= sup.lo && K <= sup.hi) {
    if (N <= 1000)
      f = TRUNCEXP(LNBINOMIAL(s, K) + LNBINOMIAL(c32(int64_t(N) - s), c32(int64_t(M) - K)) -
                   LNBINOMIAL(N, M));
    else
      f = exp_of(hypergeometric_ln_f(K, sup, M, N));
  }
  return haz_density(f, H, [&](double h) { return HYPERGEOMETRIC_SDF(K, P, M, N, h); });
}

double HYPERGEOMETRIC_LNSDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  return ln_sdf(hypergeometric_surv(K, P, M, N).lnS, H);
}

double HYPERGEOMETRIC_LNPDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  if (std::isnan(P)) return P;
  const double lnf = hypergeometric_ln_f(K, hypergeometric_support(P, M, N), M, N);
  return ln_haz_density(lnf, H, [&](double h) { return HYPERGEOMETRIC_LNSDF(K, P, M, N, h); });
}

// ---- Binomial ----
namespace {
// The upper side, where I_P(k + 1, N - k) is small and its continued
// fraction converges.
bool binomial_upper(int32_t K, double P, int32_t N) {
  const double a = double(K) + 1.0, b = double(N) - K;
  if (std::isnan(P)) return false;
  return P < 1.0 && P < (a + 1.0) / (a + b + 2.0);
}
double binomial_ln_s(int32_t K, double P, int32_t N) {
  if (std::isnan(P)) return P;
  if (K < 0) return 0.0;
  if (K >= N || P == 0.0) return NEG_INF;
  if (binomial_upper(K, P, N)) {
    const double a = double(K) + 1.0, b = double(N) - K;
    return ln_ibeta_lower(P, 1.0 - P, a, b, 1.0 - (a + b) * P / (a + 1.0));
  }
  return masked_ln(IBETA(P, double(K) + 1.0, double(N) - K));
}
double binomial_s(int32_t K, double P, int32_t N) {
  if (std::isnan(P)) return P;
  if (K < 0) return 1.0;
  if (K >= N || P == 0.0) return 0.0;
  if (binomial_upper(K, P, N)) return exp_of(binomial_ln_s(K, P, N));
  return IBETA(P, double(K) + 1.0, double(N) - K);
}
double binomial_ln_f(int32_t K, double P, int32_t N) { return ln_dbinom(K, N, P, 1.0 - P); }
}  // namespace

double BINOMIAL_SDF(int32_t K, double P, int32_t N, double H) { return SDF(binomial_s(K, P, N), H); }

double BINOMIAL_PDF(int32_t K, double P, int32_t N, double H) {
  double f = 0.0;
  if (K >= 0 && K <= N) {
    if (N <= 1000)
      f = TRUNCEXP(LNBINOMIAL(N, K) + klog(K, P) + klog(c32(int64_t(N) - K), 1.0 - P));
    else
      f = exp_of(binomial_ln_f(K, P, N));
  }
  return haz_density(f, H, [&](double h) { return BINOMIAL_SDF(K, P, N, h); });
}

double BINOMIAL_LNSDF(int32_t K, double P, int32_t N, double H) { return ln_sdf(binomial_ln_s(K, P, N), H); }

double BINOMIAL_LNPDF(int32_t K, double P, int32_t N, double H) {
  return ln_haz_density(binomial_ln_f(K, P, N), H, [&](double h) { return BINOMIAL_LNSDF(K, P, N, h); });
}

// ---- Poisson ----
namespace {
// P(k + 1, A) in the upper tail, f(k + 1) (1 + A/(k + 2) + A^2/((k + 2)(k + 3))
// + ...): where the mean is at most half the count the ratios are below a
// half and the series ends within a few dozen terms; elsewhere the
// incomplete gamma, and its logarithm from the series only once it underflows.
double poisson_series(int32_t K, double A) {
  return ln_run_sum(ln_dpois(double(K) + 1.0, A), int64_t(K) + 2, INT64_MAX - 1, 1,
                    [&](int64_t j) { return A / double(j); });
}
bool poisson_far(int32_t K, double A) { return K >= 0 && std::islessequal(A, (double(K) + 1.0) / 2.0); }
double poisson_s(int32_t K, double A) {
  if (std::isnan(A)) return A;
  if (K < 0) return 1.0;
  if (poisson_far(K, A)) return exp_of(poisson_series(K, A));
  return IGAMMA(double(K) + 1.0, A);
}
double poisson_ln_s(int32_t K, double A) {
  if (std::isnan(A)) return A;
  if (poisson_far(K, A)) return poisson_series(K, A);
  const double S = poisson_s(K, A);
  if (S >= LN_TAIL_FROM || K < 0 || !(A < double(K) + 2.0)) return masked_ln(S);
  return poisson_series(K, A);
}
}  // namespace

double POISSON_SDF(int32_t K, double A, double H) { return SDF(poisson_s(K, A), H); }

// e^-A A^k / k! where that stays inside the double range, else from the
// saddle-point form (f(93; 1000) is 4.4e-300 though e^-1000 underflows).
static double poisson_term(int32_t k, double A) {
  if (std::isnan(A)) return A;
  if (A == 0.0) return k == 0 ? 1.0 : 0.0;  // the count 0 for certain
  if (k <= 120 && A < 700.0 && (A <= 1.0 || k * std::log10(A) < 300.0)) {
    const double f = TRUNCEXP(-A) * dpow(A, k) / FACT(k);
    if (f > 1e-290) return f;
  }
  return exp_of(ln_dpois(k, A));
}

double POISSON_PDF(int32_t K, double A, double H) {
  double f = (K < 0) ? 0.0 : poisson_term(K, A);
  return haz_density(f, H, [&](double h) { return POISSON_SDF(K, A, h); });
}

double POISSON_LNSDF(int32_t K, double A, double H) { return ln_sdf(poisson_ln_s(K, A), H); }

double POISSON_LNPDF(int32_t K, double A, double H) {
  return ln_haz_density(ln_dpois(K, A), H, [&](double h) { return POISSON_LNSDF(K, A, h); });
}
// ---- Thomas: Poisson(A) clusters of 1 + Poisson(B) offspring ----
// One term (A^j / j!) e^(-jB) (jB)^(k-j) / (k-j)!; (jB)^0 is 1.
static double thomas_term(int32_t k, int32_t j, double A, double B) {
  int32_t r = k - j;
  if (j > 0 && B > 1e300 / static_cast<double>(j)) return 0.0;  // e^(-jB) is 0
  double jb = j * B;
  bool small = k <= 120 && (A <= 1.0 || j * std::log10(A) < 300.0) &&
               (jb <= 1.0 || r * std::log10(jb) < 300.0);
  if (small) {
    double p = (r == 0) ? 1.0 : PWR(jb, r);
    return dpow(A, j) / FACT(j) * TRUNCEXP(-jb) * p / FACT(r);
  }
  if (r > 0 && jb == 0.0) return 0.0;
  double lg = klog(j, A) - (j > 0 ? LNFACT(j) : 0.0) - jb + (r == 0 ? 0.0 : r * LOG(jb)) -
              (r > 0 ? LNFACT(r) : 0.0);
  return TRUNCEXP(lg);
}

// Above this count the density's sum skips the terms that are exactly 0.
constexpr int32_t THOMAS_FULL_SUM = 4096;

// The logarithm of term j of the density at k > THOMAS_FULL_SUM, as
// thomas_term forms it (every such term takes the logarithmic form).
static double thomas_log_term(int32_t k, int64_t j, double A, double B) {
  int32_t r = c32(int64_t(k) - j);
  // e^(-jB) of an offspring mean past 1e300 is 0 for every such term
  if (j > 0 && B > 1e300 / static_cast<double>(j)) return NEG_INF;
  double jb = static_cast<double>(j) * B;
  if (r > 0 && jb == 0.0) return NEG_INF;
  return klog(static_cast<double>(j), A) - LNFACT(c32(j)) - jb + (r == 0 ? 0.0 : r * LOG(jb)) -
         (r > 0 ? LNFACT(r) : 0.0);
}

// The density at a large count k. The logarithm of the terms is concave in
// j (each of its parts is), so the terms that do not underflow to exactly 0
// form one run around the largest: it is found by bisection (the largest
// term where the next one is smaller, then the ends where the logarithm
// falls below -800, far under the smallest double), and only that run is
// added, in the order of the full sum. The terms left out are exactly 0, so
// the sum is the full sum's, bit for bit. Where the largest term alone
// would overflow (a mean count A in the hundreds), the factor e^-A is taken
// into every term's logarithm instead.
static double thomas_pdf_large(int32_t K, double A, double B) {
  if (B == 0.0) return TRUNCEXP(-A) * thomas_term(K, K, A, B);  // K clusters alone
  auto lt = [&](int64_t j) { return thomas_log_term(K, j, A, B); };
  int64_t lo = 1, hi = K;  // term 0 is 0: no cluster leaves no count k > 0
  while (lo < hi) {        // the first j whose next term is smaller
    int64_t m = lo + (hi - lo) / 2;
    if (lt(m + 1) > lt(m)) lo = m + 1;
    else hi = m;
  }
  const int64_t peak = lo;
  const double shift = lt(peak) > 700.0 ? A : 0.0;
  const double cut = -800.0 + shift;
  if (!(lt(peak) >= cut)) return 0.0;
  int64_t a = 1, b = peak;  // the first j at or above the cut
  while (a < b) {
    int64_t m = a + (b - a) / 2;
    if (lt(m) >= cut) b = m;
    else a = m + 1;
  }
  const int64_t first = a;
  a = peak, b = K;  // the last j at or above the cut
  while (a < b) {
    int64_t m = b - (b - a) / 2;
    if (lt(m) >= cut) a = m;
    else b = m - 1;
  }
  const int64_t last = a;
  double sum = 0.0;
  for (int64_t j = first; j <= last; ++j) {
    poll_sum(j);
    sum += shift == 0.0 ? thomas_term(K, c32(j), A, B) : TRUNCEXP(lt(j) - shift);
  }
  return shift == 0.0 ? TRUNCEXP(-A) * sum : sum;
}

// ln f at k: -A + ln of the sum of the terms, each taken relative to the
// largest (online: the sum is rescaled when a larger term comes). Above
// THOMAS_LN_FULL_SUM only the run of terms within e^-60 of the largest is
// added, found as in thomas_pdf_large; the terms outside it, falling
// geometrically at least, add less than 1e-17 of the sum. (So a survival
// summed over the counts of a mean of 1e4 costs a few terms per count, not
// the count itself.)
constexpr int32_t THOMAS_LN_FULL_SUM = 64;

static double thomas_ln_f(int32_t K, double A, double B) {
  if (std::isnan(A) || std::isnan(B)) return A + B;
  if (K < 0) return NEG_INF;
  if (K == 0) return -A;
  auto lt = [&](int64_t j) { return thomas_log_term(K, j, A, B); };
  int64_t first = 1, last = K;
  if (K > THOMAS_LN_FULL_SUM) {
    int64_t lo = 1, hi = K;
    while (lo < hi) {
      int64_t m = lo + (hi - lo) / 2;
      if (lt(m + 1) > lt(m)) lo = m + 1;
      else hi = m;
    }
    const int64_t peak = lo;
    const double top = lt(peak);
    if (top == NEG_INF) return NEG_INF;
    const double cut = top - 60.0;
    int64_t a = 1, b = peak;
    while (a < b) {
      int64_t m = a + (b - a) / 2;
      if (lt(m) >= cut) b = m;
      else a = m + 1;
    }
    first = a;
    a = peak, b = K;
    while (a < b) {
      int64_t m = b - (b - a) / 2;
      if (lt(m) >= cut) a = m;
      else b = m - 1;
    }
    last = a;
    // A wide run that ends inside 1 .. K (a smooth bell in j) is sampled at
    // every h-th term, h an eighth of the distance over which the terms
    // fall by half a unit of their logarithm, and the sum is h times theirs:
    // for a bell of that many steps the two agree to far below 1e-17.
    if (first > 1 && last < K && last - first > 4096) {
      int64_t d = 1;
      while (peak + 2 * d <= last && peak - 2 * d >= first && top - std::fmax(lt(peak + d), lt(peak - d)) < 0.5)
        d *= 2;
      const int64_t h = std::max<int64_t>(1, d / 8);
      if (h > 1) {
        double sum = 0.0;
        for (int64_t j = peak; j >= first; j -= h) sum += exp_of(lt(j) - top);
        for (int64_t j = peak + h; j <= last; j += h) sum += exp_of(lt(j) - top);
        return -A + top + LOG(sum * double(h));
      }
    }
  }
  ln_sum t;
  for (int64_t j = first; j <= last; ++j) {
    poll_sum(j);
    t.add(lt(j));
  }
  if (t.mx == NEG_INF) return NEG_INF;
  return -A + t.mx + LOG(t.sum);
}

double THOMAS_PDF(int32_t K, double A, double B, double H) {
  if (std::isnan(A) || std::isnan(B)) return A + B;  // no count has a probability
  double f = 0.0;
  if (K >= 0) {
    // (a mean of 700 clusters or more takes the logarithm alone: e^-A
    // underflows and the terms A^j / j! overflow)
    if (!(A < 700.0)) {
    } else if (K > THOMAS_FULL_SUM && std::isfinite(A) && std::isfinite(B)) {
      f = thomas_pdf_large(K, A, B);
    } else {
      double sum = 0.0;
      for (int64_t j = 0; j <= K; ++j) {
        poll_sum(j);
        sum += thomas_term(K, c32(j), A, B);
      }
      f = TRUNCEXP(-A) * sum;
    }
    // where e^-A or the terms leave the range, from the logarithm
    if (!(f >= 1e-290)) f = exp_of(thomas_ln_f(K, A, B));
  }
  if (H == 1.0) return f;
  // The multiplier is applied with the Poisson survival of the cluster count,
  // not the Thomas survival: the law is used this way on purpose.
  return (f * H) * POISSON_SDF(K, A, H - 1.0);
}

// The mean A (1 + B) and the count 40 standard deviations past it, held at
// 1e300 where they would leave the range (the count sums never reach them).
static double thomas_mean(double A, double B) { return A > 1e300 / (1.0 + B) ? 1e300 : A * (1.0 + B); }
static double thomas_far(double A, double B) {
  // the variance A (1 + 3B + B^2), its root as sqrt(A) (B + 1.5) sqrt(1 - 1.25/(B + 1.5)^2)
  const double b = B + 1.5, ra = std::sqrt(A);
  const double sd = (ra > 1.0 && b > 1e300 / ra) ? 1e300 : ra * b * std::sqrt(1.0 - 1.25 / b / b);
  return std::fmin(thomas_mean(A, B) + 40.0 * std::fmin(sd, 1e300) + 10.0, 1e300);
}

// The sum of the densities up to K. Past the mean by 40 standard deviations
// the densities only fall, so once one adds nothing to the sum none after it
// does and the sum ends there, as the full sum would come out.
double THOMAS_CDF(int32_t K, double A, double B) {
  if (K < 0) return 0.0;
  if (std::isnan(A) || std::isnan(B)) return A + B;
  const double far = thomas_far(A, B);
  double sum = 0.0;
  for (int64_t j = 0; j <= K; ++j) {
    poll_sum(j);
    double f = THOMAS_PDF(c32(j), A, B, 1.0);
    if (static_cast<double>(j) > far && sum + f == sum) break;
    sum += f;
  }
  return sum;
}

// Below the mean, 1 minus the sum up to K where that is at least a half;
// otherwise the sum of the upper side itself, out past the point
// beyond which the densities only fall and on until a term adds nothing.
// Where that sum underflows it is taken again in logarithms, relative to
// its first term.
namespace {
// The survival of a wide law (a mean past 1e4 or clusters of 1e4 offspring
// and more), where summing the densities would take a term per count, from
// the count of clusters instead: given j clusters the count is j plus a
// Poisson(jB) number of offspring, so
//   S(K) = P(N > K) + sum_{1 <= j <= K} P(N = j) P(Poisson(jB) > K - j),
// N the Poisson(A) number of clusters. The terms in j rise to one peak
// (found by bisection) and fall away on both sides; the run within e^-40 of
// the largest part (the peak or P(N > K)) is added. Where the run is wide
// the terms are smooth in j and every h-th is taken, h a 512th of the
// distance over which they fall by half a unit of their logarithm (a run
// of more than some 10^4 terms): the sum of a smooth bell sampled that
// finely equals the full sum to far below 1e-13; where the run meets its upper end K the end is corrected
// with the first Euler-Maclaurin terms.
// The pieces both wide-law sums share, over terms lt(j), 1 <= j <= K, that
// rise to one peak and fall away.
// The peak, by bisection.
template <class LT>
int64_t term_peak(const LT& lt, int64_t K) {
  int64_t lo = 1, hi = K;
  while (lo < hi) {
    const int64_t m = lo + (hi - lo) / 2;
    if (lt(m + 1) > lt(m)) lo = m + 1;
    else hi = m;
  }
  return lo;
}

// The distance (a power of 2) over which the terms fall by half a unit of
// their logarithm from the peak's tp.
template <class LT>
int64_t half_unit_distance(const LT& lt, int64_t peak, double tp, int64_t K) {
  int64_t d = 1;
  for (;;) {
    double drop = 0.0;
    bool any = false;
    if (peak + d <= K) drop = std::fmax(drop, tp - lt(peak + d)), any = true;
    if (peak - d >= 1) drop = std::fmax(drop, tp - lt(peak - d)), any = true;
    if (!any || drop >= 0.5 || d > (int64_t(1) << 40)) break;
    d *= 2;
  }
  return d;
}

// Every h-th term of the run within cut, relative to e^top: from the anchor
// down (not below the peak once a term falls under the cut), and, where the
// run does not end at K, from the anchor up to K. low_end is the last term
// taken going down.
template <class LT>
double stepped_run(const LT& lt, int64_t anchor, int64_t peak, int64_t K, int64_t h, double top,
                   double cut, bool at_top, int64_t& low_end) {
  double sum = 0.0;
  low_end = anchor;
  for (int64_t j = anchor; j >= 1; j -= h) {
    poll_sum(j);
    const double l = lt(j);
    if (j < peak && !(l >= cut)) break;
    sum += exp_of(l - top);
    low_end = j;
  }
  if (!at_top) {
    for (int64_t j = anchor + h; j <= K; j += h) {
      poll_sum(j);
      const double l = lt(j);
      if (!(l >= cut)) break;
      sum += exp_of(l - top);
    }
  }
  return sum;
}

// The stepped sum times its step, with the first Euler-Maclaurin terms of
// the end at K where the run meets it.
template <class LT>
double stepped_total(const LT& lt, double sum, int64_t h, int64_t K, double top, bool at_top) {
  sum *= double(h);
  if (at_top) {
    const double fK = exp_of(lt(K) - top);
    const double slope = lt(K) - lt(K - 1);  // f'(K) / f(K)
    sum += fK * (-0.5 * double(h) + 0.5 + (1.0 - double(h) * double(h)) * slope / 12.0);
  }
  return sum;
}

double thomas_mix_lt(int32_t K, int64_t j, double A, double B) {
  const double x = double(j), lam = B > 1e300 / x ? 1e300 : x * B;
  const double lw = ln_dpois(x, A);
  if (lw == NEG_INF) return NEG_INF;
  return lw + poisson_ln_s(c32(int64_t(K) - j), lam);
}

double thomas_mix_ln_s(int32_t K, double A, double B) {
  const double ls0 = poisson_ln_s(K, A);
  if (K < 1) return ls0;
  auto lt = [&](int64_t j) { return thomas_mix_lt(K, j, A, B); };
  const int64_t peak = term_peak(lt, K);
  const double tp = lt(peak);
  const double top = std::fmax(tp, ls0);
  if (top == NEG_INF) return NEG_INF;
  if (!(tp >= top - 40.0)) return ls0;  // the clusters' own tail alone
  const int64_t d = half_unit_distance(lt, peak, tp, K);
  int64_t h = std::max<int64_t>(1, d / 512);
  const double cut = top - 40.0;
  // grid anchored at K where the run reaches it, else at the peak (and then
  // with no end to correct, an eighth of that distance is step enough)
  bool at_top = false;
  {
    int64_t j = peak;
    while (j < K && lt(std::min<int64_t>(j + h, K)) >= cut) j = std::min<int64_t>(j + h, K);
    at_top = (j == K && lt(K) >= cut);
  }
  if (!at_top) h = std::max<int64_t>(1, d / 8);
  // Where the offspring tail is 1 at K already, the terms run on past K as
  // the cluster weights alone, smooth through K: the grid goes on past it
  // in place of P(N > K), with no end to correct.
  if (at_top && h > 1 && lt(K) - ln_dpois(double(K), A) > -1e-17) {
    const int64_t h8 = std::max<int64_t>(1, d / 8);
    const double sdw = std::sqrt(A);
    if ((std::fmax(A - double(K), 0.0) + 20.0 * sdw) / double(h8) < 1e5) {
      double sm = 0.0;
      for (int64_t j = K; j >= 1; j -= h8) {
        poll_sum(j);
        const double l = lt(j);
        if (j < peak && !(l >= cut)) break;
        sm += exp_of(l - top);
      }
      for (int64_t j = K + h8;; j += h8) {
        poll_sum(j);
        const double l = ln_dpois(double(j), A);
        if (double(j) > A && !(l >= cut)) break;
        sm += exp_of(l - top);
      }
      return top + LOG(sm * double(h8));
    }
  }
  int64_t low_end;
  double sum = stepped_run(lt, at_top ? K : peak, peak, K, h, top, cut, at_top, low_end);
  if (h > 1 && K <= 1000000 && low_end - h < 1 && lt(low_end) >= cut) {
    // the run reaches j = 1 as well: the stepped sum does not hold, add it whole
    sum = 0.0;
    for (int64_t j = 1; j <= K; ++j) {
      poll_sum(j);
      sum += exp_of(lt(j) - top);
    }
    h = 1;
  } else if (h > 1) {
    sum = stepped_total(lt, sum, h, K, top, at_top);
  }
  return top + LOG(exp_of(ls0 - top) + sum);
}

// The lower side of a wide law, P(X <= K), from the count of clusters as the
// survival above takes it:
//   F(K) = P(N = 0) + sum_{1 <= j <= K} P(N = j) P(Poisson(jB) <= K - j).
// The terms in j rise to one peak and fall away; the run within e^-40 of
// the largest part is added, every h-th term where it is wide (h a 512th of
// the distance over which the terms fall by half a unit of their logarithm
// where the run meets its end K, whose end is corrected with the first
// Euler-Maclaurin terms; an eighth of it where the run ends inside).
double thomas_mix_ln_f_lower(int32_t K, double A, double B) {
  if (K < 0) return NEG_INF;
  const double l0 = -A;  // no cluster, the count 0
  if (K < 1) return l0;
  auto lt = [&](int64_t j) {
    const double x = double(j), lam = B > 1e300 / x ? 1e300 : x * B;
    const double lw = ln_dpois(x, A);
    if (lw == NEG_INF) return NEG_INF;
    return lw + ln_igamma(double(int64_t(K) - j) + 1.0, lam, true);
  };
  const int64_t peak = term_peak(lt, K);
  const double tp = lt(peak);
  const double top = std::fmax(tp, l0);
  if (top == NEG_INF) return NEG_INF;
  if (!(tp >= top - 40.0)) return l0;
  // past 1e18 in size the logarithm of the sum of at most 2^31 terms (21.5
  // at most) is below its last digit: the largest term is the sum
  if (top < -1e18) return top;
  const double cut = top - 40.0;
  const int64_t d = half_unit_distance(lt, peak, tp, K);
  const bool at_top = lt(K) >= cut;
  const bool at_bottom = lt(1) >= cut;
  int64_t h = std::max<int64_t>(1, at_top ? d / 512 : d / 8);
  if (at_bottom && K <= 1000000) h = 1;  // the stepped sum has no second end correction
  int64_t low_end;
  double sum = stepped_run(lt, at_top ? K : peak, peak, K, h, top, cut, at_top, low_end);
  if (h > 1) sum = stepped_total(lt, sum, h, K, top, at_top);
  return top + LOG(exp_of(l0 - top) + sum);
}

surv thomas_surv(int32_t K, double A, double B) {
  if (K < 0) return {1.0, 0.0};
  if (std::isnan(A) || std::isnan(B)) return {A + B, A + B};
  const double mean = thomas_mean(A, B);
  if (B >= 1e4 || mean > 1e4) {
    // Far below the mean the lower side is under the bound
    // P(X <= K) <= e^(tK) E e^(-tX) = exp(tK + A (e^(-t + B (e^-t - 1)) - 1)),
    // any t > 0; where it is below e^-40 the survival is 1 to the last digit
    // (taken so, the rounding of the sum would not be monotone in K).
    double lnF = 0.0;
    for (double t : {1e-9, 1e-7, 1e-5, 1e-3, 1e-2, 0.1, 0.5, 1.0, 3.0, 10.0, 30.0})
      lnF = std::fmin(lnF, t * double(K) + A * std::expm1(-t + B * std::expm1(-t)));
    if (lnF < -40.0) return {1.0, 0.0};
    const double l = std::fmin(thomas_mix_ln_s(K, A, B), 0.0);
    return {exp_of(l), l};
  }
  if (!(mean < 1e300) || double(K) < mean) {
    const double F = THOMAS_CDF(K, A, B);
    if (!(mean < 1e300) || F <= 0.5) return {one_minus(F), ln_one_minus(F)};
  }
  const double far = thomas_far(A, B);
  double sum = 0.0;
  for (int64_t j = int64_t(K) + 1; j <= INT32_MAX; ++j) {
    poll_sum(j);
    const double f = THOMAS_PDF(c32(j), A, B, 1.0);
    if (static_cast<double>(j) > far && !(f > sum * NEGLIGIBLE)) break;
    sum += f;
  }
  if (sum >= LN_TAIL_FROM || K == INT32_MAX) return {sum, masked_ln(sum)};
  // the same sum in logarithms
  const double l0 = thomas_ln_f(c32(int64_t(K) + 1), A, B);
  if (l0 == NEG_INF) return {sum, masked_ln(sum)};
  // (past the point where the terms only fall, a term that rises again
  // belongs to a second mode far out, which the sum of the values above
  // has not counted either: the sum ends there too)
  double rel = 1.0, last = 1.0;
  for (int64_t j = int64_t(K) + 2; j <= INT32_MAX; ++j) {
    poll_sum(j);
    const double t = exp_of(thomas_ln_f(c32(j), A, B) - l0);
    if (static_cast<double>(j) > far && (!(t > rel * NEGLIGIBLE) || t > last)) break;
    rel += t;
    last = t;
  }
  return {sum, l0 + LOG(rel)};
}
}  // namespace

// ln P(X <= K) of a wide law (a mean past 1e4 or clusters of 1e4 offspring
// and more) from the count of clusters, where the sum of the densities up to
// K would take a term per count; the sum of the densities elsewhere.
double THOMAS_LNCDF(int32_t K, double A, double B) {
  if (std::isnan(A) || std::isnan(B)) return A + B;
  if (K < 0 || ISINF(A)) return NEG_INF;
  if (ISINF(B)) return -A;  // a cluster brings offspring without end: only no cluster stays at K
  if (B >= 1e4 || thomas_mean(A, B) > 1e4) return std::fmin(thomas_mix_ln_f_lower(K, A, B), 0.0);
  return masked_ln(std::fmin(THOMAS_CDF(K, A, B), 1.0));
}

double THOMAS_SDF(int32_t K, double A, double B, double H) { return SDF(thomas_surv(K, A, B).S, H); }

double THOMAS_LNSDF(int32_t K, double A, double B, double H) { return ln_sdf(thomas_surv(K, A, B).lnS, H); }

// The multiplier's survival factor is the Poisson one, as THOMAS_PDF takes it.
double THOMAS_LNPDF(int32_t K, double A, double B, double H) {
  if (std::isnan(A) || std::isnan(B)) return A + B;
  return ln_haz_density(thomas_ln_f(K, A, B), H, [&](double h) { return POISSON_LNSDF(K, A, h); });
}

// ---- Polya-Eggenberger urn: N draws, initial share P, contagion C ----
namespace {
// ln of prod_{i < n} (a + i c), the product formed as it runs and its
// logarithm taken once, unless it would leave the double range: then the
// part so far is moved into the logarithm.
double ln_rising(double a, double c, int64_t n) {
  double p = 1.0, l = 0.0;
  if (c > 1e300 && n > 0) {
    // a contagion past 1e300: i c would overflow, so each factor after the
    // first is taken as ln c + ln(i + a / c)
    l = LOG(a);
    for (int64_t i = 1; i < n; ++i) {
      poll_sum(i);
      l += LOG(c) + LOG(static_cast<double>(i) + a / c);
    }
    return l;
  }
  for (int64_t i = 0; i < n; ++i) {
    poll_sum(i);
    p *= a + static_cast<double>(i) * c;
    if (p > 1e280 || (p < 1e-280 && p > 0.0)) {
      l += LOG(p);
      p = 1.0;
    }
  }
  return l + LOG(p);
}

// Above this many draws the density is not the product over every draw but
// its closed form on the gamma function (the products of small N, and the
// values they give, stay as they are).
constexpr int32_t POLYA_PRODUCT_N = 10000;

// ln Gamma(x + 1) - ((x + 1/2) ln x - x + ln sqrt(2 pi)) for a real x > 0,
// ln x given (x may be below the smallest double, as a share over a
// contagion past 1e300 is): the series above 15 and at whole numbers, the
// difference of the log-gamma function below.
double stirlerr_real(double x, double lnx) {
  if (x > 1e100) return 1.0 / (12.0 * x);  // (stirlerr squares its argument)
  if (x > 15.0 || (x >= 1.0 && x == std::floor(x))) return stirlerr(x);
  return std::lgamma(x + 1.0) - (x + 0.5) * lnx + x - 0.5 * LN_2PI;
}

// For one share a (the white or the black part, a = p / C) of the urn and
// the n draws of its colour: the Stirling remainders and half-logarithms of
// ln Gamma(a + n) - ln Gamma(a), the remainder of that difference once its
// deviance is taken out.
double polya_side_g(double a, double lna, double n) {
  if (n == 0.0) return 0.0;
  const double an = a + n;
  const double grow = n < a ? std::log1p(n / a) : LOG(an) - lna;  // ln((a + n) / a)
  return stirlerr_real(an, LOG(an)) - stirlerr_real(a, lna) - 0.5 * grow;
}

// The deviance of one side: bd0(a + x, a + M) - bd0(x, M), M = N p the
// binomial mean of that colour, a / M = S / N (S = 1 / C). Where a is small
// beside M the two deviances nearly cancel, and the difference is formed
// directly, x (ln(1 + a/x) - ln(1 + S/N)) + a ln((a + x) / (a + M));
// otherwise from the two deviances (the direct form then cancels). Each is
// taken where the size of its parts, the rounding it can lose, is smaller.
double polya_side_d(double a, double x, double M, double s_over_n) {
  const double l1 = std::log1p(s_over_n);
  double lr = 0.0;  // ln((a + x) / (a + M))
  if (a > 0.0) {
    const double am = a + M;
    lr = std::fabs(x - M) < 0.5 * am ? std::log1p((x - M) / am) : LOG(a + x) - LOG(am);
  }
  if (x == 0.0) return a > 0.0 ? a * lr : 0.0;
  const double t1 = x * std::log1p(a / x), t2 = x * l1, t3 = a > 0.0 ? a * lr : 0.0;
  const double direct = t1 - t2 + t3;
  const double err_direct = std::fabs(t1) + std::fabs(t2) + std::fabs(t3);
  if (!(a > 0.0)) return direct;
  const double b1 = bd0(a + x, a + M), b2 = bd0(x, M);
  return (b1 + b2 < err_direct) ? b1 - b2 : direct;
}

// ln of the binomial probability of x (whole) in a real number n >= x of
// trials: ln_dbinom's saddle-point form, its remainders at real arguments.
double ln_dbinom_real(double x, double n, double p, double q) {
  if (x < 0.0 || x > n) return NEG_INF;
  if (x == 0.0) return n == 0.0 ? 0.0 : (p < 0.1 ? -bd0(n, n * q) - n * p : n * LOG(q));
  const double nx = n - x;
  if (nx == 0.0) return q < 0.1 ? -bd0(n, n * p) - n * q : n * LOG(p);
  const double lc = stirlerr_real(n, LOG(n)) - stirlerr(x) - stirlerr_real(nx, LOG(nx)) - bd0(x, n * p) -
                    bd0(nx, n * q);
  return lc - 0.5 * (LN_2PI + LOG(x) + LOG(nx) - LOG(n));
}

// psi(x), the digamma function, for x >= 1: the recurrence up to 20 and
// the asymptotic series there.
double digamma_ge1(double x) {
  double s = 0.0;
  while (x < 20.0) s -= 1.0 / x, x += 1.0;
  const double r = 1.0 / (x * x);
  return s + LOG(x) - 0.5 / x - r * (1.0 / 12 - r * (1.0 / 120 - r * (1.0 / 252 - r * (1.0 / 240 - r / 132))));
}

// psi'(x), the trigamma function, for x >= 1, in the same way.
double trigamma_ge1(double x) {
  double s = 0.0;
  while (x < 20.0) s += 1.0 / (x * x), x += 1.0;
  const double r = 1.0 / (x * x);
  return s + 1.0 / x + 0.5 * r + r / x * (1.0 / 6 - r * (1.0 / 30 - r * (1.0 / 42 - r / 30)));
}

// ln f(K) for N > POLYA_PRODUCT_N draws, p the initial share and q = 1 - p
// (passed apart, so the mirrored law keeps both exact). False where the
// closed form does not hold (a negative contagion past a share, whose
// factors change sign: the product form keeps its failure rule there).
//   C > 0: the beta-binomial C(N, K) B(K + a, N - K + b) / B(a, b), a = p/C,
//     b = q/C, as Loader's binomial form: the Stirling remainders, the
//     half-logarithms and the deviances of each side against the binomial
//     one, none of them of the size of N ln N, so a law of 1e9 draws keeps
//     its digits;
//   C = 0: the binomial;
//   C < 0: the hypergeometric of a = p/|C| and b = q/|C| balls (real).
bool polya_big_ln_f(int32_t K, double p, double q, int32_t N, double C, double& out) {
  const double n = N, k = K, nk = n - k;
  if (K < 0 || K > N) return out = NEG_INF, true;
  if (p == 0.0 || q == 0.0) return out = ((p == 0.0 ? K == 0 : K == N) ? 0.0 : NEG_INF), true;
  if (C == 0.0) return out = ln_dbinom(k, n, p, q), true;
  if (C < 0.0) {
    const double a = p / -C, b = q / -C;
    if (a < k || b < nk) return false;
    const double t = a + b, pp = n / t, qq = (t - n) / t;
    out = ln_dbinom_real(k, a, pp, qq) + ln_dbinom_real(nk, b, pp, qq) - ln_dbinom_real(n, t, pp, qq);
    return true;
  }
  const double lnS = -LOG(C), S = 1.0 / C;
  if (S < 1e-10) {
    // Shares below 1e-10: the law is all but p at N and q at 0, and the
    // forms below would carry ln a = ln p + ln S (-691 for a contagion of
    // 1e300) through differences that cancel to ln p. Here ln Gamma(x + n) -
    // ln Gamma(x) = ln x + ln Gamma(n) + x psi(n) - ln Gamma(1 + x) for a
    // share x to first order (the next order adds below 1e-20), so
    //   f(N) = p e^((a - S) psi(N) + gamma (a - S)), f(0) likewise with q,
    //   ln f(K) = ln(N / (K (N - K))) + ln p + ln q + ln S + a psi(K)
    //             + b psi(N - K) - S psi(N) + gamma (a + b - S) in between.
    constexpr double EULER = 0.57721566490153286;
    const double a = p * S, b = q * S, psn = digamma_ge1(n);
    if (K == N) return out = LOG(p) + (a - S) * (psn + EULER), true;
    if (K == 0) return out = LOG(q) + (b - S) * (psn + EULER), true;
    out = LOG(n) - LOG(k) - LOG(nk) + LOG(p) + LOG(q) + lnS + a * digamma_ge1(k) + b * digamma_ge1(nk) -
          S * psn + EULER * (a + b - S);
    return true;
  }
  const double lna = LOG(p) + lnS, lnb = LOG(q) + lnS;
  const double a = p * S, b = q * S;
  double lc = 0.0;
  if (K > 0 && K < N) lc = stirlerr(n) - stirlerr(k) - stirlerr(nk) - 0.5 * (LN_2PI + LOG(k) + LOG(nk) - LOG(n));
  const double g = polya_side_g(a, lna, k) + polya_side_g(b, lnb, nk) - polya_side_g(S, lnS, n);
  const double e = polya_side_d(a, k, n * p, S / n) + polya_side_d(b, nk, n * q, S / n);
  out = lc + g + e;
  return true;
}

double polya_ln_f(int32_t K, double P, int32_t N, double C) {
  if (K < 0 || K > N) return NEG_INF;
  if (N > POLYA_PRODUCT_N) {
    double l;
    if (polya_big_ln_f(K, P, 1.0 - P, N, C, l)) return std::fmin(l, 0.0);
  }
  const double l1 = ln_rising(P, C, K), l2 = ln_rising(1.0 - P, C, int64_t(N) - K);
  if (l1 == NEG_INF || l2 == NEG_INF) return NEG_INF;
  return LNBINOMIAL(N, K) + l1 + l2 - ln_rising(1.0, C, N);
}

// ln(1 - I_x(a, b)) for a share a at most 1e-6, where x < 1/(b + 2):
// 1 - I_x(a, b) = -expm1(E), E = a ln x - ln(a B(a, b)) +
// ln(1 + a sum_{n>=1} ((1-b)_n / n!) x^n / (a + n)), the series' terms
// falling at least as (b x)^n / n!, and ln(a B(a, b)) = ln Gamma(1 + a) +
// ln(1 + a/b) + ln Gamma(1 + b) - ln Gamma(1 + a + b) = ln(1 + a/b) -
// a (gamma + psi(1 + b)) + a^2 (pi^2/12 - psi'(1 + b)/2) to O(a^3).
// (Forming 1 - I_x as a difference keeps only 1e-16 / a of it.) False
// where these conditions do not hold.
bool ln_upper_small_share(double x, double a, double b, double& out) {
  if (!(a <= 1e-6 && x > 0.0 && x * (b + 2.0) < 1.0)) return false;
  constexpr double EULER = 0.57721566490153286;
  double sum = 0.0, c = 1.0;
  for (int n = 1; n < 200; n++) {
    c *= (double(n) - b) / double(n) * x;
    const double t = c / (a + double(n));
    sum += t;
    if (std::fabs(t) <= 1e-17 * std::fabs(sum)) break;
  }
  constexpr double PI2_12 = 0.82246703342411321824;
  const double ln_ab =
      std::log1p(a / b) - a * (EULER + digamma_ge1(1.0 + b)) + a * a * (PI2_12 - 0.5 * trigamma_ge1(1.0 + b));
  const double E = a * LOG(x) - ln_ab + std::log1p(a * sum);
  if (!(E < 0.0)) return false;
  out = LOG(-std::expm1(E));
  return true;
}

// ln(1 - I_x(a, b)) (upper) or ln I_x(a, b), y = 1 - x, taking a share of
// 1e-6 or less from its own series on the side where the value is small.
double ln_ibeta_mix(double x, double y, double a, double b, bool upper) {
  double v;
  if (upper ? ln_upper_small_share(x, a, b, v) : ln_upper_small_share(y, b, a, v)) return v;
  return ln_ibeta(x, y, a, b, upper);
}

// A sum over the counts of a wide law of many draws stops after this many
// terms, and the side is taken from the mixture instead.
constexpr int64_t POLYA_RUN_CAP = 20000;

// ln P(X > K) (upper) or ln P(X <= K) of the beta-binomial law of N draws,
// shares a = p / C and b = q / C, as the mixture it is: given the share t of
// white the count is binomial, and P(Bin(N, t) > K) = P(T <= t), T of the
// Beta(K + 1, N - K) law, so
//   P(X > K) = int_0^1 w(t) P(theta > t) dt,  P(X <= K) = int_0^1 w(t) P(theta <= t) dt,
// w the density of T and theta of the Beta(a, b) law. Taken where that law
// is wider than w (C N > 1): the integrand is w, narrow and log-concave,
// times a smooth factor. The window is where ln w is within 60 of its
// largest, and the integral over it is the tanh-sinh rule, the step halved
// until two rounds agree to 1e-13, in logarithms (the side may lie below
// the double range). Its accuracy is that of the incomplete beta at the
// shapes a and b.
double polya_mix_ln_side(int32_t K, double p, double q, int32_t N, double C, bool upper) {
  const double n = N, k = K, a = p / C, b = q / C;
  auto ln_w = [&](double t, double u) {  // u = 1 - t
    return LOG(n) + ln_dbinom(k, n - 1.0, t, u);
  };
  const double mode = k / (n - 1.0);
  const double top = ln_w(mode, 1.0 - mode);
  const double mu = (k + 1.0) / (n + 1.0), sd = std::sqrt(mu * (1.0 - mu) / (n + 2.0));
  double lo = mode, hi = mode;
  for (double c = 4.0; lo > 0.0; c *= 2.0) {
    lo = std::fmax(0.0, mode - c * sd);
    if (ln_w(lo, 1.0 - lo) < top - 60.0) break;
  }
  for (double c = 4.0; hi < 1.0; c *= 2.0) {
    hi = std::fmin(1.0, mode + c * sd);
    if (ln_w(hi, 1.0 - hi) < top - 60.0) break;
  }
  const double width = hi - lo, one_hi = 1.0 - hi;
  constexpr double HALF_PI = 1.5707963267948966;
  double ref = NEG_INF, sum = 0.0;
  auto node = [&](double u) {
    const double sv = HALF_PI * std::sinh(u);
    if (std::fabs(sv) > 350.0) return;
    const double e = TRUNCEXP(-2.0 * std::fabs(sv));
    const double small = e / (1.0 + e), large = 1.0 / (1.0 + e);  // v and 1 - v, the smaller first
    const double v = sv < 0.0 ? small : large, v1 = sv < 0.0 ? large : small;
    const double t = lo + width * v, t1 = one_hi + width * v1;
    if (!(t > 0.0) && K > 0) return;
    if (!(t1 > 0.0)) return;
    const double dl = LOG(width) + LOG(2.0 * small * large) + LOG(HALF_PI * std::cosh(u));
    const double l = ln_w(t, t1) + ln_ibeta_mix(t, t1, a, b, upper) + dl;
    if (!(l > NEG_INF)) return;
    if (l > ref) {
      sum = (ref == NEG_INF ? 0.0 : sum * TRUNCEXP(ref - l)) + 1.0;
      ref = l;
    } else {
      sum += TRUNCEXP(l - ref);
    }
  };
  constexpr double U_MAX = 3.5;
  double h = 0.25;
  for (double u = -U_MAX; u <= U_MAX + 1e-9; u += h) node(u);
  if (ref == NEG_INF) return NEG_INF;
  double last = ref + LOG(sum * h);
  // (six halvings: 1800 nodes; a smooth integrand has settled long before,
  // and where the factor itself is uncertain in its last digits, at shapes
  // below about 1e-10, more nodes add only that noise)
  for (int level = 0; level < 6; level++) {
    h *= 0.5;
    for (double u = -U_MAX + h; u < U_MAX; u += 2.0 * h) node(u);
    const double now = ref + LOG(sum * h);
    if (std::fabs(now - last) < 1e-13 * std::fmax(1.0, std::fabs(now)) && level >= 2) return std::fmin(now, 0.0);
    last = now;
  }
  return std::fmin(last, 0.0);
}

surv polya_surv(int32_t K, double P, int32_t N, double C) {
  if (std::isnan(P) || std::isnan(C)) return {P + C, P + C};
  if (K < 0) return {1.0, 0.0};
  if (K >= N) return {0.0, NEG_INF};
  const double n = N;
  // many draws and a law wider than the binomial one (C N > 1): the sums
  // below may run over the bulk, and stop early for the mixture
  const bool wide = N > POLYA_PRODUCT_N && C > 0.0 && C <= 1e300 / n && C * n > 1.0 && P > 0.0 && P < 1.0;
  const int64_t cap = wide ? POLYA_RUN_CAP : INT64_MAX;
  bool done = true;
  // f(j + 1) / f(j); a zero divisor belongs to a law held at one end
  // (past 1e300 with C divided out of both shares, which x C would overflow)
  const bool huge = C > 1e300 || (N > POLYA_PRODUCT_N && C > 1e300 / n);
  if (huge) {
    // The law is all but P at N and 1 - P at 0: the counts between hold
    // some 1/C of it, the ratios between neighbours reach C and the run
    // relative to f(K + 1) would overflow. The upper side is added from the
    // densities themselves, the 64 next above K and the 64 below N (those
    // between weigh less than 1e-300 of f(N)).
    ln_sum t;
    auto add = [&](int64_t j) { t.add(polya_ln_f(c32(j), P, N, C)); };
    const int64_t a_end = std::min<int64_t>(N, int64_t(K) + 64);
    for (int64_t j = int64_t(K) + 1; j <= a_end; ++j) add(j);
    for (int64_t j = std::max<int64_t>(a_end + 1, int64_t(N) - 63); j <= N; ++j) add(j);
    if (t.mx == NEG_INF) return {0.0, NEG_INF};
    const double l = std::fmin(t.mx + LOG(t.sum), 0.0);
    return {exp_of(l), l};
  }
  auto up = [&](int64_t j) {
    const double x = double(j);
    if (huge) {
      const double den = (x + 1.0) * ((1.0 - P) / C + (n - x - 1.0));
      return den > 0.0 ? (n - x) * (P / C + x) / den : 0.0;
    }
    const double den = (x + 1.0) * (1.0 - P + (n - x - 1.0) * C);
    return den > 0.0 ? (n - x) * (P + x * C) / den : 0.0;
  };
  if (double(K) + 1.0 <= n * P) {
    auto down = [&](int64_t j) {  // f(j - 1) / f(j)
      const double x = double(j);
      if (huge) {
        const double den = (n - x + 1.0) * (P / C + (x - 1.0));
        return den > 0.0 ? x * ((1.0 - P) / C + (n - x)) / den : 0.0;
      }
      const double den = (n - x + 1.0) * (P + (x - 1.0) * C);
      return den > 0.0 ? x * (1.0 - P + (n - x) * C) / den : 0.0;
    };
    const double F = exp_of(ln_run_sum_capped(polya_ln_f(K, P, N, C), K, 1, -1, down, cap, done));
    if (done && F <= 0.5) return {one_minus(F), ln_one_minus(F)};
  }
  if (done) {
    const double l =
        ln_run_sum_capped(polya_ln_f(c32(int64_t(K) + 1), P, N, C), int64_t(K) + 1, N - 1, 1, up, cap, done);
    if (done) return {exp_of(l), l};
  }
  const double l = polya_mix_ln_side(K, P, 1.0 - P, N, C, true);
  return {exp_of(l), l};
}

// ln P(X <= K) for the quantile's lower side: for many draws from the sum
// below K where that ends within POLYA_RUN_CAP terms, else from the mixture
// of a wide law; for few, the densities' sum.
double polya_ln_cdf(int32_t K, double P, int32_t N, double C) {
  if (std::isnan(P) || std::isnan(C)) return P + C;
  if (K < 0) return NEG_INF;
  if (K >= N) return 0.0;
  const double n = N;
  // (below the mean n P the terms fall away from K; above it the lower
  // side is the larger one and 1 - S keeps its digits)
  if (N > POLYA_PRODUCT_N && !(C > 1e300 / n) && double(K) + 1.0 <= n * P) {
    auto down = [&](int64_t j) {  // f(j - 1) / f(j)
      const double x = double(j), den = (n - x + 1.0) * (P + (x - 1.0) * C);
      return den > 0.0 ? x * (1.0 - P + (n - x) * C) / den : 0.0;
    };
    bool done = true;
    const double l = ln_run_sum_capped(polya_ln_f(K, P, N, C), K, 1, -1, down, POLYA_RUN_CAP, done);
    if (done) return std::fmin(l, 0.0);
    if (C > 0.0 && C * n > 1.0 && P > 0.0 && P < 1.0) return polya_mix_ln_side(K, P, 1.0 - P, N, C, false);
  }
  return ln_one_minus(polya_surv(K, P, N, C).S);
}
}  // namespace

double POLYAEGGENBERGER_PDF(int32_t K, double P, int32_t N, double C, double H) {
  if (std::isnan(P) || std::isnan(C)) return P + C;
  double f = 0.0;
  if (K >= 0 && K <= N) f = exp_of(polya_ln_f(K, P, N, C));
  return haz_density(f, H, [&](double h) { return POLYAEGGENBERGER_SDF(K, P, N, C, h); });
}

double POLYAEGGENBERGER_CDF(int32_t K, double P, int32_t N, double C) {
  if (K < 0) return 0.0;
  if (K > N) return 1.0;
  double sum = 0.0;
  for (int64_t j = 0; j <= K; ++j) {
    ZAV_POLL_SIGNAL();  // each density is a product over the N draws
    sum += POLYAEGGENBERGER_PDF(c32(j), P, N, C, 1.0);
  }
  return sum;
}

double POLYAEGGENBERGER_LNCDF(int32_t K, double P, int32_t N, double C) { return polya_ln_cdf(K, P, N, C); }

double POLYAEGGENBERGER_SDF(int32_t K, double P, int32_t N, double C, double H) {
  return SDF(polya_surv(K, P, N, C).S, H);
}

double POLYAEGGENBERGER_LNSDF(int32_t K, double P, int32_t N, double C, double H) {
  return ln_sdf(polya_surv(K, P, N, C).lnS, H);
}

double POLYAEGGENBERGER_LNPDF(int32_t K, double P, int32_t N, double C, double H) {
  if (std::isnan(P) || std::isnan(C)) return P + C;
  return ln_haz_density(polya_ln_f(K, P, N, C), H,
                        [&](double h) { return POLYAEGGENBERGER_LNSDF(K, P, N, C, h); });
}

// ---- Negative hypergeometric: draws needed for M of round(N P) successes ----
// f(k) is the hypergeometric probability of M - 1 successes in the first
// k - 1 draws times the chance (s - M + 1) / (N - k + 1) that draw k succeeds.
namespace {
double neghyper_ln_f(int32_t K, int32_t s, int32_t M, int32_t N) {
  if (K < M || int64_t(K) > int64_t(M) + N - s) return NEG_INF;
  return ln_dhyper(double(M) - 1.0, s, double(N) - s, double(K) - 1.0) + LOG(double(s) - M + 1.0) -
         LOG(double(N) - K + 1.0);
}

surv neghyper_surv(int32_t K, double P, int32_t M, int32_t N) {
  if (std::isnan(P)) return {P, P};
  const int32_t s = successes(P, N);
  const int64_t top = int64_t(M) + N - s;
  if (K < M) return {1.0, 0.0};
  if (K >= top) return {0.0, NEG_INF};
  const double m = M, n = N, ds = s;
  auto up = [&](int64_t j) {  // f(j + 1) / f(j)
    const double x = double(j), den = (x + 1.0 - m) * (n - x);
    return den > 0.0 ? x * (n - ds - x + m) / den : 0.0;
  };
  // the mean number of draws, M (N + 1) / (s + 1)
  if (double(K) + 1.0 <= m * (n + 1.0) / (ds + 1.0)) {
    auto down = [&](int64_t j) {  // f(j - 1) / f(j)
      const double x = double(j), den = (x - 1.0) * (n - ds - x + 1.0 + m);
      return den > 0.0 ? (x - m) * (n - x + 1.0) / den : 0.0;
    };
    const double F = exp_of(ln_run_sum(neghyper_ln_f(K, s, M, N), K, int64_t(M) + 1, -1, down));
    if (F <= 0.5) return {one_minus(F), ln_one_minus(F)};
  }
  const double l = ln_run_sum(neghyper_ln_f(c32(int64_t(K) + 1), s, M, N), int64_t(K) + 1, top - 1, 1, up);
  return {exp_of(l), l};
}
}  // namespace

double NEGHYPERGEOMETRIC_PDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  if (std::isnan(P)) return P;
  int32_t s = successes(P, N);
  double f = 0.0;
  if (K >= M && int64_t(K) <= int64_t(M) + N - s) {
    if (N <= 1000)
      f = TRUNCEXP(LNBINOMIAL(s, c32(int64_t(M) - 1)) + LNBINOMIAL(c32(int64_t(N) - s), c32(int64_t(K) - M)) +
                   LOG(static_cast<double>(int64_t(s) - M + 1)) - LNBINOMIAL(N, c32(int64_t(K) - 1)) -
                   LOG(static_cast<double>(int64_t(N) - K + 1)));
    else
      f = exp_of(neghyper_ln_f(K, s, M, N));
  }
  return haz_density(f, H, [&](double h) { return NEGHYPERGEOMETRIC_SDF(K, P, M, N, h); });
}

double NEGHYPERGEOMETRIC_CDF(int32_t K, int32_t s, double P, int32_t M, int32_t N) {
  if (K < M) return 0.0;
  if (int64_t(K) > int64_t(M) + N - s) return 1.0;
  double sum = 0.0;
  for (int64_t j = M; j <= K; ++j) {
    poll_sum(j);
    sum += NEGHYPERGEOMETRIC_PDF(c32(j), P, M, N, 1.0);
  }
  return sum;
}

double NEGHYPERGEOMETRIC_SDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  return SDF(neghyper_surv(K, P, M, N).S, H);
}

double NEGHYPERGEOMETRIC_LNSDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  return ln_sdf(neghyper_surv(K, P, M, N).lnS, H);
}

double NEGHYPERGEOMETRIC_LNPDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  if (std::isnan(P)) return P;
  return ln_haz_density(neghyper_ln_f(K, successes(P, N), M, N), H,
                        [&](double h) { return NEGHYPERGEOMETRIC_LNSDF(K, P, M, N, h); });
}

// ---- Log-series ----
// The divisor -ln(1 - P) from log1p. P = 1 makes the divisor infinite and
// every share 0 (the survival stays 1); P = 0 is the limit of the law, all
// mass at 1.
namespace {
double logseries_ln_f(double K, double P) {
  if (std::isnan(P)) return P;
  if (K <= 0.0) return NEG_INF;
  if (P == 0.0) return K == 1.0 ? 0.0 : NEG_INF;
  if (!(P < 1.0)) return std::isnan(P) ? P : NEG_INF;
  return klog(K, P) - LOG(K) - LOG(-std::log1p(-P));
}

// e^x E1(x) for x > 0: the series of E1 below 1, the continued fraction
// (modified Lentz) above it, which gives e^x E1(x) itself, so that an x of
// 1000 leaves nothing to underflow.
double exp_e1(double x) {
  if (x <= 1.0) {
    double sum = 0.0, t = 1.0;
    for (int n = 1; n < 60; n++) {
      t *= -x / n;
      const double d = t / n;
      sum -= d;
      if (std::fabs(d) < 1e-17 * std::fabs(sum)) break;
    }
    return TRUNCEXP(x) * (-0.57721566490153286 - LOG(x) + sum);
  }
  constexpr double tiny = 1e-300;
  double b = x + 1.0, c = 1.0 / tiny, d = 1.0 / b, h = d;
  for (int i = 1; i < 10000; i++) {
    const double an = -double(i) * i;
    b += 2.0;
    d = 1.0 / (an * d + b);
    c = b + an / c;
    const double del = c * d;
    h *= del;
    if (std::fabs(del - 1.0) < 1e-16) break;
  }
  return h;
}

// ln sum_{j > K} P^j / j where P is so near 1 (lam = -ln P below 1e-4)
// that the terms take 40 / lam steps to fall away: the first terms up to
// a = 256 one by one, and from a on the Euler-Maclaurin form of the sum of
// g(x) = e^(-lam x) / x, the integral E1(lam a) + g(a)/2 - g'(a)/12 +
// g'''(a)/720 - g^(5)(a)/30240, all relative to e^(-lam a).
double logseries_ln_tail_em(int32_t K, double lam) {
  const double a = std::fmax(double(K) + 1.0, 256.0);
  double head = 0.0;
  for (double j = double(K) + 1.0; j < a; j += 1.0) head += TRUNCEXP(-lam * j) / j;
  const double ia = 1.0 / a, l = lam;
  const double br = exp_e1(l * a) + 0.5 * ia + (l * ia + ia * ia) / 12.0 -
                    (l * l * l * ia + 3.0 * l * l * ia * ia + 6.0 * l * ia * ia * ia + 6.0 * ia * ia * ia * ia) / 720.0 +
                    (l * l * l * l * l * ia + 5.0 * l * l * l * l * ia * ia + 20.0 * l * l * l * ia * ia * ia +
                     60.0 * l * l * ia * ia * ia * ia + 120.0 * l * ia * ia * ia * ia * ia +
                     120.0 * ia * ia * ia * ia * ia * ia) /
                        30240.0;
  if (head == 0.0) return -lam * a + LOG(br);
  return LOG(head + TRUNCEXP(-lam * a) * br);
}

// Below the mean -P / ((1 - P) ln(1 - P)), 1 minus the sum up to K where
// that sum is at most a half; otherwise the upper side, relative to its first term P^(K+1) / (K + 1). The
// terms P^j / j fall with j, so once one adds nothing none after it does.
surv logseries_surv(int32_t K, double P) {
  if (std::isnan(P)) return {P, P};
  if (K <= 0) return {1.0, 0.0};
  if (P == 0.0) return {0.0, NEG_INF};
  if (!(P < 1.0)) return {1.0, 0.0};
  const double l1p = std::log1p(-P);
  // within 1e-4 of 1 the upper side in its Euler-Maclaurin form
  const double lam = P > 0.5 ? -std::log1p(P - 1.0) : -LOG(P);
  if (lam < 1e-4) {
    const double l = std::fmin(logseries_ln_tail_em(K, lam) - LOG(-l1p), 0.0);
    return {exp_of(l), l};
  }
  if (double(K) < -P / ((1.0 - P) * l1p)) {
    double sum = 0.0;
    for (int64_t j = 1; j <= K; ++j) {
      poll_sum(j);
      double t = PWR(P, static_cast<double>(j)) / static_cast<double>(j);
      if (sum + t == sum) break;
      sum += t;
    }
    const double F = -sum / l1p;
    if (F <= 0.5) return {one_minus(F), ln_one_minus(F)};
  }
  const double l = ln_run_sum(logseries_ln_f(double(K) + 1.0, P), int64_t(K) + 1, INT64_MAX - 1, 1,
                              [&](int64_t j) { return P * double(j) / (double(j) + 1.0); });
  return {exp_of(l), l};
}
}  // namespace

double LOGSERIES_PDF(int32_t K, double P, double H) {
  double f = exp_of(logseries_ln_f(K, P));
  return haz_density(f, H, [&](double h) { return LOGSERIES_SDF(K, P, h); });
}

double LOGSERIES_SDF(int32_t K, double P, double H) { return SDF(logseries_surv(K, P).S, H); }

double LOGSERIES_LNSDF(int32_t K, double P, double H) { return ln_sdf(logseries_surv(K, P).lnS, H); }

double LOGSERIES_LNPDF(int32_t K, double P, double H) {
  return ln_haz_density(logseries_ln_f(K, P), H, [&](double h) { return LOGSERIES_LNSDF(K, P, h); });
}

// ---- Zipf ----
// Counts up to ZIPF_FULL_SUM add the terms j^(-A-1) one by one while the
// survival 1 - sum / zeta(A + 1) is at least a half. Otherwise the survival
// is the tail sum over j > K itself: relative to its first term (K + 1)^-s,
// the terms up to a point a far enough out that the Euler-Maclaurin
// remainder a^(1-s)/(s-1) + a^-s/2 + s a^(-s-1)/12 - ... holds to the last
// digit, then that remainder. Above ZIPF_FULL_SUM the remainder at K alone,
// K^-s (K / (s - 1) - 1/2 + s / (12 K) - s (s + 1) (s + 2) / (720 K^3)).
constexpr int32_t ZIPF_FULL_SUM = 1 << 20;

namespace {
// The exponent's excess A over 1 is held at 1e300: past it the law is the
// same to every digit (all its mass at 1, 2^-A far below the smallest
// double), and A itself, not s - 1, enters the formulas, since 1 + A drops
// the digits of an A of 1e-10.
inline double zipf_a(double A) { return A > 1e300 ? 1e300 : A; }

// ln zeta(1 + A): near the pole from its Laurent series in the Stieltjes
// constants, zeta(1 + A) = 1/A + g0 - g1 A + g2 A^2/2 - g3 A^3/6, which
// ZETA(1 + A) cannot resolve once 1 + A rounds.
double zipf_ln_zeta(double A) {
  if (A < 1e-3) {
    constexpr double g0 = 0.57721566490153286, g1 = -0.072815845483676725, g2 = -0.0096903631928723185,
                     g3 = 0.0020538344203033459;
    return -LOG(A) + std::log1p(A * (g0 + A * (-g1 + A * (g2 / 2.0 - A * g3 / 6.0))));
  }
  if (A > 60.0) return std::log1p(TRUNCEXP(-(A + 1.0) * 0.69314718055994531));  // 1 + 2^-s
  return LOG(ZETA(A + 1.0));
}

double zipf_ln_f(int32_t K, double A) {
  if (std::isnan(A)) return A;
  if (K < 1) return NEG_INF;
  A = zipf_a(A);
  return -(A + 1.0) * LOG(double(K)) - zipf_ln_zeta(A);
}

// ln sum_{j > K} j^-s, s = 1 + A.
double zipf_ln_tail(int32_t K, double A) {
  const double s = A + 1.0;
  const double k = static_cast<double>(K);
  if (K > ZIPF_FULL_SUM && 8.0 * (s + 10.0) <= k) {
    // K^-s (K/A - 1/2 + s/(12 K) - s(s+1)(s+2)/(720 K^3)), the bracket
    // taken as (K/A)(1 + A (...)) so that it neither overflows nor cancels
    // for a small A
    const double c = A * (-0.5 / k + s / (12.0 * k * k) - s * (s + 1.0) * (s + 2.0) / (720.0 * k * k * k * k));
    return -A * LOG(k) - LOG(A) + std::log1p(c);
  }
  const double k1 = k + 1.0, lk1 = LOG(k1);
  const double a = std::fmax(k1, std::ceil(8.0 * (s + 10.0)));
  double sum = 0.0;
  for (double j = k1; j < a; j += 1.0) {
    poll_sum(int64_t(j - k1) + 1);
    const double t = TRUNCEXP(-s * (LOG(j) - lk1));
    sum += t;
    if (t < sum * NEGLIGIBLE) return -s * lk1 + LOG(sum);  // the rest adds nothing
  }
  // the remainder from a on, relative to (K + 1)^-s
  const double r = k1 / a, ra = TRUNCEXP(s * LOG(r));  // (a / (K + 1))^-s
  const double ia = 1.0 / a;
  const double em = a / A + 0.5 + s * ia / 12.0 - s * (s + 1.0) * (s + 2.0) * ia * ia * ia / 720.0 +
                    s * (s + 1.0) * (s + 2.0) * (s + 3.0) * (s + 4.0) * ia * ia * ia * ia * ia / 30240.0;
  sum += ra * em;
  return -s * lk1 + LOG(sum);
}

surv zipf_surv(int32_t K, double A) {
  if (std::isnan(A)) return {A, A};
  if (K < 1) return {1.0, 0.0};
  A = zipf_a(A);
  const double s = A + 1.0;
  const double lz = zipf_ln_zeta(A);
  if (K <= ZIPF_FULL_SUM || !(A > 0.0)) {
    double sum = 0.0;
    for (int64_t j = 1; j <= K; ++j) {
      poll_sum(j);
      double t = PWR(static_cast<double>(j), -s);
      if (sum + t == sum) break;
      sum += t;
    }
    const double F = sum * TRUNCEXP(-lz);
    if (F <= 0.5 || !(A > 0.0)) return {one_minus(F), ln_one_minus(F)};
  }
  const double l = std::fmin(zipf_ln_tail(K, A) - lz, 0.0);
  return {exp_of(l), l};
}
}  // namespace

double ZIPF_PDF(int32_t K, double A, double H) {
  if (std::isnan(A)) return A;
  A = zipf_a(A);
  double f = 0.0;
  if (K >= 1) f = A < 1e-3 ? exp_of(zipf_ln_f(K, A)) : PWR(K, -(A + 1.0)) / ZETA(A + 1.0);
  return haz_density(f, H, [&](double h) { return ZIPF_SDF(K, A, h); });
}

double ZIPF_SDF(int32_t K, double A, double H) { return SDF(zipf_surv(K, A).S, H); }

double ZIPF_LNSDF(int32_t K, double A, double H) { return ln_sdf(zipf_surv(K, A).lnS, H); }

double ZIPF_LNPDF(int32_t K, double A, double H) {
  return ln_haz_density(zipf_ln_f(K, A), H, [&](double h) { return ZIPF_LNSDF(K, A, h); });
}

using problib_dist::cdf_of_ln_s;
using problib_dist::ln_cdf_of_ln_s;
using problib_dist::cdf_haz;
using problib_dist::ln_cdf_haz;

// The lower tail from a sum or incomplete function on its own side (ln_f1,
// the law itself) in the lower tail (S above 0.9), elsewhere the complement
// of the survival (ln_s1, the law itself), which keeps its digits there (F
// above 0.1 loses at most one to the rounding of S) and adds to 1 with S.
namespace {
constexpr double LN_09 = -0.10536051565782628;  // ln 0.9
template <class LN_S1, class LN_F1>
double lower_sum_lncdf(double H, LN_S1 ln_s1, LN_F1 ln_f1) {
  const double ls = ln_s1();
  if (!(ls > LN_09)) return ln_cdf_of_ln_s(ln_sdf(ls, H));
  return ln_cdf_haz(ln_f1(), H, [&] { return ls; });
}
template <class LN_S1, class LN_F1>
double lower_sum_cdf(double H, LN_S1 ln_s1, LN_F1 ln_f1) {
  const double ls = ln_s1();
  if (!(ls > LN_09)) return cdf_of_ln_s(ln_sdf(ls, H));
  return cdf_haz(exp_of(ln_f1()), H, [&] { return ls; });
}
}  // namespace

// ---- Lower tails of the laws whose survival is an incomplete beta or
// gamma: ln F(k) = ln P(X <= k) from the other side of the same function
// (I_(1-P)(N - k, k + 1), I_P(N, k + 1), Q(k + 1, A)), which keeps its
// digits where F is below 1e-16.
namespace {
double binomial_ln_f1(int32_t K, double P, int32_t N) {
  if (std::isnan(P)) return P;
  if (K < 0) return NEG_INF;
  if (K >= N || P == 0.0) return 0.0;
  if (P == 1.0) return NEG_INF;
  // (none in N trials: N ln(1 - P) from P itself, where 1 - P has rounded)
  if (K == 0) return double(N) * std::log1p(-P);
  return ln_ibeta(1.0 - P, P, double(N) - K, double(K) + 1.0, false);
}
double negbinomial_ln_f1(int32_t K, double P, int32_t N) {
  if (std::isnan(P)) return P;
  if (K < 0) return NEG_INF;
  if (N <= 0 || P == 1.0) return 0.0;
  if (P == 0.0) return NEG_INF;
  return ln_ibeta(P, 1.0 - P, N, double(K) + 1.0, false);
}
double poisson_ln_f1(int32_t K, double A) {
  if (std::isnan(A)) return A;
  if (K < 0) return NEG_INF;
  if (A == 0.0) return 0.0;
  return ln_igamma(double(K) + 1.0, A, true);
}
}  // namespace

double BINOMIAL_CDF(int32_t K, double P, int32_t N, double H) {
  return lower_sum_cdf(H, [&] { return BINOMIAL_LNSDF(K, P, N, 1.0); }, [&] { return binomial_ln_f1(K, P, N); });
}
double BINOMIAL_LNCDF(int32_t K, double P, int32_t N, double H) {
  return lower_sum_lncdf(H, [&] { return BINOMIAL_LNSDF(K, P, N, 1.0); }, [&] { return binomial_ln_f1(K, P, N); });
}
double NEGBINOMIAL_CDF(int32_t K, double P, int32_t N, double H) {
  return lower_sum_cdf(H, [&] { return NEGBINOMIAL_LNSDF(K, P, N, 1.0); }, [&] { return negbinomial_ln_f1(K, P, N); });
}
double NEGBINOMIAL_LNCDF(int32_t K, double P, int32_t N, double H) {
  return lower_sum_lncdf(H, [&] { return NEGBINOMIAL_LNSDF(K, P, N, 1.0); }, [&] { return negbinomial_ln_f1(K, P, N); });
}
double POISSON_CDF(int32_t K, double A, double H) {
  return lower_sum_cdf(H, [&] { return POISSON_LNSDF(K, A, 1.0); }, [&] { return poisson_ln_f1(K, A); });
}
double POISSON_LNCDF(int32_t K, double A, double H) {
  return lower_sum_lncdf(H, [&] { return POISSON_LNSDF(K, A, 1.0); }, [&] { return poisson_ln_f1(K, A); });
}

// ---- Lower tails from ln S^H, where ln S keeps F's digits next to 0 (a
// cumulative hazard formed on its own, or a log1p): F = -expm1(ln S).
ZAV_LOWER_TAILS_OF_LN_S(BERNOULLI, (int32_t K, double P), K, P)
ZAV_LOWER_TAILS_OF_LN_S(GEOMETRIC, (double K, double P, double H), K, P, H)
ZAV_LOWER_TAILS_OF_LN_S(NEGHYPERGEOMETRIC, (int32_t K, double P, int32_t M, int32_t N, double H), K, P, M, N, H)
ZAV_LOWER_TAILS_OF_LN_S(LOGSERIES, (int32_t K, double P, double H), K, P, H)
ZAV_LOWER_TAILS_OF_LN_S(ZIPF, (int32_t K, double A, double H), K, A, H)

// The laws whose lower sums the library already forms (Thomas, the urn
// law) or that are short sums of their densities (hypergeometric).
namespace {
// ln(f(lo) + ... + f(K)) summed in logarithms from K down, ending where a
// term falls 40 below the sum (the counts below the median of a law whose
// terms fall from its mode): no term underflows on the way.
template <class LNF>
double ln_sum_down(int32_t K, int64_t lo, LNF lnf) {
  double acc = NEG_INF;
  for (int64_t j = K; j >= lo; --j) {
    poll_sum(j);
    const double l = lnf(c32(j));
    if (l > acc) acc = l + std::log1p(acc == NEG_INF ? 0.0 : std::exp(acc - l));
    else if (l != NEG_INF) acc += std::log1p(std::exp(l - acc));
    if (l < acc - 40.0) break;
  }
  return acc;
}
double hypergeometric_ln_f1(int32_t K, double P, int32_t M, int32_t N) {
  return ln_sum_down(K, hypergeometric_support(P, M, N).lo,
                     [&](int32_t j) { return HYPERGEOMETRIC_LNPDF(j, P, M, N, 1.0); });
}
}  // namespace

double HYPERGEOMETRIC_LNCDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  if (std::isnan(P)) return P;
  if (K < hypergeometric_support(P, M, N).lo) return NEG_INF;
  return lower_sum_lncdf(H, [&] { return HYPERGEOMETRIC_LNSDF(K, P, M, N, 1.0); },
                         [&] { return hypergeometric_ln_f1(K, P, M, N); });
}
double HYPERGEOMETRIC_CDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  return exp_of(HYPERGEOMETRIC_LNCDF(K, P, M, N, H));
}
// (A wide law, of a mean past 1e4, keeps the survival's complement: its
// lower sum by the clusters takes seconds a call there.)
double THOMAS_LNCDF(int32_t K, double A, double B, double H) {
  if (!(B < 1e4 && thomas_mean(A, B) <= 1e4)) return ln_cdf_of_ln_s(THOMAS_LNSDF(K, A, B, H));
  return lower_sum_lncdf(H, [&] { return THOMAS_LNSDF(K, A, B, 1.0); },
                         [&] { return THOMAS_LNCDF(K, A, B); });
}
double THOMAS_CDF(int32_t K, double A, double B, double H) { return exp_of(THOMAS_LNCDF(K, A, B, H)); }
double POLYAEGGENBERGER_LNCDF(int32_t K, double P, int32_t N, double C, double H) {
  return lower_sum_lncdf(H, [&] { return POLYAEGGENBERGER_LNSDF(K, P, N, C, 1.0); },
                         [&] { return POLYAEGGENBERGER_LNCDF(K, P, N, C); });
}
double POLYAEGGENBERGER_CDF(int32_t K, double P, int32_t N, double C, double H) {
  return exp_of(POLYAEGGENBERGER_LNCDF(K, P, N, C, H));
}
