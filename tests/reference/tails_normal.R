# Reference values in both tails for the normal-based laws of
# numeric/problib_normal.cpp (NORMAL, GAUSSIAN, FOLDEDNORMAL, LOGNORMAL,
# LNNORMAL, SHIFTLOGNORMAL, ALPHA, BIRNBAUMSAUNDERS, INVGAUSSIAN,
# RANDOMWALK). Every value is computed in 320-bit arithmetic (Rmpfr) from the
# law's own formula, with the normal integral as erfc in that precision, so
# the complements and the differences of normal probabilities keep their
# digits; a few rows are checked against R's own pnorm/qnorm (log.p,
# lower.tail = FALSE) where R has the law.
# Run from this directory:  Rscript tails_normal.R   (writes tails_normal.csv)
# Columns: family,fn,x,p1..p5,expected,rtol (see tests/unit/dist_tails.cpp).
# A value below the smallest double is written as 0 for S and f; a value that
# is not a normal double (below 2.2e-308) has only its lnS / lnf row.
suppressMessages(library(Rmpfr))
PREC <- 320
m <- function(x) mpfr(x, PREC)
SENT <- 8.98846567431186e+307  # the library's infinity sentinel (INFPATTERN)

Qm <- function(z) erfc(z / sqrt(m(2))) / 2     # upper tail of N(0, 1)
Pm <- function(z) erfc(-z / sqrt(m(2))) / 2    # lower tail
phim <- function(z) exp(-z * z / 2) / sqrt(2 * Rmpfr::Const("pi", PREC))

rows <- character(0)
fmt <- function(v) {
  v <- as.numeric(v)
  if (is.na(v)) return("NaN")
  if (is.infinite(v)) return(if (v > 0) "Inf" else "-Inf")
  sprintf("%.17g", v)
}
add <- function(fam, fn, x, p, val, rtol) {
  p <- c(p, rep(0, 5 - length(p)))
  rows <<- c(rows, paste(fam, fn, fmt(x), paste(sapply(p, fmt), collapse = ","), fmt(val),
                         fmt(rtol), sep = ","))
}
# S and f with their logarithms: the value row where it is a normal double
# (else an expected 0), the log row always.
addSf <- function(fam, x, p, S, f) {
  for (k in seq_along(x)) {
    s <- S[k]; d <- f[k]
    sv <- as.numeric(s); dv <- as.numeric(d)
    if (sv < 4e-324 || sv > 2.3e-308) add(fam, "S", x[k], p, if (sv < 4e-324) 0 else sv, 1e-10)
    if (dv < 4e-324 || dv > 2.3e-308) add(fam, "f", x[k], p, if (dv < 4e-324) 0 else dv, 1e-10)
    if (sv > 0 || s > 0) add(fam, "lnS", x[k], p, as.numeric(log(s)), 1e-13)
    if (dv > 0 || d > 0) add(fam, "lnf", x[k], p, as.numeric(log(d)), 1e-13)
  }
}

# ---- normal (A mean, B deviation), also under its keyword GAUSSIAN ----
zs <- c(-40, -38.5, -20, -9.26, -8.5, -5, -1, -0.3, 0, 0.3, 1, 2, 5, 8.5, 9.26, 20, 30, 37.5,
        38.5, 40, 1e3, 1e150)
for (ab in list(c(0, 1), c(7, 1e10), c(-3, 1e-10), c(1e5, 3))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * zs
  z <- (m(t) - A) / B
  addSf("NORMAL", t, ab, Qm(z), phim(z) / B)
}
t <- c(-12, -3, 0.5, 4, 12)
z <- (m(t) - 1) / 2
addSf("GAUSSIAN", t, c(1, 2), Qm(z), phim(z) / 2)
# the quantile, lower-tail p from 1e-300 to 1 - 1e-16, and the ends
ps <- c(1e-300, 1e-200, 1e-100, 1e-50, 1e-20, 1e-15, 1e-10, 1e-5, 0.01, 0.02425, 0.1, 0.3,
        0.4999, 0.5, 0.5001, 0.7, 0.9, 0.97575, 0.99, 1 - 1e-5, 1 - 1e-10, 1 - 1e-15,
        1 - 2^-53)
for (ab in list(c(0, 1), c(7, 1e10), c(-3, 1e-10))) {
  q <- qnorm(ps)
  for (k in seq_along(ps)) {
    if (ab[1] == 0 || q[k] != 0) add("NORMAL", "Q", ps[k], ab, ab[1] + ab[2] * q[k], 1e-10)
  }
  add("NORMAL", "Q", 0, ab, -SENT, 0)
  add("NORMAL", "Q", 1, ab, SENT, 0)
}
add("NORMAL", "Q", 0.5, c(7, 1e10), 7, 0)   # the median is the mean, exactly

# ---- lognormal (A, B of ln T), LOGNORMAL and LNNORMAL ----
for (fam in c("LOGNORMAL", "LNNORMAL")) {
  for (ab in list(c(0, 1), c(2, 0.01), c(-20, 3))) {
    A <- ab[1]; B <- ab[2]
    t <- exp(A + B * c(-37, -20, -8.5, -3, 0, 0.5, 3, 8.5, 9.26, 20, 37))
    z <- (log(m(t)) - A) / B
    addSf(fam, t, ab, Qm(z), phim(z) / (B * m(t)))
  }
}
for (k in seq_along(ps)) add("LOGNORMAL", "Q", ps[k], c(0.5, 0.8), exp(0.5 + 0.8 * qnorm(ps[k])), 1e-10)
# A density just below the normal range, which a double still holds.
for (fam in c("LOGNORMAL", "LNNORMAL")) {
  ab <- c(38.775980170757677, 0.029992011282676295); t <- 2.0790631971439888e17
  z <- (log(m(t)) - ab[1]) / ab[2]
  add(fam, "f", t, ab, phim(z) / (ab[2] * m(t)), 1e-10)
}
add("LOGNORMAL", "Q", 0, c(0.5, 0.8), 0, 0)
add("LOGNORMAL", "Q", 1, c(0.5, 0.8), SENT, 0)

