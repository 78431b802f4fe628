// datalib: the data-set reader (see datalib.h). READDATA makes a data set
// from a DATA statement's template, reads the data file (or creates
// observations), runs the transforms and filters per row, and converts every
// data variable into a static REAL array of its observations followed by the
// seven statistics; then the reports.
//
// The file is read through one large buffer; a record's field texts go into
// slots made once per statement, and rows come from blocks of about 1 MB, so
// reading allocates nothing per field and one block per few thousand rows. A
// dropped row's place is taken by the next row; the blocks are freed one by
// one while the rows are converted, so the rows and the arrays are not held
// in full at the same time.
#include "interp/datalib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "front/textfile.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "numeric/mstring.h"
#include "numeric/strlib.h"
#include "numeric/zavend.h"

const char* const DSTATS_STR[8] = {"", "SUM", "SUMSQ", "MEAN", "VAR", "STDEV", "MIN", "MAX"};

// A block of rows: the DATA_TYPE records, then their values.
struct row_chunk {
  row_chunk* next;
  int32_t count;  // rows in use (kept rows, in order)
  int32_t cap;
  DATA_TYPE* rows;
  double* values;
};

namespace {

MSTRING num(int32_t n) { return INT2STR(n, 1); }

[[noreturn]] [[gnu::cold]] void data_error(const MSTRING& m) { FATALERROR(E_DAT, m.view()); }

void out_line(const MSTRING& s) { TF_WRITELN(OUTPUT, s.view()); }
void fout_line(const MSTRING& s) { WRITELN_FILE(FOUT, s.view()); }
void fout_flush() { FILE_STUFF(FOUT, FOUT.NAME, FS_FLUSH, true); }

bool setting_b(const char* n) { return setting_sym(n) ? GET_INTERNAL_B(n) : false; }

// ---------------------------------------------------------------- rows

row_chunk* new_chunk(int32_t m) {
  size_t per_row = sizeof(DATA_TYPE) + sizeof(double) * size_t(m > 0 ? m : 1);
  int32_t cap = int32_t((size_t(1) << 20) / per_row);
  if (cap < 16) cap = 16;
  size_t bytes = sizeof(row_chunk) + per_row * size_t(cap);
  row_chunk* c = static_cast<row_chunk*>(std::malloc(bytes));
  if (!c) FATALERROR(E_RUN, "Out of memory reading data");
  c->next = nullptr;
  c->count = 0;
  c->cap = cap;
  c->rows = reinterpret_cast<DATA_TYPE*>(c + 1);
  c->values = reinterpret_cast<double*>(c->rows + cap);
  return c;
}

// The builder of one data set's rows: the place of the row being built.
struct row_pool {
  DATA_VARS_PTR d = nullptr;
  int32_t m = 0;
  row_chunk* last = nullptr;
  DATA_PTR tail = nullptr;

