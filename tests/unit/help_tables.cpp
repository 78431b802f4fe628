// The help's coverage of the language's tables: every distribution (hidden
// ones too), intrinsic function, intrinsic procedure and parameter form has
// a help entry; each distribution's help names the parameter count and the
// constraint of each parameter that its DF_INFO row holds; aliases share the
// formula block of the type they stand for; the generated lists hold each
// listed name once.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "front/init_zav_df.h"
#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"
#include "help/help.h"
#include "symbolt_capture.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// The constraint text of a parameter line, written from the rule list of the
// help: x the parameter's name, p1..p3 the row's first three names.
std::string constraint_text(CONSTRAINT_TYPE c, const std::string& x, const std::string& p1,
                            const std::string& p2, const std::string& p3) {
  switch (c) {
    case C_GTZERO: return "0 < " + x + " < +oo";
    case C_GEZERO: return "0 <= " + x + " < +oo";
    case C_PROB: return "0 <= " + x + " <= 1";
    case C_CORR: return "-1 <= " + x + " <= 1";
    case C_GEONE: return "1 <= " + x + " < +oo";
    case C_HAZ:
    case C_NONE: return "-oo < " + x + " < +oo";
    case C_SP1A: return x + " >= a";
    case C_SP1B: return "a >= " + x;
    case C_SP2: return "0 <= " + x + " <= a";
    case C_SP3: return "ta < " + x + " < tw";
    case C_SP4: return x + " >= " + p1 + " + " + p2;
    case C_SP5A: return p1 + " <= " + x + " <= " + p1 + " + " + p2;
    case C_SP6: return x + " >= " + p1 + " + 4*" + p2;
    case C_SP7: return "-pi < (" + x + "-" + p1 + ")/" + p2 + " < pi";
    case C_SP8: return p1 + " - " + p2 + " <= " + x + " <= " + p1 + " + " + p2;
    case C_SP9: return "1 <= " + p2 + " <= " + p3;
    case C_SP10: return "max(0, m-n+n*p) <= t <= min(m, n*p)";
    case C_SP11: return "0 < " + x + " < 2*pi";
    default: return "Unknown constraints on " + x;
  }
}

class Help : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zav_startup_once(); }
};

TEST_F(Help, EveryDistributionHasItsHelpWithTheRowsCountAndConstraints) {
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    const DF_INFO_REC& r = DF_INFO[d];
    SCOPED_TRACE(r.NAME);
    const FORMULA_BLOCK* b = PDF_FORMULAS(DF_TYPES(d));
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->LINES[0].TEXT == nullptr && b->LINES[0].NOTE == NOTE_TEXT) << "empty formula block";

    std::vector<std::string> l = lines_of(capture_stdout([&] { PRINT_PDF_INFO(DF_TYPES(d)); }));
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l.front(), "");
    EXPECT_EQ(l[1], std::string(r.NAME) + " Distribution");
    EXPECT_EQ(l.back(), "");
    EXPECT_EQ(l[l.size() - 2], r.HASHAZ ? "Covariate effects may be modeled on the hazard"
                                        : "Covariates effects cannot be modeled on the hazard");
    // The time legend: 3 lines for 4 time values, 3 for 8, none otherwise.
    size_t k = 2;
    const std::string kind = r.IS_DISC ? "discrete" : "continuous";
    const std::string range =
        "Range:   t: (Time)  " + constraint_text(r.T_CNS, "t", r.P_NAME[1], r.P_NAME[2], r.P_NAME[3]);
    if (r.N_TIME == 4) {
      EXPECT_EQ(l[k++], "4 " + kind + " variables: t(open), t(close), t(left trunc), t(right trunc)");
      EXPECT_EQ(l[k++], "Exact failure when t(open)=t(close)");
      EXPECT_EQ(l[k++], range);
    } else if (r.N_TIME == 8) {
      EXPECT_EQ(l[k++], "8 " + kind + " variables: tx(open),   ty(open),   tx(close),  ty(close)");
      EXPECT_EQ(l[k++], std::string(24, ' ') + "tx(ltrunc), ty(ltrunc), tx(rtrunc), ty(rtrunc)");
      EXPECT_EQ(l[k++], range);
    }
    const std::string count = r.N == 0   ? "No intrinsic parameters"
                              : r.N == 1 ? "1 intrinsic parameter:"
                                         : std::to_string(r.N) + " intrinsic parameters:";
    EXPECT_EQ(l[k++], count);
    for (int j = 1; j <= r.N; ++j)
      EXPECT_EQ(l[k++], std::string("  ") + r.P_NAME[j] + ": (" + PC_STR[r.P_CLASS[j]] + ")  " +
                            constraint_text(r.P_CNS[j], r.P_NAME[j], r.P_NAME[1], r.P_NAME[2], r.P_NAME[3]));
    // What follows up to the covariate line is the formula block, at least a line.
    EXPECT_LT(k, l.size() - 2);
  }
}

