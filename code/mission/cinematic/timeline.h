#pragma once

// What a cinematic is made of: a list of timed events, and the cameras, bars and fade that they drive.

#include "core/base/fixed_matrix.h"
#include "graphics/brelk/screen_types.h"

#include <memory>
#include <string>
#include <vector>

class GMaterial;
class GTarget;

enum class CineType {
    None = -1,
    ImageFade = 1,
    Letterbox = 2,
    MoveCamera = 3,
    EditFade = 4,
    Teletype = 5,
    ChapterMarker = 6,
    MoveObject = 7,
    SubImageFade = 8,
    SoundMarker = 9,
    LookaheadCamera = 10,
    Counter = 11,
    TextFade = 12,
};

struct CineEvent {
    virtual ~CineEvent() = default;

    virtual CineType type() const = 0;
    virtual void prepare() {} // Loads pictures and fonts.
    virtual void begin() {}
    virtual void update() {}
    virtual void draw() const {}
    virtual void finish() {}
    virtual void release() {}

    // The event as a block of a script; empty for one that scripts do not hold.
    virtual std::string write() const { return {}; }

    std::int64_t lastTick() const { return std::int64_t(start) + duration; }
    bool isLiveAt(int tick) const { return start <= tick && tick <= lastTick(); }

    int start = 0;
    int duration = 0;
    float progress = 0;     // From 0 on its first tick to 1 on its last.
    bool generated = false; // Added by the game, not by the script.
};

using CineCameraRecord = PosAngles;

constexpr int kCineCameras = 4;
constexpr int kGameCamera = 0;
constexpr Fixed kCineFieldOfView = fixed_FromUnits(80);

struct CineView {
    int camera = kGameCamera;
    Fixed fieldOfView = kCineFieldOfView;
};

struct CineState {
    std::vector<std::unique_ptr<CineEvent>> events; // By their start.
    int tick = -1;
    bool active = false;
    bool epilogue = false;

    CineView primary;
    CineView secondary; // What a dissolve lays over the primary view.
    int scriptCamera = kGameCamera;
    std::array<CineCameraRecord, kCineCameras> cameras{};

    // Where the cameras will shortly be, so that the ground there can be made ready.
    struct Lookahead {
        CineCameraRecord place;
        bool moved = false;
    };
    std::array<Lookahead, kCineCameras> lookaheads{};

    struct {
        bool on = false;
        float blend = 0;
        GTarget* target = nullptr;
        GMaterial* material = nullptr;
    } dissolve;

    struct {
        bool fading = false;
        bool shown = false;
        float opacity = 0;
    } bars;

    struct {
        bool on = false;
        std::uint32_t colour = 0;
        float amount = 0;
    } fade;

    bool drawn2D = false;
    bool worldHidden = false;

    GhwRect viewport;
    GhwRectF picture; // The 16:9 part between the bars.
    GhwRectF topBar;
    GhwRectF bottomBar;
};

extern CineState cine_State;

// Puts an event behind those that start no later.
void cine_EventInit(std::unique_ptr<CineEvent> event, int start, int duration);
void cine_EventUnlink(const CineEvent& event);
void cine_EventRestart(CineEvent& event);

template <typename Event>
Event& cine_NewEvent(int start, int duration)
{
    auto owner = std::make_unique<Event>();
    Event& event = *owner;
    cine_EventInit(std::move(owner), start, duration);
    return event;
}

// Releases and destroys every event, and the caption font.
void cine_ClearEvents();
void cine_PrepareAll();
void cine_TickEvents();
std::int64_t cine_EndTick();

void cine_SetupViewport();

// The colour with an opacity from 0 to 1 as its alpha.
constexpr std::uint32_t cine_WithOpacity(std::uint32_t colour, float opacity)
{
    return std::uint32_t(math_FloatToInt(opacity * 255)) << 24 | (colour & 0xFFFFFF);
}

// Shows a picture as it is.
constexpr std::uint32_t kCinePictureColour = 0x7F7F7F;
