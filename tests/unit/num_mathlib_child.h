// Runs a routine that ends the program (MATHERROR, STR_ERROR, TOBASE's bad
// base) in a forked child with its standard output on a pipe, and hands back
// the exit status and everything the child wrote there. Death tests see only
// standard error; the library's error lines go to standard output.
#pragma once
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zav_test {
struct child_result {
  bool exited = false;  // ended by exit, not by a signal
  int status = -1;      // its exit status
  std::string out;      // its standard output
};

template <class F>
child_result run_in_child(F body) {
  std::fflush(stdout);
  std::fflush(stderr);
  int fd[2];
  if (pipe(fd) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    dup2(fd[1], STDOUT_FILENO);
    close(fd[1]);
    body();
    std::fflush(stdout);
    _exit(99);  // the routine returned: not an end of the program
  }
  close(fd[1]);
  child_result r;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd[0], buf, sizeof buf)) > 0) r.out.append(buf, size_t(n));
  close(fd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.exited = WIFEXITED(st);
  r.status = r.exited ? WEXITSTATUS(st) : -1;
  return r;
}
}  // namespace zav_test
