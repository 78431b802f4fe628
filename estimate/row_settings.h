// row_settings: the settings the row routines (the log guard, the parameter
// forms, the distribution functions) read while a data part runs its rows.
// What a row's value depends on is its program (shape and registers), the
// data, and these: PDATA sends them to its kept workers with every request,
// and the evaluation memo keeps them in its key.
//
// Callers: likelihood_pdata.cpp, likelihood_memo.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "front/init_zav.h"

struct setting_ref {
  void* p;
  uint8_t bytes;
};
#define ZAV_SETTING(v) setting_ref{&(v), uint8_t(sizeof(v))}
inline constexpr setting_ref row_settings_table[] = {
    ZAV_SETTING(SMALLEST_LIKELIHOOD), ZAV_SETTING(LARGEST_LIKELIHOOD),
    ZAV_SETTING(SMALLEST_LLIKELIHOOD), ZAV_SETTING(LARGEST_LLIKELIHOOD),
    ZAV_SETTING(EXP_HAZARD), ZAV_SETTING(ALT_LOGISTIC), ZAV_SETTING(ALT_QUANTILE),
    ZAV_SETTING(DEBUG), ZAV_SETTING(DEBUG_L), ZAV_SETTING(INT_DEBUG), ZAV_SETTING(DEBUG_X),
    ZAV_SETTING(BRENT_ITS), ZAV_SETTING(BRENT_MAGIC), ZAV_SETTING(INTEGRATE_N),
    ZAV_SETTING(INTEGRATE_METHOD), ZAV_SETTING(INTEGRATE_TOL), ZAV_SETTING(DX_MAXITS),
    ZAV_SETTING(FIND_MAXITS), ZAV_SETTING(FIND_EPS), ZAV_SETTING(DIFF_DX), ZAV_SETTING(STOPEPS),
    ZAV_SETTING(DFTIMEO), ZAV_SETTING(DFTIMEC), ZAV_SETTING(DIST_DX_SCALE),
    ZAV_SETTING(DIST_T_ERR), ZAV_SETTING(LARGE_ZERO), ZAV_SETTING(RADIANSPERDEGREE),
    ZAV_SETTING(DEGREESSPERRADIAN), ZAV_SETTING(SMALLEST_NUMBER), ZAV_SETTING(MACHINE_EPSILON),
    ZAV_SETTING(SQRT_EPSILON), ZAV_SETTING(DX_START), ZAV_SETTING(DX_TOOBIG),
    ZAV_SETTING(DX_TOOSMALL), ZAV_SETTING(LNINFIN), ZAV_SETTING(NUMERICINFIN),
    ZAV_SETTING(INFPATTERN), ZAV_SETTING(NEGINFPATTERN), ZAV_SETTING(NANPATTERN),
    ZAV_SETTING(ABSZERO), ZAV_SETTING(SYMBOLINFIN), ZAV_SETTING(MACHINEEPSILON),
    ZAV_SETTING(SQRTEPSILON),
};
#undef ZAV_SETTING

// The bytes of all of them together.
constexpr size_t row_settings_bytes() {
  size_t n = 0;
  for (const setting_ref& s : row_settings_table) n += s.bytes;
  return n;
}

inline void pack_row_settings(unsigned char* to) {
  for (const setting_ref& s : row_settings_table) std::memcpy(to, s.p, s.bytes), to += s.bytes;
}
inline void unpack_row_settings(const unsigned char* from) {
  for (const setting_ref& s : row_settings_table) std::memcpy(s.p, from, s.bytes), from += s.bytes;
}
