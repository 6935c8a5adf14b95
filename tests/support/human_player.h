#pragma once

// A player on foot who acts only on what his screen shows him. He notices an enemy once that one stands inside the
// view, in plain sight, nearer than the fog and tall enough on the screen to stand out, and turns to him only after a
// person's reaction time; he aims a few degrees off, and when he is hit he drops flat and looks about for whoever
// fired. He uses the keys of the README.
//
//     HumanPlayer player(game, {.seed = 3, .enemyTeam = 2});
//     player.walkTo(goal);                      // Fights whoever he notices on the way.
//     player.record.firstHit, player.record.death ...

#include "core/base/fixed.h"
#include "tests/support/scenario.h"

#include <map>
#include <optional>
#include <random>

struct WorldObject;

struct HumanTraits {
    unsigned seed = 1;
    int enemyTeam = 2;
    double leastReactionSeconds = 0.6; // Each sighting takes up to half as long again.
    double aimErrorDegrees = 3;        // The farthest that his first aim at a man is off, across and up.
    double burstSeconds = 0.4;
    // On a screen of 768 lines: a standing man of 24 lines is some 45 units off at the game's field of view.
    double leastLinesTall = 24;
    bool takesCover = true;
};

// Pumps since the player was created; none when it has not happened.
struct HumanRecord {
    std::optional<int> firstSighting;
    std::optional<int> firstHit;
    std::optional<int> death;
    int lowestHealth = INT16_MAX;
    int hits = 0;
};

class HumanPlayer {
public:
    HumanPlayer(Scenario& game, HumanTraits traits);

    // On the ground, to the point; he stops to fight whoever he notices. False when he dies, the mission ends or he
    // does not get there.
    bool walkTo(const FixedVec3& goal);

    // Fights until the target is dead or a while has passed: he knows from his briefing where it stands.
    void destroy(WorldObject& target, int seconds);

    // Lets the game run while he watches, and fights whoever he notices.
    void stand(int seconds);

    bool isPlaying() const;

    // Inside the view, in plain sight, nearer than the fog and tall enough.
    bool canSee(WorldObject& other) const;

    HumanRecord record;
    int now = 0;

private:
    WorldObject* noticedEnemy() const;
    void fight(WorldObject& enemy);
    void fireBurst();
    void lookAround();
    void takeCover();
    void getUp();
    void aimAt(WorldObject& target);
    void pass(int pumps);
    void watch();
    Angle aimError();
    int reactionPumps();

    Scenario& game;
    HumanTraits traits;
    WorldObject& me;
    std::mt19937 random;
    int lastHit = -1;
    bool lying = false;
    const WorldObject* lastTarget = nullptr;
    int burstsAtTarget = 0;
    // When each enemy came into view, and when the player will have taken him in.
    std::map<const WorldObject*, int> noticedAt;
};
