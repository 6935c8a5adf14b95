/*
 * Shows simple pages from local files and turns keys and mouse input into scrolling and followed
 * links. All state sits in one Browser, which torvis_InitEx2 makes and torvis_ShutDown drops, so
 * callbacks and rendering must be set up again after each torvis_InitEx2. Following a link and
 * going back both end in torvis_OpenURL, which replaces the page, takes over its cookies and
 * appends to the history. Callbacks report what changed, while pixels are drawn only in
 * torvis_Render.
 */
#include "platform/torvis/torvis.h"

#include "platform/files.h"
#include "platform/torvis/page_view.h"
#include "platform/virtual_keys.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using torvis::kNoLink;

constexpr std::string_view kFileScheme = "file://";
constexpr std::size_t kMostCookies = 64;
constexpr std::size_t kLongestHistory = 32;

constexpr std::string_view kUnavailablePage =
    "<h1>Page not available</h1>Only pages in the game's folder can be shown. Backspace leads back.";

struct Browser {
    Browser(int width, int height) : view(width, height) {}

    torvis::PageView view;
    bool rendering = false;
    std::map<TorvisEvent, TorvisCallback> callbacks;
    std::map<std::string, std::string> cookies;
    std::vector<std::string> history; // The page shown is the last.
    int litLink = kNoLink;            // Under the mouse, or reached with Tab.
    int pressedLink = kNoLink;
    bool enterHeld = false;
};

std::unique_ptr<Browser> browser;

// Needs a browser, so callers check for one first. An event without a callback finds a null entry
// and is dropped.
void announce(TorvisEvent event, int argument = 0)
{
    if (const TorvisCallback callback = browser->callbacks[event])
        callback(argument);
}

// A page may name another, but no file of another kind or in another folder.
std::optional<std::string> readPage(std::string_view address)
{
    // The scheme has to go before the test below, which its own colon and slashes would fail.
    if (address.starts_with(kFileScheme))
        address.remove_prefix(kFileScheme.size());
    const bool isPage = platform::matchesPattern(address, "*.htm") || platform::matchesPattern(address, "*.html");
    // The length is spelled out because the set ends in a zero byte, which a plain literal would
    // lose.
    if (!isPage || address.find_first_of(std::string_view("/\\:\0", 4)) != address.npos)
        return std::nullopt;
    const platform::File file = platform::File::openForReading(address);
    return file && file.size() <= kTorvisLargestPage ? platform::readTextFile(address) : std::nullopt;
}

void lightLink(int link)
{
    // Moving the mouse within one link leaves the value unchanged and asks for no repaint.
    if (std::exchange(browser->litLink, link) != link)
        announce(TorvisEvent::Repaint);
}

void follow(int link)
{
    // Copied because the link belongs to the page that torvis_OpenURL replaces before it puts the
    // address in the history.
    if (link != kNoLink)
        torvis_OpenURL(std::string(browser->view.page().links[std::size_t(link)]));
}

void goBack()
{
    std::vector<std::string>& history = browser->history;
    if (history.size() < 2)
        return;
    // torvis_OpenURL appends what it opens, so the page shown and the one before it both come off:
    // A, B, C shrinks to A, and opening B makes it A, B. The copy outlives the entry removed here.
    const std::string previous = history[history.size() - 2];
    history.resize(history.size() - 2);
    torvis_OpenURL(previous);
}

void stepToNextLink()
{
    const int links = int(browser->view.page().links.size());
    if (links == 0)
        return;
    // Wraps after the last link: with three links, 2 leads to (2 + 1) % 3 = 0. The key handler
    // announces the repaint.
    browser->litLink = (browser->litLink + 1) % links;
    browser->view.scrollTo(browser->litLink);
}

} // namespace

bool torvis_InitEx2(int width, int height, int bytesPerPixel)
{
    // An earlier browser goes even when the new sizes are refused, and its cookies, history and
    // callbacks go with it.
    browser.reset();
    if (width > 0 && height > 0 && bytesPerPixel == sizeof(std::uint32_t))
        browser = std::make_unique<Browser>(width, height);
    return browser != nullptr;
}

void torvis_ShutDown()
{
    browser.reset();
}

void torvis_EnableRender(bool enabled)
{
    if (browser)
        browser->rendering = enabled;
}

