#pragma once

// What follows a won mission. A gunship is flown off, turned round and sent past the camera; then, out of a white
// screen, the tally counts up. cine_StartEpilogue begins it.

// One step for each tick of the cinematic.
void epilog_Update();
