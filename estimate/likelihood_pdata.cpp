// likelihood_pdata: PDATA, the DATA loop spread over worker processes (the
// process plumbing is worker_pool.cpp). The rows are cut into contiguous
// blocks, one per worker started for the evaluation, or into chunks that
// kept workers take in turn; each worker runs its rows exactly as DATA does
// and writes every row's LL, L and w into a map shared with the parent (only
// the one value the total reads, LL or L, where no frequency variable is
// set), then ends its round with an end record. The parent replays the
// workers' output block by block or chunk by chunk and combines the rows in
// row order with COMBINE_LOGLIK, so the total, the per-row arrays and the
// text equal DATA's bit for bit. Where every w is 1 and the total is a sum
// (a narrow plan, below), DATA sums on a fixed grid of blocks of rows
// (lik_grid_sum): each worker also leaves the sums of the grid's blocks its
// rows hold whole, and the parent adds those, a thousand for a million
// rows, rather than every row. Its own block ends on the grid and the
// chunks hold whole blocks, so only a block that a cut falls in (a data set
// of fewer than two blocks, a block of a worker started for one
// evaluation) is summed from its rows.
//
// Where the row expression has a flat form, workers are kept from one
// evaluation to the next: a kept worker holds the compiled program and
// receives, per evaluation, everything of it that can change (its
// registers, the parameter values among them), the settings the row
// routines read, the floating-point traps and whether per-row arrays are
// asked for. What it copied when forked and cannot be sent, the program's
// shape and the data columns it reads, one record (kept_state) compares:
// the shape by its digest, the columns by a digest of their contents that
// the parent takes while the workers run; a change voids the round, and
// workers are forked again for it. The digest is taken again only where the
// data may have changed since the last one: every writer of a data variable
// (an assignment, READ, the data-variable procedures, a new data set) moves
// the data values' generation (symbolt.h), and inside a model run whose
// evaluations the memo may keep the data change only where the memo is told
// to forget (likelihood_memo.h's data epoch); while either holds, the digest
// taken earlier stands and no row is read for it. Inside a model run (the runner opens a
// session around each run) kept workers start at the first evaluation;
// outside, at the second evaluation in a row of the same part with the
// same shape (a single evaluation runs as below, and would pay the fork of
// kept workers for nothing), or at the first from 500,000 rows (the fork
// for one evaluation costs there what a whole evaluation does, so a loop
// must not pay it twice). A session's end stops them; outside sessions
// they wait for the next evaluation until another shape, part or data set
// replaces them, or the program ends.
//
// Kept workers run beside the parent, which runs the first block itself
// into the same map while they take the other rows chunk by chunk (a
// worker the system runs less takes fewer); it then folds each chunk in row
// order as soon as it is done, and runs itself the chunks none has taken
// when it reaches them. Its block starts at a worker's share and moves
// after each round so that both sides end about together. Every few rounds it judges them against
// DATA, whose time for all rows its own block foretells: where their rounds
// were slower (a loaded machine), they sleep and the part runs in-process,
// as DATA, until they are tried again a few dozen evaluations later (no
// fork: they wake to the trial's rounds), and stay where they win.
//
// Row expressions without a flat form (statement blocks, user functions)
// run in workers started for each evaluation, from pdata_min_rows rows.
// PDATA runs in-process, as DATA, when one worker would do (one CPU, a small
// data set), when a trace is on (DEBUG 8 and above, so traces read as
// DATA's), when the row expression holds a nested data part (LEVEL,
// LEVELDELTA, DATA), whose groups a block boundary would cut, and when it
// draws random numbers (RAND, RRAND, IRAND), which must come from the one
// generator in row order. Statement blocks run in the workers, so their side
// effects (their random draws among them) stay there.
//
// A worker that ends the program (a run-time error, HALT) has written its
// message to its output: the parent replays it and ends the same way. A
// worker killed by a signal, ending with another status or sending fewer
// rows than its block ends the run with an error naming it.
//
// Caller: RFUNC for P_PDATA nodes; the model runner opens the sessions.
#include <algorithm>
#include <cassert>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "estimate/likelihood_memo.h"
#include "estimate/row_settings.h"
#include "platform/worker_pool.h"
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/datalib.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

int32_t pdata_workers = 0;
int32_t pdata_min_rows = 500000;
int32_t pdata_min_rows_kept = 10000;
int32_t pdata_min_rows_first_kept = 500000;
int64_t pdata_forks = 0, pdata_digests = 0, pdata_rounds = 0;
int32_t pdata_judge_rounds = 8;
double pdata_keep_margin = 1.0;
int32_t pdata_slow_windows = 3;
int32_t pdata_retry_evals = 32;

