// mathlib: start-up of the numeric library (floating-point environment,
// machine parameters, sentinels, constants, factorial tables), the sentinel
// tests, MATHERROR and the argument checks. See mathlib.h.
#include "numeric/mathlib.h"

#include <cfenv>
#include <cstring>

#include "platform/console.h"
#include "platform/hardware.h"
#include "numeric/problib.h"
#include "platform/zavend.h"

// Start values (constants, so no static initialiser depends on another)
// equal to what INIT_MATH computes.
int32_t FBASE = 2;
bool F_ROUNDS = false;
double MACHINEEPSILON = 2.2204460492503185e-16;
double SQRTEPSILON = 1.4901161193847673e-08;
int32_t REALBITS = 64;
int32_t EXPOSIZE = 1075;
int32_t EXPBITS = 10;
int32_t LARGESTEXP = 1023;
int32_t MANBITS = 52;
double LNINFIN = 709.0895657128241;
double NUMERICINFIN = 8.98846567431186e+307;
double INFPATTERN = 8.98846567431186e+307;
double NEGINFPATTERN = -8.98846567431186e+307;
double NANPATTERN = -2.0;
double ABSZERO = 2.225073875085224e-308;
bool SYMBOLINFIN = true;

double PI = 3.141592653589793;
double PIDIV2 = 1.5707963267948966;
double TWOPI = 6.283185307179586;
double SQRT_2PI = 2.5066282746310002;
double SQRT_PI = 1.7724538509055159;
double SQRT_2 = 1.4142135623730951;
double TWODIVSQRT_PI = 1.1283791670955126;
double FOURDIVSQRT_PI = 2.256758334191025;
double INVPI = 0.3183098861837907;
double TWOINVPI = 0.6366197723675814;
double INV4PI = 0.07957747154594767;
double R_PER_D = 0.017453292519943295;
double D_PER_R = 57.29577951308232;
double LN10 = 2.302585092994046;
double EULERSC = 0.5772156649015329;
int32_t SECONDSPERDAY = 86400;
double PLANCKSC = 6.62606876e-34;
double PLANCKINV2PI = 1.054571596e-34;
double AVOGADROSN = 6.02214199e23;
double ATOMICMASSU = 1.66053873e-27;
double BOHRMAGNETON = 9.27400899e-24;
double BOHRRADIUS = 5.291772083e-11;
double BOLTZMANNSC = 1.3806503e-23;
double RYDBERGC = 10973731.568549;
double LIGHTC = 299792458;
double UNIVERSALGASC = 8.314472;
double GRAVITATIONALC = 6.673e-11;

SCOMPLEX C_0{0, 0}, C_1{1, 0}, C_2{2, 0}, C_I{0, 1}, C_2I{0, 2}, C_HALF{0.5, 0}, C_NHALF{-0.5, 0};
SCOMPLEX CPIDIV180{0.017453292519943295, 0}, C180DIVPI{57.29577951308232, 0};
SCOMPLEX C_INFIN{8.98846567431186e+307, 0}, C_NEGINFIN{-8.98846567431186e+307, 0};

double FACT_TABLE[MAX_FACT + 1];
double LOG_FACT_TABLE[MAX_FACT + 1];

namespace {
// e^x and ln x as the start-up computations use them.
double exp_(double x) { return __builtin_exp(x); }
double ln_(double x) { return masked_ln(x); }

[[noreturn]] void check_failed(const char* name, const char* rule, double x) {
  MSTRING m("Bad ");
  m += name;
  m += rule;
  m += REALSTRING(x, 2, 8);
  MATHERROR(m);
}
}  // namespace

