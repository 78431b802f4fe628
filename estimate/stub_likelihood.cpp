// Stand-ins for the likelihood module's routines until it lands: each stops the
// run with a clear error. The module deletes this file when it lands.
#include "estimate/est_error.h"
#include "estimate/estimate.h"

// Lets code that calls the likelihood routines link, while a call to one of them ends in
// est_not_available, which gets just the routine's own name. No argument is read and no state is
// kept, so neither the inputs nor the order of calls changes the outcome. The functions have no
// return value of their own, so est_not_available must not return.
double CALLPDF(FUNC_PTR F) { est_not_available("CALLPDF"); }
double XFORM_PARAM(FUNC_PTR F) { est_not_available("XFORM_PARAM"); }
double DATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) { est_not_available("DATA_FUNC"); }
double PDATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) { est_not_available("PDATA_FUNC"); }
double LEVEL_FUNC(FUNC_PTR F, FUNC_PTR S1, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) { est_not_available("LEVEL_FUNC"); }
double DELTA_LEVEL_FUNC(FUNC_PTR F, FUNC_PTR S1, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) { est_not_available("DELTA_LEVEL_FUNC"); }
double GIVE_LOGLIK(double LIK, uint8_t SF, REAL_A_PTR ILLIKS) { est_not_available("GIVE_LOGLIK"); }
void COMBINE_LOGLIK(double LOGLIK, double ILIK, double& TOTALLIK, double FREQ, uint8_t SF, REAL_A_PTR ILLIKS, int32_t R) { est_not_available("COMBINE_LOGLIK"); }
// TESTLIK, CALCFG and probe_objective in var_cov.cpp evaluate this objective, so with this
// definition linked each stops at its first evaluation, before EVALS is counted up.
double FUNC(int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M) { est_not_available("FUNC"); }
double CALLQUANTILE(FUNC_PTR F) { est_not_available("CALLQUANTILE"); }
double CALLPPDF(FUNC_PTR F, double Q) { est_not_available("CALLPPDF"); }
double CALLPPDFFUNC(FUNC_PTR F) { est_not_available("CALLPPDFFUNC"); }
double CALLQDF(FUNC_PTR F) { est_not_available("CALLQDF"); }
double CALLPHAZARD(FUNC_PTR F) { est_not_available("CALLPHAZARD"); }
double SOLVEQUANTILE(double TARGETP, double LEFT, double RIGHT, DF_TYPES DF, const PARAM_ARRAY_TYPE& PA, int32_t MAXITER, double TOL) { est_not_available("SOLVEQUANTILE"); }
