// worker_pool: forked workers, their pipes, a kept pool's shared page of
// requests and answers, the round of collecting their output, and their
// reaping (see worker_pool.h).
#include "platform/worker_pool.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <algorithm>

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/mstring.h"
#include "platform/zavend.h"

// A kept pool's page shared with its workers. Each field the two sides
// write sits on a cache line of its own, so a spinning reader does not slow
// the writer of a neighbour.
struct pool_control {
  // The request's number: moved by the parent once the request is written;
  // the workers spin and sleep (futex) on it.
  alignas(64) std::atomic<uint32_t> seq;
  std::atomic<uint32_t> sleepers;  // workers asleep on seq
  // The parent sleeps in poll: a worker that answers then wakes it by a
  // byte on its end pipe.
  alignas(64) std::atomic<uint32_t> parent_waits;
  struct slot {
    alignas(64) std::atomic<uint32_t> done;  // the number of the request answered last
    unsigned char end[POOL_END_MAX];
  } slots[POOL_MAX_WORKERS];
  // The round's items, written with the request: chunks of chunk items
  // from first (the last one shorter). Worker k's own run of chunks is
  // k, k + n, k + 2n, ...; its head (low half) and end (high half) move in
  // one word: the worker takes from the head, and once its own are gone
  // takes from the end of another's, so each mostly runs the same rows
  // round after round (their pages mapped, in its caches).
  alignas(64) int32_t first, last, chunk;
  uint32_t chunks, runs;
  struct run {
    alignas(64) std::atomic<uint64_t> span;
  } spans[POOL_MAX_WORKERS];
  // Each chunk as its taker left it: taken and done hold the number of the
  // request whose round took and finished it; the text offsets are where
  // the chunk's text begins and ends in the taker's output files.
  struct chunk_rec {
    alignas(64) std::atomic<uint32_t> taken;
    std::atomic<uint32_t> done;
    int32_t taker;
    int64_t out0, out1, err0, err1;
  } recs[POOL_MAX_CHUNKS];
  // The request's bytes follow.
  unsigned char* request() { return reinterpret_cast<unsigned char*>(this + 1); }
};

namespace {

// How long a side spins on the shared page before it sleeps: a worker,
// after its answer, for the parent's next request (between the rounds of a
// fit the parent folds the rows and takes an optimiser's step, well within
// it); the parent, after its own block, for the workers' answers.
// Longer spins cost more than they save on a loaded machine: a process that
// spins there is preempted when its turn to compute comes (with other
// programs busy on most CPUs, a spin of 2 ms made rounds of 100,000 rows up
// to twice as slow as one of 0.3 ms). The spin yields the CPU now and then
// to whatever else may run there, but seldom: a yield is a system call of
// about 2 us on a virtual machine, where 64 pauses take about 1.5 us, so a
// yield after every few pauses made the spin mostly system calls and the
// answer to a request late by one.
// A worker whose rounds are long spins longer, up to half its last round
// (a round of 1,000,000 rows takes about 3 ms, and the parent folds the
// last chunks' rows for a few hundred microseconds after the workers end
// theirs): waking a sleeping worker costs a round of 100 us or more.
// That holds where the machine has CPUs to spare. Where it has none (the
// worker waited for a CPU, ready to run, for more than a twentieth of the
// time since its last wait), a worker that waits spins briefly and sleeps:
// its spin would take a CPU from the rows, the parent's and the other
// workers' among them (at a load of 4.5 on 8 CPUs the long spins made a
// fit's CPU time 1.7 times DATA's, its speed-up 2.7). A process that
// waits so little (a niced loop beside the fit, a system thread) is no
// reason to sleep.
constexpr int64_t WORKER_SPIN_NS = 300000;
constexpr int64_t WORKER_SPIN_MAX_NS = 2000000;
constexpr int64_t WORKER_SPIN_BUSY_NS = 20000;
constexpr int64_t PARENT_SPIN_NS = 200000;
constexpr int64_t SPIN_YIELD_NS = 50000;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// A spin on the shared page: pauses, the clock read every 64 of them, the
// CPU yielded every SPIN_YIELD_NS; false once spin_ns have passed.
struct spin_clock {
  int64_t until = 0, yield_at = 0;
  uint32_t i = 0;
  bool go_on(int64_t spin_ns) {
    cpu_relax();
    if ((++i & 63) != 0) return true;
    const int64_t t = now_ns();
    if (until == 0) until = t + spin_ns, yield_at = t + SPIN_YIELD_NS;
    if (t >= yield_at) sched_yield(), yield_at = t + SPIN_YIELD_NS;
    return t < until;
  }
};

// Whether this process waited for a CPU, ready to run, for more than a
// twentieth of the time since the last question: then the machine has no
// CPU to spare. The system counts that wait in /proc/self/schedstat (its
// second number, in nanoseconds), opened at the first question in the
// process that asks; where it is missing, never.
struct contention {
  int fd = -2;  // -2: not opened yet
  int64_t waited = -1, at = 0;
  bool busy() {
    if (fd == -2) fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC);
    char b[128];
    const ssize_t n = fd >= 0 ? ::pread(fd, b, sizeof b - 1, 0) : -1;
    unsigned long long run = 0, wait = 0;
    if (n <= 0) return false;
    b[n] = 0;
    if (std::sscanf(b, "%llu %llu", &run, &wait) != 2) return false;
    const int64_t t = now_ns();
    const bool taken = waited >= 0 && (int64_t(wait) - waited) * 20 > t - at;
    waited = int64_t(wait);
    at = t;
    return taken;
  }
};

