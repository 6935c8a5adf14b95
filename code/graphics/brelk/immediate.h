#pragma once

// The rings through which Ghw draws lines, quads and screen vertices. The front end runs their life.

void brelk_CreateImmediateRings();
void brelk_ReleaseImmediateRings();
void brelk_RestartImmediateRings();
