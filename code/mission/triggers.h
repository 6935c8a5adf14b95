#pragma once

// Runs the mission's events. Only the host does.

#include "world/trigger_tables.h"

// Every 16 pumps: a quarter of the events, so that each is updated every 64.
void trig_UpdateSlice();

void trig_RunStartEvents();
void trig_RunEndEvents();
void trig_UpdateEvent(TrigEvent& event);

// A test of one of the player's actions toggles its bit in `actionsLeft`, which firing then makes the real word.
bool trig_EvalCondition(const TrigCondition& condition, std::uint32_t& actionsLeft);

void trig_ExecuteAction(const TrigAction& action);

// At every target marker of that number, the effect that the marker names.
void trig_SpawnMarkerEffects(int markerNumber);
