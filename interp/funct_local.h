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
#include "interp/funct_compare.h"
#include "platform/mstring.h"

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

// The weight node of a vector statistic (slot 2; nil when absent).
inline FUNC_PTR weights(FUNC_PTR F) { return F->NARGS >= 2 ? F->ARG[2].F : nullptr; }
