// The MODEL grammar: the records a MODEL statement builds (parameters with
// their form defaults and companions, the slot layout of the distribution
// terms, the run list with its reductions and group expansions) and the
// result symbols each run declares in the enclosing table. Expected values
// come from the grammar's rules worked by hand: the default bounds of each
// form, K + N + H slots per term, the order of the expanded runs.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/model.h"
#include "front/parse.h"
#include "front/parse_model.h"
#include "front/pdump.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

std::vector<void*>& kept = *new std::vector<void*>;

// A syntax error ends the process (status 1) where no test can see it:
// an exit before the suite is done fails the binary with its own message.
bool suite_done = false;
void exit_check() {
  if (!suite_done) {
    std::fputs("the program ended inside a test\n", stderr);
    std::_Exit(1);
  }
}

class Model : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::atexit(exit_check);
    zav_test::start_front_end();
    DIMENSIONP("x", S_REAL_, nullptr, SP_NONE);
    DIMENSIONP("y", S_REAL_, nullptr, SP_NONE);
  }

  static void TearDownTestSuite() { suite_done = true; }

  STATEMENT_PTR parse(const std::string& text) {
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_model_input.zav";
    zav_test::scan_text(name, text);
    STATEMENT_PTR s = GET_STATEMENTS();
    kept.push_back(s);
    return s;
  }

  MODEL_PTR model(const std::string& text) {
    STATEMENT_PTR s = parse(text);
    EXPECT_NE(s, nullptr);
    if (s == nullptr) return nullptr;
    EXPECT_EQ(s->WHATSTA, ST_MODEL);
    EXPECT_EQ(CURM, nullptr);           // restored after the statement
    EXPECT_EQ(TABLE, GLOBAL_TABLE);     // the model's table was popped
    return s->M;
  }

  FUNC_PTR expr(const std::string& text) {
    std::string name = ::testing::TempDir() + std::to_string(getpid()) + "_model_expr.zav";
    zav_test::scan_text(name, text);
    FUNC_PTR e = nullptr;
    PARSE_EXPR(e);
    kept.push_back(e);
    return e;
  }

  std::string dump(FUNC_PTR e) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    DUMPEXPR(e);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

double value(FUNC_PTR f) { return GET_R_VALUE(f->V, 1); }
int32_t temp_int(FUNC_PTR f, int slot) { return GET_I_VALUE(f->ARG[slot].F->V, 1); }

std::string suffix(MODEL_PTR m, int run) {
  return "." + std::to_string(m->NUMB) + "." + std::to_string(run);
}

// The names a run holds fixed, in list order.
std::string fixed(RUNLIST_PTR r) {
  std::string s;
  for (REDUCE_PTR p = r->REDUC; p; p = p->NEXT) {
    if (!s.empty()) s += " ";
    s += SYMNAME(p->REDUCEEE).c_str();
  }
  return s;
}

std::vector<RUNLIST_PTR> runs(MODEL_PTR m) {
  std::vector<RUNLIST_PTR> v;
  for (RUNLIST_PTR r = m->RUNLIST; r; r = r->NEXT) v.push_back(r);
  return v;
}

