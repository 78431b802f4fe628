// Stand-ins for the hills module's routines until it lands: each stops the
// run with a clear error. The module deletes this file when it lands.
#include "estimate/est_error.h"
#include "estimate/estimate.h"
const char* const ZSTAT_STR[10] = {"Not done", "Stopped after maximum function evaluations", "Stopped after maximum number of iterations", "Stopped after maximum time", "Stopped by termination file", "Converged normally", "Trouble converging in one dimension", "Starting value is not within min and max bounds", "Starting temperature is not positive", "Did not converge"};

int32_t RUNNINGTIME(int32_t SECONDS, int32_t DAY) { est_not_available("RUNNINGTIME"); }
void DO_DIRECT(ZAV_OPTIMISER_ARGS) { est_not_available("DO_DIRECT"); }
void C_GRADIENT(ZAV_OPTIMISER_ARGS) { est_not_available("C_GRADIENT"); }
void DO_SIMPLEX(ZAV_OPTIMISER_ARGS) { est_not_available("DO_SIMPLEX"); }
void DO_SIMANN(ZAV_OPTIMISER_ARGS) { est_not_available("DO_SIMANN"); }
