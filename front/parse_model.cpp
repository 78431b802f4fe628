// parse_model: the MODEL statement and its terms (module parse). Builds the
// MODEL_TYPE record with its own symbol table, declares each parameter with
// its six companion symbols and the default bounds of its form, parses the
// distribution terms into their fixed slot layout, and after the statement
// declares the result symbols of every run in the enclosing table, where
// they stay visible. The run list itself is parse_model_runs.cpp.
//
// A model's parameters live in its own table, pushed for the whole
// statement: what its blocks declare belongs to the model too.
#include "front/parse_model.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "front/init_zav_df.h"
#include "front/parse.h"
#include "front/parse_nodes.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

void set_real(FUNC_PTR f) {
  f->FTYPE = S_REAL_;
  f->ATYPE = S_REAL_;
}

// The integer temporary that slot i of a PARAM node refers to.
SYM_PTR slot_temp(FUNC_PTR f, int i) { return f->ARG[i].F->V; }

// Entries the parameter array holds for n parameters (entry 0 unused):
// capacities double, so declaring n parameters copies O(n) pointers.
uint32_t param_capacity(uint32_t n) { return n == 0 ? 0 : std::bit_ceil(n < 4 ? 4u : n); }

// Parameter symbol -> position in M's PARAMS, rebuilt when the model or
// its parameter count changes (MAKE_MODEL_VARS looks up every reduction).
struct param_index {
  MODEL_PTR model = nullptr;
  uint32_t count = 0;
  std::unordered_map<SYM_PTR, int32_t> pos;
};
param_index& index_of(MODEL_PTR M) {
  static param_index& idx = *new param_index;
  if (idx.model != M || idx.count != M->NPARAM) {
    idx.model = M;
    idx.count = M->NPARAM;
    idx.pos.clear();
    idx.pos.reserve(M->NPARAM);
    for (int32_t i = 1; i <= M->NPARAM; i++) idx.pos[M->PARAMS[i]->P] = i;
  }
  return idx;
}

// A local REAL scalar of the current table.
SYM_PTR local_real(const MSTRING& name) {
  return DIMENSIONP_VAR(name.view(), S_REAL_, nullptr, SP_NONE, false);
}

// A local scalar of the current table, of the given type.
SYM_PTR local_scalar(const MSTRING& name, SYM_TYPE type) {
  return DIMENSIONP_VAR(name.view(), type, nullptr, SP_NONE, false);
}

}  // namespace

// ---------------------------------------------------------------- statement

// modelstat -> ( MODEL | PMODEL ) modellist
void MODEL_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL, bool PMODEL) {
  parse_trace("== Begin MODEL stmt");
  EATTOK();
  MODEL_PTR m = MODELLIST(PMODEL);
  ADD_MODEL_STATEMENT(HEAD, TAIL, ST_MODEL, m, CURTOK.LINENUM, CURTOK.COLUMN);
  parse_trace("== End MODEL stmt");
}

// modellist -> [ BEGIN stats END [,] ] expr [ , BEGIN stats END ] RUN [ THEN stats END ] { runentry } END
MODEL_PTR MODELLIST(bool PMODEL) {
  // A MODEL inside a block of another model's statement builds a record of
  // its own; the outer model then goes on with its own run numbers.
  MODEL_PTR saved = CURM;
  int32_t saved_runs = RUNNUMBER;
  CURM = INIT_MODEL();
  MODEL_PTR m = CURM;
  bool pre = NEXT() == _BEGIN;
  m->PREITER = THEN_RUNLIST(true);
  if (pre) OPTCOMMA();
  PARSE_EXPR(m->FUNC);
  if (NEXT() == _COMMA) {
    EATTOK();
    if (NEXT() != _BEGIN) MATCH(_BEGIN);
    m->POSTITER = THEN_RUNLIST(true);
  }
  MATCH(_RUN);
  m->POST_RUN = THEN_RUNLIST(false);
  RUNLIST();
  MATCH(_END, STATE_SET{_END, _IDENT});
  m->PMODEL = PMODEL;
  TABLE = POP_T(TABLE);
  MAKE_MODEL_VARS(m);
  CURM = saved;
  RUNNUMBER = saved_runs;
  return m;
}

MODEL_PTR INIT_MODEL() {
  MODEL_PTR m = static_cast<MODEL_PTR>(std::calloc(1, sizeof(MODEL_TYPE)));
  MODELNUMBER = MODELNUMBER + 1;
  RUNNUMBER = 0;
  TABLE = PUSH_T(TABLE);
  m->TABLE = TABLE;
  m->NUMB = MODELNUMBER;
  return m;
}

