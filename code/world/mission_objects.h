#pragma once

// The steps of making a mission's objects that only the mission reader takes.

// Frees every unit state and link id.
void mission_ResetObjectSetUp();

// Appends the turrets and other parts that the items read so far bring with them.
void mission_CreateSubItems();
