/*
 * Turns short definition texts into loaded tables through the game's own loaders, then fires and
 * steps rounds over flat ground at height 10. Ammunition has to be loaded before a weapon that
 * names it and before a shot that uses it. Rounds advance when a test calls fly, not by
 * themselves.
 */
#pragma once

// An empty world with definitions of the test's own.

#include "tests/support/game_files.h"
#include "tests/support/test_terrain.h"
#include "tests/support/world_fixture.h"
#include "weapons/ammodef.h"
#include "weapons/blasts.h"
#include "weapons/powerup.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/session.h"

#include <algorithm>
#include <cmath>
#include <string>

class Armoury : public WorldTest {
protected:
    // Runs before the ground and the world's arrays go, so the rounds are cleared while both still
    // exist.
    ~Armoury() override
    {
        rounds_Clear();
        powerup_FreeDefs();
        ammodef_Free();
    }

    // In these texts a '|' ends a line. Ammunition follows a first record of 62 units a second, one unit a pump.
    static void loadAmmo(const std::string& text)
    {
        write("ammo.def", "ammo FIRST|velocity 62|max_age 10|bullet_mass 1|end|" + text);
        ammodef_Load("ammo.def");
    }

    static int loadWeapons(const std::string& text)
    {
        write("weapon.def", text);
        weapon_InitTable();
        return weapon_LoadDefs("weapon.def");
    }

    static void loadPowerUps(const std::string& text)
    {
        write("powerup.def", text);
        powerup_AllocDefs("powerup.def");
    }

    // Along +x.
    static WorldObject& fire(std::string_view ammunition, FixedVec3 from, WorldObject* owner = nullptr,
                             double pitch = 0)
    {
        // A name that is not found gives index 0, so a misspelt one fires the FIRST record.
        return *rounds_Spawn({from, 0, angle_FromDegrees(pitch)}, owner, ammodef_FindByName(ammunition));
    }

    static void fly(int pumps)
    {
        // Impacts are handled right after the move of the same pump, so a hit has taken effect
        // when fly returns.
        for (int pump = 0; pump < pumps; ++pump) {
            rounds_UpdateAll();
            rounds_ProcessImpacts();
        }
    }

    static int inFlight() { return int(std::ranges::count(rounds_GetTable(), true, &WorldObject::inList)); }

    const TestTerrain ground{10};

private:
    static void write(std::string_view name, std::string text)
    {
        std::ranges::replace(text, '|', '\n');
        writePackedText(name, text + "\n");
    }
};
