// strlib's text routines at their edges, its two program-ending errors, and
// the error-position file ERRAPP writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "numeric/strlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_mathlib_child.h"

namespace {
// Copies exactly length() bytes, so a wrong length shows up as a mismatch even where c_str() would
// stop at a zero byte.
std::string S(const MSTRING& m) { return std::string(m.c_str(), size_t(m.length())); }

// The sign of the number picks the form: negative gives the full name, positive the three-letter
// one, and a number outside the range gives "---". Weeks start at 1 with Sunday.
TEST(Strlib, NamesOfDaysAndMonths) {
  EXPECT_EQ(S(MONTHNAME(-2)), "February");
  EXPECT_EQ(S(MONTHNAME(2)), "Feb");
  EXPECT_EQ(S(MONTHNAME(-12)), "December");
  EXPECT_EQ(S(MONTHNAME(13)), "---");
  EXPECT_EQ(S(MONTHNAME(0)), "---");
  // INT_MIN has no positive counterpart in int, so a range check that merely negated its argument
  // would overflow here.
  EXPECT_EQ(S(MONTHNAME(INT_MIN)), "---");
  EXPECT_EQ(S(WEEKDAYNAME(-1)), "Sunday");
  EXPECT_EQ(S(WEEKDAYNAME(-7)), "Saturday");
  EXPECT_EQ(S(WEEKDAYNAME(1)), "Sun");
  EXPECT_EQ(S(WEEKDAYNAME(7)), "Sat");
  EXPECT_EQ(S(WEEKDAYNAME(8)), "---");
}

TEST(Strlib, IntegersAsText) {
  // The width is a minimum: shorter numbers are filled with blanks on the left, longer ones keep
  // all their digits.
  EXPECT_EQ(S(INT2STR(-42, 6)), "   -42");
  EXPECT_EQ(S(INT2STR(123456, 3)), "123456");
  EXPECT_EQ(S(INT2STR(7, 1)), "7");
  EXPECT_EQ(S(INT2STR(7, 0)), "7");
  EXPECT_EQ(S(INT2STR(INT_MIN, 1)), "-2147483648");
  // DECIMAL_STR: INT2STR(n, 1) over the int32 range, and past it without wrapping.
  for (int64_t n : {int64_t(0), int64_t(-1), int64_t(INT_MAX), int64_t(INT_MIN)})
    EXPECT_EQ(S(DECIMAL_STR(n)), S(INT2STR(int32_t(n), 1))) << n;
  // One past INT_MAX would come out as -2147483648 if the value were narrowed to 32 bits on the
  // way.
  EXPECT_EQ(S(DECIMAL_STR(int64_t(INT_MAX) + 1)), "2147483648");
  EXPECT_EQ(S(DECIMAL_STR(LLONG_MAX)), "9223372036854775807");
  EXPECT_EQ(S(DECIMAL_STR(LLONG_MIN)), "-9223372036854775808");
  EXPECT_EQ(INT2STR(1, 255).length(), 255);
  // The padded result is capped at 255 characters, whatever width is asked for.
  EXPECT_EQ(INT2STR(1, 1000).length(), 255);
  EXPECT_EQ(S(PADINT(7, 3)), "007");
  EXPECT_EQ(S(PADINT(-7, 3)), "000");
  EXPECT_EQ(S(PADINT(1234, 2)), "1234");
  EXPECT_EQ(S(SECONDS2TIMESTR(3725)), "01:02:05");
  // 100000 = 27 * 3600 + 46 * 60 + 40: hours run on past 24 instead of wrapping into days.
  EXPECT_EQ(S(SECONDS2TIMESTR(100000)), "27:46:40");
  EXPECT_EQ(S(SECONDS2TIMESTR(0)), "00:00:00");
  EXPECT_EQ(S(I_NAME("b0", 3)), "b0.3");
  EXPECT_EQ(S(I_NAME("x", -1)), "x.-1");
  EXPECT_EQ(S(BOOLTOSTR(true)), "TRUE");
  EXPECT_EQ(S(BOOLTOSTR(false)), "FALSE");
}

TEST(Strlib, Bases) {
  EXPECT_EQ(S(TOBASE(0, 2)), "0");
  EXPECT_EQ(S(TOBASE(35, 36)), "Z");
  EXPECT_EQ(S(TOBASE(255, 16)), "FF");
  EXPECT_EQ(S(TOBASE(-5, 2)), "-101");
  EXPECT_EQ(S(TOBASE(INT_MAX, 16)), "7FFFFFFF");
  // Negative numbers are a minus sign and the digits of the magnitude. Here that is 2^31, which a
  // 32-bit int cannot hold.
  EXPECT_EQ(S(TOBASE(INT_MIN, 16)), "-80000000");
  EXPECT_EQ(S(TOBASE(INT_MIN, 2)), "-1" + std::string(31, '0'));
}

TEST(Strlib, Substrings) {
  EXPECT_EQ(S(SUBSTRING("abcdef", 0, 2)), "ab");
  // Positions count from 1. A start below 1 is moved up to 1 and the length is kept, so two
  // characters still come back.
  EXPECT_EQ(S(SUBSTRING("abcdef", -5, 2)), "ab");
  EXPECT_EQ(S(SUBSTRING("abcdef", 3, 2)), "cd");
  EXPECT_EQ(S(SUBSTRING("abcdef", 5, 100)), "ef");
  EXPECT_EQ(S(SUBSTRING("abcdef", 2, -1)), "");
  EXPECT_EQ(S(SUBSTRING("abc", 4, 1)), "");
  // Start plus length overflows int here, so the end cannot be found by simply adding them.
  EXPECT_EQ(S(SUBSTRING("abc", INT_MAX, INT_MAX)), "");
  EXPECT_EQ(S(LEFTSTRING("abc", 2)), "ab");
  EXPECT_EQ(S(LEFTSTRING("abc", 9)), "abc");
  EXPECT_EQ(S(RIGHTSTRING("abc", 5)), "abc");
  EXPECT_EQ(S(RIGHTSTRING("abcdef", 2)), "ef");
  EXPECT_EQ(S(RIGHTSTRING("abc", 0)), "");
  EXPECT_EQ(S(RIGHTSTRING("abc", INT_MIN)), "");
  EXPECT_EQ(S(RIGHTSTRING("abc", INT_MAX)), "abc");
}

TEST(Strlib, TrimsAndCase) {
  EXPECT_EQ(S(TRIM("  a b  ")), "a b");
  EXPECT_EQ(S(TRIM("\ta ")), "\ta");  // only blanks are trimmed
  EXPECT_EQ(S(TRIML("  x ")), "x ");
  EXPECT_EQ(S(TRIMR("  x ")), "  x");
  EXPECT_EQ(S(TRIM("    ")), "");
  // The brackets sit right after Z and z in the character code and catch a range that is one too
  // wide; bytes above 127 are left as they are.
  EXPECT_EQ(S(TOLOWER("AbC-[Z]\xC4")), "abc-[z]\xC4");
  EXPECT_EQ(S(TOUPPER("aBc-{z}\xE4")), "ABC-{Z}\xE4");
}

TEST(Strlib, Matching) {
  // The first argument is looked for anywhere inside the second; the third argument set to true
  // ignores case.
  EXPECT_TRUE(MATCH_STRING("nor", "NORMAL", true));
  EXPECT_FALSE(MATCH_STRING("nor", "NORMAL", false));
  EXPECT_TRUE(MATCH_STRING("rma", "normal", true));
  EXPECT_TRUE(MATCH_STRING("", "NORMAL", true));
  EXPECT_TRUE(MATCH_STRING("", "", false));
  EXPECT_FALSE(MATCH_STRING("normals", "NORMAL", true));
  EXPECT_TRUE(MATCH_STRING("normal", "NORMAL", false));
  // The bracket pairs differ by 32 in code, just as upper and lower case letters do, and count as
  // equal too.
  EXPECT_TRUE(TEXTMATCH("[", "{"));
  EXPECT_TRUE(TEXTMATCH("a", "A"));
  EXPECT_TRUE(TEXTMATCH("]", "}"));
  EXPECT_FALSE(TEXTMATCH("a", "b"));
  EXPECT_FALSE(TEXTMATCH("ab", "a"));
}

TEST(Strlib, Ordering) {
  EXPECT_EQ(S(SMIN("abc", "abd")), "abc");
  EXPECT_EQ(S(SMIN("ab", "abc")), "ab");  // a proper prefix is below
  EXPECT_EQ(S(SMAX("ab", "abc")), "abc");
  EXPECT_EQ(S(SMIN("B", "a")), "B");      // by code: "B" < "a"
  // 0xE4 is 228 as an unsigned byte but -28 as a signed char, which would sort below "z" (122).
  EXPECT_EQ(S(SMAX("\xE4", "z")), "\xE4");  // bytes compare unsigned
  EXPECT_EQ(CHMIN('a', 'B'), 'B');
  EXPECT_EQ(CHMAX('\xE4', 'z'), '\xE4');
  EXPECT_EQ(S(CONCAT("ab", "cd")), "abcd");
  // 200 + 100 characters are cut to the 255 limit.
  EXPECT_EQ(CONCAT(MSTRING(std::string(200, 'x')), MSTRING(std::string(100, 'y'))).length(), 255);
  EXPECT_EQ(I2CH(65), 'A');
  EXPECT_EQ(uint8_t(I2CH(255)), 255);
}

TEST(Strlib, Extensions) {
  // A slash does not stop the search for the dot, so a dot in a directory name cuts the path
  // there.
  EXPECT_EQ(S(STRIPEXTENSION("dir.old/prog")), "dir");
  EXPECT_EQ(S(STRIPEXTENSION("prog")), "prog");
  EXPECT_EQ(S(STRIPEXTENSION("prog.zav")), "prog");
  EXPECT_EQ(S(STRIPEXTENSION(".hidden")), "");
  EXPECT_EQ(S(STRIPEXTENSION("")), "");
  // With several dots only the part after the last one is replaced.
  EXPECT_EQ(S(CHANGEEXTENSION("a.b.c", "erk")), "a.b.erk");
  EXPECT_EQ(S(CHANGEEXTENSION("run.zav", "erk")), "run.erk");
  EXPECT_EQ(S(CHANGEEXTENSION("run", ".trm")), "run.trm");
}

TEST(Strlib, EndingErrors) {
  // These errors end the process, so each call runs in a child whose exit status and output are
  // checked. Bases 1 and 37 lie just outside the accepted 2 and 36 tested above.
  auto bad_base = zav_test::run_in_child([] { TOBASE(10, 1); });
  EXPECT_TRUE(bad_base.exited);
  EXPECT_EQ(bad_base.status, 1);
  EXPECT_EQ(bad_base.out, "Can't convert a number to base 1\n");
  auto big_base = zav_test::run_in_child([] { TOBASE(10, 37); });
  EXPECT_EQ(big_base.out, "Can't convert a number to base 37\n");
  auto bad_char = zav_test::run_in_child([] { I2CH(256); });
  EXPECT_EQ(bad_char.status, 1);
  EXPECT_EQ(bad_char.out, "Error (string lib): value out of range for conversion to a character\n");
  auto neg_char = zav_test::run_in_child([] { I2CH(-1); });
  EXPECT_EQ(neg_char.out, "Error (string lib): value out of range for conversion to a character\n");
}

// ERRAPP runs in a child in a fresh directory: the child changes directory
// and sets the process-wide error position.
class ErrApp : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/num_strlib_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char real[PATH_MAX];
    // The expected paths are built from dir, and the error file holds a resolved path; without
    // this a symbolic link in /tmp would make them differ.
    ASSERT_NE(realpath(tmpl, real), nullptr);
    dir = real;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // A file that cannot be opened reads as an empty string, so absence is tested with exists
  // instead.
  std::string slurp(const std::string& name) {
    std::ifstream in(dir + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) {
    struct stat st;
    return stat((dir + "/" + name).c_str(), &st) == 0;
  }
  void run(bool isapp, const char* name, const char* sub = nullptr) {
    std::string d = dir;
    auto r = zav_test::run_in_child([&] {
      // Status 98 differs from the expected 1, so a failed chdir fails the check below.
      if (chdir(d.c_str()) != 0) _exit(98);
      // The directory must exist for a path that goes through it to be resolved.
      if (sub) mkdir(sub, 0755);
      ISAPP = isapp;
      ERR.NAME = name;
      ERR.LINE = 12;
      ERR.COL = 7;
      STR_ERROR("value out of range for conversion to a character");
    });
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 1);
  }
};

TEST_F(ErrApp, WritesFullPathLineAndColumn) {
  run(true, "prog.zav");
  EXPECT_EQ(slurp("prog.erk"), dir + "/prog.zav\n12 7\n");
}

TEST_F(ErrApp, ResolvesRelativeParts) {
  // The sub/.. detour drops out of the written path.
  run(true, "./sub/../prog.zav", "sub");
  EXPECT_EQ(slurp("prog.erk"), dir + "/prog.zav\n12 7\n");
}

TEST_F(ErrApp, WritesNothingWhenOffOrWithoutName) {
  run(false, "prog.zav");
  EXPECT_FALSE(exists("prog.erk"));
  run(true, "");
  // Changing the extension of an empty name would give ".erk", so that is the file to look for.
  EXPECT_FALSE(exists(".erk"));
}

// A source whose own name ends in .erk is not overwritten by its position.
TEST_F(ErrApp, NeverOverwritesTheSource) {
  { std::ofstream(dir + "/prog.erk") << "ZAV\n"; }
  run(true, "prog.erk");
  EXPECT_EQ(slurp("prog.erk"), "ZAV\n");
}
}  // namespace
