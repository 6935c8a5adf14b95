/*
 * Appends text to a log file, turning two command texts into other output on the way. Until a
 * start succeeds, a call first tries to replace the file with a header; if that fails, the text is
 * dropped and the next call tries again. Once started, calls go straight to appending.
 */
#include "graphics/brelk/log.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "graphics/brelk/device.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

constexpr std::string_view kLogName = "ghw.txt";
constexpr std::string_view kRule = "----------------------------------------------------------------\n";

bool logStarted = false;

bool startLog()
{
    const platform::CalendarTime now = platform::localTime();
    const std::string title = str_Format("GHW.TXT - LOG FILE - %i/%i/%i, %i:%02i:%02i\n", now.month, now.day, now.year,
                                         now.hour, now.minute, now.second);
    const std::string_view build = "Brelk2 Release Version\nDirectX8\nOS_Other\n";
    return platform::replaceTextFile(kLogName, str_Format("%s%s%s%s%s", kRule, title, kRule, build, kRule));
}

std::string guidLine(const GhwGuid& guid)
{
    // The second word holds two 16-bit groups, low half first. The last two words are printed byte
    // by byte from the low end, so 0x44332211 becomes -11-22-33-44.
    std::string line = str_Format("GUID:       %08X-%04X-%04X", guid[0], guid[1] & 0xFFFF, guid[1] >> 16);
    for (int byte = 0; byte < 8; ++byte)
        line += str_Format("-%02X", guid[2 + byte / 4] >> (byte % 4 * 8) & 0xFF);
    return line + '\n';
}

} // namespace

// The file is closed after every line, so that it survives a crash.
void brelk_Log(std::string_view text)
{
    logStarted = logStarted || startLog();
    if (!logStarted)
        return;
    if (str_EqualNoCase(text, kLogGuid))
        platform::appendToFile(kLogName, guidLine(brelk_Device.identifier));
    else
        platform::appendToFile(kLogName, str_EqualNoCase(text, kLogBreak) ? kRule : text);
}
