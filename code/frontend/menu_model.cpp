/*
 * Draws 3D models as menu images, with their own lights, camera and animated control registers.
 * init_3di loads a file into a record, or adds a reference to the record that already shows it,
 * and then applies the definition strings. On each draw, render_3di prepares the graphics
 * resources if they are marked stale, sets the viewport and camera, steps the animations and draws
 * the model's first render model. uninit_3di gives a reference back, and the last record to go
 * frees the whole model cache. The records and the stale mark live in menuModels, which the mouse
 * handler also changes to start click animations.
 */
#include "frontend/menu_model.h"

#include "core/base/strings.h"
#include "core/settings/config.h"
#include "frontend/mnulib/library.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/env_cube.h"
#include "models/model_buffers.h"
#include "models/model_cache.h"
#include "models/model_draw.h"
#include "models/model_materials.h"
#include "models/skinned_draw.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <numbers>

namespace {

constexpr std::size_t kMaxLights = 16;
constexpr std::size_t kMaxAnimations = 8;
constexpr float kDefaultFieldOfView = 90;
constexpr double kDefaultLightRadius = 10;
constexpr float kClearDepth = 0.999f;
constexpr std::uint32_t kClearColor = 0xFF0000;
constexpr float kSkyBrightness = 128.0f / 255;
constexpr int kFlipBookSelector = 1;
constexpr int kCursorSpotSize = 10; // Screen pixels.

// Steps a control register from one value towards another. The current value begins at INITIAL and
// goes back to START when the animation loops or a click restarts it.
struct MenuRegAnim {
    ControlRegister target{};
    bool enabled = false;
    float start = 0;
    float end = 0;
    float delta = 0;
    float current = 0;
    int rate = 0; // Milliseconds between steps.
    std::uint32_t lastStep = 0;
    bool loops = false;

    // The sign of delta gives the direction, and the end value itself still counts as inside:
    // going from 0 to 10 by 5 shows 0, 5 and 10, and is past the end at 15.
    bool pastEnd() const { return delta > 0 ? current > end : current < end; }
};

struct MenuCamera {
    Vec3 position;
    Vec3 target;
    float fieldOfView = kDefaultFieldOfView;
};

struct MenuModel {
    std::string file;
    std::string name;                 // Of the first image that showed the file: only it draws the model.
    std::vector<std::string> sharers; // The later images of the same file, each of which takes its reference back.
    int references = 1;
    const ModelObject* model = nullptr;
    std::vector<DynLightHandle> lights;
    bool clicked = false;
    std::vector<MenuRegAnim> steadyAnimations;
    std::vector<MenuRegAnim> hoverAnimations;
    std::vector<MenuRegAnim> clickAnimations;
    std::optional<MenuCamera> camera;
};

struct MenuModels {
    std::list<MenuModel> shown;
    // False makes the next render_3di run prepareResources. It is cleared when a model is loaded,
    // when the last one goes and when the device objects are released.
    bool resourcesReady = false;
    int mouseSlot = 0;
} menuModels;

// The KEY=value fields of a definition, separated by semicolons. The last of a key counts.
class Fields {
public:
    explicit Fields(std::string_view list) : text(list) {}

    // The key includes its equals sign and must begin the field, in either case, so "X=" does not
    // match "TX=2". In "X=1;TX=2;X=3" it finds "3". The result points into the definition's text.
    std::optional<std::string_view> find(std::string_view key) const
    {
        std::optional<std::string_view> value;
        for (std::string_view rest = text; !rest.empty();) {
            const std::string_view field = rest.substr(0, rest.find(';'));
            // The last field has no semicolon after it, so the step past one is limited to what is
            // left.
            rest.remove_prefix(std::min(field.size() + 1, rest.size()));
            if (str_StartsWithNoCase(field, key))
                value = field.substr(key.size());
        }
        return value;
    }

    int integer(std::string_view key) const { return str_ToInt(find(key).value_or("")); }

