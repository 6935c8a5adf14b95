/*
 * Starts and tears down the menu library and maps points between layout and screen. Starting and
 * destroying both go through retirePrimitives, which releases fonts and images, withdraws the
 * mouse handler and sets the old records aside. The teardowns count, which each MenuPass compares,
 * tells running walks that their primitives are gone. menu_FreeDestroyed finally drops the old
 * records.
 */
#include "frontend/mnulib/library.h"

#include "app/shell.h"
#include "frontend/mnulib/images.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/sounds.h"
#include "frontend/mnulib/trace.h"
#include "graphics/brelk/interface_table.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <utility>

MenuLibrary menu_Library;
std::uint32_t menu_Clock;

namespace {

std::vector<MenuPrimitives> destroyedPrimitives;
std::optional<int> mouseSlot;

void noteClick(MouseEvent event, Flags<MouseButton>)
{
    menu_Library.leftWentDown |= event == MouseEvent::LeftDown;
}

void traceDestruction(const MenuPrimitives& all)
{
    const std::pair<std::string_view, std::size_t> counts[] = {
        {"WND", all.windows.size()},
        {"RGB", all.colors.size()},
        {"FONT", all.fonts.size()},
        {"TEXT", all.texts.size()},
        {"STRING_RESOURCE", all.strings.size()},
        {"IMAGE", all.images.size()},
        {"SPRITE", all.sprites.size()},
        {"CURSOR", all.cursors.size()},
        {"BUTTON", all.buttons.size()},
        {"SCROLLBAR", all.scrollbars.size()},
        {"ELEMENTS", all.listElements.size()},
        {"SCREEN", all.screenItems.size()},
    };
    for (const auto& [kind, count] : counts)
        menu_Trace("[%s] - %d primatives were destroyed.", kind, count);
}

void retirePrimitives()
{
    // Fonts and images are released while menu_Primitives still holds them, since an image's
    // onUninit may run here; the records move aside afterwards.
    for (MenuFont* font : menu_Primitives.fonts)
        Ghw.DestroyFont(std::exchange(font->font, nullptr));
    for (MenuImage* image : menu_Primitives.images)
        menu_FreeImage(*image);
    menu_ResetScreens();
    if (mouseSlot)
        mouse_AddHandler(nullptr, &*mouseSlot);
    mouseSlot.reset();
    destroyedPrimitives.push_back(std::exchange(menu_Primitives, {}));
    ++menu_Library.teardowns;
}

} // namespace

void menu_InitLibrary(int screenWidth, int screenHeight)
{
    menu_OpenLog();
    // The interface table must be filled before the device's abilities are asked for below.
    brelk_GetInterface(brelk_Interface, kBrelkVersion);
    retirePrimitives();
    // The new record carries the teardown count over. Reset to 0, it could match the count that an
    // older MenuPass took, and that walk would go on over destroyed primitives.
    menu_Library = {
        .screenWidth = screenWidth,
        .screenHeight = screenHeight,
        .scaleX = float(screenWidth) / kMenuWidth,
        .scaleY = float(screenHeight) / kMenuHeight,
        .halveColors = brelk_Interface.GetDeviceCaps().doublesColors,
        .teardowns = menu_Library.teardowns,
    };
    mouse_CenterCursor();
    mouse_AddHandler(noteClick, &mouseSlot.emplace());
}

void menu_OpenLog()
{
    const platform::CalendarTime today = platform::universalTime();
    platform::replaceTextFile("mnulib.log", str_Format("\n mnulib.log for %s (%s) on %u/%u/%u \n\n", sys_Block.title,
                                                       sys_Block.version, today.month, today.day, today.year));
}

void menu_DestroyAll()
{
    // Counted first, because retirePrimitives leaves the registries empty.
    traceDestruction(menu_Primitives);
    retirePrimitives();
    menu_FreeSoundLibrary();
    menu_Library.stopped = true;
}

void menu_FreeDestroyed()
{
    destroyedPrimitives.clear();
}

MenuPoint menu_ToScreen(MenuPoint layout)
{
    return {math_FloatToInt(float(layout.x) * menu_Library.scaleX + 0.5f),
            math_FloatToInt(float(layout.y) * menu_Library.scaleY + 0.5f)};
}

MenuPoint menu_ToLayout(MenuPoint screen)
{
    // The division rounds down, so the last column stays inside the layout: 1023 * 800 / 1024 is
    // 799.
    return {screen.x * kMenuWidth / menu_Library.screenWidth, screen.y * kMenuHeight / menu_Library.screenHeight};
}
