/*
 * Draws the world a second time into a square texture, through a narrow scope or wide night
 * goggles, and then puts that picture on the screen. scope_RenderZoomView or
 * scope_RenderGoggleView makes the picture and must run outside a scene, because it begins and
 * ends scenes of its own; scope_DrawOverlay then shows the first as a round lens with a rim and a
 * crosshair, and scope_DrawViewToScreen the second as a green full view. Both kinds share the same
 * targets, so one must be shown before the other is drawn. Pixel shaders add a blur or a glow, and
 * the drawing and showing halves choose by the same capability.
 */
#include "render/scope.h"

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/settings/config.h"
#include "effects/particles/particle_manager.h"
#include "graphics/brelk/device_state.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/ring_buffers.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"
#include "models/material_setup.h"
#include "render/environment/env_transitions.h"
#include "render/environment/sky_dome.h"
#include "render/object_pass.h"
#include "render/scene.h"
#include "render/shadows.h"
#include "render/terrain/terrain_draw.h"
#include "world/camera.h"
#include "world/env_settings.h"
#include "world/world_object.h"

#include <utility>

namespace {

constexpr int kViewSize = 512;
// Half the view's side, and so a quarter of its area.
constexpr int kQuarterSize = 256;
constexpr float kViewTexel = 1.0f / kViewSize;
constexpr float kOverlayDepth = 0.5f;

constexpr Fixed kScopeFieldOfView = 0xD5555; // 13 1/3 degrees.
constexpr Fixed kGoggleFieldOfView = fixed_FromUnits(80);
// 0.45 of a unit.
constexpr Fixed kScopeFloodDepth = 0x7333;

// A circle has this many segments, and the rim target a column for each.
constexpr int kSegments = 64;
// 64 of these make 1 << 32, a full turn, so the last point of a circle meets its first.
constexpr Angle kSegmentAngle = 1 << 26;
constexpr int kRimHeight = 16;
constexpr int kRimStrips = 8;

// Each strip of the rim band reads a slightly narrower ring of the picture than the one before it, so that their
// blend smears the edge.
constexpr float kRimInnerRadius = 0.48f;
// The eighth strip reads from 0.41 to 0.465, where the first reads from 0.48 to 0.5.
constexpr float kRimInnerNarrowing = 0.01f;
constexpr float kRimOuterRadius = 0.5f;
constexpr float kRimOuterNarrowing = 0.005f;
constexpr std::uint32_t kRimStripGrey = 0x3F3F3F;
constexpr std::uint32_t kRimBandBackground = 0xFFFF0000;

// Shares of the overlay's radius.
constexpr float kLensEdge = 0.71f;
// The rim starts at kLensEdge, where the lens ends, and runs out to here. For a clip of 640 by 480
// the overlay's radius is 298, so the rim reaches 447 pixels and covers the corners, 400 away.
constexpr float kRimEdge = 1.5f;

// A circle of the lens. The spread is how far the later passes smear the picture there.
struct LensCircle {
    // A share of the overlay's radius.
    float screenRadius;
    // In the picture's coordinates, where 0.5 touches its edges. Dividing the screen radius by it
    // shows the magnification falling outwards.
    float textureRadius;
    std::uint32_t colour;
    int spread;
};

// Five circles make four bands. The colour darkens to black just inside the edge and lifts a
// little at the edge itself, where the rim takes over.
constexpr LensCircle kLensCircles[] = {
    {0, 0, 0x808080, 0},
    {0.5f, 0.324f, 0x808080, 8},
    {0.7f, 0.475f, 0x505050, 26},
    {0.705f, 0.4775f, 0x000000, 32},
    {kLensEdge, 0.48f, 0x202030, 36},
};
// The circles before this one get alpha 0 in blurred passes, so the blur fades in between 0.5 and
// 0.7 of the radius.
constexpr int kFirstBlurredCircle = 2;
constexpr float kShrinkPerSpread = 0.00018f;
// A spread of 36 turns the picture by about 0.4 degrees.
constexpr Angle kTwistPerSpread = 1 << 17;

// With these alphas every pass has an equal share in the end.
struct LensPass {
    std::uint32_t alpha;
    int shrink;
    int twist;
};

// Each pass covers what is there by 1, 1/2, 1/3 and 1/4 in turn. The first is thus left with 1/2 *
// 2/3 * 3/4, which is 1/4, and the others come out the same.
constexpr LensPass kLensPasses[] = {{255, 0, 0}, {128, 1, 0}, {85, 2, 1}, {64, 3, -1}};

struct FilterVertex {
    // The device reads the vertex by this format, so the members must keep to its order and sizes.
    static constexpr gpu::VertexFormat kFormat =
        gpu::kVertexScreenPosition | gpu::kVertexDiffuse | gpu::vertexCoordSets(4);
    Vec4 position;
    std::uint32_t diffuse = 0;
    std::array<Vec2, gpu::kTextureStages> taps;
};

// Room for 25 quads of four.
constexpr int kFilterVertices = 100;

struct ScopeResources {
    GTarget* view = nullptr;
    GTarget* quarter = nullptr; // The scope's blurred picture, or the goggles' glow.
    GTarget* rim = nullptr;     // The edge of the scope's picture, unwrapped.
    GDynBuffer filterVertices;

