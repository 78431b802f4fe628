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
// PDATA runs in-process, as DATA, when one worker would do (one CPU, a small
// data set), when a trace is on (DEBUG 8 and above, so traces read as
// DATA's), and when the row expression holds a nested data part (LEVEL,
// LEVELDELTA, DATA), whose groups a block boundary would cut. Statement
// blocks run in the workers, so their side effects stay there.
//
// A worker that ends the program (a run-time error, HALT) has written its
// message to its output: the parent replays it and ends the same way. A
// worker killed by a signal, ending with another status or sending fewer
// rows than its block ends the run with an error naming it. Workers die
// with the parent (PR_SET_PDEATHSIG) and are reaped on every path.
//
// Caller: RFUNC for P_PDATA nodes.
#include <cerrno>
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
#include <sys/wait.h>
#include <unistd.h>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "front/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "front/textfile.h"
#include "interp/datalib.h"
#include "numeric/mstring.h"
#include "numeric/strlib.h"
#include "numeric/zavend.h"

int32_t pdata_workers = 0;
int32_t pdata_min_rows = 500000;

namespace {

constexpr int32_t MAX_WORKERS = 64;

// One row as a worker sends it, in the block's row order; a last record
// holding the block's row count in ll ends the stream.
struct row_rec {
  double ll, l, w;
};

struct worker {
  pid_t pid;
  int data_fd, text_fd;     // parent's read ends, -1 once at end of file
  int32_t first, last;      // the block's rows
  row_rec trailer;          // the record that ends its stream
  size_t got;               // bytes of it received
  int status;
  std::string text;         // the worker's standard output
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

void sink_send() {
  const char* p = reinterpret_cast<const char*>(sink_at);
  size_t left = sink_n * sizeof(row_rec);
  while (left > 0) {
    ssize_t k = ::write(sink_fd, p, left);
    if (k < 0) {
      if (errno == EINTR) continue;
      _exit(2);
    }
    p += k;
    left -= size_t(k);
  }
}

void sink_row(int32_t, double ll, double l, double w) { sink_at[sink_n++] = row_rec{ll, l, w}; }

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

[[noreturn]] void run_worker(worker& me, pid_t parent, DATA_VARS_TYPE* d, FUNC_PTR F,
                             STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t mode,
                             int data_w, int text_w) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(2);
  // The keyboard belongs to the parent: a worker's searches never poll it.
  BATCHMODE = true;
  dup2(text_w, 1);
  if (text_w != 1) ::close(text_w);
  sink_fd = data_w;
  sink_n = 0;
  sink_at = recs + (me.first - 1 + (&me - workers));
  vals_at = reinterpret_cast<double*>(recs) + (me.first - 1);
  sink_mode = mode;
  // Map the block's pages in one call instead of a fault per page.
  {
    const uintptr_t pg = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t lo = (narrow ? uintptr_t(vals_at) : uintptr_t(sink_at)) & ~(pg - 1);
    const uintptr_t hi = narrow ? uintptr_t(vals_at + (me.last - me.first + 1))
                                : uintptr_t(sink_at + (me.last - me.first + 2));
#ifdef MADV_POPULATE_WRITE
    (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_POPULATE_WRITE);
#endif
  }
  DATA_IDX = me.first;
  (void)data_rows(d, F, SPRE, SPOST, mode, me.last, narrow ? sink_value : sink_row);
  row_rec trailer{double(me.last - me.first + 1), 0.0, 0.0};
  sink_at = &trailer;
  sink_n = 1;
  sink_send();
  std::fflush(nullptr);
  _exit(0);
}

// ---- the parent side

// Whether the tree holds a data part that moves DATA_IDX.
bool has_nested_part(FUNC_PTR f) {
  if (f == nullptr) return false;
  if (f->FUNC == P_LEV || f->FUNC == P_LEVELDELTA || f->FUNC == P_DATA || f->FUNC == P_PDATA)
    return true;
  for (int i = 1; i <= f->NSLOTS; i++)
    if (has_nested_part(f->ARG[i].F)) return true;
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
    workers[k].data_fd = workers[k].text_fd = -1;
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

// Reads every worker's pipes to their ends while the workers run.
void drain(int n) {
  pollfd fds[2 * MAX_WORKERS];
  int owner[2 * MAX_WORKERS];
  char buf[65536];
  for (;;) {
    int m = 0;
    for (int k = 0; k < n; k++) {
      if (workers[k].data_fd >= 0) fds[m] = {workers[k].data_fd, POLLIN, 0}, owner[m++] = 2 * k;
      if (workers[k].text_fd >= 0) fds[m] = {workers[k].text_fd, POLLIN, 0}, owner[m++] = 2 * k + 1;
    }
    if (m == 0) return;
    if (poll(fds, nfds_t(m), -1) < 0) {
      if (errno == EINTR) continue;
      system_failure(n, "waiting for the workers");
    }
    for (int i = 0; i < m; i++) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      worker& w = workers[owner[i] / 2];
      const bool data = owner[i] % 2 == 0;
      char* dst = buf;
      size_t room = sizeof buf;
      if (data && w.got < sizeof(row_rec)) {
        dst = reinterpret_cast<char*>(&w.trailer) + w.got;
        room = sizeof(row_rec) - w.got;
      }
      ssize_t k = ::read(fds[i].fd, dst, room);
      if (k < 0) {
        if (errno == EINTR) continue;
        system_failure(n, "reading a worker's results");
      }
      if (k == 0) {
        ::close(fds[i].fd);
        (data ? w.data_fd : w.text_fd) = -1;
      } else if (data) {
        w.got += size_t(k);  // beyond one record: an overlong stream
      } else {
        w.text.append(buf, size_t(k));
      }
    }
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

int32_t pdata_worker_count(int32_t rows) {
  int32_t n = pdata_workers;
  if (n <= 0) {
    long c = sysconf(_SC_NPROCESSORS_ONLN);
    n = c > 0 ? int32_t(c) : 1;
    if (MAX_CHILDREN > 1 && MAX_CHILDREN < n) n = MAX_CHILDREN;
    if (rows < pdata_min_rows) n = 1;
  }
  if (n > MAX_WORKERS) n = MAX_WORKERS;
  if (n > rows) n = rows;
  return n < 1 ? 1 : n;
}

double PDATA_FUNC(FUNC_PTR F, STATEMENT_PTR SPRE, STATEMENT_PTR SPOST, uint8_t SUBFUNC) {
  DATA_VARS_TYPE* d = likelihood_data("PDATA");
  const int32_t rows = d->ROWS;
  const int32_t n = pdata_worker_count(rows);
  if (n <= 1 || DEBUG >= 8 || has_nested_part(F)) return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);

  const size_t need = size_t(rows + n) * sizeof(row_rec);
  if (need > recs_cap) {
    if (recs) munmap(recs, recs_cap);
    void* p = mmap(nullptr, need, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) system_failure(0, "no memory for the workers' results");
    std::memset(p, 0, need);
    recs = static_cast<row_rec*>(p);
    recs_cap = need;
  }
  prefer_huge_pages(d);
  narrow = d->FREQDAT == nullptr &&
           (SUBFUNC == DATF_SUMLL || SUBFUNC == DATF_SUM || SUBFUNC == DATF_SUMMATION);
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
    w.data_fd = w.text_fd = -1;
    int dp[2], tp[2];
    if (pipe2(dp, O_CLOEXEC) < 0) system_failure(k, "no pipe for a worker");
    if (pipe2(tp, O_CLOEXEC) < 0) {
      ::close(dp[0]), ::close(dp[1]);
      system_failure(k, "no pipe for a worker");
    }
    // A large pipe lets a worker run on without waiting for the parent to
    // read (the size is a request; the system may grant less).
    (void)fcntl(dp[1], F_SETPIPE_SZ, 1 << 20);
    pid_t pid = fork();
    if (pid < 0) {
      ::close(dp[0]), ::close(dp[1]), ::close(tp[0]), ::close(tp[1]);
      // Where no worker can be started the rows run here, as DATA runs them.
      kill_and_reap(k);
      return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
    }
    if (pid == 0) {
      for (int j = 0; j < k; j++) {
        ::close(workers[j].data_fd);
        ::close(workers[j].text_fd);
      }
      ::close(dp[0]);
      ::close(tp[0]);
      run_worker(w, parent, d, F, SPRE, SPOST, SUBFUNC, dp[1], tp[1]);
    }
    ::close(dp[1]);
    ::close(tp[1]);
    w.pid = pid;
    w.data_fd = dp[0];
    w.text_fd = tp[0];
  }
  drain(n);
  for (int k = 0; k < n; k++) {
    worker& w = workers[k];
    while (waitpid(w.pid, &w.status, 0) < 0) {
      if (errno != EINTR) system_failure(n, "waiting for a worker");
    }
    w.pid = -1;
  }

  // Every worker has ended: replay and combine in row order.
  double total;
  INIT_DATF(total, SUBFUNC);
  for (int k = 0; k < n; k++) {
    worker& w = workers[k];
    if (!w.text.empty()) TF_WRITE(OUTPUT, w.text);
    const int32_t count = w.last - w.first + 1;
    const row_rec* rr = recs + (w.first - 1 + k);
    const bool complete = w.got == sizeof(row_rec) && w.trailer.ll == count;
    if (WIFSIGNALED(w.status)) worker_failure(k, "was ended by signal ", WTERMSIG(w.status));
    const int st = WIFEXITED(w.status) ? WEXITSTATUS(w.status) : -1;
    if (st == 0 && !complete) ZAV_END(0);  // it ended the program and said why
    if (st == ZAV_FAULT_STATUS) ZAV_END(st);  // a run-time fault, reported on standard error
    if (st != 0) worker_failure(k, "ended with exit status ", st);
    if (narrow) {
      const double* v = reinterpret_cast<const double*>(recs) + (w.first - 1);
      for (int32_t i = 0; i < count; i++) {
        const int32_t r = w.first + i;
        DATA_IDX = r;
        COMBINE_LOGLIK(v[i], v[i], total, 1.0, SUBFUNC, d->ILIK, r);
        if (d->FREQ) d->FREQ[r] = 1.0;
      }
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
  return total;
}
