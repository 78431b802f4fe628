// Text-file records: line ends of every platform read as the same lines, the
// end-of-line and end-of-file tests, the I/O result codes of misuse, and the
// standard files sharing their streams with the rest of the program.
#include "platform/textfile.h"
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A fresh directory per test, removed afterwards.
class TextFileTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/zav_tf_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string path(const std::string& n) const { return dir + "/" + n; }
  void write_raw(const std::string& n, const std::string& bytes) const {
    std::ofstream(path(n), std::ios::binary) << bytes;
  }
  std::string read_raw(const std::string& n) const {
    std::ifstream in(path(n), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

std::vector<std::string> read_lines(TEXT_FILE& f) {
  std::vector<std::string> out;
  while (!TF_EOF(f)) {
    MSTRING line;
    TF_READ_LINE(f, line);
    out.emplace_back(line.view());
  }
  return out;
}

TEST_F(TextFileTest, EveryLineEndFormReadsAsTheSameLines) {
  struct CASE { const char* name; const char* bytes; };
  const CASE cases[] = {
      {"lf", "ab\n\ncd\n"},
      {"crlf", "ab\r\n\r\ncd\r\n"},
      {"cr", "ab\r\rcd\r"},
      {"no final end", "ab\n\ncd"},
      {"mixed", "ab\r\n\ncd\r"},
  };
  for (const CASE& c : cases) {
    write_raw("in.txt", c.bytes);
    TEXT_FILE f{};
    ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0) << c.name;
    EXPECT_EQ(read_lines(f), (std::vector<std::string>{"ab", "", "cd"})) << c.name;
    EXPECT_EQ(TF_CLOSE(f), 0);
  }
}

TEST_F(TextFileTest, CharactersLineEndsAndEndOfFile) {
  write_raw("in.txt", "a\r\nb\rc");
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0);
  EXPECT_FALSE(TF_EOLN(f));
  EXPECT_EQ(TF_READ_CHAR(f), 'a');
  EXPECT_TRUE(TF_EOLN(f));
  EXPECT_FALSE(TF_EOF(f));
  EXPECT_EQ(TF_READ_CHAR(f), '\n');  // the CR LF pair is one line end
  EXPECT_EQ(TF_READ_CHAR(f), 'b');
  EXPECT_EQ(TF_READ_CHAR(f), '\r');  // a lone CR ends a line too
  EXPECT_EQ(TF_READ_CHAR(f), 'c');
  EXPECT_TRUE(TF_EOLN(f));  // end of file counts as end of line
  EXPECT_TRUE(TF_EOF(f));
  int err = -1;
  EXPECT_EQ(TF_READ_CHAR(f, &err), TF_EOF_CHAR);
  EXPECT_EQ(err, 0);
  TF_CLOSE(f);
}

TEST_F(TextFileTest, ReadlnSkipsTheRestOfTheLine) {
  write_raw("in.txt", "5 6 7\r\n8\n");
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0);
  EXPECT_EQ(TF_READ_CHAR(f), '5');
  TF_READLN(f);
  EXPECT_EQ(TF_READ_CHAR(f), '8');
  TF_READLN(f);
  EXPECT_TRUE(TF_EOF(f));
  TF_CLOSE(f);
}

TEST_F(TextFileTest, EmptyFileIsAtEndAtOnce) {
  write_raw("in.txt", "");
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0);
  EXPECT_TRUE(TF_EOF(f));
  EXPECT_TRUE(TF_EOLN(f));
  MSTRING line("x");
  TF_READ_LINE(f, line);
  EXPECT_TRUE(line.empty());
  TF_CLOSE(f);
}

