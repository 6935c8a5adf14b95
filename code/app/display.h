#pragma once

// The computer's 3-D devices, and the placing of the window for a video mode.

#include "core/base/fixed_text.h"
#include "graphics/brelk/caps.h"
#include "graphics/brelk/screen_types.h"

#include <vector>

struct VideoDevice {
    FixedText<128> name;
    FixedText<36> guid;
    GhwCaps caps;
};

// At most three. The one in use is config_Applied.deviceNumber.
extern std::vector<VideoDevice> main_Devices;

// Starts the graphics library and lists its devices. A failure is shown in a box.
bool main_Init3DDevices();

// A number that is no mode from 640 x 480 up serves as both width and height.
GhwSize main_ModeSize(int mode);

// Opens the 3-D device anew for a mode, full screen.
bool main_PlaceWindow(int mode);
