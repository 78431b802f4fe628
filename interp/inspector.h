// The solver inspector: the console dialogue that a key press opens while a
// long search runs (the optimisers, the variance and confidence-limit
// searches, the quantile search and FINDZERO). Each search calls key_poll or
// poll_inspector between iterations; when a key waits (or a single step was
// asked for), INSPECTOR opens with a line saying where the search stands,
// returns when the user resumes, and may end the program.
#pragma once
#include <string_view>
#include <type_traits>

void INSPECTOR(std::string_view MSG);

// The keyboard poll of the searches. IS_KEYPRESSED reads the terminal, so it
// is asked at most every few milliseconds (a coarse clock reading is cheap);
// a pending single-step request is answered at every poll. True when the
// inspector is to open; the answer is also the single-step request
// (USERDEBUG).
bool key_poll();

// One poll between iterations: on a key the inspector opens with the line
// WHERE, a text or a function that builds it (called only then).
inline void poll_inspector(std::string_view WHERE) {
  if (key_poll()) INSPECTOR(WHERE);
}
template <class WHERE>
  requires std::is_invocable_v<WHERE>
inline void poll_inspector(WHERE where) {
  if (key_poll()) INSPECTOR(where().view());
}
