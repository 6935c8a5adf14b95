/*
 * Holds the one shared set of switches, all off at first.
 */
#include "core/settings/switches.h"

Switches main_Switches;
