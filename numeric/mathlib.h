// mathlib: the numeric foundation of the program and its elementary, calendar
// and complex functions.
//   - machine parameters, the infinity sentinels, constants and the factorial
//     tables, all set by INIT_MATH, the first thing start-up runs;
//   - REALSTRING, the one formatter of real numbers, and MATHERROR with the
//     argument checks every numeric routine uses (mathlib.cpp, mathlib_text.cpp);
//   - the elementary real functions, PWR and the masked primitives
//     (mathlib_elem.cpp);
//   - VALNUM, the one reader of number literals, and the calendar routines
//     (mathlib_valnum.cpp, mathlib_calendar.cpp);
//   - complex arithmetic and functions, CXSTRING and CXGNUSTRING
//     (mathlib_complex.cpp).
// Callers: every numeric routine, the scanner, the data reader, READ, the
// evaluators, the reports. None of these allocates; message texts are built
// only when an error is raised.
#pragma once
#include <cstdint>

#include "platform/mstring.h"
#include "numeric/strlib.h"

// ---- Complex record ------------------------------------------------------
struct SCOMPLEX {
  double R;
  double I;
};
using COMPLEX = SCOMPLEX;
inline SCOMPLEX CDEF(double re, double im) { return SCOMPLEX{re, im}; }
inline double RE(SCOMPLEX z) { return z.R; }
inline double IM(SCOMPLEX z) { return z.I; }

// ---- Machine parameters and sentinels (set by INIT_MATH) -----------------
extern int32_t FBASE;
extern bool F_ROUNDS;
extern double MACHINEEPSILON;
extern double SQRTEPSILON;
extern int32_t REALBITS;
extern int32_t EXPOSIZE;
extern int32_t EXPBITS;
extern int32_t LARGESTEXP;
extern int32_t MANBITS;
// LNINFIN, INFPATTERN, NEGINFPATTERN and NANPATTERN are also the storage of
// the assignable predefined symbols LNINFINITY, INFINITY, NEGINFINITY, NAN:
// every test reads their current values.
extern double LNINFIN;
extern double NUMERICINFIN;
extern double INFPATTERN;
extern double NEGINFPATTERN;
extern double NANPATTERN;  // -2.0
extern double ABSZERO;
extern bool SYMBOLINFIN;   // REALSTRING writes the sentinels as "+oo", "-oo"

// ---- Constants ------------------------------------------------------------
extern double PI, PIDIV2, TWOPI, SQRT_2PI, SQRT_PI, SQRT_2, TWODIVSQRT_PI, FOURDIVSQRT_PI;
extern double INVPI, TWOINVPI, INV4PI, R_PER_D, D_PER_R, LN10, EULERSC;
extern int32_t SECONDSPERDAY;
extern double PLANCKSC, PLANCKINV2PI, AVOGADROSN, ATOMICMASSU, BOHRMAGNETON, BOHRRADIUS;
extern double BOLTZMANNSC, RYDBERGC, LIGHTC, UNIVERSALGASC, GRAVITATIONALC;
extern SCOMPLEX C_0, C_1, C_2, C_I, C_2I, C_HALF, C_NHALF, CPIDIV180, C180DIVPI;
extern SCOMPLEX C_INFIN, C_NEGINFIN;  // the sentinels' start-up values

constexpr int MAX_FACT = 120;
extern double FACT_TABLE[MAX_FACT + 1];      // n!, 0..120
extern double LOG_FACT_TABLE[MAX_FACT + 1];  // ln n!, 1..120 (0 unused)

constexpr double SMALLN = 1e-37;

// ---- Start-up, sentinel tests -------------------------------------------
void INIT_MATH();
void DISABLE_FPEXCEPTIONS();
bool ISNAN(double x);
bool ISINF(double x);     // x >= INFPATTERN (true for +IEEE infinity)
bool ISNEGINF(double x);  // x <= NEGINFPATTERN
bool ISANINF(double x);

