// mathlib: complex arithmetic and functions on SCOMPLEX, and the two text
// forms of a complex value (CXSTRING for reports and printed values,
// CXGNUSTRING for plot data files). The trigonometric and hyperbolic
// functions take the real function's path, with its domain check, when the
// imaginary part is exactly 0; otherwise the complex formula, each step one
// of the operations below. Callers: the complex evaluator and intrinsics.
#include "numeric/mathlib.h"

namespace {
// Exact match in both parts, with no tolerance: CPWR picks its special cases by it, so a value one
// rounding away takes the general formula.
bool ceq(SCOMPLEX z, SCOMPLEX w) { return z.R == w.R && z.I == w.I; }
SCOMPLEX real(double v) { return CDEF(v, 0); }
SCOMPLEX inv(SCOMPLEX z) { return CDIV(C_1, z); }
bool is_sentinel(double v) { return v == INFPATTERN || v == NEGINFPATTERN; }
}  // namespace

// ---- Basic operations ---------------------------------------------------------

double CABS(SCOMPLEX z) { return ESQRT(z.R * z.R + z.I * z.I); }

// The angle lies in (-pi, pi]. The arctangent covers just the right half plane, so a negative real
// part is corrected by pi towards the sign of b: for -1+1i, arctan(-1) + pi = 3pi/4. The negative
// real axis gives +pi. Zero has no angle and ends the run, which CLN inherits.
double CARG(SCOMPLEX z) {
  double a = z.R, b = z.I;
  if (a > 0) return b == 0 ? 0 : masked_arctan(b / a);
  if (a < 0) {
    if (b > 0) return masked_arctan(b / a) + PI;
    if (b < 0) return masked_arctan(b / a) - PI;
    return PI;
  }
  if (b > 0) return PIDIV2;
  if (b < 0) return -PIDIV2;
  MATHERROR("ARG is undefined for imaginary zero");
}

SCOMPLEX CNEGATE(SCOMPLEX z) { return CDEF(-z.R, -z.I); }
SCOMPLEX CSGN(SCOMPLEX z) {
  // Zero has no direction; without this test the division below would be 0/0.
  if (z.R == 0 && z.I == 0) return C_0;
  double m = CABS(z);
  return CDEF(z.R / m, z.I / m);
}
SCOMPLEX CINT(SCOMPLEX z) { return CDEF(R_INT(z.R), R_INT(z.I)); }
// Each part keeps its own sign, since R_INT truncates towards 0: -2.75 leaves -0.75.
SCOMPLEX CFRAC(SCOMPLEX z) { return CDEF(z.R - R_INT(z.R), z.I - R_INT(z.I)); }
SCOMPLEX CFLOOR(SCOMPLEX z) { return CDEF(FLOOR(z.R), FLOOR(z.I)); }
SCOMPLEX CCEIL(SCOMPLEX z) { return CDEF(-FLOOR(-z.R), -FLOOR(-z.I)); }
// The quotient is truncated part by part: for 7 and 2 it is 3.5, cut to 3, leaving 1.
SCOMPLEX CREMAINDER(SCOMPLEX x, SCOMPLEX y) { return CSUB(x, CMUL(y, CINT(CDIV(x, y)))); }
// Unlike the real DEGTORAD, the result is not reduced to one turn.
SCOMPLEX CDEGTORAD(SCOMPLEX z) { return CMUL(z, CPIDIV180); }
SCOMPLEX CRADTODEG(SCOMPLEX z) { return CMUL(z, C180DIVPI); }
SCOMPLEX CADD(SCOMPLEX z, SCOMPLEX w) { return CDEF(z.R + w.R, z.I + w.I); }
SCOMPLEX CSUB(SCOMPLEX z, SCOMPLEX w) { return CDEF(z.R - w.R, z.I - w.I); }
SCOMPLEX CMUL(SCOMPLEX z, SCOMPLEX w) {
  return CDEF(z.R * w.R - z.I * w.I, z.R * w.I + z.I * w.R);
}
// Multiplies through by the conjugate of w, so w must not be zero. For (1+2i)/(3+4i), d = 25 and
// the result is 0.44+0.08i.
SCOMPLEX CDIV(SCOMPLEX z, SCOMPLEX w) {
  double d = w.R * w.R + w.I * w.I;
  return CDEF((z.R * w.R + z.I * w.I) / d, (z.I * w.R - z.R * w.I) / d);
}
SCOMPLEX CSQR(SCOMPLEX z) { return CMUL(z, z); }
SCOMPLEX CSTANDARDIZE(SCOMPLEX x, SCOMPLEX mu, SCOMPLEX sd) { return CDIV(CSUB(x, mu), sd); }

// ---- Exponential, logarithms, powers -----------------------------------------

