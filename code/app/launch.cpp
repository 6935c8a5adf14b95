/*
 * Starts other programs from a list of words, and hands web addresses to a browser as one
 * argument.
 */
#include "app/launch.h"

#include "core/base/strings.h"
#include "platform/process.h"

#include <cstdlib>

namespace {

// The user's own choice, without its arguments, or else the desktop's.
std::string browserProgram()
{
    const char* chosen = std::getenv("BROWSER");
    // getenv gives null when the variable is unset, and a string view must not be made from null.
    const std::vector<std::string> words = str_SplitCommandLine(chosen ? chosen : "");
    return words.empty() ? "xdg-open" : words[0];
}

} // namespace

bool browser_OpenURL(std::string_view address)
{
    const bool isWebPage = str_StartsWithNoCase(address, "http://") || str_StartsWithNoCase(address, "https://");
    // The prefix is tested first, so any other address starts no process.
    return isWebPage && sys_RunProgram({browserProgram(), std::string(address)});
}

bool sys_RunProgram(const std::vector<std::string>& words)
{
    return platform::startProcess(words).has_value();
}

std::vector<std::string> str_SplitCommandLine(std::string_view line)
{
    return str_SplitWords(line);
}
