#pragma once

#include "core/base/bytes.h"
#include "models/model_object.h"

namespace sample {

// A model file (".3DI"). Every climate gets the same colours and textures.
Bytes writeModel(const ModelObject& model);

} // namespace sample
