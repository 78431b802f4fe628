# Reference values for the lifetime and hazard laws (numeric/problib_lifetime.cpp)
# in both tails and at the ends of their supports: survival S, density f,
# their logarithms lnS and lnf, and the closed-form quantiles Q.
# Run from this directory:  Rscript tails_lifetime.R   (needs Rmpfr, actuar, evd)
# Writes tails_lifetime.csv: family,fn,x,p1,p2,p3,p4,p5,expected,rtol.
#
# Every value is the law's closed form evaluated at the exact double
# arguments in 320-bit arithmetic (Rmpfr), so a tail of 1e-300 or a log of
# -1e6 is exact to far more digits than a double holds. Where base R,
# actuar or evd have the law, the script checks its values against theirs
# first (stop() on a disagreement). S and f are written where the true
# value is a normal double (>= 2.2e-308), and as an exact 0 where it rounds
# to 0; in between (subnormal) only their logarithms are written.
# Quantiles are asked at p from 1e-300 up to 1 - 1e-16; the probed points x
# are quantiles of the law itself (rounded to doubles), so that each row
# reaches a tail of a known size.
suppressMessages({
  library(Rmpfr)
  library(actuar)
  library(evd)
})

PB <- 320
m <- function(x) mpfr(x, PB)
TINY <- 2.2250738585072014e-308
INFPATTERN <- 8.98846567431186e+307  # the sentinel the library returns for +oo
rows <- list()

fmt <- function(v) {
  if (is.infinite(v)) return(if (v > 0) "Inf" else "-Inf")
  sprintf("%.17g", v)
}
emit <- function(fam, fn, x, p, val, rtol) {
  p <- c(p, rep(0, 5 - length(p)))
  rows[[length(rows) + 1]] <<- paste(c(fam, fn, fmt(x), sapply(p, fmt), fmt(val), fmt(rtol)),
                                     collapse = ",")
}

# A law: lnS(x, p) and lnf(x, p) as mpfr (x, p mpfr; -Inf as mpfr(-Inf)),
# the quantile q(p, par) as mpfr, and the points.
NEG <- function() m(-Inf)
emit_point <- function(fam, x, par, law, logs = TRUE) {
  X <- m(x); P <- lapply(par, m)
  lS <- law$lnS(X, P); lf <- law$lnf(X, P)
  for (k in 1:2) {
    l <- if (k == 1) lS else lf
    fn <- if (k == 1) "S" else "f"
    v <- exp(l)
    vd <- asNumeric(v)
    if (is.finite(asNumeric(l)) || asNumeric(l) == -Inf) {
      if (vd >= TINY) emit(fam, fn, x, par, vd, 1e-10)
      else if (v < m(2^-1075)) emit(fam, fn, x, par, 0, 0)
      ld <- asNumeric(l)
      if (logs && abs(ld) < 1.7e308) emit(fam, paste0("ln", fn), x, par, ld, 1e-13)
      if (logs && ld == -Inf) emit(fam, paste0("ln", fn), x, par, -Inf, 0)
    }
  }
}

# Points: quantiles at lower-tail probabilities and upper-tail survivals.
PLO <- c(1e-300, 1e-100, 1e-20, 1e-10, 1e-3, 0.1, 0.5)
SUP <- c(0.5, 0.1, 1e-3, 1e-10, 1e-20, 1e-100, 1e-300)
QP <- c(1e-300, 1e-100, 1e-17, 1e-10, 1e-3, 0.3, 0.5, 0.9, 1 - 1e-10, 1 - 2^-53)

quantile_points <- function(q, par) {
  xs <- c()
  for (p in PLO) xs <- c(xs, asNumeric(q(m(p), log(m(p)), log1p(-m(p)), lapply(par, m))))
  for (s in SUP) xs <- c(xs, asNumeric(q(m(1) - m(s), log1p(-m(s)), log(m(s)), lapply(par, m))))
  unique(xs[is.finite(xs) & (xs == 0 | abs(xs) >= TINY)])
}

