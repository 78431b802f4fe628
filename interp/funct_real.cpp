// funct_real: the intrinsic functions RFUNC evaluates (nodes typed REAL). The
// codes of the first switch take their argument nodes themselves (vector
// statistics, ABS, the complex-to-real and the integer-argument functions);
// every other code has its slots evaluated by RFUNC into a1..a4 first and is
// then applied to those values, mostly by the numeric library's routine of
// the same name. Called by RFUNC (funct.cpp) and by CXFUNC for the codes that
// have no complex form.
#include <cstdint>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "interp/estimation.h"
#include "front/init_zav_ifn.h"
#include "interp/funct.h"
#include "interp/funct_local.h"
#include "interp/vectlib.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

// Only reached for a value strictly below zero; it reports the value and does not return, so the
// square root routine is not called with it.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void negative_sqrt(double x) {
  funct_error(MSTRING("Attempted the square root of a negative number: ") + REALSTRING(x, 9, 4));
}

// Unlike its neighbours this is not marked noreturn: the outcome rests with CHECKPROB, and if that
// returns, MIX goes on with the weight as given.
[[gnu::cold]] [[gnu::noinline]] void bad_mix(double p) {
  CHECKPROB(p, MSTRING("Function MIX, p = ") + REALSTRING(p, 9, 4));
}

// Reached when neither own_arguments nor the main switch knows the code; by then the arguments
// have been evaluated.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_real_case(FUNC_PTR F) {
  run_error(MSTRING("Calling real func ") + ifn_name(F));
}

// STRING2REAL: the text read as a number literal; an integer literal is
// widened. Anything else stops the run, as STRING2INT does.
double string_to_real(FUNC_PTR F) {
  MSTRING s = SFUNC(arg(F, 1));
  // VALNUM has one output for each kind of number and reports in kind which one it filled. The
  // values set here are placeholders, and kind is looked at only after ok has been found true.
  int32_t n = 0;
  double x = 0;
  SCOMPLEX c = C_0;
  NUM_TYPE kind = IS_INT;
  bool ok = false;
  VALNUM(s, n, x, c, kind, ok);
  // An integer literal is delivered in n and not in x, so "12" takes this way and becomes 12.0. A
  // complex literal matches neither test and is refused like unreadable text.
  if (ok && kind == IS_INT) return double(n);
  if (ok && kind == IS_REAL) return x;
  run_error(MSTRING("Bad string \"") + s + "\" in STRING2REAL");
}

