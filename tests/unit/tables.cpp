// The intrinsic function and procedure tables, the parameter forms, the
// data-function modes and the plot styles, checked against the language's
// definition: every name and argument count, the codes the parser and the
// evaluators dispatch on, the texts the help prints.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"

namespace {

// The function rows as the language's definition lists them: code, name,
// argument count and, where the code's identifier is not IFN_ + the name,
// that identifier.
const char* const ifn_rows =
    "1 ABS (1); 2 ADD (2); 3 ANDF (2, `IFN_AND`); 4 ARCCOS (1); 5 ARCCOSH (1); "
    "6 ARCCOT (1); 7 ARCCOTH (1); 8 ARCCSC (1); 9 ARCCSCH (1); 10 ARCSEC (1); "
    "11 ARCSECH (1); 12 ARCSIN (1); 13 ARCSINH (1); 14 ARCTAN (1); 15 ARCTANH (1); "
    "16 ARG (1); 17 ARGCOUNT (0, `IFN_ARGCOUNT_`); 18 ARGSTRING (1); 19 BESSELI (2); "
    "20 BESSELJ (2); 21 BESSELK (2); 22 BESSELY (2); 23 BETA (2); 24 BOOL2STR (1); "
    "25 CEIL (1); 26 CHISQ (2); 27 CHR (1); 28 CLOCKSEED (0); 29 COMB (2); "
    "30 COMP (1, `IFN_COMPLEMENT`); 31 COMPN (2, `IFN_COMPLEMENTN`); 32 CONCAT (2); "
    "33 COS (1); 34 COSH (1); 35 COT (1); 36 COTH (1); 37 CSC (1); 38 CSCH (1); "
    "39 DEC (1); 40 DEFAULTOUTNAME (0, `IFN_DEFAULTOUT`); "
    "41 DEFAULTPLOTNAME (0, `IFN_DEFAULTPLOT`); 42 DELTA (2); 43 DIREXISTS (1); "
    "44 DIVIDE (2); 45 DMSTOD (3, `IFN_DMS2D`); 46 DMSTOR (3, `IFN_DMS2R`); "
    "47 DMYTOJ (3, `IFN_DMY2JULIAN`); 48 DTOR (1); 49 EARTHDIST (4); 50 ENVCOUNT (0); "
    "51 ENVSTRING (1); 52 EOF (1); 53 EOLN (1); 54 ERF (1); 55 ERFC (1); 56 EXEC (2); "
    "57 EXISTS (1); 58 EXP (1); 59 FACT (1); 60 FDIST (3); 61 FILESIZE (1); "
    "62 FINDFIRST (2); 63 FINDNEXT (0); 64 FISHER (1); 65 FISHERINV (1); 66 FLOOR (1); "
    "67 FORK (0); 68 FRAC (1); 69 FREEPARAM (1); 70 FSEARCH (2); 71 GAMMA (1); "
    "72 GCF (2, `IFN_GCD`); 73 GETDIR (0); 74 GETENV (1); 75 GETFILEATTR (1); "
    "76 GETFILEBNAME (1); 77 GETFILEDRIVE (1); 78 GETFILEEXT (1); 79 GETFILEPATH (1); "
    "80 GETPID (0); 81 GETPPID (0); 82 HEAVISIDE (1); 83 IBETA (3); 84 IBETAC (3); "
    "85 IDIV (2); 86 IGAMMA (2); 87 IGAMMAC (2); 88 IGAMMAE (2); 89 IM (1); 90 INC (1); "
    "91 INT (1); 92 INT2STR (1); 93 INVBETA (3); 94 INVCHISQ (2); 95 INVERT (1); "
    "96 INVFDIST (3); 97 INVNORMAL (1); 98 INVSTUDENTT (2); 99 IRAND (2); "
    "100 ISANINFINITY (1, `IFN_ISANINFIN`); 101 ISEQ (2); 102 ISEVEN (1); 103 ISGE (2); "
    "104 ISGT (2); 105 ISINFINITY (1, `IFN_ISINFIN`); 106 ISLE (2); 107 ISLT (2); "
    "108 ISNAN (1); 109 ISNE (2); 110 ISNEAR (3); 111 ISNEGINFINITY (1, `IFN_ISNEGINF`); "
    "112 ISODD (1); 113 ISPRIME (1); 114 JULIAND (1); 115 JULIANM (1); 116 JULIANY (1); "
    "117 LCM (2); 118 LEAPYEAR (1); 119 LEFTSTRING (2, `IFN_LEFTSTR`); 120 LN (1); "
    "121 LNFACT (1); 122 LNGAMMA (1); 123 LOG (1); 124 LOG10 (1); 125 LOGBASE (2); "
    "126 LOGISTIC (1, `IFN_LOGIST`); 127 LOGIT (1); 128 LUNARPHASE (1); 129 MAX (2); "
    "130 MIN (2); 131 MIX (3); 132 MODULO (2, `IFN_MODF`); 133 MONTHDAYS (2); "
    "134 MONTHNAME (1); 135 MULTIPLY (2); 136 NEGATE (1); 137 NORMAL (1); "
    "138 NORMALCDF (1); 139 NOW (0); 140 NOTF (1, `IFN_NOT`); 141 ORD (1); "
    "142 ORF (2, `IFN_OR`); 143 PERMUTATIONS (2, `IFN_PERMUTE`); "
    "144 POLARTORECTX (2, `IFN_P2RX`); 145 POLARTORECTY (2, `IFN_P2RY`); 146 POWER (2); "
    "147 PUT (1); 148 RAND (0, `IFN_RAND_`); 149 RE (1); 150 REAL2STR (3); "
    "151 RECTTOPOLARA (2, `IFN_R2PA`); 152 RECTTOPOLARR (2, `IFN_R2PR`); "
    "153 RECTTOSPHEREA1 (3, `IFN_R2SA1`); 154 RECTTOSPHEREA2 (3, `IFN_R2SA2`); "
    "155 RECTTOSPHERER (3, `IFN_R2SR`); 156 REMAINDER (2); "
    "157 RIGHTSTRING (2, `IFN_RIGHTSTR`); 158 ROOT (2); 159 ROUND (1); 160 RRAND (2); "
    "161 RTOD (1); 162 SEC (1); 163 SECH (1); 164 SETRANSFORM (1); 165 SGN (1); "
    "166 SHIFTLEFT (2, `IFN_SHL`); 167 SHIFTRIGHT (2, `IFN_SHR`); 168 SIGN (2); "
    "169 SIN (1); 170 SINH (1); 171 SPHERETORECTX (3, `IFN_S2RX`); "
    "172 SPHERETORECTY (3, `IFN_S2RY`); 173 SPHERETORECTZ (3, `IFN_S2RZ`); 174 SQR (1); "
    "175 SQRT (1); 176 STANDARDIZE (3); 177 STRINGLEN (1, `IFN_STRINGLEN_`); "
    "178 STRING2INT (1); 179 STRING2REAL (1); 180 STUDENTT (2); "
    "181 SUBSTRING (3, `IFN_SUBSTR`); 182 SUBTRACT (2); 183 TAN (1); 184 TANH (1); "
    "185 TOBASE (2); 186 TOLOWER (1); 187 TOUPPER (1); 188 TRIM (1); 189 TRIML (1); "
    "190 TRIMR (1); 191 TRUNC (1); 192 VMAX (1); 193 VMEAN (2); 194 VMEDIAN (2); "
    "195 VMIN (1); 196 VQUANTILE (3); 197 VSTDEV (2); 198 VSUM (2); 199 VSUMSQ (2); "
    "200 VVARIANCE (2); 201 WAITPID (1); 202 WEEKDAY (1); 203 WEEKDAYNAME (1); "
    "204 XORF (2, `IFN_XOR`); 205 YEARDAY (1); 206 ZETA (1).";

// One function row cut out of the text above. The backquoted identifier that some items carry is
// not kept here; the tie between those identifiers and their codes is checked by the table of
// cases in CodesAtBoundariesAndRenamedIdentifiers.
struct ifn_row {
  int code;
  std::string name;
  // Argument count, a single digit in the text; the largest is 4, for EARTHDIST.
  int n;
};

// Cuts the list at each "; " and each item at its first blank and its " (". For "3 ANDF (2,
// `IFN_AND`)" the blank is at 1 and the " (" at 6, so the code is 3, the name is the 4 characters
// from 2, "ANDF", and the count is the character at 8, '2'. An item must contain both marks, since
// neither search result is tested. The views point into the string literal, which outlives them;
// the names are copied into the rows.
std::vector<ifn_row> parse_ifn_rows() {
  std::vector<ifn_row> rows;
  std::string_view t(ifn_rows);
  while (!t.empty()) {
    // "; " occurs only between rows, never inside the parentheses. Each piece of the literal
    // therefore has to keep its trailing blank, or the last row of that piece would merge with the
    // first of the next.
    size_t end = t.find("; ");
    // For the last row end is npos, and substr then takes all that is left, "206 ZETA (1).", full
    // stop included.
    std::string_view item = t.substr(0, end);
    // The npos case needs its own branch: npos + 2 wraps round to 1, so substr would hand back the
    // last row without its first character and the loop would go on with it. An empty view ends
    // the loop instead.
    t = end == std::string_view::npos ? std::string_view() : t.substr(end + 2);
    size_t sp = item.find(' ');
    size_t open = item.find(" (");
    ifn_row r;
    // stoi throws when the item does not begin with a number, so a malformed row ends the test
    // with an exception rather than giving code 0.
    r.code = std::stoi(std::string(item.substr(0, sp)));
    r.name = std::string(item.substr(sp + 1, open - sp - 1));
    // Reads one digit only: a count of 10 or more in the text would come out as its first digit.
    r.n = item[open + 2] - '0';
    rows.push_back(r);
  }
  // Rows stay in the order of the text, but the caller finds the table entry by r.code, not by
  // position.
  return rows;
}

// Uses the code in the text as the index into IFN_INFO, so a table row that is misplaced, missing
// or renamed shows up as a name mismatch at that code. The help texts are not looked at here.
TEST(IfnInfo, EveryRowHasTheDefinedNameAndArgumentCount) {
  // IFN_END is one past the last code: 206 functions at 1 to 206, plus entry 0 for IFN_UNDEF, make
  // 207 entries. Adding a function means changing these two assertions, the count below and the
  // text together.
  static_assert(IFN_UNDEF == 0 && IFN_END == 207);
  static_assert(sizeof(IFN_INFO) / sizeof(IFN_INFO[0]) == 207);
  auto rows = parse_ifn_rows();
  // Guards the parse itself: a lost separator would join two rows and leave 205, and without this
  // check the swallowed function would simply go untested.
  ASSERT_EQ(rows.size(), 206u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Compares characters, not pointers, and a failure does not stop the loop, so one run reports
    // every differing row, each under the name set by SCOPED_TRACE.
    EXPECT_STREQ(IFN_INFO[r.code].NAME, r.name.c_str());
    EXPECT_EQ(IFN_INFO[r.code].N, r.n);
  }
}

// Checks the table against itself, without the text above. Uniqueness holds within the function
// table only: EXEC is function 56 and also procedure 13, and DEC and INC are in both tables too,
// so a code or name has to be read together with its table.
TEST(IfnInfo, NamesAreUniqueAndTextsFitTheirFields) {
  std::set<std::string> names;
  // Starts at 1 because entry 0 belongs to IFN_UNDEF and is not a function.
  for (int i = 1; i < IFN_END; i++) {
    SCOPED_TRACE(i);
    const IFN_INFO_REC& r = IFN_INFO[i];
    // ASSERT rather than EXPECT here and on the next line: strlen on a null pointer is undefined,
    // so the test has to stop before the length checks.
    ASSERT_NE(r.NAME, nullptr);
    ASSERT_NE(r.INFO, nullptr);
    EXPECT_GE(std::strlen(r.NAME), 1u);
    // DEFAULTPLOTNAME has exactly 15 characters, so the limit leaves no room for a longer name.
    EXPECT_LE(std::strlen(r.NAME), 15u);
    EXPECT_GE(std::strlen(r.INFO), 1u);
    EXPECT_LE(std::strlen(r.INFO), 58u);
    EXPECT_LE(r.N, 4);
    // The set holds std::string, so two separate literals with equal characters count as
    // duplicates; insert then reports false in second.
    EXPECT_TRUE(names.insert(r.NAME).second) << r.NAME;
  }
}

// Codes at both ends, on each side of every change of initial letter, every
// code whose identifier is not IFN_ + the name, and the operators' codes.
TEST(IfnInfo, CodesAtBoundariesAndRenamedIdentifiers) {
  // Ties three things together: the enum identifier, its number and the name in the table. For
  // instance IFN_GCD has to be 72 and entry 72 has to be named "GCF". As the identifiers are used
  // directly, renaming one breaks the build here.
  struct {
    IFN_TYPES id;
    int code;
    const char* name;
  } cases[] = {
      {IFN_ABS, 1, "ABS"},
      {IFN_ADD, 2, "ADD"},
      {IFN_AND, 3, "ANDF"},
      {IFN_ARGCOUNT_, 17, "ARGCOUNT"},
      {IFN_ARGSTRING, 18, "ARGSTRING"},
      {IFN_BESSELI, 19, "BESSELI"},
      {IFN_BOOL2STR, 24, "BOOL2STR"},
      {IFN_CEIL, 25, "CEIL"},
      {IFN_COMPLEMENT, 30, "COMP"},
      {IFN_COMPLEMENTN, 31, "COMPN"},
      {IFN_CSCH, 38, "CSCH"},
      {IFN_DEC, 39, "DEC"},
      {IFN_DEFAULTOUT, 40, "DEFAULTOUTNAME"},
      {IFN_DEFAULTPLOT, 41, "DEFAULTPLOTNAME"},
      {IFN_DIVIDE, 44, "DIVIDE"},
      {IFN_DMS2D, 45, "DMSTOD"},
      {IFN_DMS2R, 46, "DMSTOR"},
      {IFN_DMY2JULIAN, 47, "DMYTOJ"},
      {IFN_DTOR, 48, "DTOR"},
      {IFN_EARTHDIST, 49, "EARTHDIST"},
      {IFN_EXP, 58, "EXP"},
      {IFN_FACT, 59, "FACT"},
      {IFN_FSEARCH, 70, "FSEARCH"},
      {IFN_GAMMA, 71, "GAMMA"},
      {IFN_GCD, 72, "GCF"},
      {IFN_GETPPID, 81, "GETPPID"},
      {IFN_HEAVISIDE, 82, "HEAVISIDE"},
      {IFN_IBETA, 83, "IBETA"},
      {IFN_IDIV, 85, "IDIV"},
      {IFN_ISANINFIN, 100, "ISANINFINITY"},
      {IFN_ISEQ, 101, "ISEQ"},
      {IFN_ISGE, 103, "ISGE"},
      {IFN_ISGT, 104, "ISGT"},
      {IFN_ISINFIN, 105, "ISINFINITY"},
      {IFN_ISLE, 106, "ISLE"},
      {IFN_ISLT, 107, "ISLT"},
      {IFN_ISNE, 109, "ISNE"},
      {IFN_ISNEGINF, 111, "ISNEGINFINITY"},
      {IFN_ISPRIME, 113, "ISPRIME"},
      {IFN_JULIAND, 114, "JULIAND"},
      {IFN_JULIANY, 116, "JULIANY"},
      {IFN_LCM, 117, "LCM"},
      {IFN_LEFTSTR, 119, "LEFTSTRING"},
      {IFN_LOGIST, 126, "LOGISTIC"},
      {IFN_LUNARPHASE, 128, "LUNARPHASE"},
      {IFN_MAX, 129, "MAX"},
      {IFN_MODF, 132, "MODULO"},
      {IFN_MULTIPLY, 135, "MULTIPLY"},
      {IFN_NEGATE, 136, "NEGATE"},
      {IFN_NOT, 140, "NOTF"},
      {IFN_ORD, 141, "ORD"},
      {IFN_OR, 142, "ORF"},
      {IFN_PERMUTE, 143, "PERMUTATIONS"},
      {IFN_P2RX, 144, "POLARTORECTX"},
      {IFN_P2RY, 145, "POLARTORECTY"},
      {IFN_POWER, 146, "POWER"},
      {IFN_PUT, 147, "PUT"},
      {IFN_RAND_, 148, "RAND"},
      {IFN_R2PA, 151, "RECTTOPOLARA"},
      {IFN_R2PR, 152, "RECTTOPOLARR"},
      {IFN_R2SA1, 153, "RECTTOSPHEREA1"},
      {IFN_R2SA2, 154, "RECTTOSPHEREA2"},
      {IFN_R2SR, 155, "RECTTOSPHERER"},
      {IFN_RIGHTSTR, 157, "RIGHTSTRING"},
      {IFN_RTOD, 161, "RTOD"},
      {IFN_SEC, 162, "SEC"},
      {IFN_SHL, 166, "SHIFTLEFT"},
      {IFN_SHR, 167, "SHIFTRIGHT"},
      {IFN_S2RX, 171, "SPHERETORECTX"},
      {IFN_S2RY, 172, "SPHERETORECTY"},
      {IFN_S2RZ, 173, "SPHERETORECTZ"},
      {IFN_STRINGLEN_, 177, "STRINGLEN"},
      {IFN_SUBSTR, 181, "SUBSTRING"},
      {IFN_SUBTRACT, 182, "SUBTRACT"},
      {IFN_TAN, 183, "TAN"},
      {IFN_TRUNC, 191, "TRUNC"},
      {IFN_VMAX, 192, "VMAX"},
      {IFN_VVARIANCE, 200, "VVARIANCE"},
      {IFN_WAITPID, 201, "WAITPID"},
      {IFN_WEEKDAYNAME, 203, "WEEKDAYNAME"},
      {IFN_XOR, 204, "XORF"},
      {IFN_YEARDAY, 205, "YEARDAY"},
      {IFN_ZETA, 206, "ZETA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed besides the name check: if the enum and the table both shifted by one after an
    // insertion, the name looked up through c.id would still agree, and only the fixed number
    // would show the change.
    EXPECT_EQ(int(c.id), c.code);
    EXPECT_STREQ(IFN_INFO[c.id].NAME, c.name);
  }
}

// A sample of the help texts, compared exactly. Blanks and punctuation count, such as the blank
// that begins the ABS text, so any edit to one of these texts in the table has to be repeated
// here.
TEST(IfnInfo, QuotedTextsByteForByte) {
  struct {
    IFN_TYPES id;
    const char* info;
  } cases[] = {
      {IFN_ABS, " |x|, the absolute value of x"},
      {IFN_ADD, "x1 + x2"},
      {IFN_DEC, "x - 1"},
      {IFN_INC, "x + 1"},
      {IFN_DIVIDE, "x1/x2"},
      {IFN_HEAVISIDE, "1 if x>=0 else 0"},
      {IFN_LOGIST, "1/(1 + exp(x)) (its complement if alt_logistic=true)"},
      {IFN_MIX, "x1*x2 + (1 - x1)*x3"},
      {IFN_REMAINDER, "remainder: x1 - x2*int(x1/x2) if x2 <> 0, else 0"},
      {IFN_COMPLEMENT, "the complement of x. SIGN(1-ABS(x), x)"},
      {IFN_IGAMMAE, "IGAMMA(x1, x2)*ROOT(x2, x1)"},
      {IFN_PUT, "x and writes it to output"},
      {IFN_NOW, "seconds since the year 0"},
      {IFN_EXEC, "OS exit code. Exectutes OS command X1 w/ options X2"},
      {IFN_CONCAT, "2 strings concatinated"},
      {IFN_MONTHNAME, "name of month (for x from -12 to 12"},
      {IFN_SHL, "x1 bit-shifted x2 bits to the left"},
      {IFN_SHR, "x1 bit-shifted x2 bits to the right"},
      {IFN_VQUANTILE, "x3-th Quantile of array x1 weighted by x2"},
      {IFN_SETRANSFORM, "SE of x within a MODEL"},
      {IFN_FORK, "a child pid after forking a process (or 0 for child)"},
  };
  // There is no separate name in these cases, so the trace label is taken from the table entry
  // itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(IFN_INFO[c.id].NAME);
    EXPECT_STREQ(IFN_INFO[c.id].INFO, c.info);
  }
}

// Unlike the functions, where only a sample of help texts is compared, all 41 procedures are
// checked in full. N is -1 for rows such as PRINT, READ and VSORT, so this column is not always a
// plain count and its field has to keep the sign: an unsigned 8-bit field would read back as 255
// and fail.
TEST(IprInfo, EveryRowByteForByte) {
  // The same layout as the function table: 41 procedures at 1 to 41 and entry 0 for IPR_UNDEF give
  // 42 entries.
  static_assert(IPR_UNDEF == 0 && IPR_END == 42);
  static_assert(sizeof(IPR_INFO) / sizeof(IPR_INFO[0]) == 42);
  struct {
    IPR_TYPES id;
    int code;
    const char* name;
    int n;
    const char* info;
  } rows[] = {
      {IPR_ARRAY2DATA, 1, "ARRAYTODATA", -1, "Converts array variable(s) to DATA variables(s)"},
      {IPR_BOOTSTRAP_, 2, "BOOTSTRAP", 2, "Creates bootstrap frequencies x2 from x1"},
      {IPR_CHDIR, 3, "CHDIR", 1, "Changes to the specified directory"},
      {IPR_CLOSE, 4, "CLOSE", 1, "Closes a file"},
      {IPR_COPYDATAVAR, 5, "COPYDATAVAR", 2, "Copies data var x1 to x2"},
      {IPR_DATAFILE, 6, "DATAFILE", 1, "Names and assigns the data file"},
      {IPR_DATA2ARRAY, 7, "DATATOARRAY", -1, "Converts DATA variable(s) to array(s)"},
      {IPR_DEC, 8, "DEC", 1, "Subtracts one from an integer variable"},
      {IPR_DRAWDOWN, 9, "DRAWDOWN", 2, "Removes x2 observations from frequency array x1"},
      {IPR_DUMPSYM, 10, "DUMPSYMBOL", 1, "Gives information about a symbol-table symbol"},
      {IPR_DUMPTAB, 11, "DUMPTABLE", 0, "Prints out the entire symbol table"},
      {IPR_ERASE_, 12, "ERASE", 1, "Erases a file"},
      {IPR_EXEC, 13, "EXEC", 2, "Executes command x1 with arguments x2"},
      {IPR_FILETIME, 14, "FILETIME", -1, "Returns yr, mo, dy, hr, min, sec for file x1"},
      {IPR_FINDQUIT, 15, "FINDQUIT", 0, "Frees resources after using findfirst/findnext"},
      {IPR_FINISHPLOT, 16, "FINISHPLOT", 1, "Closes plotfile, generates (pauses if true) a plot"},
      {IPR_FLUSH_, 17, "FLUSH", 1, "Flushes a file buffer"},
      {IPR_GETDATE, 18, "GETDATE", -1, "Returns current Year, Month, Day"},
      {IPR_GETTIME, 19, "GETTIME", -1, "Returns current Hour, Minute, Second, 100th_Sec"},
      {IPR_HALT, 20, "HALT", 0, "Halts execution of the program"},
      {IPR_INC, 21, "INC", 1, "Adds one to an integer variable"},
      {IPR_MKDIR, 22, "MKDIR", 1, "Creates a directory"},
      {IPR_OPENAPPND, 23, "OPENAPPEND", 2, "Opens a text file for appending"},
      {IPR_OPENREAD, 24, "OPENREAD", 2, "Opens a text file for reading"},
      {IPR_OPENWRITE, 25, "OPENWRITE", 2, "Opens a text file for writing"},
      {IPR_OUTFILE, 26, "OUTFILE", 1, "Names and assigns an output file"},
      {IPR_PLOTFILE, 27, "PLOTFILE", 1, "Opens plot file (FPLOT) for plotting"},
      {IPR_PRINT, 28, "PRINT", -1, "Prints arg(s) to the output file"},
      {IPR_PRINTLN, 29, "PRINTLN", -1, "Prints arg(s) to the output file w/newline"},
      {IPR_PTRANSFORM, 30, "PTRANSFORM", 3, "Computes x1 and StdErr (x2) from Expr x3 (in MODEL)"},
      {IPR_READ, 31, "READ", -1, "Reads from a file"},
      {IPR_READLN, 32, "READLN", -1, "Reads a line from a file"},
      {IPR_RENAME, 33, "RENAME", 2, "Changes a file's name"},
      {IPR_RMDIR, 34, "RMDIR", 1, "Deletes a directory"},
      {IPR_SEED, 35, "SEED", 1, "Sets a random number seed"},
      {IPR_SLEEP, 36, "SLEEP", 1, "Sleeps for the specified milliseconds"},
      {IPR_VSORT, 37, "VSORT", -1, "Sorts one or more arrays"},
      {IPR_WRITE_, 38, "WRITE", -1, "Writes arg(s) to standard output or file"},
      {IPR_WRITELN, 39, "WRITELN", -1, "Writes arg(s) to standard output or file w/newline"},
      {IPR_WRITEPLOT, 40, "WRITEPLOT", -1, "Writes arg(s) to the plot file"},
      {IPR_WRITEPLOTLN, 41, "WRITEPLOTLN", -1, "Writes arg(s) to the plot file w/newline"},
  };
  // Fixes the number of expected rows at compile time, so a row dropped from the list above cannot
  // go unnoticed.
  static_assert(sizeof(rows) / sizeof(rows[0]) == 41);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Checks the identifier against the number; the lines below then index by the number, so both
    // have to agree with the same table entry.
    EXPECT_EQ(int(r.id), r.code);
    EXPECT_STREQ(IPR_INFO[r.code].NAME, r.name);
    EXPECT_EQ(IPR_INFO[r.code].N, r.n);
    EXPECT_STREQ(IPR_INFO[r.code].INFO, r.info);
    // Measures the expected strings, not the table's; the two STREQ checks above carry the limits
    // over to the table.
    EXPECT_LE(std::strlen(r.name), 12u);
    EXPECT_LE(std::strlen(r.info), 52u);
  }
}

