/*
 * Reads the game's settings from a text file, repairs them and writes them back. Tables of keys
 * tie each name in the file to a variable, so that loading, checking and saving all work from the
 * same list. config_Load fills in the defaults and stored passwords, lets config_ParseLine
 * overwrite them line by line, then checks and clamps the result. Passwords are saved through the
 * platform's secret store and left out of the written file. config_Save does nothing until a load
 * has finished.
 */
#include "core/settings/config.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "core/settings/program.h"
#include "graphics/ui_palette.h"
#include "platform/files.h"
#include "platform/user_store.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>

Config config_Values;
// Holds the device number, the gamma and the usable modes. The device number is read from the file
// straight into it, and the gamma is saved from it.
AppliedConfig config_Applied;

namespace {

constexpr std::string_view kFileName = "zql.cfg";
// Serves for the reset, as the fallback for single bad values and as the version that a file must
// give.
constexpr Config kDefaults;

// Below these many megabytes the textures start at a lower resolution.
constexpr std::uint32_t kLowMemory = 128;
constexpr std::uint32_t kModestMemory = 192;

// Both ends are allowed values.
struct Range {
    int least;
    int most;

    int clamp(int value) const { return std::clamp(value, least, most); }
};

constexpr int kMostPlayers = 16;
constexpr Range kStartDelays{0, 3};
constexpr Range kDetailLevels{0, 2};
constexpr Range kWaterQualities{1, 3};
constexpr Range kAntialiasModes{1, 16};
constexpr Range kBitDepths{16, 32};
constexpr float kLeastGamma = 0.5f;
constexpr float kMostGamma = 2.0f;

// Decides how applyValue reads a key's value and how spellValue writes it.
enum class Kind {
    Number,
    // One bit of passedModes, written as 1 or 0.
    ModeFlag,
    Gamma,
    Text,
    RequiredText, // An empty value leaves it as it was.
    // Accepted from the file like any text, but config_Save never writes it there.
    Password,
};

// One setting. Only the members that its kind needs are set: number for a Number, modeBit for a
// ModeFlag, and the two functions for the kinds of text. Gamma needs none of them, since its code
// names the variables directly.
struct Key {
    std::string_view name;
    Kind kind;
    int* number = nullptr;
    std::uint32_t modeBit = 0;
    std::string_view (*getText)() = nullptr;
    void (*setText)(std::string_view) = nullptr;
};

// The table keeps the variable's address, which can be a constant because the settings are
// globals.
constexpr Key number(std::string_view name, int& value)
{
    return {.name = name, .kind = Kind::Number, .number = &value};
}

constexpr Key modeFlag(std::string_view name, VideoMode mode)
{
    return {.name = name, .kind = Kind::ModeFlag, .modeBit = config_ModeBit(mode)};
}

// The field is a template argument and not a captured value, since only lambdas without captures
// turn into plain function pointers.
template <auto field>
constexpr Key text(std::string_view name, Kind kind = Kind::Text)
{
    return {.name = name,
            .kind = kind,
            .getText = [] { return (config_Values.*field).view(); },
            .setText = [](std::string_view value) { config_Values.*field = value; }};
}

// The order in this table and those below is the order of the lines in the saved file. The names
// are matched without regard to case.
constexpr Key kDisplayKeys[] = {
    number("windowed", config_Values.windowed),
    number("hw3d_deviceno", config_Applied.deviceNumber),
    text<&Config::hw3dName>("hw3d_name"),
    text<&Config::hw3dGuid>("hw3d_guid"),
    modeFlag("hw3d_res640x480", kMode640x480),
    modeFlag("hw3d_res800x600", kMode800x600),
    modeFlag("hw3d_res1024x768", kMode1024x768),
    modeFlag("hw3d_res1280X1024", kMode1280x1024),
    modeFlag("hw3d_res1600X1200", kMode1600x1200),
    number("game_res", config_Values.gameRes),
    {"gamma", Kind::Gamma},
    number("no_anim", config_Values.noAnim),
    number("window_size", config_Values.windowSize),
    number("version", config_Values.version),
    number("turbo", config_Values.turbo),
    number("windows_volume", config_Values.windowsVolume),
    number("music_volume", config_Values.musicVolume),
    number("SFXLevel", config_Values.sfxLevel),
    number("DialogueLevel", config_Values.dialogueLevel),
    number("rotor_volume", config_Values.rotorVolume),
    number("terrain_detail", config_Values.video.terrainDetail),
    number("object_detail", config_Values.video.objectDetail),
    number("texture_res", config_Values.video.textureRes),
    number("water_quality", config_Values.video.waterQuality),
    number("shadow_quality", config_Values.video.shadowQuality),
    number("particle_density", config_Values.video.particleDensity),
    number("antialias_mode", config_Values.video.antialiasMode),
    number("foliage", config_Values.video.foliage),
    number("rotorwash", config_Values.video.rotorwash),
    number("grouping", config_Values.video.grouping),
    number("bit_depth", config_Values.video.bitDepth),
    number("disable_shaders", config_Values.disableShaders),
    number("hud_color_index", config_Values.hudColorIndex),
    number("hud_detail", config_Values.hudDetail),
    number("NoBlood", config_Values.noBlood),
    number("NoCasings", config_Values.noCasings),
    number("NoSmoke", config_Values.noSmoke),
};

constexpr Key kControlsKeys[] = {
    number("crosshairs", config_Values.crosshairs),
    number("crosshairs_color", config_Values.crosshairsColor),
    number("showgun", config_Values.showGun),
    number("picinpic", config_Values.picInPic),
};

constexpr Key kMultiplayerKeys[] = {
    number("mpattrib", config_Values.mpAttrib),
    number("mp_gameport", config_Values.mpGamePort),
    number("mp_vonport", config_Values.mpVonPort),
    number("mp_usealtnwport", config_Values.mpUseAltNwPort),
    text<&Config::loginPassword>("login_password", Kind::Password),
    text<&Config::gamePassword>("game_password", Kind::Password),
    text<&Config::squadPassword>("squad_password", Kind::Password),
    text<&Config::gameName>("game_name", Kind::RequiredText),
    text<&Config::phoneNumber>("phone_number"),
    text<&Config::internetAddress>("internet_address"),
    number("mp_service", config_Values.mpService),
    number("mp_difficulty", config_Values.mpDifficulty),
    number("mp_gametype", config_Values.mpGameType),
    number("maxplayers", config_Values.maxPlayers),
    number("dedicated", config_Values.dedicated),
    number("com_port", config_Values.comPort),
    number("baud_rate", config_Values.baudRate),
    number("max_team_lives", config_Values.maxTeamLives),
    number("max_kills", config_Values.maxKills),
    number("team_req", config_Values.teamReq),
    number("startdelay", config_Values.startDelay),
    number("destroybuild", config_Values.destroyBuild),
    number("deathmes", config_Values.deathMes),
    number("mp_flagreturntime", config_Values.mpFlagReturnTime),
    number("replay", config_Values.replay),
    number("time_limit", config_Values.timeLimit),
    number("koth_limit", config_Values.kothLimit),
    number("timeout", config_Values.timeout),
    number("mp_numteams", config_Values.mpNumTeams),
    number("showtags", config_Values.showTags),
    number("contest", config_Values.contest),
    number("level_restricted", config_Values.levelRestricted),
    number("min_level", config_Values.minLevel),
    number("max_level", config_Values.maxLevel),
    number("ping", config_Values.ping),
    text<&Config::location>("location", Kind::RequiredText),
    number("allow_cannon", config_Values.allowCannon),
    number("allow_hydra", config_Values.allowHydra),
    number("allow_stinger", config_Values.allowStinger),
    number("allow_hellfire", config_Values.allowHellfire),
    number("allow_efams", config_Values.allowEfams),
    number("allow_artillery", config_Values.allowArtillery),
    number("allow_autotargeting", config_Values.allowAutotargeting),
};

constexpr Key kMapKeys[] = {
    number("map_infrared", config_Values.mapInfrared),
    number("map_iff", config_Values.mapIff),
    number("map_AWAC", config_Values.mapAwac),
};

constexpr Key kSystemKeys[] = {
    number("player_index", config_Values.playerIndex),
    number("preempt_pff", config_Values.preemptPff),
    number("whichbrowser", config_Values.whichBrowser),
    text<&Config::country>("country"),
    text<&Config::redPassword>("red_password", Kind::Password),
    text<&Config::bluePassword>("blue_password", Kind::Password),
    text<&Config::yellowPassword>("yellow_password", Kind::Password),
    text<&Config::violetPassword>("violet_password", Kind::Password),
    number("mp_verbose", config_Values.mpVerbose),
    number("play_exit_credits", config_Values.playExitCredits),
    number("mp_NoCharAbilities", config_Values.mpNoCharAbilities),
    number("mp_NoCrossHairSpread", config_Values.mpNoCrossHairSpread),
    number("mp_NoScopeDrift", config_Values.mpNoScopeDrift),
    number("mp_NoWeaponRecoil", config_Values.mpNoWeaponRecoil),
    number("mp_gpsicons", config_Values.mpGpsIcons),
    number("mp_wind", config_Values.mpWind),
    number("mp_DroppedWeaponDisappear", config_Values.mpDroppedWeaponDisappear),
    number("mp_NoDropWeapons", config_Values.mpNoDropWeapons),
    number("mp_NoRespawnWithPrimary", config_Values.mpNoRespawnWithPrimary),
    number("mp_ServerGamePort", config_Values.mpServerGamePort),
    number("mp_ClientGamePort", config_Values.mpClientGamePort),
    number("AltLock", config_Values.altLock),
    number("AltLockType", config_Values.altLockType),
    text<&Config::gateHost>("gate_host"),
    text<&Config::developerGateHost>("gate_dev_host"),
    text<&Config::gateKey>("gate_key", Kind::Password),
};

// Still understood when a file holds it, but outside the groups, so it is never saved.
constexpr Key kUnwrittenKey = number("dual_cpu", config_Values.dualCpu);

// The headings begin with a slash, which is how damageIn tells them from settings.
constexpr struct {
    std::string_view heading;
    std::span<const Key> keys;
} kGroups[] = {
    {"// DISPLAY", kDisplayKeys}, {"// CONTROLS", kControlsKeys}, {"// MULTIPLAYER", kMultiplayerKeys},
    {"// MAP", kMapKeys},         {"// SYSTEM", kSystemKeys},
};

struct ConfigFile {
    // Keeps config_Save from replacing the player's file with settings that were never loaded.
    bool loaded = false;

