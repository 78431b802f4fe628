// mathlib: VALNUM, the one reader of number literals: the scanner, the data
// reader, READ, the command line and the solver inspector all read numbers
// through it. Besides integers and reals it reads SI and binary-prefix
// suffixes, percent, imaginary numbers, numbers in bases 2..36, roman
// numerals, times of day, degrees/minutes/seconds, mixed fractions and dates
// (as Julian day numbers). It never ends the run: a text that is no literal
// gives OK false. It allocates nothing.
#include <charconv>

#include "numeric/mathlib.h"

namespace {
constexpr uint8_t MICRO = 0xE6;   // code page 437 micro sign
constexpr uint8_t DEGREE = 0xF8;  // code page 437 degree sign

struct cursor {
  const char* s;
  int len;
  int p;
  bool at_end() const { return p >= len; }
  uint8_t ch() const { return p < len ? uint8_t(s[p]) : 0; }
  uint8_t ch_at(int i) const { return i < len ? uint8_t(s[i]) : 0; }
};

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
char LOWERSTR(uint8_t c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); }

struct number {
  bool point = false;  // had a decimal point: a real, N not set
  int32_t n = -1;
  double x = 0;
};

// GETNUMB: an optional "-" (where allowed, and only with a character after
// it), one or more digits, then optionally "." and more digits. Without a
// point the value must fit 32 bits; with one it is read as a double.
bool GETNUMB(cursor& c, bool sign_allowed, bool point_allowed, number& out) {
  int start = c.p;
  bool neg = false;
  if (sign_allowed && c.ch() == '-' && c.p + 1 < c.len) {
    neg = true;
    ++c.p;
  }
  if (!is_digit(c.ch())) return false;
  int64_t v = 0;
  bool too_big = false;
  while (is_digit(c.ch())) {
    if (!too_big) {
      v = v * 10 + (c.ch() - '0');
      if (v > 2147483648LL) too_big = true;
    }
    ++c.p;
  }
  if (point_allowed && c.ch() == '.') {
    ++c.p;
    while (is_digit(c.ch())) ++c.p;
    // The text of the number is digits, one point and a sign only.
    double x = 0;
    auto r = std::from_chars(c.s + start, c.s + c.p, x, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != c.s + c.p) return false;
    out.point = true;
    out.x = x;
    return true;
  }
  if (too_big || v > (neg ? 2147483648LL : 2147483647LL)) return false;
  out.point = false;
  out.n = int32_t(neg ? -v : v);
  out.x = double(out.n);
  return true;
}

// GETINT: GETNUMB without the point part.
bool GETINT(cursor& c, bool sign_allowed, int32_t& v) {
  number num;
  if (!GETNUMB(c, sign_allowed, false, num)) return false;
  v = num.n;
  return true;
}

int32_t ROMANVALOF(uint8_t c) {
  switch (LOWERSTR(c)) {
    case 'i': return 1;
    case 'v': return 5;
    case 'x': return 10;
    case 'l': return 50;
    case 'c': return 100;
    case 'd': return 500;
    case 'm': return 1000;
    default: return 0;
  }
}
bool AFIVE(uint8_t c) {
  char l = LOWERSTR(c);
  return l == 'v' || l == 'l' || l == 'd';
}

// ROMAN2INT: read from the right keeping the largest digit seen; a digit at
// least as large is added, a smaller one subtracted, which fails for V, L, D
// and for a digit more than ten times smaller than the largest.
bool ROMAN2INT(const char* s, int len, int32_t& v) {
  if (len <= 0) return false;
  int32_t total = 0, largest = 0;
  for (int i = len - 1; i >= 0; --i) {
    int32_t d = ROMANVALOF(uint8_t(s[i]));
    if (d == 0) return false;
    if (d >= largest) {
      total += d;
      largest = d;
    } else {
      if (AFIVE(uint8_t(s[i])) || largest / d > 10) return false;
      total -= d;
    }
  }
  v = total;
  return true;
}

