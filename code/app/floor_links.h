#pragma once

// The lower floors of the game call up through tables that the floors above them fill in. This fills them all; the
// program runs it first thing, before any object, item or model exists.

void main_ConnectFloors();
