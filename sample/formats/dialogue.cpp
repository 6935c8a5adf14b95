/*
 * Lays out a dialogue file in one pass: a 28-byte header, then, per dialogue, a head with its line
 * count followed directly by that many fixed-size line records.
 */
#include "sample/formats/dialogue.h"

#include "core/base/byte_writer.h"

namespace sample {
namespace {

constexpr std::uint32_t kHeaderSize = 28;
constexpr std::size_t kNameSize = 24;

void writeLine(ByteWriter& out, const DialogueLine& line)
{
    out.zeros(4);
    out.text(line.sound, kNameSize);
    out.text(line.secondName, kNameSize);
    out.zeros(1);
    out.u8(std::uint8_t(line.pauseTenths));
    out.zeros(14);
}

} // namespace

Bytes writeDialogues(const std::vector<Dialogue>& dialogues)
{
    // Four letters, eight zeros and four words make 28 bytes, so the first dialogue starts at
    // kHeaderSize.
    ByteWriter out;
    out.chars("DLG0");
    out.zeros(8);
    out.u32(0); // No ids.
    out.u32(kHeaderSize);
    out.u32(std::uint32_t(dialogues.size()));
    out.u32(kHeaderSize);
    for (const Dialogue& dialogue : dialogues) {
        out.zeros(4);
        out.text(dialogue.name, kNameSize);
        out.u32(std::uint32_t(dialogue.lines.size()));
        out.zeros(20);
        for (const DialogueLine& line : dialogue.lines)
            writeLine(out, line);
    }
    return out.take();
}

} // namespace sample
