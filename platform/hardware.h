// The operating-system layer: the only place where the program reaches the
// operating system (files and directories, name parts and path search, the
// environment, the clock, the console keyboard, running another program,
// process ids, the command-line arguments and the texts of I/O error codes).
// Every operation is a thin POSIX wrapper with a fixed answer for every
// failure, so callers never see an operating-system error. It also fixes the
// platform's names at start-up, makes the start-file names of the model runner
// and installs the floating-point traps with their fault handler.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/textfile.h"
#include "platform/mstring.h"

// Platform values, set by INIT_HARDWARE.
extern MSTRING OS;           // "Linux": the value of SYSTEM
extern char OSSEP;           // '/': the path separator
extern MSTRING COMPILER;     // the toolchain's short name, for the header line
extern MSTRING GNUPLOTNAME;  // "gnuplot": the default of the setting GNUPLOT
extern bool USERDEBUG;       // the inspector's single-step request
// The two settings this layer reads, stored here so that it needs nothing
// above it (front/init_zav.h declares them with the other settings, whose
// predefined symbols BATCHMODE and DEBUG_EXEC are bound to this storage).
extern bool BATCHMODE;       // no key polling (IS_KEYPRESSED false at once)
extern bool DEBUG_X;         // DOCOMMAND traces each command it runs
constexpr int32_t PARALLEL_OS = 0;  // no child processes of the program's own

// Files and directories.
bool EXISTS(std::string_view name);     // a readable file; a directory is false
bool DIREXISTS(std::string_view name);  // by stat; the directory is not changed
int32_t FILESIZEZAV(std::string_view name);  // 0 when unreadable; clamped to 2^31-1
int32_t GETFILEATTR(std::string_view name);  // the mode bits; -1 when the query fails
void GETFILETIME(std::string_view name, uint16_t& y, uint16_t& mo, uint16_t& d, uint16_t& h,
                 uint16_t& mi, uint16_t& s);  // modification time (local); zeros on failure
MSTRING GETFILEBNAME(std::string_view n);  // the name with its extension
MSTRING GETFILEDRIVE(std::string_view n);  // always '' (no drives here)
MSTRING GETFILEEXT(std::string_view n);    // the extension with its dot
MSTRING GETFILEPATH(std::string_view n);   // the directory with its trailing '/'
MSTRING FEXPANDZAV(std::string_view name);  // the full path (no link resolution)
MSTRING GETDIRZAV();                        // the current directory
// The full path of name, searched first relative to the current directory
// and then in each directory of the ':'-separated list; '' when not found.
MSTRING ZAV_FSEARCH(std::string_view name, std::string_view dirlist);
// The same search; the path as found, or name unchanged when not found.
MSTRING FINDBYPATH(std::string_view name, std::string_view path);
// One directory search at a time: the first/next name (without directory)
// matching the wildcard pattern; '' when none is left. attr is accepted and
// not used (the platform has no attribute mask).
MSTRING ZAV_FINDFIRST(std::string_view pattern, int32_t attr);
MSTRING ZAV_FINDNEXT();
void ZAV_FINDQUIT();
bool EOFZAV(TEXT_FILE& f);  // end of file; true also when the test fails

// Environment and console.
MSTRING GETENVZAV(std::string_view name);  // '' when unset
uint16_t ENVCOUNTZAV();
MSTRING ENVSTRZAV(int32_t i);  // the i-th "name=value", from 1; '' out of range
void READALINE(MSTRING& s);    // one line of standard input (255 characters kept)
char ZAVGETCHAR();             // waits for one key (no terminal: the next input character)
void INIT_KBCATCH();           // start key polling on the terminal
void DEINIT_KBCATCH();         // stop it and restore the terminal
bool IS_KEYPRESSED();          // see hardware.cpp; false at once in batch mode

// Clock. GETDATETIMEZAV reads the clock once for both.
void GETDATEZAV(uint16_t& y, uint16_t& m, uint16_t& d);
void GETTIMEZAV(uint16_t& h, uint16_t& m, uint16_t& s, uint16_t& hs);
void GETDATETIMEZAV(uint16_t& y, uint16_t& mo, uint16_t& d, uint16_t& h, uint16_t& mi,
                    uint16_t& s, uint16_t& hs);
// NOW, the seconds since day 0 of the calendar, is numeric/mathlib.h's.
int32_t CLOCKSEED();
void ZAV_SLEEP(int32_t ms);
double OSVERSION();  // major + minor of the kernel release

