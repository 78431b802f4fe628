// The command-line help. The help texts are not built yet: until they are,
// ZAVHELP says so plainly, once per call.
#include "help/help.h"

#include <cstdio>

// unfinished: the help system (dispatcher, statement texts, element and
// distribution printers) comes in a later issue.
void ZAVHELP(std::string_view keyword, bool partial) {
  (void)keyword;
  (void)partial;
  std::fputs("Help is not available yet.\n", stdout);
  std::fflush(stdout);
}
