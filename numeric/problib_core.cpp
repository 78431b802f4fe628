// Core probability routines of problib (see problib.h): the normal integral
// and its complement by W. J. Cody's rational approximations (Math. Comp.
// 1969; 1993 revision), the error function and its complement through them,
// the normal quantile by AS 241 (Wichura 1988) with a Newton step on the
// tail, the chi-squared quantile by AS 91
// (Best and Roberts 1975), the von Mises distribution function by algorithm
// 518 (Hill 1977), and the t, F and chi-squared upper tails through the
// incomplete beta and gamma functions. The routines that take user-facing
// arguments check them and end the run through MATHERROR on a bad value.
// Called by the distribution functions and the intrinsic functions.
#include <cmath>

#include "numeric/problib.h"
#include "numeric/problib_dist_local.h"
#include "platform/console.h"

namespace {

// Cody's approximations of the normal integral. Three ranges of |x|: up to
// 0.67448975 (Phi(x) - 1/2 = x A(x^2)/B(x^2)), up to sqrt(32) (the upper tail
// is e^(-x^2/2) C(x)/D(x)) and beyond (the upper tail is e^(-x^2/2) (1/sqrt(2
// pi) - P(1/x^2)/Q(1/x^2) / x^2) / x). Each tail is formed on its own side,
// never as 1 minus a number near 1, so it keeps its relative accuracy down
// to the smallest double.
constexpr double CODY_A[5] = {2.2352520354606839287, 161.02823106855587881,
                              1067.6894854603709582, 18154.981253343561249,
                              0.065682337918207449113};
constexpr double CODY_B[4] = {47.20258190468824187, 976.09855173777669322,
                              10260.932208618978205, 45507.789335026729956};
constexpr double CODY_C[9] = {0.39894151208813466764, 8.8831497943883759412,
                              93.506656132177855979,  597.27027639480026226,
                              2494.5375852903726711,  6848.1904505362823326,
                              11602.651437647350124,  9842.7148383839780218,
                              1.0765576773720192317e-8};
constexpr double CODY_D[8] = {22.266688044328115691, 235.38790178262499861,
                              1519.377599407554805,  6485.558298266760755,
                              18615.571640885098091, 34900.952721145977266,
                              38912.003286093271411, 19685.429676859990727};
constexpr double CODY_P[6] = {0.21589853405795699,     0.1274011611602473639,
                              0.022235277870649807,    0.001421619193227893466,
                              2.9112874951168792e-5,   0.02307344176494017303};
constexpr double CODY_Q[5] = {1.28426009614491121, 0.468238212480865118,
                              0.0659881378689285515, 0.00378239633202758244,
                              7.29751555083966205e-5};
constexpr double CODY_SPLIT = 0.67448975;     // the upper quartile of N(0, 1)
constexpr double CODY_SQRT32 = 5.656854249492380195206754896838;
constexpr double INV_SQRT_2PI = 0.398942280401432677939946059934;
constexpr double SQRT_2PI_C = 2.50662827463100050241576528481;
constexpr double LN_SQRT_2PI = 0.918938533204672741780329736406;
// Beyond this the upper tail is below the smallest subnormal double.
constexpr double TAIL_ZERO = 38.6;
// Beyond this x^2 leaves the double range (the log of the tail is -oo).
constexpr double SQ_LIMIT = 1.3e154;
// sqrt(2) as a double and the remainder of the true value.
constexpr double SQRT2_HI = 1.4142135623730951, SQRT2_LO = -9.667293313452913e-17;

// x A(x^2)/B(x^2) = Phi(x) - 1/2 for |x| <= CODY_SPLIT.
inline double cody_centre(double x) {
  double xsq = x * x;
  double xnum = CODY_A[4] * xsq, xden = xsq;
  for (int i = 0; i < 3; ++i) {
    xnum = (xnum + CODY_A[i]) * xsq;
    xden = (xden + CODY_B[i]) * xsq;
  }
  return x * (xnum + CODY_A[3]) / (xden + CODY_B[3]);
}

// r(y) with 1 - Phi(y) = e^(-y^2/2) r(y), for y > CODY_SPLIT; sqrt(2 pi)
// r(y) is the Mills ratio. Finite for every finite y.
inline double cody_ratio(double y) {
  if (y <= CODY_SQRT32) {
    double xnum = CODY_C[8] * y, xden = y;
    for (int i = 0; i < 7; ++i) {
      xnum = (xnum + CODY_C[i]) * y;
      xden = (xden + CODY_D[i]) * y;
    }
    return (xnum + CODY_C[7]) / (xden + CODY_D[7]);
  }
  if (y > SQ_LIMIT) return INV_SQRT_2PI / y;
  double xsq = 1 / (y * y);
  double xnum = CODY_P[5] * xsq, xden = xsq;
  for (int i = 0; i < 4; ++i) {
    xnum = (xnum + CODY_P[i]) * xsq;
    xden = (xden + CODY_Q[i]) * xsq;
  }
  double temp = xsq * (xnum + CODY_P[4]) / (xden + CODY_Q[4]);
  return (INV_SQRT_2PI - temp) / y;
}

// e^(-y^2/2) for 0 <= y < TAIL_ZERO: y^2 is split at a multiple of 1/16, so
// the rounding of y^2 costs no digits of the result.
inline double exp_half_sq(double y) {
  double ys = std::trunc(y * 16) / 16;
  double del = (y - ys) * (y + ys);
  return std::exp(-ys * ys * 0.5) * std::exp(-del * 0.5);
}

// 1 - Phi(y) for y > CODY_SPLIT.
inline double cody_upper(double y) {
  if (y >= TAIL_ZERO) return 0;
  return exp_half_sq(y) * cody_ratio(y);
}

// AS 91 constants as published in 1975 (C21 = 264 and C18 = 175 in the fifth
// term of the Taylor step, not the values of later corrections).
constexpr double AA = 0.6931471806, E = 0.5e-6;
constexpr double C1 = 0.01, C2 = 0.222222, C3 = 0.32, C4 = 0.4, C5 = 1.24, C6 = 2.2,
                 C7 = 4.67, C8 = 6.66, C9 = 6.73, C10 = 13.32, C11 = 60, C12 = 70, C13 = 84,
                 C14 = 105, C15 = 120, C16 = 127, C17 = 140, C18 = 175, C19 = 210, C20 = 252,
                 C21 = 264, C22 = 294, C23 = 346, C24 = 420, C25 = 462, C26 = 606, C27 = 672,
                 C28 = 707, C29 = 735, C30 = 889, C31 = 932, C32 = 966, C33 = 1141, C34 = 1182,
                 C35 = 1278, C36 = 1740, C37 = 2520, C38 = 5040;
constexpr int TAYLOR_ROUNDS = 20;
// The starting iteration for small degrees of freedom has no limit in AS 91;
// it is capped here like the other iterations of the library.
constexpr int SMALL_V_ROUNDS = ITMAX;

// Hill's algorithm 518.
constexpr double CK = 50, VM_C1 = 50.1;
constexpr double A1 = 28, A2 = 0.5, A3 = 100, A4 = 5;

}  // namespace

