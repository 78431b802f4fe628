// parse_data: the DATA statement's grammar (module parse). Builds the
// data-set template (interp/datalib.h) and declares the data variables and
// their statistics names. Called by GET_A_STATEMENT on the DATA token.
#pragma once
#include "front/init_zav.h"

// Parses one DATA statement and appends its ST_DATA node.
void DATA_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL);
