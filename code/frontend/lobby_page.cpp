/*
 * Runs a web page inside a menu button's image and turns what the page puts in its title into game
 * actions. inittorvis sizes a pixel buffer for the button, starts torvis and opens the start page;
 * uninittorvis takes the hooks away and frees the pixels. The torvis callbacks for repaints and
 * loads merely mark lobby_Page, and the menu frame later calls lobby_RenderPage and
 * lobby_CheckPage on account of them. Keys and mouse events go the other way, into the page.
 * Without the mutex from lobby_CreateMutex no page is drawn.
 */
#include "frontend/lobby_page.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "core/base/crc32.h"
#include "core/files/file.h"
#include "frontend/front_end.h"
#include "frontend/menu_frame.h"
#include "frontend/mnulib/images.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/screens.h"
#include "frontend/multiplayer_screens.h"
#include "frontend/pre_game.h"
#include "graphics/brelk/ghw.h"
#include "net/client/client.h"
#include "platform/files.h"
#include "platform/torvis/torvis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

LobbyPageFlags lobby_Page;

namespace {

constexpr int kWidestPage = 1024;
constexpr int kLargestPageSide = 4096;
constexpr char kEscape = 27;

constexpr std::string_view kErrorPage =
    "<HTML>\n<BODY>\n<H1>Fatal Error</H1>\nCannot locate or parse STARTUP.HTM\n</BODY>\n</HTML>\n";

// A width or height of 0 and a null button mean that no page is up. The started flag stays true
// from the first visit on.
struct Lobby {
    bool started = false;
    MenuButton* button = nullptr;
    MenuName joinMenu;
    int mouseSlot = -1;

