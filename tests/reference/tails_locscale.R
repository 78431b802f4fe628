# Reference values in both tails and at the ends of the support for the
# location-scale, bounded and angular laws of numeric/problib_locscale.cpp.
# Each value is the law's own closed form evaluated in 320-bit arithmetic
# (Rmpfr), so that complements and values near the ends keep their digits;
# the asymptotic range uses R's besselK where its tail does not cancel, and
# its series in e^-z where it does; the von Mises angle is integrated
# (integrate, on the exponentially scaled density). A few rows are also R's
# own plogis/pcauchy with lower.tail = FALSE.
# Run from this directory:  Rscript tails_locscale.R   (writes tails_locscale.csv)
# Columns: family,fn,x,p1..p5,expected,rtol (see tests/unit/dist_tails.cpp).
suppressMessages(library(Rmpfr))
PREC <- 320
m <- function(x) mpfr(x, PREC)
PI <- Rmpfr::Const("pi", PREC)
SENT <- 8.98846567431186e+307  # the library's infinity sentinel (INFPATTERN)

rows <- character(0)
fmt <- function(v) {
  v <- as.numeric(v)
  if (is.na(v)) return("NaN")
  if (is.infinite(v)) return(if (v > 0) "Inf" else "-Inf")
  sprintf("%.17g", v)
}
# An infinite density or quantile is the library's sentinel, met exactly.
add <- function(fam, fn, x, p, val, rtol) {
  p <- c(p, rep(0, 5 - length(p)))
  val <- as.numeric(val)
  if (is.infinite(val)) { val <- sign(val) * SENT; rtol <- 0 }
  rows <<- c(rows, paste(fam, fn, fmt(x), paste(sapply(p, fmt), collapse = ","), fmt(val),
                         fmt(rtol), sep = ","))
}
# S and f (value rows where the value is 0 or a normal double) and, with
# logs = TRUE, their logarithms.
addSf <- function(fam, x, p, S, f, logs = TRUE) {
  for (k in seq_along(x)) {
    s <- S[k]; d <- f[k]
    sv <- as.numeric(s); dv <- as.numeric(d)
    if (sv == 0 || sv > 2.3e-308) add(fam, "S", x[k], p, sv, 1e-10)
    if (dv == 0 || dv > 2.3e-308) add(fam, "f", x[k], p, dv, 1e-10)
    if (is.infinite(dv)) next
    if (logs && s > 0) add(fam, "lnS", x[k], p, as.numeric(log(s)), 1e-13)
    if (logs && d > 0) add(fam, "lnf", x[k], p, as.numeric(log(d)), 1e-13)
  }
}
addQ <- function(fam, p, par, q) for (k in seq_along(p)) add(fam, "Q", p[k], par, as.numeric(q[k]), 1e-10)
ps <- c(1e-300, 1e-100, 1e-20, 1e-10, 1e-3, 0.1, 0.3, 0.49, 0.5000001, 0.7, 0.9, 1 - 1e-5,
        1 - 1e-10, 1 - 1e-15)
pm <- m(ps)

# ---- Laplace ----
for (ab in list(c(1, 0.5), c(-3, 1e-10), c(1e4, 1e10))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * c(-800, -40, -3, -1e-3, 0, 1e-3, 2, 40, 700, 800)
  z <- (m(t) - A) / B
  S <- ifelse(z >= 0, 1, 0) * exp(-abs(z)) / 2 + ifelse(z < 0, 1, 0) * (1 - exp(-abs(z)) / 2)
  addSf("LAPLACE", t, ab, S, exp(-abs(z)) / (2 * B))
  addQ("LAPLACE", ps, ab, ifelse(ps < 0.5, 1, 0) * (A + B * log(2 * pm)) +
                          ifelse(ps >= 0.5, 1, 0) * (A - B * log(2 * (1 - pm))))
}

# ---- logistic ----
for (ab in list(c(1, 0.5), c(0, 1e-10), c(-7, 1e10))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * c(-800, -460, -40, -3, 0, 0.5, 3, 40, 460, 700, 800)
  z <- (m(t) - A) / B
  addSf("LOGISTIC", t, ab, 1 / (1 + exp(z)), exp(-abs(z)) / (B * (1 + exp(-abs(z)))^2))
  addQ("LOGISTIC", ps, ab, A + B * log(pm / (1 - pm)))
}
add("LOGISTIC", "S", 460, c(0, 1), plogis(460, lower.tail = FALSE), 1e-10)

