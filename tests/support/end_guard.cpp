// Linked into every unit-test binary. A program end inside a test (ZAV_END,
// from a syntax or run-time error the test did not expect) would end the
// binary with the status the error gives, often 0: the remaining tests
// would not run and the binary would still count as passed. In the binary's
// own process the end therefore fails the run, naming the test; forked
// children (death tests, captured runs) end as the program would.
//
// It also gives the binary a scratch folder of its own: the files a test
// writes through ::testing::TempDir() (programs to scan, data files, ...) go
// into a new folder under the system's temporary folder, which the run
// removes when its tests are done, so no run leaves files behind.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/zavend.h"

namespace {

pid_t test_process = 0;

void end_inside_a_test() {
  if (getpid() != test_process) return;
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  std::fflush(nullptr);
  std::fprintf(stderr, "\nThe program ended inside %s.%s; the remaining tests did not run.\n",
               t ? t->test_suite_name() : "(no test)", t ? t->name() : "");
  _exit(1);
}

class EndGuard : public ::testing::Environment {
 public:
  void SetUp() override {
    // A death test's child (run anew in the "threadsafe" style) ends as the
    // program would: that end is what it tests.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    test_process = getpid();
    ZAV_AT_END(end_inside_a_test);  // registered first, so it runs after the flushing hooks
  }
};

[[maybe_unused]] ::testing::Environment* const guard =
    ::testing::AddGlobalTestEnvironment(new EndGuard);

// TEST_TMPDIR is where ::testing::TempDir() points. A death test's child
// inherits the folder with the variable and leaves it alone.
class ScratchFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    std::string tmpl = ::testing::TempDir() + "zav_unit_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return;  // the tests write where they did
    dir_ = tmpl;
    owner_ = getpid();
    setenv("TEST_TMPDIR", (dir_ + "/").c_str(), 1);
  }
  void TearDown() override {
    if (dir_.empty() || getpid() != owner_) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
  pid_t owner_ = 0;
};

[[maybe_unused]] ::testing::Environment* const scratch =
    ::testing::AddGlobalTestEnvironment(new ScratchFolder);

}  // namespace