// Covers the codes, names, default bounds and the set of forms a program may name. FORM_SET is
// read as a bit mask in which bit f stands for form f; shift binds tighter than &, so the
// expression is (FORM_SET >> f) & 1. With forms 1 to 17 allowed, the 32 bits tested have to equal
// 0x3FFFE, with bit 0 and bit 18 clear.
TEST(FormInfo, NamesCodesAndDefaultBounds) {
  static_assert(FORM_UDF == 0 && FORM_FIRST == 1 && FORM_LAST == 17);
  // FORM_HAZARD lies above FORM_LAST and below FORM_END, so a loop from FORM_FIRST to FORM_LAST
  // passes it by, while one up to FORM_END would reach it.
  static_assert(FORM_REAL == 15 && FORM_HAZARD == 18 && FORM_END == 19);
  static_assert(FORM_EXCESS_ == 3 && FORM_LOGIT == 12 && FORM_POWEREXP == 17);
  struct {
    FORM_TYPES id;
    const char* name;
    // Most forms have -2 to 2. The exceptions are EXPADD with 0 to 2, FISHER with -1 to 1 and
    // LOGIT with 0 to 1; the last two match the intervals on which those functions are defined.
    int minv, maxv;
  } rows[] = {
      {FORM_ADD, "ADD", -2, 2},           {FORM_DIVIDE, "DIVIDE", -2, 2},
      {FORM_EXCESS_, "EXCESS", -2, 2},    {FORM_EXPADD, "EXPADD", 0, 2},
      {FORM_FISHER, "FISHER", -1, 1},     {FORM_FISHERINV, "FISHERINV", -2, 2},
      {FORM_INVADD, "INVADD", -2, 2},     {FORM_INVERT, "INVERT", -2, 2},
      {FORM_INVLOGLIN, "INVLOGLIN", -2, 2}, {FORM_INVMULTIPLY, "INVMULTIPLY", -2, 2},
      {FORM_LOGISTIC, "LOGISTIC", -2, 2}, {FORM_LOGIT, "LOGIT", 0, 1},
      {FORM_LOGLIN, "LOGLIN", -2, 2},     {FORM_MULTIPLY, "MULTIPLY", -2, 2},
      {FORM_REAL, "NUMBER", -2, 2},       {FORM_POWER, "POWER", -2, 2},
      {FORM_POWEREXP, "POWEREXP", -2, 2},
  };
  static_assert(sizeof(rows) / sizeof(rows[0]) == 17);
  // Runs alongside the rows, so they have to be listed in code order without gaps: ADD is 1,
  // EXCESS is 3, LOGIT is 12 and POWEREXP is 17.
  int code = FORM_FIRST;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The macro evaluates its arguments once, and the increment happens whether or not the check
    // succeeds, so one wrong identifier does not upset the rows after it.
    EXPECT_EQ(int(r.id), code++);
    // The name need not follow the identifier: FORM_REAL is listed as "NUMBER".
    EXPECT_STREQ(FORM_INFO[r.id].NAME, r.name);
    // INVMULTIPLY fills the 11 characters exactly.
    EXPECT_LE(std::strlen(FORM_INFO[r.id].NAME), 11u);
    EXPECT_EQ(FORM_INFO[r.id].MINV, r.minv);
    EXPECT_EQ(FORM_INFO[r.id].MAXV, r.maxv);
  }
  // A program may name forms 1..17, not the undefined form nor HAZARD.
  for (int f = 0; f < 32; f++)
    EXPECT_EQ(bool(FORM_SET >> f & 1), f >= 1 && f <= 17) << f;
}

