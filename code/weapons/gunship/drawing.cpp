/*
 * Turns a gunship's state into control registers, sets of model nodes and draw calls, along one
 * path for the player's kind of gunship and another for the AI's. On both, a dead gunship goes to
 * chel_DrawModel; otherwise the registers are set, the visible nodes are chosen, and drawNodes
 * blanks the others. Stores are separate models, drawn after the airframe at places computed from
 * it. Registers, part variants and node matrices are shared between draws, so each must be set
 * before the draw that uses it. heli_GetEyePoint works out the pilot's eye from the same models.
 */
#include "weapons/gunship/drawing.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/profiles.h"
#include "characters/ai/vehicle_drawing.h"
#include "core/base/strings.h"
#include "graphics/render_state.h"
#include "models/control_registers.h"
#include "models/model_object.h"
#include "models/model_queue.h"
#include "weapons/ammodef.h"
#include "weapons/gunship/gunship.h"
#include "weapons/gunship/stations.h"
#include "world/camera.h"
#include "world/draw_support.h"
#include "world/game_link.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/player_options.h"

#include <algorithm>

namespace {

using Reg = ControlRegister;
using NodeSet = std::uint64_t;
using Stations = std::array<std::uint8_t, kGunshipStations>;

// Packs node numbers into a set with one bit for each, so nodes(0, 2) is 1 | 4 = 5. A number must
// be below 64, the width of the set.
template <typename... Numbers>
constexpr NodeSet nodes(Numbers... numbers)
{
    return ((NodeSet(1) << numbers) | ...);
}

constexpr NodeSet kAirframe = nodes(0, 1, 2, 4, 5, 7, 9, 18, 19);
constexpr NodeSet kBays = nodes(10, 11);
constexpr NodeSet kWings = nodes(12, 13);
constexpr NodeSet kSlowBlades = nodes(14, 16);
constexpr NodeSet kFastBlades = nodes(15, 17);

// The flags do not run in node order: GearDoor3 goes with node 6 and GearDoor2 with node 8.
// heli_AIDrawModel uses the nodes alone and ignores the flags.
constexpr struct {
    HeliFlag fitted;
    NodeSet node;
} kGearDoors[] = {{HeliFlag::GearDoor1, nodes(3)}, {HeliFlag::GearDoor3, nodes(6)}, {HeliFlag::GearDoor2, nodes(8)}};

constexpr int kHellfireItem = 4500;
constexpr int kHydraItem = 4501;
constexpr int kStingerItem = 4503;

constexpr int kSecondSeatPoint = 2;
constexpr int kFirstSeatPoint = 3;

constexpr int kWheelStraight = 32768;
constexpr int kHighestGunPitch = 1404; // Any higher, and the barrel would show through the nose.

void setTurret(int yaw, int pitch)
{
    // The cast wraps a negative pitch into the upper half of the turn, which the limit below
    // leaves alone: -100 is stored as 65436, while 2000 is cut to 1404.
    const int turned = std::uint16_t(pitch);
    ctrlreg_Values[Reg::HeloGunYaw] = yaw;
    ctrlreg_Values[Reg::HeloGunPitch] = turned < INT16_MAX ? std::min(turned, kHighestGunPitch) : turned;
}

// Below two thirds of full speed the still blades show, above a third the blurred disc: between, both.
NodeSet bladesAt(std::uint32_t rotorSpeed)
{
    // With a full speed of 300 the limits are 100 and 200: at exactly 100 only the still blades
    // show, at 150 both, at exactly 200 only the disc. The overlap means that the rotor is never
    // missing.
    constexpr auto kBlurStarts = kGunshipRotorSpeed / 3;
    constexpr auto kBladesVanish = kGunshipRotorSpeed / 3 * 2;
    return (rotorSpeed < kBladesVanish ? kSlowBlades : 0) | (rotorSpeed > kBlurStarts ? kFastBlades : 0);
}

NodeSet exteriorNodes(const GunshipState& gunship)
{
    NodeSet shown = kAirframe | bladesAt(gunship.rotorSpeed);
    if (gunship.heliFlags.has(HeliFlag::EfamWings))
        shown |= kWings;
    if (gunship.heliFlags.has(HeliFlag::BaysFitted))
        shown |= kBays;
    for (const auto& [fitted, node] : kGearDoors)
        if (gunship.gearDoors != 0 && gunship.heliFlags.has(fitted))
            shown |= node;
    return shown;
}

void drawNodes(const RenderModel& part, const Mat4& matrix, NodeSet shown)
{
    const std::span<Mat4> inputs = drawtype_FillNodes(part, matrix);
    // A zero in the corner element takes a node out of the drawing. This has to come after
    // drawtype_FillNodes, which supplies the matrices, and before drawtype_DrawPart, which is
    // given them.
    for (std::size_t node = 0; node < inputs.size(); ++node)
        if ((shown >> node & 1) == 0)
            inputs[node].m[3][3] = 0;
    drawtype_DrawPart(part, inputs);
}

void drawWithFlash(const RenderModel& part, const WorldObject& heli, const Mat4& matrix, NodeSet shown)
{
    // Successive frames give 1, 1, 2, 3: the counter's low two bits run from 0 to 3, and 0 is
    // raised because it stands for no flash.
    if (heli.has(ObjectFlag::PrimaryFlash))
        gsys_PartVariants[0] = std::max(int(gameloop_State.frameCounter & 3), 1);
    drawNodes(part, matrix, shown);
    // The variants are global, so a flash left set here could show on the next model drawn.
    gsys_PartVariants[0] = 0;
}

// Null when there is nothing to draw. A Hellfire station without rounds counts as such, while an
// empty Stinger or Hydra launcher keeps its model.
const ModelObject* storeModel(std::uint8_t station)
{
    const HeliWeapon kind = station_Kind(station);
    const int id = kind == HeliWeapon::Stinger                                   ? kStingerItem
                   : kind == HeliWeapon::Hydra                                   ? kHydraItem
                   : kind == HeliWeapon::Hellfire && station_Rounds(station) > 0 ? kHellfireItem
                                                                                 : 0;
    const ItemDef* item = id != 0 ? item_Get(item_FindById(id)) : nullptr;
    return item && item->model && !item->model->renderModels.empty() ? item->model : nullptr;
}

// Node k of a launcher carries its round k.
void drawStores(const RenderModel& part, const WorldObject& heli, Mat4 matrix, const Stations& stations, int level)
{
    if (!heli.model)
        return;

    // All the places first, since drawing a store overwrites the node matrices.
    std::array<Vec3, kGunshipStations> places;
    const std::span<const Mat4> carriers = model_ComputeNodeMatrices(part, drawtype_FillNodes(part, matrix));
    for (int station = 0; station < kGunshipStations; ++station) {
        const auto [node, point] = kLaunchPlaces[station];
        // A launch point is relative to its node, so it is taken through that node's matrix and
        // moves with it. If the model lacks the node or the point, the store sits at the gunship's
        // origin.
        places[station] =
            node < part.nodeCount() && point < std::ssize(heli.model->points)
                ? math_TransformCoord(carriers[node], math_FixedToD3DVector(heli.model->points[point].position))
                : math_MatrixGetTranslation(matrix);
    }
    for (int station = 0; station < kGunshipStations; ++station) {
        if (const ModelObject* store = storeModel(stations[station])) {
            math_MatrixSetTranslation(matrix, places[station]);
            // A store with fewer detail levels than the gunship uses its last: level 3 of a store
            // with two gives index 1.
            const RenderModel& storePart = store->renderModels[std::min(level, int(store->renderModels.size()) - 1)];
            // With 4 rounds this is (1 << 5) - 1 = 31, nodes 0 to 4. With none it is 1, so only
            // node 0, the launcher itself, remains.
            drawNodes(storePart, matrix, nodes(station_Rounds(stations[station]) + 1) - 1);
        }
    }
}

// Blanks stations in a copy, which hides their stores and leaves the real load untouched. The bay
// stations come first and the wing stations after them.
Stations visibleStores(const GunshipState& gunship)
{
    Stations stations = gunship.stations;
    if (!gunship.heliFlags.has(HeliFlag::BaysFitted) || gunship.bayDoors == kRampTop)
        std::fill_n(stations.begin(), kBayStations, 0);
    if (!gunship.heliFlags.has(HeliFlag::EfamWings))
        std::fill(stations.begin() + kBayStations, stations.end(), 0);
    return stations;
}

void drawCockpit(const WorldObject& heli, const Mat4& matrix)
{
    const ModelObject* cockpit = heli.item ? heli.item->virtualDisplayModel : nullptr;
    // Node 0 is joined by one rotor node: 1 up to and including half speed, 2 above it.
    const int blades = heli.gunship.rotorSpeed <= kGunshipRotorSpeed / 2 ? 1 : 2;
    if (cockpit && !cockpit->renderModels.empty() && heli_ShowsCockpit())
        drawWithFlash(cockpit->renderModels.front(), heli, matrix, nodes(0, blades));
}

bool carriesStingers(const WorldObject& heli)
{
    const AIProfile* profile = heli.aiBlock ? heli.aiBlock->profile : nullptr;
    const AmmoDef* ammunition = profile ? ammodef_Get(profile->secondary.ammo) : nullptr;
    return ammunition && str_EqualNoCase(ammunition->name, "AI_STINGER");
}

} // namespace

