#pragma once

// The vehicles that the computer drives, for MissionBuilder::vehicle. They are defined in "items.def/40_vehicles.txt",
// and their profiles lie in "text/profiles/". Give each a team, and a route whose nodes are at least as large as it
// says here.

#include <string_view>

namespace sample {

class DataSet;

// Aircraft start on the ground, and take 18 to 25 seconds to spin up.
constexpr int kRaiderHelicopter = 1700;
constexpr int kWingmanHelicopter = 1701;
constexpr int kRaiderAeroplane = 1702;
constexpr int kGunTruck = 1703;
constexpr int kPatrolBoat = 1704; // Goes at the water's height.
constexpr int kSupplyTrain = 1705;
// Rides on the nearest free mount point of the vehicle whose link id its record shares: the escort boat has one.
constexpr int kDeckTurret = 1706;
constexpr int kEscortBoat = 1707;    // The patrol boat's hull, which settles when it is sunk.
constexpr int kPatrolTrawler = 1708; // Turns slowly, and rides the swell gently.
constexpr int kHarbourLaunch = 1709; // Runs level.
constexpr std::string_view kDeckTurretMount = "agun1";

constexpr int kHelicopterNodeRadius = 25;
constexpr int kAeroplaneNodeRadius = 70;
constexpr int kGroundNodeRadius = 8;
constexpr int kBoatNodeRadius = 14;

constexpr std::string_view kHunterProfile = "hunter";   // A helicopter that patrols, and attacks what it finds.
constexpr std::string_view kWingmanProfile = "wingman"; // Follows the player; needs no route.
constexpr std::string_view kParkedProfile = "parked";   // An aircraft with its engine off.
constexpr std::string_view kStraferProfile = "strafer"; // An aeroplane.
constexpr std::string_view kGunTruckProfile = "guntruck";
constexpr std::string_view kConvoyProfile = "convoy"; // A truck that keeps to its route, and fires from it.
constexpr std::string_view kPatrolBoatProfile = "gunboat";
constexpr std::string_view kTrainProfile = "train";
constexpr std::string_view kDeckTurretProfile = "deckgun";

void addVehicleModels(DataSet& data);

} // namespace sample
