/*
 * Runs each computer-driven vehicle as a state machine whose states are rows of handlers in one
 * table. The handlers here ask for a change by writing nextState, and changeState carries it out,
 * either after a delivered message or at the end of think. Messages wait in one shared queue until
 * ai_UpdateAll finds their delay used up and gives them to the handler of the pilot's current
 * state. Aircraft and ground vehicles share the code and differ in the StateFamily it is given. In
 * think, a client makes only the changes to dying and dead by itself.
 */
#include "characters/ai/state_machine.h"

#include "characters/ai/ground_states.h"
#include "characters/ai/helicopter_states.h"
#include "characters/ai/state_steps.h"
#include "characters/ai/targets.h"
#include "core/base/strings.h"
#include "weapons/gunship/gunship.h"
#include "world/explosions.h"
#include "world/local_player.h"
#include "world/session.h"
#include "world/sides.h"

#include <algorithm>

namespace {

using enum AIState;

// Message delays are in seconds, and ai_UpdateAll takes this much off at each call.
constexpr float kPumpSeconds = 0.016f;
constexpr Fixed kAllyRange = fixed_FromUnits(100);
// About a second and a half: 93 * 0.016 = 1.488.
constexpr int kFlarePumps = 93;

// The states that aircraft and ground vehicles each have of their own.
struct StateFamily {
    AIState evade;
    AIState parked;
    AIState dying;
    AIState dead;
};
// These two serve as template arguments by reference, which is why they are constants at namespace
// scope.
constexpr StateFamily kAircraft{HeloEvade, HeloPretty, HeloDying, HeloDead};
constexpr StateFamily kGround{GroundEvade, GroundPretty, GroundDying, GroundDead};

BoundedList<AIMessage, kMaxAIMessages> queue;

// Fillers for the table, so that each row has all its handlers and callers need not test for null.
void doNothing(AIBlock&) {}
void ignore(AIBlock&, const AIMessage&) {}

// A mission's speed order is converted with a factor rounded to single precision, so that 225 km/h is exactly one
// unit a pump where a profile's 225 falls just short of it.
Fixed orderedSpeed(int kmh)
{
    constexpr double kOrderFactor = double(4.4444446e-6f);
    return math_FloatToInt(std::uint32_t(kmh) * 1000.0 * kOrderFactor * 65536.0);
}

// A profile forbids evasion with NO_ACTION on its EVADE_FLAGS line. The same word on COMBAT_FLAGS
// has no influence here.
bool mayEvade(const AIBlock& pilot)
{
    return !pilot.profile->evadeFlags.has(AITactic::NoAction);
}

bool handleShared(AIBlock& pilot, const AIMessage& message)
{
    return ai_HandleCommonMessage(pilot, message) || ai_HandleWingmanMessage(pilot, message);
}

template <const StateFamily& family>
void whileActive(AIBlock& pilot, const AIMessage& message)
{
    if (handleShared(pilot, message))
        return;
    if (message.type == AIMSG_HIT) {
        // think posts the attacker's index plus one, so index 7 travels as 8 and is turned back
        // here.
        pilot.attacker = obj_AtIndex(message.value - 1);
        // A landing aircraft carries on with its landing when hit, and a change to dying that is
        // already asked for is not replaced by evasion.
        if (pilot.state != HeloLand && pilot.nextState != family.dying && mayEvade(pilot))
            pilot.nextState = family.evade;
    } else if (message.type == AIMSG_DYING || message.type == AIMSG_DEAD) {
        pilot.nextState = message.type == AIMSG_DYING ? family.dying : family.dead;
    }
}

// A parked vehicle does not react to a hit, but it still takes orders, which is how it can be sent
// off again. Only a ground vehicle passes through dying; an aircraft goes straight to dead once it
// is destroyed.
template <const StateFamily& family>
void whileParked(AIBlock& pilot, const AIMessage& message)
{
    if (handleShared(pilot, message))
        return;
    if (message.type == AIMSG_DESTROYED)
        pilot.nextState = family.dead;
    else if (message.type == AIMSG_DYING && pilot.state == GroundPretty)
        pilot.nextState = family.dying;
}

// Leaves out the shared messages, so no order, alert or wingman command can call a dying vehicle
// back.
template <const StateFamily& family>
void whileDying(AIBlock& pilot, const AIMessage& message)
{
    if (message.type == AIMSG_DEAD)
        pilot.nextState = family.dead;
}

constexpr AIStateRow inert(std::string_view name = {})
{
    return {name, doNothing, doNothing, doNothing, ignore};
}

// Indexed by the number of the AIState, so the rows must keep the order of the enum. The five
// nameless rows fill the numbers 1 to 5, which puts HELO_LAND at 6. The names are what a profile's
// "default_state" is matched against.
constexpr AIStateRow kStates[kAIStateCount] = {
    inert("NULL"),
    inert(),
    inert(),
    inert(),
    inert(),
    inert(),
    {"HELO_LAND", ai_HeloLandEnter, ai_HeloLandUpdate, doNothing, whileActive<kAircraft>},
    {"HELO_FOLLOWWP", ai_HeloFollowWpEnter, ai_HeloFollowWpUpdate, doNothing, whileActive<kAircraft>},
    {"HELO_COMBAT", ai_HeloCombatEnter, ai_HeloCombatUpdate, ai_HeloCombatExit, whileActive<kAircraft>},
    inert("HELO_HUNT"),
    {"HELO_EVADE", ai_HeloEvadeEnter, ai_HeloEvadeUpdate, ai_HeloEvadeExit, whileActive<kAircraft>},
    {"HELO_FORMATION", ai_HeloFormationEnter, ai_HeloFormationUpdate, doNothing, whileActive<kAircraft>},
    inert("HELO_RETURNTOBASE"),
    {"HELO_DYING", ai_HeloDyingEnter, ai_HeloDyingUpdate, doNothing, whileDying<kAircraft>},
    {"HELO_PRETTY", ai_HeloPrettyEnter, ai_HeloPrettyUpdate, doNothing, whileParked<kAircraft>},
    {"HELO_DEAD", ai_HeloDeadEnter, doNothing, doNothing, ignore},
    {"HELO_WINGMAN", ai_HeloWingmanEnter, ai_HeloWingmanUpdate, doNothing, whileActive<kAircraft>},
    {"GROUND_FOLLOWWP", ai_GroundFollowWpEnter, ai_GroundFollowWpUpdate, doNothing, whileActive<kGround>},
    {"GROUND_COMBAT", ai_GroundCombatEnter, ai_GroundCombatUpdate, ai_GroundCombatExit, whileActive<kGround>},
    {"GROUND_EVADE", ai_GroundEvadeEnter, ai_GroundEvadeUpdate, doNothing, whileActive<kGround>},
    {"GROUND_FORMATION", ai_GroundFormationEnter, ai_GroundFormationUpdate, doNothing, whileActive<kGround>},
    inert("GROUND_RETURNTOBASE"),
    {"GROUND_DYING", ai_GroundDyingEnter, ai_GroundDyingUpdate, doNothing, whileDying<kGround>},
    {"GROUND_PRETTY", ai_GroundPrettyEnter, ai_GroundPrettyUpdate, doNothing, whileParked<kGround>},
    {"GROUND_DEAD", ai_GroundDeadEnter, doNothing, doNothing, ignore},
};

// An enter handler may ask for yet another state, which then waits for the next change.
void changeState(AIBlock& pilot)
{
    // Copied first, because the enter handler may write nextState. That new wish then differs from
    // the state set below, and the next call acts on it.
    const AIState next = pilot.nextState;
    if (next == pilot.state)
        return;
    ai_GetStateRow(pilot.state).exit(pilot);
    // Both handlers run while pilot.state still holds the old state, so an enter handler can see
    // where the pilot comes from.
    ai_GetStateRow(next).enter(pilot);
    pilot.state = next;
}

void deliver(const AIMessage& message)
{
    // A message may wait longer than its vehicle exists; one whose block has no object any more is
    // dropped.
    if (!message.block || !message.block->object)
        return;
    AIBlock& pilot = *message.block;
    ai_GetStateRow(pilot.state).message(pilot, message);
    // Done for each message, so the next one for the same pilot already meets the handler of the
    // new state.
    changeState(pilot);
}

// False for a vehicle that will not, or is in no state to.
bool startEvading(AIBlock& pilot)
{
    const bool flies = pilot.profile->kind == AIProfileKind::Helicopter;
    const StateFamily& family = flies ? kAircraft : kGround;
    // Kinds other than aircraft and ground vehicles have no evade state. Parked and landing
    // vehicles stay as they are.
    if ((!flies && pilot.profile->kind != AIProfileKind::Ground) || !mayEvade(pilot) || pilot.state == family.parked ||
        pilot.state == HeloLand)
        return false;
    pilot.nextState = family.evade;
    return true;
}

// Any change of level is an alarm.
void takeAlert(AIBlock& pilot, int asked)
{
    // Compared after clamping. A green pilot asked for yellow goes to red and evades, and so does
    // a red one asked for green; a red one asked for red does nothing.
    if (AlertLevel(std::clamp(asked, 0, int(AlertLevel::Red))) != pilot.alert) {
        pilot.alert = AlertLevel::Red;
        startEvading(pilot);
    }
    // Levels the two, or catchUpWithAlert would take the difference for a fresh alarm at the next
    // think.
    pilot.requestedAlert = pilot.alert;
}

void answerMissile(AIBlock& pilot)
{
    // The flag is tested first, so a pilot without COUNTER is not sent evading by the alarm.
    if (!pilot.profile->evadeFlags.has(AITactic::Counter) || !startEvading(pilot))
        return;
    pilot.alert = pilot.requestedAlert = AlertLevel::Red;
    side_SetDefeated(pilot.object->group);
    ai_AlertNearbyAllies(*pilot.object);
    pilot.flareCountdown = kFlarePumps;
}

// Null when that is the wingman himself.
WorldObject* playersTarget(const AIBlock& wingman)
{
    // Stays null when there is no player. protect and attack then change the wingman's mode and
    // nothing else.
    WorldObject* target = nullptr;
    if (player_State.object)
        heli_QueryTarget(*player_State.object, 0, nullptr, &target);
    return target != wingman.object ? target : nullptr;
}

// Writes both fields, so a new order wipes out the previous one. Callers name at most one object,
// to attack or to protect, and must have made sure that the pilot has a wingmanOrder.
void assign(AIBlock& wingman, WorldObject* toAttack, WorldObject* toProtect)
{
    wingman.orderedTarget = toAttack;
    wingman.wingmanOrder->protectedObject = toProtect;
}

// Takes effect at once, by replacing the present target and calling the pilot back to the wingman
// state. assign alone lets him finish what he is doing.
void breakOffAndAssign(AIBlock& wingman, WorldObject* toAttack, WorldObject* toProtect)
{
    ai_SetTarget(*wingman.object, toAttack);
    assign(wingman, toAttack, toProtect);
    if (wingman.state != HeloWingman)
        wingman.nextState = HeloWingman;
}

void protect(AIBlock& wingman, WorldObject* object)
{
    wingman.wingmanOrder->mode = WingmanMode::Protect;
    // Repeating an order for the same object sets the mode again but does not interrupt the pilot.
    if (object && object != wingman.wingmanOrder->protectedObject)
        breakOffAndAssign(wingman, nullptr, object);
}

void attack(AIBlock& wingman, WorldObject* object)
{
    wingman.wingmanOrder->mode = WingmanMode::Attack;
    if (object && object != wingman.orderedTarget)
        breakOffAndAssign(wingman, object, nullptr);
}

// The receiving end of ai_AlertNearbyAllies, which only writes requestedAlert on the allies. Each
// of them reacts here at its own next think, whatever the reason for it.
void catchUpWithAlert(AIBlock& pilot, const StateFamily& family)
{
    if (pilot.requestedAlert == pilot.alert)
        return;
    pilot.alert = AlertLevel::Red;
    if (mayEvade(pilot) && pilot.state != family.parked)
        pilot.nextState = family.evade;
}

// The hook behind all the vehicle kinds. The family comes from the caller and decides which evade,
// dying and dead states count.
void think(WorldObject& vehicle, HookReason reason, const StateFamily& family)
{
    if (!vehicle.aiBlock)
        return;
    AIBlock& pilot = *vehicle.aiBlock;
    // A pilot counts as unarmed once no weapon has rounds left and it has no turrets. Nothing here
    // takes that back.
    if (std::ranges::none_of(pilot.weapons, &AIWeapon::rounds) && pilot.turrets.empty())
        pilot.unarmed = true;
    catchUpWithAlert(pilot, family);

    if (reason == HookReason::Countdown) {
        // Only the host runs the state's regular update, but the count and the next countdown go
        // on for clients as well.
        if (net_Session.hosting)
            ai_GetStateRow(pilot.state).update(pilot);
        ++pilot.thinkCount;
        vehicle.periodicCountdown = pilot.thinkInterval;
    } else if (reason == HookReason::Hit) {
        // Posted rather than handled on the spot, so the reaction comes with the next
        // ai_UpdateAll. The attacker travels as index plus one, which whileActive undoes.
        ai_PostMessage({.type = AIMSG_HIT, .block = &pilot, .value = obj_IndexOf(dmg_GetLastHit().attacker) + 1});
    } else if (reason == HookReason::KilledByHost && net_Session.isNetworkClient()) {
        // Health goes to zero before the extra update, so that a state which checks for death in
        // its update finds none left.
        vehicle.health = 0;
        ai_GetStateRow(pilot.state).update(pilot);
        ai_Tell(pilot, AIMSG_REMOTE_KILLED);
    }

    // A client hears of every other change from the host.
    if (net_Session.hosting || pilot.nextState == family.dying || pilot.nextState == family.dead)
        changeState(pilot);
}

} // namespace

