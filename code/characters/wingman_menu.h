#pragma once

// The menu of orders for the wingman.

int wingman_LoadDefs();
bool wingman_DrawMenu();
