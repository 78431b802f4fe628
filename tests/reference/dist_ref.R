# Reference values for the distribution functions of problib, from R's own
# distribution functions (and, where R has no family, from R's pgamma, pbeta,
# pchisq, besselI/besselK and integrate applied to the family's definition).
# Run from this directory:  Rscript dist_ref.R
# Writes dist_univariate.csv (fn,x,a,b,c,expected,rtol,atol) and
# dist_bivnorm.csv (fn,x1,y1,x2,y2,mx,sx,my,sy,r,expected,atol).
# A test passes when |got - expected| <= atol + rtol * |expected|. The
# tolerances are what the library's algorithms reach: the normal integral of
# Hart (~1e-15 absolute, so a survival formed as 1 - Phi is good to ~1e-15
# absolute only), the AS 70 inverse normal (~1e-8), the AS 91 chi-squared
# quantile (stops at a relative change of 5e-7), the continued fractions of
# the incomplete gamma and beta (1e-14 relative), the bivariate normal
# (to the 1e-13 the integration here reaches).

rows <- list()
add <- function(fn, x, a = 0, b = 0, c = 0, expected, rtol, atol = 0) {
  rows[[length(rows) + 1]] <<- data.frame(fn = fn, x = x, a = a, b = b, c = c,
    expected = expected, rtol = rtol, atol = atol)
}

# ---- normal family ----
for (ab in list(c(0, 1), c(1, 2))) {
  A <- ab[1]; B <- ab[2]
  t <- A + B * c(-7.5, -3, -1, 0, 0.5, 2.5, 5, 7.5)
  add("NORMAL_SDF", t, A, B, expected = pnorm(t, A, B, lower.tail = FALSE), rtol = 1e-12, atol = 2e-15)
  add("NORMAL_PDF", t, A, B, expected = dnorm(t, A, B), rtol = 1e-13)
  p <- c(0.001, 0.025, 0.3, 0.6, 0.8, 0.975, 0.999)
  add("NORMAL_Q", p, A, B, expected = qnorm(p, A, B), rtol = 0, atol = 2e-7 * B)
}
t <- c(0.05, 0.5, 1, 2, 5, 20)
add("LOGNORMAL_SDF", t, 0.5, 0.8, expected = plnorm(t, 0.5, 0.8, lower.tail = FALSE), rtol = 1e-12, atol = 2e-15)
add("LOGNORMAL_PDF", t, 0.5, 0.8, expected = dlnorm(t, 0.5, 0.8), rtol = 1e-12)
p <- c(0.01, 0.3, 0.7, 0.99)
add("LOGNORMAL_Q", p, 0.5, 0.8, expected = qlnorm(p, 0.5, 0.8), rtol = 3e-7)
# folded normal: |X|, X normal (A, B)
t <- c(0, 0.3, 1, 2.5, 4)
add("FOLDEDNORMAL_SDF", t, 1, 1.5, expected = 1 - (pnorm(t, 1, 1.5) - pnorm(-t, 1, 1.5)), rtol = 1e-12, atol = 2e-15)
add("FOLDEDNORMAL_PDF", t, 1, 1.5, expected = dnorm(t, 1, 1.5) + dnorm(-t, 1, 1.5), rtol = 1e-12)
# shifted lognormal: ln((T - A)/B) normal (0, C)
t <- c(1.5, 2, 3, 6)
add("SHIFTLOGNORMAL_SDF", t, 1, 2, 0.7, expected = plnorm((t - 1) / 2, 0, 0.7, lower.tail = FALSE), rtol = 1e-12, atol = 2e-15)
add("SHIFTLOGNORMAL_PDF", t, 1, 2, 0.7, expected = dlnorm((t - 1) / 2, 0, 0.7) / 2, rtol = 1e-12)

