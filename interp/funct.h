// The expression evaluators (module funct). This header declares what the
// parser calls: IFUNC for array bounds evaluated while parsing, and
// ADD_FORMAL_ARRAY_SUB, which appends one dimension to a bounds record.
// The evaluator module adds the rest of its interface here.
#pragma once
#include <cstdint>

#include "front/symbolt.h"
#include "front/init_zav.h"

int32_t IFUNC(FUNC_PTR F);
void ADD_FORMAL_ARRAY_SUB(SUBDEF_PTR& SUBDEF, int32_t LOW, int32_t HIGH);
