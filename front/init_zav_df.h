// init_zav_df: the distribution table of the modelling language and the small
// tables its rows point to. One row of DF_INFO per distribution type: its
// keyword, whether it is discrete, how many parameters and time values a term
// takes, whether a hazard multiplier may follow, the support rule of the time
// variable, and per parameter its constraint, default form, short name and
// class (the last group is read only by the help texts).
//
// Readers: the scanner and the parser (keywords, counts, HASHAZ), the
// expression printer, the evaluator trace, the likelihood code (T_CNS through
// SET_MIN_MAX_T, IS_DISC), the quantile parts, the reports and the help.
//
// Arrays the language indexes from 1 keep that indexing: element 0 of every
// array here is an unused filler, so P[1] is the first parameter and
// DF_INFO[DF_ALPHA] the first row.
#pragma once
#include <cstdint>

#include "front/init_zav_forms.h"

// The distribution codes, in table order. A PDF term carries its code in the
// node's SUBFUNC.
enum DF_TYPES : uint8_t {
  DF_UNDEF = 0,
  DF_ALPHA = 1,
  DF_ARCSINE = 2,
  DF_ASYMPTOTICRANGE = 3,
  DF_ATRESIA = 4,
  DF_BERNOULLITRIAL = 5,
  DF_BETA = 6,
  DF_BINOMIAL = 7,
  DF_BIRNBAUMSAUNDERS = 8,
  DF_BIVNORMAL = 9,
  DF_CAUCHY = 10,
  DF_CHI = 11,
  DF_CHISQUARED = 12,
  DF_COMPOUNDEXTREME = 13,
  DF_DANIELS = 14,
  DF_DISK = 15,
  DF_EXPO = 16,
  DF_F = 17,
  DF_FAILED = 18,
  DF_FDEPLETE = 19,
  DF_FL2PT = 20,
  DF_FOLDEDNORMAL = 21,
  DF_GAMMA = 22,
  DF_GAMMAFRAIL = 23,
  DF_GAUSSIAN = 24,
  DF_GENGAMMA = 25,
  DF_GENGUMBEL = 26,
  DF_GEOMETRIC = 27,
  DF_GOMPERTZ = 28,
  DF_GUMBEL = 29,
  DF_HORSESHOE = 30,
  DF_HYPERBOLICSECANT = 31,
  DF_HYPERGEOMETRIC = 32,
  DF_HYPER2EXP = 33,
  DF_HYPO2EXP = 34,
  DF_IMMUNE = 35,
  DF_INVBETA1 = 36,
  DF_INVBETA2 = 37,
  DF_INVCHI = 38,
  DF_INVGAMMA = 39,
  DF_INVGAUSSIAN = 40,
  DF_LAPLACE = 41,
  DF_LARGEEXTREME1 = 42,
  DF_LARGEEXTREME2 = 43,
  DF_LINEARHAZ = 44,
  DF_LNGAMMA = 45,
  DF_LNLOGISTIC = 46,
  DF_LNNORMAL = 47,
  DF_LOGISTIC = 48,
  DF_LOGNORMAL = 49,
  DF_LOGSERIES_ = 50,
  DF_LOWMAX = 51,
  DF_MAKEHAM = 52,
  DF_MAXWELL = 53,
  DF_MIXMAKEHAM = 54,
  DF_NEGBINOMIAL = 55,
  DF_NEGHYPERGEOMETRIC = 56,
  DF_NORMAL = 57,
  DF_PARETO = 58,
  DF_PASCAL = 59,
  DF_POISSON = 60,
  DF_POLYAEGGENBERGER = 61,
  DF_POWERFUNCTION = 62,
  DF_RAISEDCOSINE = 63,
  DF_RANDOMWALK = 64,
  DF_RAYLEIGH = 65,
  DF_RECTANGULAR = 66,
  DF_REVPOWERFUNCTION = 67,
  DF_RINGINGEXP0 = 68,
  DF_RINGINGEXP180 = 69,
  DF_SHIFTEXP = 70,
  DF_SHIFTGAMMA = 71,
  DF_SHIFTLOGNORMAL = 72,
  DF_SHIFTWEIBULL = 73,
  DF_SILER = 74,
  DF_SMALLEXTREME1 = 75,
  DF_SMALLEXTREME2 = 76,
  DF_STERILE = 77,
  DF_STUDENTT = 78,
  DF_SUBBOTIN = 79,
  DF_THOMAS = 80,
  DF_UNIFORM = 81,
  DF_VONMISES = 82,
  DF_WEIBULL = 83,
  DF_ZIPF = 84,
  DF_END = 85
};

