#pragma once

// What drawing code holds: up to four textures, a code, and the block that was found for the code. Blocks are cached,
// so only the first material of a code pays for the search.

#include "graphics/brelk/device_state.h"
#include "graphics/brelk/material_block.h"
#include "graphics/brelk/object_registry.h"

using StageTextures = std::array<GTextureBase*, gpu::kTextureStages>;

// Made and released through Ghw.
class GMaterial final : public GObject {
public:
    static constexpr GObjectType kType = GObjectType::Material;

    explicit GMaterial(const StageTextures& textures) : GObject(kType), textures(textures) {}

    void SetTexture0(GTextureBase* texture) { textures[0] = texture; }
    void SetTexture1(GTextureBase* texture) { textures[1] = texture; }
    void SetTexture2(GTextureBase* texture) { textures[2] = texture; }
    void SetTexture3(GTextureBase* texture) { textures[3] = texture; }
    void SetShader(gpu::PixelProgram program) { pixelProgram = program; }
    void SetStencilMode(StencilMode mode) { stencil = mode; }

    void SetCode(MaterialCode code);
    void SetDualCode(MaterialCode code, PairMode mode);
    void SetBlock(const MaterialBlock& block, MaterialCode code);

    void Apply(MaterialCode extraFlags) const;

    GTextureBase* texture(int stage) const { return textures[stage]; }
    MaterialCode code() const { return materialCode; }
    // Null when the cache was full; the material then draws with whatever set-up the device has.
    const MaterialBlock* block() const { return cachedBlock; }

    static bool IsValid(const GMaterial* pointer) { return IsLive(pointer); }
    static void DestroyAll();
    // Takes a texture that is going away out of every material.
    static void ForgetTexture(const GTextureBase& texture);

    static void ApplyBlend(const MaterialBlock& block);
    static void ApplyBlock(const MaterialBlock& block);
    // Puts a plain set-up on a new or reset device, whatever was written before.
    static void ResetDeviceState();
    static void SetMaxTextures(int count);

private:
    void BindTextures() const;

    StageTextures textures;
    MaterialCode materialCode = 0;
    const MaterialBlock* cachedBlock = nullptr;
    StencilMode stencil = StencilMode::Ignore;
    gpu::PixelProgram pixelProgram = gpu::PixelProgram::None;
};
