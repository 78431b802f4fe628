// init_zav: the program records and the shared run state.
//
// - Expression nodes (FUNC_REC) and statement nodes (STATEMENT_TYPE) with
//   their kinds, the assignment record, the run result XRESULT, the node
//   constructor INIT_FUNC/RESIZE_FUNC. The parser builds them, the
//   interpreter, the likelihood code and the expression printer read them.
//   The statement constructors are in front/parse_nodes.h.
// - The interpreter variables that predefined settings share their storage
//   with (declared here once for all the code), and the run state that the
//   interpreter, estimation and help share (CURM, CUR_VARS, ...).
// - CREATE_INTERNAL_VARS, which makes every predefined symbol at start-up,
//   and IOERRCHECK, the fatal check after each file operation.
#pragma once
#include <unistd.h>  // before our enumeration: it defines X_OK as a macro

#include <cstdint>
#include <string_view>

// <unistd.h>'s X_OK (the execute test of access) would silently turn the run
// result X_OK below into 1 in every file that includes both; it is renamed.
#ifdef X_OK
constexpr int ACCESS_X_OK = X_OK;
#undef X_OK
#endif

#include "front/symbolt.h"
#include "platform/mstring.h"

// ---------------------------------------------------------------- nodes

enum PART_TYPES : uint8_t {
  P_UNDEF = 0,
  P_IDENT = 1,
  P_UFUNCTION = 2,
  P_ARRAY = 3,
  P_DATA = 4,
  P_DATAARRAY = 5,
  P_DERIVATIVE = 6,
  P_FINDMIN = 7,
  P_FINDZERO = 8,
  P_IFN = 9,
  P_IF = 10,
  P_INTEGRATE = 11,
  P_LEV = 12,
  P_LEVELDELTA = 13,
  P_PARAM = 14,
  P_PDATA = 15,
  P_PDF = 16,
  P_PHAZARD = 17,
  P_PPDF = 18,
  P_POSTASSIGN = 19,
  P_PREASSIGN = 20,
  P_PRODUCT = 21,
  P_QUANT = 22,
  P_QDF = 23,
  P_SUMMATION = 24,
  P_END = 25
};
constexpr PART_TYPES PART_FIRST = P_IDENT;  // PART_RANGE = P_IDENT..P_SUMMATION
constexpr PART_TYPES PART_LAST = P_SUMMATION;

// The names under which keyword tables and help know each kind, 1..24
// (entry 0 empty).
extern const char* const PART_INFO[P_END];

struct FUNC_REC;
using FUNC_PTR = FUNC_REC*;
struct STATEMENT_TYPE;
using STATEMENT_PTR = STATEMENT_TYPE*;

// One argument slot: an expression, or, where the node kind says so (the
// DATA, LEVEL, PREASSIGN and POSTASSIGN slots), a statement list. Exactly
// one of the two is set (or neither, for an optional slot left empty).
struct ARG_SLOT {
  FUNC_PTR F;
  STATEMENT_PTR S;
};

struct FUNC_REC {
  PART_TYPES FUNC;
  SYM_TYPE FTYPE;
  SYM_TYPE ATYPE;
  uint16_t SUBFUNC;
  SYM_PTR V;
  uint16_t NARGS;
  ARG_SLOT* ARG;    // NSLOTS + 1 slots, 1..NSLOTS used; nil when none
  uint16_t NSLOTS;  // slots really held: NARGS, except a P_PARAM node
                    // keeps NARGS 2 while it holds 2 + 2k slots
  uint8_t FAST;     // the evaluator's cached shape code (interp/funct.cpp),
                    // 0 until the node is first evaluated
};

// A new node: FUNC := part, SUBFUNC := the low 16 bits of the code, types
// S_UNDEF, V nil, nargs empty slots. Whatever F held is not freed.
void INIT_FUNC(int32_t subfunc, PART_TYPES part, uint16_t nargs, FUNC_PTR& f);
// Gives F nargs fresh empty slots (NARGS and NSLOTS := nargs); the former
// array is dropped, so use it only on a node without arguments yet.
void RESIZE_FUNC(uint16_t nargs, FUNC_PTR& f);

// ---------------------------------------------------------------- statements

enum STATEMENTS : uint8_t {
  ST_UNDEF = 0,
  ST_ASSIGN,
  ST_VAR_DEF,
  ST_CALLPROC,
  ST_IF,
  ST_REPEAT,
  ST_WHILE,
  ST_FOR,
  ST_COMPOUND,
  ST_PROFILEBEGIN,
  ST_PROFILENEXT,
  ST_BREAK_,
  ST_CONTINUE,
  ST_EXIT,
  ST_DATA,
  ST_MODEL,
  ST_PLOT,
  ST_MULTIPLOT,
  ST_CURVE,
  ST_PROC_DEFINE,
  ST_FUNC_DEFINE,
  ST_CALL_USERPROC,
  ST_LAST
};

