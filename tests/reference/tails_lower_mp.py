# Reference values of the lower tails F = P(X <= x) and ln F of the laws R
# does not have (or has only as 1 - S), each from the law's own formula in
# 400-digit arithmetic (mpmath), so a lower tail of 1e-300 is not the
# rounding of 1 - S. Read by tests/unit/dist_tails.cpp with the other
# tails_*.csv (columns family, fn, x, p1..p5, expected, rtol); the points
# run from the support's lower end into the body of each law.
# Run from this directory:  python3 tails_lower_mp.py   (writes tails_lower_mp.csv)
from mpmath import mp, mpf, exp, expm1, log, log1p, sqrt, erfc, atan, pi, gammainc, inf

mp.dps = 400
TINY = 2.2250738585072014e-308
rows = []


def Phi(z):
    # (below -1e4 deviations F is below e^-5e7: such points are left out)
    return mpf(0) if z < -1e4 else erfc(-z / sqrt(2)) / 2


def P_lower(a, x):  # regularised lower incomplete gamma
    return gammainc(a, 0, x, regularized=True)


def Q_upper(a, x):
    return gammainc(a, x, inf, regularized=True)


def fmt(v):
    return repr(float(v))


def add(fam, x, p, F, rtol_f=1e-10, rtol_l=1e-13):
    p = list(p) + [0] * (5 - len(p))
    ps = ",".join(fmt(v) for v in p)
    if F <= 0 or F >= 0.97:
        return
    if F >= TINY:
        rows.append(f"{fam},F,{fmt(x)},{ps},{fmt(F)},{rtol_f}")
    rows.append(f"{fam},lnF,{fmt(x)},{ps},{fmt(log(F))},{rtol_l}")


OFFS = [1e-300, 1e-100, 1e-30, 1e-16, 1e-10, 1e-5, 1e-2, 0.1, 0.5, 1.0, 2.0]


def law(fam, params, lo, scale, F):
    """x = lo + scale * o for the offsets o, each taken as the double it is."""
    for p in params:
        for o in OFFS:
            x = float(lo(p) + scale(p) * o)
            if (x <= lo(p) and o > 0) or 0 < abs(x) < TINY:
                continue
            add(fam, x, p, F(mpf(x), [mpf(v) for v in p]))


def from_lnS(lnS):
    return lambda x, p: -expm1(lnS(x, p))


# ---- lifetime and hazard laws (ln S as in tails_lifetime.R) ----
law("SHIFTEXPONENTIAL", [(1, 2), (-5, 1e-10)], lambda p: p[0], lambda p: p[1],
    from_lnS(lambda x, p: -(x - p[0]) / p[1]))
law("GOMPERTZ", [(2, 0.5), (1e-3, 3)], lambda p: 0, lambda p: 1 / p[0],
    from_lnS(lambda x, p: -(p[0] / p[1]) * expm1(p[1] * x)))
law("MAKEHAM", [(0.5, 2, 0.3), (1e-3, 1e-2, 2)], lambda p: 0, lambda p: 1,
    from_lnS(lambda x, p: -p[0] * x - (p[1] / p[2]) * expm1(p[2] * x)))
law("SILER", [(0.5, 2, 0.1, 1e-2, 0.3)], lambda p: 0, lambda p: 1,
    from_lnS(lambda x, p: (p[0] / p[1]) * expm1(-p[1] * x) - p[2] * x - (p[3] / p[4]) * expm1(p[4] * x)))
law("MIXMAKEHAM", [(0.3, 2, 0.5, 0.01, 0.2)], lambda p: 0, lambda p: 1,
    from_lnS(lambda x, p: log(p[0] * exp(-p[1] * x) + (1 - p[0]) * exp(-p[2] * x))
             - (p[3] / p[4]) * expm1(p[4] * x)))
