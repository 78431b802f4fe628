// likelihood_memo: see likelihood_memo.h. The memo is a ring of a few
// dozen slots (DIRECT comes back to a point within about 25 evaluations);
// a lookup compares the cheap fields first, then the registers and the
// settings byte for byte, so -0 and 0, or two NaNs of other bits, are other
// points. The slots' storage grows to the program's size once and is then
// reused: no allocation per evaluation.
#include "estimate/likelihood_memo.h"

#include <cfenv>
#include <cstring>
#include <vector>

#include "estimate/likelihood.h"
#include "estimate/row_settings.h"
#include "front/data.h"
#include "front/init_zav.h"

int64_t lik_memo_hits = 0;

namespace {

constexpr int SLOTS = 32;

struct memo_slot {
  bool used = false;
  FUNC_PTR F = nullptr;
  const DATA_VARS_TYPE* d = nullptr;
  const void* freq = nullptr;  // the frequency variable
  int32_t rows = 0;
  uint8_t mode = 0;
  int traps = 0;
  uint64_t shape = 0;
  std::vector<double> reg;
  unsigned char settings[row_settings_bytes()];
  // What the evaluation gave.
  double total = 0.0;
  lik_guard_counts guards;  // its own counts
  int raised = 0;           // the exceptions its rows raised
};

struct memo_state {
  bool on = false;
  bool busy = false;  // an evaluation is being remembered (PDATA may run DATA inside)
  int next = 0;
  uint64_t epoch = 1;  // moved by every forget (each begin and end forgets)
  memo_slot slot[SLOTS];
};
memo_state memo;

// The enclosing runs' switches, innermost last.
std::vector<bool> outer_on;

// Traces write lines per row or per term: an evaluation with one on runs.
bool tracing() { return DEBUG >= 8 || DEBUG_L || INT_DEBUG || DEBUG_X; }

// Whether evaluating the expression may assign a variable, a data value
// among them: it calls a user function, runs a statement (PREASSIGN,
// POSTASSIGN, a data part's blocks) or sets a running variable (the
// calculus forms, SUMMATION, PRODUCT).
bool may_assign(FUNC_PTR f) {
  if (f == nullptr) return false;
  switch (f->FUNC) {
    case P_UFUNCTION:
    case P_PREASSIGN:
    case P_POSTASSIGN:
    case P_DERIVATIVE:
    case P_FINDMIN:
    case P_FINDZERO:
    case P_INTEGRATE:
    case P_PRODUCT:
    case P_SUMMATION: return true;
    default: break;
  }
  for (int i = 1; i <= f->NSLOTS; i++)
    if (f->ARG[i].S != nullptr || may_assign(f->ARG[i].F)) return true;
  return false;
}

}  // namespace

void lik_memo_forget() {
  for (memo_slot& s : memo.slot) s.used = false;
  memo.next = 0;
  memo.epoch++;
}

uint64_t lik_data_epoch() { return memo.on ? memo.epoch : 0; }

void lik_memo_begin(MODEL_PTR M) {
  outer_on.push_back(memo.on);
  lik_memo_forget();
  memo.on = M != nullptr && M->PREITER == nullptr && M->POSTITER == nullptr && !may_assign(M->FUNC);
}

void lik_memo_end() {
  lik_memo_forget();
  memo.on = false;
  if (!outer_on.empty()) memo.on = outer_on.back(), outer_on.pop_back();
}

bool lik_memo_find(lik_memo_visit& v, FUNC_PTR F, const DATA_VARS_TYPE* d, row_program* flat,
                   uint8_t mode, double& total) {
  v.slot = -1;
  if (!memo.on || memo.busy || flat == nullptr || d->ILIK || d->FREQ || tracing()) return false;
  size_t n = 0;
  const double* reg = row_registers(*flat, n);
  const void* freq = d->FREQDAT;
  const int traps = fegetexcept();
  unsigned char settings[row_settings_bytes()];
  pack_row_settings(settings);
  const uint64_t shape = row_shape(*flat);
  for (memo_slot& s : memo.slot) {
    if (!s.used || s.F != F || s.d != d || s.freq != freq || s.rows != d->ROWS || s.mode != mode ||
        s.traps != traps || s.shape != shape || s.reg.size() != n ||
        std::memcmp(s.reg.data(), reg, n * sizeof(double)) != 0 ||
        std::memcmp(s.settings, settings, sizeof settings) != 0)
      continue;
    // What running the rows would have left: the total, the counts and
    // the exceptions (none of them trapped: they were raised under these
    // traps before), and the row past the last.
    add_guard_counts(lik_guards, s.guards);
    if (s.raised) feraiseexcept(s.raised);
    DATA_IDX = d->ROWS + 1;
    total = s.total;
    lik_memo_hits++;
    return true;
  }
  // A miss: the slot it will fill, its key now, and the exceptions cleared
  // so that those its rows raise can be told. An exception raised before
  // while its trap was off and armed since could not be raised again
  // untrapped: such an evaluation is not remembered.
  const int before = fetestexcept(FE_ALL_EXCEPT);
  if (before & traps) return false;
  v.slot = memo.next;
  memo.next = (memo.next + 1) % SLOTS;
  memo_slot& s = memo.slot[v.slot];
  s.used = false;
  s.F = F;
  s.d = d;
  s.freq = freq;
  s.rows = d->ROWS;
  s.mode = mode;
  s.traps = traps;
  s.shape = shape;
  s.reg.assign(reg, reg + n);
  std::memcpy(s.settings, settings, sizeof settings);
  v.before = before;
  feclearexcept(FE_ALL_EXCEPT);
  v.floor = lik_guards.floor, v.top = lik_guards.top, v.window = lik_guards.window,
  v.rows = lik_guards.rows;
  memo.busy = true;
  return false;
}

void lik_memo_keep(lik_memo_visit& v, double total) {
  memo.busy = false;
  memo_slot& s = memo.slot[v.slot];
  s.raised = fetestexcept(FE_ALL_EXCEPT);
  // The exceptions raised before the evaluation are raised again (none has
  // its trap armed).
  if (v.before) feraiseexcept(v.before);
  s.guards = lik_guard_counts{lik_guards.floor - v.floor, lik_guards.top - v.top,
                              lik_guards.window - v.window, lik_guards.rows - v.rows};
  s.total = total;
  s.used = true;
}
