/*
 * Tests built on this fixture write definitions with define(), load them with start(), create
 * effects with spawn() and move time on with run() before they read particles or draw. The manager
 * is global and exists from start() until the destructor, so nothing else here that uses it may
 * come before start().
 */
#pragma once

// The particle manager as a mission starts it, and a camera to look at what it draws.

#include "core/files/scramble.h"
#include "core/settings/switches.h"
#include "effects/particles/particle_manager.h"
#include "graphics/viewport.h"
#include "render/environment/env_transitions.h"
#include "render/view_volume.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"
#include "tests/support/world_fixture.h"
#include "world/stock_effects.h"

#include <utility>

class ParticleTest : public WorldTest {
protected:
    static constexpr int kWidth = 240, kHeight = 240;

    ParticleTest()
    {
        env_State.sun.output = env_State.ground.output = 0xC0C0C0;
        env_State.viewDistance.current = units(1000);
    }

    // Effects go while their manager still exists. The graphics member outlives this body, so the
    // manager is deleted before the graphics system.
    ~ParticleTest() override
    {
        ptcl_RemoveAllEffects();
        delete std::exchange(ptcl_State.manager, nullptr);
        ptcl_StockEffects = {};
        main_Switches = {};
    }

    static ParticleManager& manager() { return *ptcl_State.manager; }

    static void start(std::string_view definitions = {})
    {
        // The file is written even when empty, and before ptcl_Init, which reads the definitions.
        writeFile("ptl/test.ptl", definitions);
        ptcl_Init(kDefinitionKey);
        ptcl_RestoreDeviceObjects();
    }

    // A particle definition, and an effect of just that one whose name has "fx_" in front.
    static std::string define(std::string_view id, std::string_view statements)
    {
        return str_Format("[particledef]\n{ id = %s; %s }\n[effectdef]\n{ id = fx_%s; pdefs = %s; }\n", id, statements,
                          id, id);
    }

    // Nothing is checked: the name must come from define() and the effect must start, or a null
    // pointer is followed.
    static ParticleSystem& spawn(std::string_view id, FixedVec3 position = {}, FixedVec3 direction = {})
    {
        return *ptcl_SpawnEffectByName(nullptr, &direction, position, "fx_" + std::string(id))->systems.front();
    }

    static void run(double seconds)
    {
        // Adding 0.5 rounds to the nearest whole number of ticks.
        for (int pump = 0; pump < int(seconds * 1000 / kPumpMilliseconds + 0.5); ++pump)
            ptcl_Tick();
    }

    // Looks along the game's x axis, with 60 degrees of view.
    Frame draw(const PosAngles& eye, std::uint32_t background)
    {
        return graphics.draw(
            [&] {
                view_Setup(view_Volume, {eye, kWidth, kHeight, {0, 0, kWidth - 1, kHeight - 1}, units(60)});
                gsys_SetCamera(view_Volume.viewMatrix, 60);
                gsys_SetFog(500, 1000, SceneFog::Linear);
                ptcl_Render();
            },
            background);
    }

    GraphicsSystem graphics{kWidth, kHeight};
};
