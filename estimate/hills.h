// hills: the optimisers of a model run and the services they share.
//
// - hills.cpp: the stop test IS_DONE (with the termination file it tests;
//   the start file it rewrites is estimate/startfile.cpp's), the run clock, the bound-checking objective,
//   the progress lines, Brent's one-dimensional search along an axis or a
//   direction, and DO_DIRECT (METHOD "DIRECT" and "POWELL": sweeps of axis
//   searches).
// - hills_cg.cpp: C_GRADIENT (Fletcher-Reeves and Polak-Ribiere conjugate
//   gradients) and DO_SIMPLEX (Nelder-Mead downhill simplex).
// - hills_sa.cpp: DO_SIMANN (simulated annealing after Corana et al.).
//
// Every optimiser minimises FUNC (minus the log-likelihood of the current
// model) by moving the free parameters' own symbols through the run's work
// arrays. Called by the model runner (estimate/modellib.cpp), which owns the
// work arrays; the entries and the stop codes are in estimate/estimate.h.
#pragma once
#include <cstdint>
#include <cmath>
#include <ctime>

#include "estimate/estimate.h"
#include "estimate/inspector.h"
#include "estimate/startfile.h"
#include "front/hardware.h"
#include "front/textfile.h"
#include "numeric/mstring.h"

// The bound penalty of CONSTRAIN_FUNC: larger than any objective a model
// reaches, yet far enough from the double range that differences of vertex
// values cannot overflow.
constexpr double BOUND_PENALTY = 0x1p1022;

// The objective as the optimisers see it: FUNC, with a value that is not a
// number taken as the worst (2^1022) and one beyond +-2^1022 (an infinite
// log-likelihood from a logarithm of 0, say) held there, so that their
// comparisons and differences of two values stay defined.
constexpr double OBJECTIVE_LIMIT = 0x1p1022;
inline double objective(int32_t N, NP_PWORK_ARRAY P, int32_t& EVALS, MODEL_PTR M) {
  double v = FUNC(N, P, EVALS, M);
  if (!std::isfinite(v)) return std::isnan(v) ? OBJECTIVE_LIMIT : std::copysign(OBJECTIVE_LIMIT, v);
  if (std::fabs(v) > OBJECTIVE_LIMIT) return std::copysign(OBJECTIVE_LIMIT, v);
  return v;
}

// Stop test, once per iteration: iterations, evaluations (the setting EVALS),
// time or the termination file set ZFLAG; the start file is rewritten.
void IS_DONE(MODEL_PTR M, int32_t ITER, int32_t EVALSNOW, int32_t SECONDS, int32_t DAY,
             int32_t& ZFLAG);
// The convergence test of every optimiser: a change of the objective (or,
// in annealing, of the log-likelihood) of at most EPSILON.
inline bool change_converged(double del) { return del <= STOPEPS; }
// FUNC, or the bound penalty when a parameter lies outside [LOW, HIGH].
double CONSTRAIN_FUNC(int32_t N, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                      int32_t& EVALS, MODEL_PTR M);
bool DOPRINT(int32_t ITER);
void PARTIALOUTPUT(NP_PWORK_ARRAY P, int32_t N, int32_t EVALS, int32_t ITER, double LL, double DEL);
// FUNC at P + T*DIR; the parameters are put back.
double DIRECTION_FUNC(double T, int32_t N, NP_PWORK_ARRAY P, REAL_A_PTR SAVE, REAL_A_PTR DIR,
                      int32_t& EVALS, MODEL_PTR M);
// Brent's minimisation over [AX, CX] from BX: along parameter AXIS (> 0) or
// along DIR (AXIS 0). The least value found; its abscissa in XMIN.
double BRENT(double AX, double BX, double CX, double TOL, double& XMIN, NP_PWORK_ARRAY P,
             REAL_A_PTR SAVE, REAL_A_PTR DIR, int32_t AXIS, int32_t N, int32_t& EVALS,
             int32_t LIMIT, MODEL_PTR M);
// The feasible step range [C, A] along DIR and its midpoint B.
void BRACKET_MINIMUM(double& A, double& B, double& C, int32_t N, NP_PWORK_ARRAY P,
                     NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, REAL_A_PTR DIR);
// Moves P to the minimum along DIR within the bounds; DIR becomes the step.
void LINEAR_MINIMIZE(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, REAL_A_PTR SAVE,
                     REAL_A_PTR DIR, int32_t N, double& LL, int32_t& EVALS, int32_t LIMIT,
                     MODEL_PTR M);
// The axis order of the next DIRECT sweep (LAST -1: the first sweep).
void ORDER_DIMS(int32_t* DIMS, double* DLL, int32_t LAST, int32_t N);

// The conjugate-gradient iterations (METHOD1: Fletcher-Reeves), the simplex
// iterations, one trial move of the worst vertex, and the vertex sums.
void C_GRAD(int32_t N, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY P, REAL_A_PTR SAVE,
            double& LL, double& DEL, int32_t& ITER, int32_t& EVALS, int32_t SECONDS, int32_t DAY,
            int32_t& ZFLAG, bool& METHOD1, REAL_A_PTR G, REAL_A_PTR H, REAL_A_PTR XI, MODEL_PTR M);
void SIMPLEX(NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, REAL_A_PTR P_MAT,
             REAL_A_PTR Y, int32_t N, double& DEL, int32_t& ITER, int32_t& EVALS, int32_t SECONDS,
             int32_t DAY, int32_t& ZFLAG, MODEL_PTR M);
double AMOTRY(REAL_A_PTR PTRY, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY P,
              REAL_A_PTR P_MAT, REAL_A_PTR Y, REAL_A_PTR PSUM, int32_t N, int32_t IHI,
              int32_t& EVALS, double FAC, MODEL_PTR M);
void COMPUTE_PSUM(REAL_A_PTR P_MAT, REAL_A_PTR PSUM, int32_t N);