// ---- Number text, math errors --------------------------------------------
MSTRING REALSTRING(double x, int32_t W, int32_t D);
// The two number text forms REALSTRING chooses between: the fixed form with
// width w and d decimals (at most 15), and the scientific form with width w
// (w - 7 significant digits, at most 15; w = 22 is a double's default
// scientific text, " 1.23456789012345E+000").
MSTRING real_fixed_text(double x, int32_t w, int32_t d);
MSTRING real_scientific_text(double x, int32_t w);
[[noreturn]] void MATHERROR(const MSTRING& message);
void CHECKPROB(double x, const char* name);
void CHECKGT1(double x, const char* name);
void CHECKGE0(double x, const char* name);
void CHECKGT0(double x, const char* name);
void CHECKNE0(double x, const char* name);
void CHECKCOR(double x, const char* name);
void CHECKBETWEEN1S(double x, const char* name);
inline void CHECKPROB(double x, const MSTRING& name) { CHECKPROB(x, name.c_str()); }
inline void CHECKGT1(double x, const MSTRING& name) { CHECKGT1(x, name.c_str()); }
inline void CHECKGE0(double x, const MSTRING& name) { CHECKGE0(x, name.c_str()); }
inline void CHECKGT0(double x, const MSTRING& name) { CHECKGT0(x, name.c_str()); }
inline void CHECKNE0(double x, const MSTRING& name) { CHECKNE0(x, name.c_str()); }
inline void CHECKCOR(double x, const MSTRING& name) { CHECKCOR(x, name.c_str()); }
inline void CHECKBETWEEN1S(double x, const MSTRING& name) { CHECKBETWEEN1S(x, name.c_str()); }

// ---- Masked primitives -----------------------------------------------------
// The floating-point traps stay on for ordinary arithmetic; these four test
// their argument instead of changing the environment per call: ln 0 is minus
// infinity, ln of a negative number and sin/cos of an infinity are NaN.
inline double masked_ln(double x) {
  if (__builtin_isgreater(x, 0.0)) return __builtin_log(x);
  if (x == 0.0) return -__builtin_inf();
  if (__builtin_isnan(x)) return x;
  return __builtin_nan("");
}
// ln(1 - e^l) for l <= 0 (minus infinity at l = 0, 0 at l = minus infinity),
// without the cancellation next to 0: the logarithm of a lower tail from the
// logarithm of its survival, and of a window from its two ends. An l above
// 0 (two ends of a window one rounding apart in the wrong order) is a window
// without mass: minus infinity too; a NaN stays one.
inline double ln1mexp(double l) {
  if (!(l < 0.0)) return __builtin_isnan(l) ? l : -__builtin_inf();
  if (l > -0.693) return masked_ln(-__builtin_expm1(l));
  return __builtin_log1p(-__builtin_exp(l));
}
inline double masked_sin(double x) {
  if (__builtin_isnan(x)) return x;
  if (__builtin_isinf(x)) return __builtin_nan("");
  return __builtin_sin(x);
}
inline double masked_cos(double x) {
  if (__builtin_isnan(x)) return x;
  if (__builtin_isinf(x)) return __builtin_nan("");
  return __builtin_cos(x);
}
inline double masked_arctan(double x) { return __builtin_atan(x); }

// ---- Wrapping 32-bit integer arithmetic ----------------------------------
// The language's integers wrap modulo 2^32; done on unsigned values so no
// signed overflow happens. Shift counts are taken mod 32.
inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrap_sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrap_mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int32_t wrap_neg(int32_t a) { return int32_t(0u - uint32_t(a)); }
inline int32_t wrap_inc(int32_t a) { return wrap_add(a, 1); }
inline int32_t wrap_dec(int32_t a) { return wrap_sub(a, 1); }
inline int32_t wrap_abs(int32_t a) { return a < 0 ? wrap_neg(a) : a; }
inline int32_t wrap_shl(int32_t a, int32_t count) { return int32_t(uint32_t(a) << (uint32_t(count) & 31u)); }
// Logical shift: the vacated high bits are 0.
inline int32_t wrap_shr(int32_t a, int32_t count) { return int32_t(uint32_t(a) >> (uint32_t(count) & 31u)); }