    // This one draws the picture inside the lens, and lensMaterial the rim around it; rimMaterial
    // fills the rim target.
    GMaterial* ringMaterial = nullptr;
    GMaterial* lensMaterial = nullptr;
    GMaterial* rimMaterial = nullptr;
    GMaterial* nightVisionMaterial = nullptr;

    // Only with pixel shaders.
    GMaterial* blurMaterial = nullptr;
    // Gathers the glow in the quarter target; glowOverlay adds that to the screen.
    GMaterial* glowMaterial = nullptr;
    GMaterial* glowOverlay = nullptr;
} scope;

void useTarget(const GMaterial* material, MaterialCode flags, const GTarget* target, int stages = 1)
{
    // The sampling is set before the material, and the target's texture after it, as the materials
    // here are made without textures of their own.
    for (int stage = 0; stage < stages; ++stage) // A target brings no sampling of its own.
        brelk_State.wanted.stages[stage] = {.filtered = true, .clamped = true};
    Ghw.SetMaterial(material, flags);
    for (int stage = 0; stage < stages; ++stage)
        Ghw.SetTargetTexture(target, stage);
}

void fillRect(const ViewRect& rect, std::uint32_t colour)
{
    Ghw.SetDrawColor(colour);
    Ghw.SetDrawDepth(kOverlayDepth);
    // The rectangle includes its last pixel, hence the + 1: 0 to 511 fills 512 pixels. The
    // material must be set already.
    Ghw.DrawQuad(kWholeTexture, {float(rect.x1), float(rect.y1), float(rect.x2 + 1), float(rect.y2 + 1)});
}

ViewRect screenClip()
{
    return {hud2d_Screen.clipLeft, hud2d_Screen.clipTop, hud2d_Screen.clipRight, hud2d_Screen.clipBottom};
}

// Counter-clockwise from the right, with y running down.
Vec2 onCircle(Vec2 centre, float radius, Angle angle)
{
    const SinCos turn = math_SinCosFast(angle);
    return {centre.x + float(turn.cos) / kRotationOne * radius, centre.y - float(turn.sin) / kRotationOne * radius};
}

Vec2 inPicture(float radius, Angle angle)
{
    // A radius of 0.5 at angle 0 gives (1, 0.5), the middle of the right edge.
    return onCircle({0.5f, 0.5f}, radius, angle);
}

GhwScreenVertex screenVertex(Vec2 position, std::uint32_t colour, Vec2 first = {}, Vec2 second = {})
{
    return {position.x, position.y, kOverlayDepth, 1, colour, 0, first.x, first.y, second.x, second.y};
}

// A strip of kSegments quads; vertexAt(step, outer) gives the two edges.
template <typename VertexAt>
void drawBand(VertexAt vertexAt)
{
    // 130 vertices, inner and outer by turns. The 65th pair, at step 64, closes the circle, or
    // reaches the right edge of the rim target.
    std::array<GhwScreenVertex, 2 * (kSegments + 1)> vertices;
    for (int i = 0; i < std::ssize(vertices); ++i)
        vertices[i] = vertexAt(i / 2, i % 2 != 0);
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip, vertices);
}

