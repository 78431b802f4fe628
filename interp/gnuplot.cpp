// gnuplot: the plot script, its numbered data files, PLOT, CURVE and
// MULTIPLOT, and FINISHPLOT (see gnuplot.h).
//
// The script is written a command at a time: PLOT writes PLOTINIT and its
// heading lines, each CURVE writes one clause of the plot command ending in
// the continuation " \", and PLOT's END writes the empty line that ends the
// command. Curve points go to data files named after the script, serials
// 001..999 and then 000, counted from each PLOTFILE.
#include "interp/gnuplot.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/init_zav_forms.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "interp/errors.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "interp/stments_local.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

PLOT_REC CURPLOT = nullptr;
MPLOT_PTR CURMPLOT = nullptr;
MSTRING PLOTDATAFILENAME;
int32_t PLOTDATASERIAL = 0;

namespace {

MSTRING setting(const char* name) { return GET_INTERNAL_S(name); }

bool no_plotfile() { return GET_INTERNAL_S("PLOTFILENAME").empty(); }

bool is_column_type(SYM_TYPE t) {
  return t == S_CHAR || t == S_INTEGER || t == S_REAL_ || t == S_COMPLEX || t == S_STRING;
}

[[noreturn]] [[gnu::cold]] void not_numeric(FUNC_PTR f) {
  run_error(MSTRING("A CURVE index range must be numeric.  Found ") +
            (f->FTYPE <= S_FILE ? SYM_TYPE_STR[f->FTYPE] : "undef type"));
}

// An index bound or point count: an INTEGER expression as it is, a REAL one
// cut towards zero (and held inside the 32-bit range).
int64_t index_integer(FUNC_PTR f) {
  switch (f->FTYPE) {
    case S_INTEGER: return IFUNC(f);
    case S_REAL_: {
      double v = RFUNC(f);
      if (!(v >= -2147483648.0)) return INT32_MIN;
      if (v > 2147483647.0) return INT32_MAX;
      return int64_t(std::trunc(v));
    }
    default: not_numeric(f);
  }
}

double index_real(FUNC_PTR f) {
  if (f->FTYPE == S_INTEGER || f->FTYPE == S_REAL_) return RFUNC(f);
  not_numeric(f);
}

// One index's grid: the first value, the step and the number of values.
struct grid {
  double first;
  double step;
  int64_t count;
};

// INTEGER index: from start upwards by 1 over end - start + 1 values (at
// least min_count). REAL index: count values from start to end, the count
// given or PLOTPOINTS; a count below 2 would divide by zero or by a negative
// number, so it is refused (the X grid raises it to 2 first).
grid index_grid(bool is_int, SYM_PTR index, FUNC_PTR start, FUNC_PTR end, FUNC_PTR points,
                bool raise_to_two) {
  grid g;
  if (is_int) {
    int64_t a = index_integer(start);
    int64_t b = index_integer(end);
    g.first = double(a);
    g.step = 1;
    g.count = b - a + 1;
    if (raise_to_two && g.count < 2) g.count = 2;
    if (g.count < 0) g.count = 0;
    return g;
  }
  double a = index_real(start);
  double b = index_real(end);
  g.count = points != nullptr ? index_integer(points) : PLOTPOINTS;
  if (raise_to_two && g.count < 2) g.count = 2;
  if (g.count < 2)
    run_error(MSTRING("Too few CURVE points for ") + SYMNAME(index) + ".  Found " + DECIMAL_STR(g.count) +
              " needed at least 2");
  g.first = a;
  g.step = (b - a) / double(g.count - 1);
  return g;
}

void set_index(SYM_PTR s, bool is_int, const grid& g, int64_t i) {
  if (is_int) PUT_I_VALUE(s, 1, int32_t(int64_t(g.first) + i));
  else PUT_R_VALUE(s, 1, g.first + double(i) * g.step);
}

// One data line: every curve expression's value, separated by one blank.
void write_point(FUNC_PTR exprs, std::string& line) {
  line.clear();
  for (int k = 1; k <= exprs->NARGS; k++) {
    FUNC_PTR e = exprs->ARG[k].F;
    if (k > 1) line += ' ';
    switch (e->FTYPE) {
      case S_CHAR: line += CFUNC(e); break;
      case S_INTEGER: line += INT2STR(IFUNC(e), 1).view(); break;
      case S_REAL_: line += REALSTRING(RFUNC(e), REALWIDTH, REALDECIMALS).view(); break;
      case S_COMPLEX: line += CXGNUSTRING(CXFUNC(e), COMPLEXWIDTH, COMPLEXDECIMALS).view(); break;
      case S_STRING: line += SFUNC(e).view(); break;
      default: break;
    }
  }
  WRITELN_FILE(FPLOTDAT, line);
}

// A WITH or AXES string is written into the plot command as it is; a line
// end in it would end the command there and make the rest of the curve's
// clause a command of its own, so it is refused.
MSTRING raw_piece(FUNC_PTR f, const char* what) {
  MSTRING t = plot_string(f);
  for (char c : t.view())
    if (c == '\n' || c == '\r')
      run_error(MSTRING("A line end is not allowed in the CURVE ") + what + " string");
  return t;
}

// The plot-command clause of a curve: the data file with its columns, then
// the axes, title and style.
void write_clause(CURVE_PTR cu, bool three_d, const MSTRING& datafile, int32_t& minimum) {
  minimum = three_d ? 3 : 2;
  int32_t maximum = minimum;
  bool three_ok = true;  // a style of none of the known names may draw a surface
  MSTRING w;
  if (cu->WITHSTR != nullptr) {
    w = raw_piece(cu->WITHSTR, "WITH");
    GET_WITH_RANGE(minimum, maximum, three_ok, w);
    if (three_d && !three_ok)
      run_error(MSTRING("3 dimensional CURVE not allowed for: \"") + w + "\"");
  }
  std::string text;
  FUNC_PTR exprs = cu->EXPRS;
  for (int k = 1; k <= exprs->NARGS; k++) {
    FUNC_PTR e = exprs->ARG[k].F;
    if (!is_column_type(e->FTYPE)) {
      if (k <= minimum)
        run_error(MSTRING("Too few CURVE expressions.  Found ") + DECIMAL_STR(k) + " needed at least " +
                  DECIMAL_STR(minimum));
      break;
    }
    if (k > maximum) break;
    if (k == 1) {
      text += gnuplot_quoted(datafile.view());
      text += " using 1";
    } else {
      text += ':';
      text += DECIMAL_STR(k).view();
    }
  }
  if (cu->AXESSTR != nullptr) {
    text += " axes ";
    text += raw_piece(cu->AXESSTR, "AXES").view();
  }
  if (cu->KEYSTR != nullptr) {
    text += " title ";
    text += gnuplot_quoted(plot_string(cu->KEYSTR).view());
  } else {
    text += " notitle";
  }
  if (cu->WITHSTR != nullptr) {
    text += " with ";
    text += w.view();
  }
  text += " \\";
  WRITELN_FILE(FPLO, text);
}

[[gnu::cold]] void trace(int32_t line, const char* what) {
  if (DEBUG_X) stments_trace(line, what);
}

// The script name as one word of DOCOMMAND's parameter text, which groups
// quoted text: single quotes around it, each single quote of the name
// written as "'" between them.
std::string quoted_param(std::string_view name) {
  std::string p = "'";
  for (char c : name) {
    if (c == '\'') p += "'\"'\"'";
    else p += c;
  }
  p += '\'';
  return p;
}

}  // namespace