    float real(std::string_view key, double absent = 0) const
    {
        const auto value = find(key);
        return float(value ? str_ToFloat(*value) : absent);
    }

private:
    std::string_view text;
};

// The member pointer chooses whether records are searched by file or by name.
MenuModel* findModel(std::string MenuModel::*field, std::string_view wanted)
{
    const auto found = std::ranges::find_if(
        menuModels.shown, [&](const MenuModel& shown) { return str_EqualNoCase(shown.*field, wanted); });
    return found == menuModels.shown.end() ? nullptr : &*found;
}

auto sameName(std::string_view wanted)
{
    return [wanted](std::string_view name) { return str_EqualNoCase(name, wanted); };
}

// The record that an image holds a reference to, the one that draws it or one that it shares. An image that shares a
// record lets go of its place among the sharers.
MenuModel* recordReleasedBy(std::string_view imageName)
{
    if (MenuModel* record = findModel(&MenuModel::name, imageName))
        return record;
    for (MenuModel& record : menuModels.shown) {
        const auto sharer = std::ranges::find_if(record.sharers, sameName(imageName));
        if (sharer != record.sharers.end()) {
            // Takes out one entry only: an image that took two references stands here twice.
            record.sharers.erase(sharer);
            return &record;
        }
    }
    return nullptr;
}

DynLightHandle addLight(MenuModel& record, const FixedVec3& position, float radius, std::uint32_t color)
{
    // The limit covers the model's own lights and the defined ones together. A light beyond the
    // sixteenth is not created, and the result is 0.
    if (record.lights.size() == kMaxLights)
        return 0;
    return record.lights.emplace_back(
        dynlight_Create(position, fixed_FromFloat(radius), color, DynLightKind::Steady, kEndlessLight));
}

// No level has given the models their capabilities and shaders.
void prepareModelCache()
{
    const bool noShaders = config_Values.disableShaders != 0;
    gsys_SetCapsMask(noShaders ? kNoShaders : Flags<GraphicsOption>{});
    model_ResetLevel(noShaders ? Flags{ModelFeature::VertexShaders, ModelFeature::PixelShaders}
                               : Flags<ModelFeature>{});
}

MenuModel* menu3di_LoadModel(std::string_view name, std::string_view file)
{
    // A file is held once however many images show it. The image that already draws it adds a
    // reference without becoming a sharer.
    if (MenuModel* record = findModel(&MenuModel::file, file)) {
        ++record->references;
        if (!str_EqualNoCase(record->name, name))
            record->sharers.emplace_back(name);
        return record;
    }
    // uninit_3di frees the cache along with the last model, so the set-up is made anew whenever
    // the first one is loaded.
    if (menuModels.shown.empty())
        prepareModelCache();
    const ModelObject* model = model_LoadCached(file);
    if (!model || model->renderModels.empty())
        return nullptr;

    // The buffers and textures were prepared without this model, so the next draw has to prepare
    // them again.
    menuModels.resourcesReady = false;
    MenuModel& record = menuModels.shown.emplace_front();
    record.file = file;
    record.name = name;
    record.model = model;
    for (const LightPoint& point : model->lightPoints) {
        const DynLightHandle light = addLight(record, {}, point.radius, 0xFFFFFFFF);
        if (point.colorWave.kind != 0)
            dynlight_SetColorAnim(light, &point.colorWave);
    }
    return &record;
}

void defineLight(MenuModel& record, const Fields& fields)
{
    const auto coordinate = [&](std::string_view key) { return fixed_FromUnits(fields.integer(key)); };
    // Keeps the low eight bits, so that one channel cannot spill into the next. RED=255, GREEN=128
    // and BLUE=0 make 0xFFFF8000.
    const auto channel = [&](std::string_view key) { return std::uint32_t(fields.integer(key) & 0xFF); };
    addLight(record, {coordinate("X="), coordinate("Y="), coordinate("Z=")},
             fields.real("ATTENUATION=", kDefaultLightRadius),
             0xFF000000 | channel("RED=") << 16 | channel("GREEN=") << 8 | channel("BLUE="));
}

void defineAnimation(std::vector<MenuRegAnim>& animations, const Fields& fields)
{
    // Each of the three lists holds eight animations; further definitions are ignored.
    if (animations.size() == kMaxAnimations)
        return;
    animations.push_back({.target = ctrlreg_FindByName(fields.find("SLOT=").value_or("")),
                          .enabled = fields.find("TYPE=").has_value(),
                          .start = fields.real("START="),
                          .end = fields.real("END="),
                          .delta = fields.real("DELTA="),
                          .current = fields.real("INITIAL="),
                          .rate = fields.integer("RATE="),
                          .loops = fields.integer("LOOP=") != 0});
}

// A later camera definition changes what it names, and the field of view unless it names that.
void defineCamera(MenuCamera& camera, const Fields& fields)
{
    const auto read = [&](float& value, std::string_view key) { value = fields.real(key, value); };
    read(camera.position.x, "X=");
    read(camera.position.y, "Y=");
    read(camera.position.z, "Z=");
    read(camera.target.x, "TX=");
    read(camera.target.y, "TY=");
    read(camera.target.z, "TZ=");
    camera.fieldOfView = fields.real("FOV=", kDefaultFieldOfView);
}

void define(MenuModel& record, std::string_view definition)
{
    // Without an equals sign find gives npos, and adding 1 wraps it to 0: the key is empty and the
    // definition is ignored. "camera=X=1;FOV=60" splits into "CAMERA=" and "X=1;FOV=60".
    const std::size_t keyLength = definition.find('=') + 1;
    const std::string key = str_Upper(definition.substr(0, keyLength));
    const Fields fields(definition.substr(keyLength));
    if (key == "LIGHT=") {
        defineLight(record, fields);
    } else if (key == "CTRLREG=") {
        defineAnimation(record.steadyAnimations, fields);
    } else if (key == "MOUSE_IN_CTRLREG=") {
        defineAnimation(record.hoverAnimations, fields);
    } else if (key == "LBUTTON_CTRLREG=") {
        defineAnimation(record.clickAnimations, fields);
    } else if (key == "CAMERA=") {
        defineCamera(record.camera ? *record.camera : record.camera.emplace(), fields);
    }
}

bool takeTurn(MenuRegAnim& animation, std::uint32_t now)
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds. A negative rate counts as 0, which gives a turn on every call.
    if (now - animation.lastStep < std::uint32_t(std::max(animation.rate, 0)))
        return false;
    // Time beyond the rate is dropped, so a slow frame makes one step and does not catch up.
    animation.lastStep = now;
    return true;
}

