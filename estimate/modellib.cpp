// modellib: DOMODEL and the steps of one model run (see modellib.h).
//
// The run's work arrays point at the free parameters' own symbols (value,
// .START, .LOW, .HIGH, .UCI, .LCI, .VAR), so the optimisers move the very
// symbols the likelihood expression reads. Symbols a run looks up by name
// (METHODk and its limits, the per-run result symbols) are searched from the
// model's own table outwards, so a MODEL inside a procedure sees the
// procedure's declarations. The settings a MODEL statement and its runs read
// (the file name, the heading, the bounds' defaults, the chain, the reports)
// come in one record (estimate/run_options.h), read at the moments it names.
// The entry C_GRADIENT of the conjugate gradients is here, beside the method
// table whose rows name its update.
#include "estimate/modellib.h"

#include <unistd.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "estimate/hills.h"
#include "estimate/likelihood.h"
#include "estimate/likelihood_memo.h"
#include "estimate/reports.h"
#include "estimate/var_cov.h"
#include "estimate/startfile.h"
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "interp/files.h"
#include "interp/output.h"
#include "interp/stments.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

namespace {

// The symbol of that name visible from the current model's table (the global
// table when no model runs).
SYM_PTR visible(std::string_view name) {
  TABLE_PTR t = CURM != nullptr && CURM->TABLE != nullptr ? CURM->TABLE : TABLE;
  for (; t != nullptr; t = t->NEXT)
    if (SYM_PTR s = find_in_table(name, t)) return s;
  return nullptr;
}

// Chain step settings: the value of from (when declared) into the setting.
bool copy_step_setting(const MSTRING& from, std::string_view setting) {
  SYM_PTR src = visible(from.view());
  if (src == nullptr) return false;
  SYM_PTR dst = setting_sym(setting);
  if (dst == nullptr) return false;
  if (dst->STYPE == S_STRING && src->STYPE != S_STRING)
    FATALERROR(E_RUN, MSTRING("Error trying to copy ") + from + " (" + SYMTYPESTR(src) + ") to " +
                          setting + " (" + SYMTYPESTR(dst) + ")");
  DO_ASSIGN_S(dst, 1, src, 1);
  return true;
}

// The storage of a real symbol's values (its first element).
double* real_storage(SYM_PTR s) { return static_cast<double*>(GIVE_SYM_PTR(s)); }

// Stores v into the result symbol of that name, in the symbol's own type.
void put_result(const MSTRING& name, double v) {
  SYM_PTR s = visible(name.view());
  if (s == nullptr) return;
  switch (s->STYPE) {
    case S_INTEGER: PUT_I_VALUE(s, 1, int32_t(v)); break;
    case S_BOOL: PUT_B_VALUE(s, 1, v != 0); break;
    default: PUT_R_VALUE(s, 1, v); break;
  }
}

// True when chain step K does not exist and a looping chain starts again
// at METHOD1 (SETMETHOD's step 2).
bool chain_goes_round(int32_t K) {
  return K >= 2 && visible((MSTRING("METHOD") + INT2STR(K, 1)).view()) == nullptr &&
         visible("METHOD1") != nullptr;
}

// The optimisers by method name, compared exactly, with the update of the
// conjugate gradients that the name selects.
struct method_entry {
  const char* name;
  void (*routine)(const optimiser_input&, optimiser_result&);
  cg_variant variant;
};
constexpr method_entry METHODS[] = {
    {"POWELL", direct_search, CG_NONE},
    {"DIRECT", direct_search, CG_NONE},
    {"CGRADIENT1", conjugate_gradients, CG_FLETCHER_REEVES},
    {"CGRADIENT2", conjugate_gradients, CG_POLAK_RIBIERE},
    {"SIMPLEX", downhill_simplex, CG_NONE},
    {"ANNEALING", annealing, CG_NONE},
};

const method_entry* find_method(std::string_view method) {
  for (const method_entry& e : METHODS)
    if (method == std::string_view(e.name)) return &e;
  return nullptr;
}

void run_optimiser(const MSTRING& method, int32_t secs, int32_t day, MODEL_PTR M) {
  const method_entry* e = find_method(method.view());
  if (e == nullptr) FATALERROR(E_RUN, MSTRING("Unimplemented or unknown METHOD: ") + method);
  const optimiser_input in{FREE_PARAMS, M->START, M->MIN, M->MAX, M->P, secs, day, M, e->variant};
  optimiser_result out{LOGLIK, DELTA_LL, ITERATIONS, EVALS, CONVERGE_FLAG};
  e->routine(in, out);
}

// The matrix block of one information method: standard errors and the
// reports that belong to the matrix. The distribution tables evaluate the
// model's terms, so the options are read again after each of them.
void matrix_reports(MODEL_PTR M, run_options& O) {
  COPY_SESQS(NOTSING, FREE_PARAMS, M->VCV_MAT, M->SESQ);
  // An unavailable matrix (its probes met an undefined likelihood) shows
  // its sentinels: standard errors +oo, not the 0 of a singular matrix.
  const bool shown = NOTSING || vcv_unavailable();
  if (O.print_se) PRINT_SE_REPORT(FREE_PARAMS, LOGLIK, ITERATIONS, EVALS, VCV_EVALS, M->SESQ, shown, M, O);
  if (O.print_vcv) PRINT_VAR_COVAR(M->VCV_MAT, FREE_PARAMS, shown, O);
  if (O.print_dists) {
    PRINT_DISTRIBUTIONS(M->FUNC, M->VCV_MAT, M->P, FREE_PARAMS, NOTSING, O);
    read_run_options(O, RO_REPORTS);
  }
  if (O.plot_dists) {
    PLOT_DISTRIBUTIONS(M->FUNC, M->VCV_MAT, M->P, FREE_PARAMS, NOTSING, O);
    read_run_options(O, RO_REPORTS);
  }
}

// The run's seven work arrays, each beside the parameter's symbol its
// entries point at (value, .START, .LOW, .HIGH, .UCI, .LCI, .VAR).
struct work_array {
  NP_PWORK_ARRAY MODEL_TYPE::*array;
  SYM_PTR MODEL_PARAM_TYPE::*symbol;
};
constexpr work_array WORK_ARRAYS[] = {
    {&MODEL_TYPE::START, &MODEL_PARAM_TYPE::START}, {&MODEL_TYPE::MIN, &MODEL_PARAM_TYPE::MIN},
    {&MODEL_TYPE::MAX, &MODEL_PARAM_TYPE::MAX},     {&MODEL_TYPE::P, &MODEL_PARAM_TYPE::P},
    {&MODEL_TYPE::CI_UP, &MODEL_PARAM_TYPE::CI_UP}, {&MODEL_TYPE::CI_LO, &MODEL_PARAM_TYPE::CI_LO},
    {&MODEL_TYPE::SESQ, &MODEL_PARAM_TYPE::SESQ},
};
constexpr size_t N_WORK_ARRAYS = sizeof WORK_ARRAYS / sizeof WORK_ARRAYS[0];

// The run state a model run keeps in settings: the counters, the objective,
// the stop code, the matrix flag, the start-file name, the chain step's
// settings and the model's work arrays. A MODEL run inside another run (its
// THEN or PREITER block, a procedure they call) saves it first and puts it
// back after, so the enclosing run goes on with its own state and stores
// its own results; the inner run's results stay in its own symbols.
struct run_state {
  double loglik, delta_ll, stopeps;
  int32_t iterations, evals, vcv_evals, ci_evals, free_params, converge_flag, maxiter, maxevals;
  bool notsing;
  MSTRING startname, method;
  MODEL_PTR m;
  REAL_A_PTR vcv;
  NP_PWORK_ARRAY arrays[N_WORK_ARRAYS];  // in WORK_ARRAYS' order
};

// One list of the state's fields for both ways: save copies each live
// value into the record, restore copies it back.
template <class T>
void carry(T& live, T& kept, bool save) {
  if (save) kept = live;
  else live = kept;
}

void carry_run_state(run_state& s, bool save) {
  carry(LOGLIK, s.loglik, save);
  carry(DELTA_LL, s.delta_ll, save);
  carry(STOPEPS, s.stopeps, save);
  carry(ITERATIONS, s.iterations, save);
  carry(EVALS, s.evals, save);
  carry(VCV_EVALS, s.vcv_evals, save);
  carry(CI_EVALS, s.ci_evals, save);
  carry(FREE_PARAMS, s.free_params, save);
  carry(CONVERGE_FLAG, s.converge_flag, save);
  carry(MAXITER, s.maxiter, save);
  carry(MAXEVALS, s.maxevals, save);
  carry(NOTSING, s.notsing, save);
  carry(STARTNAME, s.startname, save);
  MODEL_PTR m = s.m;
  carry(m->VCV_MAT, s.vcv, save);
  for (size_t i = 0; i < N_WORK_ARRAYS; ++i) carry(m->*WORK_ARRAYS[i].array, s.arrays[i], save);
}

// METHOD comes from the model part of the inner MODEL's options, read as it starts.
run_state save_run_state(MODEL_PTR m, const run_options& O) {
  run_state s;
  s.m = m;
  carry_run_state(s, true);
  s.method = O.method;
  return s;
}

void restore_run_state(run_state& s) {
  carry_run_state(s, false);
  SET_INTERNAL_S("METHOD", s.method.view(), SP_NONE);
}

}  // namespace