TEST_F(Model, EachFormGivesItsDefaultBoundsAndStart) {
  MODEL_PTR m = model(
      "MODEL PARAM pa END + PARAM pb FORM = LOGIT END + PARAM pc FORM = EXPADD END\n"
      "  + PARAM pf FORM = FISHER END + PARAM pd COVAR x 1.0 END RUN END");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->NPARAM, 5);
  struct { const char* name; FORM_TYPES form; double low, high, start; } rows[] = {
      {"pa", FORM_REAL, NEGINFPATTERN, INFPATTERN, 0.0},
      {"pb", FORM_LOGIT, 0.0, 1.0, 0.0},       // (0 + 1) / 2 truncated
      {"pc", FORM_EXPADD, 0.0, INFPATTERN, 1.0},  // (0 + 2) / 2
      {"pf", FORM_FISHER, -1.0, 1.0, 0.0},
      {"pd", FORM_LOGLIN, NEGINFPATTERN, INFPATTERN, 0.0},  // COVAR without FORM
  };
  SYM_PTR test_default = setting_sym("TEST_DEFAULT");
  for (int i = 0; i < 5; i++) {
    MODEL_PARAM_PTR p = m->PARAMS[i + 1];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(SYMNAME(p->P), MSTRING(rows[i].name));
    EXPECT_EQ(p->FORM, rows[i].form);
    EXPECT_EQ(temp_int(p->PARAMF, 1), rows[i].form);  // slot 1 holds the form too
    EXPECT_EQ(value(p->MIN_F), rows[i].low);
    EXPECT_EQ(value(p->MAX_F), rows[i].high);
    EXPECT_EQ(value(p->START_F), rows[i].start);
    EXPECT_EQ(p->TESTS, test_default);
    EXPECT_EQ(p->CLASS, PARAM_FREE);
    EXPECT_EQ(p->SAVEV, nullptr);
    EXPECT_TRUE(MATCH_SPECIAL(p->P, SP_MODELPARAM));
    EXPECT_FALSE(MATCH_SPECIAL(p->P, SP_STATIC));
    EXPECT_EQ(p->P->TP, m->TABLE);  // a local of the model's own table
    // The companions, in the model's table only.
    SYM_PTR comp[6] = {p->START, p->MIN, p->MAX, p->CI_UP, p->CI_LO, p->SESQ};
    const char* ends[6] = {".START", ".LOW", ".HIGH", ".UCI", ".LCI", ".VAR"};
    for (int k = 0; k < 6; k++) {
      std::string n = std::string(rows[i].name) + ends[k];
      EXPECT_EQ(find_in_table(n, m->TABLE), comp[k]) << n;
      EXPECT_EQ(find_in_table(n, GLOBAL_TABLE), nullptr) << n;
      EXPECT_EQ(SYMTYPE(comp[k]), S_REAL_);
    }
  }
  // d's one COVAR pair: NARGS stays 2, slots 3 and 4 hold the pair, slot 2's
  // temporary counts it.
  FUNC_PTR d = m->PARAMS[5]->PARAMF;
  EXPECT_EQ(d->NARGS, 2);
  EXPECT_EQ(d->NSLOTS, 4);
  EXPECT_EQ(temp_int(d, 2), 1);
  EXPECT_EQ(d->ARG[3].F->V, FIND_SYM_P("x"));
  EXPECT_EQ(value(d->ARG[4].F), 1.0);
  EXPECT_EQ(FIND_SYM_P("pa"), nullptr);  // parameters stay in the model's table
}

TEST_F(Model, OptionsInAnyOrderAndTheLastOfARepeatWins) {
  MODEL_PTR m = model(
      "MODEL PARAM qe LOW = 1 HIGH = 2 LOW = 3 END + PARAM qf START = x TEST = 2.5 FORM = POWER\n"
      "  FORM = INVERT COVAR x, y COVAR y x END + PARAM qg TEST = y END RUN END");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->NPARAM, 3);
  MODEL_PARAM_PTR e = m->PARAMS[1], f = m->PARAMS[2], g = m->PARAMS[3];
  EXPECT_EQ(value(e->MIN_F), 3.0);
  EXPECT_EQ(value(e->MAX_F), 2.0);
  EXPECT_EQ(f->START_F->V, FIND_SYM_P("x"));
  EXPECT_EQ(GET_R_VALUE(f->TESTS, 1), 2.5);
  EXPECT_EQ(f->FORM, FORM_INVERT);  // a FORM given wins over the COVAR default
  EXPECT_EQ(f->PARAMF->NSLOTS, 6);
  EXPECT_EQ(temp_int(f->PARAMF, 2), 2);
  EXPECT_EQ(f->PARAMF->ARG[5].F->V, FIND_SYM_P("y"));
  EXPECT_EQ(g->TESTS, FIND_SYM_P("y"));
}