SCOMPLEX CEXP(SCOMPLEX z) {
  // The imaginary part is an angle, and an infinite angle has no cosine or sine to approach.
  if (is_sentinel(z.I)) MATHERROR("exp: c^(oo*1i) and c^(-oo*1i) are undefined");
  double e = TRUNCEXP(z.R);
  return CDEF(e * masked_cos(z.I), e * masked_sin(z.I));
}
SCOMPLEX CLN(SCOMPLEX z) { return CDEF(masked_ln(CABS(z)), CARG(z)); }
SCOMPLEX CLOG(SCOMPLEX base, SCOMPLEX z) { return CDIV(CLN(z), CLN(base)); }
SCOMPLEX CLOGIT(SCOMPLEX p) { return CLN(CDIV(p, CSUB(C_1, p))); }
SCOMPLEX CLOGISTIC(SCOMPLEX p, bool flag) {
  SCOMPLEX e = CEXP(p);
  SCOMPLEX r = CDIV(C_1, CADD(C_1, e));
  // With the flag the result is e/(1+e), without it 1/(1+e), the same convention as the real
  // LOGISTIC.
  return flag ? CMUL(r, e) : r;
}

// The order of the tests matters: infinite exponents come first, then an infinite base, then
// exponents 0 and 1, and the general formula sees what is left.
SCOMPLEX CPWR(SCOMPLEX z, SCOMPLEX w) {
  if (ceq(w, C_INFIN)) {
    double m = CABS(z);
    if (m < 1) return C_0;
    if (m > 1) return C_INFIN;
    MATHERROR("PWR: 1^oo is undefined");
  }
  if (ceq(w, C_NEGINFIN)) {
    if (is_sentinel(z.R) || is_sentinel(z.I)) return C_0;
    MATHERROR("PWR: x^-oo is undefined except at x=oo,-oo,ooi,-ooi");
  }
  if (ceq(z, C_INFIN)) {
    if (w.R < 0) return C_0;
    if (w.R > 0) return C_INFIN;
    MATHERROR("PWR: oo^x is undefined for RE(x) = 0");
  }
  if (ceq(w, C_0)) {
    if (z.R == 0) MATHERROR("PWR: 0^x is undefined for RE(x) =0");
    return C_1;
  }
  if (ceq(w, C_1)) return z;
  // Must come before the general formula, where CLN(0) would end the run in CARG.
  if (ceq(z, C_0)) return w.R < 0 ? C_INFIN : C_0;
  if (ceq(z, C_1)) return C_1;
  return CEXP(CMUL(w, CLN(z)));
}
// Gives the principal root, which for a negative real z is not the real one: the cube root of -8
// comes out near 1+1.732i, not -2.
SCOMPLEX CROOT(SCOMPLEX z, SCOMPLEX n) { return CPWR(z, CDIV(C_1, n)); }
SCOMPLEX CSQRT(SCOMPLEX z) {
  // Keeps the root of -1 exact; the exponential form would leave a tiny real part from the cosine
  // of a rounded pi/2.
  if (z.R == -1 && z.I == 0) return C_I;
  return CPWR(z, C_HALF);
}

// ---- Trigonometric functions ---------------------------------------------------

SCOMPLEX CSIN(SCOMPLEX z) {
  if (z.I == 0) return real(masked_sin(z.R));
  SCOMPLEX iz = CMUL(C_I, z);
  return CDIV(CSUB(CEXP(iz), CEXP(CNEGATE(iz))), C_2I);
}
SCOMPLEX CCOS(SCOMPLEX z) {
  if (z.I == 0) return real(masked_cos(z.R));
  SCOMPLEX iz = CMUL(C_I, z);
  return CDIV(CADD(CEXP(iz), CEXP(CNEGATE(iz))), C_2);
}
SCOMPLEX CTAN(SCOMPLEX z) { return z.I == 0 ? real(TAN(z.R)) : CDIV(CSIN(z), CCOS(z)); }
SCOMPLEX CCOT(SCOMPLEX z) { return z.I == 0 ? real(COT(z.R)) : inv(CTAN(z)); }
SCOMPLEX CSEC(SCOMPLEX z) { return z.I == 0 ? real(SEC(z.R)) : inv(CCOS(z)); }
SCOMPLEX CCSC(SCOMPLEX z) { return z.I == 0 ? real(CSC(z.R)) : inv(CSIN(z)); }
SCOMPLEX CASIN(SCOMPLEX z) {
  if (z.I == 0) return real(ARCSIN(z.R));
  SCOMPLEX s = CSQRT(CSUB(C_1, CSQR(z)));
  // Dividing by i is the same as multiplying by -i, so this is -i ln(iz + sqrt(1 - z^2)).
  return CDIV(CLN(CADD(CMUL(C_I, z), s)), C_I);
}
SCOMPLEX CACOS(SCOMPLEX z) {
  if (z.I == 0) return real(ARCCOS(z.R));
  SCOMPLEX s = CSQRT(CSUB(CSQR(z), C_1));
  return CDIV(CLN(CADD(z, s)), C_I);
}
SCOMPLEX CATAN(SCOMPLEX z) {
  if (z.I == 0) return real(masked_arctan(z.R));
  SCOMPLEX iz = CMUL(C_I, z);
  return CMUL(CLN(CDIV(CADD(C_1, iz), CSUB(C_1, iz))), CDIV(C_1, C_2I));
}
// The reciprocal is formed just for a non-zero imaginary part, so z cannot be 0 here; a real 0
// meets the check in ARCCOT.
SCOMPLEX CACOT(SCOMPLEX z) { return z.I == 0 ? real(ARCCOT(z.R)) : CATAN(inv(z)); }
SCOMPLEX CASEC(SCOMPLEX z) { return z.I == 0 ? real(ARCSEC(z.R)) : CACOS(inv(z)); }
SCOMPLEX CACSC(SCOMPLEX z) { return z.I == 0 ? real(ARCCSC(z.R)) : CASIN(inv(z)); }

