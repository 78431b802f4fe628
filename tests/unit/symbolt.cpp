// Symbol tables: hashing and chain order, case-insensitive names, hiding,
// declarations and their duplicate messages, activation records (fresh
// locals, recursion, string slots freed), FATALERROR's format, the element
// family with the data-variable rule, settings by name, DUP_ENTRY and the
// symbol dumps.
#include <malloc.h>

#include <string>
#include <vector>

#include "symbolt_capture.h"

namespace {

// Fixture that lets each test change the current table, the error line and two flags without
// affecting the next one. SetUp saves TABLE and ERR.LINE and clears the flags, and TearDown puts
// both back and clears the flags again. DATA_IDX, DATA_SUMMARY, DATA_SQUASH and settings such as
// MAXITER are not covered, so a test that changes those must reset them itself.
struct SymbolTest : ::testing::Test {
  TABLE_PTR saved_table = nullptr;
  int32_t saved_line = 0;
  void SetUp() override {
    // Startup comes before the saves, so that saved_table holds the table in force after
    // initialization.
    zav_startup_once();
    saved_table = TABLE;
    saved_line = ERR.LINE;
    ERR.LINE = 0;
    DEBUG_S = false;
    GLOBALSTATIC = false;
  }
  void TearDown() override {
    TABLE = saved_table;
    ERR.LINE = saved_line;
    DEBUG_S = false;
    GLOBALSTATIC = false;
  }
  // A fresh root table, so names do not meet the predefined symbols.
  TABLE_PTR fresh_root() {
    // A nil parent means that lookups end here. The table is also made current, because the
    // declaring calls take no table argument and work on TABLE.
    TABLE = PUSH_T(nullptr);
    return TABLE;
  }
};

std::string fatal_text(const char* kind, const std::string& msg, int line = 0) {
  std::string s = std::string("Error (") + kind + "): " + msg + "\n";
  if (line > 0) s += "Line " + std::to_string(line) + "\n";
  return s;
}

STRING_TYPE str(const char* t) {
  STRING_TYPE s;
  MKSSTRING(t, s);
  return s;
}

}  // namespace

// Pins exact chain numbers, since the dump order and the trace text checked further down depend on
// them. "ab" and "ba" share chain 5, which gives those tests a collision to work with, and "x" and
// "X" must agree for lookup to ignore case. The empty name alone gets 0, outside the 1 to 35
// range.
TEST_F(SymbolTest, HashKeepsNamesInChainsOneToThirtyFive) {
  struct {
    const char* name;
    int chain;
  } cases[] = {{"a", 2}, {"ab", 5}, {"ba", 5}, {"x", 25}, {"X", 25}, {"", 0}};
  for (auto& c : cases) EXPECT_EQ(HASH_VALUE(str(c.name)), c.chain) << c.name;
  // Long names stay within 1..35 too.
  std::string longname(255, 'z');
  int h = HASH_VALUE(str(longname.c_str()));
  EXPECT_GE(h, 1);
  EXPECT_LE(h, 35);
}

TEST_F(SymbolTest, NamesAreCaseInsensitiveAndTheDeclaredSpellingKept) {
  fresh_root();
  SYM_PTR a = DIMENSIONP_VAR("alpha", S_REAL_, nullptr, SP_NONE, false);
  EXPECT_EQ(FIND_SYM_P("ALPHA"), a);
  EXPECT_EQ(FIND_SYM_P("Alpha"), a);
  EXPECT_EQ(SYMNAME(a), MSTRING("alpha"));
  // A prefix of a declared name must not match, so the length counts as well as the characters.
  EXPECT_EQ(FIND_SYM_P("alph"), nullptr);
  // MY_STRCMP ORs every byte with 32: "[" and "{" compare equal.
  EXPECT_TRUE(MY_STRCMP(str("a[1"), str("A{1")));
  EXPECT_FALSE(MY_STRCMP(str("ab"), str("abc")));
  EXPECT_TRUE(MY_STRCMP(str(""), str("")));
}

// The two declaring calls report a duplicate differently. DIMENSIONP_VAR names the symbol as first
// declared ("alpha", although "Alpha" was asked for), while DIMENSIONP prints the new spelling and
// both types.
TEST_F(SymbolTest, DuplicateDeclarationsStopWithTheirMessages) {
  auto local = run_in_child([&] {
    fresh_root();
    DIMENSIONP_VAR("alpha", S_REAL_, nullptr, SP_NONE, false);
    ERR.LINE = 12;
    DIMENSIONP_VAR("Alpha", S_INTEGER, nullptr, SP_NONE, false);
  });
  EXPECT_EQ(local.status, 1);
  EXPECT_EQ(local.out,
            fatal_text("sym table", "alpha already exists and cannot be declared again", 12));

  auto stat = run_in_child([&] {
    fresh_root();
    DIMENSIONP("alpha", S_INTEGER, nullptr, SP_NONE);
    DIMENSIONP("ALPHA", S_REAL_, nullptr, SP_NONE);
  });
  EXPECT_EQ(stat.status, 1);
  EXPECT_EQ(stat.out, fatal_text("sym table",
                                 "Declaring ALPHA (REAL). Symbol exists already (INTEGER)"));
}