void step(MenuRegAnim& animation)
{
    // The value is written before delta is added, so the first step shows the initial value
    // itself.
    ctrlreg_Values[animation.target] = fixed_FromUnits(math_FloatToInt(animation.current));
    animation.current += animation.delta;
}

// Returns whether any of them is still running.
bool stepClickAnimations(MenuModel& record, std::uint32_t now)
{
    bool running = false;
    for (MenuRegAnim& animation : record.clickAnimations) {
        if (!animation.enabled || animation.pastEnd())
            continue;
        // An animation that is still waiting for its turn counts as running too; otherwise the
        // click would end between two steps.
        running = true;
        if (takeTurn(animation, now))
            step(animation);
    }
    return running;
}

void menu3di_StepControlRegisters(const MenuImageView& view, MenuModel& record)
{
    const std::uint32_t now = platform::tickCount();
    // Once no click animation is left running, clicked falls back to false and they rest until the
    // next press.
    record.clicked = record.clicked && stepClickAnimations(record, now);
    // Hover animations replace the steady ones while the pointer is inside. The pointer's own
    // model keeps to its steady ones.
    for (MenuRegAnim& animation :
         view.pointerInside && !view.isCursor ? record.hoverAnimations : record.steadyAnimations) {
        if (!takeTurn(animation, now) || !animation.enabled || (animation.pastEnd() && !animation.loops))
            continue;
        // A loop from 0 to 3 by 1 shows 0, 1, 2, 3 and then 0 again, because 4 is past the end.
        // Without looping the animation stops after writing 3.
        if (animation.pastEnd())
            animation.current = animation.start;
        step(animation);
    }
}