TEST_F(Model, DistributionTermsHoldTimesParametersAndHazardSlots) {
  MODEL_PTR m = model(
      "MODEL PDF NORMAL(x) PARAM ra END PARAM rb END HAZARD COVAR x y END\n"
      "  + PDF NORMAL(x, y) PARAM rc END, ra END\n"
      "  + PPDF WEIBULL(0.5) ra rb, END + QUANTILE UNIFORM(0.5) END\n"
      "  + PDF ATRESIA(x) ra rb END RUN END");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->NPARAM, 3);  // the HAZARD multiplier is no model parameter
  // Collect the terms of the sum in source order.
  std::vector<FUNC_PTR> terms;
  FUNC_PTR f = m->FUNC;
  while (f->FUNC == P_IFN) {
    terms.insert(terms.begin(), f->ARG[2].F);
    f = f->ARG[1].F;
  }
  terms.insert(terms.begin(), f);
  ASSERT_EQ(terms.size(), 5u);
  struct { PART_TYPES kind; DF_TYPES code; int slots; int given; } rows[] = {
      {P_PDF, DF_NORMAL, 4 + 2 + 1, 1},
      {P_PDF, DF_NORMAL, 7, 2},
      {P_PPDF, DF_WEIBULL, 5 + 2 + 1, 1},
      {P_QUANT, DF_UNIFORM, 5, 1},     // no parameters, no hazard slot
      {P_PDF, DF_ATRESIA, 3 + 2 + 1, 1},  // three time values
  };
  for (int i = 0; i < 5; i++) {
    FUNC_PTR t = terms[size_t(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(t->FUNC, rows[i].kind);
    EXPECT_EQ(t->SUBFUNC, rows[i].code);
    EXPECT_EQ(t->NARGS, rows[i].slots);
    EXPECT_EQ(t->FTYPE, S_REAL_);
    int k = t->FUNC == P_PDF ? DF_INFO[t->SUBFUNC].N_TIME : 5;
    for (int j = 1; j <= k; j++) EXPECT_EQ(t->ARG[j].F != nullptr, j <= rows[i].given) << j;
  }
  FUNC_PTR hz = terms[0]->ARG[7].F;
  ASSERT_NE(hz, nullptr);
  EXPECT_EQ(hz->FUNC, P_PARAM);
  EXPECT_EQ(temp_int(hz, 1), FORM_HAZARD);
  EXPECT_EQ(temp_int(hz, 2), 1);
  EXPECT_EQ(hz->NSLOTS, 4);
  EXPECT_TRUE(MATCH_SPECIAL(hz->V, SP_STATIC));
  EXPECT_TRUE(MATCH_SPECIAL(hz->V, SP_MODELPARAM));
  EXPECT_EQ(GET_R_VALUE(hz->V, 1), 1.0);
  EXPECT_EQ(SYMNAME(hz->V)[0], '%');  // a temporary's name, never written in a program
  EXPECT_EQ(terms[1]->ARG[7].F, nullptr);
  // A later reference to a parameter is a plain variable reference.
  EXPECT_EQ(terms[1]->ARG[6].F->FUNC, P_IDENT);
  EXPECT_EQ(terms[1]->ARG[6].F->V, m->PARAMS[1]->P);
}

TEST_F(Model, BlocksFlagsAndRunOptions) {
  STATEMENT_PTR s = parse(
      // a PARAM term takes a comma after its END: the parentheses leave the
      // comma to the likelihood
      "PMODEL BEGIN x = 1 END, (PARAM sa END + PARAM sb END), BEGIN x = 2 END\n"
      "RUN THEN x = 3 END\n"
      "  FULL SURFACE (sa sb) THEN x = 4 END\n"
      "  REDUCE sb = 0.0, sa = x\n"
      "  REDUCE sa = sb SURFACE (sb)\n"
      "END\n");
  ASSERT_NE(s, nullptr);
  MODEL_PTR m = s->M;
  EXPECT_TRUE(m->PMODEL);
  ASSERT_NE(m->PREITER, nullptr);
  ASSERT_NE(m->POSTITER, nullptr);
  ASSERT_NE(m->POST_RUN, nullptr);
  auto r = runs(m);
  ASSERT_EQ(r.size(), 3u);
  for (int i = 0; i < 3; i++) EXPECT_EQ(r[size_t(i)]->NUMB, i + 1);
  EXPECT_EQ(r[0]->REDUC, nullptr);
  EXPECT_EQ(r[0]->SURX, m->PARAMS[1]->P);
  EXPECT_EQ(r[0]->SURY, m->PARAMS[2]->P);
  EXPECT_EQ(r[0]->SLINE, 3);
  ASSERT_NE(r[0]->STAT, nullptr);
  EXPECT_EQ(fixed(r[1]), "sb sa");
  EXPECT_EQ(GET_R_VALUE(r[1]->REDUC->REDUCORR, 1), 0.0);
  EXPECT_EQ(r[1]->REDUC->NEXT->REDUCORR, FIND_SYM_P("x"));
  EXPECT_EQ(r[1]->SURX, nullptr);
  EXPECT_EQ(r[1]->SLINE, 0);
  EXPECT_EQ(r[2]->REDUC->REDUCORR, m->PARAMS[2]->P);  // held at another parameter
  EXPECT_EQ(r[2]->SURX, m->PARAMS[2]->P);
  EXPECT_EQ(r[2]->SURY, nullptr);
  EXPECT_EQ(r[0]->FREEP, 2);
  EXPECT_EQ(r[1]->FREEP, 0);
  EXPECT_EQ(r[2]->FREEP, 1);
}

TEST_F(Model, EachRunDeclaresTheResultsOfItsFreeParameters) {
  MODEL_PTR m = model("MODEL PARAM ta END + PARAM tb END RUN FULL REDUCE tb = 0.0 END");
  ASSERT_NE(m, nullptr);
  std::string s1 = suffix(m, 1), s2 = suffix(m, 2);
  const char* per_param[] = {"", ".LOW", ".HIGH", ".START", ".UCI", ".LCI", ".SE"};
  for (const char* e : per_param) {
    EXPECT_NE(find_in_table("ta" + std::string(e) + s1, GLOBAL_TABLE), nullptr) << e;
    EXPECT_NE(find_in_table("tb" + std::string(e) + s1, GLOBAL_TABLE), nullptr) << e;
    EXPECT_NE(find_in_table("ta" + std::string(e) + s2, GLOBAL_TABLE), nullptr) << e;
    EXPECT_EQ(find_in_table("tb" + std::string(e) + s2, GLOBAL_TABLE), nullptr) << e;
  }
  struct { const char* name; SYM_TYPE type; } per_run[] = {
      {"LOGLIKELIHOOD", S_REAL_}, {"FREE_PARAMS", S_INTEGER}, {"DELTA_LL", S_REAL_},
      {"ITERATIONS", S_INTEGER},  {"EVALS", S_INTEGER},       {"VCV_EVALS", S_INTEGER},
      {"CI_EVALS", S_INTEGER},    {"INVERT_FLAG", S_BOOL},    {"CONVERGE_FLAG", S_INTEGER},
  };
  for (const std::string& sfx : {s1, s2}) {
    for (auto& row : per_run) {
      SYM_PTR v = find_in_table(row.name + sfx, GLOBAL_TABLE);
      ASSERT_NE(v, nullptr) << row.name << sfx;
      EXPECT_EQ(SYMTYPE(v), row.type) << row.name << sfx;
      EXPECT_EQ(v->SPCL, SP_NONE) << row.name << sfx;
    }
  }
  SYM_PTR v1 = find_in_table("VCV" + s1, GLOBAL_TABLE), v2 = find_in_table("VCV" + s2, GLOBAL_TABLE);
  ASSERT_NE(v1, nullptr);
  ASSERT_NE(v2, nullptr);
  EXPECT_EQ(SYMDIMS(v1), 2);
  EXPECT_EQ(SYMDIMHI(v1, 1), 2);
  EXPECT_EQ(SYMDIMHI(v1, 2), 2);
  EXPECT_EQ(SYMSIZE(v2), 1);
  // The parameters are free again once the symbols are made.
  EXPECT_EQ(m->PARAMS[2]->CLASS, PARAM_FREE);

  MODEL_PTR none = model("MODEL PARAM tc END RUN END");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->RUNLIST, nullptr);
  EXPECT_EQ(none->NUMB, m->NUMB + 1);
  EXPECT_EQ(find_in_table("LOGLIKELIHOOD" + suffix(none, 1), GLOBAL_TABLE), nullptr);
  EXPECT_EQ(find_in_table("tc" + suffix(none, 1), GLOBAL_TABLE), nullptr);
}

