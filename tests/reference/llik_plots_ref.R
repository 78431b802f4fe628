# Reference values of the per-row likelihood table and the distribution table
# of one small fit: a normal model of five observations fitted by maximum
# likelihood. Writes llik_plots.csv beside this script.
#
# Per row: the log-likelihood at the estimates. Per time t: survival, density
# and hazard at the estimates, and their delta-method errors: the gradient by
# forward differences of step sqrt(V[j, j]) / 4 per parameter (the program's
# step at its default DIST_DX_SCALE of 0.25), V the inverse of the observed
# information (the program's second information method), here from R's
# optimHess of the same negative log-likelihood.
x <- c(1.2, 2.0, 2.9, 3.1, 4.4)
nll <- function(p) -sum(dnorm(x, p[1], p[2], log = TRUE))
fit <- optim(c(1, 1), nll, method = "L-BFGS-B", lower = c(-10, 0.1), upper = c(10, 10),
             control = list(factr = 1, pgtol = 0))
p <- fit$par
# The closed form of the estimates; optim only confirms them.
mu <- mean(x)
s <- sqrt(mean((x - mu)^2))
stopifnot(abs(p[1] - mu) < 1e-6, abs(p[2] - s) < 1e-6)
p <- c(mu, s)
ll <- dnorm(x, mu, s, log = TRUE)
V <- solve(optimHess(p, nll))
# The observed information of the normal at its estimates is diag(n, 2n) / s^2.
stopifnot(max(abs(V - diag(c(s^2 / 5, s^2 / 10)))) < 1e-6)
dx <- sqrt(diag(V)) * 0.25
S <- function(t, p) pnorm(t, p[1], p[2], lower.tail = FALSE)
f <- function(t, p) dnorm(t, p[1], p[2])
h <- function(t, p) f(t, p) / S(t, p)
se <- function(g, t) {
  d <- sapply(1:2, function(j) {
    q <- p
    q[j] <- q[j] + dx[j]
    (g(t, q) - g(t, p)) / dx[j]
  })
  sqrt(sum(d * (V %*% d)))
}
rows <- data.frame(kind = "row", key = seq_along(x), v1 = ll, v2 = NA, v3 = NA, v4 = NA,
                   v5 = NA, v6 = NA)
ts <- c(1, 2, 3, 4)
dist <- data.frame(kind = "time", key = ts, v1 = S(ts, p), v2 = sapply(ts, function(t) se(S, t)),
                   v3 = f(ts, p), v4 = sapply(ts, function(t) se(f, t)), v5 = h(ts, p),
                   v6 = sapply(ts, function(t) se(h, t)))
out <- rbind(rows, dist)
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
write.csv(out, file.path(here, "llik_plots.csv"), row.names = FALSE, quote = FALSE)