void drawWorld(const ScopeScene& scene, const TerrainView& terrain)
{
    scene_ApplyView(1, scene.scaleY);
    model_ResetRenderStates();
    gsys_EnableFog();
    skydome_DrawView();
    if (scene.withWeapon)
        player_DrawFirstPersonWeapon(scene.scaleY);

    // Applied anew, so that the ground does not depend on the camera that the sky and the weapon
    // leave behind.
    scene_ApplyView(1, scene.scaleY);
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
    terrain_RenderViewLit(terrain);
    if (shadow_IsEnabled())
        shadow_RenderAll();

    scene_ApplyView(1, scene.scaleY);
    // The particles' scale is shared with the other views, so it goes back to 1 as soon as the
    // objects are drawn.
    ptcl_SetViewScale(0.5f);
    world_RenderView(view_Volume);
    ptcl_SetViewScale(1);
}

// Averages eight slightly different circles near the picture's edge.
void renderRimBand()
{
    Ghw.SelectTarget(scope.rim, kRimBandBackground, kFarthestDepth);
    Ghw.BeginScene();
    useTarget(scope.rimMaterial, kOverlayFlags, scope.view, 2);
    for (int strip = 0; strip < kRimStrips; ++strip) {
        // Alphas of 255, 127, 85, 63 and so on to 31 give the eight strips nearly equal shares, as
        // in the lens passes.
        const std::uint32_t colour = std::uint32_t(255 / (strip + 1)) << 24 | kRimStripGrey;
        // The strips also start an eighth of a segment apart, from half a segment back to three
        // eighths ahead, which smears the edge around the circle as well as inwards.
        const Angle start = -kSegmentAngle / 2 + strip * (kSegmentAngle / kRimStrips);
        drawBand([&](int step, bool outer) {
            const float radius = outer ? kRimOuterRadius - kRimOuterNarrowing * float(strip)
                                       : kRimInnerRadius - kRimInnerNarrowing * float(strip);
            const Vec2 source = inPicture(radius, start + step * kSegmentAngle);
            // Unwraps the ring: the column is the angle, the top row the inner radius and the
            // bottom row the outer. Both stages hold the view, so both get the same point.
            return screenVertex({float(step), outer ? float(kRimHeight) : 0}, colour, source, source);
        });
    }
    Ghw.EndScene();
    Ghw.DeselectTarget(scope.rim);
}

// Covers the quarter target, reading the view at four offsets.
void drawFilterQuad(const std::array<Vec2, gpu::kTextureStages>& offsets)
{
    // When the buffer cannot be locked nothing is drawn, and the target keeps what it had.
    const auto lock = scope.filterVertices.Lock<FilterVertex>(4);
    if (!lock)
        return;
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 to 3 run top left, top right, bottom left, bottom right, the order a strip of
        // two triangles needs.
        const auto u = float(corner % 2);
        const auto v = float(corner / 2);
        FilterVertex& vertex = lock.elements[corner];
        vertex = {{u * kQuarterSize, v * kQuarterSize, kOverlayDepth, 0.5f}, 0xFFFFFFFF, {}};
        for (int stage = 0; stage < gpu::kTextureStages; ++stage)
            vertex.taps[stage] = {u + offsets[stage].x, v + offsets[stage].y};
    }
    scope.filterVertices.Unlock();
    scope.filterVertices.Bind();
    Ghw.GetDevice()->draw(gpu::Primitive::TriangleStrip, lock.first, 2);
}

void renderBlur()
{
    // Two texels of the view are one pixel of the quarter target, so the taps take a pixel with
    // its neighbours to the right, below and diagonally.
    constexpr float kStep = 2 * kViewTexel;
    Ghw.SelectTarget(scope.quarter, 0xFF000000, kFarthestDepth);
    Ghw.BeginScene();
    useTarget(scope.blurMaterial, 0, scope.view, gpu::kTextureStages);
    drawFilterQuad({{{0, 0}, {kStep, 0}, {0, kStep}, {kStep, kStep}}});
    Ghw.EndScene();
    Ghw.DeselectTarget(scope.quarter);
}

// The target is not cleared, so that bright things leave a trail.
void renderGlow()
{
    constexpr float kNear = 1.5f * kViewTexel;
    constexpr float kFar = 3 * kViewTexel;
    Ghw.BeginScene();
    Ghw.SelectTarget(scope.quarter, kKeepTargetColor, kFarthestDepth);
    useTarget(scope.glowMaterial, 0, scope.view, gpu::kTextureStages);
    // Four diagonal taps close by, then four further out along the axes. Each quad also fades what
    // the target holds, so the old glow is dimmed twice a frame.
    drawFilterQuad({{{-kNear, -kNear}, {kNear, -kNear}, {-kNear, kNear}, {kNear, kNear}}});
    drawFilterQuad({{{-kFar, 0}, {kFar, 0}, {0, -kFar}, {0, kFar}}});
    Ghw.DeselectTarget(scope.quarter);
    Ghw.EndScene();
}