namespace {

// A failure of the workers' plumbing is the program's run-time error.
[[maybe_unused]] const bool pool_failure_installed =
    (set_pool_failure_report([](std::string_view m) { FATALERROR(E_RUN, m); }), true);

// One row as a worker writes it into the map, in the block's row order.
struct row_rec {
  double ll, l, w;
};

// The record that ends a worker's block: its row count, the number of the
// evaluation it answers, the guard counts of its block and the
// floating-point exceptions its rows raised (the parent raises them too, so
// a caller testing the flags after an evaluation sees DATA's).
struct block_end {
  double rows;
  double seq;
  lik_guard_counts guards;
  int32_t fe_flags;
  double done_at;  // a kept worker: when it answered (seconds_now, one clock for all processes)
};
static_assert(sizeof(block_end) <= POOL_END_MAX);

// ---- what the workers are sent

// A kept worker's request (the settings the row routines read, so a program
// may change them between evaluations); the program's registers follow it.
struct request {
  double seq;     // the evaluation's number, sent back in its end record
  int32_t traps;  // the floating-point traps enabled in the parent
  uint8_t ilik;   // per-row arrays asked for: the product modes then log each row
  unsigned char settings[row_settings_bytes()];
};

// ---- the plan of one evaluation

// What kept workers were started for: another value of any field needs
// other workers.
struct pool_key {
  FUNC_PTR F;
  DATA_VARS_TYPE* d;
  SYM_PTR freq;
  const void* freq_col;
  int32_t rows, n;
  uint8_t mode;
  bool narrow;
  uint64_t shape;  // the flat program's digest
  bool operator==(const pool_key&) const = default;
};

struct evaluation_plan {
  FUNC_PTR F;
  STATEMENT_PTR spre, spost;
  uint8_t mode;
  DATA_VARS_TYPE* d;
  int32_t rows;
  row_program* flat;  // kept workers run it; nil: workers started for this evaluation run the tree
  // No frequency variable (every w is 1) and the total reads only LL (a
  // sum of logs) or only L (a sum of values): a row sends that one value,
  // a third of the pages a worker writes.
  bool narrow;
  int n;        // workers
  int32_t own;  // kept workers: the parent runs rows 1..own itself while they run theirs
  pool_key key;
};

// The kept workers: the one record of their state and of what decides
// whether they still fit an evaluation.
struct kept_state {
  process_pool pool;
  pool_map map;
  pool_key key{};        // what the running workers were started for
  uint64_t copied = 0;   // the digest of the data columns they copied when forked
  uint64_t epoch = 0;    // the data epoch the digest was last taken in (0: none)
  uint64_t generation = 0;  // the data values' generation it was last taken at (0: none)
  double seq = 0.0;      // the last evaluation's number
  int32_t session_depth = 0;
  pool_key outside_last{};  // outside a session: the previous evaluation's key
  bool hooked = false;      // the end hook that stops them is registered
  // Their rounds against DATA: the seconds of the rounds since the last
  // judgement and DATA's seconds for them as the parent's own block
  // foretells (its time scaled to all rows). Where they were slower, the
  // part with that key runs in-process (slow) while they sleep, for
  // retry_in more evaluations; then they run one judgement's rounds on
  // trial, and stay or sleep for twice the gap.
  int32_t judged = 0;
  int32_t slow_windows = 0;  // judgements in a row that found them slower
  double round_secs = 0.0, data_secs = 0.0;
  bool slow = false;
  bool trial = false;
  int32_t retry_in = 0, retry_gap = 0;
  pool_key slow_key{};
  // The parent's share of the rows (its block, rows 1..share*rows), moved
  // after each round so that it ends its block and the digest about when
  // the workers end their chunks, by the speeds both sides had in the
  // rounds before (0: one block of the workers' size, the share of a new
  // pool, kept for its first rounds, whose first touches of pages say
  // nothing of the speeds). When the round's request went out.
  double own_share = 0.0;
  int32_t balanced = 0;
  double fold_secs = 0.0;  // the last round's fold of all rows, as its fold of the parent's block foretells
  double sent_at = 0.0;
};
kept_state kept;

// Workers started for one evaluation, and their map.
struct oneshot_state {
  process_pool pool;
  pool_map map;
};
oneshot_state oneshot;

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- the worker side

// A worker's own state: where its rows go.
struct worker_side {
  row_rec* recs;  // its block's records
  double* vals;   // or its block's one values
  size_t n;       // rows written this evaluation
  uint8_t mode;
};
worker_side me;

void sink_row(int32_t, double ll, double l, double w) { me.recs[me.n++] = row_rec{ll, l, w}; }

// Where a map of rows rows keeps the sums of the grid's blocks
// (lik_block_sums), after its rows' records: those of a narrow plan, whose
// rows the parent then adds a block at a time.
double* grid_sums(void* map, int32_t rows) {
  return reinterpret_cast<double*>(static_cast<unsigned char*>(map) + size_t(rows) * sizeof(row_rec));
}
size_t grid_blocks(int32_t rows) { return (size_t(rows) + LIK_GRID_ROWS - 1) / LIK_GRID_ROWS; }

// A narrow plan's rows first..last by its flat program into the map: the
// sums of the grid's blocks that lie whole in them, and the rows' values.
// In the log mode without a per-row array, the whole blocks run together
// in the row kernel's sum mode, which leaves each block's sum (its rows
// from its first on, as DATA's kernel sums that block) and no row's value:
// at 1,000,000 rows those are a third of the memory a round moves. (One
// run of the kernel for them all: a run has fixed costs, the parameters'
// own terms and the last rows' adds, which its blocks then share.)
// The rows of a block cut by first or last, and every row where there is
// no kernel, write their values, which the parent reads.
void run_narrow(const evaluation_plan& plan, void* map, int32_t first, int32_t last) {
  constexpr int64_t G = LIK_GRID_ROWS;
  double* v = static_cast<double*>(map);  // v[r - 1]: row r
  double* sums = grid_sums(map, plan.rows);
  // The rows' values from row r to row to, and the sums of the blocks whole in them.
  auto values = [&](int64_t r, int64_t to) {
    DATA_IDX = int32_t(r);
    (void)data_values_flat(plan.d, *plan.flat, plan.mode, int32_t(to), v + (r - 1));
    lik_block_sums(v + (r - 1), int32_t(r), int32_t(to), plan.rows, sums);
  };
  int64_t r = first;
  if (plan.mode == DATF_SUMLL && !plan.d->ILIK) {
    while (r <= last) {
      const int64_t b = (r - 1) / G, block_last = std::min<int64_t>((b + 1) * G, plan.rows);
      if ((r - 1) % G == 0 && block_last <= last) {
        // The whole blocks from here in one run of the kernel, each
        // block's sum as lik_block_sums adds it, from 0.
        const int64_t run_last = last == plan.rows ? last : last / G * G;
        DATA_IDX = int32_t(r);
        if (!row_kernel_blocks(*plan.flat, int32_t(run_last), sums + b)) break;  // no kernel
        r = run_last + 1;
        continue;
      }
      const int64_t to = std::min<int64_t>(block_last, last);
      values(r, to);
      r = to + 1;
    }
  }
  if (r <= last) values(r, last);
}

// Where the worker's next rows, first on, go in the map.
void rows_at(void* map, int32_t first) {
  me.n = 0;
  me.recs = static_cast<row_rec*>(map) + (first - 1);
  me.vals = static_cast<double*>(map) + (first - 1);
}

// The start of a worker's rows first..last: the keyboard belongs to the
// parent (a worker's searches never poll it), their part of the map is
// mapped at once, and the per-row frequencies are the parent's to keep
// (writing them here would copy their pages for nothing).
void enter_rows(const evaluation_plan& plan, void* map, int32_t first, int32_t last) {
  BATCHMODE = true;
  me.mode = plan.mode;
  rows_at(map, first);
  const size_t count = last >= first ? size_t(last - first + 1) : 0;
  if (plan.narrow) pool_prefault(me.vals, count * sizeof(double));
  else pool_prefault(me.recs, count * sizeof(row_rec));
  plan.d->FREQ = nullptr;
}

// A kept worker: per request it takes the parent's settings, traps and
// registers, runs the chunks of rows it takes by the program and ends the
// evaluation with its end record, until the parent stops it. Its own run
// of chunks is spread over the rows, and any row past the parent's block
// (which moves) may come its way: the pages of the whole map are mapped at
// once, and so are those of the columns it reads.
void kept_entry(const pool_self& s, void* ctx) {
  const evaluation_plan& plan = *static_cast<const evaluation_plan*>(ctx);
  enter_rows(plan, kept.map.p, 1, plan.rows);
  const void* col;
  size_t col_bytes;
  for (size_t i = 0; row_column_span(*plan.flat, i, col, col_bytes); i++)
    pool_prefault_read(col, col_bytes);
  size_t nreg = 0;
  double* reg = row_registers(*plan.flat, nreg);
  static double ilik_mark = 0.0;  // a per-row array's stand-in: only its presence is read
  for (;;) {
    const unsigned char* in = pool_next_request(s);
    request q;
    std::memcpy(&q, in, sizeof q);
    std::memcpy(reg, in + sizeof q, nreg * sizeof(double));
    unpack_row_settings(q.settings);
    // The traps the parent evaluates under (the limits' searches turn
    // them off around their evaluations).
    feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    if (q.traps) feenableexcept(q.traps);
    plan.d->ILIK = q.ilik ? &ilik_mark : nullptr;
    lik_guards = lik_guard_counts{};
    int64_t rows = 0;
    int32_t first, last;
    while (pool_take(s, first, last)) {
      rows_at(kept.map.p, first);
      DATA_IDX = first;
      if (plan.narrow) run_narrow(plan, kept.map.p, first, last);
      else (void)data_rows_flat(plan.d, *plan.flat, plan.mode, last, sink_row);
      rows += last - first + 1;
    }
    std::fflush(nullptr);
    const block_end e{double(rows), q.seq, lik_guards, fetestexcept(FE_ALL_EXCEPT), seconds_now()};
    pool_answer(s, &e, sizeof e);
  }
}

// A worker for one evaluation: the tree walk over its block, statement
// blocks and all.
void oneshot_entry(const pool_self& s, void* ctx) {
  const evaluation_plan& plan = *static_cast<const evaluation_plan*>(ctx);
  enter_rows(plan, oneshot.map.p, s.first, s.last);
  DATA_IDX = s.first;
  lik_guards = lik_guard_counts{};
  if (plan.narrow) {
    (void)data_values(plan.d, plan.F, plan.spre, plan.spost, plan.mode, s.last, me.vals);
    lik_block_sums(me.vals, s.first, s.last, plan.rows, grid_sums(oneshot.map.p, plan.rows));
  } else {
    (void)data_rows(plan.d, plan.F, plan.spre, plan.spost, plan.mode, s.last, sink_row);
  }
  std::fflush(nullptr);
  const block_end e{double(s.last - s.first + 1), 0.0, lik_guards, fetestexcept(FE_ALL_EXCEPT), 0.0};
  if (!pool_write(s.end_fd, &e, sizeof e)) _exit(2);
  _exit(0);
}

// ---- the parent side

// Whether the tree must run in one process: it holds a data part that moves
// DATA_IDX, or a random draw.
bool needs_one_process(FUNC_PTR f) {
  if (f == nullptr) return false;
  if (f->FUNC == P_LEV || f->FUNC == P_LEVELDELTA || f->FUNC == P_DATA || f->FUNC == P_PDATA)
    return true;
  if (f->FUNC == P_IFN) {
    const uint8_t c = uint8_t(f->SUBFUNC);
    if (c == IFN_RAND_ || c == IFN_RRAND || c == IFN_IRAND) return true;
  }
  for (int i = 1; i <= f->NSLOTS; i++)
    if (needs_one_process(f->ARG[i].F)) return true;
  return false;
}

// A digest of a span's bytes, position by position (four lanes of
// multiply-xor over 64-bit words), so a changed, moved or swapped value
// changes it.
uint64_t digest_span(const void* p, size_t bytes, uint64_t h) {
  constexpr uint64_t M = 0x9E3779B97F4A7C15ull;
  const unsigned char* b = static_cast<const unsigned char*>(p);
  uint64_t a0 = h ^ bytes, a1 = h + 1, a2 = h + 2, a3 = h + 3;
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    uint64_t w[4];
    std::memcpy(w, b + i, 32);
    a0 = (a0 ^ w[0]) * M;
    a1 = (a1 ^ w[1]) * M;
    a2 = (a2 ^ w[2]) * M;
    a3 = (a3 ^ w[3]) * M;
  }
  for (; i < bytes; i++) a0 = (a0 ^ b[i]) * M;
  h = a0 ^ (a1 >> 7) ^ (a2 << 11) ^ (a3 >> 23);
  return (h ^ (h >> 31)) * M;
}