void GETSTARTTIME(int32_t& SECONDS, int32_t& DAY) {
  uint16_t y, mo, d, h, mi, s, hs;
  GETDATETIMEZAV(y, mo, d, h, mi, s, hs);
  bool ok = true;
  DAY = DMY2NDAYS(d, mo, y, ok);
  SECONDS = TIME2SECONDS(h, mi, s);
}

// The specified entry of the conjugate gradients: Fletcher-Reeves when the
// setting METHOD is "CGRADIENT1" (compared whole), Polak-Ribiere otherwise.
// A model run goes through the method table instead, whose row names the update.
void C_GRADIENT(ZAV_OPTIMISER_ARGS) {
  const bool method1 = GET_INTERNAL_S("METHOD").view() == std::string_view("CGRADIENT1");
  const optimiser_input in{N,   START, MIN, MAX, P, SECONDS, DAY,
                           M,   method1 ? CG_FLETCHER_REEVES : CG_POLAK_RIBIERE};
  optimiser_result out{LL, DEL, ITER, EVALS, ZFLAG};
  conjugate_gradients(in, out);
}

void DOMODEL(MODEL_PTR M) {
  if (M == nullptr) return;
  MODEL_PTR saved = CURM;
  // Inside another model's statement: its run goes on after this one.
  const bool nested = saved != nullptr;
  run_options opts{};
  read_run_options(opts, RO_MODEL);
  run_state outer{};
  if (nested) outer = save_run_state(saved, opts);
  CURM = M;
  ACTIVATE(M->TABLE);
  RESET_PARAMS(M);
  if (TERMFILENAME.empty()) TERMFILENAME = CHANGEEXTENSION(opts.zavfile, ".trm");
  if (VERBOSE && TERMFILE) console_line(MSTRING("Termination file is ") + TERMFILENAME);
  INIT_KBCATCH();
  int32_t last_run = 0;
  for (RUNLIST_PTR rl = M->RUNLIST; rl != nullptr; rl = rl->NEXT) {
    int32_t xsurf = 0, ysurf = 0;
    REDUCE_PARAMS(M, rl->REDUC, rl, xsurf, ysurf);
    read_run_options(opts, RO_HEADING);  // the run before may have set TITLE
    INSTANCE_MESSAGE(M, rl, opts);
    MAXIMIZE_IT(M, rl->NUMB, xsurf, ysurf, rl->SLINE, rl->STAT);
    RESET_PARAMS(M);
    last_run = rl->NUMB;
  }
  // A model without runs still gets its reports: an empty table with a note.
  if (AIC_SELECT || AICC_SELECT || BIC_SELECT) IC_REPORTS(M->NUMB, last_run);
  DEINIT_KBCATCH();
  DEACTIVATE(M->TABLE);
  CURM = saved;
  if (nested) restore_run_state(outer);
}