TEST_F(SymbolTest, FatalErrorWritesOneOrTwoLinesAndEndsWithStatusOne) {
  auto with_line = run_in_child([] {
    ERR.LINE = 7;
    FATALERROR(E_FUNCT, "Bad thing");
  });
  EXPECT_EQ(with_line.status, 1);
  EXPECT_EQ(with_line.out, "Error (funct): Bad thing\nLine 7\n");

  struct {
    ERR_RANGE kind;
    const char* text;
  } kinds[] = {{E_UNKNOWN, "Unknown"}, {E_RUN, "run time"}, {E_SYMBOL, "sym table"},
               {E_PARSER, "parser"},   {E_DAT, "data"},     {E_FUNCT, "funct"}};
  for (auto& k : kinds) {
    auto r = run_in_child([&] {
      ERR.LINE = 0;
      FATALERROR(k.kind, "m");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string("Error (") + k.text + "): m\n");
  }
}

TEST_F(SymbolTest, InnerDeclarationHidesOuterOne) {
  TABLE_PTR outer = fresh_root();
  SYM_PTR gx = DIMENSIONP("x", S_REAL_, nullptr, SP_NONE);
  // The new table has outer as its parent, so a lookup tries the inner names first and reaches
  // outer only when they miss.
  TABLE = PUSH_T(outer);
  SYM_PTR lx = DIMENSIONP_VAR("X", S_INTEGER, nullptr, SP_NONE, false);
  EXPECT_EQ(FIND_SYM_P("x"), lx);
  STRING_TYPE n = str("x");
  // FIND_SYM_L takes a STRING_TYPE variable instead of a literal and must find the same inner
  // symbol.
  EXPECT_EQ(FIND_SYM_L(n), lx);
  // POP_T returns the parent and the caller has to store it in TABLE. After that the outer x is
  // visible again.
  TABLE = POP_T(TABLE);
  EXPECT_EQ(TABLE, outer);
  EXPECT_EQ(FIND_SYM_P("x"), gx);
}

// MK_SYM returns an existing symbol of that name as it is, even when the type and specials asked
// for differ, so a caller cannot rely on getting the type it passed.
TEST_F(SymbolTest, MkSymFindsOrCreates) {
  TABLE_PTR t = fresh_root();
  SYM_PTR a = MK_SYM("a", S_INTEGER, SP_NONE);
  EXPECT_FALSE(MATCH_SPECIAL(a, SP_STATIC));
  EXPECT_EQ(a->TP, t);
  EXPECT_EQ(a->IDX, 1);
  // Another type: the existing symbol comes back unchanged.
  EXPECT_EQ(MK_SYM("A", S_STRING, SPSET(SP_STATIC)), a);
  EXPECT_EQ(a->STYPE, S_INTEGER);
  SYM_PTR s = MK_SYM("s", S_REAL_, SPSET(SP_STATIC));
  EXPECT_TRUE(MATCH_SPECIAL(s, SP_STATIC));
  // While this flag is on, a symbol made with SP_NONE still becomes static. TearDown clears it.
  GLOBALSTATIC = true;
  SYM_PTR g = MK_SYM("g", S_REAL_, SP_NONE);
  EXPECT_TRUE(MATCH_SPECIAL(g, SP_STATIC));
  // Of a, s and g only a is non-static, so only a takes a slot in the activation record.
  EXPECT_EQ(t->AR_SIZE, 1);
}

// Each non-static symbol gets the next slot number, even when it needs no storage of its own.
// SIZEPROTO holds the bytes to allocate per slot, and 0 leaves the slot nil on activation.
TEST_F(SymbolTest, SlotsAreNumberedInDeclarationOrderWithTheirSizes) {
  TABLE_PTR t = fresh_root();
  SYM_PTR a = DIMENSIONP_VAR("a", S_INTEGER, nullptr, SP_NONE, false);
  SYM_PTR v = DIMENSIONP_VAR("v", S_REAL_, nullptr, SPSET(SP_VARPARAM), false);
  SYM_PTR m = MAKE_R_MAT("m", 2, 3);
  SYM_PTR n = DIMENSIONP_VAR("n", S_STRING, nullptr, SP_NONE, true);
  EXPECT_EQ(a->IDX, 1);
  EXPECT_EQ(v->IDX, 2);
  EXPECT_EQ(m->IDX, 3);
  EXPECT_EQ(n->IDX, 4);
  EXPECT_EQ(t->AR_SIZE, 4);
  // SIZEPROTO counts bytes while SIZE counts elements: the integer takes 4 bytes, and the 2 by 3
  // real matrix has SIZE 6 and takes 6 * 8 = 48 bytes.
  EXPECT_EQ(t->SIZEPROTO[1], 4);
  EXPECT_EQ(t->SIZEPROTO[2], 0);  // by-reference formal: no storage
  EXPECT_EQ(v->SIZE, 0);
  EXPECT_EQ(t->SIZEPROTO[3], 6 * 8);
  EXPECT_EQ(m->SIZE, 6);
  EXPECT_EQ(SYMDIMS(m), 2);
  EXPECT_EQ(SYMDIMHI(m, 2), 3);
  // Asking for a dimension the symbol does not have gives 0; m has only two.
  EXPECT_EQ(SYMDIMLOW(m, 3), 0);
  EXPECT_EQ(t->SIZEPROTO[4], 0);  // no-storage flag
  // The no-storage flag zeroes the byte count but not the element count, unlike the by-reference
  // formal v, whose SIZE is 0.
  EXPECT_EQ(n->SIZE, 1);
  ACTIVATE(t);
  EXPECT_NE(t->ARR[1], nullptr);
  EXPECT_EQ(t->ARR[2], nullptr);
  EXPECT_EQ(t->ARR[4], nullptr);
  DEACTIVATE(t);
  // Deactivating the only record leaves the table with no current record and nothing stacked below
  // it.
  EXPECT_EQ(t->ARR, nullptr);
  EXPECT_EQ(t->PREV_AR, nullptr);
}

// Locals live in the activation record and come back as 0, empty or false on the next activation.
// The static k has storage outside the record, so its 9 survives.
TEST_F(SymbolTest, EachActivationStartsWithFreshLocalsAndStaticsKeepValues) {
  TABLE_PTR t = fresh_root();
  SYM_PTR i = DIMENSIONP_VAR("i", S_INTEGER, nullptr, SP_NONE, false);
  SYM_PTR s = DIMENSIONP_VAR("s", S_STRING, nullptr, SP_NONE, false);
  SYM_PTR b = DIMENSIONP_VAR("b", S_BOOL, nullptr, SP_NONE, false);
  SYM_PTR k = DIMENSIONP("k", S_INTEGER, nullptr, SP_NONE);
  ACTIVATE(t);
  PUT_I_VALUE(i, 1, 42);
  PUT_PS_VALUE(s, 1, "text");
  PUT_B_VALUE(b, 1, true);
  PUT_I_VALUE(k, 1, 9);
  DEACTIVATE(t);
  // Between activations a local has no storage, and its pointer reads as nil.
  EXPECT_EQ(GIVE_SYM_PTR(i), nullptr);
  ACTIVATE(t);
  EXPECT_EQ(GET_I_VALUE(i, 1), 0);
  EXPECT_EQ(GET_PS_VALUE(s, 1), MSTRING(""));
  EXPECT_FALSE(GET_B_VALUE(b, 1));
  EXPECT_EQ(GET_I_VALUE(k, 1), 9);
  DEACTIVATE(t);
}

TEST_F(SymbolTest, RecursionKeepsEachDepthsLocals) {
  // The call protocol of a user function: activate the callee's table, take
  // the fresh record off (POPAR), bind the argument in the caller's record,
  // put the fresh record back (PUSHAR).
  TABLE_PTR t = fresh_root();
  SYM_PTR n = DIMENSIONP_VAR("n", S_INTEGER, nullptr, SP_NONE, false);
  SYM_PTR r = DIMENSIONP_VAR("r", S_REAL_, nullptr, SP_NONE, false);
  std::vector<int32_t> seen;
  // Held in a std::function captured by reference so that the body can call itself. Each level
  // uses the same symbols n and r, and only the record on top of t tells the levels apart.
  std::function<void(int32_t)> call = [&](int32_t arg) {
    ACTIVATE(t);
    AR_STACK_PTR node = nullptr;
    POPAR(node, t);
    // Written straight into the detached record through the slot number, because n itself resolves
    // to the caller's record until PUSHAR puts this one back.
    static_cast<int32_t*>(node->ARR[n->IDX])[0] = arg;  // bound in the caller's scope
    PUSHAR(node, t);
    PUT_R_VALUE(r, 1, arg * 1.5);
    // The inner call must leave this level's record on top again when it returns, otherwise the
    // two reads after it would see the wrong n and r.
    if (GET_I_VALUE(n, 1) > 0) call(GET_I_VALUE(n, 1) - 1);
    seen.push_back(GET_I_VALUE(n, 1));
    EXPECT_EQ(GET_R_VALUE(r, 1), arg * 1.5);
    DEACTIVATE(t);
  };
  ACTIVATE(t);  // the caller
  PUT_I_VALUE(n, 1, 100);
  call(3);
  EXPECT_EQ(GET_I_VALUE(n, 1), 100);
  DEACTIVATE(t);
  // Values are pushed after the inner call returns, so the deepest level comes first: call(3)
  // descends through 2 and 1 to 0 and then records 0, 1, 2, 3.
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(t->PREV_AR, nullptr);
}

// Strings own heap memory apart from the slot that holds them, so DEACTIVATE has to release the
// text of every element, the scalar s and the four of a alike.
TEST_F(SymbolTest, DeactivateFreesStringSlotsSoRepeatedCallsDoNotGrow) {
  TABLE_PTR t = fresh_root();
  SYM_PTR s = DIMENSIONP_VAR("s", S_STRING, nullptr, SP_NONE, false);
  SUBDEF_PTR d = new_subdef(1);
  d->LOW[1] = 1;
  d->HI[1] = 4;
  SYM_PTR a = DIMENSIONP_VAR("a", S_STRING, d, SP_NONE, false);
  std::string text(200, 'q');
  auto one_call = [&] {
    ACTIVATE(t);
    PUT_PS_VALUE(s, 1, text);
    for (int i = 1; i <= 4; ++i) PUT_PS_VALUE(a, i, text);
    DEACTIVATE(t);
  };
  // A warm-up, so that memory taken once and kept for reuse is already counted in the first
  // measurement.
  for (int i = 0; i < 100; ++i) one_call();
  // uordblks is the number of heap bytes in use, so freed memory that malloc still holds does not
  // count as growth.
  size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 100000; ++i) one_call();
  size_t after = mallinfo2().uordblks;
  // 100,000 calls leaking 5 texts each would be about 100 MB.
  EXPECT_LT(after, before + 100000);
}

