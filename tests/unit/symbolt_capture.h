// Test helpers for the symbol-table and init_zav tests: start-up once, run a
// piece of code with standard output captured (in-process, or in a forked
// child for code that ends the program).
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

// The program's own start-up, up to the predefined symbols.
inline void zav_startup_once() {
  static bool done = false;
  if (done) return;
  done = true;
  INIT_MATH();
  INIT_HARDWARE();
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
}

// What code writes to standard output.
inline std::string capture_stdout(const std::function<void()>& code) {
  std::fflush(stdout);
  int saved = dup(1);
  FILE* tmp = std::tmpfile();
  dup2(fileno(tmp), 1);
  code();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  std::rewind(tmp);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) text.append(buf, n);
  std::fclose(tmp);
  return text;
}

struct child_result {
  std::string out;  // standard output
  int status;       // exit status, or -1 when the child did not exit
  bool returned;    // the code returned instead of ending the program
};

// Runs code in a forked child with standard output on a pipe.
inline child_result run_in_child(const std::function<void()>& code) {
  std::fflush(stdout);
  int fd[2];
  if (pipe(fd) != 0) return {"", -1, false};
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    dup2(fd[1], 1);
    close(fd[1]);
    code();
    std::fflush(stdout);
    _exit(99);  // the code was expected to end the program
  }
  close(fd[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  int code_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return {text, code_ == 99 ? -1 : code_, code_ == 99};
}
