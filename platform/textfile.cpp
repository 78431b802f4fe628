// Text-file records over C streams (see textfile.h). Records bound to the
// standard files use stdin and stdout themselves, so everything written to
// standard output keeps its order and every record on standard input sees the
// same characters: their one look-ahead character is pushed back into the
// shared stream. A named file keeps its look-ahead in the record instead,
// which is cheaper per character (the data reader tests for the ends before
// each one). The console's writer (platform/console.h) is installed here, so
// its lines keep the order and the failure bookkeeping of OUTPUT's.
#include "platform/textfile.h"

#include "platform/hardware.h"
#include "platform/console.h"
#include "platform/zavend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

TEXT_FILE INPUT = {nullptr, TF_READING, TF_STD_IN, 0, MSTRING(), false};
TEXT_FILE OUTPUT = {nullptr, TF_WRITING, TF_STD_OUT, 0, MSTRING(), false};

namespace {

constexpr int IO_OK = 0;
constexpr int IO_NOT_FOUND = 2;
constexpr int IO_PATH_NOT_FOUND = 3;
constexpr int IO_TOO_MANY_FILES = 4;
constexpr int IO_ACCESS_DENIED = 5;
constexpr int IO_NO_MEMORY = 8;
constexpr int IO_READ_ERROR = 100;
constexpr int IO_WRITE_ERROR = 101;
constexpr int IO_NOT_OPEN = 103;
constexpr int IO_NOT_FOR_READING = 104;
constexpr int IO_NOT_FOR_WRITING = 105;

// The C stream a record reads or writes.
std::FILE* stream_of(const TEXT_FILE& f) {
  switch (f.STD) {
    case TF_STD_IN: return stdin;
    case TF_STD_OUT: return stdout;
    default: return static_cast<std::FILE*>(f.STREAM);
  }
}

int closed_failure_err = 0;  // the reason of the last failed write or close

// The I/O code of a failed open.
int open_error(int e) {
  switch (e) {
    case ENOENT: return IO_NOT_FOUND;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return IO_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return IO_TOO_MANY_FILES;
    case ENOMEM: return IO_NO_MEMORY;
    case ENOSPC: closed_failure_err = e; return IO_WRITE_ERROR;
    default: return IO_ACCESS_DENIED;  // EACCES, EPERM, EISDIR, EROFS, ...
  }
}

// Every stream open for writing, standard output first, with the system's
// reason for its first failed write. The shut-down flushes each one and names
// the first that fails; a failure the program's own I/O check has reported
// is not reported again (standard output excepted: the report went there).
struct append_sink;
struct out_stream {
  std::FILE* s;
  MSTRING name;
  int err;        // errno of the first failure; 0 while none
  bool reported;  // the program's own check has reported the failure
  int fd;         // the file's descriptor (fileno knows none of an appended file)
  append_sink* sink;  // an appended regular file's line gatherer; nil otherwise
};
std::vector<out_stream> out_streams;
out_stream* last_failed = nullptr;

out_stream* entry_of(std::FILE* s) {
  if (out_streams.empty()) out_streams.push_back({stdout, MSTRING(), 0, false, 1, nullptr});
  for (out_stream& o : out_streams)
    if (o.s == s) return &o;
  return nullptr;
}

// A write, flush or close of s failed: keeps the reason for the shut-down.
int write_failed(std::FILE* s) {
  int e = errno ? errno : EIO;
  if (out_stream* o = entry_of(s)) {
    if (o->err == 0) o->err = e;
    last_failed = o;
  }
  closed_failure_err = e;
  return IO_WRITE_ERROR;
}

void forget_stream(std::FILE* s) {
  last_failed = nullptr;
  for (size_t i = 1; i < out_streams.size(); ++i)
    if (out_streams[i].s == s) {
      out_streams.erase(out_streams.begin() + long(i));
      return;
    }
}

// An appended regular file is written in whole lines: the stream's bytes
// reach the file only up to the last line end, each batch of whole lines by
// one write on the O_APPEND descriptor, so lines of runs appending to one
// file at once interleave but never tear (a line longer than the stream's
// buffer is gathered here until its end comes). The unfinished last line is
// written when the program flushes the file, closes it or ends.
struct append_sink {
  int fd;
  int err;           // errno of the first failed write, kept for the close
  pid_t owner;       // the process whose unfinished line tail is
  std::string tail;  // the unfinished line
};

// A forked PDATA worker inherits the sink: the unfinished line it finds is
// its parent's, which the parent writes, so the worker starts without it.
void sink_adopt(append_sink* k) {
  const pid_t me = getpid();
  if (k->owner == me) return;
  k->owner = me;
  k->tail.clear();
}

// Writes n bytes with as many writes as a short one needs (a full disk);
// false with errno on a failure.
bool write_whole(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

// A failed write is kept: the close reports it too.
bool sink_failed(append_sink* k) {
  if (k->err == 0) k->err = errno ? errno : EIO;
  errno = k->err;
  return false;
}

ssize_t sink_write(void* cookie, const char* buf, size_t size) {
  append_sink* k = static_cast<append_sink*>(cookie);
  if (k->err != 0) return 0;
  sink_adopt(k);
  const void* nl = size ? memrchr(buf, '\n', size) : nullptr;
  if (nl == nullptr) {
    k->tail.append(buf, size);
    return ssize_t(size);
  }
  const size_t whole = size_t(static_cast<const char*>(nl) - buf) + 1;
  bool ok;
  if (k->tail.empty()) {
    ok = write_whole(k->fd, buf, whole);
  } else {
    k->tail.append(buf, whole);
    ok = write_whole(k->fd, k->tail.data(), k->tail.size());
    k->tail.clear();
  }
  if (!ok) return sink_failed(k), 0;  // the stream's error flag; errno says why
  k->tail.assign(buf + whole, size - whole);
  return ssize_t(size);
}

// Writes the unfinished line; false with errno on a failure.
bool sink_push(append_sink* k) {
  if (k->err != 0) return sink_failed(k);
  sink_adopt(k);
  if (k->tail.empty()) return true;
  bool ok = write_whole(k->fd, k->tail.data(), k->tail.size());
  k->tail.clear();
  return ok || sink_failed(k);
}

int sink_close(void* cookie) {
  append_sink* k = static_cast<append_sink*>(cookie);
  bool ok = sink_push(k);
  int e = errno;
  // Everything is written before the lock goes (see TF_CLOSE).
  flock(k->fd, LOCK_UN);
  if (::close(k->fd) != 0 && ok) ok = false, e = errno;
  delete k;
  errno = e;
  return ok ? 0 : -1;
}

// The stream of an appended regular file over fd; nil (fd left open) when
// there is no memory for it.
std::FILE* open_sink(int fd, append_sink*& sink) {
  sink = new (std::nothrow) append_sink{fd, 0, getpid(), std::string()};
  if (sink == nullptr) return nullptr;
  cookie_io_functions_t io = {nullptr, sink_write, nullptr, sink_close};
  std::FILE* s = fopencookie(sink, "w", io);
  if (s == nullptr) {
    delete sink;
    sink = nullptr;
  }
  return s;
}

// Flushes s and, for an appended file, its unfinished line; false on a
// failure (errno says why).
bool flush_whole(std::FILE* s) {
  errno = 0;
  if (std::fflush(s) != 0 || std::ferror(s)) return false;
  out_stream* o = entry_of(s);
  if (o == nullptr || o->sink == nullptr) return true;
  return sink_push(o->sink);
}

// Standard input, and a named pipe or device, is read only after poll says
// it is ready, so a signal that ends the program is noticed while the
// program waits for input (reads restart after a signal; poll does not).
// Only an empty stdio buffer waits.
bool buffer_empty(std::FILE* s) {
#ifdef __GLIBC__
  return s->_IO_read_ptr >= s->_IO_read_end;
#else
  (void)s;
  return true;
#endif
}

void wait_for_fd(int fd) {
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    if (ZAV_POLL_WAIT(&p, 1, -1) >= 0 || errno != EINTR) return;
  }
}

void wait_for_stdin() {
  if (buffer_empty(stdin)) wait_for_fd(0);
}

// Before a named file's stdio buffer is filled again: the end flag is
// polled (a line or a field that never ends is still a loop that ends), and
// a pipe or device is waited for.
inline void before_refill(const TEXT_FILE& f, std::FILE* s) {
  if (!buffer_empty(s)) return;
  ZAV_POLL_SIGNAL();
  if (f.WAITS) wait_for_fd(fileno(s));
}

void set_err(int* err, int code) {
  if (err) *err = code;
}

// The readable stream of a record, or nil with the I/O code in *err.
std::FILE* reader(TEXT_FILE& f, int* err) {
  if (f.MODE == TF_CLOSED) { set_err(err, IO_NOT_OPEN); return nullptr; }
  if (f.MODE != TF_READING) { set_err(err, IO_NOT_FOR_READING); return nullptr; }
  set_err(err, IO_OK);
  return stream_of(f);
}

// The next character without taking it; EOF at the end (or on an error).
// A named file keeps it in the record; a standard stream gets it pushed back,
// so every record reading that stream sees it.
int peek(TEXT_FILE& f, std::FILE* s) {
  if (f.STD == TF_STD_NONE) {
    if (f.LOOK) return f.LOOK - 1;
    before_refill(f, s);
    int c = getc_unlocked(s);
    if (c != EOF) f.LOOK = uint16_t(c + 1);
    return c;
  }
  wait_for_stdin();
  int c = getc_unlocked(s);
  if (c != EOF) std::ungetc(c, s);
  return c;
}

int get(TEXT_FILE& f, std::FILE* s) {
  if (f.LOOK) {
    int c = f.LOOK - 1;
    f.LOOK = 0;
    return c;
  }
  if (f.STD == TF_STD_IN) wait_for_stdin();
  else before_refill(f, s);
  return getc_unlocked(s);
}

// Takes one character; a CR LF pair is taken whole and yields LF.
int take(TEXT_FILE& f, std::FILE* s) {
  int c = get(f, s);
  if (c == '\r' && peek(f, s) == '\n') return get(f, s);
  return c;
}

void read_failed(std::FILE* s, int* err) {
  if (std::ferror(s)) set_err(err, IO_READ_ERROR);
}

}  // namespace

