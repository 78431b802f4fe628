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

// 20-point Gauss-Legendre rule on [-1, 1]: the positive nodes and their
// weights (each node is used with both signs).
static const double GL_X[10] = {
    0.076526521133497338, 0.2277858511416451, 0.37370608871541955, 0.51086700195082713,
    0.63605368072651502,  0.7463319064601508, 0.83911697182221889, 0.91223442825132595,
    0.96397192727791381,  0.99312859918509488};
static const double GL_W[10] = {
    0.15275338713072598, 0.14917298647260374, 0.14209610931838215, 0.1316886384491765,
    0.11819453196151829, 0.10193011981724048, 0.083276741576704755, 0.06267204833410904,
    0.04060142980038705, 0.017614007139152264};
static constexpr double TWO_PI = 6.283185307179586476925286766559;
// Past this distance every normal tail is below the double range.
static constexpr double BV_CUT = 40.0;

// The upper orthant P(X > h, Y > k) of the standard pair with correlation
// r, |r| < 1. Where |r| < 0.925 it is Phi(-h) Phi(-k) plus the integral of
// the density over the correlation, written as an integral over the angle
// asin r (smooth there, so the rule is exact to rounding). Closer to +-1 that
// integrand has a sharp peak at the end: the pair is written as the one-sided
// limit Phi(-max(h, k)) (for r > 0; with k negated for r < 0) minus an
// integral over sqrt(1 - r^2), whose leading singular part is taken in closed
// form and the smooth rest by the rule. Every exponent is formed whole
// before exp, since its parts can overflow where the product cannot.
// The same for r < 0 and h, k > 0 far enough out that Phi(-h) Phi(-k) and
// the angle integral cancel: the integral over x > h of phi(x) times the
// conditional upper tail of y, in logarithms, on five panels of the rule
// across the span where the integrand falls by e^-50 (its logarithm is
// concave, falling at least at its slope at h).
static double upper_orthant_apart(double h, double k, double r) {
  if (k > h) {
    double t = h;
    h = k;
    k = t;
  }
  double s = std::sqrt((1.0 - r) * (1.0 + r));
  double z = (k - r * h) / s;
  double lam = h - r * z / s;
  double w = 50.0 / (lam > 1.0 ? lam : 1.0);
  if (w > 12.0) w = 12.0;
  double pw = w / 5.0, sum = 0.0;
  for (int p = 0; p < 5; ++p) {
    for (int i = 0; i < 10; ++i) {
      for (int sgn = -1; sgn <= 1; sgn += 2) {
        double x = h + (p + (sgn * GL_X[i] + 1.0) / 2.0) * pw;
        sum += GL_W[i] * std::exp(problib_dist::norm_lnphi(x) + problib_dist::norm_lnq((k - r * x) / s));
      }
    }
  }
  return sum * pw / 2.0;
}