// The digest of the data a kept worker reads and cannot be sent: the
// program's columns (each once) and the frequency column.
uint64_t columns_digest(const evaluation_plan& plan) {
  constexpr size_t SEEN = 64;
  const void* seen[SEEN];
  size_t nseen = 0;
  uint64_t h = 0x1234567ull;
  const void* q;
  size_t bytes;
  for (size_t i = 0; row_column_span(*plan.flat, i, q, bytes); i++) {
    bool again = false;
    for (size_t j = 0; j < nseen; j++) again = again || seen[j] == q;
    if (again) continue;
    if (nseen < SEEN) seen[nseen++] = q;
    h = digest_span(q, bytes, h);
  }
  if (const SYM_PTR f = plan.d->FREQDAT)
    h = digest_span(GIVE_SYM_PTR(f), size_t(f->SIZE) * size_t(SYM_SIZE[f->STYPE]), h);
  return h;
}

// Whether a column the program reads shares memory with a per-row array
// the evaluations write (the rows' likelihoods ILIK, their frequencies
// FREQ): a kept worker's copy of it is not what the parent holds after an
// evaluation, whatever the data stamps say.
bool reads_row_arrays(const evaluation_plan& plan) {
  const DATA_VARS_TYPE* d = plan.d;
  const size_t row_bytes = (size_t(plan.rows) + 1) * sizeof(double);
  auto shares = [&](const void* q, size_t bytes) {
    for (const double* a : {d->ILIK, d->FREQ}) {
      const auto c = reinterpret_cast<uintptr_t>(q), r = reinterpret_cast<uintptr_t>(a);
      if (a && c < r + row_bytes && r < c + bytes) return true;
    }
    return false;
  };
  const void* q;
  size_t bytes;
  for (size_t i = 0; row_column_span(*plan.flat, i, q, bytes); i++)
    if (shares(q, bytes)) return true;
  // (and the frequency variable's column, which the workers read too)
  if (const SYM_PTR f = d->FREQDAT)
    if (shares(GIVE_SYM_PTR(f), size_t(f->SIZE) * size_t(SYM_SIZE[f->STYPE]))) return true;
  return false;
}