enum FOR_STYLE : uint8_t { FOR_SIMPLE = 0, FOR_ARRAY = 1, FOR_STEP = 2, FOR_STEPS = 3 };

enum XRESULTS : uint8_t { X_OK = 0, X_BREAK = 1, X_CONTINUE = 2, X_EXIT = 3 };
using XRESULT = XRESULTS;

// One assignment or declaration.
struct ASS_TYPE {
  int32_t LINE;
  FUNC_PTR SYF;   // the target node
  FUNC_PTR FUNC;  // the value; nil for a declaration without one
};
using ASS_PTR = ASS_TYPE*;

// Records of other modules that statements carry.
struct DATA_VARS_TYPE;  // the data-set template and data sets
using DATA_VARS_PTR = DATA_VARS_TYPE*;
struct MODEL_TYPE;      // a MODEL statement
using MODEL_PTR = MODEL_TYPE*;
struct CURVE_TYPE;      // a CURVE statement
using CURVE_PTR = CURVE_TYPE*;

// One statement. The variant part is selected by WHATSTA; the fields of
// different kinds share storage.
struct STATEMENT_TYPE {
  int32_t LINENO;
  int32_t COL;
  STATEMENT_PTR NEXT;
  STATEMENTS WHATSTA;
  union {
    struct {  // ST_ASSIGN
      ASS_PTR ASS;
    };
    struct {  // ST_CALLPROC
      uint8_t PROC;
      FUNC_PTR PROCARGS;
    };
    struct {  // ST_IF
      FUNC_PTR IFFUNC;
      STATEMENT_PTR S_IF;
      STATEMENT_PTR S_ELSE;
    };
    struct {  // ST_REPEAT, ST_WHILE
      FUNC_PTR WR_FUNC;
      STATEMENT_PTR S_WHILE;
    };
    struct {  // ST_FOR
      SYM_PTR X;
      FUNC_PTR FOR_INIT;
      FOR_STYLE STYLE;
      FUNC_PTR FOR_END;
      FUNC_PTR FOR_STEP;
      STATEMENT_PTR SFOR;
      bool PFOR;
    };
    struct {  // ST_COMPOUND
      STATEMENT_PTR S;
      bool PARALLEL;
    };
    struct {  // ST_PROFILEBEGIN
      FUNC_PTR SIZE;
      STATEMENT_PTR S2;
    };
    struct {  // ST_DATA
      DATA_VARS_PTR D;
    };
    struct {  // ST_MODEL
      MODEL_PTR M;
    };
    struct {  // ST_PLOT
      FUNC_PTR PRESTR;
      STATEMENT_PTR S_PLOT;
    };
    struct {  // ST_MULTIPLOT
      FUNC_PTR MPX;
      FUNC_PTR MPY;
      STATEMENT_PTR S_MP;
    };
    struct {  // ST_CURVE
      CURVE_PTR CU;
    };
    struct {  // ST_PROC_DEFINE, ST_FUNC_DEFINE
      TABLE_PTR STABLE;
      uint16_t NARGS;
      SYM_PTR* FARGS;  // formal parameters, 1..NARGS
      SYM_PTR RETV;
      STATEMENT_PTR UPROC;
    };
    struct {  // ST_CALL_USERPROC
      SYM_PTR PROCP;
      FUNC_PTR PROCUARGS;
    };
  };
};

// ---------------------------------------------------------------- start-up

// Clears the run state and creates every predefined symbol in the global
// table, in listing order. Runs once, after INIT_MATH and INIT_GLOBAL_TABLE.
void CREATE_INTERNAL_VARS();
// The default GNUPLOTINIT text for an operating-system name.
MSTRING gnuplot_init_text(std::string_view os);

// code 0 does nothing; any other code is the fatal run-time error
// text1 + " " + text2 + " : " + ERROR_STR(code).
void IOERRCHECK(int16_t code, std::string_view text1, std::string_view text2);

// ---------------------------------------------------------------- run state

extern SYM_PTR TRUE_SYM;    // the constants TRUE and FALSE (literals)
extern SYM_PTR FALSE_SYM;
extern MODEL_PTR CURM;      // the current model, nil outside MODEL
extern DATA_VARS_PTR HEAD_VARS;  // first data set of the run
extern DATA_VARS_PTR CUR_VARS;   // the newest data set
extern int32_t TMP_N_OBS;   // the newest set's observation count
extern int32_t MODELNUMBER; // MODEL statements parsed so far
extern int32_t RUNNUMBER;   // run entries of the model being parsed
extern bool CALCMODE;       // calculator mode is running
extern MSTRING TERMFILENAME;  // termination-file name, empty until a MODEL
extern SYM_PTR GLOBALPROFILE; // the PROFILE array

// ---------------------------------------------------------------- settings
// The storage of the shared predefined symbols (the setting's name, or the
// variable named in brackets). DATA_IDX and DEBUG_S live in symbolt.h; the
// sentinels, SYMBOLINFIN and SECONDSPERDAY in numeric/mathlib.h; RANDSEED
// in numeric/problib.h; the text files with their owners.