bool heli_ShowsCockpit()
{
    return profile_Options.viewFlags.has(PlayerViewFlag::FirstPersonModels);
}

void heli_SetCtrlRegs(WorldObject& heli)
{
    const GunshipState& gunship = heli.gunship;
    // The clamp keeps the register between 1 and 65535, around 32768 for straight. A heading rate
    // of 1048576 becomes 4096 and gives 36864. Off the ground the wheel stays straight.
    const int steering = std::clamp(heli.turnRates.heading >> 8, 1 - kWheelStraight, kWheelStraight - 1);
    ctrlreg_Values[Reg::HeloRearGear] = kWheelStraight + (gunship.heliFlags.has(HeliFlag::OnGround) ? steering : 0);
    ctrlreg_Values[Reg::HeloGearDoors] = gunship.gearDoors;
    ctrlreg_Values[Reg::HeloGear] = gunship.gearMain;
    ctrlreg_Values[Reg::HeloGearB] = gunship.gearAux;
    ctrlreg_Values[Reg::HeloBayDoors] = gunship.bayDoors;
    ctrlreg_Values[Reg::HeloRotor] = Fixed(gunship.rotorAngle >> 16);
    ctrlreg_Values[Reg::HeloPilotYaw] = gunship.lookYaw;
    ctrlreg_Values[Reg::HeloPilotPitch] = gunship.lookPitch;
    ctrlreg_Values[Reg::HeloCPilotYaw] = gunship.copilotYaw;
    ctrlreg_Values[Reg::HeloCPilotPitch] = gunship.copilotPitch;
    setTurret(gunship.gunYaw, gunship.gunPitch);
}

