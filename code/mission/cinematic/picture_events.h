/*
 * Declares the timed events that put pictures and letterbox bars on the screen. Each struct passes
 * the virtual calls of CineEvent on to a free function that takes the event itself, so the
 * timeline can run a mixed list without knowing the types. In each struct the settings come first,
 * to be filled in before prepare(), and the running state that the calls keep for themselves comes
 * after.
 */
#pragma once

// The events that fade pictures and the letterbox bars, and the markers that only take up time.

#include "core/base/fixed_text.h"
#include "graphics/brelk/image.h"
#include "mission/cinematic/timeline.h"

// In raises the opacity from 0 to 1, Out lowers it from 1 to 0, and Shown holds it at 1.
enum class CineFade { In = 1, Out = 2, Shown = 3 };

struct CineImageFade;
struct CineSubImageFade;
struct CineLetterbox;

void cine_ImageFadePrepare(CineImageFade& fade);
void cine_ImageFadeStart(CineImageFade& fade);
void cine_ImageFadeUpdate(CineImageFade& fade);
void cine_ImageFadeDraw(const CineImageFade& fade);
void cine_ImageFadeRelease(CineImageFade& fade);
void cine_SubImageFadePrepare(CineSubImageFade& fade);
void cine_SubImageFadeStart(CineSubImageFade& fade);
void cine_SubImageFadeUpdate(CineSubImageFade& fade);
void cine_SubImageFadeDraw(const CineSubImageFade& fade);
void cine_SubImageFadeRelease(CineSubImageFade& fade);
void cine_LetterboxStart(CineLetterbox& bars);
void cine_LetterboxUpdate(CineLetterbox& bars);
void cine_LetterboxEnd(const CineLetterbox& bars);

std::string cine_WriteImageFade(const CineImageFade& fade);
std::string cine_WriteSubImageFade(const CineSubImageFade& fade);
std::string cine_WriteLetterbox(const CineLetterbox& bars);
std::string cine_WriteChapterMarker(const CineEvent& marker);
std::string cine_WriteSoundMarker(const CineEvent& marker);

// Covers the screen.
struct CineImageFade : CineEvent {
    CineType type() const override { return CineType::ImageFade; }
    void prepare() override { cine_ImageFadePrepare(*this); }
    void begin() override { cine_ImageFadeStart(*this); }
    void update() override { cine_ImageFadeUpdate(*this); }
    void draw() const override { cine_ImageFadeDraw(*this); }
    void release() override { cine_ImageFadeRelease(*this); }
    std::string write() const override { return cine_WriteImageFade(*this); }

    // Read as a PCX first, then as a TGA.
    FixedText<256> fileName;
    CineFade direction = CineFade::In;
    int pauseTicks = 0; // Before it begins to fade.

    GImage picture;
    // Opacity gained or lost in one update. It is worked out in prepare() from the duration and
    // the pause, so a later change to either needs cine_EventRestart.
    float step = 0;
    // Counts down from pauseTicks; the opacity rests until it reaches 0.
    int pauseLeft = 0;
    float opacity = 0;
};

// Fades a picture in, holds it and fades it out again inside a rectangle. Its file is read as a
// PCX, and nothing is drawn if that fails.
struct CineSubImageFade : CineEvent {
    CineType type() const override { return CineType::SubImageFade; }
    void prepare() override { cine_SubImageFadePrepare(*this); }
    void begin() override { cine_SubImageFadeStart(*this); }
    void update() override { cine_SubImageFadeUpdate(*this); }
    void draw() const override { cine_SubImageFadeDraw(*this); }
    void release() override { cine_SubImageFadeRelease(*this); }
    std::string write() const override { return cine_WriteSubImageFade(*this); }

    FixedText<256> fileName;
    int fadeInTicks = 0; // With none the picture never fades at all.
    int fadeOutTicks = 0;
    int pauseTicks = 0; // Between the two fades.
    GhwRect area;       // Screen pixels.

    GImage picture;
    float fadeInStep = 0;
    float fadeOutStep = 0;
    // Either In or Out; begin() starts with Out when there is no fade-in.
    CineFade phase = CineFade::In;
    int pauseLeft = 0;
    // Updates left in the current phase, not counting the pause.
    int phaseLeft = 0;
    float opacity = 0;
};

// Has no draw() of its own, since the bars must outlast the event: finish() leaves them in
// cine_State.bars.
struct CineLetterbox : CineEvent {
    CineType type() const override { return CineType::Letterbox; }
    void begin() override { cine_LetterboxStart(*this); }
    void update() override { cine_LetterboxUpdate(*this); }
    void finish() override { cine_LetterboxEnd(*this); }
    std::string write() const override { return cine_WriteLetterbox(*this); }

    CineFade direction = CineFade::In;
    float step = 0;
    float opacity = 0;
};

// Overrides no timed call, so it changes nothing as it runs, but its last tick still counts in
// cine_EndTick.
struct CineChapterMarker : CineEvent {
    CineType type() const override { return CineType::ChapterMarker; }
    std::string write() const override { return cine_WriteChapterMarker(*this); }
};

struct CineSoundMarker : CineEvent {
    CineType type() const override { return CineType::SoundMarker; }
    std::string write() const override { return cine_WriteSoundMarker(*this); }
};

// The event belongs to cine_State.events. The reference stays good while others are added, and
// ends when the event is unlinked or the list is cleared.
CineImageFade& cine_NewImageFade(int start, int duration, std::string_view fileName, CineFade direction,
                                 int pauseTicks);
CineLetterbox& cine_NewLetterbox(int start, int duration, CineFade direction);
