// select: information-criterion selection of a model's runs (see reports.h).
// The model runner calls IC_REPORTS after a MODEL statement's last run when
// AIC_SELECT, AICC_SELECT or BIC_SELECT is on. Everything is read back from
// the per-run result symbols (name + "." + model + "." + run), so runs of an
// earlier execution of the same statement are reported too.
//
// The weights exp(-IC/2) are formed from the differences to the smallest
// criterion, exp(-(IC - ICmin)/2): the same ratios, but finite for criteria
// of any size (exp(-IC/2) itself underflows to 0 above about 1490). The
// unconditional standard error of an averaged estimate is Burnham and
// Anderson's sum of w_r * sqrt((est_r - avg)^2 + se_r^2).
#include <cmath>
#include <string_view>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/reports.h"
#include "front/init_zav.h"
#include "front/model.h"
#include "front/symbolt.h"
#include "interp/files.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"

namespace {

// Fixed notation: width w, d decimals (REALSTRING with negative decimals).
MSTRING fixed(double x, int32_t w, int32_t d) { return REALSTRING(x, w, -d); }


// A per-run result symbol with storage: looked up from the current model's
// table outwards, then from the current scope; nil when there is none.
SYM_PTR find_result(const MSTRING& name) {
  SYM_PTR s = nullptr;
  if (CURM)
    for (TABLE_PTR t = CURM->TABLE; t && !s; t = t->NEXT) s = find_in_table(name, t);
  if (!s) s = FIND_SYM_P(name);
  if (s && GIVE_SYM_PTR(s) == nullptr) return nullptr;
  return s;
}
// A result every run has: a missing one is the caller's error.
SYM_PTR needed_result(RUN_RESULT_SLOT slot, int32_t model, int32_t run) {
  MSTRING n = run_result_name(slot, run_result_suffix(model, run));
  SYM_PTR s = find_result(n);
  if (!s) FATALERROR(E_RUN, MSTRING("Model selection: no result ") + n);
  return s;
}

// The sample size of AICC and BIC: IC_SAMPLE_SIZE when above 0, else
// TOTAL_OBS as the report part read it (the counter of the newest data set).
double sample_size(const run_options& O) {
  return IC_SAMPLE_SIZE > 0 ? IC_SAMPLE_SIZE : double(O.total_obs);
}

// penalty - 2 lnL, saturating at the sentinels for a log-likelihood at (or
// near) one of them.
double criterion(double penalty, double lnl) {
  if (__builtin_isgreaterequal(lnl, INFPATTERN * 0.25)) return NEGINFPATTERN;
  if (__builtin_islessequal(lnl, NEGINFPATTERN * 0.25)) return INFPATTERN;
  double v = penalty - 2 * lnl;
  if (__builtin_isgreaterequal(v, INFPATTERN)) return INFPATTERN;
  if (__builtin_islessequal(v, NEGINFPATTERN)) return NEGINFPATTERN;
  return v;
}

// Half of ic - best (best the least of the criteria, so not negative);
// two criteria at the infinity sentinel count as equal.
double half_delta(double ic, double best) {
  if (ISINF(ic) && ISINF(best)) return 0;
  return ic * 0.5 - best * 0.5;
}

// Whether ic takes over as the least so far: the later run on ties, and a
// NaN criterion only when nothing else has been seen.
bool takes_over(bool have, double ic, double best) {
  return !have || ISNAN(best) || __builtin_islessequal(ic, best);
}

// sqrt((est - avg)^2 + se^2) without overflow in the squares.
double uncond_term(double est, double avg, double se) {
  double h = std::hypot(est * 0.5 - avg * 0.5, se * 0.5);
  if (__builtin_isgreaterequal(h, INFPATTERN * 0.5)) return INFPATTERN;
  return 2 * h;
}

// Blanks up to width, then the text (a longer text whole).
void right(std::string_view s, size_t width) {
  MSTRING pad;
  for (size_t i = s.size(); i < width; ++i) pad += ' ';
  report_write(pad);
  report_write(s);
}

std::string_view param_name(int j) {
  SYM_PTR p = CURM->PARAMS[j]->P;
  return p && p->SNAME.S ? std::string_view(p->SNAME.S, size_t(p->SNAME.LEN)) : std::string_view();
}

int model_params() { return (CURM && CURM->PARAMS) ? CURM->NPARAM : 0; }

// CALC_IC with the flag of an undefined criterion.
void run_ic(int32_t model, int32_t run, uint8_t ic, double n, double& value, double& lnl, int32_t& k,
            bool& undefined) {
  SYM_PTR ll = needed_result(RR_LOGLIKELIHOOD, model, run);
  SYM_PTR fp = needed_result(RR_FREE_PARAMS, model, run);
  lnl = GET_R_VALUE(ll, 1);
  if (fp->STYPE == S_INTEGER) {
    k = GET_I_VALUE(fp, 1);
  } else {  // a count held in a real: clamped before it is converted
    double v = GET_R_VALUE(fp, 1);
    k = __builtin_isgreaterequal(v, 0.0) ? int32_t(v < MAX_PARAMS ? v : MAX_PARAMS) : 0;
  }
  value = ic_value(ic, n, lnl, k, undefined);
}

}  // namespace

