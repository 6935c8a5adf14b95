/*
 * Runs seven registration functions in a fixed order, with no result to check; a new floor's table
 * needs its own call here.
 */
#include "app/floor_links.h"

#include "characters/behaviour_rows.h"
#include "characters/world_calls.h"
#include "effects/world_calls.h"
#include "mission/world_calls.h"
#include "net/world_calls.h"
#include "render/world_calls.h"
#include "weapons/world_calls.h"

void main_ConnectFloors()
{
    behaviour_RegisterRows();
    characters_ConnectWorld();
    effects_ConnectWorld();
    weapons_ConnectWorld();
    render_ConnectWorld();
    net_ConnectWorld();
    mission_ConnectWorld();
}
