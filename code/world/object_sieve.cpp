/*
 * Keeps, for each axis, strips 32 units wide with one bit for every object that reaches into them.
 * A rebuild compares each object with its remembered entry and re-marks only what has changed.
 * Gathering joins the strips of a range into one set of candidates; strips are reused over
 * distance, so a candidate may really be far away.
 */
#include "world/object_sieve.h"

namespace {

constexpr int kStripShift = kFixedShift + 5; // 32 units.

template <typename Strips, typename Visit>
void forEachStrip(Strips& strips, std::int64_t low, std::int64_t high, Visit visit)
{
    const std::int64_t first = low >> kStripShift;
    // A range longer than the table stops after one lap.
    const std::int64_t last = std::min(high >> kStripShift, first + std::ssize(strips) - 1);
    for (std::int64_t strip = first; strip <= last; ++strip)
        visit(strips[std::uint64_t(strip) % strips.size()]);
}

} // namespace

void ObjectSieve::build(std::span<const WorldObject> objects)
{
    const int length = int(std::min(objects.size(), entries.size()));
    int highest = -1;
    // Going on to the previous length clears the entries of objects that have dropped off the end.
    for (int index = 0; index < std::max(length, entriesSeen); ++index) {
        Entry wanted;
        if (index < length && objects[index].inUse()) {
            const WorldObject& object = objects[index];
            wanted = {object.pose.position.x, object.pose.position.y, object.radius, true};
        }
        if (wanted != entries[index])
            place(index, wanted);
        if (wanted.entered)
            highest = index;
    }
    entriesSeen = length;
    // With 64-bit words, a highest index of 63 gives one word, 64 gives two, and -1 none.
    usedWords = (highest + kWordBits) / kWordBits;
}

void ObjectSieve::place(int index, const Entry& entry)
{
    Entry& old = entries[index];
    // The old marks must be cleared with the old position and radius, or bits would stay behind.
    if (old.entered) {
        mark(xStrips, index, old.x, old.radius, false);
        mark(yStrips, index, old.y, old.radius, false);
    }
    if (entry.entered) {
        mark(xStrips, index, entry.x, entry.radius, true);
        mark(yStrips, index, entry.y, entry.radius, true);
    }
    old = entry;
}

void ObjectSieve::mark(Strips& strips, int index, Fixed centre, Fixed radius, bool entered)
{
    // In 64 bits the sums below cannot overflow.
    const std::int64_t reach = std::abs(std::int64_t(radius));
    const std::uint64_t bit = std::uint64_t(1) << index % kWordBits;
    forEachStrip(strips, centre - reach, centre + reach, [index, bit, entered](Members& strip) {
        std::uint64_t& word = strip[index / kWordBits];
        word = entered ? word | bit : word & ~bit;
    });
}

ObjectSieve::Members ObjectSieve::gather(const Strips& strips, std::int64_t low, std::int64_t high) const
{
    Members all{};
    forEachStrip(strips, low, high, [this, &all](const Members& strip) {
        for (int word = 0; word < usedWords; ++word)
            all[word] |= strip[word];
    });
    return all;
}
