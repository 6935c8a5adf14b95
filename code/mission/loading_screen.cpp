/*
 * Draws the screen that stands while a mission loads: a picture, a meter and a percentage built
 * from lines. The picture lives from loading_Begin to loading_End, in one shared record with the
 * last percentage and the time of the last redraw. Progress comes in through loading_Step, which
 * does nothing outside that span, and goes on to loading_SetText, which decides whether a redraw
 * is due. A redraw is a whole scene: beginWithPicture opens it, its caller draws on top and
 * present closes it.
 */
#include "mission/loading_screen.h"

#include "app/shell.h"
#include "core/base/errors.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/image.h"
#include "graphics/hud2d.h"
#include "graphics/image_file.h"
#include "graphics/viewport.h"
#include "mission/game_fonts.h"
#include "net/client/client.h"
#include "net/server/update.h"
#include "platform/clock.h"
#include "world/game_settings.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t kRedrawMilliseconds = 500;
constexpr int kPictureBandRows = 32;
constexpr std::uint32_t kPulseColors[] = {0xA02020, 0x981818, 0x901010, 0x880808,
                                          0x880808, 0x901010, 0x981818, 0xA02020};
constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kHalfWhite = 0xFF7F7F7F; // White, on a card that doubles its colours.
constexpr std::uint32_t kMeterFrameColor = 0xC0C0C0;
constexpr std::uint32_t kErrorColor = 0xFFFFFF7F;

// On the virtual screen.
constexpr GhwPoint kMeterPlace{384, 656};
constexpr GhwPoint kMeterSize{256, 32};
constexpr GhwPoint kDigitSize{8, 16};
constexpr GhwPoint kFirstErrorPlace{64, 172};
constexpr int kErrorLineHeight = 24;

//  -a-
// f   b
//  -g-
// e   c
//  -d-
constexpr std::string_view kDigitSegments[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                               "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

struct LoadingScreen {
    bool up = false;
    GImage* picture = nullptr; // Null also when it could not be loaded.
    std::uint32_t pictureColor = kWhite;
    std::uint32_t lastRedraw = 0;
    int percent = 0;
    std::size_t pulse = 0;
} loading;

// The picture goes to the device a band at a time, so that its decoded pixels never stand whole beside its tiles.
GImage* loadPicture(std::string_view fileName, MaterialCode code)
{
    GImage* picture = Ghw.CreateImage();
    bool loaded = true;
    const ImageResult result = image_ReadPCXBands(
        fileName, kPictureBandRows,
        [&](int width, int height) {
            loaded = picture->BuildEmptyTiles(width, height, code, TextureFlag::NoMipmaps) == GhwResult::Ok;
        },
        [&](int top, std::span<const std::uint32_t> pixels) {
            // After a failure in an earlier band, or in building the tiles, the later bands pass
            // unused, and the flag carries the failure out of the callbacks.
            loaded = loaded && picture->LoadRows(top, pixels) == GhwResult::Ok;
        });
    // Either the file or the device can fail. The half-filled image is destroyed then, so a caller
    // gets a whole picture or null.
    if (result != ImageResult::Ok || !loaded) {
        Ghw.DestroyImage(picture);
        return nullptr;
    }
    return picture;
}

GhwPoint toScreen(GhwPoint point)
{
    hud2d_ToScreen(hud2d_Screen, point.x, point.y);
    return point;
}

// Leaves the scene open, or returns false.
bool beginWithPicture(const GImage* picture, std::uint32_t color)
{
    if (Ghw.BeginScene() != GhwResult::Ok)
        return false;
    gsys_SetViewport(0, 0, hud2d_Screen.width, hud2d_Screen.height);
    Ghw.SetClearColor(kBlack);
    Ghw.Clear(nullptr, kClearAll);
    if (picture)
        Ghw.DrawImage(picture, {0, 0, hud2d_Screen.width, hud2d_Screen.height}, color);
    return true;
}

void present()
{
    Ghw.EndScene();
    Ghw.Present();
}

// The segments stand in the order a to g, so a letter minus 'a' is its index: 1 is "bc", the two
// lines on the right. The upper half is as high as the digit is wide, which splits an 8 by 16
// digit into two squares.
void drawDigit(int digit, int x, int y, GhwPoint size)
{
    const int right = x + size.x;
    const int middle = y + size.x;
    const int bottom = y + size.y;
    const GhwRect segments[] = {
        {x + 1, y, right, y},           {right, y + 1, right, middle}, {right, middle + 1, right, bottom},
        {x + 1, bottom, right, bottom}, {x, middle + 1, x, bottom},    {x, y + 1, x, middle},
        {x + 1, middle, right, middle},
    };
    for (char name : kDigitSegments[digit]) {
        const GhwRect& line = segments[name - 'a'];
        Ghw.DrawLine(line.x1, line.y1, line.x2, line.y2);
    }
}

void drawPercentage(int percent, GhwPoint centre)
{
    Ghw.SetDrawColor(kWhite);
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), kIgnoreDepth);
    const GhwPoint size = toScreen(kDigitSize);
    // Three places are laid out, beginning one digit height left of the centre: with 8 by 16
    // digits they start at -16, -6 and 4. A hundreds digit of 0 is not drawn but keeps its place,
    // so 7 shows as 07 and the digits do not shift at 100.
    int x = centre.x - size.y;
    for (int weight : {100, 10, 1}) {
        const int digit = percent / weight % 10;
        if (digit != 0 || weight != 100)
            drawDigit(digit, x, centre.y - size.x, size);
        x += size.x + 2;
    }
}