void torvis_SetCallback(TorvisEvent event, TorvisCallback callback)
{
    if (browser)
        browser->callbacks[event] = callback;
}

void torvis_OpenURL(std::string_view address)
{
    if (!browser)
        return;
    announce(TorvisEvent::Cursor, int(TorvisCursor::Busy));
    browser->view.show(torvis::parsePage(readPage(address).value_or(std::string(kUnavailablePage))));
    browser->litLink = browser->pressedLink = kNoLink;
    // Once 64 cookies are held a new name is dropped, while a known one still takes its new value.
    for (const auto& [name, value] : browser->view.page().cookies)
        if (browser->cookies.size() < kMostCookies || browser->cookies.contains(name))
            browser->cookies[name] = value;

    if (browser->history.size() == kLongestHistory)
        browser->history.erase(browser->history.begin());
    // Kept even when the unavailable page was shown instead, so that goBack leaves that page like
    // any other.
    browser->history.emplace_back(address);
    announce(TorvisEvent::CursorReset);
    announce(TorvisEvent::PageLoaded);
}

void torvis_Render(std::span<std::uint32_t> pixels)
{
    if (browser && browser->rendering)
        browser->view.draw(pixels, browser->litLink);
}

std::string torvis_GetTitle()
{
    return browser ? browser->view.page().title : "";
}

std::string torvis_GetMetaValue(std::string_view name)
{
    if (!browser)
        return {};
    const auto& values = browser->view.page().metaValues;
    const auto value = values.find(torvis::lowerCase(name));
    return value != values.end() ? value->second : "";
}

void torvis_OnKeyDown(int virtualKey)
{
    if (!browser)
        return;
    switch (virtualKey) {
    case VirtualKey::Up: browser->view.scrollLines(-1); break;
    case VirtualKey::Down: browser->view.scrollLines(1); break;
    case VirtualKey::PageUp: browser->view.scrollPages(-1); break;
    case VirtualKey::PageDown: browser->view.scrollPages(1); break;
    case VirtualKey::Tab: stepToNextLink(); break;
    case VirtualKey::Backspace: return goBack();
    case VirtualKey::Enter: browser->enterHeld = true; return;
    default: return;
    }
    announce(TorvisEvent::Repaint);
}

void torvis_OnKeyUp(int virtualKey)
{
    // Enter counts on release, and only if its press came here too.
    if (browser && virtualKey == VirtualKey::Enter && std::exchange(browser->enterHeld, false))
        follow(browser->litLink);
}

void torvis_OnChar(char character)
{
    if (character == ' ')
        torvis_OnKeyDown(VirtualKey::PageDown);
}

void torvis_OnMouse(int x, int y, unsigned flags)
{
    if (!browser)
        return;
    const int link = browser->view.linkAt(x, y);
    // Moves are tested first because their flags can also hold kTorvisLeftDown, which would
    // otherwise count as a new press.
    if (flags & kTorvisMove) {
        lightLink(link);
        link != kNoLink ? announce(TorvisEvent::Cursor, int(TorvisCursor::Hand)) : announce(TorvisEvent::CursorReset);
    } else if (flags & kTorvisLeftDown) {
        browser->pressedLink = link;
    } else if (flags & kTorvisLeftUp && std::exchange(browser->pressedLink, kNoLink) == link) {
        follow(link);
    }
}

std::string torvis_GetCookieValue(std::string_view name)
{
    if (!browser)
        return {};
    const auto cookie = browser->cookies.find(std::string(name));
    return cookie != browser->cookies.end() ? cookie->second : "";
}

int torvis_GetCookieBufferData(std::string_view pattern, std::span<std::byte> buffer)
{
    if (!browser)
        return 0;
    std::string packed;
    // An entry too long for the space left is skipped, and later ones may still fit: 8 bytes take
    // "A=1;" and "Z=2;" but not "LONG=1;" between them. No zero byte is added, so the caller needs
    // the returned length.
    for (const auto& [name, value] : browser->cookies)
        if (const std::string entry = name + "=" + value + ";";
            platform::matchesPattern(name, pattern) && packed.size() + entry.size() <= buffer.size())
            packed += entry;
    std::ranges::copy(std::as_bytes(std::span(packed)), buffer.begin());
    return int(packed.size());
}