void INSTANCE_MESSAGE(MODEL_PTR M, RUNLIST_PTR RL, const run_options& O) {
  MSTRING line = MSTRING("Model ") + INT2STR(M->NUMB, 1) + " Run " + INT2STR(RL->NUMB, 1) + " : " + O.title;
  if (O.print_basic) {
    WRITELN_FILE(FOUT, "");
    WRITELN_FILE(FOUT, line.view());
    FILE_STUFF(FOUT, FOUT.NAME.view(), FS_FLUSH, true);
  }
  if (VERBOSE) console_line(line);
}

void REDUCE_PARAMS(MODEL_PTR M, REDUCE_PTR R, RUNLIST_PTR RL, int32_t& XSURF, int32_t& YSURF) {
  for (int32_t i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR par = M->PARAMS[i];
    if (RL != nullptr && par->P == RL->SURX) XSURF = i;
    if (RL != nullptr && RL->SURY != nullptr && par->P == RL->SURY) YSURF = i;
    for (REDUCE_PTR r = R; r != nullptr; r = r->NEXT) {
      if (r->REDUCEEE != par->P) continue;
      // A parameter named twice keeps the address saved the first time.
      if (par->CLASS != PARAM_REDUCED) par->SAVEV = real_storage(par->P);
      data_aliased = data_aliased || MATCH_SPECIAL(r->REDUCORR, SP_ISDATA);  // written as a parameter
      ASSIGN_PTR(par->P, GIVE_SYM_PTR(r->REDUCORR));
      par->CLASS = PARAM_REDUCED;
    }
  }
}

