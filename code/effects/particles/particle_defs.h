#pragma once

// What the ".ptl" files define: kinds of particle system, effects made of several of those, and the curves that values
// follow over a particle's life. Names are turned into pointers once every file has been read.
//
// Lengths are world units on the device's axes (y is up), times are seconds and angles degrees.

#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "platform/float_math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EffectInstance;
struct ParticleGraphic;
struct ParticleManager;
struct ParticleSystemType;
struct SoundSet;

constexpr int kCurveSize = 256;
constexpr int kMaxParticleGraphics = 4;
constexpr int kMaxFlipFrames = 16;
constexpr int kMaxCollideSounds = 20;
constexpr int kMaxEffectParticleDefs = 32;

using ParticleId = FixedText<64>;
using ParticlePath = FixedText<260>;
using Curve = std::array<std::uint8_t, kCurveSize>;

enum class ParticleFlag : std::uint32_t {
    NoVisNoUpdate = 0x1, // Stands still while it cannot be seen.
    InitialYClip = 0x2,  // A particle dies below the emitter's height.
    NeverAge = 0x4,
    TopAlign = 0x8,   // The quad points along its motion.
    OnMyDeath = 0x10, // The child emits once, where a particle dies.
    UseParentScale = 0x20,
    UseParentColor = 0x40,
    UseParentAlpha = 0x80,
    YawAndPitch = 0x100, // The quad lies in the world and does not face the camera.
    Haze = 0x200,
    GlobalWind = 0x400,
    FocalWind = 0x800, // Rotor wash.
    FocalWindForceAging = 0x1000,
    CollideBounce = 0x2000,
    CollideSlide = 0x4000,
    CollideKill = 0x8000,
    EmitVector = 0x10000, // Emits along the effect's direction, not upwards.
    PositionInterpolate = 0x20000,
    ForeverEmit = 0x40000,
    PositionRelative = 0x80000, // The particles travel with the emitter.
    UseParentRotations = 0x100000,
    GfxFlipRand = 0x200000,
    ControlledAlignment = 0x400000,
    SignedRotations = 0x800000,
    OneFrame = 0x1000000,
    BurstDistribute = 0x2000000, // A burst leaves as an even ring.
    AmbientColor = 0x4000000,    // Takes the colour of the daylight.
};
using ParticleFlags = Flags<ParticleFlag>;
constexpr ParticleFlags kAllParticleFlags{0x7FFFFFFu};

enum class ParticleMove : std::uint32_t { Normal = 0x1, Gravitate = 0x2, Orbit = 0x4, Wander = 0x8, Bubble = 0x10 };
using ParticleMoves = Flags<ParticleMove>;

enum class ParticleBlend { Blend, Additive, Premult, Bump, Mod, Mod2x, BumpAdd };

constexpr bool ptcl_IsBump(ParticleBlend blend)
{
    return blend == ParticleBlend::Bump || blend == ParticleBlend::BumpAdd;
}

// Any other number is a point too.
enum class EmitShape { Point = 0, Box = 1, Ellipsoid = 2, Ring = 3 };

enum class CurveModifier : std::uint32_t { Invert = 1, Reverse = 2 };
using CurveModifiers = Flags<CurveModifier>;

struct TableFuncRef {
    ParticleId name; // Empty for none.
    CurveModifiers modifiers;
    const Curve* table = nullptr; // With the modifiers applied.
};

// A definition has these, and each of its graphics a copy to change.
struct ParticleLook {
    static constexpr std::uint32_t kUnsetColor = 0xFFFFFFFF;

    float scale = 1; // The quad's width.
    float scaleAdjust = 0;
    float alpha = 1;
    std::array<std::uint32_t, 4> colors{kUnsetColor, kUnsetColor, kUnsetColor, kUnsetColor};
    TableFuncRef scaleFunc;
    TableFuncRef alphaFunc;
    TableFuncRef redFunc;
    TableFuncRef greenFunc;
    TableFuncRef blueFunc;
};

struct ParticleDefGraphic : ParticleLook {
    ParticlePath picture;
    FixedText<64> blendName;
    ParticleBlend blend = ParticleBlend::Blend;
    int flipFrames = 1; // From 1 to kMaxFlipFrames.
    int flipRate = 8;   // A quarter of the frames shown each second.
    std::array<ParticleGraphic*, kMaxFlipFrames> frames{};
};

// An "adjust" is the most by which chance changes the value before it.
struct ParticleDefData {
    ParticleId id;
    ParticleId childId; // Each particle is an emitter of that definition.
    bool hasChild = false;
    ParticleFlags flags;
    ParticleMoves move = ParticleMove::Normal;
    float lod = 0;

    ParticleLook look;
    std::array<ParticleDefGraphic, kMaxParticleGraphics> graphics;
    int graphicCount = 1;
    float bumpScale = 0;

