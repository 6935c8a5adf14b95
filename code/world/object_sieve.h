#pragma once

// Tells quickly which objects of an array may lie near a box. The map is cut into strips along each axis, and every
// strip has a bit for each object that reaches into it. Strips repeat, so there are some false alarms but no misses.

#include "models/collision_model.h"
#include "world/object_store.h"

#include <algorithm>
#include <bit>

class ObjectSieve {
public:
    // Holds until one of the objects is moved, grown or added. Building again re-enters only what has changed since.
    void build(std::span<const WorldObject> objects);

    // In rising order of index.
    template <typename Visit>
    void forEachNear(const FixedVec3& point, Fixed reach, Visit visit) const
    {
        const std::int64_t wide = reach;
        visitBoth(gather(xStrips, point.x - wide, point.x + wide), gather(yStrips, point.y - wide, point.y + wide),
                  visit);
    }

    template <typename Visit>
    void forEachNear(const ModelBox& box, Visit visit) const
    {
        visitBoth(gather(xStrips, box.min.x, box.max.x), gather(yStrips, box.min.y, box.max.y), visit);
    }

private:
    static constexpr int kWordBits = 64;
    static constexpr int kWords = (std::max({kMaxCharacters, kMaxItems, kMaxDecorations}) + kWordBits - 1) / kWordBits;
    static constexpr int kStrips = 64;

    using Members = std::array<std::uint64_t, kWords>;
    using Strips = std::array<Members, kStrips>;

    // Where an object was entered; an object that is not in use is entered nowhere.
    struct Entry {
        Fixed x = 0;
        Fixed y = 0;
        Fixed radius = 0;
        bool entered = false;

        bool operator==(const Entry&) const = default;
    };

    static void mark(Strips& strips, int index, Fixed centre, Fixed radius, bool entered);
    void place(int index, const Entry& entry);
    Members gather(const Strips& strips, std::int64_t low, std::int64_t high) const;

    template <typename Visit>
    void visitBoth(const Members& alongX, const Members& alongY, Visit visit) const
    {
        for (int word = 0; word < usedWords; ++word)
            for (std::uint64_t near = alongX[word] & alongY[word]; near != 0; near &= near - 1)
                visit(word * kWordBits + std::countr_zero(near));
    }

    Strips xStrips{};
    Strips yStrips{};
    std::array<Entry, kWords * kWordBits> entries{};
    int entriesSeen = 0; // The length of the last span built from.
    int usedWords = 0;   // Those past it hold no object.
};

// As obj_UpdateIndoorState, for when many objects ask in a row.
void obj_UpdateIndoorState(WorldObject& object, const ObjectSieve& decorations);

// Rises whenever an object is added during play, which outdates every sieve.
std::uint32_t obj_AdditionCount();