run_law <- function(fam, law, pars, extra = list(), logs = TRUE, qrows = TRUE) {
  for (i in seq_along(pars)) {
    par <- pars[[i]]
    if (!is.null(law$lnS)) {
      xs <- c(if (!is.null(law$q)) quantile_points(law$q, par), extra[[min(i, length(extra))]])
      for (x in unique(xs)) emit_point(fam, x, par, law, logs)
    }
    if (qrows && !is.null(law$q)) {
      for (p in QP) {
        v <- asNumeric(law$q(m(p), log(m(p)), log1p(-m(p)), lapply(par, m)))
        if (is.finite(v) && abs(v) < 1.7e308 && (v == 0 || abs(v) >= TINY)) emit(fam, "Q", p, par, v, 1e-10)
      }
      emit(fam, "Q", 1, par, law$q1(par), 0)
      emit(fam, "Q", 0, par, law$q0(par), 0)
    }
  }
}

# ---- the laws ----
lg <- function(x) log(x)
# ln(1 - e^-w) for w > 0, from ln w: e^(-z) of a z of 1e300 is below even
# the range of mpfr, and ln(1 - e^-w) = ln w - w/2 + ... there
log1mexp_ln <- function(lnw) if (lnw < -1e5) lnw else log(-expm1(-exp(lnw)))

exponential <- list(
  lnS = function(x, p) if (x <= 0) m(0) else -p[[1]] * x,
  lnf = function(x, p) if (x < 0) NEG() else log(p[[1]]) - p[[1]] * x,
  q = function(p, lp, ls, par) -ls / par[[1]], q0 = function(par) 0, q1 = function(par) INFPATTERN)
shiftexp <- list(
  lnS = function(x, p) if (x <= p[[1]]) m(0) else -(x - p[[1]]) / p[[2]],
  lnf = function(x, p) if (x < p[[1]]) NEG() else -(x - p[[1]]) / p[[2]] - log(p[[2]]),
  q = function(p, lp, ls, par) par[[1]] - par[[2]] * ls, q0 = function(par) par[[1]],
  q1 = function(par) INFPATTERN)
gompertz <- list(
  lnS = function(x, p) {
    A <- p[[1]]; B <- p[[2]]
    if (x <= 0) return(m(0))
    if (B == 0) return(-A * x)
    if (B > 0) return(-(A / B) * expm1(B * x))
    c <- -A / B; u <- exp(B * x)
    log(expm1(c * u) / expm1(c))
  },
  lnf = function(x, p) {
    A <- p[[1]]; B <- p[[2]]
    if (x < 0) return(NEG())
    if (B == 0) return(log(A) - A * x)
    if (B > 0) return(log(A) + B * x - (A / B) * expm1(B * x))
    c <- -A / B; u <- exp(B * x)
    log(A) + B * x - c * (1 - u) - log(-expm1(-c))
  },
  q = function(p, lp, ls, par) {
    A <- par[[1]]; B <- par[[2]]
    if (B == 0) return(-ls / A)
    if (B > 0) return(log1p(-(B / A) * ls) / B)
    c <- -A / B
    if (p < 0.5) return(log1p(log1p(p * expm1(-c)) / c) / B)
    log(log1p(exp(ls) * expm1(c)) / c) / B
  }, q0 = function(par) 0, q1 = function(par) INFPATTERN)
makeham <- list(
  lnS = function(x, p) if (x <= 0) m(0) else -p[[1]] * x - (p[[2]] / p[[3]]) * expm1(p[[3]] * x),
  lnf = function(x, p) if (x < 0) NEG() else
    log(p[[1]] + p[[2]] * exp(p[[3]] * x)) - p[[1]] * x - (p[[2]] / p[[3]]) * expm1(p[[3]] * x))
siler <- list(
  lnS = function(x, p) if (x <= 0) m(0) else
    (p[[1]] / p[[2]]) * expm1(-p[[2]] * x) - p[[3]] * x - (p[[4]] / p[[5]]) * expm1(p[[5]] * x),
  lnf = function(x, p) if (x < 0) NEG() else
    log(p[[1]] * exp(-p[[2]] * x) + p[[3]] + p[[4]] * exp(p[[5]] * x)) +
      (p[[1]] / p[[2]]) * expm1(-p[[2]] * x) - p[[3]] * x - (p[[4]] / p[[5]]) * expm1(p[[5]] * x))
