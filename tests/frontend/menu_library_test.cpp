/*
 * Runs the menu library on small menu files and checks button states, callback calls and drawn
 * pixels. The fixture's show writes the font, picture, strings and menu text, then startMenus
 * loads them and activates screen s. The helpers mouse and type feed input in, one menu_Update per
 * step. Callbacks append to the shared string calls, so its text gives both the number and the
 * order of activations.
 */
#include "frontend/mnulib/buttons.h"
#include "frontend/mnulib/callbacks.h"
#include "frontend/mnulib/drawing.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/menu_file.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/scrollbars.h"
#include "frontend/mnulib/text_entry.h"
#include "sample/formats/font.h"
#include "sample/formats/tga.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"

namespace {

// Letters are 10 x 10, the button picture has cells of 20 x 20, and the window is at (100, 100).
constexpr std::string_view kCommon = R"(
    STRING_RESOURCE { FILE=words.bin; }
    RGB white { RED=255; GREEN=255; BLUE=255; }
    FONT font { FILE=block.fnt; NORM_FG=white; }
    IMAGE cells { FILE=cells.tga; CELLS=4; FLAGS=STANDARD; }
    WND w { X=100; Y=100; }
    SCREEN s { WND=w; }
)";

std::string calls;
int scrollItems = 0;

// Refresh calls leave no trace, so calls holds activations alone: "add" means a once, then d
// twice.
bool record(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh)
        calls += button.name.view();
    return true;
}

bool restart(MenuButton&, int parameter);

int scroll(MenuScrollbar&, int position)
{
    return position == kMenuAskItemCount ? scrollItems : 0;
}

constexpr MenuCallback kCallbacks[] = {{"record", record, 1}, {"restart", restart, 1}, {"scroll", scroll}};

// The load result is returned only after the screen is activated, so a refused file goes through
// the same steps as an accepted one.
bool startMenus()
{
    menu_InitLibrary(800, 600);
    const bool loaded = menu_LoadResourceFile("test.mnu");
    menu_BindCallbacks(kCallbacks);
    menu_ActivateScreen("s");
    return loaded;
}

bool restart(MenuButton&, int parameter)
{
    if (parameter != kMenuRefresh) {
        // Set while the button still exists. If the pass went on to it after the destruction,
        // record would leave "after" in calls.
        menu_FindButton("after")->activationPending = true;
        menu_DestroyAll();
        startMenus();
    }
    return true;
}

class Menus : public testing::Test {
protected:
    Menus() { calls.clear(); }
    ~Menus() override { menu_DestroyAll(); }

    // The blocks follow kCommon in the file, so they can use its names and add to its screen s.
    bool show(std::string_view blocks)
    {
        // The page is solid and all glyphs share one 10 x 10 area, so each character drawn, even a
        // space, covers 100 pixels.
        FontData font{.spacing = 1, .pages = {FontPage(kFontPagePixels, 0xFFFFFFFF)}};
        font.glyphs.fill({0, 0, 0, 10.0f / kFontPageSide, 10.0f / kFontPageSide});
        writeFile("block.fnt", sample::writeFont(font));
        // The cells get blue 50, 100, 150 and 200 from top to bottom, so one pixel tells which
        // cell a button shows: v = 0.6 gives int(2.4) = 2, hence 150.
        writeFile("cells.tga", sample::writeTga(sample::Picture::generate(
                                   20, 80, [](float, float v) { return sample::rgba(0, 0, 50 + 50 * int(v * 4)); })));
        writePackedText("words.bin", "[Menu]\nGO = G{hot}o\nOFF = Off\nLONG = aaa bbb cccccccccc\\nd\n");
        writeFile("test.mnu", std::string(kCommon).append(blocks));
        const bool loaded = startMenus();
        // Drops mouse input left over from an earlier test or an earlier show.
        mouse_State = {};
        render();
        return loaded;
    }

    Frame render() { return graphics.draw(menu_Render); }

    // In the window's coordinates.
    static void mouse(int x, int y, bool down = false)
    {
        mouse_State = {.x = 100 + x, .y = 100 + y};
        mouse_State.buttons.set(MouseButton::Left, down);
        menu_Update();
    }

    static void click(int x, int y)
    {
        mouse(x, y, true);
        mouse(x, y);
    }

    static void type(std::string_view text)
    {
        // A letter's key code is its capital, so 'g' presses key 'G' but enters the character 'g'.
        // Backspace and Escape have the same value as key and as character.
        for (char c : text) {
            kbd_OnKeyDown(std::uint8_t(str_UpperChar(c)));
            kbd_OnChar(std::uint8_t(c));
            kbd_OnKeyUp(std::uint8_t(str_UpperChar(c)));
            menu_Update();
        }
    }

    static MenuState stateOf(std::string_view button) { return menu_FindButton(button)->state; }

    GraphicsSystem graphics{800, 600};
};

