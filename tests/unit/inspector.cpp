// The solver inspector's dialogue, driven with scripted keys and lines. Each
// case runs in a forked child without a controlling terminal, so keys come
// from standard input (a pipe holding the script) as they do in batch runs;
// the pseudo-terminal path is exercised end to end with a real fit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "interp/inspector.h"
#include "platform/hardware.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "symbolt_capture.h"

namespace {

constexpr const char* MENU = "e(X)it (R)esume (O)ne_step (P)ick_sym (C)hange_sym (S)earch_syms (H)elp";

struct dialogue {
  std::string out;
  int status;  // exit status of the child; 99 when INSPECTOR returned
};

// Runs INSPECTOR("In test") with the keys and lines of script on standard
// input, then `after` (whose output follows the dialogue's).
dialogue run_inspector(const std::string& script, const std::function<void()>& after) {
  zav_startup_once();
  std::fflush(stdout);
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {"", -1};
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal: keys are read from standard input
    close(in[1]);
    close(out[0]);
    dup2(in[0], 0);
    dup2(out[1], 1);
    INSPECTOR("In test");
    after();
    TF_FLUSH(OUTPUT);
    std::fflush(stdout);
    _exit(99);
  }
  close(in[0]);
  close(out[1]);
  (void)!write(in[1], script.data(), script.size());
  close(in[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(out[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return {text, WIFEXITED(st) ? WEXITSTATUS(st) : -1};
}

SYM_PTR make_int_array(const char* name, int n) {
  SUBDEF_PTR sub = new_subdef(1);
  sub->LOW[1] = 1;
  sub->HI[1] = n;
  return DIMENSIONP(name, S_INTEGER, sub, SPSET(SP_STATIC));
}

}  // namespace

TEST(Inspector, ResumeKeysInEitherCaseAndOneStepSetsTheFlag) {
  struct row {
    const char* keys;
    bool one_step;
  } rows[] = {{"r", false}, {"R", false}, {"o", true}, {"O", true}};
  for (const row& r : rows) {
    dialogue d = run_inspector(r.keys, [] { TF_WRITELN(OUTPUT, USERDEBUG ? "step" : "go"); });
    std::string key(1, char(std::toupper(r.keys[0])));
    EXPECT_EQ(d.out, std::string("In test\n") + MENU + key + "\n" + (r.one_step ? "step\n" : "go\n"))
        << r.keys;
    EXPECT_EQ(d.status, 99);
  }
}

TEST(Inspector, ExitEndsTheProgramWithStatusZero) {
  dialogue d = run_inspector("x", [] { TF_WRITELN(OUTPUT, "returned"); });
  EXPECT_EQ(d.out, std::string("In test\n") + MENU + "X");
  EXPECT_EQ(d.status, 0);
}

// Keys that run out (the input or the terminal gone) leave no answer to
// wait for: the dialogue ends the program as an error does, where it
// answered "huh?" to the end-of-file character for ever.
TEST(Inspector, EndOfInputEndsTheProgramWithStatusOne) {
  dialogue d = run_inspector("z", [] { TF_WRITELN(OUTPUT, "returned"); });
  EXPECT_EQ(d.out, std::string("In test\n") + MENU + "Zhuh?\n" + MENU +
                       "\nEnd of input: no key for the inspector\n");
  EXPECT_EQ(d.status, 1);
}

TEST(Inspector, UnknownKeysAreAnsweredAndTheMenuComesBack) {
  dialogue d = run_inspector("z!r", [] {});
  EXPECT_EQ(d.out, std::string("In test\n") + MENU + "Zhuh?\n" + MENU + "!huh?\n" + MENU + "R\n");
}

TEST(Inspector, ChangesOneElementOfAPickedArray) {
  zav_startup_once();
  make_int_array("insp_a", 5);
  dialogue d = run_inspector("Pinsp_a\nC3\n7\nr", [] {
    SYM_PTR s = FIND_SYM_P("insp_a");
    MSTRING line;
    for (int i = 1; i <= 5; ++i) line += INT2STR(GET_I_VALUE(s, i), 1);
    TF_WRITELN(OUTPUT, line.view());
  });
  EXPECT_NE(d.out.find("\nSymbol: "), std::string::npos);
  EXPECT_NE(d.out.find("\nIndex (1 to 5): \nNew value: "), std::string::npos);
  EXPECT_EQ(d.out.substr(d.out.size() - 6), "00700\n");
}

TEST(Inspector, FailedChangesSayAssignmentFailed) {
  zav_startup_once();
  make_int_array("insp_b", 5);
  SYM_PTR flag = DIMENSIONP("insp_flag", S_BOOL, nullptr, SPSET(SP_STATIC));
  (void)flag;
  struct row {
    const char* script;
    bool asks_value;
  } rows[] = {
      {"Pinsp_b\nC0\nr", false},     // index 0
      {"Pinsp_b\nC6\nr", false},     // above the element count
      {"Pinsp_b\nC2.5\nr", false},   // not an integer
      {"Pinsp_flag\nCyes\nr", true}, // not TRUE or FALSE
      {"Cno_such_name\nr", false},   // nothing picked, no such symbol
  };
  for (const row& r : rows) {
    dialogue d = run_inspector(r.script, [] {});
    EXPECT_NE(d.out.find("Assignment failed\n"), std::string::npos) << r.script;
    EXPECT_EQ(d.out.find("New value: ") != std::string::npos, r.asks_value) << r.script;
  }
  dialogue ok = run_inspector("Pinsp_flag\nCtrue\nr", [] {
    TF_WRITELN(OUTPUT, GET_B_VALUE(FIND_SYM_P("insp_flag"), 1) ? "T" : "F");
  });
  EXPECT_EQ(ok.out.find("Assignment failed"), std::string::npos);
  EXPECT_EQ(ok.out.substr(ok.out.size() - 2), "T\n");
}

TEST(Inspector, HelpMenuNamesThePickedSymbol) {
  zav_startup_once();
  make_int_array("insp_c", 2);
  dialogue none = run_inspector("hr", [] {});
  EXPECT_NE(none.out.find("Menu:\n  E(X)it zav\n  (R)esume solving\n  Resume solving for (O)ne step\n"
                          "  (P)ick a symbol\n  (C)hange the value of a symbol\n"
                          "  (S)earch for symbols by name\n"),
            std::string::npos)
      << none.out;
  dialogue picked = run_inspector("Pinsp_c\n?r", [] {});
  EXPECT_NE(picked.out.find("  (C)hange the value of insp_c\n"), std::string::npos) << picked.out;
}
