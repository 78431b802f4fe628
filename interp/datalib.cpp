// datalib: the data-set reader (see datalib.h). READDATA makes a data set
// from a DATA statement's template, reads the data file (or creates
// observations), runs the transforms and filters per row, and converts every
// data variable into a static REAL array of its observations followed by the
// seven statistics; then the reports.
//
// The file is read through one large buffer, scanned in place: a plain
// decimal field is scanned and converted in one pass, eight digits at a
// time (bit for bit what VALNUM gives it); any other field, or one that
// meets the buffer's end, goes through the general reader, its text into a
// slot made once per statement, and every other form through VALNUM. A row
// is built in one place (the variables stay bound to it) and, when kept,
// appended to one growing array per variable, the very array that becomes
// the variable's data (with room for its statistics): the values are
// written once, and only the pages they need are touched. Without
// transforms and filters every row is kept as read, and its values go
// straight to the arrays.
#include "interp/datalib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/errors.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

const char* const DSTATS_STR[8] = {"", "SUM", "SUMSQ", "MEAN", "VAR", "STDEV", "MIN", "MAX"};

// The first pass of a column's statistics over its rows so far.
struct first_pass {
  double sum, sumsq, mn, mx;
  bool big;  // a value so large that the double sums could overflow
};

// The rows of the data set being read: per variable with a symbol, the
// array of its kept values so far with room for its statistics after them
// (nil for a variable without one); and the row being built. One block,
// left in place should the reader stop on an error (the variables point
// into it).
struct row_store {
  int32_t m;    // variables
  int32_t n;    // rows kept
  int32_t cap;  // rows the arrays have room for
  int32_t summed;  // rows the first pass has taken, while they were in the cache
  double** col;  // [1..m]
  first_pass* pass;  // [1..m]
  // Per variable, the storage its symbol had before it was bound to the row
  // and that storage's size: the scalar the DATA statement declared, or the
  // array of an earlier data set (a FREQ taken over, a DATA statement run
  // again).
  void** before;    // [1..m]
  int32_t* before_n;  // [1..m]
  DATA_TYPE row;
};

namespace {

// The first pass of W columns' statistics over rows from to to - 1: the
// sums, the least and the largest value. The W columns go through the
// rows together, so that their chains of additions overlap; each column's
// sums still run in the order of its rows, so they are what one column
// alone gives, in one pass or in pieces.
template <int W>
void first_pass_rows(double* const* a, first_pass* const* fp, int32_t from, int32_t to) {
  double sum[W], sumsq[W], mn[W], mx[W];
  bool big[W];
  for (int j = 0; j < W; j++) {
    if (from == 0) *fp[j] = {0, 0, a[j][0], a[j][0], false};
    sum[j] = fp[j]->sum;
    sumsq[j] = fp[j]->sumsq;
    mn[j] = fp[j]->mn;
    mx[j] = fp[j]->mx;
    big[j] = fp[j]->big;
  }
  for (int32_t k = from; k < to; k++)
#pragma GCC unroll 4
    for (int j = 0; j < W; j++) {
      const double x = a[j][k];
      if (mn[j] > x) mn[j] = x;
      if (mx[j] < x) mx[j] = x;
      if (!(std::fabs(x) <= 1e90)) [[unlikely]] {
        big[j] = true;
      } else {
        sum[j] += x;
        sumsq[j] += x * x;
      }
    }
  for (int j = 0; j < W; j++) *fp[j] = {sum[j], sumsq[j], mn[j], mx[j], big[j]};
}

// The first pass of COLS columns, four at a time.
void first_pass_cols(double* const* a, first_pass* const* fp, size_t cols, int32_t from, int32_t to) {
  for (size_t j = 0; j < cols; j += 4) {
    switch (cols - j) {
      case 1: first_pass_rows<1>(a + j, fp + j, from, to); break;
      case 2: first_pass_rows<2>(a + j, fp + j, from, to); break;
      case 3: first_pass_rows<3>(a + j, fp + j, from, to); break;
      default: first_pass_rows<4>(a + j, fp + j, from, to); break;
    }
  }
}

MSTRING num(int32_t n) { return INT2STR(n, 1); }

// The program line of the DATA statement being run (0: none): a data error
// names it, not the line where the statement's parsing ended.
int32_t data_stmt_line = 0;

[[noreturn]] [[gnu::cold]] void data_stmt_error(const MSTRING& m) {
  if (data_stmt_line > 0) ERR.LINE = data_stmt_line;
  data_error(m);
}

void fout_flush() { FILE_STUFF(FOUT, FOUT.NAME, FS_FLUSH, true); }

bool setting_b(const char* n) { return setting_sym(n) ? GET_INTERNAL_B(n) : false; }

// ---------------------------------------------------------------- rows

[[noreturn]] [[gnu::cold]] void out_of_memory() { FATALERROR(E_RUN, "Out of memory reading data"); }

// Whether P points into the N bytes from BLOCK.
bool within(const void* p, const void* block, size_t n) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(block);
  return a >= b && a - b < n;
}

// The storage the symbols of data variables and their statistics held
// before a set's arrays: the scalars the DATA statement declared them with,
// and the arrays of earlier sets whose symbols a newer set took (a FREQ
// taken over, a DATA statement run again). Symbols and data sets live until
// the program ends, and so does what they held: a by-reference argument
// bound before the DATA statement ran may still point there. Kept
// reachable here.
std::vector<void*> superseded;

// Keeps the storage a statistic held unless it lies in its variable's
// former storage (kept as a whole) or its new array.
void keep_statistic(void* p, const void* before, int32_t before_n, const void* now, size_t now_bytes) {
  if (p == nullptr || within(p, now, now_bytes) ||
      within(p, before, sizeof(double) * size_t(before_n > 0 ? before_n : 0)))
    return;
  superseded.push_back(p);
}

// Room for cap rows and the statistics in a column, from 4 MB in 2 MB pages
// (LARGE_ROOM): the room is a guess from the file's size, so its end may
// stay unwritten.
double* column_room(double* old, int32_t cap) {
  void* p = LARGE_ROOM(old, sizeof(double) * (size_t(cap) + N_DSTATS), size_t(4) << 20);
  if (!p) out_of_memory();
  return static_cast<double*>(p);
}

