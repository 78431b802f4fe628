// The one routine that ends the program. Every end the program decides
// (fatal, math, string and syntax errors, usage errors, HALT, the inspector's
// exit, the end of the last block) goes through ZAV_END, which runs the end
// hooks (flush every open text file, restore the terminal), flushes standard
// output and exits with the status it is given. Hooks are registered by the
// modules that own what must be flushed or restored, so this lowest layer
// depends on none of them.
#pragma once

using ZAV_END_HOOK = void (*)();

// Registers a hook; hooks run in the reverse order of registration.
void ZAV_AT_END(ZAV_END_HOOK hook);

// Runs the hooks once, flushes standard output and exits with status.
[[noreturn]] void ZAV_END(int status);
