// likelihood: the module's own routines beside the contract of estimate.h —
// the data-function start values, the PDATA worker setting and the
// cold error routines the likelihood files share.
//
// Callers: the likelihood files (likelihood*.cpp, quantile*.cpp), the tests
// and the benchmarks.
#pragma once
#include <cstdint>
#include <vector>

#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/init_zav_forms.h"
#include "front/model.h"
#include "estimate/pdfs.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"

// The start value of a data part's total: 0 for the sum modes (1 to 3), 1
// for the product modes (4 and 5).
void INIT_DATF(double& LIKE, uint8_t SUBFUNC);

// PDATA's worker count: 0 (the default) means the number of CPUs the process may run on,
// capped by MAX_CHILDREN when that setting is above 1; tests set it to fix
// the count.
extern int32_t pdata_workers;
// Below these many rows PDATA evaluates in-process, exactly as DATA:
// starting workers costs more than the rows. Measured on an 8-core virtual
// machine where forking and a worker's first touch of each page are dear.
// Workers started per evaluation: PDATA took twice DATA's time at 200,000
// rows, the same at 500,000 and 0.8 of it at 1,000,000. Workers kept
// through a fit (forked once): a censored Weibull fit took 0.9 of DATA's
// time at 10,000 rows, 0.7 at 20,000 and 0.4 at 100,000.
extern int32_t pdata_min_rows;
extern int32_t pdata_min_rows_kept;
// Outside a model run kept workers start at the second evaluation in a row
// of one part, or at the first from these many rows: there workers forked
// for one evaluation cost as much as the fork of kept ones, which a loop
// would then pay twice (1,000,000 rows: a loop of 20 evaluations 3.4 times
// faster than DATA with the first evaluation on its own workers, about 4
// with kept workers from the first).
extern int32_t pdata_min_rows_first_kept;
// Kept workers are judged against DATA every pdata_judge_rounds rounds
// (0: never): where their rounds took longer than DATA's time for them
// times pdata_keep_margin (DATA's time foretold by the parent's own block),
// once pdata_slow_windows judgements in a row found them slower, the part
// runs in-process while they sleep. After pdata_retry_evals evaluations so
// (0: never) they are tried again for one judgement's rounds: faster, they
// stay; slower, the part runs in-process twice as long before the next
// try (at most 32 times as long). A load on the machine that passes so
// costs a fit a few tries, not the rest of its run. Tests set them.
extern int32_t pdata_judge_rounds;
extern double pdata_keep_margin;
extern int32_t pdata_slow_windows;
extern int32_t pdata_retry_evals;
// The worker count PDATA would use now for a data set of n rows, with
// workers kept between evaluations or started for one. Kept workers run
// beside the parent, which runs a block of the rows itself: by default they
// are one fewer than the CPUs.
int32_t pdata_worker_count(int32_t rows, bool kept = false);
// Between these two (they nest; the model runner brackets each run) PDATA
// keeps its workers from a run's first evaluation to its last while they
// fit (outside a session, from the second evaluation in a row of one
// part); the session's end stops and reaps them.
void pdata_session_begin();
void pdata_session_end();
struct pdata_session {
  pdata_session() { pdata_session_begin(); }
  ~pdata_session() { pdata_session_end(); }
  pdata_session(const pdata_session&) = delete;
  pdata_session& operator=(const pdata_session&) = delete;
};
// The workers PDATA has started, the digests of the data columns its kept
// workers' rounds took and the rounds handed to kept workers (the tests
// count them).
extern int64_t pdata_forks, pdata_digests, pdata_rounds;

// ---------------------------------------------------------------- guard counts

