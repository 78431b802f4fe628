// init_zav_df: the distribution table DF_INFO, the per-parameter arrays its
// rows point to, and the class texts PC_STR. Data only, written once; see
// init_zav_df.h for what each column means and who reads it.
#include "front/init_zav_df.h"

// Holds the constant tables that describe each distribution to the rest of the program. A
// distribution code picks a row of DF_INFO, and the row points into the small per-parameter arrays
// above it, where slot j describes parameter j; a class code found there picks its display text
// from PC_STR. Several rows share one array, so changing an array changes every row that names it.
// Both tables are filled by position, so their entries must stay in the order of PCLASS_TYPE and
// DF_TYPES. A missing last text would compile and leave a null pointer.
const char* const PC_STR[PC_END] = {
    "?",                    // PC_UNDEF
    "Time",                 // PC_VARIABLE
    "Shape",                // PC_SHAPE
    "Scale",                // PC_SCALE
    "Location",             // PC_LOCATION
    "Rate",                 // PC_RATE
    "Count",                // PC_NUMB
    "Hazard",               // PC_MHAZ
    "Hazard",               // PC_HAZARD
    "Proportion",           // PC_P
    "Correlation",          // PC_CORR
    "Age-dependent hazard", // PC_AGE
    "Power",                // PC_POWER
    "Circular location",    // PC_2PI
    "Degrees of freedom",   // PC_DF
};

// Per-parameter arrays. Slot 0 is filler so that slot j is parameter j; the
// slots past a row's N are filler too (the help reads only 1..N). A few
// numbers (CNS_19) were never used and do not exist.
static const INT_FORM_TYPE FORM_0P = {FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF};
// Used by rows with a single parameter, STUDENTT and ZIPF, so only slot 1 carries a form.
static const INT_FORM_TYPE FORM_1P_LOGLIN = {FORM_UDF, FORM_LOGLIN, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF};
// Logistic form for a lone parameter, as in BERNOULLITRIAL and GEOMETRIC, whose parameter p is a
// proportion under C_PROB.
static const INT_FORM_TYPE FORM_1P_LOGIST = {FORM_UDF, FORM_LOGISTIC, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF};
// Also serves EXPONENTIAL, which has N = 1; slot 2 is then past its last parameter and has no
// meaning for that row.
static const INT_FORM_TYPE FORM_2P_LOGLIN = {FORM_UDF, FORM_LOGLIN, FORM_LOGLIN, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF};
// Mixed forms: slot 1 is logistic and slot 2 log-linear, which in BINOMIAL, NEGBINOMIAL and PASCAL
// fall on the proportion p and the count n.
static const INT_FORM_TYPE FORM_2P_SP1 = {FORM_UDF, FORM_LOGISTIC, FORM_LOGLIN, FORM_UDF, FORM_UDF, FORM_UDF, FORM_UDF};
// The digit in these array names counts the filled slots, not the parameters of the rows using
// them. NORMAL has N = 2 and RAYLEIGH N = 1, yet both point here; N in the row decides how many
// slots count.
static const INT_FORM_TYPE FORM_3P_LOGLIN = {FORM_UDF, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_UDF, FORM_UDF, FORM_UDF};
// Shared by HYPERGEOMETRIC, NEGHYPERGEOMETRIC and POLYAEGGENBERGER, whose first parameter is a
// proportion and whose other two are log-linear.
static const INT_FORM_TYPE FORM_3P_SP1 = {FORM_UDF, FORM_LOGISTIC, FORM_LOGLIN, FORM_LOGLIN, FORM_UDF, FORM_UDF, FORM_UDF};
// The rows that point here have N = 3, so slot 4 lies one past their last parameter.
static const INT_FORM_TYPE FORM_4P_LOGLIN = {FORM_UDF, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_UDF, FORM_UDF};
// Used by FL2PT and HYPER2EXP: p in slot 1 is logistic, h1 and h2 in slots 2 and 3 are log-linear.
// With N = 3, slot 4 is past the end.
static const INT_FORM_TYPE FORM_4P_SP1 = {FORM_UDF, FORM_LOGISTIC, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_UDF, FORM_UDF};
static const INT_FORM_TYPE FORM_4P_SP2 = {FORM_UDF, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGISTIC, FORM_UDF, FORM_UDF};
// Only BIVNORMAL uses this. The logistic entry in slot 5 lines up with the correlation r, and with
// N = 5 the FORM_REAL in slot 6 is outside the parameters.
static const INT_FORM_TYPE FORM_6P_SP1 = {FORM_UDF, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGISTIC, FORM_REAL};
// Only SILER uses this; its N is 5, so slot 6 is past the last parameter.
static const INT_FORM_TYPE FORM_6P_LOGLIN = {FORM_UDF, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN};
// Only MIXMAKEHAM uses this. Slot 1 is logistic for the mixing proportion p, and slots 2 to 5 are
// log-linear for a1, a2, a3 and b3.
static const INT_FORM_TYPE FORM_6P_SP3 = {FORM_UDF, FORM_LOGISTIC, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN, FORM_LOGLIN};

