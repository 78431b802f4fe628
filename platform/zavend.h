// The one routine that ends the program. Every end the program decides
// (fatal, math, string and syntax errors, usage errors, HALT, the inspector's
// exit, the end of the last block) goes through ZAV_END, which runs the end
// hooks (flush every open text file, restore the terminal), flushes standard
// output and exits with the status it is given. Hooks are registered by the
// modules that own what must be flushed or restored, so this lowest layer
// depends on none of them.
//
// The signals that end a program (SIGTERM, SIGINT, SIGHUP, SIGQUIT) only set
// ZAV_STOP_SIGNAL; the statement loop, the data reader and the long searches
// poll it through ZAV_POLL_SIGNAL, and ZAV_SIGNAL_END then runs the hooks
// (every completed line reaches its file, the terminal is restored) and ends
// the program by the signal itself.
#pragma once
#include <csignal>

using ZAV_END_HOOK = void (*)();

// The status of an end on an error (fatal, math, string and syntax errors,
// a bad command line, a missing program file): a failure to the shell, make
// or a scheduler. A normal end, HALT, help and the inspector's exit give 0;
// run-time faults their own status, signals 128 + n.
constexpr int ZAV_ERROR_STATUS = 1;

// Registers a hook; hooks run in the reverse order of registration.
void ZAV_AT_END(ZAV_END_HOOK hook);

// Runs the hooks once, flushes standard output and exits with status.
[[noreturn]] void ZAV_END(int status);

// The pending end signal (0 while none); set only by the signal handler.
extern volatile std::sig_atomic_t ZAV_STOP_SIGNAL;

// Runs the hooks once, then ends the program by the pending signal.
[[noreturn]] void ZAV_SIGNAL_END();

struct pollfd;
// Waits as poll(2) does (for nothing but the timeout when n is 0; a nil
// timeout waits without end) with the end signals held off everywhere but
// inside the wait itself, so a signal that comes just before the wait
// cannot be slept through: a pending or arriving end signal ends the
// program here. Returns what the wait returned, errno kept.
int ZAV_POLL_WAIT(struct pollfd* fds, unsigned long n, int timeout_ms);

// Opens as open(2) does (flags and mode as there), but an end signal that
// is pending or arrives while the open waits (a FIFO without its other end)
// ends the program here, as a poll does. Returns what open returned, errno
// kept.
int ZAV_OPEN_WAIT(const char* path, int flags, unsigned mode);

// Called by the end-signal handler once the flag is set: an open waiting in
// ZAV_OPEN_WAIT is left for the program's end (safe in a signal handler).
void ZAV_SIGNAL_INTERRUPT();

// Runs the hooks once, then ends the program by sig (a write to a pipe whose
// reader has gone ends it by SIGPIPE, as the pipe's writer expects).
[[noreturn]] void ZAV_END_BY(int sig);

// One load and a branch: cheap enough for the statement loop.
inline void ZAV_POLL_SIGNAL() {
  if (ZAV_STOP_SIGNAL) [[unlikely]] ZAV_SIGNAL_END();
}
