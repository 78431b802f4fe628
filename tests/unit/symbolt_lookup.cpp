// Symbol lookup by the table index: names of every length class the word-wise
// compare and hash read differently (1..3, 4..7, 8, 9..16, longer, and long
// enough for a name block of their own) are found under any letter case,
// and a name differing in one place (first, middle, last character, or one
// character longer) is not; tables whose records span several blocks keep
// every symbol where it was made.
#include <string>
#include <vector>

#include "symbolt_capture.h"

namespace {

struct LookupTest : ::testing::Test {
  TABLE_PTR saved_table = nullptr;
  void SetUp() override {
    zav_startup_once();
    saved_table = TABLE;
    DEBUG_S = false;
    GLOBALSTATIC = false;
  }
  void TearDown() override { TABLE = saved_table; }
};

std::string flip_case(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

TEST_F(LookupTest, EveryLengthIsFoundInAnyCaseAndNearMissesAreNot) {
  for (size_t len : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 255u, 1500u}) {
    TABLE = PUSH_T(nullptr);
    std::string name;
    for (size_t i = 0; i < len; ++i) name += char('a' + (i * 7) % 26);
    SYM_PTR s = DIMENSIONP(name, S_REAL_, nullptr, SP_NONE);
    EXPECT_EQ(FIND_SYM_P(name), s) << len;
    EXPECT_EQ(FIND_SYM_P(flip_case(name)), s) << len;
    std::string upper = flip_case(name);
    EXPECT_TRUE(MY_STRCMP(s->SNAME, STRING_TYPE{POSINT(len), upper.data()})) << len;
    EXPECT_EQ(SYMNAME(s), MSTRING(name.substr(0, 255))) << len;
    for (size_t at : {size_t(0), len / 2, len - 1}) {
      std::string other = name;
      other[at] = other[at] == 'q' ? 'r' : 'q';
      EXPECT_EQ(FIND_SYM_P(other), nullptr) << len << " at " << at;
      STRING_TYPE o{POSINT(other.size()), other.data()};
      EXPECT_FALSE(MY_STRCMP(s->SNAME, o)) << len << " at " << at;
    }
    EXPECT_EQ(FIND_SYM_P(name + "a"), nullptr) << len;
    if (len > 1) {
      EXPECT_EQ(FIND_SYM_P(name.substr(0, len - 1)), nullptr) << len;
    }
  }
}

// The number in a name "v" + number.
int number_of(SYM_PTR s) { return std::stoi(std::string(SYMNAME(s).view().substr(1))); }

TEST_F(LookupTest, RecordsOverManyBlocksStayPutAndChainsKeepTheirOrder) {
  TABLE_PTR t = PUSH_T(nullptr);
  TABLE = t;
  std::vector<SYM_PTR> made;
  for (int i = 0; i < 3000; ++i) {
    SYM_PTR s = i % 2 ? DIMENSIONP("v" + std::to_string(i), S_INTEGER, nullptr, SP_NONE)
                      : DIMENSIONP_VAR("v" + std::to_string(i), S_INTEGER, nullptr, SP_NONE, false);
    made.push_back(s);
  }
  for (int i = 0; i < 3000; ++i) {
    SYM_PTR s = made[size_t(i)];
    EXPECT_EQ(FIND_SYM_P("V" + std::to_string(i)), s);
    EXPECT_EQ(SYMNAME(s), MSTRING("v" + std::to_string(i)));
    EXPECT_EQ(SYMTYPE(s), S_INTEGER);
  }
  // Each chain lists its symbols newest first, and holds every symbol of
  // its hash exactly once.
  size_t listed = 0;
  for (int h = 0; h < HASH_CHAINS; ++h) {
    SYM_PTR prev = nullptr;
    for (SYM_PTR s = t->SYM[h]; s; s = s->NEXT, ++listed) {
      EXPECT_EQ(HASH_VALUE(s->SNAME), h);
      if (prev) {
        EXPECT_GT(number_of(prev), number_of(s));
      }
      prev = s;
    }
  }
  EXPECT_EQ(listed, made.size());
}

}  // namespace
