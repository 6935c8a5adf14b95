/*
 * Keeps the command map's buttons and scroll bars in one fixed pool, draws them, finds the one
 * under the mouse and runs its callbacks. A scroll bar is a track plus five buttons from the same
 * pool; their index tells pressScrollPart which bar and part was pressed, and cmap_LayoutScrollbar
 * then clamps the caller's position and places the thumb again. Callers give places on the virtual
 * screen, which cmap_ToPixels turns into the pixels that drawing and hit tests use. Images are
 * loaded and freed apart from the widgets, so cmap_ResetWidgets leaves them alone.
 */
#include "hud/command_map/widgets.h"

#include "audio/global_sets.h"
#include "core/base/bounded_list.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud_picture.h"
#include "graphics/ui_palette.h"
#include "hud/command_map/command_map.h"
#include "mission/game_fonts.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/object_store.h"

#include <algorithm>

namespace {

// The button height is for a screen 800 pixels wide.
constexpr int kButtonHeight = 20;
constexpr int kButtonDesignWidth = 800;
constexpr int kTextPadding = 4;
constexpr int kArrowSize = 16;
constexpr int kImageCells = 4;
constexpr int kFramesBeforeRepeat = 10;

constexpr std::string_view kImageFiles[] = {
    "",           "cmapup.tga",   "cmapdown.tga", "cmaptick.tga", "cmapcros.tga",
    "cmapwp.tga", "cmapmode.tga", "cmaphome.tga", "cmapin.tga",   "cmapout.tga",
};

// From the top down, in the order of CmapScrollbar::parts. The three middle parts must stay
// together, because the layout places them in one loop.
enum ScrollPart { kUpArrow, kAboveThumb, kThumb, kBelowThumb, kDownArrow, kScrollParts };

// Buttons are referred to by address, from underMouse and from the scroll bars' parts, so the
// array must not reorder its records.
struct Widgets {
    std::array<CmapButton, 256> buttons;
    BoundedList<CmapScrollbar, 16> scrollbars;
    CmapButton* underMouse = nullptr; // Stays the same for as long as the left button is held.
    int heldFrames = 0;
    // The mouse height that matches the thumb's present place, so it moves along with the thumb
    // during a drag.
    int pressY = 0;
};

Widgets widgets;
std::array<HudPicture, std::size(kImageFiles)> images;

const FontHandle& font()
{
    return gameloop_Fonts.small;
}

bool isHighlighted(const CmapButton& button)
{
    return &button == widgets.underMouse && !button.flags.has(ButtonFlag::Disabled);
}

// Returns the right edge of what was drawn.
int drawImage(const Screen2D& screen, const CmapButton& button)
{
    const HudPicture& strip = images[int(button.image)];
    const GhwRect& rect = button.rect;
    if (!button.flags.has(ButtonFlag::Image) || !strip.material)
        return rect.x1;
    const GhwPoint size = cmap_ToPixels(screen, GhwPoint{strip.width / kImageCells, strip.height});
    const int x = button.flags.has(ButtonFlag::Label) ? rect.x1 + 2 : rect.x1 + (rect.width() - size.x + 1) / 2;
    const int y = rect.y1 + (rect.height() - size.y + 1) / 2;
    // A button with value 1 under the mouse takes cell 3, the last quarter of the strip. Values
    // other than 0 and 1 would pick a wrong cell.
    const float cell = float(button.value + (isHighlighted(button) ? 2 : 0));

    Ghw.SetMaterial(strip.material, kIgnoreDepth);
    Ghw.SetDrawColor(0xFF7F7F7F);
    Ghw.DrawQuad({cell / kImageCells, 0, (cell + 1) / kImageCells, 1},
                 {float(x) - 0.5f, float(y) - 0.5f, float(x + size.x) - 0.5f, float(y + size.y) - 0.5f});
    return x + size.x;
}

void drawLabel(const CmapButton& button, int left)
{
    const GhwRect& rect = button.rect;
    const int y = rect.y1 + (rect.height() - text_GetCharHeight('A', font())) / 2 + 1;
    const std::uint32_t byValue = button.value > 0 ? kMapBright : kMapDim;
    const std::uint32_t colour = button.flags.has(ButtonFlag::ColourByValue) ? byValue : kMapText;
    if (button.flags.has(ButtonFlag::RightAligned))
        text_DrawRight(font(), rect.x2 - kTextPadding, y, button.label, colour);
    else if (button.flags.has(ButtonFlag::Centred))
        text_DrawCentered(font(), (left + rect.x2) / 2, y, button.label, colour);
    else
        text_DrawLeft(font(), left + kTextPadding, y, button.label, colour);
}

// Searches from the end, as cmap_DrawButtons draws towards the end. Where buttons overlap, the one
// drawn last therefore gets the mouse.
CmapButton* buttonAt(GhwPoint point)
{
    const auto found =
        std::find_if(widgets.buttons.rbegin(), widgets.buttons.rend(),
                     [point](const CmapButton& button) { return button.used && cmap_Contains(button.rect, point); });
    return found != widgets.buttons.rend() ? &*found : nullptr;
}

int thumbTop(const CmapScrollbar& bar)
{
    return bar.track.y1 + 3;
}

// At least 1, because pressScrollPart divides by it.
int thumbTravel(const CmapScrollbar& bar)
{
    return std::max(bar.track.y2 - thumbTop(bar), 1);
}

int scrollRange(const CmapScrollbar& bar)
{
    return std::max(bar.total, 1);
}

// A drag turns pixels into lines through the range and the travel: with 100 lines and a travel of
// 200 pixels, 10 pixels down scroll 5 lines.
void pressScrollPart(int index)
{
    CmapScrollbar& bar = widgets.scrollbars[index / kScrollParts];
    const int part = index % kScrollParts;
    // The press itself acts at once, the nine frames after it do nothing, and from the tenth on
    // each frame scrolls again. A drag has no such pause.
    if (part != kThumb && widgets.heldFrames > 0 && widgets.heldFrames < kFramesBeforeRepeat)
        return;
    const int dragged = scrollRange(bar) * (cmap_State.mouse.position.y - widgets.pressY) / thumbTravel(bar);
    const int steps[kScrollParts] = {-1, -bar.visible, dragged, bar.visible, 1};

    const int thumbWasAt = bar.parts[kThumb]->rect.y1;
    *bar.position += steps[part];
    cmap_LayoutScrollbar(bar);
    // Follows the thumb by the pixels it really moved. A drag too short for a whole line leaves
    // pressY in place, so small movements add up over the frames instead of being rounded away.
    widgets.pressY += bar.parts[kThumb]->rect.y1 - thumbWasAt;
}

bool passes(const WorldObject& character, CharacterFilter filter)
{
    // Needs a local player, whatever the filter asks for.
    const WorldObject& player = *player_State.object;
    return character.inUse() && character.unit && !character.has(ObjectFlag::Inactive) &&
           (!filter.playersOnly || character.has(ObjectFlag::PlayerControlled)) &&
           (!filter.ownTeamOnly || character.team == player.team) && (filter.withPlayer || &character != &player);
}

// Takes the next line off the text.
std::string_view takeLine(std::string_view& text, int width, LineBreaks breaks)
{
    const std::size_t end = std::min(text.find_first_of("~\r\n"), text.size());
    // Takes one character even if it is too wide, so that the caller's loop always gets on.
    std::size_t length = std::min<std::size_t>(end, 1);
    while (length < end && text_GetWidth(text.substr(0, length + 1), font()) <= width)
        ++length;

    std::size_t taken = length == end ? length + 1 : length;
    // The search starts at the first character that did not fit, since a blank there is a good
    // break too. With room for 7 characters, "ALPHA BRAVO" gives "ALPHA" and leaves "BRAVO"; a
    // word without a blank before it is cut.
    if (const std::size_t blank = text.rfind(' ', length);
        length < end && breaks == LineBreaks::AtBlanks && blank != text.npos) {
        length = blank;
        taken = blank + 1;
    }
    const std::string_view line = text.substr(0, length);
    text.remove_prefix(std::min(taken, text.size()));
    return line;
}

} // namespace

