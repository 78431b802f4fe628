// vectlib: statistics over a whole vector (an array variable or a data
// variable), optionally weighted, for the intrinsic functions VSUM, VSUMSQ,
// VMEAN, VVARIANCE, VSTDEV, VMIN, VMAX, VQUANTILE and VMEDIAN, and the
// several-array sort of the VSORT procedure.
//
// Callers: the evaluators (RFUNC, CXFUNC, IFUNC, SFUNC, CFUNC give the
// argument nodes or the whole call node), EXECUTE_CALLIPROC (DO_VSORT).
// The statistics and the sort leave DATA_IDX as they found it.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"

// The element count of the vector node X (a data variable: its own
// observations; a whole array: its size); else the data error naming the
// intrinsic CODE.
int32_t CHECKVARG(FUNC_PTR X, uint8_t CODE);
// W is a whole array with exactly N elements.
bool ISWEIGHTARRAY(FUNC_PTR W, int32_t N);
// The weight of element I: 1 when W is nil, element I of a weight array,
// else W evaluated with DATA_IDX = I.
double GETWEIGHT(FUNC_PTR W, int32_t I, int32_t N);
SCOMPLEX GETWEIGHT_CX(FUNC_PTR W, int32_t I, int32_t N);

double VECTOR_SUM(FUNC_PTR X, FUNC_PTR W);
double VECTOR_SUMSQ(FUNC_PTR X, FUNC_PTR W);
double VECTOR_MEAN(FUNC_PTR X, FUNC_PTR W);
// CODE is IFN_VVARIANCE or IFN_VSTDEV (for messages).
double VECTOR_VARIANCE(FUNC_PTR X, FUNC_PTR W, uint8_t CODE);
double VECTOR_STDEV(FUNC_PTR X, FUNC_PTR W);

SCOMPLEX VECTOR_SUM_CX(FUNC_PTR X, FUNC_PTR W);
SCOMPLEX VECTOR_SUMSQ_CX(FUNC_PTR X, FUNC_PTR W);
SCOMPLEX VECTOR_MEAN_CX(FUNC_PTR X, FUNC_PTR W);
SCOMPLEX VECTOR_VARIANCE_CX(FUNC_PTR X, FUNC_PTR W, uint8_t CODE);
SCOMPLEX VECTOR_STDEV_CX(FUNC_PTR X, FUNC_PTR W);

double VECTOR_MIN(FUNC_PTR X);
double VECTOR_MAX(FUNC_PTR X);
int32_t VECTOR_MIN_I(FUNC_PTR X);
int32_t VECTOR_MAX_I(FUNC_PTR X);
MSTRING VECTOR_MIN_S(FUNC_PTR X);
MSTRING VECTOR_MAX_S(FUNC_PTR X);

// F is the call node: ARG 1 the vector, ARG 2 the weights; CODE is
// IFN_VQUANTILE or IFN_VMEDIAN.
double VECTOR_QUANTILE(FUNC_PTR F, double Q, uint8_t CODE);
double VECTOR_MEDIAN(FUNC_PTR F);
// The value of the (sorted) vector at cumulative weight K.
double GETVELEMENT(FUNC_PTR X, FUNC_PTR W, double K, int32_t N);

// Heapsort of elements 1..N of the whole arrays ARG 1..M of F, keyed by the
// first; the others take the same moves.
void VSORT(FUNC_PTR F, int32_t M, int32_t N);
// The VSORT procedure (data variables take part with their observations).
void DO_VSORT(FUNC_PTR CALL);
