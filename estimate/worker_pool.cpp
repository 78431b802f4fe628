// worker_pool: forked workers, their pipes and sockets, the round of
// collecting their output, and their reaping (see worker_pool.h).
#include "estimate/worker_pool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "front/symbolt.h"
#include "numeric/mstring.h"
#include "numeric/zavend.h"

namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A worker's stream j: 0 its end records, 1 its standard output, 2 its error.
inline int& stream_fd(POOL_WORKER& w, int j) { return j == 0 ? w.end_fd : j == 1 ? w.text_fd : w.err_fd; }

// Whether worker w's round is over: its end record is in, or its end pipe
// ended (it has ended).
inline bool round_over(const POOL_WORKER& w, size_t end_size) { return w.got >= end_size || w.end_fd < 0; }

void reap(WORKER_POOL& p, POOL_WORKER& w) {
  while (waitpid(w.pid, &w.status, 0) < 0) {
    if (errno != EINTR) POOL_FAILURE(p, "waiting for a worker");
  }
  w.pid = -1;
}

// Reads what a text stream holds now (a kept worker's pipes stay open
// between rounds, so no end of file comes); closes it at its end.
void read_held(POOL_WORKER& w, int j, char* buf, size_t size) {
  int& fd = stream_fd(w, j);
  std::string& to = j == 1 ? w.text : w.err;
  while (fd >= 0) {
    ssize_t r = ::read(fd, buf, size);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;  // nothing more now
    if (r == 0) {
      close_fd(fd);
      break;
    }
    to.append(buf, size_t(r));
  }
}

// The start of a worker process: it dies with the parent, of an end signal
// at once, and holds none of the other workers' ends.
void enter(WORKER_POOL& p, int k, pid_t parent, int text_w, int err_w) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(2);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
  for (int j = 0; j < k; j++) {
    POOL_WORKER& o = p.w[j];
    close_fd(o.end_fd), close_fd(o.text_fd), close_fd(o.err_fd), close_fd(o.cmd_fd);
  }
  dup2(text_w, 1);
  if (text_w != 1) ::close(text_w);
  dup2(err_w, 2);
  if (err_w != 2) ::close(err_w);
}

}  // namespace

