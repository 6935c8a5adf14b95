#pragma once

// Describes a mission in map terms:
//
//     MissionBuilder mission("Ford", "valley", groundHeight);
//     mission.playerStart({10, -20, 90});
//     MissionRecord& sentry = mission.soldier(kRifleman, {60, -25, 270}, kEnemyTeam, kSentries);
//     sentry.route = mission.route({{60, -25}, {60, -45}});
//     data.add("ford.bms", mission.write());
//
// Each placing gives the record, which stays valid, for whatever else is to be set.

#include "sample/formats/mission.h"

#include <functional>

namespace sample {

// In world units. The heading is a compass one: 0 faces +y and 90 faces +x.
struct Spot {
    double x = 0;
    double y = 0;
    int heading = 0;
    double aboveGround = 0;
};

enum class RouteEnd { Loop, Stop };

class MissionBuilder {
public:
    using Ground = std::function<double(double x, double y)>;

    // The environment file is named as the terrain is. Without a ground, all is level at height 0.
    MissionBuilder(std::string_view name, std::string_view terrain, Ground ground = {});

    // Which of the four an item needs follows from its type: vehicles, power-ups and objects are items, and buildings
    // are decorations. Records get ids from 1000 up; triggers can name only ids below 128.
    MissionRecord& item(int itemId, const Spot& spot);
    MissionRecord& decoration(int itemId, const Spot& spot);
    MissionRecord& marker(int itemId, const Spot& spot);

    // With a middling temperament.
    MissionRecord& soldier(int itemId, const Spot& spot, int team, int group = 0);
    MissionRecord& vehicle(int itemId, const Spot& spot, std::string_view profile, int team, int group = 0);

    // For single player and cooperative play: both the first start and the respawn.
    void playerStart(const Spot& spot);

    // Each gives the number by which records and triggers name it.
    std::int8_t route(std::initializer_list<Spot> nodes, RouteEnd end = RouteEnd::Loop, int nodeRadius = 2);
    int triggerArea(const Spot& corner, const Spot& opposite);
    int teleportTarget(const Spot& spot, std::string_view effect = {});

    // A box that acts on the players in it, between two spots' heights.
    MissionArea& area(AreaKind kind, int value, const Spot& corner, const Spot& opposite);

    void event(MissionEvent event) { file.events.push_back(std::move(event)); }

    FixedVec3 positionOf(const Spot& spot) const;
    Bytes write() const { return writeMission(file); }

    MissionFile file;

private:
    MissionRecord& place(std::deque<MissionRecord>& records, int itemId, const Spot& spot);

    Ground ground;
    int nextId = 1000;
    std::int8_t lastRoute = 0;
    std::int8_t lastArea = 0;
    std::int8_t lastTeleport = 0;
};

} // namespace sample
