#pragma once

// Files and folders. Every path is matched without regard to case and may use '\' between its parts. Paths are taken as
// given: names from data or from a peer go through the game's file layer, which keeps them inside the game folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileAccess { Everyone, OwnerOnly };

// An open regular file. Counts and positions are -1 after a failure.
class File {
public:
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File() { close(); }

    static File openForReading(std::string_view path);
    static File openForAppending(std::string_view path);

    // Empties a file that exists.
    static File create(std::string_view path);

    explicit operator bool() const { return descriptor >= 0; }

    // These transfer fewer bytes than asked only at the end of the file.
    std::int64_t read(std::span<std::byte> buffer);
    std::int64_t readAt(std::int64_t offset, std::span<std::byte> buffer) const;
    std::int64_t write(std::span<const std::byte> bytes);

    std::int64_t seek(std::int64_t offset);
    std::int64_t position() const;
    std::int64_t size() const;
    bool close();

private:
    static File open(std::string_view path, int flags);
    friend bool replaceFile(std::string_view path, std::span<const std::byte> bytes, FileAccess access);

    int descriptor = -1;
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
};

// The path as the system spells it. Parts that do not exist keep the given spelling.
std::string resolvePath(std::string_view path);

bool fileExists(std::string_view path);
bool folderExists(std::string_view path);

std::optional<std::vector<std::byte>> readFile(std::string_view path);
std::optional<std::string> readTextFile(std::string_view path);

// Writes a temporary file and renames it, so that a failure leaves the old contents. The temporary files that earlier
// saves of the same file left when they were cut short go first.
bool replaceFile(std::string_view path, std::span<const std::byte> bytes, FileAccess access = FileAccess::Everyone);
bool replaceTextFile(std::string_view path, std::string_view text, FileAccess access = FileAccess::Everyone);

// Removes the temporary files that cut-short saves of the folder's files whose names match the pattern left behind.
// A save still under way in a running process keeps its file. "" is the current folder.
void removeLeftoverSaves(std::string_view folder, std::string_view pattern);

bool appendToFile(std::string_view path, std::string_view text);
bool removeFile(std::string_view path);

// Makes the folder and those above it.
bool makeFolder(std::string_view path);

// The entries that match a pattern with '*' and '?', sorted by name without regard to case. "" is the current folder.
std::vector<FolderEntry> listFolder(std::string_view folder, std::string_view pattern = "*");
bool matchesPattern(std::string_view name, std::string_view pattern);

std::string currentFolder();

} // namespace platform
