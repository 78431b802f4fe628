// Complex arithmetic and functions against R's values (tests/reference/
// mathlib_complex.csv, made by mathlib_ref.R), closed forms, the real paths
// taken at a zero imaginary part, and CPWR's rule table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/mathlib.h"
#include "tests/unit/fpe_env.h"
#include "tests/unit/num_csv.h"

namespace {
// Checks the complex routines in two ways: a reference table drives most functions by name, and
// the remaining tests use hand-worked values, rule cases and round trips. The fixture calls
// INIT_MATH before each test body, so the constants and sentinels the bodies read are used only
// after that call. Results that should come out exactly go through same; those that pass through
// logarithms, exponentials or roots are compared part by part within a tolerance.
class MathComplex : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MATH(); }
};

// Compares with ==, so 0 and -0.0 count as equal and a NaN part equals nothing, itself included. A
// sign of zero written in an expected value is therefore not checked.
bool same(SCOMPLEX a, SCOMPLEX b) { return a.R == b.R && a.I == b.I; }

// Each row holds a function name, the real and imaginary parts of z, then of w, then of the
// expected result: seven cells. A name missing from the map stops the test, so a new reference
// function needs an entry here.
TEST_F(MathComplex, AgreesWithR) {
  using F = std::function<SCOMPLEX(SCOMPLEX, SCOMPLEX)>;
  // Gives a one-argument function the two-argument shape of the map by dropping the second
  // argument. The pointer f is captured by value, since the parameter is gone once the adapter
  // returns.
  auto one = [](SCOMPLEX (*f)(SCOMPLEX)) { return F([f](SCOMPLEX z, SCOMPLEX) { return f(z); }); };
  const std::map<std::string, F> fn = {
      {"exp", one(CEXP)}, {"ln", one(CLN)}, {"sqrt", one(CSQRT)},
      {"sin", one(CSIN)}, {"cos", one(CCOS)}, {"tan", one(CTAN)},
      {"asin", one(CASIN)}, {"acos", one(CACOS)}, {"atan", one(CATAN)},
      {"sinh", one(CSINH)}, {"cosh", one(CCOSH)}, {"tanh", one(CTANH)},
      {"asinh", one(CASINH)}, {"acosh", one(CACOSH)}, {"atanh", one(CATANH)},
      {"cot", one(CCOT)}, {"sec", one(CSEC)}, {"csc", one(CCSC)},
      {"coth", one(CCOTH)}, {"sech", one(CSECH)}, {"csch", one(CCSCH)},
      {"acot", one(CACOT)}, {"asec", one(CASEC)}, {"acsc", one(CACSC)},
      {"acoth", one(CACOTH)}, {"asech", one(CASECH)}, {"acsch", one(CACSCH)},
      {"logit", one(CLOGIT)},
      {"logistic", F([](SCOMPLEX z, SCOMPLEX) { return CLOGISTIC(z, true); })},
      {"pwr", F([](SCOMPLEX z, SCOMPLEX w) { return CPWR(z, w); })},
  };
  int rows = 0;
  for (const auto& f : num_test::read_csv("mathlib_complex.csv")) {
    std::string line;  // the row as written, for the failure messages
    for (const auto& cell : f) line += (line.empty() ? "" : ",") + cell;
    ASSERT_EQ(f.size(), 7u) << line;
    auto it = fn.find(f[0]);
    ASSERT_NE(it, fn.end()) << f[0];
    // std::stod throws on a cell that holds no number, so even rows of one-argument functions must
    // carry numbers in the unused w columns.
    SCOMPLEX z = CDEF(std::stod(f[1]), std::stod(f[2]));
    SCOMPLEX w = CDEF(std::stod(f[3]), std::stod(f[4]));
    SCOMPLEX want = CDEF(std::stod(f[5]), std::stod(f[6]));
    SCOMPLEX got = it->second(z, w);
    // The library's formulas (logs of ratios, differences of exponentials)
    // lose a few digits against R's; agreement to 1e-12 of the magnitude.
    double tol = 1e-12 * std::max(1.0, std::hypot(want.R, want.I));
    // The inverse cosines ln(z + sqrt(z^2 - 1)) (/ i) land on R's principal
    // value or its negative, the other inverse, depending on the quadrant.
    bool either_sign = f[0] == "acos" || f[0] == "acosh" || f[0] == "asec" || f[0] == "asech";
    // Both parts must flip together: with want (0, 1.5), a result (0, -1.5) is accepted, while a
    // mere conjugate of a value with two nonzero parts still fails. Negating leaves the magnitude
    // alone, so tol stays right.
    if (either_sign && std::fabs(got.R + want.R) < tol && std::fabs(got.I + want.I) < tol) want = CNEGATE(want);
    EXPECT_NEAR(got.R, want.R, tol) << line;
    EXPECT_NEAR(got.I, want.I, tol) << line;
    ++rows;
  }
  // An empty or cut-off table would otherwise pass, since the loop would have little or nothing to
  // compare.
  EXPECT_GT(rows, 150);
}

