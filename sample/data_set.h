#pragma once

// The game data while it is being made. Most files go into the resource archive; a few lie loose beside it.
//
// Whatever is under sample/text/ is added without any code:
//   - a file, or a folder whose name has a dot, becomes the game file of that name; a folder's files are joined in name
//     order, so that each area of the game keeps its own
//   - other folders only group their contents, except that loose/ and first_run/ choose the placement
//   - texts get CR LF line ends, and are then scrambled or compiled as their name demands (formats/packing.h)

#include "core/base/bytes.h"

#include <map>
#include <string>
#include <string_view>

namespace sample {

enum class Placement {
    Archive,
    Loose,
    FirstRun, // Loose, and never written over, since the game or the player changes it.
};

class DataSet {
public:
    // A finished file. Archived names have at most 19 characters, and no name may be added twice.
    void add(std::string_view name, Bytes bytes, Placement placement = Placement::Archive);
    void addLoose(std::string_view name, Bytes bytes) { add(name, std::move(bytes), Placement::Loose); }

    // Adds lines, ended by LF, to a text that is packed like those under sample/text/.
    void addText(std::string_view name, std::string_view text, Placement placement = Placement::Archive);

    void addTextFolder(const std::string& folder);
    bool contains(std::string_view name) const;

    // False, with the reasons on standard error, when a file was refused or cannot be written.
    bool write(const std::string& folder) const;

private:
    struct File {
        std::string name;
        Placement placement = Placement::Archive;
        bool isText = false;
        Bytes bytes;
    };

    void addTextSources(const std::string& folder, Placement placement);
    void refuse(std::string_view name, std::string_view reason);

    std::map<std::string, File> files; // By upper-case name.
    bool faulty = false;
};

} // namespace sample