# ---- Cauchy ----
for (ab in list(c(1, 0.5), c(0, 1e-10), c(-2, 1e10))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * c(-1e300, -3.18e19, -1e5, -2, 0, 0.7, 3, 1e5, 3.18e19, 1e300)
  t <- t[is.finite(t)]
  z <- (m(t) - A) / B
  addSf("CAUCHY", t, ab, atan2(m(1), z) / PI, 1 / (PI * B * (1 + z^2)))
  addQ("CAUCHY", ps, ab, A - B / tan(PI * pm))
  add("CAUCHY", "Q", 0, ab, -SENT, 0)
  add("CAUCHY", "Q", 1, ab, SENT, 0)
}
add("CAUCHY", "S", 3.18e19, c(0, 1), pcauchy(3.18e19, lower.tail = FALSE), 1e-10)
# Finite quantiles above 1e300: A - B / tan(pi p) up to the sentinel.
add("CAUCHY", "Q", 1e-301, c(0, 1), -1 / tan(PI * m(1e-301)), 1e-10)
add("CAUCHY", "Q", 0.9, c(0, 1e303), 1e303 / tan(PI * (1 - m(0.9))), 1e-10)

# ---- hyperbolic secant: S = (2/pi) arctan(e^-z) ----
for (ab in list(c(0, 1), c(2, 1e-10), c(-1, 1e10))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * c(-800, -40, -2, 0, 0.3, 2, 40, 460, 800)
  z <- (m(t) - A) / B
  addSf("HYPERBOLICSECANT", t, ab, 2 * atan(exp(-z)) / PI, 2 / ((exp(z) + exp(-z)) * PI * B))
  addQ("HYPERBOLICSECANT", ps, ab, A + B * log(tan(PI * pm / 2)))
}

# ---- raised cosine on [A - pi B, A + pi B] ----
for (ab in list(c(0, 1), c(0, 1e-10), c(0, 1e10), c(1, 0.5))) {
  A <- ab[1]; B <- ab[2]
  zz <- c(-3.14159, -3, -1, 0, 0.5, 2, 3, 3.14, 3.1415, 3.14159)
  t <- A + B * zz
  z <- (m(t) - A) / B
  addSf("RAISEDCOSINE", t, ab, (PI - z - sin(z)) / (2 * PI), (1 + cos(z)) / (2 * PI * B), logs = FALSE)
  add("RAISEDCOSINE", "S", A + B * 3.2, ab, 0, 0)
  add("RAISEDCOSINE", "f", A + B * 3.2, ab, 0, 0)
}

# ---- horseshoe on [A - B, A + B] ----
for (abc in list(c(0, 1, 2), c(5, 1e-10, 0.5), c(0, 1e10, 1e3), c(1, 2, 1e-3))) {
  A <- abc[1]; B <- abc[2]; C <- abc[3]
  t <- A + B * c(-1, -0.999, -0.5, -1e-3, 1e-3, 0.3, 0.9, 0.999, 0.9999999, 1)
  z <- (m(t) - A) / B
  # a t that rounds just outside the support: S is 1 or 0 there, and the
  # density (0 outside, (C + 1)/(2B) at the end) is not compared
  out <- as.logical(abs(z) > 1)
  for (k in which(out)) add("HORSESHOE", "S", t[k], abc, if (z[k] < 0) 1 else 0, 1e-10)
  t <- t[!out]; z <- z[!out]
  S <- ifelse(z >= 0, 1, 0) * (1 - abs(z)^(C + 1)) / 2 + ifelse(z < 0, 1, 0) * (1 + abs(z)^(C + 1)) / 2
  addSf("HORSESHOE", t, abc, S, (C + 1) * abs(z)^C / (2 * B), logs = FALSE)
  addQ("HORSESHOE", ps, abc, ifelse(ps >= 0.5, 1, 0) * (A + B * abs(2 * pm - 1)^(1 / (C + 1))) +
                             ifelse(ps < 0.5, 1, 0) * (A - B * abs(1 - 2 * pm)^(1 / (C + 1))))
}