// Asks for the data columns in 2 MB pages before workers fork.
void prefer_huge_pages(const DATA_VARS_TYPE* d) {
  for (int32_t c = 1; c <= d->COLS; c++) {
    const SYM_PTR s = d->NAME ? d->NAME[c] : nullptr;
    if (s == nullptr) continue;
    if (const void* p = GIVE_SYM_PTR(s))
      pool_prefer_huge(p, size_t(s->SIZE) * size_t(SYM_SIZE[s->STYPE]));
  }
}

// Worker k's failure while it ran rows first..last (a kept worker's
// chunk, or its share of the rows where it held none).
[[noreturn]] [[gnu::cold]] void worker_failure(int k, int32_t first, int32_t last, const char* how,
                                               int value) {
  MSTRING m("PDATA worker ");
  m += INT2STR(k + 1, 1);
  m += " (rows ";
  m += INT2STR(first, 1);
  m += " to ";
  m += INT2STR(last, 1);
  m += ") ";
  m += how;
  if (value >= 0) m += INT2STR(value, 1);
  FATALERROR(E_RUN, m.view());
}

void stop_kept() { pool_stop(kept.pool); }
void reset_judgement();

// Whether this evaluation may use kept workers (its row expression has a
// flat form): inside a session at once, unless another part's are kept
// (two parts of one model would restart each other's at every
// evaluation); outside, at a repeat of the previous evaluation's part,
// shape and worker count (one evaluation alone runs as without kept
// workers and leaves none behind; parts taking turns keep none), or at the
// first from pdata_min_rows_first_kept rows, where the fork of workers for
// one evaluation would cost as much as a second one.
bool may_keep(const evaluation_plan& plan) {
  if (kept.session_depth > 0) return !(kept.pool.n > 0 && kept.key.F != plan.F);
  const bool repeat = kept.outside_last == plan.key;
  kept.outside_last = plan.key;
  return repeat || plan.rows >= pdata_min_rows_first_kept;
}

