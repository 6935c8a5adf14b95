#include "sample/formats/terrain.h"

#include "core/base/byte_writer.h"
#include "render/terrain/lod_stream.h"

#include <algorithm>
#include <bit>
#include <map>

namespace sample {
namespace {

constexpr std::size_t kHeaderSize = 160;
constexpr std::size_t kRunLength = 24;

// Nothing stitches a cell to its neighbours, so every mesh of every level has the same vertices along its border.
constexpr int kBorderSpacing = 4;

// The inner squares of a mesh are laid out in blocks of this many each way.
constexpr int kBlockSquares = 4;

// The spacing of the inner vertices, for each level and each of its meshes.
constexpr int kSpacings[][kStripsPerCell] = {
    {64, 64, 64, 64, 64, 64, 64, 64}, //
    {16, 16, 16, 16, 16, 16, 32, 32}, //
    {8, 8, 8, 16, 16, 16, 16, 16},    //
    {4, 8, 8, 8, 8, 8, 8, 8},         //
    {2, 4, 4, 4, 4, 4, 4, 4},
};

class BitWriter {
public:
    explicit BitWriter(ByteWriter& destination) : out(destination) {}

    void put(std::size_t value, int width)
    {
        pending |= value << pendingBits;
        for (pendingBits += width; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            out.u8(std::uint8_t(pending));
    }

    void alignTo(std::size_t bytes)
    {
        put(0, -pendingBits & 7);
        out.padTo((out.size() + bytes - 1) / bytes * bytes);
    }

private:
    ByteWriter& out;
    std::size_t pending = 0;
    int pendingBits = 0;
};

struct GridPoint {
    int row;
    int column;

    auto operator<=>(const GridPoint&) const = default;
};

using Indices = std::vector<std::uint16_t>;

// The vertices of one cell, which its meshes share.
class CellMeshes {
public:
    explicit CellMeshes(int cellSize) : size(cellSize) {}

    // The inner squares go block by block, the blocks in the order of a curve that fills the square by halves, so
    // that the triangles that follow one another in a mesh lie together: the game leaves out the runs of a mesh that
    // lie outside the view.
    Indices triangulate(int spacing)
    {
        Indices mesh;
        const int inner = size - spacing;
        const int block = kBlockSquares * spacing;
        const int blocksAcross = (inner - spacing + block - 1) / block;
        std::vector<GridPoint> blocks;
        for (int row = 0; row < blocksAcross; ++row) {
            for (int column = 0; column < blocksAcross; ++column)
                blocks.push_back({row, column});
        }
        std::ranges::sort(blocks, {}, [](GridPoint at) { return interleaved(at.row, at.column); });
        for (const GridPoint& at : blocks) {
            const int firstRow = spacing + at.row * block, firstColumn = spacing + at.column * block;
            for (int row = firstRow; row < std::min(firstRow + block, inner); row += spacing) {
                for (int column = firstColumn; column < std::min(firstColumn + block, inner); column += spacing) {
                    const GridPoint opposite{row + spacing, column + spacing};
                    addTriangle(mesh, {row, column}, {row + spacing, column}, opposite);
                    addTriangle(mesh, {row, column}, opposite, {row, column + spacing});
                }
            }
        }
        for (int side = 0; side < 4; ++side)
            joinBorder(mesh, side, spacing);
        return mesh;
    }

    std::vector<GridPoint> vertices;

private:
    // The bits of the row and the column taken in turn.
    static std::uint32_t interleaved(int row, int column)
    {
        std::uint32_t key = 0;
        for (int bit = 0; bit < 16; ++bit)
            key |= std::uint32_t((row >> bit & 1) << (2 * bit + 1) | (column >> bit & 1) << (2 * bit));
        return key;
    }

    GridPoint onSide(int side, int along, int inset) const
    {
        const int across = side & 1 ? size - inset : inset;
        return side & 2 ? GridPoint{along, across} : GridPoint{across, along};
    }

    // Zips one side's border vertices to the outermost line of inner ones.
    void joinBorder(Indices& mesh, int side, int spacing)
    {
        const int lastInner = size - spacing;
        for (int outer = 0, inner = spacing; outer < size || inner < lastInner;) {
            const GridPoint onBorder = onSide(side, outer, 0);
            const GridPoint inside = onSide(side, inner, spacing);
            const bool borderLags = 2 * outer + kBorderSpacing < 2 * inner + spacing;
            if (outer < size && (borderLags || inner == lastInner))
                addTriangle(mesh, onBorder, inside, onSide(side, outer += kBorderSpacing, 0));
            else
                addTriangle(mesh, onBorder, inside, onSide(side, inner += spacing, spacing));
        }
    }

