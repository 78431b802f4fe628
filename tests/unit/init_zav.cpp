// init_zav: every predefined symbol after start-up (name, type, flags,
// default, shared storage, creation order as listings show it), shared
// storage seen both ways, the GNUPLOTINIT texts by operating system, the
// node constructor, the statement constructors and IOERRCHECK.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "front/parse_nodes.h"
#include "platform/textfile.h"
#include "interp/files.h"
#include "numeric/problib.h"
#include "symbolt_capture.h"

namespace {

// The symbol table and the interpreter variables are process-wide and outlive each test. SetUp
// puts back only the current table and the error line, so a test that changes a setting has to
// restore it itself, or later tests that read the defaults see the changed value.
struct Startup : ::testing::Test {
  void SetUp() override {
    zav_startup_once();
    TABLE = GLOBAL_TABLE;
    ERR.LINE = 0;
  }
};

// Integer, real, boolean, string and file, in that order; sym_type_of maps them to the table's own
// types. A has a kind of its own because an array needs its bounds checked as well as its value.
enum kind { I, R, B, S, F, A };  // A: the PROFILE array

// What one predefined symbol must look like after start-up. The type decides which expected value
// counts: num for I, R and B, text for S. F rows compare no value, and the A row is checked
// against fixed numbers in the test itself.
struct expect_row {
  // Only the pointer is kept, so this has to be a string literal or something else that outlives
  // the row.
  const char* name;
  kind type;
  bool is_const;
  const void* storage;  // the interpreter variable it shares, or nil
  // A double holds each 32-bit integer exactly, so a value such as 2147483647 survives the cast
  // back to int32_t in the comparison.
  double num;           // integers, reals, booleans (0/1)
  std::string text;     // strings
};

// Written from the list of predefined symbols, in creation order. Defaults
// that name a library value (MACHINEEPSILON: about 2^-52) take that value.
std::vector<expect_row> expected_rows() {
  // LNINFIN is expected to be 1023 ln 2, so exp gives about 2^1023 and half of it about 2^1022, or
  // 4.5e307. HIGH_DEFAULT takes this value and LOW_DEFAULT its negative. The variable is read when
  // the function is called, so start-up must have run first.
  const double high = std::exp(LNINFIN) / 2;
  // The four likelihood limits all come from this tenth of the interpreter's infinity: its log is
  // the largest log likelihood, the negative of that log the smallest, and exp of that the
  // smallest likelihood, close to 1 / largest. It reads the live INFPATTERN, so a test that
  // overwrites that variable must put it back before the rows are built again.
  const double largest = INFPATTERN / 10;
  // The separator is a single character; the zero after it makes it a C string. The row copies it
  // into a std::string, so the local array may go away on return.
  char sep[2] = {OSSEP, 0};
  // The position of a row matters: the listing test takes this order as the creation order. A new
  // predefined symbol needs its row at the place where start-up creates it, since a misplaced row
  // fails as soon as it trades places with a name of the same hash chain.
  return {
      {"SYMBOLINFIN", B, false, &SYMBOLINFIN, 1, ""},
      {"ITERATION_PRINT", I, false, &PRINT, 0, ""},
      {"CREATE_OBS", I, false, &CREATE_OBS, 0, ""},
      {"DIFF_DX", R, false, &DIFF_DX, 0.001, ""},
      {"MAXITER", I, false, &MAXITER, 100, ""},
      {"MAXTIME", I, false, &MAXTIME, 0, ""},
      {"MAXEVALS", I, false, &MAXEVALS, 100000, ""},
      {"EPSILON", R, false, &STOPEPS, 1e-5, ""},
      {"MINIMUM_ITS", I, false, &MINIMUM_ITS, 1, ""},
      {"FIND_MAXITS", I, false, &FIND_MAXITS, 100, ""},
      {"FIND_EPS", R, false, &FIND_EPS, 1e-5, ""},
      {"DFTIMEO", R, false, &DFTIMEO, 0, ""},
      {"DFTIMEC", R, false, &DFTIMEC, 0, ""},
      {"DIST_DX_SCALE", R, false, &DIST_DX_SCALE, 0.25, ""},
      {"TERMFILE", B, false, &TERMFILE, 0, ""},
      {"SA_COOLING", R, false, &SA_COOLING, 0.85, ""},
      {"SA_ADJ_CYCLES", I, false, &SA_ADJ_CYCLES, 20, ""},
      {"SA_STEPS", I, false, &SA_STEPS, 5, ""},
      {"SA_TEMPERATURE", R, false, &SA_TEMPERATURE, 1000, ""},
      {"SA_EPS_NUMBER", I, false, &SA_EPS_NUMBER, 4, ""},
      {"SA_STEPLENGTH", R, false, &SA_STEPLENGTH, 1, ""},
      {"SA_STEPLENGTH_ADJ", R, false, &SA_STEPLENGTH_ADJ, 2, ""},
      {"SA_ADJ_LOWERBOUND", R, false, &SA_ADJ_LOWERBOUND, 0.4, ""},
      {"SA_ALT_ADJUSTMENT", B, false, &SA_ALT_ADJUSTMENT, 0, ""},
      {"BATCHMODE", B, false, &BATCHMODE, 0, ""},
      {"PROFILE", A, false, nullptr, 0, ""},
      {"PROFILE_INDEX", I, false, &GLOBALPROFILEIDX, 0, ""},
      {"PROFILE_TIME", R, false, &GLOBALPROFILETIME, 0, ""},
      {"AIC_SELECT", B, false, &AIC_SELECT, 0, ""},
      {"AICC_SELECT", B, false, &AICC_SELECT, 0, ""},
      {"BIC_SELECT", B, false, &BIC_SELECT, 0, ""},
      {"IC_SAMPLE_SIZE", R, false, &IC_SAMPLE_SIZE, 0, ""},
      {"INFO_METHOD1", B, false, nullptr, 1, ""},
      {"INFO_METHOD2", B, false, nullptr, 0, ""},
      {"EULERSC", R, true, nullptr, 0.5772156649015329, ""},
      {"PLANCKSC", R, true, nullptr, 6.62606876e-34, ""},
      {"PLACNKINV2PI", R, true, nullptr, 1.054571596e-34, ""},
      {"AVOGADROSN", R, true, nullptr, 6.02214199e23, ""},
      {"ATOMICMASSU", R, true, nullptr, 1.66053873e-27, ""},
      {"BOHRMAGNETON", R, true, nullptr, 9.27400899e-24, ""},
      {"BOHRRADIUS", R, true, nullptr, 5.291772083e-11, ""},
      {"BOLTZMANNSC", R, true, nullptr, 1.3806503e-23, ""},
      {"RYDBERGC", R, true, nullptr, 10973731.568549, ""},
      {"LIGHTC", R, true, nullptr, 299792458, ""},
      {"UNIVERSALGASC", R, true, nullptr, 8.314472, ""},
      {"GRAVITATIONALC", R, true, nullptr, 6.673e-11, ""},
      {"LOG_10", R, true, nullptr, 2.302585092994046, ""},
      {"MAXINT", I, true, nullptr, 2147483647, ""},
      {"PI", R, true, nullptr, 3.141592653589793, ""},
      {"E", R, true, nullptr, 2.718281828459045, ""},
      {"GNUPLOT", S, false, nullptr, 0, "gnuplot"},
      {"PROGRAM_NAME", S, true, nullptr, 0, "zav"},
      {"VERSION", I, true, nullptr, 2, ""},
      {"REVISION", I, true, nullptr, 16, ""},
      {"RELEASE", I, true, nullptr, 2, ""},
      {"OSSEP", S, true, nullptr, 0, sep},
      {"OSVERSION", S, true, nullptr, 0, REALSTRING(OSVERSION(), 1, -2).c_str()},
      {"MAX_CHARS", I, true, nullptr, 2147483647, ""},
      {"MAX_BOOLEANS", I, true, nullptr, 2147483647, ""},
      {"MAX_INTEGERS", I, true, nullptr, 65535, ""},
      {"MAX_REALS", I, true, nullptr, 65535, ""},
      {"MAX_STRINGS", I, true, nullptr, 65535, ""},
      {"CI_CHISQ", R, false, nullptr, 5.02389, ""},
      {"METHOD", S, false, nullptr, 0, "DIRECT"},
      {"PRINT_LLIKS", B, false, nullptr, 0, ""},
      {"PRINT_CI", B, false, nullptr, 0, ""},
      {"PRINT_SE", B, false, nullptr, 1, ""},
      {"PRINT_PARAMS", B, false, nullptr, 0, ""},
      {"PRINT_VCV", B, false, nullptr, 0, ""},
      {"PRINT_INFO", B, false, nullptr, 1, ""},
      {"PRINT_OBS", B, false, nullptr, 0, ""},
      {"PRINT_FIELDS", B, false, nullptr, 0, ""},
      {"PRINT_COUNTS", B, false, nullptr, 1, ""},
      {"PRINT_BASIC", B, false, nullptr, 1, ""},
      {"PRINT_SHORT", B, false, nullptr, 0, ""},
      {"PRINT_DATA_STATS", B, false, nullptr, 1, ""},
      {"PRINT_DISTS", B, false, nullptr, 0, ""},
      {"PLOT_DISTS", B, false, nullptr, 0, ""},
      {"PRINT_FREE_PARAMS", B, false, nullptr, 0, ""},
      {"METHOD_LOOP", B, false, nullptr, 0, ""},
      {"DIST_T_START", R, false, nullptr, 1, ""},
      {"DIST_T_END", R, false, nullptr, 10, ""},
      {"DIST_T_N", I, false, nullptr, 100, ""},
      {"DIST_ERR_C", R, false, &DIST_T_ERR, 1, ""},
      {"PLOTPOINTS", I, false, &PLOTPOINTS, 100, ""},
      {"VCV_WIDTH", I, false, nullptr, 5, ""},
      {"DATADELIMITERS", S, false, nullptr, 0, ", \t"},
      {"GNUPLOTINIT", S, false, nullptr, 0,
       "set terminal x11; reset; set style data lines; set autoscale; set nokey"},
      {"PLOTINIT", S, false, nullptr, 0, ""},
      {"MULTIPLOTINIT", S, false, &MULTIPLOTINIT, 0, "set size 1,1; set origin 0,0"},
      {"INTERMPLOT", S, false, nullptr, 0, ""},
      {"MPLOTXSCALE", R, false, &MPLOTXSCALE, 1, ""},
      {"MPLOTYSCALE", R, false, &MPLOTYSCALE, 1, ""},
      {"REALWIDTH", I, false, &REALWIDTH, 12, ""},
      {"REALDECIMALS", I, false, &REALDECIMALS, 5, ""},
      {"COMPLEXWIDTH", I, false, &COMPLEXWIDTH, 7, ""},
      {"COMPLEXDECIMALS", I, false, &COMPLEXDECIMALS, 2, ""},
      {"READDELIMITERS", S, false, &READDELIMITERS, 0, " \t,\n\r"},
      {"WRITEDELIMITER", S, false, &WRITEDELIMITER, 0, ""},
      {"DIRECT", S, true, nullptr, 0, "DIRECT"},
      {"POWELL", S, true, nullptr, 0, "POWELL"},
      {"NEWTON", S, true, nullptr, 0, "NEWTON"},
      {"CGRADIENT1", S, true, nullptr, 0, "CGRADIENT1"},
      {"CGRADIENT2", S, true, nullptr, 0, "CGRADIENT2"},
      {"SIMPLEX", S, true, nullptr, 0, "SIMPLEX"},
      {"ANNEALING", S, true, nullptr, 0, "ANNEALING"},
      {"BRENT_ITS", I, false, &BRENT_ITS, 200, ""},
      {"BRENT_MAGIC", R, false, &BRENT_MAGIC, 0.381966, ""},
      {"LARGE_ZERO", R, false, &LARGE_ZERO, 1e-20, ""},
      {"RADIANSPERDEGREE", R, true, &RADIANSPERDEGREE, PI / 180, ""},
      {"DEGREESSPERRADIAN", R, true, &DEGREESSPERRADIAN, 1 / (PI / 180), ""},
      {"SECONDSPERDAY", I, true, &SECONDSPERDAY, 86400, ""},
      {"SURFACE_POINTS", I, false, nullptr, 20, ""},
      {"SYSTEM", S, true, nullptr, 0, "Linux"},
      {"INPUT_SKIP", I, false, nullptr, 0, ""},
      {"MIN_SIGNIFICANT", I, false, nullptr, 4, ""},
      {"TITLE", S, false, nullptr, 0, ""},
      {"HIGH_DEFAULT", R, false, nullptr, high, ""},
      {"LOW_DEFAULT", R, false, nullptr, -high, ""},
      {"START_DEFAULT", R, false, nullptr, 0, ""},
      {"TEST_DEFAULT", R, false, nullptr, 0, ""},
      {"INTEGRATE_N", I, false, &INTEGRATE_N, 100, ""},
      {"INTEGRATE_METHOD", I, false, &INTEGRATE_METHOD, 4, ""},
      {"INTEGRATE_TOL", R, false, &INTEGRATE_TOL, 1e-8, ""},
      {"I_TRAP_OPEN", I, true, nullptr, 2, ""},
      {"I_TRAP_CLOSED", I, true, nullptr, 1, ""},
      {"I_SIMPSON", I, true, nullptr, 0, ""},
      {"I_AQUAD", I, true, nullptr, 3, ""},
      {"I_ROMBERG", I, true, nullptr, 4, ""},
      {"ALT_LOGISTIC", B, false, &ALT_LOGISTIC, 0, ""},
      {"ALT_VQUANTILE", B, false, &ALT_QUANTILE, 0, ""},
      {"EXP_HAZARD", B, false, &EXP_HAZARD, 1, ""},
      {"D_IDX", I, false, &DATA_IDX, 0, ""},
      {"READSTARTFILE", B, false, &READSTARTFILE, 0, ""},
      {"WRITESTARTFILE", B, false, &WRITESTARTFILE, 0, ""},
      {"ZAVFILEBASE", S, false, nullptr, 0, ""},
      {"OUTFILENAME", S, false, nullptr, 0, ""},
      {"DATAFILENAME", S, false, nullptr, 0, ""},
      {"PLOTFILENAME", S, false, nullptr, 0, ""},
      {"VERBOSE", B, false, &VERBOSE, 0, ""},
      {"PRINT_REDUCED", B, false, &PRINT_REDUCED, 0, ""},
      {"DEBUG_SYM", B, false, &DEBUG_S, 0, ""},
      {"DEBUG_EXEC", B, false, &DEBUG_X, 0, ""},
      {"DEBUG_ECHO", B, false, &DEBUG_E, 0, ""},
      {"DEBUG_PARSE", B, false, &DEBUG_P, 0, ""},
      {"DEBUG_DATA", B, false, &DEBUG_D, 0, ""},
      {"DEBUG_INT", B, false, &INT_DEBUG, 0, ""},
      {"DEBUG_LIK", B, false, &DEBUG_L, 0, ""},
      {"DEBUG", I, false, &DEBUG, 0, ""},
      {"PARSE_ONLY", B, false, &PARSEONLY, 0, ""},
      {"FDATA", F, false, &FDAT, 0, ""},
      {"FINPUT", F, false, &INPUT, 0, ""},
      {"FOUTPUT", F, false, &OUTPUT, 0, ""},
      {"FOUTFILE", F, false, &FOUT, 0, ""},
      {"FPLOT", F, false, &FPLO, 0, ""},
      {"FPLOTDATA", F, false, &FPLOTDAT, 0, ""},
      {"LINE_NUMB", I, false, &LINE_NUMB, 0, ""},
      {"N_OBS", I, false, &N_OBS, 0, ""},
      {"DROPPED_OBS", I, false, &DROPPED_OBS, 0, ""},
      {"TOTAL_OBS", I, false, &TOTAL_OBS, 0, ""},
      {"N_VARS", I, false, &N_VARS, 0, ""},
      {"MAX_CHILDREN", I, false, &MAX_CHILDREN, 1, ""},
      {"WAIT_ON_CHILD", I, false, &WAIT_ON_CHILD, 1000, ""},
      {"NAN", R, false, &NANPATTERN, -2.0, ""},
      {"SMALLEST_NUMBER", R, true, &SMALLEST_NUMBER, ABSZERO, ""},
      {"MACHINE_EPSILON", R, true, &MACHINE_EPSILON, MACHINEEPSILON, ""},
      {"SQRT_EPSILON", R, true, &SQRT_EPSILON, SQRTEPSILON, ""},
      {"INFINITY", R, false, &INFPATTERN, NUMERICINFIN, ""},
      {"oo", R, true, &INFPATTERN, NUMERICINFIN, ""},
      {"NEGINFINITY", R, false, &NEGINFPATTERN, -NUMERICINFIN, ""},
      {"LARGEST_LIKELIHOOD", R, false, &LARGEST_LIKELIHOOD, largest, ""},
      // e^SMALLEST_LLIKELIHOOD (about 1.1e-307): the log guard is continuous.
      {"SMALLEST_LIKELIHOOD", R, false, &SMALLEST_LIKELIHOOD, std::exp(-std::log(largest)), ""},
      {"LARGEST_LLIKELIHOOD", R, false, &LARGEST_LLIKELIHOOD, std::log(largest), ""},
      {"SMALLEST_LLIKELIHOOD", R, false, &SMALLEST_LLIKELIHOOD, -std::log(largest), ""},
      {"LNINFINITY", R, false, &LNINFIN, 1023 * std::log(2.0), ""},
      {"RANDOMSEED", I, false, &RANDSEED, -1, ""},
      {"DX_START", R, false, &DX_START, 0.05, ""},
      {"DX_MAXITS", I, false, &DX_MAXITS, 12, ""},
      {"DX_TOOBIG", R, false, &DX_TOOBIG, 0.3, ""},
      {"DX_TOOSMALL", R, false, &DX_TOOSMALL, 0.01, ""},
      {"SIMPLEX_ALPHA", R, false, &SIMPLEX_ALPHA, 1, ""},
      {"SIMPLEX_BETA", R, false, &SIMPLEX_BETA, 0.5, ""},
      {"SIMPLEX_GAMMA", R, false, &SIMPLEX_GAMMA, 2, ""},
      {"CI_LIMIT_DELTA", R, false, nullptr, MACHINEEPSILON, ""},
      {"CI_CONVERGE", R, false, nullptr, 1e-6, ""},
      {"CI_MAXITS", I, false, nullptr, 30, ""},
      {"LOGLIKELIHOOD", R, false, &LOGLIK, 0, ""},
      {"FREE_PARAMS", I, false, &FREE_PARAMS, 0, ""},
      {"DELTA_LL", R, false, &DELTA_LL, NUMERICINFIN, ""},
      {"INVERT_FLAG", B, false, &NOTSING, 0, ""},
      {"CONVERGE_FLAG", I, false, &CONVERGE_FLAG, 0, ""},
      {"ITERATIONS", I, false, &ITERATIONS, 0, ""},
      {"EVALS", I, false, &EVALS, 0, ""},
      {"VCV_EVALS", I, false, &VCV_EVALS, 0, ""},
      {"CI_EVALS", I, false, &CI_EVALS, 0, ""},
      {"TRUE", B, true, nullptr, 1, ""},
      {"FALSE", B, true, nullptr, 0, ""},
  };
}

// An array has no type code of its own: PROFILE is stored as reals, so A gives the same code as R,
// and its dimensions are checked separately. The default branch is the file kind.
SYM_TYPE sym_type_of(kind k) {
  switch (k) {
    case I: return S_INTEGER;
    case R: case A: return S_REAL_;
    case B: return S_BOOL;
    case S: return S_STRING;
    default: return S_FILE;
  }
}

// The chain of a name, from the hash rule (independent of the table code).
int chain_of(const std::string& n) {
  int h = 0;
  // Taking the bytes as unsigned keeps the remainder from going negative for codes above 127. The
  // remainder by 32 also drops the case of a letter: 'o' (111) and 'O' (79) both give 15.
  for (unsigned char c : n) h = (h % 4 + 1) + c % 32;
  return h % 19997;
}

}  // namespace