// Plans the evaluation: false where the rows run here, as DATA.
bool plan_evaluation(evaluation_plan& plan, FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST,
                     uint8_t SUBFUNC) {
  DATA_VARS_TYPE* d = likelihood_data("PDATA");
  plan = evaluation_plan{F, SPRE, SPOST, SUBFUNC, d, d->ROWS, nullptr, false, 0, 0, {}};
  // Where not even kept workers would start, the rows run here at once (the
  // row expression is then compiled by DATA alone, not twice).
  if (pdata_worker_count(plan.rows, true) <= 1 || DEBUG >= 8 || needs_one_process(F)) return false;
  plan.flat = (!SPRE && !SPOST) ? compile_row(F, plan.rows) : nullptr;
  plan.narrow = d->FREQDAT == nullptr &&
                (SUBFUNC == DATF_SUMLL || SUBFUNC == DATF_SUM || SUBFUNC == DATF_SUMMATION);
  const SYM_PTR fq = d->FREQDAT;
  plan.key = pool_key{F,       d,       fq,          fq ? GIVE_SYM_PTR(fq) : nullptr,
                      plan.rows, 0,     SUBFUNC,     plan.narrow,
                      plan.flat ? row_shape(*plan.flat) : 0};
  plan.key.n = pdata_worker_count(plan.rows, true);
  // Kept workers found slower than DATA for this part: it runs here until
  // they are tried again.
  if (plan.flat && kept.slow) {
    if (kept.slow_key == plan.key) {
      if (pdata_retry_evals <= 0 || --kept.retry_in > 0) return false;
      kept.slow = false;
      kept.trial = true;
    } else if (kept.session_depth == 0) {
      reset_judgement();  // another part outside a run
    }
  }
  if (plan.flat && !may_keep(plan)) plan.flat = nullptr;
  plan.n = pdata_worker_count(plan.rows, plan.flat != nullptr);
  // The parent's share, one block of the workers' size.
  if (plan.flat) {
    plan.own = int32_t(int64_t(plan.rows) / (plan.n + 1));
    if (kept.own_share > 0.0 && kept.key == plan.key)
      plan.own = int32_t(std::min<double>(plan.rows, kept.own_share * plan.rows));
    // On the grid, so that the workers' chunks (multiples of it) start on
    // it and each hands its blocks' sums whole.
    const int32_t G = LIK_GRID_ROWS;
    if (plan.narrow && plan.rows >= 2 * G)
      plan.own = std::clamp((plan.own + G / 2) / G * G, G, plan.rows / G * G);
    assert(plan.own >= 0 && plan.own <= plan.rows);
  }
  return plan.n > 1;
}

// Makes room for the rows in a pool's map.
bool reserve_map(pool_map& m, const evaluation_plan& plan) {
  const size_t bytes = size_t(plan.rows) * sizeof(row_rec) + grid_blocks(plan.rows) * sizeof(double);
  if (pool_map_reserve(m, bytes) == nullptr) return false;
  prefer_huge_pages(plan.d);
  return true;
}

// This evaluation's request to the kept workers, its number the next.
void make_request(const evaluation_plan& plan, request& q) {
  kept.seq += 1.0;
  q = request{};
  q.seq = kept.seq;
  q.traps = fegetexcept();
  q.ilik = plan.d->ILIK != nullptr;
  pack_row_settings(q.settings);
}

// Starts kept workers for this plan with this evaluation's request, which
// each takes up as soon as it is forked; false when none could start.
bool start_kept(evaluation_plan& plan) {
  pool_stop(kept.pool);  // before a new map: they write into the old one
  kept.pool.grain = plan.narrow ? LIK_GRID_ROWS : 1;
  if (!reserve_map(kept.map, plan)) pool_failure(kept.pool, "no memory for the workers' results");
  size_t nreg = 0;
  const double* reg = row_registers(*plan.flat, nreg);
  request q;
  make_request(plan, q);
  const pool_first_request first{&q, sizeof q, reg, nreg * sizeof(double), plan.own + 1, plan.rows};
  kept.sent_at = seconds_now();
  if (!pool_start(kept.pool, plan.n, plan.own + 1, plan.rows, true, sizeof(block_end), kept_entry,
                  &plan, sizeof(request) + nreg * sizeof(double), &first))
    return false;
  pdata_forks += plan.n;
  pdata_rounds++;
  kept.key = plan.key;
  kept.own_share = 0.0;
  kept.balanced = 0;
  kept.judged = 0;
  kept.trial = false;  // new workers warm up unjudged first
  kept.round_secs = kept.data_secs = 0.0;
  if (!kept.hooked) ZAV_AT_END(stop_kept), kept.hooked = true;  // every end of the program stops them
  return true;
}

// Sends the kept workers this evaluation's request.
void send_request(evaluation_plan& plan) {
  size_t nreg = 0;
  const double* reg = row_registers(*plan.flat, nreg);
  request q;
  make_request(plan, q);
  kept.sent_at = seconds_now();
  pdata_rounds++;
  pool_request(kept.pool, &q, sizeof q, reg, nreg * sizeof(double), plan.own + 1, plan.rows);
}


// Rows first..last run by the parent into the map as a worker writes its
// rows (the row routines are the same, so are the values): its own block,
// and the chunks no worker took before the replay reached them. Their guard
// counts, exceptions and text are the parent's own, in row order as DATA's.
void run_rows(const evaluation_plan& plan, void* map, int32_t first, int32_t last) {
  assert(first >= 1 && last <= plan.rows);
  me.mode = plan.mode;
  rows_at(map, first);
  DATA_IDX = first;
  if (plan.narrow) run_narrow(plan, map, first, last);
  else (void)data_rows_flat(plan.d, *plan.flat, plan.mode, last, sink_row);
}

