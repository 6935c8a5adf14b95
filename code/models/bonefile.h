#pragma once

// A bones file (".bad") is one skeletal animation: rotation keys for every bone, perhaps translations, and the motion
// and events that it gives the character who plays it.

#include "core/base/bytes.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "core/base/maths.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

constexpr int kMaxBones = 64;

enum class BonesFlag : std::uint32_t {
    Loop = 0x1,
    Translations = 0x2,
    TakeFromFile = 0x1000, // When starting an animation: play it with its file's flags.
    Stopped = 0x10000,     // Of a playing animation: it has reached its end and holds there.
};

enum class AnimEvent : std::uint32_t {
    LeftFoot = 0x1,
    RightFoot = 0x2,
    Weapon1 = 0x4,
    Weapon2 = 0x8,
    Weapon3 = 0x10,
    FirstSoundCue = 0x20, // The other five follow, a bit each.
};

// Segment j lasts durations[j] frames and runs from key j to key j + 1.
struct BoneTrack {
    std::vector<std::uint16_t> durations;
    std::vector<Quat> keys;
};

struct BoneRecord {
    FixedText<32> name;
    std::uint8_t node = 0; // The model node that it drives.
    int parent = -1;
    Mat3 base{}; // Its rotation in the model as built.
    BoneTrack track;
};

// Speeds are in units per two pumps; heights are in units above the feet.
struct MotionRecord {
    float sideways = 0; // To the left.
    Flags<AnimEvent> events;
    float forward = 0;
    float stepHeight = 0; // Of the model's origin.
    float bodyHeight = 0;
};

// The frame count and both frames-per-record lengths are at least 1.
struct BonesFile {
    std::uint32_t framesPerSecond = 0;
    std::uint32_t frameCount = 1;
    Flags<BonesFlag> flags;
    std::vector<BoneRecord> bones;
    std::vector<Vec3> translations; // Frame by frame, one for each bone.
    std::uint32_t framesPerMotionRecord = 1;
    std::vector<MotionRecord> motion; // At least one.
    std::uint32_t framesPerEventEntry = 1;
    std::uint32_t eventEntryCount = 0;
};

// Null, with a line in the error log, when the file is missing or damaged.
std::unique_ptr<BonesFile> bonefile_LoadBonesFile(std::string_view fileName);
std::unique_ptr<BonesFile> bonefile_Parse(ByteSpan file);
