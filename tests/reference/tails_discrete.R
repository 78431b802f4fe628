# Reference values of the count laws (tests/unit/dist_tails.cpp reads
# tails_discrete.csv): probabilities f, survivals S = P(X > k) and their
# logarithms at points in both tails and at the ends of each support.
#
# Base R gives the binomial, Poisson, geometric, negative binomial and
# hypergeometric laws (log = TRUE and lower.tail = FALSE where a value
# underflows or sits near 1). The Thomas, Polya-Eggenberger (beta-binomial),
# negative hypergeometric, log-series and Zipf laws are summed here from
# their definitions in 256-bit arithmetic (Rmpfr), the survival as the sum of
# the upper side where the law's support ends, or as 1 - the lower sum, which
# at this precision keeps every digit a double can hold.
#
# Parameters in the library's order: GEOMETRIC (P), NEGBINOMIAL/PASCAL (P,
# N), HYPERGEOMETRIC (P, M drawn, N population; round(N P) successes),
# BINOMIAL (P, N), POISSON (A), THOMAS (A, B), POLYAEGGENBERGER (P, N, C),
# NEGHYPERGEOMETRIC (P, M, N), LOGSERIES (P), ZIPF (A, exponent A + 1).
# The geometric law counts trials up to the first success (k >= 1).
suppressMessages(library(Rmpfr))
options(digits = 17)
prec <- 256
rows <- list()
add <- function(family, fn, x, p, expected, rtol = NULL) {
  p <- c(p, rep(0, 5 - length(p)))
  if (is.null(rtol)) rtol <- if (fn %in% c("lnS", "lnf")) 1e-13 else 1e-10
  rows[[length(rows) + 1]] <<- data.frame(family = family, fn = fn, x = x,
    p1 = p[1], p2 = p[2], p3 = p[3], p4 = p[4], p5 = p[5],
    expected = as.numeric(expected), rtol = rtol)
}
# f, S and both logarithms at one point; a value below the smallest normal
# double is expected as 0 and its logarithm is tested instead.
add4 <- function(family, x, p, lnf, lnS) {
  lnf <- num(lnf); lnS <- num(lnS)
  f <- if (lnf < log(2.2250738585072014e-308)) 0 else exp(lnf)
  S <- if (lnS < log(2.2250738585072014e-308)) 0 else exp(lnS)
  add(family, "f", x, p, f)
  add(family, "S", x, p, S)
  add(family, "lnf", x, p, lnf)
  add(family, "lnS", x, p, lnS)
}
num <- function(x) if (is(x, "mpfr")) asNumeric(x) else as.numeric(x)
mlog <- function(x) log(mpfr(x, prec))

# ---- Bernoulli: f and S at 0 and 1 ----
for (P in c(1e-300, 0.3, 1 - 1e-12)) {
  add("BERNOULLITRIAL", "f", 0, P, 1 - P)
  add("BERNOULLITRIAL", "f", 1, P, P)
  add("BERNOULLITRIAL", "S", 0, P, P)
  add("BERNOULLITRIAL", "S", 1, P, 0)
  add("BERNOULLITRIAL", "S", -1, P, 1)
}

# The logarithms, ln(1 - P) from log1p, where 1 - P keeps few digits.
for (P in c(1e-300, 0.3, 1 - 1e-12)) {
  add("BERNOULLITRIAL", "lnf", 0, P, log1p(-P))
  add("BERNOULLITRIAL", "lnf", 1, P, log(P))
  add("BERNOULLITRIAL", "lnf", 2, P, -Inf)
  add("BERNOULLITRIAL", "lnS", -1, P, 0)
  add("BERNOULLITRIAL", "lnS", 0, P, log(P))
  add("BERNOULLITRIAL", "lnS", 1, P, -Inf)
}

