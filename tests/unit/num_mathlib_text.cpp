// REALSTRING, CXSTRING and CXGNUSTRING over cases worked out by hand from the
// formatting rules, and the math errors' exact texts and exit status.
#include <gtest/gtest.h>

#include <string>

#include "numeric/mathlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_mathlib_child.h"

namespace {
// Checks the exact text REALSTRING and its relatives give for reals, infinities and complex
// numbers, and what the math errors print as they end the process. Expected strings sit in two
// tables, one for number formatting and one for errors, and a test walks each table and labels a
// failure with its row. The fixture prepares the math library and the infinity flag before each
// test, since that flag is shared state that changes how the sentinels print. Error cases run in a
// child process, while arguments that must be accepted are checked in the test process itself.
class MathText : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_MATH();
    // Set after INIT_MATH, so the tests start with symbolic infinities whatever that call leaves
    // in the flag.
    SYMBOLINFIN = true;
  }
};

struct rs_case {
  double x;
  // A negative w left-justifies in |w| columns with d decimals: 0.125 at -6, 2 gives "0.13" and
  // two blanks. With a positive w, a zero or negative d asks for exactly |d| decimals, while a
  // positive d is the threshold that decides between fixed and scientific form.
  int w, d;
  // Compared character by character, so leading and trailing blanks count.
  const char* want;
  // Only printed when a row fails; nothing checks it against the code, so it has to be kept in
  // step with want by hand.
  const char* why;  // how the expected text follows from the rules
};

// k is the integer-digit count trunc(ln|x| / LN10) (+1 for |x| >= 1); the
// values of ln|x| / LN10 quoted below are those of double arithmetic.
const rs_case cases[] = {
    {123.456, 12, 5, "123.45600000", "k=3, r=1: 12-1-3 = 8 decimals"},
    {-123.456, 12, 5, "-123.4560000", "k=3, r=2: 7 decimals"},
    {-0.5, 12, 5, "-0.500000000", "|x|<1, r=3, k=0: 12-3 = 9 decimals"},
    {0.000123, 12, 5, "0.0001230000", "k=-3: 12-2-3 = 7 >= 5, 10 decimals"},
    {0.001, 12, 5, "0.0010000000", "ln/LN10 = -2.9999999999999996, k=-2: 10 decimals"},
    {1e-8, 12, 5, " 1.0000E-008", "k=-8: 2 < 5, scientific with 5 digits"},
    {-1e-8, 12, 5, "-1.0000E-008", "r=3: scientific, sign in the first column"},
    {1000, 12, 5, "1000.00000000", "ln/LN10 = 2.9999999999999996, k=3: 8 decimals, 13 wide"},
    {1e6, 12, 5, "1000000.00000", "ln/LN10 = 5.999999999999999, k=6: 5 decimals, 13 wide"},
    {1e20, 12, 5, " 1.0000E+020", "k=21 > 11: scientific"},
    {1e35, 40, 5, "100000000000000000000000000000000000.000", "k=36: 3 decimals, exponent 35 stays fixed"},
    {1e36, 12, 5, " 1.0000E+036", "k=36 > 11: scientific"},
    {1e36, 40, 5, "                   1.00000000000000E+036", "fixed by k, but 10^36 takes the scientific form, 15 digits"},
    {1e-320, 12, 5, "0.0000000000", "below ABSZERO: 0 with 10 decimals"},
    {-1e-320, 6, 5, "0.0000", "below ABSZERO: no sign"},
    {0.0, 2, 8, " 0", "0 with width 2 and no decimals"},
    {3e-308, 12, 5, " 3.0000E-308", "just above ABSZERO: k=-307, scientific"},
    {1.5e-300, 12, 5, " 1.5000E-300", "three exponent digits"},
    {2.5, 2, 8, " 3", "k=1: 0 decimals, half rounds up"},
    {0.5, 2, 8, " 5.0E-001", "2-2+0 < 8: scientific, width raised to 9"},
    {-1.5, 2, 8, "-1.5E+000", "r=2: 2-2 < 1: scientific at width 9"},
    {-2.5, 4, 0, "  -3", "D=0: fixed with 0 decimals, half up away from 0"},
    {0.125, -6, 2, "0.13  ", "left-justified, 0.125 rounds half up"},
    {0.15, 5, -1, "  0.2", "15 digits give 0.150000000000000, half up to 0.2"},
    {1.005, 6, -2, "  1.01", "15 digits give 1.00500000000000"},
    {3.14159, -10, 3, "3.142     ", "left-justified, 3 decimals, blanks to 10"},
    {6.12, 1, -2, "6.12", "width 1, two decimals, no leading blanks"},
    {3.141592653589793, 22, 5, "     3.141592653589790", "15 decimals capped, 15 significant digits"},
    {3.141592653589793e100, 30, 5, "         3.14159265358979E+100", "scientific, 15 digits at w >= 22"},
    {12345.678, 12, 5, "12345.678000", "k=5: 6 decimals"},
    {12345.678, 5, 2, "12346", "k = W: r=0, 0 decimals"},
    {123456.7, 5, 2, " 1.2E+005", "k=6 > 4: scientific at width 9, 2 digits"},
    {-12345.0, 5, 2, "-1.2E+004", "k = W, r = 1: 4 < 5: scientific"},
    {99999.5, 5, 2, "100000", "k=5 = W: 0 decimals, rounding widens the field"},
    {-9.99999e10, 12, 5, "-1.0000E+011", "scientific rounding carries into the exponent"},
    {1e40, -5, 2, "1.0E+040", "left-justified fixed form of 10^40 is scientific, trimmed"},
};

