# The Weibull law's survival, density and their logarithms (WEIBULL(t, scale,
# shape)) at points reaching both tails, for tests/unit/dist_tails.cpp:
# writes tails_weibull.csv (family,fn,x,p1,p2,p3,p4,p5,expected,rtol; p1 the
# scale, p2 the shape). R's dweibull and pweibull with log = TRUE,
# lower.tail = FALSE, log.p = TRUE. S and f rows only where z = (x/scale)^shape
# stays below 700 (the value forms compute e^(shape ln(x/scale)) on the way);
# the logarithms everywhere, infinite where ln S is below the double range.
# ln f in logarithms: dweibull(log = TRUE) forms (x/scale)^(shape - 1) as a
# value first, which underflows for large shapes far below the scale; the
# same logarithm is taken here from its terms (it agrees with dweibull to
# 1e-14 wherever dweibull's is finite, checked below).
lnf <- function(x, a, b) log(b) - log(a) + (b - 1) * log(x / a) - (x / a)^b
rows <- list()
add <- function(fn, x, a, b, v, tol) {
  rows[[length(rows) + 1]] <<- data.frame(family = "WEIBULL", fn = fn, x = x, p1 = a, p2 = b,
                                           p3 = 0, p4 = 0, p5 = 0, expected = v, rtol = tol)
}
for (a in c(1e-10, 1, 3, 1e10)) for (b in c(1e-3, 0.5, 1, 1.7, 10, 1e4)) {
  for (r in c(1e-12, 1e-5, 0.01, 0.5, 1, 1.5, 3, 30, 1e3)) {
    x <- as.numeric(sprintf("%.17g", a * r))  # the point as the table gives it
    z <- (x / a)^b
    if (z < 700) {
      add("S", x, a, b, pweibull(x, b, a, lower.tail = FALSE), 1e-10)
      add("f", x, a, b, dweibull(x, b, a), 1e-10)
    }
    add("lnS", x, a, b, pweibull(x, b, a, lower.tail = FALSE, log.p = TRUE), 1e-13)
    add("lnf", x, a, b, lnf(x, a, b), 1e-13)
  }
}
# The origin and below: S = 1; f = 0 above shape 1, 1 / scale at shape 1.
for (b in c(1, 1.7)) for (x in c(0, -1)) {
  add("lnS", x, 3, b, 0, 1e-13)
  add("lnf", x, 3, b, dweibull(x, b, 3, log = TRUE), 1e-13)
}
out <- do.call(rbind, rows)
d <- out[out$fn == "lnf" & out$x > 0, ]
r <- dweibull(d$x, d$p2, d$p1, log = TRUE)
ok <- is.finite(r) & is.finite(d$expected)
stopifnot(all(abs(r[ok] - d$expected[ok]) <= 1e-14 * pmax(1, abs(r[ok]))))
g <- function(v) sprintf("%.17g", v)
lines <- c("family,fn,x,p1,p2,p3,p4,p5,expected,rtol",
           paste(out$family, out$fn, g(out$x), g(out$p1), g(out$p2), 0, 0, 0,
                 sub("^(-?)Inf$", "\\1Inf", g(out$expected)), out$rtol, sep = ","))
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
writeLines(lines, file.path(here, "tails_weibull.csv"))
