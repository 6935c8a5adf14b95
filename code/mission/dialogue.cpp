/*
 * Plays conversations line by line, where a line is a sound with a possible subtitle and a pause
 * before it. dlg_LoadDialogFile reads the dialogues and their sound library, dlg_QueueByName
 * queues one, and dlg_Update moves the queued ones on through advance. Queue and history point
 * into the loaded dialogues, so these must stay unchanged until dlg_Free drops everything
 * together. Loading begins with dlg_Free, which also resets the update rate and the two callbacks,
 * so these have to be set after loading.
 */
#include "mission/dialogue.h"

#include "app/game_state.h"
#include "audio/sound_file.h"
#include "audio/sound_library.h"
#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/message_lines.h"
#include "net/server/sending.h"
#include "world/session.h"

#include <algorithm>

namespace {

constexpr std::size_t kDialogueSize = 52;
constexpr std::size_t kLineSize = 68;
constexpr std::size_t kIdSize = 32;
constexpr std::size_t kNameSize = 24;

constexpr std::size_t kQueueSlots = 16;
constexpr std::size_t kMostRemembered = 256;
// How long a line lasts when it has no sound to measure.
constexpr int kSilentLineUpdates = 12;
constexpr int kTenthsPerSecond = 10;
constexpr int kRateFractionBits = 14; // Of a sound's rate step, and of the rate that it gives.
constexpr std::uint32_t kComplaintColour = 0xFFFF2222;

struct DialogLine {
    std::string sound; // Also the key of its subtitle.
    std::string secondName;
    int pauseTenths = 0; // Before it.
};

struct Dialogue {
    std::string name;
    std::vector<DialogLine> lines;
};

struct QueuedDialogue {
    // Points into manager.dialogues.
    const Dialogue* dialogue = nullptr;
    std::size_t nextLine = 0;
    int wait = 0;
    bool pausing = false; // The wait is the next line's pause, not the last line's time.
    bool shown = false;   // A frame has been drawn since the last line began.
};

// One entry for each started line that had sound data. It keeps the sound loaded until
// dlg_ServiceQueue finds the handle no longer live.
struct PlayingLine {
    SoundHandle handle = kNoSound;
    LibrarySound* sound = nullptr;
};

struct DialogManager {
    std::vector<Dialogue> dialogues;
    SoundLibrary library;
    int updateRate = 0;
    DialogStartFn start = nullptr;
    DialogTextFn showText = nullptr;

