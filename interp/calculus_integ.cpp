// Numerical integration for the INTEGRATE form: Simpson's rule from refined
// trapezoid stages (TRAPZ, SINTEGRATE), the closed and open extended
// formulas on N equally spaced points (INTEGRATE_TC, INTEGRATE_TO), Romberg
// extrapolation (ROMBERG) and the adaptive Newton-Cotes rule QUANC8 of
// Forsythe, Malcolm and Moler. RFUNC picks the routine from
// INTEGRATE_METHOD; the number texts shared with calculus_find.cpp are
// defined here too.
//
// Each routine records DATA_IDX on entry and sets it back before every
// evaluation of the integrand, writes the variable before each evaluation
// and leaves it at the last abscissa evaluated. All state lives in the
// call, so an integrand may hold further INTEGRATE forms.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/hardware.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/calculus.h"
#include "interp/calculus_local.h"
#include "platform/zavend.h"
#include "interp/funct.h"
#include "interp/output.h"
#include "numeric/mathlib.h"

// ---------------------------------------------------------------- number texts

std::string calc_fixed(double x, int w, int d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%*.*f", w, d, x);
  return buf;
}

std::string calc_default(double x) {
  if (!std::isfinite(x)) return std::isnan(x) ? "                   Nan" : (x > 0 ? "                  +Inf" : "                  -Inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14E", x);  // d.ddddddddddddddE+xx (2 or 3 digits)
  std::string s(buf);
  size_t e = s.find('E');
  std::string mant = s.substr(0, e), exp = s.substr(e + 2);
  while (exp.size() < 3) exp.insert(exp.begin(), '0');
  if (mant[0] != '-') mant.insert(mant.begin(), ' ');
  return mant + "E" + s[e + 1] + exp;
}

std::string calc_int(int64_t n, int w) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", w, static_cast<long long>(n));
  return buf;
}

namespace {

// The pair of limits as the summary lines write them: "a:5:5 b:5:5".
std::string limits(double a, double b) { return calc_fixed(a, 5, 5) + " " + calc_fixed(b, 5, 5); }

// f at x, after setting the current observation back.
inline double f_at(double* v, FUNC_PTR f, double x, int32_t idx) {
  ZAV_POLL_SIGNAL();  // a long search ends at an end signal
  DATA_IDX = idx;
  *v = x;
  return RFUNC(f);
}

// h := (b - a)/(N - 1) with N = 1 is the run-time fault the division would
// raise; it is raised explicitly so the end does not depend on the traps.
[[noreturn]] [[gnu::cold]] void one_point(double a, double b) {
  ZAV_RUNFAULT(b - a == 0 ? FAULT_FP_INVALID : FAULT_FP_DIVZERO);
}

}  // namespace

// ---------------------------------------------------------------- Simpson

double TRAPZ(double a, double b, int32_t n, double* VARIABLE, FUNC_PTR F, double& PREVIOUS) {
  const int32_t idx = DATA_IDX;
  if (a == b) {
    f_at(VARIABLE, F, a, idx);
    PREVIOUS = 0;
    return 0;
  }
  if (n <= 1) {
    double fa = f_at(VARIABLE, F, a, idx);
    double fb = f_at(VARIABLE, F, b, idx);
    PREVIOUS = (b - a) / 2 * (fa + fb);
    return PREVIOUS;
  }
  // Stage n adds the 2^(n-2) midpoints of the stage before (n <= 64 here:
  // SINTEGRATE caps its stages far below).
  const int64_t it = int64_t(1) << (n - 2 < 62 ? n - 2 : 62);
  const double del = (b - a) / double(it);
  double x = a + del / 2, sum = 0;
  for (int64_t j = 1; j <= it; j++, x += del) sum += f_at(VARIABLE, F, x, idx);
  PREVIOUS = (PREVIOUS + (b - a) * sum / double(it)) / 2;
  return PREVIOUS;
}

double SINTEGRATE(double* VARIABLE, double A, double B, double TOL, FUNC_PTR F) {
  const int32_t idx = DATA_IDX;
  const int32_t stages = INTEGRATE_N < SIMPSON_MAX_STAGES ? INTEGRATE_N : SIMPSON_MAX_STAGES;
  double ost = -1e30, os = -1e30, s = 0, previous = 0;
  int32_t j = 1;
  for (; j <= stages; j++) {
    DATA_IDX = idx;
    double st = TRAPZ(A, B, j, VARIABLE, F, previous);
    s = (4 * st - ost) / 3;
    // A relative change below TOL converges; so does an absolute one, or an
    // integral of value 0 would never converge.
    double change = std::fabs(s - os);
    if (change < TOL * std::fabs(os) || change < TOL) {
      if (INT_DEBUG)
        console_line("S Integrate(" + limits(A, B) + ")= " + calc_fixed(s, 8, 8) + " its= " +
                     calc_int(j));
      return s;
    }
    os = s;
    ost = st;
  }
  warning_line(calc_int(j - 1) + " iterations in S Integrate(" + limits(A, B) + ") =" + calc_fixed(s, 8, 8));
  return s;
}

