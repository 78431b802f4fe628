// init_zav, predefined symbols: CREATE_INTERNAL_VARS makes every setting,
// named constant and result variable of the global table at start-up.
//
// The rows below are in creation order. That order is what table listings
// show (newest first within each hash chain), so a row must not move. A
// shared row's variable gets its default first and the symbol is then bound
// to it (EQUIV_INTERNAL_*); an own row is made with SET_INTERNAL_*.
#include <cmath>
#include <string_view>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/files.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"

// Builds the default text of the GNUPLOTINIT row: the terminal command for the system name, then a
// fixed tail. For "Win64" the result is "set terminal windows; reset; set style data lines; set
// autoscale; set nokey".
MSTRING gnuplot_init_text(std::string_view os) {
  // The leading semicolon ends the "set terminal" command that this text is appended to. reset has
  // to precede the other settings, because gnuplot's reset returns such options to their defaults
  // and would undo them; it leaves the terminal as chosen.
  static const char* const tail = "; reset; set style data lines; set autoscale; set nokey";
  using namespace std::literals;
  // x11 stays in force for each name that none of the tests below matches, so an unknown system
  // still gets a complete command.
  const char* term = "x11";
  // The names are compared whole and with case, so "windows" or "Windows 10" would fall through to
  // x11.
  if (os == "DOS"sv || os == "Windows"sv || os == "OS2"sv || os == "Win32"sv || os == "Win64"sv)
    term = "windows";
  else if (os == "Apollo"sv)
    term = "apollo";
  else if (os == "Macintosh"sv)
    term = "macintosh";
  // Starting from an MSTRING makes each + a string concatenation; the pieces are plain char
  // pointers, which cannot be added to each other.
  return MSTRING("set terminal ") + term + tail;
}

namespace {

// Selects the path a row takes through make. OWN and SHARED differ in where the value lives,
// ARRAY1 serves the PROFILE row, and LAST_CONST serves TRUE and FALSE, whose symbols are also kept
// in global pointers. A new kind needs its own case in make, or its rows create nothing.
enum row_kind : uint8_t { OWN, SHARED, ARRAY1, LAST_CONST };

// One table row in flat form. For OWN and SHARED rows, type tells which of i, r, b and s holds the
// default, and the other value fields are fillers. var has lost its type, so type must agree with
// the object it points to, because make casts it back on the strength of type alone. s is only a
// view: its text has to stay alive until make has handled the row.
struct sym_row {
  const char* name;
  SYM_TYPE type;
  row_kind kind;
  SPECIAL_TYPE flags;
  void* var;  // a SHARED row's storage
  int32_t i;
  double r;
  bool b;
  std::string_view s;
};

// The flag set of the rows for constants; a row that passes no flags gets SP_NONE.
constexpr SPECIAL_TYPE C = SPSET(SP_CONST);

// Taking the variable by typed reference is what makes the later cast in make correct, since only
// an int32_t can be paired with S_INTEGER here. The default is copied into the row at once, so a
// variable passed as its own default, such as SECONDSPERDAY, simply gets its present value back.
sym_row shI(const char* n, int32_t& v, int32_t d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_INTEGER, SHARED, f, &v, d, 0, false, {}};
}
sym_row shR(const char* n, double& v, double d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_REAL_, SHARED, f, &v, 0, d, false, {}};
}
sym_row shB(const char* n, bool& v, bool d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_BOOL, SHARED, f, &v, 0, 0, d, {}};
}
// Takes no flags, unlike the other shared helpers with a default, so a shared string row is always
// SP_NONE. The default is kept as a view and converted only in make.
sym_row shS(const char* n, STRING_TYPE& v, std::string_view d) {
  return {n, S_STRING, SHARED, SP_NONE, &v, 0, 0, false, d};
}
// A file has no default value: the zeros are fillers, and make binds the variable without writing
// to it.
sym_row shF(const char* n, TEXT_FILE& v) { return {n, S_FILE, SHARED, SP_NONE, &v, 0, 0, false, {}}; }
// var stays null because an own row has no C++ variable behind it; the OWN branch of make never
// reads it.
sym_row ownI(const char* n, int32_t d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_INTEGER, OWN, f, nullptr, d, 0, false, {}};
}
sym_row ownR(const char* n, double d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_REAL_, OWN, f, nullptr, 0, d, false, {}};
}
sym_row ownB(const char* n, bool d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_BOOL, OWN, f, nullptr, 0, 0, d, {}};
}
// Keeps a view of the text, not a copy. Literals last for the whole program, but computed text
// must sit in a named string that outlives the loop over the rows.
sym_row ownS(const char* n, std::string_view d, SPECIAL_TYPE f = SP_NONE) {
  return {n, S_STRING, OWN, f, nullptr, 0, 0, false, d};
}

