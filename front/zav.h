// The driver: start-up, the command line, the usage text, the header line,
// the prompt for a program file, the hand-over to the parser and the
// shut-down. The entry point (front/main.cpp) calls ZAV_MAIN. The switches
// below are set only by the command line; the parser reads COMMANDLINEEXE
// and INCLUDEPATH, the intrinsics read ARGCOUNT.
#pragma once
#include <cstdint>
#include <string_view>

#include "numeric/mstring.h"

extern bool QUIETMODE;           // -q: no header line
extern MSTRING INCLUDEPATH;      // -I: directories searched for program and INCLUDE files
// Both are 32 bits wide, so a program is handed every one of its arguments.
extern int32_t COMMANDLINEEXE;   // the argument the scanner reads as program text; 0: files
extern int32_t ARGCOUNT;         // program arguments after the program file's name

// The whole run: INIT_HARDWARE, INITIALIZE, READCONFIG, CLEANUP,
// DEINIT_HARDWARE; returns the exit status (0).
int ZAV_MAIN(int argc, char** argv);

void INITIALIZE();
void DO_COMMANDLINE();
void READCONFIG();
void CLEANUP();

// Blank line, "Error: " + message, blank line, the usage text; ends the
// program with status 1 (an error).
[[noreturn]] void USAGE(std::string_view message);