// INTEGER
extern int32_t PRINT;            // [ITERATION_PRINT]
extern int32_t CREATE_OBS;
extern int32_t MAXITER;
extern int32_t MAXTIME;
extern int32_t MAXEVALS;
extern int32_t MINIMUM_ITS;
extern int32_t FIND_MAXITS;
extern int32_t SA_ADJ_CYCLES;
extern int32_t SA_STEPS;
extern int32_t SA_EPS_NUMBER;
extern int32_t GLOBALPROFILEIDX; // [PROFILE_INDEX]
extern int32_t PLOTPOINTS;
extern int32_t REALWIDTH;
extern int32_t REALDECIMALS;
extern int32_t COMPLEXWIDTH;
extern int32_t COMPLEXDECIMALS;
extern int32_t BRENT_ITS;
extern int32_t INTEGRATE_N;
extern int32_t INTEGRATE_METHOD;
extern int32_t DEBUG;
extern int32_t LINE_NUMB;
extern int32_t N_OBS;
extern int32_t DROPPED_OBS;
extern int32_t TOTAL_OBS;
extern int32_t N_VARS;
extern int32_t MAX_CHILDREN;
extern int32_t WAIT_ON_CHILD;
extern int32_t DX_MAXITS;
extern int32_t FREE_PARAMS;
extern int32_t CONVERGE_FLAG;
extern int32_t ITERATIONS;
extern int32_t EVALS;
extern int32_t VCV_EVALS;
extern int32_t CI_EVALS;

// REAL
extern double DIFF_DX;
extern double STOPEPS;           // [EPSILON]
extern double FIND_EPS;
extern double DFTIMEO;
extern double DFTIMEC;
extern double DIST_DX_SCALE;
extern double SA_COOLING;
extern double SA_TEMPERATURE;
extern double SA_STEPLENGTH;
extern double SA_STEPLENGTH_ADJ;
extern double SA_ADJ_LOWERBOUND;
extern double GLOBALPROFILETIME; // [PROFILE_TIME]
extern double IC_SAMPLE_SIZE;
extern double DIST_T_ERR;        // [DIST_ERR_C]
extern double MPLOTXSCALE;
extern double MPLOTYSCALE;
extern double BRENT_MAGIC;
extern double LARGE_ZERO;
extern double RADIANSPERDEGREE;
extern double DEGREESSPERRADIAN;
extern double INTEGRATE_TOL;
extern double SMALLEST_NUMBER;
extern double MACHINE_EPSILON;
extern double SQRT_EPSILON;
extern double LARGEST_LIKELIHOOD;
extern double SMALLEST_LIKELIHOOD;
extern double LARGEST_LLIKELIHOOD;
extern double SMALLEST_LLIKELIHOOD;
extern double DX_START;
extern double DX_TOOBIG;
extern double DX_TOOSMALL;
extern double SIMPLEX_ALPHA;
extern double SIMPLEX_BETA;
extern double SIMPLEX_GAMMA;
extern double LOGLIK;            // [LOGLIKELIHOOD]
extern double DELTA_LL;

// BOOLEAN
extern bool TERMFILE;
extern bool SA_ALT_ADJUSTMENT;
extern bool BATCHMODE;           // stored in platform/hardware.cpp
extern bool AIC_SELECT;
extern bool AICC_SELECT;
extern bool BIC_SELECT;
extern bool ALT_LOGISTIC;
extern bool ALT_QUANTILE;        // [ALT_VQUANTILE]
extern bool EXP_HAZARD;
extern bool READSTARTFILE;
extern bool WRITESTARTFILE;
extern bool VERBOSE;
extern bool PRINT_REDUCED;
extern bool DEBUG_X;             // [DEBUG_EXEC]; stored in platform/hardware.cpp
extern bool DEBUG_E;             // [DEBUG_ECHO]
extern bool DEBUG_P;             // [DEBUG_PARSE]
extern bool DEBUG_D;             // [DEBUG_DATA]
extern bool INT_DEBUG;           // [DEBUG_INT]
extern bool DEBUG_L;             // [DEBUG_LIK]
extern bool PARSEONLY;           // [PARSE_ONLY]
extern bool NOTSING;             // [INVERT_FLAG]

// The command line's switches, set by the driver (app/zav.cpp) alone: -q, -I,
// the argument the scanner reads as program text (0: files) and the program's
// arguments after its file's name. Both counts are 32 bits wide, so a program
// is handed every one of its arguments.
extern bool QUIETMODE;           // -q: no header line
extern MSTRING INCLUDEPATH;      // -I: directories searched for program and INCLUDE files
extern int32_t COMMANDLINEEXE;
extern int32_t ARGCOUNT;

// STRING (language strings: the symbol's element is the record itself)
extern STRING_TYPE MULTIPLOTINIT;
extern STRING_TYPE READDELIMITERS;
extern STRING_TYPE WRITEDELIMITER;
