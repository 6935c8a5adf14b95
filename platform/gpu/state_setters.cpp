// The setters only store their value and note what it makes stale; OpenGL hears of it at the next draw.
#include "platform/gpu/context.h"

#include <algorithm>

namespace gpu {
namespace {

// Bounds the growth of the light array, which lightSlot extends to whatever index it is given:
// 32768 slots at most.
constexpr int kMaxLightIndex = 0x7FFF;

bool isStage(int stage)
{
    return stage >= 0 && stage < kTextureStages;
}

// Storing an equal value is no change and marks nothing. willChange is told while the slot still
// holds the old value, the same order that setRenderState keeps. The effect is either a set of
// stale bits or a group of uniforms.
template <typename Value, typename Effect>
void change(Context& context, Value& slot, const Value& value, Effect effect)
{
    if (slot == value)
        return;
    context.willChange(effect);
    slot = value;
}

void noteChange(Context& context, RenderState state)
{
    using enum RenderState;
    switch (state) {
    case DepthEnable:
    case DepthWrite:
    case DepthFunc: return context.willChange(kStaleDepth);
    case FillMode:
    case CullMode: return context.willChange(kStaleRaster);
    case AlphaBlend:
    case SourceBlend:
    case DestBlend:
    case ColorWriteMask: return context.willChange(kStaleBlend);
    case StencilEnable:
    case StencilFail:
    case StencilDepthFail:
    case StencilPass:
    case StencilFunc:
    case StencilRef:
    case StencilMask:
    case StencilWriteMask: return context.willChange(kStaleStencil);
    case AlphaRef:
    case FogColor:
    case TextureFactor: return context.willChange(UniformGroup::PixelValues);
    case FogStart:
    case FogEnd:
    case FogDensity: return context.willChange(UniformGroup::FogRange);
    case Ambient: return context.willChange(UniformGroup::Lights);
    // These are stored for renderState to return, but nothing has to be brought up to date for
    // them.
    case Dither:
    case FogTableMode:
    case Clipping:
    case SoftwareVertexProcessing: return;
    // What is left, such as Lighting, FogEnable or AlphaTest, is treated as part of the shader
    // key. A new state that is not listed above lands here too, which costs a rebuilt key; if it
    // feeds a uniform or an OpenGL call instead, it needs a case of its own.
    default: return context.willChange(kStaleProgram);
    }
}

Stale effectOf(StageState state)
{
    using enum StageState;
    // Addressing and filters live in sampler objects and leave the shader alone. The other stage
    // states go into the key.
    switch (state) {
    case AddressU:
    case AddressV:
    case AddressW:
    case MagFilter:
    case MinFilter:
    case MipFilter: return kStaleTextures;
    default: return kStaleProgram;
    }
}

LightSlot* lightSlot(PipelineState& state, int index)
{
    if (index < 0 || index > kMaxLightIndex)
        return nullptr;
    // Grows the array on demand, so lights may be set or enabled in any order and with gaps.
    // Growing can move the slots, so the pointer returned must not be kept across another call.
    if (size_t(index) >= state.lights.size())
        state.lights.resize(size_t(index) + 1);
    return &state.lights[size_t(index)];
}

void setStageDefaults(Stage& stage, int number)
{
    using enum StageState;
    // Stage 0 multiplies the texture by the current colour, which starts as the diffuse one, and
    // the later stages are off. Without a texture makeOperation reduces stage 0 to passing the
    // colour on, so plain coloured vertices draw as they are. Each stage starts with the
    // coordinate set of its own number.
    const std::pair<StageState, StateValue> defaults[] = {
        {ColorOp, number == 0 ? TextureOp::Modulate : TextureOp::Disable},
        {ColorArg1, TextureArg::Texture},
        {ColorArg2, TextureArg::Current},
        {AlphaOp, number == 0 ? TextureOp::SelectArg1 : TextureOp::Disable},
        {AlphaArg1, TextureArg::Texture},
        {AlphaArg2, TextureArg::Current},
        {ResultArg, TextureArg::Current},
        {CoordIndex, number},
        {AddressU, Address::Wrap},
        {AddressV, Address::Wrap},
        {AddressW, Address::Wrap},
        {MagFilter, Filter::Point},
        {MinFilter, Filter::Point},
    };
    for (const auto& [state, value] : defaults)
        stage.states[size_t(state)] = value.bits;
}

} // namespace

PipelineState::PipelineState()
{
    // Settings of different types share one table because StateValue turns each into the bits that
    // the state array stores. States not named here keep their initial value.
    const std::pair<RenderState, StateValue> defaults[] = {
        {RenderState::DepthEnable, true},
        {RenderState::DepthWrite, true},
        {RenderState::DepthFunc, Compare::LessEqual},
        {RenderState::FillMode, FillMode::Solid},
        {RenderState::CullMode, Cull::CounterClockwise},
        {RenderState::SourceBlend, Blend::One},
        {RenderState::DestBlend, Blend::Zero},
        {RenderState::ColorWriteMask, 0xF},
        {RenderState::AlphaFunc, Compare::Always},
        {RenderState::FogEnd, 1.0f},
        {RenderState::FogDensity, 1.0f},
        {RenderState::StencilFail, StencilOp::Keep},
        {RenderState::StencilDepthFail, StencilOp::Keep},
        {RenderState::StencilPass, StencilOp::Keep},
        {RenderState::StencilFunc, Compare::Always},
        {RenderState::StencilMask, ~0u},
        {RenderState::StencilWriteMask, ~0u},
        {RenderState::TextureFactor, ~0u},
        {RenderState::Clipping, true},
        {RenderState::Lighting, true},
        {RenderState::ColorVertex, true},
        {RenderState::DiffuseSource, MaterialSource::VertexDiffuse},
    };
    for (const auto& [state, value] : defaults)
        states[size_t(state)] = value.bits;
    for (int number = 0; number < kTextureStages; ++number)
        setStageDefaults(stages[size_t(number)], number);
    // A blended vertex may refer to a matrix that was never set; the identity leaves that share of
    // it where it was.
    worlds.fill(Mat4::identity());
}

void Context::resetState()
{
    // Everything goes at once: textures, buffers, lights, matrices and programs. The viewport has
    // to be set after this, to cover the full size of the device.
    state = {};
    state.viewport = {.width = parameters.width, .height = parameters.height};
    stale = kStaleEverything;
    // Raising each version makes the uniforms that programs already hold count as outdated, which
    // the stale bits alone would not do.
    for (uint64_t& version : versions)
        ++version;
    bindTarget();
}

void Device::setRenderState(RenderState state, StateValue value)
{
    // The range is checked before the value is read. Unknown states are ignored, and repeated
    // values return before anything is marked.
    if (size_t(state) >= kRenderStateCount || context->state.get(state) == value.bits)
        return;
    noteChange(*context, state);
    context->state.states[size_t(state)] = value.bits;
}

uint32_t Device::renderState(RenderState state) const
{
    // A state out of range reads as 0, which cannot be told from a stored 0.
    return size_t(state) < kRenderStateCount ? context->state.get(state) : 0;
}

void Device::setStageState(int stage, StageState state, StateValue value)
{
    if (isStage(stage) && size_t(state) < kStageStateCount)
        change(*context, context->state.stages[size_t(stage)].states[size_t(state)], value.bits, effectOf(state));
}

uint32_t Device::stageState(int stage, StageState state) const
{
    return isStage(stage) && size_t(state) < kStageStateCount ? context->state.stages[size_t(stage)].get(state) : 0;
}

void Device::setTexture(int stage, Texture* texture)
{
    // A texture of an earlier device would not unbind itself when it goes.
    if (isStage(stage)) {
        // Both marks are needed. Another kind of texture, or none, changes the key, while another
        // texture of the same kind leaves the key equal and just has to be bound.
        change(*context, context->state.stages[size_t(stage)].texture, texture && texture->usable() ? texture : nullptr,
               kStaleProgram | kStaleTextures);
    }
}

bool Device::setViewport(const Viewport& viewport)
{
    // OpenGL rejects a negative width or height, so such a viewport is refused and the old one
    // stays.
    if (viewport.width < 0 || viewport.height < 0)
        return false;
    // The viewport feeds both a uniform group and glViewport. The comparison is made out here so
    // that the uniforms are marked only for a real change, and before the new value is stored.
    if (viewport != context->state.viewport) {
        context->willChange(UniformGroup::Viewport);
        change(*context, context->state.viewport, viewport, kStaleViewport);
    }
    return true;
}

Viewport Device::viewport() const
{
    return context->state.viewport;
}

void Device::setTransform(Transform which, const Mat4& matrix)
{
    switch (which) {
    case Transform::World: return setWorldMatrix(0, matrix);
    case Transform::Projection: return change(*context, context->state.projection, matrix, UniformGroup::Transforms);
    case Transform::View:
        // A new view matrix affects the light uniforms as well as the transforms. This has to come
        // before the change below, after which the matrices would be equal and the lights would be
        // missed.
        if (matrix != context->state.view)
            context->willChange(UniformGroup::Lights);
        return change(*context, context->state.view, matrix, UniformGroup::Transforms);
    }
}

const Mat4& Device::transform(Transform which) const
{
    const PipelineState& state = context->state;
    // Whatever is neither World nor View gives the projection. World stands for matrix 0, as it
    // does in setTransform.
    return which == Transform::World ? state.worlds[0] : which == Transform::View ? state.view : state.projection;
}

void Device::setWorldMatrix(int index, const Mat4& matrix)
{
    if (index < 0 || index >= kWorldMatrices)
        return;
    change(*context, context->state.worlds[size_t(index)], matrix, UniformGroup::Transforms);
    // A high-water mark, raised even if the matrix equals the stored one: setting matrix 5 makes
    // it 6. It falls again only when the whole state is reset.
    context->state.worldsInUse = std::max(context->state.worldsInUse, index + 1);
}

void Device::setTextureTransform(int stage, const Mat4& matrix)
{
    if (isStage(stage))
        change(*context, context->state.stages[size_t(stage)].coordMatrix, matrix, UniformGroup::CoordMatrices);
}

void Device::setMaterial(const Material& material)
{
    change(*context, context->state.material, material, UniformGroup::Material);
}

void Device::setLight(int index, const Light& light)
{
    LightSlot* slot = lightSlot(context->state, index);
    // A light that is off affects no draw, so its new value is stored without marking anything;
    // enableLight marks what is needed once it is turned on.
    if (slot && slot->enabled) {
        // The key depends on the types of the enabled lights, so a new type may need another
        // shader. Position, colour and the like are uniforms.
        if (slot->light.type != light.type)
            context->willChange(kStaleProgram);
        change(*context, slot->light, light, UniformGroup::Lights);
    } else if (slot) {
        slot->light = light;
    }
}

void Device::enableLight(int index, bool on)
{
    LightSlot* slot = lightSlot(context->state, index);
    // Leaving early when nothing changes also keeps an index from entering enabledLights twice.
    if (!slot || slot->enabled == on)
        return;
    context->willChange(kStaleProgram);
    change(*context, slot->enabled, on, UniformGroup::Lights);
    // The list is in the order of enabling, not of index: a light turned off and on again moves to
    // the end.
    if (on)
        context->state.enabledLights.push_back(index);
    else
        std::erase(context->state.enabledLights, index);
}

void Device::setVertexFormat(VertexFormat format, VertexProgram program)
{
    // The viewport's depth range does not apply to screen vertices.
    change(*context, context->state.vertexFormat, format, kStaleProgram | kStaleViewport);
    change(*context, context->state.vertexProgram, program, kStaleProgram);
}

void Device::setPixelProgram(PixelProgram program)
{
    change(*context, context->state.pixelProgram, program, kStaleProgram);
}

void Device::setFirstBoneOnly(bool promised)
{
    // The key takes this up only for a vertex program with indexed blend vertices. In other cases
    // the rebuilt key comes out equal and the program stays.
    change(*context, context->state.firstBoneOnly, promised, kStaleProgram);
}

void Device::setVertexConstant(int index, const Vec4& value)
{
    if (index < 0 || index >= kVertexConstants)
        return;
    PipelineState& state = context->state;
    change(*context, state.vertexConstants[size_t(index)], value, UniformGroup::VertexConstants);
    // Counts up to the highest constant set so far, even when the value was already the stored
    // one. Setting constant 9 alone gives 10.
    state.vertexConstantsInUse = std::max(state.vertexConstantsInUse, index + 1);
}

void Device::setVertexConstants(int first, const Mat4& rows)
{
    // Each row goes through the range check by itself, so rows that fall outside are dropped and
    // the rest are still stored. Starting at 10, the rows fill constants 10, 11, 12 and 13.
    for (const auto& row : rows.m)
        setVertexConstant(first++, {row[0], row[1], row[2], row[3]});
}

void Device::setPixelConstant(int index, const Vec4& value)
{
    if (index >= 0 && index < kPixelConstants)
        change(*context, context->state.pixelConstants[size_t(index)], value, UniformGroup::PixelConstants);
}

void Device::setVertexBuffer(VertexBuffer* buffer, int stride)
{
    // Nothing is marked stale, since no step of applyState looks at the buffers. An unusable
    // buffer is stored as null, and the stride is kept either way.
    context->state.vertexBuffer = buffer && buffer->usable() ? buffer : nullptr;
    context->state.stride = stride;
}

void Device::setIndexBuffer(IndexBuffer* buffer, int baseVertex)
{
    context->state.indexBuffer = buffer && buffer->usable() ? buffer : nullptr;
    context->state.baseVertex = baseVertex;
}

} // namespace gpu