double ic_value(uint8_t ic, double n, double lnl, int32_t k, bool& undefined) {
  undefined = false;
  switch (ic) {
    case IC_AIC: return criterion(2.0 * k, lnl);
    case IC_AICC: {
      double d = n - k - 1;
      if (d == 0) {
        undefined = true;
        return INFPATTERN;
      }
      return criterion(2.0 * k * (k + 1.0) / d + 2.0 * k, lnl);
    }
    case IC_BIC:
      if (n <= 0) {
        undefined = true;
        return INFPATTERN;
      }
      return criterion(k * LOG(n), lnl);
    default: return 0;
  }
}

MSTRING IC_STRING(uint8_t IC) {
  switch (IC) {
    case IC_AIC: return "AIC";
    case IC_AICC: return "AICC";
    case IC_BIC: return "BIC";
    default: return "";
  }
}

void CALC_IC(int32_t MODEL, int32_t RUN, uint8_t IC, double N, double& VALUE, double& LOGLIK,
             int32_t& K) {
  bool undefined;
  run_ic(MODEL, RUN, IC, N, VALUE, LOGLIK, K, undefined);
}

void GET_PARAM_INFO(int32_t MODEL, int32_t RUN, uint8_t IC, int16_t J, bool& PRESENT, double& EST,
                    double& SE, MSTRING& NAME) {
  (void)IC;
  PRESENT = false;
  EST = 0;
  SE = 0;
  NAME = MSTRING();
  if (J < 1 || J > model_params()) return;
  NAME = MSTRING(param_name(J));
  const MSTRING suffix = run_result_suffix(MODEL, RUN);
  SYM_PTR e = find_result(param_result_name(NAME, RP_ESTIMATE, suffix));
  if (!e) return;
  PRESENT = true;
  EST = GET_R_VALUE(e, 1);
  if (SYM_PTR s = find_result(param_result_name(NAME, RP_SE, suffix))) SE = GET_R_VALUE(s, 1);
}