# ---- location-scale laws ----
t <- c(-6, -1, 0.2, 1, 1.7, 4, 30)
add("LOGISTIC_SDF", t, 1, 0.5, expected = plogis(t, 1, 0.5, lower.tail = FALSE), rtol = 1e-13)
add("LOGISTIC_PDF", t, 1, 0.5, expected = dlogis(t, 1, 0.5), rtol = 1e-13)
p <- c(0.01, 0.25, 0.5, 0.9)
add("LOGISTIC_Q", p, 1, 0.5, expected = qlogis(p, 1, 0.5), rtol = 1e-13, atol = 1e-14)
add("CAUCHY_SDF", t, 1, 0.5, expected = pcauchy(t, 1, 0.5, lower.tail = FALSE), rtol = 1e-13)
add("CAUCHY_PDF", t, 1, 0.5, expected = dcauchy(t, 1, 0.5), rtol = 1e-13)
add("CAUCHY_Q", c(0.1, 0.25, 0.6, 0.9), 1, 0.5, expected = qcauchy(c(0.1, 0.25, 0.6, 0.9), 1, 0.5), rtol = 1e-12, atol = 1e-14)
# Laplace through its closed form
lap_s <- function(t, a, b) ifelse(t >= a, exp(-(t - a) / b) / 2, 1 - exp((t - a) / b) / 2)
add("LAPLACE_SDF", t, 1, 0.5, expected = lap_s(t, 1, 0.5), rtol = 1e-13)
add("LAPLACE_PDF", t, 1, 0.5, expected = exp(-abs(t - 1) / 0.5) / (2 * 0.5), rtol = 1e-13)
p <- c(0.1, 0.5, 0.8)
add("LAPLACE_Q", p, 1, 0.5, expected = ifelse(p < 0.5, 1 + 0.5 * log(2 * p), 1 - 0.5 * log(2 * (1 - p))), rtol = 1e-13, atol = 1e-14)
# arcsine = beta(1/2, 1/2); power function: z = (T - A)/B is beta(C, 1)
t <- c(0.01, 0.3, 0.5, 0.9)
add("ARCSINE_SDF", t, expected = pbeta(t, 0.5, 0.5, lower.tail = FALSE), rtol = 1e-12)
add("ARCSINE_PDF", t, expected = dbeta(t, 0.5, 0.5), rtol = 1e-12)
t <- c(1.2, 2, 3.5)
add("POWERFUNCTION_SDF", t, 1, 3, 2.5, expected = pbeta((t - 1) / 3, 2.5, 1, lower.tail = FALSE), rtol = 1e-12)
add("POWERFUNCTION_PDF", t, 1, 3, 2.5, expected = dbeta((t - 1) / 3, 2.5, 1) / 3, rtol = 1e-12)
add("REVPOWERFUNCTION_SDF", t, 1, 3, 2.5, expected = pbeta((t - 1) / 3, 1, 2.5, lower.tail = FALSE), rtol = 1e-12)
add("REVPOWERFUNCTION_PDF", t, 1, 3, 2.5, expected = dbeta((t - 1) / 3, 1, 2.5) / 3, rtol = 1e-12)
# von Mises on [0, 2 pi] with mean direction pi, by integrating its density
for (k in c(0.5, 2, 8)) {
  dens <- function(x) exp(-k * cos(x)) / (2 * pi * besselI(k, 0))
  t <- c(0.5, 2, 3, 4.5)
  sv <- sapply(t, function(x) integrate(dens, x, 2 * pi, rel.tol = 1e-12)$value)
  add("VONMISES_SDF", t, 0, k, expected = sv, rtol = 0, atol = 1e-6)
  add("VONMISES_PDF", t, 0, k, expected = dens(t), rtol = 1e-6)
}
# asymptotic range: f = (2/B) e^-z K0(2 e^(-z/2)); survival by integration
ar_d <- function(x, a, b) { z <- (x - a) / b; (2 / b) * exp(-z) * besselK(2 * exp(-z / 2), 0) }
t <- c(-1, 0.5, 2, 5)
add("ASYMPTOTICRANGE_PDF", t, 0.5, 1.5, expected = ar_d(t, 0.5, 1.5), rtol = 1e-6)
add("ASYMPTOTICRANGE_SDF", t, 0.5, 1.5,
    expected = sapply(t, function(x) integrate(ar_d, x, x + 300, a = 0.5, b = 1.5, rel.tol = 1e-12)$value),
    rtol = 0, atol = 1e-6)

