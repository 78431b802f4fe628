// The expression evaluators (module funct): one evaluator per result type
// (RFUNC real, IFUNC integer, BFUNC boolean, SFUNC string, CFUNC character,
// CXFUNC complex, FFUNC text file) over the typed FUNC_REC trees the parser
// builds, with element indexing (GET_IDX), user-function calls, the IF,
// PREASSIGN and POSTASSIGN forms and the intrinsic functions.
//
// Callers: statements and assignments, the intrinsic procedures, WRITE and
// READ, plots, the data reader, the vector statistics, the parser (IFUNC for
// constant bounds, ADD_FORMAL_ARRAY_SUB for bounds records) and the whole
// likelihood code. The evaluators sit on the innermost loop of model fitting:
// they allocate nothing, build no text unless an error is raised and look
// nothing up by name.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"

double RFUNC(FUNC_PTR F);
int32_t IFUNC(FUNC_PTR F);
bool BFUNC(FUNC_PTR F);
MSTRING SFUNC(FUNC_PTR F);
char CFUNC(FUNC_PTR F);
SCOMPLEX CXFUNC(FUNC_PTR F);
FILE_PTR FFUNC(FUNC_PTR F);

// The 1-based linear element number of an identifier node's element, the
// first subscript varying fastest, with the subscript checks.
POSINT GET_IDX(FUNC_PTR F);

// The typed result slot of a user FUNCTION call: one pointer, read by the
// type the calling evaluator wants. The caller owns the storage.
struct RETURN_PTR {
  SYM_TYPE STYPE;
  union {
    char* CP;
    bool* BP;
    int32_t* IP;
    double* RP;
    SCOMPLEX* CXP;
    MSTRING* SP;
    FILE_PTR* FP;
  };
};

// Calls the user FUNCTION of the P_UFUNCTION node F and stores its result,
// read as type T, through SLOT.
void USERFUNC(FUNC_PTR F, RETURN_PTR SLOT, SYM_TYPE T);
// Binds the actual arguments of call node F to the formals of the routine
// DEF (ST_FUNC_DEFINE or ST_PROC_DEFINE) in the record ACTIVATE just made:
// the arguments are evaluated in the caller's record. The user-procedure
// call uses it too.
void PASS_U_ARGUMENTS(STATEMENT_PTR DEF, FUNC_PTR F);

// True when F names a free parameter of the model being run.
bool ISFREEPARAM(FUNC_PTR F);
// Reseeds the random generator when RANDOMSEED changed since the last
// reseeding; runs before RAND, IRAND, BOOTSTRAP and DRAWDOWN draws.
void CHECKSEED();

// Appends one dimension (LOW to HIGH) to a bounds record; nil makes one.
void ADD_FORMAL_ARRAY_SUB(SUBDEF_PTR& SUBDEF, int32_t LOW, int32_t HIGH);

// The value of a calculus form (INTEGRATE, SUMMATION, PRODUCT, DERIVATIVE,
// FINDMIN, FINDZERO): its limits, criteria and counts with their defaults,
// then the calculus module's routine (interp/calculus.h).
double CALCULUS_FORM(FUNC_PTR F);
