#pragma once

// What the floors below the game ask of it: the cinematics that the world steps and whose camera it hears through, the
// HUD and command map that follow its objects, the markers drawn on the screen and the teammates' blips, the voice
// whose speaker moves his mouth, the player's commands, held or played back, and the mission's rooms, scripts,
// triggers, dialogue and loading screen, and a tracing hook. The game fills these in at start-up; a call before that is
// a fault of the start-up order.

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "core/input/command_id.h"
#include "core/input/mouse.h"
#include "world/zone_ref.h"

#include <cassert>
#include <cstdint>
#include <string_view>

enum class VolumeFlag : std::uint32_t;
struct DialogPlay;
struct WorldObject;

struct GameLink {
    void (*updateCinematic)() = nullptr;
    bool (*cinematicPlaying)() = nullptr;
    PosAngles (*cinematicCamera)() = nullptr;
    // Whether a cinematic has the camera now.
    bool (*cinematicHasCamera)() = nullptr;

    // The command map and the HUD's map let go of an object that leaves the world.
    void (*untrackObject)(const WorldObject& object) = nullptr;
    void (*selectMapObject)(WorldObject* object) = nullptr;
    const WorldObject* (*selectedMapObject)() = nullptr;
    // The HUD's map follows a round in flight.
    void (*trackObject)(const WorldObject& object) = nullptr;
    void (*setHudDetail)(int level) = nullptr;

    // In the HUD's projection; false or 0 when nothing of it is on the screen.
    bool (*drawWorldLine)(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range) = nullptr;
    bool (*drawWorldArrow)(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range) = nullptr;
    int (*drawWorldCircle)(const FixedVec3& centre, Fixed radius, std::uint32_t colour, int range) = nullptr;

    // Sets the control registers that depend on an object's place and on its turret, before its model is drawn.
    void (*selectLightSlot)(const WorldObject& object) = nullptr;
    // A tracing hook, handed an object and a block of what is known of it; it records nothing.
    void (*traceObject)(const WorldObject& object, void* block) = nullptr;
    // Whose mouth moves with the mission's voice; null while none plays.
    const WorldObject* (*voiceSpeaker)() = nullptr;

    // Whether the key, a mouse button or the joystick input bound to the command is held.
    bool (*commandHeld)(CommandId id) = nullptr;
    // Offers a button or wheel event to the commands bound to the mouse. True when one took it.
    bool (*queueMouseEvent)(MouseEvent event) = nullptr;
    // Whether a recording of the player's commands is playing back.
    bool (*playingBack)() = nullptr;
    void (*takeScreenshot)() = nullptr;

    // Handles every waiting message of the window. True as soon as it meets the quit message.
    bool (*pumpWindowMessages)() = nullptr;
    // Draws the loading screen again at the percentage it shows.
    void (*redrawLoadingScreen)() = nullptr;

    // Every 16 pumps on the host: a quarter of the trigger events.
    void (*updateTriggers)() = nullptr;
    // After a won mission.
    void (*startEpilogue)() = nullptr;
    // The mission's dialogue: loaded with the sound library of the same name (false leaves none), told how often it is
    // updated and who plays and shows its lines, queued by name (false for an unknown name or a full queue), its ended
    // lines unloaded, then freed.
    bool (*loadDialogue)(std::string_view fileName) = nullptr;
    void (*setDialogueRate)(int updatesPerSecond) = nullptr;
    void (*setDialoguePlayer)(bool (*start)(DialogPlay& play)) = nullptr;
    void (*setDialogueText)(void (*showText)(std::string_view text)) = nullptr;
    bool (*queueDialogue)(std::string_view name) = nullptr;
    void (*serviceDialogue)() = nullptr;
    void (*freeDialogue)() = nullptr;
    // Forgets the dialogue that is queued and what has been said.
    void (*clearDialogue)() = nullptr;
    // For a client: starts at once the line that the host reports, in that voice if the library has it.
    void (*playDialogueLine)(int voice, std::string_view name, int line) = nullptr;

    // The blips of teammates on the HUD. An index that names no character is dropped, and so is a new blip when the
    // table is full; the radius is the teammate's on the screen, in 16.16 pixels, while he is drawn.
    void (*clearBlips)() = nullptr;
    void (*setBlipFromPlayer)(int character, int kind, std::uint8_t flags) = nullptr;
    void (*setBlipFromMessage)(int character, int kind, std::uint8_t flags, const PosAngles& pose) = nullptr;
    void (*setBlipRadius)(int character, std::int32_t value) = nullptr;

    // The flags of a building's room.
    Flags<VolumeFlag> (*zoneFlags)(ZoneRef zone) = nullptr;
    // Draws the landscape around the world's origin into one face, 0 to 5, of the environment cube.
    void (*drawEnvironmentFace)(int face) = nullptr;
    // The mission's scripts: compiled and run once as the level's environment starts, run every pump, freed with the
    // terrain.
    void (*loadScripts)() = nullptr;
    void (*tickScripts)() = nullptr;
    void (*freeScripts)() = nullptr;
};

extern GameLink gamelink_Calls;

inline const GameLink& gamelink_Game()
{
    assert(gamelink_Calls.updateCinematic && "the game fills in its calls at start-up");
    return gamelink_Calls;
}
