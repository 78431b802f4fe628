// Data-set reading: a generated file of 1,000,000 rows of 4 numeric fields
// read by a DATA statement (parsed and run as a program would, reports off):
// seconds, MB of file per second, rows per second, and the peak resident
// memory of the process against the 32 MB that the doubles themselves take.
// Beside it, the anchor: data.table's fread with one thread inside R, on a
// copy of the file with the commas made blanks (fread takes one separator),
// when Rscript and data.table are installed. The two are timed in turns,
// three rounds, in this one run; the figures are each one's fastest round,
// with the range. Both are timed in processor seconds (user and system, page
// faults included): on a quiet machine that is the elapsed time of these
// one-thread reads, and on a busy one it is what stays comparable.
#include "front/init_zav.h"  // before any POSIX header: see init_zav.h on X_OK

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/hardware.h"
#include "front/parse.h"
#include "front/parse_data.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

// Processor seconds of this process so far.
double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double peak_mb() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) * 1024.0 / 1e6;  // ru_maxrss is in kilobytes on Linux
}

// One fread of the file inside R, in seconds (the R start-up and the
// library load not counted); negative when R or data.table is missing or
// fails.
double fread_seconds(const std::string& file) {
  const std::string cmd =
      "Rscript -e 'suppressMessages(library(data.table)); f <- commandArgs(TRUE)[1]; "
      "d <- fread(f, nThread = 1, header = FALSE); "
      "tm <- system.time(d <- fread(f, nThread = 1, header = FALSE)); "
      "cat(tm[[\"user.self\"]] + tm[[\"sys.self\"]], nrow(d))' " +
      file + " 2>/dev/null";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  double s = -1;
  long rows = 0;
  if (std::fscanf(p, "%lf %ld", &s, &rows) != 2 || rows != 1000000) s = -1;
  if (pclose(p) != 0) s = -1;
  return s;
}

}  // namespace

int main() {
  const long ROWS = 1000000;
  char name[] = "/tmp/zav_bench_data_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return 1;
  close(fd);
  std::FILE* f = std::fopen(name, "wb");
  for (long i = 0; i < ROWS; i++)
    std::fprintf(f, "%ld %.6f %ld,%.3fe%d\n", i + 1, (i % 1000) * 0.125 + 0.001, i % 97,
                 (i % 13) * 1.5, int(i % 5) - 2);  // exponents without "+"
  long bytes = std::ftell(f);
  std::fclose(f);
  const bool have_r = std::system("command -v Rscript >/dev/null 2>&1") == 0;
  std::string blanks = std::string(name) + ".blanks";
  if (have_r) {
    std::FILE* in = std::fopen(name, "rb");
    std::FILE* out = std::fopen(blanks.c_str(), "wb");
    for (int c; (c = std::getc(in)) != EOF;) std::putc(c == ',' ? ' ' : c, out);
    std::fclose(in);
    std::fclose(out);
  }

  zav_test::start_front_end();
  ACTIVATE(GLOBAL_TABLE);
  FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
  for (const char* s : {"PRINT_COUNTS", "PRINT_BASIC", "PRINT_DATA_STATS"})
    SET_INTERNAL_B(s, false, SPSET(SP_STATIC));
  SET_INTERNAL_S("DATAFILENAME", name, SPSET(SP_STATIC));

  std::string prog = std::string(name) + ".zav";
  f = std::fopen(prog.c_str(), "wb");
  std::fputs("DATA a FIELD 1 b FIELD 2 c FIELD 3 d FIELD 4 END\n", f);
  std::fclose(f);
  PUSHPARSEFILE(MSTRING(prog.c_str()));
  STATEMENT_PTR head = nullptr, tail = nullptr;
  DATA_STATEMENT(head, tail);

  double before = peak_mb(), after = 0;
  std::vector<double> ours, theirs;
  for (int round = 0; round < 3; round++) {
    const double t0 = cpu_seconds();
    READDATA(head->D);
    ours.push_back(cpu_seconds() - t0);
    if (round == 0) after = peak_mb();
    if (CUR_VARS->N_OBS != ROWS) return 2;
    if (have_r) theirs.push_back(fread_seconds(blanks));
  }
  std::remove(name);
  std::remove(prog.c_str());
  if (have_r) std::remove(blanks.c_str());
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  const double s = ours[0];

  if (!have_r)
    std::printf("readdata_1M_rows_4_cols %.3f s  (fread: R not installed)\n", s);
  else if (theirs[0] < 0)
    std::printf("readdata_1M_rows_4_cols %.3f s  (fread: data.table not installed or failed)\n", s);
  else
    std::printf("readdata_1M_rows_4_cols %.3f s  (fread nThread=1 %.3f s, ratio %.2f; ranges %.3f-%.3f "
                "and %.3f-%.3f s)\n",
                s, theirs[0], s / theirs[0], ours[0], ours.back(), theirs[0], theirs.back());
  std::printf("readdata_throughput %.1f MB/s\n", double(bytes) / s / 1e6);
  std::printf("readdata_rows %.2f Mrow/s\n", double(ROWS) / s / 1e6);
  std::printf("readdata_peak_rss %.1f MB\n", after);
  std::printf("readdata_peak_rss_growth %.1f MB (doubles: %.1f MB)\n", after - before,
              double(ROWS) * 4 * 8 / 1e6);
  return 0;
}
