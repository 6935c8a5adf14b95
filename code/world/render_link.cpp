/*
 * Defines the one table of drawing calls, its pointers null at first.
 */
#include "world/render_link.h"

RenderLink renderlink_Calls;
