// datalib: data sets. The reader that runs a DATA statement (READDATA: the
// data file or created observations, transforms, KEEPIF/DROPIF filters,
// conversion of every data variable into a static REAL array of its
// observations followed by its seven statistics, the reports), and the
// data-variable procedures (ARRAYTODATA, DATATOARRAY, BOOTSTRAP, DRAWDOWN,
// COPYDATAVAR, PTRANSFORM). The records it reads and makes are in
// front/data.h.
//
// Callers: RUN_STATEMENTS (READDATA for ST_DATA), EXECUTE_CALLIPROC (the
// DO_* procedures), VSORT (CONVERT_*), the likelihood loops (CUR_VARS,
// ROWS, FREQDAT, ILIK, FREQ).
#pragma once
#include <cstdint>

#include "front/data.h"
#include "front/init_zav.h"
#include "front/symbolt.h"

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
