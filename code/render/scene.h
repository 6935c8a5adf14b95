#pragma once

// The world renderer as the mission and the frame see it.

// Has the environment cube drawn again in the next frames.
void scene_ResetEnvCubeCounter();
