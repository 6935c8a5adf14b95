#pragma once

// A lit, empty stage for looking at models. The camera looks along the game's x axis with the sun behind and above it.

#include "models/model_cache.h"
#include "sample/kit/mesh.h"
#include "sample/kit/picture.h"
#include "tests/support/graphics_system.h"

class ModelStage {
public:
    static constexpr int kWidth = 400, kHeight = 300;
    static constexpr std::uint32_t kBackground = 0xFF203040;
    static constexpr float kSun = 0.5f, kAmbient = 0.2f;

    explicit ModelStage(Flags<ModelFeature> switchedOff = {});
    ~ModelStage();

    static void addPicture(std::string_view name, const sample::Picture& picture);
    static ModelObject& load(const sample::Mesh& mesh);

    // Builds the buffers and materials of what has been loaded.
    void prepare();
    void loseDevice();

    // Sets the camera, the lights and the fog, runs the drawing, and empties the queue.
    Frame draw(FunctionRef<void()> drawModels);

    // Positions are in game axes. The model is lit by the dynamic lights around it.
    static void drawModel(const ModelObject& model, Vec3 position = {});
    static std::uint32_t pixelAt(const Frame& frame, Vec3 position);

    Vec3 eye{-6, 0, 0};
    float fogEnd = 0; // 0 for none.
    std::uint32_t fogColor = 0xFFC0C0C0;
    GraphicsSystem graphics{kWidth, kHeight};
};