// The rows whose likelihood a guard replaced in the data loops: at or below
// SMALLEST_LIKELIHOOD or not a number (counted as SMALLEST_LLIKELIHOOD), at
// or above LARGEST_LIKELIHOOD (LARGEST_LLIKELIHOOD), and the PDF terms whose
// truncation window held no probability (a likelihood of 0). Each counter
// moves only on the branch where its guard fires. rows counts the rows the
// DATA and PDATA loops went over, added once per loop. FUNC starts them
// afresh for its own evaluation and puts back those of an evaluation around
// it; a PDATA worker sends the counts of its block to the parent.
struct lik_guard_counts {
  int64_t floor = 0, top = 0, window = 0, rows = 0;
};
extern lik_guard_counts lik_guards;
// The counts of the last evaluation of FUNC, for the matrix probes and limit
// trials, which take a row that a guard replaced as a likelihood undefined
// there.
extern lik_guard_counts lik_guards_last;
inline void add_guard_counts(lik_guard_counts& to, const lik_guard_counts& c) {
  to.floor += c.floor, to.top += c.top, to.window += c.window, to.rows += c.rows;
}
// Whether any guard replaced a row's likelihood.
inline bool any_guard(const lik_guard_counts& c) { return c.floor > 0 || c.top > 0 || c.window > 0; }

// GIVE_LOGLIK's steps, inlined into the row loops and the row kernels: the
// logarithm of a row's likelihood in the log modes, the guards replacing it
// at or below SMALLEST_LIKELIHOOD (a NaN too) and at or above
// LARGEST_LIKELIHOOD, each counting the row in lik_guards.
[[gnu::always_inline]] inline double give_loglik(double LIK, uint8_t SF, const double* ILLIKS) {
  if (SF == DATF_SUMLL || (ILLIKS && (SF == DATF_PROD || SF == DATF_PRODUCT))) {
    if (__builtin_isnan(LIK) || !(LIK > SMALLEST_LIKELIHOOD)) [[unlikely]] {
      lik_guards.floor++;
      return SMALLEST_LLIKELIHOOD;
    }
    if (LIK >= LARGEST_LIKELIHOOD) [[unlikely]] {
      lik_guards.top++;
      return LARGEST_LLIKELIHOOD;
    }
    return LOG(LIK);
  }
  return LIK;
}

// The sum of a part's rows where every w is 1 and the total is a sum (of
// logarithms or of values): on a fixed grid of blocks of LIK_GRID_ROWS rows
// counted from row 1, each block's rows added in row order from 0, the
// blocks' sums added in block order. The order depends on the rows alone,
// not on who runs them, so PDATA's workers hand the parent one sum per
// block (lik_block_sums) and the total is DATA's bit for bit; a part of at
// most one block sums as in row order.
constexpr int32_t LIK_GRID_ROWS = 1024;
static_assert((LIK_GRID_ROWS & (LIK_GRID_ROWS - 1)) == 0);
inline bool lik_grid_end(int32_t r) { return (r & (LIK_GRID_ROWS - 1)) == 0; }
struct lik_grid_sum {
  double total = 0.0;  // the blocks closed so far
  double part = 0.0;   // the rows of the open block so far
  // Where given, each block's sum as it closes, in block order (0 + its
  // rows: lik_block_sums' value of it).
  double* blocks = nullptr;
  // Row r's value, the rows in order from row 1.
  void row(int32_t r, double v) {
    part = part + v;
    if (lik_grid_end(r)) close();
  }
  // The sum of a block whose last row is r (lik_block_sums'), in place of
  // its rows.
  void block(int32_t r, double s) {
    part = s;
    if (lik_grid_end(r)) close();
  }
  void close() {
    if (blocks) *blocks++ = 0.0 + part;
    total = total + part;
    part = 0.0;
  }
  // What the rows so far sum to, for a trace.
  double shown() const { return total + part; }
  // The sum of rows 1..last.
  double end(int32_t last) {
    if (!lik_grid_end(last)) close();
    return total;
  }
};
// Whether a part's rows sum on that grid: no frequency variable, a sum mode.
struct DATA_VARS_TYPE;
bool lik_grid_mode(const DATA_VARS_TYPE* d, uint8_t mode);
// The sums of the grid's blocks that lie whole in rows first..last of
// values v (v[0] row first), rows the part's last row: sums[b - 1] for
// block b (rows (b - 1) LIK_GRID_ROWS + 1 up to b LIK_GRID_ROWS or the
// last row). Four blocks are summed side by side, each in its own row order.
void lik_block_sums(const double* v, int32_t first, int32_t last, int32_t rows, double* sums);

