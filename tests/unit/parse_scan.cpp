// The scanner and token stream: what tokens a text cuts into, their kinds,
// name-table codes, lines and columns.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "front/init_zav.h"
#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

struct tok {
  STATE_TYPE kind;
  std::string text;
  int line, col;
};

class Scan : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zav_test::start_front_end();
  }

  // Every token of the text, up to and without the end of file.
  std::vector<tok> tokens(const std::string& text) {
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_scan_input.zav";
    zav_test::scan_text(name, text);
    std::vector<tok> out;
    for (int guard = 0; guard < 5000; guard++) {
      STATE_TYPE k = NEXT();
      if (k == _EOF) break;
      EATTOK();
      out.push_back({k, std::string(CURTOK.TEXT.view()), CURTOK.LINENUM, CURTOK.COLUMN});
    }
    return out;
  }

  std::vector<std::string> texts(const std::string& text) {
    std::vector<std::string> r;
    for (auto& t : tokens(text)) r.push_back(t.text);
    return r;
  }

  STATE_TYPE kind_of(const std::string& text) {
    auto t = tokens(text);
    EXPECT_EQ(t.size(), 1u) << text;
    return t.empty() ? _ZERO : t[0].kind;
  }
};

using V = std::vector<std::string>;

TEST_F(Scan, LineEndsAreNotSignificant) {
  EXPECT_EQ(texts("x=1 y=2\n"), (V{"x", "=", "1", "y", "=", "2"}));
  EXPECT_EQ(texts("x=1\ny=2\n"), (V{"x", "=", "1", "y", "=", "2"}));
  EXPECT_EQ(texts("x=1\r\ny=2"), (V{"x", "=", "1", "y", "=", "2"}));
}

TEST_F(Scan, LiteralKinds) {
  struct { const char* text; STATE_TYPE kind; } rows[] = {
      {"'a'", _CH},       {"'ab'", _STR},       {"''", _STR},        {"\"a\"", _STR},
      {"12", _NUMB},      {"1.5", _RNUMB},      {"1E-5", _RNUMB},    {"1e-5", _RNUMB},
      {"2i", _CXNUMB},    {"3_1/2", _RNUMB},    {"TRUE", _TRUE},     {"false", _FALSE},
  };
  for (auto& r : rows) EXPECT_EQ(kind_of(r.text), r.kind) << r.text;
  auto t = tokens("'it''s'");  // no escapes: two literals
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "it");
  EXPECT_EQ(t[1].text, "s");
}

TEST_F(Scan, NumberTokensCarryEveryLiteralForm) {
  // Each is one token; VALNUM decides what it is.
  for (const char* s : {"3_1/2", "12:30", "30jun1961", "1E-5", "0.5e-3"})
    EXPECT_EQ(texts(s), (V{s})) << s;
  // A plus sign after E ends the number: 1E is the literal 1 with suffix E.
  EXPECT_EQ(texts("1E+5"), (V{"1E", "+", "5"}));
  EXPECT_EQ(texts("1-2"), (V{"1", "-", "2"}));
}

TEST_F(Scan, OperatorsAndOtherCharacters) {
  EXPECT_EQ(texts("a<>b<=c>=d==e"), (V{"a", "<>", "b", "<=", "c", ">=", "d", "==", "e"}));
  EXPECT_EQ(texts("a=<b"), (V{"a", "=", "<", "b"}));
  struct { const char* text; STATE_TYPE kind; } rows[] = {
      {"<>", _NE}, {"==", _ISEQ}, {"=", _EQUAL}, {"^", _CAROT}, {";", _SEMICOLON},
      {"%", _START}, {"!", _START}, {">>", _START}, {"=>", _START}, {"===", _START},
  };
  for (auto& r : rows) EXPECT_EQ(kind_of(r.text), r.kind) << r.text;
}

TEST_F(Scan, KeywordsAndNames) {
  struct { const char* text; STATE_TYPE kind; } rows[] = {
      {"BEGIN", _BEGIN},  {"begin", _BEGIN},       {"Begin", _BEGIN}, {"FORM", _FORM},
      {"NFUNCTION", _IFNS}, {"sfunction", _IFNSS}, {"Character", _CH}, {"IDENTIFIER", _IDENT},
      {"A.B.C", _IDENT},  {"x_1", _IDENT},         {"ZAV", _ZAV},     {"keepif", _KEEP},
  };
  for (auto& r : rows) EXPECT_EQ(kind_of(r.text), r.kind) << r.text;
  EXPECT_EQ(texts("A.B.C"), (V{"A.B.C"}));
}