// BASE2INT: digits 0-9 and A-Z in either case, each below the base; the
// value must stay within the 32-bit range, as decimal integers must.
bool BASE2INT(const char* s, int len, int32_t base, bool neg, int32_t& v) {
  if (base < 2 || base > 36) return false;
  int64_t total = 0;
  for (int i = 0; i < len; ++i) {
    uint8_t c = uint8_t(s[i]);
    int32_t d;
    if (is_digit(c)) d = c - '0';
    else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
    else return false;
    if (d >= base) return false;
    total = total * base + d;
    if (total > 2147483648LL) return false;
  }
  if (total > (neg ? 2147483648LL : 2147483647LL)) return false;
  v = int32_t(neg ? -total : total);
  return true;
}

// GETDEGREEFIELDS: skip the mark at p; an unsigned number followed by mark1
// (a number with a point must then end the text); with mark2 "0" nothing
// more may follow, otherwise a second unsigned number followed by mark2 as
// the last character. Absent fields are 0.
bool GETDEGREEFIELDS(cursor& c, double& first, double& second, char mark1, char mark2) {
  first = second = 0;
  ++c.p;
  number a;
  if (!GETNUMB(c, false, true, a)) return false;
  if (c.ch() != uint8_t(mark1) || c.at_end()) return false;
  ++c.p;
  first = a.point ? a.x : double(a.n);
  if (a.point && !c.at_end()) return false;
  if (mark2 == '0') return c.at_end();
  if (c.at_end()) return true;
  number b;
  if (!GETNUMB(c, false, true, b)) return false;
  if (c.ch() != uint8_t(mark2) || c.p + 1 != c.len) return false;
  ++c.p;
  second = b.point ? b.x : double(b.n);
  return true;
}

// GETDATEFIELDS: after the first field's letter, two more fields, each an
// unsigned integer and its letter; the letters d, m, y each once, the last
// letter ending the text.
bool GETDATEFIELDS(cursor& c, int32_t first, char first_letter, int32_t& day, int32_t& month, int32_t& year) {
  int32_t v[3] = {0, 0, 0};  // day, month, year
  bool seen[3] = {false, false, false};
  auto put = [&](char letter, int32_t value) {
    int k = letter == 'd' ? 0 : (letter == 'm' ? 1 : (letter == 'y' ? 2 : -1));
    if (k < 0 || seen[k]) return false;
    seen[k] = true;
    v[k] = value;
    return true;
  };
  if (!put(first_letter, first)) return false;
  ++c.p;
  if (c.len - c.p < 4) return false;
  for (int field = 0; field < 2; ++field) {
    int32_t value;
    if (!GETINT(c, false, value) || c.at_end()) return false;
    if (!put(LOWERSTR(c.ch()), value)) return false;
    ++c.p;
    if (field == 0 && c.at_end()) return false;
  }
  if (!c.at_end()) return false;
  day = v[0];
  month = v[1];
  year = v[2];
  return true;
}

// x times 10^e, or false when the result would overflow a double (the
// literal is then bad instead of a fault).
bool scale_by_ten(double& x, int32_t e) {
  if (x == 0) return true;
  constexpr double BIG = 1.7976931348623157e308;
  double ax = x < 0 ? -x : x;
  int64_t rest = e;
  while (rest > 300) {
    if (ax > BIG / 1e300) return false;
    ax *= 1e300;
    x *= 1e300;
    rest -= 300;
  }
  double p = PWR(10, double(rest));
  if (rest > 0 && ax > BIG / p) return false;
  x = p * x;
  return true;
}