// The free parameters of each run of a WITH entry, from the reductions.
std::vector<std::string> free_sets(MODEL_PTR m) {
  std::vector<std::string> out;
  for (RUNLIST_PTR r : runs(m)) {
    std::set<SYM_PTR> held;
    for (REDUCE_PTR p = r->REDUC; p; p = p->NEXT) held.insert(p->REDUCEEE);
    std::string s;
    for (int i = 1; i <= m->NPARAM; i++) {
      if (held.count(m->PARAMS[i]->P)) continue;
      if (!s.empty()) s += " ";
      s += SYMNAME(m->PARAMS[i]->P).c_str();
    }
    out.push_back(s);
    EXPECT_EQ(r->FREEP, int32_t(m->NPARAM - held.size()));
  }
  return out;
}

TEST_F(Model, WithGroupsExpandInCounterOrder) {
  struct { const char* list; std::vector<std::string> free; } rows[] = {
      // the unnamed parameter is held in every run
      {"WITH ua", {"ua"}},
      {"WITH (ua ub)", {"ua ub", "ub", "ua", ""}},
      // the counter's lowest bit is the first grouped name in declaration order
      {"WITH (ub ua)", {"ua ub", "ub", "ua", ""}},
      {"WITH ua (ub, uc) ud", {"ua ub uc ud", "ua uc ud", "ua ub ud", "ua ud"}},
      {"WITH (ua) ub (uc)", {"ua ub uc", "ub uc", "ua ub", "ub"}},
      // a [ ] group of k names: the first j of them held, j = 0 .. k - 1
      {"WITH [ua]", {"ua"}},
      {"WITH [ua ub]", {"ua ub", "ub"}},
      {"WITH [uc ua ub] ud", {"ua ub uc ud", "ub uc ud", "uc ud"}},
      // a ( ) group before a [ ] group: the ( ) counter turns fastest
      {"WITH (ua) [ub uc]", {"ua ub uc", "ub uc", "ua uc", "uc"}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.list);
    MODEL_PTR m = model(std::string("MODEL PARAM ua END + PARAM ub END + PARAM uc END\n"
                                    "  + PARAM ud END RUN ") + row.list + " END");
    ASSERT_NE(m, nullptr);
    std::vector<std::string> want = row.free;
    // every parameter the list does not name is held too
    std::vector<std::string> got = free_sets(m);
    EXPECT_EQ(got, want);
  }
}

