// The console's writer hook and the warning line (see console.h). Callers:
// every layer; platform/textfile installs the writer.
#include "platform/console.h"

#include <cstdio>

#include "platform/mstring.h"

namespace {

constexpr int IO_WRITE_ERROR = 101;

// Until the text files install theirs: both routes straight to standard
// output.
int direct_writer(console_route to, std::string_view s, bool line_end) {
  if (to == CONSOLE_FLUSH) return std::fflush(stdout) == 0 ? 0 : IO_WRITE_ERROR;
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), stdout) != s.size()) return IO_WRITE_ERROR;
  if (line_end && std::putc('\n', stdout) == EOF) return IO_WRITE_ERROR;
  return 0;
}

console_writer_fn console_writer = direct_writer;

}  // namespace

void set_console_writer(console_writer_fn writer) { console_writer = writer ? writer : direct_writer; }

int console_put(console_route to, std::string_view s, bool line_end) {
  return console_writer(to, s, line_end);
}

int warning_line(std::string_view text, console_route to) {
  // One text of at most 255 characters, prefix included, as the warnings
  // built as one text have always been cut.
  MSTRING line(WARNING_PREFIX);
  line += text;
  return console_put(to, line.view(), true);
}