    // What the secret store holds. Only changes are written to it, since a keyring may ask the user first.
    std::map<const Key*, std::string> passwords;
} file;

const Key* findKey(std::string_view name)
{
    // Gives null for an unknown name. A new key only has to be added to a group's table to be
    // found, checked and saved.
    for (const auto& group : kGroups)
        for (const Key& key : group.keys)
            if (str_EqualNoCase(key.name, name))
                return &key;
    return str_EqualNoCase(kUnwrittenKey.name, name) ? &kUnwrittenKey : nullptr;
}

void applyValue(const Key& key, std::string_view value)
{
    switch (key.kind) {
    case Kind::Number: *key.number = str_ToInt(value); break;
    // A 1 sets the mode's bit and anything else leaves it alone, so a 0 does not clear a bit that
    // is already set. Loading relies on the defaults having been put back first.
    case Kind::ModeFlag: config_Values.passedModes |= str_ToInt(value) == 1 ? key.modeBit : 0; break;
    case Kind::Gamma: config_Values.gamma = float(str_ToFloat(value)); break;
    // Other texts may be emptied by the file, but this kind keeps its default.
    case Kind::RequiredText:
        if (!value.empty())
            key.setText(value);
        break;
    case Kind::Text:
    case Kind::Password: key.setText(value); break;
    }
}

std::string spellValue(const Key& key)
{
    switch (key.kind) {
    case Kind::Number: return std::to_string(*key.number);
    case Kind::ModeFlag: return config_Values.passedModes & key.modeBit ? "1" : "0";
    // Written from the gamma in use, to one decimal, and not from the value in config_Values.
    case Kind::Gamma: return str_Format("%.1f", config_Applied.gamma);
    default: break;
    }
    std::string value(key.getText());
    // A quote would end the value early and a semicolon would start a comment, so neither may be
    // written, nor may a line break. The text My "best"; game is saved as "My best game".
    std::erase_if(value, [](unsigned char c) { return c == '"' || c == ';' || c < ' '; });
    return '"' + value + '"';
}

void readStoredPasswords()
{
    // Enters every password key of the groups, and the two functions below go through the entries
    // made here. Before this has run they have nothing to store or restore.
    for (const auto& group : kGroups)
        for (const Key& key : group.keys)
            if (key.kind == Kind::Password)
                file.passwords[&key] = platform::readSecret(key.name);
}

void storeChangedPasswords()
{
    // The remembered value changes only when the write succeeds, so a failed one is tried again at
    // the next save.
    for (auto& [key, stored] : file.passwords)
        if (key->getText() != stored && platform::writeSecret(key->name, key->getText()))
            stored = key->getText();
}

void startFromDefaults()
{
    // The reset wipes the passwords too, so they are put back after it.
    config_SetDefaults();
    for (const auto& [key, stored] : file.passwords)
        key->setText(stored);
}

// These values index tables.
void replaceBadIndices(int defaultDevice)
{
    // A bad index gives way to the fallback and is not moved to the nearest end, as
    // config_ClampValues does with levels.
    const auto check = [](int& value, int first, int last, int fallback) {
        if (value < first || value > last)
            value = fallback;
    };
    // The fallback is the device that was in use before the file was read.
    check(config_Applied.deviceNumber, 0, kMaxVideoDevices - 1, defaultDevice);
    check(config_Values.playerIndex, 0, kProfileCount - 1, kDefaults.playerIndex);
    check(config_Values.hudColorIndex, 0, kUiPalette.size() - 1, kDefaults.hudColorIndex);

    // The three smallest modes have no size that a device could be opened with.
    check(config_Values.gameRes, kMode640x480, kMode1600x1200, kDefaults.gameRes);
}

bool isNumber(std::string_view value, bool fraction)
{
    // One sign may lead, and at least one digit must follow. So "-12" passes, "1.5" passes only
    // where a fraction is allowed, and an empty value, "+" or "." fails.
    value.remove_prefix(value.starts_with('-') || value.starts_with('+') ? 1 : 0);
    bool point = false;
    bool digit = false;
    for (const char c : value) {
        if (c == '.' && fraction && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    return digit;
}

// Texts such as a game's name or a location may hold letters beyond plain ASCII.
bool isText(std::string_view line)
{
    // Control bytes other than a tab are refused, zero among them, and so are 0x7F to 0x9F.
    return std::ranges::all_of(line, [](unsigned char c) { return c == '\t' || (c >= ' ' && c < 0x7F) || c >= 0xA0; });
}

bool isKeyName(std::string_view name)
{
    // Spelled out in ranges because the standard character tests depend on the locale.
    return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// What is wrong with a settings file, or none. Every line of one is a heading or "key = value", and its last line ends
// like the others: a file cut short mostly ends inside a line. One cut just after a line end reads as a shorter file.
// A key that this game does not know is passed over, as the reader does: files of other builds hold such keys.
std::optional<std::string> damageIn(std::string_view text)
{
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // The last line may have no line end, and then find gives npos, which the size replaces.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = str_Trim(text.substr(start, end - start));
        start = end + 1;
        ++number;
        // Everything from the first semicolon on is a comment and is not checked. "foliage = 1 ;
        // note" leaves the value "1" once it is trimmed below.
        line = line.substr(0, line.find(';'));
        if (!isText(line))
            return str_Format("line %d holds bytes that are no text", number);
        if (line.empty() || line.starts_with('/'))
            continue;
        const std::size_t equals = line.find('=');
        // Without an equals sign the name is empty and fails the next test, so the value below is
        // only cut out where a sign was found.
        const std::string_view name = equals != line.npos ? str_Trim(line.substr(0, equals)) : std::string_view();
        if (!isKeyName(name))
            return str_Format("line %d is no setting", number);
        const Key* key = findKey(name);
        const std::string_view value = str_Trim(line.substr(equals + 1));
        // Only numbers can be checked, so any value will do for a text or a password. "gamma =
        // 1.2.3" is reported, as is "foliage = 0.5", since only gamma takes a fraction.
        if (key && (key->kind == Kind::Number || key->kind == Kind::ModeFlag || key->kind == Kind::Gamma) &&
            !isNumber(value, key->kind == Kind::Gamma))
            return str_Format("line %d holds no number", number);
    }
    // An empty file passes this test, as it has no line to be cut.
    if (!text.empty() && !text.ends_with('\n'))
        return std::string("it ends inside a line");
    return std::nullopt;
}

} // namespace

void config_SetDefaults()
{
    config_Values = kDefaults;
    // The memory size must be known by now. With 64 megabytes the texture setting is 2, with 160
    // it is 1 and with 256 it is 0.
    const std::uint32_t memory = main_State.memoryMegabytes;
    config_Values.video.textureRes = memory < kLowMemory ? 2 : memory < kModestMemory ? 1 : 0;
}

void config_Load()
{
    // Kept now, because reading the file overwrites it.
    const int deviceInUse = config_Applied.deviceNumber;
    // Comes before the defaults, which are completed from the passwords read here.
    readStoredPasswords();
    startFromDefaults();
    // No longer the default version, so a file that names none cannot pass for a current one.
    config_Values.version = -1;
    platform::removeLeftoverSaves("", kFileName);
    file_ReadLines(kFileName, [](const DefTokens* line, int number) { return config_ParseLine(line, number); });
    // This setting is saved, but what the file says of it is not taken over.
    config_Values.mpService = kDefaults.mpService;
    // The text is read a second time as a whole, since the line reader passes over what it does
    // not know and would not show where the file is broken.
    const std::optional<std::string> text = platform::readTextFile(kFileName);
    // A wrong version discards everything that was read. Damage in a file of the right version is
    // only reported, and the settings that could be read stay.
    if (config_Values.version != kDefaults.version) {
        file_KeepDamaged(kFileName,
                         "it gives no version that this game reads, so every setting is back to its default");
        startFromDefaults();
    } else if (const std::optional<std::string> damage = text ? damageIn(*text) : std::nullopt) {
        file_KeepDamaged(kFileName, *damage + ", so some settings are back to their defaults");
    }

    replaceBadIndices(deviceInUse);
    config_ClampValues();
    // Taken after the clamping, so the gamma in use always lies within its limits.
    config_Applied.gamma = config_Values.gamma;
    // Needs the mode flags and the wanted mode, so it follows the reading and the repair of both.
    config_ValidateGameRes();
    file.loaded = true;
}

int config_ParseLine(const DefTokens* line, int)
{
    // The tokens are the name, the equals sign and the value, so the value is the third. A null
    // line or an unknown name changes nothing.
    if (const Key* key = line ? findKey((*line)[0]) : nullptr) {
        applyValue(*key, (*line)[2]);
        // These two limits are applied after each known key and not in config_ClampValues. A
        // maxplayers of 32 becomes 16, and a startdelay of 9 becomes 3.
        config_Values.maxPlayers = std::min(config_Values.maxPlayers, kMostPlayers);
        config_Values.startDelay = kStartDelays.clamp(config_Values.startDelay);
    }
    return 0;
}

void config_ClampValues()
{
    VideoSettings& video = config_Values.video;
    // A value outside the range moves to its nearest end, so a texture_res of 7 becomes 2.
    for (int* level :
         {&video.terrainDetail, &video.objectDetail, &video.textureRes, &video.shadowQuality, &video.particleDensity})
        *level = kDetailLevels.clamp(*level);
    video.waterQuality = kWaterQualities.clamp(video.waterQuality);
    video.antialiasMode = kAntialiasModes.clamp(video.antialiasMode);
    // Limits the value without rounding it to a usual depth, so 24 stays 24.
    video.bitDepth = kBitDepths.clamp(video.bitDepth);

    // In this order the comparisons also catch a value that is no number.
    config_Values.gamma = std::min(kMostGamma, std::max(kLeastGamma, config_Values.gamma));
}

void config_ValidateGameRes()
{
    auto& usable = config_Applied.usableModes;
    // Rebuilt from nothing, so a mode whose flag has gone does not stay usable.
    usable = {};
    for (int mode = kMode640x480; mode <= kMode1600x1200; ++mode)
        usable[mode] = config_Values.passedModes & config_ModeBit(mode);

    const int mode = config_Values.gameRes;
    // The range is tested first because mode then indexes the table. If 1600x1200 is wanted but
    // not flagged, the choice falls to 800x600 where that is flagged. Otherwise it is 640x480,
    // whether flagged or not.
    if (mode < 0 || mode >= kVideoModeSlots || !usable[mode])
        config_Values.gameRes = usable[kMode800x600] ? kMode800x600 : kMode640x480;
}

void config_Save()
{
    if (!file.loaded)
        return;
    // Passwords go to their own store first, whatever then becomes of the file.
    storeChangedPasswords();
    std::string contents;
    for (const auto& group : kGroups) {
        contents += str_Format("%s\n", group.heading);
        for (const Key& key : group.keys)
            if (key.kind != Kind::Password)
                contents += str_Format("%-16s = %s\n", key.name, spellValue(key));
        contents += '\n';
    }
    // The whole text is built before the file is touched, and it ends with a line end, as damageIn
    // demands.
    if (!file_Save(kFileName, bytes_OfText(contents)))
        file_ReportUnsaved(kFileName);
}
