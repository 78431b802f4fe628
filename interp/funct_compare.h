// funct_compare: the six comparisons by their intrinsic code, which the
// evaluators (interp/funct*.cpp) and the compiled rows of the likelihood
// (estimate/likelihood_flat.cpp) share, so that a comparison gives the same
// answer in both.
#pragma once
#include <cstdint>

#include "front/init_zav_ifn.h"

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