bool TF_IS_OPEN(const TEXT_FILE& f) { return f.MODE != TF_CLOSED; }

namespace {
// True when this program writes the file of fd already through another
// open (its own lock would stop it otherwise).
bool written_here(int fd) {
  struct stat a;
  if (fstat(fd, &a) != 0) return false;
  for (size_t i = 1; i < out_streams.size(); ++i) {
    struct stat b;
    if (fstat(out_streams[i].fd, &b) == 0 && b.st_dev == a.st_dev && b.st_ino == a.st_ino)
      return true;
  }
  return false;
}

// Takes the lock of a regular file opened for writing (exclusive) or
// appending (shared); false when another process holds one that excludes
// it. A file system without locks is written as before.
bool take_lock(int fd, bool whole) {
  if (written_here(fd)) return true;
  int r;
  while ((r = flock(fd, (whole ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0 && errno == EINTR) {
  }
  return r == 0 || errno != EWOULDBLOCK;
}
}  // namespace

int TF_ASSIGN_OPEN(TEXT_FILE& f, std::string_view name, TF_OPEN how) {
  if (f.MODE != TF_CLOSED) TF_CLOSE(f);
  f.NAME.assign(name);
  f.STREAM = nullptr;
  f.STD = TF_STD_NONE;
  f.LOOK = 0;
  f.WAITS = false;
  TF_MODE mode = how == TF_OPEN_READ ? TF_READING : TF_WRITING;
  if (name.empty()) {
    f.STD = how == TF_OPEN_READ ? TF_STD_IN : TF_STD_OUT;
    f.MODE = mode;
    return IO_OK;
  }
  MSTRING cname(name);  // NUL-terminated copy (names are at most 255 characters)
  // A file opened for writing is truncated only once it holds its lock.
  int flags = O_CLOEXEC | (how == TF_OPEN_READ    ? O_RDONLY
                           : how == TF_OPEN_WRITE ? O_WRONLY | O_CREAT
                                                  : O_WRONLY | O_CREAT | O_APPEND);
  errno = 0;
  int fd = ZAV_OPEN_WAIT(cname.c_str(), flags, 0666);
  if (fd < 0) return open_error(errno);
  struct stat st;
  bool regular = true;
  if (fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return IO_ACCESS_DENIED;
    }
    regular = S_ISREG(st.st_mode);
  }
  if (regular && how != TF_OPEN_READ) {
    if (!take_lock(fd, how == TF_OPEN_WRITE)) {
      ::close(fd);
      return TF_IO_LOCKED;
    }
    if (how == TF_OPEN_WRITE && ftruncate(fd, 0) != 0) {
      int e = errno;
      ::close(fd);
      return open_error(e);
    }
  }
  append_sink* sink = nullptr;
  std::FILE* s = regular && how == TF_OPEN_APPEND
                     ? open_sink(fd, sink)
                     : fdopen(fd, how == TF_OPEN_READ ? "rb" : (how == TF_OPEN_WRITE ? "wb" : "ab"));
  if (!s) {
    int e = errno ? errno : ENOMEM;
    ::close(fd);
    return open_error(e);
  }
  f.STREAM = s;
  f.MODE = mode;
  f.WAITS = !regular;
  if (mode == TF_WRITING) {
    entry_of(stdout);
    out_streams.push_back({s, MSTRING(name), 0, false, fd, sink});
  }
  return IO_OK;
}

int TF_CLOSE(TEXT_FILE& f) {
  if (f.MODE == TF_CLOSED) return IO_NOT_OPEN;
  int rc = IO_OK;
  if (f.STD == TF_STD_OUT) {
    if (std::fflush(stdout) != 0) rc = write_failed(stdout);
  } else if (f.STD == TF_STD_NONE && f.STREAM) {
    std::FILE* s = static_cast<std::FILE*>(f.STREAM);
    if (f.MODE == TF_WRITING) {
      // A failure met before (an unchecked write) is a failure of the close.
      out_stream* o = entry_of(s);
      int before = o ? o->err : 0;
      const int fd = o ? o->fd : fileno(s);
      const bool sink = o && o->sink;
      forget_stream(s);
      bool bad = std::ferror(s) != 0;
      errno = 0;
      // Everything is written before the lock goes: a forked worker that
      // still holds the descriptor keeps no lock for this program.
      if (std::fflush(s) != 0) bad = true;
      int e = errno;
      if (!sink) flock(fd, LOCK_UN);  // an appended file's sink lets it go at its close
      errno = 0;
      if (std::fclose(s) != 0) bad = true;
      if (e == 0) e = errno ? errno : (before ? before : EIO);
      if (bad) {
        errno = e;
        rc = IO_WRITE_ERROR;
        closed_failure_err = e;
      }
    } else if (std::fclose(s) != 0) {
      rc = IO_READ_ERROR;
    }
  }
  f.STREAM = nullptr;
  f.MODE = TF_CLOSED;
  f.STD = TF_STD_NONE;
  f.LOOK = 0;
  f.WAITS = false;
  return rc;
}

int TF_FLUSH(TEXT_FILE& f) {
  if (f.MODE == TF_CLOSED) return IO_NOT_OPEN;
  if (f.MODE != TF_WRITING) return IO_NOT_FOR_WRITING;
  std::FILE* s = stream_of(f);
  if (!flush_whole(s)) return write_failed(s);
  return IO_OK;
}

int TF_WRITE(TEXT_FILE& f, std::string_view s) {
  if (f.MODE == TF_CLOSED) return IO_NOT_OPEN;
  if (f.MODE != TF_WRITING) return IO_NOT_FOR_WRITING;
  std::FILE* st = stream_of(f);
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), st) != s.size()) return write_failed(st);
  return std::ferror(st) ? write_failed(st) : IO_OK;
}

