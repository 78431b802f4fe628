// Text files of the program: the record behind every FILE value of the
// language, the output file, the plot files, the data file, the source-file
// stack and the two standard files. A record is read a character at a time
// with end-of-line and end-of-file tests, or written, and every operation
// answers with an I/O result code (0 = done; the codes of ERROR_STR in
// platform/hardware.h otherwise) instead of failing: the callers decide whether a
// failure is an error (FILE_STUFF in interp/files.h tests it through
// IOERRCHECK).
//
// Line ends: a line feed, a carriage return followed by a line feed, or a lone
// carriage return each end one line, so files written on any platform read as
// the same lines. An empty name binds a record to standard input (reading) or
// standard output (writing, appending); such a record shares the C stream of
// that file with everything else the program writes there or reads from
// there, so output keeps its order and closing it never closes the stream.
//
// The console's lines and warnings (platform/console.h) are written by this
// module's writer, installed when the program starts: through OUTPUT, or
// straight to standard output with a failed write kept for the shut-down as
// a failed TF_WRITE's is.
//
// A zero-filled record is a valid closed record, as symbol storage starts
// zero-filled. Nothing here allocates except what an open makes (the C
// stream and its entry in the list of output streams).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/mstring.h"

// How a record is open.
enum TF_MODE : uint8_t { TF_CLOSED = 0, TF_READING = 1, TF_WRITING = 2 };

// Which standard stream a record is bound to, if any.
enum TF_STD : uint8_t { TF_STD_NONE = 0, TF_STD_IN = 1, TF_STD_OUT = 2 };

// How to open: read, create or truncate, append.
enum TF_OPEN : uint8_t { TF_OPEN_READ = 1, TF_OPEN_WRITE = 2, TF_OPEN_APPEND = 3 };

struct TEXT_FILE {
  void* STREAM;    // the C stream (FILE*) of a named open file; nil otherwise
  TF_MODE MODE;
  TF_STD STD;      // bound to standard input or output: the stream is not ours
  uint16_t LOOK;   // a named file's look-ahead character + 1; 0 when none
  MSTRING NAME;    // the name it was bound to ('' for the standard files)
  bool WAITS;      // a named pipe, device or socket: a read may wait for data
};
using FILE_PTR = TEXT_FILE*;

// The two standard files, always open: INPUT reads standard input, OUTPUT
// writes standard output (the FINPUT and FOUTPUT symbols share them).
extern TEXT_FILE INPUT;
extern TEXT_FILE OUTPUT;

// The character that reading at end of file yields (the scanner takes it as a
// blank).
constexpr char TF_EOF_CHAR = 26;

// Opening and closing. An open of a record that is already open closes it
// first. Opening a directory for reading fails with code 5.
//
// Two programs never write one file at once: a regular file open for
// writing is held by an advisory lock (flock) from its open to its close,
// one open for appending by a shared one, so appenders may share a file but
// none writes where another program writes it whole. An open for writing or
// appending that meets another process's lock fails with TF_IO_LOCKED
// before it changes the file (a write truncates only once it holds the
// lock); one program opening a file it writes already is not stopped.
// Reading takes no lock. Devices and pipes (/dev/null, a FIFO) are never
// locked. An appended regular file is written in whole lines only, each
// batch by one write on its O_APPEND descriptor, so the lines of programs
// appending to one file at once never tear; an unfinished last line is
// written by a flush, the close or the program's end. An open that waits (a FIFO without its other end) and a read that
// waits for a pipe's or device's data end on an end signal, as a poll does;
// so does every long read (one poll of the end flag per buffer refill).
int TF_ASSIGN_OPEN(TEXT_FILE& f, std::string_view name, TF_OPEN how);
int TF_CLOSE(TEXT_FILE& f);   // 103 when not open; standard streams are flushed only
int TF_FLUSH(TEXT_FILE& f);   // 103 when not open, 105 when open for reading
bool TF_IS_OPEN(const TEXT_FILE& f);
// The I/O code of an open that meets another process's lock.
constexpr int TF_IO_LOCKED = 32;

// Writing: 103 when not open, 105 when open for reading, 101 on a failed write.
int TF_WRITE(TEXT_FILE& f, std::string_view s);
int TF_WRITELN(TEXT_FILE& f, std::string_view s = std::string_view());

// Reading. Each reader stores its I/O result in *err when err is given (103
// not open, 104 not open for reading, 100 a failed read).
// TF_EOF: no character is left (true also when the test itself fails).
bool TF_EOF(TEXT_FILE& f, int* err = nullptr);
// TF_EOLN: the next character ends a line, or the file is at its end.
bool TF_EOLN(TEXT_FILE& f, int* err = nullptr);
// TF_READ_CHAR: the next character; a line end yields line feed (a CR LF pair
// is consumed whole; a lone CR yields CR); at end of file TF_EOF_CHAR.
char TF_READ_CHAR(TEXT_FILE& f, int* err = nullptr);
// TF_READLN: skips the rest of the line and its line end.
void TF_READLN(TEXT_FILE& f, int* err = nullptr);
// TF_READ_LINE_PART: at most cap characters of the rest of the line into buf
// (their count in n); true when the line has ended (its line end, or the end
// of the file, is consumed), false when more of the line follows.
bool TF_READ_LINE_PART(TEXT_FILE& f, char* buf, int cap, int& n, int* err = nullptr);
// TF_READ_LINE: the rest of the line (its first 255 characters are kept; the
// rest is read and dropped) and its line end is consumed.
void TF_READ_LINE(TEXT_FILE& f, MSTRING& line, int* err = nullptr);

// TF_READ_BLOCK: up to cap characters as they are in the file (line ends
// included, unconverted) into buf; the count, 0 at end of file. A regular
// file fills the block; a pipe or device gives what one read gives, waited
// for so that an end signal ends the wait. The data reader's fill.
size_t TF_READ_BLOCK(TEXT_FILE& f, char* buf, size_t cap, int* err = nullptr);

// Flushes every open output stream, the standard output last. A stream that
// fails (now or at any unchecked write before) ends the program through
// ZAV_WRITEFAULT naming it, unless the program's own I/O check has already
// reported that failure (the end hook and every mid-run flush use it).
void TF_FLUSH_ALL();
// The same without any test, for the fault paths that are ending already.
void TF_FLUSH_ALL_QUIET();
// The program's I/O check has reported the last failed write: the shut-down
// does not report that stream again.
void TF_NOTE_REPORTED();
// The system's reason (errno) of the last failed write or close.
int TF_LAST_WRITE_ERRNO();
