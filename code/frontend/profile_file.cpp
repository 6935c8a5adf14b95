/*
 * Turns profiles into the bytes of a profile file and back. The layout is written down once, in
 * visitRecord and visitTables, which run with a FieldReader to fill a profile and with a
 * FieldWriter to store one, so both directions use the same offsets. After reading, unusable
 * numbers and bindings are put right, and the caller can learn whether anything was amiss. Each
 * profile also keeps its raw record, and writing starts from that copy, so bytes that no field
 * covers survive a round trip.
 */
#include "frontend/profile_file.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/input/command_table.h"

#include <algorithm>

// The file: "FPBC", the version, the records, and a closing tag that nothing reads. A record starts with the version
// again; visitRecord draws the rest of it.

namespace {

constexpr std::string_view kMagic = "FPBC";
constexpr std::string_view kVersion = "0064";
constexpr std::string_view kClosingTag = "KORVANE.";
constexpr int kCharacterClasses = 5;
// The sensitivity is kept relative to kMouseSensitivityBase; the sum of the two has to stay within
// 1 to 511.
constexpr int kLeastSensitivity = 1 - kMouseSensitivityBase;
constexpr int kMostSensitivity = 511 - kMouseSensitivityBase;

// The two ways through a record. A field is as wide in the file as it is in memory; a flag takes one byte.
class FieldReader {
public:
    explicit FieldReader(ByteSpan record) : in(record) {}

    // The fields follow each other without gaps from the offset on, in the order of the arguments.
    // Changing the width of a member of Profile, or the order in a call, therefore moves the later
    // fields of that call.
    template <typename... Fields>
    void at(std::size_t offset, Fields&... fields)
    {
        in.seek(offset);
        (read(fields), ...);
    }

private:
    template <std::size_t N>
    void read(FixedText<N>& text)
    {
        text = in.text<N>();
    }

    template <typename T, std::size_t N>
    void read(std::array<T, N>& values)
    {
        for (T& value : values)
            read(value);
    }

    template <std::integral T>
    void read(T& value)
    {
        // The unsigned value is converted to T, so signed fields get their sign back: a byte of
        // 0xFF read into an 8-bit signed field becomes -1.
        value = T(sizeof(T) == 1 ? in.u8() : sizeof(T) == 2 ? in.u16() : in.u32());
    }

    ByteReader in;
};

class FieldWriter {
public:
    explicit FieldWriter(std::span<std::byte> bytes) : record(bytes) {}

    template <typename... Fields>
    void at(std::size_t offset, const Fields&... fields)
    {
        // A new writer for each call keeps the offsets absolute within the record. Bytes between
        // the calls are not touched.
        ByteWriter out(record.subspan(offset));
        (write(out, fields), ...);
    }

private:
    template <std::size_t N>
    static void write(ByteWriter& out, const FixedText<N>& text)
    {
        out.text(text, N);
    }

    template <typename T, std::size_t N>
    static void write(ByteWriter& out, const std::array<T, N>& values)
    {
        for (const T& value : values)
            write(out, value);
    }

    template <std::integral T>
    static void write(ByteWriter& out, T value)
    {
        if constexpr (sizeof(T) == 1)
            out.u8(std::uint8_t(value));
        else if constexpr (sizeof(T) == 2)
            out.u16(std::uint16_t(value));
        else
            out.u32(std::uint32_t(value));
    }

