// llik_plots: the optional outputs of a model run that look at the fitted
// likelihood (the estimation code's plots, declared in
// estimate/estimate.h): the per-row likelihood table with its sums and
// information criteria (PRINTLLIK), the tables of survival, density and
// hazard of each density term against time with delta-method errors
// (PRINT_DISTRIBUTIONS) and the same curves as gnuplot plots
// (PLOT_DISTRIBUTIONS), and the likelihood surface over one or two
// parameters (PLOTSURF), drawn through the CURVE executor.
//
// Called by the model runner (estimate/modellib.cpp) after a run, with the
// estimates in the parameters' own storage; none of this runs per row of an
// objective evaluation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "estimate/estimate.h"
#include "estimate/reports.h"
#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/model.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/errors.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "interp/gnuplot.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

// ---------------------------------------------------------------- per-row table

// The criteria's sample size: IC_SAMPLE_SIZE when it is set, else the sum of
// the frequencies.
double ic_sample(double nobs) { return IC_SAMPLE_SIZE > 0 ? IC_SAMPLE_SIZE : nobs; }

MSTRING r94(double x) { return REALSTRING(x, 9, 4); }

// t right-aligned in a field of w characters.
MSTRING right(const char* t, int w) {
  MSTRING s;
  for (int k = int(std::strlen(t)); k < w; k++) s += ' ';
  return s + t;
}

// ---------------------------------------------------------------- distributions

// The time grid and error scale of the distribution tables and plots, read
// once per call.
struct dist_grid {
  double t0, t1;
  int32_t n;
  int32_t sig;
  double err_c;
  double t(int32_t i) const { return t0 + double(i - 1) * (t1 - t0) / double(n - 1); }
};

dist_grid read_grid(const run_options& O) {
  check_dist_options(O);
  dist_grid g;
  g.t0 = O.dist_t_start;
  g.t1 = O.dist_t_end;
  g.n = O.dist_t_n;
  g.sig = O.min_significant;
  g.err_c = DIST_T_ERR;
  return g;
}

// The settings line of a table or plot, after its lead text.
MSTRING grid_text(const dist_grid& g) {
  return MSTRING("DIST_T_START=") + REALSTRING(g.t0, 8, 1) + " DIST_T_END=" +
         REALSTRING(g.t1, 8, 1) + " DIST_T_N=" + DECIMAL_STR(g.n) + " DIST_ERR_C=" +
         REALSTRING(g.err_c, 8, 1);
}

// A density term that has survival, density and hazard against one time:
// not the Bernoulli trial, the immune and sterile fractions, and not the
// types whose terms do not hold the four time values the table sets (the
// atresia and depletion types, the bivariate normal).
bool has_distribution(FUNC_PTR f) {
  if (f->FUNC != P_PDF) return false;
  uint16_t code = f->SUBFUNC;
  if (code < 1 || code > DF_COUNT) return false;
  if (code == DF_BERNOULLITRIAL || code == DF_IMMUNE || code == DF_STERILE) return false;
  return DF_INFO[code].N_TIME == 4;
}

// The arguments a walk of the likelihood visits: every expression slot but
// the assigned variable of PREASSIGN (slot 1) and POSTASSIGN (slot 2).
bool visits_slot(FUNC_PTR f, int k) {
  if (f->FUNC == P_PREASSIGN && k == 1) return false;
  if (f->FUNC == P_POSTASSIGN && k == 2) return false;
  return f->ARG != nullptr && f->ARG[k].F != nullptr;
}

struct dist_values {
  double s, se_s, f, se_f, h, se_h;
};

dist_values values_at(double t, FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N,
                      bool INVERTED) {
  dist_values v;
  GIVEDISTINFO(t, F, VCV, P, N, INVERTED, v.s, v.se_s, v.f, v.se_f, v.h, v.se_h);
  return v;
}

void print_tables(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED,
                  const dist_grid& g) {
  if (F == nullptr) return;
  if (has_distribution(F)) {
    report_line("");
    report_line(MSTRING(DF_INFO[F->SUBFUNC].NAME) + " distributions at mean covariate values");
    report_line(grid_text(g));
    report_line(right("t     ", 8) + "  " + right("S(t) ", 10) + " " + right("SE[S(t)] ", 10) +
                "  " + right("f(t) ", 10) + " " + right("SE[f(t)] ", 10) + "  " +
                right("h(t) ", 10) + " " + right("SE[h(t)] ", 10));
    for (int32_t i = 1; i <= g.n; i++) {
      double t = g.t(i);
      dist_values v = values_at(t, F, VCV, P, N, INVERTED);
      auto col = [&](double x) { return REALSTRING(x, 10, g.sig); };
      report_line(REALSTRING(t, 8, 3) + "  " + col(v.s) + " " + col(v.se_s) + "  " + col(v.f) +
                  " " + col(v.se_f) + "  " + col(v.h) + " " + col(v.se_h));
    }
  }
  for (int k = 1; k <= F->NARGS; k++)
    if (visits_slot(F, k)) print_tables(F->ARG[k].F, VCV, P, N, INVERTED, g);
}