MSTRING plot_string(FUNC_PTR F) {
  if (F->FTYPE == S_CHAR) return MSTRING(CFUNC(F));
  return SFUNC(F);
}

std::string gnuplot_quoted(std::string_view t) {
  std::string q = "\"";
  for (char c : t) {
    switch (c) {
      case '"': q += "\\\""; break;
      case '\\': q += "\\\\"; break;
      case '\n': q += "\\n"; break;
      case '\r': q += "\\r"; break;
      // gnuplot runs the command between backquotes even inside double
      // quotes; the octal escape is the same character without that.
      case '`': q += "\\140"; break;
      default: q += c;
    }
  }
  q += '"';
  return q;
}

void GET_WITH_RANGE(int32_t& MINE, int32_t& MAXE, bool& THREEOK, const MSTRING& W) {
  for (int i = 1; i <= WITH_LAST; i++) {
    std::string_view name = WITH_INFO[i].NAME;
    if (W.view().substr(0, name.size()) != name) continue;
    MINE += WITH_INFO[i].MINE;
    MAXE += WITH_INFO[i].MAXE;
    THREEOK = WITH_INFO[i].THREEOK;
    return;
  }
}

void OPEN_PLOTFILE(FUNC_PTR CALL) {
  FUNC_PTR a = CALL->ARG[1].F;
  if (a->FTYPE != S_STRING && a->FTYPE != S_CHAR)
    run_error(MSTRING("Argument 1 to ") + IPR_INFO[IPR_PLOTFILE].NAME + " must be a STRING");
  MSTRING name = plot_string(a);
  if (TF_IS_OPEN(FPLO)) FILE_STUFF(FPLO, FPLO.NAME, FS_CLOSE, true);
  PLOTDATASERIAL = 0;
  SET_INTERNAL_S("PLOTFILENAME", name.view(), SPSET(SP_STATIC));
  PLOTDATAFILENAME = STRIPEXTENSION(name) + ".";
  if (VERBOSE) console_line(MSTRING("Opening plot file ") + name);
  FILE_STUFF(FPLO, name.view(), FS_OPENWRITE, true);
  WRITELN_FILE(FPLO, setting("GNUPLOTINIT"));
}

