// The uniform random generator of problib (see problib.h): the shuffled
// three-generator of the first edition of Numerical Recipes. Two linear
// congruential generators build each table value, a third picks the slot of
// the 97-entry shuffle table whose value is returned. One process-wide state,
// reseeded through SEED (the evaluator's CHECKSEED calls it when the seed
// setting changed); drawn from by the random intrinsics, the bootstrap and
// draw-down procedures and simulated annealing.
#include <cmath>

#include "numeric/problib.h"

int32_t IDUM_ = 0;
int32_t GLIX1 = 0, GLIX2 = 0, GLIX3 = 0;
double GLR[RND_SIZE + 1];
int32_t RANDSEED = -1;  // the setting RANDOMSEED

namespace {

constexpr int64_t M1 = 259200, IA1 = 7141, IC1 = 54773;
constexpr int64_t M2 = 134456, IA2 = 8121, IC2 = 28411;
constexpr int64_t M3 = 243000, IA3 = 4561, IC3 = 51349;
// The reciprocals of M1 and M2 to eight significant digits, as stored (RM1 is
// slightly above 1/M1, so a value can exceed 1 by at most about 2.2e-9).
constexpr double RM1 = 3.8580247e-6, RM2 = 7.4373773e-6;

inline void step1() { GLIX1 = int32_t((IA1 * GLIX1 + IC1) % M1); }
inline void step2() { GLIX2 = int32_t((IA2 * GLIX2 + IC2) % M2); }
inline void step3() { GLIX3 = int32_t((IA3 * GLIX3 + IC3) % M3); }
inline double table_value() { return (GLIX1 + GLIX2 * RM2) * RM1; }

}  // namespace

// In [0, 1 + 2.2e-9]: see RM1.
double RAND() {
  if (IDUM_ < 0) {
    GLIX1 = int32_t((IC1 - int64_t(IDUM_)) % M1);
    step1();
    GLIX2 = int32_t(GLIX1 % M2);
    step1();
    GLIX3 = int32_t(GLIX1 % M3);
    for (int j = 1; j <= RND_SIZE; ++j) {
      step1();
      step2();
      GLR[j] = table_value();
    }
    IDUM_ = 1;
  }
  step1();
  step2();
  step3();
  int j = int(1 + (RND_SIZE * int64_t(GLIX3)) / M3);
  double r = GLR[j];
  GLR[j] = table_value();
  return r;
}

// The difference is formed in halves where B - A itself would overflow
// (bounds at the infinity sentinels); the value is the same otherwise.
double RRAND(double A, double B) {
  if (std::fabs(A) < 1e307 && std::fabs(B) < 1e307) return A + (B - A) * RAND();
  return A + ((B / 2 - A / 2) * RAND()) * 2;
}

// The drawn offset is truncated, then added to A, so every value of A..B is
// equally likely also for negative bounds. A draw above 1 (see RAND) would
// give B + 1: the result is clamped to B.
int32_t IRAND(int32_t A, int32_t B) {
  int64_t width = int64_t(B) - int64_t(A) + 1;
  int64_t r = int64_t(A) + int64_t(std::trunc(double(width) * RAND()));
  if (width > 0 && r > B) r = B;
  return int32_t(r);
}

void SEED(int32_t N) {
  if (N <= 0) MATHERROR(MSTRING("Bad random seed: ") + INT2STR(N, 1));
  IDUM_ = -N;
}
