// Stand-ins for the var_cov module's routines until it lands: each stops the
// run with a clear error. The module deletes this file when it lands.
#include "estimate/est_error.h"
#include "estimate/estimate.h"

// Resolves calls to the matrix, gradient and error routines by passing the called routine's name
// to est_not_available. Those with a double or bool result have no return statement, so that call
// must not return. TESTLIK, COMPUTE_V_COV, COMPUTE_V_COV2, INVERT and CALCFG are also defined in
// var_cov.cpp, so a program can link just one of the two files.
double TESTLIK(double NEWP, int32_t DIM, int32_t NDIM, NP_PWORK_ARRAY PR, int32_t& EVALS, MODEL_PTR M) { est_not_available("TESTLIK"); }
bool COMPUTE_V_COV(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, NP_PWORK_ARRAY MINV, NP_PWORK_ARRAY MAXV, int32_t& EVALS, MODEL_PTR M) { est_not_available("COMPUTE_V_COV"); }
bool COMPUTE_V_COV2(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, int32_t& EVALS, MODEL_PTR M) { est_not_available("COMPUTE_V_COV2"); }
// No false comes back here, so a caller cannot mistake the stop for a singular matrix.
bool INVERT(REAL_A_PTR CV, int32_t N) { est_not_available("INVERT"); }
// G, LOGLIK and EVALS are left unwritten.
void CALCFG(int32_t N_PARS, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MINV, NP_PWORK_ARRAY MAXV, REAL_A_PTR G, double& LOGLIK, int32_t& EVALS, MODEL_PTR M) { est_not_available("CALCFG"); }
void GIVEFERROR(FUNC_PTR F, REAL_A_PTR V_CV_MAT, NP_PWORK_ARRAY P, int32_t N, bool INVERTOK, double& FT, double& SEFT) { est_not_available("GIVEFERROR"); }
void GIVEDISTINFO(double T, FUNC_PTR F, REAL_A_PTR V_CV_MAT, NP_PWORK_ARRAY P, int32_t N, bool INVERTOK, double& ST, double& SEST, double& FT, double& SEFT, double& HT, double& SEHT) { est_not_available("GIVEDISTINFO"); }
double SETRANSFORM(FUNC_PTR F) { est_not_available("SETRANSFORM"); }
void COMPUTE_CIS(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY CI_UP, NP_PWORK_ARRAY CI_LO, double LLIK, int32_t NDIM, int32_t& EVALS, MODEL_PTR M) { est_not_available("COMPUTE_CIS"); }
