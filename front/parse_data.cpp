// parse_data: the DATA statement (module parse). Reads the variable items of
// one statement, declares each data variable and its seven statistics names,
// and builds the data-set template that the statement node carries; the
// data reader (interp/datalib.cpp) makes a data set from it each time the
// statement runs.
//
// Item order matters: a variable read from a field exists before its
// transform is parsed (so the transform may use it), a computed variable only
// after (so it may use earlier variables but not itself).
#include "front/parse_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "front/data.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/parse_nodes.h"
#include "front/symbolt.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

bool is_freq_name(std::string_view n) {
  auto same = [&](const char* w) {
    size_t k = std::strlen(w);
    if (n.size() != k) return false;
    for (size_t i = 0; i < k; i++)
      if ((uint8_t(n[i]) | 32u) != (uint8_t(w[i]) | 32u)) return false;
    return true;
  };
  return same("FREQUENCY") || same("FREQ");
}

// The mirrors of the template being built (INPUT_NAME, INPUT_FIELD,
// INPUT_LINE), declared by the first data variable of the run.
SYM_PTR input_name = nullptr, input_field = nullptr, input_line = nullptr;

// The variable ADDDATAVAR handled last was declared there (not taken over).
bool last_var_fresh = false;

// A 1-based array of n entries (n + 1 with the unused entry 0) holding the
// old array's entries 1 .. n - 1; entry n zero.
template <class T>
T* grow(T* old, int32_t n) {
  T* a = static_cast<T*>(std::calloc(size_t(n) + 1, sizeof(T)));
  if (old) {
    std::memcpy(a, old, sizeof(T) * size_t(n));  // entries 0 .. n - 1
    std::free(old);
  }
  return a;
}

}  // namespace

void INIT_DATA_VARIABLES(DATA_VARS_PTR& DV) {
  DV = static_cast<DATA_VARS_PTR>(std::calloc(1, sizeof(DATA_VARS_TYPE)));
  DV->LINESPEROBS = 1;
}

void INIT_KEEP(KEEP_PTR& K) {
  K = static_cast<KEEP_PTR>(std::calloc(1, sizeof(KEEP_TYPE)));
  K->KEEP = XF_NONE;
}

void GROW_DATA_ARRAY(int32_t n, DATA_VARS_PTR& DV) {
  int32_t old = n - 1;
  DV->NAME = grow(DV->NAME, n);
  DV->IN_FIELD = grow(DV->IN_FIELD, n);
  DV->ON_LINE = grow(DV->ON_LINE, n);
  DV->KEEPL = grow(DV->KEEPL, n);
  DV->XFORM = grow(DV->XFORM, n);
  // Seven statistics symbols per variable, (v - 1) * 7 + k at 1..7n.
  SYM_PTR* st = static_cast<SYM_PTR*>(std::calloc(size_t(n) * N_DSTATS + 1, sizeof(SYM_PTR)));
  if (DV->STATS) {
    std::memcpy(st, DV->STATS, sizeof(SYM_PTR) * (size_t(old) * N_DSTATS + 1));
    std::free(DV->STATS);
  }
  DV->STATS = st;
  if (input_name == nullptr) {
    input_name = DIMENSIONP("INPUT_NAME", S_POINTER, nullptr, SPSET(SP_CONST) | SPSET(SP_STATIC));
    input_field = DIMENSIONP("INPUT_FIELD", S_INTEGER, nullptr, SPSET(SP_CONST) | SPSET(SP_STATIC));
    input_line = DIMENSIONP("INPUT_LINE", S_INTEGER, nullptr, SPSET(SP_CONST) | SPSET(SP_STATIC));
    // They show the template's arrays: the scalars declared with them go.
    for (SYM_PTR s : {input_name, input_field, input_line}) {
      std::free(s->TP);
      s->TP = nullptr;
    }
  }
  SET_SYM_SIZE(input_name, n);
  SET_SYM_SIZE(input_field, n);
  SET_SYM_SIZE(input_line, n);
  ASSIGN_PTR(input_name, DV->NAME + 1);
  ASSIGN_PTR(input_field, DV->IN_FIELD + 1);
  ASSIGN_PTR(input_line, DV->ON_LINE + 1);
}

void ADDDATAVAR(const MSTRING& name, DATA_VARS_PTR& DV) {
  SYM_PTR old = FIND_SYM_P(name.view());
  if (old != nullptr && !is_freq_name(name.view()))
    SYNTAXERROR(MSTRING("\"") + name + "\" already exists.  It cannot be a DATA variable.");
  DV->NUMBV_P++;
  DV->COLS++;
  int32_t v = DV->NUMBV_P;
  GROW_DATA_ARRAY(v, DV);
  last_var_fresh = old == nullptr;
  if (old == nullptr) {
    SYM_PTR s = DIMENSIONP(name.view(), S_REAL_, nullptr, SPSET(SP_STATIC) | SPSET(SP_ISDATA));
    PUT_R_VALUE(s, 1, double(v));
    data_written();
    DV->NAME[v] = s;
    parse_trace(MSTRING("created data var # ") + DECIMAL_STR(v) + " \"" + name + "\"");
  } else {
    // A frequency column named like an existing data variable (an earlier
    // data set's FREQ) takes that symbol over, with its statistics names;
    // a FREQ that is not a data variable leaves the column unnamed.
    if (MATCH_SPECIAL(old, SP_ISDATA) && old->STYPE == S_REAL_) DV->NAME[v] = old;
    parse_trace(MSTRING("var # ") + DECIMAL_STR(v) + " \"" + name + "\"");
  }
}