// The compile-time part fixes the numbers, the loop the strings, so swapping two modes in either
// the enum or the string table is noticed.
TEST(DatfStr, ModeNamesInCodeOrder) {
  static_assert(DATF_UDF == 0 && DATF_SUMLL == 1 && DATF_SUM == 2 && DATF_SUMMATION == 3 &&
                DATF_PROD == 4 && DATF_PRODUCT == 5 && DATF_END == 6);
  // Counted from 0 while the modes start at 1, hence the d - 1 below: mode 3, DATF_SUMMATION, is
  // compared with names[2].
  const char* names[] = {"SUMLL", "SUM", "SUMMATION", "PROD", "PRODUCT"};
  for (int d = DATF_SUMLL; d < DATF_END; d++) {
    EXPECT_STREQ(DATF_STR[d], names[d - 1]);
    // SUMMATION is the longest, with exactly 9 characters.
    EXPECT_LE(std::strlen(DATF_STR[d]), 9u);
  }
}

// Row order matters here and not just content, because the prefix search in the next test returns
// the first row that fits.
TEST(WithInfo, StylesInTableOrder) {
  struct {
    const char* name;
    bool threeok;
    // A lower and an upper limit, which may coincide, as in the 5 and 5 of candlesticks; the last
    // check in the loop keeps them from being swapped in the table.
    int mine, maxe;
  } rows[] = {
      {"boxerrorbars", false, 2, 4}, {"boxes", false, 0, 0},      {"boxxyerrorbars", false, 2, 5},
      {"candlesticks", false, 5, 5}, {"dots", true, 0, 0},        {"errorbars", false, 1, 2},
      {"financebars", false, 5, 5},  {"fsteps", false, 0, 0},     {"histeps", false, 0, 0},
      {"impulses", true, 0, 0},      {"lines", true, 0, 0},       {"linespoints", true, 0, 0},
      {"points", true, 0, 0},        {"steps", false, 0, 0},      {"vector", true, 2, 2},
      {"xerrorbars", false, 1, 2},   {"xyerrorbars", false, 2, 4}, {"yerrorbars", false, 1, 2},
  };
  // WITH_LAST is the last valid index, not one past it as IFN_END, IPR_END and DATF_END are, so
  // loops over the styles use <=.
  static_assert(WITH_LAST == 18 && sizeof(rows) / sizeof(rows[0]) == 18);
  for (int i = 1; i <= WITH_LAST; i++) {
    SCOPED_TRACE(rows[i - 1].name);
    EXPECT_STREQ(WITH_INFO[i].NAME, rows[i - 1].name);
    // boxxyerrorbars reaches the limit of 14 exactly.
    EXPECT_LE(std::strlen(WITH_INFO[i].NAME), 14u);
    EXPECT_EQ(WITH_INFO[i].THREEOK, rows[i - 1].threeok);
    EXPECT_EQ(WITH_INFO[i].MINE, rows[i - 1].mine);
    EXPECT_EQ(WITH_INFO[i].MAXE, rows[i - 1].maxe);
    EXPECT_LE(WITH_INFO[i].MINE, WITH_INFO[i].MAXE);
  }
}

