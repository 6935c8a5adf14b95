#pragma once

// The vertex and pixel programs of model materials.

void gpm_CreateVertexShaders();
void gpm_CreatePixelShaders();
void model_DeleteVertexShaders();
void gpm_DeleteShaders();