int TF_WRITELN(TEXT_FILE& f, std::string_view s) {
  int rc = TF_WRITE(f, s);
  if (rc != IO_OK) return rc;
  std::FILE* st = stream_of(f);
  return std::putc('\n', st) == EOF ? write_failed(st) : IO_OK;
}

namespace {

// The console's writer (platform/console.h): through OUTPUT as TF_WRITE and
// TF_WRITELN write, or straight to standard output with a failure kept for
// the shut-down as theirs are.
int console_writer(console_route to, std::string_view s, bool line_end) {
  if (to == CONSOLE_VIA_OUTPUT) return line_end ? TF_WRITELN(OUTPUT, s) : TF_WRITE(OUTPUT, s);
  if (to == CONSOLE_FLUSH) {
    errno = 0;
    return std::fflush(stdout) != 0 || std::ferror(stdout) ? write_failed(stdout) : IO_OK;
  }
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), stdout) != s.size()) return write_failed(stdout);
  if (line_end && std::putc('\n', stdout) == EOF) return write_failed(stdout);
  return IO_OK;
}

[[maybe_unused]] const bool console_installed = (set_console_writer(console_writer), true);

}  // namespace

bool TF_EOF(TEXT_FILE& f, int* err) {
  std::FILE* s = reader(f, err);
  if (!s) return true;
  if (peek(f, s) != EOF) return false;
  read_failed(s, err);
  return true;
}

