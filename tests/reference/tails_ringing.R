# Reference values in both tails and at the ends of the support for the
# ringing exponentials and the uniform law of numeric/problib_locscale.cpp.
# Each value is the law's own closed form evaluated in 320-bit arithmetic
# (Rmpfr) from the double inputs, so that values far out (e^-z below the
# double range) and near the ends keep their digits. Points sit away from
# the zeros of the ringing density, where its relative value is set by the
# rounding of the argument.
# Run from this directory:  Rscript tails_ringing.R   (writes tails_ringing.csv)
# Columns: family,fn,x,p1..p5,expected,rtol (see tests/unit/dist_tails.cpp).
suppressMessages(library(Rmpfr))
PREC <- 320
m <- function(x) mpfr(x, PREC)

rows <- character(0)
fmt <- function(v) {
  v <- as.numeric(v)
  if (is.na(v)) return("NaN")
  if (is.infinite(v)) return(if (v > 0) "Inf" else "-Inf")
  if (v == 0) return("0")
  sprintf("%.17g", v)
}
add <- function(fam, fn, x, p, val, rtol) {
  p <- c(p, rep(0, 5 - length(p)))
  rows <<- c(rows, paste(fam, fn, fmt(x), paste(sapply(p, fmt), collapse = ","),
                         fmt(as.numeric(val)), fmt(rtol), sep = ","))
}
# S and f where the value is 0 or a normal double; their logarithms where
# the value is positive (also below the double range).
addSf <- function(fam, x, p, S, f, logs = TRUE, fok = rep(TRUE, length(x))) {
  for (k in seq_along(x)) {
    s <- S[k]; d <- f[k]
    sv <- as.numeric(s); dv <- as.numeric(d)
    if (sv == 0 || sv > 2.3e-308) add(fam, "S", x[k], p, sv, 1e-10)
    if (fok[k] && (dv == 0 || dv > 2.3e-308)) add(fam, "f", x[k], p, dv, 1e-10)
    if (logs && s > 0) add(fam, "lnS", x[k], p, as.numeric(log(s)), 1e-13)
    if (logs && fok[k] && d > 0) add(fam, "lnf", x[k], p, as.numeric(log(d)), 1e-13)
  }
}

zs <- c(1e-12, 1e-3, 0.3, 1.7, 9.5, 40.3, 300.7, 700.1, 745.3, 900.2, 5000.9)
pars <- list(c(0, 1, 1), c(2, 0.5, 1e-3), c(-1, 1e-10, 1e4), c(1e4, 1e10, 0.37), c(0, 2, 1e-10))
for (p in pars) {
  A <- p[1]; B <- p[2]; C <- p[3]
  t <- c(A - B, A, A + B * zs)
  z <- (m(t) - A) / B
  r <- sqrt(m(C) / 2)
  inside <- ifelse(t < A, 0, 1)
  e <- exp(-z)
  # 180: S = e^-z (C + sin^2(rz) + r sin(z sqrt(2C)))/C, f = e^-z (1 + 1/(2C)) sin^2(rz) 2/B
  S180 <- inside * e * (C + sin(r * z)^2 + r * sin(z * sqrt(2 * m(C)))) / C + (1 - inside)
  f180 <- inside * e * (1 + 1 / (2 * m(C))) * sin(r * z)^2 * 2 / B
  # 0: S = e^-z (cos^2(rz) + C - r sin(z sqrt(2C)))/(1 + C), f = e^-z ((1+2C)/(1+C)) cos^2(rz)/B (t > A)
  S0 <- inside * e * (cos(r * z)^2 + C - r * sin(z * sqrt(2 * m(C)))) / (1 + m(C)) + (1 - inside)
  f0 <- ifelse(t > A, 1, 0) * e * ((1 + 2 * m(C)) / (1 + m(C))) * cos(r * z)^2 / B
  # Keep the density rows away from the zeros of sin^2 / cos^2, where the
  # value hangs on the last bits of z.
  ok180 <- as.numeric(abs(sin(r * z))) > 1e-3 | t <= A
  ok0 <- as.numeric(abs(cos(r * z))) > 1e-3 | t <= A
  addSf("RINGINGEXP180", t, p, S180, f180, TRUE, ok180)
  addSf("RINGINGEXP0", t, p, S0, f0, TRUE, ok0)
}

# ---- uniform on [A, B] ----
for (ab in list(c(0, 1), c(-3, 1e-10), c(1e10, 1e10 + 1), c(-1e300, 1e300), c(-1e307, 8e306), c(5, 1e10),
                c(-1e-300, 1e-300))) {
  A <- ab[1]; B <- ab[2]
  w <- m(B) - m(A)
  t <- c(A - abs(A) - 1, A, as.numeric(m(A) + w * c(1e-15, 0.25, 0.5, 0.75)), B * (1 - sign(B) * 1e-15), B,
         B + abs(B) / 4 + 1)
  t <- t[is.finite(t)]
  inside <- ifelse(t < A | t > B, 0, 1)
  S <- ifelse(t < A, 1, 0) + inside * (m(B) - m(t)) / w
  f <- inside / w
  for (fam in c("UNIFORM", "RECTANGULAR")) addSf(fam, t, ab, S, f, fam == "UNIFORM")
}

# A ringing of 0 is the limit C -> 0: e^-z (1 + z + z^2/2) and e^-z.
add("RINGINGEXP180", "S", 2, c(0, 1, 0), as.numeric(exp(-m(2)) * 5), 1e-10)
add("RINGINGEXP180", "f", 2, c(0, 1, 0), as.numeric(exp(-m(2)) * 2), 1e-10)
add("RINGINGEXP0", "S", 2, c(0, 1, 0), as.numeric(exp(-m(2))), 1e-10)
add("RINGINGEXP0", "f", 2, c(0, 1, 0), as.numeric(exp(-m(2))), 1e-10)
# Bounds out of order stand for [0, 1].
add("UNIFORM", "S", 0.25, c(2, 1), 0.75, 1e-10)
add("UNIFORM", "f", 0.25, c(2, 1), 1, 1e-10)

writeLines(c("family,fn,x,p1,p2,p3,p4,p5,expected,rtol", rows), "tails_ringing.csv")
