// The statement interpreter (module stments). This header declares what the
// parse-and-run drivers call: RUN_STATEMENTS for a parsed block or -e text
// and EXECUTE_AN_EXPRESSION for a calculator-mode expression. The
// interpreter module adds the rest of its interface here.
#pragma once

#include "front/init_zav.h"

XRESULT RUN_STATEMENTS(STATEMENT_PTR S, bool PARALLEL);
void EXECUTE_AN_EXPRESSION(FUNC_PTR F);
