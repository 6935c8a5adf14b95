#include "core/files/cfg_file.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/files/scramble.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxTextLength = 255;
constexpr std::size_t kCompiledRecordSize = 8;

CfgFile defaultFile;

CfgItem integerItem(std::int32_t value)
{
    return {CfgType::Integer, value, float(value), str_Format("%d", value)};
}

CfgItem floatItem(float value)
{
    return {CfgType::Float, math_FloatToInt(value), value, str_Format("%f", value)};
}

CfgItem textItem(std::string_view text)
{
    text = text.substr(0, kMaxTextLength);
    return {CfgType::Text, 0, 0, std::string(text.substr(0, text.find_last_not_of(' ') + 1))};
}

CfgItem parseItem(std::string_view text)
{
    switch (cfg_IsNumber(text)) {
    case CfgType::Integer: return integerItem(str_ToInt(text));
    case CfgType::Float: return floatItem(float(str_ToFloat(text)));
    default: return textItem(text);
    }
}

std::vector<CfgItem> parseItems(std::string_view value)
{
    constexpr std::string_view kSeparators = ", \t";
    std::vector<CfgItem> items;
    for (std::size_t start = value.find_first_not_of(kSeparators); start != value.npos;) {
        const std::size_t end = value.find_first_of(kSeparators, start);
        items.push_back(parseItem(value.substr(start, end - start)));
        start = value.find_first_not_of(kSeparators, end);
    }
    return items;
}

std::optional<CfgElement> parseKeyLine(std::string_view line)
{
    line = line.substr(0, line.find(';'));
    const std::size_t equals = line.find('=');
    if (equals == line.npos)
        return std::nullopt;
    const std::string_view key = str_Trim(line.substr(0, equals));
    const std::string_view value = str_Trim(line.substr(equals + 1));
    if (key.empty() || value.empty())
        return std::nullopt;
    return CfgElement{std::string(key), parseItems(value)};
}

std::string_view labelName(std::string_view afterBracket)
{
    return afterBracket.substr(0, afterBracket.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"));
}

CfgFile parseText(std::string_view text)
{
    CfgFile file;
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t length = std::min(text.find("\r\n"), text.size());
        const std::string_view line = text.substr(0, std::min(length, kMaxTextLength));
        text.remove_prefix(std::min(length + 2, text.size()));

        // Any bracket line ends a section, but only one with a name in capitals opens the next.
        if (line.starts_with('[') && !str_Trim(line.substr(1)).empty()) {
            const std::string_view name = labelName(line.substr(1));
            inSection = !name.empty();
            if (inSection)
                file.labels.push_back({str_Lower(name), {}});
        } else if (auto element = inSection ? parseKeyLine(line) : std::nullopt) {
            file.labels.back().elements.push_back(std::move(*element));
        }
    }
    return file;
}

// Header: "CBIN", u32 string table offset, u32 its size, u32 string count, u32 keystream seed.
// Body, scrambled up to the end of the string table:
//     u32 label count, per label { u32 name, u32 element count }
//     per label that has elements: per element { u32 key, u32 item count }, then { 0, 0 }
//     per item { u32 value, u32 type }
//     the strings, each ending with a zero
// Names, keys and text values are string numbers from 1; 0 is the empty text.
class CompiledReader {
public:
    CompiledReader(ByteSpan tables, std::vector<std::string_view> texts) : in(tables), strings(std::move(texts)) {}

    std::optional<CfgFile> read()
    {
        CfgFile file;
        file.labels.resize(count());
        for (CfgLabel& label : file.labels) {
            label.name = str_Lower(string());
            label.elements.resize(count());
        }
        for (CfgLabel& label : file.labels)
            readElements(label);
        for (CfgLabel& label : file.labels) {
            for (CfgElement& element : label.elements)
                std::ranges::generate(element.items, [this] { return item(); });
        }
        return in.ok() ? std::optional(std::move(file)) : std::nullopt;
    }

private:
    // All counts together cannot promise more records than the tables have room for.
    std::size_t count()
    {
        const std::size_t records = in.u32();
        promisedRecords += records;
        if (promisedRecords > in.size() / kCompiledRecordSize)
            in.fail();
        return in.ok() ? records : 0;
    }

    std::string_view stringNumbered(std::uint32_t number)
    {
        if (number > strings.size())
            in.fail();
        return in.ok() && number > 0 ? strings[number - 1].substr(0, kMaxTextLength) : "";
    }

    std::string_view string() { return stringNumbered(in.u32()); }

    void readElements(CfgLabel& label)
    {
        for (CfgElement& element : label.elements) {
            element.key = string();
            element.items.resize(count());
        }
        if (!label.elements.empty())
            in.skip(kCompiledRecordSize);
    }

    CfgItem item()
    {
        const std::uint32_t value = in.u32();
        switch (CfgType(in.u32())) {
        case CfgType::Integer: return integerItem(std::int32_t(value));
        case CfgType::Float: return floatItem(std::bit_cast<float>(value));
        case CfgType::Text: return textItem(stringNumbered(value));
        }
        in.fail();
        return {};
    }

    ByteReader in;
    std::vector<std::string_view> strings;
    std::size_t promisedRecords = 0;
};

