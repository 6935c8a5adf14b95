/*
 * Turns material codes into device set-ups and puts them on the device. The setters bind the
 * textures and look the block up in one cache shared by all materials, building it on a miss;
 * Apply later binds again, writes the block and requests the draw state that the flags ask for.
 * Building tries blocks on the real device, so a setter can change device state even before Apply.
 * Materials keep bare pointers into the cache, which therefore may be cleared only once they are
 * released.
 */
#include "graphics/brelk/material.h"

#include "graphics/brelk/device.h"
#include "graphics/brelk/material_search.h"

#include <deque>

namespace {

using gpu::RenderState;
using gpu::StageState;

constexpr std::size_t kMaxCacheEntries = 1024;
// Keeps the blend, alpha and colour fields and the two COLOR2 bits, and drops the flags, which do
// not affect the block: 0x20651 gives 0x0651.
constexpr MaterialCode kCacheKeyMask = 0x3FFF;
// Lies above kCacheKeyMask, so it cannot equal the key of a masked code.
constexpr MaterialCode kCallerBlockKey = 0xFFFFFFFF;

struct MaterialCacheEntry {
    MaterialCode key;
    std::optional<PairMode> pairMode;
    MaterialBlock block;
};

struct MaterialSystem {
    // Adding at the end of a deque leaves its existing elements where they are, which a vector
    // would not promise.
    std::deque<MaterialCacheEntry> cache; // Materials point into it.
    int maxTextures = gpu::kTextureStages;
};

MaterialSystem materials;

// An empty pair mode marks a single material, so a code used alone and the same code used for a
// pair get separate entries. The contents are compared only if given. A full cache returns null
// before anything is built, and a failed build is not remembered, so the next request searches
// again.
const MaterialBlock* findOrAdd(MaterialCode key, std::optional<PairMode> pairMode, const MaterialBlock* contents,
                               FunctionRef<std::optional<MaterialBlock>()> build)
{
    for (const MaterialCacheEntry& entry : materials.cache) {
        if (entry.key == key && entry.pairMode == pairMode && (!contents || entry.block == *contents))
            return &entry.block;
    }
    if (materials.cache.size() == kMaxCacheEntries)
        return nullptr;
    const std::optional<MaterialBlock> block = build();
    if (!block)
        return nullptr;
    materials.cache.push_back({key, pairMode, *block});
    return &materials.cache.back().block;
}

// Validation looks at the device as it stands, so the block is put on it first.
bool validatesOnDevice(const MaterialBlock& block)
{
    GMaterial::ApplyBlock(block);
    // Without a device every block passes.
    return !brelk_Device.device || brelk_Device.device->validate();
}

const MaterialBlock* FindOrCreateDual(MaterialCode key, PairMode mode)
{
    return findOrAdd(key, mode, nullptr,
                     [&] { return brelk::BuildDualPermutation(key, mode, brelk_Device.card, validatesOnDevice); });
}

struct OperationStates {
    StageState op;
    StageState arg0;
    StageState arg1;
    StageState arg2;
};

constexpr OperationStates kAlphaStates{StageState::AlphaOp, StageState::AlphaArg0, StageState::AlphaArg1,
                                       StageState::AlphaArg2};
constexpr OperationStates kColorStates{StageState::ColorOp, StageState::ColorArg0, StageState::ColorArg1,
                                       StageState::ColorArg2};

void writeOperation(gpu::Device& device, int stage, const OperationStates& states, const StageOperation& operation)
{
    device.setStageState(stage, states.op, operation.op);
    if (stage == 1 && operation.arg0 != gpu::TextureArg::Diffuse)
        device.setStageState(stage, states.arg0, operation.arg0);
    device.setStageState(stage, states.arg1, operation.arg1);
    device.setStageState(stage, states.arg2, operation.arg2);
}

// Fills in the wanted state, which Apply then hands on through ApplyState. The clamp flags can
// only switch clamping on; without them a stage keeps the value already there.
void requestStates(MaterialCode flags, StencilMode stencil)
{
    DrawState& wanted = brelk_State.wanted;
    wanted.depthWrite = !(flags & NOWRITEDEPTH);
    wanted.depthTest = !(flags & NOCHECKDEPTH);
    wanted.fog = flags & APPLYFOG;
    wanted.alphaTest = flags & ALPHATEST;
    wanted.specular = flags & APPLYSPECULAR;
    if (flags & GMAT_OVR_CLAMPUV1)
        wanted.stages[0].clamped = true;
    if (flags & GMAT_OVR_CLAMPUV2)
        wanted.stages[1].clamped = true;
    wanted.textureFactor = brelk_State.textureFactor;
    // An override, when set, wins over the material's own stencil mode.
    wanted.stencil = brelk_State.stencilOverride.value_or(stencil);
    const gpu::Cull backFaces = brelk_State.cullClockwise ? gpu::Cull::Clockwise : gpu::Cull::CounterClockwise;
    wanted.cull = flags & NOCULL ? gpu::Cull::None : backFaces;
}

} // namespace

