// The shared name tables: parameter forms, data-function modes and gnuplot
// plot styles. The scanner's name tables, the MODEL parser's parameter
// defaults, the plot writer's WITH check and the help read them.
#include "front/init_zav_forms.h"

const FORM_INFO_REC FORM_INFO[FORM_LAST + 1] = {
    // NAME          MINV MAXV   (-2 -inf, -1 minus one, 0 zero, 1 one, 2 +inf)
    {"",               0,  0},  // FORM_UDF: no form
    {"ADD",           -2,  2},
    {"DIVIDE",        -2,  2},
    {"EXCESS",        -2,  2},
    {"EXPADD",         0,  2},
    {"FISHER",        -1,  1},
    {"FISHERINV",     -2,  2},
    {"INVADD",        -2,  2},
    {"INVERT",        -2,  2},
    {"INVLOGLIN",     -2,  2},
    {"INVMULTIPLY",   -2,  2},
    {"LOGISTIC",      -2,  2},
    {"LOGIT",          0,  1},
    {"LOGLIN",        -2,  2},
    {"MULTIPLY",      -2,  2},
    {"NUMBER",        -2,  2},  // FORM_REAL
    {"POWER",         -2,  2},
    {"POWEREXP",      -2,  2},
};

const char* const DATF_STR[DATF_END] = {
    "",  // DATF_UDF: no mode
    "SUMLL", "SUM", "SUMMATION", "PROD", "PRODUCT",
};

const WITH_INFO_REC WITH_INFO[WITH_LAST + 1] = {
    // NAME              THREEOK MINE MAXE
    {"",                 false,  0,   0},  // filler
    {"boxerrorbars",     false,  2,   4},
    {"boxes",            false,  0,   0},
    {"boxxyerrorbars",   false,  2,   5},
    {"candlesticks",     false,  5,   5},
    {"dots",             true,   0,   0},
    {"errorbars",        false,  1,   2},
    {"financebars",      false,  5,   5},
    {"fsteps",           false,  0,   0},
    {"histeps",          false,  0,   0},
    {"impulses",         true,   0,   0},
    {"lines",            true,   0,   0},
    {"linespoints",      true,   0,   0},
    {"points",           true,   0,   0},
    {"steps",            false,  0,   0},
    {"vector",           true,   2,   2},
    {"xerrorbars",       false,  1,   2},
    {"xyerrorbars",      false,  2,   4},
    {"yerrorbars",       false,  1,   2},
};
