// Running the zav program itself from a unit test (ZAV_BINARY, defined for
// every unit-test target): in a given folder, or on a program written into a
// fresh folder under the test's temporary folder that is removed afterwards.
// Standard error is joined to standard output.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zav_test {

struct zav_run {
  int status = -1;  // the exit status; -1 when the program did not exit
  std::string out;  // standard output and standard error
};

// Runs zav with ARGS (the words after the program's name) in DIR.
inline zav_run run_zav_in(const std::string& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir + "' && '" ZAV_BINARY "' " + args + " 2>&1";
  zav_run r;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  return r;
}

// Writes PROGRAM as NAME, and each (file name, text) of FILES, into a fresh
// folder, runs `zav -q NAME` there and removes the folder.
inline zav_run run_program(const std::string& program,
                           const std::vector<std::pair<std::string, std::string>>& files = {},
                           const std::string& name = "p.zav") {
  std::string dir = ::testing::TempDir();
  if (dir.empty() || dir.back() != '/') dir += '/';
  dir += "zav_run_XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) {
    ADD_FAILURE() << "no folder for the program";
    return {};
  }
  for (const auto& [file, text] : files) std::ofstream(dir + "/" + file) << text;
  std::ofstream(dir + "/" + name) << program;
  zav_run r = run_zav_in(dir, "-q " + name);
  if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE() << "could not remove " << dir;
  return r;
}

}  // namespace zav_test