// ---------------------------------------------------------------- extended formulas

namespace {

// Weights of the closed formula, ends first; every other point weighs 1.
constexpr double closed_w[4] = {17.0 / 48, 59.0 / 48, 43.0 / 48, 49.0 / 48};
// Weights of the open formula from point 2 on; the ends are not evaluated.
constexpr double open_w[4] = {109.0 / 48, -5.0 / 48, 63.0 / 48, 49.0 / 48};

// The weight of a point FROM_START places after the first point and
// FROM_END places before the last: the rules "i = k or i = N + 1 - k" are
// tried in order of k, so the nearer end decides (on few points a point can
// be near both ends).
inline double end_weight(const double* w, int64_t from_start, int64_t from_end) {
  int64_t k = from_start < from_end ? from_start : from_end;
  return k < 4 ? w[k] : 1.0;
}

// The summary line of both formulas.
void extended_line(const char* name, double a, double b, double r, double sum, double h,
                   int32_t n) {
  console_line(std::string(name) + " Integrate(" + limits(a, b) + ")= " + calc_fixed(r, 8, 8) +
               " = " + calc_fixed(sum, 6, 6) + "*" + calc_fixed(h, 6, 6) + " its= " + calc_int(n));
}

}  // namespace

double INTEGRATE_TC(double* VARIABLE, double A, double B, int32_t N, FUNC_PTR F) {
  const int32_t idx = DATA_IDX;
  if (N == 1) one_point(A, B);
  const double h = (B - A) / (double(N) - 1);
  double sum = 0;
  for (int64_t i = 1; i <= N; i++) {
    double t = end_weight(closed_w, i - 1, N - i) * f_at(VARIABLE, F, A + double(i - 1) * h, idx);
    if (ISINF(t)) sum = t;
    else sum += t;
  }
  double r = sum * h;
  if (INT_DEBUG) extended_line("closedT", A, B, r, sum, h, N);
  return r;
}

double INTEGRATE_TO(double* VARIABLE, double A, double B, int32_t N, FUNC_PTR F) {
  const int32_t idx = DATA_IDX;
  if (N == 1) one_point(A, B);
  const double h = (B - A) / (double(N) - 1);
  double sum = 0;
  for (int64_t i = 2; i <= int64_t(N) - 1; i++)
    sum += end_weight(open_w, i - 2, N - 1 - i) * f_at(VARIABLE, F, A + double(i - 1) * h, idx);
  double r = sum * h;
  if (INT_DEBUG) extended_line("openT", A, B, r, sum, h, N);
  return r;
}

// ---------------------------------------------------------------- Romberg

double ROMBERG(double* VARIABLE, double A, double B, double TOL, int32_t NMAX, FUNC_PTR F) {
  const int32_t idx = DATA_IDX;
  if (NMAX > 25) NMAX = 25;
  // T[m][k]: column m is the m-th extrapolation of the trapezoid sums of
  // stages k..k+m. Only m + k <= 25 is used; it lives in the call.
  double T[26][26];
  double fa = f_at(VARIABLE, F, A, idx);
  double fb = f_at(VARIABLE, F, B, idx);
  const double s = (fa + fb) / 2;
  double h = B - A, err = 0;
  T[0][0] = s * h;
  int32_t i = 0;
  do {
    i++;
    h /= 2;
    // Every interior point is evaluated afresh at each stage.
    double sum = s;
    const int64_t last = (int64_t(1) << i) - 1;
    for (int64_t k = 1; k <= last; k++) sum += f_at(VARIABLE, F, A + double(k) * h, idx);
    T[0][i] = sum * h;
    double p = 1;
    for (int32_t m = 1; m <= i; m++) {
      p *= 4;
      T[m][i - m] = (p * T[m - 1][i - m + 1] - T[m - 1][i - m]) / (p - 1);
    }
    err = std::fabs(T[i][0] - T[i - 1][0]);
  } while (i < NMAX && err >= TOL);
  const double r = T[i][0];
  if (INT_DEBUG)
    console_line("Romberg Integrate(" + limits(A, B) + ")= " + calc_fixed(r, 10, 10) +
                 " Prec obtained: " + calc_default(err) + " its= " + calc_int(i));
  return r;
}

// ---------------------------------------------------------------- QUANC8