// The WITH check takes the first row whose name begins the WITH string, so
// "linespoints" is found as "lines" and "xyerrorbars 3" as "xyerrorbars".
TEST(WithInfo, FirstPrefixMatchIsTheIntendedRow) {
  // Repeats the search rule locally, so what is tested is the order and spelling of the table
  // rows. substr shortens itself when w is shorter than the name, and the comparison then fails:
  // "line" does not match "lines". Nothing is required after the name, so options may follow it.
  auto first_match = [](std::string_view w) {
    for (int i = 1; i <= WITH_LAST; i++)
      if (w.substr(0, std::strlen(WITH_INFO[i].NAME)) == WITH_INFO[i].NAME) return i;
    // 0 can stand for "no match" because the styles begin at index 1.
    return 0;
  };
  // "lines" is row 11 and "linespoints" row 12, and whatever begins with the longer name also
  // begins with the shorter, so row 11 wins. Reordering the two would change this result.
  EXPECT_STREQ(WITH_INFO[first_match("linespoints")].NAME, "lines");
  EXPECT_STREQ(WITH_INFO[first_match("lines lt 3")].NAME, "lines");
  EXPECT_STREQ(WITH_INFO[first_match("boxes fs solid")].NAME, "boxes");
  // The row before it, "xerrorbars", does not match, as it already differs in the second
  // character.
  EXPECT_STREQ(WITH_INFO[first_match("xyerrorbars 3")].NAME, "xyerrorbars");
  // "fsteps" and "histeps" come earlier and contain "steps", but the match is made at the start of
  // the string, so neither is taken.
  EXPECT_STREQ(WITH_INFO[first_match("steps")].NAME, "steps");
  // All 18 names are in lower case, so a capital first letter rules out every row.
  EXPECT_EQ(first_match("Lines"), 0);  // case-sensitive
}

}  // namespace
