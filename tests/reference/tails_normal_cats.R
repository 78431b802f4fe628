# The bivariate normal fitted to exact pairs: body and heart weights of the
# cats of MASS (Fisher 1947), the closed-form maximum-likelihood estimates
# (the means, the deviations with divisor n, the correlation) and the
# log-likelihood at them. Writes the data (tails_normal_cats.txt, one pair a
# line) and the estimates (tails_normal_cats.out) that the case
# tests/programs/likelihood/bivnorm_fit.case checks.
# Run from this directory:  Rscript tails_normal_cats.R
library(MASS)
x <- cats$Bwt; y <- cats$Hwt; n <- length(x)
mx <- mean(x); my <- mean(y)
sx <- sqrt(sum((x - mx)^2) / n); sy <- sqrt(sum((y - my)^2) / n)
r <- sum((x - mx) * (y - my)) / (n * sx * sy)
ll <- sum(-log(2 * pi * sx * sy * sqrt(1 - r^2)) -
          ((x - mx)^2 / sx^2 - 2 * r * (x - mx) * (y - my) / (sx * sy) + (y - my)^2 / sy^2) /
          (2 * (1 - r^2)))
writeLines(sprintf("%.1f %.1f", x, y), "tails_normal_cats.txt")
writeLines(c("ux,sx,uy,sy,r,loglik",
             paste(sprintf("%.15g", c(mx, sx, my, sy, r, ll)), collapse = ",")),
           "tails_normal_cats.out")
