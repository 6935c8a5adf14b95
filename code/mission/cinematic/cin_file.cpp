/*
 * Reads a cinematic's script into events on the timeline and adds the fixed introduction to them.
 * cine_ParseKeyword gets the script a line at a time: keywords store their values in the one
 * shared reader, and END turns what has gathered there into an event of the block's type. Most
 * values outlast their block, so a later block inherits what it does not set. After the reading,
 * cine_LoadScript removes the events that the introduction replaces, adds its own, and prepares
 * them all together.
 */
#include "mission/cinematic/cin_file.h"

#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/text_lookup.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/picture_events.h"
#include "mission/cinematic/text_events.h"
#include "world/game_settings.h"

#include <algorithm>

namespace {

constexpr int kLookaheadTicks = 48;
constexpr int kChapterTicks = 31;

// The introduction: the loading picture fades behind the closing bars, and then the place and the time are typed.
constexpr int kIntroPictureTicks = 93;
constexpr int kIntroPicturePause = 23;
constexpr int kBarsTicks = 62;
constexpr int kIntroCaptionTicks = 372;
constexpr GhwPointF kIntroCaptionPlace{40, 576};
// Tick 465: 93 for the picture and 372 for the place and time. Script captions that start sooner
// are held back to here, so that they do not type over the introduction's.
constexpr int kFirstCaptionTick = kIntroPictureTicks + kIntroCaptionTicks;
constexpr int kFirstPictureTick = 7;

constexpr Fixed kNarrowestView = kFixedOne;
constexpr Fixed kWidestView = fixed_FromUnits(179);

constexpr struct {
    std::string_view name;
    CineType type;
} kBlocks[] = {
    {"IMAGEFADE", CineType::ImageFade},     {"LETTERBOX", CineType::Letterbox},
    {"MOVECAMERA", CineType::MoveCamera},   {"EDITFADE", CineType::EditFade},
    {"TELETYPE", CineType::Teletype},       {"CHAPTERMARKER", CineType::ChapterMarker},
    {"MOVEOBJECT", CineType::MoveObject},   {"SUBIMAGEFADE", CineType::SubImageFade},
    {"SOUNDMARKER", CineType::SoundMarker},
};

// What a block does not set, it takes over from the lines before it. Several keywords share each numbered value.
struct Reader {
    CineType block = CineType::None;
    int start = 0;
    int duration = 0;
    CineText text;
    int first = 0;  // Camera, object, kind of fade, ticks of fading in, or font.
    int second = 0; // Camera dissolved to, field of view, or ticks of fading out.
    int third = 0;  // Curve or pause.
    float shape = 0;
    GhwRect area;
    CineCameraRecord cameraFrom;
    CineCameraRecord cameraTo;
    CineCameraRecord objectFrom;
    CineCameraRecord objectTo;
};

Reader reader;

// A name that matches no camera leaves the number as it was.
void readCamera(const DefTokens& line, int& camera)
{
    for (int index = 0; index < kCineCameras; ++index)
        if (line.is(1, str_Format("CAMERA%d", index)))
            camera = index;
}

void readBlockName(const DefTokens& line)
{
    for (const auto& block : kBlocks)
        if (line.is(1, block.name))
            reader.block = block.type;
}

// Any other word leaves the field alone, so the fade then takes whatever number an earlier keyword
// put there.
void readFadeType(const DefTokens& line)
{
    if (line.is(1, "FADEIN"))
        reader.first = int(CineFade::In);
    else if (line.is(1, "FADEOUT"))
        reader.first = int(CineFade::Out);
}

// Whole units and whole degrees.
CineCameraRecord readPlace(const DefTokens& line)
{
    const auto units = [&](int token) { return fixed_FromUnits(math_FloatToInt(line.asFloat(token))); };
    // A half turn and beyond wrap around the top of the angle, as 360 degrees comes back to 0.
    const auto angle = [&](int token) {
        // The first product and the division give 65536ths of a turn, and the second product moves
        // them to the top half of the angle: 90 degrees make 90 * 65536 / 360 = 16384, and then
        // 0x40000000. It takes 64 bits because 180 degrees already pass the largest signed 32-bit
        // number.
        return Angle(std::uint32_t(std::int64_t(line.asInt(token)) * kFixedOne / 360 * kFixedOne));
    };
    return {{units(1), units(2), units(3)}, angle(4), angle(5), angle(6)};
}

// Also sets the field of view and the curve back to their defaults, so a block's FOV, CURVE_TYPE
// and CURVE_PARAM count only when they come after CEND.
void readCameraEnd(const DefTokens& line)
{
    reader.cameraTo = readPlace(line);
    reader.second = kCineFieldOfView;
    reader.third = int(CineCurve::Linear);
    reader.shape = 0;
}

void readString(const DefTokens& line)
{
    // The mission's own text wins over the game's. A key found in neither becomes the caption
    // itself, which lets a script spell out its text in place and lets cine_RemoveInformationTexts
    // recognise unresolved keys by their start.
    std::string text = text_GetMission("CineText", line[1]);
    if (text.empty())
        text = text_Get("CineText", line[1]);
    if (text.empty()) {
        text = line[1];
        for (std::size_t at = 0; (at = text.find("\\n", at)) != std::string::npos;)
            text.replace(at, 2, "\n");
    }
    reader.text = text;
}

void readTextPoint(const DefTokens& line)
{
    reader.area.x1 = line.asInt(1);
    reader.area.y1 = line.asInt(2);
}

template <int Reader::*Value>
void readNumber(const DefTokens& line)
{
    reader.*Value = line.asInt(1);
}

using Line = const DefTokens&;

constexpr struct {
    std::string_view name;
    void (*read)(Line);
} kKeywords[] = {
    {"PRIMARYCAMERA_INDEX", [](Line line) { readCamera(line, cine_State.primary.camera); }},
    {"BEGIN", readBlockName},
    {"TICKS_START", readNumber<&Reader::start>},
    {"TICKS_DURATION", readNumber<&Reader::duration>},
    {"STRING", readString},
    {"FILENAME", [](Line line) { reader.text = line[1]; }},
    {"CINDEX", [](Line line) { readCamera(line, reader.first); }},
    {"CINDEX_BEGIN", [](Line line) { readCamera(line, reader.first); }},
    {"CINDEX_END", [](Line line) { readCamera(line, reader.second); }},
    {"OBJECT_SSN", readNumber<&Reader::first>},
    {"FADETYPE", readFadeType},
    {"FOV", readNumber<&Reader::second>},
    {"CURVE_TYPE", readNumber<&Reader::third>},
    {"CURVE_PARAM", [](Line line) { reader.shape = float(line.asFloat(1)); }},
    {"PAUSETICKS", readNumber<&Reader::third>},
    {"FADEIN_TICKS", readNumber<&Reader::first>},
    {"FADEOUT_TICKS", readNumber<&Reader::second>},
    {"FONTINDEX", readNumber<&Reader::first>},
    {"TEXT_POINT", readTextPoint},
    {"IMAGE_RECT",
     [](Line line) {
         reader.area = {line.asInt(1), line.asInt(2), line.asInt(3), line.asInt(4)};
     }},
    {"CBEGIN", [](Line line) { reader.cameraFrom = readPlace(line); }},
    {"CEND", readCameraEnd},
    {"OBJECT_BEGIN", [](Line line) { reader.objectFrom = readPlace(line); }},
    {"OBJECT_END", [](Line line) { reader.objectTo = readPlace(line); }},
};

// A block that names no camera finds some other keyword's number in its place.
bool isCamera(int value)
{
    return value >= 0 && value < kCineCameras;
}

void buildCameraMove()
{
    if (!isCamera(reader.first))
        return;
    const CinePath path{.camera = reader.first,
                        .from = reader.cameraFrom,
                        .to = reader.cameraTo,
                        .fieldOfView = std::clamp(reader.second, kNarrowestView, kWidestView),
                        .curve = CineCurve(reader.third),
                        .shape = reader.shape};
    cine_NewMoveCamera(reader.start, reader.duration, path);
    // The companion runs the same path 48 ticks early. Its start goes below zero for a move near
    // the beginning: 20 becomes -28.
    cine_NewLookaheadCamera(reader.start - kLookaheadTicks, reader.duration, path);
}

void buildObjectMove()
{
    auto& move = cine_NewEvent<CineMoveObject>(reader.start, reader.duration);
    move.serialNumber = reader.first;
    move.from = move.current = reader.objectFrom;
    move.to = reader.objectTo;
}

void buildSubImage()
{
    auto& fade = cine_NewEvent<CineSubImageFade>(reader.start, reader.duration);
    fade.fileName = reader.text.view();
    fade.fadeInTicks = reader.first;
    fade.fadeOutTicks = reader.second;
    fade.pauseTicks = reader.third;
    fade.area = reader.area;
}

// False when no block is open.
bool buildEvent()
{
    const int start = reader.start;
    const int duration = reader.duration;
    switch (reader.block) {
    case CineType::ImageFade:
        cine_NewImageFade(start, duration, reader.text, CineFade(reader.first), reader.third);
        break;
    case CineType::Letterbox: cine_NewLetterbox(start, duration, CineFade(reader.first)); break;
    case CineType::MoveCamera: buildCameraMove(); break;
    case CineType::EditFade:
        // Without two valid cameras no event is made, but the block still counts as open, so the
        // reading goes on.
        if (isCamera(reader.first) && isCamera(reader.second))
            cine_NewEditFade(start, duration, reader.first, reader.second);
        break;
    case CineType::Teletype:
        // A start of 100 becomes 465, while one of 600 stays. The duration is kept, so a delayed
        // caption also ends later.
        cine_NewTeletype(std::max(start, kFirstCaptionTick), duration, reader.text,
                         {float(reader.area.x1), float(reader.area.y1)}, reader.first);
        break;
    case CineType::ChapterMarker: cine_NewEvent<CineChapterMarker>(start, start + kChapterTicks); break;
    case CineType::MoveObject: buildObjectMove(); break;
    case CineType::SubImageFade: buildSubImage(); break;
    case CineType::SoundMarker: cine_NewEvent<CineSoundMarker>(start, duration); break;
    default: return false;
    }
    return true;
}

void removeEvents(bool (*unwanted)(const CineEvent&))
{
    // Counting down keeps the indexes still to come valid while events leave the list. The test
    // comes before the decrement, so an empty list ends at once.
    for (std::size_t index = cine_State.events.size(); index-- > 0;)
        if (unwanted(*cine_State.events[index]))
            cine_EventUnlink(*cine_State.events[index]);
}

// The introduction takes the place of these.
void cine_RemoveScriptFrames()
{
    // Three kinds go: all letterboxes, pictures that start before tick 7, and whatever was
    // generated, except the lookahead cameras, which have to stay with the script's moves.
    removeEvents([](const CineEvent& event) {
        return event.type() == CineType::Letterbox ||
               (event.type() == CineType::ImageFade && event.start < kFirstPictureTick) ||
               (event.generated && event.type() != CineType::LookaheadCamera);
    });
}

// Captions whose key found no text.
void cine_RemoveInformationTexts()
{
    removeEvents([](const CineEvent& event) {
        return event.type() == CineType::Teletype &&
               str_StartsWithNoCase(static_cast<const CineTeletype&>(event).text, "STRINFORMATION");
    });
}

void cine_AddIntroFrame()
{
    cine_NewImageFade(0, kIntroPictureTicks, "loadscrn.pcx", CineFade::Out, kIntroPicturePause).generated = true;
    cine_NewLetterbox(0, kBarsTicks, CineFade::In).generated = true;
    // The end is asked for here, with the unwanted events already gone, so that they do not delay
    // the last bars.
    cine_NewLetterbox(int(cine_EndTick()), kBarsTicks, CineFade::Out).generated = true;
}

std::string captionLine(std::string_view key, std::string_view fallback)
{
    const std::string_view text = text_GetMission("CineText", key);
    // Only the first line is kept, since the caption gives the place and the time one line each:
    // "North\r\nCoast" becomes "North". Without a line break the whole text stays.
    return std::string(text.empty() ? fallback : text.substr(0, text.find_first_of("\r\n")));
}

void cine_AddIntroCaption()
{
    const std::string text = captionLine("STRREGION", "Unknown Region") + '\n' + captionLine("STRTIME", "Unknown Time");
    cine_NewTeletype(kIntroPictureTicks, kIntroCaptionTicks, text, kIntroCaptionPlace, 0).generated = true;
}

} // namespace

