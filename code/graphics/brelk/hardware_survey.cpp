/*
 * Works out what a video card can do, in two steps. IdentifyVideoCard finds the card's vendor in a
 * table and lets that row's rules fill in a CardTraits with the card's exceptions; it returns the
 * traits and does not store them. CheckAAModes combines the limits that the driver reports with
 * the traits held in the device's `card`, so these have to be in place first. MultisampleTypes
 * feeds one field of that answer, and FormatName stands apart as a lookup from format to name.
 */
#include "graphics/brelk/hardware_survey.h"

#include "core/base/format.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/log.h"

#include <algorithm>

namespace {

// Packs an identifier that is written as in "D7B70EE0-4340-11CF-7D63-0120A5C2C935".
constexpr GhwGuid guid(std::uint32_t word, std::uint16_t first, std::uint16_t second, std::uint64_t bytes)
{
    // The last eight bytes are written in reading order but kept as little-endian words, so each
    // half is byte-swapped: 0x7D630120 becomes 0x2001637D and 0xA5C2C935 becomes 0x35C9C2A5. The
    // cast drops the upper half, so the low word needs no mask.
    const auto lowFirst = [](std::uint64_t four) { return __builtin_bswap32(std::uint32_t(four)); };
    return {word, std::uint32_t(second) << 16 | first, lowFirst(bytes >> 32), lowFirst(bytes)};
}

// Value is deduced from both arguments and the two must agree, which is why the device numbers in
// the lists carry a u suffix.
template <typename Value>
bool isOneOf(const Value& value, std::initializer_list<Value> candidates)
{
    return std::find(candidates.begin(), candidates.end(), value) != candidates.end();
}

constexpr int kSmallTextureLimit = 256;

using enum ForcedPermutation::Layout;

constexpr ForcedPermutation kForcedOn3dfx[] = {
    {Single, 0x631, 0x30},
};
// Repeats the row of kForcedOn3dfx because apply3dfxRules puts this table in place of that one
// instead of adding to it.
constexpr ForcedPermutation kForcedOnSome3dfx2[] = {
    {Single, 0x631, 0x30},
    {PairInThreeStages, 0x600, 0x321000},
    {PairInThreeStages, 0x650, 0x321000},
};
constexpr ForcedPermutation kForcedOnAti4742[] = {
    {PairInTwoStages, 0x600, 0x3011},
    {PairInTwoStages, 0x650, 0x3011},
    {PairInTwoStages, 0x601, 0x3011},
    {PairInTwoStages, 0x651, 0x3011},
};
constexpr ForcedPermutation kForcedOnAti4Cxx[] = {
    {Single, 0x251, 0x8},
    {Single, 0x231, 0x8},
};

void applyNvidiaRules(const gpu::AdapterInfo& adapter, CardTraits& card)
{
    constexpr std::uint16_t kFirstGoodBuild = 650;
    const std::uint32_t device = adapter.deviceId;
    // The cast keeps the low 16 bits of the version: 649 there counts as old and 650 does not,
    // whatever the higher bits say.
    card.oldDriver = std::uint16_t(adapter.driverVersion) < kFirstGoodBuild;
    card.isNvidia010x = isOneOf(device, {0x0100u, 0x0101u, 0x0103u});
    card.isNvidia011x = isOneOf(device, {0x0110u, 0x0111u, 0x0113u});
    card.isNvidia025x = device >= 0x0250 && device <= 0x025F;
    // Reads isNvidia010x, so it has to come after the line that sets it. Both the device and the
    // exact identifier must match for the small limit.
    if ((device == 0x0020 && adapter.identifier == guid(0xD7B71E3E, 0x4360, 0x11CF, 0xDD73'5125A6C2C935)) ||
        (card.isNvidia010x && adapter.identifier == guid(0xD7B71E3E, 0x4240, 0x11CF, 0x1F77'2070BFC2CD35)))
        card.maxTextureSize = kSmallTextureLimit;
}

void apply3dfxRules(const gpu::AdapterInfo& adapter, CardTraits& card)
{
    card.maxTextureSize = kSmallTextureLimit;
    card.sixteenBitTextures = true;
    card.limitedTextureOps = card.noTwoStagePairs = isOneOf(adapter.deviceId, {1u, 2u, 3u, 5u});
    // The card whose numbers IdentifyVideoCard corrects arrives here as device 2. Its identifier
    // is none of the four below, so it keeps kForcedOn3dfx.
    if (adapter.deviceId == 2) {
        card.forcedPermutations = kForcedOn3dfx;
        if (isOneOf(adapter.identifier, {guid(0xD7B71CFA, 0x4342, 0x11CF, 0x7D63'0120A7C2C935),
                                         guid(0xD7B71CFA, 0x4342, 0x11CF, 0xCF67'0120A6C2C935),
                                         guid(0xD7B71CFA, 0x4342, 0x11CF, 0x7D63'0120A5C2C935),
                                         guid(0xD7B71CFA, 0x4342, 0x11CF, 0xEE62'0120A6C2C935)}))
            card.forcedPermutations = kForcedOnSome3dfx2;
    } else if (adapter.deviceId == 5) {
        brelk_Log("VOODOO3\n");
        card.noCurrentAsFirstArgument = true;
        card.forcedPermutations = kForcedOn3dfx;
    }
}

void applyIntelRules(const gpu::AdapterInfo& adapter, CardTraits& card)
{
    // Device 0x7800 has the trait unless its subsystem is 0x01001092; for the other two devices
    // the subsystem does not matter.
    card.noCurrentAsFirstArgument = isOneOf(adapter.deviceId, {0x7121u, 0x7125u}) ||
                                    (adapter.deviceId == 0x7800 && adapter.subsystemId != 0x01001092);
}

void applyAtiRules(const gpu::AdapterInfo& adapter, CardTraits& card)
{
    if (adapter.deviceId == 0x4742) {
        card.forcedPermutations = kForcedOnAti4742;
        card.limitedTextureOps = true;
    } else if (isOneOf(adapter.deviceId, {0x4C42u, 0x4C49u, 0x4C4Du, 0x4C50u, 0x4C52u})) {
        card.forcedPermutations = kForcedOnAti4Cxx;
    }
    card.isAti514x = isOneOf(adapter.deviceId, {0x514Cu, 0x514Eu, 0x514Fu});
}

void limitTextureOps(const gpu::AdapterInfo&, CardTraits& card)
{
    card.limitedTextureOps = true;
}

// applyRules may be null; the vendor is then only logged and the card keeps its default traits.
struct Vendor {
    std::uint32_t id;
    const char* logLine;
    void (*applyRules)(const gpu::AdapterInfo&, CardTraits&);
};

constexpr Vendor kVendors[] = {
    {kVendorNvidia, "VENDOR_NVIDIA\n", applyNvidiaRules},
    {kVendor3dfx, "VENDOR_3DFX\n", apply3dfxRules},
    {0x1142, "", limitTextureOps},
    {0x10D9, "", limitTextureOps},
    {0x104C, "VENDOR_DIAMOND\n", nullptr},
    {0x8086, "VENDOR_INTEL\n", applyIntelRules},
    {0x1163, "VENDOR_DIAMOND\n", nullptr},
    {0x102B, "VENDOR_MATROX\n", nullptr},
    {0x1002, "VENDOR_ATI\n", applyAtiRules},
    {0x003D, "VENDOR_REAL3D\n", nullptr},
    {0x110B, "VENDOR_LEADTEK\n", nullptr},
    {0x105D, "VENDOR_NUMBER9\n", nullptr},
};

// The first character goes into the lowest byte: "DXT1" gives 0x31545844. The array length of 5
// counts the closing zero, so a literal of another length does not compile.
constexpr std::uint32_t fourCharacters(const char (&text)[5])
{
    return std::uint32_t(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24);
}

constexpr struct {
    std::uint32_t format;
    const char* name;
} kFormatNames[] = {
    {20, "D3DFMT_R8G8B8"},
    {21, "D3DFMT_A8R8G8B8"},
    {22, "D3DFMT_X8R8G8B8"},
    {23, "D3DFMT_R5G6B5"},
    {24, "D3DFMT_X1R5G5B5"},
    {25, "D3DFMT_A1R5G5B5"},
    {26, "D3DFMT_A4R4G4B4"},
    {27, "D3DFMT_R3G3B2"},
    {28, "D3DFMT_A8"},
    {29, "D3DFMT_A8R3G3B2"},
    {30, "D3DFMT_X4R4G4B4"},
    {40, "D3DFMT_A8P8"},
    {41, "D3DFMT_P8"},
    {50, "D3DFMT_L8"},
    {51, "D3DFMT_A8L8"},
    {52, "D3DFMT_A4L4"},
    {60, "D3DFMT_V8U8"},
    {61, "D3DFMT_L6V5U5"},
    {62, "D3DFMT_X8L8V8U8"},
    {63, "D3DFMT_Q8W8V8U8"},
    {64, "D3DFMT_V16U16"},
    {65, "D3DFMT_W11V11U10"},
    {70, "D3DFMT_D16_LOCKABLE"},
    {71, "D3DFMT_D32"},
    {73, "D3DFMT_D15S1"},
    {75, "D3DFMT_D24S8"},
    {77, "D3DFMT_D24X8"},
    {79, "D3DFMT_D24X4S4"},
    {80, "D3DFMT_D16"},
    {100, "D3DFMT_VERTEXDATA"},
    {101, "D3DFMT_INDEX16"},
    {102, "D3DFMT_INDEX32"},
    {fourCharacters("UYVY"), "D3DFMT_UYVY"},
    {fourCharacters("YUY2"), "D3DFMT_YUY2"},
    {fourCharacters("DXT1"), "D3DFMT_DXT1"},
    {fourCharacters("DXT2"), "D3DFMT_DXT2"},
    {fourCharacters("DXT3"), "D3DFMT_DXT3"},
    {fourCharacters("DXT4"), "D3DFMT_DXT4"},
    {fourCharacters("DXT5"), "D3DFMT_DXT5"},
};

} // namespace

CardTraits GhwDevice::IdentifyVideoCard(const gpu::AdapterInfo& adapter)
{
    // The correction is made on a copy, and the log, the vendor search and the rules below all use
    // the corrected numbers. The identifier is left alone, so the rules can still compare it.
    gpu::AdapterInfo actual = adapter;
    // One driver reports wrong numbers for its card.
    if (adapter.identifier == guid(0xD7B70EE0, 0x4340, 0x11CF, 0x7D63'0120A5C2C935)) {
        actual.vendorId = kVendor3dfx;
        actual.deviceId = 2;
    }
    brelk_Log(str_Format("Vendor: %4X   Device: %4X\n", actual.vendorId, actual.deviceId));

    CardTraits card;
    // The search does not stop at a match, so a vendor listed twice would get both rows, in table
    // order. With no match the default traits are returned.
    for (const Vendor& vendor : kVendors) {
        if (vendor.id != actual.vendorId)
            continue;
        brelk_Log(vendor.logLine);
        if (vendor.applyRules)
            vendor.applyRules(actual, card);
    }
    return card;
}

std::uint32_t GhwDevice::MultisampleTypes()
{
    constexpr int kMostSamples = 16;
    std::uint32_t types = 0;
    // Bit n stands for n samples, and bit 1 is set along with any supported count. With just 2 and
    // 4 samples supported the result is 0x16; with none it is 0.
    for (int samples = 2; samples <= kMostSamples; ++samples) {
        if (gpu::supportsMultisampling(samples))
            types |= 1u << samples | 1u << 1;
    }
    return types;
}

GhwCaps GhwDevice::CheckAAModes(int index) const
{
    if (!hasAdapter(index))
        return {};
    constexpr int kPaletteMatrices = 24;
    // What a driver that leaves a limit at 0 is taken to mean.
    constexpr int kUnstatedTextureSide = 256;
    constexpr int kUnstatedTextureAspect = 8;
    constexpr int kUnstatedTextureCount = 1;
    const auto stated = [](int value, int unstated) { return value != 0 ? value : unstated; };
    const gpu::AdapterCaps& reported = gpu::kAdapterCaps;
    // A reported 0 becomes 256 first, and then the card's own limit cuts the side down: 2048 with
    // a limit of 256 gives 256, while a maxTextureSize of 0 means no limit and leaves 2048.
    const auto limited = [&](int side) {
        side = stated(side, kUnstatedTextureSide);
        return card.maxTextureSize ? std::min(side, card.maxTextureSize) : side;
    };
    // Designated initialisers must follow the order in which GhwCaps declares its fields, so a new
    // one goes in at its declared place. multisampleTypes is 0 without a device, so caps read
    // before opening one say nothing about sample counts.
    return {
        .accelerated = true,
        .textured = true,
        .maxTextureWidth = limited(reported.maxTextureWidth),
        .maxTextureHeight = limited(reported.maxTextureHeight),
        .maxTextureAspect = stated(reported.maxTextureAspect, kUnstatedTextureAspect),
        .maxSimultaneousTextures = stated(reported.maxSimultaneousTextures, kUnstatedTextureCount),
        .doublesColors = reported.selectsAndDisablesStages && !card.limitedTextureOps,
        .texturesInSystemMemory = reported.texturesInSystemMemory,
        .textureMemory = textureMemory,
        .drawsScreenVertices = reported.drawsScreenVertices,
        .batchesPrimitives = reported.batchesPrimitives,
        .batchesPrimitivesEx = reported.batchesPrimitives,
        .vertexStreams = reported.maxStreams != 0,
        .certifiedDriver = gpu::kAdapterInfo.certifiedDriver,
        .hardwareTransformAndLighting = reported.hardwareTransformAndLighting,
        .vertexShaders = reported.vertexProgramVersion != 0 && reported.vertexProgramConstants != 0,
        .pixelShaders = reported.pixelProgramVersion != 0,
        .indexedBlending =
            reported.maxVertexBlendMatrixIndex > 0 && reported.maxVertexBlendMatrices >= kPaletteMatrices,
        .notNvidia010x = !card.isNvidia010x,
        .multisampleTypes = device ? MultisampleTypes() : 0,
        .fullScreenGamma = reported.fullScreenGamma,
        .notNvidia011x = !card.isNvidia011x,
        .oldDriver = card.oldDriver,
        .isNvidia025x = card.isNvidia025x,
        .isAti514x = card.isAti514x,
        .tableFog = reported.tableFog,
        .wFog = reported.wFog,
    };
}

const char* GhwDevice::FormatName(gpu::Format format)
{
    for (const auto& entry : kFormatNames) {
        if (gpu::Format(entry.format) == format)
            return entry.name;
    }
    // The result is never null, and as a string literal it may be kept.
    return "<Unknown>";
}
