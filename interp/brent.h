// brent: Brent's minimisation along one line (parabolic interpolation with
// golden-section steps), written once for FINDMIN (interp/calculus_find.cpp)
// and the optimisers' axis and line searches (estimate/hills.cpp); and
// Brent's zero search (zeroin), written once for FINDZERO
// (interp/calculus_find.cpp) and the quantile root search
// (estimate/quantile.cpp).
//
// Midpoints and half-widths are taken in halves and the parabolic trial is
// worked out in power-of-two scaled units when abscissae or values are huge,
// so a search over the default bounds of +-2^1023 cannot overflow; for
// ordinary numbers every step is the textbook one, bit for bit. A value that
// is not finite forces a golden-section step.
#pragma once
#include <algorithm>
#include <cmath>

#include <cstdint>
#include <utility>

#include "front/init_zav.h"     // BRENT_MAGIC, LARGE_ZERO
#include "numeric/mathlib.h"    // MACHINEEPSILON

// A power of two that brings m down to at most 2^200 (1 for smaller m), so
// products of two scaled differences stay far inside the double range.
inline double brent_down_scale(double m) {
  if (!(m > 0x1p200)) return 1.0;
  return std::ldexp(1.0, 200 - std::ilogb(m));
}

// Minimises f over the interval between ax and cx from bx, to the relative
// tolerance tol. After each pass more() says whether another may run. True
// when the search converged; either way xmin and fmin hold the best point.
template <class F, class More>
bool brent_search(F&& f, double ax, double bx, double cx, double tol, More&& more, double& xmin,
                  double& fmin) {
  double a = std::min(ax, cx), b = std::max(ax, cx);
  double x = bx, w = bx, v = bx;
  double d = 0, e2 = 0;  // e2 holds the textbook e halved
  double fx = f(x);
  double fw = fx, fv = fx;
  do {
    double xm = a / 2 + b / 2;
    double tol1 = std::fabs(x) * tol + LARGE_ZERO;
    double tol2 = 2 * tol1;
    if (std::fabs(x - xm) <= tol2 - (b / 2 - a / 2)) {
      xmin = x;
      fmin = fx;
      return true;
    }
    bool golden = true;
    if (std::fabs(e2) > tol1 / 2 && std::isfinite(fx) && std::isfinite(fw) && std::isfinite(fv)) {
      // The parabolic trial, in abscissae scaled by sx and values by sf.
      double sx = brent_down_scale(std::max(std::fabs(a), std::fabs(b)));
      double sf = brent_down_scale(std::max({std::fabs(fx), std::fabs(fw), std::fabs(fv)}));
      double X = x * sx, W = w * sx, V = v * sx, A = a * sx, B = b * sx;
      double FX = fx * sf, FW = fw * sf, FV = fv * sf;
      double r = (FX - FV) * (X - W);
      double q = (FX - FW) * (X - V);
      double p = (X - V) * q - (X - W) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      double etemp = (e2 * sx) * 2;
      e2 = d / 2;
      if (!(std::fabs(p) >= std::fabs(q * etemp / 2) || p <= q * (A - X) || p >= q * (B - X))) {
        golden = false;
        d = (p / q) / sx;
        double u = x + d;
        if (u / 2 - a / 2 < tol1 || b / 2 - u / 2 < tol1) d = std::copysign(tol1, xm - x);
      }
    }
    if (golden) {
      e2 = x >= xm ? a / 2 - x / 2 : b / 2 - x / 2;
      d = 2 * (BRENT_MAGIC * e2);
    }
    double u = std::fabs(d) >= tol1 ? x + d : x + std::copysign(tol1, d);
    double fu = f(u);
    if (fu <= fx) {
      if (u >= x) a = x; else b = x;
      v = w; fv = fw;
      w = x; fw = fx;
      x = u; fx = fu;
    } else {
      if (u >= x) b = u; else a = u;
      if (fu <= fw || w == x) {
        v = w; fv = fw;
        w = u; fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u; fv = fu;
      }
    }
  } while (more());
  xmin = x;
  fmin = fx;
  return false;
}

// b - a without overflow for the widest ranges: equal to b - a wherever that
// is finite, and half of it where it would overflow.
inline double brent_span(double b, double a) {
  double h = b / 2 - a / 2;
  return std::fabs(h) < 8.0e307 ? 2 * h : h;
}

// The end of a zero search: the last best point, and whether the search met
// its convergence test (false when the iteration limit ended it).
struct brent_zero_result {
  double x;
  bool converged;
};

// A zero of g from a and b, whose values fa and fb the caller has worked out
// (zeroin of Forsythe, Malcolm and Moler: bisection, secant and inverse
// quadratic interpolation). The root need not be bracketed: no sign test is
// made, and the search runs from whatever the two points give. At most limit
// iterations; after each, step() runs (the keyboard poll and the inspector).
// Differences and midpoints are taken in halves and the interpolation is
// worked out in power-of-two scaled units when abscissae are huge, so ends
// near the top of the double range cannot overflow; for ordinary ends every
// step is the textbook one, bit for bit.
template <class G, class Step>
brent_zero_result brent_zero(G&& g, double a, double fa, double b, double fb, double tol,
                             int32_t limit, Step&& step) {
  double d = brent_span(b, a), e = d;
  if (std::fabs(fb) > std::fabs(fa)) {  // b is the better point
    std::swap(a, b);
    std::swap(fa, fb);
  }
  double c = a, fc = fa;
  double tol1 = 2 * MACHINEEPSILON * std::fabs(b) + tol / 2;
  double xm = c / 2 - b / 2;
  int32_t iter = 0;
  while (std::fabs(xm) > tol1 && fb != 0 && iter < limit) {
    iter++;
    bool bisect = true;
    if (std::fabs(e) >= tol1 && std::fabs(fb) < std::fabs(fa)) {
      // The trial step, in abscissae scaled by sx (1 unless they are huge).
      double sx = brent_down_scale(std::max({std::fabs(a), std::fabs(b), std::fabs(c)}));
      double xs = xm * sx;
      double s = fb / fa, p, q;
      if (a == c) {  // secant
        p = 2 * xs * s;
        q = 1 - s;
      } else {  // inverse quadratic interpolation
        q = fa / fc;
        double r = fb / fc;
        p = s * (2 * xs * q * (q - r) - (b * sx - a * sx) * (r - 1));
        q = (q - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      else p = -p;
      if (2 * p < 3 * xs * q - std::fabs(tol1 * sx * q) && p < std::fabs(e * sx * q / 2)) {
        e = d;
        d = (p / q) / sx;
        bisect = false;
      }
    }
    if (bisect) d = e = xm;
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1) b += d;
    else b += xm > 0 ? tol1 : -tol1;
    fb = g(b);
    if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {  // the zero is between a and b
      c = a;
      fc = fa;
      d = e = brent_span(b, a);
    }
    if (std::fabs(fb) > std::fabs(fc)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    tol1 = 2 * MACHINEEPSILON * std::fabs(b) + tol / 2;
    xm = c / 2 - b / 2;
    step();
  }
  return {b, !(std::fabs(xm) > tol1 && fb != 0)};
}
