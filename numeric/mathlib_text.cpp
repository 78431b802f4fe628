// mathlib: REALSTRING, the one formatter of real numbers, and the two number
// text forms it shares with CXSTRING and WRITE (fixed and scientific).
//
// Digits: a value is first taken to 15 significant decimal digits, rounded
// half up on its exact binary value; the fixed form then rounds those digits
// half up again at its last shown decimal, so a value shows as its 15-digit
// decimal reads (0.15 to one decimal is 0.2). Beyond the 15th significant
// digit every position shows "0". No routine here allocates.
#include <charconv>

#include "numeric/mathlib.h"

namespace {
constexpr int SIG = 15;

// The 15 significant digits of ax > 0 (finite) as values 0..9 and the
// decimal exponent of the first: ax ~ d0.d1d2... x 10^e10.
void digits15(double ax, int8_t dig[SIG], int& e10) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 29);
  // buf holds d.ddd...(29)e[+-]XX
  char raw[30];
  int nraw = 0;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') raw[nraw++] = *p;
  int ex = 0;
  bool neg = false;
  if (p < res.ptr) {
    ++p;
    if (*p == '-') neg = true;
    if (*p == '-' || *p == '+') ++p;
    for (; p < res.ptr; ++p) ex = ex * 10 + (*p - '0');
  }
  e10 = neg ? -ex : ex;
  for (int i = 0; i < SIG; ++i) dig[i] = int8_t(i < nraw ? raw[i] - '0' : 0);
  if (nraw > SIG && raw[SIG] >= '5') {
    int i = SIG - 1;
    while (i >= 0 && dig[i] == 9) dig[i--] = 0;
    if (i >= 0) {
      ++dig[i];
    } else {  // 9.99..95 becomes 1.00..0 one decade up
      dig[0] = 1;
      ++e10;
    }
  }
}

void pad_left(MSTRING& out, int width, const char* text, int len) {
  if (width > MSTRING::CAP) width = MSTRING::CAP + 1;
  for (int i = len; i < width; ++i) out += ' ';
  out += std::string_view(text, size_t(len));
}

void append_exponent(char* t, int& n, int e) {
  t[n++] = 'E';
  t[n++] = e < 0 ? '-' : '+';
  int m = e < 0 ? -e : e;
  char d[8];
  int k = 0;
  do { d[k++] = char('0' + m % 10); m /= 10; } while (m != 0);
  while (k < 3) d[k++] = '0';
  while (k > 0) t[n++] = d[--k];
}

// IEEE infinities (and NaN, which has no digits) format as the largest
// sentinel magnitude; REALSTRING deals with all three before it gets here.
double finite_or_sentinel(double x) {
  if (__builtin_isnan(x) || __builtin_isinf(x)) return __builtin_signbit(x) ? -NUMERICINFIN : NUMERICINFIN;
  return x;
}
}  // namespace

// Scientific form: sign or blank, one digit, ".", w - 8 more digits (15 in
// all at most), "E", exponent sign, at least three exponent digits.
MSTRING real_scientific_text(double x, int32_t w) {
  x = finite_or_sentinel(x);
  if (w < 9) w = 9;
  int n = w - 7;
  if (n > SIG) n = SIG;
  int8_t dig[SIG] = {0};
  int e10 = 0;
  double ax = x < 0 ? -x : x;
  if (ax > 0) digits15(ax, dig, e10);
  if (n < SIG && dig[n] >= 5) {
    int i = n - 1;
    while (i >= 0 && dig[i] == 9) dig[i--] = 0;
    if (i >= 0) {
      ++dig[i];
    } else {
      dig[0] = 1;
      ++e10;
    }
  }
  char t[40];
  int len = 0;
  t[len++] = x < 0 ? '-' : ' ';
  t[len++] = char('0' + dig[0]);
  t[len++] = '.';
  for (int i = 1; i < n; ++i) t[len++] = char('0' + dig[i]);
  append_exponent(t, len, e10);
  MSTRING out;
  pad_left(out, w, t, len);
  return out;
}

