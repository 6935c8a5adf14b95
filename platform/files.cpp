/*
 * Wraps the system's file calls behind paths that ignore case. resolvePath turns a given path into
 * the spelling on disk before the system is asked for it. File owns one descriptor and passes
 * reads and writes to transferAll, which repeats them until the whole buffer is done. replaceFile
 * writes a temporary file beside the target and renames it over the target; the process number in
 * the temporary name lets later calls remove files whose writer is gone.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr mode_t kEveryoneMode = 0666;
constexpr mode_t kOwnerMode = 0600;

// A file is replaced by writing "<name>.tmp<process id>" beside it and renaming that over it.
constexpr std::string_view kTemporaryMark = ".tmp";

bool exists(const std::string& systemPath)
{
    return access(systemPath.c_str(), F_OK) == 0;
}

std::vector<std::string> namesIn(const std::string& systemFolder)
{
    std::vector<std::string> names;
    DIR* folder = opendir(systemFolder.empty() ? "." : systemFolder.c_str());
    if (!folder)
        return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(folder);
    return names;
}

// The folder is empty or ends with a slash.
std::string spellingIn(const std::string& folder, const std::string& name)
{
    // An exact match wins over one that differs in case. Among several that differ only in case,
    // the first one listed is taken.
    if (name.empty() || exists(folder + name))
        return name;
    for (const std::string& candidate : namesIn(folder)) {
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0)
            return candidate;
    }
    return name;
}

mode_t typeOf(std::string_view path)
{
    struct stat status;
    return stat(resolvePath(path).c_str(), &status) == 0 ? status.st_mode : 0;
}

// Repeats a system call, which gets the count done so far, until all is done or the file ends.
template <typename Transfer>
std::int64_t transferAll(std::size_t size, Transfer transfer)
{
    std::size_t done = 0;
    // Of 10 bytes, one call may move 6 and the next 4. An interrupted call is repeated, but any
    // other error gives -1 even after some bytes were moved.
    while (done < size) {
        const ssize_t count = transfer(done);
        if (count == 0)
            break;
        if (count > 0)
            done += std::size_t(count);
        else if (errno != EINTR)
            return -1;
    }
    return std::int64_t(done);
}

std::string temporaryFor(const std::string& target)
{
    // For process 412, "save.dat" becomes "save.dat.tmp412". Staying in the same folder keeps the
    // later rename within one file system.
    return target + std::string(kTemporaryMark) + std::to_string(getpid());
}

// What a temporary file of a save that was cut short tells of it.
struct Leftover {
    // Points into the name given to asLeftover, which must outlive it.
    std::string_view savedName;
    pid_t writer = 0;
};

std::optional<Leftover> asLeftover(std::string_view name)
{
    // The last mark counts, so "a.tmp.tmp12" stands for the saved name "a.tmp" and writer 12.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const std::string_view digits = name.substr(mark + kTemporaryMark.size());
    Leftover leftover{name.substr(0, mark)};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), leftover.writer);
    // Only a number that to_string could have written passes: "12x" stops early, and "012" comes
    // back as "12". Numbers below 1 are refused because kill would take them for groups of
    // processes.
    if (error != std::errc() || end != digits.data() + digits.size() || leftover.writer <= 0 ||
        std::to_string(leftover.writer) != digits)
        return std::nullopt;
    return leftover;
}

// Only a writer that no longer exists has surely given up its file: this process may be saving on another thread, and
// a number that is in use may still be the writer's.
bool hasEnded(pid_t process)
{
    // Signal 0 only asks whether the process exists. A refusal for lack of rights means that it
    // does, so ESRCH alone counts.
    return process != getpid() && kill(process, 0) != 0 && errno == ESRCH;
}

// The folder is empty or ends with a slash.
template <typename IsSaved>
void removeLeftoversIn(const std::string& folder, IsSaved isSaved)
{
    // The names are collected before the first removal, so removing files does not disturb the
    // listing.
    for (const std::string& name : namesIn(folder)) {
        const std::optional<Leftover> leftover = asLeftover(name);
        if (leftover && isSaved(leftover->savedName) && hasEnded(leftover->writer))
            unlink((folder + name).c_str());
    }
}

} // namespace

File::File(File&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

File File::open(std::string_view path, int flags)
{
    File file;
    file.descriptor = ::open(resolvePath(path).c_str(), flags | O_CLOEXEC, kEveryoneMode);
    struct stat status;
    // A folder can be opened for reading too, so anything but a regular file is closed again and
    // the result tests false.
    if (file && (fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)))
        file.close();
    return file;
}

File File::openForReading(std::string_view path)
{
    return open(path, O_RDONLY);
}

File File::openForAppending(std::string_view path)
{
    return open(path, O_WRONLY | O_CREAT | O_APPEND);
}

File File::create(std::string_view path)
{
    return open(path, O_RDWR | O_CREAT | O_TRUNC);
}

std::int64_t File::read(std::span<std::byte> buffer)
{
    return transferAll(buffer.size(),
                       [&](std::size_t done) { return ::read(descriptor, &buffer[done], buffer.size() - done); });
}

std::int64_t File::readAt(std::int64_t offset, std::span<std::byte> buffer) const
{
    return transferAll(buffer.size(), [&](std::size_t done) {
        // pread leaves the file's position alone, so the offset has to advance with each repeat.
        return pread(descriptor, &buffer[done], buffer.size() - done, offset + std::int64_t(done));
    });
}

std::int64_t File::write(std::span<const std::byte> bytes)
{
    return transferAll(bytes.size(),
                       [&](std::size_t done) { return ::write(descriptor, &bytes[done], bytes.size() - done); });
}

std::int64_t File::seek(std::int64_t offset)
{
    return lseek(descriptor, offset, SEEK_SET);
}

std::int64_t File::position() const
{
    return lseek(descriptor, 0, SEEK_CUR);
}

std::int64_t File::size() const
{
    struct stat status;
    return fstat(descriptor, &status) == 0 ? status.st_size : -1;
}

bool File::close()
{
    // The descriptor becomes -1 whether or not the system call succeeds, so no number is closed
    // twice. Closing again gives false.
    return descriptor >= 0 && ::close(std::exchange(descriptor, -1)) == 0;
}

std::string resolvePath(std::string_view path)
{
    std::string given(path);
    std::ranges::replace(given, '\\', '/');
    if (exists(given))
        return given;

    // Each part is looked up in the folder spelled so far. For "DATA/A.BIN" where the disk has
    // data/a.bin, the first step finds "data" and the second searches "data/" and finds "a.bin".
    // Below a part that is missing nothing can be listed, so the rest stays as given.
    std::string resolved;
    for (std::size_t start = 0;;) {
        const std::size_t slash = given.find('/', start);
        resolved += spellingIn(resolved, given.substr(start, slash - start));
        if (slash == std::string::npos)
            return resolved;
        resolved += '/';
        start = slash + 1;
    }
}

bool fileExists(std::string_view path)
{
    return S_ISREG(typeOf(path));
}

bool folderExists(std::string_view path)
{
    return S_ISDIR(typeOf(path));
}

std::optional<std::vector<std::byte>> readFile(std::string_view path)
{
    File file = File::openForReading(path);
    // A failed open gives a size of -1 too, so it needs no test of its own.
    const std::int64_t size = file.size();
    if (size < 0)
        return std::nullopt;
    std::vector<std::byte> bytes(size);
    if (file.read(bytes) != size)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> readTextFile(std::string_view path)
{
    const auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

bool replaceFile(std::string_view path, std::span<const std::byte> bytes, FileAccess access)
{
    const std::string target = resolvePath(path);
    // Without a slash, npos + 1 wraps to 0, so the folder is empty and the name is the whole
    // target.
    const std::size_t nameStart = target.find_last_of('/') + 1;
    const std::string savedName = target.substr(nameStart);
    removeLeftoversIn(target.substr(0, nameStart), [&savedName](std::string_view name) {
        return strcasecmp(std::string(name).c_str(), savedName.c_str()) == 0;
    });
    const std::string temporary = temporaryFor(target);
    // A leftover with this process's own number survives the step above, because hasEnded is false
    // for it, and O_EXCL would then refuse to create the file.
    unlink(temporary.c_str());

    File file;
    file.descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           access == FileAccess::OwnerOnly ? kOwnerMode : kEveryoneMode);
    // The data is flushed and the close checked before the rename, so that the old file gives way
    // only to one that was written in full.
    const bool written = file && file.write(bytes) == std::ssize(bytes) && fsync(file.descriptor) == 0 && file.close();
    if (written && rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool replaceTextFile(std::string_view path, std::string_view text, FileAccess access)
{
    return replaceFile(path, std::as_bytes(std::span(text)), access);
}

void removeLeftoverSaves(std::string_view folder, std::string_view pattern)
{
    const std::string systemFolder = folder.empty() ? "" : resolvePath(folder) + '/';
    // The pattern is held against the saved name and not the temporary one, so "*.sav" finds
    // "a.sav.tmp12".
    removeLeftoversIn(systemFolder, [pattern](std::string_view name) { return matchesPattern(name, pattern); });
}

bool appendToFile(std::string_view path, std::string_view text)
{
    File file = File::openForAppending(path);
    // After false, part of the text may still have been added.
    return file && file.write(std::as_bytes(std::span(text))) == std::ssize(text);
}

bool removeFile(std::string_view path)
{
    return unlink(resolvePath(path).c_str()) == 0;
}

bool makeFolder(std::string_view path)
{
    std::error_code error;
    std::filesystem::create_directories(resolvePath(path), error);
    // create_directories also returns false for a folder that was there already, so the outcome is
    // checked instead.
    return folderExists(path);
}

std::vector<FolderEntry> listFolder(std::string_view folder, std::string_view pattern)
{
    const std::string systemFolder = folder.empty() ? "." : resolvePath(folder);
    std::vector<FolderEntry> entries;
    for (const std::string& name : namesIn(systemFolder)) {
        struct stat status;
        // An entry that has vanished, or a link that leads nowhere, fails stat and is left out.
        if (matchesPattern(name, pattern) && stat((systemFolder + '/' + name).c_str(), &status) == 0)
            entries.push_back({name, S_ISDIR(status.st_mode), status.st_size, status.st_mtime});
    }
    std::ranges::sort(entries, [](const FolderEntry& a, const FolderEntry& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return entries;
}

bool matchesPattern(std::string_view name, std::string_view pattern)
{
    // FNM_NOESCAPE makes a backslash an ordinary character. Names that start with a dot match "*"
    // too.
    return fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

std::string currentFolder()
{
    std::error_code error;
    return std::filesystem::current_path(error);
}

} // namespace platform