// The menus light their models from a grey sky alone, besides the models' own lights.
void applyMenuLighting()
{
    SceneLightSet lights;
    lights.upperColor = Vec3{1, 1, 1} * kSkyBrightness;
    lights.hemisphereStrength = 1;
    gsys_SetSunLight(lights);
}

void prepareResources()
{
    gsys_CreateEnvCubes();
    gsys_CreateProceduralTextures();
    model_CreateVertexBuffers();
    model_RestoreTextures();
    applyMenuLighting();
    menuModels.resourcesReady = true;
}

void useWholeDisplay()
{
    gsys_SetViewport(0, 0, hud2d_Screen.width, hud2d_Screen.height);
}

void openViewport(const MenuImageView& view)
{
    const MenuRect& area = view.screenRect;
    if (view.isCursor)
        useWholeDisplay();
    else
        gsys_SetViewport(area.left, area.top, area.right - area.left, area.bottom - area.top);
    Ghw.SetClearDepth(kClearDepth);
    Ghw.SetClearColor(kClearColor);
    // Clears depth alone, so the colours already drawn behind the model stay, while older depth
    // values cannot hide it.
    Ghw.Clear(nullptr, ClearFlag::Depth);
    gsys_SetWorldMatrix(Mat4::identity());
}

// Without a definition the camera looks at the model's front from one radius away.
Mat4 cameraToWorld(const MenuModel& record)
{
    const Vec3 centre = math_FixedToD3DVector(record.model->collision.box.centre());
    const Vec3 forward = record.camera ? normalize(record.camera->target - record.camera->position) : Vec3{0, 0, -1};
    // Level and at right angles to forward. The default forward (0, 0, -1) gives right (-1, 0, 0),
    // and the cross product below then gives up as (0, 1, 0).
    const Vec3 right{forward.z, 0, -forward.x};
    Mat4 camera = Mat4::identity();
    camera.setRow(0, right);
    camera.setRow(1, cross(forward, right));
    camera.setRow(2, forward);
    camera.setRow(3, record.camera ? record.camera->position
                                   : Vec3{-centre.x, -centre.y, fixed_ToFloat(record.model->radius)});
    return camera;
}

// The model stands in front of the camera where the pointer's spot lies on the display.
Mat4 placeAtCursor(const MenuRect& cursor, const Mat4& view, float fieldOfView)
{
    // A display size of 0 is raised to 1, since both values are used as divisors.
    const int width = std::max(hud2d_Screen.width, 1), height = std::max(hud2d_Screen.height, 1);
    // Half the field of view in radians: 90 degrees gives the tangent of 45, which is 1. A spot
    // halfway across the top edge then has x 0 and y 1.
    const float reach = std::tan(fieldOfView * std::numbers::pi_v<float> / 360);
    const Vec3 onScreen{(2 * float(cursor.left) / float(width) - 1) * reach / float(std::max(width / height, 1)),
                        (1 - 2 * float(cursor.top) / float(height)) * reach, 0};
    const Vec3 place = math_TransformCoord(view, onScreen);
    return math_MatrixTranslation({place.x, place.y * float(height) / float(width), 0});
}

// The pointer's model covers the whole display; its caller is left a small box at the pointer's spot.
void shrinkToCursorSpot(MenuRect& rect)
{
    rect.right = rect.left + kCursorSpotSize;
    rect.bottom = rect.top + kCursorSpotSize;
}

void switchOnLights(const MenuModel& record)
{
    dynlight_SetDeviceLights();
    // Lights of other records are switched off first, so that only this record's lights fall on
    // its model.
    dynlight_DisableAll();
    for (const DynLightHandle light : record.lights)
        dynlight_EnableDeviceLight(light);
}

void showFlipBookFrame(const RenderModel& part)
{
    // At clock 950, with 100 per frame and 4 frames, this gives 9 % 4, frame 1. A part with a
    // frame time needs a frame count above 0, as the count is a divisor.
    if (part.frameTime != 0)
        gsys_PartVariants[kFlipBookSelector] =
            int(menu_Clock / std::uint32_t(part.frameTime) % std::uint32_t(part.frameCount));
}

