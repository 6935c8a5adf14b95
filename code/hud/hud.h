#pragma once

// The heads-up display.

bool hud_Draw();