TEST_F(MathComplex, Arithmetic) {
  EXPECT_TRUE(same(CMUL(CDEF(1, 2), CDEF(3, 4)), CDEF(-5, 10)));
  // Undoes the product above: (-15 + 40) / 25 = 1 and (30 + 20) / 25 = 2, so the exact comparison
  // is fair.
  EXPECT_TRUE(same(CDIV(CDEF(-5, 10), CDEF(3, 4)), CDEF(1, 2)));
  EXPECT_TRUE(same(CADD(CDEF(1, 2), CDEF(3, -4)), CDEF(4, -2)));
  EXPECT_TRUE(same(CSUB(CDEF(1, 2), CDEF(3, -4)), CDEF(-2, 6)));
  EXPECT_TRUE(same(CSQR(CDEF(1, 1)), CDEF(0, 2)));
  EXPECT_TRUE(same(CNEGATE(CDEF(1, -2)), CDEF(-1, 2)));
  EXPECT_EQ(CABS(CDEF(3, -4)), 5);
  EXPECT_TRUE(same(CSGN(CDEF(3, -4)), CDEF(0.6, -0.8)));
  // Zero has no direction and dividing by its magnitude would be 0 / 0, so it must come back as
  // zero.
  EXPECT_TRUE(same(CSGN(C_0), C_0));
  // Each part is cut toward zero on its own, so -2.7 gives -2; CFLOOR below takes -2.5 down to -3.
  EXPECT_TRUE(same(CINT(CDEF(2.7, -2.7)), CDEF(2, -2)));
  EXPECT_TRUE(same(CFLOOR(CDEF(2.5, -2.5)), CDEF(2, -3)));
  EXPECT_TRUE(same(CCEIL(CDEF(2.5, -2.5)), CDEF(3, -2)));
  EXPECT_NEAR(CFRAC(CDEF(2.75, -1.25)).R, 0.75, 1e-15);
  EXPECT_NEAR(CFRAC(CDEF(2.75, -1.25)).I, -0.25, 1e-15);
  SCOMPLEX r = CREMAINDER(CDEF(7, 3), CDEF(2, 0));  // (7,3) - 2 * CINT(3.5, 1.5)
  // The quotient 3.5 + 1.5i is cut to 3 + i, and 7 + 3i less 6 + 2i leaves 1 + i.
  EXPECT_TRUE(same(r, CDEF(1, 1)));
  EXPECT_TRUE(same(CSTANDARDIZE(CDEF(5, 2), CDEF(1, 2), CDEF(2, 0)), CDEF(2, 0)));
  EXPECT_DOUBLE_EQ(CDEGTORAD(CDEF(180, 90)).R, PI);
  EXPECT_DOUBLE_EQ(CDEGTORAD(CDEF(180, 90)).I, PI / 2);
  EXPECT_DOUBLE_EQ(CRADTODEG(CDEF(PI, 0)).R, 180);
}

TEST_F(MathComplex, ArgumentAndLogarithm) {
  // The negative real axis belongs to the upper side, giving +PI; just below it the angles are
  // negative, as -1 - i shows.
  EXPECT_EQ(CARG(CDEF(-1, 0)), PI);
  EXPECT_EQ(CARG(CDEF(0, -1)), -PIDIV2);
  EXPECT_EQ(CARG(CDEF(0, 2)), PIDIV2);
  EXPECT_EQ(CARG(CDEF(5, 0)), 0);
  EXPECT_DOUBLE_EQ(CARG(CDEF(-1, 1)), 3 * PI / 4);
  EXPECT_DOUBLE_EQ(CARG(CDEF(-1, -1)), -3 * PI / 4);
  EXPECT_TRUE(same(CLN(CDEF(-1, 0)), CDEF(0, PI)));
  // The base comes first: ln 1000 / ln 10 = 3.
  SCOMPLEX l = CLOG(CDEF(10, 0), CDEF(1000, 0));
  EXPECT_NEAR(l.R, 3, 1e-15);
  EXPECT_EQ(l.I, 0);
  // PI is a rounded double whose sine is about 1.2e-16, not 0, hence the tolerance.
  SCOMPLEX e = CEXP(CDEF(0, PI));
  EXPECT_NEAR(e.R, -1, 1e-15);
  EXPECT_NEAR(e.I, 0, 1e-15);
}

