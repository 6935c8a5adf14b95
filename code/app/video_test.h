#pragma once

// The video test: the player picks a 3-D device, its display modes are tried, and the quality settings are preset to
// suit it.

#include "core/settings/config.h"

#include <string>

struct GhwCaps;
struct VideoDevice;

// Whether the settings were made for another device than the one in use.
bool vidtest_DeviceChanged();

// False when the player cancelled it. A file "_VIDTEST.TXT" skips it. The 3-D device must be closed, and stays so.
bool vidtest_Run();

// The same when the player asks for it: the file that spares each start the test does not stop it here.
bool vidtest_RunAsked();

// Lets the player choose among the devices, and makes the choice the configured one. False when cancelled.
bool vidtest_DialogProc();

std::string vidtest_BuildReport(const VideoDevice& device);

// What a card plays well with, and the most it can do. Without an argument the card is the one in use.
VideoSettings vid_GetBestDefaults(const GhwCaps& caps);
VideoSettings vid_GetDefaults(const GhwCaps& caps);
VideoSettings vid_GetDefaults();
