#pragma once

// The stack of drawing frames. Model drawing takes no options with its calls: it looks at the top frame, so whoever
// wants a model drawn differently pushes a changed copy of that frame, draws, and pops it again.

#include "platform/float_math.h"

#include <array>
#include <cstdint>

class GMaterial;
struct WorldObject;

// Bits of a part's flag word that the frames' masks test.
constexpr std::uint32_t kPartOnlyOnRequest = 0x10000;
constexpr std::uint32_t kPartNoProjectedLight = 0x20000;
constexpr std::uint32_t kPartNotMirrored = 0x40000;
constexpr std::uint32_t kPartFarMirrorFade = 0x80000;

struct DrawStateFrame {
    bool useVariants = true;

    // The first of these that is set chooses a part's material, after clipWithMatrix; with none the device keeps its
    // own.
    bool bindPassMaterial = true;
    bool bindPartMaterial = false;
    GMaterial* overrideMaterial = nullptr;

    bool applyAlphaRef = true;
    bool applyTexCoordAnim = true;
    bool applyLightMaterial = true;

    std::uint32_t excludeMask = kPartOnlyOnRequest; // A part with any of these bits is skipped
    std::uint32_t requireMask = 0;                  // And so is one without all of these

    bool baseVertices = false; // No per-pass vertex sets
    bool drawAtOnce = false;   // No sorting through the draw queue

    // Cuts away whatever the matrix takes from camera space to a stage-1 coordinate u below one half.
    bool clipWithMatrix = false;
    platform::Mat4 clipMatrix;
};

// Draws what a model's mirrors show besides the model itself.
struct ModelDrawHook {
    void (*draw)(WorldObject* object, int argument) = nullptr;
    WorldObject* object = nullptr;
    int argument = 0;
};

constexpr int kPartVariantSelectors = 16;

// Draw hooks write these before they submit a model; each picks one variant of the parts that name it.
extern std::array<int, kPartVariantSelectors> gsys_PartVariants;
extern ModelDrawHook gsys_ModelDrawHook;

DrawStateFrame& gsys_CurrentFrame();
void gsys_ResetStateStack();

// Pushes an unchanged copy and returns it. A full stack stays as it is, and so does the matching pop leave it.
DrawStateFrame& gsys_PushFrame();

// For passes that lay something over a drawn model: parts bind no material and set no state of their own.
void gsys_PushState();

// Draws from the base vertices.
void gsys_PushStateMarked();

// Clips with the matrix, from the base vertices and in model order. Ends with gsys_PopMatrix.
void gsys_PushMatrix(const platform::Mat4& matrix);

// The base frame is never popped.
void gsys_PopState();
void gsys_PopMatrix();

void gsys_ClearPartVariants();
void gsys_SetModelDrawParams(void (*hook)(WorldObject*, int), WorldObject* object, int argument);