// Does not check the range. States that arrive over the network are compared with kAIStateCount
// when they are read.
const AIStateRow& ai_GetStateRow(AIState state)
{
    return kStates[int(state)];
}

AIState ai_FindState(std::string_view name)
{
    // An empty name ends the loop at once, as it would otherwise match the first nameless row.
    // Unknown names give Null too.
    for (int state = 0; state < kAIStateCount && !name.empty(); ++state)
        if (str_EqualNoCase(kStates[state].name, name))
            return AIState(state);
    return Null;
}

// Nothing acts on a message before ai_UpdateAll reaches it, so a handler may post without setting
// off a state change in the middle of its own.
void ai_PostMessage(const AIMessage& message)
{
    queue.add(message);
}

void ai_ClearMessages()
{
    queue.clear();
}

// What a handler posts is reached in the same pass.
void ai_UpdateAll()
{
    for (std::size_t slot = 0; slot < queue.size();) {
        AIMessage& message = queue[slot];
        // A delay of 0.05 leaves about 0.034, 0.018 and 0.002 and falls below zero on the fourth
        // call, which delivers it. A delay of 0 goes out on the first.
        message.delay -= kPumpSeconds;
        if (message.delay > 0) {
            ++slot;
            continue;
        }
        deliver(message);
        // The last message fills the gap, and the slot is not advanced, so that one is looked at
        // next. With A, B and C all due, A goes first, then C, then B: messages due together do
        // not keep the order of posting.
        message = queue[queue.size() - 1];
        queue.eraseFrom(queue.end() - 1);
    }
}

