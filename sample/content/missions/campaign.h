#pragma once

// How the campaign's mission, "First Light", numbers its people and things. Its script uses the same numbers.

namespace sample::campaign {

enum Group { kPlayers = 1, kSentries = 3, kGarrison, kPatrol, kComrades, kCells };

enum ObjectId { kJammer = 10, kOperator };

enum Objective { kClearCamp = 1, kDestroyJammer, kFreeVillage };

enum Radio { kAshore = 1, kCampTaken, kNearVillage, kJammerDown, kVillageFree, kOperatorDead };

} // namespace sample::campaign
