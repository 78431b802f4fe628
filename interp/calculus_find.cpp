// The DERIVATIVE, SUMMATION, PRODUCT, FINDZERO and FINDMIN forms: Ridders'
// extrapolated central differences (DO_DERIVATIVE, after dfridr of Press et
// al., Numerical Recipes), sums and products over an integer index with an
// optional small-change stop (DO_SUMMATION, DO_PRODUCT), Brent's root finder
// in the form of zeroin of Forsythe, Malcolm and Moler (SOLVEZERO) and
// Brent's one-dimensional minimiser after brent of Numerical Recipes
// (SOLVEMIN). RFUNC evaluates the forms' limits and defaults and calls them.
//
// DATA_IDX is recorded on entry and set back before the evaluations of the
// expression; each routine's state lives in its call, so forms nest.
#include <cmath>
#include <string>

#include "interp/inspector.h"
#include "platform/hardware.h"
#include "front/symbolt.h"
#include "interp/brent.h"
#include "interp/calculus.h"
#include "interp/calculus_local.h"
#include "platform/zavend.h"
#include "interp/funct.h"
#include "interp/output.h"
#include "numeric/mathlib.h"

// ---------------------------------------------------------------- derivative

namespace {

constexpr int NTAB = 10;
constexpr double CON = 1.4, CON2 = CON * CON, SAFE = 2.0;

// The value of the expression (order n <= 1) or of its (n-1)-th derivative
// at p, with the step hh as the lower order's initial step.
inline double deriv_value(double* v, FUNC_PTR f, double p, double hh, int32_t n) {
  ZAV_POLL_SIGNAL();
  if (n <= 1) {
    *v = p;
    return RFUNC(f);
  }
  return DO_DERIVATIVE(v, f, p, hh, n - 1);
}

// The central difference quotient; a step of 0 is the run-time fault the
// division would raise (explicit, so the end does not depend on the traps).
inline double quotient(double fp, double fm, double hh) {
  if (hh == 0) [[unlikely]]
    ZAV_RUNFAULT(fp - fm == 0 ? FAULT_FP_INVALID : FAULT_FP_DIVZERO);
  return (fp - fm) / (2 * hh);
}

// Each order evaluates the order below up to 2 NTAB times, so order n costs
// up to 20^n evaluations and a high order would not end in practice; the
// nested differences also lose about three digits an order (x^7 at 1 is
// right to 4 digits at order 4 and 50% off at order 5), so 4 is the limit.
constexpr int32_t MAX_ORDER = 4;

[[noreturn]] [[gnu::cold]] void order_too_high(int32_t n) {
  FATALERROR(E_RUN, MSTRING("DERIVATIVE of order ") + INT2STR(n, 1) + " is not supported: the order is at most " +
                        INT2STR(MAX_ORDER, 1));
}

}  // namespace

double DO_DERIVATIVE(double* VARIABLE, FUNC_PTR F, double AT, double H, int32_t N) {
  if (N > MAX_ORDER) order_too_high(N);
  const int32_t idx = DATA_IDX;
  double a[NTAB + 1][NTAB + 1];  // the Ridders table, rows and columns 1..10
  double hh = H;
  double fp = deriv_value(VARIABLE, F, AT + hh, hh, N);
  DATA_IDX = idx;
  double fm = deriv_value(VARIABLE, F, AT - hh, hh, N);
  *VARIABLE = AT;
  a[1][1] = quotient(fp, fm, hh);
  double err = INFPATTERN, ans = a[1][1];
  int32_t evals = 2;
  bool converged = false;
  for (int i = 2; i <= NTAB; i++) {
    hh /= CON;
    DATA_IDX = idx;
    fp = deriv_value(VARIABLE, F, AT + hh, hh, N);
    DATA_IDX = idx;
    fm = deriv_value(VARIABLE, F, AT - hh, hh, N);
    *VARIABLE = AT;
    evals += 2;
    a[1][i] = quotient(fp, fm, hh);
    double fac = CON2;
    for (int j = 2; j <= i; j++) {
      a[j][i] = (a[j - 1][i] * fac - a[j - 1][i - 1]) / (fac - 1);
      fac *= CON2;
      double errt = std::fmax(std::fabs(a[j][i] - a[j - 1][i]), std::fabs(a[j][i] - a[j - 1][i - 1]));
      if (errt < err) {
        err = errt;
        ans = a[j][i];
      }
    }
    // The higher order got worse by a significant factor: stop. (Halved on
    // the left rather than doubling the error: the starting error is the
    // infinity sentinel, whose double overflows.)
    if (std::fabs(a[i][i] - a[i - 1][i - 1]) / SAFE >= err) {
      converged = true;
      break;
    }
  }
  if (INT_DEBUG)
    console_line(std::string(converged ? "DERIVATIVE converged in " : "DERIVATIVE quit in ") +
                 calc_int(evals) + " evals.");
  return ans;
}

