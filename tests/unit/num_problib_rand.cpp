// The uniform random generator: the seeded sequences exactly, the unseeded
// start, reseeding, the bounds of RAND, RRAND and IRAND (with the clamp of a
// draw above 1), and the seed check.
#include <cstring>
#include <limits>
#include <vector>

#include "tests/unit/num_problib_util.h"

namespace {

// The state the program starts with: everything 0.
void zero_state() {
  IDUM_ = 0;
  GLIX1 = GLIX2 = GLIX3 = 0;
  std::memset(GLR, 0, sizeof GLR);
}

// The largest table value, (M1 - 1 + (M2 - 1) RM2) RM1, slightly above 1.
const double TOP = (259200 - 1 + (134456 - 1) * 7.4373773e-6) * 3.8580247e-6;

TEST(ProblibRand, SeededSequences) {
  SEED(1);
  EXPECT_EQ(RAND(), 0.39004251099403775);
  EXPECT_EQ(RAND(), 0.1711484140160541);
  EXPECT_EQ(RAND(), 0.6423839055290095);
  SEED(12345);
  EXPECT_EQ(RAND(), 0.14444817283946076);
  EXPECT_EQ(RAND(), 0.5430696880184244);
  EXPECT_EQ(RAND(), 0.5110078174723838);
}

TEST(ProblibRand, UnseededStart) {
  zero_state();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(RAND(), 0) << i;
  EXPECT_NEAR(RAND(), 0.0832523, 1e-7);
}

// A seed takes effect at the next draw and restarts the table; between seeds
// the sequence continues.
TEST(ProblibRand, ReseedingRestarts) {
  SEED(777);
  std::vector<double> first;
  for (int i = 0; i < 200; ++i) first.push_back(RAND());
  SEED(777);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(RAND(), first[i]) << i;
  SEED(778);
  EXPECT_NE(RAND(), first[0]);
  // The largest seed: IC1 - IDUM_ is formed without overflow.
  SEED(std::numeric_limits<int32_t>::max());
  double v = RAND();
  EXPECT_GE(v, 0);
  EXPECT_LE(v, TOP);
}

TEST(ProblibRand, SeedCheck) {
  // RANDOMSEED's storage starts at -1, so the first seeded draw of a run
  // that never set it stops with the message below.
  EXPECT_EQ(RANDSEED, -1);
  EXPECT_MATH_ERROR(SEED(0), "Bad random seed: 0");
  EXPECT_MATH_ERROR(SEED(-1), "Bad random seed: -1");
  EXPECT_MATH_ERROR(SEED(std::numeric_limits<int32_t>::min()), "Bad random seed: -2147483648");
}

// RAND stays in [0, TOP]; IRAND stays within its bounds and reaches each
// value of a small interval about equally often, negative bounds included.
TEST(ProblibRand, Bounds) {
  SEED(4242);
  int counts[5] = {0, 0, 0, 0, 0};
  const int n = 500000;
  for (int i = 0; i < n; ++i) {
    double u = RAND();
    ASSERT_GE(u, 0);
    ASSERT_LE(u, TOP);
    int32_t k = IRAND(-5, -1);
    ASSERT_GE(k, -5);
    ASSERT_LE(k, -1);
    ++counts[k + 5];
    int32_t w = IRAND(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    (void)w;  // any int32_t is in range; the point is no overflow
    double r = RRAND(-2.5, 7.5);
    ASSERT_GE(r, -2.5);
    ASSERT_LE(r, 7.5 + 1e-8);
  }
  for (int c : counts) EXPECT_NEAR(c, n / 5.0, 5 * std::sqrt(n * 0.2 * 0.8)) << "uneven IRAND";
  EXPECT_EQ(IRAND(3, 3), 3);
  EXPECT_EQ(RRAND(2.25, 2.25), 2.25);
  // Bounds at the infinity sentinels do not overflow B - A.
  double r = RRAND(NEGINFPATTERN, INFPATTERN);
  EXPECT_GE(r, NEGINFPATTERN);
  EXPECT_LE(r, INFPATTERN);
}

// A draw above 1 (table slots holding TOP) would give B + 1: IRAND clamps it.
TEST(ProblibRand, IrandClampsADrawAboveOne) {
  SEED(99);
  RAND();  // build the table
  for (int j = 1; j <= RND_SIZE; ++j) GLR[j] = TOP;
  EXPECT_GT(TOP, 1);
  EXPECT_NEAR(TOP, 1.0000000022, 1e-10);  // RAND's range is [0, 1.0000000022], not [0, 1)
  EXPECT_EQ(IRAND(1, 6), 6);
  EXPECT_EQ(IRAND(3, 3), 3);
  EXPECT_EQ(IRAND(-10, -2), -2);
  EXPECT_EQ(RAND(), TOP);  // RAND itself returns the value as drawn
}

}  // namespace