TEST_F(Menus, BlocksAreRefusedOrMadeSafe)
{
    EXPECT_TRUE(show(
        "VERSION { VERSION=1.0; } ODD o { A=1; } IMAGE flat { FILE=cells.tga; CELLS=0; }"
        "TEXT t { ALIGNMENT=MULTI_RIGHT; } BUTTON b { WND=w; IMAGE=flat; CALLBACK=scroll; FLAGS=RIGHT+CHECKBOX; }"));
    // With CELLS=0 the whole picture counts as one cell, hence all 80 rows. Finding "B" shows that
    // names ignore case.
    EXPECT_EQ(menu_FindButton("B")->hitRect.bottom, 80);
    EXPECT_EQ(menu_FindButton("b")->flags.bits, 0x84u);
    EXPECT_EQ(menu_FindButton("b")->onActivate.function, nullptr) << "a scroll callback is no button callback";
    EXPECT_EQ(menu_FindText("t")->alignment, MenuAlignment::WrappedRight);

    for (const char* refused : {"VERSION { VERSION=2; }", "BUTTON { X=1; }", "STRING_RESOURCE { FILE=absent.bin; }"})
        EXPECT_FALSE(show(refused)) << refused;
}

TEST_F(Menus, AButtonActsOnReleaseInsideAndThenRests)
{
    show("BUTTON a { WND=w; IMAGE=cells; CALLBACK=record; }"
         "BUTTON d { WND=w; IMAGE=cells; X=50; CALLBACK=record; FLAGS=ACTIVE_ON_DOWN; }");
    mouse(5, 5, true);
    EXPECT_TRUE(isColor(render().at(110, 110), 100)) << "lit";
    // The picture is 20 wide, so x = 30 is off the button. Leaving it drops the press, and the
    // release back inside does nothing.
    mouse(30, 5, true);
    mouse(5, 5);
    EXPECT_EQ(calls, "");

    click(5, 5);
    // This click comes while the button is still pressed from the one before, so it adds no second
    // call.
    click(5, 5);
    EXPECT_EQ(calls, "a");
    EXPECT_TRUE(isColor(render().at(110, 110), 150)) << "pressed";
    // Held down, d acts again after each rest, twice in these 20 updates. The same time lets a
    // return to normal.
    for (int update = 0; update < 20; ++update)
        mouse(55, 5, true);
    EXPECT_EQ(calls, "add");
    EXPECT_EQ(stateOf("a"), MenuState::Normal);
}

TEST_F(Menus, KeysReachTheirButtonsAndLabelsFollowTheValue)
{
    show("LIST choice { TYPE=TEXT; GO=0; OFF=1; } ESCAPECB e { WND=w; CALLBACK=record; }"
         "BUTTON g { WND=w; FONT=font; STRING=choice; FLAGS=LEFT; CALLBACK=record; }");
    type("gO\x1B");
    EXPECT_EQ(calls, "ge");
    // Room for two letters only: the {hot} mark in the string takes no width.
    EXPECT_EQ(menu_FindButton("g")->hitRect.right, 25);

    menu_FindButton("g")->value = 1;
    render();
    EXPECT_EQ(menu_FindButton("g")->string->text, "Off");
}

TEST_F(Menus, AGroupKeepsOneSelectionAndGovernsItsDependents)
{
    // Button b is the group's default, so activating the screen already calls its callback; that
    // is the "b" in "ba" below. The button use belongs to group -1 and depends on group 1 having a
    // selection.
    show(
        "BUTTON a { WND=w; IMAGE=cells; GROUP=1; CALLBACK=record; } BUTTON b { WND=w; IMAGE=cells; X=50; GROUP=1; CALLBACK=record; }"
        "BUTTON use { WND=w; IMAGE=cells; X=100; GROUP=-1; } SCREEN s { GROUP=1; GROUP_DEF_BUTTON=b; }");
    EXPECT_EQ(stateOf("b"), MenuState::Pressed);
    click(5, 5);
    for (int update = 0; update < 20; ++update)
        mouse(300, 300);
    EXPECT_EQ(calls, "ba");
    EXPECT_EQ(stateOf("a"), MenuState::Pressed);
    EXPECT_EQ(stateOf("b"), MenuState::Normal);
    EXPECT_EQ(stateOf("use"), MenuState::Normal);

    // A name that matches no button leaves the group without a selection, which disables use.
    menu_SelectGroupButton(1, "nobody");
    EXPECT_EQ(stateOf("use"), MenuState::Disabled);
}

TEST_F(Menus, ACallbackMayDestroyAndRestartThem)
{
    show("BUTTON r { WND=w; IMAGE=cells; CALLBACK=restart; } ESCAPECB e { WND=w; CALLBACK=restart; }"
         "ENTERCB after { WND=w; CALLBACK=record; }");
    // A MenuPass reports a destruction that happens during its lifetime, so it has to exist before
    // the input is sent.
    const MenuPass beforeClick;
    click(5, 5);
    EXPECT_TRUE(beforeClick.destroyed());

    const MenuPass beforeKey;
    type("\x1B");
    EXPECT_TRUE(beforeKey.destroyed());
    EXPECT_EQ(calls, "") << "the key pass went on to a destroyed button";
    EXPECT_TRUE(isColor(render().at(110, 110), 50));
}