// The store of d's rows, its variables bound to the row being built (the
// row's values live in the store's block, after the column pointers), with
// room for rows rows at first (room not written costs address space only).
row_store* new_store(DATA_VARS_PTR d, int64_t rows) {
  data_written();  // the variables stand on the row being built from here on
  const int32_t m = d->NUMBV_P;
  const size_t width = size_t(m > 0 ? m : 1);
  const size_t bytes = sizeof(row_store) + sizeof(first_pass) * (size_t(m) + 1) +
                       (sizeof(double*) + sizeof(void*)) * (size_t(m) + 1) + sizeof(double) * width +
                       sizeof(int32_t) * (size_t(m) + 1);
  row_store* st = static_cast<row_store*>(std::calloc(1, bytes));
  if (!st) out_of_memory();
  st->m = m;
  st->pass = reinterpret_cast<first_pass*>(st + 1);
  st->col = reinterpret_cast<double**>(st->pass + m + 1);
  st->before = reinterpret_cast<void**>(st->col + m + 1);
  st->row.D = reinterpret_cast<double*>(st->before + m + 1);
  st->before_n = reinterpret_cast<int32_t*>(st->row.D + width);
  st->row.NEXT = nullptr;
  const int64_t most = int64_t(1) << 24;  // beyond, the arrays grow as they fill
  st->cap = int32_t(rows < 1024 ? 1024 : rows < most ? rows : most);
  for (int32_t v = 1; v <= m; v++) {
    SYM_PTR s = d->NAME[v];
    if (s == nullptr) continue;
    // One element while the row is built: a symbol taken over from an
    // older set (its FREQ) keeps no size of its old array, so the routines
    // that walk a data variable's observations find none here. A symbol
    // named twice (FREQ FIELD 1 FREQ FIELD 2) is bound here already.
    const bool bound_here = within(s->TP, st->row.D, sizeof(double) * width);
    st->before[v] = bound_here ? nullptr : s->TP;
    st->before_n[v] = bound_here ? 0 : s->SIZE;
    s->TP = &st->row.D[v - 1];
    s->SIZE = 1;
    st->col[v] = column_room(nullptr, st->cap);
  }
  d->store = st;
  return st;
}

// Room for twice the rows.
[[gnu::noinline]] void grow_store(row_store* st) {
  const int64_t want = int64_t(st->cap) * 2;
  const int32_t cap = int32_t(want < INT32_MAX - N_DSTATS ? want : INT32_MAX - N_DSTATS);
  if (cap <= st->cap) out_of_memory();
  for (int32_t v = 1; v <= st->m; v++)
    if (st->col[v]) st->col[v] = column_room(st->col[v], cap);  // nil: no symbol
  st->cap = cap;
}

// The rows kept since the last call go through the first pass of the
// statistics, while they are still in the cache.
constexpr int32_t SUM_EVERY = 4096;
[[gnu::noinline]] void sum_kept_rows(row_store* st) {
  double* a[64];
  first_pass* fp[64];
  size_t k = 0;
  for (int32_t v = 1; v <= st->m; v++) {
    if (st->col[v] == nullptr) continue;
    a[k] = st->col[v];
    fp[k] = &st->pass[v];
    if (++k == 64) {
      first_pass_cols(a, fp, k, st->summed, st->n);
      k = 0;
    }
  }
  first_pass_cols(a, fp, k, st->summed, st->n);
  st->summed = st->n;
}

// A row of zeros to build.
inline DATA_PTR fresh_row(row_store* st) {
  std::memset(st->row.D, 0, sizeof(double) * size_t(st->m > 0 ? st->m : 1));
  return &st->row;
}

// Keeps or drops the row just built (steps 6.4 and 6.5 of the reader): a
// kept row's values go to the end of the arrays.
void keep_or_drop(DATA_VARS_PTR d, row_store* st) {
  TMP_N_OBS++;
  DATA_IDX = TMP_N_OBS;
  if (KEEP_OBS(&st->row, d->LINE)) {
    d->N_OBS++;
    d->ROWS++;
    if (st->n == st->cap) grow_store(st);
    const double* x = st->row.D;
    const size_t i = size_t(st->n);
    for (int32_t v = 1; v <= st->m; v++)
      if (double* a = st->col[v]) a[i] = x[v - 1];
    if (++st->n - st->summed == SUM_EVERY) sum_kept_rows(st);
  } else {
    d->D_OBS++;
  }
  DATA_IDX = TMP_N_OBS = d->N_OBS;
}

// ---------------------------------------------------------------- the file

// The data file's characters through one buffer. A line end is LF, CR LF or
// a lone CR, as everywhere in the text-file layer; get() yields '\n' for it.
struct data_source {
  std::FILE* f = nullptr;
  char* buf = nullptr;
  size_t pos = 0, len = 0;
  bool ended = false;
  // What the current line has passed since its last field: SEP_NONE, a
  // delimiter that is no blank (SEP_HARD), or nothing yet (SEP_START).
  uint8_t sep = 0;
  int32_t skipped = 0;  // header lines skipped, for the file's line numbers

  static constexpr size_t CAP = size_t(1) << 18;
  // The buffer's size: CAP, the sentinel, and room for a word read at any
  // place before it.
  static constexpr size_t ROOM = CAP + 16;

  // After each fill a line end sits just past the characters read, so a
  // scan of a field stops at the buffer's end without counting: the
  // scanners test only where they stopped.
  bool fill() {
    if (ended) return false;
    // The file layer polls the end signals per block and waits for a pipe
    // or device so that an end signal ends the wait.
    int err = 0;
    len = TF_READ_BLOCK(FDAT, buf, CAP, &err);
    buf[len] = '\n';
    pos = 0;
    if (len == 0) {
      ended = true;
      if (err != 0) FATALERROR(E_RUN, "reading FILE " + MSTRING(FDAT.NAME) + " : read error");
      return false;
    }
    return true;
  }
  // The next character (-1 at end of file) without taking it.
  int peek() {
    if (pos == len && !fill()) return -1;
    return uint8_t(buf[pos]);
  }
  bool eof() { return peek() < 0; }
  bool eoln() {
    int c = peek();
    return c < 0 || c == '\n' || c == '\r';
  }
  int get() {
    int c = peek();
    if (c < 0) return c;
    pos++;
    if (c == '\r') {
      if (peek() == '\n') pos++;
      return '\n';
    }
    return c;
  }
  void skip_line() {
    for (;;) {
      int c = get();
      if (c < 0 || c == '\n') return;
    }
  }
};

// Where a field is being read, for the messages.
struct field_pos {
  int32_t record, line, lines, field, fields;
};

MSTRING where_text(const field_pos& p) {
  return num(p.record) + ", line " + num(p.line) + " of " + num(p.lines) + ", field " +
         num(p.field) + " of " + num(p.fields);
}

// A delimiter that is no blank met by another one, or at the start of the
// line, or by the line end where a field is wanted: the field between them
// is empty. Each record line is one line of the file.
[[noreturn]] [[gnu::cold]] void empty_field(const data_source& src, const MSTRING& fname, const field_pos& p) {
  const int64_t file_line = int64_t(src.skipped) + int64_t(p.record - 1) * p.lines + p.line;
  data_stmt_error(MSTRING("Bad value for observation #: ") + num(p.record) + " (line " + num(p.line) + ", field " +
             num(p.field) + "). Empty field at line " + DECIMAL_STR(file_line) + " of file " + fname);
}

[[noreturn]] [[gnu::cold]] void end_of_line(const field_pos& p) {
  data_stmt_error(MSTRING("Unexpected end of line reading obs. ") + where_text(p));
}

// TESTEOF's stop: the file ended inside a record.
[[noreturn]] [[gnu::cold]] void end_of_file(const MSTRING& fname, const field_pos& p) {
  data_stmt_error(MSTRING("Unexpected end of file ") + fname + " reading observation " + where_text(p));
}

