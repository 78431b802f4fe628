// likelihood_pdata: PDATA, the DATA loop spread over worker processes. The
// rows are cut into contiguous blocks, one per worker; each worker is a
// forked child that runs its block exactly as DATA does and writes every
// row's LL, L and w into a map shared with the parent (only the one value
// the total reads, LL or L, where no frequency variable is set), then ends
// its stream with a record through a pipe (its standard output goes through
// a second pipe). The parent reads all pipes while the workers run, reaps
// every worker, then replays their output and combines the rows in row
// order with COMBINE_LOGLIK, so the total and the per-row arrays equal
// DATA's bit for bit.
//
// Within a session (the model runner opens one per run, around its fit,
// matrices and limits) workers are kept between evaluations where the row
// expression has a flat form: a worker then holds the compiled program and
// receives its registers (the parameter values among them) per evaluation
// through a socket, so a fit forks its workers once instead of once per
// evaluation. They are kept while the program, data set, mode and worker
// count are those they were started for and no statement has run (a
// statement may change anything a worker copied when it was forked); a
// session's end stops them.
//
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
// rows than its block ends the run with an error naming it. Workers die
// with the parent (PR_SET_PDEATHSIG) and are reaped on every path.
//
// Caller: RFUNC for P_PDATA nodes.
#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "front/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "front/textfile.h"
#include "interp/datalib.h"
#include "interp/stments.h"
#include "numeric/mstring.h"
#include "numeric/strlib.h"
#include "numeric/zavend.h"

int32_t pdata_workers = 0;
int32_t pdata_min_rows = 500000;
int32_t pdata_min_rows_kept = 10000;
int64_t pdata_forks = 0;

namespace {

constexpr int32_t MAX_WORKERS = 64;

// One row as a worker sends it, in the block's row order; a last record
// holding the block's row count in ll ends the stream.
struct row_rec {
  double ll, l, w;
};
// The record that ends a worker's stream: its row count, the evaluation's
// number (a kept worker's) and the guard counts of its block.
struct end_rec {
  double ll, l, w;
  lik_guard_counts guards;
};

struct worker {
  pid_t pid;
  int data_fd, text_fd;     // parent's read ends, -1 once at end of file
  int err_fd;               // the same for its standard error
  int cmd_fd;               // a kept worker's request socket (parent's end), else -1
  int32_t first, last;      // the block's rows
  end_rec trailer;          // the record that ends its stream
  size_t got;               // bytes of it received
  int status;
  std::string text;         // the worker's standard output
  std::string err;          // and its standard error (a run-time fault's line)
};

worker workers[MAX_WORKERS];
row_rec* recs = nullptr;    // all workers' records, block k at its first row + k
size_t recs_cap = 0;

// ---- the worker side

// The worker gathers its block's records in its own copy of recs and sends
// them in one stream at the end, so it never waits for the parent mid-block.
int sink_fd = -1;
row_rec* sink_at = nullptr;
size_t sink_n = 0;

// Writes n bytes whole; false when the other end is gone. To a socket (a
// kept worker's requests) it sends, so that a worker gone fails with EPIPE
// instead of raising SIGPIPE.
bool write_all(int fd, const void* buf, size_t n, bool socket = false) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t k = socket ? ::send(fd, p, n, MSG_NOSIGNAL) : ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= size_t(k);
  }
  return true;
}

