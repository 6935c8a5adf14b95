/*
 * Turns the pilot's controls into one pump of flight. heli_FlightModel passes a Flight through
 * fixed phases: head and rudder, requests, collective, lift and thrust, then contacts and
 * movement. Later phases read what earlier ones left in it, so their order matters: the ground
 * must be felt before heights are used, and the cyclic must set the turn rates before water,
 * levelling and judder adjust them. The result is handed on as a displacement and look steps, with
 * the matrix's translation and the look put back for the ticks to move.
 */
#include "weapons/gunship/flight_model.h"

#include "core/input/force_feedback.h"
#include "core/settings/config.h"
#include "effects/debris.h"
#include "models/model_object.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/drawing.h"
#include "weapons/gunship/flight_contacts.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/rotor_sound.h"
#include "weapons/weapon_slots.h"
#include "world/camera.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/player_options.h"

namespace {

constexpr int kRotorSpeedPerRatio = 4551;
constexpr Fixed kDefaultGearClearance = fixed_FromUnits(2);
constexpr int kOrthonormaliseInterval = 310;

constexpr Angle kHeadPitchLimit = 0x18E38E20;   // 35 degrees.
constexpr Angle kCockpitDownLimit = 0x0EEEEEE0; // 21.
constexpr Angle kHeadYawLimit = 0x471C7180;     // 100.
constexpr Angle kOutsideTurnLimit = 0x2800000;
constexpr int kOutsideTurnShift = 3; // Seen from outside, the gunship turns after the look by an eighth of it.
constexpr int kBrokenTailPull = 60;
constexpr int kTurnPerRudder = 3072;
constexpr int kTrimDecayShift = 3; // The rudder's trim loses an eighth of itself each pump.

constexpr int kMaxCollective = 8191;
constexpr int kLowCollective = 512; // Below this it moves more finely.
constexpr int kCollectivePerNotch = 819;
constexpr int kAxisTakeOver = 100;
// The whole range, 8191 * 2400 = 19658400, comes to just under the 300 units of kClimbHeight, so
// the climb command asks for slightly more than the highest collective.
constexpr Fixed kHeightPerCollective = 2400;

// Taken from the vertical speed each pump. kMostGroundLift is smaller, so the lift near the ground
// softens a descent but cannot hold the gunship up by itself.
constexpr Fixed kWeight = 1336;
constexpr Fixed kMostLift = 2560;
constexpr Fixed kMostGroundLift = 1280;
constexpr Fixed kGroundLiftHeight = fixed_FromUnits(15);
constexpr Fixed kClimbHeight = fixed_FromUnits(300);
constexpr Fixed kThinAirStart = fixed_FromUnits(180);
constexpr Fixed kCeiling = fixed_FromUnits(500);

constexpr Angle kWeathervaneLimit = kQuarterTurn / 2;
constexpr Fixed kForwardThrust = 3340;
constexpr Fixed kSideThrust = 2505;
constexpr Fixed kFreeCyclicGain = 0x21000;

// What is left of the level speed after a pump.
constexpr Fixed kAirDrag = 65024;
constexpr struct {
    HeliFlag cause;
    Fixed factor;
} kExtraDrag[] = {{HeliFlag::EfamWings, 65440}, {HeliFlag::BaysOpen, 65504}, {HeliFlag::GearDown, 65512}};

constexpr int kJudderHealth = 128;
constexpr Fixed kJettisonSpeed = 4228;

// What the phases of one pump hand on to each other.
struct Flight {
    WorldObject& heli;
    GunshipState& gunship;
    // A copy, so takeStock can overwrite parts of it without touching cmd_Input.
    HeliControls controls;
    GroundBelow ground = {};
    int headCorrection = 0; // The head turns back as far as the gunship turns after it.
    Fixed lift = 0;
    Fixed diveLift = 0;
    Fixed forwardSpeed = 0;
    Fixed sideDrag = 0;