// ---- Hyperbolic functions --------------------------------------------------------

SCOMPLEX CSINH(SCOMPLEX z) {
  if (z.I == 0) return real(SINH(z.R));
  return CDIV(CSUB(CEXP(z), CEXP(CNEGATE(z))), C_2);
}
SCOMPLEX CCOSH(SCOMPLEX z) {
  if (z.I == 0) return real(COSH(z.R));
  return CDIV(CADD(CEXP(z), CEXP(CNEGATE(z))), C_2);
}
SCOMPLEX CTANH(SCOMPLEX z) {
  if (z.I == 0) return real(TANH(z.R));
  // The limits are returned directly, because the quotient below would divide one unbounded
  // exponential by another.
  if (z.R == INFPATTERN) return C_1;
  if (z.R == NEGINFPATTERN) return CNEGATE(C_1);
  return CDIV(CSINH(z), CCOSH(z));
}
SCOMPLEX CCOTH(SCOMPLEX z) {
  if (z.I == 0) return real(COTH(z.R));
  if (z.R == NEGINFPATTERN) return CNEGATE(C_1);
  if (z.R == INFPATTERN) return C_1;
  return inv(CTANH(z));
}
SCOMPLEX CSECH(SCOMPLEX z) { return z.I == 0 ? real(SECH(z.R)) : inv(CCOSH(z)); }
SCOMPLEX CCSCH(SCOMPLEX z) {
  if (z.I == 0) return real(CSCH(z.R));
  if (is_sentinel(z.R)) return C_0;
  return CDIV(C_2, CSUB(CEXP(z), CEXP(CNEGATE(z))));
}
SCOMPLEX CASINH(SCOMPLEX z) {
  if (z.I == 0) return real(ARCSINH(z.R));
  return CLN(CADD(z, CSQRT(CADD(CSQR(z), C_1))));
}
SCOMPLEX CACOSH(SCOMPLEX z) {
  if (z.I == 0) return real(ARCCOSH(z.R));
  return CLN(CADD(z, CSQRT(CSUB(CSQR(z), C_1))));
}
// There is no real branch here, so a real argument beyond 1 gives a complex value instead of a
// domain error: for 2, ln(-3)/2 is about 0.549+1.571i.
SCOMPLEX CATANH(SCOMPLEX z) { return CDIV(CLN(CDIV(CADD(C_1, z), CSUB(C_1, z))), C_2); }
SCOMPLEX CACOTH(SCOMPLEX z) { return CATANH(inv(z)); }
// A real z keeps a zero imaginary part through the reciprocal, so CACOSH takes its real path and
// checks the domain: 0.5 becomes ARCCOSH(2).
SCOMPLEX CASECH(SCOMPLEX z) { return CACOSH(inv(z)); }
SCOMPLEX CACSCH(SCOMPLEX z) { return CASINH(inv(z)); }

// ---- Text forms -----------------------------------------------------------------

MSTRING CXSTRING(SCOMPLEX z, int32_t W, int32_t D) {
  MSTRING t = REALSTRING(z.R, W, D);
  // The sign is written as the joining character and the magnitude is formatted after it, so a
  // negative part does not give "+-". W applies to each part separately.
  if (z.I >= 0) {
    t += '+';
    t += REALSTRING(z.I, W, D);
  } else {
    t += '-';
    t += REALSTRING(-z.I, W, D);
  }
  t += 'i';
  return t;
}

MSTRING CXGNUSTRING(SCOMPLEX z, int32_t W, int32_t D) {
  MSTRING t("{");
  t += REALSTRING(z.R, W, D);
  t += ", ";
  // The imaginary part carries its own sign here, as the comma already separates the two numbers.
  t += REALSTRING(z.I, W, D);
  t += '}';
  return t;
}
