// problib: the special functions and the probability library of the numerical
// library (numeric/). This header is the one header of the module:
//   - gamma, beta, factorials, zeta (problib_gamma.cpp): LNGAMMA and the
//     incomplete gamma and beta functions that every gamma-, chi-, beta-, t- and
//     F-based distribution rests on, and the intrinsics GAMMA ... ZETA;
//   - the Bessel functions of integer order (problib_bessel.cpp);
//   - the core probability routines (problib_core.cpp): normal distribution
//     function and its inverse, error function, chi-squared quantile, von Mises
//     distribution function, t, F and chi-squared tail areas. These check their
//     arguments and end the run through MATHERROR on a bad value;
//   - the one uniform random generator of the program (problib_rand.cpp);
//   - the distribution families (problib_dist.h, included at the end).
// Callers: the distribution functions, the intrinsic functions of the
// evaluator, the likelihood code, INIT_MATH (ZETAINIT).
//
// These sit on the likelihood hot path: none allocates, and no message text is
// built unless an error is raised.
#pragma once
#include <cstdint>

#include "numeric/mathlib.h"

// ---- Gamma, beta, factorial, zeta ---------------------------------------
constexpr int ITMAX = 200;   // round limit of every iteration of this group
constexpr int ZETAN = 30;    // order of Borwein's zeta sum
extern double ZC[ZETAN + 1]; // Borwein's coefficients, filled by ZETAINIT

void ZETAINIT();             // fills ZC; called once by INIT_MATH

double LNGAMMA(double x);    // ln |Gamma(x)|
double GAMMA(double x);
double IGAMMA(double a, double x);   // regularised lower P(a, x)
double IGAMMAC(double a, double x);  // regularised upper Q(a, x)
double IGAMMAE(double a, double x);  // x^-a P(a, x)
double LNFACT(int32_t n);
double FACT(int32_t n);
double LNBINOMIAL(int32_t n, int32_t k);
double COMB(int32_t n, int32_t k);
double PERMUTE(int32_t n, int32_t k);
double BETA(double a, double b);
double IBETA(double x, double a, double b);   // regularised I_x(a, b)
double IBETAC(double x, double a, double b);  // 1 - I_x(a, b)
double BETAINV(double p, double a, double b); // x with I_x(a, b) = p
double FINV(double p, double df1, double df2);   // upper-tail F point
double STUDENTTINV(double p, double df);         // upper-tail t point

// The forms of the tails beside the intrinsics, for the distribution families
// (problib_gammafam.cpp) and the core routines. ln_igamma: ln P(a, x) (upper
// false) or ln Q(a, x) (upper true), finite wherever the value is not 0, and
// in *ln_front (when not null) ln(e^-x x^a / Gamma(a)). ibeta_xy and ln_ibeta:
// I_x(a, b) or 1 - I_x(a, b) and their logarithms, with y = 1 - x given by
// the caller, who can often form it without rounding (C/(T + C) beside
// T/(T + C)); no shape checks. ln_beta: ln B(a, b) for a, b > 0. betainv_pq:
// x with I_x(a, b) = p, q = 1 - p, and *y = 1 - x, each to a relative 1e-14.
// invchisq_pq: the chi-squared quantile at P = p, 1 - P = q, to a relative
// 1e-13, from whichever of the two is small.
double ln_igamma(double a, double x, bool upper, double* ln_front = nullptr);
double ibeta_xy(double x, double y, double a, double b, bool upper);
double ln_ibeta(double x, double y, double a, double b, bool upper);
double ln_beta(double a, double b);
// ln(e^-x x^a / Gamma(a)) and ln(x^a y^b / B(a, b)), y = 1 - x: the gamma and
// beta densities times x (times x y), in logarithms that keep their digits
// at large shapes.
double ln_gamma_density_front(double a, double x);
double ln_beta_density_front(double x, double y, double a, double b);
double ln_beta_density_front(double x, double y, double lx, double ly, double a, double b);
double betainv_pq(double p, double q, double a, double b, double* y, double* lnx = nullptr,
                  double* lny = nullptr);
// ibeta_logs: I_x(a, b) or 1 - I_x(a, b) (or their logarithms, log true) from
// lx = ln x and ly = ln(1 - x), which may lie below the double range (the t
// and F laws far out, where 1 - x = 1e-400). betainv_pq's *lnx, *lny: ln x
// and ln(1 - x) likewise.
double ibeta_logs(double lx, double ly, double a, double b, bool upper, bool log);
double invchisq_pq(double p, double q, double v);
double ZETA(double s);
SCOMPLEX CXZETA(SCOMPLEX s);

// ---- Bessel functions ---------------------------------------------------
constexpr int IACC = 40;         // accuracy of the downward recurrences
constexpr double BIGNO = 1e10;   // rescaling threshold ...
constexpr double BIGNI = 1e-10;  // ... and factor

double BESSI0(double x);
double BESSI1(double x);
double BESSK0(double x);
double BESSK1(double x);
double BESSJ0(double x);
double BESSJ1(double x);
double BESSY0(double x);
double BESSY1(double x);
double BESSI(int16_t n, double x);
double BESSJ(int16_t n, double x);
double BESSK(int16_t n, double x);
double BESSY(int16_t n, double x);

// ---- Core probability routines ------------------------------------------
double NORMAL_CDF(double X);               // Phi(X)
double ERF(double X);
double ERFC(double X);
double INV_NORMAL(double P);               // z with Phi(z) = P
double INVCHISQ(double P, double V);       // x with P(chi2_V <= x) = P
double VONMISESCDF(double T, double K);    // mean direction pi, on [0, 2 pi]
double STUDENTT(double T, double DF);      // P(t_DF > T)
double FDIST(double F, double DF1, double DF2);  // P(F > F)
double CHISQ(double X, double DF);         // P(chi2_DF > X)

// ---- Uniform random numbers ---------------------------------------------
// The shuffled three-generator of the module; all zero when the program
// starts. IDUM_ < 0 makes the next draw rebuild the table from -IDUM_.
constexpr int RND_SIZE = 97;
extern int32_t IDUM_;
extern int32_t GLIX1, GLIX2, GLIX3;
extern double GLR[RND_SIZE + 1];  // the shuffle table, used from 1

// The storage of the setting RANDOMSEED (default -1), which the predefined
// symbol shares; the interpreter's CHECKSEED hands it to SEED when it has
// changed since the last reseeding.
extern int32_t RANDSEED;
double RAND();                            // next value, in [0, 1 + 2.2e-9] (see .cpp)
double RRAND(double A, double B);         // A + (B - A) RAND
int32_t IRAND(int32_t A, int32_t B);      // an integer from A to B
void SEED(int32_t N);                     // N <= 0 is a math error

#include "numeric/problib_dist.h"
