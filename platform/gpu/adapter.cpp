/*
 * Answers which formats and sample counts the adapter accepts by comparing them with fixed lists,
 * without asking the driver.
 */
#include "platform/gpu/adapter.h"

namespace gpu {

bool supportsDisplayFormats(Format display, Format backBuffer)
{
    // The back buffer must have the display's colour layout and may differ only in using the spare
    // bits for alpha, which R5G6B5 does not have.
    switch (display) {
    case Format::X8R8G8B8: return backBuffer == Format::X8R8G8B8 || backBuffer == Format::A8R8G8B8;
    case Format::X1R5G5B5: return backBuffer == Format::X1R5G5B5 || backBuffer == Format::A1R5G5B5;
    case Format::R5G6B5: return backBuffer == Format::R5G6B5;
    default: return false;
    }
}

bool supportsDepthFormat(Format format)
{
    return format == Format::D24S8 || format == Format::D24X8 || format == Format::D16 || format == Format::D15S1;
}

bool supportsTextureFormat(Format format)
{
    return hasAlpha(format) || format == Format::R8G8B8 || format == Format::X8R8G8B8 || format == Format::R5G6B5 ||
           format == Format::X1R5G5B5 || format == Format::X4R4G4B4;
}

bool supportsMultisampling(int samples)
{
    // 0, which means no multisampling in PresentParameters, answers false too.
    return samples == 2 || samples == 4;
}

bool hasAlpha(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::A1R5G5B5 || format == Format::A4R4G4B4 ||
           format == Format::Dxt1 || format == Format::Dxt3 || format == Format::Dxt5;
}

} // namespace gpu
