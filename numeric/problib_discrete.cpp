// problib_discrete.cpp: the hazard-multiplier step SDF and the count laws of
// the probability library (Bernoulli, geometric, negative binomial,
// hypergeometric, binomial, Poisson, Thomas, Polya-Eggenberger, negative
// hypergeometric, log-series, Zipf). Called by the density/survival
// dispatchers of the likelihood code (STD_PDF, STD_SDF) with the count already
// rounded to an integer. Nothing is checked here: the distribution table's
// constraints keep the parameters in range.
//
// Counts reach the 32-bit limit (a count held at 2^31 - 1): every sum over
// counts runs on a 64-bit counter, ends where its remaining terms add
// nothing, and polls the end signals every few thousand terms, so a long
// sum ends at SIGTERM as the statement loop does.
#include <cmath>
#include <cstdint>

#include "numeric/problib_dist_local.h"
#include "numeric/zavend.h"

using problib_dist::dpow;
using problib_dist::haz_density;
using problib_dist::klog;

// S^H, the survival under a proportional-hazard multiplier. H = 0 comes
// before S = 0, so SDF(0, 0) is 1.
double SDF(double S, double H) {
  if (H == 1.0) return S;
  if (H == 0.0) return 1.0;
  if (S == 0.0) return 0.0;
  if (S == 1.0) return 1.0;
  return PWR(S, H);
}

// Sums and differences of counts are formed in 64 bits and handed on as
// 32-bit values.
static inline int32_t c32(int64_t v) { return static_cast<int32_t>(v); }

// 1 - (a sum of probabilities): the sum can round to just above 1 at the top
// of the support, and a survival a few ulps below 0 would stop the run in
// PWR under a hazard multiplier; it is 0 there.
static inline double one_minus(double cdf) {
  double s = 1.0 - cdf;
  return std::isless(s, 0.0) ? 0.0 : s;  // quiet for a NaN sum
}

// The end signals are polled once every POLL_TERMS terms of a long sum.
constexpr int64_t POLL_TERMS = 4096;
static inline void poll_sum(int64_t j) {
  if ((j & (POLL_TERMS - 1)) == 0) ZAV_POLL_SIGNAL();
}

// s = round(N P), halves to even (the rounding mode of the run is nearest).
static inline int32_t successes(double P, int32_t N) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(N) * P));
}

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

// ---- Geometric: trials up to the first success, k >= 1 ----
double GEOMETRIC_SDF(int32_t K, double P, double H) {
  double s = (K <= 0) ? 1.0 : PWR(1.0 - P, K);
  return SDF(s, H);
}

double GEOMETRIC_PDF(int32_t K, double P, double H) {
  double f = (K <= 0) ? 0.0 : P * dpow(1.0 - P, c32(int64_t(K) - 1));
  return haz_density(f, H, [&](double h) { return GEOMETRIC_SDF(K, P, h); });
}

// ---- Negative binomial: failures before the N-th success ----
double NEGBINOMIAL_SDF(int32_t K, double P, int32_t N, double H) {
  double s = (K < 0) ? 1.0 : 1.0 - IBETA(P, N, c32(int64_t(K) + 1));
  return SDF(s, H);
}

double NEGBINOMIAL_PDF(int32_t K, double P, int32_t N, double H) {
  double f = 0.0;
  if (K >= 0)
    f = TRUNCEXP(LNBINOMIAL(c32(int64_t(N) + K - 1), c32(int64_t(N) - 1)) + klog(N, P) +
                 klog(K, 1.0 - P));
  return haz_density(f, H, [&](double h) { return NEGBINOMIAL_SDF(K, P, N, h); });
}

// ---- Hypergeometric: successes among M drawn from N holding round(N P) ----

// The support max(0, M - N + s) .. min(M, s) for s = round(N P) successes.
struct hyper_support {
  int32_t s;
  int64_t lo, hi;
};
static inline hyper_support hypergeometric_support(double P, int32_t M, int32_t N) {
  int32_t s = successes(P, N);
  int64_t lo = int64_t(M) - N + s;
  if (lo < 0) lo = 0;
  return {s, lo, (M < s) ? M : s};
}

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
  hyper_support sup = hypergeometric_support(P, M, N);
  double S;
  if (K < sup.lo)
    S = 1.0;
  else if (K > sup.hi)
    S = 0.0;
  else
    S = one_minus(HYPERGEOMETRIC_CDF(K, P, M, N));
  return SDF(S, H);
}

double HYPERGEOMETRIC_PDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  hyper_support sup = hypergeometric_support(P, M, N);
  int32_t s = sup.s;
  double f = 0.0;
  if (K >= sup.lo && K <= sup.hi)
    f = TRUNCEXP(LNBINOMIAL(s, K) + LNBINOMIAL(c32(int64_t(N) - s), c32(int64_t(M) - K)) -
                 LNBINOMIAL(N, M));
  return haz_density(f, H, [&](double h) { return HYPERGEOMETRIC_SDF(K, P, M, N, h); });
}