# ---- shifted lognormal: ln((T - A)/B) normal (0, C) ----
for (abc in list(c(1, 2, 0.7), c(0, 1e-10, 2), c(-5, 1e10, 0.05))) {
  A <- abc[1]; B <- abc[2]; C <- abc[3]
  t <- A + B * exp(C * c(-30, -8.5, -1, 0, 1, 8.5, 20, 30))
  w <- log((m(t) - A) / B)
  addSf("SHIFTLOGNORMAL", t, abc, Qm(w / C), phim(w / C) / ((m(t) - A) * C))
  for (k in seq_along(ps))
    add("SHIFTLOGNORMAL", "Q", ps[k], abc, as.numeric(A + B * exp(C * m(qnorm(ps[k])))), 1e-10)
}

# ---- folded normal: |X|, X normal (A, B); the density is 0 below 0 ----
for (ab in list(c(1, 1.5), c(0, 1), c(-4, 0.5), c(30, 1e-3))) {
  A <- ab[1]; B <- ab[2]
  t <- unique(c(abs(A) + B * c(0.5, 1, 3, 8.5, 10, 20, 38), A + B * c(-2, 0, 2)))
  t <- t[t > 0]
  u <- m(t)
  S <- Qm((u - A) / B) + Pm((-u - A) / B)
  f <- (phim((u - A) / B) + phim((u + A) / B)) / B
  addSf("FOLDEDNORMAL", t, ab, S, f)
  add("FOLDEDNORMAL", "f", -1, ab, 0, 0)
  add("FOLDEDNORMAL", "S", -1, ab, 1, 0)
}

# ---- alpha: S = 1 - Phi(A - B/T)/Phi(A) ----
for (ab in list(c(2, 1), c(0.5, 3), c(-2, 0.7), c(8, 1e-4))) {
  A <- ab[1]; B <- ab[2]
  t <- B * c(0.02, 0.1, 0.5, 1, 3, 10, 1e3, 1e6, 1e10, 1e15)
  d <- B / m(t)
  S <- (Pm(m(A)) - Pm(A - d)) / Pm(m(A))
  f <- B * phim(A - d) / (m(t)^2 * Pm(m(A)))
  addSf("ALPHA", t, ab, S, f)
  for (p in c(1e-300, 1e-20, 1e-5, 0.3, 0.5, 0.9, 1 - 1e-5, 1 - 1e-10)) {
    # Q solves Phi(A) - Phi(A - B/Q) = (1 - p) Phi(A)
    pa <- Pm(m(A)); x <- qnorm(p * as.numeric(pa))
    xm <- m(x)
    for (i in 1:60) xm <- xm - (Pm(xm) - p * pa) / phim(xm)
    add("ALPHA", "Q", p, ab, as.numeric(B / (A - xm)), 1e-10)
  }
}

# ---- Birnbaum-Saunders ----
for (ab in list(c(1, 0.5), c(100, 2), c(1e-3, 0.1))) {
  A <- ab[1]; B <- ab[2]
  t <- A * c(1e-4, 0.01, 0.2, 0.5, 1, 2, 5, 30, 1e3, 1e6)
  u <- m(t)
  z <- (u - A) / (B * sqrt(u))
  addSf("BIRNBAUMSAUNDERS", t, ab, Qm(z), phim(z) * (u + A) / (2 * B * u * sqrt(u)))
}
# A density just below the normal range (A = B = 1, T = 1410.5).
u <- m(1410.5); z <- (u - 1) / sqrt(u)
add("BIRNBAUMSAUNDERS", "f", 1410.5, c(1, 1), phim(z) * (u + 1) / (2 * u * sqrt(u)), 1e-10)

# ---- inverse Gaussian: mean A B, shape B ----
for (ab in list(c(1, 2), c(1e-3, 1), c(0.01, 50), c(10, 0.3))) {
  A <- ab[1]; B <- ab[2]
  mu <- A * B
  t <- mu * c(1e-3, 0.05, 0.3, 1, 2, 5, 20, 100)
  u <- m(t)
  w <- A * sqrt(B * u)
  S <- Qm((u - mu) / w) - exp(2 / m(A)) * Pm((-u - mu) / w)
  f <- sqrt(B / (2 * Rmpfr::Const("pi", PREC) * u^3)) * exp(-(u - mu)^2 / (2 * A^2 * B * u))
  addSf("INVGAUSSIAN", t, ab, S, f)
}

# ---- random-walk first passage: S = Phi((AB - T)/w) + e^(2A) Phi((-AB - T)/w) ----
for (ab in list(c(1, 2), c(5, 0.5), c(0.2, 10))) {
  A <- ab[1]; B <- ab[2]
  t <- A * B * c(1e-3, 0.1, 0.5, 1, 2, 5, 20, 200)
  u <- m(t)
  w <- sqrt(B * u)
  S <- Pm((A * B - u) / w) + exp(2 * m(A)) * Pm((-A * B - u) / w)
  f <- exp(-(A * B - u)^2 / (2 * B * u)) / sqrt(2 * Rmpfr::Const("pi", PREC) * B * u)
  addSf("RANDOMWALK", t, ab, S, f)
}

writeLines(c("family,fn,x,p1,p2,p3,p4,p5,expected,rtol", rows), "tails_normal.csv")