// ---------------------------------------------------------------- sums and products

namespace {

enum class accumulate { sum, product };

// The loop of both forms. The index is counted in 64 bits, so a range that
// ends at an integer limit ends instead of wrapping round; the variable is
// still read back after each term (a term may move it) and holds the 32-bit
// value one step past the last term.
template <accumulate K>
double index_loop(int32_t* index, int32_t lo, int32_t hi, double eps, bool all, FUNC_PTR t) {
  const int32_t idx = DATA_IDX;
  double total = K == accumulate::sum ? 0.0 : 1.0;
  double delta = INFPATTERN;
  const int64_t step = lo <= hi ? 1 : -1;
  int64_t k = lo;
  *index = lo;
  while ((step > 0 ? k <= hi : k >= hi) && (all || delta >= eps)) {
    // A sum over D_IDX itself (whose storage is DATA_IDX) steps through the
    // observations; any other index starts each term from the entry row.
    if (*index != DATA_IDX) DATA_IDX = idx;
    ZAV_POLL_SIGNAL();
    double previous = total;
    if constexpr (K == accumulate::sum) total += RFUNC(t);
    else total *= RFUNC(t);
    delta = std::fabs(total - previous);
    k = int64_t(*index) + step;
    *index = int32_t(uint32_t(uint64_t(k)));  // the language's 32-bit wrap
  }
  DATA_IDX = idx;
  if (INT_DEBUG)
    console_line(std::string(K == accumulate::sum ? "SUM(" : "PRODUCT(") + calc_int(lo, 5) + " " +
                 calc_int(hi, 5) + ")= " + calc_fixed(total, 8, 8));
  return total;
}

}  // namespace

double DO_SUMMATION(int32_t* INDEX, int32_t LO, int32_t HI, double EPS, bool ALL, FUNC_PTR T) {
  return index_loop<accumulate::sum>(INDEX, LO, HI, EPS, ALL, T);
}

double DO_PRODUCT(int32_t* INDEX, int32_t LO, int32_t HI, double EPS, bool ALL, FUNC_PTR T) {
  return index_loop<accumulate::product>(INDEX, LO, HI, EPS, ALL, T);
}

// ---------------------------------------------------------------- root search

namespace {

inline double f_at(double* v, FUNC_PTR f, double x, int32_t idx) {
  ZAV_POLL_SIGNAL();  // a long search ends at an end signal
  DATA_IDX = idx;
  *v = x;
  return RFUNC(f);
}

}  // namespace

double SOLVEZERO(double A, double B, double* VARIABLE, FUNC_PTR F, int32_t LIMIT, double TOL) {
  const int32_t idx = DATA_IDX;
  auto f = [&](double x) { return f_at(VARIABLE, F, x, idx); };
  double fa = f(A);
  double fb = f(B);
  auto step = [] { poll_inspector("Solvevalue"); };
  brent_zero_result r = brent_zero(f, A, fa, B, fb, TOL, LIMIT, step);
  if (!r.converged) warning_line("FINDZERO reached max iterations");
  return r.x;
}

// ---------------------------------------------------------------- minimum search

double SOLVEMIN(double AX, double BX, double CX, double* VARIABLE, FUNC_PTR F, int32_t LIMIT,
                double TOL) {
  const int32_t idx = DATA_IDX;
  auto f = [&](double u) { return f_at(VARIABLE, F, u, idx); };
  int32_t iter = 0;
  auto more = [&] { return ++iter < LIMIT; };
  double x = BX, fx = 0;
  bool converged = brent_search(f, AX, BX, CX, TOL, more, x, fx);
  *VARIABLE = x;
  // This warning has always been written without the colon of the others.
  if (!converged) console_line("Warning FINDMIN reached maximum iterations");
  return x;
}