// The codes that evaluate their own arguments; false when F's code is not
// one of them.
bool own_arguments(FUNC_PTR F, double& r) {
  // Must run before any slot is evaluated: several of these arguments are whole vectors, strings
  // or complex values that RFUNC should not read as one real. On true, r holds the result; on
  // false, r is untouched and no argument has been evaluated, so the caller can evaluate each one
  // without repeating side effects.
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_VSUM: r = VECTOR_SUM(arg(F, 1), weights(F)); return true;
    case IFN_VSUMSQ: r = VECTOR_SUMSQ(arg(F, 1), weights(F)); return true;
    case IFN_VMEAN: r = VECTOR_MEAN(arg(F, 1), weights(F)); return true;
    case IFN_VSTDEV: r = VECTOR_STDEV(arg(F, 1), weights(F)); return true;
    case IFN_VVARIANCE: r = VECTOR_VARIANCE(arg(F, 1), weights(F), IFN_VVARIANCE); return true;
    case IFN_VMIN: r = VECTOR_MIN(arg(F, 1)); return true;
    case IFN_VMAX: r = VECTOR_MAX(arg(F, 1)); return true;
    // The median and quantile routines take the whole node and find the vector and weights in it;
    // for the quantile, slot 3 is evaluated here and passed as a number.
    case IFN_VMEDIAN: r = VECTOR_MEDIAN(F); return true;
    case IFN_VQUANTILE: r = VECTOR_QUANTILE(F, RFUNC(arg(F, 3)), IFN_VQUANTILE); return true;
    case IFN_SETRANSFORM: r = SETRANSFORM(arg(F, 1)); return true;
    case IFN_ABS: {
      FUNC_PTR a = arg(F, 1);
      // The choice follows the argument's own type, not the node's: an integer is handled in
      // integer arithmetic and then widened, and a complex number gives its modulus, so 3 + 4i
      // yields 5.
      switch (a->FTYPE) {
        case S_INTEGER: r = double(wrap_abs(IFUNC(a))); return true;
        case S_COMPLEX: r = CABS(CXFUNC(a)); return true;
        default: {
          double x = RFUNC(a);
          r = __builtin_fabs(x);
          return true;
        }
      }
    }
    case IFN_ARG: r = CARG(CXFUNC(arg(F, 1))); return true;
    case IFN_RE: r = RE(CXFUNC(arg(F, 1))); return true;
    case IFN_IM: r = IM(CXFUNC(arg(F, 1))); return true;
    case IFN_COMB: {
      // Held in a local so that the first argument is evaluated before the second; PERMUTE below
      // does the same.
      int32_t n = IFUNC(arg(F, 1));
      r = COMB(n, IFUNC(arg(F, 2)));
      return true;
    }
    case IFN_PERMUTE: {
      int32_t n = IFUNC(arg(F, 1));
      r = PERMUTE(n, IFUNC(arg(F, 2)));
      return true;
    }
    case IFN_FACT: r = FACT(IFUNC(arg(F, 1))); return true;
    case IFN_LNFACT: r = LNFACT(IFUNC(arg(F, 1))); return true;
    case IFN_LUNARPHASE: r = MOONPHASE(IFUNC(arg(F, 1))); return true;
    case IFN_BESSELI:
    case IFN_BESSELJ:
    case IFN_BESSELK:
    case IFN_BESSELY: {
      // The order is cut to its low 16 bits and read as signed: 70000 becomes 4464 and 65535
      // becomes -1. The unsigned steps make the masking well defined for negative orders too, so
      // -1 stays -1.
      int16_t n = int16_t(uint16_t(uint32_t(IFUNC(arg(F, 1))) & 0xFFFFu));
      double x = RFUNC(arg(F, 2));
      switch (uint8_t(F->SUBFUNC)) {
        case IFN_BESSELI: r = BESSI(n, x); break;
        case IFN_BESSELJ: r = BESSJ(n, x); break;
        case IFN_BESSELK: r = BESSK(n, x); break;
        // Stands for BESSELY, the one label left by the outer case.
        default: r = BESSY(n, x); break;
      }
      return true;
    }
    case IFN_STRING2REAL: r = string_to_real(F); return true;
    default: return false;
  }
}

}  // namespace

