// Parse time and memory of MODEL statements: programs of 100 and 1,000
// models of 10 parameters each (five NORMAL terms, every parameter with its
// bounds and start value, one FULL run), parsed with -p semantics in a child
// process each (a fresh symbol table). The models stand in procedures of
// 100, so that the result symbols of each hundred share one table. Prints
// the time and the heap growth per parameter for both sizes and the ratio of
// the totals, which is about 10 when parsing grows linearly.
#include <malloc.h>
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

constexpr int PARAMS_PER_MODEL = 10;
constexpr int MODELS_PER_PROC = 100;

std::string make_program(int models) {
  std::string path = "/tmp/zav_bench_parse_model_" + std::to_string(getpid()) + "_" +
                     std::to_string(models) + ".zav";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("ZAV\n  x : STATIC REAL\n", f);
  for (int m = 0; m < models; m++) {
    if (m % MODELS_PER_PROC == 0) std::fprintf(f, "  PROCEDURE p%d\n", m / MODELS_PER_PROC);
    std::fputs("    MODEL\n", f);
    for (int t = 0; t < PARAMS_PER_MODEL / 2; t++) {
      std::fprintf(f,
                   "      %s PDF NORMAL(x) PARAM mu%d LOW = -10 HIGH = 10 START = 0.5 END\n"
                   "                       PARAM sd%d FORM = EXPADD START = 1.5 END END\n",
                   t == 0 ? " " : "+", t, t);
    }
    std::fputs("    RUN FULL END\n", f);
    if (m % MODELS_PER_PROC == MODELS_PER_PROC - 1 || m == models - 1) std::fputs("  END\n", f);
  }
  std::fputs("END\n", f);
  std::fclose(f);
  return path;
}

struct figures {
  double seconds = -1;
  double bytes = 0;
};

// Parses the file in a child; its time and the heap it added.
figures measure(const std::string& path) {
  int fd[2];
  figures r;
  if (pipe(fd) != 0) return r;
  std::fflush(stdout);  // the child must not write the parent's buffer again
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
    INIT_MATH();
    INIT_GLOBAL_TABLE();
    CREATE_INTERNAL_VARS();
    PARSEONLY = true;
    size_t before = mallinfo2().uordblks;
    auto t0 = std::chrono::steady_clock::now();
    PARSER(MSTRING(path.c_str()));
    figures out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.bytes = double(mallinfo2().uordblks) - double(before);
    if (write(fd[1], &out, sizeof out) != sizeof out) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  if (read(fd[0], &r, sizeof r) != sizeof r) r.seconds = -1;
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return r;
}

}  // namespace

int main() {
  int sizes[2] = {100, 1000};
  figures fig[2];
  for (int i = 0; i < 2; i++) {
    std::string path = make_program(sizes[i]);
    fig[i] = measure(path);
    std::remove(path.c_str());
    double params = double(sizes[i]) * PARAMS_PER_MODEL;
    std::printf("parse_model_%d_models %.4f s, %.2f us/param, %.0f bytes/param\n", sizes[i],
                fig[i].seconds, fig[i].seconds * 1e6 / params, fig[i].bytes / params);
  }
  std::printf("parse_model_ratio_1000_to_100 %.2f x time, %.2f x memory\n",
              fig[0].seconds > 0 ? fig[1].seconds / fig[0].seconds : 0.0,
              fig[0].bytes > 0 ? fig[1].bytes / fig[0].bytes : 0.0);
  return (fig[0].seconds > 0 && fig[1].seconds > 0) ? 0 : 1;
}
