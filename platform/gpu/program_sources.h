// The GLSL files of programs/, embedded at build time. Private to the device.
#pragma once

#include "platform/gpu/types.h"

#include <string_view>

namespace gpu {

extern const std::string_view kVertexCommonSource;
extern const std::string_view kFixedVertexSource;
extern const std::string_view kModelCommonSource;
extern const std::string_view kPixelCommonSource;
extern const std::string_view kPresentVertexSource;
extern const std::string_view kPresentPixelSource;

std::string_view programSource(VertexProgram program);
std::string_view programSource(PixelProgram program);

} // namespace gpu
