/*
 * Appends time-stamped messages to a text file while a flag, off until errlog_Init sets it, is on.
 */
#include "core/base/error_log.h"

#include "core/base/format.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

bool logEnabled = false;

} // namespace

void errlog_Init(bool enabled)
{
    platform::removeFile("errorlog.txt");
    logEnabled = enabled;
}

bool errlog_IsEnabled()
{
    return logEnabled;
}

void errlog_Write(std::string_view message)
{
    if (!logEnabled)
        return;
    const auto now = platform::localTime();
    // The message is an argument, not the format, so percent signs in it come out as they are.
    platform::appendToFile("_errlog.txt", str_Format("%s - %i/%i/%i, %i:%02i:%02i\n", message, now.month, now.day,
                                                     now.year, now.hour, now.minute, now.second));
}
