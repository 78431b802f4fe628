// The operating-system layer over POSIX (see hardware.h): stat for files,
// opendir/fnmatch for directory searches, getenv/environ, clock_gettime read
// once per date-and-time question, posix_spawn with an argument vector (no
// shell) for outside programs, /dev/tty for key polling (never standard input,
// which may carry the program itself), and the floating-point traps with
// their fault handler. Every failure becomes the fixed answer of the
// operation; nothing here ends the program except the fault paths.
#include "platform/hardware.h"

#include "platform/console.h"
#include "platform/zavend.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

MSTRING OS;
char OSSEP = '/';
MSTRING COMPILER;
MSTRING GNUPLOTNAME;
bool USERDEBUG = false;
bool BATCHMODE = false;
bool DEBUG_X = false;

namespace {

// ---------------------------------------------------------------- helpers

// The decimal digits of n, a minus sign first (INT2STR(n, 1) of the text
// routines, which lie above this layer).
MSTRING decimal_text(int32_t n) {
  char buf[12];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, n);
  return MSTRING(std::string_view(buf, size_t(r.ptr - buf)));
}

// A NUL-terminated copy of a name (names are at most 255 characters).
MSTRING cname(std::string_view s) { return MSTRING(s); }

bool stat_of(std::string_view name, struct stat& st) {
  if (name.empty()) return false;
  return ::stat(cname(name).c_str(), &st) == 0;
}

