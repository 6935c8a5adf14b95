/*
 * Places, sizes and drags the thumbs of scroll bars. menu_BuildScrollbar derives the track from
 * the gap between two arrow buttons, and menu_SetScrollRange then fixes the thumb's length and the
 * scale between items and pixels. Position counts items, while thumbStart is a pixel coordinate:
 * stepping derives the thumb from the position, and dragging derives the position from the thumb.
 * The bar's callback, if it has one, is then told the position.
 */
#include "frontend/mnulib/scrollbars.h"

#include "frontend/mnulib/buttons.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/text_entry.h"
#include "frontend/mnulib/trace.h"

#include <algorithm>

namespace {

constexpr int kButtonGap = 3;
constexpr int kShortestThumb = 15;
constexpr int kThumbsPerTrack = 10; // Before the range is known

// How far the mouse may stray to the side of the track while it drags.
constexpr int kDragTolerance = 10;

int trackStart(const MenuScrollbar& bar)
{
    return bar.horizontal ? bar.track.left : bar.track.top;
}

int trackLength(const MenuScrollbar& bar)
{
    return (bar.horizontal ? bar.track.right : bar.track.bottom) - trackStart(bar);
}

// How far the thumb can move, which is not at all on a very short track.
int travel(const MenuScrollbar& bar)
{
    return std::max(trackLength(bar) - bar.thumbLength, 0);
}

void placeThumb(MenuScrollbar& bar, int offset)
{
    bar.thumbStart = trackStart(bar) + std::clamp(offset, 0, travel(bar));
}

void report(MenuScrollbar& bar)
{
    if (bar.onScroll)
        bar.onScroll(bar, bar.position);
}

void centreThumbOn(MenuScrollbar& bar, int point)
{
    placeThumb(bar, point - bar.thumbLength / 2 - trackStart(bar));
    const std::int64_t offset = bar.thumbStart - trackStart(bar);
    // With a track from 100 to 300, a thumb of 20 and a highest position of 9, a mouse at 200
    // gives offset 90 of 180, and 90 * 9 / 180 is cut to 4. The thumb stays under the mouse and
    // does not snap to the position. The product is taken in 64 bits so that it cannot overflow.
    bar.position = travel(bar) > 0 ? int(offset * bar.highestPosition / travel(bar)) : 0;
}

MenuRect hitArea(const MenuScrollbar& bar)
{
    const int tolerance = bar.dragging ? kDragTolerance : 0;
    const MenuPoint margin = bar.horizontal ? MenuPoint{0, tolerance} : MenuPoint{tolerance, 0};
    return {bar.track.left - margin.x, bar.track.top - margin.y, bar.track.right + margin.x,
            bar.track.bottom + margin.y};
}

// A press near the thumb drags it. A click further away pages toward the mouse when the button comes up.
void drag(MenuScrollbar& bar, MenuPoint mouse)
{
    const bool leftDown = menu_Library.leftDown;
    const int point = bar.horizontal ? mouse.x : mouse.y;
    if (!hitArea(bar).contains(mouse)) {
        // Outside the area a drag goes on while the button is held, but none can begin.
        bar.dragging &= leftDown;
        if (bar.dragging)
            centreThumbOn(bar, point);
        return;
    }

    const int centre = bar.thumbStart + bar.thumbLength / 2;
    // With the thumb's centre at 120 and a centring offset of 36, a click at 250 aims at 156. The
    // thumb stays put while the button is held there, and moves to 156 on release.
    const int nearest = bar.centringOffset == 0
                            ? point
                            : std::min(std::max(point, centre - bar.centringOffset), centre + bar.centringOffset);
    if (bar.dragging && (nearest == point || !leftDown))
        centreThumbOn(bar, nearest);
    // Set last, so the update that first sees the press only arms the drag, and the next one can
    // move the thumb.
    bar.dragging = leftDown && !menu_IsKeyCaptureOn();
}

MenuScrollbar& recordFor(std::string_view name, const MenuButton& upButton)
{
    // Building the bar again reuses its record, so the window's list receives it only once.
    if (MenuScrollbar* existing = menu_FindScrollbar(name))
        return *existing;
    MenuScrollbar& added = menu_Primitives.scrollbars.add({});
    if (MenuWindow* window = menu_FindWindow(upButton.windowName))
        window->scrollbars.push_back(&added);
    return added;
}

} // namespace