# ---- Geometric (trials): f = dgeom(k - 1), S = (1 - P)^k ----
geo <- function(k, P) {
  lnf <- dgeom(k - 1, P, log = TRUE)
  lnS <- pgeom(k - 1, P, lower.tail = FALSE, log.p = TRUE)
  add4("GEOMETRIC", k, P, lnf, lnS)
}
geo(1, 0.3); geo(6.93e9, 1e-10); geo(2e10, 1e-10); geo(1e9, 1e-9)
geo(1000, 0.5); geo(1100, 0.5); geo(100, 0.999); geo(3, 1e-3); geo(5e4, 1e-3)
add("GEOMETRIC", "S", 0, 0.3, 1); add("GEOMETRIC", "f", 0, 0.3, 0)

# ---- Negative binomial: failures before the N-th success ----
nb <- function(fam, k, P, N) {
  add4(fam, k, c(P, N), dnbinom(k, N, P, log = TRUE),
       pnbinom(k, N, P, lower.tail = FALSE, log.p = TRUE))
}
nb("NEGBINOMIAL", 0, 0.4, 3); nb("NEGBINOMIAL", 5, 0.4, 3); nb("NEGBINOMIAL", 60, 0.4, 3)
nb("NEGBINOMIAL", 300, 0.4, 3); nb("NEGBINOMIAL", 900, 0.4, 3)
nb("NEGBINOMIAL", 1, 0.999, 1000); nb("NEGBINOMIAL", 20, 0.999, 1000)
nb("NEGBINOMIAL", 100, 0.01, 2); nb("NEGBINOMIAL", 3000, 0.01, 2)
nb("NEGBINOMIAL", 1e5, 0.5, 1e5); nb("NEGBINOMIAL", 1.02e5, 0.5, 1e5)
nb("PASCAL", 40, 0.4, 3); nb("PASCAL", 2, 0.9, 7)
# Next to the switch of the upper side's continued fraction, where its
# first denominator from 1 - P kept only the rounding of 1 - P (4e-10 off).
# The fraction's own rounding there (some 1e5 terms) leaves 3e-11 in ln S:
# its row is held to 1e-10, as S is.
k <- 701434136; P <- 4.9256501775292e-05; N <- 34373
add("NEGBINOMIAL", "f", k, c(P, N), dnbinom(k, N, P))
add("NEGBINOMIAL", "S", k, c(P, N), pnbinom(k, N, P, lower.tail = FALSE))
add("NEGBINOMIAL", "lnf", k, c(P, N), dnbinom(k, N, P, log = TRUE))
add("NEGBINOMIAL", "lnS", k, c(P, N), pnbinom(k, N, P, lower.tail = FALSE, log.p = TRUE), 1e-10)
# Quantiles of a large count (qnbinom): the search brackets by doubling.
P <- 3.31558710271197e-06; N <- 6625
for (fam in c("NEGBINOMIAL", "PASCAL")) for (pr in c(1e-17, 0.3, 0.999)) add(fam, "Q", pr, c(P, N), qnbinom(pr, N, P), 0)

# ---- Hypergeometric: round(N P) successes, M drawn from N ----
hyp <- function(k, P, M, N) {
  s <- round(N * P)
  add4("HYPERGEOMETRIC", k, c(P, M, N), dhyper(k, s, N - s, M, log = TRUE),
       phyper(k, s, N - s, M, lower.tail = FALSE, log.p = TRUE))
}
hyp(0, 0.3, 5, 100); hyp(1, 0.3, 5, 100); hyp(4, 0.3, 5, 100)
hyp(2, 0.25, 9, 10)  # the support starts at 1 here
hyp(40, 0.3, 50, 1000); hyp(45, 0.3, 50, 1000); hyp(2, 0.3, 50, 1000)
hyp(300, 0.5, 400, 1000); hyp(320, 0.5, 400, 1000)
hyp(1200, 0.01, 100000, 1e6); hyp(900, 0.01, 100000, 1e6)
add("HYPERGEOMETRIC", "S", 5, c(0.3, 5, 100), 0)
add("HYPERGEOMETRIC", "f", 6, c(0.3, 5, 100), 0)

