#pragma once

// Definition files in sections, as text or compiled:
//
//     [CHARACTER1]
//     RUN_SPEED = 4.5, 6 ; a comment
//
// Select a label, then read its keys. Each read searches on from the line found last, so reading a key again gives its
// next line; to read keys in any order, use cfg_GetLabelValue. Reads give null for what they do not find.

#include "core/base/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CfgType : std::uint32_t { Integer = 1, Float = 2, Text = 4 };

// A value in all three forms. A text counts as the number 0, and a float is written with six decimals.
struct CfgItem {
    CfgType type = CfgType::Text;
    std::int32_t integer = 0;
    float real = 0;
    std::string text;
};

struct CfgElement {
    std::string key;
    std::vector<CfgItem> items;
};

struct CfgLabel {
    std::string name; // Lower case.
    std::vector<CfgElement> elements;
};

struct CfgFile {
    std::vector<CfgLabel> labels;
    std::optional<std::size_t> currentLabel;
    std::optional<std::size_t> foundElement;
    std::size_t nextElement = 0;
};

constexpr std::string_view kCfgCompiledMagic = "CBIN";
constexpr std::size_t kCfgCompiledHeaderSize = 20;

bool cfg_LoadFile(std::string_view fileName, CfgFile& file);
std::optional<CfgFile> cfg_Parse(ByteSpan bytes);
void cfg_Free(CfgFile& file);

bool cfg_FindLabel(std::string_view label, CfgFile& file);

// An item of the next line with that key. Positions count from 1.
const CfgItem* cfg_GetValue(std::string_view key, int position, CfgFile& file);

// Another item of the line found last.
const CfgItem* cfg_GetCurrentValue(std::string_view key, int position, const CfgFile& file);

const CfgItem* cfg_GetLabelValue(std::string_view label, std::string_view key, int position, CfgFile& file);

// The next line with that key: its first item's numbers, and as the text all its items joined by ", ".
std::optional<CfgItem> cfg_GetString(std::string_view key, CfgFile& file);

// The type that an item written so would have.
CfgType cfg_IsNumber(std::string_view text);

// The same on one shared file.
bool cfg_LoadDefault(std::string_view fileName);
void cfg_FreeDefault();
bool cfg_FindLabelDefault(std::string_view label);
const CfgItem* cfg_GetValueDefault(std::string_view key, int position);
const CfgItem* cfg_GetCurrentValueDefault(std::string_view key, int position);
const CfgItem* cfg_GetLabelValueDefault(std::string_view label, std::string_view key, int position);
std::optional<CfgItem> cfg_GetStringDefault(std::string_view label, std::string_view key);
