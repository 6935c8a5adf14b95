/*
 * Seeds the recording reader with a short recording of two commands, written by the game's own
 * recorder.
 */
#include "mission/commands/recording.h"
#include "platform/files.h"
#include "tests/fuzz/harness.h"
#include "world/game_settings.h"

namespace {

std::vector<Bytes> recordingSeeds()
{
    game_Settings.missionFile = "C04M01.bms";
    rec_FindFreeName();
    rec_Write({CommandId::LookPitch, -8}, 1);
    rec_Write({.id = CommandId::CycleWeapon, .reverse = true}, 2);
    // Recording has to end before the file is read back whole.
    rec_StopRecording();
    return {platform::readFile("zqlrc000.rcf").value()};
}

} // namespace

FUZZ_TARGET(recording, recordingSeeds)
{
    rec_LoadHeader(fuzzFile("input.rcf", input));
    rec_StopPlayback();
}
