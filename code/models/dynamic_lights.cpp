/*
 * Keeps the level's point lights in a fixed table of slots and decides which of them light a given
 * box. A handle is a slot number with a high bit set, and dynlight_Find turns it back into the
 * record. dynlight_Tick ends the lights whose life has run out. In a frame the parameters of the
 * shining lights go to the device first; after that, select ranks the lights that touch a box. Its
 * result stays in the table, where the device switches read it, until the next selection replaces
 * it.
 */
#include "models/dynamic_light_table.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "models/waveforms.h"

#include <algorithm>

namespace {

// The environment's state before it first sets it: no flicker, and a terrain colour that changes nothing.
constexpr std::array<std::int32_t, 1> kSteadyFlicker{};
constexpr std::uint32_t kNoRingIndex = 0;
constexpr std::uint32_t kNeutralTerrainColour = 0x808080;

// Holds pointers, so what it refers to must stay alive; the constants above serve until
// dynlight_SetEnvironment is called.
DynLightEnvironment environment{kSteadyFlicker, &kNoRingIndex, &kNeutralTerrainColour};

// Slot numbers go up to 0xFFF, so they stay clear of the handle bit.
constexpr int kMaxLights = 4096;
constexpr DynLightHandle kHandleBit = 0x8000;
// Slot n is device light 6 + n. The device lights below 6 are not touched here.
constexpr int kFirstDeviceLight = 6;
constexpr float kFaintestIntensity = 0.001f;
constexpr float kDeviceBrightness = 1.5f;
constexpr float kRangePerRadius = 1.25f;
constexpr float kFalloffAtRange = 15; // The light is down to a sixteenth where its range ends.

struct SelectionLimits {
    std::size_t kept;
    std::size_t candidates;
};
// These limits size both the selection and the candidate array, so the object limits below must
// not exceed them.
constexpr SelectionLimits kGroundSelection{6, 64};
constexpr SelectionLimits kObjectSelection{4, 63};

// Slots from used upward hold no light in use, though they may hold old records. Deleting a light
// does not lower used; emptyTable does.
struct LightTable {
    std::array<DynLight, kMaxLights> slots;
    int used = 0;
    std::array<DynLightHandle, kGroundSelection.kept> selection{};
    std::size_t selected = 0;
    bool disabled = false;
    Vec3 terrainScale{1, 1, 1};
} table;

// Slot 0 becomes 0x8000 and slot 5 becomes 0x8005, which leaves 0 free to mean no light.
DynLightHandle handleOf(int slot)
{
    return DynLightHandle(slot | kHandleBit);
}

int slotOf(DynLightHandle light)
{
    return light & ~kHandleBit;
}

// The value of full decides what counts as 1: with 128, 0x80 gives 1 and 0xFF almost 2; with 256,
// 0xFF gives 0.996.
Vec3 channelsOf(std::uint32_t color, float full)
{
    return Vec3{float(color >> 16 & 0xFF), float(color >> 8 & 0xFF), float(color & 0xFF)} / full;
}

void switchDeviceLight(int slot, bool on)
{
    if (gpu::Device* device = Ghw.GetDevice())
        device->enableLight(kFirstDeviceLight + slot, on);
}

// The box follows from the radius, so the radius must be set before this is called.
void place(DynLight& light, const FixedVec3& position)
{
    const FixedVec3 reach{light.radius, light.radius, light.radius};
    light.position = position;
    light.boxMin = position - reach;
    light.boxMax = position + reach;
}

// Reuses the highest free slot before it lengthens the used range. A new light can therefore get
// the handle of one that has just ended.
std::optional<int> takeSlot()
{
    for (int slot = table.used - 1; slot >= 0; --slot) {
        if (!table.slots[slot].flags.has(DynLightFlag::InUse))
            return slot;
    }
    return table.used < kMaxLights ? std::optional(table.used++) : std::nullopt;
}

// Compares boxes with their edges included, so a light whose box just meets the other at a corner
// counts, even if its sphere does not reach.
bool touches(const DynLight& light, const FixedVec3& min, const FixedVec3& max)
{
    return light.boxMin.x <= max.x && light.boxMax.x >= min.x && light.boxMin.y <= max.y && light.boxMax.y >= min.y &&
           light.boxMin.z <= max.z && light.boxMax.z >= min.z;
}

std::int64_t squaredDistanceToCentre(const FixedVec3& point, const FixedVec3& min, const FixedVec3& max)
{
    const auto along = [](std::int64_t place, std::int64_t low, std::int64_t high) {
        const std::int64_t offset = place - ((low + high) >> 1);
        // Shifting the square back keeps it in fixed-point scale: an offset of 3 units gives 9
        // units. The 64-bit operands leave room for the product and for low + high.
        return offset * offset >> kFixedShift;
    };
    return along(point.x, min.x, max.x) + along(point.y, min.y, max.y) + along(point.z, min.z, max.z);
}

void select(const FixedVec3& min, const FixedVec3& max, SelectionLimits limits)
{
    std::array<std::pair<std::int64_t, int>, kGroundSelection.candidates> candidates; // Distance, slot.
    std::size_t count = 0;
    // While lights are disabled the loop does not run, which leaves an empty selection. The
    // candidate limit also keeps the array from overflowing.
    for (int slot = 0; !table.disabled && slot < table.used && count < limits.candidates; ++slot) {
        const DynLight& light = table.slots[slot];
        if (light.shines() && touches(light, min, max))
            candidates[count++] = {squaredDistanceToCentre(light.position, min, max), slot};
    }
    // Pairs compare by distance and then by slot, so the lower slot wins a tie. When no more than
    // kept were found, they stay in slot order, unsorted.
    if (count > limits.kept)
        std::partial_sort(candidates.begin(), candidates.begin() + limits.kept, candidates.begin() + count);
    table.selected = std::min(count, limits.kept);
    for (std::size_t i = 0; i < table.selected; ++i)
        table.selection[i] = handleOf(candidates[i].second);
}

// The records themselves stay. With used at 0, dynlight_Find rejects their handles, and
// dynlight_Create overwrites a record before it uses the slot again.
void emptyTable()
{
    table.used = 0;
    table.selected = 0;
    table.disabled = false;
}

} // namespace

