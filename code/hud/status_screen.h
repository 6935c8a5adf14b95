#pragma once

// What a host sees in place of the world: its seats, the score and some counters.

// Draws and presents a whole frame, at most once in 15 pumps.
void server_DrawStatus();

void server_DrawScoreLines();
