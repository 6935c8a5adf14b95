/*
 * Gives multiplayer tests ready-made moves and questions. The functions without a Match read or
 * change the game of the process they run in, so they belong inside Machine::run(). Those with a
 * Match send such steps to one machine and let time pass for all machines in between, because an
 * effect has to cross the network before it can be seen.
 */
#include "tests/support/match_play.h"

#include "core/input/message_lines.h"
#include "world/contacts.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_update.h"
#include "world/terrain/terrain_query.h"

WorldObject& ownCharacter()
{
    return *player_State.object;
}

WorldObject* characterNamed(std::string_view name)
{
    for (WorldObject& character : obj_Store.characters)
        if (character.inUse() && character.name == name)
            return &character;
    return nullptr;
}

// Objects flagged dead are passed over, unless their item has no hit points to lose. Inactive ones
// never count.
WorldObject* findObject(int itemId)
{
    for (const ObjectArray* array :
         {&obj_Store.characters, &obj_Store.items, &obj_Store.decorations, &obj_Store.markers})
        for (WorldObject& object : *array)
            if (object.inUse() && obj_ItemId(object) == itemId && !object.has(ObjectFlag::Inactive) &&
                (object.item->hp == 0 || !object.has(ObjectFlag::Dead)))
                return &object;
    return nullptr;
}

// An unknown name gives false, just like a living player.
bool isDead(std::string_view playerName)
{
    const WorldObject* character = characterNamed(playerName);
    return character && character->has(ObjectFlag::Dead);
}

bool hasShown(std::string_view text)
{
    const auto contains = [text](const MessageLine& line) { return line.text.view().find(text) != text.npos; };
    return std::ranges::any_of(msg_Lists.chatHistory, contains) ||
           std::ranges::any_of(msg_Lists.messageHistory, contains);
}

// Heading 0 looks along growing x, so the player is put at a smaller x: for a point at x 100 and 3
// units, at 97. The pitch is taken from an eye 1.6 units above the ground.
void standBefore(FixedVec3 point, int units)
{
    WorldObject& player = ownCharacter();
    const Fixed x = point.x - fixed_FromUnits(units);
    const FixedVec3 feet{x, point.y, terrain_GetHeight(x, point.y)};
    player.pose = {feet, 0, geo_Elevation(geo_Raised(feet, fixed_FromFloat(1.6)), point)};
    // Raised only after the pitch was worked out, which therefore holds for someone standing on
    // the ground.
    player.pose.position.z += kFixedOne;
    // Both poses are made equal, so the jump does not count as movement.
    player.previous = player.pose;
    player.desiredHeading = player.pose.heading;
    player.desiredPitch = player.pose.pitch;
    obj_BuildNeighbourList(player);
}

// Starts 3 units before the point and has passed once more than 1 unit beyond it, measured along x
// alone. A blocked way is only an expectation, so the key is still released.
void walkThrough(Match& match, Machine& walker, FixedVec3 point)
{
    walker.run([point](Scenario& game) {
        standBefore(point, 3);
        game.keyDown('W');
    });
    const auto isPast = [point] { return ownCharacter().pose.position.x > point.x + kFixedOne; };
    EXPECT_TRUE(match.waitUntil(walker, isPast, 5000)) << "the way is blocked";
    walker.run([](Scenario& game) { game.keyUp('W'); });
    match.wait(500);
}

// The place is taken anew for each burst, as the victim may have moved. victimName crosses as a
// bare pointer, so its text must be older than the shooter's process, as a literal is. All 16
// bursts take some 26 seconds of game time.
bool shootDead(Match& match, Machine& shooter, const char* victimName)
{
    // Enough bursts to outlast a new player's protection.
    for (int burst = 0; burst < 16; ++burst) {
        shooter.run(
            [victimName] { standBefore(geo_Raised(characterNamed(victimName)->pose.position, kFixedHalf), 4); });
        match.wait(700);
        shooter.run([](Scenario& game) { game.buttonDown(); });
        match.wait(400);
        shooter.run([](Scenario& game) { game.buttonUp(); });
        if (match.waitUntil(
                shooter, [victimName] { return isDead(victimName); }, 500))
            return true;
    }
    return false;
}

// Waits for the death first: the player's own machine may not have heard of it yet, and isAlive
// would then be true at once.
bool respawn(Match& match, Machine& player)
{
    const auto isAlive = [] { return !ownCharacter().has(ObjectFlag::Dead); };
    if (!match.waitUntil([&] { return !player.run(isAlive); }))
        return false;
    player.run([](Scenario& game) { game.press(VirtualKey::Space); });
    return match.waitUntil(player, isAlive);
}

// The key is pressed on its own before the text, and the carriage return ends the line. The wait
// gives it time to reach the other machines.
void typeLine(Match& match, Machine& typist, int key, std::string_view line)
{
    typist.run([key, text = FixedText<64>(line)](Scenario& game) {
        game.press(key);
        game.type(std::string(text.view()) + "\r");
    });
    match.wait(1500);
}
