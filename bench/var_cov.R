# R's side of bench/var_cov.cpp: the same two data sets and likelihoods, timed
# for optimHess (the observed information) and for the likelihood limits of
# every parameter by uniroot on the objective with the others held at their
# values (the rise CI_CHISQ = 5.02389), from the same parameter values.
chisq <- 5.02389
timeit <- function(label, f, p) {
  n <- 0; g <- function(q) { n <<- n + 1; f(q) }
  t <- system.time(h <- optimHess(p, g))[["elapsed"]]
  cat(sprintf("varcov_R_%s_optimHess %d evals %.3f s\n", label, n, t))
  n <- 0
  target <- f(p) + chisq
  t <- system.time(for (i in seq_along(p)) for (side in c(-1, 1)) {
    h1 <- function(v) { q <- p; q[i] <- v; g(q) - target }
    w <- 0.01 * max(abs(p[i]), 0.01)
    while (h1(p[i] + side * w) < 0) w <- w * 4
    uniroot(h1, sort(c(p[i], p[i] + side * w)), tol = 1e-8 * max(abs(p[i]), 1))
  })[["elapsed"]]
  cat(sprintf("varcov_R_%s_limits %d evals %.3f s\n", label, n, t))
}
n <- 100000; u <- ((1:n) - 0.5) / n; x <- 3 * (-log1p(-u))^(1 / 1.7)
timeit("weibull_100k", function(p) -sum(log(p[1] / p[2]) + (p[1] - 1) * log(x / p[2]) - (x / p[2])^p[1]), c(1.7, 3))
n <- 10000; i <- 1:n
X <- sapply(1:8, function(j) sin(i * j)); y <- 1 + 0.5 * rowSums(X) + 0.8 * sin(7.3 * i + 1)
f <- function(p) { r <- (y - p[1] - X %*% p[2:9]) / p[10]; -sum(-0.5 * r^2 - log(p[10]) - 0.5 * log(2 * pi)) }
timeit("regression10_10k", f, c(1, rep(0.5, 8), 0.8 / sqrt(2)))
