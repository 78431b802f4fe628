// MSTRING: the text type of every routine that works on short texts (names,
// messages, number text). At most 255 characters; a concatenation or append
// that would be longer keeps its first 255. It never allocates, so it can be
// used on the hot paths. The bytes are kept NUL-terminated for C calls.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

struct MSTRING {
  static constexpr int CAP = 255;
  uint8_t len = 0;
  char s[CAP + 1] = {0};

  MSTRING() = default;
  MSTRING(const char* t) { assign(t ? std::string_view(t) : std::string_view()); }
  MSTRING(std::string_view t) { assign(t); }
  MSTRING(char c) { s[0] = c; s[1] = 0; len = 1; }

  void assign(std::string_view t) {
    size_t n = t.size() > CAP ? CAP : t.size();
    if (n) std::memcpy(s, t.data(), n);  // an empty view may carry a null pointer
    len = uint8_t(n);
    s[len] = 0;
  }
  // Appends as much of t as fits in 255 characters.
  MSTRING& operator+=(std::string_view t) {
    size_t room = CAP - len;
    size_t n = t.size() > room ? room : t.size();
    if (n) std::memcpy(s + len, t.data(), n);
    len = uint8_t(len + n);
    s[len] = 0;
    return *this;
  }
  MSTRING& operator+=(const MSTRING& t) { return *this += t.view(); }
  MSTRING& operator+=(const char* t) { return *this += std::string_view(t); }
  MSTRING& operator+=(char c) {
    if (len < CAP) { s[len++] = c; s[len] = 0; }
    return *this;
  }
  int length() const { return len; }
  bool empty() const { return len == 0; }
  const char* c_str() const { return s; }
  std::string_view view() const { return std::string_view(s, len); }
  operator std::string_view() const { return view(); }
  // 1-based character access, as the language indexes texts.
  char at1(int i) const { return (i >= 1 && i <= len) ? s[i - 1] : '\0'; }
  char operator[](int i) const { return s[i]; }
  char& operator[](int i) { return s[i]; }
  void set_length(int n) {
    len = uint8_t(n < 0 ? 0 : (n > CAP ? CAP : n));
    s[len] = 0;
  }
};

inline MSTRING operator+(MSTRING a, std::string_view b) { a += b; return a; }
inline MSTRING operator+(MSTRING a, const MSTRING& b) { a += b.view(); return a; }
inline MSTRING operator+(MSTRING a, const char* b) { a += b; return a; }
inline MSTRING operator+(MSTRING a, char b) { a += b; return a; }
inline MSTRING operator+(const char* a, const MSTRING& b) { MSTRING r(a); r += b.view(); return r; }
inline bool operator==(const MSTRING& a, const MSTRING& b) { return a.view() == b.view(); }
inline bool operator==(const MSTRING& a, const char* b) { return a.view() == std::string_view(b); }
inline bool operator!=(const MSTRING& a, const MSTRING& b) { return !(a == b); }
// Byte-wise ordinal comparison; a proper prefix compares below.
inline bool operator<(const MSTRING& a, const MSTRING& b) {
  return std::string_view(a.s, a.len).compare(std::string_view(b.s, b.len)) < 0;
}
