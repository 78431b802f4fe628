# The R figures that README.md prints beside zav's, and the data file of its
# section on covariates. Run from the repository's top directory:
#   Rscript tests/reference/readme_ref.R > tests/reference/readme_ref.txt
# It writes tests/reference/readme_ref.csv (quantity, value) and
# tests/reference/readme_ovarian.txt (survival's ovarian data, written the
# way zav reads numbers: no "+" in exponents, a header line).
suppressMessages(library(survival))
out <- data.frame(quantity = character(), value = numeric(), stringsAsFactors = FALSE)
put <- function(q, v) {
  out[nrow(out) + 1, ] <<- list(q, v)
  cat(sprintf("%-34s %.10g\n", q, v))
}

# ---- the tour: 60 bearings, Weibull with right censoring
d <- read.table("examples/lifetimes.txt", header = TRUE)
fit <- survreg(Surv(hours, failed) ~ 1, data = d, dist = "weibull")
scale <- unname(exp(coef(fit)[1]))
shape <- 1 / fit$scale
put("tour.scale", scale)
put("tour.shape", shape)
put("tour.loglik", fit$loglik[2])

# The same likelihood by hand in zav's parameters (scale, shape): density
# for a failure, survival for a unit still running.
ll_rows <- function(p) {
  a <- p[1]; b <- p[2]; t <- d$hours
  z <- (t / a)^b
  ifelse(d$failed > 0.5, log(b / a) + (b - 1) * log(t / a) - z, -z)
}
ll <- function(p) sum(ll_rows(p))
mle <- optim(c(scale, shape), function(p) -ll(p), method = "BFGS",
             control = list(reltol = 1e-14, parscale = c(1000, 1)))$par
put("tour.loglik.by_hand", ll(mle))

# R's vcov: the inverse of the observed information (the Hessian of -ll).
H <- optimHess(mle, function(p) -ll(p))
V_obs <- solve(H)
put("tour.se.scale.observed", sqrt(V_obs[1, 1]))
put("tour.se.shape.observed", sqrt(V_obs[2, 2]))
# survreg's own vcov, carried to (scale, shape) by the delta method (exact
# at the maximum): the same figures.
Vs <- vcov(fit)
J <- diag(c(scale, -shape))  # d scale/d Intercept, d shape/d log(Scale)
Vsw <- J %*% Vs %*% t(J)
put("tour.se.scale.survreg", sqrt(Vsw[1, 1]))
put("tour.se.shape.survreg", sqrt(Vsw[2, 2]))

# The outer product of the rows' scores (central differences): zav's
# default, INFO_METHOD1.
h <- c(1e-3, 1e-6)
S <- sapply(1:2, function(k) {
  e <- rep(0, 2); e[k] <- h[k]
  (ll_rows(mle + e) - ll_rows(mle - e)) / (2 * h[k])
})
V_opg <- solve(crossprod(S))
put("tour.se.scale.outer_product", sqrt(V_opg[1, 1]))
put("tour.se.shape.outer_product", sqrt(V_opg[2, 2]))

# Likelihood limits: where the log-likelihood has fallen by CI_CHISQ.
# Conditional (the other parameter held at its estimate, zav's) and
# profile (the other re-fitted, R's usual profile interval).
cond <- function(k, fall, side) {
  f <- function(x) { p <- mle; p[k] <- x; ll(p) - (ll(mle) - fall) }
  lo <- if (side < 0) c(mle[k] * 0.2, mle[k]) else c(mle[k], mle[k] * 5)
  uniroot(f, lo, tol = 1e-12)$root
}
prof_ll <- function(k, x) {
  g <- function(y) { p <- numeric(2); p[k] <- x; p[3 - k] <- y; -ll(p) }
  -optimize(g, c(mle[3 - k] * 0.05, mle[3 - k] * 20), tol = 1e-12)$objective
}
prof <- function(k, fall, side) {
  f <- function(x) prof_ll(k, x) - (ll(mle) - fall)
  lo <- if (side < 0) c(mle[k] * 0.2, mle[k]) else c(mle[k], mle[k] * 5)
  uniroot(f, lo, tol = 1e-12)$root
}
for (fall in c(5.02389, 1.92073)) {
  tag <- if (fall > 2) "ci99.85" else "ci95"
  for (k in 1:2) {
    nm <- c("scale", "shape")[k]
    put(sprintf("tour.%s.%s.conditional.lower", tag, nm), cond(k, fall, -1))
    put(sprintf("tour.%s.%s.conditional.upper", tag, nm), cond(k, fall, +1))
    put(sprintf("tour.%s.%s.profile.lower", tag, nm), prof(k, fall, -1))
    put(sprintf("tour.%s.%s.profile.upper", tag, nm), prof(k, fall, +1))
  }
}
put("ci.level.5.02389", pchisq(2 * 5.02389, 1))
put("ci.level.1.92073", pchisq(2 * 1.92073, 1))

