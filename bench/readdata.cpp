// Data-set reading: a generated file of 1,000,000 rows of 4 numeric fields
// read by a DATA statement (parsed and run as a program would, reports off):
// seconds, MB of file per second, rows per second, and the peak resident
// memory of the process against the 32 MB that the doubles themselves take.
#include "front/init_zav.h"  // before any POSIX header: see init_zav.h on X_OK

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "front/hardware.h"
#include "front/parse.h"
#include "front/parse_data.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"

namespace {

double peak_mb() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) * 1024.0 / 1e6;  // ru_maxrss is in kilobytes on Linux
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

  double before = peak_mb();
  auto t0 = std::chrono::steady_clock::now();
  READDATA(head->D);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double after = peak_mb();
  std::remove(name);
  std::remove(prog.c_str());
  if (CUR_VARS->N_OBS != ROWS) return 2;

  std::printf("readdata_1M_rows_4_cols %.3f s\n", s);
  std::printf("readdata_throughput %.1f MB/s\n", double(bytes) / s / 1e6);
  std::printf("readdata_rows %.2f Mrow/s\n", double(ROWS) / s / 1e6);
  std::printf("readdata_peak_rss %.1f MB\n", after);
  std::printf("readdata_peak_rss_growth %.1f MB (doubles: %.1f MB)\n", after - before,
              double(ROWS) * 4 * 8 / 1e6);
  return 0;
}