void plot_curves(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED,
                 const dist_grid& g) {
  if (F == nullptr) return;
  if (has_distribution(F)) {
    MSTRING d = NEXTPLOTDATAFILE();
    std::string q = gnuplot_quoted(d.view());
    const char* name = DF_INFO[F->SUBFUNC].NAME;
    WRITELN_FILE(FPLO, "");
    WRITELN_FILE(FPLO, MSTRING("# ") + name + " distributions at mean covariate values " +
                           grid_text(g));
    WRITELN_FILE(FPLO, "set title \"Survival Function\"");
    WRITELN_FILE(FPLO, "plot " + q + " using 1:2:3 with errorbars, \"\" using 1:2 notitle with lines");
    WRITELN_FILE(FPLO, "pause -1");
    WRITELN_FILE(FPLO, "set title \"Probability Density Function\"");
    WRITELN_FILE(FPLO, "plot " + q + " using 1:4:5 with errorbars, \"\" using 1:4 notitle with lines");
    WRITELN_FILE(FPLO, "pause -1");
    WRITELN_FILE(FPLO, "set title \"Hazard Function\"");
    WRITELN_FILE(FPLO, "plot " + q +
                           " using 1:6:7 title \"HF\" with errorbars, \"\" using 1:6 notitle with lines");
    WRITELN_FILE(FPLO, "pause -1");
    std::string line;
    for (int32_t i = 1; i <= g.n; i++) {
      double t = g.t(i);
      dist_values v = values_at(t, F, VCV, P, N, INVERTED);
      const double cols[7] = {t, v.s, v.se_s, v.f, v.se_f, v.h, v.se_h};
      line.clear();
      for (int c = 0; c < 7; c++) {
        if (c > 0) line += ' ';
        line += REALSTRING(cols[c], REALWIDTH, REALDECIMALS).view();
      }
      WRITELN_FILE(FPLOTDAT, line);
    }
    FILE_STUFF(FPLOTDAT, d.view(), FS_CLOSE, true);
  }
  for (int k = 1; k <= F->NARGS; k++)
    if (visits_slot(F, k)) plot_curves(F->ARG[k].F, VCV, P, N, INVERTED, g);
}

// ---------------------------------------------------------------- surface

FUNC_PTR ident_node(SYM_PTR s, SYM_TYPE t) {
  FUNC_PTR f = nullptr;
  INIT_FUNC(0, P_IDENT, 0, f);
  f->V = s;
  f->FTYPE = t;
  f->ATYPE = t;
  return f;
}

void free_node(FUNC_PTR f) {
  if (f == nullptr) return;
  std::free(f->ARG);
  std::free(f);
}

MODEL_PARAM_PTR surface_param(MODEL_PTR M, int32_t k) {
  if (k < 1 || k > M->NPARAM || M->PARAMS[k] == nullptr)
    run_error(MSTRING("SURFACE parameter ") + DECIMAL_STR(k) + " is not a parameter of the model");
  return M->PARAMS[k];
}

}  // namespace

