// likelihood_memo: a model run's recent data-part evaluations, so that one
// at a point met before gives its total without running the rows again.
// The searches come back to points they have evaluated (DIRECT returns to
// its base point after each line search, the matrix to the estimates): a
// censored Weibull fit on 100,000 rows evaluates 139 times at 116 points.
//
// Only a row expression in the flat form is remembered: it changes nothing
// while it runs, and its value is decided by its program (the shape and the
// registers, the parameter values among them), the data, the settings the
// row routines read and the floating-point traps, which together are the
// key. The data cannot change inside a run of a model without PREITER or
// POSTITER blocks whose likelihood assigns nothing (no user functions,
// statements or running variables: the searches, matrices and limits run
// no statements; the inspector's assignment forgets what is kept), so the
// memo holds from the start of such a run to its end, and a data part with
// per-row arrays, per-row frequencies or a trace on runs its rows as
// always. A remembered evaluation gives what running the rows gave: its
// total, its guard counts and the floating-point exceptions its rows
// raised.
//
// Callers: DATA_FUNC and PDATA_FUNC; the model runner brackets each run;
// the inspector forgets after an assignment.
#pragma once
#include <cstdint>

#include "front/model.h"
#include "interp/estimation.h"

struct DATA_VARS_TYPE;
struct row_program;

// Between these the data parts remember their evaluations (M: the run's
// model; a model with PREITER or POSTITER blocks, or whose likelihood may
// assign a variable, remembers none). They nest:
// the end puts back the enclosing run's state, and forgets.
void lik_memo_begin(MODEL_PTR M);
void lik_memo_end();
// Something the rows read may have changed: lik_memo_forget, declared in
// interp/estimation.h (the inspector calls it), which this includes.
// Inside a run whose evaluations are remembered the data cannot change
// except where the memo is told to forget: a number that changes with
// every run's begin and end and every forget, so that two evaluations
// that see the same one (never 0) see the same data values. 0 where the
// data may change at any time (outside such a run). PDATA's kept workers
// compare it in place of reading every row.
uint64_t lik_data_epoch();

// A data part's evaluation as the memo sees it: find() before its rows
// run; on a hit the evaluation is done (total set, its effects applied),
// otherwise keep() after the rows ran stores it.
struct lik_memo_visit {
  int slot = -1;   // the slot it will fill; -1: not remembered
  int before = 0;  // the exceptions raised before it, cleared while it runs
  int64_t floor = 0, top = 0, window = 0, rows = 0;  // the guard counts before it
};
bool lik_memo_find(lik_memo_visit& v, FUNC_PTR F, const DATA_VARS_TYPE* d, row_program* flat,
                   uint8_t mode, double& total);
void lik_memo_keep(lik_memo_visit& v, double total);

// The data part's evaluation by run() (which gives the total), remembered.
template <typename Run>
double lik_memo(FUNC_PTR F, const DATA_VARS_TYPE* d, row_program* flat, uint8_t mode, Run&& run) {
  lik_memo_visit v;
  double total = 0.0;
  if (lik_memo_find(v, F, d, flat, mode, total)) return total;
  total = run();
  if (v.slot >= 0) lik_memo_keep(v, total);
  return total;
}

// The evaluations the memo answered (the tests read it).
extern int64_t lik_memo_hits;
