# The normal of tests/programs/model/hills_defects.case with its mean held
# at most 2: the sample mean (3.95) lies above the bound, so the constrained
# maximum has the mean on the bound and sd = sqrt(mean((x - 2)^2)); optim's
# bounded quasi-Newton method on the same likelihood agrees.
x <- c(1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 6.0, 7.5)
nll <- function(p) -sum(dnorm(x, p[1], p[2], log = TRUE))
f <- optim(c(0, 1), nll, method = "L-BFGS-B", lower = c(-10, 0.01), upper = c(2, 10),
           control = list(factr = 1e-2, pgtol = 0))
s <- sqrt(mean((x - 2)^2))
out <- c(sprintf("mean %.12f", 2), sprintf("sd %.12f", s),
         sprintf("loglik %.12f", sum(dnorm(x, 2, s, log = TRUE))),
         sprintf("optim sd %.12f loglik %.12f", f$par[2], -f$value))
writeLines(out, "cg_bound.txt")