MSTRING NEXTPLOTDATAFILE() {
  PLOTDATASERIAL++;
  if (PLOTDATASERIAL == 1000) PLOTDATASERIAL = 0;
  char digits[4] = {char('0' + PLOTDATASERIAL / 100), char('0' + PLOTDATASERIAL / 10 % 10),
                    char('0' + PLOTDATASERIAL % 10), 0};
  MSTRING name = PLOTDATAFILENAME + digits;
  FILE_STUFF(FPLOTDAT, name.view(), FS_OPENWRITE, true);
  return name;
}

XRESULT EXECUTE_PLOT(FUNC_PTR PRESTR, STATEMENT_PTR BODY, int32_t LINE) {
  trace(LINE, ": PLOT");
  if (no_plotfile()) run_error("PLOTFILE() must open the plot file before PLOT statement");
  PLOT_REC outer = CURPLOT;
  PLOT_REC_REC rec{true, true};
  CURPLOT = &rec;
  WRITELN_FILE(FPLO, setting("PLOTINIT"));
  if (CURMPLOT != nullptr) PRINTMPLOTSTUFF();
  if (PRESTR != nullptr)
    for (int k = 1; k <= PRESTR->NARGS; k++) WRITELN_FILE(FPLO, plot_string(PRESTR->ARG[k].F));
  XRESULT r = RUN_STATEMENTS(BODY, false);
  WRITELN_FILE(FPLO, "");
  CURPLOT = outer;
  return r;
}

XRESULT EXECUTE_MULTIPLOT(FUNC_PTR MPX, FUNC_PTR MPY, STATEMENT_PTR BODY, int32_t LINE) {
  trace(LINE, ": MULTIPLOT");
  if (no_plotfile()) run_error("PLOTFILE() must open the plot file before MULTIPLOT statement");
  MPLOT_PTR outer = CURMPLOT;
  int32_t nx = IFUNC(MPX), ny = IFUNC(MPY);
  MPLOT_REC rec;
  rec.XDIVS = nx > 1 ? nx : 1;
  rec.YDIVS = ny > 1 ? ny : 1;
  rec.XSIZE = MPLOTXSCALE / rec.XDIVS;
  rec.YSIZE = MPLOTYSCALE / rec.YDIVS;
  rec.CURX = rec.CURY = 1;
  CURMPLOT = &rec;
  WRITELN_FILE(FPLO, "set multiplot");
  WRITELN_FILE(FPLO, MKPSTRING(MULTIPLOTINIT));
  XRESULT r = RUN_STATEMENTS(BODY, false);
  WRITELN_FILE(FPLO, "set nomultiplot");
  CURMPLOT = outer;
  return r;
}