void IC_REPORT(int32_t MODEL, int32_t NRUNS, uint8_t IC, const run_options& O) {
  MSTRING name = IC_STRING(IC);
  double n = sample_size(O);
  report_line();
  report_line(name + " model selection");
  if (IC == IC_AICC || IC == IC_BIC) report_line(MSTRING("IC Sample size is ") + fixed(n, 1, 1));

  // First pass: every run's criterion and the least of them.
  int32_t runs = NRUNS > 0 ? NRUNS : 0;
  std::vector<double> ics(size_t(runs) + 1), lnls(size_t(runs) + 1);
  int32_t best = 0;
  double best_ic = 0;
  bool bic_note = false;
  for (int32_t r = 1; r <= runs; ++r) {
    int32_t k;
    bool undefined;
    run_ic(MODEL, r, IC, n, ics[r], lnls[r], k, undefined);
    if (undefined && IC == IC_AICC)
      report_line(MSTRING("Note: AICC of run ") + DECIMAL_STR(r) +
                  " is undefined (n - K - 1 = 0) and taken as infinity");
    if (undefined && IC == IC_BIC) bic_note = true;
    if (takes_over(best != 0, ics[r], best_ic)) {
      best = r;
      best_ic = ics[r];
    }
  }
  if (bic_note) report_line("Note: BIC is undefined for a sample size of 0 and taken as infinity");

  // The weights from the differences to the best run.
  double sum = 0;
  for (int32_t r = 1; r <= runs; ++r) sum += std::exp(-half_delta(ics[r], best_ic));

  // Every run's estimates and standard errors, read back once.
  int np = model_params();
  struct param_result {
    bool present;
    double est, se;
  };
  std::vector<param_result> results(size_t(runs + 1) * size_t(np + 1));
  auto at = [&](int32_t r, int j) -> param_result& { return results[size_t(r) * size_t(np + 1) + size_t(j)]; };
  for (int32_t r = 1; r <= runs; ++r)
    for (int j = 1; j <= np; ++j) {
      param_result& pr = at(r, j);
      MSTRING pn;
      GET_PARAM_INFO(MODEL, r, IC, int16_t(j), pr.present, pr.est, pr.se, pn);
    }
  if (runs == 0) report_line("No runs to rank");
  else
    report_line(MSTRING("Best model is number ") + DECIMAL_STR(best) + " with " + name + " = " +
                fixed(best_ic, 5, 2));
  MSTRING head = "Model        LL        ";
  for (int i = name.length(); i < 4; ++i) head += ' ';
  report_line(head + name + "    Delta  PR(M) Odds ratio   Params");
  for (int32_t r = 1; r <= runs; ++r) {
    double h = half_delta(ics[r], best_ic);
    double delta = __builtin_isgreaterequal(h, INFPATTERN * 0.5) ? INFPATTERN : 2 * h;
    double odds = __builtin_isgreater(h, 709.0) ? INFPATTERN : std::exp(h);
    if (ISINF(odds)) odds = INFPATTERN;
    MSTRING line = INT2STR(r, 3) + " " + fixed(lnls[r], 11, 2) + " " + fixed(ics[r], 11, 2) + " " +
                   fixed(delta, 8, 2) + " " + fixed(std::exp(-h) / sum, 6, 3) + " " + fixed(odds, 10, 2) +
                   (r == best ? " *" : "  ");
    report_write(line);
    for (int j = 1; j <= np; ++j)
      if (at(r, j).present) report_write(MSTRING(" ") + DECIMAL_STR(j));
    report_line();
  }

  report_line();
  report_line("Bayesian Model Average estimates");
  report_line("Param       Param Best model   Best model   BMA          BMA          Number");
  report_line("   #         name estimate     SE           estimate     SE           averaged");
  const int32_t sig = O.min_significant;
  for (int j = 1; j <= np; ++j) {
    // The runs that estimated j, weighted against the best of them.
    bool have = false;
    double least = 0;
    int32_t count = 0;
    for (int32_t r = 1; r <= runs; ++r) {
      if (!at(r, j).present) continue;
      ++count;
      if (takes_over(have, ics[r], least)) least = ics[r];
      have = true;
    }
    double w = 0, avg = 0, avg_se = 0;
    for (int32_t r = 1; r <= runs; ++r)
      if (at(r, j).present) w += std::exp(-half_delta(ics[r], least));
    for (int pass = 0; pass < 2 && count > 0; ++pass)
      for (int32_t r = 1; r <= runs; ++r) {
        const param_result& pr = at(r, j);
        if (!pr.present) continue;
        double wr = std::exp(-half_delta(ics[r], least)) / w;
        if (pass == 0) avg += wr * pr.est;
        else avg_se += wr * uncond_term(pr.est, avg, pr.se);
      }

    report_write(INT2STR(j, 4) + " ");
    right(param_name(j), 12);
    report_write(" ");
    if (best > 0 && at(best, j).present)
      report_write(REALSTRING(at(best, j).est, 11, sig) + "  " + REALSTRING(at(best, j).se, 11, sig) + "  ");
    else report_write("                          ");
    report_line(REALSTRING(avg, 11, sig) + "  " + REALSTRING(avg_se, 11, sig) + "  " +
                INT2STR(count, 4));
  }
}

// The switches are read through their globals, as the model runner reads them.
void IC_REPORTS(int32_t MODEL, int32_t NRUNS, const run_options& O) {
  if (AIC_SELECT) IC_REPORT(MODEL, NRUNS, IC_AIC, O);
  if (AICC_SELECT) IC_REPORT(MODEL, NRUNS, IC_AICC, O);
  if (BIC_SELECT) IC_REPORT(MODEL, NRUNS, IC_BIC, O);
}
