// reports: the text reports of one model run on the output file (see
// reports.h). The model runner calls them after each optimiser step and
// after the variance and confidence-limit computations. They compute nothing
// beyond the t values and the AIC of the likelihood block; every number goes
// through REALSTRING, integers are written without leading blanks unless a
// width is given. Lines are written piece by piece, so a long parameter name
// or a long one-line report is never cut.
#include <cstring>
#include <string_view>

#include "estimate/estimate.h"
#include "estimate/reports.h"
#include "front/init_zav.h"
#include "front/init_zav_forms.h"
#include "front/model.h"
#include "front/symbolt.h"
#include "interp/files.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"

namespace {

void flush_out() { FILE_STUFF(FOUT, FOUT.NAME, FS_FLUSH, true); }

// The value of a real symbol; 0 for a missing symbol or one without storage.
double sym_real_or_zero(SYM_PTR s) {
  if (s == nullptr || GIVE_SYM_PTR(s) == nullptr) return 0;
  return GET_R_VALUE(s, 1);
}
// The value a work-array entry points at; 0 for a missing entry.
double entry(NP_PWORK_ARRAY a, int32_t k) { return (a && a[k]) ? *a[k] : 0; }

// The standard error from a variance symbol: its square root when the matrix
// was inverted, else 0. A negative variance has no square root: NaN, which
// prints as "NaN" and carries into the t value.
double report_se(SYM_PTR sesq, bool inverted) {
  if (!inverted) return 0;
  double v = sym_real_or_zero(sesq);
  if (__builtin_isless(v, 0.0)) return __builtin_nan("");
  return ESQRT(v);
}

// a - b without overflow: formed in halves, saturating at the sentinels.
double safe_diff(double a, double b) {
  double h = a * 0.5 - b * 0.5;
  if (__builtin_isgreaterequal(h, INFPATTERN * 0.5)) return INFPATTERN;
  if (__builtin_islessequal(h, NEGINFPATTERN * 0.5)) return NEGINFPATTERN;
  return 2 * h;
}
// num / den (den not 0) without overflow: a quotient beyond the sentinel
// saturates at it.
double safe_ratio(double num, double den) {
  if (ISNAN(num) || ISNAN(den)) return __builtin_nan("");
  double an = __builtin_fabs(num), ad = __builtin_fabs(den);
  if (ad < 1 && an >= ad * INFPATTERN) return ((num < 0) != (den < 0)) ? NEGINFPATTERN : INFPATTERN;
  return num / den;
}

// The parameter's name right-aligned in 13 characters; a longer name whole.
void write_name(SYM_PTR p) {
  std::string_view name;
  if (p && p->SNAME.S) name = std::string_view(p->SNAME.S, size_t(p->SNAME.LEN));
  char pad[13];
  size_t n = name.size() < 13 ? 13 - name.size() : 0;
  std::memset(pad, ' ', sizeof pad);
  report_write(std::string_view(pad, n));
  report_write(name);
}
// The form's name cut or padded to 8 characters; blank for NUMBER, for the
// hazard multiplier and for any code without a name row.
void write_form(FORM_TYPES f) {
  char col[8];
  std::memset(col, ' ', sizeof col);
  if (f >= FORM_FIRST && f <= FORM_LAST && f != FORM_REAL && FORM_INFO[f].NAME) {
    const char* s = FORM_INFO[f].NAME;
    for (int i = 0; i < 8 && s[i]; ++i) col[i] = s[i];
  }
  report_write(std::string_view(col, sizeof col));
}
// Name, blank, form, blank, estimate: the start of every long row.
void row_start(int32_t sig, SYM_PTR p, FORM_TYPES f) {
  write_name(p);
  report_write(" ");
  write_form(f);
  report_write(" ");
  report_write(REALSTRING(sym_real_or_zero(p), 14, sig));
}
// The row of a parameter that is not free (written only with PRINT_REDUCED).
void reduced_row(int32_t sig, SYM_PTR p, FORM_TYPES f) {
  row_start(sig, p, f);
  report_line("  Reduced ");
}
// One field of a one-line report: the value and a blank.
void field(double v, int32_t width, int32_t sig) {
  MSTRING s = REALSTRING(v, width, sig);
  s += ' ';
  report_write(s);
}
// The start of every one-line report: minus LL, iterations, evaluations.
void short_start(double ll, int32_t iter, int32_t evals) {
  report_write(REALSTRING(-ll, 15, 6) + " " + DECIMAL_STR(iter) + " " + DECIMAL_STR(evals) + " ");
}
// The first lines of every long report: title with its count, the number of
// free parameters, the column header.
void long_start(const char* title, int32_t count, int32_t freep, const char* header) {
  report_line();
  report_line(MSTRING(title) + DECIMAL_STR(count) + " evals)");
  WRITE_FUNC_INFO(int16_t(freep));
  report_line(header);
}

bool have_params(MODEL_PTR m) { return m && m->PARAMS && m->NPARAM > 0; }

}  // namespace

