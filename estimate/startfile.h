// startfile: the start file of a model run, read and written in one place.
// The model runner (estimate/modellib.cpp) names it (STARTNAME) and reads
// it into the start values before the range check; the stop test of the
// optimisers (estimate/hills.cpp) rewrites it with the current point at
// every iteration. One line per free parameter, in free-parameter order.
#pragma once
#include <cstdint>

#include "estimate/estimate.h"
#include "platform/textfile.h"
#include "platform/mstring.h"

// The start file of the run being solved: its name and its text file.
extern MSTRING STARTNAME;
extern TEXT_FILE FSTART;

// The start-file text of one value: a blank or a minus sign, one digit, a
// point, 16 digits, "E", the exponent's sign and three digits, so the value
// reads back as the same double.
MSTRING start_file_real(double x);

// Reads STARTNAME into the first N start values: one number per line, text
// after it ignored, empty lines passed over; a missing file or missing lines
// leave the start values as they are. A line that holds no number ends the
// program as a read fault; a line longer than 255 characters is an error
// naming the file and the line.
void read_start_file(int32_t N, NP_PWORK_ARRAY START);

// Creates STARTNAME anew with the current values of M's N free parameters.
void write_start_file(int32_t N, MODEL_PTR M);