// Compares live values with the defaults, so it holds only while the settings still have their
// start-up values.
TEST_F(Startup, EveryPredefinedSymbolHasItsTypeFlagsDefaultAndStorage) {
  auto rows = expected_rows();
  for (const expect_row& w : rows) {
    // The checks below run on the same lines for each row; the trace adds the symbol's name to a
    // failure message.
    SCOPED_TRACE(w.name);
    SYM_PTR s = find_in_table(w.name, GLOBAL_TABLE);
    // A missing symbol ends the test here, because the checks that follow dereference s.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SYMNAME(s), MSTRING(w.name));
    EXPECT_EQ(s->STYPE, sym_type_of(w.type));
    // The whole flag set is compared, so an extra flag fails as much as a missing one: MAXITER
    // must carry SP_STATIC alone, PI both SP_STATIC and SP_CONST.
    SPECIAL_TYPE flags = SPSET(SP_STATIC) | (w.is_const ? SPSET(SP_CONST) : 0);
    EXPECT_EQ(s->SPCL, flags);
    // Addresses are compared, not values: a symbol with a copy of the right default would pass the
    // value check below but would not follow the interpreter's variable. Rows with a null storage
    // skip this.
    if (w.storage) {
      EXPECT_EQ(GIVE_SYM_PTR(s), w.storage);
    }
    switch (w.type) {
      case I: EXPECT_EQ(GET_I_VALUE(s, 1), int32_t(w.num)); break;
      // Allows a few units in the last place, as several expected values are computed here through
      // exp, log or a division.
      case R: EXPECT_DOUBLE_EQ(GET_R_VALUE(s, 1), w.num); break;
      case B: EXPECT_EQ(GET_B_VALUE(s, 1), w.num != 0); break;
      case S: EXPECT_EQ(std::string(GET_PS_VALUE(s, 1).c_str()), w.text); break;
      // A file has no default to compare; its type, flags and storage were checked above.
      case F: break;
      case A:
        // PROFILE starts as a one-dimensional array with bounds 1 to 1, hence one element, which
        // is zero.
        EXPECT_EQ(s->SIZE, 1);
        EXPECT_EQ(SYMDIMS(s), 1);
        EXPECT_EQ(SYMDIMLOW(s, 1), 1);
        EXPECT_EQ(SYMDIMHI(s, 1), 1);
        EXPECT_EQ(GET_R_VALUE(s, 1), 0.0);
        // The interpreter's own pointer must lead to the very symbol that a lookup by name finds.
        EXPECT_EQ(s, GLOBALPROFILE);
        break;
    }
  }
  // TRUE_SYM and FALSE_SYM are compared by identity, so a second symbol of the same name and value
  // would not do.
  EXPECT_EQ(find_in_table("TRUE", GLOBAL_TABLE), TRUE_SYM);
  EXPECT_EQ(find_in_table("FALSE", GLOBAL_TABLE), FALSE_SYM);
  EXPECT_EQ(find_in_table("ZAVFILE", GLOBAL_TABLE), nullptr);  // the command line makes it
}