// A record is kept after DEACTIVATE and handed out again, at the same address but zeroed. This
// holds only while the table's layout stays the same.
TEST_F(SymbolTest, RecordsAreReusedAndReZeroed) {
  TABLE_PTR t = fresh_root();
  SYM_PTR x = DIMENSIONP_VAR("x", S_REAL_, nullptr, SP_NONE, false);
  ACTIVATE(t);
  void* first = GIVE_SYM_PTR(x);
  PUT_R_VALUE(x, 1, 3.0);
  DEACTIVATE(t);
  ACTIVATE(t);
  EXPECT_EQ(GIVE_SYM_PTR(x), first);
  EXPECT_EQ(GET_R_VALUE(x, 1), 0.0);
  DEACTIVATE(t);
  // A new slot changes the layout: the next record is made for it.
  SYM_PTR y = DIMENSIONP_VAR("y", S_COMPLEX, nullptr, SP_NONE, false);
  ACTIVATE(t);
  PUT_CX_VALUE(y, 1, CDEF(1, 2));
  EXPECT_EQ(GET_R_VALUE(x, 1), 0.0);
  EXPECT_EQ(GET_CX_VALUE(y, 1).I, 2.0);
  DEACTIVATE(t);
}

// A record has only the slots that existed when it was made. Looking up a later slot must be
// checked against that count, or it would read past the end of the record.
TEST_F(SymbolTest, ASlotDeclaredWhileARecordIsCurrentReadsNilNotPastTheRecord) {
  TABLE_PTR t = fresh_root();
  DIMENSIONP_VAR("a", S_REAL_, nullptr, SP_NONE, false);
  ACTIVATE(t);
  SYM_PTR late = DIMENSIONP_VAR("late", S_REAL_, nullptr, SP_NONE, false);
  EXPECT_EQ(GIVE_SYM_PTR(late), nullptr);
  ACTIVATE(t);  // a record made now has the slot
  EXPECT_NE(GIVE_SYM_PTR(late), nullptr);
  DEACTIVATE(t);
  // The older record is current again and still lacks the slot, although the table now has it.
  EXPECT_EQ(GIVE_SYM_PTR(late), nullptr);
  DEACTIVATE(t);
}