void cmap_LoadImages()
{
    for (std::size_t i = 0; i < images.size(); ++i)
        if (!images[i].material)
            hud_LoadTexture(kImageFiles[i], images[i]);
}

void cmap_FreeImages()
{
    for (const HudPicture& image : images)
        Ghw.ReleaseMaterial(image.material);
    // The pointers must go too, since cmap_LoadImages takes a material that is set as loaded.
    images = {};
}

void cmap_ResetWidgets()
{
    widgets = {};
}

// Copies the description into the last free record and overwrites its used and rect. The pointer
// is good until the button's group is removed, as the record may then serve another button.
CmapButton* cmap_AddButton(const Screen2D& screen, GhwPoint corner, int width, const CmapButton& description)
{
    const auto button = std::find_if(widgets.buttons.rbegin(), widgets.buttons.rend(),
                                     [](const CmapButton& record) { return !record.used; });
    if (button == widgets.buttons.rend())
        return nullptr;
    // On a screen 1600 pixels wide this gives 40.
    const int height = kButtonHeight * screen.width / kButtonDesignWidth;
    const int fitted =
        description.flags.has(ButtonFlag::Label) ? text_GetWidth(description.label, font()) + 2 * kTextPadding : height;
    const auto [x, y] = cmap_ToPixels(screen, corner);
    *button = description;
    button->used = true;
    button->rect = {x, y, x + fitted, y + height};
    cmap_SetButtonSize(*button, cmap_ToPixels(screen, GhwPoint{width, 0}).x, 0);
    return &*button;
}

