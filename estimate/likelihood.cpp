// likelihood: the likelihood parts of an expression — the PDF term
// (CALLPDF), the parameter forms (XFORM_PARAM), the data loops over the rows
// of the current data set (DATA_FUNC, LEVEL_FUNC, DELTA_LEVEL_FUNC) with
// their log guards (GIVE_LOGLIK, COMBINE_LOGLIK), and the model objective
// FUNC. PDATA_FUNC is likelihood_pdata.cpp.
//
// Callers: RFUNC for the node kinds P_PDF, P_PARAM, P_DATA, P_LEV,
// P_LEVELDELTA; the optimisers, variance and confidence-limit code through
// FUNC. This is the innermost loop of every fit: nothing here allocates,
// builds text (unless a trace is asked for or an error raised) or looks a
// name up; the settings are read from their shared storage.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "estimate/likelihood_memo.h"
#include "estimate/pdfs.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/datalib.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "platform/zavend.h"

// ---------------------------------------------------------------- PDF terms

namespace {

// The value of a slot, as RFUNC gives it. PARAM and PDF nodes, the commonest
// slots and row expressions of a likelihood, are handed to their routines
// here without RFUNC's dispatch while no evaluator trace is written (RFUNC
// would only add the trace lines).
inline double node_real(FUNC_PTR f) {
  if (DEBUG <= 10) [[likely]] {
    if (f->FUNC == P_PARAM) return XFORM_PARAM(f);
    if (f->FUNC == P_PDF) return CALLPDF(f);
  }
  return RFUNC(f);
}

// The value of an optional slot: 0 when absent.
inline double slot_value(FUNC_PTR f) { return f ? node_real(f) : 0.0; }

}  // namespace

namespace {

// A PDF term's slots in CALLPDF's order: its time values X[1..8] (nv of
// them given, absent ones 0), parameters P[1..6] and multiplier.
inline uint8_t term_slots(FUNC_PTR F, const DF_INFO_REC& r, DF_CV_ARRAY& X, PARAM_ARRAY_TYPE& P,
                          double& haz) {
  const ARG_SLOT* a = F->ARG;
  uint8_t nv = 0;
  const int nt = r.N_TIME, np = r.N;
  for (int i = 1; i <= 8; i++) X[i] = 0.0;
  for (int i = 1; i <= nt; i++) {
    if (a[i].F) {
      X[i] = RFUNC(a[i].F);
      nv++;
    }
  }
  for (int j = 0; j <= 6; j++) P[j] = 0.0;
  for (int j = 1; j <= np; j++) P[j] = slot_value(a[nt + j].F);
  haz = 1.0;
  if (r.HASHAZ && a[nt + np + 1].F) haz = node_real(a[nt + np + 1].F);
  return nv;
}

}  // namespace

double CALLPDF(FUNC_PTR F) {
  const DF_TYPES code = DF_TYPES(F->SUBFUNC);
  const DF_INFO_REC& r = DF_INFO[code < DF_END ? code : DF_UNDEF];
  DF_CV_ARRAY X;
  PARAM_ARRAY_TYPE P;
  double haz;
  const uint8_t nv = term_slots(F, r, X, P, haz);
  return pdf_term(code, r, nv, X, P, haz);
}

double CALLPDF_LN(FUNC_PTR F, double& l) {
  const DF_TYPES code = DF_TYPES(F->SUBFUNC);
  if (code >= DF_END || !standard_term(code)) {
    l = CALLPDF(F);
    return give_loglik(l, DATF_SUMLL, nullptr);
  }
  const DF_INFO_REC& r = DF_INFO[code];
  DF_CV_ARRAY X;
  PARAM_ARRAY_TYPE P;
  double haz;
  const uint8_t nv = term_slots(F, r, X, P, haz);
  return standard_type_term_ln(code, r, nv, X[1], X[2], X[3], X[4], P, haz, l);
}