// ---- The normal tails shared by the normal-based families ----
double problib_dist::norm_q(double z) {
  if (!(z == z)) return z;
  if (z > CODY_SPLIT) return cody_upper(z);
  if (z >= -CODY_SPLIT) return 0.5 - cody_centre(z);
  return 1 - cody_upper(-z);
}

double problib_dist::norm_lnq(double z) {
  if (!(z == z)) return z;
  if (z > CODY_SPLIT) {
    if (z > SQ_LIMIT) return -__builtin_inf();
    return -0.5 * (z * z) + std::log(cody_ratio(z));
  }
  if (z >= -CODY_SPLIT) return std::log(0.5 - cody_centre(z));
  return std::log1p(-cody_upper(-z));
}

double problib_dist::norm_mills(double z) {
  if (z > CODY_SPLIT) return SQRT_2PI_C * cody_ratio(z);
  return norm_q(z) * SQRT_2PI_C * std::exp(0.5 * (z * z));
}

double problib_dist::norm_lnphi(double z) {
  if (std::fabs(z) > SQ_LIMIT) return -__builtin_inf();
  return -0.5 * (z * z) - LN_SQRT_2PI;
}

double NORMAL_CDF(double X) { return problib_dist::norm_q(-X); }

// erf(x) = 2 Phi(x sqrt 2) - 1 and erfc(x) = 2 (1 - Phi(x sqrt 2)). x sqrt 2 is
// carried as y + dy (the rounded product and its remainder), and the tail is
// moved by the first-order term of dy, so the rounding of the product does
// not cost the large arguments their last digits.
namespace {
struct scaled_arg {
  double y, dy;
};
inline scaled_arg times_sqrt2(double x) {
  double y = x * SQRT2_HI;
  return {y, std::fma(x, SQRT2_HI, -y) + x * SQRT2_LO};
}
// Above this x sqrt 2 is past TAIL_ZERO: erfc is 0, erf 1.
constexpr double ERF_ONE = 27.3;
}  // namespace

