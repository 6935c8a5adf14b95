#pragma once

// The wash of rotors.

void windzone_Tick();

void windzone_Clear();