std::optional<CfgFile> parseCompiled(ByteSpan bytes)
{
    ByteReader header(bytes);
    header.skip(kCfgCompiledMagic.size());
    const std::size_t stringsOffset = header.u32();
    const std::size_t stringsSize = header.u32();
    const std::size_t stringCount = header.u32();
    const std::uint32_t seed = header.u32();
    if (!header.ok() || stringsOffset < kCfgCompiledHeaderSize || stringsOffset + stringsSize > bytes.size() ||
        stringCount > stringsSize)
        return std::nullopt;

    const std::size_t tablesSize = stringsOffset - kCfgCompiledHeaderSize;
    const ByteSpan stored = header.bytes(tablesSize + stringsSize);
    Bytes body(stored.begin(), stored.end());
    data_ApplyKeystream(body, seed);

    ByteReader stringTable(ByteSpan(body).subspan(tablesSize));
    std::vector<std::string_view> strings(stringCount);
    for (std::string_view& text : strings)
        text = stringTable.terminatedText();
    if (!stringTable.ok())
        return std::nullopt;
    return CompiledReader(ByteSpan(body).first(tablesSize), std::move(strings)).read();
}

// A search that fails leaves the cursor where the section ends, or at a line without items, which ends it early.
const CfgElement* findNextElement(std::string_view key, CfgFile& file)
{
    if (!file.currentLabel)
        return nullptr;
    const std::vector<CfgElement>& elements = file.labels[*file.currentLabel].elements;
    while (file.nextElement < elements.size() && !elements[file.nextElement].items.empty()) {
        const std::size_t index = file.nextElement++;
        if (str_EqualNoCase(elements[index].key, key)) {
            file.foundElement = index;
            return &elements[index];
        }
    }
    return nullptr;
}

const CfgItem* itemAt(const CfgElement& element, int position)
{
    return position >= 1 && position <= std::ssize(element.items) ? &element.items[position - 1] : nullptr;
}

} // namespace

bool cfg_LoadFile(std::string_view fileName, CfgFile& file)
{
    cfg_Free(file);
    const HeapBytes stored = file_LoadFileEx(fileName);
    if (!stored)
        return false;
    std::optional<CfgFile> parsed = cfg_Parse(stored.bytes());
    if (!parsed) {
        errlog_Write(str_Format("cfg_LoadFile(): '%s' is damaged", fileName));
        return false;
    }
    file = std::move(*parsed);
    return true;
}

std::optional<CfgFile> cfg_Parse(ByteSpan bytes)
{
    const std::string_view text = bytes_AsText(bytes);
    return text.starts_with(kCfgCompiledMagic) ? parseCompiled(bytes) : parseText(text);
}

void cfg_Free(CfgFile& file)
{
    file = {};
}

bool cfg_FindLabel(std::string_view label, CfgFile& file)
{
    const auto found = std::ranges::find(file.labels, str_Lower(label), &CfgLabel::name);
    file.currentLabel.reset();
    file.foundElement.reset();
    file.nextElement = 0;
    if (found != file.labels.end())
        file.currentLabel = found - file.labels.begin();
    return file.currentLabel.has_value();
}

const CfgItem* cfg_GetValue(std::string_view key, int position, CfgFile& file)
{
    const CfgElement* element = findNextElement(key, file);
    return element ? itemAt(*element, position) : nullptr;
}

const CfgItem* cfg_GetCurrentValue(std::string_view key, int position, const CfgFile& file)
{
    if (!file.foundElement)
        return nullptr;
    const CfgElement& element = file.labels[*file.currentLabel].elements[*file.foundElement];
    return str_EqualNoCase(element.key, key) ? itemAt(element, position) : nullptr;
}

const CfgItem* cfg_GetLabelValue(std::string_view label, std::string_view key, int position, CfgFile& file)
{
    return cfg_FindLabel(label, file) ? cfg_GetValue(key, position, file) : nullptr;
}

std::optional<CfgItem> cfg_GetString(std::string_view key, CfgFile& file)
{
    const CfgElement* element = findNextElement(key, file);
    if (!element)
        return std::nullopt;
    CfgItem joined = element->items.front();
    for (const CfgItem& item : std::span(element->items).subspan(1))
        joined.text.append(", ").append(item.text);
    joined.text = textItem(joined.text).text;
    return joined;
}

CfgType cfg_IsNumber(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    const auto digits = std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::ranges::count(text, '.');
    if (digits == 0 || points > 1 || digits + points != std::ssize(text))
        return CfgType::Text;
    return points == 1 ? CfgType::Float : CfgType::Integer;
}

bool cfg_LoadDefault(std::string_view fileName)
{
    return cfg_LoadFile(fileName, defaultFile);
}

void cfg_FreeDefault()
{
    cfg_Free(defaultFile);
}

bool cfg_FindLabelDefault(std::string_view label)
{
    return cfg_FindLabel(label, defaultFile);
}

const CfgItem* cfg_GetValueDefault(std::string_view key, int position)
{
    return cfg_GetValue(key, position, defaultFile);
}

const CfgItem* cfg_GetCurrentValueDefault(std::string_view key, int position)
{
    return cfg_GetCurrentValue(key, position, defaultFile);
}

const CfgItem* cfg_GetLabelValueDefault(std::string_view label, std::string_view key, int position)
{
    return cfg_GetLabelValue(label, key, position, defaultFile);
}

std::optional<CfgItem> cfg_GetStringDefault(std::string_view label, std::string_view key)
{
    return cfg_FindLabelDefault(label) ? cfg_GetString(key, defaultFile) : std::nullopt;
}
