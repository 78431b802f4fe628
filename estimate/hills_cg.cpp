// hills, conjugate gradients: conjugate_gradients (METHOD "CGRADIENT1",
// Fletcher-Reeves, and "CGRADIENT2", Polak-Ribiere, the update named by the
// method row; the entry C_GRADIENT is in estimate/modellib.cpp) after
// Numerical Recipes' frprmn, its line searches by LINEAR_MINIMIZE and its
// gradients by CALCFG of the variance module, with the components that
// point out through the bound a parameter sits on set to 0. The simplex is
// in hills_simplex.cpp. See hills.h.
#include <cmath>
#include <vector>

#include "estimate/hills.h"
#include "front/init_zav.h"

namespace {

// A parameter on one of its bounds cannot move out through it: a direction
// component that points out through the bound it sits on (or is 0 there)
// becomes a zero signed into the box. The line search's bracket takes a
// zero as the smallest step with its sign, so the parameter then limits the
// range only on the side the search does not need, and the search goes on
// along the components that have room.
void keep_in_box(REAL_A_PTR D, int32_t N, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN, NP_PWORK_ARRAY MAX) {
  for (int32_t k = 1; k <= N; ++k) {
    if (*P[k] >= *MAX[k] && !(D[k] < 0)) D[k] = -0.0;
    else if (*P[k] <= *MIN[k] && !(D[k] > 0)) D[k] = 0.0;
  }
}

// The gradient XI from CALCFG with its components that point out through a
// bound (as a descent direction) set to 0.
void project_gradient(REAL_A_PTR XI, int32_t N, NP_PWORK_ARRAY P, NP_PWORK_ARRAY MIN,
                      NP_PWORK_ARRAY MAX) {
  for (int32_t k = 1; k <= N; ++k) XI[k] = -XI[k];
  keep_in_box(XI, N, P, MIN, MAX);
  for (int32_t k = 1; k <= N; ++k) XI[k] = -XI[k];
}

}  // namespace

namespace {

// The gradient at the current point into XI (its components that point out
// through a bound set to 0) and the objective there into fp.
void gradient_here(const optimiser_input& in, optimiser_result& out, REAL_A_PTR XI, double& fp) {
  CALCFG(in.n, in.p, in.min, in.max, XI, fp, out.evals, in.m);
  project_gradient(XI, in.n, in.p, in.min, in.max);
}

// Restart from the gradient: the next search goes along minus the gradient
// at the current point, and the conjugate direction starts there too.
void restart_from_gradient(const optimiser_input& in, optimiser_result& out, REAL_A_PTR G,
                           REAL_A_PTR H, REAL_A_PTR XI, double& fp) {
  gradient_here(in, out, XI, fp);
  for (int32_t k = 1; k <= in.n; ++k) {
    G[k] = -XI[k];
    H[k] = G[k];
    XI[k] = H[k];
  }
}

}  // namespace

void C_GRAD(const optimiser_input& in, optimiser_result& out, REAL_A_PTR SAVE, REAL_A_PTR G,
            REAL_A_PTR H, REAL_A_PTR XI) {
  const int32_t N = in.n;
  NP_PWORK_ARRAY P = in.p;
  const bool fletcher_reeves = in.variant == CG_FLETCHER_REEVES;
  out.ll = 0;
  if (N == 0) {
    out.ll = objective(N, P, out.evals, in.m);
    out.del = 0;
    out.zflag = ZSTAT_CONVERGED;
    return;
  }
  double fp = 0;
  restart_from_gradient(in, out, G, H, XI, fp);
  bool steepest = true;  // the search direction is minus the gradient
  // After the progress line: the convergence test and the next direction.
  auto next_direction = [&] {
    if (change_converged(out.del)) {
      // A conjugate direction can be all but orthogonal to the gradient, so a
      // search along it that gains nothing is no proof of a minimum: the
      // method converges only when a search along minus the gradient gains
      // nothing too, and restarts from the gradient otherwise.
      if (steepest) {
        out.zflag = ZSTAT_CONVERGED;
        return true;
      }
      restart_from_gradient(in, out, G, H, XI, fp);
      steepest = true;
      return false;
    }
    steepest = false;
    gradient_here(in, out, XI, fp);
    double gg = 0, dgg = 0;
    for (int32_t k = 1; k <= N; ++k) {
      gg += G[k] * G[k];
      dgg += fletcher_reeves ? XI[k] * XI[k] : (XI[k] + G[k]) * XI[k];
    }
    if (gg == 0) {
      out.zflag = ZSTAT_CONVERGED;
      return true;
    }
    for (int32_t k = 1; k <= N; ++k) {
      G[k] = -XI[k];
      H[k] = G[k] + (dgg / gg) * H[k];
    }
    keep_in_box(H, N, P, in.min, in.max);
    for (int32_t k = 1; k <= N; ++k) XI[k] = H[k];
    return false;
  };
  do {
    ++out.iter;
    LINEAR_MINIMIZE(P, in.min, in.max, SAVE, XI, N, out.ll, out.evals, MAXEVALS, in.m);
    out.del = std::fabs(out.ll - fp);
  } while (!end_of_iteration(in, out, {true, out.ll, out.del, out.iter, "In cgradient iteration "},
                             next_direction));
}

void conjugate_gradients(const optimiser_input& in, optimiser_result& out) {
  const int32_t N = in.n;
  std::vector<double> g(size_t(N) + 1), h(size_t(N) + 1), xi(size_t(N) + 1), save(size_t(N) + 1);
  for (int32_t k = 1; k <= N; ++k) {
    *in.p[k] = *in.start[k];
    g[size_t(k)] = 1;
  }
  out.iter = 0;
  out.evals = 0;
  out.zflag = ZSTAT_NOTDONE;
  C_GRAD(in, out, save.data(), g.data(), h.data(), xi.data());
}
