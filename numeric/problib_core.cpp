// Core probability routines of problib (see problib.h): the normal integral
// by Hart's approximation 5666, the error function through it, the normal
// quantile by AS 70 (Odeh and Evans 1974), the chi-squared quantile by AS 91
// (Best and Roberts 1975), the von Mises distribution function by algorithm
// 518 (Hill 1977), and the t, F and chi-squared upper tails through the
// incomplete beta and gamma functions. The routines that take user-facing
// arguments check them and end the run through MATHERROR on a bad value.
// Called by the distribution functions and the intrinsic functions.
#include <cmath>

#include "numeric/problib.h"
#include "numeric/stdout_line.h"

namespace {

// Hart 5666: p(z) = e^(-z^2/2) P(z) / Q(z), P of degree 6 and Q of degree 7,
// coefficients from the constant term up. P0/Q0 is exactly 1/2.
constexpr double HART_P[7] = {220.2068679123761, 221.2135961699311, 112.0792914978709,
                              33.912866078383,   6.37396220353165,  0.7003830644436881,
                              0.03526249659989109};
constexpr double HART_Q[8] = {440.4137358247522, 793.8265125199484, 637.3336333788311,
                              296.5642487796737, 86.78073220294608, 16.06417757920695,
                              1.755667163182642, 0.08838834764831844};
constexpr double CUTOFF = 7.071;
constexpr double ROOT2PI = 2.506628274631001;

// AS 70 coefficients.
constexpr double PLIM = 1e-18;
constexpr double AS70_P[5] = {-0.322232431088, -1.0, -0.342242088547, -0.0204231210245,
                              -0.453642210148e-4};
constexpr double AS70_Q[5] = {0.0993484626060, 0.588581570495, 0.531103462366,
                              0.103537752850, 0.38560700634e-2};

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

double NORMAL_CDF(double X) {
  double z = std::fabs(X);
  if (z > 37) return X > 0 ? 1 : 0;
  double e = std::exp(-z * z / 2);
  double p;
  if (z < CUTOFF) {
    double n = HART_P[6], d = HART_Q[7];
    for (int i = 5; i >= 0; --i) n = n * z + HART_P[i];
    for (int i = 6; i >= 0; --i) d = d * z + HART_Q[i];
    p = e * n / d;
  } else {
    p = (e / ROOT2PI) / (z + 1 / (z + 2 / (z + 3 / (z + 4 / (z + 0.65)))));
  }
  return X >= 0 ? 1 - p : p;
}

double ERF(double X) { return 2 * NORMAL_CDF(X * SQRT_2) - 1; }

double ERFC(double X) { return 1 - ERF(X); }

double INV_NORMAL(double P) {
  CHECKPROB(P, "INVNORMAL parameter");
  double q = P >= 0.5 ? 1 - P : P;
  double mag;
  if (q < PLIM) {
    mag = 8;
  } else {
    double y = std::sqrt(-std::log(q * q));
    double n = AS70_P[4], d = AS70_Q[4];
    for (int i = 3; i >= 0; --i) {
      n = n * y + AS70_P[i];
      d = d * y + AS70_Q[i];
    }
    mag = y + n / d;
  }
  return P < 0.5 ? -mag : mag;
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
        stdout_line("Warning: chi-squared quantile did not converge");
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

// The angle is not reduced: y = T - pi is the angle from the mean direction,
// and T itself is the angle measured from -pi of Hill's algorithm.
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
    result = ERF(z - (s / (y * y)) * z) / 2 + 0.5;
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
  if (result < 0) return 0;
  if (result > 1) return 1;
  return result;
}

namespace {

// ln(1 + e^v) without overflow.
inline double log1pexp(double v) { return v > 35 ? v + std::log1p(std::exp(-v)) : std::log1p(std::exp(v)); }

// ln y and ln(1 - y) for y = 1/(1 + r), r = e^lr >= 0 given as r itself where it
// is an ordinary double (r_ok) and as its logarithm lr otherwise.
inline void ratio_logs(double r, bool r_ok, double lr, double& ly, double& l1y) {
  if (r_ok) {
    ly = -std::log1p(r);
    l1y = masked_ln(r) + ly;
  } else {
    ly = -log1pexp(lr);
    l1y = lr + ly;
  }
}

}  // namespace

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
