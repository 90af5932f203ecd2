#pragma once
// Decodes on the calling thread, before decode returns.

#include "audio/DecodeQueue.h"

class ImmediateDecodeQueue final : public IDecodeQueue {
public:
    void decode(ISoundDecoder& decoder, const QString& path, SoundType type, Done done) override
    {
        done(decoder.decode(path, type));
    }
};
