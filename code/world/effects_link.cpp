/*
 * Defines the shared call table, whose pointers all start out null.
 */
#include "world/effects_link.h"

EffectsLink fxlink_Calls;