// What a model run learns of the guards from its own evaluations (FUNC of
// its model while the watch is open): the counts of its first evaluation
// (the start) and of its best one (the least objective, the latest of
// equals), each with the parameter values it was made at. Watches nest: a
// MODEL run inside a statement block of another run has its own.
struct guard_watch {
  MODEL_PTR M = nullptr;
  int32_t n = 0;
  NP_PWORK_ARRAY P = nullptr;
  bool started = false;  // the first evaluation is in
  double best = 0.0;
  lik_guard_counts at_start, at_best;
  std::vector<double> start_p, best_p;  // [0..n-1]
  guard_watch* outer = nullptr;
};
void guard_watch_begin(guard_watch& w, MODEL_PTR M, int32_t N, NP_PWORK_ARRAY P);
void guard_watch_end(guard_watch& w);
// The counts of an evaluation at the parameters' present values: the best
// evaluation's when it was made there, else those of one more evaluation
// (counted in no EVALS). Call after guard_watch_end.
lik_guard_counts guard_counts_here(guard_watch& w);

// The data set a data part runs over: CUR_VARS, or the run-time error
// naming the part when no data set has been read.
struct DATA_VARS_TYPE;
DATA_VARS_TYPE* likelihood_data(const char* part);

// The DATA loop from the current row DATA_IDX while it is at most last,
// returning the total; SINK, when given, receives each evaluated row's
// index, LL, L and w (PDATA's workers send them to the parent), and the
// rows are then not folded (the total returned is the start value).
using row_sink = void (*)(int32_t r, double ll, double l, double w);
double data_rows(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                 uint8_t mode, int32_t last, row_sink sink);

// ---------------------------------------------------------------- shared by the tree walk and the flat form

// The first value of a symbol, read directly where it is a static scalar (a
// parameter, the integer temporaries of a parameter node), else as the
// symbol's GET routine reads element 1.
constexpr SPECIAL_TYPE STATIC_NOT_DATA = SPSET(SP_STATIC) | SPSET(SP_ISDATA);
inline bool static_scalar(SYM_PTR s) { return (s->SPCL & STATIC_NOT_DATA) == SPSET(SP_STATIC); }
inline int32_t first_int(SYM_PTR s) {
  if (static_scalar(s)) return *static_cast<const int32_t*>(s->TP);
  return GET_I_VALUE(s, 1);
}
inline double first_real(SYM_PTR s) {
  if (static_scalar(s)) return *static_cast<const double*>(s->TP);
  return GET_R_VALUE(s, 1);
}

// A parameter form applied to the parameter's value p and its covariate sum
// xb; a HAZARD term's form follows EXP_HAZARD.
inline double apply_form(int32_t form, double p, double xb) {
  if (form == FORM_HAZARD) form = EXP_HAZARD ? FORM_LOGLIN : FORM_MULTIPLY;
  switch (form) {
    case FORM_ADD: return p + xb;
    case FORM_DIVIDE: return DIVIDE(p, xb);
    case FORM_EXCESS_: return (TRUNCEXP(xb) + 1.0) * p;
    case FORM_EXPADD: return TRUNCEXP(p + xb);
    case FORM_FISHER: return FISHER(p + xb);
    case FORM_FISHERINV: return FISHERINV(p + xb);
    case FORM_INVADD: return DIVIDE(1.0, p) + xb;
    case FORM_INVERT: return DIVIDE(1.0, p + xb);
    case FORM_INVLOGLIN: return xb == 0.0 ? DIVIDE(1.0, p) : DIVIDE(1.0, p) * TRUNCEXP(xb);
    case FORM_INVMULTIPLY: return DIVIDE(xb, p);
    case FORM_LOGISTIC: return LOGISTIC(p + xb, ALT_LOGISTIC);
    case FORM_LOGIT: return LOGIT(p + xb);
    case FORM_LOGLIN: return xb == 0.0 ? p : TRUNCEXP(xb) * p;
    case FORM_MULTIPLY: return p * xb;
    case FORM_POWER: return PWR(p, xb);
    case FORM_POWEREXP: return PWR(p, TRUNCEXP(xb));
    default: return p;  // FORM_UDF, FORM_REAL
  }
}

// The types whose terms pdf_term gives to ZAV_4TNP or ZAV_DISC4TNP: all but
// the six with evaluators of their own.
inline bool standard_term(DF_TYPES code) {
  switch (code) {
    case DF_ATRESIA:
    case DF_BIVNORMAL:
    case DF_FAILED:
    case DF_IMMUNE:
    case DF_STERILE:
    case DF_FDEPLETE: return false;
    default: return true;
  }
}