void RESET_PARAMS(MODEL_PTR M) {
  for (int32_t i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR par = M->PARAMS[i];
    if (par->CLASS != PARAM_REDUCED) continue;
    ASSIGN_PTR(par->P, par->SAVEV);
    par->SAVEV = nullptr;
    par->CLASS = PARAM_FREE;
  }
}

bool SETMETHOD(int32_t& K, NP_PWORK_ARRAY START, NP_PWORK_ARRAY P, int32_t N, const run_options& O) {
  int32_t k0 = K;
  if (visible((MSTRING("METHOD") + INT2STR(K, 1)).view()) == nullptr) {
    if (K < 2) return false;
    if (O.step_loop && visible("METHOD1") != nullptr)
      K = 1;
    else
      return true;
  }
  MSTRING k = INT2STR(K, 1);
  copy_step_setting(MSTRING("METHOD") + k, "METHOD");
  copy_step_setting(MSTRING("MAXITER") + k, "MAXITER");
  copy_step_setting(MSTRING("MAXEVALS") + k, "MAXEVALS");
  copy_step_setting(MSTRING("EPSILON") + k, "EPSILON");
  if (k0 != 1)
    for (int32_t i = 1; i <= N; ++i) START[i] = P[i];
  return false;
}

void DIMENSION_OBJECTS(MODEL_PTR M) {
  FREE_PARAMS = run_free_params(M);
  M->VCV_MAT = nullptr;
  for (const work_array& w : WORK_ARRAYS) M->*w.array = nullptr;
  if (FREE_PARAMS <= 0) return;
  if (FREE_PARAMS > MAX_PARAMS)
    FATALERROR(E_RUN, MSTRING("Too many free parameters: ") + INT2STR(FREE_PARAMS, 1) + " (at most " +
                          INT2STR(MAX_PARAMS, 1) + ")");
  const size_t n1 = size_t(FREE_PARAMS) + 1;
  for (const work_array& w : WORK_ARRAYS) M->*w.array = new double*[n1]();
  const size_t nn = size_t(FREE_PARAMS) * size_t(FREE_PARAMS);
  M->VCV_MAT = new double[nn + 1];
  M->VCV_MAT[0] = 0;
  for (size_t i = 1; i <= nn; ++i) M->VCV_MAT[i] = INFPATTERN;
}

