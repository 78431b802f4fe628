// The driver: start-up, the command line, the usage text, the header line,
// the prompt for a program file, the hand-over to the parser and the
// shut-down. The entry point (app/main.cpp) calls ZAV_MAIN. The switches the
// command line sets (QUIETMODE, INCLUDEPATH, COMMANDLINEEXE, ARGCOUNT) are
// declared with the settings in front/init_zav.h, where the parser and the
// intrinsics that read them reach them.
#pragma once
#include <string_view>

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
