#pragma once

// Small values kept for the user outside the game's folder.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Values are grouped in folders, and a name is a path with '/' between its parts.
bool userFolderExists(std::string_view name);
bool makeUserFolder(std::string_view name);
bool removeUserFolder(std::string_view name);

// A value is a file in the user's data folder that only its owner can read.
std::optional<std::string> readUserValue(std::string_view name);
bool writeUserValue(std::string_view name, std::string_view value);

// A password, kept in the desktop's keyring, or as a user value where no keyring answers. Writing an empty one
// removes it.
std::string readSecret(std::string_view name);
bool writeSecret(std::string_view name, std::string_view secret);

} // namespace platform
