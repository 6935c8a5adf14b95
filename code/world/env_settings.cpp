/*
 * Fills env_Settings, the shared record of a level's light, weather and water, from text lines
 * that hold a key and its values. Call env_SetDefaults before env_ReadFiles, since a key that the
 * files leave out keeps whatever value is already there. The lines go to env_ParseKeyword, which
 * offers them to the hook and then looks the key up in three tables that pair keys with fields.
 */
#include "world/env_settings.h"

#include "core/files/def_reader.h"
#include "world/render_link.h"

#include <algorithm>

EnvSettings env_Settings;

namespace {

constexpr std::size_t kMaxFileNameLength = 79;

// ambient_rgb and ground_rgb fill the same field, so the later line wins.
constexpr struct {
    std::string_view key;
    std::uint32_t EnvSettings::*field;
} kColourKeys[] = {
    {"sun_rgb", &EnvSettings::sunColour},
    {"ambient_rgb", &EnvSettings::groundColour},
    {"ground_rgb", &EnvSettings::groundColour},
    {"sky_rgb", &EnvSettings::skyColour},
    {"lightning_rgb", &EnvSettings::lightningColour},
    {"cloud_rgb", &EnvSettings::cloudColour},
    {"ceiling_rgb", &EnvSettings::ceilingColour},
    {"floor_rgb", &EnvSettings::floorColour},
    {"terrain_rgb", &EnvSettings::terrainColour},
    {"vertex_rgb", &EnvSettings::vertexColour},
    {"water_rgb", &EnvSettings::waterColour},
    {"murk_rgb", &EnvSettings::murkColour},
    {"fog_rgb", &EnvSettings::fogColour},
};

// The number read is multiplied by the unit: sky_speed 3 is stored as 3 * 1024 = 3072.
constexpr struct {
    std::string_view key;
    std::int32_t EnvSettings::*field;
    std::int32_t unit;
} kNumberKeys[] = {
    {"sun_slope", &EnvSettings::sunSlope, 1},
    {"sky_height", &EnvSettings::skyHeight, kFixedOne},
    {"sky_speed", &EnvSettings::skySpeed, kSkySpeedUnit},
    {"water_height", &EnvSettings::waterHeight, kFixedHalf},
    {"fog_level", &EnvSettings::fogDistance, kFixedOne},
    {"fog_type", &EnvSettings::fogKind, 1},
};

constexpr struct {
    std::string_view key;
    FixedText<16> EnvSettings::*field;
    std::string_view forcedExtension;
} kNameKeys[] = {
    {"sky_map1", &EnvSettings::skyMap1, "pcx"},  //
    {"sky_map2", &EnvSettings::skyMap2, "pcx"},  //
    {"sun_3di", &EnvSettings::sunModel, ""},     //
    {"glare_3di", &EnvSettings::glareModel, ""}, //
    {"star_3di", &EnvSettings::starModel, ""},
};

// 128 stands for 1, so 255 gives 128 and 200 gives 163. Darker channels stop at 255 (100 would
// give 326), because a larger value would carry into the next channel when packed. Zero gives 128,
// which avoids dividing by it.
std::int32_t reciprocalChannel(std::int32_t channel)
{
    constexpr std::int32_t kUnit = 128;
    return channel == 0 ? kUnit : std::min(255, 255 * kUnit / channel);
}

bool readFile(std::string_view name, std::string_view extension)
{
    // The null test must stay, as env_ParseKeyword takes a reference.
    const auto handler = [](const DefTokens* tokens, int) { return tokens ? env_ParseKeyword(*tokens) : 0; };
    return def_ReadFile(str_SetExtension(name.substr(0, kMaxFileNameLength), extension), handler, kPlainTextKey) == 0;
}

} // namespace

void env_SetDefaults()
{
    // Fields not named here return to their defaults; the hook is carried over.
    env_Settings = {.lineHook = env_Settings.lineHook};
    renderlink_Scene().lendLights();
}

bool env_ReadFiles(std::string_view terrainName, std::string_view environmentName, EnvLineHook hook)
{
    env_Settings.lineHook = hook;
    // If the terrain file fails, the environment file is not read.
    return readFile(terrainName, "trn") && readFile(environmentName, "env");
}

int env_ParseKeyword(const DefTokens& tokens)
{
    if (tokens.count == 0 || (env_Settings.lineHook && env_Settings.lineHook(tokens) != 0))
        return 0;

    for (const auto& [key, field] : kColourKeys) {
        if (tokens.is(0, key))
            env_Settings.*field = env_PackColour(tokens.asInt(1), tokens.asInt(2), tokens.asInt(3));
    }
    for (const auto& [key, field, unit] : kNumberKeys) {
        if (tokens.is(0, key))
            env_Settings.*field = tokens.asInt(1) * unit;
    }
    for (const auto& [key, field, extension] : kNameKeys) {
        if (tokens.is(0, key))
            env_Settings.*field = extension.empty() ? std::string(tokens[1]) : str_SetExtension(tokens[1], extension);
    }
    if (tokens.is(0, "water_opacity"))
        env_Settings.waterOpacity = fixed_FromFloat(tokens.asFloat(1));
    // The colour table has already stored the colour itself; this adds its reciprocal.
    if (tokens.is(0, "terrain_rgb")) {
        renderlink_Scene().lendLights();
        env_Settings.terrainColourReciprocal = env_PackColour(
            reciprocalChannel(tokens.asInt(1)), reciprocalChannel(tokens.asInt(2)), reciprocalChannel(tokens.asInt(3)));
    }
    return 0;
}
