// The ending routine and its hook list (see zavend.h).
#include "numeric/zavend.h"

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int MAX_HOOKS = 16;
ZAV_END_HOOK hooks[MAX_HOOKS];
int n_hooks = 0;
bool ending = false;
}  // namespace

void ZAV_AT_END(ZAV_END_HOOK hook) {
  for (int i = 0; i < n_hooks; ++i)
    if (hooks[i] == hook) return;
  if (n_hooks < MAX_HOOKS) hooks[n_hooks++] = hook;
}

void ZAV_END(int status) {
  // A hook that fails and ends the program again must not run the hooks twice.
  if (!ending) {
    ending = true;
    for (int i = n_hooks - 1; i >= 0; --i) hooks[i]();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}