# ---- Binomial ----
bin <- function(k, P, N) {
  add4("BINOMIAL", k, c(P, N), dbinom(k, N, P, log = TRUE),
       pbinom(k, N, P, lower.tail = FALSE, log.p = TRUE))
}
bin(0, 0.3, 10); bin(7, 0.3, 10); bin(9, 0.3, 10)
bin(60, 0.1, 100); bin(95, 0.1, 100); bin(2, 0.5, 1000)
bin(700, 0.5, 1000); bin(990, 0.5, 1000); bin(5, 1e-4, 1e4)
bin(480, 0.4, 1000); bin(1e4 - 3, 0.999, 1e4)
add("BINOMIAL", "S", 10, c(0.3, 10), 0)

# ---- Poisson ----
poi <- function(k, A) {
  add4("POISSON", k, A, dpois(k, A, log = TRUE), ppois(k, A, lower.tail = FALSE, log.p = TRUE))
}
poi(0, 2.5); poi(3, 2.5); poi(40, 2.5); poi(93, 1000); poi(1000, 1000); poi(1200, 1000)
poi(1700, 1000); poi(2000, 1000); poi(150, 1e-3); poi(2, 1e-10); poi(500, 30)
poi(5e4, 5e4); poi(5.2e4, 5e4)

# ---- Thomas: exact sums ----
thomas_lnf <- function(k, A, B) {
  if (k == 0) return(mpfr(-A, prec))
  A <- mpfr(A, prec); B <- mpfr(B, prec)
  j <- mpfr(1:k, prec)
  t <- exp(j * log(A) - lgamma(j + 1) - j * B + (k - j) * log(j * B) - lgamma(k - j + 1))
  -A + log(sum(t))
}
thomas <- function(k, A, B) {
  f <- lapply(0:k, function(j) thomas_lnf(j, A, B))
  lnS <- log(1 - sum(exp(do.call(c, f))))
  add4("THOMAS", k, c(A, B), f[[k + 1]], lnS)
}
thomas(0, 1.7, 0.4); thomas(3, 1.7, 0.4); thomas(40, 1.7, 0.4); thomas(80, 1.7, 0.4)
thomas(60, 0.5, 2); thomas(150, 0.5, 2)
# Far in the upper tail, where f and S underflow: S as the sum of the upper
# side itself, until its terms are below 1e-40 of it.
thomas_far <- function(k, A, B) {
  lf <- thomas_lnf(k, A, B)
  up <- mpfr(0, prec)
  j <- k + 1
  repeat {
    t <- exp(thomas_lnf(j, A, B))
    up <- up + t
    if (t < up * 1e-40) break
    j <- j + 1
  }
  add4("THOMAS", k, c(A, B), lf, log(up))
}
thomas_far(300, 1.7, 0.4); thomas_far(700, 1.7, 0.4); thomas_far(400, 0.5, 2)
thomas_far(5000, 1.7, 0.4); thomas_far(6000, 3, 1)
# Far below the mean, where f underflows and S is 1 - a sum below 1e-250.
thomas(50, 800, 0.1); thomas(5, 1000, 2)