// The futex of a word shared between processes (no private flag).
void futex_wait(std::atomic<uint32_t>* w, uint32_t v) {
  (void)syscall(SYS_futex, reinterpret_cast<uint32_t*>(w), FUTEX_WAIT, v, nullptr, nullptr, 0);
}
void futex_wake_all(std::atomic<uint32_t>* w) {
  (void)syscall(SYS_futex, reinterpret_cast<uint32_t*>(w), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// A round's chunks: about this many per worker, so the last chunks taken
// end close together, and none smaller than MIN_CHUNK items, whose cost a
// chunk's own (a shared word, two offsets) would then show.
constexpr int64_t CHUNKS_PER_WORKER = 16;
constexpr int64_t MIN_CHUNK = 256;
static_assert(CHUNKS_PER_WORKER * POOL_MAX_WORKERS <= POOL_MAX_CHUNKS);

// Run r holds the chunks r, r + runs, r + 2 runs, ...: its span counts
// them in that order (position j is chunk r + j*runs). The workers so
// move down the rows side by side, and the parent, which folds the chunks
// in row order, folds each soon after it is done instead of waiting on the
// last chunk of the first run while the others' runs lie done behind it.
inline uint32_t run_length(const pool_control& c, uint32_t r) {
  return r < c.chunks ? (c.chunks - r + c.runs - 1) / c.runs : 0;
}
inline uint64_t span_of(uint32_t head, uint32_t end) { return uint64_t(end) << 32 | head; }

// Takes a chunk of run r: its head (front) or its last one (!front); -1
// where the run has none left.
int64_t take_from(pool_control& c, uint32_t r, bool front) {
  std::atomic<uint64_t>& w = c.spans[r].span;
  uint64_t v = w.load(std::memory_order_seq_cst);
  for (;;) {
    const uint32_t head = uint32_t(v), end = uint32_t(v >> 32);
    // A run only shrinks, from either side, within its chunks.
    assert(end <= run_length(c, r) && head <= end);
    if (head >= end) return -1;
    const uint64_t to = front ? span_of(head + 1, end) : span_of(head, end - 1);
    if (w.compare_exchange_weak(v, to, std::memory_order_seq_cst))
      return int64_t(r) + int64_t(front ? head : end - 1) * c.runs;
  }
}

// Whether chunk k is still to be taken.
bool chunk_free(const pool_control& c, uint32_t k) {
  const uint64_t v = c.spans[k % c.runs].span.load(std::memory_order_seq_cst);
  const uint32_t j = k / c.runs;
  return uint32_t(v) <= j && j < uint32_t(v >> 32);
}

// In a kept worker: the number of the request it took last, the chunk it
// runs (-1: none) and where its next text goes in its output files.
uint32_t worker_seen = 0;
int64_t worker_chunk = -1;
int64_t worker_took_at = 0;  // when it took the request it answered last
contention worker_contention;  // its waits for a CPU between two waits for work
int64_t worker_out = 0, worker_err = 0;
int worker_end_fd = -1;

// Wakes the parent where it sleeps in poll for an answer or a chunk.
void wake_parent(pool_control& c) {
  if (!c.parent_waits.load(std::memory_order_seq_cst)) return;
  const char b = 1;
  if (::write(worker_end_fd, &b, 1) < 0) _exit(2);
}

// Where a kept worker's text on stream f ends now, at was where it ended
// when last asked: what it wrote since is flushed into its file. The
// stream's position comes from the C library's count, without a system
// call while nothing was written (a chunk of rows mostly writes nothing,
// and two calls per chunk cost a round of 100,000 rows on 8 CPUs a tenth
// of its time); after a flush the library forgets the position until the
// stream is positioned again, which the seek to where it is does. Every
// write of a worker that goes on goes through its streams (the few that
// write to the descriptors directly end the process, and the parent then
// reads the file's own offset).
int64_t text_end(FILE* f, int64_t at) {
  const int64_t end = std::ftell(f);
  if (end == at) return at;
  std::fflush(f);
  (void)std::fseek(f, long(end), SEEK_SET);
  return end;
}

// Ends the worker's chunk: its text written out and located, the chunk
// marked finished.
void close_chunk(pool_control& c) {
  if (worker_chunk < 0) return;
  pool_control::chunk_rec& r = c.recs[worker_chunk];
  // Finished once, by the worker that took it in this round.
  assert(r.taken.load(std::memory_order_relaxed) == worker_seen);
  assert(r.done.load(std::memory_order_relaxed) != worker_seen);
  worker_out = text_end(stdout, worker_out);
  worker_err = text_end(stderr, worker_err);
  r.out1 = worker_out;
  r.err1 = worker_err;
  r.done.store(worker_seen, std::memory_order_seq_cst);
  worker_chunk = -1;
  wake_parent(c);
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A worker's stream j: 0 its end records, 1 its standard output, 2 its error.
inline int& stream_fd(pool_worker& w, int j) { return j == 0 ? w.end_fd : j == 1 ? w.text_fd : w.err_fd; }

void reap(process_pool& p, pool_worker& w) {
  while (waitpid(w.pid, &w.status, 0) < 0) {
    if (errno != EINTR) pool_failure(p, "waiting for a worker");
  }
  w.pid = -1;
}

// The start of a worker process: it dies with the parent, of an end signal
// at once, and holds none of the other workers' ends.
void enter(process_pool& p, int k, pid_t parent, int text_w, int err_w) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(2);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
  for (int j = 0; j < k; j++) {
    pool_worker& o = p.w[j];
    close_fd(o.end_fd), close_fd(o.text_fd), close_fd(o.err_fd);
  }
  dup2(text_w, 1);
  if (text_w != 1) ::close(text_w);
  dup2(err_w, 2);
  if (err_w != 2) ::close(err_w);
}

}  // namespace

bool pool_read(int fd, void* buf, size_t n) {
  char* q = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t k = ::read(fd, q, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    q += k;
    n -= size_t(k);
  }
  return true;
}

bool pool_write(int fd, const void* buf, size_t n) {
  const char* q = static_cast<const char*>(buf);
  while (n > 0) {
    const ssize_t k = ::write(fd, q, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    q += k;
    n -= size_t(k);
  }
  return true;
}

void pool_stop(process_pool& p) {
  if (getpid() != p.owner) return;
  // Every worker is killed before any is reaped, so that the system tears
  // their address spaces down side by side rather than one after another.
  for (int k = 0; k < p.n; k++)
    if (p.w[k].pid > 0) ::kill(p.w[k].pid, SIGKILL);
  for (int k = 0; k < p.n; k++) {
    pool_worker& w = p.w[k];
    if (w.pid > 0) {
      while (waitpid(w.pid, &w.status, 0) < 0 && errno == EINTR) {
      }
      w.pid = -1;
    }
    close_fd(w.end_fd), close_fd(w.text_fd), close_fd(w.err_fd);
  }
  p.n = 0;
  if (p.ctl) munmap(p.ctl, p.ctl_bytes);
  p.ctl = nullptr;
  p.ctl_bytes = 0;
}

namespace {
pool_failure_report failure_report = nullptr;
}  // namespace

void set_pool_failure_report(pool_failure_report report) { failure_report = report; }

void pool_failure(process_pool& p, const char* what) {
  const int e = errno;
  pool_stop(p);
  const MSTRING message = MSTRING("PDATA: ") + what + ": " + std::strerror(e);
  if (failure_report != nullptr) failure_report(message.view());
  stdout_line(MSTRING("Error (run time): ") + message);
  ZAV_END(1);
}

namespace {

// Writes a request and the layout of its round's items for n workers into
// the page, then moves its number.
void put_request(process_pool& p, int n, const void* head, size_t nh, const void* body, size_t nb,
                 int32_t first, int32_t last) {
  pool_control& c = *p.ctl;
  if (sizeof(pool_control) + nh + nb > p.ctl_bytes) pool_failure(p, "a request too large");
  // The last round is over: every chunk of it was handed out (its rows
  // folded), so no worker or parent reads its layout while it changes.
  for (uint32_t r = 0; r < c.runs; r++) {
    [[maybe_unused]] const uint64_t v = c.spans[r].span.load(std::memory_order_relaxed);
    assert(uint32_t(v) == uint32_t(v >> 32));
  }
  assert(n >= 1 && n <= POOL_MAX_WORKERS);
  const int64_t items = last >= first ? int64_t(last) - first + 1 : 0;
  int64_t chunk = (items + CHUNKS_PER_WORKER * n - 1) / (CHUNKS_PER_WORKER * n);
  if (chunk < MIN_CHUNK) chunk = MIN_CHUNK;
  if (p.grain > 1) chunk = (chunk + p.grain - 1) / p.grain * p.grain;
  c.first = first;
  c.last = last;
  c.chunk = int32_t(chunk);
  c.chunks = uint32_t((items + chunk - 1) / chunk);
  c.runs = uint32_t(n);
  assert(c.chunks <= POOL_MAX_CHUNKS);
  for (uint32_t r = 0; r < c.runs; r++)
    c.spans[r].span.store(span_of(0, run_length(c, r)), std::memory_order_relaxed);
  // Every worker answered the last request: none reads these bytes now.
  std::memcpy(c.request(), head, nh);
  if (nb > 0) std::memcpy(c.request() + nh, body, nb);
  c.seq.fetch_add(1, std::memory_order_seq_cst);
}

}  // namespace

bool pool_start(process_pool& p, int n, int32_t first, int32_t last, bool kept, size_t end_size,
                pool_entry entry, void* ctx, size_t request_bytes,
                const pool_first_request* q) {
  const int64_t items = int64_t(last) - first + 1;
  pool_stop(p);
  p.owner = getpid();  // from here on a failure stops what was started, the page too
  if (kept) {
    p.ctl_bytes = sizeof(pool_control) + request_bytes;
    void* m = mmap(nullptr, p.ctl_bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) {
      p.ctl_bytes = 0;
      pool_failure(p, "no memory for the workers' requests");
    }
    p.ctl = new (m) pool_control();  // the page comes zero-filled: every number 0
    if (q) put_request(p, n, q->head, q->nh, q->body, q->nb, q->first, q->last);
  }
  // The children must inherit no buffered output of ours.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  p.kept = kept;
  p.end_size = end_size;
  p.owner = parent;
  p.n = 0;
  for (int k = 0; k < n; k++) {
    pool_worker& w = p.w[k];
    w.first = first + int32_t(items * k / n);
    w.last = first - 1 + int32_t(items * (k + 1) / n);
    w.got = 0;
    w.status = 0;
    w.pid = -1;
    w.text.clear();
    w.err.clear();
    w.end_fd = w.text_fd = w.err_fd = -1;
    // The end pipe; standard output and error: pipes, or in a kept pool
    // files in memory (one description, the parent's end and the worker's).
    int ends[6] = {-1, -1, -1, -1, -1, -1};
    bool ok = pipe2(ends, O_CLOEXEC) == 0;
    if (ok && kept) {
      ends[2] = ends[3] = memfd_create("zav-worker-out", MFD_CLOEXEC);
      ends[4] = ends[5] = memfd_create("zav-worker-err", MFD_CLOEXEC);
      ok = ends[2] >= 0 && ends[4] >= 0;
    } else if (ok) {
      ok = pipe2(ends + 2, O_CLOEXEC) == 0 && pipe2(ends + 4, O_CLOEXEC) == 0;
    }
    if (!ok) {
      for (int j = 0; j < 6; j++)
        if (ends[j] >= 0 && !(kept && (j == 3 || j == 5))) ::close(ends[j]);
      pool_failure(p, kept ? "no pipe or output file for a worker" : "no pipe for a worker");
    }
    // A large pipe lets a worker run on without waiting for the parent to
    // read (the size is a request; the system may grant less).
    (void)fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    p.n = k;  // the workers started so far, which a failure stops
    const pid_t pid = fork();
    if (pid < 0) {
      for (int j = 0; j < 6; j++)
        if (ends[j] >= 0 && !(kept && (j == 3 || j == 5))) ::close(ends[j]);
      pool_stop(p);
      return false;
    }
    if (pid == 0) {
      ::close(ends[0]);
      if (!kept) ::close(ends[2]), ::close(ends[4]);
      enter(p, k, parent, ends[3], ends[5]);
      // The streams as the parent left them know its offsets: they start
      // the worker's files at 0.
      if (kept) (void)std::fseek(stdout, 0, SEEK_SET), (void)std::fseek(stderr, 0, SEEK_SET);
      worker_seen = 0;
      worker_took_at = 0;
      worker_contention = contention{};
      worker_chunk = -1;
      worker_out = worker_err = 0;
      worker_end_fd = ends[1];
      const pool_self self{k, w.first, w.last, ends[1], p.ctl};
      entry(self, ctx);
      _exit(0);
    }
    ::close(ends[1]);
    if (!kept) ::close(ends[3]), ::close(ends[5]);
    w.pid = pid;
    w.end_fd = ends[0];
    w.text_fd = ends[2];
    w.err_fd = ends[4];
    // A kept worker's end pipe stays open between rounds and carries only
    // the bytes that wake the parent: read without waiting.
    if (kept) (void)fcntl(w.end_fd, F_SETFL, O_NONBLOCK);
    p.n = k + 1;
  }
  return true;
}

void pool_request(process_pool& p, const void* head, size_t nh, const void* body, size_t nb,
                  int32_t first, int32_t last) {
  pool_control& c = *p.ctl;
  for (int k = 0; k < p.n; k++) {
    pool_worker& w = p.w[k];
    // Every worker still running answered the last request.
    assert(w.end_fd < 0 || c.slots[k].done.load(std::memory_order_relaxed) ==
                               c.seq.load(std::memory_order_relaxed));
    w.got = 0;
    w.status = 0;
    w.text.clear();
    w.err.clear();
  }
  put_request(p, p.n, head, nh, body, nb, first, last);
  // A worker that counted itself asleep before the move waits in the futex
  // (or will find the number moved when it enters it).
  if (c.sleepers.load(std::memory_order_seq_cst) > 0) futex_wake_all(&c.seq);
}

const unsigned char* pool_next_request(const pool_self& s) {
  pool_control& c = *s.ctl;
  const uint32_t seen = worker_seen;
  const int64_t spin_ns =
      worker_contention.busy() ? WORKER_SPIN_BUSY_NS
      : worker_took_at == 0    ? WORKER_SPIN_NS
                               : std::clamp((now_ns() - worker_took_at) / 2, WORKER_SPIN_NS, WORKER_SPIN_MAX_NS);
  spin_clock spin;
  while (c.seq.load(std::memory_order_acquire) == seen) {
    if (spin.go_on(spin_ns)) continue;
    c.sleepers.fetch_add(1, std::memory_order_seq_cst);
    while (c.seq.load(std::memory_order_seq_cst) == seen) futex_wait(&c.seq, seen);
    c.sleepers.fetch_sub(1, std::memory_order_seq_cst);
  }
  worker_seen = c.seq.load(std::memory_order_acquire);
  worker_took_at = now_ns();
  // This round's text starts its output files afresh (the parent has taken
  // the last round's); a file that held much is emptied, so the memory goes.
  constexpr int64_t KEEP_TEXT = 1 << 20;
  if (worker_out > KEEP_TEXT) (void)!::ftruncate(1, 0);
  if (worker_err > KEEP_TEXT) (void)!::ftruncate(2, 0);
  if (worker_out != 0) worker_out = 0, (void)std::fseek(stdout, 0, SEEK_SET);
  if (worker_err != 0) worker_err = 0, (void)std::fseek(stderr, 0, SEEK_SET);
  worker_chunk = -1;
  return c.request();
}

bool pool_take(const pool_self& s, int32_t& first, int32_t& last) {
  pool_control& c = *s.ctl;
  close_chunk(c);
  // Its own run first, then the ends of the others'.
  int64_t got = take_from(c, uint32_t(s.index) % c.runs, true);
  for (uint32_t i = 1; got < 0 && i < c.runs; i++) got = take_from(c, (uint32_t(s.index) + i) % c.runs, false);
  if (got < 0) return false;
  const uint32_t k = uint32_t(got);
  pool_control::chunk_rec& r = c.recs[k];
  // Each chunk is handed out once a round: to one worker, or to the parent.
  assert(k < c.chunks && worker_chunk < 0);
  assert(r.taken.load(std::memory_order_relaxed) != worker_seen);
  r.taker = s.index;
  r.out0 = worker_out;
  r.err0 = worker_err;
  r.taken.store(worker_seen, std::memory_order_release);
  worker_chunk = k;
  first = c.first + int32_t(int64_t(k) * c.chunk);
  last = int32_t(std::min<int64_t>(c.last, int64_t(first) + c.chunk - 1));
  return true;
}

void pool_answer(const pool_self& s, const void* end, size_t n) {
  pool_control& c = *s.ctl;
  close_chunk(c);
  pool_control::slot& sl = c.slots[s.index];
  std::memcpy(sl.end, end, n < POOL_END_MAX ? n : POOL_END_MAX);
  sl.done.store(worker_seen, std::memory_order_seq_cst);
  wake_parent(c);
}

namespace {

// A kept worker's answer, when it is in: its end record taken in.
bool take_answer(process_pool& p, pool_worker& w, int k) {
  if (w.got >= p.end_size) return true;
  const pool_control::slot& sl = p.ctl->slots[k];
  if (sl.done.load(std::memory_order_seq_cst) != p.ctl->seq.load(std::memory_order_relaxed))
    return false;
  std::memcpy(w.end, sl.end, p.end_size);
  w.got = p.end_size;
  return true;
}

// Whether every kept worker has answered or ended.
bool all_answered(process_pool& p) {
  bool all = true;
  for (int k = 0; k < p.n; k++) {
    pool_worker& w = p.w[k];
    if (!take_answer(p, w, k) && w.end_fd >= 0) all = false;
  }
  return all;
}

// Drains what stream j of worker w holds now; its end of file closes it.
void drain(process_pool& p, pool_worker& w, int j, char* buf, size_t size) {
  int& fd = stream_fd(w, j);
  while (fd >= 0) {
    const ssize_t r = ::read(fd, buf, size);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      if (errno == EAGAIN) break;
      pool_failure(p, "reading a worker's results");
    }
    if (r == 0) {
      close_fd(fd);
      break;
    }
    if (j != 0) (j == 1 ? w.text : w.err).append(buf, size_t(r));  // the end pipe: wake bytes
  }
}

// Reaps the kept workers whose end pipe ended.
void reap_ended(process_pool& p) {
  for (int k = 0; k < p.n; k++) {
    pool_worker& w = p.w[k];
    if (w.end_fd < 0 && w.pid > 0) reap(p, w);
  }
}

// Waits until done() holds: spins on the shared page for a while, then
// sleeps in poll on the end pipes of the workers still running, which wake
// the parent with a byte or their end of file; the workers that ended are
// reaped. done() reads the page and the pipes' state.
template <typename PRED>
void wait_kept(process_pool& p, PRED done) {
  spin_clock spin;
  while (!done())
    if (!spin.go_on(PARENT_SPIN_NS)) break;
  if (spin.until == 0 || done()) return reap_ended(p);
  pollfd fds[POOL_MAX_WORKERS];
  int owner[POOL_MAX_WORKERS];
  char buf[256];
  p.ctl->parent_waits.store(1, std::memory_order_seq_cst);
  while (!done()) {
    int m = 0;
    for (int k = 0; k < p.n; k++)
      if (p.w[k].end_fd >= 0) fds[m] = {p.w[k].end_fd, POLLIN, 0}, owner[m++] = k;
    if (m == 0) break;
    if (ZAV_POLL_WAIT(fds, nfds_t(m), -1) < 0) {  // an end signal ends the run in it
      if (errno != EINTR) pool_failure(p, "waiting for the workers");
      continue;
    }
    for (int i = 0; i < m; i++)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) drain(p, p.w[owner[i]], 0, buf, sizeof buf);
  }
  p.ctl->parent_waits.store(0, std::memory_order_relaxed);
  reap_ended(p);
}

}  // namespace