// ---------------------------------------------------------------- t values

double report_t_value(double EST, double TEST, double SE) {
  if (SE == 0) return INFPATTERN;
  if (ISINF(SE)) return 0;
  return safe_ratio(safe_diff(EST, TEST), SE);
}

double report_t_value_short(double EST, double TEST, double SE) {
  double se = SE;
  if (__builtin_isless(se, MACHINEEPSILON)) se = 10 * MACHINEEPSILON;
  return safe_ratio(safe_diff(EST, TEST), se);
}

// ---------------------------------------------------------------- settings and likelihood

// The limits are read through their globals, as the optimisers read them.
void PRINT_BASIC_INFO(const run_options& O) {
  report_line();
  MSTRING line = MSTRING("METHOD = ");
  report_write(line);
  report_write(O.method);
  line = MSTRING("  MAXITER = ") + DECIMAL_STR(MAXITER) + "  MAXEVALS = " + DECIMAL_STR(MAXEVALS);
  if (MAXTIME >= 1) line += MSTRING(" MAXTIME = ") + DECIMAL_STR(MAXTIME);
  report_line(line);
  report_line(MSTRING("Convergence at EPSILON = ") + REALSTRING(STOPEPS, 12, 1));
}

void PRINT_LIKELIHOOD_REPORT(double& LL, double& DEL, int32_t FREEP, int32_t ITER, int32_t EVALS,
                             int32_t SECONDS, int32_t DAY, int32_t ZFLAG) {
  bool undefined;
  const double aic = ic_value(IC_AIC, 0, -LL, FREEP, undefined);  // LL is minus lnL
  report_line(MSTRING("LogLikelihood: ") + REALSTRING(-LL, 9, 3) + " AIC: " + REALSTRING(aic, 9, 3) +
        " Del(LL): " + REALSTRING(DEL, 12, 1));
  report_line(MSTRING("Iterations: ") + DECIMAL_STR(ITER) + " Function evals: " + DECIMAL_STR(EVALS) + " Time: " +
        SECONDS2TIMESTR(RUNNINGTIME(SECONDS, DAY)));
  if (ZFLAG >= ZSTAT_NOTDONE && ZFLAG <= ZSTAT_NOTCONVERGED) report_line(ZSTAT_STR[ZFLAG]);
  else report_line(MSTRING("Stop code ") + DECIMAL_STR(ZFLAG));
}

// ---------------------------------------------------------------- guards

namespace {

// "1 row", "2 rows": a count and its noun.
MSTRING counted(int64_t n, const char* one, const char* many) {
  MSTRING s = INT2STR(int32_t(n > INT32_MAX ? INT32_MAX : n), 1);
  s += ' ';
  s += n == 1 ? one : many;
  return s;
}

// A setting's value in the warnings: three decimals, no leading blanks.
MSTRING setting_number(double v) { return REALSTRING(v, 0, -3); }
// A parameter's value as the estimate tables write it, without blanks.
MSTRING param_number(double v, int32_t sig) { return TRIM(REALSTRING(v, 14, sig)); }

}  // namespace

