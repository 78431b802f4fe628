# Reference values for the matrix probes of a survival model on times in
# seconds: an exponential model whose rate is about 4e-8 per second. The
# data (30 times, censored at 6e7 s) go to exp_seconds.txt (time, 1 for an
# event, 0 for a censored time); the values to exp_seconds_ref.csv (name,
# value with 17 significant digits):
#   rate     the maximum-likelihood rate, events / total time
#   ll       the log-likelihood there
#   se_hess  the standard error from optimHess of minus the hand-written
#            log-likelihood at the rate (step 1e-4 of the rate)
#   se_exact rate / sqrt(events), the analytic one
#   lo, up   the likelihood limits at a rise of 5.02389 (uniroot, tol 1e-15)
# Run: Rscript exp_seconds.R (in this directory).
set.seed(20250401)
n <- 30
x <- round(rexp(n, 4e-8))
d <- as.integer(x <= 6e7)
x <- pmin(x, 6e7)
write.table(data.frame(t = sprintf("%.0f", x), d = d), "exp_seconds.txt",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
nll <- function(p) -sum(d * log(p) - p * x)
rate <- sum(d) / sum(x)
h <- optimHess(rate, nll, control = list(ndeps = 1e-4 * rate))
rise <- 5.02389
g <- function(p) nll(p) - nll(rate) - rise
lo <- uniroot(g, c(rate * 1e-3, rate), tol = 1e-15 * rate)$root
up <- uniroot(g, c(rate, rate * 10), tol = 1e-15 * rate)$root
out <- data.frame(name = c("events", "rate", "ll", "se_hess", "se_exact", "lo", "up"),
                  value = sprintf("%.17g", c(sum(d), rate, -nll(rate), sqrt(1 / h[1, 1]),
                                             rate / sqrt(sum(d)), lo, up)))
write.csv(out, "exp_seconds_ref.csv", row.names = FALSE, quote = FALSE)
print(out)