void ADDDATASPEC(int32_t field, int32_t line, FUNC_PTR transform, KEEP_PTR filters,
                 DATA_VARS_PTR& DV) {
  int32_t v = DV->NUMBV_P;
  DV->IN_FIELD[v] = field;
  DV->ON_LINE[v] = line;
  DV->XFORM[v] = transform;
  DV->KEEPL[v] = filters;
  if (line > DV->LINESPEROBS) DV->LINESPEROBS = line;
  SYM_PTR s = DV->NAME[v];
  MSTRING name = SYMNAME(s);
  if (s != nullptr) {
    for (int k = 1; k <= N_DSTATS; k++) {
      MSTRING sn = name + "." + DSTATS_STR[k];
      SYM_PTR st = nullptr;
      if (!last_var_fresh) st = FIND_SYM_P(sn.view());
      if (st == nullptr) {
        // Storage of its own, holding the sentinel until the data are read:
        // an assignment to x.MEAN must not change INFINITY itself.
        st = DIMENSIONP(sn.view(), S_REAL_, nullptr, SPSET(SP_STATIC));
        PUT_R_VALUE(st, 1, INFPATTERN);
      }
      DV->STATS[(v - 1) * N_DSTATS + k] = st;
    }
  }
  parse_trace(MSTRING("Setup ") + name + " field " + DECIMAL_STR(field) + " line " + DECIMAL_STR(line));
  if (transform != nullptr && transform->FUNC < P_END)
    parse_trace(MSTRING("Added transform that begins ") + PART_INFO[transform->FUNC]);
}

// filters -> { ( KEEPIF | DROPIF ) bexpr }
void KEEPSPEC(KEEP_PTR& K) {
  K = nullptr;
  KEEP_PTR tail = nullptr;
  while (NEXT() == _KEEP || NEXT() == _DROP) {
    KEEP_PTR k = nullptr;
    INIT_KEEP(k);
    k->KEEP = NEXT() == _KEEP ? XF_KEEPIF : XF_DROPIF;
    EATTOK();
    PARSE_BEXPR(k->EXPR);
    if (tail) tail->NEXT = k;
    else K = k;
    tail = k;
  }
}

// posint -> simpleexpr   (a positive INTEGER constant)
int32_t POSINTCONSTANT() {
  FUNC_PTR f = nullptr;
  SIMPLE_EXPRESSION(f);
  // Read before anything runs: only constants and static symbols have a
  // value then (a local variable has no storage yet, a data variable no
  // observations).
  if (!PARSE_TIME_CONSTANT(f)) SYNTAXERROR("FIELD and LINE numbers may use only constants and STATIC variables");
  if (f->FTYPE != S_INTEGER)
    SYNTAXERROR(MSTRING("Expected a positive constant instead of a ") +
                (f->FTYPE <= S_FILE ? SYM_TYPE_STR[f->FTYPE] : "") + " expression");
  int32_t v = IFUNC(f);
  free_parse_time_tree(f);
  if (v < 1) SYNTAXERROR(MSTRING("Expected a positive constant instead of ") + DECIMAL_STR(v));
  return v;
}

// linespec -> [ LINE posint ]
int32_t LINESPEC() {
  if (NEXT() != _LINE) return 1;
  EATTOK();
  return POSINTCONSTANT();
}

// datavars -> { name ( FIELD posint linespec [ = expr ] | = expr ) filters [,] }
void DATAVARLIST(DATA_VARS_PTR& DV) {
  while (NEXT() == _IDENT) {
    MSTRING name = CURTOK.TEXT;
    EATTOK();
    FUNC_PTR transform = nullptr;
    int32_t field = 0, line = 1;
    if (NEXT() != _EQUAL) {
      MATCH(_FIELD);
      ADDDATAVAR(name, DV);
      field = POSINTCONSTANT();
      line = LINESPEC();
      if (NEXT() == _EQUAL) {
        EATTOK();
        PARSE_EXPR(transform);
      }
    } else {
      EATTOK();
      PARSE_EXPR(transform);
      ADDDATAVAR(name, DV);
    }
    KEEP_PTR filters = nullptr;
    KEEPSPEC(filters);
    ADDDATASPEC(field, line, transform, filters, DV);
    OPTCOMMA();
  }
}

// datalist -> datavars END
void DATALIST(DATA_VARS_PTR& DV) {
  INIT_DATA_VARIABLES(DV);
  DATAVARLIST(DV);
  if (NEXT() != _END) {
    EATTOK();
    BADSYNTAX_NOTE(CURTOK, STATE_SET{_END},
                   "A DATA statement lists its variables (name FIELD n, name = expression), "
                   "then END");
  }
  EATTOK();
}

// datastat -> DATA datalist
void DATA_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL) {
  parse_trace("== Begin DATA stmt");
  MATCH(_DATA);
  const int32_t line = CURTOK.LINENUM;  // the line a data error names
  DATA_VARS_PTR dv = nullptr;
  DATALIST(dv);
  dv->SLINE = line;
  ADD_DATA_STATEMENT(HEAD, TAIL, ST_DATA, dv, CURTOK.LINENUM, CURTOK.COLUMN);
  parse_trace("== End DATA stmt");
}
