/*
 * Gives a loaded music script its form in memory: the file image, the modules described in it and
 * the names it imports. MusicOp numbers the operations of a stack machine with globals, locals,
 * constants, jumps and calls. The offsets that a module holds are to be looked up in the image
 * kept beside it.
 */
#pragma once

// A compiled music script as loaded. Every address in it is an offset into the file.

#include "core/base/bytes.h"

#include <cstdint>
#include <optional>
#include <string>

// The numbering has gaps, such as 13, 14 and 31, so a byte cast to this type need not match an
// enumerator, and a switch over it has to allow for that.
enum class MusicOp : std::uint8_t {
    Nothing = 0,
    PushByte = 1,
    PushWord = 2,
    PushGlobal = 3,
    PushLocal = 4,
    GlobalAddress = 5,
    LocalAddress = 6,
    PushConstant = 7,
    PopGlobal = 8,
    PopLocal = 9,
    CopyToGlobal = 10,
    CopyToLocal = 11,
    PushContext = 12,
    ClearStack = 15,
    Add = 16,
    Subtract = 17,
    Multiply = 18,
    Divide = 19,
    Remainder = 20,
    And = 21,
    Or = 22,
    BitAnd = 23,
    BitOr = 24,
    BitXor = 25,
    Negate = 26,
    BitNot = 27,
    ShiftLeft = 28,
    ShiftRight = 29,
    Not = 30,
    Equal = 32,
    NotEqual = 33,
    GreaterOrEqual = 34,
    LessOrEqual = 35,
    Greater = 36,
    Less = 37,
    IncrementGlobal = 40,
    DecrementGlobal = 41,
    IncrementLocal = 42,
    DecrementLocal = 43,
    Jump = 48,
    JumpIfFalse = 49,
    JumpIfTrue = 50,
    CallNative = 51,
    Call = 52,
    Switch = 53,
    PopArguments = 56,
    Return = 57,
    Yield = 58,
    GoToEntry = 59,
    PlayTrackWide = 61,
    PlayTrack = 62,
    Restart = 63,
    CallImport = 64,
};

struct MusicModule {
    std::string name;
    std::uint32_t start = 0;
    std::uint32_t code = 0;
    std::uint32_t globalSize = 0;
    std::uint32_t frameSize = 0;
    std::uint32_t argumentOffset = 0;
    std::uint32_t startEntry = 0;
    std::vector<std::uint32_t> entries; // 0 where there is none.
    std::vector<std::uint32_t> constants;
};

struct MusicScriptFile {
    // Must live as long as the modules, whose offsets mean nothing without these bytes.
    Bytes image;
    std::vector<MusicModule> modules;
    std::vector<std::string> imports;
};

std::optional<MusicScriptFile> script_Parse(ByteSpan file);