double pdf_term(DF_TYPES code, const DF_INFO_REC& r, uint8_t nv, const DF_CV_ARRAY& X,
                PARAM_ARRAY_TYPE& P, double haz) {
  switch (code) {
    case DF_ATRESIA: return ZAV_ATRESIA(nv, X[1], X[2], X[3], P[1], P[2], haz);
    case DF_BIVNORMAL:
      return ZAV_BIV_NORMAL(nv, X[1], X[2], X[3], X[4], X[5], X[6], X[7], X[8], P[1], P[2], P[3],
                            P[4], P[5]);
    case DF_FAILED:
    case DF_IMMUNE:
    case DF_STERILE: return ZAV_STERILE(nv, code, X[1], X[2], X[3], X[4]);
    case DF_FDEPLETE: {
      auto ri = [](double x) -> int32_t {
        if (!(x < 2147483647.0)) return INT32_MAX;
        if (!(x > -2147483648.0)) return INT32_MIN;
        return int32_t(std::nearbyint(x));
      };
      return ZAV_FDEPLETE(nv, ri(X[1]), ri(X[2]), ri(X[3]), ri(P[1]), ri(P[2]), P[3]);
    }
    default: return standard_type_term(code, r, nv, X[1], X[2], X[3], X[4], P, haz);
  }
}

// ---------------------------------------------------------------- parameter forms

double XFORM_PARAM(FUNC_PTR F) {
  const ARG_SLOT* a = F->ARG;
  // The form and the pair count are integer temporaries (read as IFUNC would).
  int32_t form = first_int(a[1].F->V);
  const int32_t k = first_int(a[2].F->V);
  if (k == 0 && (form == FORM_REAL || form == FORM_UDF)) return first_real(F->V);
  double xb = 0.0;
  for (int32_t i = 1; i <= k; i++) {
    double x = node_real(a[2 * i + 1].F);
    double b = node_real(a[2 * i + 2].F);
    xb = x * b + xb;
  }
  return apply_form(form, first_real(F->V), xb);
}

// ---------------------------------------------------------------- log guards

void INIT_DATF(double& LIKE, uint8_t SUBFUNC) {
  LIKE = (SUBFUNC == DATF_PROD || SUBFUNC == DATF_PRODUCT) ? 1.0 : 0.0;
}

lik_guard_counts lik_guards;
lik_guard_counts lik_guards_last;

namespace {

// COMBINE_LOGLIK, inlined into the row loops (GIVE_LOGLIK's steps are
// give_loglik of likelihood.h).
[[gnu::cold]] [[gnu::noinline]] void trace_combine(double ilik, double total, uint8_t sf) {
  MSTRING s(sf == DATF_SUMLL ? "illik = " : "f = ");
  s += real_fixed_text(ilik, 8, 8);
  s += sf == DATF_SUMLL ? " Sum(illik) = " : (sf == DATF_SUM || sf == DATF_SUMMATION) ? " Sum(f) = "
                                                                                     : " prod(f) = ";
  s += real_fixed_text(total, 8, 8);
  console_line(s.view());
}

// closed: where the total is a block's part of lik_grid_sum, the sum of
// the blocks before it (the trace shows the sum of all rows so far).
[[gnu::always_inline]] inline void combine_loglik(double LOGLIK, double ILIK, double& TOTALLIK,
                                                  double FREQ, uint8_t SF, REAL_A_PTR ILLIKS,
                                                  int32_t R, const double* closed = nullptr) {
  const bool sum = SF == DATF_SUM || SF == DATF_SUMMATION;
  if (FREQ > 0.0) {
    if (SF == DATF_SUMLL) TOTALLIK = TOTALLIK + LOGLIK * FREQ;
    else if (sum) TOTALLIK = TOTALLIK + ILIK * FREQ;
    else if (SF == DATF_PROD || SF == DATF_PRODUCT) TOTALLIK = TOTALLIK * PWR(ILIK, FREQ);
  }
  if (ILLIKS) ILLIKS[R] = sum ? ILIK : LOGLIK;
  if (DEBUG >= 11) [[unlikely]]
    trace_combine(ILIK, closed ? *closed + TOTALLIK : TOTALLIK, SF);
}

}  // namespace

double GIVE_LOGLIK(double LIK, uint8_t SF, REAL_A_PTR ILLIKS) { return give_loglik(LIK, SF, ILLIKS); }

void COMBINE_LOGLIK(double LOGLIK, double ILIK, double& TOTALLIK, double FREQ, uint8_t SF,
                    REAL_A_PTR ILLIKS, int32_t R) {
  combine_loglik(LOGLIK, ILIK, TOTALLIK, FREQ, SF, ILLIKS, R);
}

// ---------------------------------------------------------------- data loops

bool lik_grid_mode(const DATA_VARS_TYPE* d, uint8_t mode) {
  return d->FREQDAT == nullptr && (mode == DATF_SUMLL || mode == DATF_SUM || mode == DATF_SUMMATION);
}

