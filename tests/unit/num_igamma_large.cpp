// The incomplete gamma functions for large shapes (500 to 1e12) against R's
// pgamma (tests/reference/igamma_large.R). Below 1e9 the series and the
// continued fraction run in long double with a prefactor free of
// cancellation: right to 5e-13 relative, and in the far tails to the
// rounding of the exponent, a few 1e-15 of |ln P| relative. From 1e9 on
// Temme's expansion to its first term is right to about 1e-13 absolute.
#include "tests/unit/num_problib_util.h"

using problib_test::near;
using problib_test::read_table;

namespace {

TEST(IgammaLarge, AgainstR) {
  auto t = read_table("igamma_large.csv");
  int ca = t.col("a"), cx = t.col("x"), cp = t.col("p"), cq = t.col("q");
  for (auto& r : t.rows) {
    double a = r[ca], x = r[cx];
    auto rel = [&](double want) {
      if (a >= 1e9) return 1e-12;
      return want > 0 ? 5e-13 + 3e-15 * std::fabs(std::log(want)) : 0.0;
    };
    double abs = a >= 1e9 ? 2e-13 : 1e-300;
    EXPECT_TRUE(near(IGAMMA(a, x), r[cp], rel(r[cp]), abs)) << "P(" << a << ", " << x << ")";
    EXPECT_TRUE(near(IGAMMAC(a, x), r[cq], rel(r[cq]), abs)) << "Q(" << a << ", " << x << ")";
  }
}

// No warning: the rounds suffice for every shape, and P + Q is 1.
TEST(IgammaLarge, ConvergesWithoutWarningAndSumsToOne) {
  for (double a : {600.0, 1e6, 1e7, 1e8, 5e8, 1e11, 1e200}) {
    for (double k : {-3.0, -0.5, 0.0, 0.5, 3.0}) {
      double x = a + k * std::sqrt(a);
      double p = 0, q = 0;
      std::string out = problib_test::stdout_of([&] {
        p = IGAMMA(a, x);
        q = IGAMMAC(a, x);
      });
      EXPECT_EQ(out, "") << a << " " << x;
      EXPECT_NEAR(p + q, 1, 1e-13) << a << " " << x;
    }
  }
}

}  // namespace
