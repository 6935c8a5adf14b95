#pragma once

// Loads the textures of the cached models and builds their materials and render passes.

void model_RestoreTextures();
void model_ReleaseTextures();

// Empties the pass table without releasing anything, for a new level.
void gpm_ClearPassTable();