// In screen pixels.
struct Lens {
    Vec2 centre;
    float radius = 0;
};

// The blurred picture leaves the middle of the lens sharp.
void drawLensPass(const Lens& lens, const LensPass& pass, bool blurred)
{
    useTarget(scope.ringMaterial, kOverlayFlags, blurred ? scope.quarter : scope.view);
    for (int ring = 0; ring + 1 < std::ssize(kLensCircles); ++ring) {
        // Both edges of a band turn by the spread of its inner circle. The innermost band has a
        // spread of 0 there and does not turn.
        const Angle twist = pass.twist * kLensCircles[ring].spread * kTwistPerSpread;
        drawBand([&](int step, bool outer) {
            const LensCircle& circle = kLensCircles[ring + outer];
            const std::uint32_t alpha = blurred && ring + outer < kFirstBlurredCircle ? 0 : pass.alpha;
            const float source = circle.textureRadius - float(circle.spread * pass.shrink) * kShrinkPerSpread;
            const Angle angle = step * kSegmentAngle;
            return screenVertex(onCircle(lens.centre, circle.screenRadius * lens.radius, angle),
                                alpha << 24 | circle.colour, inPicture(source, angle + twist));
        });
    }
}

void drawLensRim(const Lens& lens)
{
    useTarget(scope.lensMaterial, kOverlayFlags, scope.rim, 2);
    // Starts on the lens's last circle. The first coordinates go once around the unwrapped edge
    // and across it from inside to outside; the second stay on its inner row, so that row
    // multiplies the whole width.
    drawBand([&](int step, bool outer) {
        const float u = float(step) / kSegments;
        const Vec2 position = onCircle(lens.centre, (outer ? kRimEdge : kLensEdge) * lens.radius, step * kSegmentAngle);
        return screenVertex(position, outer ? 0xFF080810 : 0xFF282830, {u, outer ? 1.0f : 0.0f}, {u, 0});
    });
}

void drawCrosshair(const Lens& lens)
{
    constexpr std::uint16_t kWedge[] = {0, 1, 2, 0, 2, 3};
    constexpr float kHalfWidth = 2;
    // Whole pixels, ending at the edge of the lens.
    const auto reach = float(math_FloatToInt(kLensEdge * lens.radius));
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kOverlayFlags);
    for (const Vec2 arm : {Vec2{-1, 0}, Vec2{0, -1}, Vec2{1, 0}, Vec2{0, 1}}) {
        const auto end = [&](float aside) {
            // The offset goes across the arm: for the right arm, an offset of 2 gives a point 2
            // pixels below its end.
            return Vec2{lens.centre.x + arm.x * reach + arm.y * aside, lens.centre.y + arm.y * reach + arm.x * aside};
        };
        // A narrow triangle, split along its middle: faint where the arms meet at the centre,
        // black at the lens's edge, and fading to nothing on either side.
        const GhwScreenVertex wedge[] = {screenVertex(lens.centre, 0x20000000), screenVertex(end(-kHalfWidth), 0),
                                         screenVertex(end(0), 0xFF000000), screenVertex(end(kHalfWidth), 0)};
        Ghw.DrawIndexedPrimitives(gpu::Primitive::TriangleList, wedge, kWedge);
    }
}

void createShaderMaterials()
{
    using enum gpu::PixelProgram;
    const MaterialBlock replace;
    // The new glow is added whole, and the old is kept by one minus the source's alpha, so the
    // shader's alpha sets how fast a trail dies.
    const MaterialBlock fadeAndAdd{.blend = {gpu::Blend::One, gpu::Blend::InverseSourceAlpha, true}};
    scope.rimMaterial = Ghw.CreateDualMaterialFromBlockEx(nullptr, nullptr, replace, ScopeRim, NOCULL);
    scope.blurMaterial = Ghw.CreateQuadMaterialFromBlock({}, replace, ScopeBlur, NOCULL);
    scope.nightVisionMaterial = Ghw.CreateDualMaterialFromBlockEx(nullptr, nullptr, replace, GoggleGreen, NOCULL);
    scope.glowMaterial = Ghw.CreateQuadMaterialFromBlock({}, fadeAndAdd, GoggleGlow, NOCULL);
    scope.glowOverlay = Ghw.CreateMaterial(nullptr, kTexturedOpaque | AFUNC_ADD);
}

