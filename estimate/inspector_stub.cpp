// The solver inspector's stand-in: the searches that poll the keyboard call
// it already, and it resumes at once (as the dialogue's Resume key does,
// clearing the single-step flag) until the dialogue itself is built.
// unfinished: the dialogue (menu, pick, change, search, exit) replaces this
// file; keys are only ever seen while a MODEL statement runs.
#include "estimate/inspector.h"

#include "front/hardware.h"

void INSPECTOR(std::string_view MSG) {
  (void)MSG;
  USERDEBUG = false;
}
