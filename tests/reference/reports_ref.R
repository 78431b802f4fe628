# Reference values and expected report texts for the estimation reports
# (tests/unit/reports.cpp) and the selection report.
#
# Three maximum-likelihood fits on one data set (reports_data.csv):
#   exp1  1 parameter : exponential rate of t          (closed form)
#   norm2 2 parameters: normal mean and sd of y         (closed form)
#   reg5  5 parameters: y ~ x1 + x2 + x3, normal sd     (lm; sigma^2 = RSS/n)
# Standard errors come from the inverse observed information at the MLE,
# t = (estimate - test) / se, the likelihood limits hold the other parameters
# at their estimates and solve lnL(theta) = lnL(hat) - CI_CHISQ (5.02389) with
# uniroot. Then four runs of the regression (full, x3 dropped, x2 and x3
# dropped, x1 dropped) are ranked by AIC(), BIC() and AICc = AIC +
# 2K(K+1)/(n-K-1), with Akaike weights, model-averaged estimates and Burnham
# and Anderson's unconditional SE sum_r w_r sqrt((est_r - avg)^2 + se_r^2),
# the weights renormalised over the runs that estimate the parameter.
#
# The expected texts are laid out here from the report layout rules, with an
# R version of the number formatter (fixed form with as many decimals as fit
# the width, scientific form otherwise), independently of the program.
# Run: Rscript reports_ref.R   (in tests/reference)
options(digits = 17)
set.seed(2718)
n <- 30
x1 <- round(runif(n, 0, 10), 2)
x2 <- round(rnorm(n), 2)
x3 <- round(rnorm(n, 5, 2), 2)
y <- round(1.5 + 0.8 * x1 - 0.5 * x2 + 0.1 * x3 + rnorm(n, 0, 1.2), 2)
t <- round(rexp(n, 0.4), 2) + 0.01
write.csv(data.frame(t = t, x1 = x1, x2 = x2, x3 = x3, y = y), "reports_data.csv", row.names = FALSE, quote = FALSE)
write.table(data.frame(t, x1, x2, x3, y), "reports/data.txt", row.names = FALSE, col.names = FALSE)
CHISQ <- 5.02389
g <- function(v) sprintf("%.17g", v)

# ---- the number formatter
fixedtxt <- function(x, w, d) {
  d <- min(max(d, 0), 15)
  s <- sprintf("%.*f", d, x)
  if (nchar(s) < w) s <- paste0(strrep(" ", w - nchar(s)), s)
  s
}
scitxt <- function(x, w) {
  if (w < 9) w <- 9
  nd <- min(w - 7, 15)
  s <- sprintf("%.*e", nd - 1, abs(x))
  parts <- strsplit(s, "e")[[1]]
  e <- as.integer(parts[2])
  s <- paste0(if (x < 0) "-" else " ", parts[1], "E", if (e < 0) "-" else "+", sprintf("%03d", abs(e)))
  if (nchar(s) < w) s <- paste0(strrep(" ", w - nchar(s)), s)
  s
}
realstring <- function(x, W, D) {
  if (W <= 0) stop("not used")
  if (D <= 0) return(fixedtxt(x, W, -D))
  ax <- abs(x)
  if (ax <= 1 / (2^1023 / (2 + sqrt(.Machine$double.eps)))) return(fixedtxt(0, W, W - 2))
  if (ax >= 1) {
    r <- if (x < 0) 2 else 1
    k <- trunc(log(ax) / log(10)) + 1
    if (k == W) r <- r - 1
    if (W - r >= k) return(fixedtxt(x, W, W - r - k))
    return(scitxt(x, W))
  }
  r <- if (x < 0) 3 else 2
  k <- trunc(log(ax) / log(10))
  if (W - r + k >= D) return(fixedtxt(x, W, W - r))
  scitxt(x, W)
}
rpad <- function(s, w) if (nchar(s) < w) paste0(strrep(" ", w - nchar(s)), s) else s
SIG <- 4

