# Reference values of the likelihood code, written by hand from R's own
# density, distribution and quantile functions:
#   likelihood_pdf.csv    one observation of a PDF term: exact, interval,
#                         censored, truncated, with hazard multipliers
#   likelihood_forms.csv  the parameter forms with and without covariates
#   likelihood_data.csv   a small censored data set with frequencies, and
#   likelihood_sum.csv    its Weibull log-likelihood summed by hand
#   likelihood_q.csv      quantiles from R's q-functions
# Run: Rscript likelihood_ref.R (in this directory).
options(digits = 17)
w <- function(df, name) write.csv(df, name, row.names = FALSE, quote = FALSE)
fmt <- function(x) formatC(as.numeric(x), digits = 17, format = "g")

# ---- PDF terms. Parameterisations: WEIBULL(scale a, shape b), LOGNORMAL
# (meanlog, sdlog), NORMAL(mean, sd), GAMMA(rate, shape), EXPO(rate),
# POISSON(mean). "inf" is +infinity (the sentinel in the program).
rows <- list()
add <- function(dist, nv, t1, t2, t3, t4, p1, p2, haz, value, what)
  rows[[length(rows) + 1]] <<- data.frame(dist = dist, nv = nv, t1 = t1, t2 = t2, t3 = t3,
                                          t4 = t4, p1 = p1, p2 = p2, haz = haz,
                                          value = fmt(value), what = gsub(",", ";", what))