# ---- power function and its reverse on [A, A + B] ----
for (abc in list(c(0, 1, 2), c(1, 1e-10, 0.5), c(0, 1e10, 1e4), c(2, 3, 1e-3))) {
  A <- abc[1]; B <- abc[2]; C <- abc[3]
  t <- A + B * c(1e-300, 1e-10, 0.01, 0.3, 0.5, 0.9, 0.999, 0.9999999, 1)
  z <- (m(t) - A) / B
  w <- (m(A) + B - m(t)) / B
  w[w < 0] <- 0
  addSf("POWERFUNCTION", t, abc, 1 - z^C, (C / B) * z^(C - 1))
  add("POWERFUNCTION", "S", A - B / 2, abc, 1, 0)
  add("POWERFUNCTION", "S", A + 2 * B, abc, 0, 0)
  addQ("POWERFUNCTION", ps, abc, A + B * pm^(1 / C))
  addSf("REVPOWERFUNCTION", t, abc, w^C, (C / B) * w^(C - 1))
  addQ("REVPOWERFUNCTION", ps, abc, A + B * -expm1(log1p(-pm) / C))
}

# ---- arcsine on [0, 1]; the density is infinite at the ends ----
t <- c(1e-300, 1e-10, 0.01, 0.3, 0.5, 0.7, 0.99, 1 - 1e-10, 1 - 2^-53)
addSf("ARCSINE", t, numeric(0), 1 - 2 * asin(sqrt(m(t))) / PI, 1 / (PI * sqrt(m(t) * (1 - m(t)))),
      logs = FALSE)
add("ARCSINE", "f", 0, numeric(0), SENT, 0)
add("ARCSINE", "f", 1, numeric(0), SENT, 0)
add("ARCSINE", "S", 1, numeric(0), 0, 0)
addQ("ARCSINE", ps, numeric(0), sin(pm * PI / 2)^2)

# ---- Daniels ----
t <- c(0, 1e-10, 0.5, 3, 1e10, 1e160, 1e300)
addSf("DANIELS", t, numeric(0), 1 / (1 + m(t)), 1 / (1 + m(t))^2)
addQ("DANIELS", ps, numeric(0), pm / (1 - pm))

# ---- low-max, support T >= A + B ----
for (abc in list(c(0, 1, 2), c(1, 1e-10, 0.5), c(0, 1e10, 1e3), c(-1, 2, 1e-3))) {
  A <- abc[1]; B <- abc[2]; C <- abc[3]
  t <- A + B * c(1, 1 + 1e-10, 1.5, 10, 1e5, 1e100, 1e200)
  t <- t[is.finite(t) & abs(t) < 1e300]
  z <- (m(t) - A) / B
  addSf("LOWMAX", t, abc, z^(-C), (C / B) * z^(-C - 1))
  add("LOWMAX", "S", A + B / 2, abc, 1, 0)
  add("LOWMAX", "f", A + B / 2, abc, 0, 0)
  addQ("LOWMAX", ps, abc, A + B * (1 - pm)^(-1 / C))
}

# ---- log-logistic with origin A ----
for (abc in list(c(0, 1, 2), c(1, 1e-10, 0.5), c(0, 1e10, 1e3), c(-1, 2, 1e-3))) {
  A <- abc[1]; B <- abc[2]; C <- abc[3]
  t <- A + B * c(1e-200, 1e-10, 0.5, 0.999, 1, 1.001, 3, 1e5, 1e100, 1e200)
  t <- t[is.finite(t) & t > A]
  z <- (m(t) - A) / B
  addSf("LNLOGISTIC", t, abc, 1 / (1 + z^C), (C / B) * z^(C - 1) / (1 + z^C)^2)
  addQ("LNLOGISTIC", ps, abc, A + B * (pm / (1 - pm))^(1 / C))
}

# ---- disk on [A, A + 4B]: S = 1 - F, F of the law's own formula ----
for (ab in list(c(0, 1), c(0, 1e-10), c(0, 1e10), c(2, 0.5))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * c(1e-10, 0.01, 0.5, 1, 2, 3, 3.9, 3.999, 3.99999, 3.9999999)
  z <- (m(t) - A) / B
  Fz <- z - 0.5 - (z + 2) * sqrt(4 * z - z^2) / (4 * PI) - asin(z / 2 - 1) / PI -
        (2 / PI) * (z - 2) * asin(sqrt(z) / 2)
  f <- (1 - sqrt(z * (1 - z / 4)) / PI - (2 / PI) * asin(sqrt(z) / 2)) / B
  addSf("DISK", t, ab, 1 - Fz, f, logs = FALSE)
  add("DISK", "S", A + 4 * B, ab, 0, 0)
}
# Next to the lower end, where z/2 - 1 rounds to -1 in doubles: S at z of
# 1e-17 (1 to the double), 1e-12 and 1e-6.
z <- m(c(1e-17, 1e-12, 1e-6))
Fz <- z - 0.5 - (z + 2) * sqrt(4 * z - z^2) / (4 * PI) - asin(z / 2 - 1) / PI -
      (2 / PI) * (z - 2) * asin(sqrt(z) / 2)