// Opens a regular file for reading; -1 when it cannot be opened or is a
// directory. Only the file's readability and attributes are wanted, so the
// open never waits (a FIFO without a writer opens at once).
int open_regular(std::string_view name) {
  if (name.empty()) return -1;
  int fd = ::open(cname(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The position after the last separator of a path (0 when there is none).
size_t name_start(std::string_view n) {
  size_t p = n.find_last_of(OSSEP == '\\' ? "\\/" : "/");
  return p == std::string_view::npos ? 0 : p + 1;
}

// The position of the extension's dot in the name part, npos when none.
size_t ext_start(std::string_view n) {
  size_t b = name_start(n);
  size_t p = n.rfind('.');
  return (p == std::string_view::npos || p < b) ? std::string_view::npos : p;
}

// Directory lists (PATH, -I, ZAVLIBS, FSEARCH) use the platform's ':'.
bool is_dir_list_sep(char c) { return c == ':'; }

// dir + '/' + name, without a doubled separator.
std::string join_path(std::string_view dir, std::string_view name) {
  std::string r(dir);
  if (!r.empty() && r.back() != '/') r += '/';
  r += name;
  return r;
}

// Calls fn(dir) for each non-empty entry of a ':'-separated list
// until fn returns true.
template <class FN>
void for_each_dir(std::string_view list, FN fn) {
  size_t i = 0;
  while (i <= list.size()) {
    size_t j = i;
    while (j < list.size() && !is_dir_list_sep(list[j])) ++j;
    if (j > i && fn(list.substr(i, j - i))) return;
    i = j + 1;
  }
}

// ---------------------------------------------------------------- directory search

struct FIND_STATE {
  std::vector<std::string> names;  // the matches, sorted
  size_t next = 0;
};
FIND_STATE FINDREC;

// ---------------------------------------------------------------- clock

struct CLOCK_READING {
  uint16_t y, mo, d, h, mi, s, hs;
};

CLOCK_READING read_clock() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm;
  time_t t = ts.tv_sec;
  localtime_r(&t, &tm);
  CLOCK_READING r;
  r.y = uint16_t(tm.tm_year + 1900);
  r.mo = uint16_t(tm.tm_mon + 1);
  r.d = uint16_t(tm.tm_mday);
  r.h = uint16_t(tm.tm_hour);
  r.mi = uint16_t(tm.tm_min);
  r.s = uint16_t(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  r.hs = uint16_t(ts.tv_nsec / 10000000);
  return r;
}

// ---------------------------------------------------------------- terminal

// Key polling reads /dev/tty in non-canonical mode between INIT_KBCATCH and
// DEINIT_KBCATCH. The saved mode is put back on every end: by DEINIT_KBCATCH,
// by the end hook, by the fault handler and by the handlers of the signals
// that end the program (all through restore_terminal, which is safe in a
// signal handler).
int kb_fd = -1;
int kb_depth = 0;
struct termios kb_saved;
volatile sig_atomic_t kb_raw = 0;
int tty_known = 0;  // 0 not tested yet, 1 a terminal is there, -1 none

const int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// SIGTTOU is held off meanwhile, so a program moved to the background is
// not stopped by restoring the mode.
void restore_terminal() {
  if (kb_raw) {
    sigset_t hold, old;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTTOU);
    sigprocmask(SIG_BLOCK, &hold, &old);
    tcsetattr(kb_fd, TCSANOW, &kb_saved);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    kb_raw = 0;
  }
}

// Only the foreground job reads the terminal; a background one would be
// stopped by the read.
bool in_foreground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

// The first end signal only sets the flag the program polls; it ends the
// program at its next poll, with every completed line written (an open that
// waits for the other end of a FIFO is left at once). Signals that arrive
// together count as one: a tool that signals a whole process group (timeout,
// a batch scheduler, a service manager) sends the same signal to the process
// and to its group at the same moment. Only a second signal that comes after
// the program had the time to reach a poll (END_AT_ONCE_NS) means it is stuck
// somewhere no poll reaches: it ends the program at once, the terminal
// restored (everything used here is safe in a signal handler; the handlers
// hold every end signal off while one runs, so they never nest).
constexpr long long END_AT_ONCE_NS = 500000000LL;
volatile time_t first_end_s = 0;
volatile long first_end_ns = 0;

void end_signal_handler(int sig) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (ZAV_STOP_SIGNAL == 0) {
    first_end_s = now.tv_sec;
    first_end_ns = now.tv_nsec;
    ZAV_STOP_SIGNAL = sig;
    ZAV_SIGNAL_INTERRUPT();
    return;
  }
  long long since = (long long)(now.tv_sec - first_end_s) * 1000000000LL + (now.tv_nsec - first_end_ns);
  if (since < END_AT_ONCE_NS) return;
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

// A write past the file-size limit (SIGXFSZ) or into a pipe whose reader has
// gone (SIGPIPE) fails with EFBIG or EPIPE instead of ending the program
// where it stands: the failed write then takes the path of every other
// failed write (the file named, every other file flushed). A caught signal
// takes its default action again in a program this one starts.
void write_fault_signal_handler(int) {}

// Reads and writes restart after the handler (SA_RESTART), so no buffered
// write is cut by a signal; the waits that do not restart (poll, nanosleep)
// poll the flag, and the opens that can wait are left by the handler. A
// signal the program was started to ignore stays ignored.
void init_end_signals() {
  sigset_t all_end;
  sigemptyset(&all_end);
  for (int sig : END_SIGNALS) sigaddset(&all_end, sig);
  for (int i = 0; i < 4; ++i) {
    struct sigaction old;
    sigaction(END_SIGNALS[i], nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = end_signal_handler;
    sa.sa_flags = SA_RESTART;
    sa.sa_mask = all_end;
    sigaction(END_SIGNALS[i], &sa, nullptr);
  }
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    struct sigaction old;
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = write_fault_signal_handler;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

// A standard file that was closed when the program started gets a
// descriptor that fails every write (or reads nothing), so a file the
// program opens cannot take its number and receive what was meant for it,
// and output to a closed standard output is a failed write.
void hold_standard_files() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int n = ::open("/dev/null", O_RDONLY);
    if (n >= 0 && n != fd) {
      dup2(n, fd);
      ::close(n);
    }
  }
}

bool have_terminal() {
  if (tty_known == 0) {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    tty_known = fd >= 0 ? 1 : -1;
    if (fd >= 0) ::close(fd);
  }
  return tty_known > 0;
}

// Reads and drops every waiting key; true when there was at least one.
bool drain_keys() {
  if (kb_fd < 0 || !in_foreground(kb_fd)) return false;
  bool any = false;
  char buf[64];
  for (;;) {
    struct pollfd p = {kb_fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    ssize_t n = ::read(kb_fd, buf, sizeof buf);
    if (n <= 0) break;
    any = true;
  }
  return any;
}

// ---------------------------------------------------------------- end hooks

void flush_hook() { TF_FLUSH_ALL(); }
void terminal_hook() { restore_terminal(); }

// ---------------------------------------------------------------- commands

// Splits a parameter string into words: blanks and tabs separate, double or
// single quotes group (the quotes themselves are dropped), nothing else is
// special. No shell sees the words.
std::vector<std::string> split_params(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  bool have = false;
  char quote = 0;
  for (char c : s) {
    if (quote) {
      if (c == quote) quote = 0; else cur += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      have = true;
    } else if (c == ' ' || c == '\t') {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (have) out.push_back(cur);
  return out;
}

bool is_executable_file(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

// The program a bare name stands for, searched along PATH only (never the
// current directory unless PATH names it); '' when not found.
std::string search_path(std::string_view name) {
  const char* path = getenv("PATH");
  std::string found;
  if (!path) return found;
  for_each_dir(path, [&](std::string_view dir) {
    std::string cand = join_path(dir, name);
    if (is_executable_file(cand)) { found = cand; return true; }
    return false;
  });
  return found;
}

// The I/O code of a failed start.
uint16_t spawn_error(int e) {
  switch (e) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES: case EPERM: return 5;
    case ENOMEM: return 8;
    case E2BIG: return 10;
    default: return uint16_t(e > 0 && e < 65536 ? e : 1);
  }
}

// Starts path with argv and waits for it: 0 when it ran, else the start code.
uint16_t run_program(const std::string& path, const std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  // What the program wrote so far comes before what the child writes.
  TF_FLUSH_ALL();
  pid_t pid;
  int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return spawn_error(rc);
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

// ---------------------------------------------------------------- faults

const char* fault_text(ZAV_FAULT f) {
  switch (f) {
    case FAULT_FP_DIVZERO: return "Run-time fault: floating-point division by zero\n";
    case FAULT_FP_INVALID: return "Run-time fault: invalid floating-point operation\n";
    case FAULT_FP_OVERFLOW: return "Run-time fault: floating-point overflow\n";
    case FAULT_FP_OTHER: return "Run-time fault: floating-point exception\n";
    case FAULT_INT_DIVZERO: return "Run-time fault: integer division by zero\n";
    case FAULT_INT_OVERFLOW: return "Run-time fault: integer overflow\n";
    case FAULT_NO_MEMORY: return "Run-time fault: out of memory\n";
    case FAULT_STACK_OVERFLOW: return "Run-time fault: stack overflow (recursion too deep)\n";
  }
  return "Run-time fault\n";
}

void fpe_handler(int, siginfo_t* info, void*) {
  ZAV_FAULT f = FAULT_FP_OTHER;
  switch (info ? info->si_code : 0) {
    case FPE_FLTDIV: f = FAULT_FP_DIVZERO; break;
    case FPE_FLTINV: f = FAULT_FP_INVALID; break;
    case FPE_FLTOVF: f = FAULT_FP_OVERFLOW; break;
    case FPE_INTDIV: f = FAULT_INT_DIVZERO; break;
    case FPE_INTOVF: f = FAULT_INT_OVERFLOW; break;
    default: break;
  }
  ZAV_RUNFAULT(f);
}

// ---- the run context of a fault

ZAV_RUN_CONTEXT* run_context = nullptr;

bool is_fp_fault(ZAV_FAULT f) {
  return f == FAULT_FP_DIVZERO || f == FAULT_FP_INVALID || f == FAULT_FP_OVERFLOW || f == FAULT_FP_OTHER;
}

// A line built in a fixed buffer, for the fault handler: nothing here
// allocates, locks or calls a routine that is not safe in a signal handler.
struct fault_line {
  char buf[1024];
  size_t n = 0;
  bool cut = false;
  void put(const char* s, size_t len) {
    for (size_t i = 0; i < len; ++i) {
      if (n + 4 >= sizeof buf) {  // room for "..." and the line end
        cut = true;
        return;
      }
      buf[n++] = s[i];
    }
  }
  void put(const char* s) { put(s, std::strlen(s)); }
  void put_int(int64_t v) {
    char d[24];
    int k = 0;
    uint64_t u = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    do {
      d[k++] = char('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) put("-", 1);
    while (k > 0) put(&d[--k], 1);
  }
  // A double in scientific notation with 7 significant digits
  // ("3.349900E-8"), by scaling with exact powers of ten; an error of a few
  // units in the last place of the scaling does not reach the digits shown.
  // The traps are off when this runs.
  void put_real(double x) {
    if (x != x) return put("NaN");
    if (x < 0) {
      put("-", 1);
      x = -x;
    }
    if (x > 1.7976931348623157e308) return put("Inf");
    if (x == 0) return put("0");
    int e = 0;
    while (x >= 1e100) x /= 1e100, e += 100;
    while (x >= 10) x /= 10, e += 1;
    while (x < 1e-100) x *= 1e100, e -= 100;
    while (x < 1) x *= 10, e -= 1;
    uint64_t m = uint64_t(x * 1e6 + 0.5);
    if (m >= 10000000) m /= 10, e += 1;
    char d[8];
    for (int i = 6; i >= 0; --i) d[i] = char('0' + m % 10), m /= 10;
    put(d, 1);
    put(".", 1);
    put(d + 1, 6);
    put("E", 1);
    put_int(e);
  }
  void end() {
    if (cut) {
      const char dots[] = "...";
      for (char c : dots)
        if (c) buf[n++] = c;
    }
    buf[n++] = '\n';
  }
};

// "In model 1 run 2 the likelihood was evaluated at a = 1.000000E308, b =
// 2.000000E0; LOW and HIGH bounds keep the search where the likelihood is
// defined", on standard error.
// False when no run of this process is in progress.
bool run_context_line(fault_line& l) {
  const ZAV_RUN_CONTEXT* c = run_context;
  if (c == nullptr || c->OWNER != int32_t(getpid())) return false;
  l.put("In model ");
  l.put_int(c->MODEL);
  l.put(" run ");
  l.put_int(c->RUN);
  if (c->N > 0) {
    l.put(" the likelihood was evaluated at ");
    for (int32_t k = 1; k <= c->N; ++k) {
      if (k > 1) l.put(", ");
      l.put(c->NAMES[k].S, c->NAMES[k].LEN);
      l.put(" = ");
      l.put_real(c->VALUES[k] ? *c->VALUES[k] : 0.0);
    }
  } else {
    l.put(" the likelihood was evaluated with no free parameter");
  }
  l.put("; LOW and HIGH bounds keep the search where the likelihood is defined");
  l.end();
  return true;
}

void write_run_context() {
  fault_line l;
  if (!run_context_line(l)) return;
  ssize_t w = ::write(2, l.buf, l.n);
  (void)w;
}

// The math error's line of context is written once the traps are in place.
bool math_context_on = false;

void no_memory() { ZAV_RUNFAULT(FAULT_NO_MEMORY); }

// Stack overflow: endless recursion of a user function or a very deep
// expression runs the main stack into its guard page. The handler runs on a
// stack of its own and turns a fault inside the stack's reach into the
// run-time fault; any other segmentation fault keeps the default action.
char* stack_top = nullptr;
size_t stack_reach = 0;
alignas(16) char fault_stack[64 * 1024];

void segv_handler(int, siginfo_t* info, void*) {
  char* addr = static_cast<char*>(info ? info->si_addr : nullptr);
  if (stack_top && addr && addr < stack_top && size_t(stack_top - addr) <= stack_reach)
    ZAV_RUNFAULT(FAULT_STACK_OVERFLOW);
  signal(SIGSEGV, SIG_DFL);  // the faulting instruction runs again and ends the program
}

void init_stack_fault() {
  struct rlimit rl;
  size_t limit = 8u << 20;
  if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) limit = size_t(rl.rlim_cur);
  stack_top = static_cast<char*>(__builtin_frame_address(0));
  stack_reach = limit + (1u << 20);  // the guard area lies just beyond the limit
  stack_t ss;
  std::memset(&ss, 0, sizeof ss);
  ss.ss_sp = fault_stack;
  ss.ss_size = sizeof fault_stack;
  if (sigaltstack(&ss, nullptr) != 0) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = segv_handler;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
}

// ---------------------------------------------------------------- arguments

int param_argc = 0;
char** param_argv = nullptr;

}  // namespace

// ================================================================ files

bool EXISTS(std::string_view name) {
  int fd = open_regular(name);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool DIREXISTS(std::string_view name) {
  struct stat st;
  return stat_of(name, st) && S_ISDIR(st.st_mode);
}

int32_t FILESIZEZAV(std::string_view name) {
  int fd = open_regular(name);
  if (fd < 0) return 0;
  struct stat st;
  int32_t r = 0;
  if (fstat(fd, &st) == 0) r = st.st_size > 2147483647 ? 2147483647 : int32_t(st.st_size);
  ::close(fd);
  return r;
}

int32_t GETFILEATTR(std::string_view name) {
  struct stat st;
  if (!stat_of(name, st)) return -1;
  return int32_t(st.st_mode);
}

void GETFILETIME(std::string_view name, uint16_t& y, uint16_t& mo, uint16_t& d, uint16_t& h,
                 uint16_t& mi, uint16_t& s) {
  y = mo = d = h = mi = s = 0;
  int fd = open_regular(name);
  if (fd < 0) return;
  struct stat st;
  struct tm tm;
  if (fstat(fd, &st) == 0 && localtime_r(&st.st_mtime, &tm)) {
    y = uint16_t(tm.tm_year + 1900);
    mo = uint16_t(tm.tm_mon + 1);
    d = uint16_t(tm.tm_mday);
    h = uint16_t(tm.tm_hour);
    mi = uint16_t(tm.tm_min);
    s = uint16_t(tm.tm_sec);
  }
  ::close(fd);
}

MSTRING GETFILEBNAME(std::string_view n) { return MSTRING(n.substr(name_start(n))); }

MSTRING GETFILEDRIVE(std::string_view) { return MSTRING(); }

MSTRING GETFILEEXT(std::string_view n) {
  size_t p = ext_start(n);
  return p == std::string_view::npos ? MSTRING() : MSTRING(n.substr(p));
}

MSTRING GETFILEPATH(std::string_view n) { return MSTRING(n.substr(0, name_start(n))); }

MSTRING GETDIRZAV() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return MSTRING();
  return MSTRING(buf);
}

// The full path: relative names are put after the current directory, then
// "." and ".." parts are resolved by the text alone (links are not followed).
MSTRING FEXPANDZAV(std::string_view name) {
  std::string path;
  if (!name.empty() && name[0] == '/') {
    path = name;
  } else {
    char buf[4096];
    path = getcwd(buf, sizeof buf) ? buf : "";
    if (!name.empty()) path = join_path(path, name);
  }
  std::vector<std::string_view> parts;
  std::string_view p(path);
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string_view::npos) j = p.size();
    std::string_view part = p.substr(i, j - i);
    if (part == std::string_view("..")) {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != std::string_view(".")) {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  if (out.empty()) out = "/";
  // A name that ended in a separator keeps it.
  if (!name.empty() && name.back() == '/' && out.back() != '/') out += '/';
  return MSTRING(out);
}

MSTRING ZAV_FSEARCH(std::string_view name, std::string_view dirlist) {
  if (name.empty()) return MSTRING();
  if (EXISTS(name)) return FEXPANDZAV(name);
  if (name[0] == '/') return MSTRING();
  MSTRING found;
  for_each_dir(dirlist, [&](std::string_view dir) {
    std::string cand = join_path(dir, name);
    if (EXISTS(cand)) { found = FEXPANDZAV(cand); return true; }
    return false;
  });
  return found;
}

MSTRING FINDBYPATH(std::string_view name, std::string_view path) {
  MSTRING r = ZAV_FSEARCH(name, path);
  return r.empty() ? MSTRING(name) : r;
}

MSTRING ZAV_FINDFIRST(std::string_view pattern, int32_t attr) {
  (void)attr;
  FINDREC.names.clear();
  FINDREC.next = 0;
  size_t b = name_start(pattern);
  std::string dir(pattern.substr(0, b));
  std::string pat(pattern.substr(b));
  if (pat.empty()) return MSTRING();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return MSTRING();
  while (struct dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (fnmatch(pat.c_str(), e->d_name, FNM_PERIOD) == 0) FINDREC.names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(FINDREC.names.begin(), FINDREC.names.end());
  return ZAV_FINDNEXT();
}

MSTRING ZAV_FINDNEXT() {
  if (FINDREC.next >= FINDREC.names.size()) return MSTRING();
  return MSTRING(FINDREC.names[FINDREC.next++]);
}

void ZAV_FINDQUIT() {
  FINDREC.names.clear();
  FINDREC.next = 0;
}

bool EOFZAV(TEXT_FILE& f) {
  int err = 0;
  bool eof = TF_EOF(f, &err);
  return eof || err != 0;
}

// ================================================================ environment, console

MSTRING GETENVZAV(std::string_view name) {
  if (name.empty()) return MSTRING();
  const char* v = getenv(cname(name).c_str());
  return v ? MSTRING(v) : MSTRING();
}

uint16_t ENVCOUNTZAV() {
  uint32_t n = 0;
  if (environ)
    while (environ[n] && n < 65535) ++n;
  return uint16_t(n);
}

MSTRING ENVSTRZAV(int32_t i) {
  if (i < 1 || i > ENVCOUNTZAV()) return MSTRING();
  return MSTRING(environ[i - 1]);
}

// While keys are polled the terminal reads without waiting and without
// echo, so a line typed at the inspector's prompts would read as an empty
// line at once: the line is read in the terminal's own mode, then polling
// resumes.
void READALINE(MSTRING& s) {
  bool polling = kb_raw && kb_fd >= 0;
  struct termios raw;
  if (polling && tcgetattr(kb_fd, &raw) == 0 && tcsetattr(kb_fd, TCSANOW, &kb_saved) == 0) {
    std::clearerr(stdin);
    TF_READ_LINE(INPUT, s);
    tcsetattr(kb_fd, TCSANOW, &raw);
    return;
  }
  TF_READ_LINE(INPUT, s);
}

char ZAVGETCHAR() {
  TF_FLUSH_ALL();
  int fd = kb_fd;
  bool own = false;
  if (fd < 0) {
    fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    own = fd >= 0;
  }
  if (fd < 0) return TF_READ_CHAR(INPUT);  // no terminal: the next input character
  struct termios saved, raw;
  bool set = !kb_raw && tcgetattr(fd, &saved) == 0;
  if (set) {
    raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
  }
  char c = TF_EOF_CHAR;
  for (;;) {
    struct pollfd p = {fd, POLLIN, -1};
    if (poll(&p, 1, -1) < 0 && errno == EINTR) {
      if (ZAV_STOP_SIGNAL) {
        if (set) tcsetattr(fd, TCSANOW, &saved);
        ZAV_SIGNAL_END();
      }
      continue;
    }
    ssize_t n = ::read(fd, &c, 1);
    if (n == 1) break;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    c = TF_EOF_CHAR;
    break;
  }
  if (set) tcsetattr(fd, TCSANOW, &saved);
  if (own) ::close(fd);
  return c;
}

void INIT_KBCATCH() {
  if (kb_depth++ > 0) return;
  if (BATCHMODE || !have_terminal()) return;
  kb_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (kb_fd < 0) return;
  if (!in_foreground(kb_fd) || tcgetattr(kb_fd, &kb_saved) != 0) {
    ::close(kb_fd);
    kb_fd = -1;
    return;
  }
  struct termios raw = kb_saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // The signals that end the program restore the mode through the end hook.
  if (tcsetattr(kb_fd, TCSANOW, &raw) == 0) kb_raw = 1;
}

void DEINIT_KBCATCH() {
  if (kb_depth == 0 || --kb_depth > 0) return;
  if (kb_fd < 0) return;
  restore_terminal();
  ::close(kb_fd);
  kb_fd = -1;
}

// Polled by the solvers between iterations. In batch mode, and when the
// program has no terminal, it is false at once. Otherwise the answer is the
// inspector's single-step request or a waiting key; every waiting key is
// read and dropped, so keys typed ahead give one true answer.
bool IS_KEYPRESSED() {
  ZAV_POLL_SIGNAL();  // every solver polls here between iterations
  if (BATCHMODE) return false;
  if (!have_terminal()) return false;
  bool answer = USERDEBUG;
  if (drain_keys()) answer = true;
  return answer;
}

// ================================================================ clock

void GETDATEZAV(uint16_t& y, uint16_t& m, uint16_t& d) {
  CLOCK_READING r = read_clock();
  y = r.y; m = r.mo; d = r.d;
}

void GETTIMEZAV(uint16_t& h, uint16_t& m, uint16_t& s, uint16_t& hs) {
  CLOCK_READING r = read_clock();
  h = r.h; m = r.mi; s = r.s; hs = r.hs;
}

void GETDATETIMEZAV(uint16_t& y, uint16_t& mo, uint16_t& d, uint16_t& h, uint16_t& mi,
                    uint16_t& s, uint16_t& hs) {
  CLOCK_READING r = read_clock();
  y = r.y; mo = r.mo; d = r.d; h = r.h; mi = r.mi; s = r.s; hs = r.hs;
}

// The time of day in hundredths of a second: it changes with every
// hundredth and repeats only from day to day.
int32_t CLOCKSEED() {
  CLOCK_READING r = read_clock();
  return ((int32_t(r.h) * 60 + r.mi) * 60 + r.s) * 100 + r.hs;
}

void ZAV_SLEEP(int32_t ms) {
  if (ms <= 0) return;
  // Waits in slices against a deadline, so a signal that interrupts a slice
  // (and is not an end signal) does not lengthen the sleep.
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long double deadline = now.tv_sec + now.tv_nsec / 1e9L + ms / 1000.0L;
  for (;;) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    long double left = deadline - (now.tv_sec + now.tv_nsec / 1e9L);
    if (left <= 0) return;
    int slice = left > 1000.0L ? 1000000 : int(left * 1000.0L) + 1;
    ZAV_POLL_WAIT(nullptr, 0, slice);
  }
}

double OSVERSION() {
  struct utsname u;
  if (uname(&u) != 0) return 0.0;
  int major = 0, minor = 0;
  std::sscanf(u.release, "%d.%d", &major, &minor);
  return double(major) + double(minor);
}

// ================================================================ processes

uint16_t DOCOMMAND(std::string_view command, std::string_view params) {
  if (command.empty()) {
    // The command interpreter, without parameters.
    MSTRING spec = GETENVZAV("COMSPEC");
    std::string shell = spec.empty() ? "/bin/sh" : std::string(spec.view());
    std::string path = shell;
    if (shell.find('/') == std::string::npos) path = search_path(shell);
    if (path.empty()) return 2;
    return run_program(path, {shell});
  }
  std::string path;
  if (command.find('/') != std::string_view::npos) {
    if (EXISTS(command)) path = command;
  } else {
    path = search_path(command);
  }
  if (path.empty()) return 2;
  if (DEBUG_X) {
    MSTRING line = MSTRING("Executing command >") + command + "< with params >" + params + "<";
    stdout_line(line);
  }
  std::vector<std::string> words = split_params(params);
  words.insert(words.begin(), std::string(command));
  return run_program(path, words);
}

void* LARGE_ROOM(void* old, size_t bytes, size_t huge_from) {
  constexpr uintptr_t HUGE = uintptr_t(1) << 21;
  const bool huge = bytes >= HUGE && bytes >= huge_from;
  void* p = old == nullptr && huge ? std::aligned_alloc(HUGE, (bytes + HUGE - 1) & ~(HUGE - 1))
                                   : std::realloc(old, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (p != nullptr && huge) {
    const uintptr_t lo = (uintptr_t(p) + HUGE - 1) & ~(HUGE - 1);
    const uintptr_t hi = (uintptr_t(p) + bytes) & ~(HUGE - 1);
    if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
  }
#endif
  return p;
}

int32_t ZAV_GETPID() { return int32_t(getpid()); }
int32_t ZAV_GETPPID() { return int32_t(getppid()); }
int32_t GETMAXCHILDREN() { return 1; }
int32_t ZAV_FORK() { return 0; }
int32_t ZAV_WAITPID(int32_t, int32_t&, int32_t) { return -1; }
MSTRING ZAV_GETLINUXERRORSTR() { return MSTRING("Unknown error"); }

void SET_PARAMS(int argc, char** argv) {
  param_argc = argc;
  param_argv = argv;
}

// Every argument is kept: the driver's argument indexes are 32 bits wide.
int32_t PARAMCOUNT() { return param_argc > 0 ? param_argc - 1 : 0; }

MSTRING PARAMSTR(int32_t i) { return MSTRING(PARAMTEXT(i)); }

std::string_view PARAMTEXT(int32_t i) {
  if (i < 0 || i > PARAMCOUNT() || !param_argv || !param_argv[i]) return std::string_view();
  return std::string_view(param_argv[i]);
}

// ================================================================ errors, start file

MSTRING ERROR_STR(int32_t code) {
  struct ROW { int32_t code; const char* text; };
  static const ROW TABLE[] = {
      {2, "File was not found"},
      {3, "Path was not found"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {6, "Invalid file reference"},
      {12, "Invalid file reference"},
      {8, "Not enough memory"},
      {10, "Invalid environment"},
      {15, "Invalid drive letter"},
      {16, "Can't remove current directory"},
      {17, "Can't rename files across drives"},
      {32, "File is being written by another process"},
      {100, "Disk read error"},
      {101, "Disk write error"},
      {102, "File not assigned"},
      {103, "File is not open"},
      {104, "File not open for reading"},
      {105, "File not open for writing"},
      {106, "reading a bad number"},
      {150, "Disk is write-protected"},
      {151, "Unknown device"},
      {152, "Disk drive is not ready"},
      {158, "Unknown media"},
      {160, "The printer is out of paper"},
      {161, "Error trying to write to the output device"},
      {162, "Error trying to read an input device"},
      {163, "A hardware failure occured"},
  };
  for (const ROW& r : TABLE)
    if (r.code == code) return MSTRING(r.text);
  MSTRING digits = decimal_text(code);
  if (code == 155 || code == 156 || code == 157 || code == 159)
    return MSTRING("Disk sector, seek or crc error (") + digits + ")";
  return MSTRING("An error has occurred (") + digits + ")";
}

MSTRING GETSTARTNAME(std::string_view fname, int32_t run, int32_t model) {
  size_t b = name_start(fname);
  size_t e = ext_start(fname);
  std::string_view dir = fname.substr(0, b);
  std::string_view base = fname.substr(b, (e == std::string_view::npos ? fname.size() : e) - b);
  MSTRING suffix = MSTRING("_") + decimal_text(model);
  MSTRING ext = MSTRING(".") + decimal_text(run);
  if (OSSEP == '\\') {
    int keep = 8 - suffix.length();
    if (keep < 0) keep = 0;
    if (base.size() > size_t(keep)) base = base.substr(0, keep);
  }
  return MSTRING(dir) + base + suffix + ext;
}

// ================================================================ life cycle

void INIT_HARDWARE() {
  OS = "Linux";
  OSSEP = '/';
#if defined(__clang__)
  COMPILER = "Clang";
#elif defined(__GNUC__)
  COMPILER = "GCC";
#else
  COMPILER = "C++";
#endif
  GNUPLOTNAME = "gnuplot";
  ZAV_AT_END(flush_hook);
  ZAV_AT_END(terminal_hook);
  init_end_signals();
}

void DEINIT_HARDWARE() {}

void ZAV_INIT_TRAPS() {
  hold_standard_files();
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = fpe_handler;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
  std::set_new_handler(no_memory);
  math_context_on = true;
  init_stack_fault();
}

// Ends the program after a fault: one line naming it on standard error, the
// terminal restored, every open file flushed, status ZAV_FAULT_STATUS.
void ZAV_RUNFAULT(ZAV_FAULT fault) {
  // The traps stay off while the end hooks format and flush.
  fedisableexcept(FE_ALL_EXCEPT);
  restore_terminal();
  const char* msg = fault_text(fault);
  TF_FLUSH_ALL_QUIET();
  ssize_t w = ::write(2, msg, std::strlen(msg));
  (void)w;
  if (is_fp_fault(fault)) write_run_context();
  ZAV_END(ZAV_FAULT_STATUS);
}

// The same line after a math error met inside a fit ("Bad arg to: POWER"),
// on standard output after the error's own line.
void ZAV_MATH_RUN_CONTEXT() {
  if (!math_context_on) return;
  fault_line l;
  if (!run_context_line(l)) return;
  (void)std::fwrite(l.buf, 1, l.n, stdout);
}

ZAV_RUN_CONTEXT* ZAV_SET_RUN_CONTEXT(ZAV_RUN_CONTEXT* ctx) {
  ZAV_RUN_CONTEXT* before = run_context;
  if (ctx != nullptr) ctx->OWNER = int32_t(getpid());
  run_context = ctx;
  return before;
}

void ZAV_REPLAYED_FAULT_END(std::string_view text) {
  fedisableexcept(FE_ALL_EXCEPT);
  for (ZAV_FAULT f : {FAULT_FP_DIVZERO, FAULT_FP_INVALID, FAULT_FP_OVERFLOW, FAULT_FP_OTHER}) {
    const char* line = fault_text(f);
    if (text.substr(0, std::strlen(line)) == std::string_view(line)) {
      write_run_context();
      break;
    }
  }
  ZAV_END(ZAV_FAULT_STATUS);
}

// Ends the program after a failed write: "Run-time fault: writing <file>:
// <the system's reason>" on standard error, status ZAV_FAULT_STATUS. The
// other files are flushed without a further test. A write into a pipe whose
// reader has gone (zav prog | head) ends the program by SIGPIPE after the
// same message and flush, so the shell's status says the pipe closed (141).
void ZAV_WRITEFAULT(std::string_view file, int err) {
  static bool reported = false;  // the end hook's flush may meet the same failure
  static bool pipe_closed = false;
  fedisableexcept(FE_ALL_EXCEPT);
  restore_terminal();
  if (reported) {
    TF_FLUSH_ALL_QUIET();
    if (pipe_closed) ZAV_END_BY(SIGPIPE);
    ZAV_END(ZAV_FAULT_STATUS);
  }
  reported = true;
  pipe_closed = err == EPIPE;
  std::string line = "Run-time fault: writing ";
  if (file.empty()) line += "standard output";
  else line.append(file);
  line += ": ";
  line += std::strerror(err ? err : EIO);
  line += '\n';
  ssize_t w = ::write(2, line.data(), line.size());
  (void)w;
  TF_FLUSH_ALL_QUIET();
  if (pipe_closed) ZAV_END_BY(SIGPIPE);
  ZAV_END(ZAV_FAULT_STATUS);
}