namespace {

// One bound of a free parameter: its expression evaluated into the symbol,
// or the setting's default, read as it is used (an earlier bound's
// expression may have called a function that assigns it). The parser gives
// every PARAM its expressions; a model built without them takes the defaults.
void set_bound(SYM_PTR sym, FUNC_PTR expr, double run_options::*dflt, run_options& O) {
  if (expr != nullptr) {
    DO_ASSIGN(sym, 1, 1, expr);
    return;
  }
  read_run_options(O, RO_BOUNDS);
  PUT_R_VALUE(sym, 1, O.*dflt);
}

}  // namespace

void SETUP_OBJECTS(MODEL_PTR M) {
  run_options o{};
  SETUP_OBJECTS(M, o);
}

void SETUP_OBJECTS(MODEL_PTR M, run_options& O) {
  int32_t k = 0;
  for (int32_t i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR par = M->PARAMS[i];
    if (par->CLASS != PARAM_FREE) continue;
    ++k;
    set_bound(par->MIN, par->MIN_F, &run_options::low_default, O);
    set_bound(par->MAX, par->MAX_F, &run_options::high_default, O);
    set_bound(par->START, par->START_F, &run_options::start_default, O);
    if (par->TESTS == nullptr) {
      console_line("Internal error--TEST was nil");
      ZAV_END(ZAV_ERROR_STATUS);
    }
    PUT_R_VALUE(par->P, 1, GET_R_VALUE(par->START, 1));
    PUT_R_VALUE(par->CI_UP, 1, GET_R_VALUE(par->MAX, 1));
    PUT_R_VALUE(par->CI_LO, 1, GET_R_VALUE(par->MIN, 1));
    for (const work_array& w : WORK_ARRAYS) (M->*w.array)[k] = real_storage(par->*w.symbol);
  }
}

void DISPOSE_OF_OBJECTS(MODEL_PTR M) {
  for (const work_array& w : WORK_ARRAYS) {
    delete[] (M->*w.array);
    M->*w.array = nullptr;
  }
  delete[] M->VCV_MAT;
  M->VCV_MAT = nullptr;
}

namespace {

// " (parameter b, PARAM on line 7)": which parameter a bound check means,
// after the check's own text; empty when the model is not known.
MSTRING param_where(MODEL_PTR M, int32_t k) {
  if (M == nullptr || M->PARAMS == nullptr) return MSTRING();
  for (int32_t i = 1, n = 0; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR par = M->PARAMS[i];
    if (par->CLASS != PARAM_FREE || ++n != k) continue;
    MSTRING w = MSTRING(" (parameter ") + SYMNAME(par->P);
    if (par->LINE > 0) w = w + ", PARAM on line " + INT2STR(par->LINE, 1);
    return w + ")";
  }
  return MSTRING();
}

}  // namespace

void CHECK_START_RANGE(int32_t N, NP_PWORK_ARRAY START, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                       MODEL_PTR M) {
  for (int32_t k = 1; k <= N; ++k) {
    double s = *START[k];
    // Bounds the wrong way round leave no START that passes: say so, rather
    // than blame the START.
    if (std::isgreater(*MIN[k], *MAX[k]))
      FATALERROR(E_RUN, MSTRING("Param ") + INT2STR(k, 1) + " LOW is greater than the HIGH value." +
                            " LOW = " + REALSTRING(*MIN[k], 10, 3) + " HIGH = " +
                            REALSTRING(*MAX[k], 10, 3) + param_where(M, k));
    if (!std::isgreaterequal(s, *MIN[k]))
      FATALERROR(E_RUN, MSTRING("Param ") + INT2STR(k, 1) + " START is less than the LOW value. " +
                            " START=" + REALSTRING(s, 10, 3) + " LOW = " + REALSTRING(*MIN[k], 10, 3) +
                            param_where(M, k));
    if (std::isgreater(s, *MAX[k]))
      FATALERROR(E_RUN, MSTRING("Param ") + INT2STR(k, 1) + " START is greater than the HIGH value" +
                            " START=" + REALSTRING(s, 10, 3) + " HIGH = " + REALSTRING(*MAX[k], 10, 3) +
                            param_where(M, k));
  }
}

