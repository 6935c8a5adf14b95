/*
 * Defines the main loop's flags, which start as zero and false.
 */
#include "world/main_loop_flags.h"

MainLoopFlags state_Loop;
