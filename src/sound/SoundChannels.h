#pragma once
// The sound player: four channels (Operation, Stepping, Announcement, RecordedVoice), each
// opened at the output under its outputAlias with the executable's base name, each holding one
// sound until the next sound on it or closeAll.

#include "audio/ImmediateDecodeQueue.h"
#include "sound/SoundPorts.h"

#include <QString>
#include <map>
#include <memory>

class IAudioOutput;
class ISoundDecoder;
class IWait;

class SoundChannels final : public ISoundPlayer {
public:
    // Gives up a synchronous play this long after the sound should have ended.
    static constexpr int kSyncGraceMs = 2000;

    // How often a synchronous play looks whether its sound has been decoded.
    static constexpr int kDecodePollMs = 5;

    // Decodes each sound on the calling thread, before play returns.
    SoundChannels(IAudioOutput& output, ISoundDecoder& decoder, IWait& wait, QString baseName);
    // Decodes through queue: an asynchronous play returns before its sound is decoded and the
    // channel opens and plays it when the decode comes back, unless another sound or closeAll
    // has come to the channel meanwhile.
    SoundChannels(
        IAudioOutput& output, ISoundDecoder& decoder, IWait& wait, QString baseName, IDecodeQueue& queue);

    // Nothing happens for an empty or missing file (the channel's sound goes on). Otherwise the
    // channel is closed; a name ending in "WAV" or "MID" (any case) is opened and played from its
    // start, other names leave the channel closed. Synchronous returns once the sound has been
    // heard to its end (repaints go on, user input waits, also while it is decoded).
    void play(const QString& file, SoundChannel channel, Playback playback) override;
    // Closes Operation, Stepping, Announcement and RecordedVoice in this order.
    void closeAll() override;
    // Closes the channel; a sound still being decoded for it will not play.
    void stop(SoundChannel channel) override;

    // The channel's name at the sound output.
    QString aliasOf(SoundChannel channel) const { return outputAlias(channel, m_baseName); }

private:
    void waitUntilEnded(const QString& alias);
    void playDecoded(const QString& channel, std::optional<Pcm> pcm);
    std::optional<Pcm> decodeAndWait(const QString& file, SoundType type);

    IAudioOutput& m_output;
    ISoundDecoder& m_decoder;
    IWait& m_wait;
    QString m_baseName;
    ImmediateDecodeQueue m_immediate;
    IDecodeQueue& m_queue;
    // Per channel, the number of the last sound asked for; a decode that comes back for an
    // older one is dropped.
    std::map<QString, quint64> m_requests;
    // Decodes that come back after the player is gone find this expired.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
