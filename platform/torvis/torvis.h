#pragma once

// The browser that draws the online lobby's pages. It reads only pages that lie in the current folder, and knows
// titles, meta values, headings, paragraphs, lists, rules and links. It runs nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

constexpr int kTorvisLargestPage = 65536; // Bytes.

enum class TorvisEvent { PageLoaded = 1, Cursor = 2, CursorReset = 3, Repaint = 5 };
enum class TorvisCursor { Hand = 0, Text = 1, Busy = 2 };

// The argument is a TorvisCursor for the cursor event, and otherwise 0.
using TorvisCallback = void (*)(int argument);

// In a move, the two "down" bits tell which buttons are held.
constexpr unsigned kTorvisLeftDown = 0x01;
constexpr unsigned kTorvisLeftUp = 0x02;
constexpr unsigned kTorvisRightDown = 0x04;
constexpr unsigned kTorvisRightUp = 0x08;
constexpr unsigned kTorvisMove = 0x10;

// Only four bytes for each pixel are supported. Until this succeeds, everything else does nothing.
bool torvis_InitEx2(int width, int height, int bytesPerPixel);
void torvis_ShutDown();

void torvis_EnableRender(bool enabled);
void torvis_SetCallback(TorvisEvent event, TorvisCallback callback);

// "name.htm" or "file://name.htm". Anything else, and a page that cannot be read, shows a page that says so.
void torvis_OpenURL(std::string_view address);

// Opaque 0xAARRGGBB, top row first.
void torvis_Render(std::span<std::uint32_t> pixels);

std::string torvis_GetTitle();
std::string torvis_GetMetaValue(std::string_view name);

// The arrows and page keys scroll, Tab steps through the links, Enter follows one and Backspace goes back.
void torvis_OnKeyDown(int virtualKey);
void torvis_OnKeyUp(int virtualKey);
void torvis_OnChar(char character);
void torvis_OnMouse(int x, int y, unsigned flags);

// A page sets a cookie with <meta http-equiv="set-cookie" content="NAME=value">. They last until the shutdown.
std::string torvis_GetCookieValue(std::string_view name);

// Packs the cookies whose names match the pattern as "NAME=value;", as many as fit, and returns the bytes taken.
int torvis_GetCookieBufferData(std::string_view pattern, std::span<std::byte> buffer);
