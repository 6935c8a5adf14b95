#pragma once

// Timed markers in the world.

void marker_Init();
