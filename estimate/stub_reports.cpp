// Stand-ins for the reports module's routines until it lands: each stops the
// run with a clear error. The module deletes this file when it lands.
#include "estimate/est_error.h"
#include "estimate/estimate.h"

void PRINT_BASIC_INFO() { est_not_available("PRINT_BASIC_INFO"); }
void PRINT_LIKELIHOOD_REPORT(double& LL, double& DEL, int32_t FREEP, int32_t ITER, int32_t EVALS, int32_t SECONDS, int32_t DAY, int32_t ZFLAG) { est_not_available("PRINT_LIKELIHOOD_REPORT"); }
void PRINT_BLANK_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, MODEL_PTR M) { est_not_available("PRINT_BLANK_REPORT"); }
void PRINT_SE_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, int32_t VCVEVALS, NP_PWORK_ARRAY SESQ, bool INVERTED, MODEL_PTR M) { est_not_available("PRINT_SE_REPORT"); }
void PRINT_CI_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, int32_t CIEVALS, MODEL_PTR M) { est_not_available("PRINT_CI_REPORT"); }
void PRINT_VAR_COVAR(REAL_A_PTR VCV_MAT, int32_t N, bool INVERTED) { est_not_available("PRINT_VAR_COVAR"); }
void PRINT_FREEPARARRAYS(int32_t N, NP_PWORK_ARRAY START, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY P, NP_PWORK_ARRAY CI_UP, NP_PWORK_ARRAY CI_LO, NP_PWORK_ARRAY SESQ) { est_not_available("PRINT_FREEPARARRAYS"); }
void IC_REPORTS(int32_t MODEL, int32_t NRUNS) { est_not_available("IC_REPORTS"); }
