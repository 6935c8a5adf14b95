/*
 * Holds the one table of calls, all null until start-up.
 */
#include "world/sim_link.h"

SimulationLink simlink_Calls;
