/*
 * Writes navigation nodes as a count followed by one 104-byte record a node, with fields at fixed
 * offsets from the record's start.
 */
#include "sample/formats/nav_nodes.h"

#include "core/base/byte_writer.h"

namespace sample {

Bytes writeNavNodes(std::span<const NavNode* const> nodes)
{
    ByteWriter out;
    out.u32(std::uint32_t(nodes.size()));
    for (const NavNode* node : nodes) {
        const std::size_t start = out.size();
        out.padTo(start + 12);
        out.vec3(node->position);
        out.padTo(start + 28);
        out.u8(std::uint8_t(node->links.size()));
        out.u8(node->type);
        out.u8(node->radius);
        out.u8(node->flags.bits);
        // Link numbers start at byte 32 and their flags at 72, in the same order, so ten links
        // fill the space.
        for (const NavLink& link : node->links)
            out.i32(link.node->number);
        out.padTo(start + 72);
        for (const NavLink& link : node->links)
            out.u16(link.flags);
        out.padTo(start + 94);
        out.u8(node->coverStart);
        out.u8(node->coverEnd);
        out.padTo(start + 104);
    }
    return out.take();
}

} // namespace sample
