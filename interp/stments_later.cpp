// Hand-over points to the modules that come later: the DATA statement (data
// reader), MODEL (model runner), PLOT, MULTIPLOT and CURVE (gnuplot output),
// and the intrinsic procedures of those modules (PLOTFILE, FINISHPLOT, the
// data-variable procedures, VSORT). Each one stops the run with a clear
// run-time error until its module lands; the module then replaces its line
// here with its call.
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "interp/stments_local.h"
#include "numeric/mstring.h"

namespace {

[[noreturn]] [[gnu::cold]] void not_available(const char* what) {
  FATALERROR(E_RUN, MSTRING(what) + " is not available yet");
}

}  // namespace

// unfinished: DATA, MODEL and the plot statements are run by later modules.
XRESULT later_statement(STATEMENT_PTR s) {
  switch (s->WHATSTA) {
    case ST_DATA: not_available("The DATA statement");        // READDATA(s->D)
    case ST_MODEL: not_available("The MODEL statement");      // DOMODEL(s->M)
    case ST_PLOT: not_available("The PLOT statement");        // EXECUTE_PLOT(PRESTR, S_PLOT, LINENO)
    case ST_MULTIPLOT: not_available("The MULTIPLOT statement");  // EXECUTE_MULTIPLOT(...)
    case ST_CURVE: not_available("The CURVE statement");      // EXECUTE_CURVE(CU, LINENO)
    default: return X_OK;
  }
}

// unfinished: the procedures of later modules.
bool later_procedure(uint8_t code, FUNC_PTR call, int32_t line) {
  (void)call;
  (void)line;
  switch (code) {
    case IPR_ARRAY2DATA:   // data-variable procedures
    case IPR_BOOTSTRAP_:
    case IPR_COPYDATAVAR:
    case IPR_DATA2ARRAY:
    case IPR_DRAWDOWN:
    case IPR_PTRANSFORM:
    case IPR_FINISHPLOT:   // gnuplot output
    case IPR_PLOTFILE:
    case IPR_VSORT:        // vector sort
      not_available(IPR_INFO[code].NAME);
    default: return false;
  }
}