// Each case stops the program, so each runs in its own child and builds whatever tables it needs
// there. The line number is 0 from SetUp, so the expected texts have no "Line" part.
TEST_F(SymbolTest, TableMisuseStopsWithItsMessages) {
  struct {
    std::function<void()> code;
    std::string text;
  } cases[] = {
      {[] { DEACTIVATE(PUSH_T(nullptr)); }, "Tried to pop a nil activation record"},
      {[] {
         TABLE_PTR t = PUSH_T(nullptr);
         AR_STACK_PTR n = nullptr;
         POPAR(n, t);
       },
       "Tried to pop a nil activation record"},
      {[] { POP_T(nullptr); }, "Panic...disposing of nil table!"},
      {[] { POP_T(PUSH_T(nullptr)); }, "Panic...trying to pop the last table!"},
      {[] { FREE_SYM(nullptr); }, "Tried to free a nil symbol"},
      {[] {
         TABLE = PUSH_T(nullptr);
         // The table was never activated, so v has no record to hold the pointer.
         ASSIGN_PTR(DIMENSIONP_VAR("v", S_REAL_, nullptr, SP_NONE, false), nullptr);
       },
       "Variable v is not defined here"},
  };
  for (auto& c : cases) {
    auto r = run_in_child(c.code);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, fatal_text("sym table", c.text)) << c.text;
  }
}

// Unlike FREE_SYM on nil, which is fatal, FREEM on a nil pointer prints a warning with the size
// and carries on.
TEST_F(SymbolTest, FreeingNilOnlyWarns) {
  void* p = nullptr;
  EXPECT_EQ(capture_stdout([&] { FREEM(p, 24); }),
            "Warning: trying to free nil pointer, size 24\n");
  SYM_PTR s = nullptr;
  INITSYM(s, S_STRING, nullptr, SP_NONE);
  EXPECT_EQ(SYMNAME(s), MSTRING(""));
  PUT_PS_VALUE(s, 1, "abc");
  // Releasing a symbol that holds a string value must print nothing; a warning here would mean a
  // nil pointer was freed on the way.
  EXPECT_EQ(capture_stdout([&] { FREE_SYM(s); }), "");
}

