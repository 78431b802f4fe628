// curve: the record of a CURVE statement. The PLOT parser builds it
// (front/parse_plot.cpp); the gnuplot output (interp/gnuplot) computes the
// curve's points from it each time the statement runs.
#pragma once

#include "front/init_zav.h"
#include "front/symbolt.h"

// One CURVE: its key, style and axes strings (CHAR or STRING expressions,
// nil when absent), the X index (INTEGER over a = a TO b range, or REAL over
// a ( a, b, n ) grid), the Y index of a surface (Y nil for a 2-D curve) and
// the curve expressions, slots 1..NARGS of the P_UNDEF node EXPRS.
struct CURVE_TYPE {
  FUNC_PTR KEYSTR;
  FUNC_PTR WITHSTR;
  FUNC_PTR AXESSTR;
  bool X_INT;
  SYM_PTR X;
  FUNC_PTR XSTART, XEND;
  FUNC_PTR X_POINTS;  // nil in the TO form, and when the count is left to PLOTPOINTS
  bool Y_INT;
  SYM_PTR Y;
  FUNC_PTR YSTART, YEND, Y_POINTS;
  FUNC_PTR EXPRS;
};
