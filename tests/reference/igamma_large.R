# Reference values of the regularised incomplete gamma functions for large
# shapes, 500 to 1e12, at x = a + k sqrt(a) across the bulk and both tails
# (tests/unit/num_igamma_large.cpp reads the CSV).
# Run from this directory:  Rscript igamma_large.R
# Every value is written with 17 significant digits.

options(digits = 17)
out <- function(df, name) {
  for (n in names(df)) if (is.numeric(df[[n]])) df[[n]] <- sprintf("%.17g", df[[n]])
  write.csv(df, name, row.names = FALSE, quote = FALSE)
}

g <- expand.grid(k = c(-30, -10, -5, -2, -1, -0.1, 0, 0.1, 1, 2, 5, 10, 30),
                 a = c(500, 1000, 12345.5, 1e5, 1e6, 3e6, 1e7, 1e9, 1e10, 1e12))
g$x <- g$a + g$k * sqrt(g$a)
g <- g[g$x > 0, ]
# the points of the reported fault, and x = a + 1 where the two sides meet
g <- rbind(g, data.frame(k = NA, a = c(1e6, 1e6, 1e7), x = c(1e6, 1e6 + 1, 1e7 + 1)))
out(data.frame(a = g$a, x = g$x, p = pgamma(g$x, g$a), q = pgamma(g$x, g$a, lower.tail = FALSE)),
    "igamma_large.csv")
