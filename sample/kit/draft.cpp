/*
 * Gathers coloured shapes and later replays them into a mesh. Adding works in place and returns
 * the same draft for chaining, while moving, turning, scaling and recolouring return a changed
 * copy and leave the original as it was. How a piece meets hits and movement is kept with it and
 * turned into mesh settings only at the end.
 */
#include "sample/kit/draft.h"

#include "sample/kit/palette.h"

namespace sample {

template <typename Change>
Draft Draft::changed(Change change) const
{
    // Works on a full copy, so one draft can supply several variants.
    Draft copy = *this;
    for (Piece& piece : copy.pieces)
        change(piece);
    return copy;
}

Draft& Draft::put(const Shape& shape, Color color, Presence presence)
{
    // Each piece records the surface of the draft it was first put into.
    pieces.push_back({shape, color, surface, presence});
    return *this;
}

Draft& Draft::add(const Shape& shape, Color color)
{
    return put(shape, color, Presence::Hit);
}

Draft& Draft::solid(const Shape& shape, Color color)
{
    return put(shape, color, Presence::Solid);
}

Draft& Draft::trim(const Shape& shape, Color color)
{
    return put(shape, color, Presence::Trim);
}

Draft& Draft::add(const Draft& other)
{
    // The pieces keep their own surface, so a draft can come to hold several.
    pieces.insert(pieces.end(), other.pieces.begin(), other.pieces.end());
    return *this;
}

Draft Draft::moved(Vec3 offset) const
{
    return changed([&](Piece& piece) { piece.shape = piece.shape.moved(offset); });
}

Draft Draft::turned(const Quat& rotation, Vec3 centre) const
{
    return changed([&](Piece& piece) { piece.shape = piece.shape.turned(rotation, centre); });
}

Draft Draft::scaled(float factor) const
{
    return changed([&](Piece& piece) { piece.shape = piece.shape.scaled({factor, factor, factor}); });
}

Draft Draft::charred() const
{
    // The second mix also thins the first: 21% of the own colour remains, with 9% rust and 70%
    // soot.
    return changed(
        [](Piece& piece) { piece.color = mix(mix(piece.color, palette::kRust, 0.3f), palette::kSoot, 0.7f); });
}

Draft Draft::ghostly() const
{
    // Relies on the order Solid, Hit, Ghost, Trim: the first two rise to Ghost, and a trim stays a
    // trim. Reordering the enumerators would break this.
    return changed([](Piece& piece) { piece.presence = std::max(piece.presence, Presence::Ghost); });
}

void Draft::into(Mesh& mesh, int node) const
{
    for (const Piece& piece : pieces) {
        Mesh::Part& part = mesh.add(piece.shape, piece.color, node).surface(piece.surface);
        switch (piece.presence) {
        case Presence::Solid: part.solid(); break;
        // A part as the mesh adds it already stands for this case.
        case Presence::Hit: break;
        case Presence::Ghost: part.ghost(); break;
        case Presence::Trim: part.detail(); break;
        }
    }
}

void Draft::addTo(DataSet& data, std::string_view name, std::string_view drawCode) const
{
    Mesh mesh(name, drawCode);
    into(mesh);
    mesh.addTo(data);
}

} // namespace sample
