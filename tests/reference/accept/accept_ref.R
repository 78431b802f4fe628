# Reference values for the acceptance cases in tests/programs/accept: data
# sets written here and the maximum-likelihood fits of the same models by
# survival::survreg, lm and glm, polished by optim on the likelihood written
# by hand; standard errors from optimHess at the optimum; profile limits by
# uniroot on the objective with the other parameters held at their estimates
# (rise 5.02389). Run: Rscript accept_ref.R > accept_ref.out
suppressMessages(library(survival))
set.seed(16122026)
tight <- list(reltol = 1e-15, maxit = 20000)
polish <- function(p, f) {
  o <- optim(p, f, method = "BFGS", control = tight)
  o <- optim(o$par, f, method = "Nelder-Mead", control = tight)
  optim(o$par, f, method = "BFGS", control = tight)
}
chisq <- 5.02389
# li(p): the per-row log-likelihoods, w the row frequencies. se is the
# observed-information error, ope the outer product of the per-row scores
# (central differences, step 1e-5 relative).
report <- function(tag, o, f, names, lo, hi, li, w = 1) {
  h <- optimHess(o$par, f)
  se <- sqrt(diag(solve(h)))
  k <- length(o$par); sc <- NULL
  for (j in 1:k) { e <- 1e-5 * max(abs(o$par[j]), 1e-3); pp <- o$par; pm <- o$par
    pp[j] <- pp[j] + e; pm[j] <- pm[j] - e; sc <- cbind(sc, (li(pp) - li(pm)) / (2 * e)) }
  ope <- sqrt(diag(solve(t(sc) %*% (w * sc))))
  cat(sprintf("%s loglik %.10f\n", tag, -o$value))
  for (i in seq_along(names)) {
    g <- function(v) { p <- o$par; p[i] <- v; f(p) - o$value - chisq }
    lci <- uniroot(g, c(lo[i], o$par[i]), tol = 1e-12)$root
    uci <- uniroot(g, c(o$par[i], hi[i]), tol = 1e-12)$root
    cat(sprintf("%s %s est %.10f se %.8f ope %.8f lci %.8f uci %.8f\n", tag, names[i], o$par[i], se[i], ope[i], lci, uci))
  }
}

# A. Censored Weibull with a covariate on the scale (LOGLIN: a exp(b1 x)).
n <- 300
x <- round(runif(n, 0, 2), 3)
t0 <- rweibull(n, shape = 1.4, scale = 2 * exp(0.5 * x))
c0 <- runif(n, 0, 8)
t <- round(pmin(t0, c0), 4); d <- as.integer(t0 <= c0)
write.table(data.frame(t, d, x), "weibreg.txt", row.names = FALSE, col.names = FALSE)
sr <- survreg(Surv(t, d) ~ x, dist = "weibull")
cat(sprintf("A survreg a %.10f b1 %.10f shape %.10f loglik %.10f\n",
            exp(coef(sr)[1]), coef(sr)[2], 1 / sr$scale, sr$loglik[2]))
liA <- function(p) { a <- p[1] * exp(p[2] * x); b <- p[3]
  ifelse(d == 1, dweibull(t, b, a, log = TRUE), pweibull(t, b, a, lower.tail = FALSE, log.p = TRUE)) }
nllA <- function(p) -sum(liA(p))
oA <- polish(c(exp(coef(sr)[1]), coef(sr)[2], 1 / sr$scale), nllA)
report("A", oA, nllA, c("a", "b1", "b"), c(0.5, -1, 0.5), c(6, 2, 3), liA)
# The same data, shape held at 1 (exponential with rate 1/scale).
sr0 <- survreg(Surv(t, d) ~ x, dist = "exponential")
cat(sprintf("A0 survreg a %.10f b1 %.10f loglik %.10f\n", exp(coef(sr0)[1]), coef(sr0)[2], sr0$loglik[2]))
# Model without the covariate.
sr1 <- survreg(Surv(t, d) ~ 1, dist = "weibull")
cat(sprintf("A1 survreg a %.10f shape %.10f loglik %.10f\n", exp(coef(sr1)[1]), 1 / sr1$scale, sr1$loglik[2]))
# Proportional hazards form of the same fit: S(t)^exp(h x), h = -b1 * shape.
cat(sprintf("A ph h %.10f\n", -oA$par[2] * oA$par[3]))

# B. Exponential survival, times grouped to tenths and counted (a FREQ column).
n <- 400
tb <- rexp(n, rate = 0.8); cb <- runif(n, 0, 4)
tt <- pmax(round(pmin(tb, cb), 1), 0.1); db <- as.integer(tb <= cb)
agg <- aggregate(list(freq = rep(1, n)), list(t = tt, d = db), sum)
write.table(agg, "expfreq.txt", row.names = FALSE, col.names = FALSE)
se0 <- survreg(Surv(t, d) ~ 1, dist = "exponential", weights = freq, data = agg)
liB <- function(p) ifelse(agg$d == 1, dexp(agg$t, p[1], log = TRUE), pexp(agg$t, p[1], lower.tail = FALSE, log.p = TRUE))
nllB <- function(p) -sum(agg$freq * liB(p))
oB <- optim(1 / exp(coef(se0)), nllB, method = "Brent", lower = 0.1, upper = 3, control = list(reltol = 1e-15))
cat(sprintf("B rows %d total %d rate %.10f survreg_rate %.10f\n", nrow(agg), sum(agg$freq), oB$par, 1 / exp(coef(se0))))
report("B", oB, nllB, "a", 0.3, 2, liB, agg$freq)

