# Reference values for the elementary, complex and calendar routines of the
# numeric library (tests/unit/num_mathlib_*.cpp read the CSVs; the test run
# itself needs no R). Run from this directory:  Rscript mathlib_ref.R
options(digits = 17)
fmt <- function(v) trimws(formatC(v, digits = 17, format = "g"))

# Real functions: name, x, y (second argument or 0), value.
real_rows <- list()
add <- function(name, x, y, v) real_rows[[length(real_rows) + 1]] <<- data.frame(name = name, x = fmt(x), y = fmt(y), value = fmt(v))
for (x in c(1e-300, 1e-10, 0.001, 0.5, 1, 2.718281828459045, 10, 1234.5, 1e300)) {
  add("log", x, 0, log(x)); add("log10", x, 0, log10(x))
}
for (x in c(0.5, 8, 1000)) for (b in c(2, 10, 0.5)) add("logbase", x, b, log(x) / log(b))
for (p in c(1e-12, 0.01, 0.25, 0.5, 0.9, 0.999999)) add("logit", p, 0, qlogis(p))
for (x in c(-800, -710, -40, -3, -0.5, 0, 0.5, 3, 40, 710, 800)) {
  add("logistic_true", x, 0, plogis(x)); add("logistic_false", x, 0, plogis(-x))
  add("tanh", x, 0, tanh(x))
}
for (x in c(-30, -2, -0.75, -1e-5, 1e-5, 0.3, 1, 5, 100, 700)) {
  add("sinh", x, 0, sinh(x)); add("cosh", x, 0, cosh(x))
  add("asinh", x, 0, asinh(x))
}
for (x in c(-800, -30, -0.7, 0.7, 30, 800)) {
  add("coth", x, 0, 1 / tanh(x)); add("sech", x, 0, 1 / cosh(x)); add("csch", x, 0, 1 / sinh(x))
}
for (x in c(1, 1.5, 10, 1e6)) add("acosh", x, 0, acosh(x))
for (x in c(-0.999, -0.5, 0, 0.25, 0.9)) add("atanh", x, 0, atanh(x))
for (x in c(-1, -0.6, -1e-3, 0, 0.3, 0.99, 1)) { add("asin", x, 0, asin(x)); add("acos", x, 0, acos(x)) }
for (x in c(-50, -1, -0.2, 0.2, 1, 3, 1e10)) {
  add("atan", x, 0, atan(x)); add("acot", x, 0, atan(1 / x))
}
for (x in c(-2, -1.1, 1.1, 3)) { add("asec", x, 0, acos(1 / x)); add("acsc", x, 0, asin(1 / x)) }
for (x in c(-3, -1, -0.4, 0.1, 1, 1.5, 2, 4)) {
  add("tan", x, 0, tan(x)); add("sec", x, 0, 1 / cos(x)); add("csc", x, 0, 1 / sin(x)); add("cot", x, 0, 1 / tan(x))
}
pw <- rbind(c(2, 0.5), c(2, 10), c(2, -3), c(10, -2), c(1.5, 2.5), c(0.3, 7.25), c(-2, 3), c(-2, 4),
            c(-1.5, -3), c(1.0001, 32767), c(0.999, 40000), c(-0.999, 40001), c(-0.999, 40000), c(3, 1e-8), c(1e10, 0.1))
for (i in seq_len(nrow(pw))) add("pwr", pw[i, 1], pw[i, 2], pw[i, 1]^pw[i, 2])
for (x in c(0.01, 2, 1e100)) add("sqrt", x, 0, sqrt(x))
real <- do.call(rbind, real_rows)
write.csv(real, "mathlib_elem.csv", row.names = FALSE, quote = FALSE)

# Complex functions: name, re, im, value re, value im (and the exponent for
# powers in w_re, w_im).
cx_rows <- list()
addc <- function(name, z, v, w = 0+0i) cx_rows[[length(cx_rows) + 1]] <<- data.frame(
  name = name, re = fmt(Re(z)), im = fmt(Im(z)), w_re = fmt(Re(w)), w_im = fmt(Im(w)), v_re = fmt(Re(v)), v_im = fmt(Im(v)))
zs <- c(0.5+0.25i, -1.5+2i, 2-0.75i, -0.3-0.4i, 3+1e-3i, 0.1+4i)
for (z in zs) {
  addc("exp", z, exp(z)); addc("ln", z, log(z)); addc("sqrt", z, sqrt(z))
  addc("sin", z, sin(z)); addc("cos", z, cos(z)); addc("tan", z, tan(z))
  addc("asin", z, asin(z)); addc("acos", z, acos(z)); addc("atan", z, atan(z))
  addc("sinh", z, sinh(z)); addc("cosh", z, cosh(z)); addc("tanh", z, tanh(z))
  addc("asinh", z, asinh(z)); addc("acosh", z, acosh(z)); addc("atanh", z, atanh(z))
  addc("cot", z, 1 / tan(z)); addc("sec", z, 1 / cos(z)); addc("csc", z, 1 / sin(z))
  addc("coth", z, 1 / tanh(z)); addc("sech", z, 1 / cosh(z)); addc("csch", z, 1 / sinh(z))
  addc("acot", z, atan(1 / z)); addc("asec", z, acos(1 / z)); addc("acsc", z, asin(1 / z))
  addc("acoth", z, atanh(1 / z)); addc("asech", z, acosh(1 / z)); addc("acsch", z, asinh(1 / z))
  addc("logit", z, log(z / (1 - z))); addc("logistic", z, exp(z) / (1 + exp(z)))
}
for (w in c(0.5+0i, 2+0i, -1.5+0.5i, 0.25-2i)) for (z in zs) addc("pwr", z, z^w, w)
cx <- do.call(rbind, cx_rows)
write.csv(cx, "mathlib_complex.csv", row.names = FALSE, quote = FALSE)

# Julian day numbers of Gregorian dates: R's Date counts days from
# 1970-01-01, whose Julian day number is 2440588.
set.seed(20261216)
days <- sort(unique(c(as.Date(c("1582-10-15", "1582-12-31", "1600-02-29", "1700-03-01", "1900-02-28",
                               "1900-03-01", "2000-01-01", "2000-02-29", "2000-12-31", "2010-01-15",
                               "2100-03-01", "2400-02-29", "9999-12-31")),
                      as.Date("1582-10-15") + sample(0:3000000, 600))))
jd <- data.frame(day = as.integer(format(days, "%d")), month = as.integer(format(days, "%m")),
                 year = as.integer(format(days, "%Y")), jd = as.numeric(days) + 2440588,
                 weekday = as.integer(format(days, "%w")) + 1, yday = as.integer(format(days, "%j")))
write.csv(jd, "mathlib_julian.csv", row.names = FALSE, quote = FALSE)
