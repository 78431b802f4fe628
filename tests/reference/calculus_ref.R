# Reference values for the calculus forms (tests/unit/calculus.cpp):
# integrals (integrate), first and second derivatives (symbolic, D),
# roots (uniroot) and minima (optimize) of a table of functions.
# Writes calculus.csv beside this script:  Rscript calculus_ref.R
# Columns: fn (the function's id, built the same way in the test), kind
# (integrate, deriv1, deriv2, zero, min), lo, hi (interval; for a
# derivative lo is the point), value.
fns <- list(
  f1  = quote(exp(-x^2)),
  f2  = quote(sin(x)),
  f3  = quote(1 / (1 + x^2)),
  f4  = quote(x^3 - 2 * x - 5),
  f5  = quote(sqrt(x)),
  f6  = quote(log(x)),
  f7  = quote(cos(x) - x),
  f9  = quote(x^4 - 3 * x),
  f10 = quote(exp(x) - 2 * x),
  f11 = quote(exp(-x^2) - 0.5)
)
fun <- function(id) { e <- fns[[id]]; function(x) eval(e, list(x = x)) }
rows <- list()
add <- function(fn, kind, lo, hi, value) {
  rows[[length(rows) + 1]] <<- data.frame(fn = fn, kind = kind, lo = lo, hi = hi, value = value)
}
# Rows are lists, not vectors, so the numbers keep every digit (pi).
integ <- list(list("f1", 0, 1), list("f2", 0, pi), list("f3", -1, 2), list("f4", 0, 2),
              list("f5", 0, 1), list("f6", 1, 3), list("f10", -1, 1.5))
for (r in integ) {
  lo <- r[[2]]; hi <- r[[3]]
  add(r[[1]], "integrate", lo, hi,
      integrate(fun(r[[1]]), lo, hi, rel.tol = 1e-13, abs.tol = 0, subdivisions = 1000L)$value)
}
derivs <- list(list("f1", 0.5), list("f2", 1), list("f3", 0.3), list("f4", 1.5), list("f6", 2),
               list("f10", 0.7))
for (r in derivs) {
  at <- r[[2]]; e <- fns[[r[[1]]]]
  d1 <- D(e, "x"); d2 <- D(d1, "x")
  add(r[[1]], "deriv1", at, at, eval(d1, list(x = at)))
  add(r[[1]], "deriv2", at, at, eval(d2, list(x = at)))
}
zeros <- list(list("f4", 2, 3), list("f7", 0, 1), list("f11", 0, 2))
for (r in zeros) {
  lo <- r[[2]]; hi <- r[[3]]
  add(r[[1]], "zero", lo, hi, uniroot(fun(r[[1]]), c(lo, hi), tol = 1e-15)$root)
}
mins <- list(list("f2", 3, 6), list("f9", 0, 2), list("f10", 0, 2))
for (r in mins) {
  lo <- r[[2]]; hi <- r[[3]]
  add(r[[1]], "min", lo, hi, optimize(fun(r[[1]]), c(lo, hi), tol = 1e-12)$minimum)
}
out <- do.call(rbind, rows)
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
for (col in c("lo", "hi", "value")) out[[col]] <- sprintf("%.17g", out[[col]])
write.csv(out, file.path(here, "calculus.csv"), row.names = FALSE, quote = FALSE)
