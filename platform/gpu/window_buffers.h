// The size of the buffers that the window system keeps for the window, as the renderer draws into them. Private to
// the device.
#pragma once

namespace gpu {

// They can differ from the size that the window was asked for: a window system may refuse a new size or take a while
// to give it, and some never resize the buffers at all. False when the window system cannot say.
bool windowBufferSize(int& width, int& height);

} // namespace gpu