// The time of day h:m or h:m:s with an optional am/pm, hours from the
// leading number; c is at the colon.
bool time_of_day(cursor& c, int32_t hours, double& x) {
  if (c.len - c.p - 1 < 2) return false;
  ++c.p;
  number m;
  if (!GETNUMB(c, false, true, m)) return false;
  double minutes = m.point ? m.x : double(m.n);
  double seconds = 0;
  if (!m.point && c.ch() == ':') {
    ++c.p;
    number s;
    if (!GETNUMB(c, false, true, s)) return false;
    seconds = s.point ? s.x : double(s.n);
  }
  int32_t h = hours;
  if (c.len - c.p == 2) {
    char a = LOWERSTR(c.ch()), b = LOWERSTR(c.ch_at(c.p + 1));
    if ((a != 'a' && a != 'p') || b != 'm') return false;
    c.p += 2;
    if (h > 12) return false;
    if (h == 12) h = 0;
    if (a == 'p') h += 12;
  }
  if (!c.at_end()) return false;
  if (h < 0 || h > 24) return false;
  if (h == 24) h = 0;
  if (minutes < 0 || minutes > 60 || seconds < 0 || seconds > 60) return false;
  bool ok = true;
  x = HMS(h, minutes, seconds, false, ok);
  return ok;
}
}  // namespace

