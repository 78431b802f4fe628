# Reference values of the count laws at large counts (tests/unit/num_countlaws.cpp).
# Base R has no Thomas, log-series or Zipf law, so the values are worked out
# here by hand from their definitions, in logarithms:
# - Thomas: P(k) = e^-A sum_j (A^j / j!) e^(-jB) (jB)^(k-j) / (k-j)!, every term
#   from lgamma, added with the largest factored out.
# - Zipf survival: S(k) = sum_{j>k} j^-s / zeta(s), s = A + 1, the tail summed
#   directly up to 10^7 terms past k and the rest by its integral, zeta(2) =
#   pi^2 / 6 and zeta(3) from a long direct sum.
options(digits = 17)
thomas <- function(k, A, B) {
  j <- 1:k
  lg <- j * log(A) - lgamma(j + 1) - j * B + (k - j) * log(j * B) - lgamma(k - j + 1)
  m <- max(lg)
  exp(m - A + log(sum(exp(lg - m))))
}
zeta3 <- sum(as.numeric(1:1e7)^-3) + 0.5e-14  # tail beyond 1e7: ~1/(2 n^2)
zipf_sdf <- function(k, s, z) {
  j <- k + 1:1e7
  tail <- sum(j^-s) + (k + 1e7 + 0.5)^(1 - s) / (s - 1)
  tail / z
}
rows <- rbind(
  data.frame(law = "thomas_pdf", k = 5000, a = 1000, b = 4, value = thomas(5000, 1000, 4)),
  data.frame(law = "thomas_pdf", k = 6000, a = 2, b = 3000, value = thomas(6000, 2, 3000)),
  data.frame(law = "thomas_pdf", k = 5000, a = 1200, b = 3, value = thomas(5000, 1200, 3)),
  data.frame(law = "zipf_sdf", k = 2147483647, a = 1, b = 0, value = zipf_sdf(2147483647, 2, pi^2 / 6)),
  data.frame(law = "zipf_sdf", k = 2000000, a = 1, b = 0, value = zipf_sdf(2000000, 2, pi^2 / 6)),
  data.frame(law = "zipf_sdf", k = 5000000, a = 2, b = 0, value = zipf_sdf(5000000, 3, zeta3))
)
write.csv(rows, "countlaws.csv", row.names = FALSE, quote = FALSE)
