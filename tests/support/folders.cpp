/*
 * Gives tests their paths, a scratch folder as the current one, and an environment in which SDL
 * draws off screen and plays to a dummy device.
 */
#include "tests/support/folders.h"

#include "platform/socket.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

std::string buildFolder()
{
    return KORVANE_BUILD_FOLDER;
}

std::string sampleDataFolder()
{
    return buildFolder() + "/data";
}

ScratchFolder::ScratchFolder() : path(fs::temp_directory_path() / "korvane-XXXXXX")
{
    // mkdtemp puts the real name over the X's, in path itself.
    if (!mkdtemp(path.data()))
        std::abort();
    fs::current_path(path);
    setenv("XDG_DATA_HOME", (path + "/user").c_str(), 1);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // Leaves the folder before deleting it; the error codes keep the destructor from throwing.
    fs::current_path(buildFolder(), ignored);
    fs::remove_all(path, ignored);
}

void isolateFromDesktop()
{
    platform::confineSocketsToLoopback();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
