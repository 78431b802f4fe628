# Reference values of the gamma-, chi-, beta-, t- and F-based families in both
# tails and at the ends of their supports (tests/unit/dist_tails.cpp reads
# tails_gammafam.csv). Run from this directory:  Rscript tails_gammafam.R
# Columns: family, fn (S, f, Q, lnS, lnf), x, p1..p5, expected, rtol.
# Every density, survival and quantile is formed in logarithms or through
# R's own upper tails (lower.tail = FALSE), never as 1 minus a number near 1.
# A value below the smallest normal double is left to its logarithm's row.

options(digits = 17)
rows <- list()
add <- function(fam, fn, x, p, val, rtol) {
  p <- c(p, rep(0, 5 - length(p)))
  rows[[length(rows) + 1]] <<- data.frame(family = fam, fn = fn, x = x, p1 = p[1], p2 = p[2],
                                          p3 = p[3], p4 = p[4], p5 = p[5], expected = val,
                                          rtol = rtol)
}
TINY <- 2.2250738585072014e-308
# One point: S and f with their logarithms; S and f left out where they are
# not normal doubles (the logarithm row holds them).
pt4 <- function(fam, x, p, lnS, lnf, lntol = 1e-13) {
  if (is.na(lnS) || is.na(lnf)) { cat("NA at", fam, x, p, lnS, lnf, "\n"); return(invisible()) }
  S <- exp(lnS)
  f <- exp(lnf)
  if (is.finite(lnS)) {
    if (S >= TINY) add(fam, "S", x, p, S, 1e-10)
    add(fam, "lnS", x, p, lnS, lntol)
  } else add(fam, "S", x, p, 0, 0)
  if (is.finite(lnf)) {
    if (f >= TINY && is.finite(f)) add(fam, "f", x, p, f, 1e-10)
    add(fam, "lnf", x, p, lnf, 1e-13)
  } else if (lnf == -Inf) add(fam, "f", x, p, 0, 0)
}
# A quantile that is not a finite double (the root underflows a step before
# an infinite end) is left out.
qrow <- function(fam, pr, p, q) if (is.finite(q)) add(fam, "Q", pr, p, q, 1e-10)
# R's qt and qf lose digits far in the tails (qf(1e-15, 3, 7) is 1e-6 off):
# there the quantile is the root of the small side's logarithm, pt or pf with
# log.p, in ln x by uniroot to 1e-15. lnS(s) is ln P(X > e^s), lnF(s) ln P(X
# <= e^s).
qsolve <- function(pr, lnF, lnS) {
  if (pr <= 0.5) { g <- function(s) lnF(s) - log(pr) }
  else { g <- function(s) log1p(-pr) - lnS(s) }  # increasing in s as the lower side
  if (g(-740) > 0) return(0)
  exp(uniroot(g, c(-740, 740), tol = 1e-15, maxiter = 10000)$root)
}
probs <- c(1e-300, 1e-100, 1e-15, 1e-8, 0.01, 0.3, 0.5, 0.9, 1 - 1e-8, 1 - 1e-15)
# u^e of the standard gamma law's quantile u (shape a). Where u lies below
# the smallest normal double (qgamma floors it to 0, or keeps few digits)
# while u^e may not (GENGAMMA Q(1e-300; 0.5, 1e-10, 3) is 9.2e-211), ln u
# comes from the lower tail's leading term, P(a, u) = u^a / Gamma(a + 1)
# (1 + O(u)): ln u = (ln p + lgamma(a + 1)) / a, exact to the double there.
qgamma_pow <- function(pr, a, e) {
  u <- qgamma(pr, a)
  if (u >= TINY) return(u^e)
  exp(e * (log(pr) + lgamma(a + 1)) / a)
}

# lnS, lnf of the standard gamma law (shape a) at z, with the change of
# variable's log Jacobian lj added to lnf.
lg_S <- function(z, a) pgamma(z, a, lower.tail = FALSE, log.p = TRUE)
lg_F <- function(z, a) pgamma(z, a, log.p = TRUE)
lg_f <- function(z, a) dgamma(z, a, log = TRUE)