    // The game shows the side from which the corners run counter-clockwise.
    void addTriangle(Indices& mesh, GridPoint a, GridPoint b, GridPoint c)
    {
        if ((b.row - a.row) * (c.column - a.column) < (b.column - a.column) * (c.row - a.row))
            std::swap(b, c);
        for (GridPoint corner : {a, b, c}) {
            const auto [entry, isNew] = indexOf.try_emplace(corner, std::uint16_t(vertices.size()));
            if (isNew)
                vertices.push_back(corner);
            mesh.push_back(entry->second);
        }
    }

    int size;
    std::map<GridPoint, std::uint16_t> indexOf;
};

void writeStrip(BitWriter& out, std::span<const std::uint16_t> indices)
{
    constexpr std::size_t kLargestBase = 0xFFF;
    out.alignTo(1);
    out.put(indices.size(), 16);
    out.put(std::ranges::max(indices) + 1u, 15);
    out.put(0, 1);
    for (std::size_t first = 0; first < indices.size(); first += kRunLength) {
        const auto run = indices.subspan(first, std::min(kRunLength, indices.size() - first));
        const std::size_t base = std::min<std::size_t>(std::ranges::min(run), kLargestBase);
        const int width = int(std::bit_width(std::ranges::max(run) - base));
        out.put(std::size_t(width), 4);
        out.put(base, 12);
        for (std::uint16_t index : run)
            out.put(index - base, width);
    }
}

void writeSharedCell(BitWriter& out, int level)
{
    // The coarsest mesh goes first, so that each uses only the front of the vertices.
    CellMeshes cell(cell_Size(level));
    std::array<Indices, kStripsPerCell> meshes;
    for (int strip = kStripsPerCell - 1; strip >= 0; --strip)
        meshes[strip] = cell.triangulate(kSpacings[level][strip]);

    const int offsetWidth = int(std::bit_width(unsigned(cell_Size(level))));
    out.put(0, 20);
    out.put(cell.vertices.size(), 16);
    out.put(std::size_t(offsetWidth), 4);
    out.put(meshes.size(), 7);
    out.put(1, 1);
    out.put(kRunLength, 8);
    for (const GridPoint& vertex : cell.vertices) {
        out.put(std::size_t(vertex.column), offsetWidth);
        out.put(std::size_t(vertex.row), offsetWidth);
    }
    out.alignTo(4);
    for (const Indices& mesh : meshes)
        writeStrip(out, mesh);
    out.alignTo(4);
}

} // namespace

Bytes writeLodStream(std::span<const std::uint16_t> heights)
{
    ByteWriter out;
    out.chars(heights.empty() ? "CPT0" : "CPT1");
    out.u16(0);
    out.u16(std::uint16_t(std::size(kSpacings)));
    out.padTo(kHeaderSize);
    if (!heights.empty()) {
        out.chars("DPTH");
        for (std::uint16_t height : heights)
            out.u16(height);
        out.chars("POLY");
    }
    BitWriter bits(out);
    for (int level = 0; level < std::ssize(kSpacings); ++level)
        writeSharedCell(bits, level);
    out.zeros(4);
    return out.take();
}

Bytes writeDepthMap(std::span<const std::uint16_t> heights, int heightScale)
{
    Bytes depths(heights.size());
    std::ranges::transform(heights, depths.begin(), [&](std::uint16_t height) {
        return std::byte(std::min((height + heightScale / 2) / heightScale, 255));
    });
    return depths;
}

Bytes writeTileFile(std::span<const TileRecord> tiles)
{
    ByteWriter out;
    out.chars("0lit");
    out.u32(std::uint32_t(tiles.size()));
    out.u32(std::uint32_t(16 + 12 * tiles.size()));
    out.u32(0);
    for (const TileRecord& tile : tiles) {
        out.i32(tile.x);
        out.i32(tile.y);
        out.u8(tile.tile);
        out.u8(tile.flags.bits);
        out.zeros(2);
    }
    return out.take();
}

} // namespace sample
