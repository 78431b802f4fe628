# Reference values for the variance, delta-method and confidence-limit tests
# (tests/unit/var_cov_model.cpp). Two data sets and their likelihoods, the
# maximum-likelihood estimates, and:
#   - the observed information by analytic second derivatives (normal) and
#     by optimHess (Weibull), inverted: the method-2 variance matrix;
#   - the outer product of the analytic per-row scores, inverted; and the
#     same outer product formed from forward differences of the per-row
#     log-likelihoods with the steps the variance module's step search
#     chooses (the search written out again here), inverted;
#   - the likelihood limits where minus the log-likelihood has risen by
#     CI_CHISQ, the other parameter held at its estimate (uniroot);
#   - delta-method standard errors of exp(a), a*b and a/b, analytic and with
#     the module's forward differences (step sqrt(v_ii) * DIST_DX_SCALE).
# Writes var_cov_data_normal.csv, var_cov_data_weibull.csv,
# var_cov_data_wcens.csv and var_cov_ref.csv (name, value with 17 significant digits).
set.seed(20261216)
xn <- rnorm(200, 5, 2)
xw <- rweibull(300, shape = 1.7, scale = 3)
write.csv(data.frame(x = sprintf("%.17g", xn)), "var_cov_data_normal.csv", row.names = FALSE, quote = FALSE)
write.csv(data.frame(x = sprintf("%.17g", xw)), "var_cov_data_weibull.csv", row.names = FALSE, quote = FALSE)

chisq <- 5.02389
out <- list()
put <- function(name, v) out[[name]] <<- v

# Per-row log-likelihoods and minus the total.
lrow_n <- function(p, x) -0.5 * ((x - p[1]) / p[2])^2 - log(p[2]) - 0.5 * log(2 * pi)
lrow_w <- function(p, x) log(p[1] / p[2]) + (p[1] - 1) * log(x / p[2]) - (x / p[2])^p[1]
nll <- function(lrow, x) function(p) -sum(lrow(p, x))

# The step search: a step per parameter that changes the objective by
# between 0.01 and 0.3 (settings DX_START, DX_TOOBIG, DX_TOOSMALL, DX_MAXITS).
steps <- function(f, p) {
  f0 <- f(p); sq <- sqrt(.Machine$double.eps)
  sapply(seq_along(p), function(i) {
    dx <- 0.05; its <- 0
    repeat {
      its <- its + 1
      q <- p; q[i] <- p[i] + dx
      d <- abs(f0 - f(q)); done <- FALSE
      if (d > 0.3) { dx <- dx - dx * 0.5; if (abs(dx) <= sq) { dx <- sign(dx) * sq; done <- TRUE } }
      else if (d >= 0.01) done <- TRUE
      else dx <- dx * 0.5 + dx
      if (its > 12) done <- TRUE
      if (done) break
    }
    dx
  })
}
opg_fd <- function(lrow, x, p) {
  dx <- steps(nll(lrow, x), p)
  l0 <- lrow(p, x)
  s <- sapply(seq_along(p), function(i) { q <- p; q[i] <- q[i] + dx[i]; (lrow(q, x) - l0) / dx[i] })
  solve(crossprod(s))
}
limits <- function(f, p, i) {
  target <- f(p) + chisq
  g <- function(v) { q <- p; q[i] <- v; f(q) - target }
  se <- 1
  up <- uniroot(g, c(p[i], p[i] + 50), tol = 1e-13)$root
  lo <- uniroot(g, c(if (i == 2 || lrow_name == "w") 1e-9 else p[i] - 50, p[i]), tol = 1e-13)$root
  c(lo, up)
}
putmat <- function(prefix, m) for (i in 1:nrow(m)) for (j in 1:ncol(m)) put(sprintf("%s_%d_%d", prefix, i, j), m[i, j])

# ---- normal: closed-form estimates, analytic information
mu <- mean(xn); s <- sqrt(mean((xn - mu)^2)); p <- c(mu, s); n <- length(xn)
put("n_mu", mu); put("n_s", s); put("n_ll", sum(lrow_n(p, xn)))
putmat("n_v2", solve(matrix(c(n / s^2, 0, 0, 2 * n / s^2), 2)))
sc <- cbind((xn - mu) / s^2, -1 / s + (xn - mu)^2 / s^3)
putmat("n_v1", solve(crossprod(sc)))
putmat("n_v1fd", opg_fd(lrow_n, xn, p))
lrow_name <- "n"
for (i in 1:2) { l <- limits(nll(lrow_n, xn), p, i); put(sprintf("n_lo_%d", i), l[1]); put(sprintf("n_up_%d", i), l[2]) }
# the optimHess check of the analytic matrix
put("n_v2_optimhess_11", solve(optimHess(p, nll(lrow_n, xn)))[1, 1])