// Order can be seen only inside a chain, so expected and actual names are grouped by chain and
// compared chain by chain. Because the expected groups come from chain_of, a table that hashed
// names differently would fail here too.
TEST_F(Startup, ListingsShowTheCreationOrder) {
  // Each chain lists its symbols newest first, so read back to front it is
  // the creation order of the names of that chain.
  auto rows = expected_rows();
  std::map<int, std::vector<std::string>> want;
  // Walking the rows in order keeps each chain's expected names in creation order.
  for (const expect_row& w : rows) want[chain_of(w.name)].push_back(w.name);
  std::map<int, std::vector<std::string>> got;
  size_t total = 0;
  for (int h = 0; h < HASH_CHAINS; ++h) {
    std::vector<std::string> chain;
    // Inserting at the front turns the newest-first chain into oldest first, the order of the
    // expected names.
    for (SYM_PTR s = GLOBAL_TABLE->SYM[h]; s; s = s->NEXT) chain.insert(chain.begin(), SYMNAME(s).c_str());
    // Names other tests add later (settings they create) come after ours.
    if (!chain.empty()) got[h] = chain;
    total += chain.size();
  }
  for (auto& [h, names] : want) {
    // Must be an ASSERT: the next check forms an iterator names.size() places into got[h], which
    // would run past the end of a shorter chain. For a chain that holds no symbols, got[h] makes
    // an empty vector, and the test fails here with the chain's number.
    ASSERT_GE(got[h].size(), names.size()) << "chain " << h;
    // Only the leading part of the chain is compared, which leaves room for symbols added after
    // start-up.
    EXPECT_EQ(std::vector<std::string>(got[h].begin(), got[h].begin() + long(names.size())), names)
        << "chain " << h;
  }
  EXPECT_GE(total, rows.size());
}

