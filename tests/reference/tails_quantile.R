# Reference quantiles of the laws whose quantile is a root search (kinds QR
# and QK of the family list), for tests/unit/dist_tails.cpp: rows Q(p) at
# levels from 1e-300 to 1 - 1e-16, parameters across the range a fit can
# reach. Base R's q-functions where R has the law (qnorm, qlnorm, qbeta and
# the count laws); otherwise the closed-form inverse of the law's survival
# worked out in 256-bit arithmetic (Rmpfr), or, where there is none, the root
# of the survival found in that arithmetic.
#
# Writes tails_quantile.csv.
suppressMessages(library(Rmpfr))
options(digits = 17)
prec <- 256
rows <- list()
add <- function(family, p, par, q, rtol = 1e-10) {
  par <- c(par, rep(0, 5 - length(par)))
  rows[[length(rows) + 1]] <<- data.frame(family = family, fn = "Q", x = p,
    p1 = par[1], p2 = par[2], p3 = par[3], p4 = par[4], p5 = par[5],
    expected = as.numeric(q), rtol = rtol)
}
m <- function(x) mpfr(x, prec)
num <- function(x) if (is(x, "mpfr")) asNumeric(x) else as.numeric(x)
# -ln(1 - p), exactly for the double p
cumhaz <- function(p) -log1p(-m(p))
levels <- c(1e-300, 1e-100, 1e-15, 1e-10, 1e-3, 0.3, 0.5, 0.9, 1 - 1e-10, 1 - 1e-15)

# ---- GAUSSIAN (the normal law through the root search): mean, sd ----
# Near the middle a survival of about 1/2 resolves x only to a few units of
# 1e-16 sd, so a quantile far smaller than its sd (7 with an sd of 1e10) is
# held to that, not to 1e-10 of itself.
for (par in list(c(0, 1), c(7, 1e10), c(-3, 1e-10), c(1e5, 2)))
  for (p in levels) {
    q <- qnorm(p, par[1], par[2])
    add("GAUSSIAN", p, par, q, rtol = max(1e-10, 4e-16 * par[2] / abs(q)))
  }

# ---- LNNORMAL: meanlog, sdlog ----
for (par in list(c(0, 1), c(3, 0.01), c(-20, 4)))
  for (p in levels) add("LNNORMAL", p, par, qlnorm(p, par[1], par[2]))

# ---- BETA: shapes ----
for (par in list(c(2, 3), c(0.5, 0.5), c(50, 1e3), c(1e3, 20)))
  for (p in c(1e-100, 1e-15, 1e-3, 0.3, 0.5, 0.9, 1 - 1e-10))
    add("BETA", p, par, qbeta(p, par[1], par[2]))

# ---- COMPOUNDEXTREME: S = (A / (A + B e^(T/B)))^C, so
# T = B ln(A (S^(-1/C) - 1) / B) ----
for (par in list(c(1, 1, 2), c(2, 1e-10, 3), c(0.5, 1e5, 0.2)))
  for (p in levels) {
    A <- m(par[1]); B <- m(par[2]); C <- m(par[3])
    S <- 1 - m(p)
    q <- B * log(A * expm1(cumhaz(p) / C) / B)
    add("COMPOUNDEXTREME", p, par, num(q))
  }

# ---- LINEARHAZARD: hazard A + B t, cumulative A t + B t^2 / 2 = -ln(1 - p) ----
for (par in list(c(1, 1), c(1e-3, 10), c(5, 1e-8)))
  for (p in c(1e-300, 1e-15, 1e-3, 0.5, 0.9, 1 - 1e-15)) {
    A <- m(par[1]); B <- m(par[2]); Hc <- cumhaz(p)
    add("LINEARHAZARD", p, par, num(2 * Hc / (A + sqrt(A * A + 2 * B * Hc))))
  }

# ---- GAMMAFRAIL: S = (B / (A t + B))^B, so t = B (S^(-1/B) - 1) / A ----
for (par in list(c(1, 2), c(1e-3, 0.5), c(10, 200)))
  for (p in c(1e-300, 1e-15, 1e-3, 0.5, 0.9, 1 - 1e-15)) {
    A <- m(par[1]); B <- m(par[2])
    add("GAMMAFRAIL", p, par, num(B * expm1(cumhaz(p) / B) / A))
  }

# ---- BIRNBAUMSAUNDERS: S = 1 - Phi((t - A) / (B sqrt t)); with z the normal
# quantile, sqrt t = (B z + sqrt(B^2 z^2 + 4 A)) / 2 ----
for (par in list(c(1, 0.5), c(100, 2)))
  for (p in c(1e-15, 1e-3, 0.5, 0.9, 1 - 1e-10)) {
    A <- m(par[1]); B <- m(par[2]); z <- m(qnorm(p))
    r <- (B * z + sqrt(B * B * z * z + 4 * A)) / 2
    add("BIRNBAUMSAUNDERS", p, par, num(r * r), rtol = 1e-9)
  }

# ---- MAKEHAM: S = e^(-A t) exp((B / C) (1 - e^(C t))): the root of the
# cumulative hazard A t + (B / C) (e^(C t) - 1) = -ln(1 - p) ----
for (par in list(c(1e-3, 1e-4, 0.1), c(0.5, 1, 1)))
  for (p in c(1e-15, 1e-3, 0.5, 0.9, 1 - 1e-15)) {
    A <- m(par[1]); B <- m(par[2]); C <- m(par[3]); Hc <- cumhaz(p)
    h <- function(t) A * t + (B / C) * expm1(C * t) - Hc
    hi <- m(1); while (asNumeric(h(hi)) < 0) hi <- hi * 2
    r <- unirootR(h, c(m(0), hi), tol = m(2)^-200)$root
    add("MAKEHAM", p, par, num(r))
  }

# ---- Count laws: the smallest count whose distribution function reaches p ----
for (p in c(1e-10, 0.013, 0.3, 0.77, 1 - 1e-9)) {
  add("POISSON", p, 3.5, qpois(p, 3.5), 0)
  add("POISSON", p, 1e6, qpois(p, 1e6), 0)
  add("BINOMIAL", p, c(0.3, 40), qbinom(p, 40, 0.3), 0)
  add("NEGBINOMIAL", p, c(0.2, 5), qnbinom(p, 5, 0.2), 0)
  add("GEOMETRIC", p, 1e-3, qgeom(p, 1e-3) + 1, 0)
  add("HYPERGEOMETRIC", p, c(0.3, 50, 1000), qhyper(p, 300, 700, 50), 0)
}
add("GEOMETRIC", 0.5, 1e-10, qgeom(0.5, 1e-10) + 1, 0)
# the far lower tails of the count laws, where 1 - p rounds to 1
for (p in c(1e-300, 1e-100, 1e-20)) {
  add("POISSON", p, 1000, qpois(p, 1000), 0)
  add("POISSON", p, 1e6, qpois(p, 1e6), 0)
  add("BINOMIAL", p, c(0.5, 1e5), qbinom(p, 1e5, 0.5), 0)
  add("NEGBINOMIAL", p, c(0.5, 1e4), qnbinom(p, 1e4, 0.5), 0)
  add("HYPERGEOMETRIC", p, c(0.3, 500, 1000), qhyper(p, 300, 700, 500), 0)
}

out <- do.call(rbind, rows)
for (c in c("x", "p1", "p2", "p3", "p4", "p5")) out[[c]] <- as.character(out[[c]])
out$expected <- sprintf("%.17g", out$expected)
write.csv(out, "tails_quantile.csv", row.names = FALSE, quote = FALSE)