// Reads n bytes whole; false at the end of the stream or on an error.
bool read_all(int fd, void* buf, size_t n) {
  char* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t k = ::read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

void sink_row(int32_t, double ll, double l, double w) { sink_at[sink_n++] = row_rec{ll, l, w}; }

// A kept worker's request header; its registers follow.
struct request {
  double seq;     // the evaluation's number, sent back in its record
  int32_t traps;  // the floating-point traps enabled in the parent
  int32_t pad;
};

// Where no frequency variable is set (every w is 1) and the total reads only
// LL (a sum of logs) or only L (a sum of values), a row sends that one value:
// a third of the pages a worker writes. Block k's values then start at
// value first - 1 of the map.
bool narrow = false;
uint8_t sink_mode = 0;
double* vals_at = nullptr;
void sink_value(int32_t, double ll, double l, double) {
  vals_at[sink_n++] = sink_mode == DATF_SUMLL ? ll : l;
}

// Maps the worker's part of the results in one call instead of a fault per
// page.
void map_block(const worker& me) {
  const uintptr_t pg = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t lo = (narrow ? uintptr_t(vals_at) : uintptr_t(sink_at)) & ~(pg - 1);
  const uintptr_t hi = narrow ? uintptr_t(vals_at + (me.last - me.first + 1))
                              : uintptr_t(sink_at + (me.last - me.first + 2));
#ifdef MADV_POPULATE_WRITE
  (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_POPULATE_WRITE);
#else
  (void)lo, (void)hi;
#endif
}

// The start of a worker: it dies with the parent and leaves the keyboard to
// it; its standard output and error go to their pipes (the parent replays
// them in row order, so a fault met by several blocks reads once) and its
// results to its part of the map.
void enter_worker(worker& me, pid_t parent, uint8_t mode, int text_w, int err_w) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(2);
  // The keyboard belongs to the parent: a worker's searches never poll it.
  BATCHMODE = true;
  dup2(text_w, 1);
  if (text_w != 1) ::close(text_w);
  dup2(err_w, 2);
  if (err_w != 2) ::close(err_w);
  sink_n = 0;
  sink_at = recs + (me.first - 1 + (&me - workers));
  vals_at = reinterpret_cast<double*>(recs) + (me.first - 1);
  sink_mode = mode;
  map_block(me);
}

// A kept worker: per request (a sequence number and the parent's
// floating-point traps, then the program's registers) it runs its block by
// the program and ends the evaluation with a record of its row count and
// the sequence number. The end of the requests ends it.
[[noreturn]] void run_kept_worker(worker& me, pid_t parent, DATA_VARS_TYPE* d, ROW_PROGRAM& prog,
                                  uint8_t mode, int data_w, int text_w, int err_w, int cmd_r) {
  enter_worker(me, parent, mode, text_w, err_w);
  row_rec* const block = sink_at;
  size_t nreg = 0;
  double* reg = ROW_REGISTERS(prog, nreg);
  for (;;) {
    request q{};
    if (!read_all(cmd_r, &q, sizeof q) || !read_all(cmd_r, reg, nreg * sizeof(double))) _exit(0);
    // The traps the parent evaluates under (the limits' searches turn
    // them off around their evaluations).
    feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    if (q.traps) feenableexcept(q.traps);
    const double seq = q.seq;
    sink_at = block;
    sink_n = 0;
    DATA_IDX = me.first;
    lik_guards = lik_guard_counts{};
    (void)data_rows_flat(d, prog, mode, me.last, narrow ? sink_value : sink_row);
    std::fflush(nullptr);
    const end_rec trailer{double(me.last - me.first + 1), seq, 0.0, lik_guards};
    if (!write_all(data_w, &trailer, sizeof trailer)) _exit(2);
  }
}

