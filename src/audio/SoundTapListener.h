#pragma once
// What a listener on the program's sound output hears: which sound started or stopped on which
// channel, and when (microseconds on the tap's monotonic clock). Called on the thread that drives
// the output (the user-interface thread).

#include "audio/AudioOutput.h"

#include <QString>
#include <memory>

class ISoundTapListener {
public:
    virtual ~ISoundTapListener() = default;
    // The channel's sound plays from its start at atUs; a sound already playing on the channel
    // ends there.
    virtual void soundStarted(const QString& alias, std::shared_ptr<const Pcm> pcm, qint64 atUs) = 0;
    // The channel's sound stops at atUs (stopped or closed).
    virtual void soundStopped(const QString& alias, qint64 atUs) = 0;
};
