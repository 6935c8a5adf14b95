#pragma once

// Forward arming and refuelling points.

void farp_LoadModel();