# C. Normal regression y = 1 + 2 x1 - 0.5 x2 + N(0, 0.8^2).
n <- 250
x1 <- round(runif(n, 0, 4), 3); x2 <- round(rnorm(n, 2, 1), 3)
y <- round(1 + 2 * x1 - 0.5 * x2 + rnorm(n, 0, 0.8), 4)
write.table(data.frame(y, x1, x2), "normreg.txt", row.names = FALSE, col.names = FALSE)
l <- lm(y ~ x1 + x2); l1 <- lm(y ~ x1); l2 <- lm(y ~ x2); l0 <- lm(y ~ 1)
liC <- function(p) dnorm(y, p[1] + p[2] * x1 + p[3] * x2, p[4], log = TRUE)
nllC <- function(p) -sum(liC(p))
oC <- polish(c(coef(l), sqrt(sum(residuals(l)^2) / n)), nllC)
cat(sprintf("C lm %.10f %.10f %.10f\n", coef(l)[1], coef(l)[2], coef(l)[3]))
report("C", oC, nllC, c("b0", "b1", "b2", "s"), c(0, 1, -1.5, 0.5), c(2, 3, 0.5, 1.5), liC)
for (m in list(l, l1, l2, l0)) {
  k <- length(coef(m)) + 1; ll <- as.numeric(logLik(m, REML = FALSE))
  cat(sprintf("C sel k %d loglik %.6f aic %.4f aicc %.4f bic %.4f\n", k, ll, 2 * k - 2 * ll,
              2 * k * (k + 1) / (n - k - 1) + 2 * k - 2 * ll, k * log(n) - 2 * ll))
}

# D. Logistic regression, P(y = 1) = 1 / (1 + exp(-(b0 + b1 x))).
n <- 300
xd <- round(rnorm(n), 3)
yd <- rbinom(n, 1, plogis(-0.4 + 1.1 * xd))
write.table(data.frame(yd, xd), "logit.txt", row.names = FALSE, col.names = FALSE)
g <- glm(yd ~ xd, family = binomial)
liD <- function(p) dbinom(yd, 1, plogis(p[1] + p[2] * xd), log = TRUE)
nllD <- function(p) -sum(liD(p))
oD <- polish(coef(g), nllD)
cat(sprintf("D glm %.10f %.10f loglik %.10f se %.8f %.8f\n", coef(g)[1], coef(g)[2], logLik(g),
            sqrt(diag(vcov(g)))[1], sqrt(diag(vcov(g)))[2]))
report("D", oD, nllD, c("b0", "b1"), c(-2, 0), c(1, 3), liD)

# E. Poisson counts, rate p exp(b1 x).
n <- 200
xe <- round(runif(n, -1, 2), 3)
ye <- rpois(n, exp(0.2 + 0.7 * xe))
write.table(data.frame(ye, xe), "poisson.txt", row.names = FALSE, col.names = FALSE)
ge <- glm(ye ~ xe, family = poisson)
liE <- function(p) dpois(ye, p[1] * exp(p[2] * xe), log = TRUE)
nllE <- function(p) -sum(liE(p))
oE <- polish(c(exp(coef(ge)[1]), coef(ge)[2]), nllE)
cat(sprintf("E glm p %.10f b1 %.10f loglik %.10f\n", exp(coef(ge)[1]), coef(ge)[2], logLik(ge)))
report("E", oE, nllE, c("p", "b1"), c(0.5, 0.2), c(2.5, 1.2), liE)

# C again: the default errors, the outer product of per-row forward
# differences with the step search of the estimation engine (start 0.05,
# halved while the log-likelihood moves by more than 0.3, grown by half
# while it moves by less than 0.01, at most 12 tries), at the R optimum.
lC <- sum(liC(oC$par)); dx <- numeric(4)
for (i in 1:4) { dxi <- 0.05; its <- 0; done <- FALSE
  while (!done) { its <- its + 1; q <- oC$par; q[i] <- q[i] + dxi; D <- abs(lC - sum(liC(q)))
    if (D > 0.3) { dxi <- dxi / 2; if (dxi <= sqrt(.Machine$double.eps)) { dxi <- sqrt(.Machine$double.eps); done <- TRUE } }
    else if (D >= 0.01) done <- TRUE else dxi <- dxi * 1.5
    if (its > 12) done <- TRUE }
  dx[i] <- dxi }
S <- sapply(1:4, function(i) { q <- oC$par; q[i] <- q[i] + dx[i]; (liC(q) - liC(oC$par)) / dx[i] })
fse <- sqrt(diag(solve(t(S) %*% S)))
for (i in 1:4) cat(sprintf("C %s est %.10f fse %.8f\n", c("b0", "b1", "b2", "s")[i], oC$par[i], fse[i]))