void ai_UpdateAllThunk()
{
    ai_UpdateAll();
}

// True means that the type belongs here, even if the pilot did nothing about it, and stops the
// caller from trying further. Skills and speeds are set on the pilot, because the profile is
// shared with other vehicles.
bool ai_HandleCommonMessage(AIBlock& pilot, const AIMessage& message)
{
    const int value = message.value;
    switch (message.type) {
    case AIMSG_ALERT: takeAlert(pilot, value); break;
    case AIMSG_ORDER: ai_ApplyOrder(pilot, AIOrder(value)); break;
    case AIMSG_AIM_SKILL: pilot.aimSkill = std::clamp(value, 0, kMaxAISkill); break;
    case AIMSG_FLIGHT_SKILL: pilot.flightSkill = std::clamp(value, 0, kMaxAISkill); break;
    case AIMSG_COMBAT_SPEED: pilot.combatSpeed = orderedSpeed(value); break;
    case AIMSG_PATROL_SPEED: pilot.patrolSpeed = orderedSpeed(value); break;
    case AIMSG_MISSILE_ALARM: answerMissile(pilot); break;
    default: return false;
    }
    return true;
}

bool ai_HandleWingmanMessage(AIBlock& pilot, const AIMessage& message)
{
    WingmanOrder* order = pilot.wingmanOrder;
    // A pilot without a wingman order leaves these messages to the handler of its state.
    if (!order)
        return false;
    switch (message.type) {
    case AIMSG_WING_ENGAGE:
        order->mode = WingmanMode::FollowAndEngage;
        // Assigns without breaking off, so the pilot keeps the target he has. The evade order
        // below drops it.
        assign(pilot, nullptr, nullptr);
        break;
    case AIMSG_WING_EVADE:
        order->mode = WingmanMode::FollowAndEvade;
        breakOffAndAssign(pilot, nullptr, nullptr);
        break;
    case AIMSG_WING_COVER: protect(pilot, player_State.object); break;
    case AIMSG_WING_DEFEND: protect(pilot, playersTarget(pilot)); break;
    case AIMSG_WING_ATTACK: attack(pilot, playersTarget(pilot)); break;
    case AIMSG_WING_GUARD:
        order->mode = WingmanMode::HoldPoint;
        // Takes the player's place at this moment; the point does not follow him afterwards.
        // Without a player the earlier point stands.
        if (player_State.object)
            order->holdPoint = player_State.object->pose;
        assign(pilot, nullptr, nullptr);
        break;
    case AIMSG_WING_RTB:
        order->mode = WingmanMode::HoldPoint;
        order->holdPoint = order->home;
        breakOffAndAssign(pilot, nullptr, nullptr);
        break;
    default: return false;
    }
    return true;
}

