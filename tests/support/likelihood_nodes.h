// Likelihood nodes built by hand in the layout the MODEL grammar gives them,
// for the unit tests and the benchmarks (no test framework needed): PDF
// terms, PARAM nodes with their form and pair-count temporaries, data parts.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/symbolt.h"

namespace zav_test {

// An identifier node over the scalar s, typed as s is.
inline FUNC_PTR ident_node(SYM_PTR s) {
  FUNC_PTR f = nullptr;
  INIT_FUNC(0, P_IDENT, 0, f);
  f->V = s;
  f->FTYPE = s->STYPE;
  return f;
}

// A PDF node of type code (part P_PDF, or one of the quantile parts, which
// take 5 leading slots): the given time slots, parameters and the optional
// hazard slot, the rest nil.
inline FUNC_PTR pdf_node(DF_TYPES code, const std::vector<FUNC_PTR>& times,
                         const std::vector<FUNC_PTR>& params, FUNC_PTR haz = nullptr,
                         PART_TYPES part = P_PDF) {
  const DF_INFO_REC& r = DF_INFO[code];
  const int k = part == P_PDF ? r.N_TIME : 5;
  FUNC_PTR f = nullptr;
  INIT_FUNC(code, part, uint16_t(k + r.N + (r.HASHAZ ? 1 : 0)), f);
  f->FTYPE = f->ATYPE = S_REAL_;
  for (size_t i = 0; i < times.size(); i++) f->ARG[i + 1].F = times[i];
  for (size_t j = 0; j < params.size(); j++) f->ARG[k + 1 + int(j)].F = params[j];
  if (haz) f->ARG[k + r.N + 1].F = haz;
  return f;
}

// A PARAM node on the REAL scalar p with the form and COVAR pairs; its form
// and pair count are INTEGER temporaries named prefix_form_N, prefix_count_N.
inline FUNC_PTR param_node(SYM_PTR p, int form,
                           const std::vector<std::pair<FUNC_PTR, FUNC_PTR>>& covars,
                           const std::string& prefix) {
  static int temps = 0;
  const int k = int(covars.size());
  FUNC_PTR f = nullptr;
  INIT_FUNC(0, P_PARAM, uint16_t(2 + 2 * k), f);
  f->NARGS = 2;
  f->FTYPE = f->ATYPE = S_REAL_;
  f->V = p;
  ++temps;
  SYM_PTR fs = DIMENSIONP(prefix + "_form_" + std::to_string(temps), S_INTEGER, nullptr,
                          SPSET(SP_STATIC));
  SYM_PTR ks = DIMENSIONP(prefix + "_count_" + std::to_string(temps), S_INTEGER, nullptr,
                          SPSET(SP_STATIC));
  PUT_I_VALUE(fs, 1, form);
  PUT_I_VALUE(ks, 1, k);
  f->ARG[1].F = ident_node(fs);
  f->ARG[2].F = ident_node(ks);
  for (int i = 0; i < k; i++) {
    f->ARG[3 + 2 * i].F = covars[size_t(i)].first;
    f->ARG[4 + 2 * i].F = covars[size_t(i)].second;
  }
  return f;
}

// A data part (DATA, PDATA) of mode over the row expression e.
inline FUNC_PTR data_node(FUNC_PTR e, uint8_t mode, PART_TYPES part = P_DATA) {
  FUNC_PTR f = nullptr;
  INIT_FUNC(mode, part, 3, f);
  f->FTYPE = f->ATYPE = S_REAL_;
  f->ARG[2].F = e;
  return f;
}

}  // namespace zav_test
