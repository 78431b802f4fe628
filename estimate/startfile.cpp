// startfile: reading and writing the start file of a model run (see
// startfile.h).
#include "estimate/startfile.h"

#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "interp/files.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

MSTRING STARTNAME;
TEXT_FILE FSTART;

namespace {

// A start file line that holds no number: a read fault, which ends the
// program as the run-time environment's faults do.
[[noreturn]] [[gnu::cold]] void start_file_fault(const MSTRING& token) {
  MSTRING msg = MSTRING("Run-time fault: invalid number in start file ") + STARTNAME + ": \"" + token + "\"\n";
  TF_FLUSH_ALL();
  ssize_t w = ::write(2, msg.c_str(), size_t(msg.length()));
  (void)w;
  ZAV_END(ZAV_FAULT_STATUS);
}

// A start-file number: an optional sign, digits with an optional point and
// fraction, an optional exponent (E or e, optional sign, digits). It is
// converted correctly rounded, so the start file's own text reads back as
// the double that was written.
bool start_file_number(const MSTRING& t, double& v) {
  int i = 0, n = t.length();
  auto digits = [&] {
    int s = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    return i - s;
  };
  if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
  int mant = digits();
  if (i < n && t[i] == '.') {
    ++i;
    mant += digits();
  }
  if (mant == 0) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
    if (digits() == 0) return false;
  }
  if (i != n) return false;
  // Converted with the traps held, so a value beyond the double range reads
  // as the infinity sentinel instead of ending the program.
  fenv_t env;
  feholdexcept(&env);
  v = std::strtod(t.c_str(), nullptr);
  fesetenv(&env);
  if (!std::isfinite(v)) v = v > 0 ? INFPATTERN : NEGINFPATTERN;
  return true;
}

}  // namespace

MSTRING start_file_real(double x) {
  char buf[48];
  if (!std::isfinite(x)) x = x != x ? 0.0 : (x > 0 ? 1.7976931348623157e308 : -1.7976931348623157e308);
  std::snprintf(buf, sizeof buf, "%.16E", x);  // d.ddddddddddddddddE+xx
  char* e = std::strchr(buf, 'E');
  int expo = std::atoi(e + 1);
  *e = 0;
  char out[64];
  std::snprintf(out, sizeof out, "%s%sE%c%03d", x < 0 || std::signbit(x) ? "" : " ", buf,
                expo < 0 ? '-' : '+', expo < 0 ? -expo : expo);
  return MSTRING(out);
}

void read_start_file(int32_t N, NP_PWORK_ARRAY START) {
  if (!EXISTS(STARTNAME.view())) return;
  FILE_STUFF(FSTART, STARTNAME.view(), FS_OPENREAD, true);
  int32_t k = 1, line_no = 0;
  while (k <= N && !TF_EOF(FSTART)) {
    // A line is read whole: one cut at 255 characters would read a wrong
    // value, or none, and shift every value after it.
    char buf[MSTRING::CAP + 1];
    int n = 0;
    ++line_no;
    if (!TF_READ_LINE_PART(FSTART, buf, MSTRING::CAP + 1, n) || n > MSTRING::CAP)
      FATALERROR(E_RUN, MSTRING("Line ") + INT2STR(line_no, 1) + " of start file " + STARTNAME +
                            " is longer than " + INT2STR(MSTRING::CAP, 1) + " characters");
    MSTRING t = TRIM(MSTRING(std::string_view(buf, size_t(n))));
    if (t.empty()) continue;  // a number reader passes over empty lines
    int end = 0;
    while (end < t.length() && t[end] != ' ' && t[end] != '\t') ++end;
    MSTRING token(t.view().substr(0, size_t(end)));
    double v = 0;
    if (!start_file_number(token, v)) start_file_fault(token);
    *START[k] = v;
    ++k;
  }
  FILE_STUFF(FSTART, STARTNAME.view(), FS_CLOSE, true);
}

void write_start_file(int32_t N, MODEL_PTR M) {
  FILE_STUFF(FSTART, STARTNAME.view(), FS_OPENWRITE, true);
  for (int32_t k = 1; k <= N; ++k) WRITELN_FILE(FSTART, start_file_real(*M->P[k]).view());
  FILE_STUFF(FSTART, STARTNAME.view(), FS_CLOSE, true);
}
