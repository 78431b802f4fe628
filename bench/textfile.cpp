// Text-file reading: characters per second through the data reader's pattern
// (end-of-file test, character, end-of-line test for every character) and
// lines per second through TF_READ_LINE (the source reader), over a 20 MB
// file of numeric fields; and characters written per second through TF_WRITE.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/textfile.h"

int main() {
  char name[] = "/tmp/zav_bench_tf_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return 1;
  close(fd);
  const int LINES = 400000;
  const std::string row = "12.5, 7, 1.25e-3, 99, 0.5, 1000, 3.75, 42, -8.0, 6\n";  // 51 bytes
  using clock = std::chrono::steady_clock;

  TEXT_FILE w{};
  TF_ASSIGN_OPEN(w, name, TF_OPEN_WRITE);
  auto t0 = clock::now();
  for (int i = 0; i < LINES; ++i) TF_WRITE(w, row);
  TF_CLOSE(w);
  double ws = std::chrono::duration<double>(clock::now() - t0).count();
  double bytes = double(LINES) * row.size();

  TEXT_FILE f{};
  TF_ASSIGN_OPEN(f, name, TF_OPEN_READ);
  long chars = 0, eolns = 0;
  t0 = clock::now();
  while (!TF_EOF(f)) {
    if (TF_EOLN(f)) ++eolns;
    TF_READ_CHAR(f);
    ++chars;
  }
  double rs = std::chrono::duration<double>(clock::now() - t0).count();
  TF_CLOSE(f);

  TF_ASSIGN_OPEN(f, name, TF_OPEN_READ);
  long lines = 0;
  MSTRING line;
  t0 = clock::now();
  while (!TF_EOF(f)) {
    TF_READ_LINE(f, line);
    ++lines;
  }
  double ls = std::chrono::duration<double>(clock::now() - t0).count();
  TF_CLOSE(f);
  std::remove(name);
  if (chars != long(bytes) || eolns != LINES || lines != LINES) return 2;

  std::printf("textfile_read_chars %.1f Mchar/s\n", chars / rs / 1e6);
  std::printf("textfile_read_ns_per_char %.2f ns\n", rs / chars * 1e9);
  std::printf("textfile_read_lines %.2f Mline/s\n", lines / ls / 1e6);
  std::printf("textfile_write %.1f MB/s\n", bytes / ws / 1e6);
  return 0;
}
