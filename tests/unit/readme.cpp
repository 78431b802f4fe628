// The README's examples cannot go stale: every indented block of its tour,
// help, standard-error, confidence-limit and covariate sections is checked,
// in a scratch copy of examples/ with the covariate section's data file.
// A block whose first line is a comment "{ NAME.zav ..." is a program
// printed whole: it is copied from the README text into NAME.zav there, and
// the tour's program must be a cut of the example program (its lines other
// than comments appear in order in examples/lifetimes.zav). A block that
// starts with "$ zav ..." is run there; it must end normally, print no
// error, and each of its other lines must appear, in order, in what the run
// printed. Any other block must appear, line by line and in order, in the
// output of the last run, the example program, its data file or a program
// written from the README (blanks at both ends of a line aside; a line
// "..." stands for lines left out; the clock of a "Time: 00:00:00" is not
// compared).
#include <gtest/gtest.h>

#include "tests/support/run_zav.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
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
  static const std::regex clock("Time: [0-9:]+");
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return std::regex_replace(s.substr(a, b - a + 1), clock, "Time: *");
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
      inside = line == "## A five-minute tour" || line == "## Getting help" ||
               line.rfind("## Standard errors", 0) == 0 ||
               line.rfind("## Likelihood confidence limits", 0) == 0 ||
               line == "## Models with covariates" || line == "## Data from other tools";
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

// Runs zav with the words after "$ zav" in dir.
zav_test::zav_run run(const std::string& dir, const std::string& command) {
  return zav_test::run_zav_in(dir, command.substr(std::string("$ zav").size()));
}

// "tour.zav" for a block whose first line is "{ tour.zav: ...", else "".
std::string program_name(const std::vector<std::string>& block) {
  static const std::regex head(R"(\{ ([A-Za-z0-9_]+\.zav)\b.*)");
  std::smatch m;
  return std::regex_match(block[0], m, head) ? std::string(m[1]) : std::string();
}

// The lines of a program that are not comments standing alone.
std::vector<std::string> code_lines(const std::vector<std::string>& program) {
  std::vector<std::string> out;
  for (const std::string& l : program) {
    std::string t = trim(l);
    if (!(t.size() >= 2 && t.front() == '{' && t.back() == '}')) out.push_back(l);
  }
  return out;
}

}  // namespace

TEST(Readme, ExamplesRunAsPrintedAndMatchWhatZavDoes) {
  const std::string src = ZAV_SOURCE_DIR;
  char tmpl[] = "/tmp/zav_readme_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ASSERT_EQ(std::system(("cp '" + src + "/examples/'* '" + src +
                         "/tests/reference/readme_ovarian.txt' '" + dir + "'").c_str()),
            0);
  auto program = lines_of(read_file(src + "/examples/lifetimes.zav"));
  auto data = lines_of(read_file(src + "/examples/lifetimes.txt"));
  auto all = blocks(lines_of(read_file(src + "/README.md")));
  ASSERT_GE(all.size(), 6u);
  std::vector<std::string> output;
  std::vector<std::vector<std::string>> written;
  std::vector<std::string> commands;
  for (const auto& b : all) {
    std::string missing;
    const std::string name = program_name(b);
    if (!name.empty()) {
      std::ofstream(dir + "/" + name) << [&] {
        std::string text;
        for (const std::string& l : b) text += l + "\n";
        return text;
      }();
      written.push_back(b);
      if (name == "tour.zav") {
        EXPECT_TRUE(in_order(code_lines(b), program, missing))
            << "the tour's program is no cut of examples/lifetimes.zav: " << missing;
      }
    } else if (b[0].rfind("$ zav", 0) == 0) {
      zav_test::zav_run r = run(dir, b[0]);
      output = lines_of(r.out);
      commands.push_back(b[0]);
      EXPECT_EQ(r.status, 0) << b[0];
      for (const std::string& l : output)
        EXPECT_NE(trim(l).rfind("Error", 0), 0u) << b[0] << " printed: " << l;
      std::vector<std::string> want(b.begin() + 1, b.end());
      EXPECT_TRUE(in_order(want, output, missing)) << b[0] << ": not printed: " << missing;
    } else {
      std::string m1, m2, m3, m4;
      bool found = in_order(b, output, m1) || in_order(b, program, m2) || in_order(b, data, m3);
      for (const auto& w : written) found = found || in_order(b, w, m4);
      EXPECT_TRUE(found) << "README block starting \"" << b[0] << "\" matches neither the last "
                         << "run, the example program, its data nor a program printed before it "
                         << "(first line missing: " << m1 << " / " << m2 << " / " << m3 << ")";
    }
  }
  // The tour's program is run as printed, and so are the result symbols'
  // and the covariate section's.
  EXPECT_EQ(written.size(), 3u);
  EXPECT_NE(std::find(commands.begin(), commands.end(), "$ zav -q tour.zav"), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "$ zav -q loglik.zav"), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "$ zav -q ovarian.zav"), commands.end());
  EXPECT_EQ(commands.size(), 9u);
  std::system(("rm -rf '" + dir + "'").c_str());
}