void print_guard_report(const lik_guard_counts& AT, const guard_watch& W, MODEL_PTR M,
                        const run_options& O) {
  if (!any_guard(AT)) return;
  const int32_t sig = O.min_significant;
  report_write(WARNING_PREFIX);
  report_write("at the estimates ");
  // One clause a guard that fired: the count, where the rows were, what
  // they count as and, for the log guards, the value they take.
  const char* sep = "";
  auto clause = [&](int64_t n, const char* one, const char* many, const char* where, const char* as,
                    bool with_value, double value) {
    if (n <= 0) return;
    report_write(sep);
    report_write(counted(n, one, many));
    report_write(where);
    report_write(n == 1 ? " counts as " : " count as ");
    report_write(as);
    if (with_value) {
      report_write(" (");
      report_write(setting_number(value));
      report_write(")");
    }
    sep = "; ";
  };
  clause(AT.floor, "row", "rows", " at or below SMALLEST_LIKELIHOOD", "SMALLEST_LLIKELIHOOD", true,
         SMALLEST_LLIKELIHOOD);
  clause(AT.top, "row", "rows", " at or above LARGEST_LIKELIHOOD", "LARGEST_LLIKELIHOOD", true,
         LARGEST_LLIKELIHOOD);
  clause(AT.window, "term", "terms", " with a truncation window without probability", "likelihood 0",
         false, 0.0);
  report_line();
  // Every row on the floor where the search began and still at the
  // estimates: it had nothing to climb. Say where it began.
  const lik_guard_counts& s0 = W.at_start;
  if (W.started && s0.rows > 0 && s0.floor >= s0.rows && AT.rows > 0 && AT.floor >= AT.rows) {
    report_write(WARNING_PREFIX);
    report_write("the data are impossible where the search began: every row's likelihood is on "
        "the floor at the first values tried,");
    int32_t k = 0;
    for (int32_t i = 1; M && i <= M->NPARAM && k < W.n; ++i) {
      MODEL_PARAM_PTR par = M->PARAMS[i];
      if (par->CLASS != PARAM_FREE) continue;
      report_write(k == 0 ? " " : ", ");
      report_write(SYMNAME(par->P));
      report_write(" = ");
      report_write(param_number(W.start_p[size_t(k)], sig));
      ++k;
    }
    report_line("; give START values where the data have probability");
  }
  flush_out();
}

void WRITE_FUNC_INFO(int16_t N) {
  MSTRING s = MSTRING("Solution with ") + DECIMAL_STR(N) + " free parameter";
  if (N >= 2) s += 's';
  report_line(s);
}

// ---------------------------------------------------------------- rows

void PRINT_BLANK_LINE(int32_t SIG, SYM_PTR P, FORM_TYPES FORM, PARAM_CLASS CLASS, bool REDUCED) {
  if (CLASS != PARAM_FREE) {
    if (REDUCED) reduced_row(SIG, P, FORM);
    return;
  }
  row_start(SIG, P, FORM);
  report_line();
}

void PRINT_SE_LINE(int32_t SIG, SYM_PTR P, FORM_TYPES FORM, PARAM_CLASS CLASS, double TEST,
                   SYM_PTR SESQ, bool INVERTED, bool REDUCED) {
  if (CLASS != PARAM_FREE) {
    if (REDUCED) reduced_row(SIG, P, FORM);
    return;
  }
  double est = sym_real_or_zero(P);
  double se = report_se(SESQ, INVERTED);
  row_start(SIG, P, FORM);
  report_line(MSTRING("   ") + REALSTRING(se, 14, SIG) + "    " +
        REALSTRING(report_t_value(est, TEST, se), 13, SIG) + " " + REALSTRING(TEST, 5, -1));
}

void PRINT_CI_LINE(int32_t SIG, SYM_PTR P, FORM_TYPES FORM, PARAM_CLASS CLASS, SYM_PTR CI_UP,
                   SYM_PTR CI_LO, bool REDUCED) {
  if (CLASS != PARAM_FREE) {
    if (REDUCED) reduced_row(SIG, P, FORM);
    return;
  }
  row_start(SIG, P, FORM);
  report_line(MSTRING("   ") + REALSTRING(sym_real_or_zero(CI_LO), 14, SIG) + "    " +
        REALSTRING(sym_real_or_zero(CI_UP), 14, SIG));
}