    std::vector<QueuedDialogue> queue;
    // Names of dialogues that were asked for, as views of the names in dialogues. dlg_HasFinished
    // looks here.
    std::vector<std::string_view> history;
    std::vector<PlayingLine> playing;
    DialogPlay play;
    SoundHandle current = kNoSound;
} manager;

// Line: 4 spare bytes, char sound[24], char second name[24], a spare byte, u8 pause, 14 spare bytes.
DialogLine readLine(ByteReader in)
{
    DialogLine line;
    in.skip(4);
    line.sound = in.field(kNameSize);
    line.secondName = in.field(kNameSize);
    in.skip(1);
    line.pauseTenths = in.u8();
    return line;
}

// Dialogue: 4 spare bytes, char name[24], u32 line count, 20 spare bytes, the lines.
bool readDialogue(ByteReader& in, Dialogue& dialogue)
{
    ByteReader header = in.record(kDialogueSize);
    header.skip(4);
    dialogue.name = header.field(kNameSize);
    const std::uint32_t count = header.u32();
    // The count is checked against the rest of the file before any line is read.
    if (!header.ok() || !in.holds(count, kLineSize))
        return false;
    while (dialogue.lines.size() < count)
        dialogue.lines.push_back(readLine(in.record(kLineSize)));
    return true;
}

// "DLG0", 8 spare bytes, u32 count and offset of the ids, which nothing uses, u32 count and offset of the dialogues.
bool readDialogues(ByteSpan file, std::vector<Dialogue>& dialogues)
{
    ByteReader in(file);
    const bool isDialogueFile = in.matches("DLG0");
    in.skip(8);
    const std::uint32_t idCount = in.u32();
    in.skip(4);
    const std::uint32_t count = in.u32();
    const std::uint32_t offset = in.u32();
    // The ids are not read, but a file too short to hold them is refused.
    if (!isDialogueFile || !in.holds(idCount, kIdSize))
        return false;
    // From here each dialogue is followed directly by its own lines, so they can only be read in
    // order.
    in.seek(offset);
    if (!in.ok() || !in.holds(count, kDialogueSize))
        return false;
    dialogues.resize(count);
    return std::ranges::all_of(dialogues, [&](Dialogue& dialogue) { return readDialogue(in, dialogue); });
}

const Dialogue* findDialogue(std::string_view name)
{
    const auto found = std::ranges::find(manager.dialogues, name, &Dialogue::name);
    return found != manager.dialogues.end() ? &*found : nullptr;
}

auto findQueued(std::string_view name)
{
    return std::ranges::find_if(manager.queue, [&](const QueuedDialogue& slot) { return slot.dialogue->name == name; });
}

// Number 7 gives "dlg007".
std::string nameOf(int number)
{
    return str_Format("dlg%.3d", number);
}

int durationOf(const AudBlock* block)
{
    const std::int64_t doubleRate =
        block ? std::int64_t(block->rateStep >> kRateFractionBits) * kReferenceRate >> kRateFractionBits : 0;
    if (doubleRate == 0)
        return kSilentLineUpdates;
    // Rounds up generously, to an even number and at least 2. With 22050 samples, 30 updates a
    // second and a doubleRate of 44100, the division gives 16 and the result is 32, where the
    // exact length would be 30.
    return int((std::int64_t(block->sampleCount) * manager.updateRate + doubleRate) / doubleRate * 2);
}

// By the sound's name, or else by the entry number that ends the second name.
const char* subtitleOf(const DialogLine& line)
{
    if (const char* text = textmgr_Find(text_Tables.mission, "Mission Dialog", line.sound))
        return text;
    // A second name that ends in "_12" gives entry 12. Without a mark, or with nothing after it,
    // the line has no subtitle.
    const std::size_t mark = line.secondName.rfind('_');
    if (mark == std::string::npos || mark + 1 == line.secondName.size())
        return nullptr;
    return textmgr_GetEntry(text_Tables.mission, str_ToInt(line.secondName.substr(mark + 1)));
}

// Returns the line's duration in updates.
int speak(const DialogLine& line, std::string_view soundName)
{
    // A missing sound is reported but does not stop the line: the subtitle can still appear, and
    // the line lasts kSilentLineUpdates.
    const AudBlock* block = sndtrig_GetSoundData(soundName, manager.library);
    if (!block)
        msg_AddLine(str_Format("EX Cannot load audio: %s", soundName), kComplaintColour);

    DialogPlay& play = manager.play;
    play.level = sndtrig_GetSoundChannel(soundName, manager.library);
    manager.current = kNoSound;
    // The callback decides whether the line is heard and subtitled. The duration is returned
    // either way, so the dialogue keeps its pace. While fast-forwarding, the line is subtitled but
    // not played.
    const bool wanted = manager.start && manager.start(play);
    if (wanted && !state_Loop.fastForward)
        manager.current = audio_PlayOnChannel(kDialogueChannel, block, play.pan, play.volume, 0, play.pitch);

    // A sound that does not play is listed too, so that it is unloaded again.
    if (block)
        manager.playing.push_back({manager.current, sndtrig_FindSound(soundName, manager.library)});
    if (const char* text = subtitleOf(line); wanted && text && manager.showText)
        manager.showText(text);
    return durationOf(block);
}

int dlg_StartLine(const DialogLine& line)
{
    return speak(line, line.sound);
}

int dlg_StartLineForObject(int voice, const DialogLine& line)
{
    // Voice 3 and the sound "hello" give "3hello". If the library has no such sound, the line's
    // own is used.
    const std::string voiced = str_Format("%d%s", voice, line.sound);
    return speak(line, sndtrig_GetSoundData(voiced, manager.library) ? voiced : line.sound);
}

void fadeCurrentLine()
{
    DialogPlay& play = manager.play;
    if (play.volume == 0)
        audio_StopSound(manager.current);
    else
        audio_SetSound(manager.current, play.pan, play.volume--, 0, play.pitch);
}

// Looks only at the line started last, whichever dialogue it belongs to.
bool somebodySpeaks()
{
    return !manager.playing.empty() && audio_IsSoundLive(manager.playing.back().handle);
}

// False when the dialogue is over.
bool advance(QueuedDialogue& slot, bool frameDrawn)
{
    // The pump that first sees the line shown does not count yet.
    if (slot.wait > 0) {
        if (slot.shown)
            --slot.wait;
        else
            slot.shown = frameDrawn || state_Loop.fastForward;
        return true;
    }
    // A line that outlasts its counted time is waited for, so the pause begins when the sound has
    // ended. Once the pause is running, this is not asked again.
    if (!slot.pausing && somebodySpeaks())
        return true;
    if (slot.nextLine == slot.dialogue->lines.size())
        return false;

    const DialogLine& line = slot.dialogue->lines[slot.nextLine];
    // A dialogue's first line finds shown still false and starts at once, whatever its pause.
    // Later lines find it true, because the wait before them could not run down otherwise.
    if (slot.shown && !slot.pausing) {
        // Multiplied first to keep the tenths: 15 tenths at 30 updates a second make 45 updates,
        // where dividing first would give 30.
        slot.wait = line.pauseTenths * manager.updateRate / kTenthsPerSecond;
        slot.pausing = true;
        if (slot.wait > 0)
            return true;
    }
    const int duration = dlg_StartLine(line);
    // Sent before the slot moves on, so the number is that of the line just started.
    if (net_Session.hosting)
        server_BroadcastDialog(slot.dialogue->name, int(slot.nextLine));
    // Also clears pausing and shown, so the new line has to be seen before its time counts.
    slot = {slot.dialogue, slot.nextLine + 1, duration};
    return true;
}

} // namespace

