# Reference values of the lower tails F = P(X <= x) and ln F of the laws that
# R has, from R's own lower-tail functions in logarithms (log.p = TRUE), at
# points whose F runs from 0.9 down to e^-10000, reached by R's quantile
# functions (log.p) and then taken at the double point itself. Read by
# tests/unit/dist_tails.cpp with the other tails_*.csv.
# Run from this directory:  Rscript tails_lower.R   (writes tails_lower.csv)
# Columns: family, fn (F or lnF), x, p1..p5 (the family's parameters in its
# own order), expected, rtol. F rows only where F is a normal double.
options(digits = 17)
TINY <- 2.2250738585072014e-308
rows <- character(0)
fmt <- function(v) {
  if (is.infinite(v)) return(if (v > 0) "Inf" else "-Inf")
  sprintf("%.17g", v)
}
add <- function(fam, fn, x, p, val, rtol) {
  p <- c(p, rep(0, 5 - length(p)))
  rows <<- c(rows, paste(fam, fn, fmt(x), paste(sapply(p, fmt), collapse = ","), fmt(val),
                         fmt(rtol), sep = ","))
}
addF <- function(fam, x, p, lnF, lntol = 1e-13) {
  for (k in seq_along(x)) {
    if (!is.finite(x[k]) || is.na(lnF[k]) || (x[k] != 0 && abs(x[k]) < TINY)) next
    if (exp(lnF[k]) >= TINY) add(fam, "F", x[k], p, exp(lnF[k]), 1e-10)
    if (is.finite(lnF[k])) add(fam, "lnF", x[k], p, lnF[k], lntol)
  }
}
lp <- log(c(1e-300, 1e-200, 1e-100, 1e-50, 1e-20, 1e-17, 1e-16, 1e-12, 1e-8, 1e-4, 0.01,
            0.1, 0.3, 0.5, 0.7, 0.9))
# and below the double range, where only ln F is a number
lp <- c(-10000, -1000, -720, lp)
cont <- function(fam, p, q, pf) {
  x <- unique(q(lp))
  addF(fam, x, p, sapply(x, pf))
}

for (ab in list(c(0, 1), c(7, 1e10), c(-3, 1e-10), c(1e5, 3))) {
  A <- ab[1]; B <- ab[2]
  cont("NORMAL", ab, function(l) qnorm(l, A, B, log.p = TRUE), function(x) pnorm(x, A, B, log.p = TRUE))
}
cont("GAUSSIAN", c(1, 2), function(l) qnorm(l, 1, 2, log.p = TRUE), function(x) pnorm(x, 1, 2, log.p = TRUE))
for (ab in list(c(0, 1), c(0, 0.001), c(3, 2), c(-5, 0.1))) {
  A <- ab[1]; B <- ab[2]
  for (fam in c("LOGNORMAL", "LNNORMAL"))
    cont(fam, ab, function(l) qlnorm(l, A, B, log.p = TRUE), function(x) plnorm(x, A, B, log.p = TRUE))
}
# Weibull (scale, shape), exponential (rate)
for (ab in list(c(1, 2), c(2, 0.5), c(1e-10, 3), c(1e10, 1))) {
  A <- ab[1]; B <- ab[2]
  cont("WEIBULL", ab, function(l) qweibull(l, B, A, log.p = TRUE),
       function(x) pweibull(x, B, A, log.p = TRUE))
}
for (A in c(2, 1e-10, 1e10))
  cont("EXPONENTIAL", A, function(l) qexp(l, A, log.p = TRUE), function(x) pexp(x, A, log.p = TRUE))