// Writes through the symbol and reads the variable, then the reverse, for a real, an integer, a
// boolean and a string.
TEST_F(Startup, SharedStorageWorksBothWays) {
  SYM_PTR inf = FIND_SYM_P("INFINITY");
  SYM_PTR oo = FIND_SYM_P("oo");
  // Kept for restoring: ISINF and the expected limits above both depend on this variable.
  const double saved = INFPATTERN;
  PUT_R_VALUE(inf, 1, 1e300);  // an assignment in a program
  EXPECT_EQ(INFPATTERN, 1e300);
  // The test for infinity follows the changed variable and includes the bound itself: with
  // INFPATTERN at 1e300, both 2e300 and 1e300 count as infinite and 1e299 does not.
  EXPECT_TRUE(ISINF(2e300));
  EXPECT_TRUE(ISINF(1e300));
  EXPECT_FALSE(ISINF(1e299));
  // "oo" carries the constant flag, yet its value moves, because it shares the same variable as
  // INFINITY.
  EXPECT_EQ(GET_R_VALUE(oo, 1), 1e300);
  // Restoring through the variable also checks the other direction: the symbol must read the old
  // value again.
  INFPATTERN = saved;
  EXPECT_EQ(GET_R_VALUE(inf, 1), saved);

  MAXITER = 5;  // the interpreter's own update is what the program reads
  EXPECT_EQ(GET_INTERNAL_I("MAXITER"), 5);
  // Writing through the symbol both checks that direction and brings the default of 100 back.
  PUT_I_VALUE(FIND_SYM_P("MAXITER"), 1, 100);
  EXPECT_EQ(MAXITER, 100);
  PUT_B_VALUE(FIND_SYM_P("DEBUG_SYM"), 1, true);
  EXPECT_TRUE(DEBUG_S);
  DEBUG_S = false;
  DATA_IDX = 4;
  EXPECT_EQ(GET_INTERNAL_I("D_IDX"), 4);
  DATA_IDX = 0;
  SYM_PTR multi = FIND_SYM_P("MULTIPLOTINIT");
  // A string setting is shared in the same way: text stored through the symbol is what the
  // interpreter's variable then holds.
  PUT_PS_VALUE(multi, 1, "set size 2,2");
  EXPECT_EQ(MKPSTRING(MULTIPLOTINIT), MSTRING("set size 2,2"));
}