# delta method of exp(a), a*b, a/b with a = mu, b = s and the analytic
# method-2 matrix V
V <- solve(matrix(c(n / s^2, 0, 0, 2 * n / s^2), 2))
gs <- list(exp = function(a, b) exp(a), prod = function(a, b) a * b, ratio = function(a, b) a / b)
grads <- list(exp = function(a, b) c(exp(a), 0), prod = function(a, b) c(b, a), ratio = function(a, b) c(1 / b, -a / b^2))
for (k in names(gs)) {
  g <- grads[[k]](mu, s)
  put(paste0("d_", k, "_value"), gs[[k]](mu, s))
  put(paste0("d_", k, "_se"), sqrt(drop(t(g) %*% V %*% g)))
  h <- sqrt(diag(V)) * 0.25
  f0 <- gs[[k]](mu, s)
  gf <- c((gs[[k]](mu + h[1], s) - f0) / h[1], (gs[[k]](mu, s + h[2]) - f0) / h[2])
  put(paste0("d_", k, "_sefd"), sqrt(drop(t(gf) %*% V %*% gf)))
}

# ---- Weibull (shape k, scale l): optim estimates, optimHess information
fw <- nll(lrow_w, xw)
o <- optim(c(1.5, 2.5), fw, method = "BFGS", control = list(reltol = 1e-15, maxit = 1000),
           gr = function(p) { k <- p[1]; l <- p[2]; z <- xw / l
             -c(sum(1 / k + log(z) - z^k * log(z)), sum(-k / l + k * z^k / l)) })
p <- o$par
put("w_k", p[1]); put("w_l", p[2]); put("w_ll", -o$value)
putmat("w_v2", solve(optimHess(p, fw, control = list(ndeps = c(1e-5, 1e-5)))))
putmat("w_v1fd", opg_fd(lrow_w, xw, p))
lrow_name <- "w"
for (i in 1:2) { l <- limits(fw, p, i); put(sprintf("w_lo_%d", i), l[1]); put(sprintf("w_up_%d", i), l[2]) }

# ---- censored Weibull as a PDF term of a MODEL (scale a, shape b): optim
# estimates (checked against survreg), optimHess information, limits
library(survival)
set.seed(77)
tt <- rweibull(150, shape = 1.4, scale = 10); cc <- runif(150, 2, 25)
tw <- pmin(tt, cc); st <- as.numeric(tt <= cc)
write.csv(data.frame(t = sprintf("%.17g", tw), status = st),
          "var_cov_data_wcens.csv", row.names = FALSE, quote = FALSE)
lrow_c <- function(p, x) ifelse(st == 1, dweibull(x, p[2], p[1], log = TRUE), pweibull(x, p[2], p[1], lower.tail = FALSE, log.p = TRUE))
fc <- nll(lrow_c, tw)
o <- optim(c(9, 1.2), fc, method = "Nelder-Mead", control = list(reltol = 1e-14, maxit = 5000))
o <- optim(o$par, fc, method = "BFGS", control = list(reltol = 1e-16, maxit = 1000, ndeps = c(1e-6, 1e-6)))
sr <- survreg(Surv(tw, st) ~ 1, dist = "weibull")
stopifnot(abs(exp(coef(sr)[[1]]) / o$par[1] - 1) < 1e-6, abs(1 / sr$scale / o$par[2] - 1) < 1e-6)
p <- o$par
put("c_a", p[1]); put("c_b", p[2]); put("c_ll", -o$value)
putmat("c_v2", solve(optimHess(p, fc, control = list(ndeps = c(1e-5, 1e-5)))))
lrow_name <- "w"
for (i in 1:2) { l <- limits(fc, p, i); put(sprintf("c_lo_%d", i), l[1]); put(sprintf("c_up_%d", i), l[2]) }
# survival, density and hazard at t = 5 with their delta-method errors
# (forward differences, step sqrt(v_ii) * 0.25) from R's matrix
Vc <- solve(optimHess(p, fc, control = list(ndeps = c(1e-5, 1e-5))))
sfh <- function(q) { S <- pweibull(5, q[2], q[1], lower.tail = FALSE); f <- dweibull(5, q[2], q[1]); c(S, f, f / S) }
v0 <- sfh(p); h <- sqrt(diag(Vc)) * 0.25
D <- sapply(1:2, function(i) { q <- p; q[i] <- q[i] + h[i]; (sfh(q) - v0) / h[i] })
se <- sqrt(rowSums((D %*% Vc) * D))
for (k in 1:3) { put(paste0("c_dist_", c("s", "f", "h")[k]), v0[k]); put(paste0("c_dist_se_", c("s", "f", "h")[k]), se[k]) }

write.csv(data.frame(name = names(out), value = sprintf("%.17g", unlist(out))), "var_cov_ref.csv",
          row.names = FALSE, quote = FALSE)