void createFixedFunctionMaterials()
{
    using enum gpu::TextureOp;
    using enum gpu::TextureArg;
    // Stage 0 weighs the picture against the texture factor, stage 1 tints the result by the
    // vertex colour at four times the strength, and the blend adds it to the screen. So
    // scope_DrawViewToScreen must lay down a base colour and set the factor first.
    const MaterialBlock addBrightness{
        .stageCount = 2,
        .blend = {gpu::Blend::SourceAlpha, gpu::Blend::One, true},
        .stages = {{
            {.alpha = {DotProduct3, Texture, Factor}, .color = {DotProduct3, Texture, Factor}},
            {.alpha = {SelectArg2, Factor, Current}, .color = {Modulate4x, Diffuse, Current}},
        }}};
    scope.rimMaterial = Ghw.CreateDualMaterial(nullptr, nullptr, kTexturedFading | NOCULL, PairMode::MultiplyDetail);
    scope.nightVisionMaterial = Ghw.CreateDualMaterialFromBlock(nullptr, nullptr, addBrightness, NOCULL);
}

} // namespace

void scope_Init()
{
    scope_RestoreDeviceObjects();
}

void scope_RestoreDeviceObjects()
{
    scope.view = Ghw.CreateTarget(kViewSize, kViewSize);
    scope.quarter = Ghw.CreateTarget(kQuarterSize, kQuarterSize);
    scope.rim = Ghw.CreateTarget(kSegments, kRimHeight);
    // Only the blur and the glow use the buffer, and both need pixel shaders.
    if (gsys_Caps.pixelShaders)
        scope.filterVertices.Create(FilterVertex::kFormat, sizeof(FilterVertex), kFilterVertices);
}

void scope_ReleaseDeviceObjects()
{
    // The pointers are cleared, ready for scope_RestoreDeviceObjects. The materials can stay,
    // since useTarget gives them their target at each draw.
    for (GTarget** target : {&scope.view, &scope.quarter, &scope.rim})
        Ghw.ReleaseTarget(std::exchange(*target, nullptr));
    scope.filterVertices.Release();
}

void scope_CreateShaders()
{
    scope.ringMaterial = Ghw.CreateMaterial(nullptr, kTexturedFading);
    scope.lensMaterial = Ghw.CreateDualMaterial(nullptr, nullptr, kTexturedOpaque | NOCULL, PairMode::MultiplyDetail);
    if (gsys_Caps.pixelShaders)
        createShaderMaterials();
    else
        createFixedFunctionMaterials();
}

void scope_Free()
{
    for (GMaterial** material : {&scope.ringMaterial, &scope.lensMaterial, &scope.rimMaterial, &scope.blurMaterial,
                                 &scope.nightVisionMaterial, &scope.glowMaterial, &scope.glowOverlay})
        Ghw.ReleaseMaterial(std::exchange(*material, nullptr));
}

bool scope_IsViewAllowed()
{
    const WorldObject* player = player_State.object;
    if (!player || player->has({ObjectFlag::Dead, ObjectFlag::Airborne}))
        return false;
    // With picInPic off, only the first-person camera may have the view.
    if (!config_Values.picInPic && cam_State.mode != CameraMode::FirstPerson)
        return false;
    // A sight may be used while walking or in water; the scope's own zoom may not.
    if (player_GetSightZoom())
        return true;
    const bool moving = player->input.has({InputBit::Walking, InputBit::Running});
    // With the water at 2, a player in it is too deep below 1.55.
    const bool flooded =
        player->has(ObjectFlag::InWater) && player->pose.position.z < env_Settings.waterHeight - kScopeFloodDepth;
    return player_GetScopeZoom() && !moving && !flooded;
}