# ---- lifetime laws ----
t <- c(0.01, 0.5, 2, 10)
add("EXPONENTIAL_SDF", t, 0.7, expected = pexp(t, 0.7, lower.tail = FALSE), rtol = 1e-13)
add("EXPONENTIAL_PDF", t, 0.7, expected = dexp(t, 0.7), rtol = 1e-13)
add("EXPONENTIAL_Q", c(0.1, 0.5, 0.99), 0.7, expected = qexp(c(0.1, 0.5, 0.99), 0.7), rtol = 1e-13)
add("SHIFTEXP_SDF", t + 2, 2, 1.5, expected = pexp(t, 1 / 1.5, lower.tail = FALSE), rtol = 1e-13)
add("SHIFTEXP_PDF", t + 2, 2, 1.5, expected = dexp(t, 1 / 1.5), rtol = 1e-13)
# WEIBULL(A scale, B shape)
for (B in c(0.7, 1, 2.5)) {
  add("WEIBULL_SDF", t, 1.3, B, expected = pweibull(t, B, 1.3, lower.tail = FALSE), rtol = 1e-12)
  add("WEIBULL_PDF", t, 1.3, B, expected = dweibull(t, B, 1.3), rtol = 1e-12)
  add("WEIBULL_Q", c(0.05, 0.5, 0.95), 1.3, B, expected = qweibull(c(0.05, 0.5, 0.95), B, 1.3), rtol = 1e-12)
}
add("SHIFTWEIBULL_SDF", t + 1, 1, 1.3, 2.5, expected = pweibull(t, 2.5, 1.3, lower.tail = FALSE), rtol = 1e-12)
add("SHIFTWEIBULL_PDF", t + 1, 1, 1.3, 2.5, expected = dweibull(t, 2.5, 1.3), rtol = 1e-12)
# Gumbel (largest extreme value, type 1) through its closed form
t <- c(-3, 0, 1, 4, 12)
z <- (t - 1) / 2
add("LARGEEXTREME1_SDF", t, 1, 2, expected = -expm1(-exp(-z)), rtol = 1e-12, atol = 1e-16)
add("LARGEEXTREME1_PDF", t, 1, 2, expected = exp(-z) * exp(-exp(-z)) / 2, rtol = 1e-12)
p <- c(0.05, 0.5, 0.95)
add("LARGEEXTREME1_Q", p, 1, 2, expected = 1 - 2 * log(-log(p)), rtol = 1e-12, atol = 1e-14)
# Pareto (minimum A, shape B)
t <- c(1.5, 3, 10)
add("PARETO_SDF", t, 1.5, 2.2, expected = (1.5 / t)^2.2, rtol = 1e-13)
add("PARETO_PDF", t, 1.5, 2.2, expected = 2.2 * 1.5^2.2 / t^3.2, rtol = 1e-13)