// Covers typed element access and the special rule for data variables: a read ignores the element
// number and takes the observation that DATA_IDX points to. The storage holds the observations
// first and the N_DSTATS statistics behind them, so the observation count is the size less
// N_DSTATS.
TEST_F(SymbolTest, ElementFamilyAndTheDataVariableRule) {
  fresh_root();
  SYM_PTR x = DIMENSIONP("x", S_REAL_, nullptr, SPSET(SP_ISDATA));
  // Four observations, then the seven statistics (elements 5..11).
  STATIC_ALLOCATE_MEM(x, S_REAL_, 4 + N_DSTATS, SPSET(SP_ISDATA));
  // Element i holds 10 * i, so each value read tells which element it came from.
  for (int i = 1; i <= 4 + N_DSTATS; ++i) PUT_R_VALUE(x, i, 10.0 * i);
  DATA_IDX = 3;
  EXPECT_EQ(GET_R_VALUE(x, 1), 30.0);  // any element number reads the observation
  EXPECT_EQ(GET_R_VALUE(x, 4), 30.0);
  EXPECT_EQ(GET_CX_VALUE(x, 1).R, 30.0);
  EXPECT_EQ(*GIVE_R_POINTER(x, 2), 20.0);  // the pointer follows i
  // Outside its observations (before its data are read, a later data set's
  // row, past its rows where the statistics stand), and while the data
  // reader squashes, element 1 is read.
  for (int32_t idx : {0, 5, 7, 11, 12, -3}) {
    DATA_IDX = idx;
    EXPECT_EQ(GET_R_VALUE(x, 3), 10.0) << idx;
  }
  // The summary slot: outside the observations the statistic asked for
  // (3, the mean, at element 4 + 3), inside them the observation still.
  DATA_SUMMARY = 3;
  DATA_IDX = 0;
  EXPECT_EQ(GET_R_VALUE(x, 1), 70.0);
  DATA_IDX = 2;
  EXPECT_EQ(GET_R_VALUE(x, 1), 20.0);
  DATA_SUMMARY = 0;
  // A write lands where the read reads, never on a statistic; a variable
  // without observations (its element 1 is its SUM) takes none.
  DATA_IDX = 9;
  EXPECT_EQ(data_write_elem(x, 9), 1);
  // The size is now 7, which leaves 7 - 7 = 0 observations, so the write has no valid element and
  // gets 0.
  SET_SYM_SIZE(x, N_DSTATS);
  EXPECT_EQ(data_write_elem(x, 1), 0);
  SET_SYM_SIZE(x, 4 + N_DSTATS);
  DATA_IDX = 3;
  // DATA_IDX is still 3, a valid observation, yet squashing forces element 1 (10.0). Clearing the
  // flag brings 30.0 back.
  DATA_SQUASH = true;
  EXPECT_EQ(GET_R_VALUE(x, 3), 10.0);
  DATA_SQUASH = false;
  EXPECT_EQ(GET_R_VALUE(x, 3), 30.0);
  SYM_PTR n = DIMENSIONP("n", S_INTEGER, nullptr, SP_NONE);
  PUT_I_VALUE(n, 1, 7);
  // An integer read through the real or complex getter is widened, with an imaginary part of 0.
  EXPECT_EQ(GET_R_VALUE(n, 1), 7.0);
  SCOMPLEX z = GET_CX_VALUE(n, 1);
  EXPECT_EQ(z.R, 7.0);
  EXPECT_EQ(z.I, 0.0);
  EXPECT_EQ(GIVE_I_POINTER(n, 5), GIVE_SYM_PTR(n));  // element 1 whatever i
  SYM_PTR c = DIMENSIONP("c", S_CHAR, nullptr, SP_NONE);
  PUT_C_VALUE(c, 1, 'Q');
  EXPECT_EQ(GET_C_VALUE(c, 1), 'Q');
  SYM_PTR p = DIMENSIONP("p", S_POINTER, nullptr, SP_NONE);
  PUT_P_VALUE(p, 1, n);
  EXPECT_EQ(GET_P_VALUE(p, 1), n);
  SYM_PTR s = DIMENSIONP("s", S_STRING, nullptr, SP_NONE);
  PUT_PS_VALUE(s, 1, "hello");
  STRING_TYPE copy;
  GET_S_VALUE(s, 1, copy);
  EXPECT_EQ(MKPSTRING(copy), MSTRING("hello"));
  EXPECT_NE(copy.S, static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))->S);  // a copy
  // The fixture does not restore this, and a leftover index would change what later tests read
  // from data variables.
  DATA_IDX = 0;
}

// The second symbol has no storage of its own: its element 1 is element 2 of a, so a write through
// either name shows through the other.
TEST_F(SymbolTest, EquivRealSharesAnElement) {
  fresh_root();
  SYM_PTR a = MAKE_R_ARRAY("a", 3, 0);
  SYM_PTR e = EQUIV_REAL("a.second", a, 2);
  PUT_R_VALUE(a, 2, 5.5);
  EXPECT_EQ(GET_R_VALUE(e, 1), 5.5);
  PUT_R_VALUE(e, 1, -1.0);
  EXPECT_EQ(GET_R_VALUE(a, 2), -1.0);
  EXPECT_TRUE(MATCH_SPECIAL(e, SP_STATIC));
}

// A setting must not be caught by a user's variable of the same name. The local MAXITER keeps -1
// while the call changes the global entry, which is also the program variable MAXITER.
TEST_F(SymbolTest, SettingsResolveInTheGlobalTableNotInALocalScope) {
  TABLE = PUSH_T(GLOBAL_TABLE);
  SYM_PTR local = DIMENSIONP("MAXITER", S_INTEGER, nullptr, SP_NONE);
  PUT_I_VALUE(local, 1, -1);
  int32_t saved = MAXITER;
  SET_INTERNAL_I("MAXITER", 55, SP_NONE);
  EXPECT_EQ(MAXITER, 55);
  EXPECT_EQ(GET_INTERNAL_I("MAXITER"), 55);
  EXPECT_EQ(GET_I_VALUE(local, 1), -1);
  // A new setting goes into the global table too.
  SET_INTERNAL_R("A_NEW_SETTING", 2.5, SP_NONE);
  EXPECT_NE(find_in_table("A_NEW_SETTING", GLOBAL_TABLE), nullptr);
  EXPECT_EQ(find_in_table("A_NEW_SETTING", TABLE), nullptr);
  MAXITER = saved;
  // A keyword table (a root of its own) keeps its names to itself.
  TABLE = PUSH_T(nullptr);
  SET_INTERNAL_I("BEGIN", 63, SPSET(SP_CONST));
  EXPECT_EQ(GET_INTERNAL_I("BEGIN"), 63);
  EXPECT_EQ(find_in_table("BEGIN", GLOBAL_TABLE), nullptr);
}