# ---- covariates: survival's ovarian data, a Weibull AFT on age and ECOG
o <- ovarian
write.table(data.frame(futime = o$futime, fustat = o$fustat,
                       age = format(o$age, scientific = FALSE, trim = TRUE),
                       ecog = o$ecog.ps),
            "tests/reference/readme_ovarian.txt", quote = FALSE, row.names = FALSE)
f2 <- survreg(Surv(futime, fustat) ~ age + ecog.ps, data = o, dist = "weibull")
b <- coef(f2); V2 <- vcov(f2); se2 <- sqrt(diag(V2))
put("ovarian.loglik", f2$loglik[2])
put("ovarian.intercept", b[1])
put("ovarian.age", b[2])
put("ovarian.ecog", b[3])
put("ovarian.Scale", f2$scale)
put("ovarian.se.intercept", se2[1])
put("ovarian.se.age", se2[2])
put("ovarian.se.ecog", se2[3])
put("ovarian.se.logScale", se2[4])
put("ovarian.cor.intercept.age", cov2cor(V2)[1, 2])
# in zav's parameters: scale = e^Intercept, shape = 1 / Scale
put("ovarian.zav.scale", exp(b[1]))
put("ovarian.zav.shape", 1 / f2$scale)
put("ovarian.zav.se.scale", exp(b[1]) * se2[1])
put("ovarian.zav.se.shape", se2[4] / f2$scale)
# age centred at 56 years: the same fit, a new intercept
o$agec <- o$age - 56
f3 <- survreg(Surv(futime, fustat) ~ agec + ecog.ps, data = o, dist = "weibull")
put("ovarian.centred.loglik", f3$loglik[2])
put("ovarian.centred.zav.scale", exp(coef(f3)[1]))
put("ovarian.centred.age", coef(f3)[2])

# Limits for zav's scale (e^Intercept) at the fall 5.02389: the others held
# at the estimates, against the profile (the others re-fitted).
ll2 <- function(p) {  # p = (log scale, age, ecog, log shape)
  lp <- p[1] + p[2] * o$age + p[3] * o$ecog.ps
  k <- exp(p[4]); z <- (o$futime / exp(lp))^k
  sum(ifelse(o$fustat > 0.5, log(k) - lp + (k - 1) * (log(o$futime) - lp) - z, -z))
}
m2 <- c(b, -log(f2$scale))
top <- ll2(m2)
c2 <- function(side) {
  f <- function(x) { p <- m2; p[1] <- x; ll2(p) - (top - 5.02389) }
  exp(uniroot(f, if (side < 0) c(m2[1] - 5, m2[1]) else c(m2[1], m2[1] + 5), tol = 1e-12)$root)
}
# the profile: survreg re-fits the others with the intercept held as an offset
p2 <- function(side) {
  f <- function(x) {
    g <- survreg(Surv(futime, fustat) ~ age + ecog.ps + offset(rep(x, nrow(o))) - 1,
                 data = o, dist = "weibull")
    g$loglik[2] - (top - 5.02389)
  }
  exp(uniroot(f, if (side < 0) c(m2[1] - 6, m2[1]) else c(m2[1], m2[1] + 8.5), tol = 1e-10)$root)
}
put("ovarian.scale.conditional.lower", c2(-1))
put("ovarian.scale.conditional.upper", c2(+1))
put("ovarian.scale.profile.lower", p2(-1))
put("ovarian.scale.profile.upper", p2(+1))

write.csv(out, "tests/reference/readme_ref.csv", row.names = FALSE, quote = FALSE)