TEST_F(MathComplex, PowerRules) {
  SCOMPLEX half = CPWR(CDEF(4, 0), C_HALF);
  EXPECT_NEAR(half.R, 2, 1e-15);
  EXPECT_NEAR(half.I, 0, 1e-15);
  EXPECT_TRUE(same(CSQRT(CDEF(-1, 0)), C_I));
  EXPECT_TRUE(same(CPWR(CDEF(2, 0), C_0), C_1));        // 4
  EXPECT_TRUE(same(CPWR(C_0, CDEF(-1, 0)), C_INFIN));   // 6
  // With a zero base the exponent's imaginary part 5 does not disturb the result; the real part 2
  // is positive, so the power is 0.
  EXPECT_TRUE(same(CPWR(C_0, CDEF(2, 5)), C_0));        // 6
  // The base's magnitude decides: about 0.707 here shrinks to 0, about 1.414 on the next line
  // grows to the sentinel.
  EXPECT_TRUE(same(CPWR(CDEF(0.5, 0.5), C_INFIN), C_0));  // 1
  EXPECT_TRUE(same(CPWR(CDEF(1, 1), C_INFIN), C_INFIN));  // 1
  EXPECT_TRUE(same(CPWR(CDEF(3, INFPATTERN), C_NEGINFIN), C_0));  // 2
  EXPECT_TRUE(same(CPWR(C_INFIN, CDEF(-1, 7)), C_0));   // 3
  EXPECT_TRUE(same(CPWR(C_INFIN, CDEF(2, 0)), C_INFIN));  // 3
  EXPECT_TRUE(same(CPWR(CDEF(3, 4), C_1), CDEF(3, 4)));  // 5
  EXPECT_TRUE(same(CPWR(C_1, CDEF(3, 4)), C_1));        // 7
  // The magnitude is 2 and the angle PI / 3. The real root -2 is also a cube root of -8, but not
  // the principal one.
  SCOMPLEX cube = CROOT(CDEF(-8, 0), CDEF(3, 0));       // principal root 1 + i sqrt 3
  EXPECT_NEAR(cube.R, 1, 1e-14);
  EXPECT_NEAR(cube.I, std::sqrt(3.0), 1e-14);
}

// Whatever branch they take, the inverses invert.
TEST_F(MathComplex, InversesInvert) {
  // One point in each quadrant, so the choice of branch differs between them. Only
  // function-of-inverse is tested: the opposite order would return another branch's value for some
  // z.
  const SCOMPLEX zs[] = {CDEF(-1.5, 2), CDEF(2, -0.75), CDEF(0.3, 0.4), CDEF(-0.2, -3)};
  for (SCOMPLEX z : zs) {
    struct { const char* name; SCOMPLEX back; } rows[] = {
        {"cos(acos)", CCOS(CACOS(z))}, {"cosh(acosh)", CCOSH(CACOSH(z))},
        {"sin(asin)", CSIN(CASIN(z))}, {"tan(atan)", CTAN(CATAN(z))},
        {"sinh(asinh)", CSINH(CASINH(z))}, {"tanh(atanh)", CTANH(CATANH(z))},
        {"sec(asec)", CSEC(CASEC(z))}, {"sech(asech)", CSECH(CASECH(z))},
        {"exp(ln)", CEXP(CLN(z))}, {"sqrt^2", CSQR(CSQRT(z))},
    };
    for (const auto& r : rows) {
      EXPECT_NEAR(r.back.R, z.R, 1e-12) << r.name << " at " << z.R << "," << z.I;
      EXPECT_NEAR(r.back.I, z.I, 1e-12) << r.name << " at " << z.R << "," << z.I;
    }
  }
}

// With a zero imaginary part the real functions run, exactly.
TEST_F(MathComplex, RealPaths) {
  EXPECT_TRUE(same(CSIN(CDEF(PI / 2, 0)), CDEF(1, 0)));
  EXPECT_TRUE(same(CCOS(CDEF(0, 0)), CDEF(1, 0)));
  // Compared with TAN itself, which pins the delegation to the real routine, not the accuracy of
  // the tangent.
  EXPECT_TRUE(same(CTAN(CDEF(0.3, 0)), CDEF(TAN(0.3), 0)));
  EXPECT_TRUE(same(CASIN(CDEF(1, 0)), CDEF(PIDIV2, 0)));
  EXPECT_TRUE(same(CACOS(CDEF(-1, 0)), CDEF(PI, 0)));
  // e^1000 is beyond a double, so this also needs the real routine's handling of large arguments.
  EXPECT_TRUE(same(CTANH(CDEF(1000, 0)), CDEF(1, 0)));
  EXPECT_TRUE(same(CCOTH(CDEF(INFPATTERN, 0)), CDEF(1, 0)));
  // The pole at 0 is reported as the positive sentinel instead of dividing by zero.
  EXPECT_TRUE(same(CCSCH(CDEF(0, 0)), CDEF(INFPATTERN, 0)));
  EXPECT_TRUE(same(CACOSH(CDEF(1, 0)), CDEF(0, 0)));
  // CATANH has no real path: the complex formula, close to the real value.
  SCOMPLEX t = CATANH(CDEF(0.5, 0));
  EXPECT_NEAR(t.R, 0.5493061443340549, 1e-15);
  EXPECT_EQ(t.I, 0);
  // Sentinel real parts, with an imaginary part.
  EXPECT_TRUE(same(CTANH(CDEF(INFPATTERN, 1)), C_1));
  EXPECT_TRUE(same(CTANH(CDEF(NEGINFPATTERN, 1)), CDEF(-1, -0.0)));
  EXPECT_TRUE(same(CCSCH(CDEF(NEGINFPATTERN, 2)), C_0));
}
}  // namespace