  // A row of zeros at the next free place (a dropped row's place is reused).
  DATA_PTR fresh() {
    if (last == nullptr || last->count == last->cap) {
      row_chunk* c = new_chunk(m);
      if (last) last->next = c;
      else d->chunks = c;
      last = c;
    }
    DATA_PTR r = &last->rows[last->count];
    r->D = last->values + size_t(last->count) * size_t(m > 0 ? m : 1);
    r->NEXT = nullptr;
    std::memset(r->D, 0, sizeof(double) * size_t(m > 0 ? m : 1));
    return r;
  }
  void keep(DATA_PTR r) {
    last->count++;
    if (tail) tail->NEXT = r;
    else d->IDATA = r;
    tail = r;
  }
};

// Binds every variable of the set to its slot in the row.
void bind_row(DATA_VARS_PTR d, DATA_PTR r) {
  for (int32_t v = 1; v <= d->NUMBV_P; v++)
    if (SYM_PTR s = d->NAME[v]) s->TP = &r->D[v - 1];
}

// Keeps or drops the row just built (steps 6.4 and 6.5 of the reader).
void keep_or_drop(row_pool& pool, DATA_PTR r) {
  DATA_VARS_PTR d = pool.d;
  TMP_N_OBS++;
  DATA_IDX = TMP_N_OBS;
  if (KEEP_OBS(r, d->LINE)) {
    d->N_OBS++;
    d->ROWS++;
    pool.keep(r);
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

  static constexpr size_t CAP = size_t(1) << 20;

  bool fill() {
    if (ended) return false;
    len = std::fread(buf, 1, CAP, f);
    pos = 0;
    if (len == 0) {
      ended = true;
      if (std::ferror(f)) FATALERROR(E_RUN, "reading FILE " + MSTRING(FDAT.NAME) + " : read error");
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

[[noreturn]] [[gnu::cold]] void end_of_line(const field_pos& p) {
  data_error(MSTRING("Unexpected end of line reading obs. ") + where_text(p));
}

void TESTEOF(data_source& src, const MSTRING& fname, const field_pos& p) {
  if (src.eof())
    data_error(MSTRING("Unexpected end of file ") + fname + " reading observation " + where_text(p));
}

// One field: delimiters are skipped, the field ends at a delimiter (taken)
// or before a line end; at most 255 characters are kept, and the result is
// false when the field was longer (its text is then no number: a cut text
// would read as another value). A line end met
// while skipping delimiters ends the record short: the line has fewer fields
// than the record needs, and it is reported as such rather than read into
// the next line.
bool GET_DATA_TOKEN(data_source& src, const bool* delim, const MSTRING& fname,
                    const field_pos& p, MSTRING* out) {
  int c;
  for (;;) {
    TESTEOF(src, fname, p);
    c = src.get();
    if (!delim[c]) break;
    if (src.eoln() && !src.eof()) end_of_line(p);
  }
  if (c == '\n') end_of_line(p);
  char text[256];
  int n = 0;
  bool whole = true;
  text[n++] = char(c);
  if (!src.eoln()) {
    for (;;) {
      if (src.eof()) break;
      c = src.get();
      if (delim[c]) break;
      if (n < 255) text[n++] = char(c);
      else whole = false;
      if (src.eoln()) break;
    }
  }
  if (out) out->assign(std::string_view(text, size_t(n)));
  return whole;
}

// Stores the value of a field's text into the row, or stops with the
// bad-value message.
void store_field(DATA_VARS_PTR d, int32_t v, const MSTRING& text, bool whole, double* slot,
                 bool trace) {
  int32_t n;
  double x;
  SCOMPLEX cx;
  NUM_TYPE kind;
  bool ok = false;
  VALNUM(text, n, x, cx, kind, ok);
  ok = ok && whole;
  if (trace) {
    out_line(MSTRING("Obs ") + num(d->LINE) + ", var " + num(v) + ", (line " + num(d->ON_LINE[v]) +
             " col " + num(d->IN_FIELD[v]) + "):");
    out_line(MSTRING("   \"") + text + "\" --> " + (ok ? REALSTRING(x, 13, 7) : MSTRING("was bad")));
  }
  if (!ok)
    data_error(MSTRING("Bad value for observation #: ") + num(d->LINE) + " (line " +
               num(d->ON_LINE[v]) + ", field " + num(d->IN_FIELD[v]) + "). Can't convert: \"" + text +
               "\" to a number");
  *slot = x;
}

void print_counts(DATA_VARS_PTR d, const MSTRING& what) {
  if (!setting_b("PRINT_COUNTS")) return;
  fout_line("");
  fout_line(num(d->LINE) + what);
  fout_line(num(d->N_OBS) + " Observations kept and " + num(d->D_OBS) + " observations dropped.");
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

}  // namespace

// ---------------------------------------------------------------- squash

void SQUASHDATA() { DATA_SQUASH = true; }
void UNSQUASHDATA() { DATA_SQUASH = false; }

// ---------------------------------------------------------------- READDATA

DATA_VARS_PTR CREATE_NEW_DATA_SPACE(DATA_VARS_PTR T) {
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
  if (CREATE_OBS > 0) DOCREATEDATA(CREATE_OBS);
  else DOREADDATA(d->LINESPEROBS);
}

void DOREADDATA(int32_t L) {
  DATA_VARS_PTR d = CUR_VARS;
  int32_t m = d->NUMBV_P;
  TMP_N_OBS = 0;
  DATA_IDX = 0;
  MSTRING fname = GET_INTERNAL_S("DATAFILENAME");
  if (fname.empty()) data_error("No data file assigned.  Use DATAFILE procedure");
  if (VERBOSE || DEBUG_D) out_line(MSTRING("Reading data from ") + fname + "...");
  if (L > 65535)
    data_error(MSTRING("Can't have ") + num(L) + " lines per observation.  Max is " + num(65535));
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
  std::vector<MSTRING> texts(size_t(nslots > 0 ? nslots : 1));
  std::vector<uint8_t> complete(texts.size(), 1);  // the slot's field fitted in 255 characters
  MSTRING scratch;
  if (DEBUG_D) {
    for (int32_t l = 1; l <= L; l++) out_line(num(nfields[size_t(l)]) + " fields for line " + num(l));
    for (int32_t v = 1; v <= m; v++)
      if (d->ON_LINE[v] >= 1 && d->IN_FIELD[v] >= 1)
        out_line(MSTRING("Var ") + num(v) + ": " + SYMNAME(d->NAME[v]) + " in field " +
                 num(d->IN_FIELD[v]) + " on line " + num(d->ON_LINE[v]));
  }

  bool delim[256] = {};
  MSTRING ds = GET_INTERNAL_S("DATADELIMITERS");
  for (int i = 0; i < ds.length(); i++) delim[uint8_t(ds[i])] = true;
  delim['\n'] = false;  // a line end is never a separator inside a record

  if (VERBOSE) out_line(MSTRING("Opening  DATAFILE ") + fname + " for reading");
  FILE_STUFF(FDAT, fname.view(), FS_OPENREAD, true);
  data_source src;
  src.f = static_cast<std::FILE*>(FDAT.STREAM);
  std::vector<char> buffer(data_source::CAP);
  src.buf = buffer.data();

  int32_t skip = GET_INTERNAL_I("INPUT_SKIP");
  for (int32_t i = 0; i < skip && !src.eof(); i++) src.skip_line();
  d->LINE = 0;

  bool trace_field = DEBUG > 29 || DEBUG_D;
  bool trace_var = DEBUG > 39 || DEBUG_D;
  row_pool pool;
  pool.d = d;
  pool.m = m;
  while (!src.eof()) {
    ZAV_POLL_SIGNAL();
    d->LINE++;
    DATA_PTR r = pool.fresh();
    for (int32_t l = 1; l <= L; l++) {
      int32_t F = nfields[size_t(l)];
      const auto& u = used[size_t(l)];
      size_t next = 0;
      for (int32_t f = 1; f <= F; f++) {
        field_pos p{d->LINE, l, L, f, F};
        if (src.eoln()) end_of_line(p);
        // A field no variable uses is read and thrown away (into the
        // scratch text only when it is traced).
        int32_t slot = -1;
        if (next < u.size() && u[next].first == f) slot = u[next++].second;
        MSTRING* out = slot >= 0 ? &texts[size_t(slot)] : trace_field ? &scratch : nullptr;
        bool whole = GET_DATA_TOKEN(src, delim, fname, p, out);
        if (slot >= 0) complete[size_t(slot)] = whole;
        if (trace_field)
          out_line(MSTRING("Reading obs ") + num(d->LINE) + " line " + num(l) + " field " + num(f) +
                   "-->\"" + *out + "\"");
      }
      if (!src.eof()) src.skip_line();
    }
    for (int32_t v = 1; v <= m; v++) {
      int32_t s = var_slot[size_t(v)];
      if (s >= 0) store_field(d, v, texts[size_t(s)], complete[size_t(s)], &r->D[v - 1], trace_var);
    }
    bind_row(d, r);
    keep_or_drop(pool, r);
  }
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
    out_line(MSTRING("Creating ") + num(n) + " observations with " + num(m) + " variables each...");
  d->LINE = 0;
  row_pool pool;
  pool.d = d;
  pool.m = m;
  for (int32_t i = 0; i < n; i++) {
    ZAV_POLL_SIGNAL();
    d->LINE++;
    DATA_PTR r = pool.fresh();
    bind_row(d, r);
    keep_or_drop(pool, r);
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
      else data_error("Data transformation, bad function type");
      ROW->D[v - 1] = val;
    }
    for (KEEP_PTR k = d->KEEPL[v]; k != nullptr; k = k->NEXT) {
      bool b = BFUNC(k->EXPR);
      if ((k->KEEP == XF_KEEPIF && !b) || (k->KEEP == XF_DROPIF && b)) {
        if (DEBUG > 5 || DEBUG_D) out_line(MSTRING("Dropping datafile line ") + num(RECORD));
        UNSQUASHDATA();
        return false;
      }
    }
  }
  UNSQUASHDATA();
  return true;
}

void CONVERTDATA(int32_t n, int32_t m) {
  DATA_VARS_PTR d = CUR_VARS;
  std::vector<double*> col(size_t(m) + 1, nullptr);
  for (int32_t v = 1; v <= m; v++) {
    SYM_PTR s = d->NAME[v];
    if (s == nullptr) continue;
    STATIC_ALLOCATE_MEM(s, S_REAL_, n + N_DSTATS, SPSET(SP_ISDATA));
    col[size_t(v)] = static_cast<double*>(s->TP);
    for (int k = 1; k <= N_DSTATS; k++)
      if (SYM_PTR st = d->STATS[(v - 1) * N_DSTATS + k]) ASSIGN_PTR(st, col[size_t(v)] + n + k - 1);
  }
  // Rows into the arrays, block by block; each block is freed once copied.
  int32_t i = 0;
  for (row_chunk* c = d->chunks; c != nullptr;) {
    for (int32_t r = 0; r < c->count; r++, i++) {
      const double* x = c->rows[r].D;
      for (int32_t v = 1; v <= m; v++)
        if (double* a = col[size_t(v)]) a[i] = x[v - 1];
    }
    row_chunk* next = c->next;
    std::free(c);
    c = next;
  }
  d->chunks = nullptr;
  d->IDATA = nullptr;
  d->ROWS = n;
  d->COLS = m;
  for (int32_t v = 1; v <= m; v++) {
    double* a = col[size_t(v)];
    if (a == nullptr || n < 1) continue;
    double sum = 0, sumsq = 0, mn = a[0], mx = a[0];
    bool big = false;  // a value so large that the double sums could overflow
    for (int32_t k = 0; k < n; k++) {
      double x = a[k];
      if (mn > x) mn = x;
      if (mx < x) mx = x;
      if (!(std::fabs(x) <= 1e90)) [[unlikely]] {
        big = true;
        continue;
      }
      sum += x;
      sumsq += x * x;
    }
    double mean, var = 0;
    if (!big) {
      mean = sum / n;
      // The variance from the deviations (a second pass): SUMSQ - n MEAN^2
      // cancels for data with a large mean and can even come out negative.
      if (n > 1) {
        double ss = 0, sd = 0;
        for (int32_t k = 0; k < n; k++) {
          double e = a[k] - mean;
          ss += e * e;
          sd += e;
        }
        var = (ss - sd * sd / n) / (n - 1);
        if (var < 0) var = 0;
      }
    } else {
      // Any finite data reads: the same sums in long double, and a
      // statistic beyond the double range is the infinity sentinel.
      long double ls = 0, lq = 0;
      for (int32_t k = 0; k < n; k++) {
        ls += a[k];
        lq += (long double)a[k] * a[k];
      }
      long double lm = ls / n;
      if (n > 1) {
        long double ss = 0, sd = 0;
        for (int32_t k = 0; k < n; k++) {
          long double e = a[k] - lm;
          ss += e * e;
          sd += e;
        }
        long double lv = (ss - sd * sd / n) / (n - 1);
        var = lv < 0 ? 0 : saturate(lv);
      }
      sum = saturate(ls);
      sumsq = saturate(lq);
      mean = saturate(lm);
    }
    double* st = a + n;
    st[0] = sum;
    st[1] = sumsq;
    st[2] = mean;
    st[3] = var;
    st[4] = ESQRT(var);
    st[5] = mn;
    st[6] = mx;
  }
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
  fout_line("");
  auto value = [&](int32_t v, int32_t i) -> double {
    SYM_PTR s = d->NAME[v];
    if (s == nullptr) return 0.0;
    DATA_IDX = i;
    return GET_R_VALUE(s, i);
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
    fout_line(h);
    fout_flush();
    if (obs) {
      for (int32_t i = 1; i <= n; i++) {
        MSTRING line = INT2STR(i, 5);
        for (int32_t v = b; v <= e; v++) line += MSTRING("  ") + REALSTRING(value(v, i), 10, 5);
        fout_line(line);
      }
      fout_line("");
      fout_flush();
    }
    if (stats) {
      static const int which[5] = {3, 4, 5, 6, 7};
      for (int k : which) {
        MSTRING line(DSTATS_STR[k]);
        while (line.length() < 5) line += ' ';
        for (int32_t v = b; v <= e; v++) line += MSTRING("  ") + REALSTRING(value(v, n + k), 10, 5);
        fout_line(line);
      }
      fout_line("");
      fout_flush();
    }
    fout_line("");
  }
  DATA_IDX = saved;
}

void PRINT_STUFF() {
  DATA_VARS_PTR d = CUR_VARS;
  if (setting_b("PRINT_BASIC")) {
    fout_line("");
    fout_line(GET_INTERNAL_S("TITLE"));
    fout_line(MSTRING("Program file: ") + GET_INTERNAL_S("ZAVFILE"));
    fout_line(MSTRING("Input data file name: ") + GET_INTERNAL_S("DATAFILENAME"));
    fout_line(MSTRING("    ") + num(d->NUMBV_P) + " variables read.");
    fout_flush();
  }
  if (setting_b("PRINT_FIELDS")) {
    for (int32_t v = 1; v <= d->NUMBV_P; v++)
      fout_line(MSTRING("    ") + SYMNAME(d->NAME[v]) + " in field " + num(d->IN_FIELD[v]) +
                " of line " + num(d->ON_LINE[v]));
    fout_flush();
  }
}