## GAMMA (rate A, shape B)
for (pa in list(c(1, 1), c(2, 0.001), c(1, 0.5), c(1e-10, 3), c(1e10, 2.5), c(1, 30),
                c(1, 1000), c(0.01, 1e4))) {
  A <- pa[1]; B <- pa[2]
  m <- B / A
  for (t in m * c(1e-100, 1e-10, 0.01, 0.5, 1, 2, 10, 50, 300)) {
    u <- A * t
    pt4("GAMMA", t, pa, lg_S(u, B), lg_f(u, B) + log(A))
  }
  for (pr in probs) qrow("GAMMA", pr, pa, qgamma(pr, B, rate = A))
}
# the large-shape branch far below the shape (x/a rounds the ratio to 0)
pt4("GAMMA", 1e-100, c(1, 500), 0, lg_f(1e-100, 500))
pt4("GAMMA", 1e-100, c(1, 2000), 0, lg_f(1e-100, 2000))

## SHIFTGAMMA (origin A, scale B, shape C)
for (pa in list(c(-3, 1e-10, 2), c(5, 2, 0.01), c(0, 1e5, 400))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (z in C * c(1e-6, 0.3, 1, 4, 100)) {
    t <- A + B * z
    z <- (t - A) / B
    pt4("SHIFTGAMMA", t, pa, lg_S(z, C), lg_f(z, C) - log(B))
  }
  for (pr in probs) qrow("SHIFTGAMMA", pr, pa, A + B * qgamma(pr, C))
}

## LNGAMMA (origin A of ln T, scale B, shape C); no closed quantile
for (pa in list(c(0, 1, 2), c(1, 0.1, 0.5), c(-2, 3, 50))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (u in C * c(1e-8, 0.2, 1, 5, 60)) {
    w <- B * u
    t <- exp(A + w)
    if (!is.finite(t)) next
    u <- (log(t) - A) / B
    pt4("LNGAMMA", t, pa, lg_S(u, C), lg_f(u, C) - log(B) - log(t))
  }
}

## GENGAMMA (shape A, scale B, power C)
for (pa in list(c(2, 1, 1.5), c(0.5, 1e-10, 3), c(10, 1e10, 0.5), c(1000, 1, 2))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (u in A * c(1e-10, 0.1, 1, 3, 40)) {
    t <- B * u^(1 / C)
    u <- (t / B)^C
    pt4("GENGAMMA", t, pa, lg_S(u, A), lg_f(u, A) + log(C) + (1 - 1 / C) * log(u) - log(B))
  }
  for (pr in probs) qrow("GENGAMMA", pr, pa, B * qgamma_pow(pr, A, 1 / C))
}

## INVGAMMA (shape A, scale B): B/T is gamma(A)
for (pa in list(c(3, 1), c(0.01, 1e-10), c(2, 1e10), c(500, 1))) {
  A <- pa[1]; B <- pa[2]
  for (u in A * c(1e-8, 0.1, 1, 5, 200)) {
    t <- B / u
    u <- B / t
    pt4("INVGAMMA", t, pa, lg_F(u, A), lg_f(u, A) + 2 * log(u) - log(B))
  }
  # far out (tiny and huge T), where the density's power leaves the range
  for (t in c(B * 1e-300 * 1e10, B * 1e250)) {
    u <- B / t
    if (is.finite(u) && u > 0) pt4("INVGAMMA", t, pa, lg_F(u, A), lg_f(u, A) + 2 * log(u) - log(B))
  }
  for (pr in probs) qrow("INVGAMMA", pr, pa, B / qgamma(pr, A, lower.tail = FALSE))
}

## CHISQUARED (A degrees of freedom, scale B)
for (pa in list(c(1, 1), c(3, 1e-10), c(1000, 1), c(1e4, 2), c(0.01, 1))) {
  A <- pa[1]; B <- pa[2]
  for (u in A * c(1e-8, 0.05, 0.9, 1, 1.2, 4, 100)) {
    t <- B * u
    u <- t / B
    pt4("CHISQUARED", t, pa, pchisq(u, A, lower.tail = FALSE, log.p = TRUE),
        dchisq(u, A, log = TRUE) - log(B))
  }
  for (pr in probs) qrow("CHISQUARED", pr, pa, B * qchisq(pr, A))
}
pt4("CHISQUARED", 1e-100, c(1000, 1), 0, dchisq(1e-100, 1000, log = TRUE))

## CHI (origin A, scale B, C degrees of freedom)
for (pa in list(c(0, 1, 1), c(-1, 1e-10, 3), c(2, 5, 1000))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (z in sqrt(C) * c(1e-8, 0.3, 1, 2, 15)) {
    t <- A + B * z
    z <- (t - A) / B
    pt4("CHI", t, pa, pchisq(z^2, C, lower.tail = FALSE, log.p = TRUE),
        dchisq(z^2, C, log = TRUE) + log(2 * z) - log(B))
  }
  # (chi-squared is twice gamma(C/2); its root below the smallest double may not be)
  for (pr in probs) {
    u <- qchisq(pr, C)
    qrow("CHI", pr, pa, A + B * (if (u >= TINY) sqrt(u) else sqrt(2) * qgamma_pow(pr, C / 2, 0.5)))
  }
}

