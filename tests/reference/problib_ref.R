# Reference values for the special functions and the core probability
# routines of problib (tests/unit/num_problib_reference.cpp reads the CSVs).
# Run from this directory:  Rscript problib_ref.R
# Every value is written with 17 significant digits.

options(digits = 17)
out <- function(df, name) {
  for (n in names(df)) if (is.numeric(df[[n]])) df[[n]] <- sprintf("%.17g", df[[n]])
  write.csv(df, name, row.names = FALSE, quote = FALSE)
}

## lgamma and gamma: both branches of every rational fit, Stirling's series
## below and above 709, negative non-integral arguments.
x <- c(1e-300, 1e-20, 1e-8, 0.001, 0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3,
       3.5, 4, 4.5, 6, 8.25, 10, 12, 12.5, 20, 33.3, 50, 100, 170.5, 171.5, 300, 708.9,
       709.5, 1000, 12345.678, 1e6, 1e10, 1e100, 1e300,
       -0.5, -1.5, -2.25, -3.75, -10.5, -100.3)
out(data.frame(x = x, lgamma = lgamma(x),
               gamma = ifelse(x < 171.6, gamma(x), NA)), "problib_gamma.csv")

## pgamma: lower regularised incomplete gamma P(a, x) over shapes up to 300,
## series (x < a + 1) and continued-fraction (x >= a + 1) sides.
g <- expand.grid(x_over_a = c(0.01, 0.1, 0.5, 0.8, 0.95, 1, 1.05, 1.2, 1.5, 2, 3, 5),
                 a = c(0.1, 0.5, 1, 2.5, 10, 50, 100, 300))
g$x <- g$x_over_a * g$a
g <- rbind(g, data.frame(x_over_a = NA, a = c(0.5, 1, 2, 3), x = c(0.3, 1.9, 2.9, 3.9)))
# shapes above 709, where lnGamma goes on past the old infinity cut-off
g <- rbind(g, data.frame(x_over_a = NA, a = c(1000, 1000, 1000, 1000, 5000), x = c(500, 800, 1300, 2000, 4000)))
out(data.frame(a = g$a, x = g$x, p = pgamma(g$x, g$a), q = pgamma(g$x, g$a, lower.tail = FALSE)),
    "problib_pgamma.csv")

## pbeta and qbeta over shapes up to 400.
shapes <- c(0.5, 1, 2, 10, 50, 200, 400)
g <- expand.grid(x = c(0.001, 0.05, 0.2, 0.4, 0.5, 0.6, 0.8, 0.95, 0.999), a = shapes, b = shapes)
out(data.frame(x = g$x, a = g$a, b = g$b, p = pbeta(g$x, g$a, g$b)), "problib_pbeta.csv")
g <- expand.grid(p = c(0.001, 0.01, 0.1, 0.5, 0.9, 0.99, 0.999), a = shapes, b = shapes)
g <- g[!(g$a == 0.5 & g$b == 400) & !(g$a == 400 & g$b == 0.5), ]
out(data.frame(p = g$p, a = g$a, b = g$b, q = qbeta(g$p, g$a, g$b),
               dens = dbeta(qbeta(g$p, g$a, g$b), g$a, g$b)), "problib_qbeta.csv")

## Student t and F: upper tails and upper-tail points (the library's
## STUDENTT, FDIST, STUDENTTINV and FINV are upper-tail routines).
g <- expand.grid(t = c(-30, -4, -2, -1, -0.3, 0, 0.3, 1, 2, 4, 30), df = c(0.5, 1, 2, 5, 10, 30, 100, 400, 2000))
out(data.frame(t = g$t, df = g$df, upper = pt(g$t, g$df, lower.tail = FALSE)), "problib_pt.csv")
g <- expand.grid(f = c(0, 0.01, 0.2, 0.5, 1, 1.5, 3, 10, 50), df1 = c(1, 2, 5, 20, 100), df2 = c(1, 3, 10, 60, 300, 2000))
out(data.frame(f = g$f, df1 = g$df1, df2 = g$df2, upper = pf(g$f, g$df1, g$df2, lower.tail = FALSE)),
    "problib_pf.csv")
g <- expand.grid(p = c(0.001, 0.01, 0.025, 0.1, 0.3, 0.5, 0.7, 0.9, 0.975, 0.999), df = c(1, 2, 5, 10, 30, 200))
out(data.frame(p = g$p, df = g$df, t = qt(g$p, g$df, lower.tail = FALSE),
               dens = dt(qt(g$p, g$df), g$df)), "problib_qt.csv")
