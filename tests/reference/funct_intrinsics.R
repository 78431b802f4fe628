# Reference values for the real and complex intrinsic functions of the
# evaluator. Each row: the expression as written in a zav program, and the
# value R computes for it (real and imaginary part, %.17g). The unit test
# tests/unit/funct_intrinsics.cpp parses each expression, evaluates it and
# compares. Run from the repository root:
#   Rscript tests/reference/funct_intrinsics.R
# Functions without an R counterpart use the closed form written beside them.
rows <- list()
# tol: the relative agreement asked for. 1e-9 by default; the Bessel
# functions (polynomial fits good to about 1e-8) and the normal quantile
# (a rational approximation good to about 1.5e-8) get 1e-7.
r <- function(expr, value, tol = 1e-9) rows[[length(rows) + 1]] <<- list(expr, Re(value), Im(value), tol)

# ---- trigonometric and hyperbolic, with their inverses
x <- 0.7
r("SIN(0.7)", sin(x)); r("COS(0.7)", cos(x)); r("TAN(0.7)", tan(x))
r("COT(0.7)", 1 / tan(x)); r("SEC(0.7)", 1 / cos(x)); r("CSC(0.7)", 1 / sin(x))
r("ARCSIN(0.7)", asin(x)); r("ARCCOS(-0.7)", acos(-x)); r("ARCTAN(-3.5)", atan(-3.5))
r("ARCCOT(-1)", -pi / 4); r("ARCCOT(2.5)", atan(1 / 2.5))
r("ARCSEC(2.5)", acos(1 / 2.5)); r("ARCCSC(2.5)", asin(1 / 2.5))
r("SINH(-1.3)", sinh(-1.3)); r("COSH(1.3)", cosh(1.3)); r("TANH(0.4)", tanh(0.4))
r("COTH(0.4)", 1 / tanh(0.4)); r("SECH(0.4)", 1 / cosh(0.4)); r("CSCH(0.4)", 1 / sinh(0.4))
r("ARCSINH(-2)", asinh(-2)); r("ARCCOSH(2)", acosh(2)); r("ARCTANH(0.5)", atanh(0.5))
r("ARCCOTH(2)", atanh(1 / 2)); r("ARCSECH(0.5)", acosh(1 / 0.5)); r("ARCCSCH(0.5)", asinh(1 / 0.5))

# ---- logarithms, exponential, powers, roots
r("EXP(1.5)", exp(1.5)); r("LN(10)", log(10)); r("LOG(10)", log(10))
r("LOG10(100)", 2); r("LOG10(2)", log10(2)); r("LOGBASE(8, 2)", 3); r("LOGBASE(10, 3)", log(10, 3))
r("SQR(1.5)", 2.25); r("SQRT(2)", sqrt(2)); r("INVERT(4)", 0.25)
r("2 ^ 0.5", sqrt(2)); r("POWER(2, 10)", 1024); r("2 ^ 3 ^ 2", 64); r("-2 ^ 2", 4)
r("ROOT(27, 3)", 3); r("ROOT(10, 4)", 10^(1 / 4))
r("7.5 / 2", 3.75); r("DIVIDE(1, 8)", 0.125)

# ---- rounding, parts, signs
r("INT(-2.7)", -2); r("FRAC(-2.75)", -0.75); r("FLOOR(-2.5)", -3); r("CEIL(-2.5)", -2)
r("REMAINDER(7.5, 2)", 7.5 - 2 * trunc(7.5 / 2)); r("REMAINDER(-7, 3)", -1)
r("MIN(2.5, -1)", -1); r("MAX(2.5, -1)", 2.5); r("SIGN(2.5, -1)", -2.5); r("SIGN(-2.5, 0)", 2.5)
r("COMP(0.3)", 0.7); r("COMP(-0.3)", -0.7); r("COMPN(3, 10)", 7); r("COMPN(-3, 10)", -7)
r("DEC(2.5)", 1.5); r("INC(2.5)", 3.5); r("NEGATE(2.5)", -2.5)
r("ADD(1.5, 2)", 3.5); r("SUBTRACT(1.5, 2)", -0.5); r("MULTIPLY(1.5, 2)", 3)
r("1.5 + 2 * 3 - 1", 6.5); r("ABS(-2.5)", 2.5); r("ABS(3+4i)", 5)
r("STANDARDIZE(7, 1, 2)", 3); r("MIX(0.25, 8, 4)", 5)

