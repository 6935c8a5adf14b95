// The passes of a frame of play, as the frame profile counts them. A pass lasts over a scope; what is drawn outside
// every scope counts as Other.
#pragma once

#include "platform/gpu/frame_profile.h"

#include <array>
#include <string_view>

enum class FramePass {
    Other,
    Shadows,
    Reflection,
    Optics, // The scope's and the goggles' pictures.
    TileTextures,
    EnvCube,
    Sky,
    Weapon,
    Objects,
    Ground,
    Water,
    Particles,
    Hud,
    Present,
    Count
};

constexpr std::array<std::string_view, std::size_t(FramePass::Count)> kFramePassNames = {
    "other",  "shadows", "reflection", "optics", "tile textures", "env cube", "sky",
    "weapon", "objects", "ground",     "water",  "particles",     "hud",      "present"};

class FramePassScope : public gpu::ProfilePass {
public:
    explicit FramePassScope(FramePass pass) : gpu::ProfilePass(int(pass)) {}
};

// The kinds of thing drawn that the frame profile tells apart when it counts items. A speck is an object of any kind
// that is seen less than a few pixels across.
enum class DrawnKind { Tree, Building, Person, Vehicle, Decoration, Other, Speck, GroundCell, Foliage, Count };

constexpr std::array<std::string_view, std::size_t(DrawnKind::Count)> kDrawnKindNames = {
    "trees", "buildings", "people", "vehicles", "decorations", "others", "specks", "ground cells", "foliage"};

class DrawnItemScope {
public:
    explicit DrawnItemScope(DrawnKind kind) { gpu::profile_BeginItem(int(kind)); }
    ~DrawnItemScope() { gpu::profile_EndItem(); }
    DrawnItemScope(const DrawnItemScope&) = delete;
    DrawnItemScope& operator=(const DrawnItemScope&) = delete;
};