// ---------------------------------------------------------------- PARAM and HAZARD

// paramterm -> PARAM name { LOW = e | HIGH = e | START = e | TEST = r | FORM = formname } { COVAR e [,] e } END [,]
void INTR_PARAM(FUNC_PTR& F, MODEL_PTR M) {
  INIT_FUNC(0, P_PARAM, 2, F);
  set_real(F);
  MATCH(_PARAM, STATE_SET{_PARAM, _RUN});
  const int32_t line = CURTOK.LINENUM;  // for the bound checks' messages
  MATCH(_IDENT);
  MSTRING name = CURTOK.TEXT;
  INITIALIZE_PARAM_INFO(F);
  FUNC_PTR low = nullptr, high = nullptr, start = nullptr;
  SYM_PTR test = nullptr;
  FORM_TYPES form = FORM_UDF;
  GET_PARAM_OPTIONS(low, high, start, test, form);
  SET_PARAM_DEFAULTS(low, high, start, test, form);
  SET_MODEL_PARAM(F, name, PARAM_FREE, low, high, start, test, form, 0.0, M);
  if (M != nullptr && M->NPARAM > 0) M->PARAMS[M->NPARAM]->LINE = line;
  CV_PARAMLIST(F, false);
  OPTCOMMA();
}

// hazardterm -> HAZARD { COVAR e [,] e }
void INTR_HAZPARAM(FUNC_PTR& F) {
  INIT_FUNC(0, P_PARAM, 2, F);
  set_real(F);
  MATCH(_HAZARD);
  INITIALIZE_PARAM_INFO(F);
  // The temporary's whole name: a cut name could repeat an older one.
  MSTRING name = MAKE_NEXT_TEMP_NAME();
  SET_MODEL_PARAM(F, name, PARAM_HAZ, nullptr, nullptr, nullptr, nullptr, FORM_HAZARD, 1.0, nullptr);
  CV_PARAMLIST(F, true);
}

// paramoptions -> { ( LOW | HIGH | START ) = e | TEST = r | FORM = formname }
void GET_PARAM_OPTIONS(FUNC_PTR& LOW, FUNC_PTR& HIGH, FUNC_PTR& START, SYM_PTR& TEST,
                       FORM_TYPES& FORM) {
  LOW = HIGH = START = nullptr;
  TEST = nullptr;
  FORM = FORM_UDF;
  for (;;) {
    STATE_TYPE k = NEXT();
    if (k != _LOW && k != _HIGH && k != _START && k != _TEST && k != _FORM) break;
    EATTOK();
    MATCH(_EQUAL);
    switch (k) {
      case _LOW: PARSE_EXPR(LOW); break;
      case _HIGH: PARSE_EXPR(HIGH); break;
      case _START: PARSE_EXPR(START); break;
      case _TEST: TEST = PARSE_SCALAR_SYM(); break;
      default:
        MATCH(_FORMS, STATE_SET{_FORMS});
        FORM = static_cast<FORM_TYPES>(CURTOK.FORM);
        break;
    }
  }
}

void SET_PARAM_DEFAULTS(FUNC_PTR& LOW, FUNC_PTR& HIGH, FUNC_PTR& START, SYM_PTR& TEST,
                        FORM_TYPES& FORM) {
  if (FORM == FORM_UDF) FORM = NEXT() == _COVAR ? FORM_LOGLIN : FORM_REAL;
  const FORM_INFO_REC& fi = FORM_INFO[FORM];
  if (LOW == nullptr) LOW = CONVERT_FORM_VALUE(fi.MINV);
  if (HIGH == nullptr) HIGH = CONVERT_FORM_VALUE(fi.MAXV);
  // C++ division truncates toward zero, as the default start wants.
  if (START == nullptr) START = CONVERT_FORM_VALUE(static_cast<int8_t>((fi.MINV + fi.MAXV) / 2));
  if (TEST == nullptr) TEST = setting_sym("TEST_DEFAULT");
}