void lik_block_sums(const double* v, int32_t first, int32_t last, int32_t rows, double* sums) {
  constexpr int64_t G = LIK_GRID_ROWS;
  assert(first >= 1 && last <= rows);
  // The first block that starts in the rows, and the end of those after it
  // that end in them (the part's short last block among them).
  int64_t b = (int64_t(first) - 1 + G - 1) / G;  // from 0
  const int64_t nb = last == rows ? (int64_t(rows) + G - 1) / G : last / G;
  // Four whole blocks side by side: four chains of adds, each in its
  // block's row order.
  for (; b + 4 <= nb && (b + 4) * G <= rows; b += 4) {
    const double* p = v + (b * G + 1 - first);
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int64_t i = 0; i < G; i++) {
      s0 = s0 + p[i];
      s1 = s1 + p[G + i];
      s2 = s2 + p[2 * G + i];
      s3 = s3 + p[3 * G + i];
    }
    sums[b] = s0, sums[b + 1] = s1, sums[b + 2] = s2, sums[b + 3] = s3;
  }
  for (; b < nb; b++) {
    const double* p = v + (b * G + 1 - first);
    const int64_t n = std::min(G, int64_t(rows) - b * G);
    double s = 0.0;
    for (int64_t i = 0; i < n; i++) s = s + p[i];
    sums[b] = s;
  }
}

DATA_VARS_TYPE* likelihood_data(const char* part) {
  if (CUR_VARS == nullptr) [[unlikely]]
    FATALERROR(E_RUN, MSTRING(part) + " needs a data set: no DATA statement has run");
  return CUR_VARS;
}

namespace {

// One row of a data part at the current row R: its frequency w, its value L
// (1 for a skipped row), folded into the total unless COMBINE is false (a
// PDATA worker: the parent folds the rows, and a partial total of a block
// could overflow where the whole one does not). VALUE gives L. Returns w.
template <bool COMBINE = true, typename V>
inline double eval_row(DATA_VARS_TYPE* d, V&& value, STATEMENT_PTR spre, STATEMENT_PTR spost,
                       uint8_t mode, double& total, double& ll_out, double& l_out,
                       const double* closed = nullptr) {
  const int32_t r = DATA_IDX;
  const double w = d->FREQDAT ? GET_R_VALUE(d->FREQDAT, POSINT(r)) : 1.0;
  double l = 1.0;
  if (w > 0.0) {
    if (spre) (void)RUN_STATEMENTS(spre, false);
    l = value();
    if (spost) (void)RUN_STATEMENTS(spost, false);
  }
  const double ll = give_loglik(l, mode, d->ILIK);
  if constexpr (COMBINE) combine_loglik(ll, l, total, w, mode, d->ILIK, r, closed);
  ll_out = ll;
  l_out = l;
  return w;
}

// eval_row in the log mode DATF_SUMLL where the row's guarded logarithm
// comes from LN (flat_row_log, CALLPDF_LN), which sets the likelihood.
template <bool COMBINE = true, typename LN>
inline double eval_row_ln(DATA_VARS_TYPE* d, LN&& ln, STATEMENT_PTR spre, STATEMENT_PTR spost,
                          uint8_t mode, double& total, double& ll_out, double& l_out,
                          const double* closed = nullptr) {
  const int32_t r = DATA_IDX;
  const double w = d->FREQDAT ? GET_R_VALUE(d->FREQDAT, POSINT(r)) : 1.0;
  double l = 1.0, ll;
  if (w > 0.0) {
    if (spre) (void)RUN_STATEMENTS(spre, false);
    ll = ln(l);
    if (spost) (void)RUN_STATEMENTS(spost, false);
  } else {
    ll = give_loglik(l, mode, d->ILIK);
  }
  if constexpr (COMBINE) combine_loglik(ll, l, total, w, mode, d->ILIK, r, closed);
  ll_out = ll;
  l_out = l;
  return w;
}

template <bool COMBINE = true>
inline double eval_row(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR spre, STATEMENT_PTR spost,
                       uint8_t mode, double& total, double& ll_out, double& l_out,
                       const double* closed = nullptr) {
  // A row that is one PDF term takes its family's log forms in the log
  // mode, as the flat form's rows do.
  if (mode == DATF_SUMLL && F->FUNC == P_PDF && DEBUG <= 10)
    return eval_row_ln<COMBINE>(d, [F](double& l) { return CALLPDF_LN(F, l); }, spre, spost, mode,
                                total, ll_out, l_out, closed);
  return eval_row<COMBINE>(d, [F] { return node_real(F); }, spre, spost, mode, total, ll_out,
                           l_out, closed);
}

[[gnu::cold]] [[gnu::noinline]] void trace_row(double ll, double l, double w, double total) {
  MSTRING s("llik=");
  s += REALSTRING(ll, 9, 2);
  s += " lik=";
  s += REALSTRING(l, 9, 2);
  s += " freq=";
  s += REALSTRING(w, 9, 2);
  s += " Sllik=";
  s += REALSTRING(total, 9, 2);
  console_line(s.view());
}

}  // namespace