void heli_DrawModel(const RenderModel& part, int clipFlags, WorldObject& heli, int level)
{
    if (heli.has(ObjectFlag::Dead))
        return chel_DrawModel(part, clipFlags, heli, level);
    const Mat4 matrix = drawtype_ObjectMatrix(heli);
    heli_SetCtrlRegs(heli);
    if (heli_IsLocal(heli) && !gamelink_Game().cinematicHasCamera() && cam_State.mode == CameraMode::FirstPerson) {
        drawCockpit(heli, matrix);
    } else {
        drawWithFlash(part, heli, matrix, exteriorNodes(heli.gunship));
        drawStores(part, heli, matrix, visibleStores(heli.gunship), level);
    }
    // Registers outlive the draw, so the rotor's is zeroed lest it turn another model that reads
    // it.
    ctrlreg_Values[Reg::HeloRotor] = 0;
}

void heli_AISetCtrlRegs(WorldObject& heli)
{
    if (const AIBlock* block = heli.aiBlock) {
        setTurret(-(block->turretYaw >> 16), block->turretPitch >> 16);
        ctrlreg_Values[Reg::VehicleSpecial1] = block->ramps[0].value;
        ctrlreg_Values[Reg::VehicleSpecial2] = block->ramps[1].value;
    }
    for (Reg rotor : {Reg::HeloRotor, Reg::HeloTailRotor})
        ctrlreg_Values[rotor] = std::uint16_t(heli.vehicle.rotorAngle >> 16);
    // The AI's gear value counts the other way from the registers: 0 gives kRampTop, and kRampTop
    // gives 0.
    for (Reg gear : {Reg::HeloGearDoors, Reg::HeloGear, Reg::HeloGearB})
        ctrlreg_Values[gear] = kRampTop - heli.vehicle.gearValue;
    for (Reg head : {Reg::HeloPilotYaw, Reg::HeloPilotPitch, Reg::HeloCPilotYaw, Reg::HeloCPilotPitch})
        ctrlreg_Values[head] = 0;
    ctrlreg_Values[Reg::HeloRearGear] = kWheelStraight;
    ctrlreg_Values[Reg::HeloBayDoors] = kRampTop;
}