// Memory. Room of bytes for a large array: old's block grown (its contents
// kept), or a new one where old is nil. From huge_from bytes on (2 MB at
// the least), a new block starts on a 2 MB boundary and the block asks for
// 2 MB pages, so that writing it meets one new page per 2 MB rather than
// one per 4 KB: on a virtual machine a page met costs some microseconds
// (where the system has no such pages, nothing changes). A 2 MB page is
// memory as soon as one byte of it is written: room that may stay unwritten
// asks for them only from a larger size. It is the C library's block
// (realloc and free take it); nil where there is no memory.
void* LARGE_ROOM(void* old, size_t bytes, size_t huge_from);

// Processes and commands.
// Runs command with the parameter string split into words (quotes group,
// no shell) and waits: 0 when it ran, 2 when it was not found, else the
// error code of starting it. An empty command runs COMSPEC or /bin/sh.
uint16_t DOCOMMAND(std::string_view command, std::string_view params);
int32_t ZAV_GETPID();
int32_t ZAV_GETPPID();
int32_t GETMAXCHILDREN();  // 1
int32_t ZAV_FORK();        // 0: no process is made
int32_t ZAV_WAITPID(int32_t pid, int32_t& status, int32_t options);  // -1
MSTRING ZAV_GETLINUXERRORSTR();  // "Unknown error"

// The command-line arguments (argument 0 is the program's name), recorded by
// the entry point.
void SET_PARAMS(int argc, char** argv);
int32_t PARAMCOUNT();          // the number of arguments after the program's name
MSTRING PARAMSTR(int32_t i);   // argument i; '' out of range
std::string_view PARAMTEXT(int32_t i);  // argument i whole (not cut at 255); '' out of range

// Errors and start file.
MSTRING ERROR_STR(int32_t code);
MSTRING GETSTARTNAME(std::string_view fname, int32_t run, int32_t model);

// Life cycle.
void INIT_HARDWARE();
void DEINIT_HARDWARE();

// Floating-point traps and run-time faults. ZAV_INIT_TRAPS enables the traps
// for invalid operation, division by zero and overflow and installs the
// handler; a trapped fault writes one line naming it to standard error,
// flushes the open files and ends the program with status ZAV_FAULT_STATUS.
// ZAV_RUNFAULT ends the program the same way for faults found by a test
// (integer division by zero, the smallest integer divided by -1).
enum ZAV_FAULT : uint8_t {
  FAULT_FP_DIVZERO, FAULT_FP_INVALID, FAULT_FP_OVERFLOW, FAULT_FP_OTHER,
  FAULT_INT_DIVZERO, FAULT_INT_OVERFLOW, FAULT_NO_MEMORY, FAULT_STACK_OVERFLOW
};
constexpr int ZAV_FAULT_STATUS = 70;
void ZAV_INIT_TRAPS();
[[noreturn]] void ZAV_RUNFAULT(ZAV_FAULT fault);
// The context of a model run, for the line that follows a floating-point
// fault met while the run evaluates its likelihood: the model and run
// numbers and the free parameters (entries 1..N of NAMES and VALUES; the
// values are read from their storage when the fault comes). OWNER is the
// process that set it: a PDATA worker, a copy of that process, writes no
// context of its own (its parent does, after replaying the worker's fault).
struct ZAV_RUN_NAME {
  const char* S;
  uint32_t LEN;
};
struct ZAV_RUN_CONTEXT {
  int32_t MODEL;
  int32_t RUN;
  int32_t N;
  const ZAV_RUN_NAME* NAMES;
  double* const* VALUES;
  int32_t OWNER;
};
// Makes ctx the current context (nil: none) and returns the one it replaces.
// Set once per run, not per evaluation.
ZAV_RUN_CONTEXT* ZAV_SET_RUN_CONTEXT(ZAV_RUN_CONTEXT* ctx);
// Called by MATHERROR after its own line: the current run's context line on
// standard output (the model, the run and the parameter values); nothing
// before ZAV_INIT_TRAPS or while no run of this process is in progress.
void ZAV_MATH_RUN_CONTEXT();
// Ends the program after a PDATA worker's run-time fault whose message
// (text, already replayed on standard error) the parent holds: a
// floating-point fault is followed by the current run's context line, as
// the fault in this process would be; status ZAV_FAULT_STATUS.
[[noreturn]] void ZAV_REPLAYED_FAULT_END(std::string_view text);
// Ends the program the same way after a failed write of the file ('' is
// standard output), naming it and the system's reason err (an errno).
[[noreturn]] void ZAV_WRITEFAULT(std::string_view file, int err);