// The SET_INTERNAL routines write to symbols flagged constant. Each change is undone at once,
// since the symbols serve the whole process.
TEST_F(Startup, SetInternalIgnoresTheConstantFlag) {
  // Taken from the C++ constant, which the PI symbol does not share, so the write below leaves it
  // alone.
  const double saved = PI;
  SET_INTERNAL_R("PI", 3.0, SP_NONE);
  EXPECT_EQ(GET_INTERNAL_R("PI"), 3.0);
  // Passing SP_NONE with the new value does not take the constant flag away.
  EXPECT_TRUE(MATCH_SPECIAL(FIND_SYM_P("PI"), SP_CONST));
  SET_INTERNAL_R("PI", saved, SP_NONE);
  // Even the TRUE symbol can be made to hold false, and the change shows through TRUE_SYM because
  // both lead to the same symbol.
  SET_INTERNAL_B("TRUE", false, SP_NONE);
  EXPECT_FALSE(GET_B_VALUE(TRUE_SYM, 1));
  SET_INTERNAL_B("TRUE", true, SP_NONE);
  SET_INTERNAL_I("SECONDSPERDAY", 86401, SP_NONE);  // shared and constant
  // The write reaches the interpreter's variable as well, not just the symbol.
  EXPECT_EQ(SECONDSPERDAY, 86401);
  SET_INTERNAL_I("SECONDSPERDAY", 86400, SP_NONE);
}