# ---- special functions
r("GAMMA(4.5)", gamma(4.5)); r("LNGAMMA(50)", lgamma(50)); r("BETA(2.5, 1.5)", beta(2.5, 1.5))
r("ZETA(2)", pi^2 / 6); r("ZETA(4)", pi^4 / 90)
r("ERF(0.5)", 2 * pnorm(0.5 * sqrt(2)) - 1); r("ERFC(0.5)", 2 * pnorm(-0.5 * sqrt(2)))
r("FACT(10)", factorial(10)); r("LNFACT(30)", lfactorial(30))
r("COMB(10, 3)", choose(10, 3)); r("PERMUTATIONS(10, 3)", factorial(10) / factorial(7))
r("BESSELJ(0, 2.5)", besselJ(2.5, 0), 1e-7); r("BESSELJ(3, 2.5)", besselJ(2.5, 3), 1e-7)
r("BESSELY(1, 2.5)", besselY(2.5, 1), 1e-7); r("BESSELI(2, 1.5)", besselI(1.5, 2), 1e-7)
r("BESSELK(1, 1.5)", besselK(1.5, 1), 1e-7)
r("IGAMMA(2.5, 1.5)", pgamma(1.5, 2.5)); r("IGAMMAC(2.5, 1.5)", pgamma(1.5, 2.5, lower.tail = FALSE))
r("IGAMMAE(2.5, 1.5)", 1.5^-2.5 * pgamma(1.5, 2.5))
r("IBETA(0.3, 2, 3)", pbeta(0.3, 2, 3)); r("IBETAC(0.3, 2, 3)", pbeta(0.3, 2, 3, lower.tail = FALSE))

# ---- probability
r("NORMAL(0)", 1 / sqrt(2 * pi)); r("NORMAL(1.2)", dnorm(1.2))
r("NORMALCDF(0)", 0.5); r("NORMALCDF(1.2)", pnorm(1.2))
r("INVNORMAL(0.975)", qnorm(0.975), 1e-7); r("INVNORMAL(0.1)", qnorm(0.1), 1e-7)
r("CHISQ(3.5, 4)", pchisq(3.5, 4, lower.tail = FALSE)); r("INVCHISQ(0.95, 4)", qchisq(0.95, 4))
r("STUDENTT(1.5, 7)", pt(1.5, 7, lower.tail = FALSE))
r("INVSTUDENTT(0.025, 10)", qt(0.025, 10, lower.tail = FALSE))
r("FDIST(2.5, 3, 12)", pf(2.5, 3, 12, lower.tail = FALSE))
r("INVFDIST(0.05, 3, 12)", qf(0.05, 3, 12, lower.tail = FALSE))
r("INVBETA(0.4, 2, 3)", qbeta(0.4, 2, 3))
r("LOGISTIC(0.8)", 1 / (1 + exp(0.8))); r("LOGIT(0.2)", qlogis(0.2))
r("FISHER(0.5)", atanh(0.5)); r("FISHERINV(0.5)", tanh(0.5))

# ---- angles and coordinates (closed forms of the coordinate rules)
r("DTOR(90)", pi / 2); r("DTOR(270)", -pi / 2); r("RTOD(1)", 180 / pi)
r("DMSTOD(10, 30, 36)", 10.51); r("DMSTOR(10, 30, 36)", 10.51 * pi / 180)
r("POLARTORECTX(2, 0.5)", 2 * cos(0.5)); r("POLARTORECTY(2, 0.5)", 2 * sin(0.5))
r("RECTTOPOLARR(3, 4)", 5); r("RECTTOPOLARA(3, 4)", atan2(4, 3)); r("RECTTOPOLARA(-3, 4)", atan2(4, -3))
r("SPHERETORECTX(2, 0.5, 1)", 2 * cos(0.5) * sin(1)); r("SPHERETORECTY(2, 0.5, 1)", 2 * sin(0.5) * sin(1))
r("SPHERETORECTZ(2, 0.5, 1)", 2 * cos(1))
r("RECTTOSPHERER(1, 2, 2)", 3); r("RECTTOSPHEREA1(1, 2, 2)", atan2(2, 1))
r("RECTTOSPHEREA2(1, 2, 2)", acos(2 / 3))
r("EARTHDIST(10, 5, 11, 5)", 111.19)
r("EARTHDIST(50, 1, 51, 3)", sqrt((2 * 111.19 * cos(50.5 * 0.017453292))^2 + 111.19^2))
# The moon's phase: |2 frac((jd + 4.867) / 29.53058) - 1|.
moon <- function(jd) { f <- (jd + 4.867) / 29.53058; abs(2 * (f - trunc(f)) - 1) }
r("LUNARPHASE(2451550)", moon(2451550)); r("LUNARPHASE(2451565)", moon(2451565))
r("STRING2REAL(\"2.5e3\")", 2500); r("STRING2REAL(\"-7\")", -7)

