/*
 * Hands out pointers into a fixed ring of events, so a holder may find its slot reused by another
 * object; event_Add therefore compares the owner before it renews or ends an event. Ending one
 * leaves the slot in place with a null owner, which readers have to skip.
 */
#include "world/sense_events.h"

#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr int kRingSize = 128;
constexpr Fixed kRenewedRadius = fixed_FromUnits(2);

struct SenseRing {
    std::array<SenseEvent, kRingSize> events;
    int next = 0;
    int count = 0;
} ring;

} // namespace

SenseEvent* event_Add(WorldObject& object, SenseEvent* event, int life)
{
    if (!event) {
        event = &ring.events[ring.next];
        ring.next = (ring.next + 1) % kRingSize;
        ring.count = std::min(ring.count + 1, kRingSize);
        *event = {&object, object.boundingRadius, object.pose.position, life};
        return event;
    }
    if (event->owner != &object)
        return nullptr;
    *event = life != 0 ? SenseEvent{&object, kRenewedRadius, object.pose.position, life} : SenseEvent{};
    return event->owner ? event : nullptr;
}

std::span<SenseEvent> event_All()
{
    // Until the ring first wraps, only the leading count slots have been filled.
    return std::span(ring.events).first(ring.count);
}

void event_AgeAll()
{
    for (SenseEvent& event : event_All())
        if (event.owner && --event.life <= 0)
            event.owner = nullptr;
}

void event_Clear()
{
    ring = {};
}
