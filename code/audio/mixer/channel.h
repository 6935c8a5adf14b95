#pragma once

// One mixer channel: the voice it plays, the sounds queued behind it, and the resampling.

#include "audio/mixer.h"
#include "audio/mixer/frame.h"

// A null block is silence.
struct QueuedSound {
    const AudBlock* block = nullptr;
    VoiceParams params;
};

struct MixerChannel {
    static constexpr int kQueueSlots = 16; // One always stays empty.

    QueuedSound current;
    std::int64_t position = 0; // In samples with 9 fraction bits, like the step.
    std::int64_t step = 0;
    MixFrame gains{};

    QueuedSound followOn; // Starts when the voice ends and the queue is empty.
    std::array<QueuedSound, kQueueSlots> queue;
    int queueRead = 0;
    int queueWrite = 0;

    bool idle() const { return current.block == nullptr; }
    int waiting() const { return (queueWrite - queueRead + kQueueSlots) % kQueueSlots; }
};

void audiomgr_StartVoice(MixerChannel& channel, const QueuedSound& sound);
void channel_ApplyParams(MixerChannel& channel, const VoiceParams& params);
bool channel_Enqueue(MixerChannel& channel, const QueuedSound& sound);
bool channel_Uses(const MixerChannel& channel, const AudBlock* block);

// Adds the channel to the frames. The follower counts up by one for every sample that lies above it.
void channel_MixInto(MixerChannel& channel, std::span<MixFrame> frames, int& levelFollower);
