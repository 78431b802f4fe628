# Reference values for the vector statistics (tests/unit/vectlib.cpp):
# sums, means, variances and standard deviations, weighted and not, the
# default quantile estimator (R's type 6: h = (n + 1) q between order
# statistics), and the Harrell-Davis estimator computed from its definition
# with pbeta weights. Integer weights act as repeat counts, so the weighted
# quantiles are those of the data repeated by the weights.
# Run: Rscript vect_stats.R   (writes vect_data.csv and vect_stats.csv)
options(digits = 17)
sets <- list(
  small = list(x = c(3.1, -2.5, 7.25, 0.5, 4, 4, 10.125, -1),
               w = c(1, 2, 1, 3, 1, 0, 2, 1)),
  # large mean, small spread: sum of squares minus n mean^2 cancels here
  bigmean = list(x = 1e9 + c(0.1, 0.25, 0.3, 0.45, 0.5, 0.65, 0.7, 0.05, 0.95, 0.15),
                 w = c(2, 1, 1, 3, 1, 2, 1, 1, 1, 2)),
  ties = list(x = c(5, 1, 3, 3, 3, 8, 2), w = c(1, 1, 1, 1, 1, 1, 1))
)
data_rows <- NULL
rows <- NULL
add <- function(set, stat, q, v) {
  rows <<- rbind(rows, data.frame(set = set, stat = stat, q = q, value = sprintf("%.17g", v)))
}
hd <- function(x, q) {
  x <- sort(x); n <- length(x)
  a <- (n + 1) * q; b <- (n + 1) * (1 - q)
  i <- seq_len(n)
  sum((pbeta(i / n, a, b) - pbeta((i - 1) / n, a, b)) * x)
}
for (nm in names(sets)) {
  x <- sets[[nm]]$x; w <- sets[[nm]]$w
  data_rows <- rbind(data_rows, data.frame(set = nm, i = seq_along(x),
                                           x = sprintf("%.17g", x), w = sprintf("%.17g", w)))
  W <- sum(w)
  add(nm, "sum", NA, sum(x)); add(nm, "sumsq", NA, sum(x^2))
  add(nm, "mean", NA, mean(x)); add(nm, "var", NA, var(x)); add(nm, "sd", NA, sd(x))
  add(nm, "min", NA, min(x)); add(nm, "max", NA, max(x))
  m <- sum(w * x) / W
  add(nm, "wsum", NA, sum(w * x)); add(nm, "wsumsq", NA, sum(w * x^2))
  add(nm, "wmean", NA, m)
  add(nm, "wvar", NA, sum(w * (x - m)^2) / (W - 1))
  add(nm, "wsd", NA, sqrt(sum(w * (x - m)^2) / (W - 1)))
  for (q in c(0, 0.1, 0.25, 0.5, 0.75, 0.9, 1)) {
    add(nm, "quantile", q, quantile(x, q, type = 6, names = FALSE))
    add(nm, "wquantile", q, quantile(rep(x, w), q, type = 6, names = FALSE))
  }
  for (q in c(0.1, 0.25, 0.5, 0.75, 0.9)) {
    add(nm, "hd", q, hd(x, q))
    add(nm, "whd", q, hd(rep(x, w), q))
  }
}
write.csv(data_rows, "vect_data.csv", row.names = FALSE, quote = FALSE)
write.csv(rows, "vect_stats.csv", row.names = FALSE, quote = FALSE, na = "")