for fam in ("FL2PT", "HYPER2EXP"):
    law(fam, [(0.3, 2, 0.5)], lambda p: 0, lambda p: 1,
        lambda x, p: p[0] * -expm1(-p[1] * x) + (1 - p[0]) * -expm1(-p[2] * x))
for fam in ("LARGEEXTREME1", "GUMBEL"):
    law(fam, [(0, 1), (5, 1e-3)], lambda p: p[0] - 6.6 * p[1], lambda p: p[1],
        lambda x, p: exp(-exp(-(x - p[0]) / p[1])))
law("SMALLEXTREME1", [(0, 1), (5, 1e-3)], lambda p: p[0] - 700 * p[1], lambda p: 100 * p[1],
    lambda x, p: -expm1(-exp((x - p[0]) / p[1])))
law("LARGEEXTREME2", [(0, 1, 2), (1, 3, 0.5)], lambda p: p[0], lambda p: p[1],
    lambda x, p: exp(-((x - p[0]) / p[1]) ** (-p[2])))
law("SMALLEXTREME2", [(0, 1, 2), (5, 3, 0.5)], lambda p: p[0] - 1e10 * p[1], lambda p: 1e10 * p[1],
    lambda x, p: -expm1(-((p[0] - x) / p[1]) ** (-p[2])) if x < p[0] else mpf(1))
law("PARETO", [(1, 2), (1e-3, 0.5)], lambda p: p[0], lambda p: p[0],
    from_lnS(lambda x, p: -p[1] * log(x / p[0])))
law("SHIFTWEIBULL", [(1, 2, 1.5), (-1, 1e-10, 1e-3)], lambda p: p[0], lambda p: p[1],
    from_lnS(lambda x, p: -((x - p[0]) / p[1]) ** p[2]))
law("GAMMAFRAIL", [(2, 0.5), (1e-3, 30)], lambda p: 0, lambda p: 1 / p[0],
    from_lnS(lambda x, p: -p[1] * log1p(p[0] * x / p[1])))
law("RAYLEIGH", [(1,), (1e-10,)], lambda p: 0, lambda p: p[0],
    from_lnS(lambda x, p: -x ** 2 / (2 * p[0] ** 2)))
law("HYPO2EXP", [(1, 2), (1e-3, 5)], lambda p: 0, lambda p: 1 / p[0],
    from_lnS(lambda x, p: -min(p[0], p[1]) * x
             + log1p(min(p[0], p[1]) * (-expm1(-abs(p[1] - p[0]) * x)) / abs(p[1] - p[0]))))
law("LINEARHAZARD", [(0.5, 2), (1e-3, 1e-2)], lambda p: 0, lambda p: 1,
    from_lnS(lambda x, p: -p[0] * x - p[1] * x ** 2 / 2))

# ---- location-scale and bounded laws ----
law("LAPLACE", [(0, 1), (5, 1e-3)], lambda p: p[0] - 700 * p[1], lambda p: 100 * p[1],
    lambda x, p: exp((x - p[0]) / p[1]) / 2 if x <= p[0] else 1 - exp(-(x - p[0]) / p[1]) / 2)
law("HYPERBOLICSECANT", [(0, 1), (5, 1e-3)], lambda p: p[0] - 700 * p[1], lambda p: 100 * p[1],
    lambda x, p: 2 * atan(exp((x - p[0]) / p[1])) / pi)
law("LNLOGISTIC", [(0, 1, 2), (1, 1e-10, 0.5)], lambda p: p[0], lambda p: p[1],
    lambda x, p: 1 / (1 + ((x - p[0]) / p[1]) ** (-p[2])))
law("DANIELS", [()], lambda p: 0, lambda p: 1, lambda x, p: x / (1 + x))
law("POWERFUNCTION", [(0, 1, 2), (2, 3, 1e-3)], lambda p: p[0], lambda p: p[1] / 2.1,
    lambda x, p: ((x - p[0]) / p[1]) ** p[2])
