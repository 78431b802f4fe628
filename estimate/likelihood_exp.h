// likelihood_exp: the exponential of the row kernels' log modes, two rows
// at a time in vector registers, with the same operations (and so the same
// bits) in every build: SSE2's double lanes are the baseline of every
// x86-64 build, and the project builds with -ffp-contract=off, so no
// multiply-add is fused. The library's exp is a call per row, which keeps
// the rows' loop out of the vector registers.
//
// The method is the classic one of the BSD libraries' e_exp.c: x = k ln 2
// + r with |r| <= ln 2 / 2 (ln 2 in two parts, so r is exact to the last
// bits), e^r from a degree-5 minimax polynomial R of r^2 in the form
// 1 + r + r c / (2 - c), c = r - r^2 R(r^2), then scaled by 2^k built in the
// exponent bits. Its error is below 1 ulp for every x it takes here:
// [-708, 709], where 2^k is a normal number; below -708 it gives 0 (e^x is
// then below 3.1e-308, which no row's logarithm can tell from 0), and the
// callers send no x above 709.
//
// Callers: likelihood_flat.cpp (the kernels' log modes), its tests.
#pragma once
#include <cstdint>

namespace lik_exp {

typedef double v2d __attribute__((vector_size(16)));
typedef int64_t v2i __attribute__((vector_size(16)));

inline v2d splat(double x) { return v2d{x, x}; }

// e^x lane by lane, for x in [-708, 709] (0 below, as above).
inline v2d exp2(v2d x) {
  const v2d magic = splat(0x1.8p52);  // adding it rounds to an integer, kept in the low bits
  const v2d t = x * splat(1.44269504088896338700e+00) + magic;
  const v2d k = t - magic;
  const v2d hi = x - k * splat(6.93147180369123816490e-01);  // exact: ln 2's high part has 21 bits
  const v2d lo = k * splat(1.90821492927058770002e-10);
  const v2d r = hi - lo;
  const v2d rr = r * r;
  const v2d c =
      r - rr * (splat(1.66666666666666019037e-01) +
                rr * (splat(-2.77777777770155933842e-03) +
                      rr * (splat(6.61375632143793436117e-05) +
                            rr * (splat(-1.65339022054652515390e-06) +
                                  rr * splat(4.13813679705723846039e-08)))));
  const v2d y = splat(1.0) - ((lo - (r * c) / (splat(2.0) - c)) - hi);
  const v2i ki = reinterpret_cast<v2i>(t) - reinterpret_cast<v2i>(magic);
  const v2d scale = reinterpret_cast<v2d>((ki + 1023) << 52);
  const v2i under = x < splat(-708.0);  // all ones where true
  return reinterpret_cast<v2d>(reinterpret_cast<v2i>(y * scale) & ~under);
}

// e^x[i] into z[i] for i < n, two at a time (an odd last one in a lane
// beside 0): x is read up to n rounded up to even.
inline void exp_rows(const double* x, double* z, int n) {
  for (int i = 0; i < n; i += 2) {
    v2d v = v2d{x[i], x[i + 1]};
    v = exp2(v);
    z[i] = v[0], z[i + 1] = v[1];
  }
}

}  // namespace lik_exp
