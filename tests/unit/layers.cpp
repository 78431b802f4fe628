// The folders are layers: a file includes its own folder and the folders
// below it, in the order platform < numeric < front < interp < help <
// estimate < app. The one circle allowed is the parser's and the evaluators'
// (a node is built by one and run by the other): front/ may include the
// evaluators' headers interp/funct.h, interp/stments.h and interp/files.h.
// The test reads every #include "dir/file" of the program's folders.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

const char* const LAYERS[] = {"platform", "numeric", "front", "interp", "help", "estimate", "app"};
constexpr int N_LAYERS = int(sizeof LAYERS / sizeof LAYERS[0]);

// The evaluators' headers the parser may include.
const char* const CIRCLE[] = {"interp/funct.h", "interp/stments.h", "interp/files.h"};

// The layer of a folder name; -1 for a folder that is no layer.
int layer_of(std::string_view folder) {
  for (int i = 0; i < N_LAYERS; ++i)
    if (folder == LAYERS[i]) return i;
  return -1;
}

std::string_view folder_of(std::string_view path) {
  size_t slash = path.find('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Whether file (a path under the source folder) may include target (the
// path an #include names, under the same folder). A target outside the
// layers (tests/, bench/) is refused too: the program's code includes none.
bool include_allowed(std::string_view file, std::string_view target) {
  const int from = layer_of(folder_of(file));
  const int to = layer_of(folder_of(target));
  if (to < 0) return false;
  if (to <= from) return true;
  if (folder_of(file) == "front")
    for (const char* c : CIRCLE)
      if (target == c) return true;
  return false;
}

// The paths named by the file's #include "..." lines that hold a folder.
std::vector<std::string> includes_of(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, 8, "#include") != 0) continue;
    size_t open = line.find('"', i + 8);
    if (open == std::string::npos) continue;
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) continue;
    std::string target = line.substr(open + 1, close - open - 1);
    if (target.find('/') != std::string::npos) out.push_back(target);
  }
  return out;
}

TEST(Layers, TheRuleOnItsCases) {
  struct CASE {
    const char* file;
    const char* target;
    bool allowed;
  };
  const CASE cases[] = {
      {"platform/textfile.cpp", "platform/console.h", true},
      {"platform/hardware.cpp", "front/init_zav.h", false},
      {"platform/hardware.cpp", "numeric/strlib.h", false},
      {"numeric/mathlib.cpp", "platform/hardware.h", true},
      {"numeric/console.cpp", "front/textfile.h", false},
      {"front/parse_stmt.cpp", "interp/stments.h", true},
      {"front/parse_data.cpp", "interp/funct.h", true},
      {"front/init_zav_syms.cpp", "interp/files.h", true},
      {"front/parse_expr.cpp", "interp/datalib.h", false},
      {"front/zav.cpp", "help/help.h", false},
      {"interp/funct.cpp", "front/parse.h", true},
      {"interp/funct.cpp", "estimate/estimate.h", false},
      {"interp/calculus_find.cpp", "estimate/inspector.h", false},
      {"help/help.cpp", "interp/funct.h", true},
      {"help/help.cpp", "estimate/pdfs.h", false},
      {"estimate/likelihood_flat.cpp", "interp/funct_compare.h", true},
      {"estimate/modellib.cpp", "app/zav.h", false},
      {"estimate/pdfs.cpp", "tests/unit/funct_fixture.h", false},
      {"app/zav.cpp", "help/help.h", true},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(include_allowed(c.file, c.target), c.allowed) << c.file << " includes " << c.target;
}

TEST(Layers, NoIncludeClimbsUp) {
  namespace fs = std::filesystem;
  const fs::path src = ZAV_SOURCE_DIR;
  std::string upward;
  int files = 0;
  for (const char* layer : LAYERS) {
    const fs::path dir = src / layer;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
      ++files;
      const std::string file = std::string(layer) + "/" + e.path().filename().string();
      for (const std::string& target : includes_of(e.path()))
        if (!include_allowed(file, target)) upward += "\n  " + file + " includes " + target;
    }
  }
  EXPECT_GT(files, 100);
  EXPECT_TRUE(upward.empty()) << "includes that climb to a higher layer:" << upward;
}

}  // namespace
