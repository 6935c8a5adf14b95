#pragma once

// The command map screen and its tabs.

enum class MapTab { Map = 0, Mission = 4 };

void cmap_Init();
void cmap_Free();
void cmap_SetTab(MapTab tab);
