// brent: Brent's minimisation along one line (parabolic interpolation with
// golden-section steps), written once for FINDMIN (interp/calculus_find.cpp)
// and the optimisers' axis and line searches (estimate/hills.cpp).
//
// Midpoints and half-widths are taken in halves and the parabolic trial is
// worked out in power-of-two scaled units when abscissae or values are huge,
// so a search over the default bounds of +-2^1023 cannot overflow; for
// ordinary numbers every step is the textbook one, bit for bit. A value that
// is not finite forces a golden-section step.
#pragma once
#include <algorithm>
#include <cmath>

#include "front/init_zav.h"  // BRENT_MAGIC, LARGE_ZERO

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