bool TF_EOLN(TEXT_FILE& f, int* err) {
  std::FILE* s = reader(f, err);
  if (!s) return true;
  int c = peek(f, s);
  if (c == EOF) read_failed(s, err);
  return c == EOF || c == '\n' || c == '\r';
}

char TF_READ_CHAR(TEXT_FILE& f, int* err) {
  std::FILE* s = reader(f, err);
  if (!s) return TF_EOF_CHAR;
  int c = take(f, s);
  if (c == EOF) {
    read_failed(s, err);
    return TF_EOF_CHAR;
  }
  return char(c);
}

namespace {
// Reads the rest of the line and its line end, keeping the characters in
// *line when it is given.
void read_rest_of_line(TEXT_FILE& f, MSTRING* line, int* err) {
  std::FILE* s = reader(f, err);
  if (!s) return;
  for (;;) {
    int c = take(f, s);
    if (c == EOF) { read_failed(s, err); return; }
    if (c == '\n' || c == '\r') return;
    if (line) *line += char(c);
  }
}
}  // namespace

void TF_READLN(TEXT_FILE& f, int* err) { read_rest_of_line(f, nullptr, err); }

bool TF_READ_LINE_PART(TEXT_FILE& f, char* buf, int cap, int& n, int* err) {
  n = 0;
  std::FILE* s = reader(f, err);
  if (!s) return true;
  while (n < cap) {
    int c = take(f, s);
    if (c == EOF) { read_failed(s, err); return true; }
    if (c == '\n' || c == '\r') return true;
    buf[n++] = char(c);
  }
  // A full piece: the line has ended only when its end comes next.
  int c = peek(f, s);
  if (c == EOF) { read_failed(s, err); return true; }
  if (c == '\n' || c == '\r') { take(f, s); return true; }
  return false;
}

