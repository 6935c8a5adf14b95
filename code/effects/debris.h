#pragma once

// The pieces that fly off wrecks and gunships. Whoever launches a piece may give it a way of moving of its own.

#include "audio/global_sets.h"
#include "core/base/fixed_matrix.h"
#include "world/stock_effects.h"

#include <span>

struct EffectInstance;
struct ModelObject;
struct WorldObject;

struct DebrisType {
    std::string_view name;
    float speed;     // Units a pump.
    float drift;     // How much the direction of the blow counts.
    float leastSpin; // Degrees a pump.
    float mostSpin;
    float chance;
    int bounces;
    float restitution;
    std::optional<StockEffectName> trail;
    std::optional<StockEffectName> bounceEffect;
    std::optional<GlobalSetName> bounceSound;
    std::optional<StockEffectName> waterEffect;
    std::optional<GlobalSetName> waterSound;
    std::optional<StockEffectName> landingEffect;
    bool rests; // It stays on the ground instead of vanishing.
};

struct DebrisPiece {
    ModelObject* model = nullptr; // Null in a free slot.
    PosAngles pose;
    FixedVec3 velocity;
    Angle headingSpin = 0;
    Angle pitchSpin = 0;
    Angle rollSpin = 0;
    FixedMatrix matrix;
    int node = 0;
    int bouncesLeft = 0;
    int bouncesAtLaunch = 0;
    bool rests = false;
    std::uint32_t hiddenNodes = 0;
    Fixed radius = 0;
    EffectInstance* trail = nullptr;
    const DebrisType* type = nullptr;
    void (*update)(DebrisPiece& piece) = nullptr;
    void (*draw)(const DebrisPiece& piece, int detailLevel) = nullptr; // By default the nodes not hidden, at the pose.
};

void debris_Reset();

// 0 for an unknown name.
int debris_FindType(std::string_view name);
const DebrisType& debris_GetType(int index);

std::span<DebrisPiece> debris_Pieces();

// An empty piece, in place of the oldest.
DebrisPiece& debris_AllocPiece();

// One node of a model, which tumbles and falls until it meets the ground.
void debris_Spawn(ModelObject& model, int node, const FixedVec3& velocity, const PosAngles& pose);

Angle debris_RandomAngle(float leastDegrees, float mostDegrees);

// Where the model's nth point of that name, counting from 0, is in the world.
std::optional<FixedVec3> debris_GetAttachPoint(WorldObject& object, const ModelObject& model, std::string_view name,
                                               int n);

void debris_TickAll();
void debris_CollectVisible();
void debris_DrawAll();
