// mathlib: the elementary real functions (logarithms, powers, rounding,
// remainders, signs, integer helpers, trigonometric and hyperbolic functions
// with their inverses, angles and coordinates). The sentinels stand for the
// infinities where a rule names them; domain errors end the run through the
// check routines and MATHERROR; anything else is plain double arithmetic, so
// its faults end the run through the floating-point traps.
#include "numeric/mathlib.h"

namespace {
// Beyond this magnitude e^|x| may overflow although the function's value is
// finite; there LOGISTIC and the hyperbolic ratios are taken through
// e^-|x|. Below it the plain formulas run, unchanged.
constexpr double EXP_SAFE = 700.0;

// e^x overflows from ln(largest double) ~ 709.78 on; (e^(x/2))^2 / 2 stays
// finite up to ~710.48, where sinh and cosh themselves leave the doubles.
constexpr double EXP_MAX_ARG = 709.78;
double half_exp_squared(double a) {
  double e = TRUNCEXP(a / 2);
  return e * (e / 2);
}

// Above this magnitude x^2 may overflow in ln(|x| + sqrt(x^2 +- 1)), whose
// square root is |x| to double precision long before: there the value is
// ln(2|x|), formed as ln|x| + ln 2 where 2|x| itself would overflow.
constexpr double SQUARE_SAFE = 1e150;
double ln_twice(double a) {
  if (a < 8e307) return masked_ln(a + a);
  return masked_ln(a) + 0.6931471805599453;
}

bool integral(double y) { return y == __builtin_trunc(y); }

// x^n by repeated squaring, with a 64-bit exponent so that n = -2^31 negates.
double irpwr64(double x, int64_t n) {
  if (n == 0) return 1;
  if (n < 0) {
    x = 1 / x;
    n = -n;
  }
  double r = 1;
  while (n > 0) {
    if (n & 1) {
      n -= 1;
      r *= x;
    }
    if (n > 0) {
      n /= 2;
      x *= x;
    }
  }
  return r;
}

// 1/x for the inverse functions taken through their reciprocal's; x = 0
// ends the run with the caller's "cannot be =0" message.
double reciprocal(double x, const char* name) {
  CHECKNE0(x, name);
  return 1 / x;
}

}  // namespace

void LOG_OF_NEGATIVE(double x) {
  MATHERROR(MSTRING("Attempted log of negative number: ") + REALSTRING(x, 6, 15));
}

// ---- Logarithms, exponential, powers --------------------------------------

double LOG10(double x) { return LOG(x) / LN10; }

// A negative base is a log of a negative number too (its ln is not a number).
double LOGBASE(double x, double base) {
  if (__builtin_isless(x, 0.0)) LOG_OF_NEGATIVE(x);
  if (__builtin_isless(base, 0.0)) LOG_OF_NEGATIVE(base);
  return masked_ln(x) / masked_ln(base);
}

// LOGIT(0) is minus infinity; LOGIT(1), which has no rule, is the positive
// sentinel by symmetry instead of a division by zero.
double LOGIT(double p) {
  if (p < 0 || p > 1) MATHERROR(MSTRING("Bad Logit(") + REALSTRING(p, 10, 2) + ")");
  if (p == 1) return INFPATTERN;
  return masked_ln(p / (1 - p));
}

double LOGISTIC(double x, bool flag) {
  if (x > -EXP_SAFE && x < EXP_SAFE) {
    double e = TRUNCEXP(x);
    return flag ? e / (1 + e) : 1 / (1 + e);
  }
  double t = TRUNCEXP(x < 0 ? x : -x);  // e^-|x|, tiny
  if (x > 0) return flag ? 1 / (1 + t) : t / (1 + t);
  return flag ? t / (1 + t) : 1 / (1 + t);
}

double IRPWR(double x, int32_t n) { return irpwr64(x, n); }

