// Stand-ins for the plots module's routines until it lands: each stops the
// run with a clear error. The module deletes this file when it lands.
#include "estimate/est_error.h"
#include "estimate/estimate.h"

void PRINTLLIK(int32_t N, NP_PWORK_ARRAY P, MODEL_PTR M) { est_not_available("PRINTLLIK"); }
void PRINT_DISTRIBUTIONS(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED) { est_not_available("PRINT_DISTRIBUTIONS"); }
void PLOT_DISTRIBUTIONS(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED) { est_not_available("PLOT_DISTRIBUTIONS"); }
void PLOTSURF(int32_t N, NP_PWORK_ARRAY P, MODEL_PTR M, int32_t XSURF, int32_t YSURF, int32_t SLINE) { est_not_available("PLOTSURF"); }
