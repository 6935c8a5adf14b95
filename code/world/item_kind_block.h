#pragma once

// The part of an item definition whose meaning depends on the kind of item. The keywords of all kinds write the same
// bytes, and data relies on that: a creature gets its turn rate from "addtime", which power-ups use as a time.

#include "core/base/fixed.h"

#include <array>
#include <cstdint>
#include <string_view>

// Model nodes of an aircraft; 0 for none.
enum class KindByte {
    StaticRotor = 0,
    BlurredRotor = 1,
    Gear = 2,
    StoppedRotor = 3,
    SecondStaticRotor = 4,
    SecondBlurredRotor = 5,
    StaticTailRotor = 6,
    BlurredTailRotor = 7,

    DoorCount = 0,
    FirstDoor = 1,
};

enum class KindWord {
    DoorDirections = 1,
    DoorTypes = 2,
    OpenRate = 3,
    MaxAngle = 4,

    BaseTime = 0,
    AddedTime = 1,

    PhraseSet = 0,
    DeathTime = 1,
    ClipSize = 2,

    Acceleration = 0,
    TurnRate = 1,
};

class ItemKindBlock {
public:
    int get(KindByte field) const { return std::uint8_t(bytes[int(field)]); }
    void set(KindByte field, int value) { bytes[int(field)] = char(value); }

    std::int32_t get(KindWord field) const;
    void set(KindWord field, std::int32_t value);

    std::string_view powerUpName() const;
    void setPowerUpName(std::string_view name);

    int doorCount() const { return get(KindByte::DoorCount); }
    int firstDoor() const { return get(KindByte::FirstDoor); }

private:
    std::array<char, 32> bytes{};
};
