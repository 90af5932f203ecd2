#pragma once
// The sound player: four channels "S1" to "S4", each opened under the executable's base name
// followed by the channel name, each holding one sound until the next sound on it or
// closeAll.

#include "SoundPorts.h"

#include <QString>

class IAudioOutput;
class ISoundDecoder;
class IWait;

class SoundChannels final : public ISoundPlayer {
public:
    // Gives up a synchronous play this long after the sound should have ended.
    static constexpr int kSyncGraceMs = 2000;

    SoundChannels(IAudioOutput& output, ISoundDecoder& decoder, IWait& wait, QString baseName);

    // Nothing happens for an empty or missing file (the channel's sound goes on). Otherwise the
    // channel is closed; a name ending in "WAV" or "MID" (any case) is opened and played from its
    // start, other names leave the channel closed. sync non-zero returns once the sound has been
    // heard to its end (repaints go on, user input waits), then sleeps wait ms.
    void play(const QString& file, const QString& alias, qint16 sync, qint16 wait) override;
    // Closes "S1" to "S4" in this order.
    void closeAll() override;

    QString aliasOf(const QString& channel) const { return m_baseName + channel; }

private:
    void waitUntilEnded(const QString& alias);

    IAudioOutput& m_output;
    ISoundDecoder& m_decoder;
    IWait& m_wait;
    QString m_baseName;
};
