// mathlib: the calendar routines behind dates in literals and the date
// intrinsics. A date is a Julian day number: day 2299161 is 15 October 1582,
// the first Gregorian day; earlier days follow the Julian calendar. Years
// have no year 0: -1 is 1 BC. Day 0 is 1 January 4713 BC.
#include "numeric/mathlib.h"

#include <cstdint>

#include "platform/hardware.h"

const char* const MONTHS[13] = {"", "jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};

double HMS(double h, double m, double s, bool radians, bool& ok) {
  // Only the leading non-zero field may carry the sign.
  if ((h != 0 && (m < 0 || s < 0)) || (h == 0 && m != 0 && s < 0)) {
    ok = false;
    return h;
  }
  double ah = h < 0 ? -h : h, am = m < 0 ? -m : m, as = s < 0 ? -s : s;
  double v = (as / 60 + am) / 60 + ah;
  if (radians) v *= R_PER_D;
  return (h < 0 || m < 0 || s < 0) ? -v : v;
}

int32_t DMY2NDAYS(int32_t day, int32_t month, int32_t year, bool& ok) {
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) {
    ok = false;
    return 0;
  }
  ok = true;
  // Years before 1 AD count from the astronomical year 0 (1 BC) and the
  // year term is rounded down, so that NDAYS2DMY, which leaves out year 0,
  // reads the same date back; from 1 AD on both changes are no-ops.
  int64_t ay = year < 0 ? int64_t(year) + 1 : int64_t(year);
  int64_t y, mm;
  if (month <= 2) {
    y = ay - 1;
    mm = month + 13;
  } else {
    y = ay;
    mm = month + 1;
  }
  int64_t jd = int64_t(__builtin_floor(365.25 * double(y))) + int64_t(30.6001 * double(mm)) + day + 1720995;
  if (day + 31 * (month + 12 * int64_t(year)) >= 588829) {
    int64_t a = int64_t(0.01 * double(y));
    jd = jd + 2 - a + int64_t(0.25 * double(a));
  }
  // The calendar's range is the day numbers of 32 bits (years up to about
  // 5,874,000 either side): a date beyond it is refused, never wrapped.
  if (jd < INT32_MIN || jd > INT32_MAX) {
    ok = false;
    return 0;
  }
  return int32_t(jd);
}

// One clock reading for date and time, so a value taken around midnight
// does not jump back a day.
double NOW() {
  uint16_t y, mo, d, h, mi, s, hs;
  GETDATETIMEZAV(y, mo, d, h, mi, s, hs);
  bool ok = true;
  double days = double(DMY2NDAYS(d, mo, y, ok));
  return ((days * 24.0 + h) * 60.0 + mi) * 60.0 + s + hs / 100.0;
}

void NDAYS2DMY(int32_t jd, int32_t& day, int32_t& month, int32_t& year) {
  int64_t a;
  if (jd >= 2299161) {
    int64_t alpha = int64_t(((double(jd) - 1867216) - 0.25) / 36524.25);
    a = int64_t(jd) + 1 + alpha - int64_t(0.25 * double(alpha));
  } else {
    a = jd;
  }
  int64_t b = a + 1524;
  int64_t c = int64_t(6680.0 + ((double(b) - 2439870) - 122.1) / 365.25);
  int64_t d = 365 * c + int64_t(0.25 * double(c));
  int64_t e = int64_t(double(b - d) / 30.6001);
  day = int32_t(b - d - int64_t(30.6001 * double(e)));
  int64_t mo = e - 1;
  if (mo > 12) mo -= 12;
  month = int32_t(mo);
  int64_t yr = c - 4715;
  if (mo > 2) --yr;
  if (yr <= 0) --yr;
  year = int32_t(yr);
}

bool LEAPYEAR(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t TIME2SECONDS(int32_t h, int32_t m, int32_t s) {
  return wrap_add(wrap_mul(wrap_add(wrap_mul(h, 60), m), 60), s);
}

int32_t MONTHDAYS(int32_t month, int32_t year) {
  bool ok = true;
  int32_t jd = DMY2NDAYS(28, month, year, ok);
  if (!ok) MATHERROR("Invalid month/year combination in MONTHDAYS");
  // A month ends within four steps; the cap only guards day numbers that
  // have wrapped past the 32-bit range.
  int32_t last = 28;
  for (int step = 0; step < 8; ++step) {
    int32_t d, m, y;
    NDAYS2DMY(wrap_inc(jd), d, m, y);
    if (d == 1) return last;
    last = d;
    jd = wrap_inc(jd);
  }
  return last;
}

// The remainder and the fraction are taken towards minus infinity, so day
// numbers below -1 (dates before 4713 BC) still give a weekday 1..7 and a
// phase in [0, 1]; for the day numbers above they are the plain ones.
int32_t DAY_OF_WEEK(int32_t jd) { return IMOD(wrap_inc(jd), 7) + 1; }

double MOONPHASE(int32_t jd) {
  double q = (double(jd) + 4.867) / 29.53058;
  double f = q - FLOOR(q);
  double v = 2 * f - 1;
  return v < 0 ? -v : v;
}

int32_t DAY_OF_YEAR(int32_t jd) {
  int32_t d, m, y;
  NDAYS2DMY(jd, d, m, y);
  bool ok = true;
  int32_t first = DMY2NDAYS(1, 1, y, ok);
  int32_t result = wrap_sub(wrap_inc(jd), first);
  if (!ok || result < 1 || result > 366)
    MATHERROR(MSTRING("Bad result in YEARDAY for ") + INT2STR(jd, 1) + " returned " + INT2STR(result, 1));
  return result;
}