// Setters widen an integer into a real setting and stop on the other type mismatches tried here.
// Getters give 0 or an empty string for an unknown name instead of stopping.
TEST_F(SymbolTest, SetInternalConvertsOrStops) {
  TABLE = GLOBAL_TABLE;
  SET_INTERNAL_I("TEST_R", 0, SP_NONE);  // made INTEGER
  SET_INTERNAL_R("TEST_REAL", 0.5, SP_NONE);
  // The setting keeps its REAL type, so the 3 is stored as 3.0.
  SET_INTERNAL_I("TEST_REAL", 3, SP_NONE);  // an integer into a real setting
  EXPECT_EQ(GET_INTERNAL_R("TEST_REAL"), 3.0);
  EXPECT_EQ(GET_INTERNAL_R("TEST_R"), 0.0);  // GET_INTERNAL_R reads integers
  SET_INTERNAL_S("TEST_S", "first", SP_NONE);
  SET_INTERNAL_S("TEST_S", "second", SP_NONE);
  EXPECT_EQ(GET_INTERNAL_S("TEST_S"), MSTRING("second"));
  SET_INTERNAL_B("TEST_B", true, SP_NONE);
  EXPECT_TRUE(GET_INTERNAL_B("TEST_B"));
  EXPECT_EQ(GET_INTERNAL_I("NO_SUCH_SETTING"), 0);
  EXPECT_EQ(GET_INTERNAL_S("NO_SUCH_SETTING"), MSTRING(""));

  struct {
    std::function<void()> code;
    std::string text;
  } cases[] = {
      {[] { SET_INTERNAL_I("METHOD", -4, SP_NONE); },
       "Wrong type: can't assign -4 (INTEGER) to METHOD (STRING)"},
      {[] { SET_INTERNAL_R("MAXITER", 1.5, SP_NONE); },
       "Wrong type: can't assign " + std::string(REALSTRING(1.5, 10, 4).c_str()) +
           " (REAL) to MAXITER (INTEGER)"},
      {[] { SET_INTERNAL_B("PI", true, SP_NONE); },
       "Wrong type: can't assign  BOOLEAN to PI (REAL)"},
      {[] { SET_INTERNAL_S("VERBOSE", "yes", SP_NONE); },
       "Wrong type: can't assign STRING \"yes\" to VERBOSE (BOOLEAN)"},
  };
  for (auto& c : cases) {
    auto r = run_in_child(c.code);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, fatal_text("sym table", c.text));
  }
  // Worked out by hand: 1.5 at width 10 takes 10 - 1 - 1 = 8 decimals.
  EXPECT_EQ(REALSTRING(1.5, 10, 4), MSTRING("1.50000000"));
}

// DUP_ENTRY takes the source first and the destination second. It follows the same type rules as
// the setters: an integer widens into a real, and a real into an integer is fatal.
TEST_F(SymbolTest, DupEntryCopiesSettings) {
  TABLE = GLOBAL_TABLE;
  SET_INTERNAL_S("METHOD2", "SIMPLEX", SP_NONE);
  DUP_ENTRY("METHOD2", "METHOD", SP_NONE);
  EXPECT_EQ(GET_INTERNAL_S("METHOD"), MSTRING("SIMPLEX"));
  SET_INTERNAL_S("METHOD", "DIRECT", SP_NONE);
  EXPECT_EQ(GET_INTERNAL_S("METHOD2"), MSTRING("SIMPLEX"));  // its own copy

  SET_INTERNAL_I("MAXITER2", 17, SP_NONE);
  // MAXITER and STOPEPS are live program variables behind their settings, so the test saves them
  // and puts them back by hand.
  int32_t saved = MAXITER;
  DUP_ENTRY("MAXITER2", "MAXITER", SP_NONE);
  EXPECT_EQ(MAXITER, 17);
  MAXITER = saved;
  // An integer step value into the real EPSILON widens.
  double saved_eps = STOPEPS;
  SET_INTERNAL_I("EPSILON2", 2, SP_NONE);
  DUP_ENTRY("EPSILON2", "EPSILON", SP_NONE);
  EXPECT_EQ(STOPEPS, 2.0);
  STOPEPS = saved_eps;
  // A missing destination is made as a static scalar of the source's type.
  DUP_ENTRY("MAXITER2", "COPY_OF_MAXITER2", SP_NONE);
  SYM_PTR d = find_in_table("COPY_OF_MAXITER2", GLOBAL_TABLE);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->STYPE, S_INTEGER);
  EXPECT_EQ(GET_I_VALUE(d, 1), 17);

  auto undefined = run_in_child([] { DUP_ENTRY("METHOD9", "METHOD", SP_NONE); });
  EXPECT_EQ(undefined.out,
            fatal_text("sym table", "Error trying to copy undefined symbol \"METHOD9\" to \"METHOD\""));
  auto narrowing = run_in_child([] {
    SET_INTERNAL_R("MAXITER3", 2.5, SP_NONE);
    DUP_ENTRY("MAXITER3", "MAXITER", SP_NONE);
  });
  EXPECT_EQ(narrowing.out,
            fatal_text("sym table", "Error trying to copy MAXITER3 (REAL) to MAXITER (INTEGER)"));
}

