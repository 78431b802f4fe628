// Stand-ins for the modellib module's routines until it lands: each stops the
// run with a clear error. The module deletes this file when it lands.
#include "estimate/est_error.h"
#include "estimate/estimate.h"

void DOMODEL(MODEL_PTR M) { est_not_available("DOMODEL"); }
void GETSTARTTIME(int32_t& SECONDS, int32_t& DAY) { est_not_available("GETSTARTTIME"); }
