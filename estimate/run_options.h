// run_options: the settings a model run reads, in one record, read by one
// routine (read_run_options) at the moments the run reads them, and checked
// where a bad value would misbehave. The model runner (estimate/modellib.cpp)
// reads the model part when a MODEL statement starts, the heading part before
// each run's heading, the bounds part where a free parameter takes a default
// bound, the search part once the start values are in place, the step part
// as each chain step begins and again once the step's settings are copied,
// and the report part after the chain, and again after each step that
// evaluates the model (a PREITER or POSTITER block, a function the
// likelihood calls, may assign a setting). It passes the record to the
// reports (estimate/reports.cpp), the likelihood limits (estimate/cis.cpp),
// the selection (estimate/select.cpp) and the distribution tables and plots
// (estimate/llik_plots.cpp). Called outside a run (the tests, a report on its
// own) those take the record as the settings are at the call
// (report_options_now, options_now).
//
// The settings bound to C++ globals (MAXITER, MAXEVALS, EPSILON, MAXTIME,
// AIC_SELECT, IC_SAMPLE_SIZE...) are read through the globals, never by name:
// the optimisers and the stop rules read them live, between iterations.
#pragma once
#include <cstdint>

#include "platform/mstring.h"

struct run_options {
  // The model: read when a MODEL statement starts.
  MSTRING zavfile;  // ZAVFILE: the program file, which names the termination file here
                    // and each run's start file (the search part reads it again)
  MSTRING method;   // METHOD: the value a MODEL inside another run puts back when it ends;
                    // in the step part, the chain step's method
  // The heading: read before each run's heading line.
  MSTRING title;     // TITLE
  bool print_basic;  // PRINT_BASIC: the heading goes to the output file
  // The bounds: the values of the parameters without a LOW, HIGH or START
  // expression, read as each is used.
  double low_default, high_default, start_default;  // LOW_DEFAULT, HIGH_DEFAULT, START_DEFAULT
  // The search: read when the run starts, after its start values.
  bool print_info;         // PRINT_INFO: the settings and likelihood blocks of each step
  bool method_loop;        // METHOD_LOOP: the chain goes round
  bool print_free_params;  // PRINT_FREE_PARAMS: the dump of the work arrays
  // The step: read as a chain step begins (step_loop decides whether the
  // chain starts again at METHOD1) and again once the step's METHODk,
  // MAXITERk, MAXEVALSk and EPSILONk are copied (method names the optimiser).
  bool step_loop;  // METHOD_LOOP
  // The reports: read after the chain and after each step that evaluates.
  bool print_params, print_se, print_vcv, print_ci, print_lliks, print_dists, plot_dists;
  bool info_method1, info_method2;
  bool print_short;         // PRINT_SHORT: the one-line forms of the tables
  bool print_reduced;       // PRINT_REDUCED: rows of the parameters that are not free
  int32_t min_significant;  // MIN_SIGNIFICANT: the decimals argument of every estimate
  int32_t vcv_width;        // VCV_WIDTH: matrix values per line (below 1: one)
  double dist_t_start, dist_t_end;  // DIST_T_START, DIST_T_END: the time grid
  int32_t dist_t_n;                 // DIST_T_N: its points
  MSTRING plotinit;                 // PLOTINIT: the preamble of a plot outside any PLOT
  double ci_chisq;                  // CI_CHISQ: the rise of -lnL at a limit
  double ci_limit_delta;            // CI_LIMIT_DELTA: the limit search's distance from a bound
  double ci_converge;               // CI_CONVERGE: a limit search's tolerance
  int32_t ci_maxits;                // CI_MAXITS: its most iterations
  int32_t total_obs;  // TOTAL_OBS: the newest data set's rows, the selection's sample size
                      // when IC_SAMPLE_SIZE is not above 0
};

enum run_options_part : uint8_t { RO_MODEL, RO_HEADING, RO_BOUNDS, RO_SEARCH, RO_STEP, RO_REPORTS };

// Reads one part of the record from the settings.
void read_run_options(run_options& O, run_options_part PART);
// One part of the record as the settings are now (the other fields zero).
run_options options_now(run_options_part PART);
// The report part as the settings are now.
run_options report_options_now();

// The checks, one message per bad value, made where the value is used so
// that everything written before it is still written: the limits need a
// CI_CHISQ above 0, the distribution grid a DIST_T_N of at least 2.
void check_ci_options(const run_options& O);
void check_dist_options(const run_options& O);