namespace {

// The DATA loop over rows from the current one while the row is at most
// last, by the flat form where one is given. With a sink (a PDATA worker)
// the rows are not folded into a total: the parent folds them all.
// The rows of the common fit by the flat form: a sum of log-likelihoods
// without frequencies, row arrays or traces, which leaves eval_row's steps
// for such a row alone (weight 1, the guarded logarithm, total + ll: the
// product ll * 1 of the general fold is ll itself). A program that is one
// plain term runs them in its family's kernel.
double sumll_rows_flat(row_program& flat, int32_t last) {
  double kernel_total = 0.0;
  if (row_kernel(flat, last, nullptr, true, kernel_total)) return kernel_total;
  lik_grid_sum total;
  for (int32_t r = DATA_IDX; r <= last; r++) {
    DATA_IDX = r;
    double l;
    total.row(r, flat_row_log(flat, r, l));
    // An end signal ends a long evaluation within a few thousand rows.
    if ((r & 4095) == 0) ZAV_POLL_SIGNAL();
  }
  DATA_IDX = last + 1;
  return total.end(last);
}

// The rows from the current one to last by the kernel, their values (log:
// the guarded logarithms) into out, each row's frequency 1 where the data
// set keeps them (it has no frequency variable). False where the program
// has no kernel.
bool kernel_rows_into(row_program& flat, DATA_VARS_TYPE* d, int32_t last, double* out, bool log) {
  const int32_t first = DATA_IDX;
  double unused;
  if (!row_kernel(flat, last, out, log, unused)) return false;
  if (d->FREQ)
    for (int32_t r = first; r <= last; r++) d->FREQ[r] = 1.0;
  return true;
}

// The same sum where the rows' logarithms are kept in the data set's row
// array too (the variance probes'): the kernel writes them there, and they
// are summed in row order on the grid, as the general fold sums them.
// False where the program has no kernel.
bool sumll_rows_kept(row_program& flat, DATA_VARS_TYPE* d, int32_t last, double& sum) {
  if (!kernel_rows_into(flat, d, last, d->ILIK + 1, true)) return false;
  lik_grid_sum total;
  for (int32_t r = 1; r <= last; r++) total.row(r, d->ILIK[r]);
  sum = total.end(last);
  return true;
}

// No sink: the rows are folded.
struct no_sink {
  void operator()(int32_t, double, double, double) const {}
};

// SINK receives each row's index, LL, L and w; COMBINE is false where one is
// given.
template <bool COMBINE, typename SINK>
double rows_loop(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                 uint8_t mode, int32_t last, SINK&& sink, row_program* flat) {
  if (COMBINE && flat && mode == DATF_SUMLL && !d->FREQDAT && DEBUG < 8 && DATA_IDX <= last) {
    if (!d->FREQ && !d->ILIK) return sumll_rows_flat(*flat, last);
    double sum;
    if (d->ILIK && DATA_IDX == 1 && sumll_rows_kept(*flat, d, last, sum)) return sum;
  }
  // Every w is 1 and the mode a sum: the rows are summed on the grid (the
  // row's value goes into the open block's part), as PDATA sums them.
  const bool grid = COMBINE && lik_grid_mode(d, mode);
  assert(!grid || DATA_IDX == 1 || DATA_IDX > last);
  lik_grid_sum g;
  double total;
  INIT_DATF(total, mode);
  double& into = grid ? g.part : total;
  const double* closed = grid ? &g.total : nullptr;
  while (DATA_IDX <= last) {
    const int32_t r = DATA_IDX;
    double ll, l;
    const double w =
        !flat ? eval_row<COMBINE>(d, F, SPRE, SPOST, mode, into, ll, l, closed)
        : mode == DATF_SUMLL
            ? eval_row_ln<COMBINE>(d, [flat, r](double& lr) { return flat_row_log(*flat, r, lr); },
                                   nullptr, nullptr, mode, into, ll, l, closed)
            : eval_row<COMBINE>(d, [flat, r] { return flat_row_value(*flat, r); }, nullptr,
                                nullptr, mode, into, ll, l, closed);
    if (grid && lik_grid_end(r)) g.close();
    if (d->FREQ) d->FREQ[r] = w;
    if (!COMBINE) sink(r, ll, l, w);
    if (DEBUG >= 8) [[unlikely]]
      trace_row(ll, l, w, grid ? g.shown() : total);
    // An end signal ends a long evaluation within a few thousand rows.
    if ((r & 4095) == 0) ZAV_POLL_SIGNAL();
    DATA_IDX = DATA_IDX + 1;
  }
  return grid ? g.end(last) : total;
}

inline double run_rows(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                       uint8_t mode, int32_t last, row_sink sink, row_program* flat) {
  if (sink) return rows_loop<false>(d, F, SPRE, SPOST, mode, last, sink, flat);
  return rows_loop<true>(d, F, SPRE, SPOST, mode, last, no_sink{}, flat);
}

// The rows' one values into out (data_values_flat): by the kernel where the
// program has one and no trace is asked for, else by the general loop with
// a sink that keeps what a narrow PDATA worker keeps. The frequencies are
// all 1 (the part has no frequency variable).
double values_rows(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                   uint8_t mode, int32_t last, double* out, row_program* flat) {
  double start;
  INIT_DATF(start, mode);
  if (flat && !d->FREQDAT && DEBUG < 8 &&
      (mode == DATF_SUMLL || mode == DATF_SUM || mode == DATF_SUMMATION) &&
      kernel_rows_into(*flat, d, last, out, mode == DATF_SUMLL))
    return start;
  size_t n = 0;
  auto keep = [out, &n, mode](int32_t, double ll, double l, double) {
    out[n++] = mode == DATF_SUMLL ? ll : l;
  };
  return rows_loop<false>(d, F, SPRE, SPOST, mode, last, keep, flat);
}

}  // namespace

