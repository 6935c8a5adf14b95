#pragma once

// The command map: a screen of six tabs over the running game, worked with the mouse. Closing it leaves everything as
// it is for the next time.

#include "core/files/text_lookup.h"
#include "graphics/brelk/screen_types.h"

struct Screen2D;
struct WorldObject;

enum class MapTab { Map, Players, Team, Plans, Mission, Settings };

enum class MapCursorKind { Pointer, Drag, Placing };

// As of this frame.
struct MapMouse {
    bool justPressed() const { return leftDown && !leftWasDown; }

    GhwPoint position; // Pixels.
    GhwPoint previous;
    bool leftDown = false;
    bool leftWasDown = false;
    bool rightDown = false;
};

struct MapScrollPositions {
    int players = 0; // The team tab's too.
    int plans = 0;
    int sendList = 0;
    int briefing = 0;
    int settings = 0;
};

struct CommandMapState {
    MapTab tab = MapTab::Map;
    WorldObject* selected = nullptr;
    bool sendListOpen = false;
    MapScrollPositions scroll;
    MapMouse mouse;
    MapCursorKind cursor = MapCursorKind::Pointer;
};

extern CommandMapState cmap_State;

// At a mission's start and end.
void cmap_Init();
void cmap_Free();

void cmap_SetTab(MapTab tab);

// Draws the open map, and acts on what the mouse has done since the last frame.
void cmap_RunFrame(const Screen2D& screen);

inline const char* cmap_Text(std::string_view key)
{
    return text_Get("Cmap", key);
}

// One of the map's built-in words, unless the game's texts replace it.
inline const char* cmap_Word(const char* word)
{
    return text_GetDefault("Cmap", word, word);
}
