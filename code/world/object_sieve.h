#pragma once

// Tells quickly which objects of an array may lie near a box. The map is cut into strips along each axis, and every
// strip has a bit for each object that reaches into it. Strips repeat, so there are some false alarms but no misses.

#include "models/collision_model.h"
#include "world/object_store.h"

#include <algorithm>
#include <bit>

class ObjectSieve {
public:
    // Holds until one of the objects is moved, grown or added.
    void build(std::span<const WorldObject> objects);

    // In rising order of index.
    template <typename Visit>
    void forEachNear(const FixedVec3& point, Fixed reach, Visit visit) const
    {
        const FixedVec3 corner{reach, reach, reach};
        forEachNear(ModelBox{point - corner, point + corner}, visit);
    }

    template <typename Visit>
    void forEachNear(const ModelBox& box, Visit visit) const
    {
        const Members alongX = gather(xStrips, box.min.x, box.max.x);
        const Members alongY = gather(yStrips, box.min.y, box.max.y);
        for (int word = 0; word < kWords; ++word)
            for (std::uint64_t near = alongX[word] & alongY[word]; near != 0; near &= near - 1)
                visit(word * kWordBits + std::countr_zero(near));
    }

private:
    static constexpr int kWordBits = 64;
    static constexpr int kWords = (std::max({kMaxCharacters, kMaxItems, kMaxDecorations}) + kWordBits - 1) / kWordBits;
    static constexpr int kStrips = 64;

    using Members = std::array<std::uint64_t, kWords>;
    using Strips = std::array<Members, kStrips>;

    static void enter(Strips& strips, int index, Fixed centre, Fixed radius);
    static Members gather(const Strips& strips, Fixed low, Fixed high);

    Strips xStrips{};
    Strips yStrips{};
};

// As obj_UpdateIndoorState, for when many objects ask in a row.
void obj_UpdateIndoorState(WorldObject& object, const ObjectSieve& decorations);

// Rises whenever an object is added during play, which outdates every sieve.
std::uint32_t obj_AdditionCount();
