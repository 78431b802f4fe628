// The operating-system layer: file queries, name parts and path search,
// directory searches, the environment, outside programs run without a shell,
// key polling without a terminal, the clock, the fixed texts, and the
// floating-point fault handler.
#include "platform/hardware.h"
#include "front/init_zav.h"
#include "interp/files.h"
#include "numeric/mathlib.h"
#include "platform/zavend.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A fresh directory per test, made current; the old directory comes back
// afterwards.
class HardwareTest : public ::testing::Test {
 protected:
  std::string dir, old_cwd;
  void SetUp() override {
    INIT_HARDWARE();
    char tmpl[] = "/tmp/zav_hw_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_cwd = buf;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  static void touch(const std::string& n, const std::string& text = "") {
    std::ofstream(n, std::ios::binary) << text;
  }
  static bool present(const std::string& n) {
    struct stat st;
    return stat(n.c_str(), &st) == 0;
  }
};

std::string S(const MSTRING& m) { return std::string(m.view()); }

TEST_F(HardwareTest, FileQueries) {
  touch("f.txt", "12345");
  mkdir("sub", 0755);
  EXPECT_TRUE(EXISTS("f.txt"));
  EXPECT_FALSE(EXISTS("sub"));  // a directory is not a file
  EXPECT_FALSE(EXISTS("missing"));
  EXPECT_FALSE(EXISTS(""));
  EXPECT_TRUE(DIREXISTS("sub"));
  EXPECT_FALSE(DIREXISTS("f.txt"));
  EXPECT_FALSE(DIREXISTS("missing"));
  EXPECT_EQ(S(GETDIRZAV()), S(FEXPANDZAV(".")));  // the directory did not change
  EXPECT_EQ(FILESIZEZAV("f.txt"), 5);
  EXPECT_EQ(FILESIZEZAV("missing"), 0);
  EXPECT_EQ(FILESIZEZAV("sub"), 0);
  EXPECT_NE(GETFILEATTR("f.txt"), -1);
  EXPECT_EQ(GETFILEATTR("missing"), -1);

  uint16_t y, mo, d, h, mi, s;
  GETFILETIME("f.txt", y, mo, d, h, mi, s);
  EXPECT_GE(y, 2000);
  EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31);
  GETFILETIME("missing", y, mo, d, h, mi, s);
  EXPECT_EQ(y + mo + d + h + mi + s, 0);

  // A known modification time comes back in local time.
  struct tm tm = {};
  tm.tm_year = 2001 - 1900;
  tm.tm_mon = 1;
  tm.tm_mday = 3;
  tm.tm_hour = 4;
  tm.tm_min = 5;
  tm.tm_sec = 6;
  tm.tm_isdst = -1;
  struct timeval times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  ASSERT_EQ(utimes("f.txt", times), 0);
  GETFILETIME("f.txt", y, mo, d, h, mi, s);
  EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2001, 2, 3, 4, 5, 6}));
}

TEST_F(HardwareTest, UnreadableFileDoesNotExist) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  touch("secret.txt", "x");
  chmod("secret.txt", 0);
  EXPECT_FALSE(EXISTS("secret.txt"));
  EXPECT_EQ(FILESIZEZAV("secret.txt"), 0);
}

