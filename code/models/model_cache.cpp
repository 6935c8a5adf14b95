/*
 * Keeps one list of loaded models, searched by name, together with the options and device
 * capabilities that shape the next one. A request scans the list first and reads a file only on a
 * miss, so callers share the object and must not delete it. A level reset empties the list before
 * it works out the capabilities again, because loaded models were laid out for the old ones.
 * Pointers from before the reset are then dead.
 */
#include "models/model_cache.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/def_reader.h"
#include "graphics/brelk/ghw.h"
#include "models/model_buffers.h"
#include "models/model_file.h"
#include "models/model_materials.h"
#include "models/model_shaders.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint32_t kTextureDetailFlags[] = {0, 0x10000, 0x20000};

struct ModelCache {
    std::vector<ModelObject*> models; // Owned; the newest first.
    ModelLoadOptions options;
    GhwCaps caps;
    std::string trace;

    // Frees what is left at exit. It deletes directly, since gpm_Free would shrink the list under
    // the loop.
    ~ModelCache()
    {
        for (const ModelObject* model : models)
            delete model;
    }
} cache;

void freeEveryModel()
{
    while (!cache.models.empty())
        gpm_Free(*cache.models.back());
}

} // namespace

const ModelLoadOptions& model_LoadOptions()
{
    return cache.options;
}

void gpm_SetVariant(int variant)
{
    cache.options.variant = variant >= 0 && variant < kModelVariants ? variant : 0;
}

void gpm_SetLightColor(std::uint32_t color)
{
    cache.options.lightColor = color;
}

void model_SetTextureDetail(int level)
{
    // A level outside the table adds no flags: -1 and 3 both give 0.
    cache.options.textureDetail =
        level >= 0 && level < std::ssize(kTextureDetailFlags) ? kTextureDetailFlags[level] : 0;
}

void model_SetMaterialFlags(std::uint32_t add, std::uint32_t clear)
{
    cache.options.materialFlags = add;
    cache.options.materialMask = ~clear;
}

void model_SetTextureLimit(bool allowLarge)
{
    cache.options.limitTextureSize = !allowLarge;
}

const GhwCaps& model_Caps()
{
    return cache.caps;
}

ModelObject* model_LoadCached(std::string_view fileName, bool* loadedNow)
{
    if (loadedNow)
        *loadedNow = false;
    // The key gets the extension and type of the stored names, so a request matches whatever
    // extension it came with.
    const decltype(ModelObject::name) name(str_SetExtension(fileName, "3DI"));
    for (ModelObject* model : cache.models) {
        if (str_EqualNoCase(model->name, name))
            return model;
    }

    auto model = std::make_unique<ModelObject>();
    model->name = name;
    model->materialFlags = cache.options.materialFlags;
    model->materialMask = cache.options.materialMask;
    if (!gpm_Load(*model, name))
        return nullptr;

    if (loadedNow)
        *loadedNow = true;
    // Only a successful read puts these options back to their defaults; a cache hit or a failed
    // load leaves them set for the next call.
    model_SetTextureLimit(false);
    model_SetMaterialFlags(0, 0);
    cache.models.insert(cache.models.begin(), model.release());
    return cache.models.front();
}

std::span<ModelObject* const> model_CachedModels()
{
    return cache.models;
}

void gpm_Free(ModelObject& model)
{
    // A model that isn't in the list is left alone.
    if (std::erase(cache.models, &model) != 0)
        delete &model;
}

void model_ResetLevel(Flags<ModelFeature> switchedOff)
{
    freeEveryModel();
    model_ReleaseVertexBuffers();
    gpm_ClearPassTable();

    cache.caps = Ghw.GetDeviceCaps();
    // Switching off can only clear a capability, not grant one that the device lacks.
    cache.caps.hardwareTransformAndLighting &= !switchedOff.has(ModelFeature::HardwareTransform);
    cache.caps.vertexShaders &= !switchedOff.has(ModelFeature::VertexShaders);
    cache.caps.pixelShaders &= !switchedOff.has(ModelFeature::PixelShaders);
    cache.caps.indexedBlending &= !switchedOff.has(ModelFeature::IndexedBlending);

    gpm_CreateVertexShaders();
    gpm_CreatePixelShaders();
}

void model_FreeAll()
{
    for (const ModelObject* model : cache.models) {
        if (model->collision.volumeCount == 0)
            model_Trace(str_Format("'%s' has no bounding data\n", model->name));
    }
    freeEveryModel();
    model_ReleaseVertexBuffers();
    gpm_DeleteShaders();
    model_DeleteVertexShaders();
}

const ModelUserPoint* model_FindPoint(const ModelObject& model, std::string_view name)
{
    const auto found = std::ranges::find_if(
        model.points, [name](const ModelUserPoint& point) { return str_EqualNoCase(point.name, name); });
    // An empty name finds nothing, even if a point's name is empty. The result points into
    // model.points and dies with it.
    return name.empty() || found == model.points.end() ? nullptr : &*found;
}

void model_Trace(std::string_view line)
{
    cache.trace = line;
}

std::string_view model_LastTrace()
{
    return cache.trace;
}