law("REVPOWERFUNCTION", [(0, 1, 2), (2, 3, 1e-3)], lambda p: p[0], lambda p: p[1] / 2.1,
    lambda x, p: 1 - ((p[0] + p[1] - x) / p[1]) ** p[2])
law("LOWMAX", [(0, 1, 2), (-1, 2, 1e-3)], lambda p: p[0] + p[1], lambda p: p[1],
    lambda x, p: 1 - ((x - p[0]) / p[1]) ** (-p[2]))

# ---- normal-based laws ----
law("SHIFTLOGNORMAL", [(1, 2, 0.5), (-3, 1e-3, 2)], lambda p: p[0], lambda p: p[1],
    lambda x, p: Phi(log((x - p[0]) / p[1]) / p[2]))
law("BIRNBAUMSAUNDERS", [(1, 0.5), (3, 0.05)], lambda p: 0, lambda p: p[0],
    lambda x, p: Phi((x - p[0]) / (p[1] * sqrt(x))))
law("FOLDEDNORMAL", [(0, 1), (3, 2)], lambda p: 0, lambda p: p[1],
    lambda x, p: Phi((x - p[0]) / p[1]) - Phi((-x - p[0]) / p[1]))
law("ALPHA", [(2, 1), (0.5, 3)], lambda p: 0, lambda p: p[1] / 10,
    lambda x, p: Phi(p[0] - p[1] / x) / Phi(p[0]))


def invgauss_F(x, p):
    w = p[0] * sqrt(p[1] * x)
    a, b = (x - p[0] * p[1]) / w, (x + p[0] * p[1]) / w
    return Phi(a) + exp(2 / p[0]) * Phi(-b)


def randomwalk_F(x, p):
    w = sqrt(p[1] * x)
    a, b = (x - p[0] * p[1]) / w, (x + p[0] * p[1]) / w
    return Phi(a) - exp(2 * p[0]) * Phi(-b)


law("INVGAUSSIAN", [(1, 2), (0.2, 10)], lambda p: 0, lambda p: p[0] * p[1], invgauss_F)
law("RANDOMWALK", [(1, 2), (3, 0.5)], lambda p: 0, lambda p: p[0] * p[1], randomwalk_F)

# ---- gamma-based laws ----
law("SHIFTGAMMA", [(-3, 1e-3, 2), (5, 2, 0.5)], lambda p: p[0], lambda p: p[1],
    lambda x, p: P_lower(p[2], (x - p[0]) / p[1]))
# (origin e^0 = 1: at another origin e^A is no double, and F next to it
# turns on the rounding of ln T, which no formula in doubles can hold)
law("LNGAMMA", [(0, 1, 2), (0, 0.1, 0.5)], lambda p: float(exp(p[0])), lambda p: float(exp(p[0])),
    lambda x, p: P_lower(p[2], (log(x) - p[0]) / p[1]) if x > exp(p[0]) else mpf(0))
law("GENGAMMA", [(2, 1, 1.5), (0.5, 1e-10, 3)], lambda p: 0, lambda p: p[1],
    lambda x, p: P_lower(p[0], (x / p[1]) ** p[2]))
law("CHI", [(0, 1, 3), (2, 0.5, 10)], lambda p: p[0], lambda p: p[1],
    lambda x, p: P_lower(p[2] / 2, ((x - p[0]) / p[1]) ** 2 / 2))
law("MAXWELL", [(0, 1), (2, 1e-3)], lambda p: p[0], lambda p: p[1],
    lambda x, p: P_lower(mpf(3) / 2, ((x - p[0]) / p[1]) ** 2))
law("INVCHI", [(3, 1), (10, 2)], lambda p: 0, lambda p: p[1],
    lambda x, p: Q_upper(p[0] / 2, (p[1] / x) ** 2 / 2))

with open("tails_lower_mp.csv", "w") as f:
    f.write("family,fn,x,p1,p2,p3,p4,p5,expected,rtol\n")
    f.write("\n".join(rows) + "\n")
