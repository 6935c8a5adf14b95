/*
 * Keeps the cinematic's events sorted by their start and runs them tick by tick. Events are added,
 * then prepared together, then driven by cine_TickEvents through begin, update, finish and
 * release. The list in cine_State owns them.
 */
#include "mission/cinematic/timeline.h"

#include "mission/cinematic/text_events.h"

#include <algorithm>

CineState cine_State;

void cine_EventInit(std::unique_ptr<CineEvent> event, int start, int duration)
{
    event->start = start;
    event->duration = duration;
    auto& events = cine_State.events;
    // Stopping at the first later start keeps events of equal start in the order they were added.
    const auto later = std::find_if(events.begin(), events.end(), [&](auto& other) { return other->start > start; });
    events.insert(later, std::move(event));
}

// Destroys the event too, so the reference passed in is dead afterwards.
void cine_EventUnlink(const CineEvent& event)
{
    std::erase_if(cine_State.events, [&](auto& other) { return other.get() == &event; });
}

void cine_EventRestart(CineEvent& event)
{
    event.release();
    event.prepare();
    event.begin();
}

void cine_ClearEvents()
{
    for (auto& event : cine_State.events)
        event->release();
    cine_State.events.clear();
    cine_ReleaseFont(0);
}

void cine_PrepareAll()
{
    cine_State.worldHidden = false;
    for (auto& event : cine_State.events)
        event->prepare();
}

void cine_TickEvents()
{
    for (auto& lookahead : cine_State.lookaheads)
        lookahead.moved = false;
    // The tick starts at -1, so the first call runs tick 0.
    const int tick = ++cine_State.tick;
    for (auto& event : cine_State.events) {
        // Time only runs forward here, so an event that has been drawn for the last time gives back its pictures.
        if (tick == event->lastTick() + 1)
            event->release();
        // An event with start 10 and duration 4 is updated on ticks 10 to 14 and released on 15;
        // one of no duration begins and finishes on one tick.
        if (!event->isLiveAt(tick))
            continue;
        event->progress = event->duration == 0 ? 0 : float(tick - event->start) / float(event->duration);
        if (tick == event->start)
            event->begin();
        event->update();
        if (tick == event->lastTick())
            event->finish();
    }
}

std::int64_t cine_EndTick()
{
    std::int64_t end = 0;
    for (const auto& event : cine_State.events)
        end = std::max(end, event->lastTick());
    return end;
}