void heli_AIDrawModel(const RenderModel& part, int clipFlags, WorldObject& heli, int level)
{
    if (heli.has(ObjectFlag::Dead))
        return chel_DrawModel(part, clipFlags, heli, level);
    NodeSet shown = kAirframe | kBays | kWings | bladesAt(std::uint32_t(heli.vehicle.rotorSpeed));
    // The doors show only at gear value 0, when their register stands at kRampTop.
    for (const auto& door : kGearDoors)
        shown |= heli.vehicle.gearValue == 0 ? door.node : 0;

    const Mat4 matrix = drawtype_ObjectMatrix(heli);
    heli_AISetCtrlRegs(heli);
    drawNodes(part, matrix, shown);
    if (carriesStingers(heli)) {
        // These stations are made up for show: each holds a full Stinger launcher, whatever the
        // gunship has left. They bypass visibleStores, so none is hidden.
        Stations stations;
        stations.fill(station_Make(HeliWeapon::Stinger, station_Capacity(HeliWeapon::Stinger)));
        drawStores(part, heli, matrix, stations, level);
    }
}

const FixedMatrix* heli_GetBones(const ModelObject&, WorldObject& heli)
{
    // The array is shared by all calls, so a result holds only until the next one overwrites it.
    // Every entry gets the matrix of the whole gunship, without regard to moving parts.
    static std::array<FixedMatrix, kMaxModelNodes> bones;
    bones.fill(heli.has(ObjectFlag::StaticMatrix) ? heli.matrix : obj_BuildMatrix(heli));
    return bones.data();
}

bool heli_GetEyePoint(WorldObject& heli, PosAngles& eye)
{
    if (!heli.item)
        return false;
    const ModelObject* model = heli.item->virtualDisplayModel ? heli.item->virtualDisplayModel : heli.model;
    if (!model)
        return false;
    const bool secondSeat = heli_ShowsCockpit() && profile_Options.viewFlags.has(PlayerViewFlag::SecondSeat);
    const int seat = secondSeat ? kSecondSeatPoint : kFirstSeatPoint;

    FixedMatrix view = heli.matrix;
    if (seat < std::ssize(model->points))
        view.translation = math_TransformPoint(heli.matrix, model->points[seat].position);
    // Without a cockpit, or in free look, the direction comes from the look angles with no roll.
    // Otherwise the eye keeps the gunship's own rotation.
    if (!heli_ShowsCockpit() || heli.gunship.heliFlags.has(HeliFlag::FreeLook))
        math_FixedFromAngles(view, heli.gunship.lookYaw << 16, heli.gunship.lookPitch << 16, 0);
    eye = math_MatrixToAngles(view);
    return true;
}
