// problib_bivnorm.cpp: the bivariate normal of the probability library: the
// standard density, the standard distribution function Phi2(x, y; r), and the
// probability of a rectangle (sides possibly at the infinity sentinels) under
// a bivariate normal with given means, deviations and correlation. The
// bivariate-normal likelihood term calls BIV_NORMAL_RECT per observation; a
// rectangle stands for an exact, censored or interval-censored coordinate,
// and an exact coordinate contributes its density, so a point gives the
// density of the pair and a segment the density of the exact coordinate
// times the conditional probability of the other one's interval.
// Unlike the one-dimensional families these check their arguments.
#include <cmath>

#include "numeric/problib_dist_local.h"

// 15-point rule for integrals of the form int_0^oo e^-t g(t) dt (Laguerre).
static const double BV_X[15] = {
    0.02110687265306352, 0.11122304843701245, 0.2733987529011791, 0.5077554603976694,
    0.814421367610833,   1.193559990964792,   1.645373297397144,  2.1701027938568,
    2.7680303764366516,  3.4394792198475526,  4.184814774487656,  5.004445895565631,
    5.898826118489843,   6.86845509250623,    7.913880184774998};
static const double BV_W[15] = {
    0.05303709733976105,  0.11284582465517608,  0.15082452315872363, 0.16279133631194212,
    0.15185641060466368,  0.12593625823209978,  0.09419839305849645, 0.0640788141334108,
    0.0398456458245284,   0.02272413644209539,  0.01191223548930554, 0.005748310643806657,
    0.00255593490701438,  0.001047812282114606, 0.000396170048170894};

static constexpr double EIGHTY = 80.0;
static constexpr double LIM = 45.0;
static constexpr double NLIM = -45.0;

// With |R| = 1 the mass lies on the line Y = R X: the density is 0 off it
// and infinite (the sentinel) on it, not a division by zero.
double BI_VAR_PDF(double X, double Y, double R) {
  CHECKCOR(R, "BIVNORMAL param r");
  double q = 1.0 - R * R;
  if (q <= 0.0) return (Y == R * X) ? INFPATTERN : 0.0;
  return TRUNCEXP(-(X * X - 2.0 * R * X * Y + Y * Y) / (2.0 * q)) / (2.0 * PI * std::sqrt(q));
}

// Phi2 by integrating the conditional probability along the half-line from
// (h, k), h = -X, k = -Y, folded into the quadrant where both are >= 0.
double BI_VAR_ZNORMAL(double X, double Y, double R) {
  CHECKCOR(R, "BIVNORMAL param r");
  // A correlation of +-1 puts all mass on a line: 1/sqrt(1 - R^2) would
  // overflow in the rule below, and the closed forms are exact.
  if (R == 1.0) return NORMAL_CDF(X < Y ? X : Y);
  if (R == -1.0) {
    double p = NORMAL_CDF(X) - NORMAL_CDF(-Y);
    return p > 0.0 ? p : 0.0;
  }
  double h = -X, k = -Y;
  double gh = (h < 0.0) ? 1.0 : 0.0;
  double gk = (k < 0.0) ? 1.0 : 0.0;
  double sh = 1.0 - 2.0 * gh;
  double sk = 1.0 - 2.0 * gk;
  double rr = 1.0 / std::sqrt(1.0 - R * R);
  double sum = 0.0;
  for (int i = 0; i < 15; ++i) {
    double u = h + sh * BV_X[i];
    double a = sk * (R * u - k) * rr;
    double e = BV_X[i] - u * u / 2.0;
    if (e > EIGHTY) e = LOG(e) + EIGHTY;
    if (e < -EIGHTY) e = -EIGHTY - LOG(std::fabs(e));
    sum = sum + BV_W[i] * NORMAL_CDF(a) * TRUNCEXP(e) / SQRT_2PI;
  }
  double result = gh * NORMAL_CDF(Y) + (sh * sk * sum - gh * gk) + gk * NORMAL_CDF(X);
  if (result <= 0.0) return 0.0;
  if (result >= 1.0) return 1.0;
  return result;
}

// The conditional probability of [lo, hi] for a normal of mean m and
// deviation s: both sides above the mean are subtracted as upper tails, so
// an interval far out keeps its digits. A side at a sentinel is taken at
// once, since divided by a deviation below 1 it would overflow first; s = 0
// (a correlation of +-1) is the point mass at m.
static double cond_prob(double lo, double hi, double m, double s) {
  if (s == 0.0) return (lo <= m && m <= hi) ? 1.0 : 0.0;
  double zl = ISNEGINF(lo) ? NEGINFPATTERN : (lo - m) / s;
  double zh = ISINF(hi) ? INFPATTERN : (hi - m) / s;
  double ql = ISNEGINF(lo) ? 1.0 : problib_dist::norm_q(zl);
  double qh = ISINF(hi) ? 0.0 : problib_dist::norm_q(zh);
  if (zl > 0.0 || ISINF(hi)) return ql - qh;
  double pl = ISNEGINF(lo) ? 0.0 : problib_dist::norm_q(-zl);
  double ph = problib_dist::norm_q(-zh);
  return ph - pl;
}