void GMaterial::SetCode(MaterialCode code)
{
    const MaterialCode key = code & kCacheKeyMask;
    materialCode = code;
    // The textures must be bound before the lookup, because a miss validates trial blocks against
    // the device as it stands.
    BindTextures();
    cachedBlock = findOrAdd(key, std::nullopt, nullptr,
                            [&] { return brelk::BuildPermutation(key, brelk_Device.card, validatesOnDevice); });
    // A cache hit has written nothing to the device, and a search may have left a rejected trial
    // on it, so the block is written here in either case.
    if (cachedBlock)
        ApplyBlock(*cachedBlock);
}

void GMaterial::SetDualCode(MaterialCode code, PairMode mode)
{
    materialCode = code;
    BindTextures();
    cachedBlock = FindOrCreateDual(code & kCacheKeyMask, mode);
    if (cachedBlock)
        ApplyBlock(*cachedBlock);
}

// Caller blocks share one key and are told apart by their contents, so equal blocks share an
// entry. The block is neither validated nor written here; the next Apply writes it. The code
// supplies flags and does not influence the block.
void GMaterial::SetBlock(const MaterialBlock& block, MaterialCode code)
{
    materialCode = code;
    BindTextures();
    cachedBlock = findOrAdd(kCallerBlockKey, std::nullopt, &block, [&] { return block; });
}

void GMaterial::BindTextures() const
{
    if (!brelk_Device.device)
        return;
    for (int stage = 0; stage < std::max(materials.maxTextures, 2); ++stage) {
        // An override that holds null unbinds the stage, while an empty override falls back to the
        // material's own texture.
        if (GTextureBase* texture = brelk_State.textureOverrides[stage].value_or(textures[stage]))
            texture->Attach(stage);
        else
            brelk_Device.device->setTexture(stage, nullptr);
    }
}

void GMaterial::Apply(MaterialCode extraFlags) const
{
    if (!brelk_Device.device)
        return;
    BindTextures();
    // A pixel program takes the place of the stage operations, so just the blend is needed from
    // the block.
    if (cachedBlock && pixelProgram != gpu::PixelProgram::None)
        ApplyBlend(*cachedBlock);
    else if (cachedBlock)
        ApplyBlock(*cachedBlock);
    // Extra flags are merged for this call alone and can add to the material's flags but not
    // remove them.
    requestStates(materialCode | extraFlags, stencil);
    brelk_Device.device->setPixelProgram(pixelProgram);
    brelk_Device.ApplyState();
}

// The device drops a write that changes nothing, so nothing is remembered here that a reset could make wrong.
void GMaterial::ApplyBlend(const MaterialBlock& block)
{
    gpu::Device* device = brelk_Device.device.get();
    if (!device)
        return;
    device->setRenderState(RenderState::AlphaBlend, block.blend.enabled);
    if (block.blend.enabled) {
        device->setRenderState(RenderState::SourceBlend, block.blend.source);
        device->setRenderState(RenderState::DestBlend, block.blend.dest);
    }
}

void GMaterial::ApplyBlock(const MaterialBlock& block)
{
    gpu::Device* device = brelk_Device.device.get();
    if (!device)
        return;
    ApplyBlend(block);
    // Stages past the block's end are disabled up to and including index maxTextures. With one
    // stage used and a limit of 2, stages 1 and 2 are disabled and stage 3 is not touched. Stage 0
    // is never disabled here.
    for (int index = 0; index < gpu::kTextureStages; ++index) {
        if (index < block.stageCount) {
            const MaterialStage& stage = block.stages[index];
            writeOperation(*device, index, kAlphaStates, stage.alpha);
            writeOperation(*device, index, kColorStates, stage.color);
            device->setStageState(index, StageState::ResultArg,
                                  stage.resultToTemp ? gpu::TextureArg::Temp : gpu::TextureArg::Current);
        } else if (index > 0 && index <= materials.maxTextures) {
            device->setStageState(index, StageState::AlphaOp, gpu::TextureOp::Disable);
            device->setStageState(index, StageState::ColorOp, gpu::TextureOp::Disable);
        }
    }
}

void GMaterial::ResetDeviceState()
{
    constexpr StageOperation kVertexColor{gpu::TextureOp::SelectArg1, gpu::TextureArg::Diffuse,
                                          gpu::TextureArg::Current};
    // The defaults supply the rest: one stage, blending off and the later stages disabled.
    ApplyBlock({.stages = {{{kVertexColor, kVertexColor}}}});
}

void GMaterial::SetMaxTextures(int count)
{
    materials.maxTextures = std::min(count, gpu::kTextureStages);
}

// The materials go first, since they point at the entries that are cleared next.
void GMaterial::DestroyAll()
{
    ForEach<GMaterial>([](GMaterial& material) { Ghw.ReleaseMaterial(&material); });
    materials.cache.clear();
}

void GMaterial::ForgetTexture(const GTextureBase& texture)
{
    ForEach<GMaterial>([&](GMaterial& material) {
        for (GTextureBase*& held : material.textures) {
            if (held == &texture)
                held = nullptr;
        }
    });
    // The override is emptied rather than set to null, so the stage returns to the material's own
    // texture instead of being unbound.
    for (std::optional<GTextureBase*>& override : brelk_State.textureOverrides) {
        if (override == &texture)
            override.reset();
    }
}