void fill(const GhwRect& area, std::uint32_t color)
{
    Ghw.SetClearColor(color);
    if (area.width() > 0 && area.height() > 0)
        Ghw.Clear(&area, ClearFlag::Target);
}

GhwRect shrunk(const GhwRect& area)
{
    return {area.x1 + 1, area.y1 + 1, area.x2 - 1, area.y2 - 1};
}

} // namespace

void loading_Begin()
{
    // A start that was refused returns without loading_End, so its picture may still be here.
    loading_End();
    loading.up = true;
    loading.pictureColor = Ghw.GetDeviceCaps().doublesColors ? kHalfWhite : kWhite;
    const std::string ownPicture = str_SetExtension(game_Settings.missionFile, "pcx");
    loading.picture = loadPicture(file_Exists(ownPicture) ? ownPicture : "loadscrn.pcx", kTexturedOpaque);
}

void loading_End()
{
    loading.up = false;
    // The pointer is emptied in the same step, so a later redraw cannot reach the destroyed image.
    Ghw.DestroyImage(std::exchange(loading.picture, nullptr));
}

bool loading_IsUp()
{
    return loading.up;
}

void loading_ResetThrottle()
{
    // Soon after the clock starts this wraps below 0, but the unsigned difference in
    // loading_SetText still comes to at least 500.
    loading.lastRedraw = platform::tickCount() - kRedrawMilliseconds;
    loading.percent = 0;
    loading.pulse = 0;
}

void loading_Step(int percent)
{
    if (loading.up)
        loading_SetText(percent);
}

void loading_SetText(int percent)
{
    const std::uint32_t now = platform::tickCount();
    // The colour moves on by the clock alone. A new percentage within the half second redraws in
    // the same colour, and an unchanged one returns without drawing or pumping messages.
    if (now - loading.lastRedraw >= kRedrawMilliseconds)
        loading.pulse = (loading.pulse + 1) % std::size(kPulseColors);
    else if (percent == loading.percent)
        return;
    loading.lastRedraw = now;
    loading.percent = percent;

    if (beginWithPicture(loading.picture, loading.pictureColor)) {
        const GhwPoint place = toScreen(kMeterPlace);
        const GhwPoint size = toScreen(kMeterSize);
        loading_DrawProgress(place.x, place.y, size.x, size.y, percent, kPulseColors[loading.pulse]);
        // A negative percentage would give negative digits, which lie outside the table of
        // segments.
        drawPercentage(std::max(percent, 0), {place.x + size.x / 2, place.y + size.y / 2});
        present();
    }
    sys_PumpMessages();
}

int loading_GetPercent()
{
    return loading.percent;
}

void loading_ServeNetwork()
{
    server_PumpPackets();
    client_PumpWhileLoading();
}

void loading_DrawProgress(int x, int y, int width, int height, int percent, std::uint32_t color)
{
    const GhwRect viewport = Ghw.GetViewport();
    const int left = viewport.x1 + x;
    const int top = viewport.y1 + y;
    const GhwRect outline{left, top, left + width + 6, top + height + 6};
    fill(outline, kBlack);
    fill(shrunk(outline), kMeterFrameColor);

    GhwRect well = shrunk(shrunk(outline));
    fill(well, kBlack);
    // The well is 2 wider than the meter. For a width of 256 that is 258: 50 percent puts the
    // right edge at x1 + 131, which leaves a bar of 129 once shrunk. At 100 the sum is x1 + 260,
    // and the minimum holds it to the well.
    well.x2 = std::min(well.x2, well.x1 + 2 + well.width() * std::max(percent, 0) / 100);
    fill(shrunk(well), color);
}

void loading_ShowCriticalErrors()
{
    if (!beginWithPicture(loading.picture, loading.pictureColor))
        return;
    for (int i = 0; const auto text = err_GetCriticalText(i); ++i)
        hud2d_DrawText(hud2d_Screen, kFirstErrorPlace.x, kFirstErrorPlace.y + kErrorLineHeight * i, *text,
                       gameloop_Fonts.small, kErrorColor);
    present();
}

void loading_ShowReload()
{
    // This picture is separate from the mission's and destroyed at the end, so no loading_Begin is
    // needed.
    GImage* picture = loadPicture("mnurelod.pcx", kTexturedOpaque | kIgnoreDepth);
    if (!picture)
        return;
    // Once for each of the display's two buffers.
    for (int buffer = 0; buffer < 2; ++buffer)
        if (beginWithPicture(picture, kHalfWhite))
            present();
    Ghw.DestroyImage(picture);
}
