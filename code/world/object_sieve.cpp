#include "world/object_sieve.h"

namespace {

constexpr int kStripShift = kFixedShift + 5; // 32 units.

template <typename Strips, typename Visit>
void forEachStrip(Strips& strips, std::int64_t low, std::int64_t high, Visit visit)
{
    const std::int64_t first = low >> kStripShift;
    const std::int64_t last = std::min(high >> kStripShift, first + std::ssize(strips) - 1);
    for (std::int64_t strip = first; strip <= last; ++strip)
        visit(strips[std::uint64_t(strip) % strips.size()]);
}

} // namespace

void ObjectSieve::build(std::span<const WorldObject> objects)
{
    xStrips = {};
    yStrips = {};
    for (int index = 0; index < std::ssize(objects); ++index) {
        if (const WorldObject& object = objects[index]; object.inUse()) {
            enter(xStrips, index, object.pose.position.x, object.radius);
            enter(yStrips, index, object.pose.position.y, object.radius);
        }
    }
}

void ObjectSieve::enter(Strips& strips, int index, Fixed centre, Fixed radius)
{
    const std::int64_t reach = std::abs(std::int64_t(radius));
    forEachStrip(strips, centre - reach, centre + reach,
                 [index](Members& strip) { strip[index / kWordBits] |= std::uint64_t(1) << index % kWordBits; });
}

ObjectSieve::Members ObjectSieve::gather(const Strips& strips, Fixed low, Fixed high)
{
    Members all{};
    forEachStrip(strips, low, high, [&all](const Members& strip) {
        for (int word = 0; word < kWords; ++word)
            all[word] |= strip[word];
    });
    return all;
}