    float emitDuration = 10;
    float emitDurationAdjust = 0;
    float emitRate = 2;
    float emitRateAdjust = 0;
    TableFuncRef emitRateFunc;
    float emitDelay = 0;
    int emitBurst = 1;
    int emitMaxOverride = 0;
    EmitShape emitShape = EmitShape::Point;
    platform::Vec3 emitShapeSize;
    platform::Vec3 emitShapeSkip; // The hollow inside the shape.
    float yOffset = 0;
    float zOffset = 0; // Towards the camera.
    float age = 3;
    float ageAdjust = 0;

    platform::Vec3 orientation; // Yaw, pitch and roll.
    platform::Vec3 orientationAdjust;
    float yawSpeed = 0;
    float yawSpeedAdjust = 0;
    float pitchSpeed = 0;
    float pitchSpeedAdjust = 0;
    float rollSpeed = 0;
    float rollSpeedAdjust = 0;
    float orbitalSpeed = 0;
    float orbitalSpeedAdjust = 0;
    platform::Vec3 orbitalAxis;

    float spread = 10;
    float spreadSkip = 0;
    float speed = 0;
    float speedAdjust = 0;
    float elastic = 0;
    float gravity = 50; // Like the drag, in per cent; 100 is the earth's.
    platform::Vec3 gravityMask{1, 1, 1};
    float drag = 0;

    std::array<FixedText<32>, kMaxCollideSounds> collideSoundNames; // By surface.
    std::array<SoundSet*, kMaxCollideSounds> collideSounds{};
};

void particledef_SetDefaults(ParticleDefData& data);

struct ParticleDefinition {
    explicit ParticleDefinition(ParticleManager& manager) : manager(manager) {}
    virtual ~ParticleDefinition() = default;

    virtual std::string_view GetId() const = 0;
    virtual void SetId(std::string_view id) = 0;

    // Looks up all that the definition names; false when something is missing.
    virtual bool Resolve() = 0;
    virtual bool IsResolved() const = 0;

    void SetSourceFile(std::string_view name) { sourceFile = name; }
    std::string_view GetSourceFile() const { return sourceFile; }

    // Appends the definition as a block of a ".ptl" file.
    virtual void Write(std::string& file) const = 0;

    // The copy joins the manager's definitions, whether or not its id is taken.
    virtual ParticleDefinition& Clone(std::string_view newId) const = 0;
    virtual std::string_view ClassName() const = 0;

    ParticleManager& manager;
    ParticlePath sourceFile;
};

struct ParticleDef final : ParticleDefinition, ParticleDefData {
    ParticleDef(ParticleManager& manager, const ParticleDefData& data);

    std::string_view GetId() const override { return id; }
    void SetId(std::string_view newId) override { id = newId; }
    bool Resolve() override;
    bool IsResolved() const override { return (!hasChild || child) && tablesResolved && systemType; }
    void Write(std::string& file) const override;
    ParticleDef& Clone(std::string_view newId) const override;
    std::string_view ClassName() const override { return "ParticleDef"; }

    const ParticleSystemType* systemType; // Null when no type can run it.
    ParticleDef* child = nullptr;
    bool tablesResolved = false;
};

struct EffectDef final : ParticleDefinition {
    using ParticleDefinition::ParticleDefinition;

    std::string_view GetId() const override { return id; }
    void SetId(std::string_view newId) override { id = newId; }
    bool Resolve() override;
    bool IsResolved() const override { return resolved; }
    void Write(std::string& file) const override;
    EffectDef& Clone(std::string_view newId) const override;
    std::string_view ClassName() const override { return "EffectDef"; }

    // The ids of the definitions that were found, or else the names as given.
    std::vector<ParticleId> partIds() const;

    ParticleId id;
    bool resolved = false;
    std::vector<ParticleId> partNames;
    std::vector<ParticleDef*> parts;
};

struct TableDef final : ParticleDefinition {
    using ParticleDefinition::ParticleDefinition;

    std::string_view GetId() const override { return id; }
    void SetId(std::string_view newId) override { id = newId; }
    bool Resolve() override { return true; }
    bool IsResolved() const override { return true; }
    void Write(std::string& file) const override;
    TableDef& Clone(std::string_view newId) const override;
    std::string_view ClassName() const override { return "TableDef"; }

    ParticleId id;
    Curve table{};
    CurveModifiers modifiers; // Set on a table derived from the one of the same id.
};

// Ids are compared without regard to case.
EffectDef* ptclmgr_FindDef(const ParticleManager& manager, std::string_view id);
ParticleDef* ptclmgr_FindParticleDef(const ParticleManager& manager, std::string_view id);

// Derives the table with those modifiers when it is first asked for.
TableDef* ptclmgr_FindTable(ParticleManager& manager, std::string_view id, CurveModifiers modifiers);

bool ptclmgr_ResolveFuncRef(ParticleManager& manager, TableFuncRef& function);

// False when any definition stays unresolved.
bool ptclmgr_ResolveAll(ParticleManager& manager);

// With its systems, which are not started yet. Null for an unresolved definition.
std::unique_ptr<EffectInstance> effect_CreateInstance(EffectDef& definition);