// Makes the kept workers ready (forked with the request, or sent it) and
// starts their round, the parent running its own block meanwhile. Then the parent takes the digest of the data
// they read: where it differs from the one taken when they were forked,
// their round is void and new workers run it (the parent's block read the
// data as they are). fresh tells whether workers were forked for it;
// own_secs is the time of the parent's block.
process_pool* run_kept_blocks(evaluation_plan& plan, bool& fresh, double& own_secs,
                             double& digest_secs) {
  fresh = !(kept.pool.n > 0 && kept.key == plan.key);
  if (fresh && !start_kept(plan)) return nullptr;
  if (!fresh) send_request(plan);
  const lik_guard_counts before = lik_guards;
  const double t0 = seconds_now();
  run_rows(plan, kept.map.p, 1, plan.own);
  own_secs = seconds_now() - t0;
  // The columns are as the last digest found them while the data values'
  // generation stands (no statement wrote a data variable since) and, in
  // a run, within one data epoch; per-row arrays are written by every
  // evaluation, so where the program reads one among its columns the
  // digest is taken again. (The arrays the variance's probes ask for
  // beside the rows, read by no row, leave the digest standing: at
  // 1,000,000 rows a digest costs what a fifth of an evaluation does.)
  const uint64_t epoch = lik_data_epoch();
  const bool unwritten = !data_aliased && data_generation == kept.generation;
  const bool same_data = !fresh && (unwritten || (epoch != 0 && epoch == kept.epoch)) &&
                         !((plan.d->ILIK || plan.d->FREQ) && reads_row_arrays(plan));
  if (!same_data) pdata_digests++;
  const uint64_t now = same_data ? kept.copied : columns_digest(plan);
  digest_secs = seconds_now() - t0 - own_secs;
  if (!fresh && now != kept.copied) {
    fresh = true;
    if (!start_kept(plan)) {
      lik_guards = before;  // DATA counts the rows again
      return nullptr;
    }
  }
  kept.copied = now;
  kept.epoch = epoch;
  kept.generation = data_generation;
  return &kept.pool;
}

// Judges the kept workers' rounds against DATA every pdata_judge_rounds
// rounds that forked none: where they took longer than DATA would have
// (pdata_keep_margin scales DATA's side), the part runs in-process from
// its next evaluation, bit for bit the same. The first pdata_judge_rounds
// rounds after the fork are not judged: both sides then copy each page
// they write first (it was shared at the fork), and on an idle machine
// rounds of 10,000 rows took up to ten times their later time there, so
// that kept workers were stopped where they would have run five times
// faster than DATA.
//
// Judged slower, they sleep (no CPU, their pages kept) while the part runs
// in-process, and are tried again after retry_gap evaluations: a trial
// costs one judgement's rounds and no fork, so a load on the machine that
// passes turns them back on within a few dozen evaluations (stopped for
// the rest of the run, a fit of 100,000 rows ran 4 times slower than the
// same fit minutes later).
void judge_round(const evaluation_plan& plan, double round_secs, double own_secs) {
  constexpr int32_t MOST_GAPS = 32;  // the longest gap, in pdata_retry_evals
  if (pdata_judge_rounds <= 0 || plan.own <= 0) return;
  if (!kept.trial && kept.balanced <= pdata_judge_rounds) return;
  kept.round_secs += round_secs;
  kept.data_secs += own_secs * double(plan.rows) / double(plan.own);
  if (++kept.judged < pdata_judge_rounds) return;
  const bool slower = kept.round_secs > kept.data_secs * pdata_keep_margin;
  kept.judged = 0;
  kept.round_secs = kept.data_secs = 0.0;
  if (kept.trial) {
    // One window decides a trial: they won it, or sleep twice as long.
    kept.trial = false;
    kept.slow_windows = 0;
    if (!slower) {
      kept.retry_gap = 0;
      return;
    }
    kept.retry_gap = std::min(2 * kept.retry_gap, MOST_GAPS * pdata_retry_evals);
  } else {
    // One window of rounds can be slow on an idle machine (a worker
    // descheduled once): only pdata_slow_windows in a row stop them.
    kept.slow_windows = slower ? kept.slow_windows + 1 : 0;
    if (!slower || kept.slow_windows < pdata_slow_windows) return;
    kept.slow_windows = 0;
    kept.retry_gap = pdata_retry_evals;
  }
  kept.slow = true;
  kept.slow_key = plan.key;
  kept.retry_in = kept.retry_gap;
}

// Moves the parent's share after a round of the kept workers, its block
// of own_secs and the digest of digest_secs: the share where the parent,
// at its speed, would have ended its block, the digest and the fold of all
// rows in row order (which it does alone, behind the workers as they end
// their chunks) when the workers, at theirs (their rows from the request
// to the last answer), ended their chunks; half way there, to ride out one
// odd round. Kept within a quarter and three times a worker's share.
void balance_share(const evaluation_plan& plan, const process_pool& p, double own_secs,
                   double digest_secs) {
  if (++kept.balanced <= 2 || plan.own <= 0 || own_secs <= 0.0) return;
  double worker_rows = 0.0, last = kept.sent_at;
  for (int k = 0; k < p.n; k++) {
    block_end e;
    std::memcpy(&e, p.w[k].end, sizeof e);
    worker_rows += e.rows;
    last = std::max(last, e.done_at);
  }
  const double worker_secs = last - kept.sent_at;
  if (worker_rows <= 0.0 || worker_secs <= 0.0) return;
  const double mine = plan.own / own_secs, theirs = worker_rows / worker_secs;
  // own / mine + digest + fold = (rows - own) / theirs
  const double own =
      std::max(0.0, (plan.rows / theirs - digest_secs - kept.fold_secs) / (1.0 / mine + 1.0 / theirs));
  const double equal = 1.0 / double(plan.n + 1);
  const double share = 0.5 * (plan.own / double(plan.rows)) + 0.5 * (own / plan.rows);
  kept.own_share = std::clamp(share, 0.25 * equal, 3.0 * equal);
}

void reset_judgement() {
  kept.judged = 0;
  kept.slow_windows = 0;
  kept.round_secs = kept.data_secs = 0.0;
  kept.slow = kept.trial = false;
  kept.retry_in = kept.retry_gap = 0;
}

// Starts workers for this evaluation alone and runs their blocks.
process_pool* run_oneshot_blocks(evaluation_plan& plan) {
  if (!reserve_map(oneshot.map, plan))
    pool_failure(oneshot.pool, "no memory for the workers' results");
  if (!pool_start(oneshot.pool, plan.n, 1, plan.rows, false, sizeof(block_end), oneshot_entry,
                  &plan))
    return nullptr;
  pdata_forks += plan.n;
  pool_collect(oneshot.pool);
  return &oneshot.pool;
}