MenuScrollbar* menu_BuildScrollbar(const MenuScrollDef& definition)
{
    MenuButton* up = menu_FindButton(definition.upButton);
    MenuButton* down = menu_FindButton(definition.downButton);
    if (!up || !down) {
        menu_Trace("ERROR - [SCROLLBAR] primative could not be registered because btns could not be found.");
        return nullptr;
    }
    for (MenuButton* button : {up, down})
        if (!button->laidOut)
            menu_LayOutButton(*button);

    const bool horizontal = up->box.x >= down->box.x && up->box.y == down->box.y;
    if (!horizontal && !(up->box.y <= down->box.y && up->box.x == down->box.x)) {
        menu_Trace("ERROR - [SCROLLBAR] primative could not be registered because btn parameters were not correct.");
        return nullptr;
    }

    const MenuRect& u = up->hitRect;
    const MenuRect& d = down->hitRect;
    MenuScrollbar& bar = recordFor(definition.name, *up);
    // Replaces the whole record, so the fields not named here go back to their defaults when a bar
    // is rebuilt.
    bar = {
        .name = definition.name,
        .barButton = definition.barButton,
        .onScroll = definition.onScroll.function,
        .horizontal = horizontal,
        .track = horizontal ? MenuRect{d.right + kButtonGap, u.top, u.left - kButtonGap, u.bottom}
                            : MenuRect{u.left, u.bottom + kButtonGap, u.right, d.top - kButtonGap},
        .trackColor = definition.trackColor,
        .thumbColor = definition.thumbColor,
        .visibleItems = std::max(definition.visibleItems, 1),
    };
    bar.thumbLength = std::max(trackLength(bar) / kThumbsPerTrack, kShortestThumb);
    placeThumb(bar, 0);
    up->scrollbar = down->scrollbar = &bar;
    return &bar;
}

void menu_SetScrollRange(std::string_view scrollbarName, int itemCount)
{
    MenuScrollbar* bar = menu_FindScrollbar(scrollbarName);
    if (!bar)
        return;
    const int length = trackLength(*bar);
    const bool scrolls = itemCount > std::max(bar->visibleItems, 0);
    // With a track of 200 pixels, 10 visible items and 50 in all, the highest position is 40 and
    // the thumb is 40 pixels long. The other 160 pixels give 4 per step, and a page of 9 steps
    // gives a centring offset of 36. The division by the count happens only when the bar scrolls,
    // so the count is above zero.
    bar->highestPosition = scrolls ? itemCount - std::max(bar->visibleItems, 0) : 0;
    const int fullThumb = bar->horizontal ? length : length - kButtonGap;
    bar->thumbLength =
        std::max(scrolls ? int(std::int64_t(length) * bar->visibleItems / itemCount) : fullThumb, kShortestThumb);
    bar->pixelsPerStep = float(travel(*bar)) / float(std::max(bar->highestPosition, 1));
    bar->centringOffset = math_FloatToInt(float(bar->visibleItems - 1) * bar->pixelsPerStep);
    // A step of 0 brings the old position into the new range, places the thumb and reports, unless
    // the bar is disabled.
    menu_ScrollBy(*bar, 0);
}

void menu_ScrollBy(MenuScrollbar& scrollbar, int step)
{
    if (scrollbar.disabled)
        return;
    scrollbar.position = std::clamp(scrollbar.position + step, 0, scrollbar.highestPosition);
    placeThumb(scrollbar, math_FloatToInt(float(scrollbar.position) * scrollbar.pixelsPerStep));
    report(scrollbar);
}

void menu_ScrollbarsTakeMouse(const MenuWindow& window)
{
    const MenuPass pass;
    const MenuPoint hotSpot = menu_GetCursor() ? menu_GetCursor()->hotSpot : MenuPoint{};
    const MenuPoint mouse = menu_ToLayout({mouse_State.x + hotSpot.x, mouse_State.y + hotSpot.y});

    // By index, since a callback that changes the screen may add scroll bars.
    for (std::size_t i = 0; i < window.scrollbars.size() && !pass.stopped(); ++i) {
        MenuScrollbar& bar = *window.scrollbars[i];
        if (bar.disabled)
            continue;
        drag(bar, {mouse.x - window.box.x, mouse.y - window.box.y});
        // Reports at each update, whether or not the thumb moved, so callbacks must bear being
        // called with an unchanged position.
        report(bar);
    }
}