// The commonest fields read without VALNUM, to the same bit: an integer of
// at most 9 digits; or digits with a point and more digits, at most 15 in
// all, which is their integer divided by a power of ten at most 10^22 (both
// exact, so the one rounding is the correctly rounded value VALNUM's
// from_chars gives); either with a "-" before it and an exponent of at most
// 3 digits after it, scaled as VALNUM scales. False: VALNUM must read it.
bool quick_number(const char* s, int32_t len, double& x) {
  static const double ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  int32_t i = 0;
  const bool neg = len > 1 && s[0] == '-';
  if (neg) i = 1;
  uint64_t v = 0;  // wraps for runs of more digits than it reads (refused below)
  const int32_t d0 = i;
  for (unsigned k; i < len && (k = unsigned(s[i]) - '0') < 10; i++) v = v * 10 + k;
  const int32_t digits = i - d0;
  if (digits == 0) return false;
  if (i < len && s[i] == '.') {
    i++;
    const int32_t f0 = i;
    for (unsigned k; i < len && (k = unsigned(s[i]) - '0') < 10; i++) v = v * 10 + k;
    if (digits + (i - f0) > 15 || i - f0 == 0) return false;
    const double m = double(int64_t(v)) / ten[i - f0];
    x = neg ? -m : m;
  } else {
    if (digits > 9) return false;
    x = double(neg ? -int64_t(v) : int64_t(v));
  }
  if (i == len) return true;
  // An exponent: "e" or "E", an optional "-", 1 to 3 digits, the end.
  if (s[i] != 'e' && s[i] != 'E') return false;
  i++;
  const bool eneg = i + 1 < len && s[i] == '-';
  if (eneg) i++;
  int32_t e = 0;
  const int32_t e0 = i;
  while (i < len && s[i] >= '0' && s[i] <= '9') e = e * 10 + (s[i++] - '0');
  if (i != len || i == e0 || i - e0 > 3) return false;
  if (eneg) e = -e;
  if (x == 0) return true;
  if (e > 300) return false;
  const double p = PWR(10, double(e));
  constexpr double BIG = 1.7976931348623157e308;
  if (e > 0 && (x < 0 ? -x : x) > BIG / p) return false;
  x = p * x;
  return true;
}

// PWR(10, e) for the exponents of the fields read in the buffer, each
// computed once per read. PWR's result depends on the infinity sentinels,
// which a transform may assign: a change of either forgets the table.
struct ten_powers {
  static constexpr int32_t LO = -999, HI = 300;  // three digits; above 300 VALNUM reads it
  double inf, neginf;
  double p[HI - LO + 1];
  bool have[HI - LO + 1];

  ten_powers() { forget(); }
  void forget() {
    inf = INFPATTERN;
    neginf = NEGINFPATTERN;
    std::memset(have, 0, sizeof have);
  }
  double get(int32_t e) {
    if (inf != INFPATTERN || neginf != NEGINFPATTERN) [[unlikely]] forget();
    const int32_t k = e - LO;
    if (!have[k]) [[unlikely]] {
      p[k] = PWR(10, double(e));
      have[k] = true;
    }
    return p[k];
  }
};

// The classes of the characters of a data file: a field's own, a blank
// delimiter, a line end (LF and CR, never delimiters), a delimiter that is
// no blank (a comma, say). Blanks in a row count as one separator, and a
// hard delimiter with blanks around it is one separator too; two hard ones
// with only blanks between them hold an empty field. CH_DELIM's bit is set
// in both kinds of delimiter, SEP_HARD's in the hard ones.
enum : uint8_t { CH_FIELD = 0, CH_DELIM = 1, CH_EOL = 2, CH_HARD = 5 };
// What a line has passed since its last field: nothing, a hard delimiter,
// or no field yet.
enum : uint8_t { SEP_NONE = 0, SEP_HARD = 4, SEP_START = 8 };

// Past the blanks at Q.
[[gnu::always_inline]] inline const uint8_t* skip_blanks(const uint8_t* q, const uint8_t* cls) {
  while (cls[*q] == CH_DELIM) q++;
  return q;
}

// Q stands on a hard delimiter that may start the separator before a field
// (the line has passed none since its last field): past it and the blanks
// after it, else nil. A second hard one is left to the general reader,
// which reports the empty field.
[[gnu::always_inline]] inline const uint8_t* past_hard(const uint8_t* q, const uint8_t* cls, uint32_t sep) {
  return cls[*q] == CH_HARD && sep == SEP_NONE ? skip_blanks(q + 1, cls) : nullptr;
}

// The digits that start the 8 characters at P, as a count (0 to 8) and
// their value, a word at a time: a byte is a digit when it is "0" to "9";
// the digits are moved to the top of the word (zeros before them) and
// combined in pairs, fours and eights. The bytes after the first non-digit
// count for nothing, so the word may run past the sentinel.
[[gnu::always_inline]] inline uint32_t digit_run(const uint8_t* p, uint64_t& value) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  w ^= 0x3030303030303030u;  // a digit's byte becomes its value
  const uint64_t bad = ((w + 0x0606060606060606u) | w) & 0xF0F0F0F0F0F0F0F0u;
  const uint32_t n = bad ? uint32_t(__builtin_ctzll(bad)) >> 3 : 8;  // bytes in address order
  if (n == 0) {
    value = 0;
    return 0;
  }
  uint64_t d = w << (64 - 8 * n);
  d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;
  d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;
  d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFu;
  value = d;
  return n;
}