// Fixed form: "-" for a negative value, the integer digits (at least one),
// "." and d decimals when d > 0; right-aligned in w, never cut. Magnitudes of
// 10^36 and more take the scientific form.
MSTRING real_fixed_text(double x, int32_t w, int32_t d) {
  x = finite_or_sentinel(x);
  if (d < 0) d = 0;
  if (d > 15) d = 15;
  int8_t dig[SIG] = {0};
  int e10 = 0;
  double ax = x < 0 ? -x : x;
  if (ax > 0) {
    digits15(ax, dig, e10);
    if (e10 > 35) return real_scientific_text(x, w);
  }
  // Digit positions from 10^top down to 10^-d, one spare on top for a carry.
  // e10 <= 35 here, so at most 37 integer and 15 decimal positions.
  int top = (ax > 0 && e10 > 0) ? e10 : 0;
  int8_t pos[64];
  int npos = top + 1 + d + 1;  // index 0 is the spare 10^(top+1)
  auto digit_at = [&](int place) -> int8_t {  // the 15-digit value at 10^place
    int j = e10 - place;
    return (ax > 0 && j >= 0 && j < SIG) ? dig[j] : 0;
  };
  pos[0] = 0;
  for (int i = 1; i < npos; ++i) pos[i] = digit_at(top + 1 - i);
  if (digit_at(-d - 1) >= 5) {
    int i = npos - 1;
    while (pos[i] == 9) pos[i--] = 0;
    ++pos[i];
  }
  char t[80];
  int len = 0;
  if (x < 0) t[len++] = '-';
  int int_end = top + 2;  // positions [0, int_end) are the integer part
  int first = 0;
  while (first < int_end - 1 && pos[first] == 0) ++first;
  for (int i = first; i < int_end; ++i) t[len++] = char('0' + pos[i]);
  if (d > 0) {
    t[len++] = '.';
    for (int i = int_end; i < npos; ++i) t[len++] = char('0' + pos[i]);
  }
  MSTRING out;
  pad_left(out, w, t, len);
  return out;
}

namespace {
// "+oo", "-oo" or "NaN" with blanks up to |W| characters.
MSTRING symbol(const char* s, int32_t W) {
  int64_t w = W < 0 ? -int64_t(W) : int64_t(W);
  if (w > MSTRING::CAP) w = MSTRING::CAP;
  MSTRING out(s);
  for (int64_t i = 3; i < w; ++i) out += ' ';
  return out;
}
}  // namespace

MSTRING REALSTRING(double x, int32_t W, int32_t D) {
  if (ISINF(x)) {
    if (SYMBOLINFIN) return symbol("+oo", W);
    x = NUMERICINFIN;
  } else if (ISNEGINF(x)) {
    if (SYMBOLINFIN) return symbol("-oo", W);
    x = -NUMERICINFIN;
  } else if (ISNAN(x)) {
    return symbol("NaN", W);
  }
  if (W <= 0) {  // left-justified
    int64_t w = -int64_t(W);
    if (w > MSTRING::CAP) w = MSTRING::CAP;
    int64_t d = D < 0 ? -int64_t(D) : int64_t(D);
    MSTRING f = TRIML(real_fixed_text(x, int(w), d > 15 ? 15 : int(d)));
    while (f.length() < w) f += ' ';
    return f;
  }
  if (D <= 0) return real_fixed_text(x, W, D < -15 ? 15 : -D);
  double ax = x < 0 ? -x : x;
  if (ax <= ABSZERO) return real_fixed_text(0.0, W, W - 2);
  if (ax >= 1) {
    int32_t r = x < 0 ? 2 : 1;
    int32_t k = int32_t(masked_ln(ax) / LN10) + 1;
    if (k == W) --r;
    if (int64_t(W) - r >= k) return real_fixed_text(x, W, int(W - r - k > 15 ? 15 : W - r - k));
    return real_scientific_text(x, W > MSTRING::CAP ? MSTRING::CAP + 1 : W);
  }
  int32_t r = x < 0 ? 3 : 2;
  int32_t k = int32_t(masked_ln(ax) / LN10);
  if (int64_t(W) - r + k >= D) return real_fixed_text(x, W, int(W - r > 15 ? 15 : W - r));
  return real_scientific_text(x, W > MSTRING::CAP ? MSTRING::CAP + 1 : W);
}