// Fixes the exact text of a dump for each type: name, type and specials in braces, then the value.
// Arrays and data variables print one element per line.
TEST_F(SymbolTest, DumpSymLayouts) {
  TABLE_PTR t = fresh_root();
  SYM_PTR n = DIMENSIONP("n", S_INTEGER, nullptr, SP_NONE);
  PUT_I_VALUE(n, 1, 3);
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM(n, false); }), "n{INTEGER Static} = 3\n");

  // Reals at width 13 with 4 decimals: as many decimals as fit (by hand:
  // 1.5 -> 13 - 1 - 1 = 11 decimals, -2 -> 13 - 2 - 1 = 10, 0 -> 11).
  SUBDEF_PTR d = new_subdef(1);
  d->LOW[1] = 1;
  d->HI[1] = 3;
  SYM_PTR a = DIMENSIONP("a", S_REAL_, d, SPSET(SP_CONST));
  PUT_R_VALUE(a, 1, 1.5);
  PUT_R_VALUE(a, 2, -2.0);
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM(a, false); }),
            "a{REAL Const Static, Dims:1[1..3]}\n"
            " [1]= 1.50000000000\n"
            " [2]= -2.0000000000\n"
            " [3]= 0.00000000000\n");

  SYM_PTR s = DIMENSIONP("s", S_STRING, nullptr, SP_NONE);
  PUT_PS_VALUE(s, 1, "hello world");
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM(s, false); }), "s{STRING Static} = hello world\n");

  SYM_PTR x = DIMENSIONP("x", S_REAL_, nullptr, SPSET(SP_ISDATA));
  STATIC_ALLOCATE_MEM(x, S_REAL_, 2, SPSET(SP_ISDATA));
  PUT_R_VALUE(x, 1, 10.0);
  PUT_R_VALUE(x, 2, 0.5);
  // Set to 2 to show that the dump prints both elements and not the current observation twice, and
  // that it leaves the index as it found it.
  DATA_IDX = 2;
  // 10 -> 13 - 1 - 2 = 10 decimals; 0.5 -> 13 - 2 = 11 decimals.
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM(x, false); }),
            "x{REAL Data Static[1..2]}\n"
            " [1]= 10.0000000000\n"
            " [2]= 0.50000000000\n");
  EXPECT_EQ(DATA_IDX, 2);
  DATA_IDX = 0;

  // Complex parts at width 9, 2 decimals: 1.5 -> 7 decimals, -0.25 -> 6.
  SYM_PTR z = DIMENSIONP("z", S_COMPLEX, nullptr, SP_NONE);
  PUT_CX_VALUE(z, 1, CDEF(1.5, -0.25));
  // The plus sign is always printed before the imaginary part, so a negative one shows as "+-".
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM(z, false); }),
            "z{COMPLEX Static} = 1.5000000+-0.250000i\n");

  SYM_PTR b = DIMENSIONP("b", S_BOOL, nullptr, SP_NONE);
  SYM_PTR c = DIMENSIONP("c", S_CHAR, nullptr, SP_NONE);
  PUT_C_VALUE(c, 1, 'k');
  SYM_PTR p = DIMENSIONP("p", S_POINTER, nullptr, SP_NONE);
  PUT_P_VALUE(p, 1, n);
  SYM_PTR q = DIMENSIONP("q", S_POINTER, nullptr, SP_NONE);
  SYM_PTR f = DIMENSIONP("f", S_FUNC, nullptr, SP_NONE);
  SYM_PTR pr = DIMENSIONP("pr", S_PROC, nullptr, SP_NONE);
  EXPECT_EQ(GET_FUNC_VALUE(f), nullptr);  // no storage: TP is the definition
  STATEMENT_TYPE def{};
  PUT_FUNC_VALUE(f, &def);
  PUT_PROC_VALUE(pr, &def);
  EXPECT_EQ(GET_PROC_VALUE(pr), &def);
  SYM_PTR fl = DIMENSIONP("fl", S_FILE, nullptr, SP_NONE);
  // A local with no active record, so it dumps as nil until ACTIVATE gives it storage further
  // down.
  SYM_PTR v = DIMENSIONP_VAR("v", S_INTEGER, nullptr, SP_NONE, false);
  EXPECT_EQ(capture_stdout([&] {
              for (SYM_PTR e : {b, c, p, q, f, pr, fl, v}) DUMP_SYM(e, false);
              DUMP_SYM(nullptr, false);
              // With true as the second argument only the heading is printed, with no value and no
              // line end. A nil symbol likewise prints a bare NIL, which is why the last two
              // expected pieces run together.
              DUMP_SYM(n, true);
            }),
            "b{BOOLEAN Static} = FALSE\n"
            "c{CHAR Static} = k\n"
            "p{POINTER Static} =  PTR->n{INTEGER Static}\n"
            "q{POINTER Static} =  PTR->NIL\n"
            "f{FUNCTION Static} = user-defined function\n"
            "pr{PROCEDURE Static} = user-defined procedure\n"
            "fl{FILE Static} = File\n"
            "v{INTEGER} = nil\n"
            "NIL"
            "n{INTEGER Static}");
  ACTIVATE(t);
  PUT_I_VALUE(v, 1, -8);
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM(v, false); }), "v{INTEGER} = -8\n");
  DEACTIVATE(t);
}