// Only the terminal name varies with the operating system; the rest of the text is the same in
// each case.
TEST_F(Startup, GnuplotInitByOperatingSystem) {
  const std::string tail = "; reset; set style data lines; set autoscale; set nokey";
  // The last pair shows two rules at once: the match is case-sensitive, so "win64" is not "Win64",
  // and a name that matches none of the others gets x11.
  struct {
    const char* os;
    const char* term;
  } cases[] = {{"DOS", "windows"},        {"Windows", "windows"}, {"OS2", "windows"},
               {"Win32", "windows"},      {"Win64", "windows"},   {"Apollo", "apollo"},
               {"Macintosh", "macintosh"}, {"Linux", "x11"},      {"win64", "x11"}};
  for (auto& c : cases)
    EXPECT_EQ(std::string(gnuplot_init_text(c.os).c_str()), std::string("set terminal ") + c.term + tail)
        << c.os;
}

TEST_F(Startup, PartNames) {
  // In code order, starting from code 1. FUNCTION stands at both 2 and 9, so a printed name does
  // not always lead back to a single code. A new part needs its name here at the matching place.
  const char* names[] = {"IDENTIFIER", "FUNCTION",   "ARRAY",     "DATA",       "DATAARRAY",
                         "DERIVATIVE", "FINDMIN",    "FINDZERO",  "FUNCTION",   "IF",
                         "INTEGRATE",  "LEVEL",      "LEVELDELTA", "PARAM",     "PDATA",
                         "PDF",        "PHAZARD",    "PPDF",      "POSTASSIGN", "PREASSIGN",
                         "PRODUCT",    "QUANTILE",   "QDF",       "SUMMATION"};
  // PART_INFO is indexed by the code itself, while this list starts at 0, hence i - 1.
  for (int i = PART_FIRST; i <= PART_LAST; ++i) EXPECT_STREQ(PART_INFO[i], names[i - 1]);
  // The list holds 24 names, so the end marker comes right after the last of them.
  EXPECT_EQ(P_END, 25);
}

