# Reference fits for tests/unit/fits.cpp: four data sets and the maximum-
# likelihood estimates and log-likelihoods of the same likelihoods the test
# programs write, computed independently (survival::survreg, glm, and optim
# on the likelihood written by hand, each polished by a second optim run from
# the first one's answer). Run: Rscript fits_ref.R (in this directory).
suppressMessages(library(survival))
set.seed(20261216)
out <- data.frame(model = character(), param = character(), value = numeric())
add <- function(model, param, value) out[nrow(out) + 1, ] <<- list(model, param, value)
tight <- list(reltol = 1e-15, maxit = 10000)
polish <- function(p, f) {
  o <- optim(p, f, method = "BFGS", control = tight)
  o <- optim(o$par, f, method = "Nelder-Mead", control = tight)
  optim(o$par, f, method = "BFGS", control = tight)
}

# 1. Censored Weibull: scale 3, shape 1.7, censored at random times.
n <- 200
t0 <- rweibull(n, shape = 1.7, scale = 3)
c0 <- runif(n, 0, 6)
t <- round(pmin(t0, c0), 4)
d <- as.integer(t0 <= c0)
write.table(data.frame(t, d), "fit_weibull.txt", row.names = FALSE, col.names = FALSE)
f <- survreg(Surv(t, d) ~ 1, dist = "weibull")
nll <- function(p) -sum(ifelse(d == 1, dweibull(t, p[2], p[1], log = TRUE),
                                pweibull(t, p[2], p[1], lower.tail = FALSE, log.p = TRUE)))
o <- polish(c(exp(coef(f)), 1 / f$scale), nll)
stopifnot(abs(o$par[1] / exp(coef(f)) - 1) < 1e-6, abs(-o$value - f$loglik[1]) < 1e-7)
add("weibull", "a", o$par[1]); add("weibull", "b", o$par[2]); add("weibull", "loglik", -o$value)

# 2. Normal regression y = 1 + 2 x1 - 0.5 x2 + N(0, 0.7^2).
n <- 150
x1 <- round(runif(n, 0, 4), 3)
x2 <- round(rnorm(n, 2, 1), 3)
y <- round(1 + 2 * x1 - 0.5 * x2 + rnorm(n, 0, 0.7), 4)
write.table(data.frame(y, x1, x2), "fit_normreg.txt", row.names = FALSE, col.names = FALSE)
l <- lm(y ~ x1 + x2)
s_ml <- sqrt(sum(residuals(l)^2) / n)
nll <- function(p) -sum(dnorm(y, p[1] + p[2] * x1 + p[3] * x2, p[4], log = TRUE))
o <- polish(c(coef(l), s_ml), nll)
stopifnot(max(abs(o$par - c(coef(l), s_ml))) < 1e-6)
for (i in 1:4) add("normreg", c("b0", "b1", "b2", "s")[i], o$par[i])
add("normreg", "loglik", -o$value)

# 3. Lognormal (mean of ln T 0.8, sd 0.6): exact rows, interval-censored rows
# (the time known to lie in a reading interval) and left-truncated rows
# (entry at a time before which a failure would not have been seen).
n <- 180
tt <- rlnorm(3 * n, 0.8, 0.6)
entry <- ifelse(runif(3 * n) < 0.3, round(runif(3 * n, 0, 2), 3), 0)
keep <- which(tt > entry)[1:n]
tt <- tt[keep]; entry <- entry[keep]
kind <- sample(c("exact", "interval"), n, replace = TRUE, prob = c(0.6, 0.4))
lo <- ifelse(kind == "exact", round(tt, 4), pmax(floor(tt * 2) / 2, entry))
hi <- ifelse(kind == "exact", round(tt, 4), floor(tt * 2) / 2 + 0.5)
lo <- ifelse(kind == "exact", lo, pmax(lo, entry))
write.table(data.frame(lo, hi, entry), "fit_lognormal.txt", row.names = FALSE, col.names = FALSE)
nll <- function(p) {
  m <- p[1]; s <- p[2]
  if (s <= 0) return(1e10)
  st <- plnorm(entry, m, s, lower.tail = FALSE)
  v <- ifelse(lo == hi, dlnorm(lo, m, s),
              plnorm(lo, m, s, lower.tail = FALSE) - plnorm(hi, m, s, lower.tail = FALSE))
  -sum(log(v / st))
}
o <- polish(c(0.5, 1), nll)
add("lognormal", "m", o$par[1]); add("lognormal", "s", o$par[2]); add("lognormal", "loglik", -o$value)

# 4. Poisson counts with rate p exp(b1 x), p = exp(0.3), b1 = 0.6.
n <- 160
x <- round(runif(n, -1, 3), 3)
y <- rpois(n, exp(0.3 + 0.6 * x))
write.table(data.frame(y, x), "fit_poisson.txt", row.names = FALSE, col.names = FALSE)
g <- glm(y ~ x, family = poisson)
nll <- function(p) -sum(dpois(y, p[1] * exp(p[2] * x), log = TRUE))
o <- polish(c(exp(coef(g)[1]), coef(g)[2]), nll)
stopifnot(abs(o$par[1] / exp(coef(g)[1]) - 1) < 1e-6, abs(-o$value - logLik(g)) < 1e-7)
add("poisson", "p", o$par[1]); add("poisson", "b1", o$par[2]); add("poisson", "loglik", -o$value)

out$value <- sprintf("%.12g", out$value)
write.csv(out, "fits.csv", row.names = FALSE, quote = FALSE)