TEST_F(MathText, RealStringTable) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(REALSTRING(c.x, c.w, c.d).c_str()), c.want)
        << "REALSTRING(" << c.x << ", " << c.w << ", " << c.d << "): " << c.why;
  }
}

TEST_F(MathText, SentinelsAndNaN) {
  // The symbols are padded on the right even for a positive width, unlike numbers, which are
  // right-justified there.
  EXPECT_STREQ(REALSTRING(INFPATTERN, 12, 5).c_str(), "+oo         ");
  EXPECT_STREQ(REALSTRING(NEGINFPATTERN, -6, 2).c_str(), "-oo   ");
  // A width below three columns does not shorten the symbol.
  EXPECT_STREQ(REALSTRING(INFPATTERN, 2, 5).c_str(), "+oo");
  // The sentinels are ordinary finite doubles, so a true IEEE infinity is a separate input that
  // must print the same symbol.
  EXPECT_STREQ(REALSTRING(masked_ln(0), 5, 2).c_str(), "-oo  ");  // IEEE -inf
  EXPECT_STREQ(REALSTRING(masked_ln(-1), 5, 2).c_str(), "NaN  ");
  SYMBOLINFIN = false;
  // k = trunc(LNINFIN / LN10) + 1 = 308: scientific, 5 digits.
  EXPECT_STREQ(REALSTRING(INFPATTERN, 12, 5).c_str(), " 8.9885E+307");
  // The minus takes the column that is blank for the positive value, so both texts are 12 wide.
  EXPECT_STREQ(REALSTRING(NEGINFPATTERN, 12, 5).c_str(), "-8.9885E+307");
  // The flag outlives this test, and tests of another fixture do not pass through this SetUp. The
  // checks above do not return early, so this line is reached even when one fails.
  SYMBOLINFIN = true;
}

TEST_F(MathText, TheTwoForms) {
  // The sign column, the point and the five characters of the exponent take 7 columns, which
  // leaves 12 - 7 = 5 significant digits.
  EXPECT_STREQ(real_scientific_text(12345.678, 12).c_str(), " 1.2346E+004");
  EXPECT_STREQ(real_scientific_text(-PI, 22).c_str(), "-3.14159265358979E+000");
  EXPECT_STREQ(real_scientific_text(0.5, 3).c_str(), " 5.0E-001");  // width raised to 9
  // Width 9 leaves two digits, so 9.96 rounds to 10 and the carry must raise the exponent instead
  // of giving 10.E+000.
  EXPECT_STREQ(real_scientific_text(9.96, 9).c_str(), " 1.0E+001");
  EXPECT_STREQ(real_fixed_text(-0.001, 6, 2).c_str(), " -0.00");  // the sign of the value stays
  // Only 15 significant digits are kept: ...345678 rounds to ...346 and zeros fill the places up
  // to the point.
  EXPECT_STREQ(real_fixed_text(123456789012345678.0, 1, 1).c_str(), "123456789012346000.0");
  EXPECT_STREQ(real_fixed_text(0.1, 1, 20).c_str(), "0.100000000000000");  // 15 decimals at most
  EXPECT_STREQ(real_fixed_text(0.95, 1, 0).c_str(), "1");
  EXPECT_STREQ(real_fixed_text(0.0049, 1, 2).c_str(), "0.00");
  // Rounding adds an integer digit, and the text grows past its width instead of being cut.
  EXPECT_STREQ(real_fixed_text(9.5, 1, 0).c_str(), "10");
}