TEST_F(Menus, ASliderFollowsTheMouseAndStopsOneShortOfItsCount)
{
    // The callback's answer overrides ITEMS=1 in the file, and positions run from 0 to 254.
    scrollItems = 255;
    show(
        "BUTTON less { WND=w; IMAGE=cells; } BUTTON more { WND=w; IMAGE=cells; X=241; } BUTTON near { WND=w; IMAGE=cells; Y=30; }"
        "SCROLL slider { UP_BTN=more; DN_BTN=less; ITEMS=1; CALLBACK=scroll; COLOR1=white; }"
        "SCROLL tiny { UP_BTN=less; DN_BTN=near; ITEMS=1; CALLBACK=scroll; } SCREEN s { SCROLL=slider; SCROLL=tiny; }");
    const MenuScrollbar& slider = *menu_FindScrollbar("slider");
    // The track lies between the buttons, from x = 20 to 241. Its middle is about 130, and half of
    // 254 is 127.
    mouse(130, 10, true);
    mouse(130, 10, true);
    EXPECT_EQ(slider.position, 127);
    EXPECT_TRUE(isColor(render().at(230, 110), 0xFFFFFF));
    // A held thumb follows the mouse even outside the slider, and its position is clamped to the
    // end. After the release, moving over the track changes nothing.
    mouse(600, 300, true);
    EXPECT_EQ(slider.position, 254);
    mouse(600, 300);
    mouse(30, 10);
    EXPECT_EQ(slider.position, 254);

    // Its thumb is longer than its track.
    mouse(10, 25, true);
    // Only 10 pixels lie between the two buttons, from y = 20 to 30, so the thumb has no way to go
    // and the position stays 0.
    mouse(10, 25, true);
    EXPECT_EQ(menu_FindScrollbar("tiny")->position, 0);
}

TEST_F(Menus, TypingStopsAtTheBufferAndAtTheWidth)
{
    show("TEXT t { WND=w; FONT=font; WIDTH=50; } ESCAPECB e { WND=w; CALLBACK=record; }");
    EXPECT_FALSE(menu_BeginTextEntry("t"));
    FixedText<32> name;
    // The limit of 4 includes the terminator. The first backspace finds nothing to delete, abc
    // fills the buffer, d and e are refused, and the second backspace makes room for x.
    menu_BindTextBuffer("t", {name, 4});
    ASSERT_TRUE(menu_BeginTextEntry("t"));
    type("\babcde\bx");
    EXPECT_EQ(name, "abx");

    // Binding again keeps the entry active and lifts the limit to the whole buffer. Now the width
    // decides: five letters of 10 fill 50, so 1 and 2 are refused.
    MenuText* text = menu_BindTextBuffer("t", name, nullptr, [] { calls += "escape"; });
    text->masked = true;
    type("yz12\x1B");
    EXPECT_EQ(name, "abxyz");
    EXPECT_EQ(menu_ShownText(*text), "*****");
    // The text entry takes Escape for itself, or button e would have added its name.
    EXPECT_EQ(calls, "escape");
    EXPECT_FALSE(menu_IsTextEntryActive());
}

TEST_F(Menus, WrappedTextFillsItsBoxFromItsFirstLine)
{
    show("TEXT t { WND=w; FONT=font; STRING=LONG; ALIGNMENT=MULTI; WIDTH=70; HEIGHT=25; }");
    MenuText& text = *menu_FindText("t");
    // The lines are "aaa bbb", seven c, the remaining three c, and d after the line break. A
    // height of 25 shows two of them at a time.
    EXPECT_EQ(menu_CountTextLines(text).total, 4);
    EXPECT_EQ(countColor(render(), 0xFFFFFF), (7 + 7) * 100);
    text.firstLine = 2;
    EXPECT_EQ(countColor(render(), 0xFFFFFF), (3 + 1) * 100);
}

TEST_F(Menus, OnlyImagesThatTheNextScreenSharesStayLoaded)
{
    show(
        "IMAGE shared { FILE=cells.tga; } IMAGE own { FILE=cells.tga; } WND a { IMAGE=shared; } WND b { IMAGE=own; } WND c { IMAGE=shared; }"
        "SCREEN first { WND=a; WND=b; } SCREEN second { WND=c; }");
    menu_ActivateScreen("first");
    menu_DeactivateScreen("first");
    // Loading the picture again would now fail, so an image that still has its texture must have
    // been kept.
    writeFile("cells.tga", "gone");
    menu_ActivateScreen("second");
    EXPECT_EQ(menu_FindImage("shared")->state, MenuImageState::Texture);
    EXPECT_EQ(menu_FindImage("own")->state, MenuImageState::NotLoaded);
}

} // namespace