g <- expand.grid(p = c(0.001, 0.01, 0.05, 0.1, 0.5, 0.9, 0.99), df1 = c(1, 3, 10, 50), df2 = c(2, 5, 20, 100, 1000))
out(data.frame(p = g$p, df1 = g$df1, df2 = g$df2, f = qf(g$p, g$df1, g$df2, lower.tail = FALSE),
               dens = df(qf(g$p, g$df1, g$df2, lower.tail = FALSE), g$df1, g$df2)), "problib_qf.csv")

## zeta: even integers and non-integral s by Euler-Maclaurin summation
## (N = 1000, corrections to the 7th derivative), negative integers from the
## Bernoulli numbers: zeta(-n) = -B(n+1)/(n+1), zero at the even ones.
em_zeta <- function(s, N = 1000) {
  k <- 1:(N - 1)
  sum(k^-s) + N^(1 - s) / (s - 1) + N^-s / 2 + s * N^(-s - 1) / 12 -
    s * (s + 1) * (s + 2) * N^(-s - 3) / 720 +
    s * (s + 1) * (s + 2) * (s + 3) * (s + 4) * N^(-s - 5) / 30240
}
pos <- c(2, 4, 6, 8, 10, 12, 20, 40, 1.5, 2.5, 3.5, 7.25, 1.1)
bern <- c(`2` = 1/6, `4` = -1/30, `6` = 1/42, `8` = -1/30, `10` = 5/66, `12` = -691/2730)
neg <- -(1:7)
negval <- sapply(neg, function(s) {
  m <- 1 - s
  if (m %% 2 == 1) 0 else -bern[[as.character(m)]] / m
})
out(data.frame(s = c(pos, neg, -0.5, 0.5), zeta = c(sapply(pos, em_zeta), negval,
                                                  -0.2078862249773545660173067, -1.4603545088095868128894991)),
    "problib_zeta.csv")

## Bessel I, J, K, Y of orders 0 to 5 at arguments up to 50.
xs <- c(0.05, 0.3, 1, 1.9, 2, 2.1, 3, 3.74, 3.76, 5, 7.9, 8.1, 10, 15, 20, 30, 40, 50)
g <- expand.grid(x = xs, n = 0:5)
out(data.frame(n = g$n, x = g$x, I = besselI(g$x, g$n), J = besselJ(g$x, g$n),
               K = besselK(g$x, g$n), Y = besselY(g$x, g$n)), "problib_bessel.csv")

## Normal distribution function and quantile, chi-squared tails and quantiles.
z <- c(-37, -30, -10, -7.5, -7.0, -5, -3, -2, -1.5, -1, -0.5, -0.1, 0, 0.1, 0.5, 1, 1.5, 2,
       3, 5, 7.0, 7.5, 8, 10)
out(data.frame(z = z, p = pnorm(z), upper = pnorm(z, lower.tail = FALSE)), "problib_pnorm.csv")
p <- c(1e-15, 1e-10, 1e-6, 0.001, 0.01, 0.025, 0.1, 0.3, 0.5, 0.7, 0.9, 0.975, 0.99, 0.999, 1 - 1e-6)
out(data.frame(p = p, q = qnorm(p)), "problib_qnorm.csv")
g <- expand.grid(x_over_df = c(0, 0.01, 0.2, 0.5, 1, 1.5, 2, 4), df = c(0.5, 1, 2, 3, 10, 50, 300))
g$x <- g$x_over_df * g$df
out(data.frame(x = g$x, df = g$df, upper = pchisq(g$x, g$df, lower.tail = FALSE)), "problib_pchisq.csv")
g <- expand.grid(p = c(1e-8, 0.001, 0.01, 0.05, 0.25, 0.5, 0.75, 0.9, 0.95, 0.99, 0.999),
                 df = c(0.1, 0.3, 0.5, 1, 2, 3, 5, 10, 50, 100, 500))
# a tiny probability with many degrees of freedom (the small-value start)
g <- rbind(g, data.frame(p = c(1e-300, 1e-200), df = c(800, 300)))
out(data.frame(p = g$p, df = g$df, q = qchisq(g$p, g$df)), "problib_qchisq.csv")

## von Mises distribution function with mean direction pi on [0, 2 pi],
## by numerical integration of exp(-K cos t) / (2 pi I0(K)).
g <- expand.grid(t = c(0.1, 0.5, 1, pi / 2, 2.5, 3, pi, 3.3, 4, 5, 6, 2 * pi - 0.01),
                 k = c(0.01, 0.5, 1, 2, 5, 10, 30, 50, 60, 100, 500))
vm <- mapply(function(t, k) {
  f <- function(u) exp(-k * cos(u) - k) / (2 * pi * besselI(k, 0, expon.scaled = TRUE))
  integrate(f, 0, t, rel.tol = 1e-13, abs.tol = 0, subdivisions = 1000L)$value
}, g$t, g$k)
out(data.frame(t = g$t, k = g$k, cdf = vm), "problib_vonmises.csv")