mixmakeham <- list(
  lnS = function(x, p) {
    if (x <= 0) return(m(0))
    P <- p[[1]]; G <- -(p[[4]] / p[[5]]) * expm1(p[[5]] * x)
    log(P * exp(-p[[2]] * x) + (1 - P) * exp(-p[[3]] * x)) + G
  },
  lnf = function(x, p) {
    if (x < 0) return(NEG())
    P <- p[[1]]; G <- -(p[[4]] / p[[5]]) * expm1(p[[5]] * x); g <- p[[4]] * exp(p[[5]] * x)
    log(P * (p[[2]] + g) * exp(-p[[2]] * x) + (1 - P) * (p[[3]] + g) * exp(-p[[3]] * x)) + G
  })
fl2pt <- list(
  lnS = function(x, p) if (x <= 0) m(0) else
    log(p[[1]] * exp(-p[[2]] * x) + (1 - p[[1]]) * exp(-p[[3]] * x)),
  lnf = function(x, p) if (x < 0) NEG() else
    log(p[[1]] * p[[2]] * exp(-p[[2]] * x) + (1 - p[[1]]) * p[[3]] * exp(-p[[3]] * x)))
largeext1 <- list(
  lnS = function(x, p) { z <- (x - p[[1]]) / p[[2]]; log1mexp_ln(-z) },
  lnf = function(x, p) { z <- (x - p[[1]]) / p[[2]]; -z - exp(-z) - log(p[[2]]) },
  q = function(p, lp, ls, par) par[[1]] - par[[2]] * log(-lp),
  q0 = function(par) -INFPATTERN, q1 = function(par) INFPATTERN)
smallext1 <- list(
  lnS = function(x, p) { z <- (x - p[[1]]) / p[[2]]; -exp(z) },
  lnf = function(x, p) { z <- (x - p[[1]]) / p[[2]]; z - exp(z) - log(p[[2]]) },
  q = function(p, lp, ls, par) par[[1]] + par[[2]] * log(-ls),
  q0 = function(par) -INFPATTERN, q1 = function(par) INFPATTERN)
largeext2 <- list(
  lnS = function(x, p) {
    if (x <= p[[1]]) return(m(0))
    z <- (x - p[[1]]) / p[[2]]; log1mexp_ln(-p[[3]] * log(z))
  },
  lnf = function(x, p) {
    if (x <= p[[1]]) return(NEG())
    z <- (x - p[[1]]) / p[[2]]; C <- p[[3]]
    log(C) - (C + 1) * log(z) - z^(-C) - log(p[[2]])
  },
  q = function(p, lp, ls, par) par[[1]] + par[[2]] * (-lp)^(-1 / par[[3]]),
  q0 = function(par) par[[1]], q1 = function(par) INFPATTERN)
smallext2 <- list(
  lnS = function(x, p) {
    if (x >= p[[1]]) return(NEG())
    w <- (p[[1]] - x) / p[[2]]; -w^(-p[[3]])
  },
  lnf = function(x, p) {
    if (x >= p[[1]]) return(NEG())
    w <- (p[[1]] - x) / p[[2]]; C <- p[[3]]
    log(C) - (C + 1) * log(w) - w^(-C) - log(p[[2]])
  },
  q = function(p, lp, ls, par) par[[1]] - par[[2]] * (-ls)^(-1 / par[[3]]),
  q0 = function(par) -INFPATTERN, q1 = function(par) par[[1]])
pareto <- list(
  lnS = function(x, p) if (x <= p[[1]]) m(0) else -p[[2]] * log(x / p[[1]]),
  lnf = function(x, p) if (x < p[[1]]) NEG() else log(p[[2]]) - log(x) - p[[2]] * log(x / p[[1]]),
  q = function(p, lp, ls, par) par[[1]] * exp(-ls / par[[2]]),
  q0 = function(par) par[[1]], q1 = function(par) INFPATTERN)