# Weibull a = 2, b = 1.5
S <- function(t, h = 1) pweibull(t, 1.5, 2, lower.tail = FALSE)^h
f <- function(t, h = 1) h * dweibull(t, 1.5, 2) * S(t)^(h - 1)
add("WEIBULL", 2, 1.3, 1.3, 0, 0, 2, 1.5, 1, f(1.3), "exact")
add("WEIBULL", 1, 1.3, 0, 0, 0, 2, 1.5, 1, f(1.3), "exact, one time value")
add("WEIBULL", 2, 1.3, "inf", 0, 0, 2, 1.5, 1, S(1.3), "right-censored")
add("WEIBULL", 2, 1.3, 2.1, 0, 0, 2, 1.5, 1, S(1.3) - S(2.1), "interval")
add("WEIBULL", 2, 2.1, 1.3, 0, 0, 2, 1.5, 1, S(2.1), "close below open: censored at open")
add("WEIBULL", 3, 1.3, 1.3, 0.5, 0, 2, 1.5, 1, f(1.3) / S(0.5), "exact, left-truncated")
add("WEIBULL", 3, 0.4, 0.4, 0.5, 0, 2, 1.5, 1, 0, "exact below the truncation point")
add("WEIBULL", 3, 1.3, 1.3, 0, 0, 2, 1.5, 1, f(1.3), "truncation at the support's end")
add("WEIBULL", 4, 1.3, 1.3, 0.5, 3, 2, 1.5, 1, f(1.3) / (S(0.5) - S(3)), "exact, both truncations")
add("WEIBULL", 4, 3.5, 3.5, 0.5, 3, 2, 1.5, 1, 0, "exact above the right truncation")
add("WEIBULL", 4, 1.3, 5, 0.5, 3, 2, 1.5, 1, (S(1.3) - S(3)) / (S(0.5) - S(3)), "interval cut at T4")
add("WEIBULL", 4, 1.3, "inf", 0.5, 3, 2, 1.5, 1, (S(1.3) - S(3)) / (S(0.5) - S(3)), "censored, both truncations")
add("WEIBULL", 4, 3.2, "inf", 0.5, 3, 2, 1.5, 1, 0, "censored beyond T4")
add("WEIBULL", 3, 0.2, 1.3, 0.5, 0, 2, 1.5, 1, (S(0.5) - S(1.3)) / S(0.5), "interval from below T3")
add("WEIBULL", 3, 1.3, "inf", 0.5, 0, 2, 1.5, 1, S(1.3) / S(0.5), "censored, left-truncated")
add("WEIBULL", 4, 1.3, 1.3, 0.5, 0.4, 2, 1.5, 1, f(1.3) / S(0.5), "T4 below T3: no right truncation")
add("WEIBULL", 4, 1.3, 2.1, 0.5, 0.4, 2, 1.5, 1, (S(1.3) - S(2.1)) / S(0.5), "T4 below T3, interval: no cut")
add("WEIBULL", 2, 1.3, 1.3, 0, 0, 2, 1.5, 0.7, f(1.3, 0.7), "exact, hazard 0.7")
add("WEIBULL", 2, 1.3, "inf", 0, 0, 2, 1.5, 0.7, S(1.3, 0.7), "censored, hazard 0.7")
add("WEIBULL", 3, 1.3, 2.1, 0.5, 0, 2, 1.5, 2.5, (S(1.3, 2.5) - S(2.1, 2.5)) / S(0.5, 2.5), "interval, truncated, hazard 2.5")
add("WEIBULL", 2, -1, -1, 0, 0, 2, 1.5, 1, 0, "exact below the support")
# lognormal 0.2, 0.8
add("LOGNORMAL", 2, 1.7, 1.7, 0, 0, 0.2, 0.8, 1, dlnorm(1.7, 0.2, 0.8), "exact")
add("LOGNORMAL", 2, 1.7, 2.9, 0, 0, 0.2, 0.8, 1, plnorm(2.9, 0.2, 0.8) - plnorm(1.7, 0.2, 0.8), "interval")
add("LOGNORMAL", 4, 1.7, 1.7, 0.5, 4, 0.2, 0.8, 1, dlnorm(1.7, 0.2, 0.8) / (plnorm(4, 0.2, 0.8) - plnorm(0.5, 0.2, 0.8)), "exact, both truncations")
# normal 0, 1
add("NORMAL", 2, 1, 1, 0, 0, 0, 1, 1, dnorm(1), "exact")
add("NORMAL", 2, 1, "inf", 0, 0, 0, 1, 1, pnorm(1, lower.tail = FALSE), "right-censored")
add("NORMAL", 2, 1, 2, 0, 0, 0, 1, 1, pnorm(2) - pnorm(1), "interval")
add("NORMAL", 2, "-inf", 1, 0, 0, 0, 1, 1, pnorm(1), "left-censored")
add("NORMAL", 3, -0.5, -0.5, -1, 0, 0, 1, 1, dnorm(-0.5) / pnorm(-1, lower.tail = FALSE), "exact, left-truncated below 0")
# gamma rate 1.5, shape 2.5
add("GAMMA", 2, 0.9, 0.9, 0, 0, 1.5, 2.5, 1, dgamma(0.9, shape = 2.5, rate = 1.5), "exact")
add("GAMMA", 2, 0.9, "inf", 0, 0, 1.5, 2.5, 1, pgamma(0.9, shape = 2.5, rate = 1.5, lower.tail = FALSE), "right-censored")
add("GAMMA", 3, 0.9, 2, 0.3, 0, 1.5, 2.5, 1, (pgamma(2, 2.5, 1.5) - pgamma(0.9, 2.5, 1.5)) / pgamma(0.3, 2.5, 1.5, lower.tail = FALSE), "interval, left-truncated")
# exponential rate 0.5 with multiplier 2: rate 1
add("EXPONENTIAL", 2, 1.2, 1.2, 0, 0, 0.5, 0, 2, dexp(1.2, 1), "exact, hazard 2")
add("EXPONENTIAL", 2, 1.2, "inf", 0, 0, 0.5, 0, 2, pexp(1.2, 1, lower.tail = FALSE), "censored, hazard 2")
# Poisson 3.2: S(k) = P(X > k)
add("POISSON", 2, 4, 4, 0, 0, 3.2, 0, 1, dpois(4, 3.2), "exact")
add("POISSON", 3, 4, 4, 1, 0, 3.2, 0, 1, dpois(4, 3.2) / ppois(0, 3.2, lower.tail = FALSE), "exact, left-truncated at 1")
add("POISSON", 2, 2, 5, 0, 0, 3.2, 0, 1, ppois(5, 3.2) - ppois(2, 3.2), "interval: 2 < k <= 5")
add("POISSON", 3, 3, 6, 2, 0, 3.2, 0, 1, (ppois(6, 3.2) - ppois(3, 3.2)) / ppois(1, 3.2, lower.tail = FALSE), "interval, left-truncated at 2")
add("POISSON", 4, 3, 3, 2, 6, 3.2, 0, 1, dpois(3, 3.2) / (ppois(1, 3.2, lower.tail = FALSE) - ppois(6, 3.2, lower.tail = FALSE)), "exact, both truncations")
add("POISSON", 2, 2, "inf", 0, 0, 3.2, 0, 1, ppois(2, 3.2, lower.tail = FALSE), "censored: k > 2")
add("POISSON", 2, 4, 4, 0, 0, 3.2, 0, 0.6, 0.6 * dpois(4, 3.2) * ppois(4, 3.2, lower.tail = FALSE)^(-0.4), "exact, hazard 0.6")
# the lower half of a law: a window (open, close] there is F(close) -
# F(open), a left-censored row F(close), formed from R's lower tails in
# logarithms where 1 - S would have lost them (F below 1e-16)
lnwin <- function(lc, lo) lc + log1p(-exp(lo - lc))  # from ln F(close), ln F(open)
lwin <- function(lc, lo) exp(lnwin(lc, lo))
add("NORMAL", 2, "-inf", -9, 0, 0, 0, 1, 1, pnorm(-9), "left-censored 9 deviations down")
add("NORMAL", 2, -10, -9, 0, 0, 0, 1, 1, lwin(pnorm(-9, log.p = TRUE), pnorm(-10, log.p = TRUE)), "interval in the lower tail")
add("NORMAL", 2, 9, 10, 0, 0, 0, 1, 1, lwin(pnorm(9, lower.tail = FALSE, log.p = TRUE), pnorm(10, lower.tail = FALSE, log.p = TRUE)), "interval in the upper tail")
add("NORMAL", 4, -40, -38, "-inf", -37, 0, 1, 1, exp(lnwin(pnorm(-38, log.p = TRUE), pnorm(-40, log.p = TRUE)) - pnorm(-37, log.p = TRUE)), "interval below the normal range; truncated at -37")
add("NORMAL", 4, -38.5, -38.5, "-inf", -37, 0, 1, 1, exp(dnorm(-38.5, log = TRUE) - pnorm(-37, log.p = TRUE)), "exact with a subnormal density; truncated at -37")
add("WEIBULL", 2, 0, 1e-8, 0, 0, 1, 2, 1, pweibull(1e-8, 2, 1), "left-censored at the support's end")
add("WEIBULL", 2, 1e-9, 1e-8, 0, 0, 1, 2, 1, pweibull(1e-8, 2, 1) - pweibull(1e-9, 2, 1), "interval in the lower tail")
add("WEIBULL", 2, "-inf", 1e-8, 0, 0, 1, 2, 2.5, -expm1(2.5 * pweibull(1e-8, 2, 1, lower.tail = FALSE, log.p = TRUE)), "left-censored, hazard 2.5")
add("LOGNORMAL", 2, 0, 0.001, 0, 0, 0, 1, 1, plnorm(0.001), "left-censored")
add("GAMMA", 2, "-inf", 1e-30, 0, 0, 1, 0.5, 1, pgamma(1e-30, 0.5, 1), "left-censored from minus infinity")
add("POISSON", 2, -1, 800, 0, 0, 1000, 0, 1, ppois(800, 1000), "counts up to 800 of a mean 1000")
add("POISSON", 4, 850, 850, 800, 900, 1000, 0, 1, exp(dpois(850, 1000, log = TRUE) - lnwin(ppois(900, 1000, log.p = TRUE), ppois(799, 1000, log.p = TRUE))), "exact, truncated to 800..900")
w(do.call(rbind, rows), "likelihood_pdf.csv")