// The term of a standard type: its time support from the parameters, then
// the observation with its censoring and truncation.
inline double standard_type_term(DF_TYPES code, const DF_INFO_REC& r, uint8_t nv, double t1, double t2,
                            double t3, double t4, PARAM_ARRAY_TYPE& P, double haz) {
  double min_t, max_t;
  SET_MIN_MAX_T(r.T_CNS, P, min_t, max_t);
  if (r.IS_DISC) return ZAV_DISC4TNP(code, min_t, max_t, nv, t1, t2, t3, t4, P, haz);
  return ZAV_4TNP(code, min_t, max_t, nv, t1, t2, t3, t4, P, haz);
}

// Whether an observation of a law with support [min_t, max_t] takes its
// family's log forms in the log modes: an exact time or a right-censored
// one (open t1, close t2 not inside the support above t1: no interval) at a
// finite time inside the support, whatever its sign. A continuous law's
// time at the lower end of its support (0 for a law of [0, oo)) keeps the
// value form: the density there is the law's end value, no underflow. A
// count law's every point, its first included. Quiet comparisons: a time
// that is not a number raises nothing here.
inline bool ln_form_row(bool disc, double min_t, double max_t, double t1, double t2) {
  const bool above = disc ? __builtin_isgreaterequal(t1, min_t)
                          : __builtin_isgreater(t1, min_t) |
                                (__builtin_isgreater(t1, 0.0) & __builtin_isgreaterequal(t1, min_t));
  const bool inside = above & __builtin_islessequal(t1, max_t) & __builtin_isless(t1, INFPATTERN) &
                      __builtin_isgreater(t1, NEGINFPATTERN);
  const bool interval = __builtin_isgreater(t2, t1) & __builtin_isless(t2, max_t) &
                        !__builtin_isgreaterequal(t2, INFPATTERN);
  return inside && !interval;
}

// GIVE_LOGLIK's guards on a logarithm ll taken in the log forms: at or
// below ln SMALLEST_LIKELIHOOD (a NaN too) the row counts as
// SMALLEST_LLIKELIHOOD, at or above ln LARGEST_LIKELIHOOD as
// LARGEST_LLIKELIHOOD, each counted in lik_guards.
inline double give_lnlik(double ll) {
  if (__builtin_isnan(ll) || !(ll > masked_ln(SMALLEST_LIKELIHOOD))) [[unlikely]] {
    lik_guards.floor++;
    return SMALLEST_LLIKELIHOOD;
  }
  if (ll >= masked_ln(LARGEST_LIKELIHOOD)) [[unlikely]] {
    lik_guards.top++;
    return LARGEST_LLIKELIHOOD;
  }
  return ll;
}

// The guarded logarithm of a standard type's term in the log mode
// DATF_SUMLL, its likelihood in l: a family of ZAV_DF_LN_LIST whose row is
// an exact or right-censored one without truncation (ln_form_row), at
// parameters that are numbers, takes ln f or ln S from its log forms, so a
// row whose value underflows keeps its logarithm whatever side of the law
// it lies on; every other row is give_loglik of the term's value, with its
// faults and traces.
inline double standard_type_term_ln(DF_TYPES code, const DF_INFO_REC& r, uint8_t nv, double t1,
                                    double t2, double t3, double t4, PARAM_ARRAY_TYPE& P,
                                    double haz, double& l) {
  double min_t, max_t;
  SET_MIN_MAX_T(r.T_CNS, P, min_t, max_t);
  bool numbers = !__builtin_isnan(haz);
  for (int j = 1; j <= r.N; j++) numbers &= !__builtin_isnan(P[j]);
  if (nv <= 2 && numbers && DEBUG < 26 && df_has_ln(code) &&
      ln_form_row(r.IS_DISC, min_t, max_t, t1, nv == 1 ? t1 : t2)) {
    const double ll = (nv == 1 || t1 == t2) ? STD_LNPDF(code, t1, P, haz)
                                            : STD_LNSDF(code, t1, P, haz);
    l = ll < 709.0 ? TRUNCEXP(ll) : INFPATTERN;
    return give_lnlik(ll);
  }
  l = r.IS_DISC ? ZAV_DISC4TNP(code, min_t, max_t, nv, t1, t2, t3, t4, P, haz)
                : ZAV_4TNP(code, min_t, max_t, nv, t1, t2, t3, t4, P, haz);
  return give_loglik(l, DATF_SUMLL, nullptr);
}