shiftweibull <- list(
  lnS = function(x, p) if (x < p[[1]]) m(0) else -((x - p[[1]]) / p[[2]])^p[[3]],
  lnf = function(x, p) {
    if (x < p[[1]]) return(NEG())
    z <- (x - p[[1]]) / p[[2]]; C <- p[[3]]
    if (z == 0) return(if (C > 1) NEG() else if (C == 1) -log(p[[2]]) else m(Inf))
    log(C) - log(p[[2]]) + (C - 1) * log(z) - z^C
  },
  q = function(p, lp, ls, par) par[[1]] + par[[2]] * (-ls)^(1 / par[[3]]),
  q0 = function(par) par[[1]], q1 = function(par) INFPATTERN)
weibull_q <- list(
  q = function(p, lp, ls, par) par[[1]] * (-ls)^(1 / par[[2]]),
  q0 = function(par) 0, q1 = function(par) INFPATTERN)
gammafrail <- list(
  lnS = function(x, p) if (x < 0) m(0) else -p[[2]] * log1p(p[[1]] * x / p[[2]]),
  lnf = function(x, p) if (x < 0) NEG() else log(p[[1]]) - (p[[2]] + 1) * log1p(p[[1]] * x / p[[2]]))
rayleigh <- list(
  lnS = function(x, p) if (x < 0) m(0) else -x^2 / (2 * p[[1]]^2),
  lnf = function(x, p) if (x <= 0) NEG() else log(x) - 2 * log(p[[1]]) - x^2 / (2 * p[[1]]^2),
  q = function(p, lp, ls, par) par[[1]] * sqrt(-2 * ls),
  q0 = function(par) 0, q1 = function(par) INFPATTERN)
hypo2exp <- list(
  lnS = function(x, p) {
    A <- p[[1]]; B <- p[[2]]
    if (x <= 0) return(m(0))
    if (A == B) return(log1p(A * x) - A * x)
    # (B e^(-Ax) - A e^(-Bx))/(B - A) as e^(-mx)(1 + m (1 - e^(-dx))/d): the
    # same number, without a difference below the working precision
    mm <- min(A, B); d <- abs(B - A)
    -mm * x + log1p(mm * (-expm1(-d * x)) / d)
  },
  lnf = function(x, p) {
    A <- p[[1]]; B <- p[[2]]
    if (x <= 0) return(NEG())
    if (A == B) return(2 * log(A) + log(x) - A * x)
    mm <- min(A, B); d <- abs(B - A)
    log(A) + log(B) - mm * x + log(-expm1(-d * x) / d)
  })
linearhaz <- list(
  lnS = function(x, p) if (x <= 0) m(0) else -p[[1]] * x - p[[2]] * x^2 / 2,
  lnf = function(x, p) if (x < 0) NEG() else log(p[[1]] + p[[2]] * x) - p[[1]] * x - p[[2]] * x^2 / 2)

