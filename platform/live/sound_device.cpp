/*
 * Plays 16-bit samples on one SDL device that is fed by queueing instead of a callback. The device
 * id is shared by the functions here, so opening must succeed before sound is queued.
 */
#include "platform/sound_device.h"

#include <SDL.h>

namespace platform {

namespace {

constexpr Uint16 kDeviceBufferFrames = 512;

SDL_AudioDeviceID device = 0;

} // namespace

bool openSoundDevice(int rate, int channels)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec format{};
    format.freq = rate;
    format.format = AUDIO_S16SYS;
    format.channels = Uint8(channels);
    format.samples = kDeviceBufferFrames;
    device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so without this call queued samples would pile up unheard.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeSoundDevice()
{
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}

void queueSound(std::span<const std::int16_t> samples)
{
    SDL_QueueAudio(device, samples.data(), Uint32(samples.size_bytes()));
}

std::size_t queuedSoundBytes()
{
    return SDL_GetQueuedAudioSize(device);
}

} // namespace platform
