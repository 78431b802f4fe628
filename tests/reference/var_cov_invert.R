# Reference inverse for the Gauss-Jordan tests: a 4x4 matrix with zeros on
# the diagonal (so every pivot needs an interchange) and its inverse by
# R's solve(). Writes var_cov_invert.csv: i, j, a(i,j), inverse(i,j).
a <- matrix(c(0, 2, 1, 3,
              4, 0, 2, 1,
              1, 5, 0, 2,
              3, 1, 6, 0), 4, 4, byrow = TRUE)
b <- solve(a)
out <- expand.grid(j = 1:4, i = 1:4)[, c("i", "j")]
out$a <- a[cbind(out$i, out$j)]
out$inv <- b[cbind(out$i, out$j)]
write.csv(out, "var_cov_invert.csv", row.names = FALSE)