// A run of digits at P: its length (P moves past it) and its value, which
// wraps beyond 19 digits (the callers refuse those lengths).
[[gnu::always_inline]] inline uint32_t digits_at(const uint8_t*& p, uint64_t& v) {
  static const uint64_t scale[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  uint32_t n = digit_run(p, v), all = n;
  p += n;
  while (n == 8) {
    uint64_t w;
    n = digit_run(p, w);
    v = v * scale[n] + w;
    p += n;
    all += n;
  }
  return all;
}

// A field at P in the buffer (END its end, where the sentinel line end
// sits) read as quick_number reads its text, to the same bit, in one pass:
// "-", digits, a point and digits, the exponent. Its value in X and the
// place after it (its delimiter or line end) in AFTER. False, and nothing
// taken, for anything else: a delimiter or a line end, a field that is
// no plain number or that runs to the buffer's end; the general reader then
// takes the field. The caller has made sure that digits, ".", "-", "e" and
// "E" are no delimiters.
[[gnu::always_inline]] inline bool plain_number(const uint8_t* p, const uint8_t* end, const uint8_t* cls,
                                                ten_powers& tens, double& x, const uint8_t*& after) {
  static const double ten[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  static const uint64_t scale[16] = {
      1,           10,           100,           1000,           10000,           100000,
      1000000,     10000000,     100000000,     1000000000,     10000000000,     100000000000,
      1000000000000, 10000000000000, 100000000000000, 1000000000000000};
  const bool neg = *p == '-';
  p += neg;
  uint64_t v;
  const uint32_t digits = digits_at(p, v);
  if (digits == 0) return false;
  if (*p == '.') {
    p++;
    uint64_t w;
    const uint32_t places = digits_at(p, w);
    if (places == 0 || digits + places > 15) return false;
    const double m = double(int64_t(v * scale[places] + w)) / ten[places];
    x = neg ? -m : m;
  } else {
    if (digits > 9) return false;
    x = double(neg ? -int64_t(v) : int64_t(v));
  }
  if ((*p | 0x20) == 'e') {
    p++;
    const bool eneg = *p == '-';
    p += eneg;
    uint64_t ev;
    const uint32_t n = digit_run(p, ev);
    p += n;
    if (n == 0 || n > 3 || p == end || cls[*p] == CH_FIELD) return false;
    if (x != 0) {
      int32_t e = int32_t(ev);
      if (eneg) e = -e;
      if (e > ten_powers::HI) return false;
      const double pw = tens.get(e);
      constexpr double BIG = 1.7976931348623157e308;
      if (e > 0 && (x < 0 ? -x : x) > BIG / pw) return false;
      x = pw * x;
    }
  } else if (p == end || cls[*p] == CH_FIELD) {
    return false;
  }
  after = p;
  return true;
}

// A field at P that no variable uses, passed over in the buffer: AFTER is
// the place after it (its delimiter or line end). False, nothing taken,
// where the general reader must take it (as plain_number).
inline bool pass_field(const uint8_t* p, const uint8_t* end, const uint8_t* cls, const uint8_t*& after) {
  if (cls[*p] != CH_FIELD) return false;
  while (cls[*p] == CH_FIELD) p++;
  if (p == end) return false;
  after = p;
  return true;
}

// The end of a field read in the buffer at AFTER: its delimiter is taken;
// the separator state after it (SEP_HARD for a hard delimiter).
[[gnu::always_inline]] inline uint32_t end_field(data_source& src, const uint8_t* b, const uint8_t* after,
                                                 const uint8_t* cls) {
  const uint32_t c = cls[*after];
  src.pos = size_t(after - b) + (c & CH_DELIM);
  return c & SEP_HARD;
}

// A field's text: at most 255 characters, and whether it fitted; or, where
// quick_number read it in the file's buffer, its value alone.
struct field_text {
  int32_t len;
  bool whole;
  bool quick;
  double value;
  char s[256];
};

// One field: delimiters are skipped (a second hard one, or a hard one at
// the start of the line, is an empty field, and so is a line end after a
// hard one), the field ends at a delimiter (taken) or before a line end; at most 255 characters are kept, and whole is false
// when the field was longer (its text is then no number: a cut text would
// read as another value). A line end met while skipping delimiters ends the
// record short: the line has fewer fields than the record needs, and it is
// reported as such rather than read into the next line. OUT nil: the field
// is read and thrown away. The characters are scanned in the buffer (fill()
// runs only at its end); with QUICK, a field that lies in the buffer whole
// and that quick_number reads is not copied.
void GET_DATA_TOKEN(data_source& src, const uint8_t* cls, const MSTRING& fname,
                    const field_pos& p, field_text* out, bool quick) {
  uint8_t c;
  for (;;) {
    if (src.pos == src.len && !src.fill()) {
      if (src.sep == SEP_HARD) empty_field(src, fname, p);
      end_of_file(fname, p);
    }
    c = uint8_t(src.buf[src.pos]);
    if (cls[c] == CH_EOL) {
      if (src.sep == SEP_HARD) empty_field(src, fname, p);
      end_of_line(p);
    }
    src.pos++;
    if (cls[c] == CH_HARD) {
      if (src.sep != SEP_NONE) empty_field(src, fname, p);
      src.sep = SEP_HARD;
      continue;
    }
    if (cls[c] != CH_DELIM) break;
  }
  src.sep = SEP_NONE;
  const char* b = src.buf;
  const size_t start = src.pos - 1;
  size_t i = src.pos;
  while (i < src.len && cls[uint8_t(b[i])] == CH_FIELD) i++;
  if (i < src.len) {  // the whole field is in the buffer
    const uint8_t e = cls[uint8_t(b[i])];
    src.pos = i + (e & CH_DELIM);  // a delimiter is taken
    if (e == CH_HARD) src.sep = SEP_HARD;
    if (out == nullptr) return;
    const size_t n = i - start;
    out->quick = quick && n <= 255 && quick_number(b + start, int32_t(n), out->value);
    if (out->quick) return;
    out->len = int32_t(n <= 255 ? n : 255);
    out->whole = n <= 255;
    std::memcpy(out->s, b + start, size_t(out->len));
    return;
  }
  // The field runs to the end of the buffer: its characters so far, then on
  // through the next fills.
  char junk[256];
  char* text = out ? out->s : junk;
  int32_t n = 0;
  bool whole = true;
  text[n++] = char(c);
  for (;;) {
    // The field's characters to the end of the buffer: kept while there is
    // room, read and dropped after the 255th.
    size_t stop = src.len;
    i = src.pos;
    b = src.buf;
    if (n < 255) {
      if (i + size_t(255 - n) < stop) stop = i + size_t(255 - n);
      while (i < stop && cls[uint8_t(b[i])] == CH_FIELD) text[n++] = b[i++];
    } else {
      const size_t first = i;
      while (i < stop && cls[uint8_t(b[i])] == CH_FIELD) i++;
      if (i > first) whole = false;
    }
    src.pos = i;
    if (i < src.len && cls[uint8_t(b[i])] != CH_FIELD) {  // a delimiter (taken) or a line end (left)
      const uint8_t e = cls[uint8_t(b[i])];
      src.pos += e & CH_DELIM;
      if (e == CH_HARD) src.sep = SEP_HARD;
      break;
    }
    if (i == src.len && !src.fill()) break;
  }
  if (out) {
    out->quick = false;
    out->len = n;
    out->whole = whole;
  }
}

// Stores the value of a field's text into the row, or stops with the
// bad-value message.
void store_field(DATA_VARS_PTR d, int32_t v, const field_text& f, double* slot, bool trace) {
  if (f.quick) {
    *slot = f.value;
    return;
  }
  if (!trace && f.whole && quick_number(f.s, f.len, *slot)) return;
  const MSTRING text(std::string_view(f.s, size_t(f.len)));
  int32_t n;
  double x;
  SCOMPLEX cx;
  NUM_TYPE kind;
  bool ok = false;
  VALNUM(text, n, x, cx, kind, ok);
  ok = ok && f.whole;
  if (trace) {
    console_line(MSTRING("Obs ") + num(d->LINE) + ", var " + num(v) + ", (line " + num(d->ON_LINE[v]) +
                 " col " + num(d->IN_FIELD[v]) + "):");
    console_line(MSTRING("   \"") + text + "\" --> " + (ok ? REALSTRING(x, 13, 7) : MSTRING("was bad")));
  }
  if (!ok)
    data_stmt_error(MSTRING("Bad value for observation #: ") + num(d->LINE) + " (line " +
               num(d->ON_LINE[v]) + ", field " + num(d->IN_FIELD[v]) + "). Can't convert: \"" + text +
               "\" to a number");
  *slot = x;
}

void print_counts(DATA_VARS_PTR d, const MSTRING& what) {
  if (!setting_b("PRINT_COUNTS")) return;
  report_line("");
  report_line(num(d->LINE) + what);
  report_line(num(d->N_OBS) + " Observations kept and " + num(d->D_OBS) + " observations dropped.");
}

// The settings that point into a data set.
void bind_counter(const char* name, int32_t* p) {
  if (SYM_PTR s = setting_sym(name)) ASSIGN_PTR(s, p);
}

int32_t round_even(double x) {
  double r = std::nearbyint(x);
  if (!(r > -2147483648.0)) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return int32_t(r);
}

// A long double statistic as a double: beyond the range, the sentinel.
double saturate(long double v) {
  if (v > (long double)INFPATTERN) return INFPATTERN;
  if (v < (long double)NEGINFPATTERN) return NEGINFPATTERN;
  return double(v);
}

// The deviations' sums of W columns about their means: the variance.
template <int W>
void deviation_sums(double* const* a, int32_t n, const double* mean, double* var) {
  double ss[W], sd[W];
  for (int j = 0; j < W; j++) ss[j] = sd[j] = 0;
  for (int32_t k = 0; k < n; k++)
#pragma GCC unroll 4
    for (int j = 0; j < W; j++) {
      const double e = a[j][k] - mean[j];
      ss[j] += e * e;
      sd[j] += e;
    }
  for (int j = 0; j < W; j++) {
    var[j] = (ss[j] - sd[j] * sd[j] / n) / (n - 1);
    if (var[j] < 0) var[j] = 0;
  }
}

// The seven statistics of W columns of n >= 1 values, written after the
// values, the first pass having taken the rows before from. The W columns
// go through the second pass together, as through the first.
template <int W>
void column_stats(double* const* a, first_pass* const* fp, int32_t from, int32_t n) {
  first_pass_rows<W>(a, fp, from, n);
  double sum[W], sumsq[W], mn[W], mx[W], mean[W], var[W];
  bool big[W], any_big = false;
  for (int j = 0; j < W; j++) {
    sum[j] = fp[j]->sum;
    sumsq[j] = fp[j]->sumsq;
    mn[j] = fp[j]->mn;
    mx[j] = fp[j]->mx;
    big[j] = fp[j]->big;
    var[j] = 0;
    mean[j] = sum[j] / n;
    any_big = any_big || big[j];
  }
  // The variance from the deviations (a second pass): SUMSQ - n MEAN^2
  // cancels for data with a large mean and can even come out negative.
  if (n > 1 && !any_big) deviation_sums<W>(a, n, mean, var);
  for (int j = 0; j < W; j++) {
    if (!big[j]) {
      if (n > 1 && any_big) deviation_sums<1>(a + j, n, mean + j, var + j);
      continue;
    }
    // Any finite data reads: the same sums in long double, and a
    // statistic beyond the double range is the infinity sentinel.
    const double* c = a[j];
    long double ls = 0, lq = 0;
    for (int32_t k = 0; k < n; k++) {
      ls += c[k];
      lq += (long double)c[k] * c[k];
    }
    long double lm = ls / n;
    if (n > 1) {
      long double ss = 0, sd = 0;
      for (int32_t k = 0; k < n; k++) {
        long double e = c[k] - lm;
        ss += e * e;
        sd += e;
      }
      long double lv = (ss - sd * sd / n) / (n - 1);
      var[j] = lv < 0 ? 0 : saturate(lv);
    }
    sum[j] = saturate(ls);
    sumsq[j] = saturate(lq);
    mean[j] = saturate(lm);
  }
  for (int j = 0; j < W; j++) {
    double* st = a[j] + n;
    st[0] = sum[j];
    st[1] = sumsq[j];
    st[2] = mean[j];
    st[3] = var[j];
    st[4] = ESQRT(var[j]);
    st[5] = mn[j];
    st[6] = mx[j];
  }
}

}  // namespace

// ---------------------------------------------------------------- squash

void SQUASHDATA() { DATA_SQUASH = true; }
void UNSQUASHDATA() { DATA_SQUASH = false; }

// ---------------------------------------------------------------- READDATA

DATA_VARS_PTR CREATE_NEW_DATA_SPACE(DATA_VARS_PTR T) {
  data_written();
  DATA_VARS_PTR d = static_cast<DATA_VARS_PTR>(std::calloc(1, sizeof(DATA_VARS_TYPE)));
  d->NUMBV_P = T->COLS;
  d->COLS = T->COLS;
  d->NAME = T->NAME;
  d->LINESPEROBS = T->LINESPEROBS;
  d->IN_FIELD = T->IN_FIELD;
  d->ON_LINE = T->ON_LINE;
  d->KEEPL = T->KEEPL;
  d->XFORM = T->XFORM;
  d->ILIK = T->ILIK;
  d->FREQ = T->FREQ;
  d->STATS = T->STATS;
  if (HEAD_VARS == nullptr) {
    HEAD_VARS = d;
  } else {
    DATA_VARS_PTR p = HEAD_VARS;
    while (p->NEXT) p = p->NEXT;
    p->NEXT = d;
  }
  CUR_VARS = d;
  bind_counter("LINE_NUMB", &d->LINE);
  bind_counter("N_OBS", &d->N_OBS);
  bind_counter("DROPPED_OBS", &d->D_OBS);
  bind_counter("TOTAL_OBS", &d->TOTAL_OBS);
  bind_counter("N_VARS", &d->NUMBV_P);
  return d;
}

void READDATA(DATA_VARS_PTR T) {
  DATA_VARS_PTR d = CREATE_NEW_DATA_SPACE(T);
  d->NUMBV_P = d->COLS;
  data_stmt_line = T->SLINE;
  if (CREATE_OBS > 0) DOCREATEDATA(CREATE_OBS);
  else DOREADDATA(d->LINESPEROBS);
  data_stmt_line = 0;
}

void DOREADDATA(int32_t L) {
  DATA_VARS_PTR d = CUR_VARS;
  int32_t m = d->NUMBV_P;
  TMP_N_OBS = 0;
  DATA_IDX = 0;
  MSTRING fname = GET_INTERNAL_S("DATAFILENAME");
  if (fname.empty()) data_stmt_error("No data file assigned.  Use DATAFILE procedure");
  if (VERBOSE || DEBUG_D) console_line(MSTRING("Reading data from ") + fname + "...");
  if (L > 65535)
    data_stmt_error(MSTRING("Can't have ") + num(L) + " lines per observation.  Max is " + num(65535));
  if (L < 1) L = 1;

  // Fields to read per line, and per line the fields some variable uses
  // (ascending, each with its text slot): a FIELD number costs nothing in
  // memory, however large.
  std::vector<int32_t> nfields(size_t(L) + 1, 0);
  std::vector<std::vector<std::pair<int32_t, int32_t>>> used(size_t(L) + 1);
  std::vector<int32_t> var_slot(size_t(m) + 1, -1);
  int32_t nslots = 0;
  for (int32_t v = 1; v <= m; v++) {
    int32_t l = d->ON_LINE[v], f = d->IN_FIELD[v];
    if (l < 1 || l > L || f < 1) continue;
    if (f > nfields[size_t(l)]) nfields[size_t(l)] = f;
    auto& u = used[size_t(l)];
    auto it = std::lower_bound(u.begin(), u.end(), std::make_pair(f, int32_t(-1)));
    if (it == u.end() || it->first != f) it = u.insert(it, {f, nslots++});
    var_slot[size_t(v)] = it->second;
  }
  std::vector<field_text> texts(size_t(nslots > 0 ? nslots : 1));
  field_text scratch;
  if (DEBUG_D) {
    for (int32_t l = 1; l <= L; l++) console_line(num(nfields[size_t(l)]) + " fields for line " + num(l));
    for (int32_t v = 1; v <= m; v++)
      if (d->ON_LINE[v] >= 1 && d->IN_FIELD[v] >= 1)
        console_line(MSTRING("Var ") + num(v) + ": " + SYMNAME(d->NAME[v]) + " in field " +
                     num(d->IN_FIELD[v]) + " on line " + num(d->ON_LINE[v]));
  }

  // Blanks are soft delimiters; a TAB is one of them beside the blank, and a
  // hard delimiter of its own when the blank is no delimiter (a file of
  // TAB-separated columns). Every other delimiter is hard.
  uint8_t cls[256] = {};
  MSTRING ds = GET_INTERNAL_S("DATADELIMITERS");
  for (int i = 0; i < ds.length(); i++) cls[uint8_t(ds[i])] = CH_HARD;
  if (cls[uint8_t(' ')]) {
    cls[uint8_t(' ')] = CH_DELIM;
    if (cls[uint8_t('\t')]) cls[uint8_t('\t')] = CH_DELIM;
  }
  cls[uint8_t('\n')] = cls[uint8_t('\r')] = CH_EOL;  // a line end is never a separator

  if (VERBOSE) console_line(MSTRING("Opening  DATAFILE ") + fname + " for reading");
  FILE_STUFF(FDAT, fname.view(), FS_OPENREAD, true);
  data_source src;
  src.f = static_cast<std::FILE*>(FDAT.STREAM);
  // One buffer serves the reads of the run, so its pages are met once (a
  // read inside a transform's function makes its own).
  static char* spare = nullptr;
  src.buf = spare ? spare : static_cast<char*>(std::calloc(data_source::ROOM, 1));
  spare = nullptr;
  if (src.buf == nullptr) out_of_memory();
  src.buf[0] = '\n';

  int32_t skip = GET_INTERNAL_I("INPUT_SKIP");
  for (int32_t i = 0; i < skip && !src.eof(); i++) {
    src.skip_line();
    src.skipped++;
  }
  d->LINE = 0;

  bool trace_field = DEBUG > 29 || DEBUG_D;
  bool trace_var = DEBUG > 39 || DEBUG_D;
  // Room for as many records as the file could hold: a line needs a
  // character and a separator per field, or its line end alone.
  int64_t most = 0;
  {
    struct stat fs;
    int64_t per = 0;
    for (int32_t l = 1; l <= L; l++) per += nfields[size_t(l)] > 0 ? 2 * int64_t(nfields[size_t(l)]) : 1;
    if (fstat(fileno(src.f), &fs) == 0 && S_ISREG(fs.st_mode)) most = int64_t(fs.st_size) / per + 1;
  }
  row_store* st = new_store(d, most);

  // The variables read from the file, with their slots and arrays; the
  // others start each row at 0.0.
  struct read_var {
    int32_t v, slot;
    double* col;
  };
  std::vector<read_var> reads;
  std::vector<int32_t> zeros;
  bool plain = true;  // no transform, no filter: every row is kept as read
  for (int32_t v = 1; v <= m; v++) {
    if (var_slot[size_t(v)] >= 0) reads.push_back({v, var_slot[size_t(v)], st->col[v]});
    else zeros.push_back(v);
    if (d->XFORM[v] || d->KEEPL[v]) plain = false;
  }
  // Per line the fields some variable uses, each with the fields before it
  // that none uses (the last field of a line is always used).
  struct field_op {
    int32_t f, gap, slot;
    double* col;  // with direct, the array the field's value goes to
  };
  std::vector<field_op> ops;
  std::vector<size_t> line_ops(size_t(L) + 2, 0);
  for (int32_t l = 1; l <= L; l++) {
    line_ops[size_t(l)] = ops.size();
    int32_t before = 0;
    for (const auto& [f, slot] : used[size_t(l)]) {
      ops.push_back({f, f - before - 1, slot, nullptr});
      before = f;
    }
  }
  line_ops[size_t(L) + 1] = ops.size();
  // Each field's value, when read in the buffer or by quick_number (else
  // its text is converted with the row's other variables).
  std::vector<double> value(size_t(nslots > 0 ? nslots : 1));
  std::vector<uint8_t> valued(value.size());
  // Kept as read, and each field used by one variable only, one with an
  // array: the field's value goes straight into that array.
  std::vector<int32_t> users(value.size(), 0);
  for (const read_var& rv : reads) users[size_t(rv.slot)] += rv.col ? 1 : 2;
  bool direct = plain;
  for (int32_t k = 0; k < nslots; k++) direct = direct && users[size_t(k)] == 1;
  auto bind_ops = [&] {
    for (read_var& rv : reads) rv.col = st->col[rv.v];
    if (direct)
      for (field_op& o : ops)
        for (const read_var& rv : reads)
          if (rv.slot == o.slot) o.col = rv.col;
  };
  bind_ops();
  // Fields are read in the buffer in one pass, where digits and the
  // characters of a number are no delimiters, and no trace wants the texts.
  bool in_buffer = !trace_field && !trace_var;
  for (const char* c = "0123456789.-eE"; *c; c++) in_buffer = in_buffer && cls[uint8_t(*c)] == CH_FIELD;
  ten_powers tens;

  // One field the general way: the end-of-line test, then GET_DATA_TOKEN.
  auto general_field = [&](int32_t l, int32_t f, int32_t F, int32_t slot, double* x) -> bool {
    field_pos p{d->LINE, l, L, f, F};
    if (src.eoln()) {
      if (src.sep == SEP_HARD) empty_field(src, fname, p);
      end_of_line(p);
    }
    // A field no variable uses is read and thrown away (into the scratch
    // text only when it is traced).
    field_text* out = slot >= 0 ? &texts[size_t(slot)] : trace_field ? &scratch : nullptr;
    GET_DATA_TOKEN(src, cls, fname, p, out, !trace_field && !trace_var);
    if (trace_field)
      console_line(MSTRING("Reading obs ") + num(d->LINE) + " line " + num(l) + " field " + num(f) + "-->\"" +
                   std::string_view(out->s, size_t(out->len)) + "\"");
    if (slot < 0) return true;
    valued[size_t(slot)] = out->quick;
    if (out->quick) *x = out->value;
    return out->quick;
  };

  while (!src.eof()) {
    ZAV_POLL_SIGNAL();
    d->LINE++;
    for (int32_t v : zeros) st->row.D[v - 1] = 0.0;
    bool texts_left = false;  // a field of this record still to convert
    if (plain && st->n == st->cap) {
      grow_store(st);
      bind_ops();
    }
    const size_t i = size_t(st->n);  // the row's place in the arrays, when kept
    for (int32_t l = 1; l <= L; l++) {
      const int32_t F = nfields[size_t(l)];
      // The line's separator state, in a local while the fields are read in
      // the buffer (a store to src's byte could alias anything); src.sep
      // holds it across the general reader.
      uint32_t sep = SEP_START;
      const field_op* o = ops.data() + line_ops[size_t(l)];
      const field_op* const o_end = ops.data() + line_ops[size_t(l) + 1];
      for (; o != o_end; o++) {
        for (int32_t g = o->gap; g > 0; g--) {
          if (in_buffer) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(src.buf);
            const uint8_t *q = skip_blanks(b + src.pos, cls), *after, *h;
            // (A hard delimiter is looked at only where no field starts.)
            if (pass_field(q, b + src.len, cls, after) ||
                ((h = past_hard(q, cls, sep)) && pass_field(h, b + src.len, cls, after))) {
              sep = end_field(src, b, after, cls);
              continue;
            }
          }
          src.sep = uint8_t(sep);
          general_field(l, o->f - g, F, -1, nullptr);
          sep = src.sep;
        }
        double* x = direct ? o->col + i : &value[size_t(o->slot)];
        if (in_buffer) {
          const uint8_t* b = reinterpret_cast<const uint8_t*>(src.buf);
          const uint8_t *q = skip_blanks(b + src.pos, cls), *after, *h;
          if (plain_number(q, b + src.len, cls, tens, *x, after) ||
              ((h = past_hard(q, cls, sep)) && plain_number(h, b + src.len, cls, tens, *x, after))) {
            valued[size_t(o->slot)] = 1;
            sep = end_field(src, b, after, cls);
            continue;
          }
        }
        src.sep = uint8_t(sep);
        texts_left |= !general_field(l, o->f, F, o->slot, x);
        sep = src.sep;
      }
      // The rest of the line is skipped; most often it is its line end.
      if (src.pos < src.len && src.buf[src.pos] == '\n') src.pos++;
      else if (!src.eof()) src.skip_line();
    }
    if (plain) {
      // Kept as read: the values go straight to the arrays (with direct,
      // those read in the buffer are there already).
      if (!texts_left) {
        if (!direct)
          for (const read_var& rv : reads)
            if (rv.col) rv.col[i] = value[size_t(rv.slot)];
      } else {
        for (const read_var& rv : reads) {
          double x = direct ? rv.col[i] : value[size_t(rv.slot)];
          if (!valued[size_t(rv.slot)]) store_field(d, rv.v, texts[size_t(rv.slot)], &x, trace_var);
          if (rv.col) rv.col[i] = x;
        }
      }
      if (++st->n - st->summed == SUM_EVERY) sum_kept_rows(st);
      d->N_OBS++;
      d->ROWS++;
      DATA_IDX = TMP_N_OBS = d->N_OBS;
    } else {
      for (const read_var& rv : reads) {
        double* x = &st->row.D[rv.v - 1];
        if (valued[size_t(rv.slot)]) *x = value[size_t(rv.slot)];
        else store_field(d, rv.v, texts[size_t(rv.slot)], x, trace_var);
      }
      keep_or_drop(d, st);
    }
  }
  if (plain && d->LINE > 0) UNSQUASHDATA();
  if (spare == nullptr) spare = src.buf;
  else std::free(src.buf);
  FILE_STUFF(FDAT, fname.view(), FS_CLOSE, false);
  CONVERTDATA(d->N_OBS, m);
  print_counts(d, MSTRING(" lines read from file ") + fname);
  DO_PRINT_OBS(m, d->N_OBS);
  PRINT_STUFF();
}

