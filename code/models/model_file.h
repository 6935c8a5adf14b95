#pragma once

// The reader of model files (".3DI").

#include "core/base/bytes.h"
#include "models/model_object.h"

#include <string_view>

// The largest batch of all skinned models read so far, which sizes the buffers for skinning on the processor.
struct SkinnedBatchLimits {
    int vertexCount = 0;
    int indexCount = 0;
};

// Fills a fresh model under the cache's load options. False when the file is missing or damaged; the model is then of
// no use.
bool gpm_Load(ModelObject& model, std::string_view fileName);
bool gpm_Parse(ModelObject& model, ByteSpan file);

const SkinnedBatchLimits& gpm_SkinnedBatchLimits();