// ---- Binomial ----
double BINOMIAL_SDF(int32_t K, double P, int32_t N, double H) {
  double S;
  if (K < 0)
    S = 1.0;
  else if (K >= N)
    S = 0.0;
  else if (P == 0.0)
    S = 0.0;
  else
    S = IBETA(P, c32(int64_t(K) + 1), c32(int64_t(N) - K));
  return SDF(S, H);
}

double BINOMIAL_PDF(int32_t K, double P, int32_t N, double H) {
  double f = 0.0;
  if (K >= 0 && K <= N)
    f = TRUNCEXP(LNBINOMIAL(N, K) + klog(K, P) + klog(c32(int64_t(N) - K), 1.0 - P));
  return haz_density(f, H, [&](double h) { return BINOMIAL_SDF(K, P, N, h); });
}

// ---- Poisson ----
double POISSON_SDF(int32_t K, double A, double H) {
  double S = (K < 0) ? 1.0 : IGAMMA(c32(int64_t(K) + 1), A);
  return SDF(S, H);
}

// e^-A A^k / k!, from logarithms once k! or A^k would leave the double range.
static double poisson_term(int32_t k, double A) {
  if (k <= 120 && (A <= 1.0 || k * std::log10(A) < 300.0))
    return TRUNCEXP(-A) * dpow(A, k) / FACT(k);
  return TRUNCEXP(-A + klog(k, A) - LNFACT(k));
}

double POISSON_PDF(int32_t K, double A, double H) {
  double f = (K < 0) ? 0.0 : poisson_term(K, A);
  return haz_density(f, H, [&](double h) { return POISSON_SDF(K, A, h); });
}

