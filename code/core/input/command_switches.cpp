/*
 * Holds the one set of switches, starting from the defaults of CommandSwitches.
 */
#include "core/input/command_switches.h"

CommandSwitches cmd_Switches;