TEST_F(Scan, NameTableCodes) {
  std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_codes.zav";
  FILE* f = std::fopen(name.c_str(), "wb");
  std::fputs("DATA sin normal sumll seed Logit x", f);
  std::fclose(f);
  CLOSEPARSEFILES();
  RESET_READER();
  PUSHPARSEFILE(MSTRING(name.c_str()));
  EXPECT_EQ(NEXT(), _DATA);
  EXPECT_EQ(NEXT_PART(), P_DATA);  // a keyword keeps its table codes
  EATTOK();
  EXPECT_EQ(NEXT(), _IDENT);
  EXPECT_EQ(NEXT_IFN(), IFN_SIN);
  EATTOK();
  EXPECT_NE(NEXT_DF(), 0);
  EATTOK();
  EXPECT_EQ(NEXT_DATF(), DATF_SUMLL);
  EATTOK();
  EXPECT_NE(NEXT_IPR(), 0);
  EATTOK();
  EXPECT_EQ(NEXT_FORM(), FORM_LOGIT);
  EATTOK();
  EXPECT_EQ(NEXT_IFN() + NEXT_IPR() + NEXT_DF() + NEXT_PART() + NEXT_FORM() + NEXT_DATF(), 0);
}

TEST_F(Scan, CommentsAndLineJoins) {
  struct { const char* text; V tokens; } rows[] = {
      {"a { b\n c } d # e f\ng", {"a", "d", "g"}},
      // an empty comment ends at its own brace
      {"a {} b { } c", {"a", "b", "c"}},
      {"a {}} b", {"a", "}", "b"}},
      // a # ending its line comments out nothing of the next line
      {"a #\nb\n#\nc", {"a", "b", "c"}},
      {"a #\r\nb", {"a", "b"}},
      {"#x\n#\n#\nd", {"d"}},
  };
  for (auto& r : rows) EXPECT_EQ(texts(r.text), r.tokens) << r.text;
  EXPECT_EQ(texts("a \\\nb"), (V{"a", "b"}));
  EXPECT_EQ(texts("a \\xb"), (V{"a", "b"}));  // the backslash and the character after it
}

TEST_F(Scan, LinesAndColumns) {
  auto t = tokens("ZAV\n  x = 'ab'\n\tyy END\n");
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].line, 1); EXPECT_EQ(t[0].col, 1);
  EXPECT_EQ(t[1].line, 2); EXPECT_EQ(t[1].col, 3);
  EXPECT_EQ(t[2].col, 5);
  EXPECT_EQ(t[3].col, 7);  // a literal's column is its opening quote's
  EXPECT_EQ(t[4].line, 3); EXPECT_EQ(t[4].col, 2);  // a tab counts one
  EXPECT_EQ(t[5].col, 5);
}

TEST_F(Scan, LongLinesAreReadWhole) {
  // A token longer than 255 characters keeps its first 255; the line goes on.
  std::string longname(400, 'a');
  auto t = tokens(longname + " c\nb\n");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, std::string(255, 'a'));
  EXPECT_EQ(t[1].text, "c");
  EXPECT_EQ(t[1].col, 402);
  EXPECT_EQ(t[2].text, "b");
  EXPECT_EQ(t[2].line, 2);
  // Nothing of a long line is dropped, also across the reader's pieces and
  // with CR LF line ends.
  for (int n : {200, 254, 255, 256, 300, 1000}) {
    std::string line;
    int count = 0;
    while (int(line.size()) < n) { line += "1 + "; count++; }
    t = tokens(line + "'end'\r\nz");
    ASSERT_EQ(t.size(), size_t(2 * count + 2)) << n;
    EXPECT_EQ(t[2 * count].text, "end") << n;
    EXPECT_EQ(t[2 * count].kind, _STR) << n;
    EXPECT_EQ(t[2 * count + 1].line, 2) << n;
  }
}

TEST_F(Scan, TemporaryNames) {
  int32_t before = UNIQ_TEMP;
  EXPECT_EQ(std::string(MAKE_NEXT_TEMP_NAME().view()), "%T" + std::to_string(before + 1));
  // The counter is not 16 bits wide: names stay unique past 65535 literals.
  UNIQ_TEMP = 70000;
  EXPECT_EQ(std::string(MAKE_NEXT_TEMP_NAME().view()), "%T70001");
}

}  // namespace
