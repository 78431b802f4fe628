// estimation: the entries of estimate/ that the evaluators, the statements
// and the inspector call: a likelihood node's value (CALLPDF, DATA_FUNC and
// the other model nodes), a parameter form's value, the quantile, density
// and hazard nodes, a MODEL statement's runs (DOMODEL), the delta-method
// errors of PTRANSFORM and SETRANSFORM, and the memo of a run's evaluations.
// They are defined in estimate/, whose estimate.h includes this header: the
// interpreter's includes point down while each call stays a plain call (no
// pointer to follow per row).
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/model.h"

using REAL_A_PTR = double*;

// A likelihood node's value (estimate/pdfs*.cpp, estimate/likelihood*.cpp,
// estimate/quantile*.cpp).
double CALLPDF(FUNC_PTR F);
double XFORM_PARAM(FUNC_PTR F);
double DATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC);
double PDATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC);
double LEVEL_FUNC(FUNC_PTR F, FUNC_PTR S1, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC);
double DELTA_LEVEL_FUNC(FUNC_PTR F, FUNC_PTR S1, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                        uint8_t SUBFUNC);
double CALLQUANTILE(FUNC_PTR F);
double CALLPPDFFUNC(FUNC_PTR F);
double CALLQDF(FUNC_PTR F);
double CALLPHAZARD(FUNC_PTR F);

// A MODEL statement's runs (estimate/modellib*.cpp).
void DOMODEL(MODEL_PTR M);

// Delta-method errors (estimate/var_cov*.cpp).
void GIVEFERROR(FUNC_PTR F, REAL_A_PTR V_CV_MAT, NP_PWORK_ARRAY P, int32_t N, bool INVERTOK,
                double& FT, double& SEFT);
double SETRANSFORM(FUNC_PTR F);
// A model run is in progress: the model exists and its work arrays are set
// up (none are when it has no free parameter).
bool model_run_active(MODEL_PTR M);
// The model's free parameters in the current run (the length of its work
// arrays), counted from the parameter records.
int32_t run_free_params(MODEL_PTR M);

// Something the rows read may have changed: the evaluations a run remembers
// no longer hold (estimate/likelihood_memo.cpp).
void lik_memo_forget();
