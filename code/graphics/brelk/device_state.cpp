/*
 * Brings the device's per-draw render states in line with the wanted half of brelk_State.
 * ApplyState compares wanted with applied field by field, writes the differences, or everything
 * when reapply is set, and then records wanted as applied. Stencil mode, filtering and addressing
 * each cover several device states, so helpers write those as groups. Code that sets one of these
 * states on the device directly must also set reapply, or the comparison trusts a stale applied.
 */
#include "graphics/brelk/device_state.h"

#include "graphics/brelk/device.h"

GhwStateImage brelk_State;

namespace {

using gpu::RenderState;
using gpu::StageState;

struct StencilSetup {
    gpu::Compare test; // Of the reference 0 against the stencil.
    gpu::StencilOp operation;
};

// Indexed by the number of the StencilMode, so the rows must keep the order of the enumerators.
constexpr StencilSetup kStencilSetups[] = {
    {gpu::Compare::Always, gpu::StencilOp::Keep},           // Ignore
    {gpu::Compare::Always, gpu::StencilOp::Replace},        // Zero
    {gpu::Compare::Always, gpu::StencilOp::IncrementClamp}, // Raise
    {gpu::Compare::Always, gpu::StencilOp::DecrementClamp}, // Lower
    {gpu::Compare::Less, gpu::StencilOp::Replace},          // DrawWhereMarkedAndZero
    {gpu::Compare::Less, gpu::StencilOp::Keep},             // DrawWhereMarked
};

void writeStencil(gpu::Device& device, StencilMode mode)
{
    constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
    if (std::size_t(mode) >= std::size(kStencilSetups))
        return;
    const StencilSetup& setup = kStencilSetups[int(mode)];
    device.setRenderState(RenderState::StencilFunc, setup.test);
    // Replace stores this 0, which clears the stencil. Less passes where 0 is below the stored
    // value, so a pixel marked 2 passes and one holding 0 fails.
    device.setRenderState(RenderState::StencilRef, 0);
    device.setRenderState(RenderState::StencilMask, kAllBits);
    if (mode == StencilMode::Ignore)
        device.setRenderState(RenderState::StencilWriteMask, kAllBits);
    // Failing pixels get the operation too. In DrawWhereMarkedAndZero those already hold 0, so
    // replacing them changes nothing.
    device.setRenderState(RenderState::StencilFail, setup.operation);
    device.setRenderState(RenderState::StencilPass, setup.operation);
}

void writeFilter(gpu::Device& device, int stage, bool filtered)
{
    device.setStageState(stage, StageState::MinFilter, filtered ? gpu::Filter::Anisotropic : gpu::Filter::Point);
    device.setStageState(stage, StageState::MagFilter, filtered ? gpu::Filter::Linear : gpu::Filter::Point);
    device.setStageState(stage, StageState::MipFilter, filtered ? gpu::Filter::Linear : gpu::Filter::Point);
}

void writeAddressing(gpu::Device& device, int stage, bool clamped)
{
    for (const StageState axis : {StageState::AddressU, StageState::AddressV, StageState::AddressW})
        device.setStageState(stage, axis, clamped ? gpu::Address::Clamp : gpu::Address::Wrap);
}

} // namespace

void GhwDevice::ApplyState()
{
    // Nothing is recorded without a device, so the differences are still pending at the next call.
    if (!device)
        return;
    const DrawState& wanted = brelk_State.wanted;
    const DrawState& applied = brelk_State.applied;
    const bool all = brelk_State.reapply;
    const auto write = [&](auto field, RenderState state) {
        if (all || wanted.*field != applied.*field)
            device->setRenderState(state, wanted.*field);
    };

    write(&DrawState::depthWrite, RenderState::DepthWrite);
    // The test is switched off by letting every depth pass. Disabling depth altogether would stop
    // depth writes as well, and depthWrite has to work independently.
    if (all || wanted.depthTest != applied.depthTest)
        device->setRenderState(RenderState::DepthFunc,
                               wanted.depthTest ? gpu::Compare::LessEqual : gpu::Compare::Always);
    write(&DrawState::fog, RenderState::FogEnable);
    write(&DrawState::alphaTest, RenderState::AlphaTest);
    write(&DrawState::specular, RenderState::SpecularEnable);
    write(&DrawState::textureFactor, RenderState::TextureFactor);
    write(&DrawState::cull, RenderState::CullMode);
    for (int stage = 0; stage < gpu::kTextureStages; ++stage) {
        if (all || wanted.stages[stage].filtered != applied.stages[stage].filtered)
            writeFilter(*device, stage, wanted.stages[stage].filtered);
    }
    for (int stage = 0; stage < gpu::kTextureStages; ++stage) {
        if (all || wanted.stages[stage].clamped != applied.stages[stage].clamped)
            writeAddressing(*device, stage, wanted.stages[stage].clamped);
    }
    if (stencilBits != 0 && (all || wanted.stencil != applied.stencil))
        writeStencil(*device, wanted.stencil);
    write(&DrawState::fogColor, RenderState::FogColor);

    brelk_State.applied = wanted;
    brelk_State.reapply = false;
}
