#pragma once

// The gunship's controls, weapons and target lock.

struct Command;

bool heli_HandleInput(const Command& command);
