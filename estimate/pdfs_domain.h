// pdfs_domain: the table of every law's parameter domain (DF_DOMAIN), a
// constant the dispatchers (pdfs_std.cpp) and the row kernels
// (likelihood_flat.cpp) read at compile time, so the test of a law's
// parameters before its functions costs a comparison or two per call.
// What they give outside the domain is pdfs_domain.cpp's; pdfs.h says how.
#pragma once
#include <cstdint>

#include "front/init_zav_df.h"

struct df_domain_row {
  uint8_t pos = 0, nonneg = 0, prob = 0, mass = 0;  // bit j for slot j
  uint8_t loc = 0;             // the location slot of a point mass
  const char* word = nullptr;  // the parameter's name where not its help class
  constexpr df_domain_row() = default;
  // rules: a character per slot from 1: '-' any, 'P' above 0, 'N' at or
  // above 0, 'M' a point mass at slot loc where 0, 'R' a proportion.
  constexpr df_domain_row(const char* rules, uint8_t at = 0, const char* name = nullptr) : loc(at), word(name) {
    for (int j = 1; rules[j - 1] != 0; j++) {
      const uint8_t b = uint8_t(1u << j);
      switch (rules[j - 1]) {
        case 'P': pos |= b; break;
        case 'M': pos |= b, mass |= b; break;
        case 'N': nonneg |= b; break;
        case 'R': prob |= b; break;
        default: break;
      }
    }
  }
};

// One row per distribution code, in DF_TYPES order. The rules per slot
// (df_domain_row): '-' any number, 'P' above 0, 'N' at or above 0 (0 a
// limit the family's functions take themselves), 'M' at or above 0 with 0
// the point mass at the location slot (the second column), 'R' a
// proportion. Slots the help bounds but whose formulas hold beyond it keep
// what they give (a lognormal location below 0, a Gompertz age term below
// 0, a Polya-Eggenberger contagion below 0, counts).
inline constexpr df_domain_row DF_DOMAIN[DF_END] = {
    /* DF_UNDEF             */ {""},
    /* DF_ALPHA             */ {"-N"},
    /* DF_ARCSINE           */ {""},
    /* DF_ASYMPTOTICRANGE   */ {"-M", 1},
    /* DF_ATRESIA           */ {""},
    /* DF_BERNOULLITRIAL    */ {"R"},
    /* DF_BETA              */ {"PP"},
    /* DF_BINOMIAL          */ {"R"},
    /* DF_BIRNBAUMSAUNDERS  */ {"NP"},
    /* DF_BIVNORMAL         */ {""},
    /* DF_CAUCHY            */ {"-M", 1},
    /* DF_CHI               */ {"-NN"},
    /* DF_CHISQUARED        */ {"NN"},
    /* DF_COMPOUNDEXTREME   */ {"NPN"},
    /* DF_DANIELS           */ {""},
    /* DF_DISK              */ {"-N"},
    /* DF_EXPO              */ {"N"},
    /* DF_F                 */ {"PP"},
    /* DF_FAILED            */ {""},
    /* DF_FDEPLETE          */ {""},
    /* DF_FL2PT             */ {"RNN"},
    /* DF_FOLDEDNORMAL      */ {"-P"},
    /* DF_GAMMA             */ {"NN"},
    /* DF_GAMMAFRAIL        */ {"NN"},
    /* DF_GAUSSIAN          */ {"-M", 1, "spread"},
    /* DF_GENGAMMA          */ {"NNN"},
    /* DF_GENGUMBEL         */ {"NPN"},
    /* DF_GEOMETRIC         */ {"R"},
    /* DF_GOMPERTZ          */ {"N-"},
    /* DF_GUMBEL            */ {"-M", 1},
    /* DF_HORSESHOE         */ {"-N-"},
    /* DF_HYPERBOLICSECANT  */ {"-M", 1},
    /* DF_HYPERGEOMETRIC    */ {""},
    /* DF_HYPER2EXP         */ {"RNN"},
    /* DF_HYPO2EXP          */ {"NN"},
    /* DF_IMMUNE            */ {""},
    /* DF_INVBETA1          */ {"PPN"},
    /* DF_INVBETA2          */ {"PPP"},
    /* DF_INVCHI            */ {"NP"},
    /* DF_INVGAMMA          */ {"NN"},
    /* DF_INVGAUSSIAN       */ {"NN"},
    /* DF_LAPLACE           */ {"-M", 1},
    /* DF_LARGEEXTREME1     */ {"-M", 1},
    /* DF_LARGEEXTREME2     */ {"-NN"},
    /* DF_LINEARHAZ         */ {"NN"},
    /* DF_LNGAMMA           */ {"-PN"},
    /* DF_LNLOGISTIC        */ {"-NN"},
    /* DF_LNNORMAL          */ {"-P"},
    /* DF_LOGISTIC          */ {"-M", 1},
    /* DF_LOGNORMAL         */ {"-P"},
    /* DF_LOGSERIES_        */ {"R"},
    /* DF_LOWMAX            */ {"--N"},
    /* DF_MAKEHAM           */ {"NN"},
    /* DF_MAXWELL           */ {"-N"},
    /* DF_MIXMAKEHAM        */ {"RNNN"},
    /* DF_NEGBINOMIAL       */ {"R"},
    /* DF_NEGHYPERGEOMETRIC */ {"R"},
    /* DF_NORMAL            */ {"-M", 1, "spread"},
    /* DF_PARETO            */ {"NN"},
    /* DF_PASCAL            */ {"R"},
    /* DF_POISSON           */ {"N", 0, "mean"},
    /* DF_POLYAEGGENBERGER  */ {"R"},
    /* DF_POWERFUNCTION     */ {"--N"},
    /* DF_RAISEDCOSINE      */ {""},
    /* DF_RANDOMWALK        */ {"NN"},
    /* DF_RAYLEIGH          */ {"N"},
    /* DF_RECTANGULAR       */ {""},
    /* DF_REVPOWERFUNCTION  */ {"--N"},
    /* DF_RINGINGEXP0       */ {"-N"},
    /* DF_RINGINGEXP180     */ {"-N"},
    /* DF_SHIFTEXP          */ {"-M", 1},
    /* DF_SHIFTGAMMA        */ {"-NN"},
    /* DF_SHIFTLOGNORMAL    */ {"-NP"},
    /* DF_SHIFTWEIBULL      */ {"-NN"},
    /* DF_SILER             */ {"N-NN"},
    /* DF_SMALLEXTREME1     */ {"-M", 1},
    /* DF_SMALLEXTREME2     */ {"--N"},
    /* DF_STERILE           */ {""},
    /* DF_STUDENTT          */ {"P"},
    /* DF_SUBBOTIN          */ {"-NP"},
    /* DF_THOMAS            */ {"PP"},
    /* DF_UNIFORM           */ {""},
    /* DF_VONMISES          */ {""},
    /* DF_WEIBULL           */ {"NP"},
    /* DF_ZIPF              */ {"N"},
};