TEST_F(Help, AliasesShareTheBlockOfTheTypeTheyStandFor) {
  struct alias {
    DF_TYPES code;
    const char* printer;
  };
  const alias rows[] = {
      {DF_GAUSSIAN, "NORMAL_INFO"},      {DF_GUMBEL, "LARGEEXTREME1_INFO"}, {DF_HYPER2EXP, "FL2PT_INFO"},
      {DF_IMMUNE, "STERILE_INFO"},       {DF_LNNORMAL, "LOGNORMAL_INFO"},   {DF_PASCAL, "NEGBINOMIAL_INFO"},
      {DF_RECTANGULAR, "UNIFORM_INFO"},  {DF_BIVNORMAL, "BIV_NORMAL_INFO"}, {DF_LINEARHAZ, "LINEARHAZ_INFO"},
      {DF_SHIFTEXP, "SHIFTEXP_INFO"},    {DF_NORMAL, "NORMAL_INFO"},        {DF_UNIFORM, "UNIFORM_INFO"},
  };
  for (const alias& a : rows) {
    EXPECT_STREQ(PDF_FORMULAS(a.code)->PRINTER, a.printer) << DF_INFO[a.code].NAME;
  }
  // Every other type has a printer of its own, named after its keyword.
  int own = 0;
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    const FORMULA_BLOCK* b = PDF_FORMULAS(DF_TYPES(d));
    if (std::string(b->PRINTER) == std::string(DF_INFO[d].NAME) + "_INFO") {
      ++own;
    }
  }
  EXPECT_EQ(own, 84 - 7 - 3);  // 7 aliases and 3 printers named otherwise
}

TEST_F(Help, EveryFunctionAndProcedureHasBothForms) {
  for (int k = 1; k < IFN_END; ++k) {
    const IFN_INFO_REC& r = IFN_INFO[k];
    std::string args;
    if (r.N == 1) args = "(x)";
    if (r.N > 1) {
      args = "(";
      for (int j = 1; j <= r.N; ++j) args += (j > 1 ? ", x" : "x") + std::to_string(j);
      args += ")";
    }
    EXPECT_EQ(capture_stdout([&] { PRINT_IFN_INFO(k, false); }),
              std::string("Function ") + r.NAME + args + "\n returns " + r.INFO + "\n");
    EXPECT_EQ(capture_stdout([&] { PRINT_IFN_INFO(k, true); }),
              std::string(r.NAME) + args + " returns " + r.INFO + "\n");
  }
  for (int k = 1; k < IPR_END; ++k) {
    const IPR_INFO_REC& r = IPR_INFO[k];
    std::string args = r.N < 0 ? "(x1, x2, ...)" : r.N == 1 ? "(x)" : "";
    if (r.N > 1) {
      args = "(";
      for (int j = 1; j <= r.N; ++j) args += (j > 1 ? ", x" : "x") + std::to_string(j);
      args += ")";
    }
    EXPECT_EQ(capture_stdout([&] { PRINT_IPR_INFO(k, false); }),
              std::string("Procedure ") + r.NAME + args + "\n " + r.INFO + "\n");
    EXPECT_EQ(capture_stdout([&] { PRINT_IPR_INFO(k, true); }), std::string(r.NAME) + args + " " + r.INFO + "\n");
  }
}

TEST_F(Help, EveryFormHasItsBlock) {
  for (int f = FORM_FIRST; f <= FORM_LAST; ++f) {
    std::vector<std::string> l = lines_of(capture_stdout([&] { PRINT_FORM_INFO(f); }));
    SCOPED_TRACE(FORM_INFO[f].NAME);
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], std::string(FORM_INFO[f].NAME) + " transforms parameter p into a new parameter p' as ");
    EXPECT_EQ(l[2].rfind(" p' =", 0), 0u) << l[2];
    EXPECT_EQ(l.back(), "");
    const bool covariates = l[l.size() - 2] == "where XB is a vector of covariates and parameters.";
    EXPECT_EQ(covariates, f != FORM_REAL);
  }
}

// Each keyword of a table row reaches that row's help through the dispatcher.
TEST_F(Help, EveryTableNameIsFoundByTheDispatcher) {
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    std::string out = capture_stdout([&] { ZAVHELP(DF_INFO[d].NAME, false); });
    EXPECT_NE(out.find(std::string("\n") + DF_INFO[d].NAME + " Distribution\n"), std::string::npos)
        << DF_INFO[d].NAME;
  }
  for (int k = 1; k < IFN_END; ++k) {
    std::string out = capture_stdout([&] { ZAVHELP(IFN_INFO[k].NAME, false); });
    EXPECT_NE(out.find(std::string("Function ") + IFN_INFO[k].NAME), std::string::npos) << IFN_INFO[k].NAME;
  }
  for (int k = 1; k < IPR_END; ++k) {
    std::string out = capture_stdout([&] { ZAVHELP(IPR_INFO[k].NAME, false); });
    EXPECT_NE(out.find(std::string("Procedure ") + IPR_INFO[k].NAME), std::string::npos) << IPR_INFO[k].NAME;
  }
  for (int f = FORM_FIRST; f <= FORM_LAST; ++f) {
    std::string out = capture_stdout([&] { ZAVHELP(FORM_INFO[f].NAME, false); });
    EXPECT_NE(out.find(std::string("\n") + FORM_INFO[f].NAME + " transforms parameter p"), std::string::npos)
        << FORM_INFO[f].NAME;
  }
}

