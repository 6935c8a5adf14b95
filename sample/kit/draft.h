#pragma once

// A group of plainly coloured shapes that is not yet part of a model, so that one description can serve a thing, its
// burnt-out husk and its fall.

#include "sample/kit/mesh.h"

namespace sample {

class Draft {
public:
    explicit Draft(SurfaceType surface = SurfaceType::Null) : surface(surface) {}

    // A solid shape must be convex; a trim is neither hit nor seen from afar.
    Draft& add(const Shape& shape, Color color);
    Draft& solid(const Shape& shape, Color color);
    Draft& trim(const Shape& shape, Color color);
    Draft& add(const Draft& other);

    Draft moved(Vec3 offset) const;
    Draft turned(const Quat& rotation, Vec3 centre = {}) const;
    Draft scaled(float factor) const;
    Draft charred() const;

    // Seen, but nothing hits it or bumps into it.
    Draft ghostly() const;

    void into(Mesh& mesh, int node = 0) const;

    // As a model of one node.
    void addTo(DataSet& data, std::string_view name, std::string_view drawCode = "gnrc") const;

private:
    enum class Presence { Solid, Hit, Ghost, Trim };

    struct Piece {
        Shape shape;
        Color color;
        SurfaceType surface;
        Presence presence;
    };

    Draft& put(const Shape& shape, Color color, Presence presence);

    template <typename Change>
    Draft changed(Change change) const;

    SurfaceType surface;
    std::vector<Piece> pieces;
};

} // namespace sample