    // Not owned; the record has to outlive the writer.
    std::span<std::byte> record;
};

void visitTables(auto& fields, auto& profile)
{
    // Entries are 24 bytes apart, so the second starts at 236. The space up to the radio macros at
    // 3284 holds 128 of them.
    for (std::size_t offset = 212; auto& s : profile.missionStats) {
        fields.at(offset, s.campaign, s.mission, s.timesPlayed, s.timesNotWon, s.bestScore, s.ordinaryKills,
                  s.heavyKills, s.specialKills, s.heavyPresent, s.ordinaryPresent, s.specialPresent, s.bonuses,
                  s.winConditions, s.friendlyKills);
        offset += 24;
    }
    // One byte for the switch and 32 for the name make 33, so the third weapon starts at 3994.
    for (std::size_t offset = 3928; auto& weapon : profile.weapons) {
        fields.at(offset, weapon.enabled, weapon.name);
        offset += 33;
    }
    fields.at(5024, profile.bindings.count);
    for (std::size_t offset = 5028; auto& b : profile.bindings.records) {
        // The id is placed by itself, because the row starts four bytes into the binding whatever
        // the width of the id.
        fields.at(offset, b.commandId);
        fields.at(offset + 4, b.row, b.flags, b.category, b.key, b.modifierKey, b.mouseMask, b.modifierMouseMask,
                  b.joystickButton, b.modifierJoystickButton, b.name);
        offset += 60;
    }
}

void visitRecord(auto& fields, auto& profile)
{
    auto& lifetime = profile.lifetime;
    auto& game = profile.game;
    auto& controls = profile.controls;
    // Offsets count from the start of the record, whose first four bytes are the version.
    fields.at(4, profile.name, profile.characterClass);
    fields.at(48, profile.currentCampaign, profile.campaignFlags);
    fields.at(180, profile.highestMissionWon);
    fields.at(3284, profile.radioMacros, profile.face);
    fields.at(3696, lifetime.multiplayerKills);
    fields.at(3704, lifetime.multiplayerDeaths, lifetime.multiplayerExtra);
    fields.at(3716, lifetime.teamGamesWon);
    fields.at(3724, lifetime.singlePlayerKills);
    fields.at(3732, lifetime.missionsPlayed);
    fields.at(3744, lifetime.singlePlayerDeaths);
    fields.at(3752, game.noCharAbilities, game.noWeaponRecoil, game.noScopeDrift, game.noCrossHairSpread, game.wind,
              game.mapIcons, game.noDropWeapons, game.difficulty);
    fields.at(3812, profile.playIntro, profile.playCredits);
    fields.at(3820, controls.mouseOn, controls.mouseValue, controls.flipMouse, controls.joystickOn,
              controls.flipJoystick, controls.throttleOn, controls.forceFeedback, controls.reverseRudder,
              controls.reverseThrottle, controls.rudderOn);
    fields.at(3860, profile.keptValue, profile.unusedOptions, profile.sessionValues);
    fields.at(3880, controls.mouseSensitivity, controls.viewMode, controls.targetingMode, controls.flightControlSet,
              controls.targetFriendlies, controls.targetDevice, controls.flightDevice, controls.mixFantail,
              controls.hatSwitch, controls.slipControl, controls.limitCyclic, controls.rotorDamage);
    fields.at(4876, profile.allCampaignsOpen);
    visitTables(fields, profile);
}

// False when the value had to be put right.
bool keepWithin(int& value, int low, int high, int fallback)
{
    if (value >= low && value <= high)
        return true;
    // The fallback need not be the nearer limit: a difficulty of 7 turns into the default, not
    // into 1.
    value = fallback;
    return false;
}

bool dropUnusableBindings(KeyBindings& bindings)
{
    // Compared at the end, so that both a clamped count and a dropped binding are reported. With
    // three bindings of which one has row -1, two remain and the result is false.
    const int stored = bindings.count;
    bindings.count = std::clamp(bindings.count, 0, kMaxKeyBindings);
    const auto outsideTable = [](const KeyBinding& binding) { return binding.row < 0 || binding.row >= kCommandRows; };
    const std::span<KeyBinding> used = bindings.used();
    bindings.count = int(std::remove_if(used.begin(), used.end(), outsideTable) - used.begin());
    // remove_if leaves old contents behind the new end; they are cleared so that they are not
    // written out again.
    std::fill(bindings.records.begin() + bindings.count, bindings.records.end(), KeyBinding{});
    return bindings.count == stored;
}

// A text field as the game writes it: ended within its field, and with no control character.
bool isSoundText(ByteSpan record, std::size_t offset, std::size_t size)
{
    const ByteSpan field = record.subspan(offset, size);
    const auto end = std::ranges::find(field, std::byte{0});
    // Bytes after the terminating zero are not looked at. The range 0x7F to 0x9F is refused, so
    // 0x85 fails and 0xE9 passes.
    return end != field.end() && std::all_of(field.begin(), end, [](std::byte b) {
               const auto c = std::uint8_t(b);
               return c >= 0x20 && (c < 0x7F || c >= 0xA0);
           });
}

// Whether the texts, switches and tables hold only what the game writes. Numbers are checked as they are put right.
bool looksSound(ByteSpan record, const Profile& profile)
{
    // The texts are judged in the raw bytes, where a field without a terminating zero can still be
    // told apart.
    bool sound = ByteReader(record).matches(kVersion) && isSoundText(record, 4, 16);
    for (std::size_t macro = 0; macro < profile.radioMacros.size(); ++macro)
        sound = sound && isSoundText(record, 3284 + 40 * macro, 40);
    for (std::size_t entry = 3928; entry < 3928 + 33 * profile.weapons.size(); entry += 33)
        sound = sound && std::uint8_t(record[entry]) <= 1 && isSoundText(record, entry + 1, 32);
    // The game leaves the bindings after the last one empty.
    const std::size_t unusedBindings = 5028 + 60 * std::size_t(std::clamp(profile.bindings.count, 0, kMaxKeyBindings));
    // The count comes straight from the file and is not yet corrected, hence the clamp above. With
    // two bindings in use, everything from 5148 to the end of the table has to be zero.
    sound = sound &&
            std::all_of(record.begin() + std::ptrdiff_t(unusedBindings), record.begin() + 5028 + 60 * kMaxKeyBindings,
                        [](std::byte b) { return b == std::byte{0}; });
    return sound && std::ranges::all_of(profile.missionStats,
                                        [](const MissionStats& stats) { return stats.campaign <= kMaxCampaigns; });
}

bool readRecord(ByteSpan record, Profile& profile)
{
    static constexpr Profile kDefaults;
    FieldReader fields(record);
    visitRecord(fields, profile);
    // This copy still holds the values that are put right below; writing lays the corrected fields
    // over it.
    std::ranges::copy(record, profile.stored.begin());

    // Has to run before dropUnusableBindings: a lower count would make the bytes of a dropped or
    // shifted binding count as unused space that is not empty.
    bool sound = looksSound(record, profile);
    // The &= evaluates its right side even when sound is already false, so every correction below
    // is made. With && the first failure would skip the rest.
    sound &= keepWithin(profile.characterClass, 1, kCharacterClasses, kDefaults.characterClass);
    sound &= keepWithin(profile.face, 0, int(std::size(kPlayerFaces)) - 1, kDefaults.face);
    sound &= keepWithin(profile.currentCampaign, 0, kMaxCampaigns, 0);
    sound &= keepWithin(profile.game.difficulty, -1, 1, kDefaults.game.difficulty);
    sound &= keepWithin(profile.controls.mouseSensitivity, kLeastSensitivity, kMostSensitivity, 0);
    sound &= dropUnusableBindings(profile.bindings);
    return sound;
}

} // namespace

