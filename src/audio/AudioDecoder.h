#pragma once
// Turns sound files into PCM: wave files (RIFF WAVE, in any encoding libsndfile reads inside
// one) directly, standard MIDI files rendered offline by FluidSynth with a General MIDI sound
// font.

#include "audio/AudioOutput.h"
#include "platform/PluginLoad.h"

#include <QString>
#include <memory>
#include <optional>

enum class SoundType { Wave, Midi };

// Decoding may run on another thread than the one that asks for it, one file at a time.
class ISoundDecoder {
public:
    virtual ~ISoundDecoder() = default;
    // nullopt when the file cannot be read as that type (damaged, empty, another format).
    virtual std::optional<Pcm> decode(const QString& path, SoundType type) = 0;
};

// Most frames we decode or render of one sound, whatever its sample rate: one minute at 48 kHz.
// Anything beyond is cut off, so what a sound costs is bounded by its decoded size, not by the
// length or rate its header claims: at most 2 channels x 2,880,000 frames x 4 bytes = 23 MB of
// float samples (and half that again as the output's 16-bit copy). A 44.1 kHz chime may run
// 65 s, an 8 kHz one 6 minutes, a 384 kHz one 7.5 s.
constexpr qint64 kMaxSoundFrames = qint64 {60} * 48000;

// The first General MIDI sound font found in the usual places (default-GM.sf2 first), or an
// empty text.
QString findSoundFont();

// libsndfile of the ABI whose sndfile.h the decoder is built with.
inline const pluginload::SystemLibrary kSndfile {QStringLiteral("sndfile"), QStringLiteral("1")};

// Wave file to PCM (at most two channels, at most kMaxSoundFrames frames are kept). nullopt
// when libsndfile cannot read it, it is no RIFF WAVE file (a FLAC, AIFF or other stream under a
// .wav name) or it holds no samples.
std::optional<Pcm> decodeWave(const QString& path, const pluginload::SystemLibrary& library = kSndfile);

// Reads wave files with libsndfile and renders MIDI files with FluidSynth. The sound font is
// loaded once, at the first MIDI file.
class FileSoundDecoder final : public ISoundDecoder {
public:
    // Wave files are read through waveLibrary (libsndfile's functions, loaded at the first wave
    // file); without it no wave file is decoded, and MIDI files still are.
    explicit FileSoundDecoder(QString soundFont = findSoundFont(), int midiSampleRate = 44100,
        pluginload::SystemLibrary waveLibrary = kSndfile);
    ~FileSoundDecoder() override;
    FileSoundDecoder(const FileSoundDecoder&) = delete;
    FileSoundDecoder& operator=(const FileSoundDecoder&) = delete;

    std::optional<Pcm> decode(const QString& path, SoundType type) override;
    // MIDI file (standard MIDI file, or one wrapped in RIFF "RMID") to PCM, its loudest sample
    // at half scale as a wave chime's; nullopt when it is neither or no sound font is available.
    std::optional<Pcm> renderMidi(const QString& path);

private:
    struct Synth;
    QString m_soundFont;
    int m_rate;
    pluginload::SystemLibrary m_waveLibrary;
    std::unique_ptr<Synth> m_synth;
};