[[noreturn]] void run_worker(worker& me, pid_t parent, DATA_VARS_TYPE* d, FUNC_PTR F,
                             STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t mode,
                             int data_w, int text_w, int err_w) {
  enter_worker(me, parent, mode, text_w, err_w);
  sink_fd = data_w;
  DATA_IDX = me.first;
  lik_guards = lik_guard_counts{};
  (void)data_rows(d, F, SPRE, SPOST, mode, me.last, narrow ? sink_value : sink_row);
  const end_rec trailer{double(me.last - me.first + 1), 0.0, 0.0, lik_guards};
  if (!write_all(sink_fd, &trailer, sizeof trailer)) _exit(2);
  std::fflush(nullptr);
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

void kill_and_reap(int n) {
  for (int k = 0; k < n; k++) {
    if (workers[k].pid > 0) {
      ::kill(workers[k].pid, SIGKILL);
      while (waitpid(workers[k].pid, &workers[k].status, 0) < 0 && errno == EINTR) {
      }
      workers[k].pid = -1;
    }
    if (workers[k].data_fd >= 0) ::close(workers[k].data_fd);
    if (workers[k].text_fd >= 0) ::close(workers[k].text_fd);
    if (workers[k].err_fd >= 0) ::close(workers[k].err_fd);
    if (workers[k].cmd_fd >= 0) ::close(workers[k].cmd_fd);
    workers[k].data_fd = workers[k].text_fd = workers[k].err_fd = workers[k].cmd_fd = -1;
  }
}

[[noreturn]] [[gnu::cold]] void system_failure(int n, const char* what) {
  int e = errno;
  kill_and_reap(n);
  FATALERROR(E_RUN, MSTRING("PDATA: ") + what + ": " + std::strerror(e));
}

[[noreturn]] [[gnu::cold]] void worker_failure(int k, const char* how, int value) {
  const worker& w = workers[k];
  MSTRING m("PDATA worker ");
  m += INT2STR(k + 1, 1);
  m += " (rows ";
  m += INT2STR(w.first, 1);
  m += " to ";
  m += INT2STR(w.last, 1);
  m += ") ";
  m += how;
  if (value >= 0) m += INT2STR(value, 1);
  FATALERROR(E_RUN, m.view());
}

// Whether a kept worker's evaluation is over: its record is in, or its
// results pipe ended (it has ended).
inline bool kept_done(const worker& w) { return w.got == sizeof(end_rec) || w.data_fd < 0; }

// A worker's stream k: 0 its results, 1 its standard output, 2 its error.
inline int& stream_fd(worker& w, int k) { return k == 0 ? w.data_fd : k == 1 ? w.text_fd : w.err_fd; }

// Reads what a text stream holds now (a kept worker's pipes stay open
// between evaluations, so no end of file comes); closes it at its end.
void read_held(worker& w, int k, char* buf, size_t size) {
  int& fd = stream_fd(w, k);
  std::string& to = k == 1 ? w.text : w.err;
  while (fd >= 0) {
    ssize_t r = ::read(fd, buf, size);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;  // nothing more now
    if (r == 0) {
      ::close(fd);
      fd = -1;
      break;
    }
    to.append(buf, size_t(r));
  }
}

// Reads every worker's pipes to their ends while the workers run; for kept
// workers, until each has sent its record or ended, then what their text
// pipes hold (written before the record).
void drain(int n, bool kept) {
  pollfd fds[3 * MAX_WORKERS];
  int owner[3 * MAX_WORKERS];
  char buf[65536];
  for (;;) {
    int m = 0;
    for (int k = 0; k < n; k++) {
      if (kept && kept_done(workers[k])) continue;
      for (int j = 0; j < 3; j++)
        if (const int fd = stream_fd(workers[k], j); fd >= 0)
          fds[m] = {fd, POLLIN, 0}, owner[m++] = 3 * k + j;
    }
    if (m == 0) break;
    if (poll(fds, nfds_t(m), -1) < 0) {
      if (errno == EINTR) continue;
      system_failure(n, "waiting for the workers");
    }
    for (int i = 0; i < m; i++) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      worker& w = workers[owner[i] / 3];
      const int stream = owner[i] % 3;
      char* dst = buf;
      size_t room = sizeof buf;
      if (stream == 0 && w.got < sizeof(end_rec)) {
        dst = reinterpret_cast<char*>(&w.trailer) + w.got;
        room = sizeof(end_rec) - w.got;
      }
      ssize_t k = ::read(fds[i].fd, dst, room);
      if (k < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        system_failure(n, "reading a worker's results");
      }
      if (k == 0) {
        ::close(fds[i].fd);
        stream_fd(w, stream) = -1;
      } else if (stream == 0) {
        w.got += size_t(k);  // beyond one record: an overlong stream
      } else {
        (stream == 1 ? w.text : w.err).append(buf, size_t(k));
      }
    }
  }
  if (!kept) return;
  for (int k = 0; k < n; k++) {
    read_held(workers[k], 1, buf, sizeof buf);
    read_held(workers[k], 2, buf, sizeof buf);
  }
}

// Asks for the data columns in 2 MB pages (their whole aligned interior,
// contents unchanged): a new process pays for every page it touches first
// (in a virtual machine several microseconds a page), so a worker then
// meets one new page per 2 MB of a column instead of one per 4 KB, and fork
// copies as many fewer page-table entries. Pages already huge are left as
// they are; where the system has no huge pages the request fails and
// nothing changes.
void prefer_huge_pages(const DATA_VARS_TYPE* d) {
#ifdef __linux__
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1; older C libraries lack the name
#endif
  constexpr uintptr_t HUGE = uintptr_t(1) << 21;
  for (int32_t c = 1; c <= d->COLS; c++) {
    const SYM_PTR s = d->NAME ? d->NAME[c] : nullptr;
    if (s == nullptr) continue;
    const uintptr_t p = reinterpret_cast<uintptr_t>(GIVE_SYM_PTR(s));
    if (p == 0) continue;
    const uintptr_t lo = (p + HUGE - 1) & ~(HUGE - 1);
    const uintptr_t hi = (p + uintptr_t(s->SIZE) * uintptr_t(SYM_SIZE[s->STYPE])) & ~(HUGE - 1);
    if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_COLLAPSE);
  }
