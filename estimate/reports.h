// reports: the text reports of a model run and the information-criterion
// selection after a model's last run, all written to the output file FOUT.
//
// - reports.cpp: the settings block before an optimiser step, the likelihood
//   block after it, the estimate tables (estimates only, with standard errors
//   and t values, with likelihood confidence limits), each in a long and a
//   one-line form, the variance-covariance matrix and the dump of the
//   free-parameter work arrays.
// - select.cpp: AIC, AICC and BIC of a model's runs read back from the
//   per-run result symbols, their ranking with Akaike-type weights, and the
//   model-averaged estimates with their unconditional standard errors.
//
// The model runner (estimate/modellib) calls the entries declared in
// estimate/estimate.h; the routines here are the pieces they are made of,
// declared for the tests.
#pragma once
#include <cstdint>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "platform/mstring.h"

// ---------------------------------------------------------------- reports.cpp

// The warning after a run's result block when a guard replaced any row's
// likelihood at the estimates (AT, the counts of the evaluation there): one
// line naming each guard, its count and the setting it counts as. When
// every row was on the floor at the run's first evaluation too (W, the
// run's watch), a second line gives the values it was made at (M's free
// parameters in order).
// Nothing when no guard fired.
void print_guard_report(const lik_guard_counts& AT, const guard_watch& W, MODEL_PTR M,
                        const run_options& O = report_options_now());

// "Solution with N free parameter", plural from 2 on.
void WRITE_FUNC_INFO(int16_t N);

// The rows of every parameter of M in PARAMS order (nothing for a model
// without parameters); the long forms one line each, the one-line forms the
// fields of one line, without its line end.
void PRINT_BLANK_FUNCS(MODEL_PTR M, const run_options& O);
void PRINT_SE_FUNCS(MODEL_PTR M, bool INVERTED, const run_options& O);
void PRINT_CI_FUNCS(MODEL_PTR M, const run_options& O);
void PRINT_BLANK_FUNCS_SHORT(MODEL_PTR M, const run_options& O);
void PRINT_SE_FUNCS_SHORT(MODEL_PTR M, bool INVERTED, const run_options& O);
void PRINT_CI_FUNCS_SHORT(MODEL_PTR M, const run_options& O);

// One parameter's row or fields. SIG is the decimals argument of every
// estimate column, P the parameter's symbol, TEST the value its t value is
// taken against, SESQ its variance symbol, CI_UP and CI_LO its limits;
// REDUCED (PRINT_REDUCED) writes the rows of parameters that are not free.
void PRINT_BLANK_LINE(int32_t SIG, SYM_PTR P, FORM_TYPES FORM, PARAM_CLASS CLASS, bool REDUCED);
void PRINT_SE_LINE(int32_t SIG, SYM_PTR P, FORM_TYPES FORM, PARAM_CLASS CLASS, double TEST,
                   SYM_PTR SESQ, bool INVERTED, bool REDUCED);
void PRINT_CI_LINE(int32_t SIG, SYM_PTR P, FORM_TYPES FORM, PARAM_CLASS CLASS, SYM_PTR CI_UP,
                   SYM_PTR CI_LO, bool REDUCED);
void PRINT_BLANK_LINE_SHORT(int32_t SIG, SYM_PTR P, PARAM_CLASS CLASS, bool REDUCED);
void PRINT_SE_LINE_SHORT(int32_t SIG, SYM_PTR P, PARAM_CLASS CLASS, double TEST, SYM_PTR SESQ,
                         bool INVERTED, bool REDUCED);
void PRINT_CI_LINE_SHORT(int32_t SIG, SYM_PTR P, PARAM_CLASS CLASS, SYM_PTR CI_UP, SYM_PTR CI_LO,
                         bool REDUCED);

// The t value of the long SE row: the infinity sentinel for a zero standard
// error, 0 for an infinite one, else (EST - TEST) / SE, saturating at the
// sentinels instead of overflowing.
double report_t_value(double EST, double TEST, double SE);
// The t value of the one-line SE form: SE below the machine epsilon is
// raised to ten times it, so a zero SE gives a large finite value.
double report_t_value_short(double EST, double TEST, double SE);

// ---------------------------------------------------------------- select.cpp

// Criterion codes.
constexpr uint8_t IC_AIC = 1;
constexpr uint8_t IC_AICC = 2;
constexpr uint8_t IC_BIC = 3;

// "AIC", "AICC", "BIC"; the empty text for any other code.
MSTRING IC_STRING(uint8_t IC);
// The criterion IC of a fit with log-likelihood lnl, k free parameters and
// sample size n: its penalty - 2 lnl, held at the sentinels for a
// log-likelihood at (or near) one of them. An undefined AICC (n - k - 1 = 0)
// or BIC (n <= 0) is the infinity sentinel and sets the flag. The one
// computation of the selection tables, the likelihood report's AIC and the
// per-row likelihood table.
double ic_value(uint8_t ic, double n, double lnl, int32_t k, bool& undefined);
// The selection table and the averaging table of one criterion.
void IC_REPORT(int32_t MODEL, int32_t NRUNS, uint8_t IC, const run_options& O = report_options_now());
// Reads the log-likelihood and the free-parameter count of the run and
// computes the criterion with sample size N. An undefined AICC
// (N - K - 1 = 0) or BIC (N = 0) is the infinity sentinel.
void CALC_IC(int32_t MODEL, int32_t RUN, uint8_t IC, double N, double& VALUE, double& LOGLIK,
             int32_t& K);
// NAME := the name of parameter J of CURM; PRESENT := whether the run
// estimated it (NAME + suffix exists); then EST and SE of that run.
void GET_PARAM_INFO(int32_t MODEL, int32_t RUN, uint8_t IC, int16_t J, bool& PRESENT, double& EST,
                    double& SE, MSTRING& NAME);
