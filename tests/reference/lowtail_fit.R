# A left-censored normal fit whose lowest rows sit 9 to 12 deviations below
# the mean (tests/programs/likelihood/lower_tail.case): 50 exact values of
# a normal law (mean 10, deviation 1, rounded to 4 decimals), each of
# frequency 100, and three rows of frequency 1 known only to lie below -0.5,
# -2.0 and -3.5, which the 5000 exact ones hold 9 to 12 deviations below
# the fitted mean. Each censored row's
# probability is Phi(z) for z of -9 to -12 (1e-19 to 1e-33), which 1 - S
# loses whole. R's survreg (gaussian, interval2 with an open lower end)
# gives the estimates and the log-likelihood.
# Run from this directory:  Rscript lowtail_fit.R
#   (writes lowtail_fit.txt, the data rows: open, close, frequency, and
#   lowtail_fit.csv)
suppressMessages(library(survival))
set.seed(44)
x <- round(rnorm(50, 10, 1), 4)
cens <- c(-0.5, -2.0, -3.5)
lo <- c(x, rep(NA, 3))
hi <- c(x, cens)
w <- c(rep(100, 50), rep(1, 3))
fit <- survreg(Surv(lo, hi, type = "interval2") ~ 1, dist = "gaussian", weights = w,
               control = survreg.control(rel.tolerance = 1e-13, iter.max = 200))
mu <- unname(coef(fit)[1]); s <- fit$scale
# the same log-likelihood written out, in logarithms
ll <- 100 * sum(dnorm(x, mu, s, log = TRUE)) + sum(pnorm(cens, mu, s, log.p = TRUE))
writeLines(sprintf("%s %s %d", c(format(x, nsmall = 4), rep("-1000", 3)), format(hi, nsmall = 4), w),
           "lowtail_fit.txt")
writeLines(c("mu,sigma,loglik,loglik_check,z_low,z_high",
             sprintf("%.15g,%.15g,%.15g,%.15g,%.6g,%.6g", mu, s, fit$loglik[2], ll,
                     (max(cens) - mu) / s, (min(cens) - mu) / s)), "lowtail_fit.csv")
