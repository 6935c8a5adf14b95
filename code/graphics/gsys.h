#pragma once

// The layer between the game and the graphics library: its start-up, the features that may be used, the few textures
// that are computed, and the drawing statistics.

#include "core/base/flags.h"
#include "graphics/brelk/caps.h"

class GMaterial;
class GTexture;

constexpr int kDefaultFarPlane = 1024;

enum class GraphicsOption : std::uint32_t {
    NoHardwareTransform = 0x1,
    NoVertexShaders = 0x2,
    NoPixelShaders = 0x4,
    NoIndexedBlending = 0x8,
};

constexpr Flags<GraphicsOption> kNoShaders{GraphicsOption::NoVertexShaders, GraphicsOption::NoPixelShaders};

// They last until the library destroys its objects.
struct ProceduralTextures {
    GMaterial* reflectRamp = nullptr; // Multiplies the frame by a grey that rises with u

    // Untextured, for reflective parts: the caller binds the maps. The dual ones are for parts with an extra map.
    GMaterial* reflectOpaque = nullptr;
    GMaterial* reflectAdditive = nullptr;
    GMaterial* dualReflectOpaque = nullptr;
    GMaterial* dualReflectAdditive = nullptr;

    // For the frames of gsys_PushMatrix: blend kinds 1 and 2.
    GMaterial* clipOpaque = nullptr;
    GMaterial* clipBlended = nullptr;

    // Alpha is u; red, green and blue are v to the powers 4, 16 and 64.
    GTexture* phong = nullptr;
};

// Model drawing adds to these with every draw call.
struct DrawCounters {
    int triangles = 0;
    int vertices = 0;
    int listDraws = 0;
    int stripDraws = 0;
};

struct DrawStats {
    int triangles = 0;
    int vertices = 0;
    int drawCalls = 0;
};

// The device's capabilities, less what the player has switched off. Feature tests read this copy.
extern GhwCaps gsys_Caps;
extern ProceduralTextures gsys_Procedural;
extern DrawCounters gsys_Counters;

void gsys_SetCapsMask(Flags<GraphicsOption> options);
void gsys_Init(int farPlane = kDefaultFarPlane);
void gsys_CreateProceduralTextures();

// Ends a frame's drawing: closes its statistics and empties the models' draw queue.
void gsys_ResetStats();

// These hide the draws between them from the frame's totals.
void gsys_SaveStats();
void gsys_RestoreStats();

// The draw calls are the previous frame's lists and this frame's strips.
DrawStats gsys_GetStats();

// Darkens the top left of the render target to three eighths.
void gsys_DrawScreenTint(int width, int height);

void gsys_DrawQueuedModels();
