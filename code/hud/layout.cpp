/*
 * Fills hud_Layout from two definition files, one line at a time. The first token of a line is
 * looked up in tables of keys: a number key carries the address of the field it sets, while the
 * other tables give an index into an array of the layout. The order of those tables therefore has
 * to match the arrays they index. A line whose key is not known changes nothing, and a field that
 * no line names keeps its value, except for the model names, which start from defaults at each
 * reading.
 */
#include "hud/layout.h"

#include "core/base/fixed.h"
#include "core/files/def_reader.h"
#include "core/files/scramble.h"
#include "world/world_object.h"

#include <algorithm>
#include <optional>

HudLayout hud_Layout;

namespace {

// Turns a percentage into an alpha from 0 to 255, so that 40 becomes about 102.
constexpr double kAlphaPerPercent = 2.55;

constexpr struct {
    std::string_view key;
    // Takes the line's token 1, multiplied by the scale.
    int* first;
    // Takes token 2 when it is not null; the scale does not apply to it.
    int* second = nullptr;
    double scale = 1;
} kNumberKeys[] = {
    {"HUDSPINMAPX1", &hud_Layout.miniMap.x1},
    {"HUDSPINMAPX2", &hud_Layout.miniMap.x2},
    {"HUDSPINMAPY1", &hud_Layout.miniMap.y1},
    {"HUDSPINMAPY2", &hud_Layout.miniMap.y2},
    {"HUDWIPX", &hud_Layout.weaponNameX},
    {"AMMOCOUNTX", &hud_Layout.ammunition.x},
    {"AMMOCOUNTY", &hud_Layout.ammunition.y},
    {"WPNICONX", &hud_Layout.plate.x},
    {"WPNICONY", &hud_Layout.plate.y},
    {"HUDTITLEX", &hud_Layout.title.x},
    {"HUDTITLEY", &hud_Layout.title.y},
    {"basealphavalue", &hud_Layout.baseAlpha, nullptr, kAlphaPerPercent},
    {"highalphavalue", &hud_Layout.highAlpha, nullptr, kAlphaPerPercent},
    {"alphafadetime", &hud_Layout.fadePumps, nullptr, kPumpsPerSecond},
    {"HUDCLIPDX", &hud_Layout.clip.x},
    {"HUDCLIPDY", &hud_Layout.clip.y},
    {"HUDWPNICONX", &hud_Layout.firstIcon.x, &hud_Layout.iconStep.x},
    {"HUDWPNICONY", &hud_Layout.firstIcon.y, &hud_Layout.iconStep.y},
    {"HUDSTANCEPOS", &hud_Layout.stance.x, &hud_Layout.stance.y},
    {"HUDTEAMXY", &hud_Layout.teamLabel.x, &hud_Layout.teamLabel.y},
    {"HUDHLTHX", &hud_Layout.healthBar.x},
    {"HUDHLTHY", &hud_Layout.healthBar.y},
    {"HUDHLTHXS", &hud_Layout.healthBarSize.width},
    {"HUDHLTHYS", &hud_Layout.healthBarSize.height},
};

// clang-format off
constexpr std::string_view kSpareKeys[] = {
    "HUDTARGETCAMX1", "HUDTARGETCAMX2", "HUDTARGETCAMY1", "HUDTARGETCAMY2", "HUDCHLINE", "HUDWIPY", "HUDTMODEX",
    "HUDTMODEY", "HUDLMODEX", "HUDLMODEY", "HUDMTCX", "HUDMTCY", "HUDBayX", "HUDBayY", "HUDGearX", "HUDGearY",
    "HUDTargetsX", "HUDTargetsY", "HUDAGLRADIUS", "HUDAGLTLX", "HUDAGLBRX", "HUDAGLY", "HUDAGLLEN", "HUDROCLEN",
    "HUDVVR", "HUDVVX", "HUDVVY", "HUDVVLEN", "HUDLANDWIDTH", "HUDLANDX", "HUDLANDY", "HUDWPDX", "HUDWPDY",
    "HUDFARPINFOX", "HUDFARPINFOY", "1STPTARGETNAMEX", "1STPTARGETNAMEY", "HUDCTR", "HUDHDTY1", "HUDHDTY2",
    "HUDHDTFOV", "HUDWPC", "HUDTI", "HUDTITY", "HUDTIBY", "HUDGSXPOS", "HUDGSYPOS", "HUDSTATEDX", "HUDSTATEDY",
    "ldo_cannon", "ldo_hydra", "ldo_stinger", "ldo_hellfire", "ldo_artillery", "ldo_flares", "ldo_efamsempty",
};

// The place of a key here is its HudElement value: "HUDDECLUT_DMGBAR" has index 7, which is
// HealthBar. Reordering the list would switch the wrong elements.
constexpr std::string_view kDetailKeys[kHudElementCount] = {
    "HUDDECLUT_MSNTITLE", "HUDDECLUT_FARPINFO", "HUDDECLUT_WAYPOINT", "HUDDECLUT_ALTGRP", "HUDDECLUT_SPEED",
    "HUDDECLUT_TMODE", "HUDDECLUT_CKPTCOND", "HUDDECLUT_DMGBAR", "HUDDECLUT_WPNGRP", "HUDDECLUT_CFGDISP",
    "HUDDECLUT_TRQIND", "HUDDECLUT_CTAPE", "HUDDECLUT_LOLLIS", "HUDDECLUT_HOLEINGRND", "HUDDECLUT_XHAIRS",
    "HUDDECLUT_VELVECT", "HUDDECLUT_FARPIND", "HUDDECLUT_TARGDMGDISP", "HUDDECLUT_SPINMAP", "HUDDECLUT_TRGTCNT",
    "HUDDECLUT_TEAMID",
};

// The place of a key is the slot in modelNames, with the model in front of the view at 0 and the
// power icons from 1 to 8.
constexpr std::string_view kModelKeys[kHudModels] = {
    "3DIHud", "3DIPower1", "3DIPower2", "3DIPower3", "3DIPower4", "3DIPower5", "3DIPower6", "3DIPower7", "3DIPower8",
};
// clang-format on
static_assert(std::size(kSpareKeys) <= std::tuple_size_v<decltype(HudLayout::spareValues)>);

std::optional<int> findKey(std::span<const std::string_view> keys, const DefTokens& line)
{
    // Gives the index of the first key that equals the line's token 0, or nothing.
    const auto found = std::ranges::find_if(keys, [&line](std::string_view key) { return line.is(0, key); });
    return found != keys.end() ? std::optional(int(found - keys.begin())) : std::nullopt;
}

int numberAt(const DefTokens& line, int token, double scale = 1)
{
    return math_FloatToInt(line.asFloat(token) * scale);
}

void readPlacedPicture(std::span<PlacedPicture> table, const DefTokens& line)
{
    // The line holds an index, x, y and a file name. As an unsigned number a negative index
    // becomes very large, so this one comparison turns away both ends of the range.
    if (const unsigned index = numberAt(line, 1); index < table.size())
        table[index] = {{numberAt(line, 2), numberAt(line, 3)}, line[4]};
}

std::uint8_t readDetailMask(const DefTokens& line)
{
    std::uint8_t mask = 0;
    // Tokens 1 to 4 stand for detail levels 0 to 3, and a number other than 0 sets the level's
    // bit: "0 1 1 0" gives a mask of 6.
    for (int level = 0; level < kHudDetailLevels; ++level)
        mask |= (numberAt(line, 1 + level) != 0) << level;
    return mask;
}

void readPositionLine(const DefTokens& line)
{
    // The number keys are tried first, and a match ends the work on the line.
    for (const auto& [key, first, second, scale] : kNumberKeys) {
        if (!line.is(0, key))
            continue;
        *first = numberAt(line, 1, scale);
        if (second)
            *second = numberAt(line, 2);
        return;
    }
    // One table or key after another is tried until one fits. The last branch reads token 1 as an
    // unsigned plate number, so that a negative one fails the test against kPlateCount just as 8
    // does.
    if (const auto element = findKey(kDetailKeys, line))
        hud_Layout.detailMasks[*element] = readDetailMask(line);
    else if (const auto spare = findKey(kSpareKeys, line))
        hud_Layout.spareValues[*spare] = {numberAt(line, 1), numberAt(line, 2), numberAt(line, 3)};
    else if (line.is(0, "HUDSTANCE"))
        readPlacedPicture(hud_Layout.stances, line);
    else if (line.is(0, "Stateplate"))
        readPlacedPicture(hud_Layout.statePlates, line);
    else if (line.is(0, "AHZFRONT"))
        hud_Layout.horizonFront = line[1];
    else if (line.is(0, "AHZBACK"))
        hud_Layout.horizonBack = line[1];
    else if (const unsigned plate = numberAt(line, 1); line.is(0, "Weaponplate") && plate < kPlateCount)
        hud_Layout.plateNames[plate] = line[2];
}

} // namespace

void hud_ReadLayout()
{
    // Set before the files are read, so a model that "hudfx.def" does not name falls back to its
    // default and not to the name from an earlier reading.
    hud_Layout.modelNames.fill("invul");
    hud_Layout.modelNames[0] = "hud";
    def_ReadFile("hudfx.def", hud_ParseFxKeyword, kDefinitionKey);
    def_ReadFile("hudpos.def", hud_ParsePosKeyword, kDefinitionKey);
}

int hud_ParseFxKeyword(const DefTokens* tokens, int)
{
    // Null tokens are accepted and ignored, as are lines with other keys. A name stored here takes
    // effect when hud_Init next loads an empty slot.
    if (const auto slot = tokens ? findKey(kModelKeys, *tokens) : std::nullopt)
        hud_Layout.modelNames[*slot] = (*tokens)[1];
    return 0;
}

int hud_ParsePosKeyword(const DefTokens* tokens, int)
{
    // Null tokens are skipped here too, so readPositionLine can count on having a line.
    if (tokens)
        readPositionLine(*tokens);
    return 0;
}
