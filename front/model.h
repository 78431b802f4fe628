// model: the records of a MODEL statement. The MODEL parser builds them
// (front/parse_model*), the model runner executes them (estimate/modellib),
// the likelihood, variance, report and plot code read them.
//
// - MODEL_TYPE: one MODEL statement, its parameters, likelihood expression,
//   statement blocks, run list and the work storage of the run being solved.
// - MODEL_PARAM_TYPE: one PARAM term's parameter with its companion symbols.
// - RUNLIST_TYPE / REDUCE_TYPE: the run entries and their reductions.
// - NP_PWORK_ARRAY: the solvers' work arrays, pointers to the value storage of
//   the free parameters' own symbols, indexed from 1.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/init_zav_forms.h"
#include "front/symbolt.h"
#include "numeric/strlib.h"

// The capacity of the run work arrays: at most this many free parameters.
constexpr int MAX_PARAMS = 6000;

enum PARAM_CLASS : uint8_t {
  PARAM_UNDEF = 0,
  PARAM_FREE = 1,
  PARAM_HAZ = 2,      // a HAZARD term's multiplier
  PARAM_REDUCED = 3   // held fixed in the current run
};

// Array [1..] of pointers to reals (entry 0 unused): entry k points at the
// value storage of the k-th free parameter's symbol of one kind.
using NP_PWORK_ARRAY = double**;

struct MODEL_PARAM_TYPE {
  SYM_PTR P;          // the parameter's symbol
  FUNC_PTR PARAMF;    // the PARAM node that declared it
  double* SAVEV;      // saved value address while reduced, else nil
  FUNC_PTR START_F;   // START expression
  FUNC_PTR MIN_F;     // LOW expression
  FUNC_PTR MAX_F;     // HIGH expression
  SYM_PTR TESTS;      // the value a WITH list reduces the parameter to
  SYM_PTR START;      // name.START
  SYM_PTR MIN;        // name.LOW
  SYM_PTR MAX;        // name.HIGH
  SYM_PTR CI_UP;      // name.UCI
  SYM_PTR CI_LO;      // name.LCI
  SYM_PTR SESQ;       // name.VAR
  PARAM_CLASS CLASS;
  FORM_TYPES FORM;
  int32_t LINE;       // program line of its PARAM word, for the bound checks' messages
};
using MODEL_PARAM_PTR = MODEL_PARAM_TYPE*;
// Array [1..NPARAM] of parameter records (entry 0 unused).
using MODEL_PARAM_ARRAY = MODEL_PARAM_PTR*;

// One parameter held fixed in a run, and the REAL symbol whose value it takes.
struct REDUCE_TYPE;
using REDUCE_PTR = REDUCE_TYPE*;
struct REDUCE_TYPE {
  SYM_PTR REDUCEEE;
  SYM_PTR REDUCORR;
  REDUCE_PTR NEXT;
};

// One run of a model.
struct RUNLIST_TYPE;
using RUNLIST_PTR = RUNLIST_TYPE*;
struct RUNLIST_TYPE {
  int32_t NUMB;         // run number within the model, from 1
  int32_t FREEP;        // free parameters in this run
  REDUCE_PTR REDUC;     // parameters held fixed; nil for FULL
  SYM_PTR SURX;         // SURFACE parameters, nil when absent
  SYM_PTR SURY;
  int32_t SLINE;        // source line of SURFACE, 0 without
  STATEMENT_PTR STAT;   // the entry's THEN block (shared by expansions)
  RUNLIST_PTR NEXT;
};

struct MODEL_TYPE {
  TABLE_PTR TABLE;            // the model's own symbol table
  MODEL_PARAM_ARRAY PARAMS;   // [1..NPARAM] in declaration order
  uint16_t NPARAM;
  RUNLIST_PTR RUNLIST;
  double* VCV_MAT;            // [1..n*n] row-major, run work storage
  NP_PWORK_ARRAY START;       // run work arrays [1..FREE_PARAMS]
  NP_PWORK_ARRAY MIN;
  NP_PWORK_ARRAY MAX;
  NP_PWORK_ARRAY P;
  NP_PWORK_ARRAY CI_UP;
  NP_PWORK_ARRAY CI_LO;
  NP_PWORK_ARRAY SESQ;
  FUNC_PTR FUNC;              // the likelihood expression
  int32_t NUMB;               // model number
  STATEMENT_PTR PREITER;      // run before each evaluation, nil when absent
  STATEMENT_PTR POSTITER;     // run after each evaluation
  STATEMENT_PTR POST_RUN;     // run after every run
  bool PMODEL;                // written PMODEL
};

// ---------------------------------------------------------------- run results
// The result symbols of one run, declared by the MODEL parser and filled by
// the model runner; every name ends in "." + model number + "." + run number.
// Per free parameter: its name followed by each of these, in this order.
constexpr int RUN_PARAM_RESULTS = 7;
constexpr const char* const RUN_PARAM_SUFFIX[RUN_PARAM_RESULTS] = {
    "", ".LOW", ".HIGH", ".START", ".UCI", ".LCI", ".SE"};
// Then the run's scalars, in this order, and the matrix "VCV".
struct RUN_RESULT_INFO {
  const char* NAME;
  SYM_TYPE TYPE;
};
constexpr int RUN_RESULTS = 9;
constexpr RUN_RESULT_INFO RUN_RESULT[RUN_RESULTS] = {
    {"LOGLIKELIHOOD", S_REAL_}, {"FREE_PARAMS", S_INTEGER}, {"DELTA_LL", S_REAL_},
    {"ITERATIONS", S_INTEGER},  {"EVALS", S_INTEGER},       {"VCV_EVALS", S_INTEGER},
    {"CI_EVALS", S_INTEGER},    {"INVERT_FLAG", S_BOOL},    {"CONVERGE_FLAG", S_INTEGER}};
// The slots of the two tables by name, for the code that reads or fills one.
enum RUN_PARAM_SLOT : uint8_t { RP_ESTIMATE, RP_LOW, RP_HIGH, RP_START, RP_UCI, RP_LCI, RP_SE };
enum RUN_RESULT_SLOT : uint8_t {
  RR_LOGLIKELIHOOD, RR_FREE_PARAMS, RR_DELTA_LL, RR_ITERATIONS, RR_EVALS,
  RR_VCV_EVALS,     RR_CI_EVALS,    RR_INVERT_FLAG, RR_CONVERGE_FLAG
};
// The names of a run's result symbols, built in one place for the parser
// that declares them, the model runner that fills them and the selection
// that reads them back: SUFFIX is run_result_suffix(model, run).
inline MSTRING run_result_suffix(int32_t MODEL, int32_t RUN) {
  return MSTRING(".") + DECIMAL_STR(MODEL) + "." + DECIMAL_STR(RUN);
}
inline MSTRING param_result_name(const MSTRING& PARAM, int SLOT, const MSTRING& SUFFIX) {
  return PARAM + RUN_PARAM_SUFFIX[SLOT] + SUFFIX;
}
inline MSTRING run_result_name(int SLOT, const MSTRING& SUFFIX) {
  return MSTRING(RUN_RESULT[SLOT].NAME) + SUFFIX;
}
inline MSTRING vcv_result_name(const MSTRING& SUFFIX) { return MSTRING("VCV") + SUFFIX; }
