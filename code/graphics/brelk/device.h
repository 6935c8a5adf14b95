#pragma once

// The library's one device: choosing a display combination, opening, resetting and closing. The game goes through Ghw.

#include "graphics/brelk/ghw.h"
#include "graphics/brelk/hardware_survey.h"

struct GhwDevice {
    // Starts the library and describes the machine in the log.
    GhwResult Create();
    GhwResult ReleaseD3D();

    GhwResult CreateDevice(const GhwDisplayMode& mode);
    // With `parameters`. After a failure the device is open but unusable until a later reset succeeds.
    GhwResult Reset();
    void Destroy();

    bool hasAdapter(int index) const { return index >= 0 && index < adapterCount; }
    bool SupportsDxt3() const { return readsDxt3; }

    bool started = false;
    int adapterCount = 0;

    std::unique_ptr<gpu::Device> device;
    gpu::PresentParameters parameters;
    int adapter = 0;
    int stencilBits = 0;
    std::uint32_t frame = 0; // Counts presents.

    // Of the device opened last.
    GhwGuid identifier{};
    CardTraits card;
    bool readsDxt3 = false;
    std::uint32_t textureMemory = 0;

    void (*beforeReset)() = nullptr;
    void (*afterReset)() = nullptr;
};

extern GhwDevice brelk_Device;

// Judges a full-screen mode without opening a device: Ok, ModeNotListed or Failed.
GhwResult brelk_TestDisplayFormats(const gpu::AdapterInfo& adapter, int width, int height, int bitsPerPixel);
