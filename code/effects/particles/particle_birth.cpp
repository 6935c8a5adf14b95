/*
 * Makes one new particle in a system's next free slot. ptclsys_EmitParticle runs the steps in
 * order: look, life and roll, place and velocity, then what is taken over from a parent particle,
 * and last the plan for a child system. Later steps read or replace what earlier ones wrote, so
 * the order matters. Chance comes from rand_Next, mostly through ptcl_RandomUnit and ptcl_Vary,
 * and both direction functions keep their turn in the system's lastAzimuth.
 */
#include "effects/particles/particle_birth.h"

#include "core/base/random.h"
#include "effects/particles/particle_render.h"

#include <cmath>

using platform::Mat4;
using platform::Vec3;

namespace {

constexpr float kFullTurn = 360 * kRadiansPerDegree;
constexpr std::uint32_t kAlphaBits = 0xFF000000;
constexpr float Vec3::*kAxes[] = {&Vec3::x, &Vec3::y, &Vec3::z};

// Cones of directions, in degrees off the axis: every way, and only square to it.
constexpr float kAllRound = 360;
constexpr float kSquare = 90;

float randomBetween(float low, float high)
{
    return low + (high - low) * ptcl_RandomUnit();
}

// With SignedRotations the answer is 1 and no number is drawn; without it the lowest random bit
// decides. The box and ring shapes ask here too, so the flag also affects where particles start.
float randomSign(const ParticleSystem& system)
{
    return system.has(ParticleFlag::SignedRotations) || rand_Next() & 1 ? 1 : -1;
}

Vec3 directionInCone(Vec3 axis, float polarDegrees, float azimuth)
{
    const float polar = polarDegrees * kRadiansPerDegree;
    const Vec3 local{std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
    const Vec3 unit = normalize(axis);
    // The comparison is negated so that a NaN length lands here too, along with one well below 1.
    // An axis that points straight up needs no turning.
    if (!(dot(unit, unit) >= 0.99f) || unit.y == 1)
        return local;
    return transformNormal(local, ptcl_FrameAround(unit));
}

// One axis, chosen by chance, is kept out of the hollow, while the other two range over the full
// size. With size 10, skip 4 and a start of 0, that axis first moves to 2 or -2 and then up to 3
// further out, so it ends 2 to 5 from the centre.
void moveIntoBox(const ParticleSystem& system, Vec3& position)
{
    const Vec3 size = system.definition.emitShapeSize;
    const Vec3 skip = system.definition.emitShapeSkip;
    const auto face = kAxes[rand_Next() % 3];
    position.*face += randomSign(system) * skip.*face / 2;
    for (const auto axis : kAxes) {
        if (axis == face)
            position.*axis += (position.*axis > 0 ? 1 : -1) * randomBetween(0, size.*axis - skip.*axis) / 2;
        else
            position.*axis = ptcl_Vary(position.*axis, size.*axis / 2);
    }
}

// From the emitter.
Vec3 placeInShape(ParticleSystem& system, Vec3 direction)
{
    const ParticleDef& definition = system.definition;
    const auto reach = [&definition](float Vec3::*axis) {
        return randomBetween(definition.emitShapeSkip.*axis, definition.emitShapeSize.*axis);
    };
    Vec3 position{0, definition.yOffset, 0};
    if (definition.emitShape == EmitShape::Box) {
        moveIntoBox(system, position);
    } else if (definition.emitShape == EmitShape::Ellipsoid) {
        const Vec3 outwards = ptclsys_RandomEmitDirection(system, direction, kAllRound, 0);
        for (const auto axis : kAxes)
            position.*axis += outwards.*axis * reach(axis);
    } else if (definition.emitShape == EmitShape::Ring) {
        // Both limits are 90 degrees, so the direction lies square to the axis. Its x and z are
        // used, and the height is drawn separately.
        const Vec3 outwards = ptclsys_RandomEmitDirection(system, direction, kSquare, kSquare);
        position.x += outwards.x * reach(&Vec3::x);
        position.z += outwards.z * reach(&Vec3::z);
        const float height = reach(&Vec3::y);
        position.y += height * randomSign(system);
    }
    return position;
}

Flags<ParticleTrait> traitsOf(const ParticleDefGraphic& graphic)
{
    Flags<ParticleTrait> traits;
    traits.set(ParticleTrait::AlphaTable, graphic.alphaFunc.table);
    traits.set(ParticleTrait::RedTable, graphic.redFunc.table);
    traits.set(ParticleTrait::GreenTable, graphic.greenFunc.table);
    traits.set(ParticleTrait::BlueTable, graphic.blueFunc.table);
    traits.set(ParticleTrait::ScaleTable, graphic.scaleFunc.table);
    traits.set(ParticleTrait::Flips, graphic.flipFrames > 1);
    traits.set(ParticleTrait::Bump, ptcl_IsBump(graphic.blend));
    return traits;
}

// A definition without graphics gets the first slot, which has no picture: its particles fly unseen.
void chooseLook(const ParticleDef& definition, ParticleRecord& particle)
{
    const ParticleDefGraphic& graphic = definition.graphics[rand_Next() % std::max(definition.graphicCount, 1)];
    particle.graphic = &graphic;
    particle.traits = traitsOf(graphic);
    particle.scale = ptcl_Vary(graphic.scale, graphic.scaleAdjust);
    // The alpha is joined by OR, so it shows as given when the colour's top byte is zero. An alpha
    // of 1 gives 255.
    particle.color = graphic.colors[rand_Next() & 3] | std::uint32_t(math_FloatToInt(graphic.alpha * 255)) << 24;
}

void chooseLifeAndRoll(const ParticleSystem& system, float preAge, ParticleRecord& particle)
{
    const ParticleDef& definition = system.definition;
    const float life = ptcl_Vary(definition.age, definition.ageAdjust);
    particle.roll = definition.orientation.z + ptcl_RandomUnit() * definition.orientationAdjust.z;
    particle.rollSpeed = ptclsys_VarySpin(system, definition.rollSpeed, definition.rollSpeedAdjust);
    // The rate comes from the whole life, before the age at birth is taken off, so that the curves
    // end with the particle. A life of 4 born at age 1 gives 64 entries a second, 3 seconds left
    // and a start at entry 64; 64 + 3 * 64 is 256.
    particle.tableRate = kCurveSize / life;
    particle.life = life - preAge;
    particle.tableIndex = preAge * particle.tableRate;
}

void launch(ParticleSystem& system, const ParticleBirth& birth, ParticleRecord& particle)
{
    const ParticleDef& definition = system.definition;
    particle.position = birth.origin + placeInShape(system, birth.direction);
    const auto chooseDirection = birth.distributed ? ptclsys_DistributedEmitDirection : ptclsys_RandomEmitDirection;
    particle.velocity = chooseDirection(system, birth.direction, definition.spread, definition.spreadSkip);
    particle.velocity *= ptcl_Vary(definition.speed, definition.speedAdjust);
}

void inherit(const ParticleSystem& system, const ParticleRecord& parent, ParticleRecord& particle)
{
    if (system.has(ParticleFlag::UseParentScale))
        particle.scale = ptcl_CurrentScale(parent);
    // A mask of the bits that come from the parent. With UseParentAlpha alone it is 0xFF000000,
    // and the particle keeps its own red, green and blue.
    const std::uint32_t taken = (system.has(ParticleFlag::UseParentAlpha) ? kAlphaBits : 0) |
                                (system.has(ParticleFlag::UseParentColor) ? ~kAlphaBits : 0);
    particle.color = (particle.color & ~taken) | (ptcl_CurrentColor(parent, system.lightColor) & taken);
    if (system.has(ParticleFlag::UseParentRotations))
        particle.roll = parent.roll;
}

ChildBlock planChildEmission(const ParticleSystem& system, const ParticleRecord& particle)
{
    const ParticleDef& child = system.child->definition;
    const float rate = ptcl_Vary(child.emitRate, child.emitRateAdjust);
    const float duration = ptcl_Vary(child.emitDuration, child.emitDurationAdjust);
    // The wait is the life left after the age at birth, so the burst falls due when the particle
    // dies.
    if (system.has(ParticleFlag::OnMyDeath))
        return {particle.life, ptcl_EmissionInterval(rate), child.emitBurst};
    return {child.emitDelay, ptcl_EmissionInterval(rate), math_FloatToInt(duration * rate)};
}

} // namespace

bool ptclsys_EmitParticle(ParticleSystem& system, const ParticleBirth& birth)
{
    if (system.live >= system.capacity)
        return false;
    // The slot may hold an old record, so it is cleared first. It does not count as live until the
    // end.
    ParticleRecord& particle = system.particles[system.live] = {};
    chooseLook(system.definition, particle);
    chooseLifeAndRoll(system, birth.preAge, particle);
    launch(system, birth, particle);
    particle.serial = system.serial++;
    if (birth.parentSystem)
        inherit(system, birth.parentSystem->particles[birth.parentIndex], particle);
    if (system.child)
        system.childBlocks[system.live] = planChildEmission(system, particle);
    // A particle whose life ends within the window is dropped by not raising live, and the next
    // birth overwrites its slot. Its serial stays used up. A negative life passes this test.
    if (particle.life >= 0 && particle.life <= birth.discardWindow)
        return false;
    ++system.live;
    system.bounds.include(particle.position);
    return true;
}

Vec3 ptclsys_RandomEmitDirection(ParticleSystem& system, Vec3 axis, float spread, float spreadSkip)
{
    const float polar = randomBetween(spreadSkip, spread);
    system.lastAzimuth = ptcl_RandomUnit() * kFullTurn;
    return directionInCone(axis, polar, system.lastAzimuth);
}

Vec3 ptclsys_DistributedEmitDirection(ParticleSystem& system, Vec3 axis, float spread, float spreadSkip)
{
    const float polar = randomBetween(spreadSkip, spread);
    rand_Next(); // Both kinds of direction take the same from the generator.
    // Goes on from the azimuth stored before: a burst of 8 turns 45 degrees each time.
    system.lastAzimuth += kFullTurn / float(system.definition.emitBurst);
    return directionInCone(axis, polar, system.lastAzimuth);
}

Mat4 ptcl_FrameAround(Vec3 axis)
{
    // An axis along z would be parallel to the usual reference and give a zero cross product, so
    // -y is used there.
    return ptcl_FrameAround(axis, std::abs(axis.z) == 1 ? Vec3{0, -1, 0} : Vec3{0, 0, 1});
}

Mat4 ptcl_FrameAround(Vec3 axis, Vec3 reference)
{
    const Vec3 side = normalize(cross(axis, reference));
    Mat4 frame = Mat4::identity();
    frame.setRow(0, side);
    frame.setRow(1, axis);
    frame.setRow(2, normalize(cross(side, axis)));
    return frame;
}

float ptcl_RandomUnit()
{
    constexpr int kSteps = 1023;
    return float(rand_Next() & kSteps) / kSteps;
}

float ptcl_Vary(float value, float adjust)
{
    return value + (2 * ptcl_RandomUnit() - 1) * adjust;
}

float ptclsys_VarySpin(const ParticleSystem& system, float speed, float adjust)
{
    // The sign is applied before the variation: speed 10 with adjust 2 gives 8 to 12 or -12 to -8.
    return ptcl_Vary(randomSign(system) * speed, adjust);
}
