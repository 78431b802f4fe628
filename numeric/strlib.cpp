// strlib: text helpers, the error position and the error-position file (see
// strlib.h). Every routine builds its result in a fresh MSTRING and leaves its
// arguments alone.
#include "numeric/strlib.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/console.h"
#include "platform/zavend.h"

ERR_TYPE ERR;
bool ISAPP = false;
const char BASECHARS[37] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {
// WEEKDAYS[-7..7] and MONTHS_P[-12..12], stored from index 0.
const char* const weekdays_tab[15] = {
    "Saturday", "Friday", "Thursday", "Wednesday", "Tuesday", "Monday", "Sunday",
    "---", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const months_tab[25] = {
    "December", "November", "October", "September", "August", "July", "June",
    "May", "April", "March", "February", "January",
    "---", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
    "Nov", "Dec"};

// Decimal digits of n with a leading "-" (the smallest integer included).
MSTRING decimal(int64_t n) {
  char buf[24];
  int i = 23;
  buf[i] = 0;
  uint64_t m = n < 0 ? 0u - uint64_t(n) : uint64_t(n);
  do {
    buf[--i] = char('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) buf[--i] = '-';
  return MSTRING(buf + i);
}

MSTRING blanks_then(int count, const MSTRING& t) {
  MSTRING r;
  for (int i = 0; i < count; ++i) r += ' ';
  r += t;
  return r;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// The full path of a name: a relative name is put after the current
// directory, then "." and ".." parts and doubled separators are resolved by
// text, as the operating-system layer's expansion does.
MSTRING full_path(const MSTRING& name) {
  char joined[4096 + 256 + 2];
  size_t n = 0;
  if (name.length() == 0 || name[0] != '/') {
    if (!getcwd(joined, 4096)) joined[0] = 0;
    n = std::strlen(joined);
    joined[n++] = '/';
  }
  std::memcpy(joined + n, name.c_str(), size_t(name.length()));
  n += size_t(name.length());
  joined[n] = 0;
  // Resolve the parts into out, which always begins with "/".
  char out[sizeof joined];
  size_t o = 0;
  size_t i = 0;
  while (i < n) {
    while (i < n && joined[i] == '/') ++i;
    size_t start = i;
    while (i < n && joined[i] != '/') ++i;
    size_t len = i - start;
    if (len == 0 || (len == 1 && joined[start] == '.')) continue;
    if (len == 2 && joined[start] == '.' && joined[start + 1] == '.') {
      while (o > 0 && out[o - 1] != '/') --o;
      if (o > 0) --o;
      continue;
    }
    out[o++] = '/';
    std::memcpy(out + o, joined + start, len);
    o += len;
  }
  if (o == 0) out[o++] = '/';
  // A name that ended in a separator keeps it.
  if (n > 0 && joined[n - 1] == '/' && out[o - 1] != '/') out[o++] = '/';
  return MSTRING(std::string_view(out, o));
}
}  // namespace

const char* WEEKDAYS(int32_t i) { return (i >= -7 && i <= 7) ? weekdays_tab[i + 7] : weekdays_tab[7]; }
const char* MONTHS_P(int32_t i) { return (i >= -12 && i <= 12) ? months_tab[i + 12] : months_tab[12]; }

MSTRING MONTHNAME(int32_t n) { return MSTRING(MONTHS_P(n)); }
MSTRING WEEKDAYNAME(int32_t n) { return MSTRING(WEEKDAYS(n)); }

MSTRING INT2STR(int32_t n, int32_t width) {
  MSTRING d = decimal(n);
  int pad = width > MSTRING::CAP ? MSTRING::CAP - d.length() : width - d.length();
  return blanks_then(pad, d);
}

MSTRING DECIMAL_STR(int64_t n) { return decimal(n); }

MSTRING PADINT(int32_t n, int32_t width) {
  MSTRING d = INT2STR(n < 0 ? 0 : n, 1);
  MSTRING r;
  int w = width > MSTRING::CAP ? MSTRING::CAP : width;
  for (int i = d.length(); i < w; ++i) r += '0';
  r += d;
  return r;
}

MSTRING TOBASE(int32_t n, int32_t base) {
  if (base < 2 || base > 36) {
    MSTRING m("Can't convert a number to base ");
    m += INT2STR(base, 1);
    stdout_line(m);
    ZAV_END(ZAV_ERROR_STATUS);
  }
  // The magnitude is taken unsigned, so the smallest integer converts too.
  uint32_t m = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
  char buf[40];
  int i = 39;
  buf[i] = 0;
  do {
    buf[--i] = BASECHARS[m % uint32_t(base)];
    m /= uint32_t(base);
  } while (m != 0);
  if (n < 0) buf[--i] = '-';
  return MSTRING(buf + i);
}

MSTRING SECONDS2TIMESTR(int32_t s) {
  MSTRING r = PADINT(s / 3600, 2);
  r += ':';
  r += PADINT((s % 3600) / 60, 2);
  r += ':';
  r += PADINT(s % 60, 2);
  return r;
}

void STR_ERROR(const MSTRING& message) {
  stdout_write("Error (string lib): ");
  stdout_line(message);
  ERRAPP();
  ZAV_END(ZAV_ERROR_STATUS);
}

MSTRING I_NAME(const MSTRING& name, int32_t n) {
  MSTRING r = name;
  r += '.';
  r += decimal(n);
  return r;
}

MSTRING BOOLTOSTR(bool b) { return MSTRING(b ? "TRUE" : "FALSE"); }

MSTRING SUBSTRING(const MSTRING& text, int32_t pos, int32_t count) {
  if (pos < 1) pos = 1;
  if (count < 0) count = 0;
  if (pos > text.length()) return MSTRING();
  int64_t avail = int64_t(text.length()) - pos + 1;
  int64_t take = count < avail ? count : avail;
  return MSTRING(std::string_view(text.c_str() + pos - 1, size_t(take)));
}

MSTRING LEFTSTRING(const MSTRING& text, int32_t n) { return SUBSTRING(text, 1, n); }

MSTRING RIGHTSTRING(const MSTRING& text, int32_t n) {
  int64_t start = int64_t(text.length()) - n + 1;
  if (start < 1) start = 1;
  if (start > MSTRING::CAP + 1) start = MSTRING::CAP + 1;
  return SUBSTRING(text, int32_t(start), n);
}

MSTRING TRIML(const MSTRING& text) {
  int i = 0;
  while (i < text.length() && text[i] == ' ') ++i;
  return MSTRING(std::string_view(text.c_str() + i, size_t(text.length() - i)));
}

MSTRING TRIMR(const MSTRING& text) {
  int n = text.length();
  while (n > 0 && text[n - 1] == ' ') --n;
  return MSTRING(std::string_view(text.c_str(), size_t(n)));
}

MSTRING TRIM(const MSTRING& text) { return TRIML(TRIMR(text)); }

MSTRING TOLOWER(const MSTRING& text) {
  MSTRING r = text;
  for (int i = 0; i < r.length(); ++i) r[i] = lower(r[i]);
  return r;
}

MSTRING TOUPPER(const MSTRING& text) {
  MSTRING r = text;
  for (int i = 0; i < r.length(); ++i) r[i] = upper(r[i]);
  return r;
}

// Setting bit 0x20 folds letter case, and pairs such as "[" "{" with it.
bool TEXTMATCH(const MSTRING& a, const MSTRING& b) {
  if (a.length() != b.length()) return false;
  for (int i = 0; i < a.length(); ++i)
    if ((uint8_t(a[i]) | 0x20) != (uint8_t(b[i]) | 0x20)) return false;
  return true;
}

bool MATCH_STRING(const MSTRING& FINDME, const MSTRING& SEARCHME, bool partial) {
  if (!partial) return TEXTMATCH(FINDME, SEARCHME);
  if (FINDME.empty()) return true;
  MSTRING f = TOUPPER(FINDME);
  MSTRING s = TOUPPER(SEARCHME);
  return s.view().find(f.view()) != std::string_view::npos;
}

MSTRING CONCAT(const MSTRING& a, const MSTRING& b) { return a + b; }
MSTRING SMIN(const MSTRING& a, const MSTRING& b) { return a < b ? a : b; }
MSTRING SMAX(const MSTRING& a, const MSTRING& b) { return (a < b || a == b) ? b : a; }
char CHMIN(char a, char b) { return uint8_t(a) <= uint8_t(b) ? a : b; }
char CHMAX(char a, char b) { return uint8_t(a) >= uint8_t(b) ? a : b; }

char I2CH(int32_t n) {
  if (n < 0 || n > 255) STR_ERROR("value out of range for conversion to a character");
  return char(uint8_t(n));
}

MSTRING STRIPEXTENSION(const MSTRING& name) {
  for (int i = name.length() - 1; i >= 0; --i)
    if (name[i] == '.') return MSTRING(std::string_view(name.c_str(), size_t(i)));
  return name;
}

MSTRING CHANGEEXTENSION(const MSTRING& name, const MSTRING& ext) {
  MSTRING r = STRIPEXTENSION(name);
  if (ext.empty() || ext[0] != '.') r += '.';
  r += ext;
  return r;
}

// Writes the error position for an editor: the source's full path, then line
// and column. A source whose own name ends in .erk is never overwritten.
void ERRAPP() {
  if (!ISAPP || ERR.NAME.empty()) return;
  MSTRING target = CHANGEEXTENSION(ERR.NAME, ".erk");
  if (target == ERR.NAME) return;
  std::FILE* f = std::fopen(target.c_str(), "w");
  bool ok = f != nullptr;
  if (ok) {
    MSTRING path = full_path(ERR.NAME);
    ok = std::fprintf(f, "%s\n%d %d\n", path.c_str(), int(ERR.LINE), int(ERR.COL)) > 0;
    ok = (std::fclose(f) == 0) && ok;
  }
  if (!ok) {
    // No test of its own: the run ends as on any untested file error.
    stdout_flush();
    std::fprintf(stderr, "Runtime error: cannot write %s: %s\n", target.c_str(), std::strerror(errno));
    ZAV_END(ZAV_ERROR_STATUS);
  }
}
