// hills: the optimisers of a model run and the services they share.
//
// - hills.cpp: the stop test IS_DONE (with the termination file it tests;
//   the start file it rewrites is estimate/startfile.cpp's), the run clock, the bound-checking objective,
//   the progress lines, Brent's one-dimensional search along an axis or a
//   direction, and DO_DIRECT (METHOD "DIRECT" and "POWELL": sweeps of axis
//   searches).
// - hills_cg.cpp: the Fletcher-Reeves and Polak-Ribiere conjugate gradients
//   (behind C_GRADIENT).
// - hills_simplex.cpp: DO_SIMPLEX (Nelder-Mead downhill simplex).
// - hills_sa.cpp: DO_SIMANN (simulated annealing after Corana et al.).
//
// Each optimiser works on an input record (the work arrays, the clock, the
// model, the update of the conjugate gradients) and a result record; the
// specified entries with their positional arguments are thin wrappers, and
// the model runner calls the record forms through its method table. Every
// iteration ends in end_of_iteration.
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
#include "interp/inspector.h"
#include "estimate/startfile.h"
#include "platform/hardware.h"
#include "platform/textfile.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"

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

bool DOPRINT(int32_t ITER);
void PARTIALOUTPUT(NP_PWORK_ARRAY P, int32_t N, int32_t EVALS, int32_t ITER, double LL, double DEL);

// What an optimiser is given: the run's work arrays, the run's clock, the
// model, and for the conjugate gradients the update its method row names.
enum cg_variant : uint8_t { CG_NONE, CG_FLETCHER_REEVES, CG_POLAK_RIBIERE };
struct optimiser_input {
  int32_t n;
  NP_PWORK_ARRAY start, min, max, p;
  int32_t seconds, day;
  MODEL_PTR m;
  cg_variant variant;
};
// Where it leaves its results. They are the run's settings (LOGLIK,
// ITERATIONS, EVALS...) in a model run, so they are references: a PREITER
// block and the stop rules see them change during the search.
struct optimiser_result {
  double& ll;
  double& del;
  int32_t& iter;
  int32_t& evals;
  int32_t& zflag;
};
// The optimisers over the records; the specified entries (estimate.h) are
// thin wrappers over them.
void direct_search(const optimiser_input& in, optimiser_result& out);
void conjugate_gradients(const optimiser_input& in, optimiser_result& out);
void downhill_simplex(const optimiser_input& in, optimiser_result& out);
void annealing(const optimiser_input& in, optimiser_result& out);

// Stop test, once per iteration: iterations, evaluations (the setting EVALS),
// time or the termination file set ZFLAG; the start file is rewritten.
void IS_DONE(MODEL_PTR M, int32_t ITER, int32_t EVALSNOW, int32_t SECONDS, int32_t DAY,
             int32_t& ZFLAG);
// The rule of a looping chain (METHOD_LOOP): whether its last round lowered
// the best objective by more than EPSILON, and whether a step's stop code
// ends it.
bool chain_round_gained(double best, double best_before_round);
bool stop_ends_chain(int32_t zflag);
// The convergence test of every optimiser: a change of the objective (or,
// in annealing, of the log-likelihood) of at most EPSILON.
inline bool change_converged(double del) { return del <= STOPEPS; }

// How one iteration ends, the same for every optimiser: the progress line
// (when asked for: `progress`, with the objective `ll` and change `del`),
// then the optimiser's own test (`own_test`: its convergence test, or the
// next search direction; true when it ends the search at once, without the
// stop rules), then the stop rules (IS_DONE at iteration `limit_iter`), then
// the inspector poll (when `poll` names the iteration). True when the search
// ends, with out.zflag set.
struct iteration_end {
  bool progress;
  double ll, del;
  int32_t limit_iter;
  const char* poll;  // "In cgradient iteration ", or nullptr: no poll here
};
template <class OWN_TEST>
bool end_of_iteration(const optimiser_input& in, optimiser_result& out, const iteration_end& e,
                      OWN_TEST own_test) {
  if (e.progress && DOPRINT(out.iter)) PARTIALOUTPUT(in.p, in.n, out.evals, out.iter, e.ll, e.del);
  if (own_test()) return true;
  IS_DONE(in.m, e.limit_iter, out.evals, in.seconds, in.day, out.zflag);
  if (out.zflag != ZSTAT_NOTDONE) return true;
  if (e.poll != nullptr) poll_inspector([&] { return MSTRING(e.poll) + INT2STR(out.iter, 1); });
  return false;
}
// An iteration end without a test of the optimiser's own.
inline bool no_own_test() { return false; }

// FUNC, or the bound penalty when a parameter lies outside [LOW, HIGH].
double CONSTRAIN_FUNC(int32_t N, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX,
                      int32_t& EVALS, MODEL_PTR M);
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

// The conjugate-gradient iterations (the update in in.variant) over the
// work arrays G, H, XI and SAVE, the simplex iterations over the vertex
// matrix P_MAT and its values Y, one trial move of the worst vertex, and the
// vertex sums.
void C_GRAD(const optimiser_input& in, optimiser_result& out, REAL_A_PTR SAVE, REAL_A_PTR G,
            REAL_A_PTR H, REAL_A_PTR XI);
void SIMPLEX(const optimiser_input& in, optimiser_result& out, REAL_A_PTR P_MAT, REAL_A_PTR Y);
double AMOTRY(REAL_A_PTR PTRY, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX, NP_PWORK_ARRAY P,
              REAL_A_PTR P_MAT, REAL_A_PTR Y, REAL_A_PTR PSUM, int32_t N, int32_t IHI,
              int32_t& EVALS, double FAC, MODEL_PTR M);
void COMPUTE_PSUM(REAL_A_PTR P_MAT, REAL_A_PTR PSUM, int32_t N);