## INVCHI (A degrees of freedom, scale B): (B/T)^2 is chi-squared(A)
for (pa in list(c(2, 1), c(5, 1e-10), c(0.5, 1e10))) {
  A <- pa[1]; B <- pa[2]
  for (u in A * c(1e-8, 0.1, 1, 5, 150)) {
    t <- B / sqrt(u)
    u <- (B / t)^2
    pt4("INVCHI", t, pa, pchisq(u, A, log.p = TRUE),
        dchisq(u, A, log = TRUE) + log(2) + 1.5 * log(u) - log(B))
  }
  t <- B * 1e-100
  u <- (B / t)^2
  pt4("INVCHI", t, pa, pchisq(u, A, log.p = TRUE),
      dchisq(u, A, log = TRUE) + log(2) + 1.5 * log(u) - log(B))
  for (pr in probs) qrow("INVCHI", pr, pa, B / sqrt(qchisq(pr, A, lower.tail = FALSE)))
}

## MAXWELL (origin A, scale B): 2 z^2 is chi-squared(3); the origin may be
## below 0, where the law's support starts at A
for (pa in list(c(0, 1), c(-2, 1), c(3, 1e-10), c(0, 1e10))) {
  A <- pa[1]; B <- pa[2]
  for (z in c(1e-8, 0.1, 1, 3, 10, 25)) {
    t <- A + B * z
    z <- (t - A) / B
    pt4("MAXWELL", t, pa, pchisq(2 * z^2, 3, lower.tail = FALSE, log.p = TRUE),
        dchisq(2 * z^2, 3, log = TRUE) + log(4 * z) - log(B))
  }
  for (pr in probs) qrow("MAXWELL", pr, pa, A + B * sqrt(qchisq(pr, 3) / 2))
}

## STUDENTT (A degrees of freedom)
for (A in c(1, 3, 30, 1000, 1e4, 1e6)) {
  for (t in c(-1e200, -1e10, -30, -3, -0.5, 0, 0.5, 3, 30, 1e10, 1e200)) {
    pt4("STUDENTT", t, A, pt(t, A, lower.tail = FALSE, log.p = TRUE), dt(t, A, log = TRUE))
  }
  for (pr in probs) {
    # t > 0 with P(T > t) = min(pr, 1 - pr), by symmetry
    r <- min(pr, 1 - pr)
    v <- if (pr == 0.5) 0 else
      exp(uniroot(function(s) pt(exp(s), A, lower.tail = FALSE, log.p = TRUE) - log(r),
                  c(-740, 740), tol = 1e-15, maxiter = 10000)$root)
    qrow("STUDENTT", pr, A, if (pr < 0.5) -v else v)
  }
}

## F (A numerator, B denominator degrees of freedom)
for (pa in list(c(1, 1), c(3, 7), c(50, 2), c(600, 900), c(0.5, 20))) {
  A <- pa[1]; B <- pa[2]
  for (t in c(1e-200, 1e-10, 0.01, 0.5, 1, 2, 30, 1e10, 1e200)) {
    pt4("F", t, pa, pf(t, A, B, lower.tail = FALSE, log.p = TRUE), df(t, A, B, log = TRUE))
  }
  for (pr in probs)
    qrow("F", pr, pa, qsolve(pr, function(s) pf(exp(s), A, B, log.p = TRUE),
                             function(s) pf(exp(s), A, B, lower.tail = FALSE, log.p = TRUE)))
}

## BETA (shapes A, B)
for (pa in list(c(2, 3), c(0.5, 0.5), c(600, 600), c(1e-3, 5), c(5, 1e-3), c(1e4, 20))) {
  A <- pa[1]; B <- pa[2]
  m <- A / (A + B)
  for (t in c(1e-300, 1e-12, m / 10, m, (1 + m) / 2, 1 - 1e-12)) {
    pt4("BETA", t, pa, pbeta(t, A, B, lower.tail = FALSE, log.p = TRUE), dbeta(t, A, B, log = TRUE))
  }
}
pt4("BETA", 0.25, c(600, 600), pbeta(0.25, 600, 600, lower.tail = FALSE, log.p = TRUE),
    dbeta(0.25, 600, 600, log = TRUE))

