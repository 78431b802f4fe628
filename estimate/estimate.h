// estimate: the routines the estimation modules call across module lines,
// declared once so that each module can be built and tested on its own.
// Each block names the module that defines it:
//   likelihood  estimate/pdfs*.cpp, estimate/likelihood*.cpp, estimate/quantile*.cpp
//   modellib    estimate/modellib*.cpp (model runs)
//   hills       estimate/hills*.cpp (the optimisers and their services)
//   var_cov     estimate/var_cov*.cpp, estimate/cis*.cpp
//   reports     estimate/reports*.cpp, estimate/select*.cpp
//   plots       estimate/llik_plots*.cpp (per-row likelihoods, distributions, surfaces)
// Conventions: a "real array" (REAL_A_PTR) is a double* indexed from 1 (n + 1
// elements allocated); VCV_MAT is a double* of n*n + 1 elements, element (i, j)
// at (i-1)*n + j; NP_PWORK_ARRAY is a double** indexed from 1. Arguments
// that a routine changes for its caller are references.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/model.h"
#include "estimate/run_options.h"
#include "interp/estimation.h"
#include "platform/mstring.h"

// The entries the interpreter calls (CALLPDF, XFORM_PARAM, DATA_FUNC,
// PDATA_FUNC, LEVEL_FUNC, DELTA_LEVEL_FUNC, CALLQUANTILE, CALLPPDFFUNC,
// CALLQDF, CALLPHAZARD, DOMODEL, GIVEFERROR, SETRANSFORM, model_run_active,
// run_free_params, lik_memo_forget) and REAL_A_PTR are declared in
// interp/estimation.h, which this includes.

// ---------------------------------------------------------------- likelihood
// CALLPDF in the log mode DATF_SUMLL: the term's guarded logarithm, taken
// from its family's log forms where standard_type_term_ln takes them, and
// its likelihood in l.
double CALLPDF_LN(FUNC_PTR F, double& l);
double GIVE_LOGLIK(double LIK, uint8_t SF, REAL_A_PTR ILLIKS);
void COMBINE_LOGLIK(double LOGLIK, double ILIK, double& TOTALLIK, double FREQ, uint8_t SF,
                    REAL_A_PTR ILLIKS, int32_t R);
// The model objective: minus the likelihood expression's value; one
// evaluation counted in EVALS.
double FUNC(int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M);
double CALLPPDF(FUNC_PTR F, double Q);
// The quantile of type F at probability p with parameters P, no bounds and
// multiplier 1, as QUANTILE finds it (the closed form or the root search),
// for callers without a node.
double df_quantile(DF_TYPES F, double p, const PARAM_ARRAY_TYPE& P);
double SOLVEQUANTILE(double TARGETP, double LEFT, double RIGHT, DF_TYPES DF,
                     const PARAM_ARRAY_TYPE& PA, int32_t MAXITER, double TOL);

// ---------------------------------------------------------------- modellib
void GETSTARTTIME(int32_t& SECONDS, int32_t& DAY);

// ---------------------------------------------------------------- hills
// Stop codes held in CONVERGE_FLAG, and their report texts.
enum ZSTAT_RANGE : uint8_t {
  ZSTAT_NOTDONE = 0,
  ZSTAT_MAXEVALS = 1,
  ZSTAT_MAXITER = 2,
  ZSTAT_MAXTIME = 3,
  ZSTAT_TERMFILE = 4,
  ZSTAT_CONVERGED = 5,
  ZSTAT_ZERONOTBOUND = 6,
  ZSTAT_OUTOFBOUNDS = 7,
  ZSTAT_BADTEMP = 8,
  ZSTAT_NOTCONVERGED = 9
};
extern const char* const ZSTAT_STR[10];

int32_t RUNNINGTIME(int32_t SECONDS, int32_t DAY);
// The optimiser entries, with the common argument list of a run.
#define ZAV_OPTIMISER_ARGS                                                                  \
  int32_t N, NP_PWORK_ARRAY START, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY P, \
      double &LL, double &DEL, int32_t &ITER, int32_t &EVALS, int32_t SECONDS, int32_t DAY,  \
      int32_t &ZFLAG, MODEL_PTR M