# ---- gamma, chi, beta, t, F ----
t <- c(0.05, 0.5, 1.5, 4, 12)
for (B in c(0.6, 1, 3.5)) {  # GAMMA(A rate, B shape)
  add("GAMMA_SDF", t, 1.4, B, expected = pgamma(t, B, rate = 1.4, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
  add("GAMMA_PDF", t, 1.4, B, expected = dgamma(t, B, rate = 1.4), rtol = 1e-11)
  p <- c(0.02, 0.5, 0.98)
  add("GAMMA_Q", p, 1.4, B, expected = qgamma(p, B, rate = 1.4), rtol = 1e-6)
}
add("SHIFTGAMMA_SDF", t + 1, 1, 2, 2.5, expected = pgamma(t / 2, 2.5, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("SHIFTGAMMA_PDF", t + 1, 1, 2, 2.5, expected = dgamma(t / 2, 2.5) / 2, rtol = 1e-11)
add("SHIFTGAMMA_Q", c(0.1, 0.7), 1, 2, 2.5, expected = 1 + 2 * qgamma(c(0.1, 0.7), 2.5), rtol = 1e-6)
# inverted gamma (shape A, scale B): B/T is gamma(A)
add("INVGAMMA_SDF", t, 2.5, 1.5, expected = pgamma(1.5 / t, 2.5), rtol = 1e-11, atol = 1e-16)
add("INVGAMMA_PDF", t, 2.5, 1.5, expected = dgamma(1.5 / t, 2.5) * 1.5 / t^2, rtol = 1e-11)
# generalised gamma (shape A, scale B, power C): (T/B)^C is gamma(A)
add("GENGAMMA_SDF", t, 2, 1.5, 1.7, expected = pgamma((t / 1.5)^1.7, 2, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("GENGAMMA_PDF", t, 2, 1.5, 1.7,
    expected = dgamma((t / 1.5)^1.7, 2) * 1.7 * t^0.7 / 1.5^1.7, rtol = 1e-11)
# log-gamma (A origin of ln T, B scale, C shape)
t <- c(2, 5, 30)
add("LNGAMMA_SDF", t, 0.5, 0.8, 2.2, expected = pgamma((log(t) - 0.5) / 0.8, 2.2, lower.tail = FALSE), rtol = 1e-11)
add("LNGAMMA_PDF", t, 0.5, 0.8, 2.2, expected = dgamma((log(t) - 0.5) / 0.8, 2.2) / (0.8 * t), rtol = 1e-11)
# chi-squared (A df, B scale)
t <- c(0.05, 0.5, 1.5, 4, 12)
for (A in c(1, 2, 7)) {
  add("CHISQUARED_SDF", t, A, 1.5, expected = pchisq(t / 1.5, A, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
  add("CHISQUARED_PDF", t, A, 1.5, expected = dchisq(t / 1.5, A) / 1.5, rtol = 1e-11)
  add("CHISQUARED_Q", c(0.05, 0.5, 0.95), A, 1.5, expected = 1.5 * qchisq(c(0.05, 0.5, 0.95), A), rtol = 1e-6)
}
# chi (origin A, scale B, C df): ((T - A)/B)^2 is chi-squared(C); Maxwell: 2 z^2 is chi-squared(3)
t <- c(0.3, 1, 2.5, 5)
add("CHI_SDF", t + 1, 1, 1.2, 3, expected = pchisq((t / 1.2)^2, 3, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("CHI_PDF", t + 1, 1, 1.2, 3, expected = dchisq((t / 1.2)^2, 3) * 2 * t / 1.2^2, rtol = 1e-11)
add("MAXWELL_SDF", t + 1, 1, 1.2, expected = pchisq(2 * (t / 1.2)^2, 3, lower.tail = FALSE), rtol = 1e-11, atol = 1e-14)  # 1 - a sum of terms
add("MAXWELL_PDF", t + 1, 1, 1.2, expected = dchisq(2 * (t / 1.2)^2, 3) * 4 * t / 1.2^2, rtol = 1e-11)
add("MAXWELL_Q", c(0.2, 0.9), 1, 1.2, expected = 1 + 1.2 * sqrt(qchisq(c(0.2, 0.9), 3) / 2), rtol = 1e-6)
# inverse chi (A df, B scale): (B/T)^2 is chi-squared(A)
add("INVCHI_SDF", t, 3, 1.2, expected = pchisq((1.2 / t)^2, 3), rtol = 1e-11, atol = 1e-16)
add("INVCHI_PDF", t, 3, 1.2, expected = dchisq((1.2 / t)^2, 3) * 2 * 1.2^2 / t^3, rtol = 1e-11)
# Student t, also with degrees of freedom where Gamma((A+1)/2) leaves the double range
t <- c(-4, -1, 0, 0.7, 2.5, 8)
for (A in c(1, 3, 10, 1000, 2000)) {
  add("STUDENTT_SDF", t, A, expected = pt(t, A, lower.tail = FALSE), rtol = 1e-10, atol = 1e-15)
  add("STUDENTT_PDF", t, A, expected = dt(t, A), rtol = 1e-10)
  p <- c(0.025, 0.3, 0.8, 0.975)
  add("STUDENTT_Q", p, A, expected = qt(p, A), rtol = 1e-9, atol = 1e-12)
}
# F
t <- c(0.05, 0.5, 1, 2.5, 9)
for (ab in list(c(5, 10), c(2, 7), c(1, 4), c(400, 300))) {
  A <- ab[1]; B <- ab[2]
  add("F_SDF", t, A, B, expected = pf(t, A, B, lower.tail = FALSE), rtol = 1e-10, atol = 1e-15)
  add("F_PDF", t, A, B, expected = df(t, A, B), rtol = 1e-10, atol = 1e-300)
  p <- c(0.05, 0.5, 0.95)
  add("F_Q", p, A, B, expected = qf(p, A, B), rtol = 1e-9)
}
# beta and the two inverted beta laws
t <- c(0.02, 0.3, 0.5, 0.85, 0.99)
for (ab in list(c(2, 3), c(0.5, 0.7), c(1, 1), c(4.5, 1))) {
  add("BETA_SDF", t, ab[1], ab[2], expected = pbeta(t, ab[1], ab[2], lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
  add("BETA_PDF", t, ab[1], ab[2], expected = dbeta(t, ab[1], ab[2]), rtol = 1e-11)
}
t <- c(0.3, 1, 2, 6)
add("INVBETA2_SDF", t, 2, 3, 1.5, expected = pbeta(t / (t + 1.5), 2, 3, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("INVBETA2_PDF", t, 2, 3, 1.5, expected = dbeta(t / (t + 1.5), 2, 3) * 1.5 / (t + 1.5)^2, rtol = 1e-11)
t <- c(1.6, 2, 4, 12)
add("INVBETA1_SDF", t, 2, 3, 1.5, expected = pbeta(1.5 / t, 2, 3), rtol = 1e-11, atol = 1e-16)
add("INVBETA1_PDF", t, 2, 3, 1.5, expected = dbeta(1.5 / t, 2, 3) * 1.5 / t^2, rtol = 1e-11)
# Subbotin (A location, B scale, C power): |z|^C / 2 is gamma(1/C)
t <- c(-2, 0.5, 1, 1.8, 5)
z <- (t - 1) / 1.5
add("SUBBOTIN_SDF", t, 1, 1.5, 1.6,
    expected = (1 - sign(t - 1) * pgamma(abs(z)^1.6 / 2, 1 / 1.6)) / 2, rtol = 1e-11, atol = 1e-16)
add("SUBBOTIN_PDF", t, 1, 1.5, 1.6,
    expected = exp(-abs(z)^1.6 / 2) / (1.5 * 2^(1 + 1 / 1.6) * gamma(1 + 1 / 1.6)), rtol = 1e-11)
# generalised Gumbel (A, B scale, C shape): A e^(-T/B) is gamma(C)
t <- c(-2, 0, 1.5, 4)
add("GENGUMBEL_SDF", t, 1.3, 0.8, 2, expected = pgamma(1.3 * exp(-t / 0.8), 2), rtol = 1e-11, atol = 1e-16)
add("GENGUMBEL_PDF", t, 1.3, 0.8, 2, expected = dgamma(1.3 * exp(-t / 0.8), 2) * 1.3 * exp(-t / 0.8) / 0.8, rtol = 1e-11)
add("GENGUMBEL_Q", c(0.1, 0.6), 1.3, 0.8, 2, expected = -0.8 * log(qgamma(1 - c(0.1, 0.6), 2) / 1.3), rtol = 1e-6, atol = 1e-7)

# large shapes and far tails, where Gamma(shape) or one factor of the density
# leaves the double range although the density is an ordinary number
add("GAMMA_PDF", c(720, 760), 1, 30, expected = dgamma(c(720, 760), 30, rate = 1), rtol = 1e-9)
add("GAMMA_PDF", c(180, 200, 230), 2, 400, expected = dgamma(c(180, 200, 230), 400, rate = 2), rtol = 1e-9)
add("GAMMA_SDF", c(180, 200, 230), 2, 400, expected = pgamma(c(180, 200, 230), 400, rate = 2, lower.tail = FALSE), rtol = 1e-9, atol = 1e-15)
add("SHIFTGAMMA_PDF", c(500, 601, 700), 1, 2, 300, expected = dgamma((c(500, 601, 700) - 1) / 2, 300) / 2, rtol = 1e-9)
add("INVGAMMA_PDF", c(0.8, 1, 1.3), 300, 300, expected = dgamma(300 / c(0.8, 1, 1.3), 300) * 300 / c(0.8, 1, 1.3)^2, rtol = 1e-9)
for (A in c(500, 2000)) {
  t <- A * c(0.9, 1, 1.1)
  add("CHISQUARED_PDF", t, A, 1, expected = dchisq(t, A), rtol = 1e-9)
  add("CHISQUARED_SDF", t, A, 1, expected = pchisq(t, A, lower.tail = FALSE), rtol = 1e-9, atol = 1e-15)
}
add("CHI_PDF", c(19, 20, 21) + 1, 1, 1, 400, expected = dchisq(c(19, 20, 21)^2, 400) * 2 * c(19, 20, 21), rtol = 1e-9)
add("INVCHI_PDF", c(0.045, 0.05, 0.055), 400, 1, expected = dchisq((1 / c(0.045, 0.05, 0.055))^2, 400) * 2 / c(0.045, 0.05, 0.055)^3, rtol = 1e-9)
add("GENGAMMA_PDF", c(250, 300, 350), 300, 1, 1, expected = dgamma(c(250, 300, 350), 300), rtol = 1e-9)
add("LNGAMMA_PDF", exp(c(250, 300, 350)), 0, 1, 300, expected = dgamma(c(250, 300, 350), 300) / exp(c(250, 300, 350)), rtol = 1e-9)
add("GENGUMBEL_PDF", c(-6, -5.7, -5.4), 1, 1, 300,
    expected = dgamma(exp(-c(-6, -5.7, -5.4)), 300) * exp(-c(-6, -5.7, -5.4)), rtol = 1e-9)

# ---- count laws ----
k <- c(-1, 0, 1, 3, 7, 12)
add("BINOMIAL_SDF", k, 0.3, 12, expected = pbinom(k, 12, 0.3, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("BINOMIAL_PDF", k, 0.3, 12, expected = dbinom(k, 12, 0.3), rtol = 1e-11)
add("POISSON_SDF", k, 2.7, expected = ppois(k, 2.7, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("POISSON_PDF", k, 2.7, expected = dpois(k, 2.7), rtol = 1e-12)
add("POISSON_PDF", c(150, 200, 400), 180, expected = dpois(c(150, 200, 400), 180), rtol = 1e-10)
add("NEGBINOMIAL_SDF", k, 0.4, 3, expected = pnbinom(k, 3, 0.4, lower.tail = FALSE), rtol = 1e-11, atol = 1e-16)
add("NEGBINOMIAL_PDF", k, 0.4, 3, expected = dnbinom(k, 3, 0.4), rtol = 1e-11)
# geometric here counts trials up to the first success (k >= 1)
k <- c(0, 1, 2, 5, 9)
add("GEOMETRIC_SDF", k, 0.35, expected = ifelse(k <= 0, 1, pgeom(k - 1, 0.35, lower.tail = FALSE)), rtol = 1e-12)
add("GEOMETRIC_PDF", k, 0.35, expected = ifelse(k <= 0, 0, dgeom(k - 1, 0.35)), rtol = 1e-12)
# hypergeometric (K, P success share, M sample size, N population): s = round(N P)
for (pmn in list(c(0.4, 6, 20), c(0.25, 5, 10), c(0.35, 5, 10), c(0.9, 8, 10))) {
  P <- pmn[1]; M <- pmn[2]; N <- pmn[3]; s <- round(N * P)  # R rounds halves to even
  k <- 0:M
  add("HYPERGEOMETRIC_SDF", k, P, M, N, expected = phyper(k, s, N - s, M, lower.tail = FALSE), rtol = 1e-11, atol = 1e-14)  # 1 - a sum of terms
  add("HYPERGEOMETRIC_PDF", k, P, M, N, expected = dhyper(k, s, N - s, M), rtol = 1e-11)
}

u <- do.call(rbind, rows)
for (j in 2:ncol(u)) u[[j]] <- sprintf("%.17g", u[[j]])  # full precision
write.csv(u, "dist_univariate.csv", row.names = FALSE, quote = FALSE)

# ---- bivariate normal by numerical integration ----
phi2 <- function(x, y, r) {
  if (x == -Inf || y == -Inf) return(0)
  if (x == Inf) return(pnorm(y))
  if (y == Inf) return(pnorm(x))
  integrate(function(u) dnorm(u) * pnorm((y - r * u) / sqrt(1 - r^2)), -Inf, x,
            rel.tol = 1e-13, abs.tol = 1e-15)$value
}
brows <- list()
badd <- function(fn, x1, y1, x2, y2, mx, sx, my, sy, r, expected, atol) {
  brows[[length(brows) + 1]] <<- data.frame(fn = fn, x1 = x1, y1 = y1, x2 = x2, y2 = y2,
    mx = mx, sx = sx, my = my, sy = sy, r = r, expected = expected, atol = atol)
}
for (r in c(-0.9, -0.5, 0, 0.3, 0.5, 0.8, 0.95)) {
  for (xy in list(c(0, 0), c(1, 1), c(-1.5, 0.7), c(2, -0.3), c(-2, -2.5), c(3, 2))) {
    badd("BI_VAR_ZNORMAL", xy[1], xy[2], 0, 0, 0, 1, 0, 1, r, phi2(xy[1], xy[2], r), 2e-13)
  }
}
# rectangles: "I" stands for the sentinel, written by the test as INFPATTERN
rect <- function(x1, y1, x2, y2, mx, sx, my, sy, r) {
  a1 <- (x1 - mx) / sx; a2 <- (x2 - mx) / sx; b1 <- (y1 - my) / sy; b2 <- (y2 - my) / sy
  phi2(a2, b2, r) - phi2(a1, b2, r) - phi2(a2, b1, r) + phi2(a1, b1, r)
}
cases <- list(
  c(-Inf, -Inf, 1, 2), c(-Inf, 0.5, 1.5, Inf), c(0.2, -0.4, Inf, Inf), c(0.2, -Inf, Inf, 1),
  c(-Inf, -1, 1, 2), c(0.5, -1, Inf, 2), c(-0.5, -Inf, 1, 2), c(-0.5, 0.3, 1, Inf),
  c(-0.5, -1, 1.2, 2), c(0.1, 0.2, 0.3, 0.4))
for (r in c(-0.6, 0, 0.7)) {
  for (cs in cases) {
    badd("BIV_NORMAL_RECT", cs[1], cs[2], cs[3], cs[4], 0.3, 1.5, -0.2, 0.8, r,
         rect(cs[1], cs[2], cs[3], cs[4], 0.3, 1.5, -0.2, 0.8, r), 4e-13)
  }
}
b <- do.call(rbind, brows)
for (j in 2:ncol(b)) b[[j]] <- sprintf("%.17g", b[[j]])
write.csv(b, "dist_bivnorm.csv", row.names = FALSE, quote = FALSE)