void cmap_SetButtonSize(CmapButton& button, int width, int height)
{
    if (width != 0)
        button.rect.x2 = button.rect.x1 + width;
    if (height != 0)
        button.rect.y2 = button.rect.y1 + height;
}

std::span<CmapButton> cmap_Buttons()
{
    return widgets.buttons;
}

bool cmap_HasButtons(ButtonGroup group)
{
    return std::ranges::any_of(widgets.buttons,
                               [group](const CmapButton& button) { return button.used && button.group == group; });
}

void cmap_RemoveButtons(ButtonGroup group)
{
    for (CmapButton& button : widgets.buttons)
        if (button.group == group)
            button = {};
}

void cmap_DrawButtons(const Screen2D& screen)
{
    for (const CmapButton& button : widgets.buttons) {
        if (!button.used)
            continue;
        const int labelLeft = drawImage(screen, button);
        if (button.flags.has(ButtonFlag::Label))
            drawLabel(button, labelLeft);
        const GhwRect& rect = button.rect;
        if (!button.flags.has(ButtonFlag::NoFrame))
            hud2d_DrawBox(screen, rect.x1, rect.y1, rect.x2 + 1, rect.y2 + 1, kMapBright);
    }
}

// While the left button is held, the target found at the press is kept, so a drag goes on when the
// mouse leaves the thumb, and sliding onto another button does not press it.
void cmap_HandleMouse(const MapMouse& mouse)
{
    const bool held = mouse.leftDown && mouse.leftWasDown;
    if (held) {
        ++widgets.heldFrames;
    } else {
        widgets.underMouse = buttonAt(mouse.position);
        widgets.heldFrames = 0;
        widgets.pressY = mouse.position.y;
    }
    if (!widgets.underMouse || !isHighlighted(*widgets.underMouse))
        return;

    const CmapButton button = *widgets.underMouse; // Its press may remove it.
    if (mouse.justPressed())
        sound_Play2D(snd_GlobalSets["PU_CSCREEN_BUTN"]);
    if (button.press && (mouse.justPressed() || (held && button.flags.has(ButtonFlag::Repeats))))
        button.press(button.index);
    else if (button.hover && !mouse.leftDown)
        button.hover();
}

// The position belongs to the caller and is written to while scrolling, so it must outlive the
// bar. With top 100 and bottom 400, the track runs from 115 to 384 and the lower arrow starts at
// 385.
CmapScrollbar* cmap_AddScrollbar(const Screen2D& screen, GhwPoint top, int bottom, int& position, int total,
                                 int visible)
{
    // Room is checked before anything is added, because the loop below uses each new button
    // without a null test.
    const auto freeButtons = std::ranges::count(widgets.buttons, false, &CmapButton::used);
    if (widgets.scrollbars.full() || freeButtons < kScrollParts)
        return nullptr;

    CmapScrollbar bar{.position = &position, .total = total, .visible = visible};
    bar.track = cmap_ToPixels(screen, {top.x, top.y + kArrowSize - 1, top.x + kArrowSize, bottom - kArrowSize});
    for (int part = 0; part < kScrollParts; ++part) {
        const GhwPoint corner{top.x - 1, part == kDownArrow ? bottom - kArrowSize + 1 : top.y};
        bar.parts[part] = cmap_AddButton(screen, corner, kArrowSize,
                                         {.press = pressScrollPart,
                                          .index = int(widgets.scrollbars.size()) * kScrollParts + part,
                                          .group = ButtonGroup::Scrollbars,
                                          .flags = {ButtonFlag::NoFrame, ButtonFlag::Repeats}});
        cmap_SetButtonSize(*bar.parts[part], 0, bar.track.width() - 1);
    }
    bar.parts[kUpArrow]->image = MapImage::Up;
    bar.parts[kDownArrow]->image = MapImage::Down;
    for (const int arrow : {kUpArrow, kDownArrow})
        bar.parts[arrow]->flags.set(ButtonFlag::Image);
    cmap_LayoutScrollbar(bar);
    // The bar has to go in at the place that its buttons' indices already name, the end of the
    // list.
    widgets.scrollbars.add(bar);
    return widgets.scrollbars.end() - 1;
}

