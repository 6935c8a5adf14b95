/*
 * Keeps small values as files below one folder of the user's data directory, and passwords in the
 * keyring with such a file as the fallback. writeSecret tries the keyring first and readSecret
 * looks at the file first, so a file left behind would hide a newer password in the keyring.
 * Nothing is cached: each call works out its path and asks the system again.
 */
#include "platform/user_store.h"

#include "platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libsecret/secret.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Passwords are looked up by schema and name, so changing either string here would put those
// already stored out of reach.
const SecretSchema kPasswordSchema = {
    "org.korvane.Password", SECRET_SCHEMA_NONE, {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

std::string environment(const char* name)
{
    // An unset variable gives null, which a std::string must not be built from. Unset and empty
    // look the same to callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path userPath(std::string_view name)
{
    const std::string dataHome = environment("XDG_DATA_HOME");
    return (dataHome.empty() ? fs::path(environment("HOME")) / ".local/share" : fs::path(dataHome)) / "korvane" / name;
}

// Asking for the keyring without a session bus would try to start one.
bool hasSessionBus()
{
    const std::string address = environment("DBUS_SESSION_BUS_ADDRESS");
    if (!address.empty())
        return address != "disabled:";
    std::error_code ignored;
    return fs::is_socket(environment("XDG_RUNTIME_DIR") + "/bus", ignored);
}

std::optional<std::string> readKeyring(const std::string& name)
{
    if (!hasSessionBus())
        return std::nullopt;
    // No error is asked for, so null means a missing password and a failed lookup alike. The
    // result belongs to libsecret and is copied before it is freed.
    gchar* found = secret_password_lookup_sync(&kPasswordSchema, nullptr, nullptr, "name", name.c_str(), nullptr);
    if (!found)
        return std::nullopt;
    const std::string secret = found;
    secret_password_free(found);
    return secret;
}

bool writeKeyring(const std::string& name, const std::string& secret)
{
    const std::string label = "Korvane " + name;
    // The keyring takes a password as UTF-8 text. One in another encoding is refused here, and
    // writeSecret then puts it in a file.
    return hasSessionBus() && g_utf8_validate(secret.c_str(), -1, nullptr) &&
           secret_password_store_sync(&kPasswordSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                      nullptr, nullptr, "name", name.c_str(), nullptr);
}

void clearKeyring(const std::string& name)
{
    if (hasSessionBus())
        secret_password_clear_sync(&kPasswordSchema, nullptr, nullptr, "name", name.c_str(), nullptr);
}

} // namespace

bool userFolderExists(std::string_view name)
{
    std::error_code ignored;
    return fs::is_directory(userPath(name), ignored);
}

bool makeUserFolder(std::string_view name)
{
    std::error_code ignored;
    fs::create_directories(userPath(name), ignored);
    // Closing the top folder to others shuts off everything below it, whatever the permissions
    // there.
    fs::permissions(userPath(""), fs::perms::owner_all, ignored);
    return userFolderExists(name);
}

bool removeUserFolder(std::string_view name)
{
    std::error_code error;
    fs::remove_all(userPath(name), error);
    return !error;
}

std::optional<std::string> readUserValue(std::string_view name)
{
    std::error_code ignored;
    std::ifstream file(userPath(name), std::ios::binary);
    // On Linux a folder can be opened as a stream too, so the kind of file is checked as well.
    if (!file || !fs::is_regular_file(userPath(name), ignored))
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool writeUserValue(std::string_view name, std::string_view value)
{
    return makeUserFolder(fs::path(name).parent_path().string()) &&
           replaceTextFile(userPath(name).string(), value, FileAccess::OwnerOnly);
}

std::string readSecret(std::string_view name)
{
    // A file exists only when the keyring refused the latest value, so it is the newer of the two.
    if (auto value = readUserValue(name))
        return *value;
    return readKeyring(std::string(name)).value_or("");
}

bool writeSecret(std::string_view name, std::string_view secret)
{
    if (secret.empty())
        clearKeyring(std::string(name));
    else if (!writeKeyring(std::string(name), std::string(secret)))
        return writeUserValue(name, secret);

    // Reached once the keyring holds the new password or was asked to drop the old one. A file
    // that was never there is no error.
    std::error_code error;
    fs::remove(userPath(name), error);
    return !error;
}

} // namespace platform
