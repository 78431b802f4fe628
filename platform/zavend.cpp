// The ending routine and its hook list (see zavend.h).
#include "platform/zavend.h"

#include "platform/console.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// The sanitizer builds check for leaks where the program ends: _exit skips
// the check LeakSanitizer would run at exit.
#if defined(__SANITIZE_ADDRESS__)
#define ZAV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZAV_LEAK_CHECK 1
#endif
#endif
#ifdef ZAV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

volatile std::sig_atomic_t ZAV_STOP_SIGNAL = 0;

namespace {
constexpr int MAX_HOOKS = 16;
ZAV_END_HOOK hooks[MAX_HOOKS];
int n_hooks = 0;
bool ending = false;
}  // namespace

void ZAV_AT_END(ZAV_END_HOOK hook) {
  for (int i = 0; i < n_hooks; ++i)
    if (hooks[i] == hook) return;
  if (n_hooks < MAX_HOOKS) hooks[n_hooks++] = hook;
}

namespace {
void run_hooks() {
  // A hook that fails and ends the program again must not run the hooks twice.
  if (!ending) {
    ending = true;
    for (int i = n_hooks - 1; i >= 0; --i) hooks[i]();
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

[[noreturn]] void die_by(int sig) {
  struct sigaction sa = {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // a signal whose default action does not end the program
}
}  // namespace

void ZAV_END(int status) {
  // What standard output holds (an error's message) reaches it before the
  // hooks flush the files, one of which may block (a FIFO nobody reads)
  // until a second signal ends the program at once.
  if (!ending) stdout_flush();
  run_hooks();
  // A signal that came while the program was ending ends it as it asks.
  if (ZAV_STOP_SIGNAL) die_by(ZAV_STOP_SIGNAL);
#ifdef ZAV_LEAK_CHECK
  __lsan_do_leak_check();  // a leak ends the program with the sanitizer's report and status
#endif
  _exit(status);
}

void ZAV_SIGNAL_END() {
  int sig = ZAV_STOP_SIGNAL;
  run_hooks();
  die_by(sig);
}

void ZAV_END_BY(int sig) {
  run_hooks();
  die_by(sig);
}

namespace {
// An open that may wait without end (a FIFO) cannot be woken by a signal
// whose handler restarts it: the handler leaves it through this jump.
sigjmp_buf open_jump;
volatile std::sig_atomic_t open_waiting = 0;
}  // namespace

void ZAV_SIGNAL_INTERRUPT() {
  if (open_waiting) {
    open_waiting = 0;
    siglongjmp(open_jump, 1);
  }
}

int ZAV_OPEN_WAIT(const char* path, int flags, unsigned mode) {
  // The jump restores the signal mask saved here (the handler's own signal
  // is held off while it runs).
  if (sigsetjmp(open_jump, 1) != 0) ZAV_SIGNAL_END();
  open_waiting = 1;
  // A signal that came before the flag was up is seen here; one that comes
  // after jumps back above; only the open itself runs in between.
  if (ZAV_STOP_SIGNAL) {
    open_waiting = 0;
    ZAV_SIGNAL_END();
  }
  int fd = ::open(path, flags, mode);
  open_waiting = 0;
  return fd;
}

int ZAV_POLL_WAIT(struct pollfd* fds, unsigned long n, int timeout_ms) {
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &old);
  if (ZAV_STOP_SIGNAL) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    ZAV_SIGNAL_END();
  }
  struct timespec t = {timeout_ms / 1000, long(timeout_ms % 1000) * 1000000L};
  int r = ppoll(fds, nfds_t(n), timeout_ms < 0 ? nullptr : &t, &old);
  int e = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  ZAV_POLL_SIGNAL();
  errno = e;
  return r;
}
