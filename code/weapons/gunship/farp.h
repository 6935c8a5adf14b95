#pragma once

// Forward arming and refuelling points.

void farp_LoadModel();

int farp_LoadPositions();
void farp_LoadIcons();
