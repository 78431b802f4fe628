// Include in a unit-test file to run its tests with the floating-point traps
// the program runs with (invalid operation, division by zero, overflow), so a
// routine that leans on an unguarded infinity or NaN fails its test with
// SIGFPE instead of passing silently.
#pragma once
#include <cfenv>
#include <gtest/gtest.h>

namespace zav_test {
class FpeTraps : public ::testing::Environment {
 public:
  void SetUp() override { feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
};
inline ::testing::Environment* const fpe_env =
    ::testing::AddGlobalTestEnvironment(new FpeTraps);
}  // namespace zav_test
