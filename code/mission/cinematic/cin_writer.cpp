// Each event as a block of a script, for an editor to save.

#include "core/base/format.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/picture_events.h"
#include "mission/cinematic/text_events.h"

namespace {

// The extra lines must bring their own tabs and line breaks, because END follows them directly.
// Markers pass none: their name and ticks are all they have to write.
std::string block(std::string_view name, const CineEvent& event, std::string_view lines = {})
{
    return str_Format("BEGIN %s\n\tTICKS_START    %d\n\tTICKS_DURATION %d\n%sEND\n\n", name, event.start,
                      event.duration, lines);
}

int degrees(Angle angle)
{
    // The top half of an angle counts 65536ths of a turn, so multiplying by 360 and shifting down
    // gives whole degrees: 0x40000000 makes 16384 * 360 >> 16 = 90. Going through an unsigned
    // number puts negative angles in the upper half of the circle.
    const int whole = int((std::uint32_t(angle) >> 16) * 360 >> 16);
    return whole == 0 ? 0 : whole + 1;
}

std::string placeLine(std::string_view keyword, const CineCameraRecord& place)
{
    // A position is fixed point and is written with decimals: one and a half units are 98304 and
    // come out as 1.500.
    const auto units = [](Fixed value) { return double(value) / kFixedOne; };
    return str_Format("\t%-15s%3.3f %3.3f %3.3f %.3d %.3d %.3d\n", keyword, units(place.position.x),
                      units(place.position.y), units(place.position.z), degrees(place.heading), degrees(place.pitch),
                      degrees(place.roll));
}

std::string fileLine(std::string_view fileName)
{
    return str_Format("\tFILENAME       \"%s\"\n", fileName);
}

// Anything but In is written as FADEOUT.
std::string fadeLine(CineFade direction)
{
    return str_Format("\tFADETYPE       %s\n", direction == CineFade::In ? "FADEIN" : "FADEOUT");
}

std::string textLines(std::string_view text, GhwPointF place, int font)
{
    // A line break goes out as a backslash and an n, because a keyword and its values share one
    // line. readString turns the pair back when the text is not a key it can look up.
    std::string escaped;
    for (const char character : text)
        escaped += character == '\n' ? std::string("\\n") : std::string(1, character);
    return str_Format("\tSTRING         \"%s\"\n\tTEXT_POINT     %.3d %.3d\n\tFONTINDEX      %d\n", escaped,
                      math_FloatToInt(place.x), math_FloatToInt(place.y), font);
}

} // namespace

std::string cine_WriteImageFade(const CineImageFade& fade)
{
    return block("IMAGEFADE", fade,
                 fileLine(fade.fileName) + fadeLine(fade.direction) +
                     str_Format("\tPAUSETICKS     %d\n", fade.pauseTicks));
}

std::string cine_WriteLetterbox(const CineLetterbox& bars)
{
    return block("LETTERBOX", bars, fadeLine(bars.direction));
}

std::string cine_WriteMoveCamera(const CineMoveCamera& move)
{
    const CinePath& path = move.path;
    // FOV and the curve have to follow CEND, because reading CEND sets them back to their
    // defaults. The field of view goes out as its raw fixed-point number, which is how the reader
    // takes it.
    return block("MOVECAMERA", move,
                 str_Format("\tCINDEX         CAMERA%.1d\n", path.camera) + placeLine("CBEGIN", path.from) +
                     placeLine("CEND", path.to) +
                     str_Format("\tFOV            %d\n\tCURVE_TYPE     %d\n\tCURVE_PARAM    %f\n", path.fieldOfView,
                                path.curve, path.shape));
}

std::string cine_WriteEditFade(const CineEditFade& fade)
{
    // Both numbers matter: buildEvent makes a dissolve only when each of them is a valid camera.
    return block(
        "EDITFADE", fade,
        str_Format("\tCINDEX_BEGIN   CAMERA%.1d\n\tCINDEX_END     CAMERA%.1d\n", fade.fromCamera, fade.toCamera));
}

std::string cine_WriteTeletype(const CineTeletype& caption)
{
    // This is the text that readString looked up, not the key that the script named, since only
    // the text is handed to the event.
    return block("TELETYPE", caption, textLines(caption.text, caption.place, caption.font));
}

std::string cine_WriteTextFade(const CineTextFade& line)
{
    return block("TEXTFADE", line,
                 textLines(line.text, line.place, line.font) +
                     str_Format("\tTICKS_FADEIN   %d\n\tTICKS_FADEout  %d\n", line.fadeInTicks, line.fadeOutTicks));
}

std::string cine_WriteChapterMarker(const CineEvent& marker)
{
    return block("CHAPTERMARKER", marker);
}

std::string cine_WriteMoveObject(const CineMoveObject& move)
{
    return block("MOVEOBJECT", move,
                 str_Format("\tOBJECT_SSN     %.3d\n", move.serialNumber) + placeLine("OBJECT_BEGIN", move.from) +
                     placeLine("OBJECT_END", move.to));
}

std::string cine_WriteSubImageFade(const CineSubImageFade& fade)
{
    const GhwRect& area = fade.area;
    return block("SUBIMAGEFADE", fade,
                 fileLine(fade.fileName) +
                     str_Format("\tIMAGE_RECT     %.3d %.3d %.3d %.3d\n", area.x1, area.y1, area.x2, area.y2) +
                     str_Format("\tFADEIN_TICKS   %d\n\tFADEOUT_TICKS  %d\n\tPAUSETICKS  %d\n", fade.fadeInTicks,
                                fade.fadeOutTicks, fade.pauseTicks));
}

std::string cine_WriteSoundMarker(const CineEvent& marker)
{
    return block("SOUNDMARKER", marker);
}
