// gnuplot: the plot output (module gnuplot). A program draws by writing a
// gnuplot script (PLOTFILE opens it), PLOT blocks with their CURVE
// statements and MULTIPLOT grids of panels write the script's commands, each
// CURVE computes its points into a numbered data file of its own (the
// script's name without extension + "." + a 3-digit serial), and FINISHPLOT
// closes the script and starts gnuplot on it, directly and without a shell.
//
// Callers: the statement interpreter (ST_PLOT, ST_MULTIPLOT, ST_CURVE and the
// procedures PLOTFILE and FINISHPLOT, interp/stments_modules.cpp) and the model
// plots (distribution plots and likelihood surfaces, estimate/llik_plots.cpp),
// which use NEXTPLOTDATAFILE, PRINTMPLOTSTUFF and EXECUTE_CURVE. The CURVE
// record that the parser builds is in front/curve.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "front/curve.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/mstring.h"

// The open PLOT (nil outside one): whether its curves are 2-D, and whether no
// CURVE has run in it yet.
struct PLOT_REC_REC {
  bool IS_TWOD;
  bool IS_FIRST;
};
using PLOT_REC = PLOT_REC_REC*;

// The open MULTIPLOT (nil outside one): panels across and down, the next
// panel's column and row (from 1) and one panel's size.
struct MPLOT_REC {
  int32_t XDIVS, YDIVS;
  int32_t CURX, CURY;
  double XSIZE, YSIZE;
};
using MPLOT_PTR = MPLOT_REC*;

extern PLOT_REC CURPLOT;
extern MPLOT_PTR CURMPLOT;
// The data files' stem (the script's name without extension + ".") and the
// serial of the last data file, 0..999.
extern MSTRING PLOTDATAFILENAME;
extern int32_t PLOTDATASERIAL;

// PLOTFILE(name): the call node holds the script's name.
void OPEN_PLOTFILE(FUNC_PTR CALL);
// FINISHPLOT(pause): ends and closes the script and runs gnuplot on it.
void DO_FINISHPLOT(bool PAUSE);
// Opens the next numbered data file on FPLOTDAT and returns its name.
MSTRING NEXTPLOTDATAFILE();
// The column counts of a style: the first style whose name begins W adds its
// counts to MINE and MAXE and sets THREEOK; an unknown style changes nothing.
void GET_WITH_RANGE(int32_t& MINE, int32_t& MAXE, bool& THREEOK, const MSTRING& W);

XRESULT EXECUTE_PLOT(FUNC_PTR PRESTR, STATEMENT_PTR BODY, int32_t LINE);
XRESULT EXECUTE_MULTIPLOT(FUNC_PTR MPX, FUNC_PTR MPY, STATEMENT_PTR BODY, int32_t LINE);
XRESULT EXECUTE_CURVE(CURVE_PTR CU, int32_t LINE);
// The placement of the next panel of the open MULTIPLOT.
void PRINTMPLOTSTUFF();

// The text of a CHAR or STRING expression.
MSTRING plot_string(FUNC_PTR F);
// t as a gnuplot double-quoted string, quotes included: a double quote, a
// backslash and the line-end characters are escaped, so the text cannot end
// the string early and start a command of its own, and a backquote is
// written as its octal escape, so gnuplot runs no command from between
// backquotes. Not cut at 255
// characters: a cut could split an escape.
std::string gnuplot_quoted(std::string_view t);
