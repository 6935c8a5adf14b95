// A mission file (".bms"), in order:
//
//     header, 616 bytes
//     records of 176 bytes: the items, the decorations, the markers, the characters
//     128 routes { u32 flags, u32 node count, u32 marker index[32] }
//     64 sides of 32 bytes
//     32 records of 20 bytes that the game has no use for
//     triggers: u32 counts of events, conditions and actions, then their records of 24, 32 and 32 bytes
//     u32 area count, then per area { corner, corner, u32 kind, u32 value, u32 second value }

#include "world/objdata.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "models/model_cache.h"
#include "world/doors.h"
#include "world/geometry.h"
#include "world/mission_objects.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/routes.h"
#include "world/sides.h"
#include "world/sim_link.h"
#include "world/trigger_tables.h"

// Replaced by adoptHeader, also when mission_CheckFile merely checks a file, and set back by
// mission_ResetWorld. objectSections takes its counts from here.
MissionHeader mission_Header;

namespace {

constexpr std::size_t kSideRecordSize = 32;
constexpr std::size_t kUnusedSectionSize = 32 * 20;
constexpr std::size_t kTriggerRecordSizes[] = {24, 32, 32};
// Two corners of 12 bytes, then three values of 4: 24 + 12 = 36.
constexpr std::size_t kAreaSize = 36;

// Only the first count entries are valid; a reset sets the count to 0 and leaves the old areas in
// place.
struct AreaTable {
    std::array<MissionArea, kMaxMissionAreas> areas;
    int count = 0;
} areaTable;

// Moves the reader itself, so the reads that follow carry on from the new offset. For a reader
// made by record(), offsets count from the start of that record.
ByteReader& at(ByteReader& in, std::size_t offset)
{
    in.seek(offset);
    return in;
}

template <typename Byte, std::size_t N>
void readBytes(ByteReader& in, std::array<Byte, N>& bytes)
{
    for (Byte& byte : bytes)
        byte = Byte(in.u8());
}

struct Section {
    const char* what;
    int count;
    ObjectArray& array;
};

// The order is that of the file, since readObjects walks through the sections one after another.
// The counts are copied from mission_Header, which must therefore be filled first.
std::array<Section, 4> objectSections()
{
    return {{{"items", mission_Header.itemCount, obj_Store.items},
             {"decorations", mission_Header.decorationCount, obj_Store.decorations},
             {"markers", mission_Header.markerCount, obj_Store.markers},
             {"organics", mission_Header.organicCount, obj_Store.characters}}};
}

bool adoptHeader(ByteSpan file)
{
    const std::optional<MissionHeader> header = mission_ParseHeader(file);
    if (!header)
        return false;
    mission_Header = *header;
    // A count that is too high is reported but does not make this return false; readObjects then
    // keeps as many records as fit.
    for (const auto& [what, count, array] : objectSections())
        if (count > std::ssize(array.slots))
            main_ShowError("Error", str_Format("Too many %s %i (max is %i)", what, count, int(array.slots.size())));
    return true;
}

void readObjects(ByteReader& in)
{
    for (const auto& [what, count, array] : objectSections()) {
        // The whole section must be present before any of it is created. Failing the reader here
        // makes mission_LoadBytes throw the mission away at its final check.
        if (!in.holds(count, kMissionRecordSize)) {
            in.fail();
            return;
        }
        array.count = std::min(count, int(array.slots.size()));
        for (WorldObject& slot : array)
            mission_CreateObject(slot, mission_ReadRecord(in), text_Tables.mission);
        // Passes over the records that found no slot, so that the next section starts at the right
        // byte. With 100 slots and 103 records, 3 * 176 = 528 bytes are skipped.
        in.skip((count - array.count) * kMissionRecordSize);
    }
}

// A route ends before its first node that is no marker.
void readRoutes(ByteReader& in)
{
    for (Route& route : route_Table) {
        route.flags.bits = in.u32();
        const int count = std::clamp(in.i32(), 0, kMaxRouteNodes);
        // All node places are read whatever the count says, because every route takes up the same
        // room in the file.
        for (int& node : route.nodes)
            node = in.i32();
        // Relies on nodeCount being 0 after mission_ResetWorld and on the markers having been read
        // already. With a count of 5 and a third node that is no marker, the route keeps 2 nodes.
        while (route.nodeCount < count && obj_Store.markers.at(route.nodes[route.nodeCount]))
            ++route.nodeCount;
        if (route.nodeCount == 1)
            route.flags.set(RouteFlag::StopAtEnd);
    }
}

void readSides(ByteReader& in)
{
    for (SideRecord& side : side_Table) {
        // Taking the full 32 bytes as a record moves the outer reader to the next side, however
        // few of them are used.
        ByteReader record = in.record(kSideRecordSize);
        side.fileValue = record.i32();
        // Braces evaluate from left to right, so the value at byte 8 comes first and the one at
        // byte 12 second.
        side.fileValues = {at(record, 8).i32(), record.i32()};
    }
}

void readTriggers(ByteReader& in)
{
    // The counts are read through a copy, so that the block taken below still begins with them.
    // For 2 events, 1 condition and 3 actions it is 12 + 48 + 32 + 96 = 188 bytes.
    ByteReader counts = in;
    std::size_t size = 0;
    for (std::size_t recordSize : kTriggerRecordSizes)
        size += sizeof(std::uint32_t) + counts.u32() * recordSize;
    const ByteSpan block = in.bytes(size);
    if (in.ok())
        trig_LoadTables(block);
}

MissionArea readArea(ByteReader& in)
{
    const FixedVec3 a = in.vec3();
    const FixedVec3 b = in.vec3();
    const auto kind = AreaKind(in.i32());
    // Reads through a temporary copy and leaves the reader in place. The 8-byte field in the next
    // line therefore starts at this same value and also covers the second one.
    const std::int32_t value = ByteReader(in).i32();
    return {geo_Min(a, b), geo_Max(a, b), kind, value, in.field(8)};
}

void readAreas(ByteReader& in)
{
    const int count = in.i32();
    if (!in.holds(count, kAreaSize)) {
        in.fail();
        return;
    }
    // Areas beyond the maximum need no skipping, as nothing is read after this section.
    areaTable.count = std::min(count, kMaxMissionAreas);
    for (int i = 0; i < areaTable.count; ++i)
        areaTable.areas[i] = readArea(in);
}

HeapBytes loadBytes(std::string_view fileName, MissionSource source)
{
    return source == MissionSource::Disk ? file_LoadLoose(fileName) : file_LoadFileEx(fileName);
}

} // namespace

