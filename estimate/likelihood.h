// likelihood: the module's own routines beside the contract of estimate.h —
// the data-function start values, the PDATA worker setting and the
// cold error routines the likelihood files share.
//
// Callers: the likelihood files (likelihood*.cpp, quantile*.cpp), the tests
// and the benchmarks.
#pragma once
#include <cstdint>

#include "front/init_zav.h"

// The start value of a data part's total: 0 for the sum modes (1 to 3), 1
// for the product modes (4 and 5).
void INIT_DATF(double& LIKE, uint8_t SUBFUNC);

// PDATA's worker count: 0 (the default) means the number of online CPUs,
// capped by MAX_CHILDREN when that setting is above 1; tests set it to fix
// the count.
extern int32_t pdata_workers;
// Below this many rows PDATA evaluates in-process, exactly as DATA: starting
// workers costs more than the rows. Measured on an 8-core virtual machine
// where forking and a worker's first touch of each page are dear: a fit
// through PDATA took twice DATA's time at 200,000 rows, the same at 500,000
// and 0.8 of it at 1,000,000.
extern int32_t pdata_min_rows;
// The worker count PDATA would use now for a data set of n rows.
int32_t pdata_worker_count(int32_t rows);

// The data set a data part runs over: CUR_VARS, or the run-time error
// naming the part when no data set has been read.
struct DATA_VARS_TYPE;
DATA_VARS_TYPE* likelihood_data(const char* part);

// The DATA loop from the current row DATA_IDX while it is at most last,
// returning the total; SINK, when given, receives each evaluated row's
// index, LL, L and w (PDATA's workers send them to the parent).
using row_sink = void (*)(int32_t r, double ll, double l, double w);
double data_rows(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                 uint8_t mode, int32_t last, row_sink sink);