# ---- Polya-Eggenberger: beta-binomial with a = P / C, b = (1 - P) / C ----
polya <- function(k, P, N, C) {
  a <- mpfr(P, prec) / C; b <- (1 - mpfr(P, prec)) / C
  lnf <- function(j) lgamma(mpfr(N + 1, prec)) - lgamma(mpfr(j + 1, prec)) - lgamma(mpfr(N - j + 1, prec)) +
    lgamma(a + j) + lgamma(b + N - j) - lgamma(a + b + N) - lgamma(a) - lgamma(b) + lgamma(a + b)
  up <- if (k >= N) mpfr(0, prec) else sum(exp(do.call(c, lapply((k + 1):N, lnf))))
  add4("POLYAEGGENBERGER", k, c(P, N, C), lnf(k), log(up))
}
polya(0, 0.3, 20, 0.2); polya(5, 0.3, 20, 0.2); polya(19, 0.3, 20, 0.2)
polya(190, 0.1, 200, 0.01); polya(150, 0.1, 200, 0.01); polya(1, 0.1, 200, 0.01)
# Many draws (the closed form past 10000 of them), the law's log-gamma form at
# a precision that holds the digits of ln Gamma of the shares; S from the few
# terms of the side that is short (1 - the lower sum where that side is), or
# for a wide law's bulk (where the library integrates the mixture) from the
# whole lower sum. Where neither side is short only f is given.
polya_lnf <- function(j, P, N, C, pr = prec) {
  if (C < 0) {
    a <- mpfr(P, pr) / -C; b <- (1 - mpfr(P, pr)) / -C
    lch <- function(n, r) lgamma(n + 1) - lgamma(mpfr(r + 1, pr)) - lgamma(n - r + 1)
    return(lch(a, j) + lch(b, N - j) - lch(a + b, N))
  }
  a <- mpfr(P, pr) / C; b <- (1 - mpfr(P, pr)) / C
  lgamma(mpfr(N + 1, pr)) - lgamma(mpfr(j + 1, pr)) - lgamma(mpfr(N - j + 1, pr)) +
    lgamma(a + j) + lgamma(b + N - j) - lgamma(a + b + N) - lgamma(a) - lgamma(b) + lgamma(a + b)
}
polya_many <- function(k, P, N, C, lower, pr = prec) {
  up <- if (lower) 1 - sum(exp(polya_lnf(0:k, P, N, C, pr))) else sum(exp(polya_lnf((k + 1):N, P, N, C, pr)))
  add4("POLYAEGGENBERGER", k, c(P, N, C), polya_lnf(k, P, N, C, pr), log(up))
}
polya_f <- function(k, P, N, C, pr = prec) {
  l <- num(polya_lnf(k, P, N, C, pr))
  add("POLYAEGGENBERGER", "f", k, c(P, N, C), exp(l))
  add("POLYAEGGENBERGER", "lnf", k, c(P, N, C), l)
}
polya_many(3, 0.5, 1e9, 1, TRUE); polya_many(1e9 - 2, 0.5, 1e9, 1, FALSE)
polya_many(1e9 - 5, 1e-10, 1e9, 1e4, FALSE); polya_many(12, 0.3, 1e9, 1e-3, TRUE)
polya_many(133333, 0.3, 4e5, 0.05, TRUE)
polya_f(5e8, 0.5, 1e9, 1); polya_f(3e8, 0.3, 1e9, 1e-10); polya_f(2.9e8, 0.3, 1e9, 1e-10)
polya_f(50300, 0.5, 1e5, -1e-6); polya_f(1073771823, 0.5, 2147483647, 1e-300, 2400)
# A share of 1e-300 or 1e-10 over the contagion: S is of the order of the share.
polya_many(0, 1e-300, 1e9, 1, TRUE, 3000); polya_many(5, 1e-10, 1e9, 1, TRUE)
polya_many(1000, 1e-10, 1e9, 1e4, TRUE)

# ---- Negative hypergeometric: draws needed for M of s = round(N P) ----
neghyp <- function(k, P, M, N) {
  s <- round(N * P)
  ch <- function(n, r) chooseMpfr(mpfr(n, prec), r)
  f <- function(j) ch(s, M - 1) * ch(N - s, j - M) * (s - M + 1) / (ch(N, j - 1) * (N - j + 1))
  top <- M + N - s
  up <- if (k >= top) mpfr(0, prec) else sum(do.call(c, lapply((k + 1):top, f)))
  add4("NEGHYPERGEOMETRIC", k, c(P, M, N), log(f(k)), log(up))
}
neghyp(3, 0.4, 3, 20); neghyp(8, 0.4, 3, 20); neghyp(14, 0.4, 3, 20)
neghyp(60, 0.5, 5, 200); neghyp(100, 0.5, 5, 200); neghyp(5, 0.5, 5, 200)