TEST_F(TextFileTest, LongLineKeepsItsFirst255Characters) {
  std::string longline(300, 'x');
  longline[254] = 'y';
  longline[255] = 'z';
  write_raw("in.txt", longline + "\nnext\n");
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0);
  MSTRING line;
  TF_READ_LINE(f, line);
  EXPECT_EQ(line.length(), 255);
  EXPECT_EQ(line[254], 'y');
  TF_READ_LINE(f, line);
  EXPECT_EQ(std::string(line.view()), "next");
  TF_CLOSE(f);
}

// A line read in pieces: a piece that fills up exactly before the line end
// still ends the line, so no empty line appears between the pieces.
TEST_F(TextFileTest, LinesReadInPieces) {
  write_raw("in.txt", "abcdef\r\ngh\nijk");
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0);
  struct { const char* text; bool ended; } expect[] = {
      {"abc", false}, {"def", true}, {"gh", true}, {"ijk", true}, {"", true}};
  for (auto& e : expect) {
    char buf[3];
    int n = -1;
    bool ended = TF_READ_LINE_PART(f, buf, 3, n, nullptr);
    EXPECT_EQ(std::string(buf, size_t(n)), e.text);
    EXPECT_EQ(ended, e.ended) << e.text;
  }
  EXPECT_TRUE(TF_EOF(f));
  TF_CLOSE(f);
}

TEST_F(TextFileTest, WriteAppendAndReopen) {
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("out.txt"), TF_OPEN_WRITE), 0);
  EXPECT_EQ(TF_WRITE(f, "ab"), 0);
  EXPECT_EQ(TF_WRITELN(f, "c"), 0);
  EXPECT_EQ(TF_CLOSE(f), 0);
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("out.txt"), TF_OPEN_APPEND), 0);
  EXPECT_EQ(TF_WRITELN(f), 0);
  EXPECT_EQ(TF_WRITELN(f, "d"), 0);
  // Opening an open record closes (and so writes out) the first file.
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("other.txt"), TF_OPEN_WRITE), 0);
  EXPECT_EQ(read_raw("out.txt"), "abc\n\nd\n");
  TF_CLOSE(f);
  // Writing truncates.
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("out.txt"), TF_OPEN_WRITE), 0);
  TF_CLOSE(f);
  EXPECT_EQ(read_raw("out.txt"), "");
}

TEST_F(TextFileTest, MisuseGivesItsCode) {
  TEXT_FILE f{};  // zero-filled: a closed record
  int err = 0;
  EXPECT_EQ(TF_WRITE(f, "x"), 103);
  EXPECT_EQ(TF_FLUSH(f), 103);
  EXPECT_EQ(TF_CLOSE(f), 103);
  EXPECT_TRUE(TF_EOF(f, &err));
  EXPECT_EQ(err, 103);
  EXPECT_EQ(TF_READ_CHAR(f, &err), TF_EOF_CHAR);
  EXPECT_EQ(err, 103);

  EXPECT_EQ(TF_ASSIGN_OPEN(f, path("missing.txt"), TF_OPEN_READ), 2);
  EXPECT_FALSE(TF_IS_OPEN(f));
  EXPECT_EQ(TF_ASSIGN_OPEN(f, dir, TF_OPEN_READ), 5);  // a directory
  EXPECT_FALSE(TF_IS_OPEN(f));

  write_raw("in.txt", "x\n");
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("in.txt"), TF_OPEN_READ), 0);
  EXPECT_EQ(TF_WRITE(f, "y"), 105);
  EXPECT_EQ(TF_FLUSH(f), 105);
  TF_CLOSE(f);

  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("out.txt"), TF_OPEN_WRITE), 0);
  EXPECT_EQ(TF_READ_CHAR(f, &err), TF_EOF_CHAR);
  EXPECT_EQ(err, 104);
  MSTRING line;
  TF_READ_LINE(f, line, &err);
  EXPECT_EQ(err, 104);
  TF_CLOSE(f);
}