void COPY_SESQS(bool INVERTED, int32_t N, REAL_A_PTR VCV_MAT, NP_PWORK_ARRAY SESQ) {
  for (int32_t k = 1; k <= N; ++k) *SESQ[k] = INVERTED ? VCV_MAT[MATSUB(k, k, N)] : INFPATTERN;
}

void COPY_OBJECTS(int32_t RUN, int32_t N, MODEL_PTR M, bool INVERTED) {
  const MSTRING suffix = run_result_suffix(M->NUMB, RUN);
  int32_t k = 0;
  for (int32_t i = 1; i <= M->NPARAM && k < N; ++i) {
    MODEL_PARAM_PTR par = M->PARAMS[i];
    if (par->CLASS != PARAM_FREE) continue;
    ++k;
    MSTRING name = SYMNAME(par->P);
    // A matrix inverted away from a maximum can hold a negative (or NaN)
    // variance: its standard error is the infinity sentinel, not a fault.
    double var = *M->SESQ[k];
    const double value[RUN_PARAM_RESULTS] = {
        *M->P[k],     *M->MIN[k],   *M->MAX[k], *M->START[k],
        *M->CI_UP[k], *M->CI_LO[k], !INVERTED ? 0.0 : var >= 0 ? ESQRT(var) : INFPATTERN};
    for (int j = 0; j < RUN_PARAM_RESULTS; ++j) put_result(param_result_name(name, j, suffix), value[j]);
  }
  if (SYM_PTR vcv = visible(vcv_result_name(suffix).view())) {
    POSINT nn = POSINT(N) * POSINT(N);
    if (nn > SYMSIZE(vcv)) nn = SYMSIZE(vcv);
    for (POSINT i = 1; i <= nn; ++i) PUT_R_VALUE(vcv, i, M->VCV_MAT[i]);
  }
  // The per-run copy of LOGLIKELIHOOD holds the log-likelihood itself.
  const double value[RUN_RESULTS] = {-LOGLIK,       double(FREE_PARAMS), DELTA_LL,
                                     double(ITERATIONS), double(EVALS),  double(VCV_EVALS),
                                     double(CI_EVALS),   NOTSING ? 1.0 : 0.0,
                                     double(CONVERGE_FLAG)};
  for (int j = 0; j < RUN_RESULTS; ++j) put_result(run_result_name(j, suffix), value[j]);
}

