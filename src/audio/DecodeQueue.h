#pragma once
// Where sound files are decoded. The sound player hands each file to a queue and acts on the
// result when it comes back, so a long decode need not hold the user-interface thread.

#include "audio/AudioDecoder.h"

#include <QString>
#include <functional>
#include <optional>

class IDecodeQueue {
public:
    using Done = std::function<void(std::optional<Pcm>)>;
    virtual ~IDecodeQueue() = default;
    // Decodes path as type with decoder and calls done with the result on the calling thread:
    // before returning (ImmediateDecodeQueue) or later, from that thread's event loop
    // (BackgroundDecodeQueue). done is not called once the queue is gone.
    virtual void decode(ISoundDecoder& decoder, const QString& path, SoundType type, Done done) = 0;
};
