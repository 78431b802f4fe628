// The expression printer: writes an expression tree to standard output in a
// source-like form, for a person reading along (calculator mode echoes each
// expression with it while VERBOSE is on). Nothing here ends a line.
#pragma once

#include "front/symbolt.h"
#include "front/init_zav.h"

void DUMPEXPR(FUNC_PTR F);
void DUMPSYMB(SYM_PTR S);
void DUMPARGLIST(FUNC_PTR F, char OPEN, char CLOSE);
void DUMPSUBSYM(FUNC_PTR F);
void DUMPASSIGNLIST(ASS_PTR A);
void DUMPPARAMLIST(FUNC_PTR F);
void DUMPPDF(FUNC_PTR F);
void DUMPQUANTILE(FUNC_PTR F);