std::span<const DynLight> dynlight_Slots()
{
    return std::span(table.slots).first(std::size_t(table.used));
}

DynLight* dynlight_Find(DynLightHandle light)
{
    const int slot = slotOf(light);
    return light & kHandleBit && slot < table.used && table.slots[slot].flags.has(DynLightFlag::InUse)
               ? &table.slots[slot]
               : nullptr;
}

Vec3 dynlight_CurrentColor(const DynLight& light)
{
    const Vec3 color = light.color * light.intensity;
    if (!light.colorWave)
        return color;
    const FixedVec3& place = light.position;
    // Lights in different places read different entries of the ring, so they need not flicker
    // together. The unsigned cast keeps the remainder in range for negative positions. The ring
    // must not be empty, as its size is the divisor.
    const std::uint32_t offset = std::uint32_t((place.x >> 14) + (place.y >> 14) + (place.z >> 15));
    const DynLightEnvironment& env = environment;
    // Must be set before the wave is evaluated, so that a wave driven by this register gets the
    // entry for this light. The register keeps the value afterwards.
    ctrlreg_Values[ControlRegister::Flicker] = env.flickerRing[(offset + *env.ringIndex) % env.flickerRing.size()];
    return dynlight_Tint(color, gsys_EvalLightWave(*light.colorWave));
}

float dynlight_RadiusInUnits(const DynLight& light)
{
    // A radius of 0 or less counts as the smallest fixed-point step, so callers can divide by the
    // result.
    return fixed_ToFloat(std::max(light.radius, 1));
}

Vec3 dynlight_TerrainColorScale()
{
    return table.terrainScale;
}

void dynlight_Init()
{
    emptyTable();
    dynlight_CreateTextures();
}

void dynlight_Reset()
{
    // Has to come first: it walks the used slots, and after emptyTable there would be none to
    // switch off.
    dynlight_DisableAll();
    emptyTable();
}

void dynlight_Shutdown()
{
    dynlight_Reset();
    dynlight_ReleaseDeviceObjects();
}

DynLightHandle dynlight_Create(const FixedVec3& position, Fixed radius, std::uint32_t color, DynLightKind kind,
                               int life)
{
    const GhwCaps& caps = gsys_Caps;
    if (!caps.drawsScreenVertices || !caps.batchesPrimitives || !caps.batchesPrimitivesEx || caps.oldDriver)
        return 0;
    const std::optional<int> slot = takeSlot();
    if (!slot)
        return 0;

    // Clears what an earlier light may have left in the slot.
    DynLight& light = table.slots[*slot] = {};
    light.flags = DynLightFlag::InUse;
    light.radius = radius;
    place(light, position);
    light.color = channelsOf(color, 256);
    light.intensity = 1;
    light.kind = kind;
    light.life = light.initialLife = life;
    return handleOf(*slot);
}

void dynlight_Delete(DynLightHandle handle)
{
    if (DynLight* light = dynlight_Find(handle))
        *light = {};
}

// Sets or clears Off each time, so raising the intensity again brings the light back, even if Off
// was set through dynlight_SetFlags.
void dynlight_SetIntensity(DynLightHandle handle, float intensity)
{
    if (DynLight* light = dynlight_Find(handle)) {
        light->intensity = intensity;
        light->flags.set(DynLightFlag::Off, intensity < kFaintestIntensity);
    }
}