void MAXIMIZE_IT(MODEL_PTR M, int32_t RUN, int32_t XSURF, int32_t YSURF, int32_t SLINE,
                 STATEMENT_PTR THENLIST) {
  // The run's evaluations (fit, matrices, limits, tables, surface) share
  // PDATA's workers; the session ends before the run's statement lists.
  pdata_session_begin();
  lik_memo_begin(M);  // the search comes back to points it has evaluated
  int32_t secs = 0, day = 0;
  GETSTARTTIME(secs, day);
  LOGLIK = 0;
  DELTA_LL = INFPATTERN;
  ITERATIONS = EVALS = VCV_EVALS = CI_EVALS = FREE_PARAMS = 0;
  // Each run starts without a matrix, so a run that computes none reports
  // no standard errors instead of the previous run's.
  NOTSING = false;
  run_options opts{};
  DIMENSION_OBJECTS(M);
  SETUP_OBJECTS(M, opts);
  // The search options, once the start values are in place (the start file
  // only moves them).
  read_run_options(opts, RO_SEARCH);
  if (VERBOSE) console_line(MSTRING("Free params = ") + INT2STR(FREE_PARAMS, 1));
  if (READSTARTFILE || WRITESTARTFILE) {
    STARTNAME = GETSTARTNAME(opts.zavfile.view(), RUN, M->NUMB);
    if (VERBOSE) console_line(MSTRING("Start file is ") + STARTNAME);
  }
  if (READSTARTFILE) read_start_file(FREE_PARAMS, M->START);
  if (opts.print_free_params)
    PRINT_FREEPARARRAYS(FREE_PARAMS, M->START, M->MIN, M->MAX, M->P, M->CI_UP, M->CI_LO, M->SESQ);
  CHECK_START_RANGE(FREE_PARAMS, M->START, M->MIN, M->MAX, M);
  vcv_run_begin(M, RUN);  // a floating-point fault from here on names the run

  const bool print_info = opts.print_info;
  const bool method_loop = opts.method_loop;
  // The chain's evaluations tell which guards decide the estimates.
  guard_watch guards;
  guard_watch_begin(guards, M, FREE_PARAMS, M->P);
  // A looping chain goes round again only while its rounds still gain
  // (chain_round_gained and stop_ends_chain, beside the stop rules).
  double best = INFPATTERN, best_before_round = INFPATTERN;
  for (int32_t k = 1;; ++k) {
    if (method_loop && chain_goes_round(k)) {
      if (!chain_round_gained(best, best_before_round)) break;
      best_before_round = best;
    }
    read_run_options(opts, RO_STEP);  // METHOD_LOOP as the step begins
    if (SETMETHOD(k, M->START, M->P, FREE_PARAMS, opts)) break;
    read_run_options(opts, RO_STEP);  // the step's METHODk is in METHOD now
    MSTRING method = LEFTSTRING(opts.method, 12);
    if (print_info) PRINT_BASIC_INFO(opts);
    run_optimiser(method, secs, day, M);
    if (print_info)
      PRINT_LIKELIHOOD_REPORT(LOGLIK, DELTA_LL, FREE_PARAMS, ITERATIONS, EVALS, secs, day, CONVERGE_FLAG);
    if (CONVERGE_FLAG == ZSTAT_CONVERGED) break;
    best = std::min(best, LOGLIK);
    if (method_loop && stop_ends_chain(CONVERGE_FLAG)) break;
  }
  guard_watch_end(guards);
  // The report options after the chain, and again after each computation
  // that evaluates the model: its PREITER and POSTITER blocks may set them.
  read_run_options(opts, RO_REPORTS);
  print_guard_report(guard_counts_here(guards), guards, M, opts);

  if (opts.print_params) PRINT_BLANK_REPORT(FREE_PARAMS, LOGLIK, ITERATIONS, EVALS, M, opts);
  if (opts.print_vcv || opts.print_se || AIC_SELECT || AICC_SELECT || BIC_SELECT) {
    if (opts.info_method1) {
      if (VERBOSE) console_line("Computing covariance matrix");
      NOTSING = COMPUTE_V_COV(FREE_PARAMS, M->VCV_MAT, M->P, M->MIN, M->MAX, VCV_EVALS, M);
      read_run_options(opts, RO_REPORTS);
      matrix_reports(M, opts);
    }
    if (opts.info_method2) {
      if (VERBOSE) console_line("Computing alternative covariance matrix");
      NOTSING = COMPUTE_V_COV2(FREE_PARAMS, M->VCV_MAT, M->P, VCV_EVALS, M);
      read_run_options(opts, RO_REPORTS);
      matrix_reports(M, opts);
    }
  }
  if (opts.print_ci) {
    if (VERBOSE) console_line("Computing likelihood confidence intervals");
    COMPUTE_CIS(M->P, M->MIN, M->MAX, M->CI_UP, M->CI_LO, LOGLIK, FREE_PARAMS, CI_EVALS, M, opts);
    read_run_options(opts, RO_REPORTS);
    PRINT_CI_REPORT(FREE_PARAMS, LOGLIK, ITERATIONS, EVALS, CI_EVALS, M, opts);
  }
  if (opts.print_lliks) PRINTLLIK(FREE_PARAMS, M->P, M);
  if (XSURF > 0) PLOTSURF(FREE_PARAMS, M->P, M, XSURF, YSURF, SLINE);
  vcv_run_end();
  lik_memo_end();
  pdata_session_end();
  if (THENLIST != nullptr) RUN_STATEMENTS(THENLIST, false);
  if (M->POST_RUN != nullptr) RUN_STATEMENTS(M->POST_RUN, false);
  COPY_OBJECTS(RUN, FREE_PARAMS, M, NOTSING || vcv_unavailable());
  DISPOSE_OF_OBJECTS(M);
}