void VALNUM(const MSTRING& S, int32_t& N, double& X, SCOMPLEX& C, NUM_TYPE& KIND, bool& OK) {
  KIND = IS_INT;
  OK = false;
  if (S.empty()) return;
  N = -1;
  cursor c{S.c_str(), S.length(), 0};
  bool neg = S[0] == '-';

  number lead;
  if (!GETNUMB(c, true, true, lead)) return;
  if (lead.point) {
    KIND = IS_REAL;
  } else {
    N = lead.n;
  }
  X = lead.x;
  OK = true;
  int rest = c.len - c.p;
  if (rest == 0) return;

  // Two-character suffixes: deca and the binary prefixes.
  if (rest == 2) {
    static const struct { char a, b; double factor; } pairs[] = {
        {'d', 'a', 10}, {'K', 'i', KKI}, {'M', 'i', MMI}, {'G', 'i', GGI},
        {'T', 'i', TTI}, {'P', 'i', PPI}, {'E', 'i', EEI}};
    for (const auto& pr : pairs) {
      if (c.ch() == uint8_t(pr.a) && c.ch_at(c.p + 1) == uint8_t(pr.b)) {
        X *= pr.factor;
        KIND = IS_REAL;
        return;
      }
    }
  }

  // One-character suffixes: SI prefixes, percent, i, angle marks.
  if (rest == 1) {
    KIND = IS_REAL;
    bool ok = true;
    switch (c.ch()) {
      case 'Y': X *= 1e24; break;
      case 'Z': X *= 1e21; break;
      case 'E': X *= 1e18; break;
      case 'P': X *= 1e15; break;
      case 'T': X *= 1e12; break;
      case 'G': X *= 1e9; break;
      case 'M': X *= 1e6; break;
      case 'k': X *= 1000; break;
      case 'h': X *= 100; break;
      case 'd': X /= 10; break;
      case 'c': case '%': X /= 100; break;
      case 'm': X /= 1000; break;
      case 'u': case MICRO: X /= 1e6; break;
      case 'n': X /= 1e9; break;
      case 'p': X /= 1e12; break;
      case 'f': X /= 1e15; break;
      case 'a': X /= 1e18; break;
      case 'z': X /= 1e21; break;
      case 'y': X /= 1e24; break;
      case 'i':
        KIND = IS_COMPLEX;
        C = CDEF(0, X);
        break;
      case '`': case DEGREE: X = HMS(X, 0, 0, true, ok); break;
      case '\'': X = HMS(0, X, 0, true, ok); break;
      case '"': X = HMS(0, 0, X, true, ok); break;
      default: ok = false; break;
    }
    OK = ok;
    return;
  }

  // Exponent, the only form a real leading number may take beyond a suffix.
  if (c.ch() == 'E' || c.ch() == 'e') {
    KIND = IS_REAL;
    ++c.p;
    int32_t e;
    if (!GETINT(c, true, e) || !scale_by_ten(X, e)) {
      OK = false;
      return;
    }
    if (c.ch() == 'i' && c.p + 1 == c.len) {
      ++c.p;
      KIND = IS_COMPLEX;
      C = CDEF(0, X);
    }
    OK = c.at_end();
    return;
  }
  if (lead.point) {
    OK = false;
    return;
  }

  uint8_t next = c.ch();
  const char* tail = c.s + c.p + 1;
  int tail_len = c.len - c.p - 1;

  // Based integers: base |N|, then its digits.
  if (next == 'X' || next == 'x') {
    int32_t base = N < 0 ? (N == -2147483647 - 1 ? 0 : -N) : N;
    int32_t v;
    if (!BASE2INT(tail, tail_len, base, neg, v)) {
      OK = false;
      return;
    }
    N = v;
    X = v;
    return;
  }

  // Roman numerals after a leading 0.
  if (next == 'R' || next == 'r') {
    int32_t v;
    if (N != 0 || !ROMAN2INT(tail, tail_len, v)) {
      OK = false;
      return;
    }
    N = neg ? -v : v;
    X = N;
    return;
  }

  // Dates with a month name: 15jan2010.
  if (rest >= 4 && !neg) {
    char l1 = LOWERSTR(next), l2 = LOWERSTR(c.ch_at(c.p + 1));
    const char* firsts = "adfjmnos";
    const char* seconds = "aceopu";
    bool f1 = false, f2 = false;
    for (const char* q = firsts; *q; ++q) f1 = f1 || *q == l1;
    for (const char* q = seconds; *q; ++q) f2 = f2 || *q == l2;
    if (f1 && f2) {
      OK = false;
      char m3[3] = {l1, l2, LOWERSTR(c.ch_at(c.p + 2))};
      int32_t month = 0;
      for (int k = 1; k <= 12; ++k)
        if (m3[0] == MONTHS[k][0] && m3[1] == MONTHS[k][1] && m3[2] == MONTHS[k][2]) month = k;
      if (month == 0) return;
      c.p += 3;
      int32_t year;
      if (!GETINT(c, false, year) || !c.at_end()) return;
      bool ok = true;
      int32_t jd = DMY2NDAYS(N, month, year, ok);
      if (!ok) return;
      N = jd;
      X = jd;
      OK = true;
      return;
    }
  }

  OK = false;
  switch (next) {
    case '\'': {  // arc minutes and seconds: N'x"
      double secs, unused;
      if (!GETDEGREEFIELDS(c, secs, unused, '"', '0')) return;
      bool ok = true;
      X = HMS(0, N, secs, true, ok);
      KIND = IS_REAL;
      OK = ok;
      return;
    }
    case ':': {
      double x;
      if (!time_of_day(c, N, x)) return;
      X = x;
      KIND = IS_REAL;
      OK = true;
      return;
    }
    case 'D': case 'd': case 'M': case 'm': case 'Y': case 'y': {
      int32_t day, month, year;
      if (!GETDATEFIELDS(c, N, LOWERSTR(next), day, month, year)) return;
      bool ok = true;
      int32_t jd = DMY2NDAYS(day, month, year, ok);
      if (!ok) return;
      N = jd;
      X = jd;
      OK = true;
      return;
    }
    case '_': {  // mixed fraction N_a/b
      ++c.p;
      int32_t a, b;
      if (!GETINT(c, false, a) || c.ch() != '/') return;
      ++c.p;
      if (c.at_end()) {  // nothing after the "/": N as an integer
        OK = true;
        return;
      }
      if (!GETINT(c, false, b) || !c.at_end() || b == 0) return;
      double f = double(a) / double(b);
      X = neg ? N - f : N + f;
      KIND = IS_REAL;
      OK = true;
      return;
    }
    case 'H': case 'h': case '`': case DEGREE: {  // hours or degrees N, mark, m', s"
      double m, s;
      if (!GETDEGREEFIELDS(c, m, s, '\'', '"')) return;
      bool ok = true;
      X = HMS(N, m, s, next == '`' || next == DEGREE, ok);
      KIND = IS_REAL;
      OK = ok;
      return;
    }
    default:
      return;
  }
}
