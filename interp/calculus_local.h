// What the two files of the calculus module share: the number texts of the
// summary and warning lines. Not for other modules; their lines go through
// console_line and warning_line (platform/console.h).
// Everything here runs only when a line is written (a warning, or DEBUG_INT),
// never per evaluation.
#pragma once
#include <cstdint>
#include <string>

// x in fixed notation with d decimals, right-aligned in at least w
// characters (the w:d of the summary lines).
std::string calc_fixed(double x, int w, int d);
// x in the default notation of a real: 22 characters, a blank or a minus,
// one digit, a point, 14 digits, "E", the exponent's sign and three digits.
std::string calc_default(double x);
// n with no leading blanks, or right-aligned in at least w characters.
std::string calc_int(int64_t n, int w = 0);