for (k in seq_along(z)) add("DISK", "S", as.numeric(z[k]), c(0, 1), 1 - Fz[k], 1e-10)

# ---- asymptotic range: u = 2 e^(-z/2), S = 1 - u K1(u), f = (2/B) e^-z K0(u) ----
# Above z = 0 the survival is the series e^-z sum_k e^(-kz) (psi(k+1) +
# psi(k+2) + z) / (k! (k+1)!), with no cancellation; K0 there is its own
# series (z/2 - gamma) I0(u) + sum_k H_k (u^2/4)^k / k!^2 with u^2/4 = e^-z.
ar_series <- function(z) {
  g <- m(0.57721566490153286060651209008240243104215933593992)
  S <- m(0); K0 <- m(0); I0 <- m(0); Hk <- m(0); H1 <- m(1)
  for (k in 0:80) {
    e <- exp(-k * z) / (factorialMpfr(k, PREC) * factorialMpfr(k + 1, PREC))
    S <- S + e * (Hk + H1 - 2 * g + z)
    e0 <- exp(-k * z) / factorialMpfr(k, PREC)^2
    I0 <- I0 + e0; K0 <- K0 + Hk * e0
    Hk <- Hk + 1 / m(k + 1); H1 <- H1 + 1 / m(k + 2)
  }
  list(S = exp(-z) * S, K0 = (z / 2 - g) * I0 + K0)
}
for (ab in list(c(0, 1), c(3, 1e-10), c(-5, 1e10))) {
  A <- ab[1]; B <- ab[2]
  for (zz in c(-8, -3, -1, 0, 0.5, 2, 10, 40, 700, 800)) {
    t <- A + B * zz
    z <- (m(t) - A) / B
    if (zz >= 0) {
      s <- ar_series(z)
      addSf("ASYMPTOTICRANGE", t, ab, s$S, (2 / B) * exp(-z) * s$K0)
    } else {
      u <- 2 * exp(-as.numeric(z) / 2)
      S <- 1 - u * besselK(u, 1)
      ln_f <- log(2 / B) - as.numeric(z) - u + log(besselK(u, 0, expon.scaled = TRUE))
      add("ASYMPTOTICRANGE", "S", t, ab, S, 1e-10)
      add("ASYMPTOTICRANGE", "f", t, ab, exp(ln_f), 1e-10)
      add("ASYMPTOTICRANGE", "lnf", t, ab, ln_f, 1e-13)
    }
  }
}

# ---- von Mises angle on [0, 2 pi], mean direction pi, concentration B ----
vm_dens <- function(t, k) exp(-k * (1 + cos(t))) / (2 * pi * besselI(k, 0, expon.scaled = TRUE))
for (k in c(0.5, 5, 60, 500)) {
  for (t in c(0.3, 1, 2.5, pi, 3.5, 4.5, 5, 6, 6.2)) {
    f <- vm_dens(t, k)
    S <- if (t > pi) integrate(vm_dens, t, 2 * pi, k = k, rel.tol = 1e-13, abs.tol = 0)$value
         else 1 - integrate(vm_dens, 0, t, k = k, rel.tol = 1e-13, abs.tol = 0)$value
    add("VONMISES", "S", t, c(0, k), S, 1e-10)
    if (f > 2.3e-308) add("VONMISES", "f", t, c(0, k), f, 1e-10)
  }
}

# Quantiles in the lower tail, next to 0: F(x) = f(0) x (1 + O(x^2)) there,
# so x = p / f(0) to the double for p of 1e-20 and below.
ab <- c(0.7112722796943406, 0.023239775289013945)
for (p in c(1e-90, 1e-20)) add("VONMISES", "Q", p, ab, p / vm_dens(0, ab[2]), 1e-10)

writeLines(c("family,fn,x,p1,p2,p3,p4,p5,expected,rtol", rows), "tails_locscale.csv")
