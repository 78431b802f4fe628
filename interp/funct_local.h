// What the files of module funct share among themselves: the intrinsic-case
// entry of each evaluator (one file per family) and the run-time error
// helpers. Not for callers outside interp/funct*.cpp.
#pragma once
#include <cstdint>
#include <string_view>

#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "interp/errors.h"
#include "interp/funct.h"
#include "numeric/mstring.h"

// The P_IFN cases of each evaluator (funct_real.cpp, funct_complex.cpp,
// funct_int.cpp, funct_bool.cpp, funct_string.cpp).
double rfunc_ifn(FUNC_PTR F);
SCOMPLEX cxfunc_ifn(FUNC_PTR F);
int32_t ifunc_ifn(FUNC_PTR F);
bool bfunc_ifn(FUNC_PTR F);
MSTRING sfunc_ifn(FUNC_PTR F);
char cfunc_ifn(FUNC_PTR F);


// The intrinsic's name from IFN_INFO (code's low 8 bits).
inline const char* ifn_name(FUNC_PTR F) {
  uint8_t c = uint8_t(F->SUBFUNC & 0xFF);
  return c < IFN_END ? IFN_INFO[c].NAME : "";
}

// Argument slot i of F.
inline FUNC_PTR arg(FUNC_PTR F, int i) { return F->ARG[i].F; }

// A scalar identifier (no bounds, no subscripts) is element 1: no GET_IDX.
inline bool scalar_ident(FUNC_PTR F) { return F->ARG == nullptr && F->V->SUBDEF == nullptr; }

// A plain string variable or literal, whose text is read in place.
inline bool string_scalar(FUNC_PTR F) {
  return F->FUNC == P_IDENT && F->FTYPE == S_STRING && scalar_ident(F);
}
// Its text as SFUNC gives it (the first 255 characters), without the copy;
// valid until the variable is next assigned.
inline std::string_view string_operand(FUNC_PTR F) {
  std::string_view v = get_s_view(F->V, 1);
  return v.size() > size_t(MSTRING::CAP) ? v.substr(0, size_t(MSTRING::CAP)) : v;
}

// True for the six comparison codes (= <> < <= > >=): one range test and a
// bit mask, as the codes lie between ISEQ and ISNE.
inline bool comparison_code(uint8_t c) {
  constexpr uint32_t mask = (1u << (IFN_ISEQ - IFN_ISEQ)) | (1u << (IFN_ISNE - IFN_ISEQ)) |
                            (1u << (IFN_ISLT - IFN_ISEQ)) | (1u << (IFN_ISLE - IFN_ISEQ)) |
                            (1u << (IFN_ISGT - IFN_ISEQ)) | (1u << (IFN_ISGE - IFN_ISEQ));
  static_assert(IFN_ISNE - IFN_ISEQ < 32 && IFN_ISGE > IFN_ISEQ && IFN_ISLT > IFN_ISEQ);
  unsigned d = unsigned(c) - unsigned(IFN_ISEQ);
  return d < 32 && ((mask >> d) & 1u);
}

// The six comparisons by code for one ordered type (integers, texts in byte
// order, booleans as 0 and 1), written with < and == alone.
template <typename T>
[[gnu::always_inline]] inline bool compare_ordered(uint8_t code, const T& a, const T& b) {
  switch (code) {
    case IFN_ISEQ: return a == b;
    case IFN_ISNE: return !(a == b);
    case IFN_ISLT: return a < b;
    case IFN_ISLE: return !(b < a);
    case IFN_ISGT: return b < a;
    default: return !(a < b);
  }
}

// Reals compare quietly: a NaN (LN of a negative number gives one) makes every
// ordered comparison false instead of raising the invalid-operation trap.
[[gnu::always_inline]] inline bool compare_reals(uint8_t code, double a, double b) {
  switch (code) {
    case IFN_ISEQ: return a == b;
    case IFN_ISNE: return !(a == b);
    case IFN_ISLT: return __builtin_isless(a, b);
    case IFN_ISLE: return __builtin_islessequal(a, b);
    case IFN_ISGT: return __builtin_isgreater(a, b);
    default: return __builtin_isgreaterequal(a, b);
  }
}

// The weight node of a vector statistic (slot 2; nil when absent).
inline FUNC_PTR weights(FUNC_PTR F) { return F->NARGS >= 2 ? F->ARG[2].F : nullptr; }