// The search walks from the given table out to its parents, through the chains in rising number
// and from the newest node in each. So a (chain 2) precedes ba and ab (chain 5), although ab was
// declared first.
TEST_F(SymbolTest, TableSearchListsByChainNewestFirst) {
  TABLE_PTR outer = fresh_root();
  DIMENSIONP("ab", S_INTEGER, nullptr, SP_NONE);  // chain 5
  DIMENSIONP("a", S_INTEGER, nullptr, SP_NONE);   // chain 2
  DIMENSIONP("ba", S_INTEGER, nullptr, SP_NONE);  // chain 5, newer
  TABLE_PTR inner = PUSH_T(outer);
  TABLE = inner;
  DIMENSIONP("x", S_INTEGER, nullptr, SP_NONE);   // chain 25
  bool stop = false;
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM_TABLE_SEARCH("", inner, stop); }),
            "-------- BEGIN TABLE ------------\n"
            "x{INTEGER Static} = 0\n"
            "-------- BEGIN TABLE ------------\n"
            "a{INTEGER Static} = 0\n"
            "ba{INTEGER Static} = 0\n"
            "ab{INTEGER Static} = 0\n");
  // A non-empty text selects names that contain it, ignoring case, and leaves out the table
  // headings.
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM_TABLE_SEARCH("B", inner, stop); }),
            "ba{INTEGER Static} = 0\n"
            "ab{INTEGER Static} = 0\n");
  // With stop already set the first heading still appears, but no symbol and no outer table
  // follows.
  stop = true;
  EXPECT_EQ(capture_stdout([&] { DUMP_SYM_TABLE_SEARCH("", inner, stop); }),
            "-------- BEGIN TABLE ------------\n");
}

// Expected trace of one declaration, one activation and one deactivation. The figures follow from
// the tests above: x hashes to 25, takes slot 1 and needs 8 bytes as a real.
TEST_F(SymbolTest, TraceLinesWhileDebugSymIsOn) {
  fresh_root();
  std::string text = capture_stdout([] {
    DEBUG_S = true;
    DIMENSIONP_VAR("x", S_REAL_, nullptr, SP_NONE, false);
    ACTIVATE(TABLE);
    DEACTIVATE(TABLE);
    DEBUG_S = false;
  });
  EXPECT_EQ(text,
            "String x made.\n"
            "Adding symbol x hashv= 25\n"
            "making variable 1 : x\n"
            "Activate 1 vars\n"
            "Var 1 size: 8\n"
            "Deactivate vars\n"
            "Free object[8]\n"
            "Free object[8]\n");
}

TEST_F(SymbolTest, ManyNamesAreAllFoundAndTheNewestNodeWins) {
  TABLE_PTR t = fresh_root();
  std::vector<SYM_PTR> made;
  // 20,000 names over 35 chains come to about 570 per chain, so the lookups below run with heavy
  // collisions.
  for (int i = 0; i < 20000; ++i)
    made.push_back(DIMENSIONP("n" + std::to_string(i), S_REAL_, nullptr, SP_NONE));
  for (int i = 0; i < 20000; i += 7) EXPECT_EQ(FIND_SYM_P("N" + std::to_string(i)), made[size_t(i)]);
  // A second node of the same name added directly is the one found, as a
  // chain walk would find it first.
  SYM_PTR again = ADD_SYM_NODE(str("n5"));
  EXPECT_EQ(FIND_SYM_P("n5"), again);
  EXPECT_EQ(t->SYM[HASH_VALUE(str("n5"))], again);
  STRING_TYPE name = str("n5");
  EXPECT_EQ(FIND_SYMBOL_IN(name, HASH_VALUE(name), t), again);
}

TEST_F(SymbolTest, ComputeSizeAndTheLimits) {
  SUBDEF_PTR d = new_subdef(3);
  // Entry 0 is filler, because dimensions count from 1. The extents are -1..1 = 3, 1..4 = 4 and
  // 5..5 = 1, so the size is 3 * 4 * 1 = 12.
  int32_t lo[] = {0, -1, 1, 5}, hi[] = {0, 1, 4, 5};
  for (int i = 1; i <= 3; ++i) {
    d->LOW[i] = lo[i];
    d->HI[i] = hi[i];
  }
  EXPECT_EQ(COMPUTE_SIZE(S_REAL_, d), 12);
  EXPECT_EQ(COMPUTE_SIZE(S_REAL_, nullptr), 1);
  EXPECT_EQ(COMPUTE_SIZE(S_UNDEF, d), 0);
  // Matrix elements are stored by rows, counting from 1: row 2, column 3 of a matrix with 4
  // columns is (2 - 1) * 4 + 3 = 7.
  EXPECT_EQ(MATSUB(2, 3, 4), 7);
  auto huge = run_in_child([] {
    SUBDEF_PTR h = new_subdef(2);
    h->LOW[1] = h->LOW[2] = 1;
    // 100000 * 100000 is 10,000,000,000 elements, more than a 32-bit integer can hold, so the size
    // calculation must stop before the product wraps.
    h->HI[1] = h->HI[2] = 100000;
    COMPUTE_SIZE(S_REAL_, h);
  });
  EXPECT_EQ(huge.out, fatal_text("sym table", "Array has too many elements"));
}