void TF_READ_LINE(TEXT_FILE& f, MSTRING& line, int* err) {
  line.set_length(0);
  read_rest_of_line(f, &line, err);
}

size_t TF_READ_BLOCK(TEXT_FILE& f, char* buf, size_t cap, int* err) {
  std::FILE* s = reader(f, err);
  if (!s || cap == 0) return 0;
  size_t n = 0;
  if (f.LOOK) {
    buf[n++] = char(f.LOOK - 1);
    f.LOOK = 0;
  }
  ZAV_POLL_SIGNAL();
  if (f.STD == TF_STD_NONE && !f.WAITS) {
    n += std::fread(buf + n, 1, cap - n, s);
    read_failed(s, err);
    return n;
  }
  // A pipe, a device or standard input: what is buffered, else what one
  // read gives once poll says there is something (fread would wait for the
  // whole block).
  if (!buffer_empty(s)) {
#ifdef __GLIBC__
    size_t have = size_t(s->_IO_read_end - s->_IO_read_ptr);
    return n + std::fread(buf + n, 1, have < cap - n ? have : cap - n, s);
#endif
  }
  if (n > 0) return n;
  wait_for_fd(fileno(s));
  ssize_t r;
  while ((r = ::read(fileno(s), buf, cap)) < 0 && errno == EINTR) ZAV_POLL_SIGNAL();
  if (r < 0) {
    set_err(err, IO_READ_ERROR);
    return 0;
  }
  return size_t(r);
}

void TF_FLUSH_ALL() {
  entry_of(stdout);
  // Named files first: standard output may carry the report of a failure.
  for (size_t i = out_streams.size(); i-- > 0;) {
    out_stream& o = out_streams[i];
    if (!flush_whole(o.s)) {
      if (o.err == 0) o.err = errno ? errno : EIO;
      if (o.reported && o.s != stdout) continue;
      ZAV_WRITEFAULT(o.name, o.err);
    }
  }
}

void TF_FLUSH_ALL_QUIET() {
  // Nothing is reported, but each failure's reason is kept: the end that
  // follows names the real cause, not a bare "Input/output error".
  entry_of(stdout);
  for (out_stream& o : out_streams)
    if (!flush_whole(o.s) && o.err == 0) o.err = errno ? errno : EIO;
  std::fflush(nullptr);
}

void TF_NOTE_REPORTED() {
  if (last_failed) last_failed->reported = true;
}

int TF_LAST_WRITE_ERRNO() { return closed_failure_err; }
