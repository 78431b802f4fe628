// The program's text-file plumbing: the global files (output file, plot script,
// plot data, data file) and the file operations with an I/O test that the
// driver, the source-file stack, the data reader, WRITE/PRINT/READ and the
// gnuplot output use. A failed operation is never fatal by itself: with the
// check flag its I/O result goes to IOERRCHECK, which ends the run with the
// run-time error naming the operation and the file.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/textfile.h"

// The output file (reports, PRINT, calculator values), the plot script, the
// current plot data file and the data file of the DATA statement.
extern TEXT_FILE FOUT;
extern TEXT_FILE FPLO;
extern TEXT_FILE FPLOTDAT;
extern TEXT_FILE FDAT;

// The operation codes of FILE_STUFF (the codes of the matching procedures).
constexpr uint8_t FS_CLOSE = 4;
constexpr uint8_t FS_FLUSH = 17;
constexpr uint8_t FS_OPENAPPEND = 23;
constexpr uint8_t FS_OPENREAD = 24;
constexpr uint8_t FS_OPENWRITE = 25;

// Close (4), flush (17), open for appending (23), reading (24) or writing (25,
// create or truncate) the file under the name; an empty name is standard
// output (writing, appending) or standard input (reading). Other codes do
// nothing. With check set a failure is the run-time error of IOERRCHECK;
// without it a failure passes silently.
void FILE_STUFF(TEXT_FILE& f, std::string_view name, uint8_t code, bool check);

// Writes the text (and a line end) to the file, I/O-tested.
void WRITE_FILE(TEXT_FILE& f, std::string_view s);
void WRITELN_FILE(TEXT_FILE& f, std::string_view s);

// Opens FOUT for writing under the name and makes OUTFILENAME that name. At
// start-up (the driver's opening and the -e/-ex texts) an FOUT already open
// under the same name is kept, so what an -e text wrote is not lost; any other
// open FOUT is closed first.
void DO_OPEN_OUTFILE(std::string_view name, bool at_startup);
