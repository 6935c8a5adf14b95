#pragma once

// The command map's buttons, scroll bars, lists and texts. They are placed on the virtual screen, and keep their
// rectangles in pixels.

#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/hud2d.h"

#include <span>

struct MapMouse;
struct WorldObject;

constexpr std::uint32_t kMapBright = 0x00FF00;
constexpr std::uint32_t kMapText = 0x009600;
constexpr std::uint32_t kMapDim = 0x004B00;

// Each is a strip of four cells: off and on, then the same two under the mouse.
enum class MapImage { None, Up, Down, Tick, Cross, Place, MapMode, Recentre, ZoomIn, ZoomOut };

enum class ButtonFlag : std::uint32_t {
    Label = 0x1,
    Image = 0x4,
    Centred = 0x20,
    RightAligned = 0x40,
    NoFrame = 0x80,
    Disabled = 0x100,
    ColourByValue = 0x200,
    Repeats = 0x400, // Is pressed again in every frame while it is held.
};

// Buttons are removed a group at a time.
enum class ButtonGroup { Tab, Armoury, Panel, Orders, Scrollbars, Tabs };

struct CmapButton {
    FixedText<32> label;
    void (*press)(int index) = nullptr;
    int index = 0;
    ButtonGroup group = ButtonGroup::Tab;
    int value = 0;
    Flags<ButtonFlag> flags = ButtonFlag::Label;
    MapImage image = MapImage::None; // Shown with the flag Image.
    void (*hover)() = nullptr;
    GhwRect rect;
    bool used = false;
};

void cmap_LoadImages();
void cmap_FreeImages();

// Removes every button and scroll bar.
void cmap_ResetWidgets();

// A width of 0 fits the label, and makes a button with only an image square. Null when there is no room.
CmapButton* cmap_AddButton(const Screen2D& screen, GhwPoint corner, int width, const CmapButton& description);

// In pixels; 0 leaves that size as it is.
void cmap_SetButtonSize(CmapButton& button, int width, int height);

// Free records among them.
std::span<CmapButton> cmap_Buttons();
bool cmap_HasButtons(ButtonGroup group);
void cmap_RemoveButtons(ButtonGroup group);
void cmap_DrawButtons(const Screen2D& screen);
void cmap_HandleMouse(const MapMouse& mouse);

struct CmapScrollbar {
    int* position = nullptr; // The first line that shows.
    int total = 0;
    int visible = 0;
    GhwRect track;
    std::array<CmapButton*, 5> parts{}; // From the up arrow down.
};

// Null when there is no room.
CmapScrollbar* cmap_AddScrollbar(const Screen2D& screen, GhwPoint top, int bottom, int& position, int total,
                                 int visible);
void cmap_LayoutScrollbar(CmapScrollbar& bar);
std::span<CmapScrollbar> cmap_Scrollbars();
void cmap_RemoveScrollbars();
void cmap_DrawScrollbars(const Screen2D& screen);

struct CmapListRow {
    FixedText<32> label;
    GhwRect rect;
    WorldObject* object = nullptr; // Null in the rows that pad the list.
};

using CmapList = std::array<CmapListRow, 32>;

struct CharacterFilter {
    bool playersOnly = false;
    bool ownTeamOnly = false;
    bool withPlayer = true;
};

// Returns how many rows hold a character.
int cmap_BuildCharacterList(CmapList& rows, const Screen2D& screen, GhwPoint corner, GhwSize rowSize, int skip,
                            CharacterFilter filter);

bool cmap_Contains(const GhwRect& rect, GhwPoint point);
GhwPoint cmap_ToPixels(const Screen2D& screen, GhwPoint point);
GhwRect cmap_ToPixels(const Screen2D& screen, const GhwRect& rect);

void cmap_DrawLabel(int x, int y, std::string_view text, Hud2dAlign align = Hud2dAlign::Left);

// At a pixel.
void cmap_DrawShadowedText(int x, int y, std::string_view text, std::uint32_t colour,
                           Hud2dAlign align = Hud2dAlign::Left);

enum class LineBreaks { AtBlanks, Anywhere };

// A tilde ends a line too. Returns the number of lines in the whole text.
int cmap_DrawWrappedText(const Screen2D& screen, std::string_view text, const GhwRect& area, int skip,
                         LineBreaks breaks);
