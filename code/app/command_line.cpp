/*
 * Turns the words after the program's name into settings and shows two message boxes.
 * main_ParseSwitches goes through the words once, from left to right, and applies each match at
 * once, so a switch before "/sys" or "/?" has already taken effect when one of those ends the
 * walk. Words that match nothing are passed over without a message. The settings land in several
 * globals, and the start of the program has to read them after this has run.
 */
#include "app/command_line.h"

#include "app/system_survey.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/settings/config.h"
#include "frontend/profiles.h"
#include "hud/hud_defs.h"
#include "mission/game_loop.h"
#include "net/server/bans.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

// Removes the old file before the START entry is logged, so that an earlier run's file is out of
// the way.
void startPuntLog()
{
    main_Switches.puntLog = true;
    platform::removeFile("_PUNT.TXT");
    punt_Log(nullptr, "START", "");
}

// Captureless lambdas convert to plain function pointers, which lets the table be constexpr.
constexpr struct {
    std::string_view word;
    void (*apply)();
} kPlainSwitches[] = {
    {"/D", [] { main_Switches.development = true; }},
    {"/WDM", [] { main_Switches.sixChannels = true; }},
    {"/FRISK", [] { file_SetLogging(true); }},
    {"/L", [] { errlog_Init(true); }},
    {"/BADPACKETS", [] { main_Switches.showBadPackets = true; }},
    {"/PUNT.TXT", startPuntLog},
    {"/S", [] { main_Switches.saveScores = true; }},
    {"/NOSTAT", [] { gameloop_SetShowStats(false); }},
    {"/2", [] { config_Applied.deviceNumber = 1; }},
    {"/NOPARTICLES", [] { main_Switches.noParticles = true; }},
    {"/NOBLOOD", [] { player_GameOptions.noBlood = true; }},
    {"/NOCASINGS", [] { player_GameOptions.noCasings = true; }},
    {"/NOSMOKE", [] { player_GameOptions.noSmoke = true; }},
    {"/VIDTEST", [] { main_Switches.videoTest = true; }},
    {"/NOHUD", [] { hud_SetVisibleFlags({}); }},
    {"/TD", [] { main_Switches.extraHudElements = true; }},
    {"/16", [] { main_Switches.sixteenBits = true; }},
};

} // namespace

bool main_ParseSwitches(std::span<const char* const> arguments)
{
    // Only main_Switches starts afresh. What the table sets elsewhere, such as
    // config_Applied.deviceNumber, keeps its earlier value when the switch is absent.
    main_Switches = {};
    // Word 0 is the program's name; an empty span runs no pass at all.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (str_EqualNoCase(word, "/sys")) {
            main_ShowSystemInfo();
            return false;
        }
        if (word == "/?") {
            main_ShowCommandLineHelp();
            return false;
        }
        // Takes the next word as its value and steps over it: in "/AA 4 /S" the mode becomes 4 and
        // the walk goes on at "/S". As the last word it has no value and changes nothing.
        if (str_EqualNoCase(word, "/AA") && i + 1 < arguments.size())
            config_Applied.antialiasMode = str_ToInt(arguments[++i]);
        for (const auto& row : kPlainSwitches)
            if (str_EqualNoCase(word, row.word))
                row.apply();
    }
    return true;
}

void main_ShowCommandLineHelp()
{
    // The game records and plays back no demos, so the box names no switch for them.
    platform::messageBox("/d             - Read resources form directory instead of pff.\n"
                         "/l             - Turn on error log.\n"
                         "/s             - Turn on save scores mode.\n"
                         "/sys           - Get system information.\n"
                         "/?             - Show this list.",
                         "Command Line Parameters");
}

void main_ShowSystemInfo()
{
    const SystemInfo info = sys_DetectCPU();
    std::string text =
        str_Format("OS: %s %i.%i, %s\n", info.system.name, info.system.major, info.system.minor, info.system.release);
    text += str_Format("Num CPU's: %i\n", info.cpuCount);
    text += str_Format("CPU Vendor: %s\n", info.vendor);
    text +=
        str_Format("CPU type/family/model/stepping: %i/%i/%i/%i\n", info.type, info.family, info.model, info.stepping);
    // The sizes are printed only when the survey found them; otherwise the box says so instead of
    // showing numbers without meaning.
    if (info.cacheKnown)
        text += str_Format("L1 chip cache: %iK/%iK (code/data)\nL2 chip cache: %iK\n", info.l1CodeKB, info.l1DataKB,
                           info.l2KB);
    else
        text += "chip cache: unknown\n";
    text += str_Format("MMX/3DNow/SIMD: %i/%i/%i\n", info.mmx, info.threeDNow, info.sse);
    const platform::MemoryStatus& memory = info.memory;
    text += str_Format("Physical Mem: %iK\n  Available: %iK\n", memory.totalPhysical / 1024,
                       memory.availablePhysical / 1024);
    text += str_Format("Page File Mem: %iK\n  Available: %iK", memory.totalPageFile / 1024,
                       memory.availablePageFile / 1024);
    platform::messageBox(text, "System Information");
}
