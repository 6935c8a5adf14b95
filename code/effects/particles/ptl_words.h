/*
 * Ties the words of the text format to the enum values and members they stand for. The writer
 * walks the flag, move and modifier tables from top to bottom, so their order here is the order of
 * the words in a written file. A flag, move or modifier without a row is left out of that file
 * without any sign of it.
 */
#pragma once

// The words that the reader and the writer of ".ptl" files share.

#include "effects/particles/particle_defs.h"

template <typename Value>
struct PtlWord {
    std::string_view name;
    Value value;
};

// The spelling is part of the file format, so even odd ones such as "CONTROLEDALLIGNMENT" must
// stay as they are.
inline constexpr PtlWord<ParticleFlag> kPtlFlagWords[] = {
    {"NOVISNOUPDATE", ParticleFlag::NoVisNoUpdate},
    {"INITIALYCLIP", ParticleFlag::InitialYClip},
    {"NEVERAGE", ParticleFlag::NeverAge},
    {"TOPALIGN", ParticleFlag::TopAlign},
    {"ONMYDEATH", ParticleFlag::OnMyDeath},
    {"USEPARENTSCALE", ParticleFlag::UseParentScale},
    {"USEPARENTCOLOR", ParticleFlag::UseParentColor},
    {"USEPARENTALPHA", ParticleFlag::UseParentAlpha},
    {"YAWANDPITCH", ParticleFlag::YawAndPitch},
    {"HAZE", ParticleFlag::Haze},
    {"GLOBALWIND", ParticleFlag::GlobalWind},
    {"FOCALWIND", ParticleFlag::FocalWind},
    {"FOCALWINDFORCEAGING", ParticleFlag::FocalWindForceAging},
    {"COLLIDEBOUNCE", ParticleFlag::CollideBounce},
    {"COLLIDESLIDE", ParticleFlag::CollideSlide},
    {"COLLIDEKILL", ParticleFlag::CollideKill},
    {"EMITVECTOR", ParticleFlag::EmitVector},
    {"POSITIONINTERPOLATE", ParticleFlag::PositionInterpolate},
    {"FOREVEREMIT", ParticleFlag::ForeverEmit},
    {"POSITIONRELATIVE", ParticleFlag::PositionRelative},
    {"USEPARENTROTATIONS", ParticleFlag::UseParentRotations},
    {"GFXFLIPRAND", ParticleFlag::GfxFlipRand},
    {"CONTROLEDALLIGNMENT", ParticleFlag::ControlledAlignment},
    {"SIGNEDROTATIONS", ParticleFlag::SignedRotations},
    {"ONEFRAME", ParticleFlag::OneFrame},
    {"BURSTDISTRIBUTE", ParticleFlag::BurstDistribute},
    {"AMBIENTCOLOR", ParticleFlag::AmbientColor},
};

inline constexpr PtlWord<ParticleMove> kPtlMoveWords[] = {
    {"NORMAL", ParticleMove::Normal}, {"GRAVITATE", ParticleMove::Gravitate}, {"WANDER", ParticleMove::Wander},
    {"BUBBLE", ParticleMove::Bubble}, {"ORBIT", ParticleMove::Orbit},
};

// These follow a function's name and are parted by blanks, as in "fade invert reverse".
inline constexpr PtlWord<CurveModifier> kPtlModifierWords[] = {
    {"invert", CurveModifier::Invert},
    {"reverse", CurveModifier::Reverse},
};

// A name comes before those that it contains.
inline constexpr PtlWord<ParticleBlend> kPtlBlendWords[] = {
    {"bumpadd", ParticleBlend::BumpAdd}, {"mod2x", ParticleBlend::Mod2x}, {"additive", ParticleBlend::Additive},
    {"premult", ParticleBlend::Premult}, {"bump", ParticleBlend::Bump},   {"mod", ParticleBlend::Mod},
    {"blend", ParticleBlend::Blend},
};

// Each key goes with a pointer to a member, so one loop over this table serves the look of a
// definition and that of a graphic.
inline constexpr PtlWord<TableFuncRef ParticleLook::*> kPtlLookFunctions[] = {
    {"scale_func", &ParticleLook::scaleFunc}, {"alpha_func", &ParticleLook::alphaFunc},
    {"red_func", &ParticleLook::redFunc},     {"green_func", &ParticleLook::greenFunc},
    {"blue_func", &ParticleLook::blueFunc},
};

// 32 lines of 8 entries make 256 values, and the writer indexes a table with line * 8 + entry. The
// product must not exceed the size of that array.
constexpr int kPtlTableLines = 32;
constexpr int kPtlTableLineEntries = 8;