// Same values as DF_TYPES; DF_RANGE is meant to hold DF_ALPHA .. DF_END.
using DF_TYPE = DF_TYPES;
using DF_RANGE = DF_TYPES;

// The number of distribution types, rows 1..DF_COUNT of DF_INFO.
constexpr int DF_COUNT = 84;

// A term's intrinsic parameters P[1..6].
struct PARAM_ARRAY_TYPE {
  double v[7];
  double& operator[](int j) { return v[j]; }
  const double& operator[](int j) const { return v[j]; }
};

// A term's time values X[1..8].
struct DF_CV_ARRAY {
  double v[9];
  double& operator[](int j) { return v[j]; }
  const double& operator[](int j) const { return v[j]; }
};

// The range rule of a time variable or of a parameter.
enum CONSTRAINT_TYPE : uint8_t {
  C_GTZERO = 0,
  C_GEZERO = 1,
  C_PROB = 2,
  C_CORR = 3,
  C_GEONE = 4,
  C_HAZ = 5,    // the slot of a hazard multiplier; no support of its own
  C_SP1A = 6,
  C_SP1B = 7,
  C_SP2 = 8,
  C_SP3 = 9,
  C_SP4 = 10,
  C_SP5A = 11,
  C_SP6 = 12,
  C_SP7 = 13,
  C_SP8 = 14,
  C_SP9 = 15,
  C_SP10 = 16,
  C_SP11 = 17,
  C_SP12 = 18,
  C_SP13 = 19,
  C_SP14 = 20,
  C_SP15 = 21,
  C_SP16 = 22,
  C_NONE = 23
};

// The class of a parameter, as the help names it through PC_STR.
enum PCLASS_TYPE : uint8_t {
  PC_UNDEF = 0,
  PC_VARIABLE = 1,
  PC_SHAPE = 2,
  PC_SCALE = 3,
  PC_LOCATION = 4,
  PC_RATE = 5,
  PC_NUMB = 6,
  PC_MHAZ = 7,
  PC_HAZARD = 8,
  PC_P = 9,
  PC_CORR = 10,
  PC_AGE = 11,
  PC_POWER = 12,
  PC_2PI = 13,
  PC_DF = 14,
  PC_END = 15
};

// Class texts (at most 20 characters), indexed 0..14 by PCLASS_TYPE.
extern const char* const PC_STR[PC_END];

// A parameter's short name, at most 2 characters.
using PNAME_STR = const char*;

// Per-parameter arrays, slot j for intrinsic parameter j (slot 0 is filler).
// Only slots 1..N of a row are meaningful.
using CNS_FORMS_TYPE = CONSTRAINT_TYPE[7];
using INT_FORM_TYPE = FORM_TYPES[7];
using PNAME_INFO_TYPE = PNAME_STR[7];
using PCLASS_INFO_TYPE = PCLASS_TYPE[7];

// The rows point at element 0 of such an array, so row.P_CNS[j] is slot j.
using CNS_FORMS_PTR = const CONSTRAINT_TYPE*;
using INT_FORM_TYPE_PTR = const FORM_TYPES*;
using PNAME_INFO_PTR = const PNAME_STR*;
using PCLASS_INFO_PTR = const PCLASS_TYPE*;

// One row of DF_INFO.
struct DF_INFO_REC {
  const char* NAME;       // keyword in program text, name in help and reports (<= 17)
  bool IS_DISC;           // discrete type: the likelihood uses probabilities
  uint8_t N;              // number of intrinsic parameters, 0..6
  uint8_t N_TIME;         // number of time values of a term, 0..8
  bool HASHAZ;            // a hazard multiplier may follow the parameters
  CONSTRAINT_TYPE T_CNS;  // support rule of the time variable
  CNS_FORMS_PTR P_CNS;    // constraint of each parameter (help)
  INT_FORM_TYPE_PTR P_FORM;  // a default form of each parameter (read by nothing)
  PNAME_INFO_PTR P_NAME;  // short name of each parameter (help)
  PCLASS_INFO_PTR P_CLASS;  // class of each parameter (help)
  bool SECRET;            // left out of the help lists
};

// The distribution table, rows 1..84 indexed by DF_TYPES; row 0 is filler.
// Never written.
extern const DF_INFO_REC DF_INFO[DF_END];

// The support [MIN_T, MAX_T] of the time variable under the rule NS for the
// parameter values P (bounds inclusive; the infinity sentinels stand for
// unbounded ends). C_HAZ and codes outside the enumeration end the run with
// "Internal error finding constraints". Lives in interp/funct_support.cpp.
void SET_MIN_MAX_T(CONSTRAINT_TYPE NS, const PARAM_ARRAY_TYPE& P, double& MIN_T, double& MAX_T);