void DOCREATEDATA(int32_t n) {
  DATA_VARS_PTR d = CUR_VARS;
  int32_t m = d->NUMBV_P;
  TMP_N_OBS = 0;
  DATA_IDX = 0;
  if (VERBOSE || DEBUG_D)
    console_line(MSTRING("Creating ") + num(n) + " observations with " + num(m) + " variables each...");
  d->LINE = 0;
  row_store* st = new_store(d, n);
  for (int32_t i = 0; i < n; i++) {
    ZAV_POLL_SIGNAL();
    d->LINE++;
    (void)fresh_row(st);
    keep_or_drop(d, st);
  }
  CONVERTDATA(d->N_OBS, m);
  print_counts(d, MSTRING(" lines created"));
  DO_PRINT_OBS(m, d->N_OBS);
  PRINT_STUFF();
}

bool KEEP_OBS(DATA_PTR ROW, int32_t RECORD) {
  DATA_VARS_PTR d = CUR_VARS;
  SQUASHDATA();
  for (int32_t v = 1; v <= d->NUMBV_P; v++) {
    if (FUNC_PTR x = d->XFORM[v]) {
      double val;
      if (x->FTYPE == S_INTEGER) val = double(IFUNC(x));
      else if (x->FTYPE == S_REAL_) val = RFUNC(x);
      else data_stmt_error("Data transformation, bad function type");
      ROW->D[v - 1] = val;
    }
    for (KEEP_PTR k = d->KEEPL[v]; k != nullptr; k = k->NEXT) {
      bool b = BFUNC(k->EXPR);
      if ((k->KEEP == XF_KEEPIF && !b) || (k->KEEP == XF_DROPIF && b)) {
        if (DEBUG > 5 || DEBUG_D) console_line(MSTRING("Dropping datafile line ") + num(RECORD));
        UNSQUASHDATA();
        return false;
      }
    }
  }
  UNSQUASHDATA();
  return true;
}