void SET_MODEL_PARAM(FUNC_PTR& F, const MSTRING& NAME, PARAM_CLASS CLASS, FUNC_PTR MIN_F,
                     FUNC_PTR MAX_F, FUNC_PTR START_F, SYM_PTR TESTS, FORM_TYPES FORM,
                     double INITV, MODEL_PTR M) {
  if (FIND_SYM_P(NAME.view()) != nullptr)
    SYNTAXERROR(MSTRING("\"") + NAME + "\" exists and cannot be declared as a PARAM");
  // The run work arrays hold MAX_PARAMS free parameters; the model's table
  // could not hold the companions of many more either.
  if (M != nullptr && M->NPARAM >= MAX_PARAMS)
    SYNTAXERROR(MSTRING("Too many parameters in one MODEL: at most ") + DECIMAL_STR(MAX_PARAMS));
  PUT_I_VALUE(slot_temp(F, 1), 1, FORM);
  PUT_I_VALUE(slot_temp(F, 2), 1, 0);
  SYM_PTR s;
  if (CLASS != PARAM_HAZ) {
    s = DIMENSIONP_VAR(NAME.view(), S_REAL_, nullptr, SPSET(SP_MODELPARAM), false);
  } else {
    s = DIMENSIONP(NAME.view(), S_REAL_, nullptr, SPSET(SP_STATIC) | SPSET(SP_MODELPARAM));
    PUT_R_VALUE(s, 1, INITV);
  }
  F->V = s;
  if (M == nullptr) return;
  M->NPARAM = static_cast<uint16_t>(M->NPARAM + 1);
  GROW_MODEL_PARAM_ARRAY(M);
  MODEL_PARAM_PTR p = M->PARAMS[M->NPARAM];
  p->P = s;
  p->PARAMF = F;
  p->START_F = START_F;
  p->MIN_F = MIN_F;
  p->MAX_F = MAX_F;
  p->TESTS = TESTS;
  p->START = local_real(NAME + "." + RESERVE[_START]);
  p->MIN = local_real(NAME + "." + RESERVE[_LOW]);
  p->MAX = local_real(NAME + "." + RESERVE[_HIGH]);
  p->CI_UP = local_real(NAME + ".UCI");
  p->CI_LO = local_real(NAME + ".LCI");
  p->SESQ = local_real(NAME + ".VAR");
  p->CLASS = CLASS;
  p->FORM = FORM;
}

// covarlist -> { COVAR e [,] e } END      (a HAZARD term's list has no END)
void CV_PARAMLIST(FUNC_PTR& F, bool IS_HAZ) {
  uint16_t counter = 2;
  SYM_PTR pairs = slot_temp(F, 2);
  while (NEXT() == _COVAR) {
    EATTOK();
    // Grown through the counter, so NARGS stays 2: the pairs are counted by
    // slot 2's temporary.
    GROW_ARG_LIST(F, counter, 2);
    PARSE_EXPR(F->ARG[counter - 1].F);
    OPTCOMMA();
    PARSE_EXPR(F->ARG[counter].F);
    PUT_I_VALUE(pairs, 1, GET_I_VALUE(pairs, 1) + 1);
  }
  if (IS_HAZ) return;
  if (NEXT() != _END) {
    EATTOK();
    BADSYNTAX_NOTE(CURTOK, STATE_SET{_COVAR, _END},
                   "A PARAM term takes LOW =, HIGH =, START =, TEST = and FORM = in any order, "
                   "then COVAR terms, then END");
  }
  EATTOK();
}

void INITIALIZE_PARAM_INFO(FUNC_PTR& F) {
  for (int i = 1; i <= 2; i++) {
    FUNC_PTR t = nullptr;
    INIT_FUNC(0, P_IDENT, 0, t);
    t->V = ASSIGN_INT_TEMP(0, SP_NONE);
    t->FTYPE = S_INTEGER;
    t->ATYPE = S_INTEGER;
    F->ARG[i].F = t;
  }
}

FUNC_PTR CONVERT_FORM_VALUE(int8_t CODE) {
  double v;
  switch (CODE) {
    case -2: v = NEGINFPATTERN; break;
    case -1: v = -1.0; break;
    case 0: v = 0.0; break;
    case 1: v = 1.0; break;
    default: v = INFPATTERN; break;
  }
  FUNC_PTR f = nullptr;
  INIT_FUNC(0, P_IDENT, 0, f);
  f->V = ASSIGN_REAL_TEMP(v, SP_NONE);
  set_real(f);
  return f;
}

void GROW_MODEL_PARAM_ARRAY(MODEL_PTR M) {
  uint32_t n = M->NPARAM;  // already counts the new parameter
  if (n > param_capacity(n - 1)) {
    uint32_t cap = param_capacity(n);
    auto grown = static_cast<MODEL_PARAM_ARRAY>(std::calloc(size_t(cap) + 1, sizeof(MODEL_PARAM_PTR)));
    if (M->PARAMS != nullptr) {
      std::memcpy(grown, M->PARAMS, sizeof(MODEL_PARAM_PTR) * n);  // entries 0 .. n - 1
      std::free(M->PARAMS);
    }
    M->PARAMS = grown;
  }
  M->PARAMS[n] = static_cast<MODEL_PARAM_PTR>(std::calloc(1, sizeof(MODEL_PARAM_TYPE)));
}

