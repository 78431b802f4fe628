// Text-file records over C streams (see textfile.h). Records bound to the
// standard files use stdin and stdout themselves, so everything written to
// standard output keeps its order and every record on standard input sees the
// same characters: their one look-ahead character is pushed back into the
// shared stream. A named file keeps its look-ahead in the record instead,
// which is cheaper per character (the data reader tests for the ends before
// each one).
#include "front/textfile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

TEXT_FILE INPUT = {nullptr, TF_READING, TF_STD_IN, 0, MSTRING()};
TEXT_FILE OUTPUT = {nullptr, TF_WRITING, TF_STD_OUT, 0, MSTRING()};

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

// The I/O code of a failed open.
int open_error(int e) {
  switch (e) {
    case ENOENT: return IO_NOT_FOUND;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return IO_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return IO_TOO_MANY_FILES;
    case ENOMEM: return IO_NO_MEMORY;
    case ENOSPC: return IO_WRITE_ERROR;
    default: return IO_ACCESS_DENIED;  // EACCES, EPERM, EISDIR, EROFS, ...
  }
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
    int c = getc_unlocked(s);
    if (c != EOF) f.LOOK = uint16_t(c + 1);
    return c;
  }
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

int TF_ASSIGN_OPEN(TEXT_FILE& f, std::string_view name, TF_OPEN how) {
  if (f.MODE != TF_CLOSED) TF_CLOSE(f);
  f.NAME.assign(name);
  f.STREAM = nullptr;
  f.STD = TF_STD_NONE;
  f.LOOK = 0;
  TF_MODE mode = how == TF_OPEN_READ ? TF_READING : TF_WRITING;
  if (name.empty()) {
    f.STD = how == TF_OPEN_READ ? TF_STD_IN : TF_STD_OUT;
    f.MODE = mode;
    return IO_OK;
  }
  MSTRING cname(name);  // NUL-terminated copy (names are at most 255 characters)
  const char* fmode = how == TF_OPEN_READ ? "rb" : (how == TF_OPEN_WRITE ? "wb" : "ab");
  errno = 0;
  std::FILE* s = std::fopen(cname.c_str(), fmode);
  if (!s) return open_error(errno);
  struct stat st;
  if (fstat(fileno(s), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(s);
    return IO_ACCESS_DENIED;
  }
  f.STREAM = s;
  f.MODE = mode;
  return IO_OK;
}

int TF_CLOSE(TEXT_FILE& f) {
  if (f.MODE == TF_CLOSED) return IO_NOT_OPEN;
  int rc = IO_OK;
  if (f.STD == TF_STD_OUT) {
    if (std::fflush(stdout) != 0) rc = IO_WRITE_ERROR;
  } else if (f.STD == TF_STD_NONE && f.STREAM) {
    if (std::fclose(static_cast<std::FILE*>(f.STREAM)) != 0)
      rc = f.MODE == TF_WRITING ? IO_WRITE_ERROR : IO_READ_ERROR;
  }
  f.STREAM = nullptr;
  f.MODE = TF_CLOSED;
  f.STD = TF_STD_NONE;
  f.LOOK = 0;
  return rc;
}

int TF_FLUSH(TEXT_FILE& f) {
  if (f.MODE == TF_CLOSED) return IO_NOT_OPEN;
  if (f.MODE != TF_WRITING) return IO_NOT_FOR_WRITING;
  return std::fflush(stream_of(f)) == 0 ? IO_OK : IO_WRITE_ERROR;
}

int TF_WRITE(TEXT_FILE& f, std::string_view s) {
  if (f.MODE == TF_CLOSED) return IO_NOT_OPEN;
  if (f.MODE != TF_WRITING) return IO_NOT_FOR_WRITING;
  std::FILE* st = stream_of(f);
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), st) != s.size()) return IO_WRITE_ERROR;
  return std::ferror(st) ? IO_WRITE_ERROR : IO_OK;
}

int TF_WRITELN(TEXT_FILE& f, std::string_view s) {
  int rc = TF_WRITE(f, s);
  if (rc != IO_OK) return rc;
  return std::putc('\n', stream_of(f)) == EOF ? IO_WRITE_ERROR : IO_OK;
}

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

void TF_FLUSH_ALL() { std::fflush(nullptr); }
