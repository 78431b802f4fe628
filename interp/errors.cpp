// The interpreter's error routines (see errors.h).
#include "interp/errors.h"

#include "front/symbolt.h"

void run_error(std::string_view message) { FATALERROR(E_RUN, message); }
void data_error(std::string_view message) { FATALERROR(E_DAT, message); }
void funct_error(std::string_view message) { FATALERROR(E_FUNCT, message); }