    bool commands(PilotCommand bit) const { return (controls.commandWord & std::uint32_t(bit)) != 0; }
    bool requests(PilotRequest bit) const { return (controls.requestWord & std::uint32_t(bit)) != 0; }
    // Measured from the pose, so it is the height at the start of the pump, and it means nothing
    // until heli_FeelGround has filled in the ground.
    Fixed height() const { return heli.pose.position.z - ground.touchHeight; }
};

// Rounds to the nearest: 0x00018000 gives 2. Angles within 0x8000 of the largest positive one
// would overflow, and the look limits stay far below that.
std::int16_t upperHalf(Angle angle)
{
    return std::int16_t((angle + 0x8000) >> 16);
}

// In 64ths of full health: the health at or below which the engines, then the airframe, then the tail rotor fail.
constexpr int kEnginesDamagedShare = 16;
constexpr int kLowHealthShare = 11;
constexpr int kTailBrokenShare = 3;

// By 64ths of full health.
bool isHealthDownTo(const WorldObject& heli, int share)
{
    // With an hp of 200 the engines fail at 50, the airframe at 34 and the tail at 9, as the shift
    // rounds down. An object without an item counts as undamaged.
    return heli.item && heli.health <= heli.item->hp * share >> 6;
}

bool isTailBroken(const WorldObject& heli)
{
    return isHealthDownTo(heli, kTailBrokenShare);
}

void warnOfDamage(WorldObject& heli)
{
    // Marking the whole set first keeps a dead gunship silent, since heli_WarnOnce skips a warning
    // that is already set.
    if (heli.health < 1)
        heli.gunship.warnings.bits = UINT16_MAX;
    if (isHealthDownTo(heli, kEnginesDamagedShare))
        heli_WarnOnce(heli, HeliWarning::Engines, "OCV_ENGINESDMG");
    if (isHealthDownTo(heli, kLowHealthShare))
        heli.gunship.warnings.set(HeliWarning::LowHealth);
    if (isTailBroken(heli))
        heli_WarnOnce(heli, HeliWarning::Fantail, "OCV_FANTAILDMG");
}

void takeStock(Flight& flight)
{
    GunshipState& gunship = flight.gunship;
    const ModelObject* model = flight.heli.item ? flight.heli.item->model : nullptr;
    // A trim other than 0 poses as a moved throttle, so followCollectiveAxis treats it like one.
    if (heli_Pilot.collectiveTrim != 0) {
        flight.controls.commandWord |= std::uint32_t(PilotCommand::CollectiveAxis);
        flight.controls.collective = heli_Pilot.collectiveTrim;
    }
    warnOfDamage(flight.heli);
    gunship.copilotPitch = std::int16_t(flight.heli.pose.pitch >> 16);
    // Has to be set before heli_FeelGround, which adds the clearance to both of its heights.
    gunship.gearClearance = model ? fixed_Abs(model->lowestHeight()) : kDefaultGearClearance;
    // Kept before the commands change the collective; loadRotor uses the difference.
    gunship.collectivePrev = gunship.collective;
}

// The result is the turn that the head asks of the gunship.
Angle turnHead(Flight& flight)
{
    GunshipState& gunship = flight.gunship;
    const bool inside = cam_State.mode == CameraMode::FirstPerson;
    const Angle downLimit = inside && heli_ShowsCockpit() ? kCockpitDownLimit : kHeadPitchLimit;
    // The look is stored as the upper 16 bits of an angle, so it is shifted up to be clamped and
    // then rounded back.
    gunship.lookPitch =
        upperHalf(std::clamp((gunship.lookPitch + flight.controls.lookPitch) << 16, -downLimit, kHeadPitchLimit));
    Angle turn = std::clamp((gunship.lookYaw + flight.controls.lookTurn) << 16, -kHeadYawLimit, kHeadYawLimit);
    gunship.lookYaw = upperHalf(turn);

    if (flight.commands(PilotCommand::FreeLook))
        gunship.heliFlags.toggle(HeliFlag::FreeLook);
    // With free look the head moves alone: no turn is asked for and headCorrection stays 0.
    if (gunship.heliFlags.has(HeliFlag::FreeLook))
        return 0;
    if (!inside)
        turn = std::clamp(fixed_Share(turn, kOutsideTurnShift), -kOutsideTurnLimit, kOutsideTurnLimit);
    // The head gives back what it asks the gunship to turn. Seen from outside, a look of 16
    // degrees asks for 2, and the limit of about 3.5 is met at a look of 28.
    flight.headCorrection = -upperHalf(turn);
    return turn;
}

void workRudder(Flight& flight, Angle headTurn)
{
    std::int16_t& trim = flight.gunship.rudderTrim;
    // In the air a broken tail pulls to one side. With no rudder this balances at a trim of -420:
    // 60 more makes -480, and losing an eighth brings it back. OnGround still tells of the
    // previous pump here.
    if (isTailBroken(flight.heli) && !flight.gunship.heliFlags.has(HeliFlag::OnGround))
        trim -= kBrokenTailPull;
    trim = std::int16_t(trim + flight.controls.rudder);
    trim = std::int16_t(trim - fixed_Share(trim, kTrimDecayShift));
    const Angle rudderTurn = trim * kTurnPerRudder;
    // The larger turn wins; the two do not add up. A trim of 700 gives 700 * 3072 = 2150400, about
    // 0.18 degrees a pump.
    flight.heli.turnRates.heading = fixed_Abs(headTurn) < fixed_Abs(rudderTurn) ? rudderTurn : headTurn;
}

void jettisonWings(WorldObject& heli)
{
    constexpr struct {
        ModelPlace place;
        Fixed leftward;
    } kWings[] = {{{12, 34}, kJettisonSpeed}, {{13, 30}, -kJettisonSpeed}};
    for (const auto& [place, leftward] : kWings) {
        PosAngles pose = heli.pose;
        pose.position = heli_GetLaunchPoint(heli, place.point);
        // A model without the wing's node yields no debris, yet the rest of the jettison goes
        // ahead.
        if (heli.model && place.node < heli.model->nodeCount())
            debris_Spawn(*heli.model, place.node, math_RotateVector(heli.matrix, {0, leftward, 0}), pose);
    }
    heli_ToggleEfams(heli, true);
    sound_PlayAt(snd_GlobalSets["EFAMS_OFF"], heli.pose.position, &heli);
    ffb_State.jettison = kFfbEventStart;
}

// A damaged system only complains.
bool obeys(const WorldObject& heli, HeliWarning damage, GlobalSetName complaint)
{
    // The warning bit doubles as the damage state, so a dead gunship, with the whole set marked,
    // refuses as well.
    const bool damaged = heli.gunship.warnings.has(damage);
    if (damaged)
        sound_QueueVoice(heli, snd_GlobalSets[complaint]);
    return !damaged;
}

void serveRequests(Flight& flight)
{
    WorldObject& heli = flight.heli;
    Flags<HeliFlag>& flags = flight.gunship.heliFlags;
    if (flight.requests(PilotRequest::Engine)) {
        flags.toggle(HeliFlag::EngineRunning);
        if (flags.has(HeliFlag::EngineRunning))
            sound_PlayAtVolume(snd_GlobalSets["ENG_PRTWX_STRT"], heli.pose.position, config_Values.rotorVolume);
    }
    // obeys is tested second so that the complaint is voiced when the pilot asks, not at every
    // pump.
    if (flight.requests(PilotRequest::Gear) && obeys(heli, HeliWarning::Gear, "OCV_GEARDMG")) {
        flags.toggle(HeliFlag::GearDown);
        // stopOrBounce clears this once the gunship comes to a stop on the ground.
        flags.set(HeliFlag::GearChanged);
    }
    if (flight.requests(PilotRequest::BayDoors) && obeys(heli, HeliWarning::BayDoors, "OCV_BAYDMG"))
        flags.toggle(HeliFlag::BaysOpen);
    if (flight.requests(PilotRequest::Jettison) && flags.has(HeliFlag::EfamWings))
        jettisonWings(heli);
}

void moveCollective(GunshipState& gunship, int change)
{
    gunship.collective = std::clamp(gunship.collective + change, 0, kMaxCollective);
}

void obeyCollectiveCommand(Flight& flight)
{
    using enum CollectiveCommand;
    constexpr Fixed kFastVerticalSpeed = 17339;
    const auto command = CollectiveCommand(flight.controls.commandWord & kCollectiveCommandMask);
    if (command == None)
        return;

    GunshipState& gunship = flight.gunship;
    // A command takes the collective away from both the axis and a chosen altitude. The axis then
    // has to move by more than kAxisTakeOver to get it back.
    gunship.heliFlags.clear(HeliFlag::CollectiveAxis);
    gunship.collectiveTarget = 0;
    if (command != FastUp && command != FastDown)
        heli_Pilot.collectiveTrim = 0;

    // Collective steps for one press: fine near the bottom of the range, and a little finer while climbing or
    // sinking fast.
    constexpr int kLowFastStep = 15;
    constexpr int kFastStep = 25;
    constexpr int kLowStep = 3;
    constexpr int kSlowVerticalStep = 6;
    constexpr int kFastVerticalStep = 5;
    const bool low = gunship.collective < kLowCollective;
    const int fastStep = low ? kLowFastStep : kFastStep;
    const int step = low                                                      ? kLowStep
                     : fixed_Abs(flight.heli.velocity.z) < kFastVerticalSpeed ? kSlowVerticalStep
                                                                              : kFastVerticalStep;
    switch (command) {
    case FastUp: moveCollective(gunship, fastStep); break;
    case FastDown: moveCollective(gunship, -fastStep); break;
    case Up: moveCollective(gunship, step); break;
    case Down: moveCollective(gunship, -step); break;
    // An altitude of 50 units gives 3276800 / 2400 = 1365. A target of 0 means that none is
    // chosen.
    case LowAltitude: gunship.collectiveTarget = heli_Constants.lowAltitude / kHeightPerCollective; break;
    case MediumAltitude: gunship.collectiveTarget = heli_Constants.mediumAltitude / kHeightPerCollective; break;
    case HighAltitude: gunship.collectiveTarget = heli_Constants.highAltitude / kHeightPerCollective; break;
    // What remains is taken as a notch and set at once: five above the first gives 5 * 819 = 4095.
    default: gunship.collective = (int(command) - int(FirstNotch)) * kCollectivePerNotch; break;
    }
}

// A throttle that lies still leaves the collective to the keys.
void followCollectiveAxis(Flight& flight)
{
    constexpr int kAxisPerStep = 125;
    // Near the bottom of the range the axis moves the collective more coarsely, the more so the lower it is, up to
    // a limit that is higher for pulling down than for pushing up.
    constexpr int kLowAxisCoarsening = 140; // In 256ths per collective step below the low mark.
    constexpr int kMostAxisPerStepDown = 450;
    constexpr int kMostAxisPerStepUp = 150;
    GunshipState& gunship = flight.gunship;
    const int axis = flight.controls.collective;
    if (!flight.commands(PilotCommand::CollectiveAxis))
        return;
    if (!gunship.heliFlags.has(HeliFlag::CollectiveAxis)) {
        // The comparison is with the last value followed here, so a slow creep of the throttle
        // adds up until it takes over. The collective itself starts to move on a later pump.
        gunship.heliFlags.set(HeliFlag::CollectiveAxis, std::abs(gunship.collectiveAxisLast - axis) > kAxisTakeOver);
        return;
    }
    int perStep = kAxisPerStep;
    // At a collective of 256 the surcharge is 256 * 140 >> 8 = 140, which makes 265 per step for
    // lowering, while raising is held to 150.
    if (gunship.collective < kLowCollective)
        perStep = std::min(perStep + ((kLowCollective - gunship.collective) * kLowAxisCoarsening >> 8),
                           axis > 0 ? kMostAxisPerStepDown : kMostAxisPerStepUp);
    gunship.collectiveAxisLast = axis;
    gunship.collectiveTarget = 0;
    // A positive axis lowers the collective. Above the low mark, 500 gives (62 + 500) / 125 = 4
    // steps down and -500 gives 3 up, as the division drops the fraction.
    moveCollective(gunship, -((perStep / 2 + axis) / perStep));
}

void approachCollectiveTarget(Flight& flight)
{
    constexpr Fixed kSinking = -511;
    // The collective runs toward a chosen altitude faster the higher the gunship is, up to a limit; sinking, it
    // slows to two thirds and may stop, otherwise it keeps a least step.
    constexpr int kLeastStep = 3;
    constexpr int kMostStep = 9;
    constexpr int kSinkingShare = 2;
    constexpr int kSinkingShareDivisor = 3;
    GunshipState& gunship = flight.gunship;
    // Arrival is noticed one pump late, since the step below lands exactly on the target and
    // leaves it set.
    if (gunship.collectiveTarget == gunship.collective)
        gunship.collectiveTarget = 0;
    if (gunship.collectiveTarget == 0)
        return;
    // At 8 units up this gives 2 + 4 = 6 a pump, or 4 when sinking. The lower bound of 0 also
    // covers a negative height, where a negative step would make the last clamp's range invalid.
    const int byHeight = (flight.height() >> 18) + (flight.height() >> 17);
    const int step = flight.heli.velocity.z < kSinking
                         ? std::clamp(byHeight * kSinkingShare / kSinkingShareDivisor, 0, kMostStep)
                         : std::clamp(byHeight, kLeastStep, kMostStep);
    gunship.collective += std::clamp(gunship.collectiveTarget - gunship.collective, -step, step);
}

Fixed wantedHeight(const Flight& flight)
{
    if (!flight.gunship.heliFlags.has(HeliFlag::EngineRunning))
        return 0;
    return flight.commands(PilotCommand::Climb) ? kClimbHeight : flight.gunship.collective * kHeightPerCollective;
}

void computeLift(Flight& flight)
{
    flight.lift = heli_Lift(wantedHeight(flight), flight.ground.floor, flight.heli.pose.position.z);
}

void lookAlongMotion(GunshipState& gunship, Angle slip, Fixed speed)
{
    constexpr int kOverShoulder = 0x3000;
    constexpr Fixed kSlow = 0x800; // Below this the look follows the motion less, and below a crawl less again.
    constexpr Fixed kCrawl = 0x400;
    // Beyond a quarter turn of slip the copilot looks 67.5 degrees round instead of straight back.
    // A slip of 45 degrees is 0x2000; at a speed of 0x600 it is cut to a quarter, 0x800.
    int look = slip > kQuarterTurn ? kOverShoulder : slip < -kQuarterTurn ? -kOverShoulder : slip >> 16;
    constexpr int kSlowLookShift = 2;
    constexpr int kCrawlingLookShift = 4;
    constexpr int kCopilotTurnShift = 4; // The copilot turns a 16th of the way each pump.
    if (speed < kSlow)
        look >>= speed < kCrawl ? kCrawlingLookShift : kSlowLookShift;
    gunship.copilotYaw = std::int16_t(gunship.copilotYaw + fixed_Share(look - gunship.copilotYaw, kCopilotTurnShift));
}

void weathervane(Flight& flight)
{
    WorldObject& heli = flight.heli;
    Angle slip = heli.pose.heading - math_Atan2(heli.velocity.y, heli.velocity.x);
    Fixed speed = math_ApproxDist(fixed_Abs(heli.velocity.x), fixed_Abs(heli.velocity.y), 0);
    // Takes the slip and speed as they are, before they are folded and capped below.
    lookAlongMotion(flight.gunship, slip, speed);

    // The cap of one unit holds the roll added below to 65536 * 8192, which is 45 degrees.
    speed = std::min(speed, kFixedOne);
    const SinCos across = math_SinCos(slip);
    const Fixed sideSpeed = math_MulRotation(speed, across.sin);
    flight.forwardSpeed = math_MulRotation(speed, across.cos);
    // Amounts to 3/128 of the side speed: 32768 gives 256 + 512 = 768.
    flight.sideDrag = (sideSpeed >> 7) + (sideSpeed >> 6);

    if (profile_Options.slipControl) {
        heli.pose.roll += sideSpeed * 8192;
        return;
    }
    if (slip > kQuarterTurn)
        slip = kHalfTurn - slip;
    else if (slip < -kQuarterTurn)
        slip += kHalfTurn;
    // Turns the nose toward the motion, on top of the rate that workRudder set. At the capped
    // speed a slip of 32 degrees takes half a degree a pump.
    heli.turnRates.heading -= fixed_Mul((std::clamp(slip, -kWeathervaneLimit, kWeathervaneLimit) + 0x20) >> 6, speed);
}

// Near the ground, speed helps a climb and a lowered nose costs less height.
void liftFromSpeed(Flight& flight)
{
    // Units above the ground: speed helps a climb fully below the first and a little below the second; a dive
    // costs a 16th of its lift below the third, an eighth below the fourth and a quarter above.
    constexpr int kFullSpeedLiftHeight = 16;
    constexpr int kSomeSpeedLiftHeight = 32;
    constexpr int kLowDiveHeight = 20;
    constexpr int kMiddleDiveHeight = 40;
    const int height = fixed_ToUnits(flight.height());
    if (flight.commands(PilotCommand::Climb) && flight.lift > 0) {
        const Fixed speed = fixed_Abs(flight.forwardSpeed);
        const Fixed bonus = (speed >> 6) + (speed >> 5);
        flight.lift += height <= kFullSpeedLiftHeight ? bonus : height <= kSomeSpeedLiftHeight && bonus > 1 ? 1 : 0;
    }
    // Negative when the nose is down in forward flight. At a speed of 0x8000 and 30 degrees down
    // it is -16384; from 40 units up a quarter stays, -4096, and a quarter of that, -1024, goes
    // into the lift, against a weight of 1336.
    flight.diveLift = math_MulRotation(flight.forwardSpeed, math_SinCos(flight.heli.pose.pitch).sin);
    if (flight.diveLift < 0)
        flight.diveLift >>= height < kLowDiveHeight ? 4 : height < kMiddleDiveHeight ? 3 : 2;
    flight.lift += flight.diveLift >> 2;
}

void loadRotor(Flight& flight)
{
    constexpr int kIdleLoad = 35;
    constexpr int kHoverLoad = 65;
    constexpr int kFullLoad = 100;
    constexpr int kLoadPerCollectiveStep = 6; // A quickly raised collective loads the rotor more.
    constexpr int kMostLoadChange = 3;        // The rotor's load moves at most so much a pump,
    constexpr int kLoadEaseShift = 3;         // by an eighth of its shortfall.
    GunshipState& gunship = flight.gunship;
    // Raising the collective by 5 in one pump asks for 65 + 30 = 95. A dive lightens the load, as
    // diveLift is then negative.
    const int demand = kHoverLoad + fixed_Abs(flight.sideDrag >> 6) +
                       (gunship.collective - gunship.collectivePrev) * kLoadPerCollectiveStep + (flight.diveLift >> 8);
    const int load = flight.commands(PilotCommand::Climb) ? kFullLoad : std::clamp(demand, kIdleLoad, kFullLoad);
    // A rotor at half speed carries half the load. A shortfall of 40 asks for a change of 5, and
    // the limit lets 3 through.
    const int shortfall = fixed_Mul(load, heli_RotorRatio(flight.heli)) - gunship.rotorLoad;
    gunship.rotorLoad = std::uint16_t(
        gunship.rotorLoad + std::clamp(fixed_Share(shortfall, kLoadEaseShift), -kMostLoadChange, kMostLoadChange));
}

// Without the cyclic's limit the gunship tilts twice as far for the same thrust.
bool pitchesFreely()
{
    return !profile_Options.limitCyclic;
}

bool rollsFreely()
{
    return !profile_Options.limitCyclic && !profile_Options.slipControl;
}

void applyThrust(Flight& flight)
{
    const auto squared = [](std::int32_t factor) { return math_MulRotation(factor, factor); };
    WorldObject& heli = flight.heli;
    const SinCos pitch = math_SinCos(pitchesFreely() ? heli.pose.pitch >> 1 : heli.pose.pitch);
    const SinCos roll = math_SinCos(rollsFreely() ? heli.pose.roll >> 1 : heli.pose.roll);
    // Nose down is a negative pitch and pushes forward: 30 degrees give 3340 / 2 = 1670, or about
    // 864 with the free cyclic, which counts them as 15. Roll weakens this by the square of its
    // cosine, while pitch weakens the side thrust by the eighth power of its own.
    const Fixed forward = math_MulRotation(-math_MulRotation(kForwardThrust, pitch.sin), squared(roll.cos));
    const Fixed rightward =
        math_MulRotation(math_MulRotation(kSideThrust, roll.sin), squared(squared(squared(pitch.cos)))) -
        (profile_Options.slipControl ? flight.sideDrag : flight.sideDrag >> 3);

    const auto [sin, cos] = math_SinCos(heli.pose.heading);
    // At heading 0, rightward is -y. With the rotor stopped there is no lift, and the sinking
    // speed levels off near 20040, where the 16th lost in levelAndClimb matches the weight.
    heli.velocity += {math_MulRotation(rightward, sin) + math_MulRotation(forward, cos),
                      math_MulRotation(forward, sin) - math_MulRotation(rightward, cos),
                      fixed_Mul(flight.lift, heli_RotorRatio(heli)) - kWeight};
}

void workCyclic(Flight& flight)
{
    TurnRates& rates = flight.heli.turnRates;
    // Sets both rates outright, so whatever adds to them has to run later in the pump.
    rates.roll = flight.controls.roll << (profile_Options.slipControl ? 15 : 13);
    rates.pitch = flight.controls.pitch << 14;
    if (pitchesFreely())
        rates.pitch = fixed_Mul(rates.pitch, kFreeCyclicGain);
    if (rollsFreely())
        rates.roll = fixed_Mul(rates.roll, kFreeCyclicGain);
    if (flight.commands(PilotCommand::Climb))
        rates.pitch -= (flight.heli.pose.pitch + 8) >> 4;
}

Angle sineWave(double size, double phase)
{
    return math_FloatToInt(size * std::sin(phase));
}

Angle cosineWave(double size, double phase)
{
    return math_FloatToInt(size * std::cos(phase));
}

void shake(PosAngles& pose)
{
    const double amount = player_State.viewShake;
    const double size = amount * 32768;
    const double time = gameloop_State.frameCounter;
    // Shakes the pose itself, not the turn rates. An amount of 100 swings the heading by up to
    // about 0.27 degrees, and 0 leaves it still.
    pose.heading += sineWave(size, amount * 0.4);
    pose.pitch += sineWave(size, amount * 0.2857143) - (sineWave(size, time * 0.7352941) >> 2);
    pose.roll += sineWave(size, amount * 0.18181819) - (cosineWave(size, time * 0.862069) >> 2);
}

void levelAndClimb(WorldObject& heli)
{
    // Under a held stick the pitch stops growing where an eighth of it equals the rate that the
    // stick asks for.
    heli.turnRates.pitch -= (heli.pose.pitch + 4) >> 3;
    heli.turnRates.roll -= (heli.pose.roll + 8) >> 4;
    heli.velocity.z = heli.velocity.z * 240 >> 8;
    // Height moves here because move tests for ground contact right afterwards; flyOn adds the
    // level part later.
    heli.matrix.translation.z += heli.velocity.z;
}

void judder(WorldObject& heli)
{
    // Starts below 128 points of health, whatever full health is, and grows with the points lost.
    const double harm = std::max(kJudderHealth - heli.health, 0);
    const double time = gameloop_State.frameCounter;
    heli.turnRates.roll += sineWave(2958 * harm, time * 0.21978021) + cosineWave(4740 * harm, time * 1.25) +
                           cosineWave(4740 * harm, time * 0.625);
    heli.turnRates.pitch += sineWave(2700 * harm, time * 0.19417475) + cosineWave(4500 * harm, time * 1.4285715) +
                            sineWave(4500 * harm, time * 0.6666667);
}

void flyOn(WorldObject& heli)
{
    const auto drag = [&heli](Fixed factor) {
        heli.velocity.x = fixed_MulRound(heli.velocity.x, factor);
        heli.velocity.y = fixed_MulRound(heli.velocity.y, factor);
    };
    heli.gunship.heliFlags.clear(HeliFlag::OnGround);
    for (const auto& [cause, factor] : kExtraDrag)
        if (heli.gunship.heliFlags.has(cause))
            drag(factor);
    // Takes 1/128 of the speed, so a steady push of 1670 levels off near 127 * 1670 = 212090, a
    // little over 3 units a pump. The extra drags lower that.
    drag(kAirDrag);
    heli.matrix.translation += {heli.velocity.x, heli.velocity.y, 0};
}

void move(Flight& flight)
{
    WorldObject& heli = flight.heli;
    heli_StrikeNeighbours(heli);
    shake(heli.pose);
    heli_WadeInWater(heli, flight.headCorrection);
    levelAndClimb(heli);
    judder(heli);
    // With no lift, the weight pulls a parked gunship below touchHeight again, so it keeps going
    // through heli_TouchGround and stays OnGround. It sinks at about 1253, too slowly to bounce or
    // be heard.
    if (heli.matrix.translation.z > flight.ground.touchHeight)
        flyOn(heli);
    else
        heli_TouchGround(heli, flight.ground, flight.headCorrection);
}

// The ticks make the pump's moves, so the gunship and the pilot's head go back to where they were.
void handOverToTicks(Flight& flight, std::int16_t lookYawBefore, std::int16_t lookPitchBefore)
{
    WorldObject& heli = flight.heli;
    GunshipState& gunship = flight.gunship;
    // Turning the gun back with the head keeps its bearing while the gunship turns beneath it.
    if (!heli_LockedTarget(heli))
        gunship.gunYaw = std::int16_t(gunship.gunYaw + flight.headCorrection);
    // If the look went from 100 to 300 and the gunship follows in full, the correction is -300 and
    // the step -100, which brings the head back to the centre.
    gunship.lookYawStep = std::int16_t(gunship.lookYaw + flight.headCorrection - lookYawBefore);
    gunship.lookPitchStep = std::int16_t(gunship.lookPitch - lookPitchBefore);
    gunship.lookYaw = lookYawBefore;
    gunship.lookPitch = lookPitchBefore;

    // Has to be taken before the translation goes back to the pose, or it would be 0.
    gunship.displacement = heli.matrix.translation - heli.pose.position;
    heli.matrix.translation = heli.pose.position;
    // Repeated fixed-point rotation slowly spoils a matrix's right angles and lengths, so they are
    // restored now and then.
    if (const int now = int(gameloop_State.frameCounter); now - gunship.lastOrthonormalised > kOrthonormaliseInterval) {
        math_OrthonormalizeFixed(heli.matrix);
        gunship.lastOrthonormalised = now;
    }
}

} // namespace

