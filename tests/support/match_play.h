#pragma once

// What players do in a Match. They are put close to where they are needed, and do the rest with keys and buttons.

#include "tests/support/match.h"
#include "world/object_store.h"

// These are for use on a machine.

WorldObject& ownCharacter();
WorldObject* characterNamed(std::string_view name);
WorldObject* findObject(int itemId); // The first that is active and whole.
bool isDead(std::string_view playerName);

// Whether a line of chat or a message has contained the text.
bool hasShown(std::string_view text);

// On the ground, that many units to the west of the point and looking at it.
void standBefore(FixedVec3 point, int units);

// These are for the test itself.

// From the west.
void walkThrough(Match& match, Machine& walker, FixedVec3 point);

[[nodiscard]] bool shootDead(Match& match, Machine& shooter, const char* victimName);
[[nodiscard]] bool respawn(Match& match, Machine& player);

// The key opens a prompt: 'T' for chat, 'Y' for the team's, VirtualKey::Grave for the console.
void typeLine(Match& match, Machine& typist, int key, std::string_view line);
