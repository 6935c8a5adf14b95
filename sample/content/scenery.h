#pragma once

// What missions are furnished with, by item id. Sizes are length (along the heading) by width, in units; everything
// stands on its position unless it says otherwise. The definitions are in "items.def/30_scenery.txt".

#include "sample/kit/mission_builder.h"

namespace sample {

class DataSet;
class Landscape;
class NavBuilder;

// Placed with MissionBuilder::decoration.
enum Decoration {
    kGuardhouse = 1550, // 13 by 8, with two rooms and a door on its right.
    kStores = 1551,

    kPineTree = 1600,
    kOakTree,
    kPalmTree,
    kCopse, // 10 across.
    kBoulder,
    kTallPine, // The pine at 1.8 times its size.

    kHut = 1610, // 6 by 5; this and the next three collapse. Doors face the heading.
    kHouse,      // 7 by 10.
    kBarn,       // 14 by 9.
    kWatchtower,
    kShed,   // 4 by 3; it takes what is around it along.
    kOffice, // 8 by 13, with windows that break.
    kChimney,
    kCraneBase, // Both go at the same spot.
    kCraneJib,
    kPopUpTarget,
    kTent,      // 5 by 4.
    kSignalBox, // 3 by 3; it collapses, and its lamp glows on the heap.

    kFence = 1630, // 4 long.
    kSandbags,     // 3 wide, across the heading.
    kRails,        // 16 long.
    kPier,         // 12 by 3; its position is the middle of its deck.
    kLampPost,     // Carries a searchlight at kSearchlightHeight.
    kLiftTower,    // The lift goes 3 units ahead of it.
    kHangar,       // 16 by 12, open ahead, and rings like a hall inside (the mission gives it an area).
};

// Placed with MissionBuilder::item.
enum LooseObject {
    kBarrel = 1640,
    kCrate,
    kGenerator,
    kFuelTank, // 6 by 2.5.
    kClaymore,
    kTripMine, // Goes off when somebody is up to 15 units ahead of it.
    kSatchel,
    kBomb,
    kSmokePot,
    kSearchlight, // Needs a team and some alertness.
    kLift,
    kCisternStand, // Its position is kCisternHeight above the ground; it brings its cistern along.
    kCistern,
    kDropCanister, // Sinks from wherever it is put.
    kSpottingScope,
    kPlateRack, // 4 wide, across the heading, which its plates face.
    kCampfire,
    kHangingTarget, // 2 wide, across the heading, which its sheet faces.

    kParkedTruck = 1660, // 6.5 by 2.4.
    kMooredBoat,         // 7 long. Vessels go at the water's height.
    kTrawler,            // 16 long.
    kFreighter,          // 40 long; it sinks.
    kTanker,             // 40 long; it stays afloat.
    kLocomotive,         // Runs along y at its group's speed, and must be the mission's first item.
    kWagon,

    kGull = 1670, // Those of one group flock.
    kPenguin,
    kPiranha,
};

// Placed with MissionBuilder::marker.
enum Ambience { kSurfSound = 1680, kBirdSong };

// Placed with MissionBuilder::soldier.
constexpr int kMannequin = 1690;

constexpr float kSearchlightHeight = 4;
constexpr float kCisternHeight = 3;

// Puts `count` of a decoration end to end, from a spot along its heading.
void placeInLine(MissionBuilder& mission, Decoration piece, const Spot& start, int count, double spacing);

// Scatters trees and boulders over the wild ground within a radius.
void plantWoods(MissionBuilder& mission, const Landscape& map, const Spot& centre, double radius, int count);

// Names the buildings, fences and large objects that the mission has so far as obstacles.
void steerRoundScenery(NavBuilder& nav, const MissionBuilder& mission);

void addPlantModels(DataSet& data);
void addBuildingModels(DataSet& data);
void addPropModels(DataSet& data);
void addTransportModels(DataSet& data);
void addAnimalModels(DataSet& data);

} // namespace sample