TEST_F(TextFileTest, FlushAllWritesOutOpenFiles) {
  TEXT_FILE f{};
  ASSERT_EQ(TF_ASSIGN_OPEN(f, path("out.txt"), TF_OPEN_WRITE), 0);
  TF_WRITELN(f, "kept");
  TF_FLUSH_ALL();
  EXPECT_EQ(read_raw("out.txt"), "kept\n");
  TF_CLOSE(f);
}

// Output through a record bound to '' and through OUTPUT keeps its order,
// and closing that record leaves standard output open.
TEST_F(TextFileTest, StandardOutputIsSharedAndNeverClosed) {
  std::string out = path("stdout.txt");
  EXPECT_EXIT(
      {
        if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(2);
        TEXT_FILE f{};
        if (TF_ASSIGN_OPEN(f, "", TF_OPEN_WRITE) != 0) std::_Exit(3);
        TF_WRITE(OUTPUT, "a");
        TF_WRITE(f, "b");
        TF_WRITE(OUTPUT, "c");
        if (TF_CLOSE(f) != 0) std::_Exit(4);
        TF_WRITELN(OUTPUT, "d");
        std::fflush(stdout);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_raw("stdout.txt"), "abcd\n");
}

// Every record on standard input reads the same stream: a look-ahead made
// through one is seen by the other.
TEST_F(TextFileTest, StandardInputIsShared) {
  write_raw("stdin.txt", "xy\nz\n");
  std::string in = path("stdin.txt");
  EXPECT_EXIT(
      {
        if (!std::freopen(in.c_str(), "r", stdin)) std::_Exit(2);
        TEXT_FILE f{};
        if (TF_ASSIGN_OPEN(f, "", TF_OPEN_READ) != 0) std::_Exit(3);
        if (TF_EOLN(INPUT)) std::_Exit(4);
        if (TF_READ_CHAR(f) != 'x') std::_Exit(5);
        if (TF_READ_CHAR(INPUT) != 'y') std::_Exit(6);
        TF_READLN(f);
        MSTRING line;
        TF_READ_LINE(INPUT, line);
        if (line.view() != std::string_view("z")) std::_Exit(7);
        if (!TF_EOF(f)) std::_Exit(8);
        TF_CLOSE(f);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The console's two routes share standard output and keep their order; only
// the one through OUTPUT stops while the program has OUTPUT closed. A
// warning is the prefix, the text and a line end, cut at 255 characters with
// the prefix counted.
TEST_F(TextFileTest, ConsoleRoutesAndTheWarningLine) {
  std::string out = path("stdout.txt");
  EXPECT_EXIT(
      {
        if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(2);
        console_write("a");
        stdout_write("b");
        console_line("c");
        stdout_line("d");
        if (warning_line("through") != 0) std::_Exit(3);
        if (warning_line("past", CONSOLE_PAST_OUTPUT) != 0) std::_Exit(4);
        warning_line(std::string(300, 'x'));
        TF_CLOSE(OUTPUT);
        console_line("lost");
        if (warning_line("lost too") == 0) std::_Exit(5);
        stdout_line("kept");
        warning_line("kept too", CONSOLE_PAST_OUTPUT);
        std::fflush(stdout);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_raw("stdout.txt"), "abc\nd\nWarning: through\nWarning: past\nWarning: " +
                                        std::string(246, 'x') + "\nkept\nWarning: kept too\n");
}

// A warning that cannot be written straight to standard output ends the run
// at the shut-down's flush naming the system's reason, as a console line's
// failed write does.
TEST_F(TextFileTest, AFailedWarningIsReportedAtTheShutDown) {
  EXPECT_EXIT(
      {
        if (!std::freopen("/dev/full", "w", stdout)) std::_Exit(2);
        int rc = 0;
        for (int k = 0; k < 2000 && rc == 0; ++k) rc = warning_line("no room", CONSOLE_PAST_OUTPUT);
        if (rc == 0) std::_Exit(3);
        TF_FLUSH_ALL();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(70), "Run-time fault: writing standard output: No space left on device");
}

}  // namespace