## INVBETA1 (shapes A, B, lower bound C): C/T is beta(A, B)
for (pa in list(c(2, 3, 1), c(0.5, 4, 1e-10), c(300, 200, 1e10))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (u in c(1e-300, 1e-10, 0.1, 0.5, 0.9, 1 - 1e-9)) {
    t <- C / u
    if (!is.finite(t)) next
    u <- C / t
    y <- (t - C) / t  # 1 - u without rounding (t - C is exact near C)
    lnf <- A * log(u) + (B - 1) * log(y) - lbeta(A, B) - log(t)
    lnS <- if (u < 0.5) pbeta(u, A, B, log.p = TRUE) else pbeta(y, B, A, lower.tail = FALSE, log.p = TRUE)
    pt4("INVBETA1", t, pa, lnS, lnf)
  }
}

## INVBETA2 (shapes A, B, scale C): T/(T + C) is beta(A, B)
lnf_ib2 <- function(t, A, B, C) B * log(C) + (A - 1) * log(t) - lbeta(A, B) - (A + B) * log(t + C)
for (pa in list(c(2, 3, 1), c(0.5, 0.7, 1e-10), c(400, 300, 1e10), c(3, 2, 1))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (r in c(1e-200, 1e-8, 0.5, 1, 3, 1e8, 1e200)) {
    t <- C * r
    r <- t / C
    lnS <- if (r < 1) pbeta(r / (1 + r), A, B, lower.tail = FALSE, log.p = TRUE) else
      pbeta(1 / (1 + r), B, A, log.p = TRUE)
    pt4("INVBETA2", t, pa, lnS, lnf_ib2(t, A, B, C))
  }
}

## SUBBOTIN (location A, scale B, power C): |z|^C / 2 is gamma(1/C)
for (pa in list(c(0, 1, 2), c(1, 1e-10, 0.5), c(-3, 1e10, 8), c(0, 1, 1e-3 * 50))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  lnf0 <- -log(B) - (1 + 1 / C) * log(2) - lgamma(1 + 1 / C)
  for (z in c(-1e3, -20, -1, -1e-8, 0, 1e-8, 0.7, 3, 20, 1e3)) {
    t <- A + B * z
    z <- (t - A) / B
    u <- abs(z)^C / 2
    if (z > 0) lnS <- log(0.5) + lg_S(u, 1 / C)
    else if (z == 0) lnS <- log(0.5)
    else lnS <- log1p(-0.5 * pgamma(u, 1 / C, lower.tail = FALSE))
    pt4("SUBBOTIN", t, pa, lnS, lnf0 - u)
  }
  for (pr in probs) {
    if (pr == 0.5) v <- A
    else if (pr < 0.5) v <- A - B * qchisq(2 * pr, 2 / C, lower.tail = FALSE)^(1 / C)
    else v <- A + B * qchisq(2 * (1 - pr), 2 / C, lower.tail = FALSE)^(1 / C)
    qrow("SUBBOTIN", pr, pa, v)
  }
}

## GENGUMBEL (A, scale B, shape C): A e^(-T/B) is gamma(C), S its lower side
for (pa in list(c(1, 1, 1), c(2, 1e-10, 0.01), c(0.5, 1e10, 300))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (u in C * c(1e-10, 0.1, 1, 4, 100)) {
    t <- -B * log(u / A)
    u <- A * exp(-t / B)
    pt4("GENGUMBEL", t, pa, lg_F(u, C), lg_f(u, C) + log(u) - log(B))
  }
  for (pr in probs) qrow("GENGUMBEL", pr, pa, -B * log(qgamma(pr, C, lower.tail = FALSE) / A))
}

## COMPOUNDEXTREME (A, scale B, shape C); e = e^(T/B), S = (A/(A + B e))^C
log1pexp <- function(v) ifelse(v > 35, v + log1p(exp(-v)), log1p(exp(v)))
for (pa in list(c(1, 1, 1), c(2, 1e-10, 0.5), c(1e3, 5, 300))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (v in c(-700, -30, -1, 0, 2, 30, 700)) {  # v = ln(B e / A)
    t <- B * (v + log(A) - log(B))
    v <- log(B) + t / B - log(A)
    L <- log1pexp(v)
    pt4("COMPOUNDEXTREME", t, pa, -C * L, log(C) + v - log(B) - (C + 1) * L)
  }
}