// No range rule on any slot, as for FAILED, IMMUNE and STERILE, which take no parameters. Write
// out all seven entries in every CNS array: a slot left off the end would be zero, and zero is
// C_GTZERO, not C_NONE.
static const CNS_FORMS_TYPE CNS_1 = {C_NONE, C_NONE, C_NONE, C_NONE, C_NONE, C_NONE, C_NONE};
// Serves rows of different lengths: POISSON and ZIPF read slot 1 only, BETA and THOMAS slots 1 and
// 2. FDEPLETE has N = 3, so its third parameter is unrestricted.
static const CNS_FORMS_TYPE CNS_2 = {C_NONE, C_GTZERO, C_GTZERO, C_NONE, C_NONE, C_NONE, C_NONE};
// A probability followed by a positive value. BINOMIAL, NEGBINOMIAL and PASCAL use both slots;
// BERNOULLITRIAL and LOGSERIES have N = 1 and stop at the probability.
static const CNS_FORMS_TYPE CNS_3 = {C_NONE, C_PROB, C_GTZERO, C_NONE, C_NONE, C_NONE, C_NONE};
// Follows the BIVNORMAL names slot by slot: ux and uy are free, sx and sy must be above zero, and
// r in slot 5 takes the correlation rule.
static const CNS_FORMS_TYPE CNS_4 = {C_NONE, C_NONE, C_GTZERO, C_NONE, C_GTZERO, C_CORR, C_NONE};
// The usual location and scale pair: the location is free and the scale strictly positive. For a
// row with N = 2, such as NORMAL, C_HAZ in slot 3 is the place just after the parameters, where a
// hazard multiplier would go. It is not a range, and SET_MIN_MAX_T ends the run if it is given
// that code.
static const CNS_FORMS_TYPE CNS_5 = {C_NONE, C_NONE, C_GTZERO, C_HAZ, C_NONE, C_NONE, C_NONE};
// EXPONENTIAL has N = 1, so C_HAZ moves forward to slot 2; the one parameter itself carries no
// range rule here.
static const CNS_FORMS_TYPE CNS_6 = {C_NONE, C_NONE, C_HAZ, C_NONE, C_NONE, C_NONE, C_NONE};
// For FL2PT and HYPER2EXP: p is a probability, while h1 and h2 may be zero but not negative. C_HAZ
// is at slot 4, which is N + 1.
static const CNS_FORMS_TYPE CNS_7 = {C_NONE, C_PROB, C_GEZERO, C_GEZERO, C_HAZ, C_NONE, C_NONE};
// A free first parameter with two that may be zero. CNS_22 and CNS_26 have the same layout but
// exclude zero from slot 3, and CNS_26 from slot 2 as well, so choose between the three by which
// parameters may be zero.
static const CNS_FORMS_TYPE CNS_8 = {C_NONE, C_NONE, C_GEZERO, C_GEZERO, C_HAZ, C_NONE, C_NONE};
// For GAMMAFRAIL and WEIBULL: the first parameter may be zero, the second may not. CNS_24 is the
// mirror image.
static const CNS_FORMS_TYPE CNS_9 = {C_NONE, C_GEZERO, C_GTZERO, C_HAZ, C_NONE, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_10 = {C_NONE, C_PROB, C_HAZ, C_NONE, C_NONE, C_NONE, C_NONE};
// GOMPERTZ keeps a1 at zero or above but leaves b1 free, so b1 may be negative.
static const CNS_FORMS_TYPE CNS_11 = {C_NONE, C_GEZERO, C_NONE, C_HAZ, C_NONE, C_NONE, C_NONE};
// Both parameters must be strictly positive. CNS_13 is the variant that lets both be zero.
static const CNS_FORMS_TYPE CNS_12 = {C_NONE, C_GTZERO, C_GTZERO, C_HAZ, C_NONE, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_13 = {C_NONE, C_GEZERO, C_GEZERO, C_HAZ, C_NONE, C_NONE, C_NONE};
// For MAKEHAM: a1 and a2 may not be negative, b2 is free, and C_HAZ follows at slot 4.
static const CNS_FORMS_TYPE CNS_14 = {C_NONE, C_GEZERO, C_GEZERO, C_NONE, C_HAZ, C_NONE, C_NONE};
// For MIXMAKEHAM, whose N is 5: p is a probability and the other four parameters may be zero. Slot
// 6 holds C_NONE although the row has HASHAZ set; the row's flag, not the presence of C_HAZ, says
// whether a multiplier may follow.
static const CNS_FORMS_TYPE CNS_15 = {C_NONE, C_PROB, C_GEZERO, C_GEZERO, C_GEZERO, C_GEZERO, C_NONE};
static const CNS_FORMS_TYPE CNS_16 = {C_NONE, C_GTZERO, C_HAZ, C_NONE, C_NONE, C_NONE, C_NONE};
// For rows without parameters, so C_HAZ stands in slot 1. UNIFORM also points here with HASHAZ
// false, which shows that C_HAZ in an array does not by itself permit a multiplier.
static const CNS_FORMS_TYPE CNS_17 = {C_NONE, C_HAZ, C_NONE, C_NONE, C_NONE, C_NONE, C_NONE};
// For SILER: a1 in slot 1 and a3 in slot 4 may not be negative, while b1, a2 and b3 are
// unrestricted. The five parameters push C_HAZ to slot 6, the last slot of the array.
static const CNS_FORMS_TYPE CNS_18 = {C_NONE, C_GEZERO, C_NONE, C_NONE, C_GEZERO, C_NONE, C_HAZ};
// Three strictly positive parameters, for GENGAMMA and GENGUMBEL. CNS_21 differs only in letting
// the third be zero.
static const CNS_FORMS_TYPE CNS_20 = {C_NONE, C_GTZERO, C_GTZERO, C_GTZERO, C_HAZ, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_21 = {C_NONE, C_GTZERO, C_GTZERO, C_GEZERO, C_HAZ, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_22 = {C_NONE, C_NONE, C_GEZERO, C_GTZERO, C_HAZ, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_23 = {C_NONE, C_NONE, C_GEZERO, C_HAZ, C_NONE, C_NONE, C_NONE};
// Differs from CNS_5 only in slot 2, where a scale of zero is accepted.
static const CNS_FORMS_TYPE CNS_24 = {C_NONE, C_GTZERO, C_GEZERO, C_HAZ, C_NONE, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_25 = {C_NONE, C_GEZERO, C_GTZERO, C_GEZERO, C_HAZ, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_26 = {C_NONE, C_NONE, C_GTZERO, C_GTZERO, C_HAZ, C_NONE, C_NONE};
// Only for HYPERGEOMETRIC: p is a probability, m has the special rule C_SP9, and n must be at
// least one. The row's time variable has a special rule of its own, C_SP10.
static const CNS_FORMS_TYPE CNS_27 = {C_NONE, C_PROB, C_SP9, C_GEONE, C_HAZ, C_NONE, C_NONE};
// Only for VONMISES. The location in slot 1 uses the same rule, C_SP11, as the row's time
// variable, so a change to that rule moves both ranges together.
static const CNS_FORMS_TYPE CNS_28 = {C_NONE, C_SP11, C_GTZERO, C_NONE, C_NONE, C_NONE, C_NONE};
// Only for NEGHYPERGEOMETRIC; its slots 2 and 3 differ from those of CNS_27, although both rows
// share the names p, m and n.
static const CNS_FORMS_TYPE CNS_29 = {C_NONE, C_PROB, C_SP13, C_GTZERO, C_NONE, C_NONE, C_NONE};
// Only for POLYAEGGENBERGER: n and c each have their own special rule, C_SP15 and C_SP16, and the
// time variable uses C_SP14.
static const CNS_FORMS_TYPE CNS_30 = {C_NONE, C_PROB, C_SP15, C_SP16, C_NONE, C_NONE, C_NONE};
static const CNS_FORMS_TYPE CNS_31 = {C_NONE, C_GEONE, C_GEONE, C_HAZ, C_NONE, C_NONE, C_NONE};

// Default names for rows that need no special ones. All six parameter slots are filled, so the
// array suits any N the table allows. In the name arrays, unused slots hold "" rather than being
// left off, because an omitted slot would be a null pointer.
static const PNAME_INFO_TYPE PNAME_STD = {"", "a", "b", "c", "d", "e", "f"};
static const PNAME_INFO_TYPE PNAME_HC = {"", "h", "c", "", "", "", ""};
// ATRESIA has N = 2, so only r and n are parameter names; the h in slot 3 lies past them, as does
// the PC_MHAZ entry in PCLASS_ATR.
static const PNAME_INFO_TYPE PNAME_ATR = {"", "r", "n", "h", "", "", ""};
// Shared by SILER and GOMPERTZ. GOMPERTZ has N = 2 and so takes just a1 and b1; SILER takes a1 to
// b3, and r falls one past its five parameters. Reordering for one row would rename the parameters
// of the other.
static const PNAME_INFO_TYPE PNAME_SILER = {"", "a1", "b1", "a2", "a3", "b3", "r"};
static const PNAME_INFO_TYPE PNAME_GM = {"", "a1", "a2", "b2", "", "", ""};
// LOGSERIES also points here, but with N = 1 it uses only p; FL2PT and HYPER2EXP use all three
// names.
static const PNAME_INFO_TYPE PNAME_FL = {"", "p", "h1", "h2", "", "", ""};
static const PNAME_INFO_TYPE PNAME_PN = {"", "p", "n", "", "", "", ""};
static const PNAME_INFO_TYPE PNAME_HGEO = {"", "p", "m", "n", "", "", ""};
static const PNAME_INFO_TYPE PNAME_HPE = {"", "p", "n", "c", "", "", ""};
// The order must match CNS_4 and PCLASS_BIV: location and scale of x, location and scale of y,
// then the correlation r. BIVNORMAL has N = 5, so c is past its parameters.
static const PNAME_INFO_TYPE PNAME_BIV = {"", "ux", "sx", "uy", "sy", "r", "c"};
static const PNAME_INFO_TYPE PNAME_MMR = {"", "p", "a1", "a2", "a3", "b3", "r"};

// Classes for up to three parameters, in the fixed order location, scale, shape. A row with N = 2
// gets the first two. A row whose parameters come in another order needs its own array, as WEIBULL
// has in PCLASS_SCS.
static const PCLASS_INFO_TYPE PCLASS_STD = {PC_UNDEF, PC_LOCATION, PC_SCALE, PC_SHAPE, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// PC_MHAZ and PC_HAZARD have the same text, "Hazard", in PC_STR, so a reader of the help cannot
// tell the two codes apart.
static const PCLASS_INFO_TYPE PCLASS_ATR = {PC_UNDEF, PC_RATE, PC_NUMB, PC_MHAZ, PC_UNDEF, PC_UNDEF, PC_UNDEF};
static const PCLASS_INFO_TYPE PCLASS_FL = {PC_UNDEF, PC_P, PC_HAZARD, PC_HAZARD, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// For BETA and FOLDEDNORMAL, where both parameters are described as shapes.
static const PCLASS_INFO_TYPE PCLASS_SS = {PC_UNDEF, PC_SHAPE, PC_SHAPE, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
static const PCLASS_INFO_TYPE PCLASS_SCS = {PC_UNDEF, PC_SCALE, PC_SHAPE, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
static const PCLASS_INFO_TYPE PCLASS_PN = {PC_UNDEF, PC_P, PC_NUMB, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// Also used by POLYAEGGENBERGER, which has its own names in PNAME_HPE but the same classes: one
// proportion, then two counts.
static const PCLASS_INFO_TYPE PCLASS_HGEO = {PC_UNDEF, PC_P, PC_NUMB, PC_NUMB, PC_UNDEF, PC_UNDEF, PC_UNDEF};
static const PCLASS_INFO_TYPE PCLASS_BIV = {PC_UNDEF, PC_LOCATION, PC_SCALE, PC_LOCATION, PC_SCALE, PC_CORR, PC_UNDEF};
// EXPONENTIAL reads only slot 1, a hazard; GAMMAFRAIL reads slot 2 as well. ARCSINE and DANIELS
// have no parameters, so for them no slot counts.
static const PCLASS_INFO_TYPE PCLASS_H = {PC_UNDEF, PC_HAZARD, PC_LOCATION, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
static const PCLASS_INFO_TYPE PCLASS_HC = {PC_UNDEF, PC_HAZARD, PC_SHAPE, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// GOMPERTZ and LINEARHAZARD use the first two slots, MAKEHAM all three. For MAKEHAM this pairs a1
// with "Hazard" and both a2 and b2 with "Age-dependent hazard".
static const PCLASS_INFO_TYPE PCLASS_G = {PC_UNDEF, PC_HAZARD, PC_AGE, PC_AGE, PC_UNDEF, PC_UNDEF, PC_UNDEF};
static const PCLASS_INFO_TYPE PCLASS_HH = {PC_UNDEF, PC_HAZARD, PC_HAZARD, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// Lines up with PNAME_MMR: p is the proportion, a1 and a2 are hazards, a3 and b3 are
// age-dependent. PC_RATE in slot 6 goes with r, past the five parameters of MIXMAKEHAM.
static const PCLASS_INFO_TYPE PCLASS_MMR = {PC_UNDEF, PC_P, PC_HAZARD, PC_HAZARD, PC_AGE, PC_AGE, PC_RATE};
// Lines up with PNAME_SILER: the a1, b1 and a3, b3 pairs are age-dependent, and a2 between them is
// a plain hazard.
static const PCLASS_INFO_TYPE PCLASS_SILER = {PC_UNDEF, PC_AGE, PC_AGE, PC_HAZARD, PC_AGE, PC_AGE, PC_RATE};
static const PCLASS_INFO_TYPE PCLASS_CIRCLE = {PC_UNDEF, PC_2PI, PC_SCALE, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// THOMAS reads both slots and POISSON only the first.
static const PCLASS_INFO_TYPE PCLASS_N = {PC_UNDEF, PC_NUMB, PC_NUMB, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};
// F has two degrees-of-freedom parameters; STUDENTT has N = 1 and uses slot 1 alone.
static const PCLASS_INFO_TYPE PCLASS_DF = {PC_UNDEF, PC_DF, PC_DF, PC_UNDEF, PC_UNDEF, PC_UNDEF, PC_UNDEF};

// The rows, one per distribution code. Columns:
//   NAME, IS_DISC, N, N_TIME, HASHAZ, T_CNS, P_CNS, P_FORM, P_NAME, P_CLASS, SECRET
const DF_INFO_REC DF_INFO[DF_END] = {
    /* DF_UNDEF (filler)      */ {"",                 false, 0, 0, false, C_NONE,   CNS_1,  FORM_0P,        PNAME_STD,   PCLASS_STD,    true},
    /* DF_ALPHA               */ {"ALPHA",            false, 2, 4, true , C_GTZERO, CNS_12, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_ARCSINE             */ {"ARCSINE",          false, 0, 4, true , C_PROB,   CNS_17, FORM_0P,        PNAME_STD,   PCLASS_H,      false},
    /* DF_ASYMPTOTICRANGE     */ {"ASYMPTOTICRANGE",  false, 2, 4, true , C_NONE,   CNS_23, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_ATRESIA             */ {"ATRESIA",          false, 2, 3, true , C_GEZERO, CNS_2,  FORM_2P_SP1,    PNAME_ATR,   PCLASS_ATR,    true},
    /* DF_BERNOULLITRIAL      */ {"BERNOULLITRIAL",   true , 1, 4, false, C_GEZERO, CNS_3,  FORM_1P_LOGIST, PNAME_PN,    PCLASS_PN,     false},
    /* DF_BETA                */ {"BETA",             false, 2, 4, true , C_PROB,   CNS_2,  FORM_2P_LOGLIN, PNAME_STD,   PCLASS_SS,     false},
    /* DF_BINOMIAL            */ {"BINOMIAL",         true , 2, 4, true , C_GEZERO, CNS_3,  FORM_2P_SP1,    PNAME_PN,    PCLASS_PN,     false},
    /* DF_BIRNBAUMSAUNDERS    */ {"BIRNBAUMSAUNDERS", false, 2, 4, true , C_GTZERO, CNS_12, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_BIVNORMAL           */ {"BIVNORMAL",        false, 5, 8, true , C_NONE,   CNS_4,  FORM_6P_SP1,    PNAME_BIV,   PCLASS_BIV,    false},
    /* DF_CAUCHY              */ {"CAUCHY",           false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_CHI                 */ {"CHI",              false, 3, 4, true , C_SP1A,   CNS_8,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_CHISQUARED          */ {"CHISQUARED",       false, 2, 4, true , C_GEZERO, CNS_13, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_COMPOUNDEXTREME     */ {"COMPOUNDEXTREME",  false, 3, 4, true , C_NONE,   CNS_25, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_DANIELS             */ {"DANIELS",          false, 0, 4, true , C_GEZERO, CNS_17, FORM_0P,        PNAME_STD,   PCLASS_H,      false},
    /* DF_DISK                */ {"DISK",             false, 2, 4, true , C_SP6,    CNS_23, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_EXPO                */ {"EXPONENTIAL",      false, 1, 4, true , C_GEZERO, CNS_6,  FORM_2P_LOGLIN, PNAME_STD,   PCLASS_H,      false},
    /* DF_F                   */ {"F",                false, 2, 4, true , C_GEZERO, CNS_31, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_DF,     false},
    /* DF_FAILED              */ {"FAILED",           true , 0, 4, false, C_NONE,   CNS_1,  FORM_0P,        PNAME_STD,   PCLASS_STD,    false},
    /* DF_FDEPLETE            */ {"FDEPLETE",         false, 3, 3, false, C_GEZERO, CNS_2,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    true},
    /* DF_FL2PT               */ {"FL2PT",            false, 3, 4, true , C_GEZERO, CNS_7,  FORM_4P_SP1,    PNAME_FL,    PCLASS_FL,     true},
    /* DF_FOLDEDNORMAL        */ {"FOLDEDNORMAL",     false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_SS,     false},
    /* DF_GAMMA               */ {"GAMMA",            false, 2, 4, true , C_GEZERO, CNS_12, FORM_2P_LOGLIN, PNAME_HC,    PCLASS_HC,     false},
    /* DF_GAMMAFRAIL          */ {"GAMMAFRAIL",       false, 2, 4, true , C_GEZERO, CNS_9,  FORM_2P_LOGLIN, PNAME_HC,    PCLASS_H,      false},
    /* DF_GAUSSIAN            */ {"GAUSSIAN",         false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_GENGAMMA            */ {"GENGAMMA",         false, 3, 4, true , C_GEZERO, CNS_20, FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_GENGUMBEL           */ {"GENGUMBEL",        false, 3, 4, true , C_NONE,   CNS_20, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_GEOMETRIC           */ {"GEOMETRIC",        true , 1, 4, true , C_GEZERO, CNS_10, FORM_1P_LOGIST, PNAME_PN,    PCLASS_PN,     false},
    /* DF_GOMPERTZ            */ {"GOMPERTZ",         false, 2, 4, true , C_GEZERO, CNS_11, FORM_4P_SP2,    PNAME_SILER, PCLASS_G,      false},
    /* DF_GUMBEL              */ {"GUMBEL",           false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_HORSESHOE           */ {"HORSESHOE",        false, 3, 4, true , C_SP8,    CNS_8,  FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_HYPERBOLICSECANT    */ {"HYPERBOLICSECANT", false, 2, 4, true , C_NONE,   CNS_23, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_HYPERGEOMETRIC      */ {"HYPERGEOMETRIC",   true , 3, 4, true , C_SP10,   CNS_27, FORM_3P_SP1,    PNAME_HGEO,  PCLASS_HGEO,   false},
    /* DF_HYPER2EXP           */ {"HYPER2EXP",        false, 3, 4, true , C_GEZERO, CNS_7,  FORM_4P_SP1,    PNAME_FL,    PCLASS_FL,     false},
    /* DF_HYPO2EXP            */ {"HYPO2EXP",         false, 2, 4, true , C_GEZERO, CNS_13, FORM_2P_SP1,    PNAME_STD,   PCLASS_HH,     false},
    /* DF_IMMUNE              */ {"IMMUNE",           true , 0, 4, false, C_NONE,   CNS_1,  FORM_0P,        PNAME_STD,   PCLASS_STD,    false},
    /* DF_INVBETA1            */ {"INVBETA1",         false, 3, 4, true , C_GEZERO, CNS_21, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_INVBETA2            */ {"INVBETA2",         false, 3, 4, true , C_GEZERO, CNS_21, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_INVCHI              */ {"INVCHI",           false, 2, 4, true , C_GEZERO, CNS_12, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_INVGAMMA            */ {"INVGAMMA",         false, 2, 4, true , C_GEZERO, CNS_12, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_INVGAUSSIAN         */ {"INVGAUSSIAN",      false, 2, 4, true , C_GTZERO, CNS_13, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LAPLACE             */ {"LAPLACE",          false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LARGEEXTREME1       */ {"LARGEEXTREME1",    false, 2, 4, true , C_NONE,   CNS_5,  FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LARGEEXTREME2       */ {"LARGEEXTREME2",    false, 3, 4, true , C_SP1A,   CNS_26, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LINEARHAZ           */ {"LINEARHAZARD",     false, 2, 4, true , C_GEZERO, CNS_12, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_G,      false},
    /* DF_LNGAMMA             */ {"LNGAMMA",          false, 3, 4, true , C_SP1A,   CNS_12, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LNLOGISTIC          */ {"LNLOGISTIC",       false, 3, 4, true , C_SP1A,   CNS_26, FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LNNORMAL            */ {"LNNORMAL",         false, 2, 4, true , C_GTZERO, CNS_12, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LOGISTIC            */ {"LOGISTIC",         false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LOGNORMAL           */ {"LOGNORMAL",        false, 2, 4, true , C_GTZERO, CNS_12, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_LOGSERIES_          */ {"LOGSERIES",        true , 1, 4, true , C_GEONE,  CNS_3,  FORM_1P_LOGIST, PNAME_FL,    PCLASS_FL,     false},
    /* DF_LOWMAX              */ {"LOWMAX",           false, 3, 4, true , C_SP4,    CNS_22, FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_MAKEHAM             */ {"MAKEHAM",          false, 3, 4, true , C_GEZERO, CNS_14, FORM_3P_LOGLIN, PNAME_GM,    PCLASS_G,      false},
    /* DF_MAXWELL             */ {"MAXWELL",          false, 2, 4, true , C_SP1A,   CNS_23, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_MIXMAKEHAM          */ {"MIXMAKEHAM",       false, 5, 4, true , C_GEZERO, CNS_15, FORM_6P_SP3,    PNAME_MMR,   PCLASS_MMR,    false},
    /* DF_NEGBINOMIAL         */ {"NEGBINOMIAL",      true , 2, 4, true , C_GEZERO, CNS_3,  FORM_2P_SP1,    PNAME_PN,    PCLASS_PN,     false},
    /* DF_NEGHYPERGEOMETRIC   */ {"NEGHYPERGEOMETRIC", true , 3, 4, true , C_SP12,   CNS_29, FORM_3P_SP1,    PNAME_HGEO,  PCLASS_HGEO,   false},
    /* DF_NORMAL              */ {"NORMAL",           false, 2, 4, true , C_NONE,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_PARETO              */ {"PARETO",           false, 2, 4, true , C_SP1A,   CNS_12, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_PASCAL              */ {"PASCAL",           true , 2, 4, true , C_GEZERO, CNS_3,  FORM_2P_SP1,    PNAME_PN,    PCLASS_PN,     false},
    /* DF_POISSON             */ {"POISSON",          true , 1, 4, true , C_GEZERO, CNS_2,  FORM_1P_LOGIST, PNAME_STD,   PCLASS_N,      false},
    /* DF_POLYAEGGENBERGER    */ {"POLYAEGGENBERGER", true , 3, 4, true , C_SP14,   CNS_30, FORM_3P_SP1,    PNAME_HPE,   PCLASS_HGEO,   false},
    /* DF_POWERFUNCTION       */ {"POWERFUNCTION",    false, 3, 4, true , C_SP5A,   CNS_8,  FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_RAISEDCOSINE        */ {"RAISEDCOSINE",     false, 2, 4, true , C_SP7,    CNS_23, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_RANDOMWALK          */ {"RANDOMWALK",       false, 2, 4, true , C_GTZERO, CNS_24, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_RAYLEIGH            */ {"RAYLEIGH",         false, 1, 4, true , C_GTZERO, CNS_16, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_RECTANGULAR         */ {"RECTANGULAR",      false, 0, 4, true , C_SP3,    CNS_17, FORM_0P,        PNAME_STD,   PCLASS_STD,    false},
    /* DF_REVPOWERFUNCTION    */ {"REVPOWERFUNCTION", false, 3, 4, true , C_SP5A,   CNS_8,  FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_RINGINGEXP0         */ {"RINGINGEXP0",      false, 3, 4, true , C_SP1A,   CNS_8,  FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_RINGINGEXP180       */ {"RINGINGEXP180",    false, 3, 4, true , C_SP1A,   CNS_26, FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_SHIFTEXP            */ {"SHIFTEXPONENTIAL", false, 2, 4, true , C_SP1A,   CNS_5,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_SHIFTGAMMA          */ {"SHIFTGAMMA",       false, 3, 4, true , C_SP1A,   CNS_8,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_SHIFTLOGNORMAL      */ {"SHIFTLOGNORMAL",   false, 3, 4, true , C_SP1A,   CNS_8,  FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_SHIFTWEIBULL        */ {"SHIFTWEIBULL",     false, 3, 4, true , C_SP1A,   CNS_22, FORM_4P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_SILER               */ {"SILER",            false, 5, 4, true , C_GEZERO, CNS_18, FORM_6P_LOGLIN, PNAME_SILER, PCLASS_SILER,  false},
    /* DF_SMALLEXTREME1       */ {"SMALLEXTREME1",    false, 2, 4, true , C_NONE,   CNS_5,  FORM_2P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_SMALLEXTREME2       */ {"SMALLEXTREME2",    false, 3, 4, true , C_SP1B,   CNS_26, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_STERILE             */ {"STERILE",          true , 0, 4, false, C_NONE,   CNS_1,  FORM_0P,        PNAME_STD,   PCLASS_STD,    false},
    /* DF_STUDENTT            */ {"STUDENTT",         false, 1, 4, true , C_NONE,   CNS_1,  FORM_1P_LOGLIN, PNAME_STD,   PCLASS_DF,     false},
    /* DF_SUBBOTIN            */ {"SUBBOTIN",         false, 3, 4, true , C_NONE,   CNS_22, FORM_3P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
    /* DF_THOMAS              */ {"THOMAS",           true , 2, 4, true , C_GEZERO, CNS_2,  FORM_2P_LOGLIN, PNAME_STD,   PCLASS_N,      false},
    /* DF_UNIFORM             */ {"UNIFORM",          false, 0, 4, false, C_SP3,    CNS_17, FORM_0P,        PNAME_STD,   PCLASS_STD,    false},
    /* DF_VONMISES            */ {"VONMISES",         false, 2, 4, true , C_SP11,   CNS_28, FORM_2P_LOGLIN, PNAME_STD,   PCLASS_CIRCLE, false},
    /* DF_WEIBULL             */ {"WEIBULL",          false, 2, 4, true , C_GEZERO, CNS_9,  FORM_3P_LOGLIN, PNAME_STD,   PCLASS_SCS,    false},
    /* DF_ZIPF                */ {"ZIPF",             true , 1, 4, true , C_GEONE,  CNS_2,  FORM_1P_LOGLIN, PNAME_STD,   PCLASS_STD,    false},
};
