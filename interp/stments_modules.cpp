// The statements and procedures that other modules run, handed over from
// RUN_STATEMENTS and EXECUTE_CALLIPROC: the DATA statement and the
// data-variable procedures (datalib), VSORT (vectlib), MODEL (the model
// runner), PLOT, MULTIPLOT and CURVE with the plot procedures PLOTFILE and
// FINISHPLOT (the gnuplot output). Keeping them here keeps the interpreter's
// own files free of those modules' headers.
#include "interp/estimation.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/funct.h"
#include "interp/gnuplot.h"
#include "interp/stments_local.h"
#include "interp/vectlib.h"
#include "platform/mstring.h"

namespace {

// FINISHPLOT's argument: the pause flag.
bool finishplot_pause(FUNC_PTR call) {
  FUNC_PTR a = call->ARG[1].F;
  if (a->FTYPE != S_BOOL)
    FATALERROR(E_RUN, MSTRING("Argument 1 to ") + IPR_INFO[IPR_FINISHPLOT].NAME + " must be a BOOLEAN");
  return BFUNC(a);
}

}  // namespace

XRESULT run_module_statement(STATEMENT_PTR s) {
  switch (s->WHATSTA) {
    case ST_DATA: READDATA(s->D); return X_OK;
    case ST_MODEL: DOMODEL(s->M); return X_OK;
    case ST_PLOT: return EXECUTE_PLOT(s->PRESTR, s->S_PLOT, s->LINENO);
    case ST_MULTIPLOT: return EXECUTE_MULTIPLOT(s->MPX, s->MPY, s->S_MP, s->LINENO);
    case ST_CURVE: return EXECUTE_CURVE(s->CU, s->LINENO);
    default: return X_OK;
  }
}

bool run_module_procedure(uint8_t code, FUNC_PTR call, int32_t line) {
  (void)line;
  switch (code) {
    case IPR_ARRAY2DATA: DO_ARRAYTODATA(call); return true;
    case IPR_BOOTSTRAP_: DO_BOOTSTRAP(call); return true;
    case IPR_COPYDATAVAR: DO_COPYDATAVAR(call); return true;
    case IPR_DATA2ARRAY: DO_DATATOARRAY(call); return true;
    case IPR_DRAWDOWN: DO_DRAWDOWN(call); return true;
    case IPR_PTRANSFORM: DO_PTRANSFORM(call); return true;
    case IPR_VSORT: DO_VSORT(call); return true;
    case IPR_FINISHPLOT: DO_FINISHPLOT(finishplot_pause(call)); return true;
    case IPR_PLOTFILE: OPEN_PLOTFILE(call); return true;
    default: return false;
  }
}