// Shared with PDATA's workers, which run it over their block. Without
// statement blocks the row expression runs in its flat form where it has
// one; the tree walk otherwise.
double data_rows(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                 uint8_t mode, int32_t last, row_sink sink) {
  row_program* flat = (SPRE || SPOST || DATA_IDX > last) ? nullptr : compile_row(F, last);
  return run_rows(d, F, SPRE, SPOST, mode, last, sink, flat);
}

double data_rows_flat(DATA_VARS_TYPE* d, row_program& p, uint8_t mode, int32_t last,
                      row_sink sink) {
  return run_rows(d, nullptr, nullptr, nullptr, mode, last, sink, &p);
}

double data_values_flat(DATA_VARS_TYPE* d, row_program& p, uint8_t mode, int32_t last,
                        double* out) {
  return values_rows(d, nullptr, nullptr, nullptr, mode, last, out, &p);
}

double data_values(DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                   uint8_t mode, int32_t last, double* out) {
  row_program* flat = (SPRE || SPOST || DATA_IDX > last) ? nullptr : compile_row(F, last);
  return values_rows(d, F, SPRE, SPOST, mode, last, out, flat);
}

double DATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) {
  DATA_VARS_TYPE* d = likelihood_data("DATA");
  DATA_IDX = 1;
  row_program* flat = (SPRE || SPOST || d->ROWS < 1) ? nullptr : compile_row(F, d->ROWS);
  return lik_memo(F, d, flat, SUBFUNC, [&] {
    lik_guards.rows += d->ROWS;
    return run_rows(d, F, SPRE, SPOST, SUBFUNC, d->ROWS, nullptr, flat);
  });
}

double LEVEL_FUNC(FUNC_PTR F, FUNC_PTR S1, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                  uint8_t SUBFUNC) {
  DATA_VARS_TYPE* d = likelihood_data("LEVEL");
  double total;
  INIT_DATF(total, SUBFUNC);
  while (DATA_IDX < d->ROWS) {
    DATA_IDX = DATA_IDX + 1;
    if (!BFUNC(S1)) break;
    const int32_t r = DATA_IDX;
    double ll, l;
    (void)eval_row(d, F, SPRE, SPOST, SUBFUNC, total, ll, l);
    if (d->FREQ) d->FREQ[r] = 0.0;
  }
  return total;
}

