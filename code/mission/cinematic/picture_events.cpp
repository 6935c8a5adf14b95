/*
 * Loads, fades and draws a cinematic's pictures and sets the opacity of its letterbox bars. A
 * picture is built in the Prepare call, reset in Start, stepped once a tick in Update and drawn at
 * its current opacity until Release gives the tiles back. The letterbox draws nothing itself: it
 * writes into cine_State.bars, from which cine_Draw2D draws the bars.
 */
#include "mission/cinematic/picture_events.h"

#include "graphics/image_file.h"

#include <algorithm>

namespace {

constexpr int kMissingPictureSize = 4;
constexpr std::uint32_t kMissingPictureColour = 0xFF303060;

// A fade that has no time takes one step.
float stepOver(int ticks)
{
    // The floor of 1 also catches a negative count, as when a pause is longer than its event, and
    // keeps the division from meeting zero.
    return 1.0f / float(std::max(ticks, 1));
}

float faded(float opacity, CineFade direction, float step)
{
    // The clamps are needed because an event is updated duration + 1 times. Over 4 ticks the step
    // is 0.25: the fourth update reaches 1 and the fifth has to stay there.
    switch (direction) {
    case CineFade::In: return std::min(opacity + step, 1.0f);
    case CineFade::Out: return std::max(opacity - step, 0.0f);
    case CineFade::Shown: return 1;
    }
    return opacity;
}

void build(GImage& picture, const ImageData& image)
{
    picture.BuildTiles(image.pixels, image.width, image.height, kTexturedFading | kIgnoreDepth, TextureFlag::NoMipmaps);
}

void drawFaded(const GImage& picture, const GhwRect& area, float opacity)
{
    // A sub-image whose file did not load has no tiles, and is passed over here.
    if (picture.isBuilt())
        picture.DrawStretched(area, cine_WithOpacity(kCinePictureColour, opacity));
}

} // namespace

CineImageFade& cine_NewImageFade(int start, int duration, std::string_view fileName, CineFade direction, int pauseTicks)
{
    auto& fade = cine_NewEvent<CineImageFade>(start, duration);
    fade.fileName = fileName;
    fade.direction = direction;
    fade.pauseTicks = pauseTicks;
    return fade;
}

void cine_ImageFadePrepare(CineImageFade& fade)
{
    // A duration of 100 with a pause of 20 gives a step of 1/80, spread over the updates that
    // follow the pause.
    fade.step = stepOver(fade.duration - fade.pauseTicks);
    ImageData image;
    if (image_LoadPCX(image, fade.fileName) != ImageResult::Ok &&
        image_LoadTGA(image, fade.fileName) != ImageResult::Ok) {
        // When neither format loads, a small plain picture is stretched over the screen, so the
        // event still has something to fade.
        image_Alloc(image, kMissingPictureSize, kMissingPictureSize);
        std::fill(image.pixels.begin(), image.pixels.end(), kMissingPictureColour);
    }
    build(fade.picture, image);
}

void cine_ImageFadeStart(CineImageFade& fade)
{
    fade.pauseLeft = fade.pauseTicks;
    fade.opacity = fade.direction == CineFade::In ? 0 : 1;
}

void cine_ImageFadeUpdate(CineImageFade& fade)
{
    if (fade.pauseLeft > 0)
        --fade.pauseLeft;
    else
        fade.opacity = faded(fade.opacity, fade.direction, fade.step);
}

void cine_ImageFadeDraw(const CineImageFade& fade)
{
    drawFaded(fade.picture, cine_State.viewport, fade.opacity);
}

void cine_ImageFadeRelease(CineImageFade& fade)
{
    fade.picture.ReleaseTiles();
}

void cine_SubImageFadePrepare(CineSubImageFade& fade)
{
    fade.fadeInStep = stepOver(fade.duration - fade.fadeInTicks);
    fade.fadeOutStep = stepOver(fade.duration - fade.fadeOutTicks);
    ImageData image;
    if (image_LoadPCX(image, fade.fileName) == ImageResult::Ok)
        build(fade.picture, image);
}

void cine_SubImageFadeStart(CineSubImageFade& fade)
{
    // Without a fade-in the phase starts as Out with no ticks left, so each update returns early
    // and the opacity stays at 1.
    const bool fadesIn = fade.fadeInTicks != 0;
    fade.pauseLeft = 0;
    fade.phaseLeft = fade.fadeInTicks;
    fade.opacity = fadesIn ? 0 : 1;
    fade.phase = fadesIn ? CineFade::In : CineFade::Out;
}

void cine_SubImageFadeUpdate(CineSubImageFade& fade)
{
    if (fade.pauseLeft > 0) {
        --fade.pauseLeft;
        return;
    }
    // With 10 fade-in ticks, nine updates brighten the picture. The tenth switches to Out, takes
    // the first step down and sets the pause that the next updates wait through.
    if (--fade.phaseLeft < 1) {
        if (fade.phase == CineFade::Out) {
            fade.phaseLeft = 0;
            return;
        }
        fade.pauseLeft = fade.pauseTicks;
        fade.phase = CineFade::Out;
        fade.phaseLeft = fade.fadeOutTicks;
    }
    fade.opacity = faded(fade.opacity, fade.phase, fade.phase == CineFade::In ? fade.fadeInStep : fade.fadeOutStep);
}

void cine_SubImageFadeDraw(const CineSubImageFade& fade)
{
    drawFaded(fade.picture, fade.area, fade.opacity);
}

void cine_SubImageFadeRelease(CineSubImageFade& fade)
{
    fade.picture.ReleaseTiles();
}

CineLetterbox& cine_NewLetterbox(int start, int duration, CineFade direction)
{
    auto& bars = cine_NewEvent<CineLetterbox>(start, duration);
    bars.direction = direction;
    return bars;
}

void cine_LetterboxStart(CineLetterbox& bars)
{
    // The letterbox has no prepare step, so its step is worked out each time it begins.
    bars.step = stepOver(bars.duration);
    bars.opacity = bars.direction == CineFade::In ? 0 : 1;
}

void cine_LetterboxUpdate(CineLetterbox& bars)
{
    bars.opacity = faded(bars.opacity, bars.direction, bars.step);
    cine_State.bars = {.fading = true, .shown = false, .opacity = bars.opacity};
}

void cine_LetterboxEnd(const CineLetterbox& bars)
{
    cine_State.bars.fading = false;
    // Bars that faded in stay on the screen after their event; with another direction they go.
    cine_State.bars.shown = bars.direction == CineFade::In;
}