double QUANC8(double* VARIABLE, double A, double B, double TOL, FUNC_PTR F) {
  const int32_t idx = DATA_IDX;
  constexpr int LEVMIN = 1, LEVOUT = 6, NOMAX = 5000;
  int levmax = 30;
  int nofin = NOMAX - 8 * (levmax - LEVOUT + (1 << (LEVOUT + 1)));  // 3784
  constexpr double W0 = 3956.0 / 14175, W1 = 23552.0 / 14175, W2 = -3712.0 / 14175,
                   W3 = 41984.0 / 14175, W4 = -18160.0 / 14175;
  double result = 0, cor11 = 0, errest = 0, area = 0, flag = 0;
  int32_t nofun = 0;

  if (A == B) {
    RFUNC(F);  // evaluated once; the variable is not set
  } else {
    // x[1..16], f[1..16]: the 16 panels of the current interval; the right
    // halves wait in fsave/xsave by level, their estimates in qright.
    double x[17], f[17], qright[32], fsave[9][31], xsave[9][31];
    int lev = 0, nim = 1;
    double x0 = A, f0 = f_at(VARIABLE, F, x0, idx), qprev = 0;
    const double stone = (B - A) / 16;
    x[16] = B;
    x[8] = (x0 + x[16]) / 2;
    x[4] = (x0 + x[8]) / 2;
    x[12] = (x[8] + x[16]) / 2;
    x[2] = (x0 + x[4]) / 2;
    x[6] = (x[4] + x[8]) / 2;
    x[10] = (x[8] + x[12]) / 2;
    x[14] = (x[12] + x[16]) / 2;
    for (int j = 2; j <= 16; j += 2) f[j] = f_at(VARIABLE, F, x[j], idx);
    nofun = 9;
    for (;;) {
      // Refine the current interval: the odd points.
      x[1] = (x0 + x[2]) / 2;
      f[1] = f_at(VARIABLE, F, x[1], idx);
      for (int j = 3; j <= 15; j += 2) {
        x[j] = (x[j - 1] + x[j + 1]) / 2;
        f[j] = f_at(VARIABLE, F, x[j], idx);
      }
      nofun += 8;
      const double step = (x[16] - x0) / 16;
      const double qleft =
          (W0 * (f0 + f[8]) + W1 * (f[1] + f[7]) + W2 * (f[2] + f[6]) + W3 * (f[3] + f[5]) +
           W4 * f[4]) * step;
      qright[lev + 1] = (W0 * (f[8] + f[16]) + W1 * (f[9] + f[15]) + W2 * (f[10] + f[14]) +
                         W3 * (f[11] + f[13]) + W4 * f[12]) * step;
      const double qnow = qleft + qright[lev + 1];
      const double qdiff = qnow - qprev;
      area += qdiff;
      const double esterr = std::fabs(qdiff) / 1023;
      const double tolerr = std::fmax(TOL, TOL * std::fabs(area)) * (step / stone);
      bool refine = lev < LEVMIN;
      if (!refine) {
        if (lev >= levmax) {
          flag += 1;  // accepted at the deepest level
        } else if (nofun > nofin) {
          nofin *= 2;
          levmax = LEVOUT;
          flag += (B - x0) / (B - A);
        } else {
          refine = esterr > tolerr;
        }
      }
      if (refine) {
        // Keep the right half for later and go on with the left half.
        nim *= 2;
        lev++;
        for (int i = 1; i <= 8; i++) {
          fsave[i][lev] = f[i + 8];
          xsave[i][lev] = x[i + 8];
        }
        qprev = qleft;
        for (int i = 1; i <= 8; i++) {
          f[18 - 2 * i] = f[9 - i];
          x[18 - 2 * i] = x[9 - i];
        }
        continue;
      }
      result += qnow;
      errest += esterr;
      cor11 += qdiff / 1023;
      // Climb to the next waiting right half.
      while (nim % 2 != 0) {
        nim /= 2;
        lev--;
      }
      nim++;
      if (lev <= 0) break;
      qprev = qright[lev];
      x0 = x[16];
      f0 = f[16];
      for (int i = 1; i <= 8; i++) {
        f[2 * i] = fsave[i][lev];
        x[2 * i] = xsave[i][lev];
      }
    }
    result += cor11;
    // Make the error estimate large enough to change the result; a result
    // that is not finite would double it for ever.
    if (errest != 0 && std::isfinite(result)) {
      while (std::fabs(result) + errest == std::fabs(result)) errest *= 2;
    }
  }
  if (INT_DEBUG) {
    double whole = std::floor(flag);
    console_line("Adapt Quad Int(" + limits(A, B) + ")= " + calc_fixed(result, 6, 6) +
                 " Error est=" + calc_fixed(errest, 6, 6));
    console_line("  # Func calls = " + calc_int(nofun) + ". Failed Subintervals = " +
                 calc_int(int64_t(whole)) + ". % failed=" + calc_fixed(flag - whole, 4, 4));
  }
  return result;
}