## Corners at the ends of the double range.
# Where the gamma variable u lies below the smallest double the lower side is
# the series' first term u^a / Gamma(a + 1) (1 - a u / (a + 1) + ...), exact
# to the double there (mpmath's gammainc at 40 digits agrees to 4e-16), and
# the density front u^a e^-u / Gamma(a) with e^-u = 1, as qgamma_pow takes
# them: GENGUMBEL(1, 1, 0.01) at T = 800 (u = e^-800) and GENGAMMA(0.01, 1,
# 2) at T = 1e-200 (u = 1e-400).
C <- 0.01; lu <- -800
pt4("GENGUMBEL", 800, c(1, 1, C), C * lu - lgamma(C + 1), C * lu - lgamma(C))
A <- 0.01; lu <- 2 * log(1e-200)
pt4("GENGAMMA", 1e-200, c(A, 1, 2), log1p(-exp(A * lu - lgamma(A + 1))),
    log(2) + A * lu - lgamma(A) - log(1e-200))
# Finite quantiles above 1e300 (B / u of the inverted gamma) and the
# log-gamma quantile e^(A + B u) of a law whose mass is a sliver above e^A.
qrow("INVGAMMA", 0.99, c(0.0067, 36162), 36162 / qgamma(0.01, 0.0067))
qrow("INVGAMMA", 0.5, c(0.001, 1), 1 / qgamma(0.5, 0.001))
pa <- c(172.05329459673754, 0.19071480545646813, 4.6431574940278715)
qrow("LNGAMMA", 1e-5, pa, exp(pa[1] + pa[2] * qgamma(1e-5, pa[3])))
# SUBBOTIN with a power of 1000 and 1e4, where u = |z|^C / 2 lies below the
# smallest double: P(1/C, u) = (2u)^(1/C) / (2^(1/C) Gamma(1 + 1/C)) to the
# double, S = (1 -+ P) / 2 on the two sides, the density's e^-u = 1; the
# quantile from the same first term.
for (pa in list(c(1.7, 2, 1000), c(1.7, 2, 1e4))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  for (t in c(0.9, 2.5, 3.3)) {
    z <- (t - A) / B
    P <- exp(log(abs(z)) - log(2) / C - lgamma(1 + 1 / C))
    lnS <- if (z > 0) log1p(-P) - log(2) else log1p(P) - log(2)
    pt4("SUBBOTIN", t, pa, lnS, -log(B) - (1 + 1 / C) * log(2) - lgamma(1 + 1 / C))
  }
  for (pr in c(0.3, 0.45, 0.7)) {
    r <- abs(1 - 2 * pr)  # P(1/C, u) at the quantile
    w <- exp(log(r) + log(2) / C + lgamma(1 + 1 / C))  # (2u)^(1/C)
    qrow("SUBBOTIN", pr, pa, A + sign(pr - 0.5) * B * w)
  }
}
# COMPOUNDEXTREME(0.5, 1, 1000), whose A^C is 2^-1000: f = (C/B) e^v (1 +
# e^v)^(-C-1), v = ln(B e^(T/B) / A), far below the mode; and the closed-form
# quantile T = B ln(A ((1 - p)^(-1/C) - 1) / B) in both tails.
for (pa in list(c(0.5, 1, 1000), c(1, 1, 1), c(2, 1e-10, 0.5))) {
  A <- pa[1]; B <- pa[2]; C <- pa[3]
  if (C == 1000) for (v in c(-480, -230, -60, -46)) {
    t <- B * (v + log(A) - log(B))
    v <- log(B) + t / B - log(A)
    L <- log1pexp(v)
    pt4("COMPOUNDEXTREME", t, pa, -C * L, log(C) + v - log(B) - (C + 1) * L)
  }
  for (pr in probs) qrow("COMPOUNDEXTREME", pr, pa, B * log(A * expm1(-log1p(-pr) / C) / B))
}
# A density just below the normal range, which a double still holds:
# INVBETA2(1, 1, 1) is 1 / (1 + T)^2.
add("INVBETA2", "f", 1.3e154, c(1, 1, 1), 1 / (1 + 1.3e154)^2, 1e-10)
add("INVBETA2", "lnf", 1.3e154, c(1, 1, 1), -2 * log1p(1.3e154), 1e-13)

tab <- do.call(rbind, rows)
for (n in c("x", "p1", "p2", "p3", "p4", "p5", "expected", "rtol"))
  tab[[n]] <- sprintf("%.17g", tab[[n]])
write.csv(tab, "tails_gammafam.csv", row.names = FALSE, quote = FALSE)