#else
  (void)d;
#endif
}

}  // namespace

int32_t pdata_worker_count(int32_t rows, bool kept) {
  int32_t n = pdata_workers;
  if (n <= 0) {
    long c = sysconf(_SC_NPROCESSORS_ONLN);
    n = c > 0 ? int32_t(c) : 1;
    if (MAX_CHILDREN > 1 && MAX_CHILDREN < n) n = MAX_CHILDREN;
    if (rows < (kept ? pdata_min_rows_kept : pdata_min_rows)) n = 1;
  }
  if (n > MAX_WORKERS) n = MAX_WORKERS;
  if (n > rows) n = rows;
  return n < 1 ? 1 : n;
}

namespace {

// The workers kept within a session, and what they were started for.
struct pool_key {
  FUNC_PTR F;
  DATA_VARS_TYPE* d;
  SYM_PTR freq;
  int32_t rows, n;
  uint8_t mode;
  bool narrow;
  bool ilik;  // per-row arrays asked for: the product modes then log each row
  uint64_t runs, shape;
  bool operator==(const pool_key&) const = default;
};
bool pool_live = false;
pool_key pool{};
pool_key last_key{};     // the previous evaluation's, worker count aside
bool last_valid = false;
bool same_but_runs(pool_key a, pool_key b) {
  a.runs = b.runs;
  a.n = b.n;
  return a == b;
}
double pool_seq = 0.0;
int32_t session_depth = 0;

pid_t pool_owner = 0;  // the process that started the kept workers

void stop_pool() {
  if (!pool_live || getpid() != pool_owner) return;
  kill_and_reap(pool.n);
  pool_live = false;
}

// Every end of the program (an error, HALT, an end signal) stops them too.
void stop_pool_at_end() { stop_pool(); }

// Starts n workers over the blocks of rows: kept ones running the program
// KEPT where it is given, else one-evaluation workers. False when no worker
// could be started (none is left running then).
bool start_workers(int n, int32_t rows, DATA_VARS_TYPE* d, FUNC_PTR F, STATEMENT_PTR SPRE,
                   STATEMENT_PTR SPOST, uint8_t mode, ROW_PROGRAM* kept) {
  // The children must inherit no buffered output of ours.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  for (int k = 0; k < n; k++) {
    worker& w = workers[k];
    w.first = int32_t(int64_t(rows) * k / n) + 1;
    w.last = int32_t(int64_t(rows) * (k + 1) / n);
    w.got = 0;
    w.status = 0;
    w.text.clear();
    w.pid = -1;
    w.err.clear();
    w.data_fd = w.text_fd = w.err_fd = w.cmd_fd = -1;
    int dp[2], tp[2], ep[2], cp[2] = {-1, -1};
    if (pipe2(dp, O_CLOEXEC) < 0) system_failure(k, "no pipe for a worker");
    if (pipe2(tp, O_CLOEXEC) < 0) {
      ::close(dp[0]), ::close(dp[1]);
      system_failure(k, "no pipe for a worker");
    }
    if (pipe2(ep, O_CLOEXEC) < 0) {
      ::close(dp[0]), ::close(dp[1]), ::close(tp[0]), ::close(tp[1]);
      system_failure(k, "no pipe for a worker");
    }
    if (kept && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, cp) < 0) {
      ::close(dp[0]), ::close(dp[1]), ::close(tp[0]), ::close(tp[1]), ::close(ep[0]), ::close(ep[1]);
      system_failure(k, "no socket for a worker");
    }
    // A large pipe lets a worker run on without waiting for the parent to
    // read (the size is a request; the system may grant less).
    (void)fcntl(dp[1], F_SETPIPE_SZ, 1 << 20);
    pid_t pid = fork();
    if (pid < 0) {
      ::close(dp[0]), ::close(dp[1]), ::close(tp[0]), ::close(tp[1]), ::close(ep[0]), ::close(ep[1]);
      if (kept) ::close(cp[0]), ::close(cp[1]);
      // Where no worker can be started the rows run here, as DATA runs them.
      kill_and_reap(k);
      return false;
    }
    if (pid == 0) {
      for (int j = 0; j < k; j++) {
        ::close(workers[j].data_fd);
        ::close(workers[j].text_fd);
        ::close(workers[j].err_fd);
        if (workers[j].cmd_fd >= 0) ::close(workers[j].cmd_fd);
      }
      ::close(dp[0]);
      ::close(tp[0]);
      ::close(ep[0]);
      if (kept) {
        ::close(cp[0]);
        run_kept_worker(w, parent, d, *kept, mode, dp[1], tp[1], ep[1], cp[1]);
      }
      run_worker(w, parent, d, F, SPRE, SPOST, mode, dp[1], tp[1], ep[1]);
    }
    pdata_forks++;
    ::close(dp[1]);
    ::close(tp[1]);
    ::close(ep[1]);
    w.pid = pid;
    w.data_fd = dp[0];
    w.text_fd = tp[0];
    w.err_fd = ep[0];
    if (kept) {
      ::close(cp[1]);
      w.cmd_fd = cp[0];
      // Its text pipes stay open between evaluations: read without waiting.
      (void)fcntl(tp[0], F_SETFL, O_NONBLOCK);
      (void)fcntl(ep[0], F_SETFL, O_NONBLOCK);
    }
  }
  return true;
}

