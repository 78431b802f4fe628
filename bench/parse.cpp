// Parse time of generated programs of 10,000 and 100,000 lines:
// procedures with local declarations, assignments, element assignments,
// intrinsic and user calls, and IF statements, then a block of calls.
// Each size is parsed in a child process (a fresh symbol table), with -p
// semantics: nothing runs. Prints one line per size and the ratio.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "front/init_zav.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "numeric/mathlib.h"

namespace {

// Writes a program of about `lines` lines: procedures of 50 lines each
// (local declarations, assignments, element assignments, intrinsic and
// user calls, IF statements), each called once from the block.
std::string make_program(int lines) {
  std::string path = "/tmp/zav_bench_parse_" + std::to_string(getpid()) + "_" + std::to_string(lines) + ".zav";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("ZAV\n  k : INTEGER\n  g : STATIC REAL\n", f);
  int written = 3, proc = 0;
  while (written + 52 < lines) {
    proc++;
    std::fprintf(f, "  PROCEDURE p%d(a: REAL, VAR b: INTEGER)\n", proc);
    std::fputs("    x : REAL\n    n : INTEGER[1 TO 10]\n", f);
    for (int i = 0; i < 8; i++) {
      std::fprintf(f, "    y%d : REAL = a * %d.5 + SIN(a) - 1\n", i, i);
      std::fprintf(f, "    n[%d] = b + %d\n", i + 1, i);
      std::fputs("    b = n[3] DIV 2\n", f);
      std::fprintf(f, "    IF y%d > 1 THEN x = 1 ELSE x = MAX(x, y%d) END\n", i, i);
      if (proc > 1) std::fprintf(f, "    p%d(x, b)\n", proc - 1);
      else std::fputs("    WRITELN(x)\n", f);
      std::fputs("    g = g + x\n", f);
    }
    std::fputs("  END\n", f);
    std::fprintf(f, "  p%d(1.5, k)\n", proc);
    written += 52;
  }
  while (written < lines - 1) {
    std::fputs("  k = k + 1\n", f);
    written++;
  }
  std::fputs("END\n", f);
  std::fclose(f);
  return path;
}

// Parses the file in a child and returns the seconds it took (-1 on failure).
double time_parse(const std::string& path) {
  int fd[2];
  if (pipe(fd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
    INIT_MATH();
    INIT_GLOBAL_TABLE();
    CREATE_INTERNAL_VARS();
    PARSEONLY = true;
    auto t0 = std::chrono::steady_clock::now();
    PARSER(MSTRING(path.c_str()));
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (write(fd[1], &s, sizeof s) != sizeof s) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  double s = -1;
  if (read(fd[0], &s, sizeof s) != sizeof s) s = -1;
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return s;
}

}  // namespace

int main() {
  std::string small = make_program(10000), large = make_program(100000);
  double ts = time_parse(small), tl = time_parse(large);
  std::remove(small.c_str());
  std::remove(large.c_str());
  std::printf("parse_10000_lines %.4f s\n", ts);
  std::printf("parse_100000_lines %.4f s\n", tl);
  std::printf("parse_ratio_100000_to_10000 %.2f x\n", ts > 0 ? tl / ts : 0.0);
  return (ts > 0 && tl > 0) ? 0 : 1;
}