void scope_RenderSceneToTarget(const ScopeScene& scene)
{
    // Overwrites the shared current view, so whoever draws next must set up its own. The clip
    // includes its last pixel, 511.
    view_Setup(view_Volume,
               {scene.camera, kViewSize, kViewSize, {0, 0, kViewSize - 1, kViewSize - 1}, scene.fieldOfView});
    // Taken after view_Setup, as it copies from the current view. The same settings then prepare
    // the terrain and draw it, and the preparing has to come before the scene begins.
    TerrainView terrain = scene_TerrainView();
    terrain.detailScale = 0.33f;
    terrain.farDistance = float(fixed_ToUnits(env_State.viewDistance.current));
    terrain.levelLimit = 4;
    terrain_RenderView(terrain);

    Ghw.SetClearColor(env_State.fog.output);
    Ghw.SetClearDepth(kFarthestDepth);
    // Cleared to the fog's colour, so that ground lost in the fog merges with what lies behind it.
    Ghw.SelectTarget(scope.view, env_State.fog.output, kFarthestDepth);
    Ghw.BeginScene();
    drawWorld(scene, terrain);
    if (scene.tint != 0) {
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kIgnoreDepth);
        fillRect(view_Volume.clip, scene.tint);
    }
    Ghw.EndScene();
    Ghw.DeselectTarget(scope.view);
    // Reads the finished picture, so the view must no longer be the target.
    renderRimBand();
}

void scope_RenderZoomView()
{
    scope_RenderSceneToTarget({.camera = cam_State.pose, .fieldOfView = kScopeFieldOfView});
    if (gsys_Caps.pixelShaders)
        renderBlur();
}

// The picture is square but is shown across the whole screen, and the 0.75 allows for one of 4 to
// 3. The half-transparent white moves black to about 0.5, which the signed product takes as zero,
// so dark parts add no light.
void scope_RenderGoggleView()
{
    // The fixed-function green takes the picture as signed, so it is first lifted into the upper half.
    scope_RenderSceneToTarget({.camera = cam_State.pose,
                               .fieldOfView = kGoggleFieldOfView,
                               .scaleY = 0.75f,
                               .withWeapon = true,
                               .tint = gsys_Caps.pixelShaders ? 0 : 0x80FFFFFF});
    if (gsys_Caps.pixelShaders)
        renderGlow();
}

void scope_DrawOverlay()
{
    const ViewRect clip = screenClip();
    // The radius is five eighths of the height, so the lens, which ends at 0.71 of it, takes up
    // about 0.44 of the height on each side of the centre.
    const int height = clip.y2 - clip.y1;
    const Lens lens{{float((clip.x1 + clip.x2) >> 1), float((clip.y1 + clip.y2) >> 1)},
                    float((height >> 1) + (height >> 3))};

    // The blurred passes leave the middle open, so a sharp one goes underneath. Without shaders,
    // the first of the four passes is itself the sharp picture.
    if (gsys_Caps.pixelShaders)
        drawLensPass(lens, kLensPasses[0], false);
    for (const LensPass& pass : kLensPasses)
        drawLensPass(lens, pass, gsys_Caps.pixelShaders);
    drawLensRim(lens);
    drawCrosshair(lens);

    gsys_DisableLighting();
    // Leaves the current view at the screen's size with the scope's narrow angle, in place of the
    // texture's view that was set up for the picture.
    view_Setup(view_Volume, {cam_State.pose, hud2d_Screen.width, hud2d_Screen.height, clip, kScopeFieldOfView});
}

void scope_DrawViewToScreen()
{
    const ViewRect clip = screenClip();
    const GMaterial* plain = Ghw.GetStdMaterial(StdMaterial::Opaque);
    if (gsys_Caps.pixelShaders) {
        // Replaces what is on the screen; the glow is then added on top, so the order matters.
        useTarget(scope.nightVisionMaterial, kIgnoreDepth, scope.view);
        fillRect(clip, 0xFF408040);
        useTarget(scope.glowOverlay, NOCULL, scope.quarter);
        fillRect(clip, 0xFF808080);
    } else {
        Ghw.SetMaterial(plain);
        // The picture is only added in this path, so a dark green is laid down first for it to
        // build on.
        fillRect(clip, 0xFF002000);
        Ghw.SetTextureFactor(0x20E0FFE0);
        useTarget(scope.nightVisionMaterial, kIgnoreDepth, scope.view);
        fillRect(clip, 0xFF308030);
    }
    // Leaves a plain material set, in place of one that still reads a target.
    Ghw.SetMaterial(plain);
}