// ---- Thomas: Poisson(A) clusters of 1 + Poisson(B) offspring ----
// One term (A^j / j!) e^(-jB) (jB)^(k-j) / (k-j)!; (jB)^0 is 1.
static double thomas_term(int32_t k, int32_t j, double A, double B) {
  int32_t r = k - j;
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
  double jb = static_cast<double>(j) * B;
  if (r > 0 && jb == 0.0) return -INFINITY;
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

double THOMAS_PDF(int32_t K, double A, double B, double H) {
  if (std::isnan(A) || std::isnan(B)) return A + B;  // no count has a probability
  double f = 0.0;
  if (K >= 0) {
    if (K > THOMAS_FULL_SUM && std::isfinite(A) && std::isfinite(B)) {
      f = thomas_pdf_large(K, A, B);
    } else {
      double sum = 0.0;
      for (int64_t j = 0; j <= K; ++j) {
        poll_sum(j);
        sum += thomas_term(K, c32(j), A, B);
      }
      f = TRUNCEXP(-A) * sum;
    }
  }
  if (H == 1.0) return f;
  // The multiplier is applied with the Poisson survival of the cluster count,
  // not the Thomas survival: the law is used this way on purpose.
  return (f * H) * POISSON_SDF(K, A, H - 1.0);
}

// The sum of the densities up to K. Past the mean by 40 standard deviations
// the densities only fall, so once one adds nothing to the sum none after it
// does and the sum ends there, as the full sum would come out.
double THOMAS_CDF(int32_t K, double A, double B) {
  if (K < 0) return 0.0;
  if (std::isnan(A) || std::isnan(B)) return A + B;
  const double far = A * (1.0 + B) + 40.0 * std::sqrt(A * (1.0 + B * (3.0 + B))) + 10.0;
  double sum = 0.0;
  for (int64_t j = 0; j <= K; ++j) {
    poll_sum(j);
    double f = THOMAS_PDF(c32(j), A, B, 1.0);
    if (static_cast<double>(j) > far && sum + f == sum) break;
    sum += f;
  }
  return sum;
}

double THOMAS_SDF(int32_t K, double A, double B, double H) {
  double S = (K < 0) ? 1.0 : one_minus(THOMAS_CDF(K, A, B));
  return SDF(S, H);
}

// ---- Polya-Eggenberger urn: N draws, initial share P, contagion C ----
double POLYAEGGENBERGER_PDF(int32_t K, double P, int32_t N, double C, double H) {
  double f = 0.0;
  if (K >= 0 && K <= N) {
    double p1 = 1.0, p2 = 1.0, p3 = 1.0;
    for (int64_t i = 0; i < K; ++i) {
      poll_sum(i);
      p1 *= P + static_cast<double>(i) * C;
    }
    for (int64_t i = 0; i < int64_t(N) - K; ++i) {
      poll_sum(i);
      p2 *= 1.0 - P + static_cast<double>(i) * C;
    }
    for (int64_t i = 0; i < N; ++i) {
      poll_sum(i);
      p3 *= 1.0 + static_cast<double>(i) * C;
    }
    f = TRUNCEXP(LNBINOMIAL(N, K) + LOG(p1) + LOG(p2) - LOG(p3));
  }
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

double POLYAEGGENBERGER_SDF(int32_t K, double P, int32_t N, double C, double H) {
  double S;
  if (K < 0)
    S = 1.0;
  else if (K > N)
    S = 0.0;
  else
    S = one_minus(POLYAEGGENBERGER_CDF(K, P, N, C));
  return SDF(S, H);
}

// ---- Negative hypergeometric: draws needed for M of round(N P) successes ----
double NEGHYPERGEOMETRIC_PDF(int32_t K, double P, int32_t M, int32_t N, double H) {
  int32_t s = successes(P, N);
  double f = 0.0;
  if (K >= M && int64_t(K) <= int64_t(M) + N - s)
    f = TRUNCEXP(LNBINOMIAL(s, c32(int64_t(M) - 1)) + LNBINOMIAL(c32(int64_t(N) - s), c32(int64_t(K) - M)) +
                 LOG(static_cast<double>(int64_t(s) - M + 1)) - LNBINOMIAL(N, c32(int64_t(K) - 1)) -
                 LOG(static_cast<double>(int64_t(N) - K + 1)));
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
  int32_t s = successes(P, N);
  double S;
  if (K < M)
    S = 1.0;
  else if (int64_t(K) > int64_t(M) + N - s)
    S = 0.0;
  else
    S = one_minus(NEGHYPERGEOMETRIC_CDF(K, s, P, M, N));
  return SDF(S, H);
}

// ---- Log-series ----
double LOGSERIES_PDF(int32_t K, double P, double H) {
  double f = (K <= 0) ? 0.0 : -PWR(P, K) / (K * LOG(1.0 - P));
  return haz_density(f, H, [&](double h) { return LOGSERIES_SDF(K, P, h); });
}

// The terms P^j / j fall with j (0 < P < 1), so once one adds nothing to
// the sum none after it does: the sum ends there, as the full sum would come
// out. With P = 1 the divisor ln 0 makes the sum's share 0 whatever it is.
double LOGSERIES_SDF(int32_t K, double P, double H) {
  double S = 1.0;
  if (std::isnan(P)) {
    S = P;
  } else if (K > 0) {
    double ln1p = LOG(1.0 - P);
    double sum = 0.0;
    if (!ISNEGINF(ln1p))
      for (int64_t j = 1; j <= K; ++j) {
        poll_sum(j);
        double t = PWR(P, static_cast<double>(j)) / static_cast<double>(j);
        if (sum + t == sum) break;
        sum += t;
      }
    S = one_minus(-sum / ln1p);
  }
  return SDF(S, H);
}

// ---- Zipf ----
double ZIPF_PDF(int32_t K, double A, double H) {
  double f = (K < 1) ? 0.0 : PWR(K, -(A + 1.0)) / ZETA(A + 1.0);
  return haz_density(f, H, [&](double h) { return ZIPF_SDF(K, A, h); });
}

// Counts up to ZIPF_FULL_SUM add the terms j^(-A-1) one by one (they fall
// with j, so the sum ends at the first that adds nothing, as the full sum
// would come out). Above it the sum is near zeta(A + 1) and 1 - sum /
// zeta(A + 1) would keep only the rounding of a long sum: the survival is
// the tail sum over j > K itself, by the Euler-Maclaurin formula,
// K^-s (K / (s - 1) - 1/2 + s / (12 K) - s (s + 1) (s + 2) / (720 K^3)), whose
// next term is below 1e-30 of it there for every s that does not underflow.
constexpr int32_t ZIPF_FULL_SUM = 1 << 20;

static double zipf_tail(int32_t K, double s) {
  double k = static_cast<double>(K);
  double lk = LOG(k);
  if ((s - 1.0) * lk > 800.0) return 0.0;  // K^(1-s) is far below the smallest double
  double br = k / (s - 1.0) - 0.5 + s / (12.0 * k) - s * (s + 1.0) * (s + 2.0) / (720.0 * k * k * k);
  return TRUNCEXP(-s * lk) * br;
}

double ZIPF_SDF(int32_t K, double A, double H) {
  double S = 1.0;
  if (std::isnan(A)) {
    S = A;
  } else if (K > ZIPF_FULL_SUM && A > 0.0 && std::isfinite(A)) {
    S = zipf_tail(K, A + 1.0) / ZETA(A + 1.0);
  } else if (K >= 1) {
    double sum = 0.0;
    for (int64_t j = 1; j <= K; ++j) {
      poll_sum(j);
      double t = PWR(static_cast<double>(j), -A - 1.0);
      if (sum + t == sum) break;
      sum += t;
    }
    S = one_minus(sum / ZETA(A + 1.0));
  }
  return SDF(S, H);
}