// ---- Elementary real functions --------------------------------------------
// LOG and TRUNCEXP are header forms, so the distribution code and the
// likelihood loops call the library's log and exp without a call of their
// own between. The empty asm hides a constant argument from the compiler,
// which would otherwise fold log or exp of it with its own arithmetic: the
// value is always the C library's, as an out-of-line routine gives it.
[[noreturn]] [[gnu::cold]] void LOG_OF_NEGATIVE(double x);
inline double LOG(double x) {
  __asm__("" : "+x"(x));
  if (__builtin_isless(x, 0.0)) LOG_OF_NEGATIVE(x);
  return masked_ln(x);
}
// k ln p with 0 ln p taken as 0, so that a count of 0 beside a probability
// of 0 or 1 adds nothing instead of an invalid operation (the count laws'
// logarithmic formulas).
inline double klog(double k, double p) { return k == 0.0 ? 0.0 : k * LOG(p); }
double LOG10(double x);
double LOGBASE(double x, double base);
double LOGIT(double p);
double LOGISTIC(double x, bool flag);
inline double TRUNCEXP(double x) {
  __asm__("" : "+x"(x));
  return __builtin_exp(x);
}
double IRPWR(double x, int32_t n);
double PWR(double x, double y);
// PWR(x, y1) and PWR(x, y2) at once, equal to the two calls bit for bit;
// where both take the logarithm (x > 0 finite, neither exponent a small
// integer nor special) ln x is formed once.
void PWR_PAIR(double x, double y1, double y2, double& r1, double& r2);
double ROOT(double x, double n);
double ESQRT(double x);
double DIVIDE(double a, double b);

double R_INT(double x);
double FLOOR(double x);
double CEIL(double x);
double MODULO(double a, double b);
int32_t IMOD(int32_t a, int32_t b);
double REMAINDER(double a, double b);
int32_t SGN(double x);
int32_t ISGN(int32_t n);
double RSIGN(double a, double b);
int32_t ISIGN(int32_t a, int32_t b);
double MIN(double a, double b);
double MAX(double a, double b);
int32_t IMIN(int32_t a, int32_t b);
int32_t IMAX(int32_t a, int32_t b);
int32_t GCD(int32_t a, int32_t b);
int32_t LCM(int32_t a, int32_t b);
bool ISPRIME(double x);
void SWAPR(double& a, double& b);

double FISHER(double r);
double FISHERINV(double z);
double STANDARDIZE(double x, double mu, double sd);

double TAN(double x);
double COT(double x);
double SEC(double x);
double CSC(double x);
double ARCSIN(double x);
double ARCCOS(double x);
double ARCCOT(double x);
double ARCSEC(double x);
double ARCCSC(double x);

double SINH(double x);
double COSH(double x);
double TANH(double x);
double COTH(double x);
double SECH(double x);
double CSCH(double x);
double ARCSINH(double x);
double ARCCOSH(double x);
double ARCTANH(double x);
double ARCCOTH(double x);
double ARCSECH(double x);
double ARCCSCH(double x);

double NORMALIZERADIANS(double x);
double NORMALIZEDEGREES(double x);
double DEGTORAD(double x);
double RADTODEG(double x);
double POLARTORECTX(double r, double a);
double POLARTORECTY(double r, double a);
double RECTTOPOLARR(double x, double y);
double RECTTOPOLARA(double x, double y);
double SPHERETORECTX(double r, double a1, double a2);
double SPHERETORECTY(double r, double a1, double a2);
double SPHERETORECTZ(double r, double a1, double a2);
double RECTTOSPHERER(double x, double y, double z);
double RECTTOSPHEREA1(double x, double y, double z);
double RECTTOSPHEREA2(double x, double y, double z);
double EARTHDIST(double lat1, double long1, double lat2, double long2);

// ---- Number literals and calendar ------------------------------------------
enum NUM_TYPE : uint8_t { IS_INT = 0, IS_REAL = 1, IS_COMPLEX = 2 };

// Power-of-two prefix factors.
constexpr double KKI = 1024.0;
constexpr double MMI = KKI * 1024.0;
constexpr double GGI = MMI * 1024.0;
constexpr double TTI = GGI * 1024.0;
constexpr double PPI = TTI * 1024.0;
constexpr double EEI = PPI * 1024.0;

extern const char* const MONTHS[13];  // "jan" .. "dec" at 1..12

// Reads one number literal; never ends the run. OK false for a text that is
// not a literal (the other results are then in no defined state).
void VALNUM(const MSTRING& S, int32_t& N, double& X, SCOMPLEX& C, NUM_TYPE& KIND, bool& OK);