// The normal density of x (mean m, deviation s): 0 at a sentinel.
static double margin_density(double x, double m, double s) {
  if (ISINF(x) || ISNEGINF(x)) return 0.0;
  double z = (x - m) / s;
  return std::exp(problib_dist::norm_lnphi(z)) / s;
}

// A standardised bound cut at -45 (lower sides) or at 45 (upper sides). A
// side at the sentinel the cut applies to is the cut itself: standardised by
// a deviation below 1 it would overflow before it is cut.
static double lower_side(double x, double m, double s) {
  if (ISNEGINF(x)) return NLIM;
  double v = (x - m) / s;
  return v > NLIM ? v : NLIM;
}
static double upper_side(double x, double m, double s) {
  if (ISINF(x)) return LIM;
  double v = (x - m) / s;
  return v < LIM ? v : LIM;
}

double BIV_NORMAL_RECT(double X1, double Y1, double X2, double Y2, double MX, double SX,
                       double MY, double SY, double R) {
  CHECKGT0(SX, "BIVNORMAL sx");
  CHECKGT0(SY, "BIVNORMAL sy");
  // An exact point: the density of the pair, the standard density at the
  // standardised point divided by SX SY.
  if (X1 == X2 && Y1 == Y2) {
    if (ISINF(X1) || ISNEGINF(X1) || ISINF(Y1) || ISNEGINF(Y1)) return 0.0;
    return BI_VAR_PDF((X1 - MX) / SX, (Y1 - MY) / SY, R) / (SX * SY);
  }
  // An exact coordinate and an interval of the other: the density of the
  // exact one times the conditional probability of the interval.
  if (X1 == X2) {
    double fx = margin_density(X1, MX, SX);
    if (fx == 0.0) return 0.0;
    double m = MY + R * SY * (X1 - MX) / SX;
    double s = SY * std::sqrt(1.0 - R * R);
    return fx * cond_prob(Y1, Y2, m, s);
  }
  if (Y1 == Y2) {
    double fy = margin_density(Y1, MY, SY);
    if (fy == 0.0) return 0.0;
    double m = MX + R * SX * (Y1 - MY) / SY;
    double s = SX * std::sqrt(1.0 - R * R);
    return fy * cond_prob(X1, X2, m, s);
  }
  bool x1n = (X1 == NEGINFPATTERN), x2p = (X2 == INFPATTERN);
  bool y1n = (Y1 == NEGINFPATTERN), y2p = (Y2 == INFPATTERN);
  if (x1n && x2p && y1n && y2p) return 1.0;

  // Standardised bounds, each computed only where a case uses it; a sentinel
  // stands for the limit +-45.
  auto A1 = [&] { return lower_side(X1, MX, SX); };
  auto A2 = [&] { return upper_side(X2, MX, SX); };
  auto B1 = [&] { return lower_side(Y1, MY, SY); };
  auto B2 = [&] { return upper_side(Y2, MY, SY); };

  if (x1n && y1n) return BI_VAR_ZNORMAL(A2(), B2(), R);
  if (x1n && y2p) return BI_VAR_ZNORMAL(A2(), -B1(), -R);
  if (x2p && y2p) return BI_VAR_ZNORMAL(-A1(), -B1(), R);
  if (x2p && y1n) return BI_VAR_ZNORMAL(-A1(), B2(), -R);
  if (x1n) {
    double a2 = A2();
    return BI_VAR_ZNORMAL(a2, B2(), R) - BI_VAR_ZNORMAL(a2, B1(), R);
  }
  if (x2p) {
    double a1 = A1();
    return BI_VAR_ZNORMAL(-a1, B2(), -R) - BI_VAR_ZNORMAL(-a1, B1(), -R);
  }
  if (y1n) {
    double b2 = B2();
    return BI_VAR_ZNORMAL(A2(), b2, R) - BI_VAR_ZNORMAL(A1(), b2, R);
  }
  if (y2p) {
    double b1 = B1();
    return BI_VAR_ZNORMAL(A2(), -b1, -R) - BI_VAR_ZNORMAL(A1(), -b1, -R);
  }
  double a1 = A1(), a2 = A2(), b1 = B1(), b2 = B2();
  return BI_VAR_ZNORMAL(a2, b2, R) - BI_VAR_ZNORMAL(a1, b2, R) - BI_VAR_ZNORMAL(a2, b1, R) +
         BI_VAR_ZNORMAL(a1, b1, R);
}
