# The coefficients of numeric/lanes_math.h's normal_middle: a Chebyshev fit
# of ln(Q(y) e^(y^2/2)) in u = y - 1.25 for y between 0.67448975 (where
# Cody's centre ends) and 1.7677669529663688 (x = y / sqrt 2 = 1.25, where
# fdlibm's erfc ratios begin), made with mpmath at 40 digits. Prints the fit's
# error, the error with the coefficients rounded to doubles (the constant
# term as a sum of two), and the coefficients to paste.
# Run:  python3 tools/normal_tail_fit.py
from mpmath import mp, mpf, erfc, log, sqrt, chebyfit, polyval

mp.dps = 40
def v(y):
    return log(erfc(y / sqrt(2)) / 2) + y * y / 2

c = mpf(1.25)
lo, hi = mpf(0.67448975) - c, mpf(1.7677669529663688) - c
coeffs, err = chebyfit(lambda u: v(c + u), [lo, hi], 16, error=True)
c0 = coeffs[-1]
c0h = float(c0)
c0l = float(c0 - mpf(c0h))
rest = [float(x) for x in coeffs[:-1]]  # degree 15 .. 1
worst = 0
for j in range(4001):
    u = lo + (hi - lo) * j / 4000
    val = mpf(c0h) + mpf(c0l) + u * polyval([mpf(x) for x in rest], u)
    worst = max(worst, abs(val - v(c + u)))
print("fit error %.3g, with the coefficients rounded %.3g" % (float(err), float(worst)))
print("c0h = %r, c0l = %r" % (c0h, c0l))
for i, x in enumerate(reversed(rest), 1):
    print("m%d = %r" % (i, x))
