// parse_data: the DATA statement's grammar (module parse). Builds the
// data-set template (interp/datalib.h) and declares the data variables and
// their statistics names. Called by GET_A_STATEMENT on the DATA token.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "platform/mstring.h"

// Parses one DATA statement and appends its ST_DATA node.
void DATA_STATEMENT(STATEMENT_PTR& HEAD, STATEMENT_PTR& TAIL);

// The steps of the grammar (DATALIST builds the template).
struct KEEP_TYPE;
void DATALIST(DATA_VARS_PTR& DV);
void DATAVARLIST(DATA_VARS_PTR& DV);
void INIT_DATA_VARIABLES(DATA_VARS_PTR& DV);
void ADDDATAVAR(const MSTRING& name, DATA_VARS_PTR& DV);
void GROW_DATA_ARRAY(int32_t n, DATA_VARS_PTR& DV);
void ADDDATASPEC(int32_t field, int32_t line, FUNC_PTR transform, KEEP_TYPE* filters,
                 DATA_VARS_PTR& DV);
void KEEPSPEC(KEEP_TYPE*& K);
void INIT_KEEP(KEEP_TYPE*& K);
int32_t POSINTCONSTANT();
int32_t LINESPEC();