// What a worker wrote to its standard output and error, to ours: a fault's
// line after every file is flushed, as the fault itself does.
void replay_output(const std::string& text, const std::string& err, int st) {
  if (!text.empty()) (void)std::fwrite(text.data(), 1, text.size(), stdout);
  if (!err.empty()) {
    if (st == ZAV_FAULT_STATUS) TF_FLUSH_ALL_QUIET();
    (void)pool_write(2, err.data(), err.size());
  }
}

// A worker's exit status, -1 where it was ended by a signal or runs on.
int exit_status(const pool_worker& w) {
  return WIFSIGNALED(w.status) ? -1 : WIFEXITED(w.status) ? WEXITSTATUS(w.status) : -1;
}

// Whether worker k answered this evaluation whole and is well: a worker
// started for it sent its whole block, a kept worker answered this
// request (its chunks are checked one by one).
bool block_complete(const evaluation_plan& plan, const process_pool& p, int k) {
  const pool_worker& w = p.w[k];
  if (!pool_round_done(p, k) || exit_status(w) != 0) return false;
  block_end e;
  std::memcpy(&e, w.end, sizeof e);
  return plan.flat ? e.seq == kept.seq : e.rows == double(w.last - w.first + 1);
}

// Ends the run on worker k's failure in rows first..last, every worker
// stopped first; err is what it wrote to standard error there.
[[noreturn]] void end_on_failure(process_pool& p, int k, int32_t first, int32_t last,
                                 const std::string& err) {
  const int status = p.w[k].status;
  const int st = exit_status(p.w[k]);
  pool_stop(p);
  // An end signal that reached the workers too (a Ctrl-C to the group)
  // ends the program as it asks, as it would have ended DATA.
  if (WIFSIGNALED(status) && ZAV_STOP_SIGNAL) ZAV_SIGNAL_END();
  if (WIFSIGNALED(status)) worker_failure(k, first, last, "was ended by signal ", WTERMSIG(status));
  // It ended the program and said why (HALT, or an error with its status).
  if (st == 0 || st == ZAV_ERROR_STATUS) ZAV_END(st);
  // A run-time fault, reported on standard error; a floating-point one is
  // followed by the run's context line, written here once.
  if (st == ZAV_FAULT_STATUS) ZAV_REPLAYED_FAULT_END(err);
  worker_failure(k, first, last, "ended with exit status ", st);
}

// Folds rows first..last of the map into the total and the per-row arrays;
// a narrow plan's into g, its grid sum: a block that lies whole in the rows
// by the sum its runner left (lik_block_sums), the rows of a block cut by
// first or last one by one, so the sum is DATA's however the rows were cut.
void fold_rows(const evaluation_plan& plan, void* map, int32_t first, int32_t last,
               double& total, lik_grid_sum& g) {
  DATA_VARS_TYPE* d = plan.d;
  const int32_t count = last - first + 1;
  if (count <= 0) return;
  assert(first >= 1 && last <= plan.rows);
  if (plan.narrow) {
    constexpr int64_t G = LIK_GRID_ROWS;
    const double* v = static_cast<const double*>(map);  // v[r - 1]: row r
    const double* sums = grid_sums(map, plan.rows);
    for (int64_t r = first; r <= last;) {
      const int64_t b = (r - 1) / G, block_last = std::min<int64_t>((b + 1) * G, plan.rows);
      if ((r - 1) % G == 0 && block_last <= last) {
        g.block(int32_t(block_last), sums[b]);
        r = block_last + 1;
      } else {
        g.row(int32_t(r), v[r - 1]);
        r++;
      }
    }
    if (d->ILIK) std::memcpy(d->ILIK + first, v + (first - 1), size_t(count) * sizeof(double));
    if (d->FREQ)
      for (int32_t i = 0; i < count; i++) d->FREQ[first + i] = 1.0;
    return;
  }
  const row_rec* rr = static_cast<const row_rec*>(map) + (first - 1);
  for (int32_t i = 0; i < count; i++) {
    const row_rec& x = rr[i];
    const int32_t r = first + i;
    DATA_IDX = r;
    COMBINE_LOGLIK(x.ll, x.l, total, x.w, plan.mode, d->ILIK, r);
    if (d->FREQ) d->FREQ[r] = x.w;
  }
}

// The rows worker k ran this round.
[[maybe_unused]] int64_t worker_rows(const process_pool& p, int k) {
  block_end e;
  std::memcpy(&e, p.w[k].end, sizeof e);
  return int64_t(e.rows);
}

// Worker k's guard counts and exceptions, into the parent's.
void take_counts(const process_pool& p, int k) {
  block_end e;
  std::memcpy(&e, p.w[k].end, sizeof e);
  add_guard_counts(lik_guards, e.guards);
  // Its exceptions, where they trap nothing here (a trapped one would have
  // ended the worker under the same traps).
  if (const int f = e.fe_flags & ~fegetexcept()) feraiseexcept(f);
}