void PRINTMPLOTSTUFF() {
  MPLOT_PTR m = CURMPLOT;
  if (m->CURX > m->XDIVS) {
    m->CURX = 1;
    m->CURY++;
    if (m->CURY > m->YDIVS) {
      // The page is full: a new page of panels.
      WRITELN_FILE(FPLO, "set nomultiplot");
      WRITELN_FILE(FPLO, setting("INTERMPLOT"));
      WRITELN_FILE(FPLO, "set multiplot");
      WRITELN_FILE(FPLO, MKPSTRING(MULTIPLOTINIT));
      m->CURX = m->CURY = 1;
    }
  }
  WRITELN_FILE(FPLO, MSTRING("set size ") + REALSTRING(m->XSIZE, 8, 3) + ", " +
                         REALSTRING(m->YSIZE, 8, 3));
  WRITELN_FILE(FPLO, MSTRING("set origin ") + REALSTRING(double(m->CURX - 1) / m->XDIVS, 8, 3) +
                         ", " + REALSTRING(double(m->YDIVS - m->CURY) / m->YDIVS, 8, 3));
  m->CURX++;
}

XRESULT EXECUTE_CURVE(CURVE_PTR CU, int32_t LINE) {
  trace(LINE, ": CURVE");
  bool three_d = CU->Y != nullptr;
  if (CURPLOT == nullptr) run_error("PLOT statement must be executed before CURVE");
  bool first = CURPLOT->IS_FIRST;
  if (first) {
    CURPLOT->IS_TWOD = !three_d;
    CURPLOT->IS_FIRST = false;
  } else if (CURPLOT->IS_TWOD == three_d) {
    run_error("Wrong number of dimensions for 2nd or later curve");
  }
  WRITE_FILE(FPLO, !first ? "    , " : (three_d ? "splot " : "plot  "));
  MSTRING datafile = NEXTPLOTDATAFILE();
  int32_t minimum;
  write_clause(CU, three_d, datafile, minimum);
  FUNC_PTR exprs = CU->EXPRS;
  for (int k = minimum + 1; k <= exprs->NARGS; k++) {
    FUNC_PTR e = exprs->ARG[k].F;
    if (e->FTYPE == S_CHAR || e->FTYPE == S_STRING)
      WRITELN_FILE(FPLO, MSTRING(" ") + plot_string(e));
  }
  // The grids: Y first, then X; every bound and count is evaluated once.
  grid gy{0, 0, 1};
  if (three_d) gy = index_grid(CU->Y_INT, CU->Y, CU->YSTART, CU->YEND, CU->Y_POINTS, false);
  grid gx = index_grid(CU->X_INT, CU->X, CU->XSTART, CU->XEND, CU->X_POINTS, true);
  std::string line;
  for (int64_t i = 0; i < gx.count; i++) {
    set_index(CU->X, CU->X_INT, gx, i);
    for (int64_t j = 0; j < gy.count; j++) {
      if (three_d) set_index(CU->Y, CU->Y_INT, gy, j);
      write_point(exprs, line);
    }
    if (three_d) WRITELN_FILE(FPLOTDAT, "");
  }
  FILE_STUFF(FPLOTDAT, datafile.view(), FS_CLOSE, true);
  return X_OK;
}

void DO_FINISHPLOT(bool PAUSE) {
  MSTRING script = GET_INTERNAL_S("PLOTFILENAME");
  if (script.empty()) run_error("FINISHPLOT: plotfile is not defined (using PLOTFILE)");
  WRITELN_FILE(FPLO, "");
  if (PAUSE) WRITELN_FILE(FPLO, "pause -1");
  // The close writes the script's buffered tail: a failure (a full disk)
  // is reported as for every other file, and gnuplot is not started on a
  // script that did not reach its file.
  FILE_STUFF(FPLO, script.view(), FS_CLOSE, true);
  // The plotting program: the setting GNUPLOT, then the environment's
  // GNUPLOT. A name with a directory is taken as it is, a bare name is
  // searched along PATH only; the first that starts runs, without a shell.
  MSTRING candidates[2] = {setting("GNUPLOT"), GETENVZAV("GNUPLOT")};
  std::string param = quoted_param(script.view());
  uint16_t code = 2;
  MSTRING tried;
  for (const MSTRING& program : candidates) {
    if (program.empty()) continue;  // an empty name would start the shell
    if (tried.empty()) tried = program;
    code = DOCOMMAND(program.view(), param);
    if (code != 2) {
      tried = program;
      break;
    }
  }
  if (code != 0) {
    warning_line(MSTRING("FINISHPLOT could not run ") + (tried.empty() ? MSTRING("gnuplot") : tried) +
                 " : " + ERROR_STR(code));
  }
}
