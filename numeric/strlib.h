// strlib: the small text routines every module uses (day and month names,
// integers as text, trims, case, substrings, keyword matching, file-name
// extensions), the process-wide error position ERR that the fatal-error
// reporters read, and ERRAPP, which writes that position to the .erk file an
// editor reads. Every text is an MSTRING (at most 255 characters, cut on
// overflow, never allocating). Calls nothing of the program's own but the
// platform's console and end routine.
#pragma once
#include <cstdint>

#include "platform/mstring.h"

// The current error position: source file being read, line (0 = none) and
// column. The source reader and statement execution set it; the fatal-error
// reporters read it.
struct ERR_TYPE {
  MSTRING NAME;
  int32_t LINE = 0;
  int32_t COL = 0;
};
extern ERR_TYPE ERR;

// Set by the command-line option -af: ERRAPP writes the error-position file.
extern bool ISAPP;

// Digit characters of TOBASE: digit value v is BASECHARS[v].
extern const char BASECHARS[37];

// The day and month name tables, indexed -7..7 and -12..12: -n is the full
// name, n the three-letter one, 0 "---". Out-of-range indexes give "---".
const char* WEEKDAYS(int32_t i);
const char* MONTHS_P(int32_t i);

MSTRING MONTHNAME(int32_t n);
MSTRING WEEKDAYNAME(int32_t n);  // 1 = Sunday
MSTRING INT2STR(int32_t n, int32_t width);
// A whole number in decimal, as wide as its digits (INT2STR(n, 1) for the
// full 64-bit range): the form of the counts, indices and sizes in messages.
MSTRING DECIMAL_STR(int64_t n);
MSTRING PADINT(int32_t n, int32_t width);
MSTRING TOBASE(int32_t n, int32_t base);
MSTRING SECONDS2TIMESTR(int32_t s);
[[noreturn]] void STR_ERROR(const MSTRING& message);
MSTRING I_NAME(const MSTRING& name, int32_t n);
MSTRING BOOLTOSTR(bool b);
MSTRING SUBSTRING(const MSTRING& text, int32_t pos, int32_t count);
MSTRING LEFTSTRING(const MSTRING& text, int32_t n);
MSTRING RIGHTSTRING(const MSTRING& text, int32_t n);
MSTRING TRIML(const MSTRING& text);
MSTRING TRIMR(const MSTRING& text);
MSTRING TRIM(const MSTRING& text);
MSTRING TOLOWER(const MSTRING& text);
MSTRING TOUPPER(const MSTRING& text);
bool TEXTMATCH(const MSTRING& a, const MSTRING& b);
bool MATCH_STRING(const MSTRING& FINDME, const MSTRING& SEARCHME, bool partial);
MSTRING CONCAT(const MSTRING& a, const MSTRING& b);
MSTRING SMIN(const MSTRING& a, const MSTRING& b);
MSTRING SMAX(const MSTRING& a, const MSTRING& b);
char CHMIN(char a, char b);
char CHMAX(char a, char b);
char I2CH(int32_t n);
MSTRING STRIPEXTENSION(const MSTRING& name);
MSTRING CHANGEEXTENSION(const MSTRING& name, const MSTRING& ext);
void ERRAPP();
