# Reference fits for tests/unit/guards.cpp: two models whose likelihood
# meets the log guards far from the estimates, fitted independently.
# Run: Rscript guards_ref.R (in this directory). Writes the data sets
# guards_poisson.txt and guards_weibull.txt and the values guards.csv.
set.seed(20261217)
out <- data.frame(model = character(), param = character(), value = numeric())
add <- function(model, param, value) out[nrow(out) + 1, ] <<- list(model, param, value)
tight <- list(reltol = 1e-15, maxit = 20000)

# 1. Poisson counts with rate exp(0.2 + 0.5 x), and one row far in the tail:
# a count of 76 where the fitted mean is about 1.5. Its log-probability at
# the maximum (about -200) lies between ln SMALLEST_LIKELIHOOD of the old
# guard (-70.9) and SMALLEST_LLIKELIHOOD (-706.8).
n <- 80
x <- round(runif(n, 0, 2), 3)
y <- rpois(n, exp(0.2 + 0.5 * x))
x <- c(x, 0)
y <- c(y, 76)
write.table(data.frame(y, x), "guards_poisson.txt", row.names = FALSE, col.names = FALSE)
g <- glm(y ~ x, family = poisson, control = glm.control(epsilon = 1e-14, maxit = 100))
# zav's rate is p exp(b1 x): p = exp(intercept), b1 the slope.
p <- exp(coef(g)[1]); b1 <- coef(g)[2]
se <- sqrt(diag(vcov(g)))
add("poisson", "p", p); add("poisson", "b1", b1); add("poisson", "loglik", logLik(g))
add("poisson", "p.se", p * se[1])  # delta method: d exp(a) = exp(a) da
add("poisson", "b1.se", se[2])
add("poisson", "tail.ll", dpois(76, p, log = TRUE))

# 2. Lifetimes in months, Weibull of shape k = 6 and scale a exp(b1 x)
# (a = 950, b1 = 0.08, x a 0/1 group), seen only past an entry age of 800
# to 1000 months (left truncation), right-censored at most 150 months after
# entry. Far below the estimate (a scale of 200, say) every row's survival
# at entry underflows to 0: the truncation window holds no probability.
n <- 60
xg <- rbinom(n, 1, 0.5)
entry <- round(runif(n, 800, 1000), 1)
sc <- 950 * exp(0.08 * xg)
tt <- sc * ((entry / sc)^6 + rexp(n))^(1 / 6)   # T given T > entry
cens <- entry + runif(n, 0, 150)
t <- round(pmin(tt, cens), 2)
d <- as.integer(tt <= cens)
write.table(data.frame(t, d, entry, xg), "guards_weibull.txt", row.names = FALSE, col.names = FALSE)
nll <- function(q, a = q[1], b1 = q[2], k = q[3]) {
  s <- a * exp(b1 * xg)
  lst <- pweibull(entry, k, s, lower.tail = FALSE, log.p = TRUE)
  v <- ifelse(d == 1, dweibull(t, k, s, log = TRUE), pweibull(t, k, s, lower.tail = FALSE, log.p = TRUE))
  -sum(v - lst)
}
o <- optim(c(900, 0, 5), nll, control = c(tight, list(parscale = c(100, 0.1, 1))))
for (i in 1:3) o <- optim(o$par, nll, method = "BFGS", control = c(tight, list(parscale = c(100, 0.1, 1))))
o <- optim(o$par, nll, control = c(tight, list(parscale = c(100, 0.1, 1))))
o <- optim(o$par, nll, method = "BFGS", control = c(tight, list(parscale = c(100, 0.1, 1))))
names(o$par) <- c("a", "b1", "k")
for (i in 1:3) add("weibull", names(o$par)[i], o$par[i])
add("weibull", "loglik", -o$value)
# Likelihood limits as zav defines them: one parameter moved, the others
# held at their estimates, where minus the log-likelihood has risen by
# CI_CHISQ = 5.02389 above its minimum.
rise <- 5.02389
lo <- c(100, -2, 0.5); hi <- c(3000, 2, 30)
for (i in 1:3) {
  f <- function(v) { q <- o$par; q[i] <- v; nll(q) - o$value - rise }
  w <- (hi[i] - lo[i])
  step <- c(200, 0.5, 3)[i]
  l <- o$par[i] - step; while (f(l) < 0) l <- l - step
  u <- o$par[i] + step; while (f(u) < 0) u <- u + step
  add("weibull", paste0(names(o$par)[i], ".lci"), uniroot(f, c(l, o$par[i]), tol = 1e-12)$root)
  add("weibull", paste0(names(o$par)[i], ".uci"), uniroot(f, c(o$par[i], u), tol = 1e-12)$root)
}
# The log-likelihood far below the estimate, where every window is empty:
# a scale of 200, the other parameters at their estimates.
add("weibull", "loglik.a200", -nll(c(200, o$par[2], o$par[3])))

out$value <- sprintf("%.12g", out$value)
write.csv(out, "guards.csv", row.names = FALSE, quote = FALSE)