// Traps invalid operation, division by zero and overflow in ordinary double
// arithmetic; the ln/sin/cos/arctan primitives test their arguments instead
// (masked_ln and the others), so they need no change of environment. The
// handler that reports a trapped fault belongs to the operating-system
// layer (ZAV_INIT_TRAPS), which the program installs before this runs.
void DISABLE_FPEXCEPTIONS() {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void INIT_MATH() {
  DISABLE_FPEXCEPTIONS();
  PI = 3.141592653589793;
  FACT_TABLE[0] = 1;
  LOG_FACT_TABLE[0] = 0;
  for (int n = 1; n <= MAX_FACT; ++n) {
    FACT_TABLE[n] = n * FACT_TABLE[n - 1];
    LOG_FACT_TABLE[n] = ln_(FACT_TABLE[n]);
  }
  ZETAINIT();

  // Machine parameters by successive doubling. volatile keeps every
  // intermediate a stored double.
  volatile double a = 1, b = 1, t1, t2;
  do { a = 2 * a; t1 = a + 1; t2 = t1 - a; } while (t2 == 1);
  do { b = 2 * b; t1 = a + b; t2 = t1 - a; } while (t2 == 0);
  FBASE = int32_t(t2);
  t1 = a + (FBASE - 1);
  F_ROUNDS = (t1 - a) != 0;
  int t = 0;
  b = 1;
  do { ++t; b = FBASE * b; t1 = b + 1; t2 = t1 - b; } while (t2 == 1);
  MACHINEEPSILON = exp_((1 - t) * ln_(FBASE));
  if (F_ROUNDS) MACHINEEPSILON /= 2;
  SQRTEPSILON = __builtin_sqrt(MACHINEEPSILON);
  REALBITS = 64;
  volatile double v = 1, v2;
  int c = 0;
  for (;;) {
    ++c;
    v2 = v / FBASE;
    if (v2 == v) break;
    v = v2;
  }
  EXPOSIZE = c - 1;

  C_I = CDEF(0, 1);
  C_2I = CDEF(0, 2);
  C_1 = CDEF(1, 0);
  C_0 = CDEF(0, 0);
  C_2 = CDEF(2, 0);
  C_HALF = CDEF(0.5, 0);
  C_NHALF = CDEF(-0.5, 0);
  CPIDIV180 = CDEF(PI / 180, 0);
  C180DIVPI = CDEF(180 / PI, 0);
  SYMBOLINFIN = true;

  EXPBITS = int32_t(ln_(EXPOSIZE) / ln_(FBASE));
  LARGESTEXP = int32_t(exp_(EXPBITS * ln_(FBASE))) - 1;
  if (F_ROUNDS) --LARGESTEXP;
  MANBITS = REALBITS - EXPBITS - 2;
  LNINFIN = LARGESTEXP * ln_(FBASE);
  NUMERICINFIN = exp_(LNINFIN);
  INFPATTERN = NUMERICINFIN;
  NEGINFPATTERN = -INFPATTERN;
  ABSZERO = 1 / (exp_(LNINFIN) / (2 + SQRTEPSILON));
  C_INFIN = CDEF(INFPATTERN, 0);
  C_NEGINFIN = CDEF(NEGINFPATTERN, 0);

  PLANCKSC = 6.62606876e-34;
  PLANCKINV2PI = 1.054571596e-34;
  AVOGADROSN = 6.02214199e23;
  ATOMICMASSU = 1.66053873e-27;
  BOHRMAGNETON = 9.27400899e-24;
  BOHRRADIUS = 5.291772083e-11;
  BOLTZMANNSC = 1.3806503e-23;
  RYDBERGC = 10973731.568549;
  LIGHTC = 299792458;
  UNIVERSALGASC = 8.314472;
  GRAVITATIONALC = 6.673e-11;
  EULERSC = 0.5772156649015329;
  LN10 = 2.302585092994046;
  PIDIV2 = PI / 2;
  TWOPI = PI + PI;
  SQRT_2PI = __builtin_sqrt(TWOPI);
  SQRT_PI = __builtin_sqrt(PI);
  SQRT_2 = 1.4142135623730951;
  TWODIVSQRT_PI = 2 / SQRT_PI;
  FOURDIVSQRT_PI = 4 / SQRT_PI;
  R_PER_D = PI / 180;
  D_PER_R = 1 / R_PER_D;
  SECONDSPERDAY = 86400;
  INVPI = 1 / PI;
  TWOINVPI = 2 / PI;
  INV4PI = 1 / (4 * PI);
}

bool ISNAN(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (bits & 0x000FFFFFFFFFFFFFull) != 0;
}
// Quiet comparisons: a NaN is neither infinity and raises no fault here.
bool ISINF(double x) { return __builtin_isgreaterequal(x, INFPATTERN); }
bool ISNEGINF(double x) { return __builtin_islessequal(x, NEGINFPATTERN); }
bool ISANINF(double x) { return ISINF(x) || ISNEGINF(x); }

void MATHERROR(const MSTRING& message) {
  stdout_write("Error (math): ");
  stdout_line(message);
  ZAV_MATH_RUN_CONTEXT();  // the model run in progress, if any
  ERRAPP();
  ZAV_END(ZAV_ERROR_STATUS);
}

void CHECKPROB(double x, const char* name) {
  if (!(x >= 0 && x <= 1)) check_failed(name, " should be > 0 and < 1 but = ", x);
}
void CHECKGT1(double x, const char* name) {
  if (!(x >= 1)) check_failed(name, " should be >=1 but = ", x);
}
void CHECKGE0(double x, const char* name) {
  if (!(x >= 0)) check_failed(name, " should be >= 0 but = ", x);
}
void CHECKGT0(double x, const char* name) {
  if (!(x > 0)) check_failed(name, " should be > 0 but = ", x);
}
void CHECKNE0(double x, const char* name) {
  if (x == 0) {
    MSTRING m("Bad ");
    m += name;
    m += " cannot be =0 but is";
    MATHERROR(m);
  }
}
void CHECKCOR(double x, const char* name) {
  if (!(x >= -1 && x <= 1)) check_failed(name, " should be >= -1 and =< 1 but = ", x);
}
void CHECKBETWEEN1S(double x, const char* name) {
  if (!(x > -1 && x < 1)) check_failed(name, " should be > -1 and < 1 but = ", x);
}