// Sends the kept workers the registers of this evaluation and waits for
// their records; a worker that has ended is reaped, its status kept.
void run_kept(int n, ROW_PROGRAM& prog) {
  size_t nreg = 0;
  const double* reg = ROW_REGISTERS(prog, nreg);
  pool_seq += 1.0;
  const request q{pool_seq, fegetexcept(), 0};
  for (int k = 0; k < n; k++) {
    worker& w = workers[k];
    w.got = 0;
    w.status = 0;
    w.text.clear();
    w.err.clear();
    // A worker gone fails the send; its results pipe then tells how it ended.
    if (write_all(w.cmd_fd, &q, sizeof q, true))
      (void)write_all(w.cmd_fd, reg, nreg * sizeof(double), true);
  }
  drain(n, true);
  for (int k = 0; k < n; k++) {
    worker& w = workers[k];
    if (w.data_fd >= 0) continue;
    while (waitpid(w.pid, &w.status, 0) < 0) {
      if (errno != EINTR) system_failure(n, "waiting for a worker");
    }
    w.pid = -1;
  }
}

}  // namespace

void PDATA_SESSION_BEGIN() {
  // A run's first evaluation follows the statements between runs: that is
  // no sign of statements between its own evaluations.
  if (session_depth++ == 0) last_valid = false;
}

void PDATA_SESSION_END() {
  if (session_depth > 0 && --session_depth == 0) stop_pool();
}

double PDATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) {
  DATA_VARS_TYPE* d = likelihood_data("PDATA");
  const int32_t rows = d->ROWS;
  // Where not even kept workers would start, the rows run here at once (the
  // row expression is then compiled by DATA alone, not twice).
  if (pdata_worker_count(rows, session_depth > 0) <= 1 || DEBUG >= 8 || needs_one_process(F))
    return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
  ROW_PROGRAM* flat = (session_depth > 0 && !SPRE && !SPOST) ? COMPILE_ROW(F, rows) : nullptr;
  const bool nar = d->FREQDAT == nullptr &&
                   (SUBFUNC == DATF_SUMLL || SUBFUNC == DATF_SUM || SUBFUNC == DATF_SUMMATION);
  pool_key key{F, d, d->FREQDAT, rows, 0, SUBFUNC, nar, d->ILIK != nullptr, STATEMENT_RUNS,
               flat ? ROW_SHAPE(*flat) : 0};
  // Statements run between two evaluations of this part (PREITER or
  // POSTITER blocks) would stop kept workers at every evaluation: the part
  // then starts workers per evaluation, as outside a session.
  if (flat && last_valid && key.runs != last_key.runs && same_but_runs(key, last_key))
    flat = nullptr;
  // The workers kept belong to another part of the model: this one runs as
  // outside a session (so that the two do not restart each other's workers
  // at every evaluation).
  if (flat && pool_live && pool.F != F) flat = nullptr;
  last_key = key;
  last_valid = key.shape != 0;
  const int32_t n = pdata_worker_count(rows, flat != nullptr);
  if (n <= 1) return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
  key.n = n;
  // The workers kept share the results map and the worker table with any
  // others: they are stopped unless this evaluation is theirs.
  const bool reuse = flat && pool_live && key == pool;
  if (!reuse) stop_pool();

  const size_t need = size_t(rows + n) * sizeof(row_rec);
  if (need > recs_cap) {
    if (recs) munmap(recs, recs_cap);
    void* p = mmap(nullptr, need, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) system_failure(0, "no memory for the workers' results");
    std::memset(p, 0, need);
    recs = static_cast<row_rec*>(p);
    recs_cap = need;
  }
  if (!reuse) {
    prefer_huge_pages(d);
    narrow = nar;
    if (!start_workers(n, rows, d, F, SPRE, SPOST, SUBFUNC, flat))
      return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
    if (flat) {
      static bool hooked = false;
      if (!hooked) ZAV_AT_END(stop_pool_at_end), hooked = true;
      pool = key;
      pool_live = true;
      pool_owner = getpid();
    }
  }
  if (flat) {
    run_kept(n, *flat);
  } else {
    drain(n, false);
    for (int k = 0; k < n; k++) {
      worker& w = workers[k];
      while (waitpid(w.pid, &w.status, 0) < 0) {
        if (errno != EINTR) system_failure(n, "waiting for a worker");
      }
      w.pid = -1;
    }
  }

  // Every worker's block is in: replay and combine in row order. A failure
  // stops the kept workers first.
  double total;
  INIT_DATF(total, SUBFUNC);
  for (int k = 0; k < n; k++) {
    worker& w = workers[k];
    // What the worker wrote to its standard output and error, to ours: a
    // fault's line after every file is flushed, as the fault itself does.
    const int st = WIFSIGNALED(w.status) ? -1 : WIFEXITED(w.status) ? WEXITSTATUS(w.status) : -1;
    if (!w.text.empty()) (void)std::fwrite(w.text.data(), 1, w.text.size(), stdout);
    if (!w.err.empty()) {
      if (st == ZAV_FAULT_STATUS) TF_FLUSH_ALL_QUIET();
      (void)write_all(2, w.err.data(), w.err.size());
    }
    const int32_t count = w.last - w.first + 1;
    const row_rec* rr = recs + (w.first - 1 + k);
    const bool complete = w.got == sizeof(end_rec) && w.trailer.ll == count &&
                          (!flat || w.trailer.l == pool_seq);
    if (!complete || st != 0) {
      const int status = w.status;
      const std::string fault = st == ZAV_FAULT_STATUS ? w.err : std::string();
      stop_pool();
      // An end signal that reached the workers too (a Ctrl-C to the group)
      // ends the program as it asks, as it would have ended DATA.
      if (WIFSIGNALED(status) && ZAV_STOP_SIGNAL) ZAV_SIGNAL_END();
      if (WIFSIGNALED(status)) worker_failure(k, "was ended by signal ", WTERMSIG(status));
      if (st == 0) ZAV_END(0);  // it ended the program and said why
      // A run-time fault, reported on standard error; a floating-point one
      // is followed by the run's context line, written here once.
      if (st == ZAV_FAULT_STATUS) ZAV_REPLAYED_FAULT_END(fault);
      worker_failure(k, "ended with exit status ", st);
    }
    add_guard_counts(lik_guards, w.trailer.guards);
    if (narrow) {
      // Every w is 1 and the total reads one value a row: COMBINE_LOGLIK's
      // sum (total + value * 1) and per-row arrays, spelled out for the
      // parent's serial share of the work.
      const double* v = reinterpret_cast<const double*>(recs) + (w.first - 1);
      for (int32_t i = 0; i < count; i++) total = total + v[i] * 1.0;
      if (d->ILIK) std::memcpy(d->ILIK + w.first, v, size_t(count) * sizeof(double));
      if (d->FREQ)
        for (int32_t i = 0; i < count; i++) d->FREQ[w.first + i] = 1.0;
      continue;
    }
    for (int32_t i = 0; i < count; i++) {
      const row_rec& x = rr[i];
      const int32_t r = w.first + i;
      DATA_IDX = r;
      COMBINE_LOGLIK(x.ll, x.l, total, x.w, SUBFUNC, d->ILIK, r);
      if (d->FREQ) d->FREQ[r] = x.w;
    }
  }
  DATA_IDX = rows + 1;
  lik_guards.rows += rows;
  return total;
}