// Checks how a node keeps its arguments: slots numbered from 1, a null array when there are none,
// and a slot count that can differ from the argument count.
TEST_F(Startup, InitFuncAndResizeFunc) {
  FUNC_PTR f = nullptr;
  // 65536 + 7 sets a bit above the low 16, to show that the node keeps just the 7.
  INIT_FUNC(65536 + 7, P_IFN, 3, f);
  EXPECT_EQ(f->FUNC, P_IFN);
  EXPECT_EQ(f->SUBFUNC, 7);  // the low 16 bits
  EXPECT_EQ(f->FTYPE, S_UNDEF);
  EXPECT_EQ(f->ATYPE, S_UNDEF);
  EXPECT_EQ(f->V, nullptr);
  EXPECT_EQ(f->NARGS, 3);
  EXPECT_EQ(f->NSLOTS, 3);
  // Argument slots count from 1, and a new node has both the expression and the statement pointer
  // of each slot null.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(f->ARG[i].F, nullptr);
    EXPECT_EQ(f->ARG[i].S, nullptr);
  }
  FUNC_PTR e = nullptr;
  INIT_FUNC(0, P_IDENT, 0, e);
  // With no arguments there is no slot array at all, so code must look at the count before it
  // touches ARG.
  EXPECT_EQ(e->ARG, nullptr);
  EXPECT_EQ(e->NARGS, 0);
  // A PARAM node with two COVAR pairs: NARGS stays 2, the slots are 6.
  FUNC_PTR p = nullptr;
  INIT_FUNC(0, P_PARAM, 0, p);
  // 2 + 2 * 2 gives the 6 slots. NARGS and NSLOTS are separate numbers: a loop that stops at NARGS
  // sees 2 of them, and the others have to be reached on purpose.
  RESIZE_FUNC(2 + 2 * 2, p);
  p->NARGS = 2;
  EXPECT_EQ(p->NSLOTS, 6);
  p->ARG[6].F = e;
  EXPECT_EQ(p->ARG[6].F, e);
  // A DATA node holds statement lists in slots 1 and 3.
  FUNC_PTR d = nullptr;
  INIT_FUNC(1, P_DATA, 3, d);
  STATEMENT_PTR h = nullptr, t = nullptr;
  NEW_STATEMENT_NODE(h, t, ST_PROFILENEXT, 1, 1);
  // F and S are separate fields of a slot. Setting S leaves F null, as checked below, so the two
  // kinds of content do not overlay each other.
  d->ARG[1].S = h;
  d->ARG[2].F = e;
  EXPECT_EQ(d->ARG[1].F, nullptr);
  EXPECT_EQ(d->ARG[1].S, h);
}