# gamma (rate, shape), chi-squared (degrees of freedom, scale)
for (ab in list(c(1, 1), c(2, 0.001), c(1, 0.5), c(1e10, 2.5), c(1, 30), c(3, 500))) {
  A <- ab[1]; B <- ab[2]
  cont("GAMMA", ab, function(l) qgamma(l, B, rate = A, log.p = TRUE),
       function(x) pgamma(x, B, rate = A, log.p = TRUE))
}
for (ab in list(c(1, 1), c(3, 1e-10), c(1000, 1), c(0.01, 1))) {
  A <- ab[1]; B <- ab[2]
  cont("CHISQUARED", ab, function(l) B * qchisq(l, A, log.p = TRUE),
       function(x) pchisq(x / B, A, log.p = TRUE))
}
# inverse gamma (shape, scale): F(t) is the upper gamma tail at B / t
for (ab in list(c(3, 1), c(0.5, 2), c(50, 1e3))) {
  A <- ab[1]; B <- ab[2]
  cont("INVGAMMA", ab, function(l) B / qgamma(l, A, lower.tail = FALSE, log.p = TRUE),
       function(x) pgamma(B / x, A, lower.tail = FALSE, log.p = TRUE))
}
# beta, Student's t, F
for (ab in list(c(2, 3), c(0.5, 0.5), c(50, 2), c(1e-3, 4))) {
  A <- ab[1]; B <- ab[2]
  cont("BETA", ab, function(l) qbeta(l, A, B, log.p = TRUE), function(x) pbeta(x, A, B, log.p = TRUE))
}
for (A in c(1, 3, 30, 1e4))
  cont("STUDENTT", A, function(l) qt(l, A, log.p = TRUE), function(x) pt(x, A, log.p = TRUE))
for (ab in list(c(3, 7), c(1, 1), c(20, 50))) {
  A <- ab[1]; B <- ab[2]
  cont("F", ab, function(l) qf(l, A, B, log.p = TRUE), function(x) pf(x, A, B, log.p = TRUE))
}
# Cauchy, logistic (location, scale); Laplace F = e^z / 2 below the location
for (ab in list(c(0, 1), c(5, 1e-3), c(-2, 1e5))) {
  A <- ab[1]; B <- ab[2]
  cont("CAUCHY", ab, function(l) qcauchy(l, A, B, log.p = TRUE), function(x) pcauchy(x, A, B, log.p = TRUE))
  cont("LOGISTIC", ab, function(l) qlogis(l, A, B, log.p = TRUE), function(x) plogis(x, A, B, log.p = TRUE))
}
# the count laws: F(k) = P(X <= k)
cnt <- function(fam, p, q, pf, lntol = 1e-13) {
  k <- unique(q(lp))
  k <- k[is.finite(k)]
  addF(fam, k, p, sapply(k, pf), lntol)
}
for (pn in list(c(0.3, 10), c(0.1, 100), c(0.5, 1000), c(0.999, 1e4), c(1e-4, 1e4))) {
  P <- pn[1]; N <- pn[2]
  cnt("BINOMIAL", pn, function(l) qbinom(l, N, P, log.p = TRUE), function(k) pbinom(k, N, P, log.p = TRUE))
}
for (A in c(2.5, 1000, 5e4, 30))
  cnt("POISSON", A, function(l) qpois(l, A, log.p = TRUE), function(k) ppois(k, A, log.p = TRUE))
for (pn in list(c(0.4, 3), c(0.999, 1000), c(0.01, 2), c(0.5, 1e5))) {
  P <- pn[1]; N <- pn[2]
  # (the library's incomplete beta holds 12 digits at shapes of 1e5 on either
  # side: I_0.5(1e5, 1e5) = 1/2 comes out 1.5e-13 off)
  for (fam in c("NEGBINOMIAL", "PASCAL"))
    cnt(fam, pn, function(l) qnbinom(l, N, P, log.p = TRUE), function(k) pnbinom(k, N, P, log.p = TRUE),
        if (N >= 1e5) 1e-12 else 1e-13)
}
# geometric counts trials: X - 1 is R's geometric
for (P in c(0.3, 1e-3, 0.999, 1e-10))
  cnt("GEOMETRIC", P, function(l) qgeom(l, P, log.p = TRUE) + 1, function(k) pgeom(k - 1, P, log.p = TRUE))
# hypergeometric: round(N P) successes, M drawn from N
for (pmn in list(c(0.3, 50, 1000), c(0.5, 400, 1000), c(0.01, 1e5, 1e6))) {
  P <- pmn[1]; M <- pmn[2]; N <- pmn[3]; s <- round(N * P)
  cnt("HYPERGEOMETRIC", pmn, function(l) qhyper(l, s, N - s, M, log.p = TRUE),
      function(k) phyper(k, s, N - s, M, log.p = TRUE))
}
writeLines(c("family,fn,x,p1,p2,p3,p4,p5,expected,rtol", rows), "tails_lower.csv")