// Turns one row into a symbol, first by kind and then by type. Each call creates its symbol
// immediately, so the order of calls is the creation order.
void make(const sym_row& w) {
  switch (w.kind) {
    case OWN:
      switch (w.type) {
        case S_INTEGER: SET_INTERNAL_I(w.name, w.i, w.flags); break;
        case S_REAL_: SET_INTERNAL_R(w.name, w.r, w.flags); break;
        case S_BOOL: SET_INTERNAL_B(w.name, w.b, w.flags); break;
        // Every type other than integer, real and boolean is treated as a string here, so an own
        // row of another type, such as a file, would need a case of its own.
        default: SET_INTERNAL_S(w.name, w.s, w.flags); break;
      }
      return;
    case SHARED:
      switch (w.type) {
        case S_INTEGER:
          *static_cast<int32_t*>(w.var) = w.i;
          // The variable itself is handed over, not its value, with the default already stored in
          // it. Two names may be bound to one variable: INFINITY and oo both use INFPATTERN.
          EQUIV_INTERNAL_I(w.name, *static_cast<int32_t*>(w.var), w.flags);
          break;
        case S_REAL_:
          *static_cast<double*>(w.var) = w.r;
          EQUIV_INTERNAL_R(w.name, *static_cast<double*>(w.var), w.flags);
          break;
        case S_BOOL:
          *static_cast<bool*>(w.var) = w.b;
          EQUIV_INTERNAL_B(w.name, *static_cast<bool*>(w.var), w.flags);
          break;
        case S_STRING: {
          STRING_TYPE& v = *static_cast<STRING_TYPE*>(w.var);
          // A STRING_TYPE is filled through MKSSTRING from the row's view, where the numeric types
          // need only an assignment.
          MKSSTRING(w.s, v);
          EQUIV_INTERNAL_S(w.name, v, w.flags);
          break;
        }
        // The file rows arrive here. Their address is passed on untyped, and the file's state is
        // left as it was.
        default: EQUIV_INTERNAL_F(w.name, w.var, w.flags); break;
      }
      return;
    case ARRAY1:
      // The array is kept in GLOBALPROFILE as well as under its name, and its element 1 starts at
      // zero. The row's flags and value fields are not used.
      GLOBALPROFILE = MAKE_R_ARRAY(w.name, 1, 1);
      PUT_R_VALUE(GLOBALPROFILE, 1, 0.0);
      return;
    case LAST_CONST: {
      // The symbol must exist before its value can be put into it. w.b then serves twice, as the
      // stored value and as the choice between TRUE_SYM and FALSE_SYM, so the TRUE row sets
      // TRUE_SYM. The flags come from C directly, not from the row.
      SYM_PTR s = DIMENSIONP(w.name, S_BOOL, nullptr, C);
      PUT_B_VALUE(s, 1, w.b);
      (w.b ? TRUE_SYM : FALSE_SYM) = s;
      return;
    }
  }
}

}  // namespace