TEST_F(Model, ExpandedRunsShareTheEntrysSurfaceAndThenBlock) {
  MODEL_PTR m = model(
      "MODEL PARAM va END + PARAM vb END + PARAM vc END RUN FULL\n"
      "  WITH (va vb) SURFACE (va, vb) THEN x = 1 END REDUCE vc = 1.0 END");
  ASSERT_NE(m, nullptr);
  auto r = runs(m);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(fixed(r[1]), "vc");
  EXPECT_EQ(fixed(r[2]), "va vc");
  EXPECT_EQ(fixed(r[3]), "vb vc");
  EXPECT_EQ(fixed(r[4]), "va vb vc");
  for (int i = 1; i <= 4; i++) {
    EXPECT_EQ(r[size_t(i)]->NUMB, i + 1);
    EXPECT_EQ(r[size_t(i)]->STAT, r[1]->STAT);
    EXPECT_EQ(r[size_t(i)]->SURX, m->PARAMS[1]->P);
    EXPECT_EQ(r[size_t(i)]->SURY, m->PARAMS[2]->P);
    EXPECT_EQ(r[size_t(i)]->SLINE, 2);
    // a WITH run holds its parameters at their TEST values
    for (REDUCE_PTR p = r[size_t(i)]->REDUC; p; p = p->NEXT)
      EXPECT_EQ(p->REDUCORR, setting_sym("TEST_DEFAULT"));
  }
  ASSERT_NE(r[1]->STAT, nullptr);
  EXPECT_EQ(r[5]->NUMB, 6);
  // A TEST value given in the PARAM term is what WITH holds it at.
  MODEL_PTR t = model("MODEL PARAM vt TEST = 2.5 END + PARAM vu END RUN WITH vu END");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->RUNLIST->REDUC, nullptr);
  EXPECT_EQ(t->RUNLIST->REDUC->REDUCEEE, t->PARAMS[1]->P);
  EXPECT_EQ(GET_R_VALUE(t->RUNLIST->REDUC->REDUCORR, 1), 2.5);
  EXPECT_EQ(t->RUNLIST->REDUC->NEXT, nullptr);
  EXPECT_EQ(fixed(r[5]), "vc");
  EXPECT_EQ(r[5]->STAT, nullptr);
}

TEST_F(Model, ANestedModelBuildsItsOwnRecordAndNumbering) {
  STATEMENT_PTR s = parse(
      "MODEL PARAM wa END RUN FULL THEN\n"
      "    MODEL PARAM wb END RUN FULL FULL END\n"
      "  END\n"
      "  FULL\n"
      "END\n");
  ASSERT_NE(s, nullptr);
  MODEL_PTR outer = s->M;
  STATEMENT_PTR inner_stmt = runs(outer)[0]->STAT;
  ASSERT_NE(inner_stmt, nullptr);
  ASSERT_EQ(inner_stmt->WHATSTA, ST_MODEL);
  MODEL_PTR inner = inner_stmt->M;
  EXPECT_NE(inner, outer);
  EXPECT_EQ(inner->NUMB, outer->NUMB + 1);
  EXPECT_EQ(inner->TABLE->NEXT, outer->TABLE);
  EXPECT_EQ(inner->NPARAM, 1);
  EXPECT_EQ(outer->NPARAM, 1);
  auto r = runs(outer);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1]->NUMB, 2);  // not continuing the inner model's numbers
  EXPECT_NE(find_in_table("wa" + suffix(outer, 2), GLOBAL_TABLE), nullptr);
  // the inner model's results live in the outer model's table
  EXPECT_NE(find_in_table("wb" + suffix(inner, 2), outer->TABLE), nullptr);
  EXPECT_EQ(CURM, nullptr);
}