// The kept workers' round, chunk by chunk in row order while they run: a
// finished chunk's text is replayed and its rows folded at once; a chunk
// none has taken yet the parent takes and runs itself; a chunk whose
// worker ended inside it ends the run on that worker's failure, after the
// text it wrote there. So the text reads as one process would have
// written it, and the run ends on the first row's failure, as DATA's does.
//
// The chunks follow the parent's block and each other, and every row past
// the block is folded once: by the worker that finished its chunk, or by
// the parent that took it. own_rows counts the parent's.
void replay_chunks(const evaluation_plan& plan, process_pool& p, void* map, double& total,
                   lik_grid_sum& g, int64_t& own_rows) {
  static std::string text, err;  // kept, so a round without text allocates nothing
  [[maybe_unused]] int32_t next = plan.own + 1;  // the first row not yet folded
  for (uint32_t c = 0, n = pool_chunks(p); c < n; c++) {
    int k = -1;
    const pool_wait how = pool_await_chunk(p, c, k);
    const pool_chunk ch = pool_chunk_at(p, c);
    assert(ch.first == next && ch.last <= plan.rows);
    if (how == POOL_CHUNK_FREE) {
      if (pool_take_at(p, c)) {
        run_rows(plan, map, ch.first, ch.last);
        fold_rows(plan, map, ch.first, ch.last, total, g);
        own_rows += ch.last - ch.first + 1;
        next = ch.last + 1;
      } else {
        c--;  // a worker took it first: wait for it
      }
      continue;
    }
    pool_chunk_text(p, c, text, err);
    if (how == POOL_CHUNK_DONE) {
      assert(ch.done && ch.taker >= 0 && ch.taker < p.n);
      replay_output(text, err, 0);
      fold_rows(plan, map, ch.first, ch.last, total, g);
      next = ch.last + 1;
      continue;
    }
    replay_output(text, err, exit_status(p.w[k]));
    end_on_failure(p, k, ch.first, ch.last, err);
  }
  assert(next == plan.rows + 1);
}

// Replays the blocks in row order: the parent's own first, then the
// workers' output, their guard counts, their exceptions and their rows
// combined into the total and the per-row arrays.
double replay_rows(const evaluation_plan& plan, process_pool& p, void* map) {
  double total;
  INIT_DATF(total, plan.mode);
  lik_grid_sum g;  // a narrow plan's total
  const double t0 = plan.flat ? seconds_now() : 0.0;
  fold_rows(plan, map, 1, plan.own, total, g);
  if (plan.flat && plan.own > 0) kept.fold_secs = (seconds_now() - t0) * plan.rows / plan.own;
  if (plan.flat) {
    [[maybe_unused]] int64_t rows = plan.own;  // the rows run, each once: the parent's, then the workers'
    replay_chunks(plan, p, map, total, g, rows);
    pool_collect(p);  // every worker answers: it holds no chunk then
    static const std::string none;
    for (int k = 0; k < p.n; k++) {
      if (!block_complete(plan, p, k)) end_on_failure(p, k, p.w[k].first, p.w[k].last, none);
      take_counts(p, k);
      rows += worker_rows(p, k);
    }
    assert(rows == plan.rows);
  } else {
    for (int k = 0; k < p.n; k++) {
      const pool_worker& w = p.w[k];
      replay_output(w.text, w.err, exit_status(w));
      if (!block_complete(plan, p, k)) end_on_failure(p, k, w.first, w.last, w.err);
      take_counts(p, k);
      fold_rows(plan, map, w.first, w.last, total, g);
    }
  }
  if (plan.narrow) total = g.end(plan.rows);
  DATA_IDX = plan.rows + 1;
  lik_guards.rows += plan.rows;
  return total;
}

}  // namespace

namespace {

// The CPUs this process may run on (a CPU set or taskset may allow fewer
// than the machine has online): asked of the system once per evaluation
// outside a model run and once per run inside one (the planning of an
// evaluation reads it three times, and each question is a system call).
long cpus_known = 0;
long cpu_count() {
  if (cpus_known > 0) return cpus_known;
  cpu_set_t set;
  long c = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  if (c <= 0) c = sysconf(_SC_NPROCESSORS_ONLN);
  return cpus_known = c > 0 ? c : 1;
}

}  // namespace

int32_t pdata_worker_count(int32_t rows, bool kept_workers) {
  int32_t n = pdata_workers;
  if (n <= 0) {
    n = int32_t(cpu_count());
    if (MAX_CHILDREN > 1 && MAX_CHILDREN < n) n = MAX_CHILDREN;
    // Kept workers leave one CPU to the parent, which runs a block of its own.
    if (kept_workers) n--;
    if (rows < (kept_workers ? pdata_min_rows_kept : pdata_min_rows)) n = 1;
  }
  if (n > POOL_MAX_WORKERS) n = POOL_MAX_WORKERS;
  if (n > rows) n = rows;
  return n < 1 ? 1 : n;
}

void pdata_session_begin() {
  // Workers kept for evaluations outside a run are not the run's.
  if (kept.session_depth++ == 0) pool_stop(kept.pool), reset_judgement();
  cpus_known = 0;
}

void pdata_session_end() {
  if (kept.session_depth > 0 && --kept.session_depth == 0) pool_stop(kept.pool), reset_judgement();
  cpus_known = 0;
}

double PDATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) {
  if (kept.session_depth == 0) cpus_known = 0;
  evaluation_plan plan;
  if (!plan_evaluation(plan, F, SPRE, SPOST, SUBFUNC)) return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
  if (!plan.flat) {
    process_pool* p = run_oneshot_blocks(plan);
    // Where no worker can be started the rows run here, as DATA runs them.
    if (p == nullptr) return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
    return replay_rows(plan, *p, oneshot.map.p);
  }
  return lik_memo(F, plan.d, plan.flat, plan.mode, [&] {
    const double t0 = seconds_now();
    bool fresh = false;
    double own_secs = 0.0, digest_secs = 0.0;
    process_pool* p = run_kept_blocks(plan, fresh, own_secs, digest_secs);
    if (p == nullptr) return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
    const double total = replay_rows(plan, *p, kept.map.p);
    if (!fresh) {
      balance_share(plan, *p, own_secs, digest_secs);
      judge_round(plan, seconds_now() - t0, own_secs);
    }
    return total;
  });
}
