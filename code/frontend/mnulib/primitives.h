#pragma once

// What menus are made of: one record for each block of the menu files, kept in a registry of its kind and found by
// name. Positions and sizes are in the pixels of an 800 x 600 layout, and those of a window's children count from its
// corner. Records name each other; a pointer beside a name is bound on first use.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "core/input/mouse.h"
#include "frontend/mnulib/registry.h"

#include <optional>
#include <span>
#include <string>

class GFont;
class GImage;
struct MenuButton;
struct MenuImage;
struct MenuScreenItem;
struct MenuScrollbar;

using MenuName = FixedText<32>;
using MenuFileName = FixedText<16>;
using MenuSoundName = FixedText<24>;

struct MenuPoint {
    int x = 0;
    int y = 0;
};

// The right and bottom edges lie outside.
struct MenuRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(MenuPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

struct MenuBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Also the cell of a button's picture that shows the state.
enum class MenuState { Normal = 0, Lit = 1, Pressed = 2, Disabled = 3 };

// A button's callback gets its table row's parameter when the button is activated, and kMenuRefresh whenever the button
// is drawn or its screen is set up. It then updates the button, and answers whether the button counts as on.
constexpr int kMenuRefresh = 0;
using MenuButtonCallback = bool (*)(MenuButton& button, int parameter);

// A scroll bar's callback hears of its position, or gets kMenuAskItemCount and answers how much there is to scroll
// over.
constexpr int kMenuAskItemCount = -1;
using MenuScrollCallback = int (*)(MenuScrollbar& scrollbar, int position);

using MenuScreenCallback = void (*)(const MenuScreenItem& item);
using MenuAction = void (*)();

// One drawing of an image that a callback draws. The callback may change the rectangle.
struct MenuImageView {
    bool isCursor = false;
    bool pointerInside = false;
    Flags<MouseButton> buttons;
    MenuRect screenRect;
};

using MenuImageInitCallback = void (*)(MenuImage& image, std::string_view fileName, std::span<const std::string> data);
using MenuImageRenderCallback = void (*)(MenuImage& image, MenuImageView& view);
using MenuImageUninitCallback = void (*)(MenuImage& image);

// A callback as a menu file names it, and the function that the name was bound to, if any.
template <typename Function>
struct MenuBinding {
    MenuName name;
    Function function = nullptr;
};

struct MenuColor {
    MenuName name;
    std::uint32_t rgb = 0;
};

struct MenuFont {
    struct Colors {
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
    };

    MenuName name;
    MenuFileName file;
    Colors normal;
    Colors lit;
    Colors disabled;
    GFont* font = nullptr;
};

struct MenuString {
    MenuName name;
    std::string text;
    int hotIndex = -1; // The letter that is a button's hot key
};

enum class MenuListType { Text = 0, Image = 1 };

struct MenuListElement {
    MenuName name; // The list's
    MenuListType type = MenuListType::Text;
    int number = 0;
    MenuName element;
};

enum class MenuImageState { NotLoaded, Texture, Callback };

struct MenuImage {
    MenuName name;
    MenuFileName file;
    MenuImageState state = MenuImageState::NotLoaded;
    int width = 0;
    int height = 0;
    std::uint32_t drawMode = 0; // A material code
    int cells = 1;              // Stacked from the top
    int cellHeight = 0;
    GImage* image = nullptr;
    int references = 0;
    bool keep = false; // Through a change of screens
    MenuBinding<MenuImageInitCallback> onInit;
    MenuBinding<MenuImageRenderCallback> onRender;
    MenuBinding<MenuImageUninitCallback> onUninit;
    std::vector<std::string> initData;
};

struct MenuSprite {
    MenuName name;
    MenuName windowName;
    MenuName imageName;
    MenuImage* image = nullptr;
    MenuBox box;
    int rate = 0; // Updates for each cell
    int step = 0;
    int cell = 0;
};

struct MenuCursor {
    MenuName name;
    MenuName spriteName;
    std::optional<MenuSprite> sprite;
    MenuPoint position;
    MenuPoint hotSpot;
};

enum class MenuButtonFlag : std::uint32_t {
    Left = 0x01,
    Center = 0x02,
    Right = 0x04,
    ActiveOnDown = 0x08,
    TextEntry = 0x10,
    NoGroupInit = 0x20,
    Browser = 0x40,
    Checkbox = 0x80,
};

struct MenuButton {
    MenuName name;
    MenuName windowName;
    MenuName imageName;
    MenuName stringName; // A string, a list, or for a text-entry button the text that it edits
    MenuName fontName;
    MenuBinding<MenuButtonCallback> onActivate;
    MenuBinding<MenuButtonCallback> onHoverIn;
    MenuBinding<MenuButtonCallback> onHoverOut;
    int parameter = 0;
    MenuSoundName pressSound;
    MenuSoundName hoverInSound;
    MenuSoundName hoverOutSound;
    MenuName param1;
    MenuName param2;
    MenuBox box;
    Flags<MenuButtonFlag> flags;
    float scale = 1;
    Fixed intensity = kFixedOne;

    // Buttons of one positive group are a radio set. Group -g is enabled only while group g has a selection that is on.
    int group = 0;

    MenuImage* image = nullptr;
    const MenuString* string = nullptr;
    MenuFont* font = nullptr;
    MenuScrollbar* scrollbar = nullptr;

    FixedText<256> label; // Shown when there is no string
    int value = 0;        // Picks the string from the list
    MenuState state = MenuState::Normal;
    int countdown = 0; // Updates for which it stays pressed
    bool held = false;
    bool activationPending = false;
    bool checked = false;
    bool pointerInside = false;

    bool laidOut = false;
    MenuRect hitRect;
    char hotKey = 0;
};

// A text of the caller's that a menu shows and edits in place.
class MenuTextBuffer {
public:
    // The size counts the terminator, and may be smaller than the text's own to limit what can be typed.
    template <std::size_t N>
    MenuTextBuffer(FixedText<N>& text, std::size_t size = N)
        : target(&text), limit((size < N ? size : N) - 1),
          read([](const void* from) { return static_cast<const FixedText<N>*>(from)->view(); }),
          write([](void* to, std::string_view value) { *static_cast<FixedText<N>*>(to) = value; })
    {
    }

    std::string_view text() const { return read(target); }
    std::size_t capacity() const { return limit; }
    void assign(std::string_view text) const { write(target, text.substr(0, limit)); }

private:
    void* target;
    std::size_t limit;
    std::string_view (*read)(const void*);
    void (*write)(void*, std::string_view);
};

enum class MenuAlignment { Left, Center, Right, WrappedLeft, WrappedCenter, WrappedRight };

struct MenuText {
    MenuName name;
    MenuName windowName;
    MenuName stringName;
    MenuName fontName;
    MenuBox box; // The width also limits what can be typed
    float scale = 1;
    Fixed intensity = kFixedOne;
    MenuAlignment alignment = MenuAlignment::Left;

    // It shows the first of these three that it has.
    std::optional<MenuTextBuffer> buffer;
    std::optional<std::string> copy;
    const MenuString* string = nullptr;

    MenuFont* font = nullptr;
    MenuAction onEnter = nullptr;
    MenuAction onEscape = nullptr;
    bool masked = false; // A password, shown as asterisks
    MenuState state = MenuState::Normal;
    bool caretOn = false;
    int firstLine = 0; // Of a wrapped text
};

struct MenuScrollDef {
    MenuName name;
    MenuName upButton;
    MenuName downButton;
    MenuName barButton; // For the callback: the base name of the rows' buttons, or a text
    MenuBinding<MenuScrollCallback> onScroll;
    int visibleItems = 0;
    std::uint32_t thumbColor = 0;
    std::uint32_t trackColor = 0;
};

// Built from its definition each time its screen is shown.
struct MenuScrollbar {
    MenuName name;
    MenuName barButton;
    MenuScrollCallback onScroll = nullptr;
    bool disabled = false;
    bool horizontal = false;
    MenuRect track;
    std::uint32_t trackColor = 0x7F7F7F;
    std::uint32_t thumbColor = 0xFFFFFF;
    int thumbStart = 0; // Along the track, like the next two
    int thumbLength = 0;
    int centringOffset = 0;
    float pixelsPerStep = 0;
    int visibleItems = 1;
    int position = 0;
    int highestPosition = 10;
    bool dragging = false;
};

struct MenuWindow {
    MenuName name;
    MenuName imageName;
    MenuImage* image = nullptr; // While it is shown
    MenuBox box;
    int zOrder = 0; // Drawn from 0 up to 10
    bool visible = false;

    std::vector<MenuSprite*> sprites;
    std::vector<MenuButton*> buttons;
    std::vector<MenuText*> texts;
    std::vector<MenuScrollbar*> scrollbars;
};

enum class MenuItemKind { Window, MusicVariable, Cursor, Scrollbar, Init, GroupDefault, Pump, Uninit, Render };

// One thing that belongs to a screen. Which fields count depends on the kind.
struct MenuScreenItem {
    MenuName name; // The screen's
    MenuItemKind kind = MenuItemKind::Window;
    MenuName target; // The window, the cursor, or the group's default button
    int number = 0;  // The music variable or the group
    int musicValue = 0;
    MenuBinding<MenuScreenCallback> onScreen; // Init and Uninit
    MenuName data;
    MenuBinding<MenuAction> onFrame; // Pump and Render
    float pumpSeconds = 0;
    std::optional<MenuScrollDef> scroll;
};

struct MenuPrimitives {
    MenuRegistry<MenuWindow> windows;
    MenuRegistry<MenuColor> colors;
    MenuRegistry<MenuFont> fonts;
    MenuRegistry<MenuText> texts;
    MenuRegistry<MenuString> strings;
    MenuRegistry<MenuImage> images;
    MenuRegistry<MenuSprite> sprites;
    MenuRegistry<MenuCursor> cursors;
    MenuRegistry<MenuButton> buttons;
    MenuRegistry<MenuScrollbar> scrollbars;
    MenuRegistry<MenuScrollDef> scrollDefs;
    MenuRegistry<MenuListElement> listElements;
    MenuRegistry<MenuScreenItem> screenItems;
};

extern MenuPrimitives menu_Primitives;

// Whether a name from a menu file stands for something: it is neither empty nor "NULL".
bool menu_IsNamed(std::string_view name);

// Each gives the first primitive of that name, or null.
MenuWindow* menu_FindWindow(std::string_view name);
MenuButton* menu_FindButton(std::string_view name);
MenuText* menu_FindText(std::string_view name);
MenuFont* menu_FindFont(std::string_view name);
const MenuString* menu_FindString(std::string_view name);
MenuImage* menu_FindImage(std::string_view name);
MenuSprite* menu_FindSprite(std::string_view name);
MenuCursor* menu_FindCursor(std::string_view name);
const MenuColor* menu_FindColor(std::string_view name);
MenuScrollbar* menu_FindScrollbar(std::string_view name);

// The string that a list has for a number, or else the string named like the list.
const MenuString* menu_FindListString(std::string_view list, int number);

// Valid until the menus are destroyed.
std::string_view menu_GetString(std::string_view name, std::string_view fallback = {});

// Lets a text show and edit a buffer that outlives the menus. The callbacks run when Enter or Escape ends an entry.
MenuText* menu_BindTextBuffer(std::string_view textName, MenuTextBuffer buffer, MenuAction onEnter = nullptr,
                              MenuAction onEscape = nullptr);

// Lets a text show a copy of its own, which cannot be edited.
MenuText* menu_BindTextCopy(std::string_view textName, std::string_view text);

// Writes into the text's buffer.
void menu_SetText(std::string_view textName, std::string_view text);
void menu_SetTextState(std::string_view textName, MenuState state);

// What a text shows now.
std::string menu_ShownText(MenuText& text);
