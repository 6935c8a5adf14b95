#pragma once

// An empty world on level ground, hosted for one player, with items and box models made to order.

#include "models/model_object.h"
#include "world/object_store.h"
#include "world/unit_state.h"

#include <deque>
#include <gtest/gtest.h>

constexpr Fixed units(double value)
{
    return fixed_FromFloat(value);
}

constexpr FixedVec3 at(double x, double y, double z)
{
    return {units(x), units(y), units(z)};
}

testing::AssertionResult isNear(const FixedVec3& actual, const FixedVec3& expected, double tolerance = 0.01);

class WorldTest : public testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    // Replaces the item table with a dummy record and these lines.
    static void loadItems(std::string_view text);

    static ItemDef& newItem(ItemCategory category, ItemAttributes attributes = {});

    // It has one node, and its nodes stand still.
    ModelObject& newModel();

    // Solid boxes get triangles as well as a volume.
    static void addBox(ModelObject& model, FixedVec3 min, FixedVec3 max, VolumeKind kind = VolumeKind::Solid,
                       int node = 0);

    // Alive, and set up as a mission's start would.
    static WorldObject& place(ItemDef& item, FixedVec3 position, Angle heading = 0);

    // An object of a new item whose model is one solid box about its position.
    WorldObject& placeBox(ItemCategory category, FixedVec3 position, FixedVec3 halfSize, Angle heading = 0);

    // Without a model, half a unit in radius, and with a unit state.
    static WorldObject& placePerson(FixedVec3 position, int team = 1);
    static WorldObject& placePlayer(FixedVec3 position, int team = 1);

private:
    std::deque<ModelObject> models;
};