void pool_collect(process_pool& p) {
  if (p.kept) return wait_kept(p, [&] { return all_answered(p); });
  char buf[65536];
  pollfd fds[3 * POOL_MAX_WORKERS];
  int owner[3 * POOL_MAX_WORKERS];
  for (;;) {
    int m = 0;
    for (int k = 0; k < p.n; k++)
      for (int j = 0; j < 3; j++)
        if (const int fd = stream_fd(p.w[k], j); fd >= 0) fds[m] = {fd, POLLIN, 0}, owner[m++] = 3 * k + j;
    if (m == 0) break;
    if (ZAV_POLL_WAIT(fds, nfds_t(m), -1) < 0) {  // an end signal ends the run in it
      if (errno != EINTR) pool_failure(p, "waiting for the workers");
      continue;
    }
    for (int i = 0; i < m; i++) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      pool_worker& w = p.w[owner[i] / 3];
      const int j = owner[i] % 3;
      char* dst = buf;
      size_t room = sizeof buf;
      if (j == 0 && w.got < p.end_size) {
        dst = reinterpret_cast<char*>(w.end) + w.got;
        room = p.end_size - w.got;
      }
      const ssize_t k = ::read(fds[i].fd, dst, room);
      if (k < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        pool_failure(p, "reading a worker's results");
      }
      if (k == 0) close_fd(stream_fd(w, j));
      else if (j == 0) w.got += size_t(k);  // beyond one record: an overlong stream
      else (j == 1 ? w.text : w.err).append(buf, size_t(k));
    }
  }
  for (int k = 0; k < p.n; k++) {
    pool_worker& w = p.w[k];
    if (w.pid > 0) reap(p, w);
  }
}