void DO_DIRECT(ZAV_OPTIMISER_ARGS);
void C_GRADIENT(ZAV_OPTIMISER_ARGS);
void DO_SIMPLEX(ZAV_OPTIMISER_ARGS);
void DO_SIMANN(ZAV_OPTIMISER_ARGS);

// ---------------------------------------------------------------- var_cov
double TESTLIK(double NEWP, int32_t DIM, int32_t NDIM, NP_PWORK_ARRAY PR, int32_t& EVALS, MODEL_PTR M);
bool COMPUTE_V_COV(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, NP_PWORK_ARRAY MINV,
                   NP_PWORK_ARRAY MAXV, int32_t& EVALS, MODEL_PTR M);
bool COMPUTE_V_COV2(int32_t N_PARS, REAL_A_PTR& V_CV_MAT, NP_PWORK_ARRAY P_OUT, int32_t& EVALS,
                    MODEL_PTR M);
bool INVERT(REAL_A_PTR CV, int32_t N);
void CALCFG(int32_t N_PARS, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MINV, NP_PWORK_ARRAY MAXV, REAL_A_PTR G,
            double& LOGLIK, int32_t& EVALS, MODEL_PTR M);
void GIVEDISTINFO(double T, FUNC_PTR F, REAL_A_PTR V_CV_MAT, NP_PWORK_ARRAY P, int32_t N,
                  bool INVERTOK, double& ST, double& SEST, double& FT, double& SEFT, double& HT,
                  double& SEHT);
void COMPUTE_CIS(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY CI_UP,
                 NP_PWORK_ARRAY CI_LO, double LLIK, int32_t NDIM, int32_t& EVALS, MODEL_PTR M,
                 const run_options& O = report_options_now());

// ---------------------------------------------------------------- reports
// The reports, the limits, the selection and the plots take the run's
// options (run_options.h); left out, the settings as they are at the call.
// METHOD from the step part, read once the chain step's settings are copied.
void PRINT_BASIC_INFO(const run_options& O = options_now(RO_STEP));
void PRINT_LIKELIHOOD_REPORT(double& LL, double& DEL, int32_t FREEP, int32_t ITER, int32_t EVALS,
                             int32_t SECONDS, int32_t DAY, int32_t ZFLAG);
void PRINT_BLANK_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, MODEL_PTR M,
                        const run_options& O = report_options_now());
void PRINT_SE_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, int32_t VCVEVALS,
                     NP_PWORK_ARRAY SESQ, bool INVERTED, MODEL_PTR M,
                     const run_options& O = report_options_now());
void PRINT_CI_REPORT(int32_t FREEP, double LL, int32_t ITER, int32_t EVALS, int32_t CIEVALS, MODEL_PTR M,
                     const run_options& O = report_options_now());
void PRINT_VAR_COVAR(REAL_A_PTR VCV_MAT, int32_t N, bool INVERTED,
                     const run_options& O = report_options_now());
void PRINT_FREEPARARRAYS(int32_t N, NP_PWORK_ARRAY START, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                         NP_PWORK_ARRAY P, NP_PWORK_ARRAY CI_UP, NP_PWORK_ARRAY CI_LO,
                         NP_PWORK_ARRAY SESQ);
void IC_REPORTS(int32_t MODEL, int32_t NRUNS, const run_options& O = report_options_now());

// ---------------------------------------------------------------- plots
void PRINTLLIK(int32_t N, NP_PWORK_ARRAY P, MODEL_PTR M);
void PRINT_DISTRIBUTIONS(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED,
                         const run_options& O = report_options_now());
void PLOT_DISTRIBUTIONS(FUNC_PTR F, REAL_A_PTR VCV, NP_PWORK_ARRAY P, int32_t N, bool INVERTED,
                        const run_options& O = report_options_now());
void PLOTSURF(int32_t N, NP_PWORK_ARRAY P, MODEL_PTR M, int32_t XSURF, int32_t YSURF, int32_t SLINE);
