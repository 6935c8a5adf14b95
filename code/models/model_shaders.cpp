#include "models/model_shaders.h"

#include "graphics/brelk/caps.h"
#include "models/model_cache.h"

namespace {

struct ShaderSets {
    bool vertex = false;
    bool pixel = false;
} available;

} // namespace

// Without vertex shaders in hardware these would run in software, so they exist either way.
void gpm_CreateVertexShaders()
{
    available.vertex = true;
}

void gpm_CreatePixelShaders()
{
    available.pixel = model_Caps().pixelShaders;
}

void model_DeleteVertexShaders()
{
    available.vertex = false;
}

void gpm_DeleteShaders()
{
    available.pixel = false;
}

gpu::VertexProgram gpm_VertexShader(gpu::VertexProgram program)
{
    return available.vertex ? program : gpu::VertexProgram::None;
}

gpu::PixelProgram gpm_PixelShader(gpu::PixelProgram program)
{
    return available.pixel ? program : gpu::PixelProgram::None;
}
