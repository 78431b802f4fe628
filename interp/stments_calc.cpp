// stments_calc: EXECUTE_AN_EXPRESSION, the one step of calculator mode (a
// program file that does not begin with ZAV, and -ex texts): the expression
// is evaluated by its result type and its value written as one line to the
// output file, which is flushed at once. Called by the parser's
// GETEXPRESSIONS.
#include <cstdint>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

void EXECUTE_AN_EXPRESSION(FUNC_PTR F) {
  if (F == nullptr) return;
  // A whole array (a predefined one such as PROFILE) has no value to write.
  if (F->FUNC == P_ARRAY) FATALERROR(E_RUN, MSTRING("Can't write a whole array: ") + SYMNAME(F->V));
  switch (F->FTYPE) {
    case S_CHAR: WRITELN_FILE(FOUT, MSTRING(CFUNC(F)).view()); break;
    case S_BOOL: WRITELN_FILE(FOUT, BOOLTOSTR(BFUNC(F)).view()); break;
    case S_INTEGER: WRITELN_FILE(FOUT, INT2STR(IFUNC(F), 1).view()); break;
    case S_REAL_: WRITELN_FILE(FOUT, REALSTRING(RFUNC(F), REALWIDTH, REALDECIMALS).view()); break;
    case S_COMPLEX: {
      // Width and decimals are taken as values 0 to 255.
      SCOMPLEX z = CXFUNC(F);
      WRITELN_FILE(FOUT, CXSTRING(z, uint8_t(COMPLEXWIDTH), uint8_t(COMPLEXDECIMALS)).view());
      break;
    }
    case S_STRING: WRITELN_FILE(FOUT, SFUNC(F).view()); break;
    default: break;
  }
  FILE_STUFF(FOUT, "", FS_FLUSH, true);
}