# ---- Parameter forms: p = 0.4, covariates (0.7, 0.3) and (-1.2, 0.5)
p <- 0.4
forms <- function(xb) c(
  ADD = p + xb, DIVIDE = if (xb == 0) NA else p / xb, EXCESS = (exp(xb) + 1) * p,
  EXPADD = exp(p + xb), FISHER = atanh(p + xb), FISHERINV = tanh(p + xb),
  INVADD = 1 / p + xb, INVERT = 1 / (p + xb),
  INVLOGLIN = if (xb == 0) 1 / p else (1 / p) * exp(xb),
  INVMULTIPLY = xb / p, LOGISTIC = 1 / (1 + exp(p + xb)),
  LOGIT = log((p + xb) / (1 - (p + xb))), LOGLIN = if (xb == 0) p else exp(xb) * p,
  MULTIPLY = p * xb, NUMBER = p, POWER = p^xb, POWEREXP = p^exp(xb))
xb <- 0.7 * 0.3
xb <- -1.2 * 0.5 + xb
a <- forms(0)
b <- forms(xb)
w(data.frame(form = seq_along(a), name = names(a), none = fmt(a), covar = fmt(b)),
  "likelihood_forms.csv")

# ---- A censored Weibull data set with frequencies 0, 2.5 and -1
set.seed(11)
n <- 15
t <- round(rweibull(n, 1.7, 3), 4)
cens <- c(0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1)
freq <- c(1, 1, 2, 0, 1, 2.5, 1, -1, 1, 3, 1, 1, 0.5, 1, 2)
write.table(data.frame(t, cens, freq), "likelihood_data.csv", sep = " ", row.names = FALSE,
            col.names = FALSE)
