/*
 * Runs the artillery strikes from request to explosion. A granted request copies the caller's
 * position into a free entry and starts its countdown, which server_UpdateFireMissions lowers by
 * one a pump. While an aim is fresh, the strike's point drifts toward it; later come the incoming
 * sound and, at zero, the explosion. The remaining strikes, the entries in flight and the aim
 * share one state, which server_ResetFireMissions replaces whole.
 */
#include "net/server/fire_missions.h"

#include "net/server/seats.h"
#include "net/server/sending.h"
#include "net/server/update.h"
#include "net/server/weapon_handlers.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/terrain/terrain_query.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr int kFlightPumps = 1280;
constexpr int kIncomingSoundPumps = 107;
constexpr int kAimPumps = 64;
constexpr Fixed kAboveGround = fixed_FromFloat(0.1);
constexpr Fixed kAboveWater = kFixedOne / 4;

struct FireMission {
    WorldObject* caller = nullptr;
    Fixed x = 0;
    Fixed y = 0;
    int countdown = 0; // 0 in a free entry.
};

// There is one aim for all entries, so strikes in flight together drift toward the same point.
struct FireMissionState {
    int left = 0;
    std::array<FireMission, 16> inFlight;
    to_server::ArtilleryAim aim;
    int aimPumpsLeft = 0;
} artillery;

void driftTowardAim(FireMission& mission)
{
    const std::int64_t dx = std::int64_t(artillery.aim.x) - mission.x;
    const std::int64_t dy = std::int64_t(artillery.aim.y) - mission.y;
    // Approximates the distance without a square root: for 3 and 4 units it gives 4 + 1.5 = 5.5,
    // where the true length is 5. The step is thus at most one unit a pump. The 64-bit values
    // leave room for the multiplication by kFixedOne.
    const std::int64_t length = std::max(std::abs(dx), std::abs(dy)) + std::min(std::abs(dx), std::abs(dy)) / 2;
    if (length == 0)
        return;
    mission.x += Fixed(dx * kFixedOne / length);
    mission.y += Fixed(dy * kFixedOne / length);
}

FixedVec3 impactPoint(const FireMission& mission)
{
    const Fixed ground = terrain_GetHeight(mission.x, mission.y) + kAboveGround;
    return {mission.x, mission.y, std::max(ground, env_Settings.waterHeight + kAboveWater)};
}

void advance(FireMission& mission)
{
    // Counting down before the tests lets each moment below be met on exactly one pump.
    --mission.countdown;
    if (artillery.aimPumpsLeft > 0)
        driftTowardAim(mission);
    if (mission.countdown == kIncomingSoundPumps) {
        const SoundSet* incoming = sound_FindSet("ARTY_INCOMING");
        server_SoundAtPoint(incoming, impactPoint(mission));
        sound_PlayAtPos(incoming, impactPoint(mission));
    } else if (mission.countdown == 0) {
        // The caller may have gone during the flight; the strike then explodes without one.
        server_ExplosionAtKind2(mission.caller->inUse() ? mission.caller : nullptr, {impactPoint(mission)});
    }
}

} // namespace

void server_ResetFireMissions(int count)
{
    artillery = {.left = count};
}

void server_SetFireMissionCount(int count)
{
    // Strikes already in flight are left alone, unlike in a reset.
    artillery.left = count;
}

int server_GetFireMissionCount()
{
    return artillery.left;
}

void server_UpdateFireMissions()
{
    for (FireMission& mission : artillery.inFlight)
        if (mission.countdown > 0)
            advance(mission);
    // The aim ages after the strikes have moved, so an aim of 64 steers for 64 pumps.
    if (artillery.aimPumpsLeft > 0)
        --artillery.aimPumpsLeft;
}

// A strike is called down on the caller's own place, and walks toward an aim point while one is fresh: the flight
// time leaves the caller room to get clear or to send one.
void server_HandleFireMission(PlayerSlot& sender, const to_server::FireMissionRequest&)
{
    const auto entry = std::ranges::find(artillery.inFlight, 0, &FireMission::countdown);
    // A refusal costs no strike, but it is still answered.
    const bool granted = server_IsPlaying(sender) && artillery.left > 0 && entry != artillery.inFlight.end();
    if (granted) {
        const FixedVec3& position = sender.object->pose.position;
        *entry = {sender.object, position.x, position.y, kFlightPumps};
        --artillery.left;
    }
    server_SendToSeat(sender, to_client::FireMissionAnswer{granted});
}

void server_HandleArtilleryAim(PlayerSlot& sender, const to_server::ArtilleryAim& aim)
{
    if (!server_IsPlaying(sender))
        return;
    artillery.aim = aim;
    artillery.aimPumpsLeft = kAimPumps;
}
