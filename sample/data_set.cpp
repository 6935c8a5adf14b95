/*
 * Gathers the game's files in memory under upper-case names, then writes them out in one go, most
 * of them into a single archive. Texts may grow piece by piece and are packed only on writing,
 * when they are complete. A refused file does not stop the gathering, so further faults are still
 * reported, but it makes the later write fail before it touches the disk.
 */
#include "sample/data_set.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/archive.h"
#include "platform/files.h"
#include "sample/formats/archive.h"
#include "sample/formats/packing.h"

#include <cstdio>

namespace sample {
namespace {

// The result is false in every case, so that a caller can report and fail in one expression.
bool complain(std::string_view name, std::string_view reason)
{
    std::fputs(str_Format("%s: %s\n", name, reason).c_str(), stderr);
    return false;
}

// A file's text, or the texts of all that a folder holds.
std::string readSource(const std::string& path)
{
    if (!platform::folderExists(path)) {
        const std::string text = platform::readTextFile(path).value_or("");
        // A missing last line end is added, or the next file's first line would be joined to this
        // one. A file that cannot be read counts as empty.
        return text.empty() || text.ends_with('\n') ? text : text + '\n';
    }
    std::string joined;
    for (const platform::FolderEntry& entry : platform::listFolder(path))
        joined += readSource(path + '/' + entry.name);
    return joined;
}

bool writeInto(const std::string& folder, std::string_view name, ByteSpan bytes)
{
    const std::string path = str_Format("%s/%s", folder, name);
    // The folder is cut from the whole path, so a name may bring its own: "sub/a.txt" in "out"
    // makes "out/sub" first.
    const bool written =
        platform::makeFolder(path.substr(0, path.find_last_of("/\\"))) && platform::replaceFile(path, bytes);
    return written || complain(path, "cannot be written");
}

} // namespace

void DataSet::add(std::string_view name, Bytes bytes, Placement placement)
{
    if (contains(name))
        refuse(name, "was added twice");
    else if (placement == Placement::Archive && name.size() >= kPffNameSize)
        refuse(name, "is too long a name for the archive");
    else
        files[str_Upper(name)] = {std::string(name), placement, false, std::move(bytes)};
}

void DataSet::addText(std::string_view name, std::string_view text, Placement placement)
{
    const ByteSpan more = bytes_OfText(text);
    const std::string key = str_Upper(name);
    // Only a text can be extended, and it keeps the placement of its first piece. A finished file
    // of the same name goes on to add(), which refuses it.
    if (const auto known = files.find(key); known != files.end() && known->second.isText) {
        known->second.bytes.insert(known->second.bytes.end(), more.begin(), more.end());
        return;
    }
    add(name, {more.begin(), more.end()}, placement);
    files[key].isText = true;
}

void DataSet::addTextFolder(const std::string& folder)
{
    if (!platform::folderExists(folder))
        refuse(folder, "is not a folder");
    addTextSources(folder, Placement::Archive);
}

void DataSet::addTextSources(const std::string& folder, Placement placement)
{
    for (const platform::FolderEntry& entry : platform::listFolder(folder)) {
        const std::string path = folder + '/' + entry.name;
        // Group folders leave no trace in the name: loose/maps/a.txt becomes plain "a.txt", and
        // maps inherits the loose placement.
        if (!entry.isFolder || entry.name.find('.') != std::string::npos)
            addText(entry.name, readSource(path), placement);
        else if (entry.name == "loose")
            addTextSources(path, Placement::Loose);
        else if (entry.name == "first_run")
            addTextSources(path, Placement::FirstRun);
        else
            addTextSources(path, placement);
    }
}

bool DataSet::contains(std::string_view name) const
{
    return files.contains(str_Upper(name));
}

bool DataSet::write(const std::string& folder) const
{
    if (faulty)
        return false;
    std::vector<ArchiveEntry> archived;
    for (const auto& [key, file] : files) {
        const bool inArchive = file.placement == Placement::Archive;
        std::optional<Bytes> stored =
            file.isText ? packText(file.name, bytes_AsText(file.bytes), inArchive) : file.bytes;
        if (!stored)
            return complain(file.name, "cannot be compiled");
        // Tested after packing, so a text that does not compile is reported even when the player's
        // copy stays.
        if (file.placement == Placement::FirstRun && platform::fileExists(folder + '/' + file.name))
            continue;
        if (inArchive)
            archived.push_back({file.name, std::move(*stored)});
        else if (!writeInto(folder, file.name, *stored))
            return false;
    }
    // Written last, so an earlier failure leaves the previous archive as it was.
    return writeInto(folder, kResourceArchiveName, writeArchive(archived));
}

void DataSet::refuse(std::string_view name, std::string_view reason)
{
    complain(name, reason);
    faulty = true;
}

} // namespace sample
