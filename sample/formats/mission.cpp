/*
 * Serialises a mission by position: the header, four lists of fixed-size records, routes, sides,
 * triggers and areas follow one another with no offsets stored. The header carries the record
 * counts, while triggers and areas are preceded by their own. The helpers append to one ByteWriter
 * and pad to known offsets, so a field written out of order would move those behind it.
 */
#include "sample/formats/mission.h"

#include "core/base/byte_writer.h"
#include "world/trigger_records.h"

namespace sample {
namespace {

template <typename Byte, std::size_t N>
void writeBytes(ByteWriter& out, const std::array<Byte, N>& bytes)
{
    out.bytes(std::as_bytes(std::span(bytes)));
}

// Such a field has no zero after a text that fills it.
void writeField(ByteWriter& out, std::string_view text, std::size_t width)
{
    const std::size_t end = out.size() + width;
    out.chars(text.substr(0, width));
    out.padTo(end);
}

// The padTo offsets count from the start of the file, so this must be the first thing written to
// out.
void writeHeader(ByteWriter& out, const MissionFile& mission)
{
    const MissionHeader& header = mission.header;
    out.chars("BMS");
    // Zero stands for an unset version and becomes kMissionVersion; the result must fit a signed
    // byte.
    out.i8(std::int8_t(header.version != 0 ? header.version : kMissionVersion));
    out.text(header.name, 64);
    out.text(header.terrainName, 16);
    out.text(header.soundLibraryName, 32);
    out.text(header.loadoutName, 16);
    out.i32(header.modelVariant);
    out.u32(header.flags.bits);
    out.padTo(148);
    out.i32(header.fireMissions);
    out.i32(header.waterValue);
    out.i32(header.fogDistance);
    out.u32(header.fogColour);
    // These counts are what tells where one list ends and the next begins, so their order must
    // match the loop in writeMission.
    for (const auto* records : {&mission.items, &mission.decorations, &mission.markers, &mission.characters})
        out.u32(std::uint32_t(records->size()));
    out.i32(header.tuningValue);
    out.i32(header.weatherType);
    writeBytes(out, header.winConditions);
    writeBytes(out, header.loseConditions);
    out.padTo(220);
    writeField(out, header.environmentName, 31);
    out.u8(header.percentageRule);
    out.i32(header.windSpeed);
    out.i32(header.windDirection);
    out.padTo(262);
    out.u8(header.primaryWinMask);
    out.u8(header.primaryLoseMask);
    out.i32(header.healthRate);
    out.i32(header.staminaRate);
    out.i32(header.musicValue);
    out.i32(header.reverb);
    out.text(header.tileStripName, 32);
    out.padTo(552);
    out.u8(header.allObjectsOnMap);
    out.padTo(556);
    writeBytes(out, header.winScores);
    out.padTo(kMissionHeaderSize);
}

// Unlike the header's, these offsets are relative to start, since records follow one another in
// the same writer.
void writeRecord(ByteWriter& out, const MissionRecord& record)
{
    const std::size_t start = out.size();
    out.i32(record.itemId);
    out.i32(record.nameNumber);
    out.i32(record.id);
    out.u32(record.flags.bits);
    out.vec3(record.position);
    for (int value : {record.size, record.accuracy, record.alertness, record.sparePercent, record.closeDistance,
                      record.sightDistance})
        out.i32(value);
    out.i16(record.heading);
    out.i16(record.pitch);
    out.i16(record.viewHalfAngle);
    for (std::int16_t timer : record.timers)
        out.i16(timer);
    out.i8(record.alert);
    out.u8(record.team);
    for (std::int8_t value : {record.maxPlayers, record.minPlayers, record.spareValues[0], record.spareValues[1],
                              record.group, record.route, record.node, record.spareAngle, record.missionValue})
        out.i8(value);
    out.padTo(start + 84);
    out.i32(record.attackDelay);
    out.i32(record.markerValue);
    out.padTo(start + 96);
    out.i8(record.preset);
    writeBytes(out, record.conditions);
    out.padTo(start + 109);
    // The two fields end at 109 + 8 + 31 = 148, so one byte of padding comes before linkId at 149.
    writeField(out, record.profileName, 8);
    writeField(out, record.markerText, 31);
    out.padTo(start + 149);
    out.u8(record.linkId);
    out.u8(record.missionByte);
    out.padTo(start + 156);
    out.i32(record.attackRange);
    out.padTo(start + kMissionRecordSize);
}

// Writes the words and pads to recordSize, which must be at least four bytes per word.
void writeWords(ByteWriter& out, std::initializer_list<int> words, std::size_t recordSize)
{
    const std::size_t end = out.size() + recordSize;
    for (int word : words)
        out.i32(word);
    out.padTo(end);
}

// Builds the three tables side by side, because the event table comes first in the file but refers
// into the other two, and the totals come before all three.
void writeTriggers(ByteWriter& out, const std::vector<MissionEvent>& events)
{
    ByteWriter eventTable;
    ByteWriter conditions;
    ByteWriter actions;
    std::uint32_t conditionCount = 0;
    std::uint32_t actionCount = 0;
    for (const MissionEvent& event : events) {
        // The running counts still hold the totals of the earlier events here, which makes them
        // the index of this event's first entry: after events with 2 and 3 conditions, the third
        // starts at 5. An event's own counts are signed bytes, so 127 is the most of either.
        trig_WriteRecord(eventTable, {.flags = event.flags,
                                      .firstCondition = conditionCount,
                                      .firstAction = actionCount,
                                      .rearmDelay = event.rearmDelay,
                                      .fireDelay = event.fireDelay,
                                      .conditionCount = std::int8_t(event.conditions.size()),
                                      .actionCount = std::int8_t(event.actions.size())});
        for (const TrigCondition& condition : event.conditions)
            trig_WriteRecord(conditions, condition);
        for (const TrigAction& action : event.actions)
            trig_WriteRecord(actions, action);
        conditionCount += std::uint32_t(event.conditions.size());
        actionCount += std::uint32_t(event.actions.size());
    }

    out.u32(std::uint32_t(events.size()));
    out.u32(conditionCount);
    out.u32(actionCount);
    for (const ByteWriter* table : {&eventTable, &conditions, &actions})
        out.bytes(table->written());
}

void writeArea(ByteWriter& out, const MissionArea& area)
{
    out.vec3(area.min);
    out.vec3(area.max);
    out.i32(int(area.kind));
    // Both branches fill eight bytes, which keeps areas the same size whatever their kind.
    if (area.kind == AreaKind::NextMission)
        writeField(out, area.missionName, 8);
    else
        writeWords(out, {area.value}, 8);
}

} // namespace

Bytes writeMission(const MissionFile& mission)
{
    ByteWriter out;
    writeHeader(out, mission);
    for (const auto* records : {&mission.items, &mission.decorations, &mission.markers, &mission.characters})
        for (const MissionRecord& record : *records)
            writeRecord(out, record);
    for (const Route& route : mission.routes) {
        // The whole of nodes is written, whatever nodeCount says.
        out.u32(route.flags.bits);
        out.i32(route.nodeCount);
        for (int node : route.nodes)
            out.i32(node);
    }
    // Four words take 16 of the 32 bytes; the rest is padding.
    for (const SideRecord& side : mission.sides)
        writeWords(out, {side.fileValue, 0, side.fileValues[0], side.fileValues[1]}, 32);
    out.zeros(32 * 20);
    writeTriggers(out, mission.events);
    out.u32(std::uint32_t(mission.areas.size()));
    for (const MissionArea& area : mission.areas)
        writeArea(out, area);
    return out.take();
}

} // namespace sample
