// data: the records of a DATA statement and of the data sets it makes. The
// DATA parser fills a template (front/parse_data.cpp); the data reader
// (interp/datalib) makes a data set from it each time the statement runs;
// the likelihood loops read the data set's rows, frequencies and per-row
// values.
//
// - DATA_TYPE: one row while a file is read.
// - KEEP_TYPE: one KEEPIF or DROPIF filter of a variable.
// - DATA_VARS_TYPE: the template, and each data set made from it.
// - DSTATS_STR: the names of a variable's seven statistics (defined by the
//   data reader, interp/datalib.cpp).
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

struct row_store;  // the kept rows of a data set being read (interp/datalib.cpp)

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
  // ---- the reader's own bookkeeping
  SYM_PTR* STATS;       // [1..7 COLS] the statistics names, (v - 1) * 7 + k (nil: none)
  row_store* store;     // the rows kept so far, while reading (nil once converted)
  int32_t SLINE;        // program line of the DATA word (the template's), for data errors
};

// "SUM", "SUMSQ", "MEAN", "VAR", "STDEV", "MIN", "MAX" at 1..7 (0 empty).
extern const char* const DSTATS_STR[8];
// (N_DSTATS, the count of the statistics behind a data variable's rows, is
// in front/symbolt.h, where the element readers need it.)