uint32_t pool_chunks(const process_pool& p) { return p.ctl ? p.ctl->chunks : 0; }

pool_chunk pool_chunk_at(const process_pool& p, uint32_t k) {
  const pool_control& c = *p.ctl;
  assert(k < c.chunks);
  const uint32_t seq = c.seq.load(std::memory_order_relaxed);
  const pool_control::chunk_rec& r = c.recs[k];
  pool_chunk ch;
  ch.first = c.first + int32_t(int64_t(k) * c.chunk);
  ch.last = int32_t(std::min<int64_t>(c.last, int64_t(ch.first) + c.chunk - 1));
  ch.taker = r.taken.load(std::memory_order_acquire) == seq ? r.taker : -1;
  ch.done = ch.taker >= 0 && r.done.load(std::memory_order_acquire) == seq;
  assert(ch.taker < p.n && ch.first <= ch.last);
  return ch;
}

pool_wait pool_await_chunk(process_pool& p, uint32_t k, int& taker) {
  pool_wait how = POOL_CHUNK_DONE;
  taker = -1;
  wait_kept(p, [&] {
    const pool_chunk ch = pool_chunk_at(p, k);
    taker = ch.taker;
    if (ch.done) return how = POOL_CHUNK_DONE, true;
    if (ch.taker >= 0) return how = POOL_CHUNK_LOST, p.w[ch.taker].end_fd < 0;
    if (chunk_free(*p.ctl, k)) return how = POOL_CHUNK_FREE, true;
    // Counted out but not yet marked: its taker is about to mark it, or
    // ended first (the first worker that ended stands for it).
    for (int j = 0; j < p.n; j++)
      if (p.w[j].end_fd < 0) return how = POOL_CHUNK_LOST, taker = j, true;
    return false;
  });
  if (how == POOL_CHUNK_FREE || how == POOL_CHUNK_DONE) return how;
  // Every worker ended before the wait: the chunk is lost to the first.
  if (taker < 0) taker = 0;
  return POOL_CHUNK_LOST;
}

