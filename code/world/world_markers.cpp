/*
 * Keeps a list of timed shapes and draws them over the world, fading and dropping them by the
 * platform's millisecond clock. marker_Start finds or adds a marker by id and resets it, after
 * which the caller may move its end point. marker_DrawAll walks the list and, while
 * marker_ShowTrail is set, adds a mark at the local player, which is first drawn on the next call.
 */
#include "world/world_markers.h"

#include "platform/clock.h"
#include "world/game_link.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/world_object.h"

bool marker_ShowTrail = false;

namespace {

constexpr Fixed kDefaultHeight = fixed_FromUnits(2);
constexpr std::uint32_t kTrailColour = 0xFF00FF;
constexpr std::uint32_t kTrailLifetime = 60000;

ListPool<WorldMarker> markers;

void restart(WorldMarker& marker, MarkerShape shape, std::uint32_t colour, const FixedVec3& point,
             std::uint32_t lifetime)
{
    marker.shape = shape;
    marker.colour = colour;
    marker.from = point;
    marker.to = geo_Raised(point, kDefaultHeight);
    marker.radius = kFixedOne;
    marker.alpha = 0;
    marker.alphaRate = 0;
    marker.endTime = lifetime != 0 ? platform::tickCount() + lifetime : 0;
}

void marker_Draw(const WorldMarker& marker)
{
    const int alpha = math_FloatToInt(marker.alpha * 255);
    switch (marker.shape) {
    case MarkerShape::Line: gamelink_Game().drawWorldLine(marker.from, marker.to, marker.colour, alpha); break;
    case MarkerShape::Arrow: gamelink_Game().drawWorldArrow(marker.from, marker.to, marker.colour, alpha); break;
    case MarkerShape::Circle: gamelink_Game().drawWorldCircle(marker.from, marker.radius, marker.colour, alpha); break;
    case MarkerShape::CircleWithRadius:
        gamelink_Game().drawWorldCircle(marker.from, marker.radius, marker.colour, alpha);
        // The line runs half a radius past the circle: a radius of 2 gives a length of 3.
        gamelink_Game().drawWorldLine(marker.from,
                                      marker.from + geo_Along(marker.angle, marker.radius + marker.radius / 2),
                                      marker.colour, alpha);
        break;
    }
}

// Leaves one upright line that fades out over its 60 seconds; if no marker can be had, the mark is
// skipped.
void extendTrail(const WorldObject& player)
{
    WorldMarker* mark = list_AllocTail(markers);
    if (!mark)
        return;
    restart(*mark, MarkerShape::Line, kTrailColour, player.pose.position, kTrailLifetime);
    mark->radius = kFixedOne / 4;
    mark->alphaRate = 1.0f / kTrailLifetime;
}

} // namespace

void marker_Init()
{
    list_Init(markers);
}

WorldMarker* marker_Start(std::uint32_t id, MarkerShape shape, std::uint32_t colour, const FixedVec3& point,
                          std::uint32_t lifetime)
{
    WorldMarker* marker = markers.head;
    while (marker && marker->id != id)
        marker = marker->next;
    if (!marker)
        marker = list_AllocTail(markers);
    if (marker) {
        marker->id = id;
        restart(*marker, shape, colour, point, lifetime);
    }
    return marker;
}

// Accepts the null that marker_Start may return. Call it after marker_Start, which sets the end
// point back to just above the start.
void marker_SetEndPoint(WorldMarker* marker, const FixedVec3& point)
{
    if (marker)
        marker->to = point;
}

void marker_DrawAll()
{
    const std::uint32_t now = platform::tickCount();
    for (WorldMarker* marker = markers.head; marker;) {
        // The signed difference still works when the tick count wraps: an end time of 0xFFFFFFF0
        // and a now of 0x10 give 32, so the marker has expired.
        if (marker->endTime != 0 && std::int32_t(now - marker->endTime) > 0) {
            marker = list_Unlink(markers, marker);
            continue;
        }
        // The first drawing has no earlier time to measure from, so the fade starts there.
        if (marker->lastUpdate != 0)
            marker->alpha += float(now - marker->lastUpdate) * marker->alphaRate;
        marker_Draw(*marker);
        marker->lastUpdate = now;
        marker = marker->next;
    }
    if (marker_ShowTrail && player_State.object)
        extendTrail(*player_State.object);
}