# ---- the fits: est, se, test, form name (8 columns), limits, vcv
ll_exp <- function(p) sum(dexp(t, p[1], log = TRUE))
ll_norm <- function(p) sum(dnorm(y, p[1], p[2], log = TRUE))
X <- cbind(1, x1, x2, x3)
ll_reg <- function(p) sum(dnorm(y, X %*% p[1:4], p[5], log = TRUE))

fit_exp <- list(name = "exp1", ll = ll_exp, par = c("lambda"), form = c("NUMBER"),
                test = c(0), est = 1 / mean(t))
fit_exp$vcv <- matrix(fit_exp$est^2 / n, 1, 1)
fit_norm <- list(name = "norm2", ll = ll_norm, par = c("mu", "sigma"), form = c("ADD", "NUMBER"),
                 test = c(0, 1), est = c(mean(y), sqrt(mean((y - mean(y))^2))))
fit_norm$vcv <- diag(c(fit_norm$est[2]^2 / n, fit_norm$est[2]^2 / (2 * n)))
lmf <- lm(y ~ x1 + x2 + x3)
s_mle <- sqrt(sum(residuals(lmf)^2) / n)
fit_reg <- list(name = "reg5", ll = ll_reg, par = c("b0", "b1", "b2", "b3", "sigma"),
                form = c("NUMBER", "ADD", "INVMULTIPLY", "LOGLIN", "NUMBER"),
                test = c(0, 0, 0, 0, 1), est = c(unname(coef(lmf)), s_mle))
# inverse observed information of (beta, sigma) at the MLE: beta block
# sigma^2 (X'X)^-1, sigma block sigma^2 / (2n), no cross terms
V <- matrix(0, 5, 5)
V[1:4, 1:4] <- s_mle^2 * solve(t(X) %*% X)
V[5, 5] <- s_mle^2 / (2 * n)
fit_reg$vcv <- V
stopifnot(abs(logLik(lmf) - ll_reg(fit_reg$est)) < 1e-9)
# the observed information agrees with a numerical Hessian
stopifnot(max(abs(solve(-optimHess(fit_reg$est, ll_reg)) - V)) < 1e-5)

limits <- function(f) {
  k <- length(f$est); lo <- hi <- numeric(k); lmax <- f$ll(f$est)
  for (i in 1:k) {
    se <- sqrt(f$vcv[i, i])
    h <- function(v) { p <- f$est; p[i] <- v; f$ll(p) - (lmax - CHISQ) }
    lower <- if (f$par[i] %in% c("lambda", "sigma")) max(f$est[i] - 20 * se, f$est[i] / 50) else f$est[i] - 20 * se
    lo[i] <- uniroot(h, c(lower, f$est[i]), tol = 1e-13)$root
    hi[i] <- uniroot(h, c(f$est[i], f$est[i] + 20 * se), tol = 1e-13)$root
  }
  list(lo = lo, hi = hi)
}