void PRINTLLIK(int32_t N, NP_PWORK_ARRAY P, MODEL_PTR M) {
  DATA_VARS_PTR d = CUR_VARS;
  if (d == nullptr) run_error("The per-row likelihood table needs a data set: no DATA statement has run");
  const int32_t rows = d->ROWS;
  // Both arrays are indexed from 1, as the data loops fill them.
  d->ILIK = static_cast<double*>(CREATE_V_PTR(rows + 1, S_REAL_));
  d->FREQ = static_cast<double*>(CREATE_V_PTR(rows + 1, S_REAL_));
  int32_t own_count = 0;
  const double lnl = -FUNC(N, P, own_count, M);
  report_line("    i Freq  ilik         Ln(lik)      Entropy");
  double nobs = 0, entropy_sum = 0;
  for (int32_t i = 1; i <= rows; i++) {
    // Every data-part mode keeps a row's log-likelihood here: the log of
    // the row's value in the log and product modes, the row's own term in
    // the sum modes, whose rows add up to the log-likelihood.
    const double ln = d->ILIK[i];
    const double lik = TRUNCEXP(ln);
    const double entropy = (lik == 0 || ln == 0) ? 0.0 : -lik * ln;
    report_line(INT2STR(i, 5) + " " + REALSTRING(d->FREQ[i], 5, 1) + " " +
                REALSTRING(lik, 12, 6) + " " + REALSTRING(ln, 12, 6) + " " +
                REALSTRING(entropy, 12, 6));
    nobs += d->FREQ[i];
    entropy_sum += entropy;
  }
  const double n = ic_sample(nobs);
  FREECHUNK(d->ILIK, rows + 1, S_REAL_);
  FREECHUNK(d->FREQ, rows + 1, S_REAL_);
  d->ILIK = nullptr;
  d->FREQ = nullptr;
  report_line(MSTRING("SUM Ln(lik) = ") + r94(lnl));
  // An undefined AICC or BIC is shown as the infinity sentinel, as the
  // selection reports take them.
  bool undefined;
  report_line(MSTRING("AIC = ") + r94(ic_value(IC_AIC, n, lnl, N, undefined)));
  const double aicc = ic_value(IC_AICC, n, lnl, N, undefined);
  const double bic = ic_value(IC_BIC, n, lnl, N, undefined);
  report_line(MSTRING("AICC = ") + r94(aicc) + " (" + r94(n) + " obs)");
  report_line(MSTRING("BIC = ") + r94(bic) + " (" + r94(n) + " obs)");
  if (nobs > 0) {
    report_line(MSTRING("Mean LN(lik)= ") + r94(lnl / nobs));
    // The Nobs-th root of e^lnL, taken as e^(lnL / Nobs): e^lnL alone
    // underflows (or overflows) for the log-likelihoods of ordinary data.
    report_line(MSTRING("Geometric mean lik = ") + r94(TRUNCEXP(lnl / nobs)));
    report_line(MSTRING("Mean entropy = ") + r94(entropy_sum / nobs));
  }
}

void PRINT_DISTRIBUTIONS(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED,
                         const run_options& O) {
  dist_grid g = read_grid(O);
  print_tables(F, VCV, P, N, INVERTED, g);
}

void PLOT_DISTRIBUTIONS(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED,
                        const run_options& O) {
  dist_grid g = read_grid(O);
  // The preamble once per call: the next panel inside a MULTIPLOT, PLOTINIT
  // outside any PLOT.
  if (CURMPLOT != nullptr) PRINTMPLOTSTUFF();
  if (CURPLOT == nullptr) WRITELN_FILE(FPLO, O.plotinit);
  plot_curves(F, VCV, P, N, INVERTED, g);
}

void PLOTSURF(int32_t N, NP_PWORK_ARRAY P, MODEL_PTR M, int32_t XSURF, int32_t YSURF,
              int32_t SLINE) {
  MODEL_PARAM_PTR px = surface_param(M, XSURF);
  MODEL_PARAM_PTR py = YSURF >= 1 ? surface_param(M, YSURF) : nullptr;
  SYM_PTR points = setting_sym("SURFACE_POINTS");
  CURVE_TYPE c{};
  c.X_INT = false;
  c.X = px->P;
  c.XSTART = ident_node(px->MIN, S_REAL_);
  c.XEND = ident_node(px->MAX, S_REAL_);
  c.X_POINTS = ident_node(points, S_INTEGER);
  int nexprs = 2;
  if (py != nullptr) {
    c.Y_INT = false;
    c.Y = py->P;
    c.YSTART = ident_node(py->MIN, S_REAL_);
    c.YEND = ident_node(py->MAX, S_REAL_);
    c.Y_POINTS = ident_node(points, S_INTEGER);
    nexprs = 3;
  }
  INIT_FUNC(0, P_UNDEF, uint16_t(nexprs), c.EXPRS);
  c.EXPRS->FTYPE = S_REAL_;
  c.EXPRS->ATYPE = S_REAL_;
  c.EXPRS->ARG[1].F = ident_node(px->P, S_REAL_);
  if (py != nullptr) c.EXPRS->ARG[2].F = ident_node(py->P, S_REAL_);
  c.EXPRS->ARG[nexprs].F = M->FUNC;
  // The surface moves the parameters; THEN, POST_RUN and the run's results
  // see the estimates again.
  const double x_est = GET_R_VALUE(px->P, 1);
  const double y_est = py != nullptr ? GET_R_VALUE(py->P, 1) : 0.0;
  (void)EXECUTE_CURVE(&c, SLINE);
  PUT_R_VALUE(px->P, 1, x_est);
  if (py != nullptr) PUT_R_VALUE(py->P, 1, y_est);
  for (int k = 1; k < nexprs; k++) free_node(c.EXPRS->ARG[k].F);
  free_node(c.EXPRS);
  free_node(c.XSTART);
  free_node(c.XEND);
  free_node(c.X_POINTS);
  free_node(c.YSTART);
  free_node(c.YEND);
  free_node(c.Y_POINTS);
}
