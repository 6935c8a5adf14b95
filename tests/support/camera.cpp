#include "tests/support/camera.h"

#include "graphics/brelk/ghw.h"
#include "mission/frame_render.h"
#include "platform/gpu/device.h"
#include "world/camera.h"

namespace {

// The ground's textures and the shadows take some frames to follow the camera.
void drawUntilSettled()
{
    for (int frame = 0; frame < 4; ++frame)
        gameloop_RenderWorld();
}

} // namespace

Frame photographFrom(const FixedVec3& eye, const FixedVec3& target, const std::string& name)
{
    cam_State.mode = CameraMode::Still;
    cam_State.pose = {eye, geo_Bearing(eye, target), geo_Elevation(eye, target)};
    drawUntilSettled();
    return captureFrame(name);
}

void loseDevice()
{
    Ghw.GetDevice()->forceLoss();
    drawUntilSettled();
}