double ERF(double X) {
  if (!(X == X)) return X;
  if (std::fabs(X) > ERF_ONE) return X > 0 ? 1 : -1;
  scaled_arg a = times_sqrt2(X);
  double ay = std::fabs(a.y);
  if (ay <= CODY_SPLIT) return 2 * cody_centre(a.y) + 2 * INV_SQRT_2PI * std::exp(-0.5 * a.y * a.y) * a.dy;
  double q = exp_half_sq(ay) * cody_ratio(ay);
  double adj = (X > 0 ? a.dy : -a.dy) / (SQRT_2PI_C * cody_ratio(ay));  // dy times the hazard
  double e = 1 - 2 * q * (1 - adj);
  return X > 0 ? e : -e;
}

double ERFC(double X) {
  if (!(X == X)) return X;
  if (X > ERF_ONE) return 0;
  if (X < -ERF_ONE) return 2;
  scaled_arg a = times_sqrt2(X);
  double ay = std::fabs(a.y);
  if (ay <= CODY_SPLIT)
    return 1 - 2 * cody_centre(a.y) - 2 * INV_SQRT_2PI * std::exp(-0.5 * a.y * a.y) * a.dy;
  double q = exp_half_sq(ay) * cody_ratio(ay);
  double adj = (X > 0 ? a.dy : -a.dy) / (SQRT_2PI_C * cody_ratio(ay));
  q = q * (1 - adj);
  return X > 0 ? 2 * q : 2 - 2 * q;
}