// Fills a header from the first bytes of a file without touching any global state. The size is
// checked first, so all the fixed offsets below lie inside the data.
std::optional<MissionHeader> mission_ParseHeader(ByteSpan bytes)
{
    ByteReader in(bytes);
    MissionHeader header;
    if (bytes.size() < kMissionHeaderSize || !in.matches("BMS"))
        return std::nullopt;
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte of the file, meant as such.
    header.version = in.i8();
    // Newer versions pass here; mission_ReadHeader is stricter and accepts the exact version only.
    if (header.version < kMissionVersion)
        return std::nullopt;

    header.name = in.text<64>();
    header.terrainName = in.text<16>();
    header.soundLibraryName = in.text<32>();
    header.loadoutName = in.text<16>();
    header.modelVariant = in.i32();
    header.flags.bits = in.u32();
    // Fields without an offset follow directly on the one before, so adding or reordering one
    // shifts the rest up to the next at().
    header.fireMissions = at(in, 148).i32();
    header.waterValue = in.i32();
    header.fogDistance = in.i32();
    header.fogColour = in.u32();
    header.itemCount = in.i32();
    header.decorationCount = in.i32();
    header.markerCount = in.i32();
    header.organicCount = in.i32();
    header.tuningValue = in.i32();
    header.weatherType = in.i32();
    readBytes(in, header.winConditions);
    readBytes(in, header.loseConditions);
    header.environmentName = at(in, 220).field(31);
    header.percentageRule = in.u8() != 0;
    header.windSpeed = in.i32();
    header.windDirection = in.i32();
    header.primaryWinMask = at(in, 262).u8();
    header.primaryLoseMask = in.u8();
    header.healthRate = in.i32();
    header.staminaRate = in.i32();
    header.musicValue = in.i32();
    header.reverb = in.i32();
    header.tileStripName = in.text<32>();
    header.allObjectsOnMap = at(in, 552).u8() != 0;
    readBytes(at(in, 556), header.winScores);
    // The span may be the whole mission file, hence the cut to the header's size.
    std::ranges::copy(bytes.first(kMissionHeaderSize), header.bytes.begin());
    return header;
}

