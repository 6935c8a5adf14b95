#pragma once

// The proving ground, started, with ways to find, break and photograph its exhibits.

#include "mission/frame_render.h"
#include "mission/game_loop.h"
#include "sample/content/scenery.h"
#include "tests/support/scenario.h"
#include "world/camera.h"
#include "world/geometry.h"
#include "world/object_ops.h"
#include "world/object_store.h"
#include "world/object_update.h"

#include <utility>

class ProvingGround : public testing::Test {
protected:
    explicit ProvingGround(std::vector<std::string> switches = {}) : game(std::move(switches)) {}

    void SetUp() override
    {
        ASSERT_TRUE(game.startMission("proving.bms"));
        game.setFrameTime(500);
        game.wait(1000);
    }

    static std::vector<WorldObject*> all(int itemId)
    {
        std::vector<WorldObject*> found;
        for (WorldObject& object : obj_Store.block)
            if (object.inUse() && obj_ItemId(object) == itemId)
                found.push_back(&object);
        return found;
    }

    static WorldObject& exhibit(int itemId) { return *all(itemId).at(0); }

    static WorldObject& destroy(int itemId)
    {
        WorldObject& object = exhibit(itemId);
        obj_KillById(object.id);
        return object;
    }

    // Runs the game without drawing, which takes no time to speak of.
    static void simulate(double seconds)
    {
        for (int pump = 0; pump < seconds * kPumpsPerSecond; ++pump)
            gameloop_Pump();
    }

    // A still camera at the eye, looking at the point; the frame is saved under the name. The camera stays there.
    static Frame viewFrom(const FixedVec3& eye, const FixedVec3& point, const std::string& name)
    {
        cam_State.mode = CameraMode::Still;
        cam_State.pose = {eye, geo_Bearing(eye, point), geo_Elevation(eye, point)};
        for (int frame = 0; frame < 2; ++frame)
            gameloop_RenderWorld();
        return captureFrame(name);
    }

    static Frame photograph(const WorldObject& object, const std::string& name, double bearing = 35)
    {
        const FixedVec3 centre = geo_Raised(object.pose.position, object.centre.z);
        const Fixed distance = std::max(object.boundingRadius * 2, kFixedOne);
        const FixedVec3 eye =
            geo_Raised(centre + geo_Along(object.pose.heading + angle_FromDegrees(bearing), distance), distance / 4);
        const CameraMode mode = cam_State.mode;
        Frame frame = viewFrom(eye, centre, "proving_" + name);
        cam_State.mode = mode;
        return frame;
    }

    Scenario game;
};