counts <- list(exp1 = c(7, 41, 6, 38), norm2 = c(11, 96, 10, 77), reg5 = c(23, 612, 52, 433))
fitrows <- NULL
# the Form column: the form's name padded or cut to 8, blank for NUMBER
formcol <- function(nm) ifelse(nm == "NUMBER", strrep(" ", 8), substr(paste0(nm, strrep(" ", 8)), 1, 8))
for (f in list(fit_exp, fit_norm, fit_reg)) {
  fullform <- f$form
  f$form <- formcol(f$form)
  lim <- limits(f)
  se <- sqrt(diag(f$vcv))
  tv <- (f$est - f$test) / se
  lnl <- f$ll(f$est)
  cn <- counts[[f$name]]
  fitrows <- rbind(fitrows, data.frame(fit = f$name, param = f$par, form = fullform,
                                       est = g(f$est), se = g(se), var = g(diag(f$vcv)), test = g(f$test),
                                       t = g(tv), lcl = g(lim$lo), ucl = g(lim$hi), lnl = g(lnl),
                                       iter = cn[1], evals = cn[2], vcvevals = cn[3], cievals = cn[4]))
  write.csv(data.frame(i = rep(seq_along(f$est), each = length(f$est)), j = rep(seq_along(f$est), length(f$est)),
                       v = g(as.vector(t(f$vcv)))), paste0("reports/", f$name, "_vcv.csv"), row.names = FALSE, quote = FALSE)
  K <- length(f$est)
  nm <- sprintf("%13s", f$par)
  head <- c("", paste0("Solution with ", K, " free parameter", if (K >= 2) "s" else ""))
  L <- c("", paste0("Results.  (", cn[2], " evals)"), head[2], "         Name Form       Estimate",
         sapply(1:K, function(i) paste0(nm[i], " ", f$form[i], " ", realstring(f$est[i], 14, SIG))))
  L <- c(L, "", paste0("Results with estimated standard errors.  (", cn[3], " evals)"), head[2],
         "         Name Form       Estimate         Std Error          t        against",
         sapply(1:K, function(i) paste0(nm[i], " ", f$form[i], " ", realstring(f$est[i], 14, SIG), "   ",
                                        realstring(se[i], 14, SIG), "    ", realstring(tv[i], 13, SIG), " ",
                                        fixedtxt(f$test[i], 5, 1))))
  L <- c(L, "", paste0("Likelihood CI Results:  (", cn[4], " evals)"), head[2],
         "         Name Form       Estimate          Lower CI          Upper CI",
         sapply(1:K, function(i) paste0(nm[i], " ", f$form[i], " ", realstring(f$est[i], 14, SIG), "   ",
                                        realstring(lim$lo[i], 14, SIG), "    ", realstring(lim$hi[i], 14, SIG))), "")
  start <- paste0(realstring(-(-lnl), 15, 6), " ", cn[1], " ", cn[2], " ")
  L <- c(L, paste0(start, paste0(sapply(1:K, function(i) paste0(realstring(f$est[i], 14, SIG), " ")), collapse = "")))
  L <- c(L, paste0(start, paste0(sapply(1:K, function(i) paste0(realstring(f$est[i], 14, SIG), " ",
                                                                 realstring(se[i], 14, SIG), " ",
                                                                 realstring(tv[i], 13, SIG), " ")), collapse = "")))
  L <- c(L, paste0(start, paste0(sapply(1:K, function(i) paste0(realstring(f$est[i], 14, SIG), " ",
                                                                 realstring(lim$lo[i], 14, SIG), " ",
                                                                 realstring(lim$hi[i], 14, SIG), " ")), collapse = "")))
  # the matrix, VCV_WIDTH 5 and 3: "  " between values, a wrapped row
  # goes on after a line end and "  "
  for (width in c(5, 3)) {
    L <- c(L, "", "Variance/covariance matrix: ")
    for (i in 1:K) {
      s <- ""
      for (j in 1:K) {
        if (j > 1) s <- paste0(s, "  ")
        s <- paste0(s, realstring(f$vcv[i, j], 13, SIG))
        if (j %% width == 0 && j < K) { L <- c(L, s); s <- "  " }
      }
      L <- c(L, s)
    }
  }
  writeLines(L, paste0("reports/", f$name, "_tables.txt"))
}
write.csv(fitrows, "reports_fits.csv", row.names = FALSE, quote = FALSE)

# ---- selection over four runs of the regression
runs <- list(c("b0", "b1", "b2", "b3", "sigma"), c("b0", "b1", "b2", "sigma"),
             c("b0", "b1", "sigma"), c("b0", "b2", "b3", "sigma"))
