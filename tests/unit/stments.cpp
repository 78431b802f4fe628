// The statement interpreter's pieces that the end-to-end cases reach only
// indirectly: the READ tokenizer on files with awkward layouts (delimiter
// runs across lines, CR LF ends, a token ending at the end of the file, a
// token longer than 255 characters, other delimiter sets) and the element
// order of DO_COMPARE_S that VSORT relies on (strict, byte-wise strings,
// false before true, complex by real then imaginary part).
#include "front/init_zav.h"  // before gtest.h: see front/init_zav.h on X_OK

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/hardware.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/stments.h"
#include "numeric/mathlib.h"

namespace {

void start_up() {
  static bool done = false;
  if (done) return;
  done = true;
  INIT_HARDWARE();
  INIT_MATH();
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
}

// The first n tokens GET_READ_TOKEN finds in the text.
std::vector<std::string> tokens_of(const std::string& text, const char* delims, size_t n) {
  std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_stments_tokens.txt";
  FILE* f = std::fopen(name.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  TEXT_FILE tf{};
  EXPECT_EQ(TF_ASSIGN_OPEN(tf, name, TF_OPEN_READ), 0);
  std::vector<std::string> out;
  MSTRING d(delims);
  for (size_t k = 0; k < n; k++) out.push_back(std::string(GET_READ_TOKEN(tf, d).view()));
  TF_CLOSE(tf);
  return out;
}

TEST(ReadToken, TokenRules) {
  start_up();
  const std::string dflt = std::string(" \t,\n\r");
  struct row {
    std::string text;
    std::string delims;
    std::vector<std::string> want;
  } rows[] = {
      {"12,13\n", dflt, {"12", "13"}},
      {"  a \t\t b,,c\n\n\nd", dflt, {"a", "b", "c", "d"}},  // runs of delimiters, across lines
      {"x\r\ny\r\n", dflt, {"x", "y"}},                      // CR LF line ends
      {"last", dflt, {"last"}},                              // ends at the end of the file
      {"a;b c;;d\ne", ";", {"a", "b c", "d"}},  // a token stops before a line end...
      {"ab\ncd", ";", {"ab", "\ncd"}},          // ...which, not being a delimiter, starts the next
  };
  for (const row& r : rows) {
    EXPECT_EQ(tokens_of(r.text, r.delims.c_str(), r.want.size()), r.want) << "text: " << r.text;
  }
}

TEST(ReadToken, LongTokenKeepsFirst255AndReadsTheRest) {
  start_up();
  std::string big(300, 'a');
  big[254] = 'B';
  big[255] = 'C';
  std::vector<std::string> t = tokens_of(big + " next", " ", 2);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].size(), 255u);
  EXPECT_EQ(t[0].back(), 'B');
  EXPECT_EQ(t[1], "next");
}

// A static array of n elements of type t in the global table.
SYM_PTR array_of(const char* name, SYM_TYPE t, int n) {
  SUBDEF_PTR d = new_subdef(1);
  d->LOW[1] = 1;
  d->HI[1] = n;
  TABLE = GLOBAL_TABLE;
  return DIMENSIONP(name, t, d, SP_NONE);
}

TEST(CompareElements, StrictOrderByType) {
  start_up();
  SYM_PTR s = array_of("stments_cmp_s", S_STRING, 4);
  PUT_PS_VALUE(s, 1, "abc");
  PUT_PS_VALUE(s, 2, "abd");
  PUT_PS_VALUE(s, 3, "ab");
  PUT_PS_VALUE(s, 4, "Z");
  EXPECT_TRUE(DO_COMPARE_S(s, 1, s, 2));
  EXPECT_FALSE(DO_COMPARE_S(s, 2, s, 1));
  EXPECT_TRUE(DO_COMPARE_S(s, 3, s, 1));   // a proper prefix first
  EXPECT_TRUE(DO_COMPARE_S(s, 4, s, 1));   // upper case before lower case
  EXPECT_FALSE(DO_COMPARE_S(s, 1, s, 1));  // equal: false both ways

  SYM_PTR b = array_of("stments_cmp_b", S_BOOL, 2);
  PUT_B_VALUE(b, 2, true);
  EXPECT_TRUE(DO_COMPARE_S(b, 1, b, 2));
  EXPECT_FALSE(DO_COMPARE_S(b, 2, b, 1));
  EXPECT_FALSE(DO_COMPARE_S(b, 2, b, 2));

  SYM_PTR c = array_of("stments_cmp_c", S_CHAR, 2);
  PUT_C_VALUE(c, 1, 'a');
  PUT_C_VALUE(c, 2, char(0xE9));  // above 127: compared as an unsigned code
  EXPECT_TRUE(DO_COMPARE_S(c, 1, c, 2));

  SYM_PTR i = array_of("stments_cmp_i", S_INTEGER, 2);
  PUT_I_VALUE(i, 1, -5);
  PUT_I_VALUE(i, 2, 3);
  EXPECT_TRUE(DO_COMPARE_S(i, 1, i, 2));
  EXPECT_FALSE(DO_COMPARE_S(i, 2, i, 1));

  SYM_PTR z = array_of("stments_cmp_z", S_COMPLEX, 3);
  PUT_CX_VALUE(z, 1, CDEF(1, 5));
  PUT_CX_VALUE(z, 2, CDEF(2, -5));
  PUT_CX_VALUE(z, 3, CDEF(1, 6));
  EXPECT_TRUE(DO_COMPARE_S(z, 1, z, 2));   // real part first
  EXPECT_TRUE(DO_COMPARE_S(z, 1, z, 3));   // then imaginary part
  EXPECT_FALSE(DO_COMPARE_S(z, 3, z, 1));
  EXPECT_FALSE(DO_COMPARE_S(z, 1, z, 1));
}

TEST(CopyElements, StringsKeepTheirWholeLength) {
  start_up();
  SYM_PTR s = array_of("stments_copy_s", S_STRING, 2);
  STRING_TYPE big;
  std::string text(400, 'q');
  MKSSTRING(text, big);
  PUT_S_VALUE(s, 1, big);
  DO_ASSIGN_S(s, 2, s, 1);
  EXPECT_EQ(get_s_view(s, 2).size(), 400u);
  DO_ASSIGN_S(s, 1, s, 1);  // onto itself
  EXPECT_EQ(std::string(get_s_view(s, 1)), text);
}

// A CHAR element copied from a STRING one takes its one character, and a
// STRING element copied from a CHAR one becomes a text of length 1 (FOR c =
// a and whole-array copies reach DO_ASSIGN_S with these pairs). Reading the
// other type's storage as is gives a wrong character, or a string record
// made of character bytes.
TEST(CopyElements, CharAndStringConvertBetweenEachOther) {
  start_up();
  SYM_PTR s = array_of("stments_cs_s", S_STRING, 2);
  SYM_PTR c = array_of("stments_cs_c", S_CHAR, 2);
  PUT_PS_VALUE(s, 1, "x");
  PUT_C_VALUE(c, 2, 'q');
  DO_ASSIGN_S(c, 1, s, 1);
  EXPECT_EQ(GET_C_VALUE(c, 1), 'x');
  DO_ASSIGN_S(s, 2, c, 2);
  EXPECT_EQ(std::string(get_s_view(s, 2)), "q");
}

}  // namespace
