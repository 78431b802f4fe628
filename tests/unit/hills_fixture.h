// The optimiser tests' fixture: a model built by hand as the MODEL parser
// would build it (parameters with their companion symbols in a table of the
// model's own, a likelihood expression over the parameter symbols), and the
// run's work arrays set up by the model runner's own steps, so each test can
// call an optimiser entry or a run step directly.
#pragma once
#include "front/init_zav.h"  // before gtest.h: see front/init_zav.h on X_OK

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/hills.h"
#include "estimate/modellib.h"
#include "front/symbolt.h"
#include "interp/files.h"
#include "tests/unit/funct_fixture.h"

namespace hills_test {

// One expression's tree, scanned from a source file of this process's own
// (test programs run side by side).
inline FUNC_PTR expr(const std::string& text) {
  static const std::string name =
      ::testing::TempDir() + "hills_input_" + std::to_string(::getpid()) + ".zav";
  zav_test::scan_text(name, text);
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  return f;
}

struct param_spec {
  std::string name;
  std::string low, high, start;  // expressions
};

// Every setting a test may change, back at its start-up value.
inline void default_settings() {
  if (!TF_IS_OPEN(FOUT)) DO_OPEN_OUTFILE(::testing::TempDir() + "hills_out.txt", true);
  MAXITER = 100;
  MAXEVALS = 100000;
  MAXTIME = 0;
  STOPEPS = 1e-5;
  MINIMUM_ITS = 1;
  PRINT = 0;
  VERBOSE = false;
  DEBUG = 0;
  TERMFILE = false;
  WRITESTARTFILE = false;
  READSTARTFILE = false;
  BRENT_ITS = 200;
  SA_TEMPERATURE = 1000;
  SA_COOLING = 0.85;
  SA_ADJ_CYCLES = 20;
  SA_STEPS = 5;
  SA_EPS_NUMBER = 4;
  SA_STEPLENGTH = 1;
  SA_ADJ_LOWERBOUND = 0.4;
  SET_INTERNAL_S("METHOD", "DIRECT", SP_NONE);
  for (const char* s : {"PRINT_INFO", "PRINT_SE", "PRINT_BASIC"}) SET_INTERNAL_B(s, false, SP_NONE);
}

// A model whose likelihood is the expression (over the parameter names, each
// prefixed with the model's tag so that tests do not share symbols).
struct hand_model {
  MODEL_TYPE m{};
  std::vector<MODEL_PARAM_TYPE> recs;
  std::vector<MODEL_PARAM_PTR> ptrs;
  int32_t secs = 0, day = 0;

  // Declares parameters name1..nameN; in the likelihood text each "@name"
  // stands for the parameter.
  hand_model(const std::string& tag, const std::vector<param_spec>& ps, std::string likelihood) {
    funct_test::start_up();
    m.TABLE = GLOBAL_TABLE;
    m.NUMB = 1;
    recs.resize(ps.size());
    ptrs.assign(ps.size() + 1, nullptr);
    auto real = [](const std::string& n) { return DIMENSIONP(n, S_REAL_, nullptr, SPSET(SP_STATIC)); };
    for (size_t i = 0; i < ps.size(); ++i) {
      std::string n = tag + ps[i].name;
      MODEL_PARAM_TYPE& r = recs[i];
      r.P = DIMENSIONP(n, S_REAL_, nullptr, SPSET(SP_STATIC) | SPSET(SP_MODELPARAM));
      r.START = real(n + ".START");
      r.MIN = real(n + ".LOW");
      r.MAX = real(n + ".HIGH");
      r.CI_UP = real(n + ".UCI");
      r.CI_LO = real(n + ".LCI");
      r.SESQ = real(n + ".VAR");
      r.TESTS = r.P;
      r.CLASS = PARAM_FREE;
      r.MIN_F = expr(ps[i].low);
      r.MAX_F = expr(ps[i].high);
      r.START_F = expr(ps[i].start);
      ptrs[i + 1] = &r;
      for (size_t at; (at = likelihood.find("@" + ps[i].name)) != std::string::npos;)
        likelihood.replace(at, ps[i].name.size() + 1, n);
    }
    m.PARAMS = ptrs.data();
    m.NPARAM = uint16_t(ps.size());
    m.FUNC = expr(likelihood);
  }

  // The work arrays of one run, as MAXIMIZE_IT sets them up.
  void setup() {
    CURM = &m;
    LOGLIK = 0;
    DELTA_LL = INFPATTERN;
    ITERATIONS = EVALS = 0;
    DIMENSION_OBJECTS(&m);
    SETUP_OBJECTS(&m);
    GETSTARTTIME(secs, day);
  }
  ~hand_model() {
    DISPOSE_OF_OBJECTS(&m);
    CURM = nullptr;
  }

  void run(void (*opt)(ZAV_OPTIMISER_ARGS)) {
    opt(FREE_PARAMS, m.START, m.MIN, m.MAX, m.P, LOGLIK, DELTA_LL, ITERATIONS, EVALS, secs, day,
        CONVERGE_FLAG, &m);
  }
  double p(int k) const { return *m.P[k]; }
};

}  // namespace hills_test