// Takes one whole record off the file, so the next call starts at the next record even though some
// bytes here are never read.
MissionRecord mission_ReadRecord(ByteReader& file)
{
    ByteReader in = file.record(kMissionRecordSize);
    MissionRecord record;
    record.itemId = in.i32();
    record.nameNumber = in.i32();
    record.id = in.i32();
    record.flags.bits = in.u32();
    record.position = in.vec3();
    record.size = in.i32();
    record.accuracy = in.i32();
    record.alertness = in.i32();
    record.sparePercent = in.i32();
    record.closeDistance = in.i32();
    record.sightDistance = in.i32();
    record.heading = in.i16();
    record.pitch = in.i16();
    record.viewHalfAngle = in.i16();
    for (std::int16_t& timer : record.timers)
        timer = in.i16();
    record.alert = in.i8();
    record.team = in.u8();
    record.maxPlayers = in.i8();
    record.minPlayers = in.i8();
    readBytes(in, record.spareValues);
    record.group = in.i8();
    record.route = in.i8();
    record.node = in.i8();
    record.spareAngle = in.i8();
    record.missionValue = in.i8();
    record.attackDelay = at(in, 84).i32();
    record.markerValue = in.i32();
    record.preset = at(in, 96).i8();
    readBytes(in, record.conditions);
    record.profileName = at(in, 109).field(8);
    record.markerText = in.field(31);
    record.linkId = at(in, 149).u8();
    record.missionByte = in.u8();
    record.attackRange = at(in, 156).i32();
    return record;
}

// A view of the table itself, whose contents change with the next load or reset.
std::span<const MissionArea> mission_Areas()
{
    return std::span(areaTable.areas).first(areaTable.count);
}

void mission_ResetWorld()
{
    simlink_Sim().deleteAllSquadMembers();
    simlink_Sim().resetSquads();
    mission_Header = {};
    obj_ClearArrays();
    route_Table = {};
    side_Table = {};
    areaTable.count = 0;
    mission_ResetObjectSetUp();
    door_ClearSlots();
    // Comes after the arrays are cleared, so that the lists are not built from the objects being
    // dropped.
    obj_RebuildNeighbourLists();
    trig_FreeTables();
    // Must follow the reset of the header, which would wipe it. The name stays after a failed
    // load.
    mission_Header.name = "No Name Loaded";
}

// Reads just the header's bytes and leaves mission_Header and the world alone, so it can be called
// while a mission is loaded. A short read gives nothing.
std::optional<MissionHeader> mission_ReadHeader(std::string_view fileName)
{
    const LooseFirstScope archivesFirst(false);
    std::array<std::byte, kMissionHeaderSize> bytes;
    if (file_RawLoadBlockEx(fileName, bytes, 0) != std::ssize(bytes))
        return std::nullopt;
    const std::optional<MissionHeader> header = mission_ParseHeader(bytes);
    return header && header->version == kMissionVersion ? header : std::nullopt;
}

// Looks at the header only: true does not mean that the sections behind it are whole.
bool mission_CheckFile(std::string_view fileName, MissionSource source)
{
    const HeapBytes file = loadBytes(fileName, source);
    return file && adoptHeader(file.bytes());
}

bool mission_LoadFile(std::string_view fileName, MissionSource source)
{
    const HeapBytes file = loadBytes(fileName, source);
    // A missing file goes on as an empty span, which fails the header's size check. The world is
    // thus reset in that case too.
    if (mission_LoadBytes(file ? ByteSpan(file.bytes()) : ByteSpan()))
        return true;
    errlog_Write(str_Format("mission_LoadFile: %s is missing or damaged", fileName));
    return false;
}

bool mission_LoadBytes(ByteSpan file)
{
    // The old world is gone from here on, even if the new file turns out to be unusable.
    mission_ResetWorld();
    if (!adoptHeader(file))
        return false;

    ByteReader in(file);
    in.skip(kMissionHeaderSize);
    readObjects(in);
    gpm_SetVariant(mission_Header.modelVariant);
    readRoutes(in);
    readSides(in);
    in.skip(kUnusedSectionSize);
    readTriggers(in);
    readAreas(in);
    // One check covers all the sections, since a reader that has failed is not ok afterwards. The
    // second reset removes whatever was created before the failure.
    if (!in.ok()) {
        mission_ResetWorld();
        return false;
    }
    // Left until the whole file has proved readable, so nothing is added to a mission that is
    // about to be dropped.
    mission_CreateSubItems();
    return true;
}
