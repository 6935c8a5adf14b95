#pragma once

// Evaluates the mission's events.

void trig_RunStartEvents();
void trig_RunEndEvents();

// Evaluates the next quarter of the events.
void trig_UpdateSlice();
