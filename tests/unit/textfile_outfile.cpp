// The output file: the start-up opening keeps an output file that is already
// open under the same name (an -e text and the start-up both open it), any
// other opening replaces it, OUTFILE truncates, and OUTFILENAME follows.
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "interp/files.h"
#include "numeric/mathlib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Relative file names in the tests land in a scratch directory because each test runs with it as
// the working directory. FOUT, VERBOSE and the working directory belong to the whole process, so a
// test must not leave them changed for the next one.
class OutFileTest : public ::testing::Test {
 protected:
  std::string dir, old_cwd;
  static void SetUpTestSuite() {
    INIT_MATH();
    INIT_GLOBAL_TABLE();
    CREATE_INTERNAL_VARS();
  }
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char tmpl[] = "/tmp/zav_of_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_cwd = buf;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    VERBOSE = false;
  }
  void TearDown() override {
    // Unchecked, since a test may already have closed FOUT itself. It comes before the directory
    // is removed.
    FILE_STUFF(FOUT, FOUT.NAME, FS_CLOSE, false);
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  // Sees only bytes that have reached the file, so callers first close or flush the record, or
  // open another name on it.
  static std::string contents(const std::string& n) {
    std::ifstream in(n, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(OutFileTest, StartUpKeepsAnOpenOutputFileOfTheSameName) {
  DO_OPEN_OUTFILE("out.txt", true);  // the -e text's opening
  WRITELN_FILE(FOUT, "written by the text");
  // Were this opening to truncate, the first of the two expected lines would be missing.
  DO_OPEN_OUTFILE("out.txt", true);  // the start-up's opening
  WRITELN_FILE(FOUT, "written by the program");
  FILE_STUFF(FOUT, FOUT.NAME, FS_CLOSE, true);
  EXPECT_EQ(contents("out.txt"), "written by the text\nwritten by the program\n");
  EXPECT_EQ(std::string(GET_INTERNAL_S("OUTFILENAME").view()), "out.txt");
}

TEST_F(OutFileTest, AnotherNameClosesTheFirstFile) {
  DO_OPEN_OUTFILE("", true);  // standard output
  DO_OPEN_OUTFILE("a.txt", true);
  WRITE_FILE(FOUT, "a");
  DO_OPEN_OUTFILE("b.txt", true);
  EXPECT_EQ(contents("a.txt"), "a");  // closed, so written out
  WRITE_FILE(FOUT, "b");
  // An empty name binds FOUT to standard output, which also closes b.txt, so its text can be read
  // back without an explicit close.
  DO_OPEN_OUTFILE("", false);
  EXPECT_EQ(contents("b.txt"), "b");
  EXPECT_TRUE(GET_INTERNAL_S("OUTFILENAME").empty());
  EXPECT_EQ(FOUT.STD, TF_STD_OUT);
}

TEST_F(OutFileTest, OutfileTwiceTruncatesAndSaysSoWhenVerbose) {
  DO_OPEN_OUTFILE("o.txt", true);
  WRITE_FILE(FOUT, "lost");
  VERBOSE = true;
  testing::internal::CaptureStdout();
  // With false the same name is opened afresh, so the earlier "lost" disappears.
  DO_OPEN_OUTFILE("o.txt", false);
  std::fflush(stdout);
  std::string said = testing::internal::GetCapturedStdout();
  VERBOSE = false;
  EXPECT_EQ(said, "Opening OUTFILE o.txt for writing\n");
  // Flushing rules out that old text is merely waiting in a buffer.
  FILE_STUFF(FOUT, FOUT.NAME, FS_FLUSH, true);
  EXPECT_EQ(contents("o.txt"), "");
}

TEST_F(OutFileTest, UncheckedFailuresPassSilently) {
  TEXT_FILE f{};
  FILE_STUFF(f, "missing.txt", FS_OPENREAD, false);
  EXPECT_FALSE(TF_IS_OPEN(f));
  FILE_STUFF(f, "missing.txt", FS_CLOSE, false);
  FILE_STUFF(f, "x", 3, true);   // codes below 4: nothing
  FILE_STUFF(f, "x", 99, true);  // unknown codes: nothing
  EXPECT_FALSE(TF_IS_OPEN(f));
  FILE_STUFF(f, "app.txt", FS_OPENAPPEND, true);
  WRITE_FILE(f, "1");
  FILE_STUFF(f, "app.txt", FS_CLOSE, true);
  // The first piece had no line end, so appending "2" continues that line and gives "12".
  FILE_STUFF(f, "app.txt", FS_OPENAPPEND, true);
  WRITELN_FILE(f, "2");
  FILE_STUFF(f, "app.txt", FS_CLOSE, true);
  EXPECT_EQ(contents("app.txt"), "12\n");
}

}  // namespace