// The PDFS list: the 81 types that are not hidden, each once, four to a line.
TEST_F(Help, ThePdfListHoldsEveryVisibleTypeOnce) {
  std::vector<std::string> l = lines_of(capture_stdout([] { ZAVHELP("PDFS", false); }));
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "Help is available on the following PDF types:");
  std::vector<std::string> names;
  for (size_t k = 1; k < l.size(); ++k) {
    EXPECT_LE(l[k].size(), 4u * 18u);
    std::istringstream in(l[k]);
    std::string n;
    int on_line = 0;
    while (in >> n) {
      names.push_back(n);
      ++on_line;
    }
    if (k + 1 < l.size()) {
      EXPECT_EQ(on_line, 4) << l[k];
    }
  }
  std::vector<std::string> expected;
  for (int d = DF_ALPHA; d < DF_END; ++d)
    if (!DF_INFO[d].SECRET) expected.push_back(DF_INFO[d].NAME);
  EXPECT_EQ(expected.size(), 81u);
  EXPECT_EQ(names, expected);
}

// The FUNCTIONS and PROCEDURES lists: one brief line per row, in table order.
TEST_F(Help, TheFunctionAndProcedureListsHoldEveryRow) {
  std::vector<std::string> f = lines_of(capture_stdout([] { ZAVHELP("FUNCTIONS", false); }));
  ASSERT_EQ(f.size(), 3u + 206u);
  EXPECT_EQ(f[1], "The following simple functions are available:");
  for (int k = 1; k < IFN_END; ++k) {
    EXPECT_EQ(f[2 + k].rfind(IFN_INFO[k].NAME, 0), 0u) << f[2 + k];
  }
  std::vector<std::string> p = lines_of(capture_stdout([] { ZAVHELP("PROCEDURES", false); }));
  ASSERT_EQ(p.size(), 3u + 41u);
  EXPECT_EQ(p[1], "Help is available on the following procedures:");
  for (int k = 1; k < IPR_END; ++k) {
    EXPECT_EQ(p[2 + k].rfind(IPR_INFO[k].NAME, 0), 0u) << p[2 + k];
  }
}

// A text that tells the reader to set a name TRUE or FALSE names a BOOLEAN
// setting that exists: a misspelt one, assigned as the help gives it, would
// declare a new variable and change nothing (the LOGISTIC form's lines).
TEST_F(Help, EveryNameTheHelpSetsTrueOrFalseIsABooleanSetting) {
  const std::string all = capture_stdout([] { ZAVHELP("", true); });
  const std::regex told(R"(\b([A-Za-z][A-Za-z0-9_]*) ?= ?(TRUE|FALSE|true|false)\b)");
  std::set<std::string> names;
  for (auto m = std::sregex_iterator(all.begin(), all.end(), told); m != std::sregex_iterator(); ++m)
    names.insert((*m)[1]);
  EXPECT_TRUE(names.count("ALT_LOGISTIC"));
  for (const std::string& n : names) {
    SYM_PTR s = find_in_table(n, GLOBAL_TABLE);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->STYPE, S_BOOL) << n;
  }
}

// Keywords that are not names: very long, high bytes, empty. The answer is
// a line naming the keyword and the general help (the empty keyword: the
// general help alone; for -H "", every block once), never a crash, and the
// output ends with a line end.
TEST_F(Help, OddKeywordsGetAWholeAnswer) {
  const std::string general = capture_stdout([] { ZAVHELP("", false); });
  EXPECT_EQ(general.rfind("\nType zav -h <keyword> to match keywords exactly.\n", 0), 0u);
  for (const std::string& k : {std::string("XYZ"), std::string(300, 'A'), std::string("\xe6\xf8\xff\x80"),
                               std::string(255, 'z'), std::string("FOR\xe6")}) {
    EXPECT_EQ(capture_stdout([&] { ZAVHELP(k, false); }), "No help entry for " + k + ".\n" + general)
        << k.size();
  }
  const std::string all = capture_stdout([] { ZAVHELP("", true); });
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), '\n');
  auto count = [&](const std::string& s) {
    size_t n = 0;
    for (size_t p = all.find(s); p != std::string::npos; p = all.find(s, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("-------- BEGIN TABLE ------------\n"), 1u);
  EXPECT_EQ(count("\nPROFILEBEGIN(iexpr) <statements> END\n"), 1u);
  EXPECT_EQ(count("Supported number formats:\n"), 1u);
  EXPECT_EQ(count(" Distribution\n"), 84u);
  EXPECT_EQ(count("\nFunction "), 206u);
  EXPECT_EQ(count("\nProcedure "), 41u);
  EXPECT_EQ(count(" transforms parameter p into a new parameter p' as \n"), 17u);
  // -H never answers with the general help.
  EXPECT_EQ(all.find("Type zav -h <keyword> to match keywords exactly."), std::string::npos);
}

}  // namespace