void CONVERTDATA(int32_t n, int32_t m) {
  data_written();
  DATA_VARS_PTR d = CUR_VARS;
  // The store's arrays become the variables' own: n values, then the 7
  // statistics (0 until computed).
  row_store* store = d->store;
  std::vector<double*> col(size_t(m) + 1, nullptr);
  for (int32_t v = 1; v <= m; v++) {
    SYM_PTR s = d->NAME[v];
    if (s == nullptr) continue;
    // A symbol named twice in the statement holds its first column by now:
    // that column, too, belongs to this set.
    if (store && !within(s->TP, store->row.D, sizeof(double) * size_t(m > 0 ? m : 1)))
      superseded.push_back(s->TP);
    double* kept = store ? store->col[v] : nullptr;
    if (kept == nullptr || DEBUG_S) {
      // The symbol table's allocation, with its trace.
      STATIC_ALLOCATE_MEM(s, S_REAL_, n + N_DSTATS, SPSET(SP_ISDATA));
      if (kept && n > 0) std::memcpy(s->TP, kept, sizeof(double) * size_t(n));
      std::free(kept);
    } else {
      void* p = std::realloc(kept, sizeof(double) * (size_t(n) + N_DSTATS));
      if (p) kept = static_cast<double*>(p);
      std::memset(kept + n, 0, sizeof(double) * N_DSTATS);
      s->STYPE = S_REAL_;
      s->SUBDEF = nullptr;
      s->SIZE = n + N_DSTATS;
      s->SPCL = SPSET(SP_ISDATA) | SPSET(SP_STATIC);
      s->TP = kept;
    }
    col[size_t(v)] = static_cast<double*>(s->TP);
    void* before = store ? store->before[v] : nullptr;
    const int32_t before_n = store ? store->before_n[v] : 0;
    const size_t own = sizeof(double) * (size_t(n) + N_DSTATS);
    for (int k = 1; k <= N_DSTATS; k++)
      if (SYM_PTR st = d->STATS[(v - 1) * N_DSTATS + k]) {
        void* old = st->TP;
        ASSIGN_PTR(st, col[size_t(v)] + n + k - 1);
        // (Named twice, the variable's statistics stood in its first
        // column, kept above, and before is nil.)
        if (before != nullptr) keep_statistic(old, before, before_n, col[size_t(v)], own);
      }
    if (before != nullptr) superseded.push_back(before);
  }
  d->IDATA = nullptr;
  d->ROWS = n;
  d->COLS = m;
  // The statistics, up to four columns at a time, from the first pass the
  // store has made over its rows so far (a column without a store's array
  // starts afresh).
  std::vector<double*> kept_cols;
  std::vector<first_pass> passes;
  std::vector<first_pass*> pass_of;
  bool from_store = store && n >= 1;
  for (int32_t v = 1; v <= m; v++)
    if (col[size_t(v)] != nullptr && n >= 1) {
      from_store = from_store && store->col[v] != nullptr;
      kept_cols.push_back(col[size_t(v)]);
      passes.push_back(store ? store->pass[v] : first_pass{});
    }
  for (first_pass& p : passes) pass_of.push_back(&p);
  const int32_t from = from_store ? store->summed : 0;
  for (size_t j = 0; j < kept_cols.size(); j += 4) {
    switch (kept_cols.size() - j) {
      case 1: column_stats<1>(&kept_cols[j], &pass_of[j], from, n); break;
      case 2: column_stats<2>(&kept_cols[j], &pass_of[j], from, n); break;
      case 3: column_stats<3>(&kept_cols[j], &pass_of[j], from, n); break;
      default: column_stats<4>(&kept_cols[j], &pass_of[j], from, n); break;
    }
  }
  std::free(store);
  d->store = nullptr;
  // The frequency variable is this set's own FREQUENCY (else FREQ) column.
  d->FREQDAT = nullptr;
  for (const char* want : {"FREQUENCY", "FREQ"}) {
    for (int32_t v = 1; v <= m && d->FREQDAT == nullptr; v++) {
      SYM_PTR s = d->NAME[v];
      if (s == nullptr) continue;
      MSTRING nm = SYMNAME(s);
      size_t k = std::strlen(want);
      bool same = size_t(nm.length()) == k;
      for (size_t j = 0; same && j < k; j++) same = (uint8_t(nm[int(j)]) | 32u) == (uint8_t(want[j]) | 32u);
      if (same) d->FREQDAT = s;
    }
    if (d->FREQDAT) break;
  }
  COUNTTOTALOBS();
  DATA_IDX = 1;
}

