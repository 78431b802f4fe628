// datalib: data sets. The records of a data set and of the DATA statement's
// template (the parser fills a template, front/parse_data.cpp), the reader
// that runs a DATA statement (READDATA: the data file or created
// observations, transforms, KEEPIF/DROPIF filters, conversion of every data
// variable into a static REAL array of its observations followed by its
// seven statistics, the reports), and the data-variable procedures
// (ARRAYTODATA, DATATOARRAY, BOOTSTRAP, DRAWDOWN, COPYDATAVAR, PTRANSFORM).
//
// Callers: RUN_STATEMENTS (READDATA for ST_DATA), EXECUTE_CALLIPROC (the
// DO_* procedures), VSORT (CONVERT_*), the likelihood loops (CUR_VARS,
// ROWS, FREQDAT, ILIK, FREQ).
//
// Arrays of a record that are indexed from 1 (NAME, IN_FIELD, ON_LINE,
// KEEPL, XFORM) hold n + 1 entries; entry 0 is unused.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/symbolt.h"

// One row while a file is read: one double per variable.
struct DATA_TYPE;
using DATA_PTR = DATA_TYPE*;
struct DATA_TYPE {
  double* D;  // D[0] .. D[m-1]: variables 1..m
  DATA_PTR NEXT;
};

// A filter's class: 0 none, 1 KEEPIF, 2 DROPIF.
using XFORM_CLASS = uint8_t;
constexpr XFORM_CLASS XF_NONE = 0, XF_KEEPIF = 1, XF_DROPIF = 2;

struct KEEP_TYPE;
using KEEP_PTR = KEEP_TYPE*;
struct KEEP_TYPE {
  XFORM_CLASS KEEP;
  FUNC_PTR EXPR;  // a BOOLEAN expression
  KEEP_PTR NEXT;  // the next filter of the same variable
};

struct row_store;  // the kept rows of a data set being read (datalib.cpp)

struct DATA_VARS_TYPE {
  int32_t TOTAL_OBS;    // observations counted with their frequencies
  int32_t NUMBV_P;      // number of variables
  int32_t LINE;         // records read or observations created
  int32_t N_OBS;        // observations kept
  int32_t D_OBS;        // observations dropped
  DATA_PTR IDATA;       // kept rows while reading (nil: they go to row_store's columns)
  SYM_PTR* NAME;        // [1..COLS] the symbol of each variable (nil: an existing FREQ)
  int32_t ROWS;         // rows after conversion
  int32_t COLS;         // number of variables
  int32_t LINESPEROBS;  // text lines of one record
  int32_t* IN_FIELD;    // [1..COLS] field within its line; 0 for a computed variable
  int32_t* ON_LINE;     // [1..COLS] line within the record
  KEEP_PTR* KEEPL;      // [1..COLS] filter lists
  FUNC_PTR* XFORM;      // [1..COLS] transforms
  double* ILIK;         // per-row likelihood values (likelihood code)
  double* FREQ;         // per-row frequencies (likelihood code)
  double* FREQSAVE;     // saved frequencies
  SYM_PTR FREQDAT;      // the frequency variable
  DATA_VARS_PTR NEXT;   // next data set of the run
  // ---- kept beside the specified fields
  SYM_PTR* STATS;       // [1..7 COLS] the statistics names, (v - 1) * 7 + k (nil: none)
  row_store* store;     // the rows kept so far, while reading (nil once converted)
};

// "SUM", "SUMSQ", "MEAN", "VAR", "STDEV", "MIN", "MAX" at 1..7 (0 empty).
extern const char* const DSTATS_STR[8];
constexpr int32_t N_DSTATS = 7;

// ---------------------------------------------------------------- the reader

// Runs a DATA statement: a new data set from the template T (left as it is).
void READDATA(DATA_VARS_PTR T);
// A new data set copied from the template, appended to the list and made
// CUR_VARS; LINE_NUMB, N_OBS, DROPPED_OBS, TOTAL_OBS and N_VARS are bound
// to its counters.
DATA_VARS_PTR CREATE_NEW_DATA_SPACE(DATA_VARS_PTR T);
void DOREADDATA(int32_t LINESPEROBS);
void DOCREATEDATA(int32_t N);
// Transforms and filters of one row (bound to the variables); false: drop.
bool KEEP_OBS(DATA_PTR ROW, int32_t RECORD);
void CONVERTDATA(int32_t N, int32_t M);
void COUNTTOTALOBS();
void DO_PRINT_OBS(int32_t M, int32_t N);
void PRINT_STUFF();
void SQUASHDATA();
void UNSQUASHDATA();

// ---------------------------------------------------------------- procedures

// A data variable becomes an ordinary one-dimensional array of its
// observations and statistics, and back.
void CONVERT_DATA_TO_ARRAY(SYM_PTR S);
void CONVERT_ARRAY_TO_DATA(SYM_PTR S);

// The procedures, each given the call node (arguments ARG 1..NARGS).
void DO_ARRAYTODATA(FUNC_PTR CALL);
void DO_DATATOARRAY(FUNC_PTR CALL);
void DO_BOOTSTRAP(FUNC_PTR CALL);
void DO_DRAWDOWN(FUNC_PTR CALL);
void DO_COPYDATAVAR(FUNC_PTR CALL);
void DO_PTRANSFORM(FUNC_PTR CALL);

// The observation count of a data variable: its size less the statistics.
inline int32_t data_var_nobs(SYM_PTR s) { return s->SIZE > N_DSTATS ? s->SIZE - N_DSTATS : 0; }