bool dlg_LoadDialogFile(std::string_view fileName)
{
    dlg_Free();
    if (!readDialogues(file_LoadFileEx(fileName).bytes(), manager.dialogues)) {
        errlog_Write(str_Format("dlg_LoadDialogFile(): '%s' is missing or damaged", fileName));
        // Drops the dialogues that were read before the damage was met.
        dlg_Free();
        return false;
    }
    // Cut at the first dot: "m1.dlg" looks for "m1.qnf" and, if there is none, takes "m1.pwf".
    const std::string_view base = fileName.substr(0, fileName.find('.'));
    const std::string preferred = str_Format("%s.qnf", base);
    sndtrig_LoadLibrary(file_Exists(preferred) ? preferred : str_Format("%s.pwf", base), manager.library);
    return true;
}

void dlg_SetUpdateRate(int updatesPerSecond)
{
    manager.updateRate = updatesPerSecond;
}

void dlg_SetPlayFn(DialogStartFn start)
{
    manager.start = start;
}

void dlg_SetTextFn(DialogTextFn showText)
{
    manager.showText = showText;
}

bool dlg_QueueByName(std::string_view name)
{
    const Dialogue* dialogue = findDialogue(name);
    if (!dialogue)
        return false;
    if (manager.history.size() == kMostRemembered)
        manager.history.pop_back();
    // Remembered even if the queue turns out to be full, in which case dlg_HasFinished counts the
    // dialogue as finished unless it is already queued.
    manager.history.push_back(dialogue->name);
    if (manager.queue.size() == kQueueSlots)
        return false;
    manager.queue.push_back({dialogue});
    return true;
}

bool dlg_RemoveQueued(std::string_view name)
{
    const auto slot = findQueued(name);
    if (slot == manager.queue.end())
        return false;
    manager.queue.erase(slot);
    return true;
}

bool dlg_IsActive(int number)
{
    return findQueued(nameOf(number)) != manager.queue.end();
}

// True once the dialogue has been asked for and is no longer queued, so one taken out by
// dlg_RemoveQueued counts as well. After dlg_Clear it is false again.
bool dlg_HasFinished(int number)
{
    return std::ranges::count(manager.history, nameOf(number)) > 0 && !dlg_IsActive(number);
}

void dlg_Update(bool frameDrawn)
{
    // Without a start callback everything stands still, including waits and the unloading of
    // sounds.
    if (!manager.start)
        return;
    if (state_Loop.fastForward)
        fadeCurrentLine();
    // The index stays put after a removal, because the next dialogue moves into the gap.
    for (std::size_t i = 0; i < manager.queue.size();) {
        if (advance(manager.queue[i], frameDrawn))
            ++i;
        else
            dlg_RemoveQueued(manager.queue[i].dialogue->name);
    }
    dlg_ServiceQueue();
}

// Speaks at once, past the queue, the history and the broadcast to clients.
void dlg_PlayForObject(int voice, std::string_view name, int line)
{
    const Dialogue* dialogue = findDialogue(name);
    // The cast turns a negative line into a huge number, so the one comparison refuses it too.
    if (dialogue && std::size_t(line) < dialogue->lines.size())
        dlg_StartLineForObject(voice, dialogue->lines[line]);
}

void dlg_ServiceQueue()
{
    std::vector<PlayingLine>& playing = manager.playing;
    for (auto line = playing.begin(); line != playing.end();) {
        if (audio_IsSoundLive(line->handle)) {
            ++line;
            continue;
        }
        // The count includes this line. If two listed lines share a sound, the first to end finds
        // 2 and leaves it loaded, and the second finds 1 and unloads it.
        if (std::ranges::count(playing, line->sound, &PlayingLine::sound) == 1)
            sndtrig_UnloadSound(*line->sound);
        line = playing.erase(line);
    }
}

// Lines already sounding stay listed, so they play to their end and dlg_ServiceQueue still unloads
// them.
void dlg_Clear()
{
    manager.queue.clear();
    manager.history.clear();
}

void dlg_Free()
{
    sndtrig_FreeLibrary(manager.library);
    manager = {};
}