    std::optional<std::timed_mutex> mutex;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    bool halfResolution = false;
    MenuPoint origin; // In the layout
} lobby;

void onRepaint(int)
{
    ++lobby_Page.repaintCount;
}

void onPageEvent(int)
{
    ++lobby_Page.repaintCount;
    lobby_Page.checkTitle = true;
}

void onCursorReset(int)
{
    menu_SetCursor("CURSOR_1");
}

void onCursor(int shape)
{
    switch (TorvisCursor(shape)) {
    case TorvisCursor::Hand: menu_SetCursor("HAND_CURSOR"); break;
    case TorvisCursor::Text: menu_SetCursor("IBAR_CURSOR"); break;
    case TorvisCursor::Busy: menu_SetCursor("HOURGLASS_CURSOR"); break;
    default: onCursorReset(shape); break;
    }
}

void setCallbacks(bool on)
{
    torvis_SetCallback(TorvisEvent::Repaint, on ? onRepaint : nullptr);
    torvis_SetCallback(TorvisEvent::PageLoaded, on ? onPageEvent : nullptr);
    torvis_SetCallback(TorvisEvent::Cursor, on ? onCursor : nullptr);
    torvis_SetCallback(TorvisEvent::CursorReset, on ? onCursorReset : nullptr);
}

void installPixels()
{
    const MenuImage& image = *lobby.button->image;
    Ghw.InitImageFrames(image.image, lobby.pixels, lobby.width, lobby.height, lobby.height, image.drawMode,
                        TextureFlag::NoMipmaps);
}

int toPixels(int layoutLength, float scale)
{
    // At least 2, so that createPage can halve a side and still have a pixel; at most 4096, which
    // keeps width times height well inside an int.
    return std::clamp(int(std::lround(float(layoutLength) * scale)), 2, kLargestPageSide);
}

void createPage(MenuButton& button)
{
    menu_CreateButtonImage(button);
    lobby.width = toPixels(button.image->width, menu_Library.scaleX);
    lobby.height = toPixels(button.image->height, menu_Library.scaleY);
    // A 1600 by 1200 button gets an 800 by 600 page, and lobby_OnMouse must then halve its
    // coordinates too. The width alone decides.
    lobby.halfResolution = lobby.width > kWidestPage;
    if (lobby.halfResolution) {
        lobby.width /= 2;
        lobby.height /= 2;
    }
    const MenuWindow* window = menu_FindWindow(button.windowName);
    lobby.origin = window ? MenuPoint{window->box.x, window->box.y} : MenuPoint{};
    lobby.pixels.assign(std::size_t(lobby.width * lobby.height), 0);
    installPixels();
}

// "CC.BIN" begins with the installation's two-letter code, and then the two letters that stand for it in the page.
std::string startPage()
{
    const LooseFirstScope looseFirst;
    const int size = file_FileSizeEx("startup.htm");
    // A file above the limit gets a buffer of the limit's size, so the count of bytes read differs
    // from size and the error page is returned, as for a missing or partly read file.
    std::string page(std::size_t(std::clamp<int>(size, 0, kTorvisLargestPage)), '\0');
    if (size < 0 || file_RawLoaderEx("startup.htm", std::as_writable_bytes(std::span(page))) != size)
        return std::string(kErrorPage);

    std::string codes = platform::readTextFile("CC.BIN").value_or("");
    if (codes.size() < 4)
        codes = "usqq";
    // Only the first match changes: with the fallback "usqq" the page's first "qq" becomes "us".
    if (const std::size_t place = page.find(codes.substr(2, 2)); place != page.npos)
        page.replace(place, 2, codes, 0, 2);
    return page;
}

// The command may stand anywhere in the title, and the result runs to the title's end: "UK=1F"
// gives "1F". It points into the title, which must outlive it.
std::optional<std::string_view> textAfter(std::string_view title, std::string_view command)
{
    const std::size_t place = title.find(command);
    return place != title.npos ? std::optional(title.substr(place + command.size())) : std::nullopt;
}

void declineUpdate()
{
    if (!sys_Block.windowDestroyed) {
        frontend_State.updaterRunning = false;
        platform::restoreWindow();
    }
    menu_BindTextCopy("tQJTitle", "QJ");
}

void checkCommandFile(std::string_view hexadecimal)
{
    // Stays 0 when the text does not begin with a hexadecimal number. Parsing stops at the first
    // other character, so "1F x" gives 31.
    std::uint32_t expected = 0;
    std::from_chars(hexadecimal.data(), hexadecimal.data() + hexadecimal.size(), expected, 16);
    const std::optional<Bytes> file = platform::readFile("qx3.cmd");
    const std::string next = torvis_GetMetaValue(file && crc32_Compute(*file) == expected ? "GOODCRC" : "BADCRC");
    if (!next.empty())
        torvis_OpenURL(next);
}

void takeJoinFields(std::string_view list)
{
    JoinFields& fields = client_JoinFields;
    for (FixedText<32>* field : {&fields.serverAddress, &fields.serverPort, &fields.serverKey, &fields.serviceAddress,
                                 &fields.servicePort, &fields.serviceKey}) {
        // Without a comma the rest of the list is the field. "a,b,,c" sets address a, port b, an
        // empty key and service address c, and empties the last two, so nothing of an earlier join
        // remains.
        const std::size_t end = std::min(list.find(','), list.size());
        *field = str_Trim(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
}

void joinGame(std::string_view fields)
{
    torvis_EnableRender(false);
    mp_ChooseJoining(NetworkMode::OnlineService);
    takeJoinFields(fields);
    pregame_Status.command = PreGameCommand::None;
    frontend_RecordReturnMenu();
    state_SwitchWithMenu(lobby.joinMenu);
    if (const GameState* state = state_GetCurrent(); state && state->render)
        state->render();
}

unsigned mouseFlags(MouseEvent event, Flags<MouseButton> buttons)
{
    switch (event) {
    case MouseEvent::Move:
        return kTorvisMove | (buttons.has(MouseButton::Left) ? kTorvisLeftDown : 0) |
               (buttons.has(MouseButton::Right) ? kTorvisRightDown : 0);
    case MouseEvent::LeftDown: return kTorvisLeftDown;
    case MouseEvent::LeftUp: return kTorvisLeftUp;
    case MouseEvent::RightDown: return kTorvisRightDown;
    case MouseEvent::RightUp: return kTorvisRightUp;
    default: return 0;
    }
}

} // namespace

void lobby_CreateMutex()
{
    lobby.mutex.emplace();
}

// uninittorvis locks the mutex while it frees the pixels, so it has to run before the reset.
void lobby_CloseMutex()
{
    // The menus may be stopped with the lobby still on the screen.
    if (lobby.button)
        uninittorvis({});
    lobby.mutex.reset();
}

void inittorvis(const MenuScreenItem& item)
{
    mouse_AddHandler(lobby_OnMouse, &lobby.mouseSlot);
    menu_SetKeyHook(lobby_OnKey);
    lobby.joinMenu = item.data;
    lobby.button = menu_FindButton("DEDivirod");
    if (lobby.button)
        createPage(*lobby.button);

    // uninittorvis only stops the rendering, so a later visit finds torvis still started and shuts
    // it down before starting it at the new size.
    if (lobby.started)
        torvis_ShutDown();
    lobby.started = true;
    torvis_InitEx2(lobby.width, lobby.height, sizeof(std::uint32_t));
    torvis_EnableRender(true);
    setCallbacks(true);
    platform::replaceTextFile("lstartup.htm", startPage());
    torvis_OpenURL("file://lstartup.htm");
}

void uninittorvis(const MenuScreenItem&)
{
    mouse_AddHandler(nullptr, &lobby.mouseSlot);
    menu_SetKeyHook(nullptr);
    torvis_EnableRender(false);
    setCallbacks(false);
    lobby_Page = {};
    if (lobby.mutex) {
        const std::lock_guard lock(*lobby.mutex);
        lobby.pixels = {};
    }
    lobby.button = nullptr;
    lobby.width = lobby.height = 0;
    if (frontend_State.started)
        frontend_StartMusic();
}

bool lobby_RenderPage()
{
    if (lobby.pixels.empty() || !lobby.mutex || !lobby.button || !lobby.button->image->image)
        return false;
    // Gives up after a millisecond rather than hold up the frame; the repaint stays counted and
    // frontend_BeginFrame tries again.
    const std::unique_lock lock(*lobby.mutex, std::chrono::milliseconds(1));
    if (!lock)
        return false;
    torvis_Render(lobby.pixels);
    installPixels();
    return true;
}

void lobby_CheckPage()
{
    // The first of UC, UK and NK to be found wins, even if the title holds several.
    const std::string title = torvis_GetTitle();
    if (textAfter(title, "UC="))
        declineUpdate();
    else if (const auto crc = textAfter(title, "UK="))
        checkCommandFile(*crc);
    else if (const auto fields = textAfter(title, "NK="))
        joinGame(*fields);
}

bool lobby_OnKey(const KeyEvent& event)
{
    if (event.character == kEscape)
        return false;
    // One event stands for the whole keystroke, so down, character and up follow at once.
    torvis_OnKeyDown(event.key);
    if (event.character != 0)
        torvis_OnChar(char(event.character));
    torvis_OnKeyUp(event.key);
    return true;
}

void lobby_OnMouse(MouseEvent event, Flags<MouseButton> buttons)
{
    if (lobby.width == 0 || lobby.height == 0)
        return;
    // The page's corner is kept in layout units, so the pointer goes from screen to layout, loses
    // the corner there, and is scaled back to screen pixels before any halving.
    const MenuPoint layout = menu_ToLayout({mouse_State.x, mouse_State.y});
    const MenuPoint page = menu_ToScreen({layout.x - lobby.origin.x, layout.y - lobby.origin.y});
    const int divisor = lobby.halfResolution ? 2 : 1;
    torvis_OnMouse(page.x / divisor, page.y / divisor, mouseFlags(event, buttons));
}