// Appends one statement through each call to a single list, then checks the links, the kinds and
// positions, and last the fields peculiar to each kind.
TEST_F(Startup, StatementConstructorsBuildEveryKind) {
  STATEMENT_PTR head = nullptr, tail = nullptr;
  FUNC_PTR e1 = nullptr, e2 = nullptr, e3 = nullptr;
  INIT_FUNC(0, P_IDENT, 0, e1);
  INIT_FUNC(0, P_IDENT, 0, e2);
  INIT_FUNC(0, P_UNDEF, 0, e3);
  STATEMENT_PTR body = nullptr, btail = nullptr;
  // On an empty list the new node becomes both head and tail, with no successor.
  NEW_STATEMENT_NODE(body, btail, ST_PROFILENEXT, 2, 3);
  EXPECT_EQ(body, btail);
  EXPECT_EQ(body->NEXT, nullptr);
  SYM_PTR sym = TRUE_SYM;
  // The nodes store the address of this local, as the checks on list[0] show, so it has to live as
  // long as the list is used.
  ASS_TYPE ass{4, e1, e2};
  auto* dv = reinterpret_cast<DATA_VARS_PTR>(&ass);  // opaque records, only stored
  auto* md = reinterpret_cast<MODEL_PTR>(&ass);
  auto* cu = reinterpret_cast<CURVE_PTR>(&ass);
  // Formal arguments count from 1, like the slots of a node; element 0 is a filler, and the count
  // passed for these three elements is 2.
  SYM_PTR fargs[3] = {nullptr, sym, sym};
  TABLE_PTR stab = GLOBAL_TABLE;

  // From here on the last two arguments are line and column. They start at 10 and 1 and rise by
  // one per call, so the loop below can work out the expected pair from the position alone. A call
  // put in the middle shifts the positions after it and the list[...] indices with them.
  ADD_SIMPLE_ASSIGN(head, tail, &ass, 10, 1);
  ADD_CALL_INTRPROC(head, tail, 41, e3, 11, 2);
  ADD_CALL_USER_PROC(head, tail, sym, e3, 12, 3);
  ADD_IF_STATEMENT(head, tail, e1, body, nullptr, 13, 4);
  ADD_LOOPING_STATEMENT(head, tail, ST_REPEAT, body, e1, 14, 5);
  ADD_LOOPING_STATEMENT(head, tail, ST_WHILE, body, e2, 15, 6);
  ADD_FOR_STATEMENT(head, tail, sym, e1, e2, nullptr, FOR_STEPS, body, true, 16, 7);
  ADD_COMPOUND_STATEMENT(head, tail, body, true, 17, 8);
  ADD_PROFILEBEGIN(head, tail, body, e1, 18, 9);
  // The general constructor appends as well: with a list already there, it adds at the tail
  // instead of starting anew.
  NEW_STATEMENT_NODE(head, tail, ST_PROFILENEXT, 19, 10);
  ADD_GOTO_STATEMENT(head, tail, ST_BREAK_, 20, 11);
  ADD_GOTO_STATEMENT(head, tail, ST_CONTINUE, 21, 12);
  ADD_GOTO_STATEMENT(head, tail, ST_EXIT, 22, 13);
  ADD_DATA_STATEMENT(head, tail, ST_DATA, dv, 23, 14);
  ADD_MODEL_STATEMENT(head, tail, ST_MODEL, md, 24, 15);
  ADD_PLOT_STATEMENT(head, tail, ST_PLOT, e3, body, 25, 16);
  ADD_MULTIPLOT_STATEMENT(head, tail, ST_MULTIPLOT, e1, e2, body, 26, 17);
  ADD_CURVE_STATEMENT(head, tail, cu, 27, 18);
  ADD_PROC_DEF_STATEMENT(head, tail, ST_PROC_DEFINE, 2, fargs, stab, nullptr, 28, 19);
  // A function differs from a procedure here by its return symbol; it also shows that a definition
  // may have no arguments and a null argument array.
  ADD_PROC_DEF_STATEMENT(head, tail, ST_FUNC_DEFINE, 0, nullptr, stab, sym, 29, 20);
  // A call without arguments is stored with a null argument expression.
  ADD_CALL_USER_PROC(head, tail, sym, nullptr, 30, 21);

  // One kind per call above, in the same order; ST_CALL_USERPROC stands twice because the last
  // call repeats it without arguments.
  const STATEMENTS kinds[] = {ST_ASSIGN,      ST_CALLPROC,    ST_CALL_USERPROC, ST_IF,
                              ST_REPEAT,      ST_WHILE,       ST_FOR,           ST_COMPOUND,
                              ST_PROFILEBEGIN, ST_PROFILENEXT, ST_BREAK_,       ST_CONTINUE,
                              ST_EXIT,        ST_DATA,        ST_MODEL,         ST_PLOT,
                              ST_MULTIPLOT,   ST_CURVE,       ST_PROC_DEFINE,   ST_FUNC_DEFINE,
                              ST_CALL_USERPROC};
  std::vector<STATEMENT_PTR> list;
  for (STATEMENT_PTR s = head; s; s = s->NEXT) list.push_back(s);
  // Must stop the test on a mismatch: back() needs a list that is not empty, and the loop and the
  // checks below index by fixed positions up to 20.
  ASSERT_EQ(list.size(), std::size(kinds));
  // The tail pointer must have followed each append, or the next statement would be linked in at
  // the wrong place.
  EXPECT_EQ(list.back(), tail);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->WHATSTA, kinds[i]) << i;
    EXPECT_EQ(list[i]->LINENO, int32_t(10 + i));
    EXPECT_EQ(list[i]->COL, int32_t(1 + i));
  }
  // These compare pointers, so they show that a constructor stores what it is given in the field
  // meant for that kind.
  EXPECT_EQ(list[0]->ASS, &ass);
  EXPECT_EQ(list[1]->PROC, 41);
  EXPECT_EQ(list[1]->PROCARGS, e3);
  EXPECT_EQ(list[2]->PROCP, sym);
  EXPECT_EQ(list[2]->PROCUARGS, e3);
  EXPECT_EQ(list[3]->IFFUNC, e1);
  EXPECT_EQ(list[3]->S_IF, body);
  EXPECT_EQ(list[3]->S_ELSE, nullptr);
  EXPECT_EQ(list[4]->S_WHILE, body);
  EXPECT_EQ(list[4]->WR_FUNC, e1);
  EXPECT_EQ(list[5]->WR_FUNC, e2);
  EXPECT_EQ(list[6]->X, sym);
  EXPECT_EQ(list[6]->FOR_INIT, e1);
  EXPECT_EQ(list[6]->FOR_END, e2);
  EXPECT_EQ(list[6]->FOR_STEP, nullptr);
  EXPECT_EQ(list[6]->STYLE, FOR_STEPS);
  EXPECT_EQ(list[6]->SFOR, body);
  EXPECT_TRUE(list[6]->PFOR);
  EXPECT_EQ(list[7]->S, body);
  EXPECT_TRUE(list[7]->PARALLEL);
  EXPECT_EQ(list[8]->S2, body);
  EXPECT_EQ(list[8]->SIZE, e1);
  EXPECT_EQ(list[13]->D, dv);
  EXPECT_EQ(list[14]->M, md);
  EXPECT_EQ(list[15]->PRESTR, e3);
  EXPECT_EQ(list[15]->S_PLOT, body);
  EXPECT_EQ(list[16]->MPX, e1);
  EXPECT_EQ(list[16]->MPY, e2);
  EXPECT_EQ(list[16]->S_MP, body);
  EXPECT_EQ(list[17]->CU, cu);
  EXPECT_EQ(list[18]->NARGS, 2);
  EXPECT_EQ(list[18]->FARGS, fargs);
  EXPECT_EQ(list[18]->STABLE, stab);
  EXPECT_EQ(list[18]->RETV, nullptr);
  // The constructor takes no argument for this field and leaves it null.
  EXPECT_EQ(list[18]->UPROC, nullptr);
  EXPECT_EQ(list[19]->RETV, sym);
  EXPECT_EQ(list[20]->PROCUARGS, nullptr);
  // Enumeration codes keep their places.
  EXPECT_EQ(ST_VAR_DEF, 2);
  EXPECT_EQ(ST_CALL_USERPROC, 21);
  EXPECT_EQ(ST_LAST, 22);
  EXPECT_EQ(X_OK, 0);
  EXPECT_EQ(X_EXIT, 3);
}

// A zero code has to return without output; any other code here is tried with 2, which prints the
// message and ends the process.
TEST_F(Startup, IoErrCheck) {
  EXPECT_EQ(capture_stdout([] { IOERRCHECK(0, "Opening", "a.txt"); }), "");
  // Run in a child because the call does not return: it would take the test program down with it.
  auto r = run_in_child([] {
    // The message quotes this line number, so it is set to something other than the 0 that SetUp
    // leaves.
    ERR.LINE = 3;
    IOERRCHECK(2, "Opening", "a.txt");
  });
  EXPECT_EQ(r.status, 1);
  // The wording for code 2 is taken from ERROR_STR, not written out, so the test pins the layout
  // around it: the action, the file name, the error text, then the line number on a line of its
  // own.
  EXPECT_EQ(r.out, std::string("Error (run time): Opening a.txt : ") + ERROR_STR(2).c_str() +
                       "\nLine 3\n");
}
