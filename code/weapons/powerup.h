#pragma once

// Power-ups.

void powerup_FreeDefs();