void dynlight_SetFlags(DynLightHandle handle, Flags<DynLightFlag> set, Flags<DynLightFlag> clear)
{
    if (DynLight* light = dynlight_Find(handle)) {
        // Clearing comes first, so a flag named in both sets ends up set.
        light->flags.clear(clear);
        light->flags.set(set);
    }
}

void dynlight_SetColorAnim(DynLightHandle handle, const ColorWave* wave)
{
    if (DynLight* light = dynlight_Find(handle))
        light->colorWave = wave;
}

void dynlight_Move(DynLightHandle handle, const FixedVec3& position)
{
    if (DynLight* light = dynlight_Find(handle))
        place(*light, position);
}

void dynlight_Tick()
{
    for (int slot = 0; slot < table.used; ++slot) {
        DynLight& light = table.slots[slot];
        // A life of 1 ends in this tick. A life of 0 or below is not counted down, which is how an
        // endless light lasts.
        if (light.life > 0 && --light.life == 0)
            light = {};
    }
    table.terrainScale = channelsOf(*environment.terrainColourReciprocal, 128);
}

std::optional<gpu::Light> dynlight_MakeDeviceLight(DynLightHandle handle)
{
    // Adding the bit lets a bare slot number stand for a handle here.
    const DynLight* light = dynlight_Find(handle | kHandleBit);
    if (!light || !light->shines())
        return std::nullopt;
    const Vec3 color = dynlight_CurrentColor(*light) * kDeviceBrightness;
    const float range = dynlight_RadiusInUnits(*light) * kRangePerRadius;
    // With 15 / range² the light is 1 / (1 + 15) at its range. At one radius, 0.8 of the range, it
    // is 1 / (1 + 9.6), about 0.094.
    return gpu::Light{.type = gpu::LightType::Point,
                      .diffuse = {color.x, color.y, color.z},
                      .position = math_FixedToD3DVector(light->position),
                      .range = range,
                      .attenuation0 = 1,
                      .attenuation2 = kFalloffAtRange / (range * range)};
}

std::optional<DynLightShaderParams> dynlight_GetShaderParams(DynLightHandle handle)
{
    const DynLight* light = dynlight_Find(handle);
    if (!light || !light->shines())
        return std::nullopt;
    const Vec3 position = math_FixedToD3DVector(light->position);
    const Vec3 color = dynlight_CurrentColor(*light);
    const float radius = dynlight_RadiusInUnits(*light);
    const float range = radius * kRangePerRadius;
    return DynLightShaderParams{.position = {position.x, position.y, position.z, 1 / radius},
                                .color = {color.x, color.y, color.z, 1},
                                .attenuation = {1, 0, kFalloffAtRange / (range * range), 1}};
}

// Gives the device parameters but switches nothing on. Slots whose light is gone or off are passed
// over.
void dynlight_SetDeviceLights()
{
    gpu::Device* device = Ghw.GetDevice();
    for (int slot = 0; device && slot < table.used; ++slot) {
        if (const auto light = dynlight_MakeDeviceLight(handleOf(slot)))
            device->setLight(kFirstDeviceLight + slot, *light);
    }
}

void dynlight_DisableAll()
{
    for (int slot = 0; slot < table.used; ++slot)
        switchDeviceLight(slot, false);
}

std::span<const DynLightHandle> dynlight_FindInBox(const FixedVec3& min, const FixedVec3& max)
{
    select(min, max, kGroundSelection);
    return dynlight_Selection();
}

void dynlight_SelectForObject(const FixedVec3& min, const FixedVec3& max)
{
    select(min, max, kObjectSelection);
    // While lights are disabled, the device's switches are left as they were.
    if (table.disabled)
        return;
    dynlight_DisableAll();
    for (const DynLightHandle light : dynlight_Selection())
        dynlight_EnableDeviceLight(light);
}

std::span<const DynLightHandle> dynlight_Selection()
{
    return std::span(table.selection).first(table.selected);
}

void dynlight_DisableSelected()
{
    // Goes straight from handle to slot, without dynlight_Find, so that a light deleted since it
    // was selected is still switched off.
    for (const DynLightHandle light : dynlight_Selection())
        switchDeviceLight(slotOf(light), false);
}

void dynlight_EnableDeviceLight(DynLightHandle light)
{
    if (dynlight_Find(light))
        switchDeviceLight(slotOf(light), true);
}

void dynlight_SetDisabled(bool disabled)
{
    table.disabled = disabled;
}

bool dynlight_IsDisabled()
{
    return table.disabled;
}

void dynlight_SetEnvironment(const DynLightEnvironment& lent)
{
    // Copies the span and the pointers, not what they point to, so later changes by the lender
    // show up here without another call.
    environment = lent;
}
