#pragma once

// The items that the code knows by id.

constexpr int kItemTeam1Flag = 4091;
constexpr int kItemTeam2Flag = 4093;
constexpr int kItemNeutralFlag = 4095;
constexpr int kItemTeamBases[] = {4098, 4100, 4103, 4102};
constexpr int kItemPortableGoal = 4130;
constexpr int kItemPlacedCharges[] = {4133, 4126};

constexpr int kItemPrimaryMuzzleFlash = 4402;
constexpr int kItemSecondaryMuzzleFlash = 4403;

// A start record becomes the item of the player's class: the base plus the class.
constexpr int kItemPlayerClassBase = 4999;
constexpr int kItemPlayerStart = 5305;

constexpr int kItemRouteMarker = 6005;
constexpr int kItemHillMarker = 6006;
constexpr int kItemAreaMarker = 6013;
constexpr int kItemTeleportMarker = 6088;
constexpr int kItemPlayerWaypoint = 6089;

// Where players start, and where they come back after their team's first death.
constexpr int kItemCoopStart = 6094;
constexpr int kItemSoloStart = 6095;
constexpr int kItemTeamStarts[] = {6096, 6097, 6098, 6099};
constexpr int kItemCoopRespawn = 6001;
constexpr int kItemSoloRespawn = 6002;
constexpr int kItemTeamRespawns[] = {6003, 6004, 6090, 6091};

// Objectives that the map shows.
constexpr int kItemObjectiveMarkers[] = {6026, 6027, 6028, 6092, 6093};

constexpr bool item_IsFlag(int id)
{
    return id == kItemTeam1Flag || id == kItemTeam2Flag || id == kItemNeutralFlag;
}
