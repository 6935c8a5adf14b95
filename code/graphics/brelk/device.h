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

    // Sends the device what brelk_State wants and it does not have yet.
    void ApplyState();

    // Logs the processor, its caches and the memory.
    static void DetectSystem();
    // Also logs what it recognises.
    static CardTraits IdentifyVideoCard(const gpu::AdapterInfo& adapter);
    // Judges a full-screen mode without opening a device: Ok, ModeNotListed or Failed.
    static GhwResult TestDisplayFormats(const gpu::AdapterInfo& adapter, int width, int height, int bitsPerPixel);
    // Bit n is set when n samples work, and bit 1 when any number does.
    static std::uint32_t MultisampleTypes();
    static const char* FormatName(gpu::Format format);

    // The whole summary of an adapter; all zero for one that does not exist.
    GhwCaps CheckAAModes(int index) const;
    GhwCaps GetCaps() const { return CheckAAModes(adapter); }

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