forms <- list(y ~ x1 + x2 + x3, y ~ x1 + x2, y ~ x1, y ~ x2 + x3)
allp <- c("b0", "b1", "b2", "b3", "sigma")
runrows <- NULL; estrows <- NULL
for (r in seq_along(runs)) {
  m <- lm(forms[[r]])
  k <- length(coef(m)) + 1
  sm <- sqrt(sum(residuals(m)^2) / n)
  Xr <- model.matrix(m)
  se_b <- sqrt(diag(sm^2 * solve(t(Xr) %*% Xr)))
  est <- c(unname(coef(m)), sm); se <- c(unname(se_b), sm / sqrt(2 * n))
  names(est) <- names(se) <- runs[[r]]
  aic <- AIC(m); bic <- BIC(m)
  stopifnot(attr(logLik(m), "df") == k)
  runrows <- rbind(runrows, data.frame(run = r, lnl = g(as.numeric(logLik(m))), k = k, aic = g(aic),
                                       aicc = g(aic + 2 * k * (k + 1) / (n - k - 1)), bic = g(bic)))
  estrows <- rbind(estrows, data.frame(run = r, param = runs[[r]], est = g(est), se = g(se)))
}
write.csv(runrows, "reports_runs.csv", row.names = FALSE, quote = FALSE)
write.csv(estrows, "reports_runests.csv", row.names = FALSE, quote = FALSE)

sel <- NULL
for (ic in c("AIC", "AICC", "BIC")) {
  v <- as.numeric(runrows[[tolower(ic)]])
  best <- max(which(v == min(v)))
  d <- v - min(v)
  w <- exp(-d / 2) / sum(exp(-d / 2))
  L <- c("", paste0(ic, " model selection"))
  if (ic != "AIC") L <- c(L, paste0("IC Sample size is ", fixedtxt(n, 1, 1)))
  L <- c(L, paste0("Best model is number ", best, " with ", ic, " = ", fixedtxt(v[best], 5, 2)),
         paste0("Model        LL        ", rpad(ic, 4), "    Delta  PR(M) Odds ratio   Params"))
  for (r in seq_along(runs)) {
    L <- c(L, paste0(fixedtxt(r, 3, 0), " ", fixedtxt(as.numeric(runrows$lnl[r]), 11, 2), " ",
                     fixedtxt(v[r], 11, 2), " ", fixedtxt(d[r], 8, 2), " ", fixedtxt(w[r], 6, 3), " ",
                     fixedtxt(exp(d[r] / 2), 10, 2), if (r == best) " *" else "  ",
                     paste0(" ", match(runs[[r]], allp), collapse = "")))
  }
  L <- c(L, "", "Bayesian Model Average estimates",
         "Param       Param Best model   Best model   BMA          BMA          Number",
         "   #         name estimate     SE           estimate     SE           averaged")
  for (j in seq_along(allp)) {
    p <- allp[j]
    rr <- which(sapply(runs, function(x) p %in% x))
    e <- sapply(rr, function(r) as.numeric(estrows$est[estrows$run == r & estrows$param == p]))
    s <- sapply(rr, function(r) as.numeric(estrows$se[estrows$run == r & estrows$param == p]))
    wr <- exp(-v[rr] / 2) / sum(exp(-v[rr] / 2))
    bma <- sum(wr * e)
    bmase <- sum(wr * sqrt((e - bma)^2 + s^2))
    bestcols <- if (best %in% rr) paste0(realstring(e[rr == best], 11, SIG), "  ", realstring(s[rr == best], 11, SIG), "  ")
                else strrep(" ", 26)
    L <- c(L, paste0(fixedtxt(j, 4, 0), " ", rpad(p, 12), " ", bestcols, realstring(bma, 11, SIG), "  ",
                     realstring(bmase, 11, SIG), "  ", fixedtxt(length(rr), 4, 0)))
    sel <- rbind(sel, data.frame(ic = ic, param = p, bma = g(bma), bmase = g(bmase), count = length(rr)))
  }
  writeLines(L, paste0("reports/select_", tolower(ic), ".txt"))
}
write.csv(sel, "reports_bma.csv", row.names = FALSE, quote = FALSE)
