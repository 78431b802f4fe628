// funct_complex: the intrinsic functions CXFUNC evaluates (nodes typed
// COMPLEX). Each case evaluates its own arguments with CXFUNC, which widens
// integer and real arguments to imaginary part 0; MIX's weight and RRAND's
// bound are real. The codes without a complex form (Bessel, beta, the angle
// and coordinate conversions, COMPN) are the real value of the same node,
// widened. Called by CXFUNC (funct.cpp).
#include <cstdint>

#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "interp/funct.h"
#include "interp/funct_local.h"
#include "interp/vectlib.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

// Each call evaluates the argument again, with its side effects, so a case that needs the value
// more than once must keep it in a local.
inline SCOMPLEX z1(FUNC_PTR F) { return CXFUNC(arg(F, 1)); }

// The default of the switch below: it names the intrinsic and stops, so a code added for complex
// nodes needs a case of its own here.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void no_complex_case(FUNC_PTR F) {
  run_error(MSTRING("Calling complex func ") + ifn_name(F));
}

}  // namespace

SCOMPLEX cxfunc_ifn(FUNC_PTR F) {
  switch (uint8_t(F->SUBFUNC)) {
    case IFN_SIN: return CSIN(z1(F));
    case IFN_COS: return CCOS(z1(F));
    case IFN_TAN: return CTAN(z1(F));
    case IFN_COT: return CCOT(z1(F));
    case IFN_SEC: return CSEC(z1(F));
    case IFN_CSC: return CCSC(z1(F));
    case IFN_ARCSIN: return CASIN(z1(F));
    case IFN_ARCCOS: return CACOS(z1(F));
    case IFN_ARCTAN: return CATAN(z1(F));
    case IFN_ARCCOT: return CACOT(z1(F));
    case IFN_ARCSEC: return CASEC(z1(F));
    case IFN_ARCCSC: return CACSC(z1(F));
    case IFN_SINH: return CSINH(z1(F));
    case IFN_COSH: return CCOSH(z1(F));
    case IFN_TANH: return CTANH(z1(F));
    case IFN_COTH: return CCOTH(z1(F));
    case IFN_SECH: return CSECH(z1(F));
    case IFN_CSCH: return CCSCH(z1(F));
    case IFN_ARCSINH: return CASINH(z1(F));
    case IFN_ARCCOSH: return CACOSH(z1(F));
    case IFN_ARCTANH: return CATANH(z1(F));
    case IFN_ARCCOTH: return CACOTH(z1(F));
    case IFN_ARCSECH: return CASECH(z1(F));
    case IFN_ARCCSCH: return CACSCH(z1(F));
    case IFN_EXP: return CEXP(z1(F));
    case IFN_SQR: return CSQR(z1(F));
    case IFN_SQRT: return CSQRT(z1(F));
    case IFN_ZETA: return CXZETA(z1(F));
    case IFN_LOGIT: return CLOGIT(z1(F));
    case IFN_LN:
    case IFN_LOG: return CLN(z1(F));
    // CLOG takes the base first and the number second, so the constant 10 stands in front.
    case IFN_LOG10: return CLOG(CDEF(10, 0), z1(F));
    case IFN_LOGBASE: {
      // The node holds the number in slot 1 and the base in slot 2, the reverse of CLOG's order.
      // Keeping the number in z also makes sure it is evaluated before the base, as C++ leaves the
      // order of call arguments open.
      SCOMPLEX z = z1(F);
      return CLOG(CXFUNC(arg(F, 2)), z);
    }
    case IFN_LOGIST: return CLOGISTIC(z1(F), ALT_LOGISTIC);
    // Fisher's transformation is the inverse hyperbolic tangent and its inverse is tanh, so both
    // share the routines of ARCTANH and TANH.
    case IFN_FISHER: return CATANH(z1(F));
    case IFN_FISHERINV: return CTANH(z1(F));
    case IFN_INT: return CINT(z1(F));
    case IFN_FRAC: return CFRAC(z1(F));
    case IFN_FLOOR: return CFLOOR(z1(F));
    case IFN_CEIL: return CCEIL(z1(F));
    case IFN_INVERT: return CDIV(C_1, z1(F));
    case IFN_DEC: return CSUB(z1(F), C_1);
    case IFN_INC: return CADD(z1(F), C_1);
    case IFN_NEGATE: return CNEGATE(z1(F));
    case IFN_SGN: return CSGN(z1(F));
    case IFN_ADD:
    case IFN_SUBTRACT:
    case IFN_MULTIPLY:
    case IFN_DIVIDE:
    case IFN_POWER:
    case IFN_REMAINDER:
    case IFN_ROOT: {
      // The two-operand codes share this evaluation, left operand first; the inner switch then
      // only picks the operation.
      SCOMPLEX a = z1(F);
      SCOMPLEX b = CXFUNC(arg(F, 2));
      switch (uint8_t(F->SUBFUNC)) {
        case IFN_ADD: return CADD(a, b);
        case IFN_SUBTRACT: return CSUB(a, b);
        case IFN_MULTIPLY: return CMUL(a, b);
        case IFN_DIVIDE: return CDIV(a, b);
        case IFN_POWER: return CPWR(a, b);
        case IFN_REMAINDER: return CREMAINDER(a, b);
        // Only ROOT can arrive here, because the outer labels admit no other remaining code. A new
        // label above needs its own inner case, or it would be computed as a root.
        default: return CROOT(a, b);
      }
    }
    case IFN_STANDARDIZE: {
      SCOMPLEX z = z1(F);
      SCOMPLEX m = CXFUNC(arg(F, 2));
      // The first two arguments are already values, so evaluating the third inside the call still
      // keeps the order 1, 2, 3.
      return CSTANDARDIZE(z, m, CXFUNC(arg(F, 3)));
    }
    case IFN_MIX: {
      // The real weight is widened so that the complex routines can combine it: p = 0.25, x = 4
      // and y = 8i give 1 + 6i.
      SCOMPLEX p = CDEF(RFUNC(arg(F, 1)), 0);
      SCOMPLEX x = CXFUNC(arg(F, 2));
      SCOMPLEX y = CXFUNC(arg(F, 3));
      return CADD(CMUL(p, x), CMUL(CSUB(C_1, p), y));
    }
    // The vector routines receive the argument node and not a value, since they must read many
    // elements from it. A missing weight argument is passed as nil.
    case IFN_VSUM: return VECTOR_SUM_CX(arg(F, 1), weights(F));
    case IFN_VSUMSQ: return VECTOR_SUMSQ_CX(arg(F, 1), weights(F));
    case IFN_VMEAN: return VECTOR_MEAN_CX(arg(F, 1), weights(F));
    case IFN_VSTDEV: return VECTOR_STDEV_CX(arg(F, 1), weights(F));
    case IFN_VVARIANCE: return VECTOR_VARIANCE_CX(arg(F, 1), weights(F), IFN_VVARIANCE);
    case IFN_RRAND: {
      SCOMPLEX z = z1(F);
      double b = RFUNC(arg(F, 2));
      // The two parts are separate draws with the same bound b. Drawing the real part in its own
      // statement fixes which random number goes to which part; nested in one call, the order
      // would be up to the compiler.
      double re = RRAND(RE(z), b);
      return CDEF(re, RRAND(IM(z), b));
    }
    // Writes the number with the current complex format but returns z itself, so the printed
    // rounding does not affect the surrounding expression.
    case IFN_PUT: {
      SCOMPLEX z = z1(F);
      console_line(MSTRING(" ") + CXSTRING(z, COMPLEXWIDTH, COMPLEXDECIMALS));
      return z;
    }
    case IFN_BESSELI:
    case IFN_BESSELJ:
    case IFN_BESSELK:
    case IFN_BESSELY:
    case IFN_BETA:
    case IFN_IBETA:
    case IFN_IBETAC:
    case IFN_DMS2D:
    case IFN_DMS2R:
    case IFN_P2RX:
    case IFN_P2RY:
    case IFN_R2PR:
    case IFN_R2PA:
    case IFN_S2RX:
    case IFN_S2RY:
    case IFN_S2RZ:
    case IFN_R2SR:
    case IFN_R2SA1:
    case IFN_R2SA2:
    case IFN_COMPLEMENTN:
    // The same node goes to the real evaluator's intrinsic entry, which evaluates the arguments
    // itself. Nothing has been evaluated here before, so side effects happen once.
    case IFN_EARTHDIST: return CDEF(rfunc_ifn(F), 0);
    default: no_complex_case(F);
  }
}