# ---- checks against R's own laws where it has them ----
chk <- function(name, ours, theirs, tol = 1e-12) {
  ok <- abs(ours - theirs) <= tol * abs(theirs)
  if (!all(ok)) stop(name, ": ", paste(ours[!ok], theirs[!ok], collapse = "; "))
}
xs <- c(0.01, 0.7, 3, 40)
for (x in xs) {
  chk("pexp", asNumeric(exp(exponential$lnS(m(x), list(m(2))))), pexp(x, 2, lower.tail = FALSE))
  chk("dgumbel", asNumeric(exp(largeext1$lnf(m(x), list(m(1), m(2))))), actuar::dgumbel(x, 1, 2))
  chk("pgumbel", asNumeric(exp(largeext1$lnS(m(x), list(m(1), m(2))))),
      actuar::pgumbel(x, 1, 2, lower.tail = FALSE), 1e-7)  # actuar forms it as 1 - F
  chk("dpareto1", asNumeric(exp(pareto$lnf(m(x + 0.5), list(m(0.5), m(2.5))))),
      actuar::dpareto1(x + 0.5, 2.5, 0.5))
  chk("ppareto (Lomax)", asNumeric(exp(gammafrail$lnS(m(x), list(m(0.7), m(1.8))))),
      actuar::ppareto(x, 1.8, 1.8 / 0.7, lower.tail = FALSE))
  chk("dpareto (Lomax)", asNumeric(exp(gammafrail$lnf(m(x), list(m(0.7), m(1.8))))),
      actuar::dpareto(x, 1.8, 1.8 / 0.7))
  chk("dfrechet", asNumeric(exp(largeext2$lnf(m(x + 1), list(m(1), m(2), m(1.5))))),
      evd::dfrechet(x + 1, 1, 2, 1.5))
  chk("pfrechet (negated)", asNumeric(exp(smallext2$lnS(m(-x), list(m(0), m(2), m(1.5))))),
      evd::pfrechet(x, 0, 2, 1.5))
  chk("dweibull (shifted)", asNumeric(exp(shiftweibull$lnf(m(x + 1), list(m(1), m(2), m(1.5))))),
      dweibull(x, 1.5, 2))
  X <- m(x); A <- m(1.5); B <- m(0.8)
  chk("hypo2exp S as written", asNumeric(exp(hypo2exp$lnS(X, list(A, B)))),
      asNumeric((B * exp(-A * X) - A * exp(-B * X)) / (B - A)), 1e-30)
  chk("hypo2exp f as written", asNumeric(exp(hypo2exp$lnf(X, list(A, B)))),
      asNumeric(A * B * (exp(-A * X) - exp(-B * X)) / (B - A)), 1e-30)
  chk("drayleigh", asNumeric(exp(rayleigh$lnf(m(x), list(m(1.5))))),
      dweibull(x, 2, 1.5 * sqrt(2)))
}

# ---- the tables ----
run_law("EXPONENTIAL", exponential, list(2, 1e-10, 1e10), extra = list(c(-1, 0, 1e300)))
run_law("SHIFTEXPONENTIAL", shiftexp, list(c(1, 2), c(-5, 1e-10), c(1e3, 1e10)),
        extra = list(c(0.5, 1, 1e300)))
run_law("GOMPERTZ", gompertz,
        list(c(0.05, 0.1), c(1e-3, 2), c(2, 1e-8), c(0.5, -0.3), c(1e-3, -1e-3), c(3, 0), c(1e4, 5)),
        extra = list(c(-1, 0, 1e-300, 7e3), c(0, 400), c(0, 1e8), c(0, 1e3, 1e6), c(0, 1e6), c(0),
                     c(0, 1e-3)))
run_law("MAKEHAM", makeham, list(c(0.2, 0.05, 0.1), c(1e-3, 1e-5, 0.5), c(0.01, 2, 1e-9)),
        extra = list(c(-1, 0, 1e-6, 1, 10, 60, 100, 7e3), c(0, 1, 30, 60, 1400),
                     c(0, 0.5, 10, 400, 1e4, 1e6)))
run_law("SILER", siler, list(c(0.3, 0.8, 0.01, 1e-4, 0.1)),
        extra = list(c(-1, 0, 1e-8, 0.5, 5, 40, 90, 120, 200, 7e3)))
run_law("MIXMAKEHAM", mixmakeham, list(c(0.4, 0.2, 0.7, 0.05, 0.1), c(0.01, 1e-3, 2, 1e-4, 0.3)),
        extra = list(c(-1, 0, 1e-6, 1, 10, 50, 90, 7e3), c(0, 1, 30, 100, 1000, 2300)))
for (fam in c("FL2PT", "HYPER2EXP"))
  run_law(fam, fl2pt, list(c(0.3, 0.5, 2), c(1e-6, 1e-3, 10), c(0.999, 1e4, 1e-10)),
          extra = list(c(-1, 0, 0.01, 1, 20, 300, 1000, 1500), c(0, 1, 100, 1e4, 1e5, 1e6),
                       c(0, 1e-5, 0.03, 1, 1e9, 7e12, 1e13)))
for (fam in c("LARGEEXTREME1", "GUMBEL"))
  run_law(fam, largeext1, list(c(1, 2), c(-3, 1e-10), c(5, 1e10)),
          extra = list(c(-1500, -1400, -6.5, 1500, 1e300)))