bool profile_ReadFile(ByteSpan file, std::span<Profile> profiles, bool* sound)
{
    ByteReader in(file);
    // The file has to begin with "FPBC00640064": tag, file version, version of the first record.
    // The last is checked through a copy of the reader, so that in still stands at the start of
    // that record.
    if (!in.matches(kMagic) || !in.matches(kVersion) || !in.holds(std::int64_t(profiles.size()), kProfileRecordSize) ||
        !ByteReader(in).matches(kVersion))
        return false;
    bool allSound = true;
    // A different version in a later record does not reject the file; looksSound only reports that
    // record as unsound.
    for (Profile& profile : profiles)
        allSound &= readRecord(in.bytes(kProfileRecordSize), profile);
    if (sound)
        *sound = allSound;
    return true;
}

Bytes profile_WriteFile(std::span<const Profile> profiles)
{
    ByteWriter out;
    out.chars(kMagic);
    out.chars(kVersion);
    for (const Profile& profile : profiles) {
        auto record = profile.stored;
        // Written anew, so that the record is accepted on reading even if the stored bytes do not
        // begin with the version.
        ByteWriter(record).chars(kVersion);
        FieldWriter fields(record);
        visitRecord(fields, profile);
        out.bytes(record);
    }
    out.chars(kClosingTag);
    return out.take();
}
