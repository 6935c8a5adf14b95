/*
 * Holds the one session record that the whole process shares.
 */
#include "world/session.h"

Session net_Session;
