#pragma once

// Values that belong to the user and not to one copy of the game. A key is a folder in the user's data folder, named by
// a path such as "HKEY_LOCAL_MACHINE\Software\Name"; a value is a small file in it.

#include "core/base/flags.h"

#include <optional>
#include <string>
#include <string_view>

enum class RegistryOption : unsigned {
    Create = 0x1,      // Missing keys are made.
    DeleteFirst = 0x2, // The last key is deleted before the path is opened.
};

struct RegistryKey {
    std::string folder; // Empty once closed.
};

// Nothing for an unknown root, a path with no key, or a key that is missing.
std::optional<RegistryKey> reg_OpenPath(std::string_view path, Flags<RegistryOption> options = {});
void reg_ClosePath(RegistryKey& key);

std::optional<std::string> reg_ReadValue(const RegistryKey& key, std::string_view name);
bool reg_WriteValue(const RegistryKey& key, std::string_view name, std::string_view value);

bool reg_DeleteKeyPath(std::string_view path);
bool reg_DeleteKeyTree(const RegistryKey& key);

// Takes the text up to the next '\' off the front of a path.
std::string_view str_NextPathPart(std::string_view& path);