int cine_ParseKeyword(const DefTokens* tokens, int)
{
    if (!tokens)
        return 0;
    if (tokens->is(0, "END")) {
        // Builds before the reset, since the event is made from these very fields. Clearing the
        // ticks means that a block which sets none starts at 0 and lasts 0.
        const bool wasOpen = buildEvent();
        reader.block = CineType::None;
        reader.start = reader.duration = 0;
        // An END without an open block stops the reading, and so does that of a block whose name
        // is not in kBlocks, for such a name leaves the type at None.
        return wasOpen ? 0 : 1;
    }
    for (const auto& keyword : kKeywords)
        if (tokens->is(0, keyword.name))
            keyword.read(*tokens);
    return 0;
}

std::string cine_ScriptName()
{
    return str_SetExtension(game_Settings.missionFile, "cin");
}

void cine_LoadScript()
{
    cine_ClearEvents();
    def_ReadFile(cine_ScriptName(), cine_ParseKeyword, kDefinitionKey);
    cine_State.scriptCamera = cine_State.primary.camera;
    // The removal has to come before the introduction is added: the new picture and bars meet the
    // same conditions and would be removed as well.
    cine_RemoveScriptFrames();
    cine_RemoveInformationTexts();
    cine_AddIntroFrame();
    cine_AddIntroCaption();
    cine_RefreshFieldsOfView();
    // Last, so that the introduction's events are prepared with the script's.
    cine_PrepareAll();
}
