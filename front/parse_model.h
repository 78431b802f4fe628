// parse_model: the MODEL grammar (module parse). The MODEL and PMODEL
// statement with its blocks (parse_model.cpp), the PARAM and HAZARD terms,
// the distribution terms PDF, PPDF, PHAZARD, QUANTILE and QDF, the
// parameters' companion symbols and every run's result symbols; the run
// list after RUN with FULL, REDUCE, WITH and its groups, SURFACE and THEN
// (parse_model_runs.cpp).
//
// Callers: GET_A_STATEMENT on MODEL and PMODEL, SPECIAL_FORM on the part
// words PARAM, PDF, PPDF, PHAZARD, QUANTILE and QDF. The records are those
// of front/model.h; the model runner executes them.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/init_zav_forms.h"
#include "front/model.h"
#include "front/symbolt.h"
#include "platform/mstring.h"

// The most runs one WITH entry may expand to (its groups included): a group
// of k names in parentheses doubles the runs k times, so without a bound a
// list of 20 names would ask for a million runs.
constexpr int32_t MAX_WITH_RUNS = 4096;

// ---------------------------------------------------------------- statement
void MODEL_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL, bool PMODEL);
MODEL_PTR MODELLIST(bool PMODEL);
MODEL_PTR INIT_MODEL();

// ---------------------------------------------------------------- terms
void INTR_PARAM(FUNC_PTR& F, MODEL_PTR M);
void INTR_HAZPARAM(FUNC_PTR& F);
void GET_PARAM_OPTIONS(FUNC_PTR& LOW, FUNC_PTR& HIGH, FUNC_PTR& START, SYM_PTR& TEST,
                       FORM_TYPES& FORM);
void SET_PARAM_DEFAULTS(FUNC_PTR& LOW, FUNC_PTR& HIGH, FUNC_PTR& START, SYM_PTR& TEST,
                        FORM_TYPES& FORM);
void SET_MODEL_PARAM(FUNC_PTR& F, const MSTRING& NAME, PARAM_CLASS CLASS, FUNC_PTR MIN_F,
                     FUNC_PTR MAX_F, FUNC_PTR START_F, SYM_PTR TESTS, FORM_TYPES FORM,
                     double INITV, MODEL_PTR M);
void CV_PARAMLIST(FUNC_PTR& F, bool IS_HAZ);
void INITIALIZE_PARAM_INFO(FUNC_PTR& F);
FUNC_PTR CONVERT_FORM_VALUE(int8_t CODE);
void GROW_MODEL_PARAM_ARRAY(MODEL_PTR M);
int32_t PDFID();
// A distribution term of kind PART (P_PDF, P_PPDF, P_PHAZARD, P_QUANT,
// P_QDF); the part word is the next token.
void DIST_TERM(FUNC_PTR& F, PART_TYPES PART);

// ---------------------------------------------------------------- result symbols
void MAKE_MODEL_VARS(MODEL_PTR M);
void SEMI_REDUCE_PARAMS(MODEL_PTR M, REDUCE_PTR R);
void SEMI_RESET_PARAMS(MODEL_PTR M);

// ---------------------------------------------------------------- run list
// The working list of one WITH entry: one record per model parameter in
// declaration order.
struct WITH_REC;
using WITH_PTR = WITH_REC*;
struct WITH_REC {
  bool EBIT;      // reduced in the combination being generated
  bool REDUCE;    // not named in the list: reduced in every run of the entry
  bool INCOMB;    // named inside a group
  bool BRACKET;   // named inside a [ ] group
  MSTRING NAME;   // the parameter's name
  SYM_PTR WREDUCE;  // the parameter's TEST symbol
  SYM_PTR P;      // the parameter's symbol
  WITH_PTR NEXT;
};

void RUNLIST();
void MAKERUNLIST(RUNLIST_PTR& HEAD, RUNLIST_PTR& LAST, int32_t& N);
void REDUCELIST(REDUCE_PTR& R);
void WITHLIST(REDUCE_PTR& R, WITH_PTR& W, bool& GROUPED);
void SURFACE_LIST(RUNLIST_PTR& RL);
STATEMENT_PTR THEN_RUNLIST(bool ISBEGIN);
void EXPANDRUNLIST(RUNLIST_PTR& RL, int32_t& N, WITH_PTR W);
SYM_PTR PARSE_SCALAR_SYM();
WITH_PTR GENERATE_WITH_LIST();
void WITH_TO_REDUCE(WITH_PTR W, REDUCE_PTR& R, bool ALL);
bool MAKESELECTION(WITH_PTR W);
WITH_PTR FIRSTWITHELEMENT(WITH_PTR W);
WITH_PTR NEXTWITHELEMENT(WITH_PTR W);
WITH_PTR INIT_WITH();
void DISPOSE_WITH_LIST(WITH_PTR& W);