// A sparse file of 3 GiB costs no disk space.
TEST_F(HardwareTest, FileSizeOf2GiBAndMoreIsClamped) {
  int fd = open("big.dat", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  if (ftruncate(fd, off_t(3) << 30) != 0) {
    close(fd);
    GTEST_SKIP() << "no large files here";
  }
  close(fd);
  EXPECT_EQ(FILESIZEZAV("big.dat"), 2147483647);
}

TEST_F(HardwareTest, NameParts) {
  struct CASE { const char* path; const char* bname; const char* ext; const char* dir; };
  const CASE cases[] = {
      {"/a/b/c.txt", "c.txt", ".txt", "/a/b/"},
      {"c", "c", "", ""},
      {"dir.old/prog", "prog", "", "dir.old/"},
      {"a.b.c", "a.b.c", ".c", ""},
      {"/x/", "", "", "/x/"},
      {"", "", "", ""},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(S(GETFILEBNAME(c.path)), c.bname) << c.path;
    EXPECT_EQ(S(GETFILEEXT(c.path)), c.ext) << c.path;
    EXPECT_EQ(S(GETFILEPATH(c.path)), c.dir) << c.path;
    EXPECT_EQ(S(GETFILEDRIVE(c.path)), "") << c.path;
  }
}

TEST_F(HardwareTest, FullPathResolvesDotsByText) {
  std::string cwd = S(GETDIRZAV());
  EXPECT_EQ(S(FEXPANDZAV("x/../y/./z")), cwd + "/y/z");
  EXPECT_EQ(S(FEXPANDZAV("/a//b/../c")), "/a/c");
  EXPECT_EQ(S(FEXPANDZAV("/..")), "/");
  EXPECT_EQ(S(FEXPANDZAV("p.zav")), cwd + "/p.zav");
}

TEST_F(HardwareTest, SearchAlongADirectoryList) {
  mkdir("lib1", 0755);
  mkdir("lib2", 0755);
  touch("lib2/inc.zav");
  touch("here.zav");
  std::string cwd = S(GETDIRZAV());
  EXPECT_EQ(S(ZAV_FSEARCH("inc.zav", "lib1:lib2")), cwd + "/lib2/inc.zav");
  EXPECT_EQ(S(ZAV_FSEARCH("inc.zav", "lib1::" + cwd + "/lib2/")), cwd + "/lib2/inc.zav");
  // ':' alone separates: a ';' is part of a directory's name.
  EXPECT_EQ(S(ZAV_FSEARCH("inc.zav", "lib1;lib2")), "");
  mkdir("lib;3", 0755);
  touch("lib;3/semi.zav");
  EXPECT_EQ(S(ZAV_FSEARCH("semi.zav", "lib1:lib;3")), cwd + "/lib;3/semi.zav");
  EXPECT_EQ(S(ZAV_FSEARCH("here.zav", "lib1")), cwd + "/here.zav");  // current directory first
  EXPECT_EQ(S(ZAV_FSEARCH("none.zav", "lib1:lib2")), "");
  EXPECT_EQ(S(ZAV_FSEARCH("lib1", ".")), "");  // directories are not hits
  EXPECT_EQ(S(FINDBYPATH("inc.zav", "lib2")), cwd + "/lib2/inc.zav");
  EXPECT_EQ(S(FINDBYPATH("none.zav", "lib1:lib2")), "none.zav");
}

TEST_F(HardwareTest, FindFirstAndNextOverAPattern) {
  mkdir("d", 0755);
  touch("d/b.dat");
  touch("d/a.dat");
  touch("d/c.txt");
  touch("d/.hidden.dat");
  EXPECT_EQ(S(ZAV_FINDFIRST("d/*.dat", 0)), "a.dat");
  EXPECT_EQ(S(ZAV_FINDNEXT()), "b.dat");
  EXPECT_EQ(S(ZAV_FINDNEXT()), "");
  EXPECT_EQ(S(ZAV_FINDNEXT()), "");  // stays at the end
  EXPECT_EQ(S(ZAV_FINDFIRST("d/?.txt", 0)), "c.txt");
  ZAV_FINDQUIT();
  EXPECT_EQ(S(ZAV_FINDNEXT()), "");
  EXPECT_EQ(S(ZAV_FINDFIRST("d/*.none", 0)), "");
  EXPECT_EQ(S(ZAV_FINDFIRST("nodir/*", 0)), "");
  ASSERT_EQ(chdir("d"), 0);
  EXPECT_EQ(S(ZAV_FINDFIRST("*.txt", 0)), "c.txt");  // no directory: the current one
}

TEST_F(HardwareTest, Environment) {
  setenv("ZAV_HW_TEST", "value 1", 1);
  EXPECT_EQ(S(GETENVZAV("ZAV_HW_TEST")), "value 1");
  unsetenv("ZAV_HW_TEST");
  EXPECT_EQ(S(GETENVZAV("ZAV_HW_TEST")), "");
  EXPECT_EQ(S(GETENVZAV("")), "");
  int n = 0;
  while (environ[n]) ++n;
  EXPECT_EQ(ENVCOUNTZAV(), n);
  ASSERT_GT(n, 0);
  EXPECT_EQ(S(ENVSTRZAV(1)), std::string(environ[0]).substr(0, 255));
  EXPECT_EQ(S(ENVSTRZAV(n)), std::string(environ[n - 1]).substr(0, 255));
  EXPECT_EQ(S(ENVSTRZAV(0)), "");
  EXPECT_EQ(S(ENVSTRZAV(n + 1)), "");
}

// The parameter string becomes an argument vector: quotes group words and
// nothing in it is a shell command.
TEST_F(HardwareTest, DocommandRunsWithAnArgumentVector) {
  EXPECT_EQ(DOCOMMAND("touch", "\"a b.txt\" c.txt 'x; touch injected'"), 0);
  EXPECT_TRUE(present("a b.txt"));
  EXPECT_TRUE(present("c.txt"));
  EXPECT_TRUE(present("x; touch injected"));
  EXPECT_FALSE(present("injected"));
  EXPECT_EQ(DOCOMMAND("touch", "$(touch subst) `touch tick` >redir"), 0);
  EXPECT_TRUE(present("$(touch"));
  EXPECT_FALSE(present("subst"));
  EXPECT_FALSE(present("tick"));
  EXPECT_FALSE(present("redir"));
  EXPECT_TRUE(present(">redir"));
  // The program's own exit status is not the result.
  EXPECT_EQ(DOCOMMAND("false", ""), 0);
  // The execution trace names the command and its parameters.
  DEBUG_X = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(DOCOMMAND("true", "a  'b c'"), 0);
  std::string said = testing::internal::GetCapturedStdout();
  DEBUG_X = false;
  EXPECT_EQ(said, "Executing command >true< with params >a  'b c'<\n");
}

TEST_F(HardwareTest, DocommandFindsBareNamesOnPathOnly) {
  touch("mytool", "#!/bin/sh\ntouch ran\n");
  chmod("mytool", 0755);
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/usr/bin:/bin", 1);
  EXPECT_EQ(DOCOMMAND("mytool", ""), 2);  // the current directory is not searched
  EXPECT_FALSE(present("ran"));
  EXPECT_EQ(DOCOMMAND("./mytool", ""), 0);  // a name with a directory runs as named
  EXPECT_TRUE(present("ran"));
  setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
  std::remove("ran");
  EXPECT_EQ(DOCOMMAND("mytool", ""), 0);  // found along PATH
  EXPECT_TRUE(present("ran"));
  touch("plain", "#!/bin/sh\ntouch ran2\n");  // not executable: not a program
  EXPECT_EQ(DOCOMMAND("plain", ""), 2);
  EXPECT_FALSE(present("ran2"));
  setenv("PATH", old_path.c_str(), 1);

  EXPECT_EQ(DOCOMMAND("no-such-program-zav", "x"), 2);
  EXPECT_EQ(DOCOMMAND("./no-such-program-zav", ""), 2);
}

TEST_F(HardwareTest, DocommandWithoutAProgramRunsTheInterpreter) {
  setenv("COMSPEC", "/bin/true", 1);
  EXPECT_EQ(DOCOMMAND("", "ignored"), 0);
  setenv("COMSPEC", "/no/such/shell", 1);
  EXPECT_EQ(DOCOMMAND("", ""), 2);
  unsetenv("COMSPEC");
}

// Without a controlling terminal the poll answers false at once, even with a
// single-step request pending; in batch mode too.
TEST(HardwareKeys, NoTerminalAndBatchModeAnswerFalse) {
  EXPECT_EXIT(
      {
        if (setsid() < 0) std::_Exit(2);
        BATCHMODE = false;
        USERDEBUG = true;
        INIT_KBCATCH();
        bool k = IS_KEYPRESSED();
        DEINIT_KBCATCH();
        std::_Exit(k ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  BATCHMODE = true;
  USERDEBUG = true;
  EXPECT_FALSE(IS_KEYPRESSED());
  BATCHMODE = false;
  USERDEBUG = false;
}

// A pseudo-terminal stands in for the user's terminal: the child makes it its
// controlling terminal, so /dev/tty is the pseudo-terminal's slave side and
// keys are typed by writing to the master side.
class HardwareTerminal : public ::testing::Test {
 protected:
  int master = -1;
  std::string slave;
  void SetUp() override {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no pty";
    slave = ptsname(master);
  }
  void TearDown() override {
    if (master >= 0) close(master);
  }
  // In the child: a new session whose controlling terminal is the slave.
  void take_terminal() const {
    if (setsid() < 0) std::_Exit(20);
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) std::_Exit(21);
  }
  // The slave's mode is the ordinary one again (canonical, echoing).
  bool mode_restored() const {
    int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
    struct termios t;
    bool ok = fd >= 0 && tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
    if (fd >= 0) close(fd);
    return ok;
  }
  // Waits until a key written to the master is seen.
  static bool key_seen() {
    for (int i = 0; i < 200; ++i) {
      if (IS_KEYPRESSED()) return true;
      ZAV_SLEEP(5);
    }
    return false;
  }
  void typed_ahead_child() const {
    take_terminal();
    INIT_HARDWARE();
    BATCHMODE = false;
    USERDEBUG = false;
    if (IS_KEYPRESSED()) std::_Exit(2);
    INIT_KBCATCH();
    if (write(master, "abc", 3) != 3) std::_Exit(3);
    if (!key_seen()) std::_Exit(4);  // three keys typed ahead ...
    if (IS_KEYPRESSED()) std::_Exit(5);  // ... give one true answer
    USERDEBUG = true;
    if (!IS_KEYPRESSED()) std::_Exit(6);  // the single-step request answers true
    USERDEBUG = false;
    DEINIT_KBCATCH();
    if (!mode_restored()) std::_Exit(7);
    std::_Exit(0);
  }
  void batch_child() const {
    take_terminal();
    BATCHMODE = true;
    USERDEBUG = true;
    INIT_KBCATCH();
    if (write(master, "x", 1) != 1) std::_Exit(3);
    ZAV_SLEEP(50);
    std::_Exit(IS_KEYPRESSED() ? 4 : 0);
  }
  void end_child(int how) const {
    take_terminal();
    INIT_HARDWARE();
    BATCHMODE = false;
    INIT_KBCATCH();
    if (mode_restored()) std::_Exit(9);  // the mode was changed
    if (how == 0) ZAV_END(0);
    if (how == 1) {
      raise(SIGTERM);      // the handler only notes the signal ...
      ZAV_POLL_SIGNAL();   // ... and the program's next poll ends it
    }
    if (how == 2) ZAV_RUNFAULT(FAULT_FP_DIVZERO);
    if (how == 3) {
      raise(SIGTERM);      // two signals that arrive together count as one:
      raise(SIGTERM);      // the program goes on to its next poll
      if (ZAV_STOP_SIGNAL == SIGTERM) {
        DEINIT_KBCATCH();
        std::_Exit(10);
      }
    }
    if (how == 4) {
      raise(SIGTERM);
      struct timespec t = {0, 600000000L};  // time enough to reach a poll, and none is reached:
      while (nanosleep(&t, &t) != 0) {
      }
      raise(SIGTERM);      // a second signal now ends it at once
    }
    std::_Exit(8);
  }
};

TEST_F(HardwareTerminal, KeysTypedAheadGiveOneTrueAnswer) {
  EXPECT_EXIT(typed_ahead_child(), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(mode_restored());
}

TEST_F(HardwareTerminal, BatchModeIgnoresKeys) {
  EXPECT_EXIT(batch_child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(HardwareTerminal, EveryEndRestoresTheTerminal) {
  EXPECT_EXIT(end_child(0), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(mode_restored());
  EXPECT_EXIT(end_child(1), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(mode_restored());
  EXPECT_EXIT(end_child(2), ::testing::ExitedWithCode(ZAV_FAULT_STATUS), "division by zero");
  EXPECT_TRUE(mode_restored());
  EXPECT_EXIT(end_child(3), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT(end_child(4), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(mode_restored());
}

// NOW is one reading of the clock: it lies between the values of two
// readings taken around it.
TEST(HardwareClock, NowIsOneReadingOfTheClock) {
  INIT_MATH();
  auto seconds = [] {
    uint16_t y, mo, d, h, mi, s, hs;
    GETDATETIMEZAV(y, mo, d, h, mi, s, hs);
    EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h < 24 && mi < 60 && s < 60 &&
                hs < 100);
    bool ok = true;
    double days = DMY2NDAYS(d, mo, y, ok);
    return ((days * 24 + h) * 60 + mi) * 60 + s + hs / 100.0;
  };
  double before = seconds();
  double now = NOW();
  double after = seconds();
  if (after < before) GTEST_SKIP() << "the day changed";
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  int32_t seed = CLOCKSEED();
  ZAV_SLEEP(50);
  EXPECT_NE(CLOCKSEED(), seed);
  double later = NOW();
  EXPECT_GE(later - now, 0.04);
  EXPECT_LT(later - now, 5.0);
}

TEST(HardwareTexts, ErrorTexts) {
  struct CASE { int32_t code; const char* text; };
  const CASE cases[] = {
      {2, "File was not found"},
      {6, "Invalid file reference"},
      {12, "Invalid file reference"},
      {103, "File is not open"},
      {163, "A hardware failure occured"},
      {157, "Disk sector, seek or crc error (157)"},
      {155, "Disk sector, seek or crc error (155)"},
      {154, "An error has occurred (154)"},
      {1, "An error has occurred (1)"},
      {0, "An error has occurred (0)"},
      {-3, "An error has occurred (-3)"},
  };
  for (const CASE& c : cases) EXPECT_EQ(S(ERROR_STR(c.code)), c.text) << c.code;
}

// Every text of the code table, byte for byte (the IOERRCHECK messages end with them).
TEST(HardwareTexts, EveryCodeOfTheTable) {
  struct CASE { int32_t code; const char* text; };
  const CASE cases[] = {
      {3, "Path was not found"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {8, "Not enough memory"},
      {10, "Invalid environment"},
      {15, "Invalid drive letter"},
      {16, "Can't remove current directory"},
      {17, "Can't rename files across drives"},
      {100, "Disk read error"},
      {101, "Disk write error"},
      {102, "File not assigned"},
      {104, "File not open for reading"},
      {105, "File not open for writing"},
      {106, "reading a bad number"},
      {150, "Disk is write-protected"},
      {151, "Unknown device"},
      {152, "Disk drive is not ready"},
      {153, "An error has occurred (153)"},
      {156, "Disk sector, seek or crc error (156)"},
      {158, "Unknown media"},
      {159, "Disk sector, seek or crc error (159)"},
      {160, "The printer is out of paper"},
      {161, "Error trying to write to the output device"},
      {162, "Error trying to read an input device"},
      {7, "An error has occurred (7)"},
      {164, "An error has occurred (164)"},
  };
  for (const CASE& c : cases) EXPECT_EQ(S(ERROR_STR(c.code)), c.text) << c.code;
}

TEST(HardwareTexts, StartFileNames) {
  INIT_HARDWARE();
  EXPECT_EQ(S(GETSTARTNAME("/work/survival.txt", 2, 1)), "/work/survival_1.2");
  EXPECT_EQ(S(GETSTARTNAME("survival", 3, 12)), "survival_12.3");
  // With the other platform's separator the base name is cut to 8 characters
  // with its suffix.
  OSSEP = '\\';
  EXPECT_EQ(S(GETSTARTNAME("C:\\work\\survival.txt", 2, 1)), "C:\\work\\surviv_1.2");
  EXPECT_EQ(S(GETSTARTNAME("survival", 3, 12)), "survi_12.3");
  EXPECT_EQ(S(GETSTARTNAME("survival", 3, 1234567)), "_1234567.3");
  OSSEP = '/';
}

TEST(HardwareTexts, PlatformValuesAndArguments) {
  INIT_HARDWARE();
  EXPECT_EQ(S(OS), "Linux");
  EXPECT_EQ(OSSEP, '/');
  EXPECT_EQ(S(GNUPLOTNAME), "gnuplot");
  EXPECT_FALSE(COMPILER.empty());
  EXPECT_GT(OSVERSION(), 0.0);
  EXPECT_EQ(ZAV_FORK(), 0);
  int32_t st = 0;
  EXPECT_EQ(ZAV_WAITPID(1, st, 0), -1);
  EXPECT_EQ(GETMAXCHILDREN(), 1);
  EXPECT_EQ(ZAV_GETPID(), int32_t(getpid()));

  char a0[] = "zav", a1[] = "-q", a2[] = "prog.zav";
  char* argv[] = {a0, a1, a2, nullptr};
  SET_PARAMS(3, argv);
  EXPECT_EQ(PARAMCOUNT(), 2);
  EXPECT_EQ(S(PARAMSTR(0)), "zav");
  EXPECT_EQ(S(PARAMSTR(2)), "prog.zav");
  EXPECT_EQ(S(PARAMSTR(3)), "");
  EXPECT_EQ(S(PARAMSTR(-1)), "");
  std::string long_arg(300, 'x');
  char* argv2[] = {a0, long_arg.data(), nullptr};
  SET_PARAMS(2, argv2);
  EXPECT_EQ(PARAMSTR(1).length(), 255);
  EXPECT_EQ(PARAMTEXT(1), long_arg);
  EXPECT_EQ(PARAMTEXT(2), "");
  std::vector<char*> many(400, a1);
  many.push_back(nullptr);
  SET_PARAMS(400, many.data());
  EXPECT_EQ(PARAMCOUNT(), 399);  // every argument is kept
  EXPECT_EQ(S(PARAMSTR(399)), "-q");
  EXPECT_EQ(S(PARAMSTR(400)), "");
  SET_PARAMS(0, nullptr);
}

// Opens a file, writes to it without flushing, then faults.
void fault_child(int kind, const std::string& out) {
  INIT_HARDWARE();
  ZAV_INIT_TRAPS();
  FILE_STUFF(FDAT, out, FS_OPENWRITE, false);
  TF_WRITE(FDAT, "written before the fault");
  volatile double zero = 0.0, big = DBL_MAX;
  volatile double r = 0;
  if (kind == 0) r = 1.0 / zero;
  if (kind == 1) r = zero / zero;
  if (kind == 2) r = big * 4.0;
  (void)r;
  std::_Exit(0);
}

// A trapped fault ends the program with a line naming it and a non-zero
// status, after the open files have been written out.
// Large arrays start on a 2 MB boundary (so their pages can be 2 MB ones)
// from the size asked, and from 2 MB at the least; others are plain
// blocks; growing keeps the contents; free takes both.
TEST(HardwareMemory, LargeRoomAlignsLargeBlocksAndKeepsContents) {
  constexpr uintptr_t HUGE = uintptr_t(1) << 21;
  struct row { size_t bytes, from; bool aligned; };
  for (const row& r : {row{64, 0, false}, row{HUGE - 8, 0, false}, row{HUGE, 0, true},
                       row{3 * HUGE + 12, 0, true}, row{3 * HUGE + 12, 4 * HUGE, false},
                       row{4 * HUGE, 4 * HUGE, true}}) {
    auto* p = static_cast<unsigned char*>(LARGE_ROOM(nullptr, r.bytes, r.from));
    ASSERT_NE(p, nullptr) << r.bytes;
    if (r.aligned) {
      EXPECT_EQ(uintptr_t(p) % HUGE, 0u) << r.bytes;
    }
    for (size_t i = 0; i < r.bytes; i += 4093) p[i] = static_cast<unsigned char>(i * 7);
    p[r.bytes - 1] = 0xA5;
    auto* q = static_cast<unsigned char*>(LARGE_ROOM(p, 2 * r.bytes + HUGE, r.from));
    ASSERT_NE(q, nullptr) << r.bytes;
    for (size_t i = 0; i < r.bytes; i += 4093) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
    EXPECT_EQ(q[r.bytes - 1], 0xA5);
    q[2 * r.bytes + HUGE - 1] = 1;  // the new room is writable to its end
    std::free(q);
  }
}

TEST(HardwareFaults, FloatingPointFaultsEndTheProgram) {
  struct CASE { int kind; const char* message; };
  const CASE cases[] = {
      {0, "floating-point division by zero"},
      {1, "invalid floating-point operation"},
      {2, "floating-point overflow"},
  };
  std::string out = "/tmp/zav_hw_fault_" + std::to_string(getpid()) + ".txt";
  for (const CASE& c : cases) {
    EXPECT_EXIT(fault_child(c.kind, out), ::testing::ExitedWithCode(ZAV_FAULT_STATUS),
                c.message);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "written before the fault") << c.message;
    std::remove(out.c_str());
  }
}

TEST(HardwareFaults, IntegerDivisionFaultEndsTheProgram) {
  EXPECT_EXIT(ZAV_RUNFAULT(FAULT_INT_DIVZERO), ::testing::ExitedWithCode(ZAV_FAULT_STATUS),
              "^Run-time fault: integer division by zero\n$");
}

}  // namespace
