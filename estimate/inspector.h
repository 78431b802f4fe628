// The solver inspector: the console dialogue that a key press opens while a
// long search runs (the optimisers, the variance and confidence-limit
// searches, the quantile search and FINDZERO). Each search polls
// IS_KEYPRESSED (front/hardware.h) between iterations, stores the answer in
// USERDEBUG and, when it is true, calls INSPECTOR with a line saying where
// it stands; INSPECTOR returns when the user resumes and may end the program.
#pragma once
#include <string_view>

void INSPECTOR(std::string_view MSG);
