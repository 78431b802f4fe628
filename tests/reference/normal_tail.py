# Reference values of the normal upper tail Q(z) = erfc(z / sqrt 2) / 2 and
# of its logarithm, computed with mpmath at 60 digits from the exact double
# z (tests/unit/num_lanes_math.cpp reads the CSV). The values carry 25
# significant digits, enough to measure a double's error to 1/1000 ulp.
# Run from this directory:  python3 normal_tail.py
import random
from mpmath import mp, mpf, erfc, exp, log, log1p, nstr, pi, sqrt

mp.dps = 60
rnd = random.Random(20261217)  # fixed seed: the same points on every run

zs = []
zs += [rnd.uniform(-40.0, 40.0) for _ in range(3000)]          # the whole range
zs += [rnd.uniform(-8.0, 8.0) for _ in range(3000)]            # where the data sit
zs += [rnd.uniform(36.0, 38.5) for _ in range(800)]            # subnormal results
zs += [s * 2.0 ** rnd.uniform(-60, 0) for s in (1, -1) for _ in range(300)]  # near 0
zs += [rnd.uniform(-1.0, 1.0) * 10.0 ** rnd.uniform(1.6, 300) for _ in range(600)]  # far out (ln)
# each side of the breaks of the ranges
for b in (0.67448975, 5.656854249492380195):
    for s in (1, -1):
        for k in range(-20, 21):
            zs.append(s * (b + k * 1e-9))
zs += [0.0, 1.0, -1.0, 2.0, -2.0, 10.0, -10.0, 37.5, 38.0, 38.4, 38.5, 39.0, 40.0, 1e10, 1e150]

def ln_upper(y):
    """ln Q(y) for y > 0: mpmath's erfc, or past 1e4 (where it gives up)
    the asymptotic series, whose next term there is below 1e-40."""
    y = mpf(y)
    if y < 10000:
        return log(erfc(y / sqrt(2)) / 2)
    s = 1 - 1 / y**2 + 3 / y**4 - 15 / y**6 + 105 / y**8
    return -y * y / 2 - log(y * sqrt(2 * pi)) + log(s)

def ln_q(z):
    if z > 0:
        return ln_upper(z)
    if z == 0:
        return log(mpf(0.5))
    return log1p(-exp(ln_upper(-z)))

def fmt(v):
    return nstr(v, 25, min_fixed=0, max_fixed=0)

with open("normal_tail.csv", "w") as f:
    f.write("z,q,lnq\n")
    for z in zs:
        lq = ln_q(z)
        q = "0" if lq < -11000 else fmt(exp(lq))  # below long double's range
        f.write("%r,%s,%s\n" % (z, q, fmt(lq)))
