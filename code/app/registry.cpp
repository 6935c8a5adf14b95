/*
 * Maps registry paths to folders and values to files inside them. A path is checked part by part
 * and becomes a folder name once, on opening; the value calls then add a file name to the folder
 * in the key. That text is the whole key, so emptying it is enough to make later reads, writes and
 * deletes through it fail.
 */
#include "app/registry.h"

#include "core/base/strings.h"
#include "platform/user_store.h"

#include <algorithm>

namespace {

constexpr std::string_view kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                                       "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

bool isPlainName(std::string_view name)
{
    // These names would point at another folder once joined into a file path.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<std::string> folderOf(std::string_view path)
{
    const std::string root = str_Upper(str_NextPathPart(path));
    // A root alone is refused, so no call can open or delete a whole root.
    if (std::ranges::find(kRoots, root) == std::end(kRoots) || path.empty())
        return std::nullopt;
    std::string folder = root;
    while (!path.empty()) {
        const std::string_view part = str_NextPathPart(path);
        // "HKEY_USERS\Software\Game" becomes "HKEY_USERS/software/game", whatever the case of the
        // input. A doubled backslash gives an empty part and is refused, while a single one at the
        // end is accepted.
        if (!isPlainName(part))
            return std::nullopt;
        folder += "/" + str_Lower(part);
    }
    return folder;
}

std::optional<std::string> fileOf(const RegistryKey& key, std::string_view name)
{
    if (key.folder.empty() || !isPlainName(name))
        return std::nullopt;
    return key.folder + "/" + str_Lower(name);
}

} // namespace

std::optional<RegistryKey> reg_OpenPath(std::string_view path, Flags<RegistryOption> options)
{
    if (options.has(RegistryOption::DeleteFirst))
        reg_DeleteKeyPath(path);
    const auto folder = folderOf(path);
    const auto open = options.has(RegistryOption::Create) ? platform::makeUserFolder : platform::userFolderExists;
    if (!folder || !open(*folder))
        return std::nullopt;
    return RegistryKey{*folder};
}

void reg_ClosePath(RegistryKey& key)
{
    key.folder.clear();
}

std::optional<std::string> reg_ReadValue(const RegistryKey& key, std::string_view name)
{
    const auto file = fileOf(key, name);
    return file ? platform::readUserValue(*file) : std::nullopt;
}

bool reg_WriteValue(const RegistryKey& key, std::string_view name, std::string_view value)
{
    const auto file = fileOf(key, name);
    return file && platform::writeUserValue(*file, value);
}

bool reg_DeleteKeyPath(std::string_view path)
{
    // Create makes a missing key first, so there is a folder to remove. DeleteFirst must not be
    // passed here, as reg_OpenPath would call back without end.
    const auto key = reg_OpenPath(path, RegistryOption::Create);
    return key && reg_DeleteKeyTree(*key);
}

bool reg_DeleteKeyTree(const RegistryKey& key)
{
    return !key.folder.empty() && platform::removeUserFolder(key.folder);
}

std::string_view str_NextPathPart(std::string_view& path)
{
    const std::string_view part = path.substr(0, path.find('\\'));
    path.remove_prefix(std::min(part.size() + 1, path.size()));
    return part;
}
