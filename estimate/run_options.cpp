// run_options: the one routine that reads a run's settings by name, and
// their checks (see run_options.h).
#include "estimate/run_options.h"

#include "front/symbolt.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"

void read_run_options(run_options& O, run_options_part PART) {
  switch (PART) {
    case RO_MODEL:
      O.zavfile = GET_INTERNAL_S("ZAVFILE");
      O.method = GET_INTERNAL_S("METHOD");
      return;
    case RO_HEADING:
      O.title = GET_INTERNAL_S("TITLE");
      O.print_basic = GET_INTERNAL_B("PRINT_BASIC");
      return;
    case RO_BOUNDS:
      O.low_default = GET_INTERNAL_R("LOW_DEFAULT");
      O.high_default = GET_INTERNAL_R("HIGH_DEFAULT");
      O.start_default = GET_INTERNAL_R("START_DEFAULT");
      return;
    case RO_SEARCH:
      O.zavfile = GET_INTERNAL_S("ZAVFILE");
      O.print_info = GET_INTERNAL_B("PRINT_INFO");
      O.method_loop = GET_INTERNAL_B("METHOD_LOOP");
      O.print_free_params = GET_INTERNAL_B("PRINT_FREE_PARAMS");
      return;
    case RO_STEP:
      O.step_loop = GET_INTERNAL_B("METHOD_LOOP");
      O.method = GET_INTERNAL_S("METHOD");
      return;
    case RO_REPORTS:
      O.print_params = GET_INTERNAL_B("PRINT_PARAMS");
      O.print_se = GET_INTERNAL_B("PRINT_SE");
      O.print_vcv = GET_INTERNAL_B("PRINT_VCV");
      O.print_ci = GET_INTERNAL_B("PRINT_CI");
      O.print_lliks = GET_INTERNAL_B("PRINT_LLIKS");
      O.print_dists = GET_INTERNAL_B("PRINT_DISTS");
      O.plot_dists = GET_INTERNAL_B("PLOT_DISTS");
      O.info_method1 = GET_INTERNAL_B("INFO_METHOD1");
      O.info_method2 = GET_INTERNAL_B("INFO_METHOD2");
      O.print_short = GET_INTERNAL_B("PRINT_SHORT");
      O.print_reduced = GET_INTERNAL_B("PRINT_REDUCED");
      O.min_significant = GET_INTERNAL_I("MIN_SIGNIFICANT");
      O.vcv_width = GET_INTERNAL_I("VCV_WIDTH");
      O.dist_t_start = GET_INTERNAL_R("DIST_T_START");
      O.dist_t_end = GET_INTERNAL_R("DIST_T_END");
      O.dist_t_n = GET_INTERNAL_I("DIST_T_N");
      O.plotinit = GET_INTERNAL_S("PLOTINIT");
      O.ci_chisq = GET_INTERNAL_R("CI_CHISQ");
      O.ci_limit_delta = GET_INTERNAL_R("CI_LIMIT_DELTA");
      O.ci_converge = GET_INTERNAL_R("CI_CONVERGE");
      O.ci_maxits = GET_INTERNAL_I("CI_MAXITS");
      // Bound to the newest data set's counter, so a DATA statement run
      // in a THEN block between runs is seen.
      O.total_obs = GET_INTERNAL_I("TOTAL_OBS");
      return;
  }
}

run_options options_now(run_options_part PART) {
  run_options o{};
  read_run_options(o, PART);
  return o;
}

run_options report_options_now() { return options_now(RO_REPORTS); }

// A rise of 0 or less has no limits: every search would end at the bound
// and report it as the limit.
void check_ci_options(const run_options& O) {
  if (!__builtin_isgreater(O.ci_chisq, 0.0))
    FATALERROR(E_RUN, MSTRING("CI_CHISQ must be greater than 0 for confidence limits, it is ") +
                          REALSTRING(O.ci_chisq, 10, 5));
}

// The time step divides by n - 1.
void check_dist_options(const run_options& O) {
  if (O.dist_t_n < 2)
    FATALERROR(E_RUN, MSTRING("DIST_T_N must be at least 2.  Found ") + DECIMAL_STR(O.dist_t_n));
}