a <- 2.6; b <- 1.4
ll <- ifelse(cens == 1, pweibull(t, b, a, lower.tail = FALSE, log.p = TRUE),
             dweibull(t, b, a, log = TRUE))
w(data.frame(a = a, b = b, sumll = fmt(sum((ll * freq)[freq > 0])),
             sum = fmt(sum((exp(ll) * freq)[freq > 0])),
             prod = fmt(prod((exp(ll)^freq)[freq > 0]))), "likelihood_sum.csv")

# ---- Quantiles: closed forms and root searches against R's q-functions
qs <- list()
addq <- function(dist, p, p1, p2, p3, value)
  qs[[length(qs) + 1]] <<- data.frame(dist = dist, p = p, p1 = p1, p2 = p2, p3 = p3, value = fmt(value))
for (pr in c(0.025, 0.3, 0.5, 0.9, 0.999)) {
  addq("WEIBULL", pr, 2, 1.5, 0, qweibull(pr, 1.5, 2))
  addq("GAMMA", pr, 1.5, 2.5, 0, qgamma(pr, shape = 2.5, rate = 1.5))
  addq("LOGNORMAL", pr, 0.2, 0.8, 0, qlnorm(pr, 0.2, 0.8))
  addq("NORMAL", pr, 4, 1, 0, qnorm(pr, 4, 1))
  addq("EXPONENTIAL", pr, 2, 0, 0, qexp(pr, 2))
  addq("CAUCHY", pr, 1, 2, 0, qcauchy(pr, 1, 2))
  addq("STUDENTT", pr, 10, 0, 0, qt(pr, 10))
  addq("GAUSSIAN", pr, 4, 1, 0, qnorm(pr, 4, 1))
  addq("LNNORMAL", pr, 0.2, 0.8, 0, qlnorm(pr, 0.2, 0.8))
  addq("BETA", pr, 2, 3, 0, NA)
  addq("POISSON", pr, 3.2, 0, 0, qpois(pr, 3.2))
  addq("BINOMIAL", pr, 0.3, 12, 0, qbinom(pr, 12, 0.3))
  addq("NEGBINOMIAL", pr, 0.4, 3, 0, qnbinom(pr, 3, 0.4))
  addq("GEOMETRIC", pr, 0.25, 0, 0, qgeom(pr, 0.25) + 1)
}
w(do.call(rbind, qs), "likelihood_q.csv")

# ---- The maximum-likelihood fit of the censored Weibull data above (rows
# with a frequency at or below 0 left out), by optim on the same sum.
d <- read.table("likelihood_data.csv", col.names = c("t", "cens", "freq"))
d <- d[d$freq > 0, ]
nll <- function(p) -sum(d$freq * ifelse(d$cens == 1,
  pweibull(d$t, p[2], p[1], lower.tail = FALSE, log.p = TRUE), dweibull(d$t, p[2], p[1], log = TRUE)))
fit <- optim(c(2, 1), nll, method = "BFGS", control = list(reltol = 1e-15))
fit <- optim(fit$par, nll, method = "Nelder-Mead", control = list(reltol = 1e-15, maxit = 5000))
w(data.frame(a = fmt(fit$par[1]), b = fmt(fit$par[2]), loglik = fmt(-fit$value)), "likelihood_fit.csv")