void PRINT_BLANK_LINE_SHORT(int32_t SIG, SYM_PTR P, PARAM_CLASS CLASS, bool REDUCED) {
  if (CLASS != PARAM_FREE && !REDUCED) return;
  field(sym_real_or_zero(P), 14, SIG);
}

void PRINT_SE_LINE_SHORT(int32_t SIG, SYM_PTR P, PARAM_CLASS CLASS, double TEST, SYM_PTR SESQ,
                         bool INVERTED, bool REDUCED) {
  double est = sym_real_or_zero(P);
  if (CLASS != PARAM_FREE) {
    if (!REDUCED) return;
    field(est, 14, SIG);
    report_write("0 0 ");
    return;
  }
  double se = report_se(SESQ, INVERTED);
  field(est, 14, SIG);
  field(se, 14, SIG);
  field(report_t_value_short(est, TEST, se), 13, SIG);
}

void PRINT_CI_LINE_SHORT(int32_t SIG, SYM_PTR P, PARAM_CLASS CLASS, SYM_PTR CI_UP, SYM_PTR CI_LO,
                         bool REDUCED) {
  double est = sym_real_or_zero(P);
  if (CLASS != PARAM_FREE) {
    if (!REDUCED) return;
    for (int i = 0; i < 3; ++i) field(est, 14, SIG);
    return;
  }
  field(est, 14, SIG);
  field(sym_real_or_zero(CI_LO), 14, SIG);
  field(sym_real_or_zero(CI_UP), 14, SIG);
}

// ---------------------------------------------------------------- tables

void PRINT_BLANK_FUNCS(MODEL_PTR M, const run_options& O) {
  if (!have_params(M)) return;
  const int32_t sig = O.min_significant;
  for (int i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR p = M->PARAMS[i];
    PRINT_BLANK_LINE(sig, p->P, p->FORM, p->CLASS, O.print_reduced);
    flush_out();
  }
}

void PRINT_SE_FUNCS(MODEL_PTR M, bool INVERTED, const run_options& O) {
  if (!have_params(M)) return;
  const int32_t sig = O.min_significant;
  for (int i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR p = M->PARAMS[i];
    PRINT_SE_LINE(sig, p->P, p->FORM, p->CLASS, sym_real_or_zero(p->TESTS), p->SESQ, INVERTED,
                  O.print_reduced);
    flush_out();
  }
}

void PRINT_CI_FUNCS(MODEL_PTR M, const run_options& O) {
  if (!have_params(M)) return;
  const int32_t sig = O.min_significant;
  for (int i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR p = M->PARAMS[i];
    PRINT_CI_LINE(sig, p->P, p->FORM, p->CLASS, p->CI_UP, p->CI_LO, O.print_reduced);
    flush_out();
  }
}

void PRINT_BLANK_FUNCS_SHORT(MODEL_PTR M, const run_options& O) {
  if (!have_params(M)) return;
  const int32_t sig = O.min_significant;
  for (int i = 1; i <= M->NPARAM; ++i)
    PRINT_BLANK_LINE_SHORT(sig, M->PARAMS[i]->P, M->PARAMS[i]->CLASS, O.print_reduced);
}

void PRINT_SE_FUNCS_SHORT(MODEL_PTR M, bool INVERTED, const run_options& O) {
  if (!have_params(M)) return;
  const int32_t sig = O.min_significant;
  for (int i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR p = M->PARAMS[i];
    PRINT_SE_LINE_SHORT(sig, p->P, p->CLASS, sym_real_or_zero(p->TESTS), p->SESQ, INVERTED,
                        O.print_reduced);
  }
}