double rfunc_ifn(FUNC_PTR F) {
  double r;
  if (own_arguments(F, r)) return r;
  // Only four values are kept below, so a longer node is refused rather than evaluated with its
  // last arguments dropped.
  if (F->NARGS > 4) funct_error("Internal arg count error");
  // Slots are evaluated in order and once each, before the code is looked at. Every argument is
  // therefore evaluated even when the formula gives it no weight: MIX with a1 = 1 still evaluates
  // a3, along with any error it raises. Absent slots stay 0.
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  if (F->NARGS >= 1) a1 = RFUNC(arg(F, 1));
  if (F->NARGS >= 2) a2 = RFUNC(arg(F, 2));
  if (F->NARGS >= 3) a3 = RFUNC(arg(F, 3));
  if (F->NARGS >= 4) a4 = RFUNC(arg(F, 4));
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_SIN: return masked_sin(a1);
    case IFN_COS: return masked_cos(a1);
    case IFN_ARCTAN: return masked_arctan(a1);
    case IFN_TAN: return TAN(a1);
    case IFN_COT: return COT(a1);
    case IFN_SEC: return SEC(a1);
    case IFN_CSC: return CSC(a1);
    case IFN_ARCSIN: return ARCSIN(a1);
    case IFN_ARCCOS: return ARCCOS(a1);
    case IFN_ARCCOT: return ARCCOT(a1);
    case IFN_ARCSEC: return ARCSEC(a1);
    case IFN_ARCCSC: return ARCCSC(a1);
    case IFN_SINH: return SINH(a1);
    case IFN_COSH: return COSH(a1);
    case IFN_TANH: return TANH(a1);
    case IFN_COTH: return COTH(a1);
    case IFN_SECH: return SECH(a1);
    case IFN_CSCH: return CSCH(a1);
    case IFN_ARCSINH: return ARCSINH(a1);
    case IFN_ARCCOSH: return ARCCOSH(a1);
    case IFN_ARCTANH: return ARCTANH(a1);
    case IFN_ARCCOTH: return ARCCOTH(a1);
    case IFN_ARCSECH: return ARCSECH(a1);
    case IFN_ARCCSCH: return ARCCSCH(a1);
    case IFN_EXP: return TRUNCEXP(a1);
    case IFN_LN:
    case IFN_LOG: return LOG(a1);
    case IFN_LOG10: return LOG10(a1);
    case IFN_LOGBASE: return LOGBASE(a1, a2);
    case IFN_SQR: return a1 * a1;
    case IFN_SQRT:
      // The quiet comparison lets a NaN through to ESQRT without a trap or this message; negative
      // zero passes as well, since it is not less than 0.
      if (__builtin_isless(a1, 0)) negative_sqrt(a1);
      return ESQRT(a1);
    case IFN_INVERT:
      // Only an exact zero, of either sign, is refused; a tiny divisor is divided by as it stands.
      if (a1 == 0) funct_error("Attempted division by zero");
      return 1 / a1;
    case IFN_INT: return R_INT(a1);
    // Subtracts the same R_INT value that INT returns, so the whole and fractional parts belong to
    // one convention for negative numbers too.
    case IFN_FRAC: return a1 - R_INT(a1);
    case IFN_FLOOR: return FLOOR(a1);
    case IFN_CEIL: return CEIL(a1);
    case IFN_GAMMA: return GAMMA(a1);
    case IFN_LNGAMMA: return LNGAMMA(a1);
    case IFN_ZETA: return ZETA(a1);
    case IFN_ERF: return ERF(a1);
    case IFN_ERFC: return ERFC(a1);
    case IFN_NORMAL: return NORMAL_PDF(a1, 0, 1, 1);
    case IFN_NORMALCDF: return NORMAL_CDF(a1);
    case IFN_LOGIST: return LOGISTIC(a1, ALT_LOGISTIC);
    case IFN_LOGIT: return LOGIT(a1);
    case IFN_FISHER: return FISHER(a1);
    case IFN_FISHERINV: return FISHERINV(a1);
    case IFN_DTOR: return DEGTORAD(a1);
    case IFN_RTOD: return RADTODEG(a1);
    // The complement is taken on the magnitude and the sign is handed over separately, so that
    // negative values mirror positive ones: a1 = -0.3 calls RSIGN(0.7, -0.3). COMPLEMENTN does
    // this with a2 in place of 1, so -30 and 90 call RSIGN(60, -30).
    case IFN_COMPLEMENT: return RSIGN(1 - (a1 < 0 ? -a1 : a1), a1);
    case IFN_COMPLEMENTN: return RSIGN(a2 - (a1 < 0 ? -a1 : a1), a1);
    case IFN_DEC: return a1 - 1;
    case IFN_INC: return a1 + 1;
    case IFN_NEGATE: return -a1;
    case IFN_ADD: return a1 + a2;
    case IFN_SUBTRACT: return a1 - a2;
    case IFN_MULTIPLY: return a1 * a2;
    case IFN_DIVIDE: return DIVIDE(a1, a2);
    case IFN_POWER: return PWR(a1, a2);
    case IFN_ROOT: return ROOT(a1, a2);
    case IFN_REMAINDER: return REMAINDER(a1, a2);
    case IFN_MIN: return MIN(a1, a2);
    case IFN_MAX: return MAX(a1, a2);
    case IFN_SIGN: return RSIGN(a1, a2);
    case IFN_STANDARDIZE: return STANDARDIZE(a1, a2, a3);
    case IFN_MIX:
      // Written as a negated range test so that a NaN weight, for which both comparisons are
      // false, also goes to bad_mix; testing a1 < 0 or a1 > 1 would let it through.
      if (!(a1 >= 0 && a1 <= 1)) bad_mix(a1);
      // a1 is the share of the second argument and the rest goes to the third: 0.25, 8 and 4 give
      // 2 + 3 = 5.
      return a1 * a2 + (1 - a1) * a3;
    case IFN_BETA: return BETA(a1, a2);
    case IFN_IGAMMA: return IGAMMA(a1, a2);
    case IFN_IGAMMAC: return IGAMMAC(a1, a2);
    case IFN_IGAMMAE: return IGAMMAE(a1, a2);
    case IFN_IBETA: return IBETA(a1, a2, a3);
    case IFN_IBETAC: return IBETAC(a1, a2, a3);
    case IFN_CHISQ: return CHISQ(a1, a2);
    case IFN_STUDENTT:
      if (a2 <= 0) funct_error("STUDENTT df is <= 0");
      return STUDENTT(a1, a2);
    case IFN_FDIST:
      // The two degrees of freedom are tested one by one so that the message tells which is wrong;
      // when both are, the first is reported. INVFDIST follows the same pattern.
      if (a2 <= 0) funct_error("FDIST df1 is <= 0");
      if (a3 <= 0) funct_error("FDIST df2 is <= 0");
      return FDIST(a1, a2, a3);
    case IFN_INVCHISQ:
      if (a1 < 0 || a1 > 1) funct_error("INVCHISQ prob is > 0 or < 1");
      if (a2 <= 0) funct_error("INVCHISQ df is <= 0");
      return INVCHISQ(a1, a2);
    case IFN_INVNORMAL:
      if (a1 < 0 || a1 > 1) funct_error("INVNORMAL prob is > 0 or < 1");
      return INV_NORMAL(a1);
    case IFN_INVSTUDENTT:
      if (a2 <= 0) funct_error("INVSTUDENTT df is <= 0");
      return STUDENTTINV(a1, a2);
    case IFN_INVFDIST:
      if (a2 <= 0) funct_error("INVFDIST df1 is <= 0");
      if (a3 <= 0) funct_error("INVFDIST df2 is <= 0");
      return FINV(a1, a2, a3);
    case IFN_INVBETA: return BETAINV(a1, a2, a3);
    case IFN_DMS2D:
    case IFN_DMS2R: {
      bool ok = false;
      // One routine serves both codes: the fourth argument is true for DMS2R alone and selects its
      // form of the result.
      return HMS(a1, a2, a3, uint8_t(F->SUBFUNC) == IFN_DMS2R, ok);
    }
    case IFN_P2RX: return POLARTORECTX(a1, a2);
    case IFN_P2RY: return POLARTORECTY(a1, a2);
    case IFN_R2PR: return RECTTOPOLARR(a1, a2);
    case IFN_R2PA: return RECTTOPOLARA(a1, a2);
    case IFN_S2RX: return SPHERETORECTX(a1, a2, a3);
    case IFN_S2RY: return SPHERETORECTY(a1, a2, a3);
    case IFN_S2RZ: return SPHERETORECTZ(a1, a2, a3);
    case IFN_R2SR: return RECTTOSPHERER(a1, a2, a3);
    case IFN_R2SA1: return RECTTOSPHEREA1(a1, a2, a3);
    case IFN_R2SA2: return RECTTOSPHEREA2(a1, a2, a3);
    case IFN_EARTHDIST: return EARTHDIST(a1, a2, a3, a4);
    case IFN_NOW: return NOW();
    // The check has to come before the draw, or a RANDOMSEED changed since the last reseeding
    // would only affect later numbers.
    case IFN_RAND_: CHECKSEED(); return RAND();
    case IFN_RRAND: return RRAND(a1, a2);
    // The format widths shape only the printed line; the full value a1 is returned, so wrapping a
    // term in PUT leaves the result as it was.
    case IFN_PUT: console_line(MSTRING(" ") + REALSTRING(a1, REALWIDTH, REALDECIMALS)); return a1;
    default: no_real_case(F);
  }
}