double HMS(double h, double m, double s, bool radians, bool& ok);
int32_t DMY2NDAYS(int32_t day, int32_t month, int32_t year, bool& ok);
void NDAYS2DMY(int32_t jd, int32_t& day, int32_t& month, int32_t& year);
bool LEAPYEAR(int32_t year);
int32_t TIME2SECONDS(int32_t h, int32_t m, int32_t s);
int32_t MONTHDAYS(int32_t month, int32_t year);
int32_t DAY_OF_WEEK(int32_t jd);  // 1 = Sunday .. 7 = Saturday
double MOONPHASE(int32_t jd);     // 0 new moon .. 1 full moon
int32_t DAY_OF_YEAR(int32_t jd);
double NOW();  // seconds since day 0 of DMY2NDAYS, to a hundredth

// ---- Complex numbers --------------------------------------------------------
double CABS(SCOMPLEX z);
double CARG(SCOMPLEX z);
SCOMPLEX CNEGATE(SCOMPLEX z);
SCOMPLEX CSGN(SCOMPLEX z);
SCOMPLEX CINT(SCOMPLEX z);
SCOMPLEX CFRAC(SCOMPLEX z);
SCOMPLEX CFLOOR(SCOMPLEX z);
SCOMPLEX CCEIL(SCOMPLEX z);
SCOMPLEX CREMAINDER(SCOMPLEX x, SCOMPLEX y);
SCOMPLEX CDEGTORAD(SCOMPLEX z);
SCOMPLEX CRADTODEG(SCOMPLEX z);
SCOMPLEX CADD(SCOMPLEX z, SCOMPLEX w);
SCOMPLEX CSUB(SCOMPLEX z, SCOMPLEX w);
SCOMPLEX CMUL(SCOMPLEX z, SCOMPLEX w);
SCOMPLEX CDIV(SCOMPLEX z, SCOMPLEX w);
SCOMPLEX CSQR(SCOMPLEX z);
SCOMPLEX CSTANDARDIZE(SCOMPLEX x, SCOMPLEX mu, SCOMPLEX sd);

SCOMPLEX CEXP(SCOMPLEX z);
SCOMPLEX CLN(SCOMPLEX z);
SCOMPLEX CLOG(SCOMPLEX base, SCOMPLEX z);
SCOMPLEX CLOGIT(SCOMPLEX p);
SCOMPLEX CLOGISTIC(SCOMPLEX p, bool flag);
SCOMPLEX CPWR(SCOMPLEX z, SCOMPLEX w);
SCOMPLEX CROOT(SCOMPLEX z, SCOMPLEX n);
SCOMPLEX CSQRT(SCOMPLEX z);

SCOMPLEX CSIN(SCOMPLEX z);
SCOMPLEX CCOS(SCOMPLEX z);
SCOMPLEX CTAN(SCOMPLEX z);
SCOMPLEX CCOT(SCOMPLEX z);
SCOMPLEX CSEC(SCOMPLEX z);
SCOMPLEX CCSC(SCOMPLEX z);
SCOMPLEX CASIN(SCOMPLEX z);
SCOMPLEX CACOS(SCOMPLEX z);
SCOMPLEX CATAN(SCOMPLEX z);
SCOMPLEX CACOT(SCOMPLEX z);
SCOMPLEX CASEC(SCOMPLEX z);
SCOMPLEX CACSC(SCOMPLEX z);
SCOMPLEX CSINH(SCOMPLEX z);
SCOMPLEX CCOSH(SCOMPLEX z);
SCOMPLEX CTANH(SCOMPLEX z);
SCOMPLEX CCOTH(SCOMPLEX z);
SCOMPLEX CSECH(SCOMPLEX z);
SCOMPLEX CCSCH(SCOMPLEX z);
SCOMPLEX CASINH(SCOMPLEX z);
SCOMPLEX CACOSH(SCOMPLEX z);
SCOMPLEX CATANH(SCOMPLEX z);
SCOMPLEX CACOTH(SCOMPLEX z);
SCOMPLEX CASECH(SCOMPLEX z);
SCOMPLEX CACSCH(SCOMPLEX z);

MSTRING CXSTRING(SCOMPLEX z, int32_t W, int32_t D);
MSTRING CXGNUSTRING(SCOMPLEX z, int32_t W, int32_t D);