# ---- complex
z <- complex(real = 0.5, imaginary = 0.3); zs <- "0.5+0.3i"
cx <- function(name, f) r(sprintf("%s(%s)", name, zs), f(z))
cx("SIN", sin); cx("COS", cos); cx("TAN", tan)
cx("COT", function(z) 1 / tan(z)); cx("SEC", function(z) 1 / cos(z)); cx("CSC", function(z) 1 / sin(z))
# The inverse cosines are the library's formulas, ln(z + sqrt(z^2 - 1)) / i
# and its hyperbolic twin, on R's principal logarithm and square root (for
# some arguments their branch differs from R's acos and acosh).
acos_f <- function(z) log(z + sqrt(z^2 - 1)) / 1i
acosh_f <- function(z) log(z + sqrt(z^2 - 1))
cx("ARCSIN", asin); cx("ARCCOS", acos_f); cx("ARCTAN", atan)
cx("ARCCOT", function(z) atan(1 / z)); cx("ARCSEC", function(z) acos_f(1 / z)); cx("ARCCSC", function(z) asin(1 / z))
cx("SINH", sinh); cx("COSH", cosh); cx("TANH", tanh)
cx("COTH", function(z) 1 / tanh(z)); cx("SECH", function(z) 1 / cosh(z)); cx("CSCH", function(z) 1 / sinh(z))
cx("ARCSINH", asinh); cx("ARCCOSH", acosh_f); cx("ARCTANH", atanh)
cx("ARCCOTH", function(z) atanh(1 / z)); cx("ARCSECH", function(z) acosh_f(1 / z))
cx("ARCCSCH", function(z) asinh(1 / z))
cx("EXP", exp); cx("SQR", function(z) z * z); cx("SQRT", sqrt); cx("LN", log); cx("LOG", log)
cx("LOG10", function(z) log(z) / log(10)); cx("LOGIT", function(z) log(z / (1 - z)))
cx("LOGISTIC", function(z) 1 / (1 + exp(z)))
cx("FISHER", atanh); cx("FISHERINV", tanh)
cx("INVERT", function(z) 1 / z); cx("DEC", function(z) z - 1); cx("INC", function(z) z + 1)
cx("NEGATE", function(z) -z); cx("SGN", function(z) z / Mod(z))
r("INT(2.7-1.5i)", complex(real = 2, imaginary = -1)); r("FRAC(2.75-1.5i)", complex(real = 0.75, imaginary = -0.5))
r("FLOOR(2.5-1.5i)", complex(real = 2, imaginary = -2)); r("CEIL(2.5-1.5i)", complex(real = 3, imaginary = -1))
w <- complex(real = 1.5, imaginary = -2)
r("(0.5+0.3i) + (1.5-2i)", z + w); r("(0.5+0.3i) - (1.5-2i)", z - w)
r("(0.5+0.3i) * (1.5-2i)", z * w); r("(0.5+0.3i) / (1.5-2i)", z / w)
r("(0.5+0.3i) ^ (1.5-2i)", z^w); r("ROOT(0.5+0.3i, 3)", z^(1 / 3))
r("LOGBASE(0.5+0.3i, 2)", log(z) / log(2))
r("REMAINDER(7+3i, 2+0i)", complex(real = 7, imaginary = 3) - 2 * complex(real = 3, imaginary = 1))
r("STANDARDIZE(3+4i, 1+0i, 2+0i)", complex(real = 1, imaginary = 2))
r("MIX(0.25, 1+2i, 3-1i)", 0.25 * complex(real = 1, imaginary = 2) + 0.75 * complex(real = 3, imaginary = -1))
r("ZETA(2+0i)", pi^2 / 6)
r("ARG(1+1i)", pi / 4); r("RE(0.5+0.3i)", 0.5); r("IM(0.5+0.3i)", 0.3)
r("ARG(2)", 0); r("RE(2)", 2); r("IM(2)", 0)

df <- data.frame(expr = sapply(rows, `[[`, 1),
                 re = sprintf("%.17g", sapply(rows, `[[`, 2)),
                 im = sprintf("%.17g", sapply(rows, `[[`, 3)),
                 tol = sprintf("%g", sapply(rows, `[[`, 4)))
write.csv(df, "tests/reference/funct_intrinsics.csv", row.names = FALSE)