// AS 241 (PPND16, Wichura 1988): rational approximations in q = p - 1/2 near
// the centre and in r = sqrt(-ln min(p, 1 - p)) on the tails, good to about
// 1e-16. On the tails one Newton step on the tail probability itself (Cody's,
// relative) takes the rest: a tail p of 1e-300 keeps its digits, and p = 1/2
// gives 0 exactly. The ends of [0, 1] are the infinity sentinels.
namespace {
constexpr double AS241_A[8] = {3.387132872796366608,   133.14166789178437745,
                               1971.5909503065514427,  13731.693765509461125,
                               45921.953931549871457,  67265.770927008700853,
                               33430.575583588128105,  2509.0809287301226727};
constexpr double AS241_B[8] = {1.0,                    42.313330701600911252,
                               687.1870074920579083,   5394.1960214247511077,
                               21213.794301586595867,  39307.89580009271061,
                               28729.085735721942674,  5226.495278852545925};
constexpr double AS241_C[8] = {1.42343711074968357734,  4.6303378461565452959,
                               5.7694972214606914055,   3.64784832476320460504,
                               1.27045825245236838258,  0.24178072517745061177,
                               0.0227238449892691845833, 7.7454501427834140764e-4};
constexpr double AS241_D[8] = {1.0,                     2.05319162663775882187,
                               1.6763848301838038494,   0.68976733498510000455,
                               0.14810397642748007459,  0.0151986665636164571966,
                               5.475938084995344946e-4, 1.05075007164441684324e-9};
constexpr double AS241_E[8] = {6.6579046435011037772,   5.4637849111641143699,
                               1.7848265399172913358,   0.29656057182850489123,
                               0.026532189526576123093, 0.0012426609473880784386,
                               2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double AS241_F[8] = {1.0,                      0.59983220655588793769,
                               0.13692988092273580531,   0.0148753612908506148525,
                               7.868691311456132591e-4,  1.8463183175100546818e-5,
                               1.4215117583164458887e-7, 2.04426310338993978564e-15};
inline double poly7(const double* c, double x) {
  double v = c[7];
  for (int i = 6; i >= 0; --i) v = v * x + c[i];
  return v;
}
}  // namespace

double INV_NORMAL(double P) {
  CHECKPROB(P, "INVNORMAL parameter");
  if (P == 0) return NEGINFPATTERN;
  if (P == 1) return INFPATTERN;
  double q = P - 0.5;
  if (std::fabs(q) <= 0.425) {
    double r = 0.180625 - q * q;
    return q * poly7(AS241_A, r) / poly7(AS241_B, r);
  }
  // the smaller tail: P itself below 1/2, else 1 - P (exact there)
  double t = q < 0 ? P : 1 - P;
  double r = std::sqrt(-std::log(t));
  double x;
  if (r <= 5) {
    r -= 1.6;
    x = poly7(AS241_C, r) / poly7(AS241_D, r);
  } else {
    r -= 5;
    x = poly7(AS241_E, r) / poly7(AS241_F, r);
  }
  // x > 0 is the upper quantile of the tail t: Q(x) = t.
  if (x < TAIL_ZERO - 1) {
    double qx = problib_dist::norm_q(x);
    double d = std::exp(problib_dist::norm_lnphi(x));
    if (d > 0) x += (qx - t) / d;
  }
  return q < 0 ? -x : x;
}

namespace {

// AS 91 itself, 0 < P < 1: the start of the polish in invchisq_pq.
double as91(double P, double V) {
  double xx = V / 2, c = xx - 1, g = LNGAMMA(xx);
  double ch;
  if (V < -C5 * std::log(P)) {
    // Where e^(g + xx AA) would overflow (tiny P with many degrees of
    // freedom) the same value is formed from logarithms.
    double lg = g + xx * AA;
    if (lg < 700)
      ch = PWR(P * xx * std::exp(lg), 1 / xx);
    else
      ch = std::exp((std::log(P) + std::log(xx) + lg) / xx);
    if (ch < E) return ch;
  } else if (V <= C3) {
    ch = C4;
    double a = LOG(1 - P);
    int rounds = 0;
    double q;
    do {
      if (++rounds > SMALL_V_ROUNDS) {
        warning_line("chi-squared quantile did not converge", CONSOLE_PAST_OUTPUT);
        break;
      }
      q = ch;
      double p1 = 1 + ch * (C7 + ch);
      double p2 = ch * (C9 + ch * (C8 + ch));
      double t = -0.5 + (C7 + 2 * ch) / p1 - (C9 + ch * (C10 + 3 * ch)) / p2;
      ch = ch - (1 - std::exp(a + g + 0.5 * ch + c * AA) * p2 / p1) / t;
    } while (std::fabs(q / ch - 1) > C1);
  } else {
    double x = INV_NORMAL(P);
    double p1 = C2 / V;
    double w = x * std::sqrt(p1) + 1 - p1;
    ch = V * w * w * w;
    if (ch > C6 * V + 6) ch = -2 * (LOG(1 - P) - c * LOG(ch / 2) + g);
  }
  // Seven-term Taylor series around the current value. t is p2 over the
  // density at ch, and the series is one in b c = t c / ch. Far from the
  // quantile (the small-value start with a tiny P and many degrees of
  // freedom) b c exceeds 1 and the series diverges: there ch is moved by
  // bisection towards the quantile instead (doubled or halved until it is
  // bracketed), in steps of their own, not counted as rounds.
  double lo = 0, hi = 0;  // bracket found so far; hi = 0 while none is known
  int round = 0, moves = 0;
  while (round < TAYLOR_ROUNDS) {
    double q = ch;
    double p1 = ch / 2;
    double p2 = P - IGAMMA(xx, p1);
    double e = xx * AA + g + p1 - c * LOG(ch);
    if (p2 > 0) lo = ch; else if (p2 < 0) hi = ch;
    if (p2 != 0 && e + std::log(std::fabs(p2)) + std::log(1 + std::fabs(c)) > std::log(ch) &&
        ++moves <= ITMAX) {
      if (p2 > 0)
        ch = hi > 0 ? (ch + hi) / 2 : 2 * ch;
      else
        ch = (lo + ch) / 2;
      continue;
    }
    ++round;
    double t = p2 * std::exp(e);
    double b = t / ch;
    double a = 0.5 * t - b * c;
    double s1 = (C19 + a * (C17 + a * (C14 + a * (C13 + a * (C12 + C11 * a))))) / C24;
    double s2 = (C24 + a * (C29 + a * (C32 + a * (C33 + C35 * a)))) / C37;
    double s3 = (C19 + a * (C25 + a * (C28 + C31 * a))) / C37;
    double s4 = (C20 + a * (C27 + C34 * a) + c * (C22 + a * (C30 + C36 * a))) / C38;
    double s5 = (C13 + C21 * a + c * (C18 + C26 * a)) / C37;
    double s6 = (C15 + c * (C23 + C16 * c)) / C38;
    ch = ch + t * (1 + 0.5 * t * s1 - b * c * (s1 - b * (s2 - b * (s3 - b * (s4 -
         b * (s5 - b * s6))))));
    if (!(ch > 0)) ch = q / 2;
    if (std::fabs(q / ch - 1) <= E) break;
  }
  return ch;
}

}  // namespace

// AS 91 stops at a relative 0.5e-6 (1e-3 off at P = 1 - 1e-15, where P
// itself has lost the tail). Its value is polished by Newton's method on the
// logarithm of whichever of P(V/2, x/2) and Q(V/2, x/2) is small, as a
// function of ln x, against ln p or ln q: both tails are nearly straight in
// ln x, and q (not 1 - p) carries the upper tail's digits.
double invchisq_pq(double p, double q, double v) {
  if (!(p > 0)) return NEGINFPATTERN;
  if (!(q > 0)) return INFPATTERN;
  const double a = v / 2;
  const bool lower = p <= q;
  if (a > 1e40) {
    // The law is normal with mean v and spread 2 sqrt(a) to far below the
    // double's rounding (the skew term is 1/sqrt(a) of the spread); 9 v and
    // the search's e^s would overflow for v near the top of the range.
    double z = lower ? INV_NORMAL(p) : -INV_NORMAL(q);
    double l = std::log(v) + z / std::sqrt(a);
    return l >= 709.78 ? INFPATTERN : std::exp(l);
  }
  double ch = 0;
  if (v > 1e7) {
    // AS 91's Taylor step overflows for huge degrees of freedom: the start is
    // Wilson and Hilferty's cube of a normal point there.
    double z = lower ? INV_NORMAL(p) : -INV_NORMAL(q);
    double c = 2 / (9 * v), w = 1 - c + z * std::sqrt(c);
    if (w > 0) ch = v * w * w * w;
  } else if (q > 1e-14 && p < 1) {
    ch = as91(p, v);
  }
  if (!(a >= 1e-300)) return ch;  // no shape: AS 91's value stands
  // ln of z = x/2
  double s;
  if (ch > 0 && ch < 1e308) {
    s = std::log(ch / 2);
  } else if (lower) {
    s = (std::log(p) + LNGAMMA(a + 1)) / a;  // P ~ z^a / Gamma(a + 1)
  } else {
    double z = -std::log(q);  // Q ~ z^(a-1) e^-z / Gamma(a)
    z = z + (a - 1) * std::log(z > a ? z : a) - LNGAMMA(a);
    s = std::log(z > 1e-300 ? z : 1e-300);
  }
  const double target = lower ? std::log(p) : std::log(q);
  double lo = -745.0, hi = 709.0;
  if (lower && ln_igamma(a, std::exp(lo), false) > target) return 0;  // below the range
  for (int i = 0; i < 100; ++i) {
    if (s < lo) s = lo;
    if (s > hi) s = hi;
    double lp;
    double l = ln_igamma(a, std::exp(s), !lower, &lp);
    double g = lower ? l - target : target - l;  // increases with s
    if (g == 0) break;
    if (g < 0) lo = s; else hi = s;
    double ls = (lp > -1e308 && l > -1e308) ? lp - l : -1e308;  // never -oo - -oo
    double slope = std::exp(ls < 700 ? ls : 700);
    double next;
    if (slope > 0 && std::fabs(g) < 50 * slope) {
      next = s - g / slope;
    } else if (slope > 0 && std::fabs(g) < 1e300) {
      next = s + (g < 0 ? 50 : -50);  // a step of at most e^50 in x
    } else {
      next = 0.5 * (lo + hi);
    }
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    double step = next - s;
    s = next;
    if (std::fabs(step) <= 1e-15 * (std::fabs(s) > 1 ? std::fabs(s) : 1.0) || hi - lo < 1e-15)
      break;
  }
  if (s >= 709.0) return INFPATTERN;
  return 2 * std::exp(s);
}

double INVCHISQ(double P, double V) {
  if (P == 0) return NEGINFPATTERN;
  if (P == 1) return INFPATTERN;
  CHECKPROB(P, "INVCHISQ argument");
  return invchisq_pq(P, 1 - P, V);
}

// I0(x) e^-x for x >= 0: the power series below 30, the asymptotic series
// in 1/(8x) above (its terms fall below 1e-17 before they turn).
double problib_dist::bessel_i0_scaled(double x) {
  if (x < 30.0) {
    double q = x * x / 4.0, term = 1.0, sum = 1.0;
    for (int k = 1; k < 200; ++k) {
      term *= q / (double(k) * k);
      sum += term;
      if (term <= 1e-17 * sum) break;
    }
    return sum * std::exp(-x);
  }
  double term = 1.0, sum = 1.0;
  for (int k = 1; k < 40; ++k) {
    double c = 2.0 * k - 1.0;
    term *= c * c / (8.0 * x * k);
    sum += term;
    if (term <= 1e-17 * sum) break;
  }
  return sum / std::sqrt(2 * PI * x);
}

namespace {
// The lower tail F(th) of the von Mises angle (mean direction pi), 0 < th <
// pi, where Hill's sums have cancelled to a few digits: with v = K (cos t -
// cos th), F = e^(-K (1 + cos th)) / (2 pi K I0(K) e^-K) int_0^V e^-v / sin t
// dv, V = K (1 - cos th), an integral over at most 45 units of a smooth
// integrand with a 1/sqrt end at v = V, taken by the tanh-sinh rule (step
// 1/8), which such ends do not slow.
double vonmises_lower_tail(double th, double K) {
  double s2 = std::sin(th / 2), c2 = std::cos(th / 2);
  double V = 2 * K * s2 * s2;       // K (1 - cos th)
  double opc = 2 * c2 * c2;         // 1 + cos th
  // An angle so small that V is below 1e-20 (or 0): the density is flat over
  // it to 1e-20, F = th f(0+); the nodes would divide 0 by 0.
  if (V < 1e-20) return th * std::exp(-K * opc) / (2 * PI * problib_dist::bessel_i0_scaled(K));
  double L = V < 45 ? V : 45;
  double half = L / 2;
  // e^-v / sin t at v, gap = V - v formed without cancelling
  auto g = [&](double v, double gap) {
    return std::exp(-v) / std::sqrt(gap / K * (opc + v / K));
  };
  const double h = 0.125, hpi = PI / 2;
  double sum = hpi * g(half, V - half);
  for (int k = 1; k <= 48; ++k) {
    double t = k * h;
    double e = std::exp(-2 * hpi * std::sinh(t));
    double d = half * (2 * e / (1 + e));  // distance of the two nodes from the ends
    double w = hpi * std::cosh(t) * 4 * e / ((1 + e) * (1 + e));
    double term = w * (g(d, V - d) + g(L - d, (V - L) + d));
    sum += term;
    if (term <= 1e-17 * sum) break;
  }
  double integral = h * half * sum;
  return std::exp(-K * opc) / (2 * PI * problib_dist::bessel_i0_scaled(K)) * integral / K;
}
// Below this Hill's value is replaced by the tail integral.
constexpr double VM_TAIL = 0.05;
}  // namespace

// The angle is not reduced: y = T - pi is the angle from the mean direction,
// and T itself is the angle measured from -pi of Hill's algorithm. Where the
// result is a small lower tail it is the tail integral instead, which keeps
// its digits.
double VONMISESCDF(double T, double K) {
  double y = T - PI;
  double result;
  if (K > 1e100) {
    // A point mass at pi to double precision (the approximation's own
    // arithmetic would overflow further up).
    result = T < PI ? 0 : (T > PI ? 1 : 0.5);
  } else if (K > CK) {
    double c = 24 * K;
    double v = c - VM_C1;
    double r = std::sqrt((54 / (347 / v + 26 - c) - 6 + c) / 12);
    double z = std::sin(y / 2) * r;
    double s = 2 * z * z;
    v = v - s + 3;
    y = (c - s - s - 16) / 3;
    y = ((s + 1.75) * s + 83.5) / v - y;
    // the lower side below the mean direction as its own tail, so a small
    // probability keeps its digits (erfc, not 1 + erf)
    double x = z - (s / (y * y)) * z;
    result = x < 0 ? ERFC(-x) / 2 : ERF(x) / 2 + 0.5;
  } else if (K < 1e-300) {
    // K <= 0; below 1e-300 the series adds nothing and 2/K would overflow.
    result = T / (2 * PI);
  } else {
    int16_t ip = int16_t(std::round(K * A2 - A3 / (K + A4) + A1));
    double p = ip;
    double s = std::sin(y), c = std::cos(y);
    double sn = std::sin(p * y), cn = std::cos(p * y);
    double r = 0, v = 0, z = 2 / K;
    for (int n = 2; n <= ip; ++n) {
      p = p - 1;
      double sn_old = sn;
      sn = sn_old * c - cn * s;
      cn = cn * c + sn_old * s;
      r = 1 / (p * z + r);
      v = (sn / p + v) * r;
    }
    result = (T / 2 + v) / PI;
  }
  if (result < VM_TAIL && T > 0 && T < PI && K >= 1e-300 && K <= 1e100)
    result = vonmises_lower_tail(T, K);
  if (result < 0) return 0;
  if (result > 1) return 1;
  return result;
}

using problib_dist::ratio_logs;

// P(|t| > |T|) = I_y(DF/2, 1/2) with y = 1/(1 + T^2/DF); the upper tail for
// T > 0 is half of it, taken directly, not as 1 minus the lower side. ln y
// and ln(1 - y) come from log1p(T^2/DF), or from logarithms where T^2/DF is
// not a double (T = 1e200 has y = 1e-400 and a tail of 1e-201 at DF = 1).
double STUDENTT(double T, double DF) {
  CHECKGE0(DF, "df (arg2) in STUDENTT");
  if (T == 0) return 0.5;
  double at = std::fabs(T), tt = at < 1e150 ? T * T : 1e300;
  bool ok = tt < 1e300 && (DF >= 1 || tt < DF * 1e300) && DF > 0;
  double r = ok ? tt / DF : 0;
  double ly, l1y;
  ratio_logs(r, ok, 2 * masked_ln(at) - masked_ln(DF), ly, l1y);
  double half = 0.5 * ibeta_logs(ly, l1y, DF / 2, 0.5, false, false);
  return T > 0 ? half : 1 - half;
}

// P(F > F) = I_y(DF2/2, DF1/2) with y = 1/(1 + DF1 F/DF2), its complement
// beside it, both from logarithms where DF1 F/DF2 leaves the double range.
double FDIST(double F, double DF1, double DF2) {
  CHECKGE0(F, "f-value (arg1) of FDIST");
  CHECKGE0(DF1, "df1 (arg2) in FDIST");
  CHECKGE0(DF2, "df2 (arg3) in FDIST");
  if (F == 0) return 1;
  bool ok = F < 1e300 / (DF1 > 1 ? DF1 : 1) && DF2 > 0 &&
            (DF2 >= 1 || DF1 * F < DF2 * 1e300);
  double r = ok ? DF1 * F / DF2 : 0;
  double ly, l1y;
  ratio_logs(r, ok, masked_ln(DF1) + masked_ln(F) - masked_ln(DF2), ly, l1y);
  return ibeta_logs(ly, l1y, DF2 / 2, DF1 / 2, false, false);
}

// The upper incomplete gamma directly: a p-value of 1e-300 keeps its digits.
double CHISQ(double X, double DF) {
  CHECKGE0(X, "X^2 (arg 1) of CHISQ");
  CHECKGE0(DF, "df (arg2) in CHISQ");
  return IGAMMAC(DF / 2, X / 2);
}