void drawFirstLevel(const RenderModel& part, const Mat4& world)
{
    // Each node gets the same matrix, so the model is placed as a whole.
    const std::vector<Mat4> inputs(part.nodes.size(), world);
    if (part.skinned)
        model_DrawSkinned(part, inputs);
    else
        model_Draw(part, inputs);
    // The queue is drawn while this model's lights are still on; they are switched off just after.
    gsys_DrawQueuedModels();
    gsys_ResetStats();
    dynlight_DisableAll();
}

} // namespace

// If the model cannot be loaded there is no record: the definitions are dropped and render_3di
// draws nothing. For a shared file the definitions go into the existing record, on top of the
// earlier ones.
void init_3di(MenuImage& image, std::string_view fileName, std::span<const std::string> definitions)
{
    if (MenuModel* record = menu3di_LoadModel(image.name, fileName)) {
        for (const std::string& definition : definitions)
            define(*record, definition);
    }
}

void render_3di(MenuImage& image, MenuImageView& view)
{
    if (!menuModels.resourcesReady)
        prepareResources();
    // Searches the drawing image's name only, so a sharer finds nothing here and leaves the
    // drawing to that image.
    MenuModel* record = findModel(&MenuModel::name, image.name);
    if (!record)
        return;
    openViewport(view);

    const Mat4 viewMatrix = math_MatrixInverse(cameraToWorld(*record));
    const float fieldOfView = record->camera ? record->camera->fieldOfView : kDefaultFieldOfView;
    gsys_SetCamera(viewMatrix, fieldOfView);
    Mat4 world = Mat4::identity();
    if (view.isCursor) {
        // Changes the caller's rectangle. openViewport has already run, and for the pointer it
        // took the whole display.
        shrinkToCursorSpot(view.screenRect);
        world = placeAtCursor(view.screenRect, viewMatrix, fieldOfView);
    }

    const RenderModel& part = record->model->renderModels.front();
    switchOnLights(*record);
    // The flip-book frame and the registers are set before the draw, so this frame already shows
    // them.
    showFlipBookFrame(part);
    menu3di_StepControlRegisters(view, *record);
    gsys_RefreshFog();
    drawFirstLevel(part, world);
    useWholeDisplay();
}

void uninit_3di(MenuImage& image)
{
    MenuModel* record = recordReleasedBy(image.name);
    if (!record || --record->references > 0)
        return;
    // The lights go with their record: otherwise every visit of a screen would leave its lights in the table.
    for (const DynLightHandle light : record->lights)
        dynlight_Delete(light);
    // Compares addresses, so exactly this record goes. The pointer must not be used afterwards.
    menuModels.shown.remove_if([record](const MenuModel& shown) { return &shown == record; });
    if (!menuModels.shown.empty())
        return;
    menuModels.resourcesReady = false;
    model_ReleaseTextures();
    model_FreeAll();
}

void menu3di_ReleaseDeviceObjects()
{
    dynlight_ReleaseDeviceObjects();
    model_ReleaseVertexBuffers();
    // The records and their lights stay; buffers and textures are made again by the next
    // render_3di, so menu3di_RestoreDeviceObjects sees to the lights alone.
    menuModels.resourcesReady = false;
}

void menu3di_RestoreDeviceObjects()
{
    dynlight_RestoreDeviceObjects();
}

void menu3di_HookMouse()
{
    mouse_AddHandler(menu3di_OnMouse, &menuModels.mouseSlot);
}

void menu3di_UnhookMouse()
{
    // Takes the same slot that menu3di_HookMouse passed, so the handler removed is this one.
    mouse_AddHandler(nullptr, &menuModels.mouseSlot);
}

void menu3di_OnMouse(MouseEvent event, Flags<MouseButton>)
{
    if (event != MouseEvent::LeftDown)
        return;
    // A press anywhere starts the click animations of all shown models, and restarts those already
    // running from their START value.
    for (MenuModel& record : menuModels.shown) {
        record.clicked = true;
        for (MenuRegAnim& animation : record.clickAnimations)
            animation.current = animation.start;
    }
}