// ---------------------------------------------------------------- distribution terms

// distname -> DIST FUNCTION
int32_t PDFID() {
  MATCH(_DFS, STATE_SET{_DFS});
  return CURTOK.DFN;
}

// distterm -> ( PDF | PPDF | PHAZARD | QUANTILE | QDF ) distname ( e { [,] e } ) { e [,] } [ [,] hazardterm ] END
void DIST_TERM(FUNC_PTR& F, PART_TYPES PART) {
  EATTOK();
  int32_t code = PDFID();
  const DF_INFO_REC& r = DF_INFO[code];
  int k = PART == P_PDF ? r.N_TIME : 5;
  int n = r.N;
  int h = r.HASHAZ ? 1 : 0;
  INIT_FUNC(code, PART, 0, F);
  READ_ACTUAL_PARAMS(F, 1, static_cast<int16_t>(k));
  GROW_ARG_LIST(F, F->NARGS, static_cast<uint16_t>(k + n + h - F->NARGS));
  for (int i = 1; i <= n; i++) {
    parse_trace(MSTRING("Reading arg ") + DECIMAL_STR(i) + " of " + DECIMAL_STR(n) + " for " + r.NAME);
    PARSE_EXPR(F->ARG[k + i].F);
    OPTCOMMA();
  }
  if (h == 1) {
    OPTCOMMA();
    if (NEXT() == _HAZARD) INTR_HAZPARAM(F->ARG[k + n + 1].F);
  }
  MATCH(_END);
  set_real(F);
}

// ---------------------------------------------------------------- result symbols

void MAKE_MODEL_VARS(MODEL_PTR M) {
  if (M == nullptr) return;
  parse_trace("Creating model variables");
  for (RUNLIST_PTR rl = M->RUNLIST; rl != nullptr; rl = rl->NEXT) {
    SEMI_REDUCE_PARAMS(M, rl->REDUC);
    const MSTRING suffix = run_result_suffix(M->NUMB, rl->NUMB);
    int32_t n = 0;
    for (int32_t i = 1; i <= M->NPARAM; i++)
      if (M->PARAMS[i]->CLASS == PARAM_FREE) n++;
    // Each slot number of a table is 16 bits: refuse the model here, with
    // its line, rather than fail part-way through its runs.
    if (uint32_t(TABLE->AR_SIZE) + uint32_t(RUN_PARAM_RESULTS) * uint32_t(n) + RUN_RESULTS + 1u > 65535u)
      SYNTAXERROR(MSTRING("Too many result variables for MODEL ") + DECIMAL_STR(M->NUMB) + " run " +
                  DECIMAL_STR(rl->NUMB) + ": one table holds at most 65535");
    for (int32_t i = 1; i <= M->NPARAM; i++) {
      MODEL_PARAM_PTR p = M->PARAMS[i];
      if (p->CLASS != PARAM_FREE) continue;
      MSTRING name = SYMNAME(p->P);
      for (int slot = 0; slot < RUN_PARAM_RESULTS; ++slot) local_real(param_result_name(name, slot, suffix));
    }
    rl->FREEP = n;
    for (int slot = 0; slot < RUN_RESULTS; ++slot)
      local_scalar(run_result_name(slot, suffix), RUN_RESULT[slot].TYPE);
    MAKE_R_MAT(vcv_result_name(suffix).view(), n, n);
    SEMI_RESET_PARAMS(M);
  }
  parse_trace("Created model variables");
}

void SEMI_REDUCE_PARAMS(MODEL_PTR M, REDUCE_PTR R) {
  if (R == nullptr) return;
  param_index& idx = index_of(M);
  for (; R != nullptr; R = R->NEXT) {
    auto it = idx.pos.find(R->REDUCEEE);
    if (it != idx.pos.end()) M->PARAMS[it->second]->CLASS = PARAM_REDUCED;
  }
}

void SEMI_RESET_PARAMS(MODEL_PTR M) {
  for (int32_t i = 1; i <= M->NPARAM; i++)
    if (M->PARAMS[i]->CLASS == PARAM_REDUCED) M->PARAMS[i]->CLASS = PARAM_FREE;
}
