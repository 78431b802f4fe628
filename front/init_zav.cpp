// init_zav: the node constructor, the part names, IOERRCHECK and the storage
// of the shared run state and settings (see init_zav.h). The predefined
// symbols themselves are made in init_zav_syms.cpp.
#include "front/init_zav.h"

#include <cstdlib>
#include <cstring>

#include "platform/hardware.h"
#include "platform/textfile.h"
#include "numeric/mathlib.h"

// ---------------------------------------------------------------- nodes

const char* const PART_INFO[P_END] = {
    "",          "IDENTIFIER", "FUNCTION",   "ARRAY",     "DATA",      "DATAARRAY",
    "DERIVATIVE", "FINDMIN",   "FINDZERO",   "FUNCTION",  "IF",        "INTEGRATE",
    "LEVEL",     "LEVELDELTA", "PARAM",      "PDATA",     "PDF",       "PHAZARD",
    "PPDF",      "POSTASSIGN", "PREASSIGN",  "PRODUCT",   "QUANTILE",  "QDF",
    "SUMMATION"};

void INIT_FUNC(int32_t subfunc, PART_TYPES part, uint16_t nargs, FUNC_PTR& f) {
  f = static_cast<FUNC_PTR>(std::calloc(1, sizeof(FUNC_REC)));
  if (f == nullptr) ZAV_RUNFAULT(FAULT_NO_MEMORY);
  f->FUNC = part;
  f->SUBFUNC = uint16_t(uint32_t(subfunc) & 0xFFFFu);
  f->FTYPE = S_UNDEF;
  f->ATYPE = S_UNDEF;
  f->V = nullptr;
  RESIZE_FUNC(nargs, f);
}

void RESIZE_FUNC(uint16_t nargs, FUNC_PTR& f) {
  f->NARGS = nargs;
  f->NSLOTS = nargs;
  if (nargs == 0) {
    f->ARG = nullptr;
    return;
  }
  f->ARG = static_cast<ARG_SLOT*>(std::calloc(size_t(nargs) + 1, sizeof(ARG_SLOT)));
  if (f->ARG == nullptr) ZAV_RUNFAULT(FAULT_NO_MEMORY);
}

// ---------------------------------------------------------------- I/O check

void IOERRCHECK(int16_t code, std::string_view text1, std::string_view text2) {
  if (code == 0) return;
  MSTRING m = MSTRING(text1) + " " + text2 + " : " + ERROR_STR(code);
  if (code == 101) {
    TF_NOTE_REPORTED();
    // The code's text says only that a write failed: the system's reason
    // follows it (a full disk, a pipe whose reader has gone, a size limit).
    if (int e = TF_LAST_WRITE_ERRNO()) m += MSTRING(" (") + std::strerror(e) + ")";
  }
  FATALERROR(E_RUN, m);
}

// ---------------------------------------------------------------- run state

SYM_PTR TRUE_SYM = nullptr;
SYM_PTR FALSE_SYM = nullptr;
MODEL_PTR CURM = nullptr;
DATA_VARS_PTR HEAD_VARS = nullptr;
DATA_VARS_PTR CUR_VARS = nullptr;
bool DATA_SQUASH = false;
int32_t TMP_N_OBS = 0;
int32_t MODELNUMBER = 0;
int32_t RUNNUMBER = 0;
bool CALCMODE = false;
MSTRING TERMFILENAME;
SYM_PTR GLOBALPROFILE = nullptr;

// ---------------------------------------------------------------- settings
// Defaults are given by CREATE_INTERNAL_VARS, not here.

int32_t PRINT, CREATE_OBS, MAXITER, MAXTIME, MAXEVALS, MINIMUM_ITS, FIND_MAXITS;
int32_t SA_ADJ_CYCLES, SA_STEPS, SA_EPS_NUMBER, GLOBALPROFILEIDX, PLOTPOINTS;
int32_t REALWIDTH, REALDECIMALS, COMPLEXWIDTH, COMPLEXDECIMALS, BRENT_ITS;
int32_t INTEGRATE_N, INTEGRATE_METHOD, DEBUG, LINE_NUMB, N_OBS, DROPPED_OBS, TOTAL_OBS;
int32_t N_VARS, MAX_CHILDREN, WAIT_ON_CHILD, DX_MAXITS, FREE_PARAMS, CONVERGE_FLAG;
int32_t ITERATIONS, EVALS, VCV_EVALS, CI_EVALS;

double DIFF_DX, STOPEPS, FIND_EPS, DFTIMEO, DFTIMEC, DIST_DX_SCALE, SA_COOLING;
double SA_TEMPERATURE, SA_STEPLENGTH, SA_STEPLENGTH_ADJ, SA_ADJ_LOWERBOUND;
double GLOBALPROFILETIME, IC_SAMPLE_SIZE, DIST_T_ERR, MPLOTXSCALE, MPLOTYSCALE;
double BRENT_MAGIC, LARGE_ZERO, RADIANSPERDEGREE, DEGREESSPERRADIAN, INTEGRATE_TOL;
double SMALLEST_NUMBER, MACHINE_EPSILON, SQRT_EPSILON, LARGEST_LIKELIHOOD;
double SMALLEST_LIKELIHOOD, LARGEST_LLIKELIHOOD, SMALLEST_LLIKELIHOOD, DX_START;
double DX_TOOBIG, DX_TOOSMALL, SIMPLEX_ALPHA, SIMPLEX_BETA, SIMPLEX_GAMMA, LOGLIK;
double DELTA_LL;

// BATCHMODE and DEBUG_X are stored in platform/hardware.cpp, which reads them.
bool TERMFILE, SA_ALT_ADJUSTMENT, AIC_SELECT, AICC_SELECT, BIC_SELECT;
bool ALT_LOGISTIC, ALT_QUANTILE, EXP_HAZARD, READSTARTFILE, WRITESTARTFILE, VERBOSE;
bool PRINT_REDUCED, DEBUG_E, DEBUG_P, DEBUG_D, INT_DEBUG, DEBUG_L, PARSEONLY;
bool NOTSING;

bool QUIETMODE = false;
MSTRING INCLUDEPATH;
int32_t COMMANDLINEEXE = 0;
int32_t ARGCOUNT = 0;

STRING_TYPE MULTIPLOTINIT, READDELIMITERS, WRITEDELIMITER;
