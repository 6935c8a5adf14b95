#pragma once

// Evaluates the mission's events.

void trig_RunStartEvents();
void trig_RunEndEvents();