double PWR(double x, double y) {
  if (y == INFPATTERN) {
    double ax = x < 0 ? -x : x;
    if (ax < 1) return 0;
    if (ax > 1) return INFPATTERN;
    MATHERROR("PWR: 1^oo is undefined");
  }
  if (y == NEGINFPATTERN) {
    if (x == INFPATTERN || x == NEGINFPATTERN) return 0;
    MATHERROR("PWR: x^-oo is undefined except at x=oo,-oo");
  }
  if (x == INFPATTERN) {
    if (y < 0) return 0;
    if (y > 0) return INFPATTERN;
    MATHERROR("PWR: oo^x is undefined for x=0");
  }
  if (y == 0) {
    if (x == 0) MATHERROR("PWR: 0^0 is undefined");
    return 1;
  }
  if (x == 0) return y < 0 ? INFPATTERN : 0;
  if (y == 1) return x;
  if (y == -1) return ISANINF(x) ? 0 : 1 / x;
  if (integral(y) && y < 32767) {
    // Exponents beyond the 64-bit range: x^y = (1/x)^-y, by the rules below.
    if (y < -9.0e18) return PWR(1 / x, -y);
    return irpwr64(x, int64_t(y));
  }
  if (x > 0) return TRUNCEXP(y * masked_ln(x));
  if (integral(y)) {
    bool odd = __builtin_fmod(y, 2.0) != 0;
    return odd ? -PWR(-x, y) : PWR(-x, y);
  }
  MATHERROR(MSTRING("Bad arg to: POWER(") + REALSTRING(x, 10, 2) + ", " + REALSTRING(y, 10, 2) + ")");
}

namespace {
// Whether PWR(x, y) for this y, with x > 0 finite and not a sentinel, is
// e^(y ln x): y none of the sentinels, 0, 1, -1 and no integer below 32767.
inline bool pwr_by_log(double y) {
  return y != INFPATTERN && y != NEGINFPATTERN && y != 0 && y != 1 && y != -1 &&
         !(integral(y) && y < 32767);
}
}  // namespace

void PWR_PAIR(double x, double y1, double y2, double& r1, double& r2) {
  if (x > 0 && x != INFPATTERN && pwr_by_log(y1) && pwr_by_log(y2)) {
    const double l = masked_ln(x);
    r1 = TRUNCEXP(y1 * l);
    r2 = TRUNCEXP(y2 * l);
    return;
  }
  r1 = PWR(x, y1);
  r2 = PWR(x, y2);
}

double ROOT(double x, double n) {
  if (n == 0) MATHERROR("Attempted division by zero in ROOT");
  return PWR(x, 1 / n);
}

double ESQRT(double x) {
  if (x == INFPATTERN) return INFPATTERN;
  if (x == 0) return 0;
  return __builtin_sqrt(x);
}

double DIVIDE(double a, double b) { return a / b; }

// ---- Rounding, remainders, signs ------------------------------------------

double R_INT(double x) { return __builtin_trunc(x); }

double FLOOR(double x) {
  double t = R_INT(x);
  return (x < 0 && t != x) ? t - 1 : t;
}

double CEIL(double x) {
  double t = R_INT(x);
  return (x >= 0 && t != x) ? t + 1 : t;
}

double MODULO(double a, double b) { return b == 0 ? a : a - b * FLOOR(a / b); }

