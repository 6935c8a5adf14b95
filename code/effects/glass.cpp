/*
 * Breaks window panes on certain building models when a shot or a blast reaches them. Both entry
 * points pick a table row by material and the object's current model, then hand `breakPanes` a
 * test that says which of the model's points were reached. For each accepted point it tries to
 * build a scar, and where that succeeds it rolls for splinter effects. The hit pointer doubles as
 * the switch between the two causes, since a null one selects the blast odds.
 */
#include "effects/glass.h"

#include "core/base/random.h"
#include "core/base/strings.h"
#include "effects/effect.h"
#include "effects/scars/marks.h"
#include "models/model_object.h"
#include "world/geometry.h"
#include "world/object_store.h"

#include <algorithm>
#include <cmath>

namespace {

// Material and model together pick the row; the point name may then match several points of the
// model, and each is tested by itself.
struct GlassPane {
    std::string_view material;
    std::string_view point;
    std::string_view model;
    int scarGroup;
    double halfSize; // A shot counts within this many units of the point.
};

// clang-format off
constexpr GlassPane kPanes[] = {
    {"GLASS1", "GLASS", "eurhr2", 3, 2},
    {"GLASS1", "GLASS", "eurhr2a", 3, 2},
    {"GLASS1", "GLASS", "eurhr2b", 3, 2},
    {"GLASS2", "GLASS02", "eurhr1", 4, 2},
    {"GLASS2", "GLASS02", "eurhr1b", 4, 2},
    {"GLASS2", "GLASS02", "eurhr1c", 4, 2},
    {"GLASS2", "GLASS02", "eurhr3", 4, 2},
    {"GLASS2", "GLASS02", "eurhr3b", 4, 2},
    {"GLASS2", "GLASS02", "eurhr3c", 4, 2},
    {"GLASS1", "GLASS1", "atrm2a", 9, 0.5},
    {"GLASS2", "GLASS2", "atrm2a", 14, 1},
    {"GLASS3", "GLASS3", "atrm2a", 16, 4},
    {"GLASS1", "GLASS1", "atrm2b", 9, 0.5},
    {"GLASS2", "GLASS2", "atrm2b", 14, 1},
    {"GLASS3", "GLASS3", "atrm2b", 15, 4},
    {"GLASS1", "GLASS1", "atrm2c", 9, 0.5},
    {"GLASS2", "GLASS2", "atrm2c", 14, 1},
    {"GLASS3", "GLASS3", "atrm2c", 15, 4},
    {"GLASS1", "GLASS1", "ctrblda", 7, 2},
    {"GLASS2", "GLASS2", "ctrblda", 8, 1},
    {"GLASS1", "GLASS1", "ctrbldb", 7, 2},
    {"GLASS2", "GLASS2", "ctrbldb", 8, 1},
    {"GLASS1", "GLASS01", "airtowr1", 13, 2},
    {"GLASS1", "GLASS1", "atrm1a", 9, 0.5},
    {"GLASS2", "GLASS2", "atrm1a", 10, 1},
    {"GLASS3", "GLASS3", "atrm1a", 11, 8},
    {"GLASS4", "GLASS4", "atrm1a", 12, 2},
    {"GLASS1", "GLASS1", "atrm1b", 9, 0.5},
    {"GLASS2", "GLASS2", "atrm1b", 10, 1},
    {"GLASS3", "GLASS3", "atrm1b", 11, 8},
    {"GLASS4", "GLASS4", "atrm1b", 12, 2},
    {"GLASS1", "GLASS1", "atrm1c", 9, 0.5},
    {"GLASS2", "GLASS2", "atrm1c", 10, 1},
    {"GLASS3", "GLASS3", "atrm1c", 11, 8},
    {"GLASS4", "GLASS4", "atrm1c", 12, 2},
};
// clang-format on

// Per cent.
struct GlassEffectOdds {
    std::string_view effect;
    // A roll is a remainder of 100, so it never exceeds 99 and the entry of 100 comes up for every
    // shot that left a scar.
    int shot;
    int blast;
};

constexpr GlassEffectOdds kEffects[] = {
    {"Effect_BldGlassExp", 100, 33},
    {"Effect_BldPaperExp", 10, 5},
    {"Effect_BldFireExp", 20, 5},
    {"Effect_BldDustExp", 33, 10},
};

// Cut rather than rounded, so that a pane less than the last bit beyond a blast's reach still breaks.
Fixed blastDistance(const FixedVec3& offset)
{
    // The factors are widened to double first, because squared fixed-point offsets would overflow
    // an integer.
    const double length =
        std::sqrt(double(offset.x) * offset.x + double(offset.y) * offset.y + double(offset.z) * offset.z);
    // The length can exceed the largest coordinate, so it is capped before it is converted back.
    return math_FloatToInt(std::min(length, double(INT32_MAX)));
}

// Gives null for a missing model as well as for an unknown pair. Otherwise the result points into
// the constant table and stays valid. Names are compared without case, and the model's without its
// extension.
const GlassPane* findPane(std::string_view material, const ModelObject* model)
{
    if (!model)
        return nullptr;
    for (const GlassPane& pane : kPanes) {
        if (str_EqualNoCase(pane.material, material) && str_EqualNoCase(pane.model, str_WithoutExtension(model->name)))
            return &pane;
    }
    return nullptr;
}

// Breaks the panes that `reaches` accepts, and returns how many it accepted. Without a hit the cause is a blast.
template <typename Reaches>
int breakPanes(WorldObject& object, const GlassPane& pane, const FixedMatrix& matrix, const RayHit* hit,
               Reaches reaches)
{
    int count = 0;
    // The model isn't tested for null here: callers come with a pane from `findPane`, which finds
    // none without a model.
    for (const ModelUserPoint& point : obj_GetCurrentModel(object)->points) {
        const FixedVec3 centre = math_TransformPoint(matrix, point.position);
        if (!str_EqualNoCase(point.name, pane.point) || !reaches(centre))
            continue;
        ++count;
        // A point where no scar could be built throws no effects, but it has already been counted.
        if (!scar_Build(object, hit, centre, ScarGroupId(pane.scarGroup), ScarReach::NearCentre))
            continue;
        for (const GlassEffectOdds& odds : kEffects) {
            // Each roll takes two draws, one to reseed the generator and one to compare.
            rand_Seed(std::uint32_t(rand_Next()));
            if (rand_Next() % 100 <= (hit ? odds.shot : odds.blast))
                ptcl_SpawnEffect(
                    {.name = odds.effect, .position = centre, .velocity = math_RotateVector(matrix, point.direction)});
        }
    }
    return count;
}

} // namespace

int scar_ApplyHitGlass(std::string_view material, WorldObject& object, const RayHit& hit, const FixedVec3& point,
                       int kind)
{
    const GlassPane* pane = findPane(material, obj_GetCurrentModel(object));
    // `kind` only has to name an existing scar group; the scar itself is built from the group in
    // the pane's row.
    if (!pane || !scar_HasGroup(ScarGroupId(kind)))
        return 0;
    return breakPanes(object, *pane, obj_BuildMatrix(object), &hit, [&](const FixedVec3& centre) {
        return geo_WithinCube(point, centre, fixed_FromFloat(pane->halfSize));
    });
}

void scar_ApplyGlassBlast(WorldObject& object, const FixedVec3& centre, Fixed radius, std::string_view material)
{
    const GlassPane* pane = findPane(material, obj_GetCurrentModel(object));
    // Blasts break panes on buildings only, a test that the shot path doesn't make.
    if (pane && obj_Category(object) == ItemCategory::Building)
        breakPanes(object, *pane, obj_UpdateMatrix(object), nullptr,
                   [&](const FixedVec3& place) { return blastDistance(place - centre) <= radius; });
}