void COUNTTOTALOBS() {
  DATA_VARS_PTR d = CUR_VARS;
  int32_t n = d->ROWS;
  DATA_IDX = n + 1;
  if (d->FREQDAT) {
    // A row of frequency 0 or less adds nothing to the likelihood, so it
    // adds nothing to the count either (the column's SUM keeps them all).
    const double* f = static_cast<const double*>(d->FREQDAT->TP);
    double total = 0;
    for (int32_t i = 0; i < n; i++)
      if (f[i] > 0) total += f[i];
    d->TOTAL_OBS = round_even(total);
  } else {
    d->TOTAL_OBS = n;
  }
}

void DO_PRINT_OBS(int32_t m, int32_t n) {
  bool obs = setting_b("PRINT_OBS"), stats = setting_b("PRINT_DATA_STATS");
  if (!obs && !stats) return;
  DATA_VARS_PTR d = CUR_VARS;
  int32_t saved = DATA_IDX;
  report_line("");
  // Element i of variable v as it is stored: observation i, or past the
  // rows the statistics (no read by DATA_IDX reaches those).
  auto value = [&](int32_t v, int32_t i) -> double {
    SYM_PTR s = d->NAME[v];
    if (s == nullptr) return 0.0;
    DATA_IDX = i;
    return static_cast<const double*>(GIVE_SYM_PTR(s))[i - 1];
  };
  for (int32_t b = 1; b <= m; b += 6) {
    int32_t e = b + 5 < m ? b + 5 : m;
    MSTRING h("NAME ");
    for (int32_t v = b; v <= e; v++) {
      MSTRING nm = SYMNAME(d->NAME[v]);
      nm.set_length(nm.length() > 10 ? 10 : nm.length());
      h += "  ";
      for (int k = nm.length(); k < 10; k++) h += ' ';
      h += nm;
    }
    report_line(h);
    fout_flush();
    if (obs) {
      for (int32_t i = 1; i <= n; i++) {
        MSTRING line = INT2STR(i, 5);
        for (int32_t v = b; v <= e; v++) line += MSTRING("  ") + REALSTRING(value(v, i), 10, 5);
        report_line(line);
      }
      report_line("");
      fout_flush();
    }
    if (stats) {
      static const int which[5] = {3, 4, 5, 6, 7};
      for (int k : which) {
        MSTRING line(DSTATS_STR[k]);
        while (line.length() < 5) line += ' ';
        for (int32_t v = b; v <= e; v++) line += MSTRING("  ") + REALSTRING(value(v, n + k), 10, 5);
        report_line(line);
      }
      report_line("");
      fout_flush();
    }
    report_line("");
  }
  DATA_IDX = saved;
}

void PRINT_STUFF() {
  DATA_VARS_PTR d = CUR_VARS;
  if (setting_b("PRINT_BASIC")) {
    report_line("");
    report_line(GET_INTERNAL_S("TITLE"));
    report_line(MSTRING("Program file: ") + GET_INTERNAL_S("ZAVFILE"));
    report_line(MSTRING("Input data file name: ") + GET_INTERNAL_S("DATAFILENAME"));
    report_line(MSTRING("    ") + num(d->NUMBV_P) + " variables read.");
    fout_flush();
  }
  if (setting_b("PRINT_FIELDS")) {
    for (int32_t v = 1; v <= d->NUMBV_P; v++)
      report_line(MSTRING("    ") + SYMNAME(d->NAME[v]) + " in field " + num(d->IN_FIELD[v]) +
                  " of line " + num(d->ON_LINE[v]));
    fout_flush();
  }
}
