# Rectangle probabilities of the bivariate normal (BIV_NORMAL_RECT) in the
# body and far in the tails, for correlations up to +-(1 - 1e-6). Each value
# is the one-dimensional integral over x of the normal density times the
# conditional probability of y's interval, that difference taken from the
# upper tails where both sides are above the conditional mean, so that a
# rectangle of 1e-30 keeps its digits; integrate() to a relative 1e-13,
# split where the conditional mean crosses a side. mvtnorm::pmvnorm is the
# cross-check (printed, not written).
# Run from this directory:  Rscript dist_bivnorm_tails.R   (writes dist_bivnorm_tails.csv)
# Columns: fn,x1,y1,x2,y2,mx,sx,my,sy,r,expected,atol,rtol; a row holds when
# |got - expected| <= atol + rtol |expected| (see tests/unit/num_dist_reference.cpp).
suppressMessages(library(mvtnorm))
CUT <- 40
rect <- function(a1, a2, b1, b2, r) {
  s <- sqrt((1 - r) * (1 + r))
  cp <- function(x) {
    m <- r * x
    zl <- (b1 - m) / s; zh <- (b2 - m) / s
    ifelse(zl > 0, pnorm(zl, lower.tail = FALSE) - pnorm(zh, lower.tail = FALSE),
           pnorm(zh) - pnorm(zl))
  }
  lo <- max(a1, -CUT); hi <- min(a2, CUT)
  br <- c(lo, hi)
  if (r != 0) br <- c(br, b1 / r, b2 / r)
  br <- c(br, 0, (b1 + b2) / 2)
  br <- sort(unique(br[is.finite(br) & br >= lo & br <= hi]))
  # finer pieces near the peaks of a sharp integrand
  br <- sort(unique(c(br, seq(lo, hi, length.out = 200))))
  tot <- 0
  for (i in seq_len(length(br) - 1)) {
    v <- integrate(function(x) dnorm(x) * cp(x), br[i], br[i + 1], rel.tol = 2e-14,
                   abs.tol = 0, subdivisions = 2000L, stop.on.error = FALSE)$value
    tot <- tot + v
  }
  tot
}
fmt <- function(v) if (is.infinite(v)) (if (v > 0) "Inf" else "-Inf") else sprintf("%.17g", v)
rows <- character(0)
add <- function(x1, x2, y1, y2, mx, sx, my, sy, r, atol = 1e-14, rtol = 1e-10) {
  a1 <- (x1 - mx) / sx; a2 <- (x2 - mx) / sx; b1 <- (y1 - my) / sy; b2 <- (y2 - my) / sy
  v <- rect(a1, a2, b1, b2, r)
  chk <- pmvnorm(lower = c(a1, b1), upper = c(a2, b2), corr = matrix(c(1, r, r, 1), 2))[1]
  if (abs(chk - v) > 1e-13 + 1e-8 * v) cat("mvtnorm differs:", x1, x2, y1, y2, r, v, chk, "\n")
  rows <<- c(rows, paste("BIV_NORMAL_RECT", fmt(x1), fmt(y1), fmt(x2), fmt(y2), fmt(mx), fmt(sx),
                         fmt(my), fmt(sy), fmt(r), fmt(v), fmt(atol), fmt(rtol), sep = ","))
}
rs <- c(-0.999999, -0.99, -0.9, -0.5, 0, 0.3, 0.7, 0.93, 0.99, 0.999999)
for (r in rs) {
  # the body: a box, the two orthants, a strip (absolute accuracy)
  add(-1, 0.5, -0.3, 2, 0, 1, 0, 1, r, rtol = 0)
  add(-Inf, 1.2, -Inf, -0.4, 0, 1, 0, 1, r, rtol = 0)
  add(0.2, Inf, -1.5, Inf, 0, 1, 0, 1, r, rtol = 0)
  add(-Inf, Inf, 0.2, 0.9, 0, 1, 0, 1, r, rtol = 0)
  add(-2, Inf, -Inf, 0.1, 0, 1, 0, 1, r, rtol = 0)
  # with means and deviations across the range
  add(3 - 1e-10, 3 + 2e-10, -5e9, 1e10, 3, 1e-10, 0, 1e10, r, rtol = 0)
  # tails: small rectangles keep their relative digits
  add(5, 6, 5.5, 7, 0, 1, 0, 1, r, atol = 0, rtol = 1e-10)
  add(8, Inf, 8.5, Inf, 0, 1, 0, 1, r, atol = 0, rtol = 1e-10)
  add(-Inf, -9, -Inf, -10, 0, 1, 0, 1, r, atol = 0, rtol = 1e-10)
  add(6, Inf, -Inf, -6, 0, 1, 0, 1, r, atol = 0, rtol = 1e-10)
  # a box across x's body but far out in y is a difference of orthants of
  # 1e-12 to 1e-25: held to its absolute digits only
  add(-1, 1, 7, 8, 0, 1, 0, 1, r)
}

writeLines(c("fn,x1,y1,x2,y2,mx,sx,my,sy,r,expected,atol,rtol", rows), "dist_bivnorm_tails.csv")