TEST_F(MathText, WidthsBeyondTheTextLimitAreCut) {
  MSTRING t = REALSTRING(1.5, 300, 5);
  EXPECT_EQ(t.length(), 255);
  // Left-justified padding meets the same 255-character limit as right-justified padding.
  EXPECT_EQ(REALSTRING(2.0, -400, 1).length(), 255);
}

TEST_F(MathText, ComplexText) {
  // Each part is laid out separately at width 7: k=1 and r=1 leave 7-1-1 = 5 decimals.
  EXPECT_STREQ(CXSTRING(CDEF(1, -2), 7, 2).c_str(), "1.00000-2.00000i");
  EXPECT_STREQ(CXSTRING(CDEF(1, 2), 7, 2).c_str(), "1.00000+2.00000i");
  EXPECT_STREQ(CXGNUSTRING(CDEF(1, 2), 12, 5).c_str(), "{1.0000000000, 2.0000000000}");
  // -0.5 at width 7: r=3, k=0, 4 decimals; the imaginary sign comes first.
  EXPECT_STREQ(CXSTRING(CDEF(-0.5, -0.5), 7, 2).c_str(), "-0.5000-0.50000i");
  // The joining plus is followed by the symbol with its own plus, and the symbol's padding to 7
  // columns comes before the i.
  EXPECT_STREQ(CXSTRING(CDEF(0, INFPATTERN), 7, 2).c_str(), "0.00000++oo    i");
}

struct err_case {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each carries
  // its arguments as literals.
  void (*raise)();
  const char* line;
};