run_law("SMALLEXTREME1", smallext1, list(c(1, 2), c(-3, 1e-10), c(5, 1e10)),
        extra = list(c(-1e300, -1500, 8, 100, 1e300)))
run_law("LARGEEXTREME2", largeext2, list(c(1, 2, 1.5), c(0, 1e-10, 1e-3), c(-2, 1e10, 50), c(0, 1, 1e4)),
        extra = list(c(0.5, 1, 1 + 1e-300, 1.001, 1e300), c(0, 1e-300, 1e-100, 1e300),
                     c(-2, -1.99, 1e300), c(0, 0.9, 0.95, 1e300)))
run_law("SMALLEXTREME2", smallext2, list(c(1, 2, 1.5), c(0, 1e-10, 1e-3), c(-2, 1e10, 50), c(0, 1, 1e4)),
        extra = list(c(1.5, 1, 1 - 1e-15, 0.999, -1e300), c(0, -1e-300, -1e-100, -1e300),
                     c(-2, -2.01, -1e300), c(0, -0.9, -0.95, -1e300)))
run_law("PARETO", pareto, list(c(1.5, 2.2), c(1e-10, 1e-3), c(1e10, 1e4), c(2, 0.5)),
        extra = list(c(1, 1.5, 1.5 * (1 + 2^-52), 1e300), c(1e-11, 1e-10, 1e300), c(1e10, 1e300),
                     c(2, 1e300, 1.7e308)))
run_law("SHIFTWEIBULL", shiftweibull, list(c(1, 2, 1.5), c(-1, 1e-10, 1e-3), c(0, 1e10, 1e4), c(2, 0.5, 1)),
        extra = list(c(0.5, 1, 1 + 1e-300, 1e300), c(-1, 1e300), c(0, 1e10 * 1.1, 1e300),
                     c(2, 1e3)))
run_law("WEIBULL", weibull_q, list(c(2, 1.5), c(1e-10, 1e-3), c(1e10, 1e4), c(1, 1)), logs = FALSE)
run_law("GAMMAFRAIL", gammafrail, list(c(0.7, 1.8), c(1e-3, 150), c(2, 1e4), c(1e10, 1e-3), c(1e-10, 500)),
        extra = list(c(-1, 0, 1e-300, 1, 30, 1e5, 1e150, 1e300), c(0, 1e3, 1e5, 1e6, 1e300),
                     c(0, 1, 100, 400, 1e3, 1e300), c(0, 1e-10, 1, 1e300), c(0, 1e10, 1e12, 1e15, 1e300)))
run_law("RAYLEIGH", rayleigh, list(1.5, 1e-10, 1e10), extra = list(c(-1, 0, 1e-300, 1e150, 1e300)))
run_law("HYPO2EXP", hypo2exp, list(c(1.5, 0.8), c(2, 2), c(1, 1 + 1e-12), c(1e-10, 1e10), c(3, 1e-3)),
        extra = list(c(-1, 0, 1e-300, 1e-8, 1, 5, 40, 800, 1200, 1e300), c(0, 1e-8, 1, 30, 400, 1e300),
                     c(0, 1e-8, 1, 30, 700, 1e300), c(0, 1e-25, 1e-12, 1e-5, 1, 1e9, 1e13),
                     c(0, 1e-10, 1, 1e3, 1e6, 7e5)))
run_law("LINEARHAZARD", linearhaz, list(c(0.3, 0.2), c(1e-10, 1e-10), c(1e4, 1e10), c(0, 2)),
        extra = list(c(-1, 0, 1e-300, 1e-6, 1, 10, 40, 60, 1e3, 1e300),
                     c(0, 1, 1e3, 1e5, 1e6, 6e6, 1e300), c(0, 1e-8, 1e-5, 1e-4, 3e-4, 1e300),
                     c(0, 1e-3, 1, 20, 30, 1e300)))

writeLines(c("family,fn,x,p1,p2,p3,p4,p5,expected,rtol", unlist(rows)), "tails_lifetime.csv")
cat(length(rows), "rows\n")