void PRINT_CI_FUNCS_SHORT(MODEL_PTR M, const run_options& O) {
  if (!have_params(M)) return;
  const int32_t sig = O.min_significant;
  for (int i = 1; i <= M->NPARAM; ++i) {
    MODEL_PARAM_PTR p = M->PARAMS[i];
    PRINT_CI_LINE_SHORT(sig, p->P, p->CLASS, p->CI_UP, p->CI_LO, O.print_reduced);
  }
}

// ---------------------------------------------------------------- reports

void PRINT_BLANK_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, MODEL_PTR M,
                        const run_options& O) {
  if (O.print_short) {
    short_start(LL, ITER, EVALS);
    PRINT_BLANK_FUNCS_SHORT(M, O);
    report_line();
    return;
  }
  long_start("Results.  (", EVALS, FREEP, "         Name Form       Estimate");
  PRINT_BLANK_FUNCS(M, O);
}

void PRINT_SE_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, int32_t VCVEVALS,
                     NP_PWORK_ARRAY SESQ, bool INVERTED, MODEL_PTR M, const run_options& O) {
  (void)SESQ;  // the rows read each parameter's own variance symbol
  if (O.print_short) {
    short_start(LL, ITER, EVALS);
    PRINT_SE_FUNCS_SHORT(M, INVERTED, O);
    report_line();
    return;
  }
  long_start("Results with estimated standard errors.  (", VCVEVALS, FREEP,
             "         Name Form       Estimate         Std Error          t        against");
  PRINT_SE_FUNCS(M, INVERTED, O);
}

void PRINT_CI_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, int32_t CIEVALS,
                     MODEL_PTR M, const run_options& O) {
  if (O.print_short) {
    short_start(LL, ITER, EVALS);
    PRINT_CI_FUNCS_SHORT(M, O);
    report_line();
    return;
  }
  long_start("Likelihood CI Results:  (", CIEVALS, FREEP,
             "         Name Form       Estimate          Lower CI          Upper CI");
  PRINT_CI_FUNCS(M, O);
  report_line();
}

// ---------------------------------------------------------------- matrix and work arrays

// VCV_WIDTH below 1 counts as 1: one value per line. A run without free
// parameters has no matrix: one line says so.
void PRINT_VAR_COVAR(REAL_A_PTR VCV_MAT, int32_t N, bool INVERTED, const run_options& O) {
  report_line();
  report_line("Variance/covariance matrix: ");
  if (N < 1) {
    report_line("\tNo free parameters");
    return;
  }
  if (!INVERTED || VCV_MAT == nullptr) {
    report_line("\tThe Matrix was singular");
    return;
  }
  int32_t per_line = O.vcv_width;
  if (per_line < 1) per_line = 1;
  const int32_t sig = O.min_significant;
  for (int32_t i = 1; i <= N; ++i) {
    for (int32_t j = 1; j <= N; ++j) {
      MSTRING s;
      if (j > 1) s = "  ";
      s += REALSTRING(VCV_MAT[int64_t(i - 1) * N + j], 13, sig);
      if (j % per_line == 0 && j < N) {
        report_write(s);
        report_line();
        s = "  ";
      }
      report_write(s);
    }
    report_line();
  }
}

void PRINT_FREEPARARRAYS(int32_t N, NP_PWORK_ARRAY START, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                         NP_PWORK_ARRAY P, NP_PWORK_ARRAY CI_UP, NP_PWORK_ARRAY CI_LO,
                         NP_PWORK_ARRAY SESQ) {
  if (N <= 0) return;
  static const char* const head[7] = {"    param", "start", "min", "max", "CIlow", "CIup", "VAR"};
  MSTRING h;
  for (const char* t : head) {
    for (size_t i = std::strlen(t); i < 11; ++i) h += ' ';
    h += t;
  }
  report_line(h);
  for (int32_t k = 1; k <= N; ++k) {
    const NP_PWORK_ARRAY cols[7] = {P, START, MIN, MAX, CI_LO, CI_UP, SESQ};
    MSTRING row = INT2STR(k, 2);
    for (NP_PWORK_ARRAY c : cols) row += MSTRING(" ") + REALSTRING(entry(c, k), 10, 3);
    report_line(row);
  }
  flush_out();
}