void heli_FlightModel(WorldObject& heli)
{
    Flight flight{heli, heli.gunship, cmd_Input.controls};
    // Saved before turnHead changes them, for handOverToTicks to put back.
    const std::int16_t lookYawBefore = heli.gunship.lookYaw;
    const std::int16_t lookPitchBefore = heli.gunship.lookPitch;

    takeStock(flight);
    workRudder(flight, turnHead(flight));
    serveRequests(flight);
    flight.ground = heli_FeelGround(heli);

    obeyCollectiveCommand(flight);
    followCollectiveAxis(flight);
    approachCollectiveTarget(flight);
    heli_TrackTurret(heli);

    computeLift(flight);
    weathervane(flight);
    liftFromSpeed(flight);
    loadRotor(flight);
    applyThrust(flight);
    workCyclic(flight);

    move(flight);
    handOverToTicks(flight, lookYawBefore, lookPitchBefore);
    heli_UpdateSounds(heli);
}

Fixed heli_SupportHeight(WorldObject& heli, Fixed dx, Fixed dy)
{
    return obj_GetSupportHeight(heli, dx, dy, 0, kFixedOne, Supports::Landable);
}

Fixed heli_Lift(Fixed wanted, Fixed floor, Fixed z)
{
    // Up to kCruiseHeight, the wanted height is squeezed into the room between the floor and
    // kCruiseHeight, so wanting exactly that height leads there whatever the floor. The product of
    // two heights needs 64 bits.
    const Fixed aboveFloor =
        wanted > kCruiseHeight ? wanted : Fixed(std::int64_t(kCruiseHeight - floor) * wanted / kCruiseHeight);
    // Full lift comes 10 units below the goal: 655360 >> 8 = 2560. In level flight at full rotor
    // speed the gunship hangs where lift equals weight, 1336 * 256 = 342016 or about 5.2 units
    // under the goal. The second term helps near the ground at half that slope.
    const Fixed lift = std::max(std::clamp((aboveFloor + floor - z) >> 8, 0, kMostLift),
                                std::clamp((std::min(wanted, kGroundLiftHeight) + floor - z) >> 9, 0, kMostGroundLift));
    // Above this the lift fades evenly: at 340 units, halfway to the ceiling, half is left.
    if (z <= kThinAirStart)
        return lift;
    // Over a high floor the wanted height can lie above the ceiling, where the rotor still gives nothing.
    return std::max(Fixed(std::int64_t(lift) * (kCeiling - z) / (kCeiling - kThinAirStart)), 0);
}

Fixed heli_RotorRatio(const WorldObject& heli)
{
    // Full speed is a rotorSpeed of 4551 * 65536; anything beyond it adds no lift.
    return std::min(Fixed(heli.gunship.rotorSpeed / kRotorSpeedPerRatio), kFixedOne);
}

StepResult heli_StepToward(std::int32_t& value, std::int32_t target, std::int32_t step, std::int32_t maximum,
                           std::int32_t minimum)
{
    // The values wrap as angles do, so that the distance is the short way round.
    const auto gap = std::int32_t(std::uint32_t(target) - std::uint32_t(value));
    // Widened because the lowest 32-bit value has no positive counterpart. A gap equal to the step
    // is covered in full but reported as OnItsWay, and the next call, with no gap left, reports
    // Arrived.
    const bool arrives = std::abs(std::int64_t(gap)) < step;
    value = arrives ? target : std::int32_t(std::uint32_t(value) + std::uint32_t(gap > 0 ? step : -step));
    // A clamp outranks arrival, so a target outside the limits is not reported as reached.
    if (weapon_ClampValue(value, maximum, minimum))
        return StepResult::Clamped;
    return arrives ? StepResult::Arrived : StepResult::OnItsWay;
}
