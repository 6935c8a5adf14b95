/*
 * Produces definition files in two forms: text with CR LF ends, scrambled if a key asks for it,
 * and compiled tables. In the compiled form, names and texts go to a shared string table and the
 * other tables hold only their numbers, which follow the order of the calls.
 */
#include "sample/formats/definitions.h"

#include "core/base/byte_writer.h"
#include "core/files/scramble.h"

namespace sample {
namespace {

class StringTable {
public:
    std::uint32_t add(std::string_view text)
    {
        out.terminatedText(text);
        // Numbers start at 1, which leaves 0 free as an end mark. A repeated text gets a new
        // number.
        return ++count;
    }

    ByteWriter out;
    std::uint32_t count = 0;
};

void writeItem(ByteWriter& out, const CfgItem& item, StringTable& strings)
{
    switch (item.type) {
    case CfgType::Integer: out.i32(item.integer); break;
    case CfgType::Float: out.f32(item.real); break;
    case CfgType::Text: out.u32(strings.add(item.text)); break;
    }
    out.u32(std::uint32_t(item.type));
}

Bytes writeTables(const CfgFile& file, StringTable& strings)
{
    // The walk is nested, but each kind of record must lie in one run, hence three writers joined
    // at the end.
    ByteWriter labels;
    ByteWriter elements;
    ByteWriter items;
    labels.u32(file.labels.size());
    for (const CfgLabel& label : file.labels) {
        labels.u32(strings.add(label.name));
        labels.u32(label.elements.size());
        for (const CfgElement& element : label.elements) {
            elements.u32(strings.add(element.key));
            elements.u32(element.items.size());
            for (const CfgItem& item : element.items)
                writeItem(items, item, strings);
        }
        // A zero key ends a label's elements. The mark is not in the element count, and an empty
        // label has none.
        if (!label.elements.empty()) {
            elements.u32(0);
            elements.u32(0);
        }
    }
    labels.bytes(elements.written());
    labels.bytes(items.written());
    return labels.take();
}

} // namespace

std::string withCrLf(std::string_view text)
{
    std::string result;
    for (char c : text) {
        // An existing CR LF is kept, so converting twice changes nothing.
        if (c == '\n' && !result.ends_with('\r'))
            result += '\r';
        result += c;
    }
    return result;
}

Bytes writeDefinitions(std::string_view text, std::uint32_t key)
{
    ByteWriter out;
    if (key != kPlainTextKey)
        out.zeros(kScrambledPrefixSize);
    out.chars(withCrLf(text));
    Bytes file = out.take();
    // The zero prefix stays outside the scrambling.
    if (key != kPlainTextKey)
        data_Scramble(std::span(file).subspan(kScrambledPrefixSize), key);
    return file;
}

Bytes writeCompiledSections(const CfgFile& file)
{
    constexpr std::uint32_t kSeed = 0x3E5C17A9;
    StringTable strings;
    Bytes body = writeTables(file, strings);

    ByteWriter out;
    out.chars(kCfgCompiledMagic);
    // Covers the header and the tables only, so it must be written before the strings join the
    // body.
    out.u32(kCfgCompiledHeaderSize + body.size());
    out.u32(strings.out.size());
    out.u32(strings.count);
    out.u32(kSeed);

    body.insert(body.end(), strings.out.written().begin(), strings.out.written().end());
    // One keystream runs over tables and strings together, while the header with the seed stays
    // readable.
    data_ApplyKeystream(body, kSeed);
    out.bytes(body);
    return out.take();
}

} // namespace sample
