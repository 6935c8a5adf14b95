#pragma once

// The events that write on the screen: typed captions, fading lines and the tally's counters. Their places are on a
// screen of 1024 by 768.

#include "core/base/fixed_text.h"
#include "mission/cinematic/timeline.h"

constexpr int kCineFonts = 16;

// A fading line may use the game's own fonts in place of the cinematic's.
constexpr int kCineSmallFont = -1;
constexpr int kCineMediumFont = -2;
constexpr int kCineLargeFont = -3;

constexpr int kCineNoCount = -1;

using CineText = FixedText<1024>;

struct CineTeletype;
struct CineTextFade;
struct CineCounter;

void cine_TeletypePrepare(const CineTeletype& caption);
void cine_TeletypeStart(CineTeletype& caption);
void cine_TeletypeUpdate(CineTeletype& caption);
void cine_TeletypeDraw(const CineTeletype& caption);
void cine_TextFadePrepare(const CineTextFade& line);
void cine_TextFadeStart(CineTextFade& line);
void cine_TextFadeUpdate(CineTextFade& line);
void cine_TextFadeDraw(const CineTextFade& line);
void cine_CounterStart(CineCounter& counter);
void cine_CounterUpdate(CineCounter& counter);
void cine_CounterDraw(const CineCounter& counter);

std::string cine_WriteTeletype(const CineTeletype& caption);
std::string cine_WriteTextFade(const CineTextFade& line);

struct CineTeletype : CineEvent {
    CineType type() const override { return CineType::Teletype; }
    void prepare() override { cine_TeletypePrepare(*this); }
    void begin() override { cine_TeletypeStart(*this); }
    void update() override { cine_TeletypeUpdate(*this); }
    void draw() const override { cine_TeletypeDraw(*this); }
    std::string write() const override { return cine_WriteTeletype(*this); }

    CineText text;
    int font = 0;
    GhwPointF place;

    std::size_t shown = 0;
    int countdown = 0;
};

struct CineTextFade : CineEvent {
    CineType type() const override { return CineType::TextFade; }
    void prepare() override { cine_TextFadePrepare(*this); }
    void begin() override { cine_TextFadeStart(*this); }
    void update() override { cine_TextFadeUpdate(*this); }
    void draw() const override { cine_TextFadeDraw(*this); }
    std::string write() const override { return cine_WriteTextFade(*this); }

    CineText text;
    int font = 0;
    GhwPointF place; // Of its middle.
    int fadeInTicks = 0;
    int fadeOutTicks = 0;

    float opacity = 0;
    int elapsed = 0;
};

// A line such as "Enemy units   7/12   700", whose last number runs up to its target.
struct CineCounter : CineEvent {
    CineType type() const override { return CineType::Counter; }
    void begin() override { cine_CounterStart(*this); }
    void update() override { cine_CounterUpdate(*this); }
    void draw() const override { cine_CounterDraw(*this); }

    CineText label;
    int target = 0;
    int step = 0;
    int count = kCineNoCount;
    int outOf = kCineNoCount;
    float labelX = 0;
    float ratioX = 0;
    float valueX = 0;
    float y = 0;

    int shown = 0;
    int countdown = 0;
};

// Keeps three lines of the text, and lasts long enough to type them. The place is that of the first of three lines;
// a shorter text starts lower.
CineTeletype& cine_NewTeletype(int start, int duration, std::string_view text, GhwPointF place, int font);

void cine_ReleaseFont(int index);