// The range checks print the offending value as REALSTRING does at width 2 and D=8. So 1.5 appears
// rounded as 2, with 2-1-1 = 0 decimals, while -1.5 has no room for its sign and turns scientific.
const err_case errors[] = {
    {"CHECKGT0 of 0", [] { CHECKGT0(0, "X"); }, "Error (math): Bad X should be > 0 but =  0\n"},
    {"CHECKPROB of 1.5", [] { CHECKPROB(1.5, "p"); }, "Error (math): Bad p should be > 0 and < 1 but =  2\n"},
    {"CHECKGE0 of -0.25", [] { CHECKGE0(-0.25, "q"); }, "Error (math): Bad q should be >= 0 but = -2.5E-001\n"},
    {"ARCSIN of -1.5", [] { ARCSIN(-1.5); },
     "Error (math): Bad ARCSIN arg should be >= -1 and =< 1 but = -1.5E+000\n"},
    {"FISHER of 1", [] { FISHER(1); }, "Error (math): Bad FISHER arg should be > -1 and < 1 but =  1\n"},
    {"ARCCOSH of 0.5", [] { ARCCOSH(0.5); },
     "Error (math): Bad ARCCOSH(p) or ARCSECH(1/p) arg should be >=1 but =  5.0E-001\n"},
    {"STANDARDIZE by 0", [] { STANDARDIZE(1, 2, 0); }, "Error (math): Bad STANDARDIZE arg 3 cannot be =0 but is\n"},
    {"ARCCOT of 0", [] { ARCCOT(0); }, "Error (math): Bad ARCCOT arg cannot be =0 but is\n"},
    {"ARCSEC of 0", [] { ARCSEC(0); }, "Error (math): Bad ARCSEC arg cannot be =0 but is\n"},
    {"ARCCSC of 0", [] { ARCCSC(0); }, "Error (math): Bad ARCCSC arg cannot be =0 but is\n"},
    {"ARCCOTH of 0", [] { ARCCOTH(0); }, "Error (math): Bad ARCCOTH arg cannot be =0 but is\n"},
    {"ARCSECH of 0", [] { ARCSECH(0); }, "Error (math): Bad ARCSECH arg cannot be =0 but is\n"},
    {"ARCCSCH of 0", [] { ARCCSCH(0); }, "Error (math): Bad ARCCSCH arg cannot be =0 but is\n"},
    // the reciprocal's own check names the function taken through it
    {"ARCSECH of 2", [] { ARCSECH(2); },
     "Error (math): Bad ARCCOSH(p) or ARCSECH(1/p) arg should be >=1 but =  5.0E-001\n"},
    {"LOG of -2", [] { LOG(-2); }, "Error (math): Attempted log of negative number: -2.000\n"},
    {"LOGBASE of -2", [] { LOGBASE(-2, 10); }, "Error (math): Attempted log of negative number: -2.000\n"},
    {"LOGIT of 1.5", [] { LOGIT(1.5); }, "Error (math): Bad Logit(1.50000000)\n"},
    {"ROOT 0", [] { ROOT(8, 0); }, "Error (math): Attempted division by zero in ROOT\n"},
    {"PWR(-8, 1/3)", [] { PWR(-8, 1.0 / 3); }, "Error (math): Bad arg to: POWER(-8.0000000, 0.33333333)\n"},
    {"PWR(1, oo)", [] { PWR(1, INFPATTERN); }, "Error (math): PWR: 1^oo is undefined\n"},
    {"PWR(-1, oo)", [] { PWR(-1, INFPATTERN); }, "Error (math): PWR: 1^oo is undefined\n"},
    {"PWR(2, -oo)", [] { PWR(2, NEGINFPATTERN); }, "Error (math): PWR: x^-oo is undefined except at x=oo,-oo\n"},
    {"PWR(oo, 0)", [] { PWR(INFPATTERN, 0); }, "Error (math): PWR: oo^x is undefined for x=0\n"},
    {"PWR(0, 0)", [] { PWR(0, 0); }, "Error (math): PWR: 0^0 is undefined\n"},
    {"MONTHDAYS(13, 2000)", [] { MONTHDAYS(13, 2000); }, "Error (math): Invalid month/year combination in MONTHDAYS\n"},
    {"MONTHDAYS(2, 0)", [] { MONTHDAYS(2, 0); }, "Error (math): Invalid month/year combination in MONTHDAYS\n"},
    {"CARG of 0", [] { CARG(C_0); }, "Error (math): ARG is undefined for imaginary zero\n"},
    {"CLN of 0", [] { CLN(C_0); }, "Error (math): ARG is undefined for imaginary zero\n"},
    {"CEXP of oo i", [] { CEXP(CDEF(0, INFPATTERN)); },
     "Error (math): exp: c^(oo*1i) and c^(-oo*1i) are undefined\n"},
    {"CPWR(3i, 0)", [] { CPWR(CDEF(0, 3), C_0); }, "Error (math): PWR: 0^x is undefined for RE(x) =0\n"},
    {"CPWR(i, oo)", [] { CPWR(C_I, C_INFIN); }, "Error (math): PWR: 1^oo is undefined\n"},
    {"CPWR(2, -oo)", [] { CPWR(C_2, C_NEGINFIN); },
     "Error (math): PWR: x^-oo is undefined except at x=oo,-oo,ooi,-ooi\n"},
    {"CPWR(oo, i)", [] { CPWR(C_INFIN, C_I); }, "Error (math): PWR: oo^x is undefined for RE(x) = 0\n"},
    {"CASIN of 2+0i", [] { CASIN(CDEF(2, 0)); },
     "Error (math): Bad ARCSIN arg should be >= -1 and =< 1 but =  2\n"},
};

TEST_F(MathText, MathErrorsWriteTheirLineAndExitWithOne) {
  for (const auto& e : errors) {
    // A math error ends the process, so raising it here directly would stop the whole test run.
    auto r = zav_test::run_in_child(e.raise);
    EXPECT_TRUE(r.exited) << e.what;
    EXPECT_EQ(r.status, 1) << e.what;
    // The full output is compared, newline included, so any extra text around the message fails
    // the row.
    EXPECT_EQ(r.out, e.line) << e.what;
  }
}

TEST_F(MathText, ChecksPassAtTheirBounds) {
  // Both ends are accepted, although the message of this check says > 0 and < 1.
  CHECKPROB(0, "p");
  CHECKPROB(1, "p");
  // Exactly 1 passes, despite the GT in the name.
  CHECKGT1(1, "x");
  CHECKGE0(0, "x");
  CHECKCOR(-1, "r");
  CHECKCOR(1, "r");
  CHECKBETWEEN1S(0.999999, "r");
  // The comparison is with exact zero, not with a tolerance.
  CHECKNE0(1e-300, "x");
  // Reaching this point is the result: a check that wrongly rejected its argument would have ended
  // the process.
  SUCCEED();
}
}  // namespace
