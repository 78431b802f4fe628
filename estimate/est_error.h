// est_error: the cold error routines of the estimation modules, kept in one
// place. A routine whose module has not landed yet stops the run through
// est_not_available.
#pragma once
#include "front/symbolt.h"
#include "numeric/mstring.h"

// Ends the run with "<what> is not available yet".
[[noreturn]] [[gnu::cold]] inline void est_not_available(const char* what) {
  FATALERROR(E_RUN, MSTRING(what) + " is not available yet");
}