TEST_F(Model, ManyParametersKeepDeclarationOrder) {
  std::string text = "MODEL 0";
  for (int i = 1; i <= 300; i++) text += " + PARAM big" + std::to_string(i) + " END";
  text += " RUN WITH big7 END";
  MODEL_PTR m = model(text);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->NPARAM, 300);
  for (int i = 1; i <= 300; i++)
    ASSERT_EQ(SYMNAME(m->PARAMS[i]->P), MSTRING(("big" + std::to_string(i)).c_str())) << i;
  auto r = runs(m);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0]->FREEP, 1);
  int held = 0;
  for (REDUCE_PTR p = r[0]->REDUC; p; p = p->NEXT) held++;
  EXPECT_EQ(held, 299);
}

// The printer writes a PARAM term with its form and COVAR pairs, a
// distribution term with its times in parentheses and its parameters
// separated by ", ". A symbol prints between blanks.
TEST_F(Model, ThePrinterShowsParamAndDistributionTerms) {
  EXPECT_EQ(dump(expr("PARAM xa END")), "PARAM  xa PARAM FORM=NUMBER  END ");
  EXPECT_EQ(dump(expr("PARAM xb FORM = LOGIT COVAR x y COVAR y, x END")),
            "PARAM  xb PARAM FORM=LOGIT  x   y ,  y   x  END ");
  EXPECT_EQ(dump(expr("PDF NORMAL(x) xa, xb END")),
            "PDF NORMAL( x ) xa ,  xb  END ");
  EXPECT_EQ(dump(expr("QDF EXPONENTIAL(x y) xa END")),
            "QDF EXPONENTIAL( x  y ) xa  END ");
  // The HAZARD multiplier is a temporary: it prints as its value 1.
  std::string one = REALSTRING(1.0, REALWIDTH, REALDECIMALS).c_str();
  EXPECT_EQ(dump(expr("PDF NORMAL(x) xa xb HAZARD COVAR x y END")),
            "PDF NORMAL( x ) xa ,  xb , HAZARD PARAM  " + one + " PARAM FORM=HAZARD  x   y  END  END ");
}

// A PARAM term outside a MODEL statement declares its parameter in the
// current table and enters no model.
TEST_F(Model, AParamOutsideAModelIsAVariableOfTheCurrentTable) {
  FUNC_PTR f = expr("PARAM ya FORM = LOGIT END");
  SYM_PTR s = FIND_SYM_P("ya");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(f->V, s);
  EXPECT_TRUE(MATCH_SPECIAL(s, SP_MODELPARAM));
  EXPECT_EQ(temp_int(f, 1), FORM_LOGIT);
  EXPECT_EQ(FIND_SYM_P("ya.START"), nullptr);
}

// With DEBUG_PARSE on, the statement, each parameter slot of a term and the
// result symbols are announced, in the order they are parsed.
TEST_F(Model, TheParseTraceNamesTheStatementTermsAndResults) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  DEBUG_P = true;
  STATEMENT_PTR s = parse("MODEL PDF NORMAL(x) PARAM za END 1.0 END RUN FULL END");
  DEBUG_P = false;
  std::fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(s, nullptr);
  std::vector<std::string> want = {"== Begin MODEL stmt", "New func: PDF",
                                   "Reading arg 1 of 2 for NORMAL", "New func: PARAM",
                                   "Reading arg 2 of 2 for NORMAL", "Creating model variables",
                                   "Created model variables", "== End MODEL stmt"};
  // The wanted lines appear in this order among the token trace.
  std::vector<std::string> lines;
  for (size_t b = 0, e; (e = out.find('\n', b)) != std::string::npos; b = e + 1)
    lines.push_back(out.substr(b, e - b));
  size_t k = 0;
  for (const std::string& l : lines)
    if (k < want.size() && l == want[k]) k++;
  EXPECT_EQ(k, want.size()) << "missing: " << (k < want.size() ? want[k] : "") << "\n" << out;
}

}  // namespace
