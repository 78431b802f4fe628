# The Pareto II (Lomax) fit of fitdistrplus's danishuni losses (2167 Danish
# fire losses, millions of kroner), the fit that ends with an overflow when
# the likelihood meets B^(B+1) of a frailty shape above about 141 on its way.
# Run from this directory:  Rscript tails_lifetime_danishuni.R
# (needs fitdistrplus and actuar). Writes the losses, one a line, to
# tails_lifetime_danishuni.dat and the maximum-likelihood estimates to
# tails_lifetime_fit.txt (param,value): zav's GAMMAFRAIL has rate A and
# shape B, S = (B/(AT + B))^B, the Lomax law with shape B and scale B/A.
suppressMessages({
  library(fitdistrplus)
  library(actuar)
})
data(danishuni)
x <- danishuni$Loss
writeLines(sprintf("%.17g", x), "tails_lifetime_danishuni.dat")

# The profile in the scale: for a scale s the best shape is n / sum(log1p(x/s)).
n <- length(x)
shape_of <- function(s) n / sum(log1p(x / s))
ll <- function(shape, s) sum(dpareto(x, shape, s, log = TRUE))
prof <- function(ls) -ll(shape_of(exp(ls)), exp(ls))
o <- optimize(prof, c(log(1), log(1e3)), tol = 1e-12)
s <- exp(o$minimum); shape <- shape_of(s)
# fitdistrplus's own fit agrees (its optimiser stops earlier)
f <- fitdist(x, "pareto", start = list(shape = 10, scale = 10))
cat(f$loglik, ll(shape, s), f$estimate, shape, s, "\n")
stopifnot(abs(f$loglik - ll(shape, s)) < 1e-4, ll(shape, s) >= f$loglik)
stopifnot(abs(f$estimate[["shape"]] / shape - 1) < 2e-3)
out <- data.frame(param = c("A", "B", "loglik"),
                  value = sprintf("%.12g", c(shape / s, shape, ll(shape, s))))
write.csv(out, "tails_lifetime_fit.txt", row.names = FALSE, quote = FALSE)
print(out)
