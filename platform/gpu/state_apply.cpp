// Brings the stale parts of OpenGL's state up to date before a draw.
#include "platform/gpu/context.h"

namespace gpu {
namespace {

void setCapability(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// The device's enumerations count from 1; anything outside the table means its first entry.
template <size_t Count>
GLenum translate(uint32_t value, const GLenum (&table)[Count])
{
    // The subtraction is unsigned, so 0 wraps to the largest value, fails the test and gives entry
    // 0, as do values past the end. In the comparison table, 4 gives index 3, GL_LEQUAL.
    return table[value - 1 < Count ? value - 1 : 0];
}

constexpr GLenum kCompareFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR};
constexpr GLenum kBlendFactors[] = {
    GL_ZERO,      GL_ONE,
    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
};

// Multiplying the colour under a draw by it is asked for both ways round. A software renderer builds a shader for each
// way, so the two are given to it as one.
void setBlendFactors(GLenum source, GLenum dest)
{
    // Source * dest + dest * 0 is the same sum as source * 0 + dest * source, so the swap does not
    // change the picture.
    if (source == GL_DST_COLOR && dest == GL_ZERO)
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    else
        glBlendFunc(source, dest);
}

void applyBlend(const PipelineState& state)
{
    const bool blending = state.get(RenderState::AlphaBlend);
    setCapability(GL_BLEND, blending);
    // The factors are left alone while blending is off. Turning it on marks the blend state stale,
    // which brings this function back to set them.
    if (blending) {
        setBlendFactors(translate(state.get(RenderState::SourceBlend), kBlendFactors),
                        translate(state.get(RenderState::DestBlend), kBlendFactors));
    }
    const uint32_t mask = state.get(RenderState::ColorWriteMask);
    // Bits 0 to 3 are red, green, blue and alpha: a mask of 7 writes the colour and keeps the
    // alpha of the target.
    glColorMask(mask & 1, mask >> 1 & 1, mask >> 2 & 1, mask >> 3 & 1);
}

void applyDepth(const PipelineState& state)
{
    const bool writes = state.get(RenderState::DepthWrite);
    const bool compares = state.get<Compare>(RenderState::DepthFunc) != Compare::Always;
    // OpenGL does not write depth while its depth test is off. A draw that always passes but
    // writes depth therefore needs the test on, and it can go off only when there is neither a
    // comparison nor a write.
    setCapability(GL_DEPTH_TEST, state.get(RenderState::DepthEnable) && (writes || compares));
    glDepthFunc(translate(state.get(RenderState::DepthFunc), kCompareFunctions));
    glDepthMask(writes);
}

void applyStencil(const PipelineState& state)
{
    // StencilFail need not be looked at, because a test that always passes cannot fail. With the
    // other two operations set to Keep, the stencil buffer is neither consulted nor changed, and
    // the test can be switched off.
    const bool idle = state.get<Compare>(RenderState::StencilFunc) == Compare::Always &&
                      state.get<StencilOp>(RenderState::StencilPass) == StencilOp::Keep &&
                      state.get<StencilOp>(RenderState::StencilDepthFail) == StencilOp::Keep;
    setCapability(GL_STENCIL_TEST, state.get(RenderState::StencilEnable) && !idle);
    glStencilFunc(translate(state.get(RenderState::StencilFunc), kCompareFunctions),
                  state.get<GLint>(RenderState::StencilRef), state.get(RenderState::StencilMask));
    glStencilOp(translate(state.get(RenderState::StencilFail), kStencilOperations),
                translate(state.get(RenderState::StencilDepthFail), kStencilOperations),
                translate(state.get(RenderState::StencilPass), kStencilOperations));
    glStencilMask(state.get(RenderState::StencilWriteMask));
}

void applyRaster(const PipelineState& state)
{
    // The picture is upside down to OpenGL, so what it calls the front looks clockwise to us.
    const auto cull = state.get<Cull>(RenderState::CullMode);
    setCapability(GL_CULL_FACE, cull == Cull::Clockwise || cull == Cull::CounterClockwise);
    // The face chosen here matters only while culling is on, so it is also set when the mode asks
    // for none.
    glCullFace(cull == Cull::Clockwise ? GL_FRONT : GL_BACK);
    const bool wireframe = state.get<FillMode>(RenderState::FillMode) == FillMode::Wireframe;
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
}

void applyViewport(const PipelineState& state)
{
    const Viewport& viewport = state.viewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Vertices already on screen use the whole depth range, and the viewport's minZ and maxZ are
    // passed over.
    if (positionKind(state.vertexFormat) == kVertexScreenPosition)
        glDepthRange(0, 1);
    else
        glDepthRange(viewport.minZ, viewport.maxZ);
}

// Stages are shared by their text, so keys that differ only in the other stage's part link this
// one once. The program is linked before the source moves into the map as its key. References to
// an unordered_map's values survive later insertions, so the vertex stage's one stays good when
// more stages are added.
LinkedProgram& stageOf(std::unordered_map<std::string, LinkedProgram>& stages, GLenum kind, std::string source)
{
    auto found = stages.find(source);
    if (found == stages.end()) {
        const GLuint program = linkStage(kind, source);
        found = stages.try_emplace(std::move(source), program).first;
    }
    return found->second;
}

Program& programFor(Context& context, const ShaderKey& key)
{
    if (const auto found = context.programs.find(key); found != context.programs.end())
        return found->second;
    context.builtShaders = true;
    context.wholeProgramMayBeInUse = true;
    ++context.builtPrograms;
    // The fragment shader has to be written first: the inputs it turns out to read are the outputs
    // that the vertex shader must declare.
    FragmentShader fragmentSource = fragmentShader(key);
    std::string vertexSource = vertexShaderSource(key, fragmentSource.inputs);
    // Without separate stages the pair is handed over as two texts and kept per key, with no
    // sharing of a stage between keys.
    if (!hasSeparateStages())
        return context.programs.try_emplace(key, vertexSource, fragmentSource.source).first->second;
    LinkedProgram& vertex = stageOf(context.vertexStages, GL_VERTEX_SHADER, std::move(vertexSource));
    LinkedProgram& fragment = stageOf(context.fragmentStages, GL_FRAGMENT_SHADER, std::move(fragmentSource.source));
    return context.programs.try_emplace(key, vertex, fragment).first->second;
}

void selectProgram(Context& context)
{
    const ShaderKey key = makeShaderKey(context.state);
    // Many state changes mark the program stale without altering the key, such as enabling a
    // second point light. Comparing keys first avoids a lookup and a switch of programs for those.
    if (context.program && key == context.programKey)
        return;
    context.program = &programFor(context, key);
    context.programKey = key;
    // The new key may read a unit that the old one left alone, whose texture was then never bound.
    // applyState checks for stale textures after this call, so they are bound in time for the same
    // draw.
    context.stale |= kStaleTextures;
    context.program->use(context.wholeProgramMayBeInUse);
}

GLuint samplerFor(Context& context, const Stage& stage)
{
    constexpr GLint kMinFilters[2][3] = {
        {GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
        {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
    };
    const auto clamps = [&](StageState axis) { return stage.get<Address>(axis) == Address::Clamp; };
    // Filters beyond Linear count as linear.
    const bool smoothMin = stage.get<Filter>(StageState::MinFilter) >= Filter::Linear;
    const bool smoothMag = stage.get<Filter>(StageState::MagFilter) >= Filter::Linear;
    // A texture with one level gets a filter without mipmaps. For the others the value is capped
    // at Linear to stay within the three columns of kMinFilters.
    const uint32_t mip =
        stage.texture->levelCount() > 1 ? std::min(stage.get(StageState::MipFilter), uint32_t(Filter::Linear)) : 0;
    const bool clampU = clamps(StageState::AddressU), clampV = clamps(StageState::AddressV);
    const bool clampW = clamps(StageState::AddressW);

    // The settings are packed into the index: the mip filter from bit 5 up, then one bit each for
    // the two filters and three clamps. Linear throughout without clamping gives 2 * 32 + 16 + 8 =
    // 88. The highest index is 95, so context.samplers must hold at least 96.
    GLuint& sampler = context.samplers[mip << 5 | smoothMin << 4 | smoothMag << 3 | clampU << 2 | clampV << 1 | clampW];
    // OpenGL never hands out 0 as a sampler name, so 0 marks a combination not yet built. The
    // reference lets glGenSamplers fill the slot directly, and each combination is created once.
    if (!sampler) {
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, kMinFilters[smoothMin][mip]);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, smoothMag ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, clampW ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
    return sampler;
}

void applyTextures(Context& context)
{
    for (GLuint unit = 0; unit < kTextureStages; ++unit) {
        // This also guards the use of stage.texture below, which may be null when the key names no
        // sampler. It holds because setTexture marks the program stale as well, so the key is
        // renewed before this runs.
        if (context.programKey.stages[unit].sampler == SamplerKind::None)
            continue;
        const Stage& stage = context.state.stages[unit];
        // The last name and sampler bound to each unit are remembered to spare repeated calls. Any
        // other code that binds to these units has to keep boundTextures and boundSamplers in
        // step.
        if (context.boundTextures[unit] != stage.texture->glName()) {
            context.boundTextures[unit] = stage.texture->glName();
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(glTarget(stage.texture->kind()), stage.texture->glName());
        }
        if (const GLuint sampler = samplerFor(context, stage); context.boundSamplers[unit] != sampler) {
            context.boundSamplers[unit] = sampler;
            glBindSampler(unit, sampler);
        }
    }
}

} // namespace

// Returns whether a draw can go ahead. The program comes first because choosing one may mark the
// textures stale, and the textures step relies on the new key. The remaining steps do not depend
// on each other.
bool Context::applyState()
{
    if (status != DeviceStatus::Ready)
        return false;
    if (stale & kStaleProgram)
        selectProgram(*this);
    if (stale & kStaleTextures)
        applyTextures(*this);
    if (stale & kStaleBlend)
        applyBlend(state);
    if (stale & kStaleDepth)
        applyDepth(state);
    if (stale & kStaleStencil)
        applyStencil(state);
    if (stale & kStaleRaster)
        applyRaster(state);
    if (stale & kStaleViewport)
        applyViewport(state);
    // The marks are cleared even if the program turns out unusable. Later calls then skip the work
    // and still return false here, until a state change leads to another program.
    stale = 0;

    if (!program->usable())
        return false;
    // Uniforms have no stale bit in front of them: this runs before every draw that gets this far,
    // and the versions tell which groups have moved on.
    program->updateUniforms(state, versions);
    return true;
}

} // namespace gpu
