// The README's tour cannot go stale: every indented block of its tour and
// help sections is checked. A block that starts with "$ zav ..." is run (in a
// scratch copy of examples/) and each of its other lines must appear, in
// order, in what the run printed. Any other block must appear, line by line
// and in order, in the output of the last run, the example program or its
// data file (blanks at both ends of a line aside; a line "..." stands for
// lines left out).
#include <gtest/gtest.h>

#include "tests/support/run_zav.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// True when every line of want appears in have, in order (compared trimmed).
bool in_order(const std::vector<std::string>& want, const std::vector<std::string>& have,
              std::string& missing) {
  size_t j = 0;
  for (const std::string& w : want) {
    std::string tw = trim(w);
    if (tw == "...") continue;  // lines left out
    while (j < have.size() && trim(have[j]) != tw) ++j;
    if (j == have.size()) {
      missing = w;
      return false;
    }
    ++j;
  }
  return true;
}

// The indented blocks of the sections from `first` up to the next "## "
// heading after `last`.
std::vector<std::vector<std::string>> blocks(const std::vector<std::string>& readme) {
  std::vector<std::vector<std::string>> out;
  bool inside = false;
  std::vector<std::string> cur;
  for (const std::string& line : readme) {
    if (line.rfind("## ", 0) == 0) {
      inside = line == "## A five-minute tour" || line == "## Getting help";
    }
    bool code = inside && line.rfind("    ", 0) == 0;
    if (code) {
      cur.push_back(line.substr(4));
    } else if (!cur.empty() && trim(line).empty() && inside) {
      out.push_back(cur);
      cur.clear();
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Runs zav with the words after "$ zav" in dir; standard output.
std::string run(const std::string& dir, const std::string& command) {
  return zav_test::run_zav_in(dir, command.substr(std::string("$ zav").size())).out;
}

}  // namespace

TEST(Readme, TourAndHelpExamplesMatchWhatZavDoes) {
  const std::string src = ZAV_SOURCE_DIR;
  char tmpl[] = "/tmp/zav_readme_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ASSERT_EQ(std::system(("cp '" + src + "/examples/'* '" + dir + "'").c_str()), 0);
  auto program = lines_of(read_file(src + "/examples/lifetimes.zav"));
  auto data = lines_of(read_file(src + "/examples/lifetimes.txt"));
  auto all = blocks(lines_of(read_file(src + "/README.md")));
  ASSERT_GE(all.size(), 6u);
  std::vector<std::string> output;
  int runs = 0;
  for (const auto& b : all) {
    std::string missing;
    if (b[0].rfind("$ zav", 0) == 0) {
      output = lines_of(run(dir, b[0]));
      ++runs;
      std::vector<std::string> want(b.begin() + 1, b.end());
      EXPECT_TRUE(in_order(want, output, missing)) << b[0] << ": not printed: " << missing;
    } else {
      std::string m1, m2, m3;
      bool found = in_order(b, output, m1) || in_order(b, program, m2) || in_order(b, data, m3);
      EXPECT_TRUE(found) << "README block starting \"" << b[0] << "\" matches neither the last "
                         << "run, the example program nor its data (first line missing: " << m1
                         << " / " << m2 << " / " << m3 << ")";
    }
  }
  EXPECT_EQ(runs, 2);
  std::system(("rm -rf '" + dir + "'").c_str());
}
