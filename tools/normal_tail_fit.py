# The coefficients of numeric/lanes_math.h's normal_middle: Chebyshev fits
# of ln(Q(y) e^(y^2/2)) in u = y - centre, in two pieces: y from 0.67448975
# (where Cody's centre ends) to 1.7677669529663688 (x = y / sqrt 2 = 1.25)
# about 1.25, and from there to 4.0406101782088432 (x = 1/0.35, where
# fdlibm's far ratio begins) about 3; u is exact in each piece. Made with
# mpmath at 40 digits. Prints each fit's error, the error with the
# coefficients rounded to doubles (the constant term as a sum of two), and
# the coefficients to paste.
# Run:  python3 tools/normal_tail_fit.py
from mpmath import mp, mpf, erfc, log, sqrt, chebyfit, polyval

mp.dps = 40
def v(y):
    return log(erfc(y / sqrt(2)) / 2) + y * y / 2

for centre, a, b in ((1.25, 0.67448975, 1.7677669529663688),
                     (3.0, 1.7677669529663688, 4.0406101782088432)):
    c = mpf(centre)
    lo, hi = mpf(a) - c, mpf(b) - c
    coeffs, err = chebyfit(lambda u: v(c + u), [lo, hi], 18, error=True)
    c0 = coeffs[-1]
    c0h = float(c0)
    c0l = float(c0 - mpf(c0h))
    rest = [float(x) for x in coeffs[:-1]]  # degree 17 .. 1
    worst = 0
    for j in range(3001):
        u = lo + (hi - lo) * j / 3000
        val = mpf(c0h) + mpf(c0l) + u * polyval([mpf(x) for x in rest], u)
        worst = max(worst, abs(val - v(c + u)))
    print("centre %g: fit error %.3g, with the coefficients rounded %.3g" % (centre, float(err), float(worst)))
    print("  c0h = %r, c0l = %r" % (c0h, c0l))
    print("  m1..m17 = {" + ", ".join("%r" % x for x in reversed(rest)) + "}")