// The remainder with the sign of b; -1 is special-cased so that the smallest
// integer divided by -1 never reaches the machine's divide.
int32_t IMOD(int32_t a, int32_t b) {
  if (b == 0) return a;
  if (b == -1) return 0;
  int32_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

double REMAINDER(double a, double b) { return b == 0 ? 0 : a - b * R_INT(a / b); }

int32_t SGN(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
int32_t ISGN(int32_t n) { return n > 0 ? 1 : (n < 0 ? -1 : 0); }
double RSIGN(double a, double b) {
  double m = a < 0 ? -a : a;
  return b >= 0 ? m : -m;
}
int32_t ISIGN(int32_t a, int32_t b) {
  int32_t m = wrap_abs(a);
  return b >= 0 ? m : wrap_neg(m);
}
double MIN(double a, double b) { return a <= b ? a : b; }
double MAX(double a, double b) { return a >= b ? a : b; }
int32_t IMIN(int32_t a, int32_t b) { return a <= b ? a : b; }
int32_t IMAX(int32_t a, int32_t b) { return a >= b ? a : b; }

// Euclid on signed remainders (the remainder takes the dividend's sign), so
// the result's sign follows the pair: GCD(-4, -6) is -2, GCD(-4, 6) is 2. A
// zero argument, which has no rule, gives the other argument's value when it
// is the larger (GCD(5, 0) = 5, GCD(0, 0) = 0).
int32_t GCD(int32_t a, int32_t b) {
  int32_t larger = a >= b ? a : b;
  int32_t smaller = a >= b ? b : a;
  if (smaller == 0) return larger;
  auto rem = [](int32_t p, int32_t q) -> int32_t { return q == -1 ? 0 : p % q; };
  int32_t r = rem(larger, smaller);
  while (r != 0) {
    larger = smaller;
    smaller = r;
    r = rem(larger, smaller);
  }
  return smaller;
}

int32_t LCM(int32_t a, int32_t b) {
  int32_t g = GCD(a, b);
  if (g == 0) return 0;
  int64_t p = int64_t(a) * int64_t(b);
  return int32_t(uint32_t(uint64_t(p / g)));
}

bool ISPRIME(double x) {
  if (x < 2) return false;
  if (x == 2 || x == 3) return true;
  auto divides = [x](double d) {
    double r = x - d * R_INT(x / d);
    return (r < 0 ? -r : r) < 1e-6;
  };
  if (divides(2) || divides(3)) return false;
  double limit = R_INT(__builtin_sqrt(x)) + 1;
  for (double i = 6; i <= limit; i += 6)
    if (divides(i - 1) || divides(i + 1)) return false;
  return true;
}

void SWAPR(double& a, double& b) {
  double t = a;
  a = b;
  b = t;
}

// ---- Statistical transformations --------------------------------------------

double FISHER(double r) {
  CHECKBETWEEN1S(r, "FISHER arg");
  return ARCTANH(r);
}
double FISHERINV(double z) { return TANH(z); }
double STANDARDIZE(double x, double mu, double sd) {
  CHECKNE0(sd, "STANDARDIZE arg 3");
  return (x - mu) / sd;
}

// ---- Trigonometric functions -----------------------------------------------

double TAN(double x) {
  double c = masked_cos(x);
  if (c == 0) return INFPATTERN;
  double s = masked_sin(x);
  if (s == 0) return 0;
  if (c == 1) return s;
  return s / c;
}
double COT(double x) { return 1 / TAN(x); }
double SEC(double x) { return 1 / masked_cos(x); }
double CSC(double x) { return 1 / masked_sin(x); }

double ARCSIN(double x) {
  CHECKCOR(x, "ARCSIN arg");
  if (__builtin_fabs(x - 1) < SMALLN) return PIDIV2;
  if (__builtin_fabs(x + 1) < SMALLN) return -PIDIV2;
  return masked_arctan(x / ESQRT(1 - x * x));
}
double ARCCOS(double x) {
  CHECKCOR(x, "ARCCOS arg");
  if (__builtin_fabs(x) < SMALLN) return PIDIV2;
  double a = masked_arctan(ESQRT(1 - x * x) / x);
  return x < 0 ? a + PI : a;
}
double ARCCOT(double x) { return masked_arctan(reciprocal(x, "ARCCOT arg")); }
double ARCSEC(double x) { return ARCCOS(reciprocal(x, "ARCSEC arg")); }
double ARCCSC(double x) { return ARCSIN(reciprocal(x, "ARCCSC arg")); }

// ---- Hyperbolic functions ----------------------------------------------------

double SINH(double x) {
  double s = x < 0 ? -1 : 1;
  double a = x < 0 ? -x : x;
  if (a > EXP_MAX_ARG) return s * half_exp_squared(a);  // e^-a adds nothing there
  return s * (TRUNCEXP(a) - TRUNCEXP(-a)) / 2;
}
double COSH(double x) {
  double a = x < 0 ? -x : x;
  if (a > EXP_MAX_ARG) return half_exp_squared(a);
  return (TRUNCEXP(a) + TRUNCEXP(-a)) / 2;
}
double TANH(double x) {
  if (x == INFPATTERN) return 1;
  if (x == NEGINFPATTERN) return -1;
  if (x > -EXP_SAFE && x < EXP_SAFE) return SINH(x) / COSH(x);
  double t = TRUNCEXP(-2 * (x < 0 ? -x : x));
  double v = (1 - t) / (1 + t);
  return x < 0 ? -v : v;
}
double COTH(double x) {
  if (x == NEGINFPATTERN) return -1;
  if (x == INFPATTERN) return 1;
  if (x > -EXP_SAFE && x < EXP_SAFE) return COSH(x) / SINH(x);
  double t = TRUNCEXP(-2 * (x < 0 ? -x : x));
  double v = (1 + t) / (1 - t);
  return x < 0 ? -v : v;
}
double SECH(double x) {
  if (x > -EXP_SAFE && x < EXP_SAFE) return 1 / COSH(x);
  double t = TRUNCEXP(x < 0 ? x : -x);
  return 2 * t / (1 + t * t);
}
double CSCH(double x) {
  if (x == 0) return INFPATTERN;
  if (ISANINF(x)) return 0;
  if (x > -EXP_SAFE && x < EXP_SAFE) return 2 / (TRUNCEXP(x) - TRUNCEXP(-x));
  double t = TRUNCEXP(x < 0 ? x : -x);
  double v = 2 * t / (1 - t * t);
  return x < 0 ? -v : v;
}
double ARCSINH(double x) {
  double s = x < 0 ? -1 : 1;
  double a = x < 0 ? -x : x;
  if (a > SQUARE_SAFE) return s * ln_twice(a);
  return s * masked_ln(a + ESQRT(x * x + 1));
}
double ARCCOSH(double x) {
  CHECKGT1(x, "ARCCOSH(p) or ARCSECH(1/p) arg");
  if (x > SQUARE_SAFE) return ln_twice(x);
  return masked_ln(x + ESQRT(x * x - 1));
}
double ARCTANH(double x) {
  CHECKBETWEEN1S(x, "ARCTANH(p) or ARCCOTH(1/p) arg");
  double s = x < 0 ? -1 : 1;
  double a = x < 0 ? -x : x;
  return s * masked_ln((1 + a) / (1 - a)) / 2;
}
double ARCCOTH(double x) { return ARCTANH(reciprocal(x, "ARCCOTH arg")); }
double ARCSECH(double x) { return ARCCOSH(reciprocal(x, "ARCSECH arg")); }
double ARCCSCH(double x) { return ARCSINH(reciprocal(x, "ARCCSCH arg")); }

// ---- Angles and coordinates --------------------------------------------------

double NORMALIZERADIANS(double x) {
  double m = MODULO(x, TWOPI);
  return m > PI ? m - TWOPI : m;
}
double NORMALIZEDEGREES(double x) {
  double m = MODULO(x, 360);
  return m > 180 ? m - 360 : m;
}
double DEGTORAD(double x) { return NORMALIZERADIANS(x * PI / 180); }
double RADTODEG(double x) { return NORMALIZEDEGREES(x * 180 / PI); }
double POLARTORECTX(double r, double a) { return r * masked_cos(a); }
double POLARTORECTY(double r, double a) { return r * masked_sin(a); }
double RECTTOPOLARR(double x, double y) { return ESQRT(x * x + y * y); }
// On the x axis (y = 0, no rule) the angle is 0, or pi for a negative x: the
// limits of the formula as y falls to 0 from above.
double RECTTOPOLARA(double x, double y) {
  if (y == 0) return x < 0 ? PI : 0;
  return SGN(y) * PIDIV2 - masked_arctan(x / y);
}
double SPHERETORECTX(double r, double a1, double a2) { return r * masked_cos(a1) * masked_sin(a2); }
double SPHERETORECTY(double r, double a1, double a2) { return r * masked_sin(a1) * masked_sin(a2); }
double SPHERETORECTZ(double r, double a1, double a2) { return r * masked_cos(a2); }
double RECTTOSPHERER(double x, double y, double z) { return ESQRT(x * x + y * y + z * z); }
double RECTTOSPHEREA1(double x, double y, double z) { return RECTTOPOLARA(x, y); }
// At the origin (no rule) the ratio z / r is taken as 0.
double RECTTOSPHEREA2(double x, double y, double z) {
  double r = ESQRT(x * x + y * y + z * z);
  return PIDIV2 - ARCSIN(r == 0 ? 0 : z / r);
}

// Flat-earth distance in km: 111.19 km per degree, the longitude difference
// shortened by the cosine of the mean latitude.
double EARTHDIST(double lat1, double long1, double lat2, double long2) {
  double m = (lat1 + lat2) / 2 * 0.017453292;
  double dy = (lat2 - lat1) * 111.19;
  double dx = (long2 - long1) * 111.19 * masked_cos(m);
  return __builtin_sqrt(dx * dx + dy * dy);
}