// Resets the run state, computes the defaults that depend on the machine or system, then builds
// the table and passes it to make row by row. Several defaults are read from globals such as OS,
// OSSEP, GNUPLOTNAME, INFPATTERN and LNINFIN, which must hold their values before this call.
void CREATE_INTERNAL_VARS() {
  // Run state: quiet mode off, no include path, no model, no data sets,
  // counters at 0. (The parser's, plot writer's and inspector's own switches
  // start cleared as globals of their modules; the sets of valid codes are
  // constants of the tables.)
  QUIETMODE = false;
  INCLUDEPATH = MSTRING();
  CURM = nullptr;
  HEAD_VARS = nullptr;
  CUR_VARS = nullptr;
  DATA_SQUASH = false;
  TMP_N_OBS = 0;
  MODELNUMBER = 0;
  RUNNUMBER = 0;
  CALCMODE = false;
  TERMFILENAME = MSTRING();
  USERDEBUG = false;

  // This and the next two strings are named locals because the table keeps only views of them; a
  // temporary would be destroyed before make reads its text.
  const MSTRING gnuinit = gnuplot_init_text(OS.view());
  const MSTRING ossep(OSSEP);
  const MSTRING osversion = REALSTRING(OSVERSION(), 1, -2);
  // The source of all four likelihood limits: this value, its reciprocal, its logarithm and the
  // negated logarithm. The log range is therefore symmetric: a limit near 1e307 gives a smallest
  // likelihood near 1e-307 and logarithms near +706.9 and -706.9.
  const double largest_lik = INFPATTERN / 10;
  // The log guard is continuous: a likelihood is replaced only where its
  // logarithm would lie below SMALLEST_LLIKELIHOOD (about 1e-307).
  const double smallest_lik = std::exp(-std::log(largest_lik));
  // LOW_DEFAULT is the negative of this value. Halving keeps the distance between the two default
  // bounds at exp(LNINFIN), where unhalved bounds would lie twice as far apart.
  const double high_default = std::exp(LNINFIN) / 2;

  // Built anew on each call, since some defaults are known only at run time, such as the gnuplot
  // text and GETMAXCHILDREN().
  const sym_row rows[] = {
      shB("SYMBOLINFIN", SYMBOLINFIN, SYMBOLINFIN),
      shI("ITERATION_PRINT", PRINT, 0),
      shI("CREATE_OBS", CREATE_OBS, 0),
      shR("DIFF_DX", DIFF_DX, 0.001),
      shI("MAXITER", MAXITER, 100),
      shI("MAXTIME", MAXTIME, 0),
      shI("MAXEVALS", MAXEVALS, 100000),
      shR("EPSILON", STOPEPS, 1e-5),
      shI("MINIMUM_ITS", MINIMUM_ITS, 1),
      shI("FIND_MAXITS", FIND_MAXITS, 100),
      shR("FIND_EPS", FIND_EPS, 1e-5),
      shR("DFTIMEO", DFTIMEO, 0),
      shR("DFTIMEC", DFTIMEC, 0),
      shR("DIST_DX_SCALE", DIST_DX_SCALE, 0.25),
      shB("TERMFILE", TERMFILE, false),
      shR("SA_COOLING", SA_COOLING, 0.85),
      shI("SA_ADJ_CYCLES", SA_ADJ_CYCLES, 20),
      shI("SA_STEPS", SA_STEPS, 5),
      shR("SA_TEMPERATURE", SA_TEMPERATURE, 1000),
      shI("SA_EPS_NUMBER", SA_EPS_NUMBER, 4),
      shR("SA_STEPLENGTH", SA_STEPLENGTH, 1),
      shR("SA_STEPLENGTH_ADJ", SA_STEPLENGTH_ADJ, 2),
      shR("SA_ADJ_LOWERBOUND", SA_ADJ_LOWERBOUND, 0.4),
      shB("SA_ALT_ADJUSTMENT", SA_ALT_ADJUSTMENT, false),
      shB("BATCHMODE", BATCHMODE, false),
      {"PROFILE", S_REAL_, ARRAY1, SP_NONE, nullptr, 0, 0, false, {}},
      shI("PROFILE_INDEX", GLOBALPROFILEIDX, 0),
      shR("PROFILE_TIME", GLOBALPROFILETIME, 0),
      shB("AIC_SELECT", AIC_SELECT, false),
      shB("AICC_SELECT", AICC_SELECT, false),
      shB("BIC_SELECT", BIC_SELECT, false),
      shR("IC_SAMPLE_SIZE", IC_SAMPLE_SIZE, 0),
      ownB("INFO_METHOD1", true),
      ownB("INFO_METHOD2", false),
      ownR("EULERSC", EULERSC, C),
      ownR("PLANCKSC", PLANCKSC, C),
      ownR("PLACNKINV2PI", PLANCKINV2PI, C),
      ownR("AVOGADROSN", AVOGADROSN, C),
      ownR("ATOMICMASSU", ATOMICMASSU, C),
      ownR("BOHRMAGNETON", BOHRMAGNETON, C),
      ownR("BOHRRADIUS", BOHRRADIUS, C),
      ownR("BOLTZMANNSC", BOLTZMANNSC, C),
      ownR("RYDBERGC", RYDBERGC, C),
      ownR("LIGHTC", LIGHTC, C),
      ownR("UNIVERSALGASC", UNIVERSALGASC, C),
      ownR("GRAVITATIONALC", GRAVITATIONALC, C),
      ownR("LOG_10", LN10, C),
      ownI("MAXINT", 2147483647, C),
      ownR("PI", PI, C),
      ownR("E", 2.718281828459045, C),
      ownS("GNUPLOT", GNUPLOTNAME.view()),
      ownS("PROGRAM_NAME", "zav", C),
      ownI("VERSION", 2, C),
      ownI("REVISION", 16, C),
      ownI("RELEASE", 2, C),
      ownS("OSSEP", ossep.view(), C),
      ownS("OSVERSION", osversion.view(), C),
      ownI("MAX_CHARS", 2147483647, C),
      ownI("MAX_BOOLEANS", 2147483647, C),
      ownI("MAX_INTEGERS", 65535, C),
      ownI("MAX_REALS", 65535, C),
      ownI("MAX_STRINGS", 65535, C),
      ownR("CI_CHISQ", 5.02389),
      ownS("METHOD", "DIRECT"),
      ownB("PRINT_LLIKS", false),
      ownB("PRINT_CI", false),
      ownB("PRINT_SE", true),
      ownB("PRINT_PARAMS", false),
      ownB("PRINT_VCV", false),
      ownB("PRINT_INFO", true),
      ownB("PRINT_OBS", false),
      ownB("PRINT_FIELDS", false),
      ownB("PRINT_COUNTS", true),
      ownB("PRINT_BASIC", true),
      ownB("PRINT_SHORT", false),
      ownB("PRINT_DATA_STATS", true),
      ownB("PRINT_DISTS", false),
      ownB("PLOT_DISTS", false),
      ownB("PRINT_FREE_PARAMS", false),
      ownB("METHOD_LOOP", false),
      ownR("DIST_T_START", 1),
      ownR("DIST_T_END", 10),
      ownI("DIST_T_N", 100),
      shR("DIST_ERR_C", DIST_T_ERR, 1),
      shI("PLOTPOINTS", PLOTPOINTS, 100),
      ownI("VCV_WIDTH", 5),
      ownS("DATADELIMITERS", ", \t"),
      ownS("GNUPLOTINIT", gnuinit.view()),
      ownS("PLOTINIT", ""),
      shS("MULTIPLOTINIT", MULTIPLOTINIT, "set size 1,1; set origin 0,0"),
      ownS("INTERMPLOT", ""),
      shR("MPLOTXSCALE", MPLOTXSCALE, 1),
      shR("MPLOTYSCALE", MPLOTYSCALE, 1),
      shI("REALWIDTH", REALWIDTH, 12),
      shI("REALDECIMALS", REALDECIMALS, 5),
      shI("COMPLEXWIDTH", COMPLEXWIDTH, 7),
      shI("COMPLEXDECIMALS", COMPLEXDECIMALS, 2),
      shS("READDELIMITERS", READDELIMITERS, " \t,\n\r"),
      shS("WRITEDELIMITER", WRITEDELIMITER, ""),
      ownS("DIRECT", "DIRECT", C),
      ownS("POWELL", "POWELL", C),
      ownS("NEWTON", "NEWTON", C),
      ownS("CGRADIENT1", "CGRADIENT1", C),
      ownS("CGRADIENT2", "CGRADIENT2", C),
      ownS("SIMPLEX", "SIMPLEX", C),
      ownS("ANNEALING", "ANNEALING", C),
      shI("BRENT_ITS", BRENT_ITS, 200),
      shR("BRENT_MAGIC", BRENT_MAGIC, 0.381966),
      shR("LARGE_ZERO", LARGE_ZERO, 1e-20),
      shR("RADIANSPERDEGREE", RADIANSPERDEGREE, R_PER_D, C),
      shR("DEGREESSPERRADIAN", DEGREESSPERRADIAN, D_PER_R, C),
      shI("SECONDSPERDAY", SECONDSPERDAY, SECONDSPERDAY, C),
      ownI("SURFACE_POINTS", 20),
      ownS("SYSTEM", OS.view(), C),
      ownI("INPUT_SKIP", 0),
      ownI("MIN_SIGNIFICANT", 4),
      ownS("TITLE", ""),
      ownR("HIGH_DEFAULT", high_default),
      ownR("LOW_DEFAULT", -high_default),
      ownR("START_DEFAULT", 0),
      ownR("TEST_DEFAULT", 0),
      shI("INTEGRATE_N", INTEGRATE_N, 100),
      shI("INTEGRATE_METHOD", INTEGRATE_METHOD, 4),
      shR("INTEGRATE_TOL", INTEGRATE_TOL, 1e-8),
      ownI("I_TRAP_OPEN", 2, C),
      ownI("I_TRAP_CLOSED", 1, C),
      ownI("I_SIMPSON", 0, C),
      ownI("I_AQUAD", 3, C),
      ownI("I_ROMBERG", 4, C),
      shB("ALT_LOGISTIC", ALT_LOGISTIC, false),
      shB("ALT_VQUANTILE", ALT_QUANTILE, false),
      shB("EXP_HAZARD", EXP_HAZARD, true),
      shI("D_IDX", DATA_IDX, 0),
      shB("READSTARTFILE", READSTARTFILE, false),
      shB("WRITESTARTFILE", WRITESTARTFILE, false),
      ownS("ZAVFILEBASE", ""),
      ownS("OUTFILENAME", ""),
      ownS("DATAFILENAME", ""),
      ownS("PLOTFILENAME", ""),
      shB("VERBOSE", VERBOSE, false),
      shB("PRINT_REDUCED", PRINT_REDUCED, false),
      shB("DEBUG_SYM", DEBUG_S, false),
      shB("DEBUG_EXEC", DEBUG_X, false),
      shB("DEBUG_ECHO", DEBUG_E, false),
      shB("DEBUG_PARSE", DEBUG_P, false),
      shB("DEBUG_DATA", DEBUG_D, false),
      shB("DEBUG_INT", INT_DEBUG, false),
      shB("DEBUG_LIK", DEBUG_L, false),
      shI("DEBUG", DEBUG, 0),
      shB("PARSE_ONLY", PARSEONLY, false),
      shF("FDATA", FDAT),
      shF("FINPUT", INPUT),
      shF("FOUTPUT", OUTPUT),
      shF("FOUTFILE", FOUT),
      shF("FPLOT", FPLO),
      shF("FPLOTDATA", FPLOTDAT),
      shI("LINE_NUMB", LINE_NUMB, 0),
      shI("N_OBS", N_OBS, 0),
      shI("DROPPED_OBS", DROPPED_OBS, 0),
      shI("TOTAL_OBS", TOTAL_OBS, 0),
      shI("N_VARS", N_VARS, 0),
      shI("MAX_CHILDREN", MAX_CHILDREN, GETMAXCHILDREN()),
      shI("WAIT_ON_CHILD", WAIT_ON_CHILD, 1000),
      shR("NAN", NANPATTERN, NANPATTERN),
      shR("SMALLEST_NUMBER", SMALLEST_NUMBER, ABSZERO, C),
      shR("MACHINE_EPSILON", MACHINE_EPSILON, MACHINEEPSILON, C),
      shR("SQRT_EPSILON", SQRT_EPSILON, SQRTEPSILON, C),
      shR("INFINITY", INFPATTERN, INFPATTERN),
      shR("oo", INFPATTERN, INFPATTERN, C),
      shR("NEGINFINITY", NEGINFPATTERN, NEGINFPATTERN),
      shR("LARGEST_LIKELIHOOD", LARGEST_LIKELIHOOD, largest_lik),
      shR("SMALLEST_LIKELIHOOD", SMALLEST_LIKELIHOOD, smallest_lik),
      shR("LARGEST_LLIKELIHOOD", LARGEST_LLIKELIHOOD, std::log(largest_lik)),
      shR("SMALLEST_LLIKELIHOOD", SMALLEST_LLIKELIHOOD, -std::log(largest_lik)),
      shR("LNINFINITY", LNINFIN, LNINFIN),
      shI("RANDOMSEED", RANDSEED, -1),
      shR("DX_START", DX_START, 0.05),
      shI("DX_MAXITS", DX_MAXITS, 12),
      shR("DX_TOOBIG", DX_TOOBIG, 0.3),
      shR("DX_TOOSMALL", DX_TOOSMALL, 0.01),
      shR("SIMPLEX_ALPHA", SIMPLEX_ALPHA, 1),
      shR("SIMPLEX_BETA", SIMPLEX_BETA, 0.5),
      shR("SIMPLEX_GAMMA", SIMPLEX_GAMMA, 2),
      ownR("CI_LIMIT_DELTA", MACHINEEPSILON),
      ownR("CI_CONVERGE", 1e-6),
      ownI("CI_MAXITS", 30),
      shR("LOGLIKELIHOOD", LOGLIK, 0),
      shI("FREE_PARAMS", FREE_PARAMS, 0),
      shR("DELTA_LL", DELTA_LL, NUMERICINFIN),
      shB("INVERT_FLAG", NOTSING, false),
      shI("CONVERGE_FLAG", CONVERGE_FLAG, 0),
      shI("ITERATIONS", ITERATIONS, 0),
      shI("EVALS", EVALS, 0),
      shI("VCV_EVALS", VCV_EVALS, 0),
      shI("CI_EVALS", CI_EVALS, 0),
      {"TRUE", S_BOOL, LAST_CONST, C, nullptr, 0, 0, true, {}},
      {"FALSE", S_BOOL, LAST_CONST, C, nullptr, 0, 0, false, {}},
  };
  // All defaults were evaluated while the table was being built, before the first store here. A
  // default that reads a global therefore sees its value from before the loop, not one written by
  // an earlier row.
  for (const sym_row& w : rows) make(w);
}
