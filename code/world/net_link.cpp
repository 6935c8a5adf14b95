/*
 * Defines the two call tables, whose entries start out null.
 */
#include "world/net_link.h"

ServerLink netlink_ServerCalls;
ClientLink netlink_ClientCalls;
