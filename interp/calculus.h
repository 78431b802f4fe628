// The calculus module: numerical integration (calculus_integ.cpp) and the
// derivative, sums, products, root and minimum searches (calculus_find.cpp)
// behind the expression forms INTEGRATE, DERIVATIVE, SUMMATION, PRODUCT,
// FINDZERO and FINDMIN.
//
// Caller: RFUNC, which evaluates a form's limits, criteria and counts,
// supplies the defaults, picks the integration method from INTEGRATE_METHOD
// and calls one routine here. Each routine writes the form's variable itself
// (through the address RFUNC hands it) before every evaluation of the
// expression and evaluates the expression with RFUNC, so the expression may
// hold data parts, likelihood parts and further calculus forms. Every routine
// records DATA_IDX on entry and sets it back before evaluations, so an
// expression that moves the current observation always starts from the one
// that was current when the form began. No routine stops the run; the
// searches and Simpson's rule warn on standard output when their limit ends
// them.
#pragma once
#include <cstdint>

#include "front/init_zav.h"

// The integration method codes (the values of INTEGRATE_METHOD; 5 is QUANC8
// as 3).
constexpr int32_t I_SIMPSON = 0;
constexpr int32_t I_TRAP_CLOSED = 1;
constexpr int32_t I_TRAP_OPEN = 2;
constexpr int32_t I_AQUAD = 3;
constexpr int32_t I_ROMBERG = 4;

// Simpson's rule never runs more stages than this, whatever INTEGRATE_N says:
// stage n costs 2^(n-2) evaluations.
constexpr int32_t SIMPSON_MAX_STAGES = 25;

// ---------------------------------------------------------------- integration

// Stage n of the extended trapezoidal rule on [a, b]: stage 1 evaluates the
// ends, stage n >= 2 adds 2^(n-2) midpoints and refines PREVIOUS, the
// estimate this routine returned for stage n - 1 of the same integration
// (the caller owns it, so nested integrations keep their own). a = b
// evaluates f once and gives 0.
double TRAPZ(double a, double b, int32_t n, double* VARIABLE, FUNC_PTR F, double& PREVIOUS);

// Simpson's rule from successive trapezoid stages, to the relative (or
// absolute) tolerance TOL, in at most min(INTEGRATE_N, 25) stages; warns when
// they run out.
double SINTEGRATE(double* VARIABLE, double A, double B, double TOL, FUNC_PTR F);
// The closed extended formula on N equally spaced points (ends included).
double INTEGRATE_TC(double* VARIABLE, double A, double B, int32_t N, FUNC_PTR F);
// The open extended formula on N equally spaced points (ends not evaluated).
double INTEGRATE_TO(double* VARIABLE, double A, double B, int32_t N, FUNC_PTR F);
// Romberg extrapolation of trapezoid sums to the absolute tolerance TOL, at
// most min(NMAX, 25) halvings.
double ROMBERG(double* VARIABLE, double A, double B, double TOL, int32_t NMAX, FUNC_PTR F);
// Adaptive 8-panel Newton-Cotes quadrature (QUANC8), absolute and relative
// tolerance both TOL.
double QUANC8(double* VARIABLE, double A, double B, double TOL, FUNC_PTR F);

// ---------------------------------------------------------------- derivative, sums, searches

// The N-th derivative of F at AT by Ridders' extrapolation of central
// differences, initial step H; orders above 1 recurse. The variable is left
// at AT.
double DO_DERIVATIVE(double* VARIABLE, FUNC_PTR F, double AT, double H, int32_t N);

// The sum (product) of T over the integer index from LO to HI (downwards when
// LO > HI); unless ALL, it stops after the first term that changes the total
// by less than EPS. The index is left one step past the last term.
double DO_SUMMATION(int32_t* INDEX, int32_t LO, int32_t HI, double EPS, bool ALL, FUNC_PTR T);
double DO_PRODUCT(int32_t* INDEX, int32_t LO, int32_t HI, double EPS, bool ALL, FUNC_PTR T);

// A zero of F between A and B (zeroin; no bracketing is required), at most
// LIMIT iterations, tolerance TOL. Polls the keyboard and opens the inspector
// on a key press.
double SOLVEZERO(double A, double B, double* VARIABLE, FUNC_PTR F, int32_t LIMIT, double TOL);
// The abscissa of a minimum of F in the bracket AX..CX (either order) from
// the start BX (Brent), at most LIMIT iterations, relative tolerance TOL.
double SOLVEMIN(double AX, double BX, double CX, double* VARIABLE, FUNC_PTR F, int32_t LIMIT,
                double TOL);