# ---- Log-series: the tail summed until its terms are below 1e-80 of it ----
logser <- function(k, P) {
  Pm <- mpfr(P, prec)
  c0 <- -1 / log1p(-Pm)
  L <- ceiling(200 / -log(P)) + 50
  j <- mpfr((k + 1):(k + L), prec)
  up <- c0 * sum(exp(j * log(Pm)) / j)
  add4("LOGSERIES", k, P, log(c0 * exp(k * log(Pm)) / k), log(up))
}
logser(1, 0.5); logser(30, 0.5); logser(1000, 0.5); logser(1200, 0.5)
logser(1, 1e-8); logser(3, 1e-8); logser(2000, 0.99); logser(100, 0.99)

# P near 1, where the terms P^j / j take 1 / (1 - P) steps to fall away: the
# survival as the whole sum -ln(1 - P) less the lower side (at a moderate
# count), or far out as the integral of t^K / (1 - t) from 0 to P, in u = -ln t
# and scaled by e^(lam (K + 1)), by R's adaptive quadrature (to about 1e-14).
logser_near1 <- function(k, P) {
  Pm <- mpfr(P, prec); L <- -log1p(-Pm)
  s <- sum(exp(mpfr(1:k, prec) * log(Pm)) / mpfr(1:k, prec))
  add4("LOGSERIES", k, P, log(exp(k * log(Pm)) / k / L), log((L - s) / L))
}
logser_far1 <- function(k, P) {
  lam <- -log1p(P - 1)
  v <- integrate(function(w) exp(-w) / (-expm1(-(w / (k + 1) + lam))), 0, 60, rel.tol = 1e-13,
                 subdivisions = 1000L)$value
  Pm <- mpfr(P, prec)
  add4("LOGSERIES", k, P, k * log(Pm) - log(mpfr(k, prec)) - log(-log1p(-Pm)),
       -lam * (k + 1) + log(v / (k + 1)) - log(-log1p(-P)))
}
logser_near1(1, 0.999999); logser_near1(300, 0.999999); logser_near1(5000, 0.999999)
logser_near1(1, 0.99999999); logser_near1(5000, 0.99999999)
logser_far1(1e7, 0.999999); logser_far1(1e9, 0.999999); logser_far1(1e9, 0.9999999)

# ---- Zipf: S(k) = zeta(s, k + 1) / zeta(s), the Hurwitz tail summed with its
# Euler-Maclaurin remainder at 200 terms past k ----
hurwitz <- function(s, q) {  # sum_{j >= 0} (q + j)^-s
  s <- mpfr(s, prec); q <- mpfr(q, prec)
  n <- 200
  j <- mpfr(0:(n - 1), prec)
  a <- q + n
  sum((q + j)^-s) + a^(1 - s) / (s - 1) + a^-s / 2 + s * a^(-s - 1) / 12 -
    s * (s + 1) * (s + 2) * a^(-s - 3) / 720 + s * (s + 1) * (s + 2) * (s + 3) * (s + 4) * a^(-s - 5) / 30240
}
zipf <- function(k, A) {
  s <- A + 1
  z <- zeta(mpfr(s, prec))
  add4("ZIPF", k, A, -s * mlog(k) - log(z), log(hurwitz(s, k + 1) / z))
}
zipf(1, 1); zipf(10, 1); zipf(1e6, 1); zipf(3e6, 2); zipf(1, 0.01); zipf(1e5, 0.01)
zipf(50, 20); zipf(1000, 120); zipf(3, 0.5)

out <- do.call(rbind, rows)
for (c in c("x", "p1", "p2", "p3", "p4", "p5")) out[[c]] <- as.character(out[[c]])
out$expected <- sprintf("%.17g", out$expected)
write.csv(out, "tails_discrete.csv", row.names = FALSE, quote = FALSE)