// The value of one PDF term of type code (r its DF_INFO row) from its time
// values X[1..8] (nv of them given), parameters P[1..6] (P may be changed:
// the uniform types set their bounds there) and hazard multiplier haz.
double pdf_term(DF_TYPES code, const DF_INFO_REC& r, uint8_t nv, const DF_CV_ARRAY& X,
                PARAM_ARRAY_TYPE& P, double haz);

// The row expression of a DATA loop to row last compiled for this evaluation into a flat
// form (likelihood_flat.cpp), or nil where it cannot be: statement blocks
// run per row, a trace of the evaluator is asked for, or the expression holds
// a node the flat form does not know (user functions, intrinsic functions
// beyond the four operators, subscripts, side effects). Where it is given,
// flat_row_value of row r equals RFUNC of the expression at DATA_IDX = r bit
// for bit.
struct row_program;
row_program* compile_row(FUNC_PTR F, int32_t last);
double flat_row_value(row_program& p, int32_t r);
// Row r's guarded logarithm in the log mode DATF_SUMLL, with its likelihood
// in l (for the traces): where the program's kernel takes its family's log
// forms, that kernel's over this row (the bits of its runs over many rows),
// else give_loglik of flat_row_value.
double flat_row_log(row_program& p, int32_t r, double& l);
// The program's registers, n of them: all of its state but its shape. A
// PDATA worker kept across evaluations receives them per evaluation.
double* row_registers(row_program& p, size_t& n);
// A digest of the program's shape (its operations, columns and register
// count): programs of one expression with equal digests differ only in
// their registers.
uint64_t row_shape(const row_program& p);
// The data columns the program reads, one at a time: column i's storage and
// its size in bytes (a column read twice comes twice); false past the last.
// PDATA's kept workers copied them when forked: it compares their contents.
bool row_column_span(const row_program& p, size_t i, const void*& q, size_t& bytes);
// data_rows by a program already compiled (a PDATA worker's).
double data_rows_flat(DATA_VARS_TYPE* d, row_program& p, uint8_t mode, int32_t last,
                      row_sink sink);
// The rows from DATA_IDX to last of a part without frequencies in a sum
// mode (DATF_SUMLL, DATF_SUM, DATF_SUMMATION), each row's one value into
// out[row - first]: LL (SUMLL) or L, as data_rows gives them to a sink.
// By the program's row kernel where it has one; the data_rows loop
// otherwise (data_values: the row expression compiled here, or its tree).
// Returns the start value of the mode.
double data_values_flat(DATA_VARS_TYPE* d, row_program& p, uint8_t mode, int32_t last,
                        double* out);
double data_values(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                   uint8_t mode, int32_t last, double* out);
// The rows from DATA_IDX to last by the program's row kernel, where it has
// one (the whole program one plain term, whose columns hold every row):
// total the sum of the rows' guarded logarithms (out nil; the rows from 1,
// summed on lik_grid_sum's grid), or each row's
// guarded logarithm (log) or likelihood into out[row - first]; the guards
// are counted in lik_guards; DATA_IDX ends at last + 1. False, with
// nothing run, where there is no kernel. The callers leave the frequencies,
// row arrays and traces to the general loops.
bool row_kernel(row_program& p, int32_t last, double* out, bool log, double& total);
// The same sum from DATA_IDX, the first row of a block of that grid, to
// last, the last row of one (or the part's last row), in one run of the
// kernel: each block's sum into sums[0], sums[1], ... as lik_block_sums
// gives it, and DATA_IDX at last + 1; false, with nothing run, where there
// is no kernel.
bool row_kernel_blocks(row_program& p, int32_t last, double* sums);
// Whether the row kernels' lanes run four rows a step (AVX2,
// where the processor has it) rather than two (SSE2): the same bits either
// way; the tests clear it to compare the two.
extern bool kernel_wide_lanes;
