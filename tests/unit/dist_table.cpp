// The distribution table against its definition: every row and column, the
// per-parameter arrays (all six slots, filler included), the class texts, the
// enumeration codes, and the support rule SET_MIN_MAX_T.
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "front/init_zav_df.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"

namespace {

// Names by code, in the order of the definitions: rendering a slot through
// these checks the enumeration values as well as the slot.
const char* const CNS_NAMES[] = {"GTZERO", "GEZERO", "PROB", "CORR", "GEONE", "HAZ",
                                 "SP1A",   "SP1B",   "SP2",  "SP3",  "SP4",   "SP5A",
                                 "SP6",    "SP7",    "SP8",  "SP9",  "SP10",  "SP11",
                                 "SP12",   "SP13",   "SP14", "SP15", "SP16",  "NONE"};
// Indexed by the numeric value of FORM_TYPES, so the order here is the check: UDF must be 0,
// LOGISTIC 11, LOGLIN 13 and HAZARD 18. A new form needs its name at the matching position, or the
// slots rendered after it get the wrong words. The lookup has no bounds test, so a code must lie
// in 0 .. 18.
const char* const FORM_NAMES[] = {"UDF",      "ADD",      "DIVIDE",      "EXCESS_", "EXPADD",
                                  "FISHER",   "FISHERINV", "INVADD",     "INVERT",  "INVLOGLIN",
                                  "INVMULTIPLY", "LOGISTIC", "LOGIT",    "LOGLIN",  "MULTIPLY",
                                  "REAL",     "POWER",    "POWEREXP",    "HAZARD"};
// Indexed by PCLASS_TYPE, from UNDEF at 0 to DF at 14, the same order as the display texts in
// ClassTexts below. These names tell MHAZ (7) from HAZARD (8), which the display texts cannot do
// because both read "Hazard".
const char* const CLASS_NAMES[] = {"UNDEF", "VARIABLE", "SHAPE", "SCALE", "LOCATION",
                                   "RATE",  "NUMB",     "MHAZ",  "HAZARD", "P",
                                   "CORR",  "AGE",      "POWER", "2PI",   "DF"};

// Turns one per-parameter array of a table row into a single string, so that six cells are
// compared at once and a failure prints the whole row. The callable name maps one element to its
// word. The array is used from index 1, so it must have at least seven elements; element 0 is not
// read.
template <class T, class F>
std::string slots(const T* a, F name) {
  std::string s;
  // The loop runs over all six slots and not just the N in use, so a changed filler cell is caught
  // too. For BETA, with two parameters, the constraints still render as "GTZERO GTZERO NONE NONE
  // NONE NONE".
  for (int j = 1; j <= 6; j++) {
    // The separator goes in front of slots 2 to 6, which leaves no trailing blank; the expected
    // strings are compared exactly, so one extra space would fail the row.
    if (j > 1) s += ' ';
    s += name(a[j]);
  }
  return s;
}

// One expected table row. The four arrays are held as text, in the format slots() produces, while
// the scalar columns keep their own types and are compared directly.
struct ExpectedRow {
  // Must equal the row's position in EXPECTED plus one; the row test checks this before it uses
  // the code to look up DF_INFO.
  DF_TYPES code;
  const char* name;
  bool disc;
  // n is how many of the six parameter slots the law uses; the rest are filler and may still hold
  // words. STUDENTT has n = 1, yet its class text is "DF DF UNDEF UNDEF UNDEF UNDEF". n_time is 3,
  // 4 or 8 in this table.
  int n, n_time;
  bool hashaz;
  // The rule handed to SET_MIN_MAX_T to get the law's support. It may refer to the parameters:
  // under C_SP1A the lower end is the first parameter.
  CONSTRAINT_TYPE t_cns;
  // Names without the C_ prefix, as CNS_NAMES spells them. A HAZ entry can follow the parameters
  // in use: GAMMA has n = 2 and HAZ in slot 3.
  const char* p_cns;    // all six slots of the row's constraint array
  const char* p_form;   // ... of its form array
  // The "-" keeps six visible words in the string; without it an empty name would show up only as
  // two adjacent blanks.
  const char* p_name;   // ... of its name array ("-" for an empty slot)
  const char* p_class;  // ... of its class array
  // True for ATRESIA, FDEPLETE and FL2PT; the keyword test below repeats these three names as a
  // set, so a change here needs the same change there.
  bool secret;
};

// Rows stand in the order of the DF_TYPES codes, with row i holding code i + 1. A new law
// therefore goes in at the place of its code, not simply at the end, and the fixed count of 84 in
// the tests below has to move with it.
const ExpectedRow EXPECTED[] = {
    {DF_ALPHA, "ALPHA", false, 2, 4, true, C_GTZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_ARCSINE, "ARCSINE", false, 0, 4, true, C_PROB,
     "HAZ NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "HAZARD LOCATION UNDEF UNDEF UNDEF UNDEF", false},
    {DF_ASYMPTOTICRANGE, "ASYMPTOTICRANGE", false, 2, 4, true, C_NONE,
     "NONE GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_ATRESIA, "ATRESIA", false, 2, 3, true, C_GEZERO,
     "GTZERO GTZERO NONE NONE NONE NONE", "LOGISTIC LOGLIN UDF UDF UDF UDF",
     "r n h - - -", "RATE NUMB MHAZ UNDEF UNDEF UNDEF", true},
    {DF_BERNOULLITRIAL, "BERNOULLITRIAL", true, 1, 4, false, C_GEZERO,
     "PROB GTZERO NONE NONE NONE NONE", "LOGISTIC UDF UDF UDF UDF UDF",
     "p n - - - -", "P NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_BETA, "BETA", false, 2, 4, true, C_PROB,
     "GTZERO GTZERO NONE NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "SHAPE SHAPE UNDEF UNDEF UNDEF UNDEF", false},
    {DF_BINOMIAL, "BINOMIAL", true, 2, 4, true, C_GEZERO,
     "PROB GTZERO NONE NONE NONE NONE", "LOGISTIC LOGLIN UDF UDF UDF UDF",
     "p n - - - -", "P NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_BIRNBAUMSAUNDERS, "BIRNBAUMSAUNDERS", false, 2, 4, true, C_GTZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_BIVNORMAL, "BIVNORMAL", false, 5, 8, true, C_NONE,
     "NONE GTZERO NONE GTZERO CORR NONE", "LOGLIN LOGLIN LOGLIN LOGLIN LOGISTIC REAL",
     "ux sx uy sy r c", "LOCATION SCALE LOCATION SCALE CORR UNDEF", false},
    {DF_CAUCHY, "CAUCHY", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_CHI, "CHI", false, 3, 4, true, C_SP1A,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_CHISQUARED, "CHISQUARED", false, 2, 4, true, C_GEZERO,
     "GEZERO GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_COMPOUNDEXTREME, "COMPOUNDEXTREME", false, 3, 4, true, C_NONE,
     "GEZERO GTZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_DANIELS, "DANIELS", false, 0, 4, true, C_GEZERO,
     "HAZ NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "HAZARD LOCATION UNDEF UNDEF UNDEF UNDEF", false},
    {DF_DISK, "DISK", false, 2, 4, true, C_SP6,
     "NONE GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_EXPO, "EXPONENTIAL", false, 1, 4, true, C_GEZERO,
     "NONE HAZ NONE NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "HAZARD LOCATION UNDEF UNDEF UNDEF UNDEF", false},
    {DF_F, "F", false, 2, 4, true, C_GEZERO,
     "GEONE GEONE HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "DF DF UNDEF UNDEF UNDEF UNDEF", false},
    {DF_FAILED, "FAILED", true, 0, 4, false, C_NONE,
     "NONE NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_FDEPLETE, "FDEPLETE", false, 3, 3, false, C_GEZERO,
     "GTZERO GTZERO NONE NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", true},
    {DF_FL2PT, "FL2PT", false, 3, 4, true, C_GEZERO,
     "PROB GEZERO GEZERO HAZ NONE NONE", "LOGISTIC LOGLIN LOGLIN LOGLIN UDF UDF",
     "p h1 h2 - - -", "P HAZARD HAZARD UNDEF UNDEF UNDEF", true},
    {DF_FOLDEDNORMAL, "FOLDEDNORMAL", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "SHAPE SHAPE UNDEF UNDEF UNDEF UNDEF", false},
    {DF_GAMMA, "GAMMA", false, 2, 4, true, C_GEZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "h c - - - -", "HAZARD SHAPE UNDEF UNDEF UNDEF UNDEF", false},
    {DF_GAMMAFRAIL, "GAMMAFRAIL", false, 2, 4, true, C_GEZERO,
     "GEZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "h c - - - -", "HAZARD LOCATION UNDEF UNDEF UNDEF UNDEF", false},
    {DF_GAUSSIAN, "GAUSSIAN", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_GENGAMMA, "GENGAMMA", false, 3, 4, true, C_GEZERO,
     "GTZERO GTZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_GENGUMBEL, "GENGUMBEL", false, 3, 4, true, C_NONE,
     "GTZERO GTZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_GEOMETRIC, "GEOMETRIC", true, 1, 4, true, C_GEZERO,
     "PROB HAZ NONE NONE NONE NONE", "LOGISTIC UDF UDF UDF UDF UDF",
     "p n - - - -", "P NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_GOMPERTZ, "GOMPERTZ", false, 2, 4, true, C_GEZERO,
     "GEZERO NONE HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN LOGISTIC UDF UDF",
     "a1 b1 a2 a3 b3 r", "HAZARD AGE AGE UNDEF UNDEF UNDEF", false},
    {DF_GUMBEL, "GUMBEL", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_HORSESHOE, "HORSESHOE", false, 3, 4, true, C_SP8,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_HYPERBOLICSECANT, "HYPERBOLICSECANT", false, 2, 4, true, C_NONE,
     "NONE GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_HYPERGEOMETRIC, "HYPERGEOMETRIC", true, 3, 4, true, C_SP10,
     "PROB SP9 GEONE HAZ NONE NONE", "LOGISTIC LOGLIN LOGLIN UDF UDF UDF",
     "p m n - - -", "P NUMB NUMB UNDEF UNDEF UNDEF", false},
    {DF_HYPER2EXP, "HYPER2EXP", false, 3, 4, true, C_GEZERO,
     "PROB GEZERO GEZERO HAZ NONE NONE", "LOGISTIC LOGLIN LOGLIN LOGLIN UDF UDF",
     "p h1 h2 - - -", "P HAZARD HAZARD UNDEF UNDEF UNDEF", false},
    {DF_HYPO2EXP, "HYPO2EXP", false, 2, 4, true, C_GEZERO,
     "GEZERO GEZERO HAZ NONE NONE NONE", "LOGISTIC LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "HAZARD HAZARD UNDEF UNDEF UNDEF UNDEF", false},
    {DF_IMMUNE, "IMMUNE", true, 0, 4, false, C_NONE,
     "NONE NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_INVBETA1, "INVBETA1", false, 3, 4, true, C_GEZERO,
     "GTZERO GTZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_INVBETA2, "INVBETA2", false, 3, 4, true, C_GEZERO,
     "GTZERO GTZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_INVCHI, "INVCHI", false, 2, 4, true, C_GEZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_INVGAMMA, "INVGAMMA", false, 2, 4, true, C_GEZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_INVGAUSSIAN, "INVGAUSSIAN", false, 2, 4, true, C_GTZERO,
     "GEZERO GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LAPLACE, "LAPLACE", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LARGEEXTREME1, "LARGEEXTREME1", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LARGEEXTREME2, "LARGEEXTREME2", false, 3, 4, true, C_SP1A,
     "NONE GTZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LINEARHAZ, "LINEARHAZARD", false, 2, 4, true, C_GEZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "HAZARD AGE AGE UNDEF UNDEF UNDEF", false},
    {DF_LNGAMMA, "LNGAMMA", false, 3, 4, true, C_SP1A,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LNLOGISTIC, "LNLOGISTIC", false, 3, 4, true, C_SP1A,
     "NONE GTZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LNNORMAL, "LNNORMAL", false, 2, 4, true, C_GTZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LOGISTIC, "LOGISTIC", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LOGNORMAL, "LOGNORMAL", false, 2, 4, true, C_GTZERO,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_LOGSERIES_, "LOGSERIES", true, 1, 4, true, C_GEONE,
     "PROB GTZERO NONE NONE NONE NONE", "LOGISTIC UDF UDF UDF UDF UDF",
     "p h1 h2 - - -", "P HAZARD HAZARD UNDEF UNDEF UNDEF", false},
    {DF_LOWMAX, "LOWMAX", false, 3, 4, true, C_SP4,
     "NONE GEZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_MAKEHAM, "MAKEHAM", false, 3, 4, true, C_GEZERO,
     "GEZERO GEZERO NONE HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a1 a2 b2 - - -", "HAZARD AGE AGE UNDEF UNDEF UNDEF", false},
    // The Maxwell law starts at its origin a (t >= a), as its formula does;
    // a support of t >= 0 cut it between a negative origin and 0.
    {DF_MAXWELL, "MAXWELL", false, 2, 4, true, C_SP1A,
     "NONE GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_MIXMAKEHAM, "MIXMAKEHAM", false, 5, 4, true, C_GEZERO,
     "PROB GEZERO GEZERO GEZERO GEZERO NONE", "LOGISTIC LOGLIN LOGLIN LOGLIN LOGLIN LOGLIN",
     "p a1 a2 a3 b3 r", "P HAZARD HAZARD AGE AGE RATE", false},
    {DF_NEGBINOMIAL, "NEGBINOMIAL", true, 2, 4, true, C_GEZERO,
     "PROB GTZERO NONE NONE NONE NONE", "LOGISTIC LOGLIN UDF UDF UDF UDF",
     "p n - - - -", "P NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_NEGHYPERGEOMETRIC, "NEGHYPERGEOMETRIC", true, 3, 4, true, C_SP12,
     "PROB SP13 GTZERO NONE NONE NONE", "LOGISTIC LOGLIN LOGLIN UDF UDF UDF",
     "p m n - - -", "P NUMB NUMB UNDEF UNDEF UNDEF", false},
    {DF_NORMAL, "NORMAL", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_PARETO, "PARETO", false, 2, 4, true, C_SP1A,
     "GTZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_PASCAL, "PASCAL", true, 2, 4, true, C_GEZERO,
     "PROB GTZERO NONE NONE NONE NONE", "LOGISTIC LOGLIN UDF UDF UDF UDF",
     "p n - - - -", "P NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_POISSON, "POISSON", true, 1, 4, true, C_GEZERO,
     "GTZERO GTZERO NONE NONE NONE NONE", "LOGISTIC UDF UDF UDF UDF UDF",
     "a b c d e f", "NUMB NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_POLYAEGGENBERGER, "POLYAEGGENBERGER", true, 3, 4, true, C_SP14,
     "PROB SP15 SP16 NONE NONE NONE", "LOGISTIC LOGLIN LOGLIN UDF UDF UDF",
     "p n c - - -", "P NUMB NUMB UNDEF UNDEF UNDEF", false},
    {DF_POWERFUNCTION, "POWERFUNCTION", false, 3, 4, true, C_SP5A,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_RAISEDCOSINE, "RAISEDCOSINE", false, 2, 4, true, C_SP7,
     "NONE GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_RANDOMWALK, "RANDOMWALK", false, 2, 4, true, C_GTZERO,
     "GTZERO GEZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_RAYLEIGH, "RAYLEIGH", false, 1, 4, true, C_GTZERO,
     "GTZERO HAZ NONE NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_RECTANGULAR, "RECTANGULAR", false, 0, 4, true, C_SP3,
     "HAZ NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_REVPOWERFUNCTION, "REVPOWERFUNCTION", false, 3, 4, true, C_SP5A,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_RINGINGEXP0, "RINGINGEXP0", false, 3, 4, true, C_SP1A,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_RINGINGEXP180, "RINGINGEXP180", false, 3, 4, true, C_SP1A,
     "NONE GTZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_SHIFTEXP, "SHIFTEXPONENTIAL", false, 2, 4, true, C_SP1A,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_SHIFTGAMMA, "SHIFTGAMMA", false, 3, 4, true, C_SP1A,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_SHIFTLOGNORMAL, "SHIFTLOGNORMAL", false, 3, 4, true, C_SP1A,
     "NONE GEZERO GEZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_SHIFTWEIBULL, "SHIFTWEIBULL", false, 3, 4, true, C_SP1A,
     "NONE GEZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN LOGLIN UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_SILER, "SILER", false, 5, 4, true, C_GEZERO,
     "GEZERO NONE NONE GEZERO NONE HAZ", "LOGLIN LOGLIN LOGLIN LOGLIN LOGLIN LOGLIN",
     "a1 b1 a2 a3 b3 r", "AGE AGE HAZARD AGE AGE RATE", false},
    {DF_SMALLEXTREME1, "SMALLEXTREME1", false, 2, 4, true, C_NONE,
     "NONE GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_SMALLEXTREME2, "SMALLEXTREME2", false, 3, 4, true, C_SP1B,
     "NONE GTZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_STERILE, "STERILE", true, 0, 4, false, C_NONE,
     "NONE NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_STUDENTT, "STUDENTT", false, 1, 4, true, C_NONE,
     "NONE NONE NONE NONE NONE NONE", "LOGLIN UDF UDF UDF UDF UDF",
     "a b c d e f", "DF DF UNDEF UNDEF UNDEF UNDEF", false},
    {DF_SUBBOTIN, "SUBBOTIN", false, 3, 4, true, C_NONE,
     "NONE GEZERO GTZERO HAZ NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_THOMAS, "THOMAS", true, 2, 4, true, C_GEZERO,
     "GTZERO GTZERO NONE NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "NUMB NUMB UNDEF UNDEF UNDEF UNDEF", false},
    {DF_UNIFORM, "UNIFORM", false, 0, 4, false, C_SP3,
     "HAZ NONE NONE NONE NONE NONE", "UDF UDF UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
    {DF_VONMISES, "VONMISES", false, 2, 4, true, C_SP11,
     "SP11 GTZERO NONE NONE NONE NONE", "LOGLIN LOGLIN UDF UDF UDF UDF",
     "a b c d e f", "2PI SCALE UNDEF UNDEF UNDEF UNDEF", false},
    {DF_WEIBULL, "WEIBULL", false, 2, 4, true, C_GEZERO,
     "GEZERO GTZERO HAZ NONE NONE NONE", "LOGLIN LOGLIN LOGLIN UDF UDF UDF",
     "a b c d e f", "SCALE SHAPE UNDEF UNDEF UNDEF UNDEF", false},
    {DF_ZIPF, "ZIPF", true, 1, 4, true, C_GEONE,
     "GTZERO GTZERO NONE NONE NONE NONE", "LOGLIN UDF UDF UDF UDF UDF",
     "a b c d e f", "LOCATION SCALE SHAPE UNDEF UNDEF UNDEF", false},
};

// Walks EXPECTED by position but reads DF_INFO by the row's code, so a row out of order is
// reported as such and its cells are still compared with the right law. The checks in the loop are
// EXPECTs, so one run lists every differing cell.
TEST(DistTable, EveryRowAndColumn) {
  // Fatal on purpose: the loop below indexes EXPECTED up to DF_COUNT - 1, and with fewer expected
  // rows than that it would read past the array.
  ASSERT_EQ(std::size(EXPECTED), size_t(DF_COUNT));
  // Codes start at 1, so the end marker is one more than the count: 84 laws give codes 1 .. 84 and
  // DF_END = 85.
  ASSERT_EQ(int(DF_END), DF_COUNT + 1);
  for (int i = 0; i < DF_COUNT; i++) {
    const ExpectedRow& e = EXPECTED[i];
    // Adds the law's name to each failure message in this pass; most of the comparisons below
    // would otherwise not say which row they belong to.
    SCOPED_TRACE(e.name);
    EXPECT_EQ(int(e.code), i + 1) << "codes run 1..84 in table order";
    const DF_INFO_REC& r = DF_INFO[e.code];
    EXPECT_STREQ(r.NAME, e.name);
    EXPECT_EQ(r.IS_DISC, e.disc);
    // The casts bring both sides to int, so the counts compare and print as numbers whatever
    // integer type the record stores them in.
    EXPECT_EQ(int(r.N), e.n);
    EXPECT_EQ(int(r.N_TIME), e.n_time);
    EXPECT_EQ(r.HASHAZ, e.hashaz);
    // Both sides here are enumerators, so renumbering CONSTRAINT_TYPE would go unnoticed by this
    // line. The slot comparisons below do notice it, because they go through the position in a
    // name array.
    EXPECT_EQ(r.T_CNS, e.t_cns);
    EXPECT_EQ(slots(r.P_CNS, [](CONSTRAINT_TYPE c) { return std::string(CNS_NAMES[c]); }), e.p_cns);
    EXPECT_EQ(slots(r.P_FORM, [](FORM_TYPES f) { return std::string(FORM_NAMES[f]); }), e.p_form);
    // Reads the first character to see whether the name is empty, so the table must hold an empty
    // string, not a null pointer, in an unused slot. For GAMMA the six slots become "h c - - - -".
    EXPECT_EQ(slots(r.P_NAME, [](PNAME_STR s) { return std::string(*s ? s : "-"); }), e.p_name);
    EXPECT_EQ(slots(r.P_CLASS, [](PCLASS_TYPE c) { return std::string(CLASS_NAMES[c]); }), e.p_class);
    EXPECT_EQ(r.SECRET, e.secret);
  }
}

// What the scanner, the help lists and the help printer rely on beyond the
// single cells.
TEST(DistTable, KeywordsHiddenRowsAndFieldLimits) {
  // Both sets are filled in the loop and judged after it: names finds duplicate keywords, hidden
  // collects the rows marked SECRET.
  std::set<std::string> names;
  std::set<std::string> hidden;
  // The bounds are the first and last laws, codes 1 and 84, so this visits the same rows as the
  // table test but takes them from DF_INFO alone. A law added after ZIPF would need a new upper
  // bound.
  for (int f = DF_ALPHA; f <= DF_ZIPF; f++) {
    const DF_INFO_REC& r = DF_INFO[f];
    SCOPED_TRACE(r.NAME);
    // insert returns false in second when the keyword is already in the set, so the failure is
    // reported at the later of two laws that share a name.
    EXPECT_TRUE(names.insert(r.NAME).second) << "keywords are unique";
    // NEGHYPERGEOMETRIC is exactly 17 characters long, so the limit has no slack: a longer keyword
    // fails here.
    EXPECT_LE(std::string(r.NAME).size(), 17u);
    // The parameter arrays have slots 1 to 6, and code that loops up to N reads them by that
    // index; a larger N would run past the last slot.
    EXPECT_LE(int(r.N), 6);
    EXPECT_LE(int(r.N_TIME), 8);
    // SET_MIN_MAX_T ends the program when it is given C_HAZ, as the last test of this file shows,
    // so a law with that rule for its time could not have its support computed.
    EXPECT_NE(r.T_CNS, C_HAZ) << "no time variable has the hazard slot's rule";
    // Two characters is the longest name in use, as in "ux" or "h1". Unused slots are checked as
    // well, and an empty name passes.
    for (int j = 1; j <= 6; j++) EXPECT_LE(std::string(r.P_NAME[j]).size(), 2u);
    if (r.SECRET) hidden.insert(r.NAME);
  }
  // With the uniqueness check above, this confirms that 84 different keywords were seen; a
  // duplicate would also lower this count.
  EXPECT_EQ(names.size(), 84u);
  // An equality of whole sets, so it fails both when a hidden law becomes visible and when another
  // law is marked hidden. The order of the names does not matter.
  EXPECT_EQ(hidden, (std::set<std::string>{"ATRESIA", "FDEPLETE", "FL2PT"}));
  // Only the two special laws take three time values, only BIVNORMAL eight.
  for (int f = DF_ALPHA; f <= DF_ZIPF; f++) {
    // Being hidden does not decide the number of time values: FL2PT is hidden like ATRESIA and
    // FDEPLETE but takes the usual 4.
    int want = f == DF_ATRESIA || f == DF_FDEPLETE ? 3 : f == DF_BIVNORMAL ? 8 : 4;
    EXPECT_EQ(int(DF_INFO[f].N_TIME), want) << DF_INFO[f].NAME;
  }
}

TEST(DistTable, ClassTexts) {
  // Listed in the order of the class codes, 0 to 14. Codes 7 and 8 share the text "Hazard", so
  // swapping those two texts would not show here.
  const char* const want[] = {"?",           "Time",        "Shape",
                              "Scale",       "Location",    "Rate",
                              "Count",       "Hazard",      "Hazard",
                              "Proportion",  "Correlation", "Age-dependent hazard",
                              "Power",       "Circular location", "Degrees of freedom"};
  // Fatal because want has 15 entries and the loop runs to PC_END; a new class must get its text
  // in want before this number is raised.
  ASSERT_EQ(int(PC_END), 15);
  for (int c = 0; c < PC_END; c++) {
    EXPECT_STREQ(PC_STR[c], want[c]) << c;
    // "Age-dependent hazard" takes exactly 20 characters, so the longest text already fills the
    // limit.
    EXPECT_LE(std::string(PC_STR[c]).size(), 20u);
  }
}

// ---- SET_MIN_MAX_T ------------------------------------------------------

PARAM_ARRAY_TYPE params(double p1, double p2, double p3) {
  // The braces set every element to zero, so slot 0 and the slots past 3 hold 0 and a rule never
  // reads an indeterminate value. Parameters count from 1, as in the distribution table.
  PARAM_ARRAY_TYPE p{};
  p[1] = p1;
  p[2] = p2;
  p[3] = p3;
  return p;
}

// Shared by the SET_MIN_MAX_T tests, which read the sentinels INFPATTERN and NEGINFPATTERN; the
// table tests above compare stored data and do without it.
class SupportRule : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Unlike the sweep's fixture, it leaves the
  // floating-point traps as INIT_MATH sets them.
  static void SetUpTestSuite() { INIT_MATH(); }
};

// Drives each rule with known parameters and compares both ends. For the rounded hypergeometric
// rule take p = 0.9, m = 10, n = 20: s = 18, so the lower end is max(0, 10 - 20 + 18) = 8 and the
// upper end min(10, 18) = 10.
TEST_F(SupportRule, EveryConstraint) {
  // Read inside the test, after the fixture's set-up, because the sentinels are variables and not
  // constants; the rows below must hold the values that SET_MIN_MAX_T sees.
  const double inf = INFPATTERN, ninf = NEGINFPATTERN;
  // P = (2, 3, 5) unless the row says otherwise.
  struct Case {
    CONSTRAINT_TYPE ns;
    // Go into slots 1 to 3 of the parameter array. Distinct values such as 2, 3 and 5 make it
    // visible when a rule takes the wrong slot: C_SP4 must give 5 as its lower end, not 2 or 3.
    double p1, p2, p3;
    // The expected ends of the support, both inclusive. An open side is written with the sentinel.
    double lo, hi;
  } cases[] = {
      {C_GTZERO, 2, 3, 5, 0, inf},
      {C_GEZERO, 2, 3, 5, 0, inf},
      {C_PROB, 2, 3, 5, 0, 1},
      {C_CORR, 2, 3, 5, -1, 1},
      {C_GEONE, 2, 3, 5, 1, inf},
      {C_SP1A, 2, 3, 5, 2, inf},
      {C_SP1B, 2, 3, 5, ninf, 2},
      {C_SP2, 2, 3, 5, 0, 2},
      {C_SP3, 2, 3, 5, ninf, inf},
      {C_SP4, 2, 3, 5, 5, inf},
      {C_SP5A, 2, 3, 5, 2, 5},
      {C_SP6, 2, 3, 5, 2, 14},
      {C_SP7, 2, 3, 5, 2 - PI * 3, 2 + PI * 3},
      {C_SP8, 2, 3, 5, -1, 5},
      {C_SP9, 2, 3, 5, 1, 5},
      // Hypergeometric (p, m, n): [max(0, m - n + s), min(m, s)], s = round(n p)
      // with halves to even, the successes the family itself takes; a draw
      // without a success has its probability, so 0 is in the support.
      {C_SP10, 0.5, 10, 20, 0, 10},
      {C_SP10, 0.1, 10, 20, 0, 2},
      {C_SP10, 0.9, 10, 20, 8, 10},   // m - n + n p = 8
      {C_SP10, 0.5, 15, 20, 5, 10},   // lower 5, upper n p = 10 below m
      {C_SP10, 0.35, 5, 10, 0, 4},    // n p = 3.5: s = 4, not 3.5
      {C_SP10, 0.25, 10, 10, 2, 2},   // the whole population: exactly s = 2 (2.5 to even)
      {C_SP11, 2, 3, 5, ninf, inf},
      {C_SP12, 2, 3, 5, 3, 2 * 5 + 8},  // [p2, p3 p1 + (p2 + p3)]
      {C_SP13, 2, 3, 5, 0, 10},
      {C_SP14, 2, 3, 5, 0, 3},
      {C_SP15, 2, 3, 5, 1, inf},
      {C_SP16, 2, 3, 5, -0.5, inf},
      {C_SP16, 2, 0.5, 5, 2, inf},
      {C_NONE, 2, 3, 5, ninf, inf},
  };
  // A set, because some rules have several rows (C_SP10 has six, C_SP16 two) and each should count
  // once.
  std::set<int> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(CNS_NAMES[c.ns]);
    // A marker that no row expects. If a rule left one end unassigned, the value would stay 12345
    // and the comparison would fail, where an uninitialised variable might match by chance.
    double lo = 12345, hi = 12345;
    SET_MIN_MAX_T(c.ns, params(c.p1, c.p2, c.p3), lo, hi);
    // Allows a few units in the last place, which suits ends that are computed, such as 2 - PI *
    // 3.
    EXPECT_DOUBLE_EQ(lo, c.lo);
    EXPECT_DOUBLE_EQ(hi, c.hi);
    seen.insert(c.ns);
  }
  // CNS_NAMES has 24 entries and C_HAZ is fatal, which leaves 23. A new constraint needs a row in
  // the cases as well as a higher number here.
  EXPECT_EQ(seen.size(), 23u) << "every rule but C_HAZ is covered";
}

// The hypergeometric support holds exactly the counts from 1 up that the
// family gives a probability, also where n p is not a whole number.
TEST_F(SupportRule, HypergeometricSupportMatchesTheFamily) {
  // With n = 10 the products n p are 1, 2.5, 3.5, 4.5, 5, 7.3 and 9. The three halves round to the
  // even counts 2, 4 and 4, which tells this rounding apart from rounding up or cutting off.
  const double ps[] = {0.1, 0.25, 0.35, 0.45, 0.5, 0.73, 0.9};
  // Sample sizes from one draw to the whole population of 10. At m = 10 the support shrinks to one
  // count: p = 0.25 gives s = 2 and both ends equal to 2.
  const int32_t ms[] = {1, 3, 5, 9, 10};
  for (double p : ps)
    for (int32_t m : ms) {
      double lo = 0, hi = 0;
      // The population 10 is written here and again in the density call below; the two must stay
      // equal, or the support and the density describe different laws.
      SET_MIN_MAX_T(C_SP10, params(p, m, 10), lo, hi);
      // Stops at m, since m draws cannot give more than m successes. For p = 0.35 and m = 5, s is
      // 4 and the support is 0 .. 4, so k = 1 to 4 must have a positive density and k = 5 must
      // not.
      for (int32_t k = 1; k <= m; ++k) {
        bool inside = k >= lo && k <= hi;
        // The comparison is with exactly 0, with no tolerance, so the density has to return a true
        // zero, not a tiny positive number, for a count outside the support.
        bool positive = HYPERGEOMETRIC_PDF(k, p, m, 10, 1) > 0;
        // Tests both directions at once: a count inside the support with zero density fails, and
        // so does one outside it with a positive density. The message names the point, as no trace
        // is set in these loops.
        EXPECT_EQ(inside, positive) << "p " << p << " m " << m << " k " << k;
      }
    }
}

TEST_F(SupportRule, SentinelsAreTheAssignableOnes) {
  // The unbounded ends are the current sentinels, whatever a program set.
  double save = INFPATTERN;
  // Changes the global sentinel for a single call. An upper end of 1e300 then shows that
  // SET_MIN_MAX_T reads the variable when called and holds no value taken earlier.
  INFPATTERN = 1e300;
  double lo, hi;
  SET_MIN_MAX_T(C_GEZERO, params(0, 0, 0), lo, hi);
  // Put back before the check, so the other tests in this process see the old sentinel whether or
  // not the check passes.
  INFPATTERN = save;
  EXPECT_EQ(hi, 1e300);
}

// FATALERROR writes to standard output; the child sends it to stderr so the
// death test can read it.
TEST_F(SupportRule, HazardSlotAndUnknownRulesAreFatal) {
  // Left without values, because neither call is expected to return and nothing reads them
  // afterwards.
  double lo, hi;
  // The comma expression runs in the death test's child: dup2 first makes descriptor 1 a copy of
  // standard error, then the call must end the process with status 1 and the given message. The
  // parent's own output is not redirected. The doubled backslashes make the parentheses literal in
  // the pattern.
  EXPECT_EXIT((dup2(2, 1), SET_MIN_MAX_T(C_HAZ, params(1, 1, 1), lo, hi)),
              ::testing::ExitedWithCode(1), "Error \\(funct\\): Internal error finding constraints");
  // 24 is the first value after the last rule, since the 24 constraint names take the codes 0 to
  // 23. It shows that an unknown code ends the run and does not return with the ends unset.
  EXPECT_EXIT((dup2(2, 1), SET_MIN_MAX_T(CONSTRAINT_TYPE(24), params(1, 1, 1), lo, hi)),
              ::testing::ExitedWithCode(1), "Error \\(funct\\): Internal error finding constraints");
}

}  // namespace