static double upper_orthant(double h, double k, double r) {
  if (r < 0.0 && h > 0.0 && k > 0.0 && h + k > 4.0) return upper_orthant_apart(h, k, r);
  double hk = h * k;
  double sum = 0.0;
  if (std::fabs(r) < 0.925) {
    double hs = (h * h + k * k) / 2.0;
    double asr = std::asin(r);
    for (int i = 0; i < 10; ++i) {
      for (int sgn = -1; sgn <= 1; sgn += 2) {
        double sn = std::sin(asr * (sgn * GL_X[i] + 1.0) / 2.0);
        sum += GL_W[i] * std::exp((sn * hk - hs) / (1.0 - sn * sn));
      }
    }
    return sum * asr / (2.0 * TWO_PI) + problib_dist::norm_q(h) * problib_dist::norm_q(k);
  }
  if (r < 0.0) {
    k = -k;
    hk = -hk;
  }
  double as = (1.0 - r) * (1.0 + r);
  double a = std::sqrt(as);
  double bs = (h - k) * (h - k);
  double c = (4.0 - hk) / 8.0;
  double d = (12.0 - hk) / 16.0;
  sum = a * std::exp(-(bs / as + hk) / 2.0) *
        (1.0 - c * (bs - as) * (1.0 - d * bs / 5.0) / 3.0 + c * d * as * as / 5.0);
  if (hk > -160.0) {
    double b = std::sqrt(bs);
    sum -= std::exp(-hk / 2.0) * std::sqrt(TWO_PI) * problib_dist::norm_q(b / a) * b *
           (1.0 - c * bs * (1.0 - d * bs / 5.0) / 3.0);
  }
  a = a / 2.0;
  for (int i = 0; i < 10; ++i) {
    for (int sgn = -1; sgn <= 1; sgn += 2) {
      double xn = sgn * GL_X[i] + 1.0;
      double xs = a * a * xn * xn;
      double rs = std::sqrt(1.0 - xs);
      double e = -(bs / xs + hk) / 2.0;
      sum += a * GL_W[i] *
             (std::exp(e - hk * (1.0 - rs) / (2.0 * (1.0 + rs))) / rs - std::exp(e) * (1.0 + c * xs * (1.0 + d * xs)));
    }
  }
  sum = -sum / TWO_PI;
  if (r > 0.0) return sum + problib_dist::norm_q(h > k ? h : k);
  double lim = problib_dist::norm_q(h) - problib_dist::norm_q(k);
  return -sum + (lim > 0.0 ? lim : 0.0);
}

// Phi2(X, Y; R) = P(X' <= X, Y' <= Y), the upper orthant at (-X, -Y).
double BI_VAR_ZNORMAL(double X, double Y, double R) {
  CHECKCOR(R, "BIVNORMAL param r");
  // A correlation of +-1 puts all mass on a line, where the closed forms
  // are exact.
  if (R == 1.0) return NORMAL_CDF(X < Y ? X : Y);
  if (R == -1.0) {
    double p = NORMAL_CDF(X) - NORMAL_CDF(-Y);
    return p > 0.0 ? p : 0.0;
  }
  if (std::isnan(X) || std::isnan(Y)) return 0.0;
  double h = -X, k = -Y;
  h = h > BV_CUT ? BV_CUT : (h < -BV_CUT ? -BV_CUT : h);
  k = k > BV_CUT ? BV_CUT : (k < -BV_CUT ? -BV_CUT : k);
  double result = upper_orthant(h, k, R);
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

// A difference of distribution values held in [0, 1]: where the rectangle
// holds no mass to rounding it may fall a few ulps below 0.
static double prob(double p) { return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p); }

// P(X > h, Y > k) for the standard pair, 0 for a side at the cut 45 (a
// sentinel).
static double orthant(double h, double k, double r) {
  if (h >= LIM || k >= LIM) return 0.0;
  return BI_VAR_ZNORMAL(-h, -k, r);
}

// P(a1 < X < a2, b1 < Y < b2) for the standard pair, the sides at +-45
// where they are sentinels. Each axis is reflected (r with it) so that the
// rectangle's larger part is on its positive side; the probability is then
// the inclusion-exclusion of upper orthants, each a tail where the
// rectangle is in one.
static double rect_std(double a1, double a2, double b1, double b2, double r) {
  if (a1 + a2 < 0.0) {
    double t = a1;
    a1 = -a2;
    a2 = -t;
    r = -r;
  }
  if (b1 + b2 < 0.0) {
    double t = b1;
    b1 = -b2;
    b2 = -t;
    r = -r;
  }
  return prob(orthant(a1, b1, r) - orthant(a2, b1, r) - orthant(a1, b2, r) + orthant(a2, b2, r));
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
  // A strip or a box: from the upper orthants of the side it lies on, so
  // that a rectangle far in a tail is a difference of small numbers.
  return rect_std(A1(), A2(), B1(), B2(), R);
}