// The ordered state becomes the default as well as the next one. The change itself waits for
// changeState, which deliver calls right after the handler.
void ai_ApplyOrder(AIBlock& pilot, AIOrder order)
{
    constexpr struct {
        AIOrder order;
        AIState aircraft;
        AIState ground;
    } kOrders[] = {
        {AIOrder::Formation, HeloFormation, GroundFormation},
        {AIOrder::ReturnToBase, HeloReturnToBase, GroundReturnToBase},
        {AIOrder::Park, HeloPretty, GroundPretty},
        {AIOrder::Land, HeloLand, Null},
        {AIOrder::FollowRoute, HeloFollowWp, GroundFollowWp},
    };
    const AIProfileKind kind = pilot.profile->kind;
    for (const auto& row : kOrders) {
        const AIState state = kind == AIProfileKind::Helicopter ? row.aircraft
                              : kind == AIProfileKind::Ground   ? row.ground
                                                                : Null;
        // Null marks an order that the kind cannot carry out. Landing is one for ground vehicles,
        // which then go on as before, and other kinds ignore all orders.
        if (row.order == order && state != Null)
            pilot.defaultState = pilot.nextState = state;
    }
}

void ai_AlertNearbyAllies(const WorldObject& vehicle)
{
    if (!vehicle.aiBlock || !vehicle.unit)
        return;
    // Looks through all objects for living ones of the same team within reach, leaving out the
    // vehicle itself and those under a player's control.
    for (WorldObject& ally : obj_Store.items) {
        if (!ally.inUse() || &ally == &vehicle || ally.team != vehicle.team || ally.health <= 0 ||
            ally.has({ObjectFlag::Dead, ObjectFlag::PlayerControlled}) ||
            math_ApproxDistPoints(ally.pose.position, vehicle.pose.position) > kAllyRange)
            continue;
        if (ally.aiBlock)
            ally.aiBlock->requestedAlert = AlertLevel::Red;
        vehicle.unit->alert = AlertLevel::Red;
    }
}

// think goes by the family given here, while startEvading and ai_ApplyOrder go by the profile's
// kind. A vehicle with this hook therefore needs a HELO profile, and one with cveh_Think a GROUND
// profile.
void chel_Think(WorldObject& vehicle, HookReason reason)
{
    think(vehicle, reason, kAircraft);
}

// Planes share the states of helicopters; what sets them apart is the subtype in their profile.
void cpln_Think(WorldObject& vehicle, HookReason reason)
{
    chel_Think(vehicle, reason);
}

void cveh_Think(WorldObject& vehicle, HookReason reason)
{
    think(vehicle, reason, kGround);
}

void cbot_Think(WorldObject& vehicle, HookReason reason)
{
    cveh_Think(vehicle, reason);
}

WorldObject* ai_GetWingman()
{
    return ai_State.wingman;
}
