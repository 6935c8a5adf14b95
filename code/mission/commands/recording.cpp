/*
 * Writes commands with their frames into a numbered file, and later executes the commands of such
 * a file when their frames come. rec_FindFreeName opens the file and writes the header, after
 * which rec_Write appends records. rec_LoadHeader reads a whole recording at once into a deque,
 * which rec_PlayFrame empties from the front. The output and the unplayed records are separate, so
 * a playback can itself be recorded.
 */
#include "mission/commands/recording.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "core/input/command_table.h"
#include "frontend/player_info.h"
#include "mission/commands/command_executor.h"
#include "platform/files.h"
#include "world/game_settings.h"
#include "world/play_state.h"

#include <deque>

RecordingRequest rec_Request;

// Header:  char player[16], i32 face, i32 female, char mission[36], u32 campaign progress, i32 GPS icons.
// Records: { u32 command id, with the top bit for its reverse form; u32 frame; i32 arguments[3] } to the end of the
// file.

namespace {

constexpr std::size_t kPlayerNameSize = 16;
constexpr std::size_t kMissionNameSize = 36;
// Five fields of four bytes: the command word, the frame and three arguments.
constexpr std::size_t kRecordSize = 20;
constexpr std::uint32_t kReverseBit = 0x80000000;
constexpr int kMaxRecordings = 1000;

struct Record {
    Command command;
    std::uint32_t stamp = 0;
};

struct Recording {
    FixedText<kPlayerNameSize> playerName;
    int appearance = 0;
    bool female = false;
    FixedText<kMissionNameSize> missionFile;
    std::uint32_t campaignProgress = 0;
    int gpsIcons = 0;
    std::deque<Record> records;
};

struct Recorder {
    platform::File output;
    bool playingBack = false;
    std::deque<Record> unplayed;
};

Recorder recorder;

// An id outside the command table fails the reader, and with it the whole recording. The arguments
// are read inside braces, which are evaluated from left to right, so they keep the order of the
// file.
Record readRecord(ByteReader& in)
{
    const std::uint32_t word = in.u32();
    const std::uint32_t stamp = in.u32();
    if ((word & ~kReverseBit) >= kCommandRows)
        in.fail();
    return {{CommandId(word & ~kReverseBit), in.i32(), in.i32(), in.i32(), (word & kReverseBit) != 0}, stamp};
}

// A last record that was cut short, as by a crash, is left out.
std::optional<Recording> readRecording(ByteSpan file)
{
    ByteReader in(file);
    Recording recording{in.text<kPlayerNameSize>(),  in.i32(), in.i32() != 0,
                        in.text<kMissionNameSize>(), in.u32(), in.i32()};
    // The header takes 68 bytes, so a file of 135 bytes gives three records and its last 7 bytes
    // are ignored.
    while (in.holds(1, kRecordSize))
        recording.records.push_back(readRecord(in));
    // The face has to be an index into kPlayerFaces before it may become the player's.
    const bool knownFace = recording.appearance >= 0 && recording.appearance < std::ssize(kPlayerFaces);
    if (!in.ok() || !knownFace || !file_IsSafeName(recording.missionFile))
        return std::nullopt;
    return recording;
}

// The order and sizes of these fields must match what readRecording expects.
void writeHeader()
{
    ByteWriter out;
    out.text(profile_Options.name, kPlayerNameSize);
    out.i32(profile_Options.appearance);
    out.i32(profile_Options.female);
    out.text(game_Settings.missionFile, kMissionNameSize);
    out.u32(profile_Options.campaignFlags);
    out.i32(game_Settings.gpsIcons);
    recorder.output.write(out.written());
}

} // namespace

bool rec_LoadHeader(std::string_view fileName)
{
    const HeapBytes file = file_LoadLoose(fileName);
    if (!file)
        return false;
    std::optional<Recording> recording = readRecording(file.bytes());
    if (!recording) {
        errlog_Write(str_Format("rec_LoadHeader(): '%s' is damaged", fileName));
        return false;
    }
    // Settings change only from here on, so a missing or damaged file leaves the player and the
    // mission as they were.
    profile_Options.name = recording->playerName.view();
    profile_Options.appearance = recording->appearance;
    profile_Options.female = recording->female;
    game_Settings.missionFile = recording->missionFile.view();
    profile_Options.campaignFlags = recording->campaignProgress;
    game_Settings.gpsIcons = recording->gpsIcons;
    recorder.unplayed = std::move(recording->records);
    recorder.playingBack = true;
    return true;
}

bool rec_FindFreeName()
{
    rec_StopRecording();
    for (int number = 0; number < kMaxRecordings; ++number) {
        // Runs from zqlrc000.rcf to zqlrc999.rcf. When all are taken, no file is opened.
        const std::string name = str_Format("zqlrc%0.3i.rcf", number);
        if (file_LooseExists(name))
            continue;
        recorder.output = platform::File::create(name);
        writeHeader();
        break;
    }
    return bool(recorder.output);
}

// Without a playback going on this does not end the program, but it still withdraws the request
// for one.
void rec_StopPlayback()
{
    if (recorder.playingBack)
        gameloop_State.missionEnd = MissionEnd::QuitProgram;
    recorder.playingBack = false;
    recorder.unplayed.clear();
    rec_Request.playBack = false;
}

void rec_StopRecording()
{
    recorder.output.close();
}

bool rec_IsPlayingBack()
{
    return recorder.playingBack;
}

void rec_Write(const Command& command, std::uint32_t stamp)
{
    if (!recorder.output)
        return;
    ByteWriter out;
    // Id 5 in its reverse form is stored as 0x80000005.
    out.u32(std::uint32_t(command.id) | (command.reverse ? kReverseBit : 0));
    out.u32(stamp);
    out.i32(command.value);
    out.i32(command.amount);
    out.i32(command.third);
    recorder.output.write(out.written());
}

void rec_PlayFrame(std::uint32_t frame)
{
    // Only the front is compared, so the records must be in order of frame. With stamps 3, 5, 5
    // and 9, a call for frame 5 executes the first three.
    while (!recorder.unplayed.empty() && recorder.unplayed.front().stamp <= frame) {
        // Copied and taken out first, so that the record stays valid even if its command stops the
        // playback and clears the deque.
        const Record record = recorder.unplayed.front();
        recorder.unplayed.pop_front();
        rec_Write(record.command, record.stamp);
        cmd_Execute(record.command);
    }
}