double DELTA_LEVEL_FUNC(FUNC_PTR F, FUNC_PTR S1, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                        uint8_t SUBFUNC) {
  DATA_VARS_TYPE* d = likelihood_data("LEVELDELTA");
  double total;
  INIT_DATF(total, SUBFUNC);
  bool first = true;
  double key = 0.0;
  while (DATA_IDX <= d->ROWS) {
    const double k = RFUNC(S1);
    if (first) {
      key = k;
      first = false;
    }
    if (k != key) {
      DATA_IDX = DATA_IDX - 1;
      return total;
    }
    const int32_t r = DATA_IDX;
    double ll, l;
    (void)eval_row(d, F, SPRE, SPOST, SUBFUNC, total, ll, l);
    if (d->FREQ) d->FREQ[r] = 0.0;
    DATA_IDX = DATA_IDX + 1;
  }
  return total;
}

// ---------------------------------------------------------------- the objective

namespace {

[[gnu::cold]] [[gnu::noinline]] void trace_func(int32_t evals, double v, int32_t n,
                                                NP_PWORK_ARRAY P) {
  MSTRING s("Func (");
  s += INT2STR(evals, 1);
  s += ") = ";
  s += REALSTRING(v, 10, 5);
  console_write(s.view());
  for (int32_t i = 1; i <= n; i++) {
    MSTRING t(" p: ");
    t += REALSTRING(*P[i], 8, 4);
    console_write(t.view());
  }
  console_line();
}

guard_watch* watching = nullptr;  // the innermost open watch

// An evaluation of the watched model: the start's counts when it is the
// first, the best's when its objective is the least so far.
void watch_note(guard_watch& w, double obj, const lik_guard_counts& c) {
  NP_PWORK_ARRAY P = w.P;
  if (!w.started) {
    w.started = true;
    w.at_start = c;
    for (int32_t i = 0; i < w.n; i++) w.start_p[size_t(i)] = *P[i + 1];
  } else if (!(obj <= w.best) && !std::isnan(w.best)) {
    return;
  }
  w.best = obj;
  w.at_best = c;
  for (int32_t i = 0; i < w.n; i++) w.best_p[size_t(i)] = *P[i + 1];
}

// Whether values (n of them) equal the parameters' present ones.
bool at_values(const std::vector<double>& v, int32_t n, NP_PWORK_ARRAY P) {
  for (int32_t i = 0; i < n; i++)
    if (!(v[size_t(i)] == *P[i + 1])) return false;
  return true;
}

}  // namespace

void guard_watch_begin(guard_watch& w, MODEL_PTR M, int32_t N, NP_PWORK_ARRAY P) {
  w.M = M;
  w.n = N > 0 && P ? N : 0;
  w.P = P;
  w.started = false;
  w.at_start = w.at_best = lik_guard_counts{};
  w.start_p.assign(size_t(w.n), 0.0);
  w.best_p.assign(size_t(w.n), 0.0);
  w.outer = watching;
  watching = &w;
}

void guard_watch_end(guard_watch& w) {
  if (watching == &w) watching = w.outer;
}

lik_guard_counts guard_counts_here(guard_watch& w) {
  // A run that evaluated nothing has no counts to report.
  if (!w.started || w.M == nullptr) return lik_guard_counts{};
  if (at_values(w.best_p, w.n, w.P)) return w.at_best;
  // The estimates are not the best evaluation's point (an optimiser that
  // reports another of equal value): one more evaluation there.
  guard_watch again;
  guard_watch_begin(again, w.M, w.n, w.P);
  int32_t evals = 0;
  (void)FUNC(w.n, w.P, evals, w.M);
  guard_watch_end(again);
  return again.at_start;
}

double FUNC(int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M) {
  ZAV_POLL_SIGNAL();  // every optimiser step evaluates here: an end signal ends the fit
  if (M->PREITER) (void)RUN_STATEMENTS(M->PREITER, false);
  DATA_IDX = 1;
  // The guard counts of this evaluation alone: those of an evaluation
  // around it (a MODEL run inside its statement blocks) are put back.
  const lik_guard_counts around = lik_guards;
  lik_guards = lik_guard_counts{};
  const double v = RFUNC(M->FUNC);
  const lik_guard_counts mine = lik_guards;
  lik_guards = around;
  lik_guards_last = mine;
  if (watching && watching->M == M) watch_note(*watching, -v, mine);
  EVALS = EVALS + 1;
  if (M->POSTITER) (void)RUN_STATEMENTS(M->POSTITER, false);
  if (DEBUG >= 5 || DEBUG_L) [[unlikely]]
    trace_func(EVALS, v, N, P);
  return -v;
}
