#pragma once

// One mixer channel: the voice it plays, the sounds queued behind it, and the resampling.

#include "audio/mixer.h"
#include "audio/mixer/frame.h"

// A null block is silence.
struct QueuedSound {
    const AudBlock* block = nullptr;
    VoiceParams params;
};

// Starts, stops, cuts and changes of level take this long, so that none of them clicks: 1.5 ms.
constexpr int kRampFrames = 32;

// The gains as they are heard, 16 fraction bits below those of MixerChannel::gains, on their way to those.
struct GainRamp {
    std::array<std::int64_t, slot::Count> now{};
    std::array<std::int64_t, slot::Count> step{};
    int framesLeft = 0;
};

// Where a voice is in its block, and how loud it is now.
struct VoiceCursor {
    std::int64_t position = 0; // In samples with 9 fraction bits, like the step.
    std::int64_t step = 0;
    GainRamp heard;
};

struct MixerChannel {
    static constexpr int kQueueSlots = 16; // One always stays empty.

    QueuedSound current;
    VoiceCursor voice;
    MixFrame gains{};

    // What a cut-off voice still says while it fades away, mixed ahead of time.
    std::array<MixFrame, kRampFrames> fadingOut{};
    int fadeRead = kRampFrames;

    QueuedSound followOn; // Starts when the voice ends and the queue is empty.
    std::array<QueuedSound, kQueueSlots> queue;
    int queueRead = 0;
    int queueWrite = 0;

    bool idle() const { return current.block == nullptr; }
    int waiting() const { return (queueWrite - queueRead + kQueueSlots) % kQueueSlots; }
};

// The new voice is heard at once at its full level.
void audiomgr_StartVoice(MixerChannel& channel, const QueuedSound& sound);
// The voice that plays is faded out over a ramp, beside whatever the channel plays next.
void channel_FadeOut(MixerChannel& channel);
// The voice that plays rises from silence to its level.
void channel_FadeIn(MixerChannel& channel);
// The new level is reached over a ramp.
void channel_ApplyParams(MixerChannel& channel, const VoiceParams& params);
bool channel_Enqueue(MixerChannel& channel, const QueuedSound& sound);
bool channel_Uses(const MixerChannel& channel, const AudBlock* block);

// Adds the channel to the frames. The follower counts up by one for every sample that lies above it.
void channel_MixInto(MixerChannel& channel, std::span<MixFrame> frames, int& levelFollower);