bool pool_take_at(process_pool& p, uint32_t k) {
  // Only the head of its run: the chunks before it are all taken then.
  pool_control& c = *p.ctl;
  assert(k < c.chunks);
  std::atomic<uint64_t>& w = c.spans[k % c.runs].span;
  const uint32_t j = k / c.runs;
  uint64_t v = w.load(std::memory_order_seq_cst);
  return uint32_t(v) == j && j < uint32_t(v >> 32) &&
         w.compare_exchange_strong(v, span_of(j + 1, uint32_t(v >> 32)), std::memory_order_seq_cst);
}

void pool_chunk_text(process_pool& p, uint32_t k, std::string& out, std::string& err) {
  out.clear();
  err.clear();
  const pool_chunk ch = pool_chunk_at(p, k);
  if (ch.taker < 0) return;
  const pool_control::chunk_rec& r = p.ctl->recs[k];
  const pool_worker& w = p.w[ch.taker];
  for (int j = 0; j < 2; j++) {
    const int fd = j == 0 ? w.text_fd : w.err_fd;
    if (fd < 0) continue;
    const int64_t from = j == 0 ? r.out0 : r.err0;
    // A chunk its taker ended inside: its text to where the taker stopped
    // (the file's offset is the taker's too).
    const int64_t to = ch.done ? (j == 0 ? r.out1 : r.err1) : int64_t(::lseek(fd, 0, SEEK_CUR));
    std::string& s = j == 0 ? out : err;
    if (to <= from) continue;
    s.resize(size_t(to - from));
    size_t got = 0;
    while (got < s.size()) {
      const ssize_t n = ::pread(fd, s.data() + got, s.size() - got, off_t(from + int64_t(got)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    s.resize(got);
  }
}

void* pool_map_reserve(pool_map& m, size_t bytes) {
  if (bytes <= m.cap) return m.p;
  if (m.p) munmap(m.p, m.cap);
  m.p = nullptr;
  m.cap = 0;
  void* q = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (q == MAP_FAILED) return nullptr;
  m.p = q;
  m.cap = bytes;
  return q;
}

namespace {

// Asks for the pages of a span to be mapped now, for writing or for
// reading (Linux 5.14); where the system or its C library lacks it,
// nothing happens.
void populate(const void* p, size_t bytes, bool write) {
#if defined(MADV_POPULATE_WRITE) && defined(MADV_POPULATE_READ)
  const uintptr_t pg = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t lo = uintptr_t(p) & ~(pg - 1);
  const uintptr_t hi = uintptr_t(p) + bytes;
  if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, write ? MADV_POPULATE_WRITE : MADV_POPULATE_READ);
#else
  (void)p, (void)bytes, (void)write;
#endif
}

}  // namespace

void pool_prefault(void* p, size_t bytes) { populate(p, bytes, true); }
void pool_prefault_read(const void* p, size_t bytes) { populate(p, bytes, false); }

void pool_prefer_huge(const void* p, size_t bytes) {
#ifdef __linux__
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1; older C libraries lack the name
#endif
  // Pages already huge are left as they are; where the system has no huge
  // pages the request fails and nothing changes.
  constexpr uintptr_t HUGE = uintptr_t(1) << 21;
  const uintptr_t lo = (uintptr_t(p) + HUGE - 1) & ~(HUGE - 1);
  const uintptr_t hi = (uintptr_t(p) + bytes) & ~(HUGE - 1);
  if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_COLLAPSE);
#else
  (void)p, (void)bytes;
#endif
}
