// The command-line help (-h, -H). The driver calls ZAVHELP once per keyword.
#pragma once
#include <string_view>

// Prints the help for one keyword (partial: match within words, for -H) and
// flushes standard output.
void ZAVHELP(std::string_view keyword, bool partial);
