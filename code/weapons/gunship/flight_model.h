#pragma once

// The gunship's flight.

void heli_LoadControlConfig();
