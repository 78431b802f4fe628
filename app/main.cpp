// The program's entry point; the driver (app/zav) does the work.
#include "app/zav.h"

int main(int argc, char** argv) { return ZAV_MAIN(argc, argv); }