// Call it after changing position, total or visible. With a track from 100 to 303, 50 lines, 10 of
// them visible and position 20, the thumb starts at 103 + 20 * 200 / 50 = 183 and ends at 223.
// When all lines fit, position becomes 0 and the thumb reaches the track's end.
void cmap_LayoutScrollbar(CmapScrollbar& bar)
{
    int& position = *bar.position;
    position = std::clamp(position, 0, std::max(bar.total - bar.visible, 0));
    const auto placeOf = [&bar](int line) {
        return std::min(thumbTop(bar) + line * thumbTravel(bar) / scrollRange(bar), bar.track.y2);
    };
    const int edges[] = {bar.track.y1, placeOf(position), placeOf(position + bar.visible), bar.track.y2};
    for (int i = 0; i < 3; ++i)
        bar.parts[kAboveThumb + i]->rect = {bar.track.x1 + 1, edges[i], bar.track.x2 - 2, edges[i + 1]};
}

std::span<CmapScrollbar> cmap_Scrollbars()
{
    return widgets.scrollbars;
}

// The bars go all at once, since their buttons' indices count places in the list.
void cmap_RemoveScrollbars()
{
    cmap_RemoveButtons(ButtonGroup::Scrollbars);
    widgets.scrollbars.clear();
}

void cmap_DrawScrollbars(const Screen2D& screen)
{
    for (const CmapScrollbar& bar : widgets.scrollbars) {
        const GhwRect& thumb = bar.parts[kThumb]->rect;
        hud2d_DrawBox(screen, bar.track.x1, bar.track.y1, bar.track.x2, bar.track.y2, kMapText);
        hud2d_DrawFilledBox(screen, thumb.x1 + 1, thumb.y1, thumb.x2, thumb.y2, kMapText, kMapDim);
    }
}

int cmap_BuildCharacterList(CmapList& rows, const Screen2D& screen, GhwPoint corner, GhwSize rowSize, int skip,
                            CharacterFilter filter)
{
    for (CmapListRow& row : rows) {
        row = {.rect =
                   cmap_ToPixels(screen, {corner.x, corner.y, corner.x + rowSize.width, corner.y + rowSize.height})};
        corner.y += rowSize.height;
    }
    int filled = 0;
    for (WorldObject& character : obj_Store.characters) {
        // The order of the tests matters: skip counts down just for characters that pass the
        // filter. With a skip of 2, the third match becomes row 0.
        if (filled == std::ssize(rows) || !passes(character, filter) || skip-- > 0)
            continue;
        CmapListRow& row = rows[filled++];
        row.object = &character;
        row.label = character.name.empty() ? cmap_Text("CMAP_ITEM_UNKNOWN") : character.name.view();
        row.rect.x2 = row.rect.x1 + 2 + text_GetWidth(row.label, font());
    }
    return filled;
}

bool cmap_Contains(const GhwRect& rect, GhwPoint point)
{
    return point.x >= rect.x1 && point.x <= rect.x2 && point.y >= rect.y1 && point.y <= rect.y2;
}

GhwPoint cmap_ToPixels(const Screen2D& screen, GhwPoint point)
{
    hud2d_ToScreen(screen, point.x, point.y);
    return point;
}

// Converts both corners rather than a size, so rectangles that share an edge still share it in
// pixels.
GhwRect cmap_ToPixels(const Screen2D& screen, const GhwRect& rect)
{
    GhwRect pixels = rect;
    hud2d_ToScreen(screen, pixels.x1, pixels.y1);
    hud2d_ToScreen(screen, pixels.x2, pixels.y2);
    return pixels;
}

void cmap_DrawLabel(int x, int y, std::string_view text, Hud2dAlign align)
{
    hud2d_DrawText(hud2d_Screen, x, y, text, font(), kMapText, align);
}

void cmap_DrawShadowedText(int x, int y, std::string_view text, std::uint32_t colour, Hud2dAlign align)
{
    hud2d_DrawTextAt(x + 1, y + 1, text, font(), kUiBlack, align);
    hud2d_DrawTextAt(x, y, text, font(), colour, align);
}

int cmap_DrawWrappedText(const Screen2D& screen, std::string_view text, const GhwRect& area, int skip,
                         LineBreaks breaks)
{
    const GhwRect pixels = cmap_ToPixels(screen, area);
    const int lineHeight = text_GetCharHeight('A', font()) + 2;
    int lines = 0;
    // Goes on below the bottom of the area without drawing, as the count has to cover the whole
    // text.
    for (; !text.empty(); ++lines) {
        const std::string_view line = takeLine(text, pixels.width(), breaks);
        const int y = pixels.y1 + (lines - skip) * lineHeight;
        if (lines >= skip && y + lineHeight < pixels.y2)
            text_DrawLeft(font(), pixels.x1, y, line, kMapText);
    }
    return lines;
}
