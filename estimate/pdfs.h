// pdfs: the density and survival dispatch of the likelihood code. STD_PDF and
// STD_SDF take a distribution code and call the family's _PDF or _SDF
// function of the probability library with the row's arguments (counts and
// integer parameters rounded to the nearest integer, halves to even).
//
// Callers: the observation evaluators (ZAV_4TNP, ZAV_DISC4TNP) per data row,
// and the quantile parts. Both run on the hot path: a switch over the code,
// no allocation, no text unless an error is raised.
#pragma once

#include "front/init_zav_df.h"

// The density of type F at T (the probability of T for a discrete type) with
// parameters P and hazard multiplier HAZ: H f(T) S(T)^(H-1) as the library
// defines it. The six types with evaluators of their own (ATRESIA, BIVNORMAL,
// FAILED, FDEPLETE, IMMUNE, STERILE) end the run with " couldn't call PDF "
// and the type's name.
double STD_PDF(DF_TYPES F, double T, const PARAM_ARRAY_TYPE& P, double HAZ);

// The survival S(T)^HAZ of type FN; the same six types end the run with
// " couldn't call SDF " and the type's name.
double STD_SDF(DF_TYPES FN, double T, const PARAM_ARRAY_TYPE& P, double HAZ);