bool POOL_READ(int fd, void* buf, size_t n) {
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

bool POOL_WRITE(int fd, const void* buf, size_t n) {
  const char* q = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t k = ::send(fd, q, n, MSG_NOSIGNAL);
    if (k < 0 && errno == ENOTSOCK) k = ::write(fd, q, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    q += k;
    n -= size_t(k);
  }
  return true;
}

void POOL_STOP(WORKER_POOL& p) {
  if (p.n == 0 || getpid() != p.owner) return;
  for (int k = 0; k < p.n; k++) {
    POOL_WORKER& w = p.w[k];
    if (w.pid > 0) {
      ::kill(w.pid, SIGKILL);
      while (waitpid(w.pid, &w.status, 0) < 0 && errno == EINTR) {
      }
      w.pid = -1;
    }
    close_fd(w.end_fd), close_fd(w.text_fd), close_fd(w.err_fd), close_fd(w.cmd_fd);
  }
  p.n = 0;
}

void POOL_FAILURE(WORKER_POOL& p, const char* what) {
  const int e = errno;
  POOL_STOP(p);
  FATALERROR(E_RUN, MSTRING("PDATA: ") + what + ": " + std::strerror(e));
}

bool POOL_START(WORKER_POOL& p, int n, int32_t first, int32_t last, bool kept, size_t end_size,
                POOL_ENTRY entry, void* ctx) {
  const int64_t items = int64_t(last) - first + 1;
  POOL_STOP(p);
  // The children must inherit no buffered output of ours.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  p.kept = kept;
  p.end_size = end_size;
  p.owner = parent;
  p.n = 0;
  for (int k = 0; k < n; k++) {
    POOL_WORKER& w = p.w[k];
    w.first = first + int32_t(items * k / n);
    w.last = first - 1 + int32_t(items * (k + 1) / n);
    w.got = 0;
    w.status = 0;
    w.pid = -1;
    w.text.clear();
    w.err.clear();
    w.end_fd = w.text_fd = w.err_fd = w.cmd_fd = -1;
    int ends[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // end, text, err pipes; the request socket
    bool ok = pipe2(ends, O_CLOEXEC) == 0 && pipe2(ends + 2, O_CLOEXEC) == 0 &&
              pipe2(ends + 4, O_CLOEXEC) == 0 &&
              (!kept || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends + 6) == 0);
    if (!ok) {
      for (int& fd : ends) close_fd(fd);
      POOL_FAILURE(p, kept ? "no pipe or socket for a worker" : "no pipe for a worker");
    }
    // A large pipe lets a worker run on without waiting for the parent to
    // read (the size is a request; the system may grant less).
    (void)fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    p.n = k;  // the workers started so far, which a failure stops
    const pid_t pid = fork();
    if (pid < 0) {
      for (int& fd : ends) close_fd(fd);
      POOL_STOP(p);
      return false;
    }
    if (pid == 0) {
      ::close(ends[0]), ::close(ends[2]), ::close(ends[4]);
      if (kept) ::close(ends[6]);
      enter(p, k, parent, ends[3], ends[5]);
      const POOL_SELF self{k, w.first, w.last, ends[1], kept ? ends[7] : -1};
      entry(self, ctx);
      _exit(0);
    }
    ::close(ends[1]), ::close(ends[3]), ::close(ends[5]);
    w.pid = pid;
    w.end_fd = ends[0];
    w.text_fd = ends[2];
    w.err_fd = ends[4];
    if (kept) {
      ::close(ends[7]);
      w.cmd_fd = ends[6];
      // Its text pipes stay open between rounds: read without waiting.
      (void)fcntl(w.text_fd, F_SETFL, O_NONBLOCK);
      (void)fcntl(w.err_fd, F_SETFL, O_NONBLOCK);
    }
    p.n = k + 1;
  }
  return true;
}

void POOL_REQUEST(WORKER_POOL& p, const void* head, size_t nh, const void* body, size_t nb) {
  for (int k = 0; k < p.n; k++) {
    POOL_WORKER& w = p.w[k];
    w.got = 0;
    w.status = 0;
    w.text.clear();
    w.err.clear();
    if (POOL_WRITE(w.cmd_fd, head, nh) && nb > 0) (void)POOL_WRITE(w.cmd_fd, body, nb);
  }
}

void POOL_COLLECT(WORKER_POOL& p) {
  pollfd fds[3 * POOL_MAX_WORKERS];
  int owner[3 * POOL_MAX_WORKERS];
  char buf[65536];
  for (;;) {
    int m = 0;
    for (int k = 0; k < p.n; k++) {
      if (p.kept && round_over(p.w[k], p.end_size)) continue;
      for (int j = 0; j < 3; j++)
        if (const int fd = stream_fd(p.w[k], j); fd >= 0) fds[m] = {fd, POLLIN, 0}, owner[m++] = 3 * k + j;
    }
    if (m == 0) break;
    if (poll(fds, nfds_t(m), -1) < 0) {
      if (errno != EINTR) POOL_FAILURE(p, "waiting for the workers");
      ZAV_POLL_SIGNAL();  // an end signal to the parent alone ends the run now
      continue;
    }
    for (int i = 0; i < m; i++) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      POOL_WORKER& w = p.w[owner[i] / 3];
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
        POOL_FAILURE(p, "reading a worker's results");
      }
      if (k == 0) close_fd(stream_fd(w, j));
      else if (j == 0) w.got += size_t(k);  // beyond one record: an overlong stream
      else (j == 1 ? w.text : w.err).append(buf, size_t(k));
    }
  }
  for (int k = 0; k < p.n; k++) {
    POOL_WORKER& w = p.w[k];
    if (p.kept) {
      // What its text pipes hold now was written before its end record.
      read_held(w, 1, buf, sizeof buf);
      read_held(w, 2, buf, sizeof buf);
      if (w.end_fd >= 0) continue;  // it waits for the next request
    }
    if (w.pid > 0) reap(p, w);
  }
}

void* POOL_MAP_RESERVE(POOL_MAP& m, size_t bytes) {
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

void POOL_PREFAULT(void* p, size_t bytes) {
  const uintptr_t pg = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t lo = uintptr_t(p) & ~(pg - 1);
  const uintptr_t hi = uintptr_t(p) + bytes;
#ifdef MADV_POPULATE_WRITE
  if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_POPULATE_WRITE);
#else
  (void)lo, (void)hi;
#endif
}

void POOL_PREFER_HUGE(const void* p, size_t bytes) {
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
