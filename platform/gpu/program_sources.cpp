/*
 * Turns the GLSL text into string views held by the program itself, so no shader file is opened at
 * run time. Every include stands where an initializer or a return value belongs, so an included
 * file must expand to an expression that converts to std::string_view and must bring no semicolon
 * of its own. The fixed pieces are constants, while the per-effect shaders are picked by
 * enumerator through two overloads. The result is plain source text; compiling and linking it is
 * the caller's work.
 */
#include "platform/gpu/program_sources.h"

namespace gpu {

// A const at namespace scope is normally private to its file. The extern declarations in the
// header, seen before these definitions, are what let other files link to them.
const std::string_view kVertexCommonSource =
#include "platform/gpu/programs/vertex_common.glsl.inc"
    ;
const std::string_view kFixedVertexSource =
#include "platform/gpu/programs/fixed_vertex.glsl.inc"
    ;
const std::string_view kModelCommonSource =
#include "platform/gpu/programs/model_common.glsl.inc"
    ;
const std::string_view kPixelCommonSource =
#include "platform/gpu/programs/pixel_common.glsl.inc"
    ;
// This source and the next are linked as a pair by drawThroughGammaRamp in screen.cpp, so an
// output renamed in one needs the matching input renamed in the other.
const std::string_view kPresentVertexSource =
#include "platform/gpu/programs/present.vert.glsl.inc"
    ;
const std::string_view kPresentPixelSource =
#include "platform/gpu/programs/present.frag.glsl.inc"
    ;

// There is no default label, so a compiler that warns about unhandled enumerators can point out a
// new program that has no source yet.
std::string_view programSource(VertexProgram program)
{
    switch (program) {
    case VertexProgram::Dot3Hemi:
        return
#include "platform/gpu/programs/dot3_hemi.vert.glsl.inc"
            ;
    case VertexProgram::ObjLight:
        return
#include "platform/gpu/programs/obj_light.vert.glsl.inc"
            ;
    case VertexProgram::ObjHalfVector:
        return
#include "platform/gpu/programs/obj_half_vector.vert.glsl.inc"
            ;
    case VertexProgram::PointDot3:
        return
#include "platform/gpu/programs/point_dot3.vert.glsl.inc"
            ;
    case VertexProgram::PointAtten:
        return
#include "platform/gpu/programs/point_atten.vert.glsl.inc"
            ;
    // Two enumerators share one text, so an edit to that file changes both.
    case VertexProgram::Dot3HemiB:
    case VertexProgram::Dot3HemiB2:
        return
#include "platform/gpu/programs/dot3_hemi_b.vert.glsl.inc"
            ;
    case VertexProgram::Unlit:
        return
#include "platform/gpu/programs/unlit.vert.glsl.inc"
            ;
    case VertexProgram::TangentHalfVector:
        return
#include "platform/gpu/programs/tangent_half_vector.vert.glsl.inc"
            ;
    case VertexProgram::BumpEnvReflect:
        return
#include "platform/gpu/programs/bump_env_reflect.vert.glsl.inc"
            ;
    case VertexProgram::SkinLit:
        return
#include "platform/gpu/programs/skin_lit.vert.glsl.inc"
            ;
    case VertexProgram::SkinUnlit:
        return
#include "platform/gpu/programs/skin_unlit.vert.glsl.inc"
            ;
    case VertexProgram::SkinObjLight:
        return
#include "platform/gpu/programs/skin_obj_light.vert.glsl.inc"
            ;
    case VertexProgram::SkinHalfVector:
        return
#include "platform/gpu/programs/skin_half_vector.vert.glsl.inc"
            ;
    // None has no text: it leaves the switch and yields an empty view, whose data() is null.
    // Callers must test for empty before handing the pointer on.
    case VertexProgram::None: break;
    }
    return {};
}

// The enum type selects the overload, so the two None values never mix. The result is again empty
// when there is no source.
std::string_view programSource(PixelProgram program)
{
    switch (program) {
    case PixelProgram::Dot3Ambient:
        return
#include "platform/gpu/programs/dot3_ambient.frag.glsl.inc"
            ;
    case PixelProgram::Dot3Ambient2:
        return
#include "platform/gpu/programs/dot3_ambient2.frag.glsl.inc"
            ;
    case PixelProgram::Dot3Cube:
        return
#include "platform/gpu/programs/dot3_cube.frag.glsl.inc"
            ;
    case PixelProgram::IllumGradient:
        return
#include "platform/gpu/programs/illum_gradient.frag.glsl.inc"
            ;
    // Both values return the same text, so this function cannot tell a caller which of the two was
    // asked for.
    case PixelProgram::EnvBumpSpec:
    case PixelProgram::EnvBump:
        return
#include "platform/gpu/programs/env_bump.frag.glsl.inc"
            ;
    case PixelProgram::AlphaOnly:
        return
#include "platform/gpu/programs/alpha_only.frag.glsl.inc"
            ;
    case PixelProgram::DiffuseSpecular:
        return
#include "platform/gpu/programs/diffuse_specular.frag.glsl.inc"
            ;
    case PixelProgram::AnisoIllum:
        return
#include "platform/gpu/programs/aniso_illum.frag.glsl.inc"
            ;
    case PixelProgram::AnisoIllumTinted:
        return
#include "platform/gpu/programs/aniso_illum_tinted.frag.glsl.inc"
            ;
    case PixelProgram::TerrainLight:
        return
#include "platform/gpu/programs/terrain_light.frag.glsl.inc"
            ;
    case PixelProgram::ScopeRim:
        return
#include "platform/gpu/programs/scope_rim.frag.glsl.inc"
            ;
    case PixelProgram::ScopeBlur:
        return
#include "platform/gpu/programs/scope_blur.frag.glsl.inc"
            ;
    case PixelProgram::GoggleGreen:
        return
#include "platform/gpu/programs/goggle_green.frag.glsl.inc"
            ;
    case PixelProgram::GoggleGlow:
        return
#include "platform/gpu/programs/goggle_glow.frag.glsl.inc"
            ;
    case PixelProgram::WaterReflection:
        return
#include "platform/gpu/programs/water_reflection.frag.glsl.inc"
            ;
    case PixelProgram::None: break;
    }
    return {};
}

} // namespace gpu
